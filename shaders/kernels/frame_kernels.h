// The frame kernels: the colour pipeline's whole-frame passes over the compute device. Each kernel
// gathers its inputs (planes, masks, side fields, parameter blocks), calls the shared pixel math of
// shaders/common and writes one output pixel; everything slider-derived arrives in the uniforms.
#ifndef QLET_SHADERS_KERNELS_FRAME_KERNELS_H
#define QLET_SHADERS_KERNELS_FRAME_KERNELS_H

#include "platform/gpu/kernel.h"
#include "qls_compat.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qlet::kernels {

// The geometry argument of processLinearBuffer (buffer 3), 16 bytes.
struct BufferGeometry {
    qls::float2 size; // the image's width and height
    qls::uint width;  // pixels per row
    qls::uint count;  // pixels in the buffers
};
static_assert(sizeof(BufferGeometry) == 16, "BufferGeometry is a 16-byte block");

// Binding indices of the grade kernels processCameraFrame and processStagedFrame.
namespace grade {
inline constexpr int kLumaTexture = 0;         // read
inline constexpr int kChromaTexture = 1;       // sampled, half size (one more for an odd side)
inline constexpr int kOutputTexture = 2;       // written, 8 bits per channel
inline constexpr int kMaskTexture = 3;         // sampled: G skin, B hand, A may be cleaned
inline constexpr int kBloomTexture = 4;        // sampled
inline constexpr int kHalationTexture = 5;     // sampled
inline constexpr int kStagedTexture = 6;       // read (processStagedFrame only)
inline constexpr int kProtectionTexture = 7;   // sampled, R
inline constexpr int kCleanTexture = 8;        // sampled, RGB
inline constexpr int kRecoveryTexture = 9;     // sampled, RGB
inline constexpr int kLayerTexture = 10;       // sampled with mipmaps, repeating
inline constexpr int kDetailTexture = 11;      // sampled, R
inline constexpr int kCreativeLutTexture = 12; // sampled, 3D
inline constexpr int kInputLutTexture = 13;    // sampled, 3D
inline constexpr int kUniformsBuffer = 0;      // qls::PipelineUniforms
inline constexpr int kFrameBuffer = 1;         // qls::CameraFrameParams
inline constexpr int kMakeupBuffer = 2;        // qls::MakeupShape
inline constexpr int kOverlayBuffer = 3;       // qls::TextureOverlay
} // namespace grade

// The threadgroup the frame loop dispatches the per-frame kernels with: long rows, since the lane
// kernels pay their set-up once per row.
inline constexpr tavrilo::gpu::Size3 kFrameThreadgroup{256, 4, 1};
// Framing's threadgroup: tall, since its lane form resamples the source rows a column of output
// rows reads once for all of them.
inline constexpr tavrilo::gpu::Size3 kComposeThreadgroup{32, 32, 1};

// An instruction set the lane kernels can run on: a Highway target bit and its name. The reference
// is the scalar kernels, one pixel per thread.
struct LaneTarget {
    std::int64_t bits;
    std::string name;
};

// The instruction sets this machine runs, best first, and last the reference.
std::vector<LaneTarget> laneTargets();
// Restricts the lane kernels to the given target bits (the reference's bits run the reference);
// 0 gives them back every instruction set the machine has. For tests and benchmarks: it changes
// what every device of the process runs.
void useLaneTargets(std::int64_t targets);

// Every kernel of the frame engine's kernel source, by name: processCameraFrame, cameraToStaged,
// processStagedFrame, previewOverlay, ditherToOutput, composeFrame, linearForSrgbClient, and the
// whole-image kernels processLinearBuffer, renderSrgbImage and textureOverlayImage, and
// applyMakeupBuffer (the makeup alone over pixels in buffers: 0 linear RGB with the hair weight in w,
// 1 positions as float2, 2 output, 3 qls::MakeupShape, 4 the pixel count as uint, 5 body skin as float).
std::span<const tavrilo::gpu::KernelDescriptor> kernelTable();
// processCameraFrame in its scalar form, one pixel per thread, whatever useLaneTargets allows: the
// reference a graphics card's grade is checked against.
tavrilo::gpu::KernelDescriptor referenceGradeKernel();

} // namespace qlet::kernels

#endif
