#include "shaders/kernels/frame_kernels.h"

#include "shaders/kernels/depth_of_field.h"
#include "shaders/kernels/frame_kernels_internal.h"
#include "shaders/kernels/glow_kernels.h"
#include "shaders/kernels/motion_kernels.h"

#include "qls_composition.h"
#include "qls_dither.h"
#include "qls_frame.h"
#include "qls_lut.h"
#include "qls_makeup.h"
#include "qls_pipeline.h"
#include "qls_scope.h"
#include "qls_skin_check.h"
#include "qls_texture.h"

#include <algorithm>
#include <vector>

namespace qlet::kernels {

namespace {

using namespace qls;
using tavrilo::gpu::Arguments;
using tavrilo::gpu::KernelDescriptor;
using tavrilo::gpu::perThread;
using tavrilo::gpu::ThreadPosition;

// One thread's pixel of an output of the given size.
struct Pixel {
    int x;
    int y;
    float2 centre;        // position + 0.5
    float2 size;          // the output's width and height
    float2 framePosition; // centre / size
};

// False for a thread outside the output, which then does nothing.
inline bool pixelOf(const Texture& output, ThreadPosition p, Pixel& pixel) {
    if (p.x >= unsigned(output.width()) || p.y >= unsigned(output.height())) return false;
    pixel.x = int(p.x);
    pixel.y = int(p.y);
    pixel.centre = float2(float(p.x) + 0.5f, float(p.y) + 0.5f);
    pixel.size = float2(float(output.width()), float(output.height()));
    pixel.framePosition = pixel.centre / pixel.size;
    return true;
}

inline float3 ditherNoise(int x, int y, uint frame) {
    return float3(hashNoise(uint(x), uint(y), frame, 0u), hashNoise(uint(x), uint(y), frame, 1u),
                  hashNoise(uint(x), uint(y), frame, 2u));
}

// ---- decoding, stages 1 and 2 ----

// The camera's R'G'B': luma read at the pixel, chroma upsampled bilinearly from its own plane.
inline float3 decodeCamera(const Arguments& a, const Pixel& px, QLS_UNIFORM(CameraFrameParams) f) {
    const float4 cbcr = a.texture(grade::kChromaTexture).sample(kLinear, px.framePosition);
    const float3 codes(a.texture(grade::kLumaTexture).read(px.x, px.y).x, cbcr.x, cbcr.y);
    return ycbcrToRgb(ycbcrExpand(codes, f.ycbcrRange), f.kr, f.kb);
}

inline float3 cameraLinear(const Arguments& a, float3 encoded, QLS_UNIFORM(CameraFrameParams) f) {
    if (f.inputLutSize > 0.0f) {
        const float4 table =
            a.texture(grade::kInputLutTexture).sample(kLinear, lutTexel(saturate(encoded), f.inputLutSize));
        return inputLutLinear(rgbOf(table), f.inputLutGamma);
    }
    return transferDecode(encoded, f.transfer);
}

// The picture before grading: high-dynamic-range input is shown decoded and sRGB-encoded.
inline float3 unprocessed(const Arguments& a, float3 encoded, QLS_UNIFORM(CameraFrameParams) f) {
    if (f.inputLutSize <= 0.0f && f.transfer >= kTransferBt2020) {
        return transferEncode(cameraLinear(a, encoded, f), f.transfer);
    }
    return encoded;
}

// ---- side fields ----

// Bloom, halation and grain; a field whose amount is zero is not read.
inline PixelEffects pixelEffects(const Arguments& a, const Pixel& px, uint frame, int bloomIndex,
                                 int halationIndex, QLS_UNIFORM(PipelineUniforms) u) {
    PixelEffects fx = noEffects();
    if (u.bloomAmount > 0.0f) fx.bloom = rgbOf(a.texture(bloomIndex).sample(kLinear, px.framePosition));
    if (u.halationAmount > 0.0f)
        fx.halation = rgbOf(a.texture(halationIndex).sample(kLinear, px.framePosition));
    if (u.grainAmount > 0.0f) {
        const uint step = uint(max(u.grainFrameStep, 1.0f));
        fx.grain = grainNoise(px.centre, u.grainCell * px.size.x, frame / step);
    }
    return fx;
}

// The lightness that the dark-spot and detail measures compare: the luma plane on a camera frame,
// the staged frame's own on a staged one (so a blurred background does not get sharp again).
// Reads clamp to the texture's edge.
inline float lumaAt(const Arguments& a, int x, int y) { return a.texture(grade::kLumaTexture).read(x, y).x; }
inline float stagedLightness(const Arguments& a, int x, int y) {
    return detailLightness(rgbOf(a.texture(grade::kStagedTexture).read(x, y)));
}
inline float lightnessAt(const Arguments& a, bool staged, int x, int y) {
    return staged ? stagedLightness(a, x, y) : lumaAt(a, x, y);
}

// A dark spot must be darker than every point of a ring, so a shadow's edge or a glasses frame,
// which runs on through the ring, is not one.
inline float cleanSpot(const Arguments& a, bool staged, const Pixel& px) {
    const SpotRing ring = spotRing(px.size.x);
    float nearest = 1.0f;
    float farthest = 1.0f;
    for (int i = 0; i < 8; ++i) {
        nearest = min(nearest, lightnessAt(a, staged, px.x + ring.nearX[i], px.y + ring.nearY[i]));
        farthest = min(farthest, lightnessAt(a, staged, px.x + ring.farX[i], px.y + ring.farY[i]));
    }
    return cleanSpotDepth(lightnessAt(a, staged, px.x, px.y), max(nearest, farthest));
}

// (fine, medium) detail differences against the four neighbours and the blurred area.
inline float2 detail(const Arguments& a, bool staged, const Pixel& px) {
    const float neighbours =
        (lightnessAt(a, staged, px.x - 1, px.y) + lightnessAt(a, staged, px.x + 1, px.y) +
         lightnessAt(a, staged, px.x, px.y - 1) + lightnessAt(a, staged, px.x, px.y + 1)) *
        0.25f;
    const float area = a.texture(grade::kDetailTexture).sample(kLinear, px.framePosition).x;
    return detailDifferences(lightnessAt(a, staged, px.x, px.y), neighbours, area);
}

// How much darker than its surroundings the pixel is, where the brows' or lashes' bands reach.
inline float makeupHair(const Arguments& a, const Pixel& px, QLS_UNIFORM(MakeupShape) shape) {
    if (!nearHairMakeup(px.centre, shape)) return 0.0f;
    const int x = px.x;
    const int y = px.y;
    const float middle = (lumaAt(a, x, y) + lumaAt(a, x - 1, y) + lumaAt(a, x + 1, y) + lumaAt(a, x, y - 1) +
                          lumaAt(a, x, y + 1)) *
                         0.2f;
    // Limited so that a stray half width cannot overflow the conversion.
    const int r = int(clamp(floor(shape.browHalfWidth + 0.5f), 3.0f, 65536.0f));
    const int d = int(float(r) * 0.7071f + 0.5f);
    const float ring = (lumaAt(a, x - r, y) + lumaAt(a, x + r, y) + lumaAt(a, x, y - r) +
                        lumaAt(a, x, y + r) + lumaAt(a, x - d, y - d) + lumaAt(a, x + d, y - d) +
                        lumaAt(a, x - d, y + d) + lumaAt(a, x + d, y + d)) *
                       0.125f;
    return hairWeight(middle, ring);
}

// Whether any makeup element is on; without one the makeup pass and its hair ring are skipped.
inline bool makeupActive(QLS_UNIFORM(MakeupShape) shape) {
    return shape.lipsColor.w > 0.0f || shape.blushColor.w > 0.0f || shape.browStrength > 0.0f ||
           shape.linerStrength > 0.0f || shape.lashStrength > 0.0f || shape.contourStrength > 0.0f;
}

// ---- finishing ----

// What follows the makeup on a camera frame, encoded for the output: the creative LUT, the texture
// overlay, then the grain, so the makeup and the overlay have grain like the rest of the picture.
inline float3 finishCameraPixel(const Arguments& a, float3 made, float grain, float2 framePosition,
                                QLS_UNIFORM(PipelineUniforms) u, int transfer) {
    float3 result = made;
    const TextureOverlay& overlay = a.constant<TextureOverlay>(grade::kOverlayBuffer);
    const bool overlaid = overlay.amount > 0.0f;
    const float4 layer = overlaid
                             ? a.texture(grade::kLayerTexture)
                                   .sample(kLayer, textureCoordinate(framePosition, overlay), overlay.lod)
                             : float4(0.0f);
    const bool blendIsOutput = overlaid && overlayBlendIsOutput(u, transfer);
    if (u.lutAmount > 0.0f) {
        const float3 input = lutInput(result);
        const float4 table =
            a.texture(grade::kCreativeLutTexture).sample(kLinear, lutTexel(input, u.lutSize));
        if (lutAnswerIsOutput(u, overlay, transfer)) return lutMix(input, rgbOf(table), u.lutAmount);
        if (blendIsOutput)
            return blendTextureEncoded(lutMix(input, rgbOf(table), u.lutAmount), layer, overlay);
        result = lutOutput(input, rgbOf(table), u.lutAmount);
    }
    if (overlaid) {
        if (blendIsOutput) return blendTextureEncoded(saturate(srgbEncode(result)), layer, overlay);
        result = stageTexture(result, layer, overlay);
    }
    return transferEncode(stageGrainLinear(result, grain, u), transfer);
}

// processCameraFrame and processStagedFrame: the same steps, the staged one starting from the frame
// after stages 3-4 and depth of field.
inline void gradeFrame(const Arguments& a, ThreadPosition p, bool staged) {
    const Texture& output = a.texture(grade::kOutputTexture);
    Pixel px;
    if (!pixelOf(output, p, px)) return;
    const PipelineUniforms& u = a.constant<PipelineUniforms>(grade::kUniformsBuffer);
    const CameraFrameParams& f = a.constant<CameraFrameParams>(grade::kFrameBuffer);

    const float3 encoded = decodeCamera(a, px, f);
    const MakeupShape& shape = a.constant<MakeupShape>(grade::kMakeupBuffer);
    const bool makeup = makeupActive(shape);
    const bool passThrough =
        !staged && !makeup && passesThrough(u, f, a.constant<TextureOverlay>(grade::kOverlayBuffer));
    float3 result = encoded;
    if (passThrough) {
        // the camera's own R'G'B' on both sides of the split
    } else if (px.centre.x >= f.compareSplit * px.size.x) {
        const float3 linear = cameraLinear(a, encoded, f);
        const bool identity = (u.flags & kPipelineIdentity) != 0;
        // Only the grade, the makeup and the skin-mask view read the masks.
        const float4 masks = !identity || makeup || f.showSkinMask != 0
                                 ? a.texture(grade::kMaskTexture).sample(kLinear, px.framePosition)
                                 : float4(0.0f);
        PixelEffects fx = pixelEffects(a, px, f.frame, grade::kBloomTexture, grade::kHalationTexture, u);
        if (!identity) {
            // Fields whose stage is off are not read: the stage would ignore them.
            if (u.skinProtection > 0.0f) {
                fx.protection = a.texture(grade::kProtectionTexture).sample(kLinear, px.framePosition).x;
            }
            if (u.cleanAmount > 0.0f) {
                fx.clean = rgbOf(a.texture(grade::kCleanTexture).sample(kLinear, px.framePosition));
            }
            if (u.recoveryAmount > 0.0f) {
                fx.recovery = rgbOf(a.texture(grade::kRecoveryTexture).sample(kLinear, px.framePosition));
            }
            fx.cleanHere = masks.w;
            if (u.cleanAmount > 0.0f && masks.w > 0.0f && masks.y > 0.0f)
                fx.cleanSpot = cleanSpot(a, staged, px);
            if (u.detailSharp != 0.0f || u.detailTexture != 0.0f) {
                const float2 differences = detail(a, staged, px);
                fx.fineDetail = differences.x;
                fx.mediumDetail = differences.y;
            }
        }
        // The grain comes after the makeup instead of at stage 10b.
        const float grain = fx.grain;
        fx.grain = 0.0f;
        float3 graded;
        if (staged) {
            const float3 afterStage4 = rgbOf(a.texture(grade::kStagedTexture).read(px.x, px.y));
            // With every slider at zero the frame still carries the cinema mode's own changes.
            graded = identity ? afterStage4 : processFromStage4(linear, afterStage4, masks.y, fx, u);
        } else {
            graded = processPixel(linear, px.centre, px.size, masks.y, fx, u);
        }
        // Makeup comes after the colour, so the skin check and skin protection leave it alone.
        const float3 made =
            makeup ? applyMakeup(graded, px.centre, shape, makeupHair(a, px, shape), masks.z, masks.y)
                   : graded;
        result = finishCameraPixel(a, made, grain, px.framePosition, u, f.transfer);
        if (f.showSkinMask != 0) {
            result = mix(result, kSkinMaskMagenta,
                         kSkinMaskMix * pixelSkinWeight(linear, px.centre, px.size, masks.y, u));
        }
    } else {
        result = unprocessed(a, encoded, f);
    }
    result = saturate(result);
    if (f.dither != 0) result = ditherQuantize(result, ditherNoise(px.x, px.y, f.frame), 255.0f);
    a.texture(grade::kOutputTexture).write(float4(result, 1.0f), px.x, px.y);
}

void processCameraFrame(const Arguments& a, ThreadPosition p) { gradeFrame(a, p, false); }

void processStagedFrame(const Arguments& a, ThreadPosition p) { gradeFrame(a, p, true); }

// Cinema mode, before depth of field: stages 3 and 4 of every pixel, with no compare split.
void cameraToStaged(const Arguments& a, ThreadPosition p) {
    const Texture& staged = a.texture(2);
    Pixel px;
    if (!pixelOf(staged, p, px)) return;
    const PipelineUniforms& u = a.constant<PipelineUniforms>(0);
    const CameraFrameParams& f = a.constant<CameraFrameParams>(1);
    const float3 linear = cameraLinear(a, decodeCamera(a, px, f), f);
    staged.write(float4(stagesThreeFour(linear, px.centre, px.size, u), 1.0f), px.x, px.y);
}

// The application's preview: the finished frame with the compare split, the skin-mask view or the
// skin check's false colours; counts the vectorscope on the frames that ask for it.
void previewOverlay(const Arguments& a, ThreadPosition p) {
    const Texture& preview = a.texture(3);
    Pixel px;
    if (!pixelOf(preview, p, px)) return;
    const PipelineUniforms& u = a.constant<PipelineUniforms>(0);
    const CameraFrameParams& f = a.constant<CameraFrameParams>(1);
    const float3 camera = decodeCamera(a, px, f);
    float3 result = rgbOf(a.texture(2).read(px.x, px.y));

    const bool counted = f.scope != 0 && px.x % kScopeStep == 0 && px.y % kScopeStep == 0;
    const bool right = px.centre.x >= f.compareSplit * px.size.x;
    const bool masked = right && (f.showSkinMask != 0 || f.skinCheck != 0);
    const float person = counted || masked ? a.texture(4).sample(kLinear, px.framePosition).y : 0.0f;
    float3 before = float3(0.0f);
    float skin = 0.0f;
    if (person > 0.0f && u.skinInverseCov.w > 0.0f) {
        before = linearToOklab(stagesThreeFour(cameraLinear(a, camera, f), px.centre, px.size, u));
        skin = person * skinLikelihood(before, u);
    }
    if (counted) scalar::countScope(a, result, skin, f.scope);
    if (!right) {
        result = saturate(unprocessed(a, camera, f));
    } else if (masked) {
        if (f.skinCheck != 0) {
            // Below 0.35 no zone colour is shown.
            const int decodeAs = f.transfer >= kTransferBt2020 ? kTransferSrgb : f.transfer;
            const float severity =
                skin > 0.35f ? skinCheckSeverity(before, transferDecode(result, decodeAs)) : 0.0f;
            result = skinCheckOverlay(result, severity, skin);
        } else {
            result = mix(result, kSkinMaskMagenta, kSkinMaskMix * skin);
        }
    }
    preview.write(float4(result, 1.0f), px.x, px.y);
}

// 24 fps cinema mode, after motion blur: the encoded half-float frame to 8 bits.
void ditherToOutput(const Arguments& a, ThreadPosition p) {
    const Texture& output = a.texture(1);
    Pixel px;
    if (!pixelOf(output, p, px)) return;
    float3 result = saturate(rgbOf(a.texture(0).read(px.x, px.y)));
    if (a.constant<int>(1) != 0)
        result = ditherQuantize(result, ditherNoise(px.x, px.y, a.constant<uint>(0)), 255.0f);
    output.write(float4(result, 1.0f), px.x, px.y);
}

// The last pass of a frame: the turned and cropped window of the source, with letterbox bars.
// Catmull-Rom over sixteen texels, the rows' taps sheared along the output column (qls_composition.h);
// it loses less at a 1.5x zoom than bilinear reading.
void composeFrame(const Arguments& a, ThreadPosition p) {
    const Texture& output = a.texture(1);
    Pixel px;
    if (!pixelOf(output, p, px)) return;
    const CompositionUniforms& c = a.constant<CompositionUniforms>(0);
    if (compositionInBar(px.framePosition, c)) {
        output.write(float4(0.0f, 0.0f, 0.0f, 1.0f), px.x, px.y);
        return;
    }
    const Texture& source = a.texture(0);
    const int lastX = std::max(source.width() - 1, 0);
    const int lastY = std::max(source.height() - 1, 0);
    const float2 sourceSize(float(source.width()), float(source.height()));
    const float2 place = compositionSource(px.framePosition, c) * sourceSize;
    const float shear = compositionShear(c, sourceSize, px.size);
    const float fy = compositionCoordinate(place.y - 0.5f);
    const float y0 = floor(fy);
    const float ty = fy - y0;
    const float4 wy = catmullRomWeights(ty);
    float3 sum(0.0f);
    for (int k = 0; k < 4; ++k) {
        const float fx = compositionCoordinate(place.x - 0.5f + (float(k) - 1.0f - ty) * shear);
        const float x0 = floor(fx);
        const float4 wx = catmullRomWeights(fx - x0);
        const int y = std::clamp(int(y0) - 1 + k, 0, lastY);
        float3 row(0.0f);
        for (int i = 0; i < 4; ++i)
            row += rgbOf(source.read(std::clamp(int(x0) - 1 + i, 0, lastX), y)) * wx[i];
        sum += row * wy[k];
    }
    output.write(float4(saturate(sum), 1.0f), px.x, px.y);
}

// The frame copy for clients that take it as linear light, ten bits per channel.
void linearForSrgbClient(const Arguments& a, ThreadPosition p) {
    const Texture& output = a.texture(1);
    Pixel px;
    if (!pixelOf(output, p, px)) return;
    const uint seed = a.constant<uint>(0) ^ kClientNoiseSeed;
    const float3 frame = rgbOf(a.texture(0).read(px.x, px.y));
    output.write(float4(qls::linearForSrgbClient(frame, ditherNoise(px.x, px.y, seed)), 1.0f), px.x, px.y);
}

// Whole images in buffers: linear Rec.709 RGB with the skin mask in w, one thread per pixel index.
void processLinearBuffer(const Arguments& a, ThreadPosition p) {
    const BufferGeometry& g = a.constant<BufferGeometry>(3);
    const std::size_t index = p.x;
    // Buffers shorter than the count are read and written only as far as they go.
    if (index >= g.count || g.width == 0u || index >= a.count<float4>(0) || index >= a.count<float4>(1))
        return;
    const float4 in = a.elements<float4>(0)[index];
    const float2 centre(float(p.x % g.width) + 0.5f, float(p.x / g.width) + 0.5f);
    const float3 out = processPixel(rgbOf(in), centre, g.size, in.w, a.constant<PipelineUniforms>(2));
    a.elements<float4>(1)[index] = float4(out, 1.0f);
}

// The makeup alone over pixels in buffers: linear Rec.709 RGB with the hair weight in w, each
// pixel's position in frame pixels, and its body-skin value; one thread per pixel index.
void applyMakeupBuffer(const Arguments& a, ThreadPosition p) {
    const uint count = a.constant<uint>(4);
    const std::size_t index = p.x;
    // Buffers shorter than the count are read and written only as far as they go.
    if (index >= count || index >= a.count<float4>(0) || index >= a.count<float2>(1) ||
        index >= a.count<float4>(2) || index >= a.count<float>(5))
        return;
    const float4 in = a.elements<float4>(0)[index];
    const float3 out = applyMakeup(rgbOf(in), a.elements<float2>(1)[index], a.constant<MakeupShape>(3), in.w,
                                   a.elements<float>(5)[index]);
    a.elements<float4>(2)[index] = float4(out, 1.0f);
}

// An sRGB-encoded 8-bit picture graded without the skin stages (mask 0) and dithered to 8 bits.
void renderSrgbImage(const Arguments& a, ThreadPosition p) {
    const Texture& output = a.texture(1);
    Pixel px;
    if (!pixelOf(output, p, px)) return;
    const PipelineUniforms& u = a.constant<PipelineUniforms>(0);
    const uint frame = a.constant<uint>(1);
    const float3 linear = srgbDecode(rgbOf(a.texture(0).read(px.x, px.y)));
    const PixelEffects fx = pixelEffects(a, px, frame, 2, 3, u);
    const float3 processed = processPixel(linear, px.centre, px.size, 0.0f, fx, u);
    const float3 result =
        ditherQuantize(saturate(srgbEncode(processed)), ditherNoise(px.x, px.y, frame), 255.0f);
    output.write(float4(result, 1.0f), px.x, px.y);
}

// A linear picture with the texture layer over it, as a camera frame gets it.
void textureOverlayImage(const Arguments& a, ThreadPosition p) {
    const Texture& output = a.texture(1);
    Pixel px;
    if (!pixelOf(output, p, px)) return;
    const TextureOverlay& overlay = a.constant<TextureOverlay>(0);
    const float4 in = a.texture(0).read(px.x, px.y);
    float3 result = rgbOf(in);
    if (overlay.amount > 0.0f) {
        const float4 layer =
            a.texture(2).sample(kLayer, textureCoordinate(px.framePosition, overlay), overlay.lod);
        result = stageTexture(result, layer, overlay);
    }
    output.write(float4(result, in.w), px.x, px.y);
}

// The lane kernels where the frame loop runs them; the reference for the whole-image kernels that
// have no lane form.
const KernelDescriptor kKernelTable[] = {
    {"processCameraFrame", &lanes::processCameraFrame},
    {"cameraToStaged", &lanes::cameraToStaged},
    {"processStagedFrame", &lanes::processStagedFrame},
    {"previewOverlay", &lanes::previewOverlay},
    {"ditherToOutput", &lanes::ditherToOutput},
    {"composeFrame", &lanes::composeFrame},
    {"linearForSrgbClient", &lanes::linearForSrgbClient},
    {"processLinearBuffer", &lanes::processLinearBuffer},
    {"renderSrgbImage", &perThread<&renderSrgbImage>},
    {"textureOverlayImage", &lanes::textureOverlayImage},
    {"applyMakeupBuffer", &perThread<&applyMakeupBuffer>},
};

} // namespace

namespace scalar {

void processCameraFrame(const Arguments& a, const Tile& tile) {
    perThread<&kernels::processCameraFrame>(a, tile);
}
void processStagedFrame(const Arguments& a, const Tile& tile) {
    perThread<&kernels::processStagedFrame>(a, tile);
}
void cameraToStaged(const Arguments& a, const Tile& tile) { perThread<&kernels::cameraToStaged>(a, tile); }
void previewOverlay(const Arguments& a, const Tile& tile) { perThread<&kernels::previewOverlay>(a, tile); }
void ditherToOutput(const Arguments& a, const Tile& tile) { perThread<&kernels::ditherToOutput>(a, tile); }
void composeFrame(const Arguments& a, const Tile& tile) { perThread<&kernels::composeFrame>(a, tile); }
void linearForSrgbClient(const Arguments& a, const Tile& tile) {
    perThread<&kernels::linearForSrgbClient>(a, tile);
}
void processLinearBuffer(const Arguments& a, const Tile& tile) {
    perThread<&kernels::processLinearBuffer>(a, tile);
}
void textureOverlayImage(const Arguments& a, const Tile& tile) {
    perThread<&kernels::textureOverlayImage>(a, tile);
}

void countScope(const Arguments& a, float3 encoded, float skin, int zoom) {
    const uint bin = scopeBin(encoded, zoom);
    a.atomicAdd(2, bin, 1u);
    // The skin histogram follows the first.
    if (skin >= 0.5f) a.atomicAdd(2, uint(kScopeBins) + bin, 1u);
}

} // namespace scalar

const OverlayCurves& overlayCurves() {
    static const struct Tables {
        std::vector<float> toBase, fromBlend;
        OverlayCurves curves;
        Tables() : toBase(kOverlayCurveSteps + 1), fromBlend(kOverlayCurveSteps + 1) {
            for (int i = 0; i <= kOverlayCurveSteps; ++i) {
                const float v = float(i) / float(kOverlayCurveSteps);
                toBase[std::size_t(i)] = saturate(srgbEncode(bt709Decode(v)));
                fromBlend[std::size_t(i)] = bt709Encode(srgbDecode(v));
            }
            curves = {toBase.data(), fromBlend.data()};
        }
    } tables;
    return tables.curves;
}

std::span<const tavrilo::gpu::KernelDescriptor> kernelTable() {
    // The pass objects' kernels join the frame kernels in one table.
    static const std::vector<KernelDescriptor> table = [] {
        std::vector<KernelDescriptor> all(std::begin(kKernelTable), std::end(kKernelTable));
        for (std::span<const KernelDescriptor> more : {dofKernels(), glowKernelTable(), motionKernelTable()})
            all.insert(all.end(), more.begin(), more.end());
        return all;
    }();
    return table;
}

tavrilo::gpu::KernelDescriptor referenceGradeKernel() {
    return {"processCameraFrame", &scalar::processCameraFrame};
}

} // namespace qlet::kernels
