// What the two builds of the frame kernels share: the scalar reference kernels (one pixel per
// thread, frame_kernels.cpp), the lane kernels (frame_kernels_lanes.cpp) and the few per-pixel
// steps the lane kernels leave to the reference. The glow kernels' two builds sample as they do.
#ifndef QLET_SHADERS_KERNELS_FRAME_KERNELS_INTERNAL_H
#define QLET_SHADERS_KERNELS_FRAME_KERNELS_INTERNAL_H

#include "platform/gpu/kernel.h"
#include "qls_color.h"
#include "qls_frame.h"
#include "qls_pipeline.h"
#include "qls_texture.h"

#include <memory>

namespace qlet::kernels {

using tavrilo::gpu::Arguments;
using tavrilo::gpu::Sampler;
using tavrilo::gpu::SamplerAddressMode;
using tavrilo::gpu::SamplerFilter;
using tavrilo::gpu::SamplerMipFilter;
using tavrilo::gpu::Tile;
using tavrilo::gpu::cpu::Texture;

// Normalised coordinates, linear filtering, clamp to edge: how every texture is sampled unless said.
inline constexpr Sampler kLinear{SamplerFilter::linear, SamplerMipFilter::none,
                                 SamplerAddressMode::clampToEdge};
// The texture layer repeats and is read at the overlay's mipmap level.
inline constexpr Sampler kLayer{SamplerFilter::linear, SamplerMipFilter::linear, SamplerAddressMode::repeat};

inline qls::float3 rgbOf(qls::float4 v) { return qls::float3(v.x, v.y, v.z); }

// The calling thread's scratch of type T, made on the heap the first time the thread asks: static
// thread-local storage is zeroed for every thread the process starts (the graphics driver's
// included), so large rows stay out of it.
template <class T> T& threadScratch() {
    thread_local std::unique_ptr<T> scratch;
    if (!scratch) scratch = std::make_unique<T>();
    return *scratch;
}

inline constexpr qls::float3 kSkinMaskMagenta = qls::float3(1.0f, 0.15f, 0.8f);
inline constexpr float kSkinMaskMix = 0.6f;
// The seed of the linear client copy's noise differs from stage 12's, which already dithered the frame.
inline constexpr qls::uint kClientNoiseSeed = 0x5bd1e995u;

// Whether processCameraFrame's pixel is the camera's own R'G'B': an identity look with nothing
// laid over it on a frame that decodes by a plain curve, where decoding and encoding would only
// round-trip the value. (Not for the staged frame, which carries the cinema mode's changes.)
inline bool passesThrough(const qls::PipelineUniforms& u, const qls::CameraFrameParams& f,
                          const qls::TextureOverlay& overlay) {
    const bool plainCurve = f.transfer < qls::kTransferBt2020 || f.transfer > qls::kTransferInputLut;
    return (u.flags & qls::kPipelineIdentity) != 0 && u.lutAmount <= 0.0f && u.grainAmount <= 0.0f &&
           overlay.amount <= 0.0f && f.showSkinMask == 0 && f.inputLutSize <= 0.0f && plainCurve;
}

// Whether processCameraFrame's pixel is only the texture layer over the camera's own value: an
// identity look with the overlay on and nothing else, on a frame that decodes by a plain curve. The
// lanes then blend in the encoded values without the grade's decode and encode.
inline bool overlayOnNeutralGrade(const qls::PipelineUniforms& u, const qls::CameraFrameParams& f,
                                  const qls::TextureOverlay& overlay) {
    qls::TextureOverlay none = overlay;
    none.amount = 0.0f;
    return overlay.amount > 0.0f && passesThrough(u, f, none);
}

// On a BT.709 frame, that blend works on sRGB-encoded values: the frame's value to the blend's base
// (saturate(srgbEncode(bt709Decode(v)))) and the blend's answer back (bt709Encode(srgbDecode(v))),
// each sampled at kOverlayCurveSteps + 1 evenly spaced points of 0..1 from the exact curves, to be
// read by linear interpolation. Made on first use; safe from any thread.
inline constexpr int kOverlayCurveSteps = 4096;
struct OverlayCurves {
    const float* toBase;
    const float* fromBlend;
};
const OverlayCurves& overlayCurves();

// Round half away from zero, for pixel offsets.
inline int roundToInt(float v) { return int(qls::copysign(qls::floor(qls::abs(v) + 0.5f), v)); }

// The dark-spot test's rings: pixel offsets in eight directions at 45-degree steps from (1, 0), at
// the near and the far radius, for a frame of the given width.
struct SpotRing {
    int nearX[8], nearY[8], farX[8], farY[8];
};
QLS_CONST_ARRAY(qls::float2, kSpotDirections, 8, qls::float2(1.0f, 0.0f),
                qls::float2(0.70710678f, 0.70710678f), qls::float2(0.0f, 1.0f),
                qls::float2(-0.70710678f, 0.70710678f), qls::float2(-1.0f, 0.0f),
                qls::float2(-0.70710678f, -0.70710678f), qls::float2(0.0f, -1.0f),
                qls::float2(0.70710678f, -0.70710678f));
inline SpotRing spotRing(float width) {
    SpotRing ring;
    for (int i = 0; i < 8; ++i) {
        const qls::float2 n = kSpotDirections[i] * (qls::kCleanSpotNear * width);
        const qls::float2 f = kSpotDirections[i] * (qls::kCleanSpotFar * width);
        ring.nearX[i] = roundToInt(n.x);
        ring.nearY[i] = roundToInt(n.y);
        ring.farX[i] = roundToInt(f.x);
        ring.farY[i] = roundToInt(f.y);
    }
    return ring;
}

// Whether the creative LUT's sRGB-encoded answer is the grade kernels' output: nothing follows it
// and the output is sRGB-encoded, so decoding it and encoding it again would only round-trip it.
inline bool lutAnswerIsOutput(const qls::PipelineUniforms& u, const qls::TextureOverlay& overlay,
                              int transfer) {
    return overlay.amount <= 0.0f && u.grainAmount <= 0.0f && transfer != qls::kTransferBt709;
}

// The same for the texture overlay's blend, which works on sRGB-encoded values: without grain after
// it, on an sRGB-encoded output, its blend is the output.
inline bool overlayBlendIsOutput(const qls::PipelineUniforms& u, int transfer) {
    return u.grainAmount <= 0.0f && transfer != qls::kTransferBt709;
}

// The reference: each kernel one pixel per thread, as tile functions.
namespace scalar {
void processCameraFrame(const Arguments& a, const Tile& tile);
void processStagedFrame(const Arguments& a, const Tile& tile);
void cameraToStaged(const Arguments& a, const Tile& tile);
void previewOverlay(const Arguments& a, const Tile& tile);
void ditherToOutput(const Arguments& a, const Tile& tile);
void composeFrame(const Arguments& a, const Tile& tile);
void linearForSrgbClient(const Arguments& a, const Tile& tile);
void processLinearBuffer(const Arguments& a, const Tile& tile);
void textureOverlayImage(const Arguments& a, const Tile& tile);

// Counts one pixel of the preview's finished frame in the vectorscope (buffer 2), and in its skin
// histogram when its skin value is at least 0.5.
void countScope(const Arguments& a, qls::float3 encoded, float skin, int zoom);
} // namespace scalar

// The lane form, dispatched to the best instruction set the machine has (and the reference where
// it has none of them).
namespace lanes {
void processCameraFrame(const Arguments& a, const Tile& tile);
void processStagedFrame(const Arguments& a, const Tile& tile);
void cameraToStaged(const Arguments& a, const Tile& tile);
void previewOverlay(const Arguments& a, const Tile& tile);
void ditherToOutput(const Arguments& a, const Tile& tile);
void composeFrame(const Arguments& a, const Tile& tile);
void linearForSrgbClient(const Arguments& a, const Tile& tile);
void processLinearBuffer(const Arguments& a, const Tile& tile);
void textureOverlayImage(const Arguments& a, const Tile& tile);
// Texels [x, x + count) of row y, clamped to the edges, into planes (null ones skipped) as the lane
// kernels read them: what the texture's own readRow gives, bit for bit. Exposed for tests.
void readTexelRow(const Texture& t, int x, int y, int count, float* const planes[4]);
} // namespace lanes

} // namespace qlet::kernels

#endif
