// The frame engine's kernels in GLSL 4.50 for the Vulkan device, over the shared pixel maths of
// shaders/common (inlined here at build time). Like their C++ twins in shaders/kernels they only
// gather inputs, call the shared functions and write: the formulas live in the qls_* headers.
//
// One text holds every kernel; a kernel is compiled by defining QLS_KERNEL_<name>, which selects its
// bindings and its main(). A kernel starts with a line "#ifdef QLS_KERNEL_<name>" (that is how a
// library finds its kernels); blocks shared by several kernels use "#if defined(...) || ...".
//
// Bindings (set 0): texture i at binding i, buffer j at binding 32 + j, the fixed linear sampler
// (clamp to edge) at 48. Parameter blocks are read-only storage buffers, laid out std430 like the
// host structs. Textures of 8 or 16-bit codes (camera planes, masks, 8-bit frames, the texture layer)
// are integer images, read with texelFetch and filtered here exactly as the CPU device filters them:
// a hardware sampler would round its result to the format's steps. Their largest code and stored
// channel count come per binding in the push constants.
#version 450
#extension GL_GOOGLE_cpp_style_line_directive : require
#extension GL_EXT_samplerless_texture_functions : require

#define QLS_GLSL 1
#include "qls_composition.h"
#include "qls_denoise.h"
#include "qls_dither.h"
#include "qls_dof.h"
#include "qls_frame.h"
#include "qls_lut.h"
#include "qls_makeup.h"
#include "qls_pipeline.h"
#include "qls_scope.h"
#include "qls_skin_check.h"
#include "qls_texture.h"

layout(local_size_x = 16, local_size_y = 8, local_size_z = 1) in;

// Per integer texture binding: (largest code, stored channels), filled by the device at dispatch.
layout(push_constant) uniform QlsTextureCodes { vec2 codes[14]; } qlsTextureCodes;

// What a kernel writes to a frame at `binding`: a BGRA frame the device cannot store as it is goes
// through an RGBA view of it, red and blue traded (the device marks such a binding's channels -1).
vec4 qlsStoredColour(int binding, vec4 colour) {
    return qlsTextureCodes.codes[binding].y < 0.0f ? colour.bgra : colour;
}

layout(set = 0, binding = 48) uniform sampler qlsLinear;

const vec3 kSkinMaskMagenta = vec3(1.0f, 0.15f, 0.8f);
const float kSkinMaskMix = 0.6f;
// The seed of the linear client copy's noise differs from stage 12's, which already dithered the frame.
const uint kClientNoiseSeed = 0x5bd1e995u;

// ---- reading textures as the CPU device does ----

// A texel of an integer texture as normalised values; channels the format does not store read 0,
// alpha 1. A plane of floats bound here comes as its bits: largest code -1 for 32-bit floats, -2 for
// halves.
vec4 qlsNormalised(uvec4 c, int binding) {
    vec2 info = qlsTextureCodes.codes[binding];
    if (info.x < 0.0f) {
        vec4 v = info.x < -1.5f ? vec4(unpackHalf2x16(c.x).x, unpackHalf2x16(c.y).x, unpackHalf2x16(c.z).x,
                                       unpackHalf2x16(c.w).x)
                                : uintBitsToFloat(c);
        return vec4(v.xyz, info.y < 4.0f ? 1.0f : v.w);
    }
    return vec4(float(c.x) / info.x, float(c.y) / info.x, float(c.z) / info.x,
                info.y < 4.0f ? 1.0f : float(c.w) / info.x);
}

// Reads clamp to the texture's edge.
vec4 qlsRead(utexture2D t, int binding, ivec2 p) {
    ivec2 size = textureSize(t, 0);
    return qlsNormalised(texelFetch(t, clamp(p, ivec2(0), size - 1), 0), binding);
}

vec4 qlsRead(texture2D t, ivec2 p) {
    ivec2 size = textureSize(t, 0);
    return texelFetch(t, clamp(p, ivec2(0), size - 1), 0);
}

vec4 qlsLerp(vec4 a, vec4 b, float t) { return a + (b - a) * t; }

// Bilinear filtering with clamp to edge, with the CPU device's weights and order of operations.
vec4 qlsSample(utexture2D t, int binding, vec2 coordinate) {
    ivec2 size = textureSize(t, 0);
    float fx = coordinate.x * float(size.x) - 0.5f;
    float fy = coordinate.y * float(size.y) - 0.5f;
    float x0 = floor(qlsClamp(fx, -8388608.0f, 8388608.0f));
    float y0 = floor(qlsClamp(fy, -8388608.0f, 8388608.0f));
    float tx = saturate(fx - x0);
    float ty = saturate(fy - y0);
    ivec2 p = ivec2(int(x0), int(y0));
    vec4 a = qlsRead(t, binding, p);
    vec4 b = qlsRead(t, binding, p + ivec2(1, 0));
    vec4 c = qlsRead(t, binding, p + ivec2(0, 1));
    vec4 d = qlsRead(t, binding, p + ivec2(1, 1));
    return qlsLerp(qlsLerp(a, b, tx), qlsLerp(c, d, tx), ty);
}

// Float textures too: the hardware's filter weights have only a few bits of fraction (8 on lavapipe),
// which moves a graded pixel by several codes where a field or a LUT changes quickly.
vec4 qlsSample(texture2D t, vec2 coordinate) {
    ivec2 size = textureSize(t, 0);
    float fx = coordinate.x * float(size.x) - 0.5f;
    float fy = coordinate.y * float(size.y) - 0.5f;
    float x0 = floor(qlsClamp(fx, -8388608.0f, 8388608.0f));
    float y0 = floor(qlsClamp(fy, -8388608.0f, 8388608.0f));
    float tx = saturate(fx - x0);
    float ty = saturate(fy - y0);
    ivec2 p = ivec2(int(x0), int(y0));
    return qlsLerp(qlsLerp(qlsRead(t, p), qlsRead(t, p + ivec2(1, 0)), tx),
                   qlsLerp(qlsRead(t, p + ivec2(0, 1)), qlsRead(t, p + ivec2(1, 1)), tx), ty);
}

vec4 qlsRead(texture3D t, ivec3 p) {
    ivec3 size = textureSize(t, 0);
    return texelFetch(t, clamp(p, ivec3(0), size - 1), 0);
}

vec4 qlsSample(texture3D t, vec3 coordinate) {
    ivec3 size = textureSize(t, 0);
    vec3 f = coordinate * vec3(float(size.x), float(size.y), float(size.z)) - 0.5f;
    float x0 = floor(qlsClamp(f.x, -8388608.0f, 8388608.0f));
    float y0 = floor(qlsClamp(f.y, -8388608.0f, 8388608.0f));
    float z0 = floor(qlsClamp(f.z, -8388608.0f, 8388608.0f));
    float tx = saturate(f.x - x0);
    float ty = saturate(f.y - y0);
    float tz = saturate(f.z - z0);
    ivec3 p = ivec3(int(x0), int(y0), int(z0));
    vec4 front = qlsLerp(qlsLerp(qlsRead(t, p), qlsRead(t, p + ivec3(1, 0, 0)), tx),
                         qlsLerp(qlsRead(t, p + ivec3(0, 1, 0)), qlsRead(t, p + ivec3(1, 1, 0)), tx), ty);
    if (tz == 0.0f) return front;
    vec4 back = qlsLerp(qlsLerp(qlsRead(t, p + ivec3(0, 0, 1)), qlsRead(t, p + ivec3(1, 0, 1)), tx),
                        qlsLerp(qlsRead(t, p + ivec3(0, 1, 1)), qlsRead(t, p + ivec3(1, 1, 1)), tx), ty);
    return qlsLerp(front, back, tz);
}

// The texture layer: repeating, read between the two levels around lod as the CPU device's layer
// sampler does (a NaN lod reads level 0). Its 8-bit codes are filtered here too: the hardware's few
// bits of filter weight, divided by a small alpha when the premultiplied layer is unpacked, would put
// a pixel tens of codes off.
int qlsRepeat(int i, int size) { return i >= 0 ? i % size : size - 1 - (-i - 1) % size; }

vec4 qlsLayerTexel(utexture2D t, int binding, ivec2 p, ivec2 size, int level) {
    return qlsNormalised(texelFetch(t, ivec2(qlsRepeat(p.x, size.x), qlsRepeat(p.y, size.y)), level),
                         binding);
}

vec4 qlsLayerLevel(utexture2D t, int binding, vec2 coordinate, int level) {
    ivec2 size = textureSize(t, level);
    float fx = coordinate.x * float(size.x) - 0.5f;
    float fy = coordinate.y * float(size.y) - 0.5f;
    float x0 = floor(qlsClamp(fx, -8388608.0f, 8388608.0f));
    float y0 = floor(qlsClamp(fy, -8388608.0f, 8388608.0f));
    float tx = saturate(fx - x0);
    float ty = saturate(fy - y0);
    ivec2 p = ivec2(int(x0), int(y0));
    return qlsLerp(qlsLerp(qlsLayerTexel(t, binding, p, size, level),
                           qlsLayerTexel(t, binding, p + ivec2(1, 0), size, level), tx),
                   qlsLerp(qlsLayerTexel(t, binding, p + ivec2(0, 1), size, level),
                           qlsLayerTexel(t, binding, p + ivec2(1, 1), size, level), tx),
                   ty);
}

vec4 qlsSampleLayer(utexture2D t, int binding, vec2 coordinate, float lod) {
    int last = textureQueryLevels(t) - 1;
    if (last == 0) return qlsLayerLevel(t, binding, coordinate, 0);
    float clamped = lod > 0.0f ? lod : 0.0f;
    clamped = clamped < float(last) ? clamped : float(last);
    int lower = int(clamped);
    float between = clamped - float(lower);
    vec4 a = qlsLayerLevel(t, binding, coordinate, lower);
    if (between == 0.0f || lower >= last) return a;
    return qlsLerp(a, qlsLayerLevel(t, binding, coordinate, lower + 1), between);
}

vec3 ditherNoise(uvec2 p, uint frame) {
    return vec3(hashNoise(p.x, p.y, frame, 0u), hashNoise(p.x, p.y, frame, 1u), hashNoise(p.x, p.y, frame, 2u));
}

// One thread's pixel of an output of the given size.
struct Pixel {
    ivec2 p;
    vec2 centre;        // position + 0.5
    vec2 size;          // the output's width and height
    vec2 framePosition; // centre / size
};

Pixel pixelOf(ivec2 size) {
    Pixel px;
    px.p = ivec2(gl_GlobalInvocationID.xy);
    px.centre = vec2(float(px.p.x) + 0.5f, float(px.p.y) + 0.5f);
    px.size = vec2(float(size.x), float(size.y));
    px.framePosition = px.centre / px.size;
    return px;
}

// Bloom, halation and grain; a field whose amount is zero is not read.
PixelEffects pixelEffects(texture2D bloom, texture2D halation, Pixel px, uint frame, PipelineUniforms u) {
    PixelEffects fx = noEffects();
    if (u.bloomAmount > 0.0f) fx.bloom = qlsSample(bloom, px.framePosition).xyz;
    if (u.halationAmount > 0.0f) fx.halation = qlsSample(halation, px.framePosition).xyz;
    if (u.grainAmount > 0.0f) {
        uint cadence = uint(max(u.grainFrameStep, 1.0f));
        fx.grain = grainNoise(px.centre, u.grainCell * px.size.x, frame / cadence);
    }
    return fx;
}

bool outside(ivec2 size) { return gl_GlobalInvocationID.x >= uint(size.x) || gl_GlobalInvocationID.y >= uint(size.y); }

// ---- the camera kernels' inputs ----

#if defined(QLS_KERNEL_processCameraFrame) || defined(QLS_KERNEL_processStagedFrame) || \
    defined(QLS_KERNEL_cameraToStaged) || defined(QLS_KERNEL_previewOverlay) || \
    defined(QLS_KERNEL_glowPrefilterCamera) || defined(QLS_KERNEL_protectionPrefilterCamera) || \
    defined(QLS_KERNEL_cleanPrefilterCamera) || defined(QLS_KERNEL_recoveryPrefilterCamera) || \
    defined(QLS_KERNEL_skinPrefilterCamera) || defined(QLS_KERNEL_glowRecoveryPrefilterCamera)
layout(set = 0, binding = 0) uniform utexture2D lumaPlane;
layout(set = 0, binding = 1) uniform utexture2D chromaPlane;
layout(set = 0, binding = 13) uniform texture3D inputLut;
layout(std430, set = 0, binding = 32) readonly buffer UniformsBlock { PipelineUniforms uniforms; };
layout(std430, set = 0, binding = 33) readonly buffer FrameBlock { CameraFrameParams frameParams; };

float lumaAt(ivec2 p) { return qlsRead(lumaPlane, 0, p).x; }

// The camera's R'G'B': luma read at the pixel, chroma upsampled bilinearly from its own plane.
vec3 decodeCamera(Pixel px) {
    vec4 cbcr = qlsSample(chromaPlane, 1, px.framePosition);
    vec3 codes = vec3(lumaAt(px.p), cbcr.x, cbcr.y);
    return ycbcrToRgb(ycbcrExpand(codes, frameParams.ycbcrRange), frameParams.kr, frameParams.kb);
}

vec3 cameraLinear(vec3 encoded, CameraFrameParams frameParams) {
    if (frameParams.inputLutSize > 0.0f) {
        vec4 table = qlsSample(inputLut, lutTexel(saturate(encoded), frameParams.inputLutSize));
        return inputLutLinear(table.xyz, frameParams.inputLutGamma);
    }
    return transferDecode(encoded, frameParams.transfer);
}

vec3 cameraLinear(vec3 encoded) { return cameraLinear(encoded, frameParams); }

// The picture before grading: high-dynamic-range input is shown decoded and sRGB-encoded.
vec3 unprocessed(vec3 encoded, CameraFrameParams frameParams) {
    if (frameParams.inputLutSize <= 0.0f && frameParams.transfer >= kTransferBt2020)
        return transferEncode(cameraLinear(encoded, frameParams), frameParams.transfer);
    return encoded;
}

vec3 unprocessed(vec3 encoded) { return unprocessed(encoded, frameParams); }
#endif

// ---- the grade kernels ----

#if defined(QLS_KERNEL_processCameraFrame) || defined(QLS_KERNEL_processStagedFrame)
layout(set = 0, binding = 2) writeonly uniform image2D outputFrame;
layout(set = 0, binding = 3) uniform utexture2D maskTexture;
layout(set = 0, binding = 4) uniform texture2D bloomField;
layout(set = 0, binding = 5) uniform texture2D halationField;
layout(set = 0, binding = 7) uniform texture2D protectionField;
layout(set = 0, binding = 8) uniform texture2D cleanField;
layout(set = 0, binding = 9) uniform texture2D recoveryField;
layout(set = 0, binding = 10) uniform utexture2D layerTexture;
layout(set = 0, binding = 11) uniform texture2D detailField;
layout(set = 0, binding = 12) uniform texture3D creativeLut;
layout(std430, set = 0, binding = 34) readonly buffer MakeupBlock { MakeupShape makeupShape; };
layout(std430, set = 0, binding = 35) readonly buffer OverlayBlock { TextureOverlay overlay; };
#ifdef QLS_KERNEL_processStagedFrame
layout(set = 0, binding = 6) uniform texture2D stagedFrame;
const bool kStaged = true;
float lightnessAt(ivec2 p) { return detailLightness(qlsRead(stagedFrame, p).xyz); }
#else
const bool kStaged = false;
float lightnessAt(ivec2 p) { return lumaAt(p); }
#endif

// Round half away from zero, for pixel offsets.
int roundToInt(float v) { return int(copysign(floor(abs(v) + 0.5f), v)); }

const vec2 kSpotDirections[8] = vec2[8](vec2(1.0f, 0.0f), vec2(0.70710678f, 0.70710678f), vec2(0.0f, 1.0f),
                                        vec2(-0.70710678f, 0.70710678f), vec2(-1.0f, 0.0f),
                                        vec2(-0.70710678f, -0.70710678f), vec2(0.0f, -1.0f),
                                        vec2(0.70710678f, -0.70710678f));

// A dark spot must be darker than every point of a ring, so a shadow's edge or a glasses frame,
// which runs on through the ring, is not one.
float cleanSpot(Pixel px) {
    float nearest = 1.0f;
    float farthest = 1.0f;
    for (int i = 0; i < 8; ++i) {
        vec2 n = kSpotDirections[i] * (kCleanSpotNear * px.size.x);
        vec2 f = kSpotDirections[i] * (kCleanSpotFar * px.size.x);
        nearest = min(nearest, lightnessAt(px.p + ivec2(roundToInt(n.x), roundToInt(n.y))));
        farthest = min(farthest, lightnessAt(px.p + ivec2(roundToInt(f.x), roundToInt(f.y))));
    }
    return cleanSpotDepth(lightnessAt(px.p), max(nearest, farthest));
}

// (fine, medium) detail differences against the four neighbours and the blurred area.
vec2 detail(Pixel px) {
    float neighbours = (lightnessAt(px.p + ivec2(-1, 0)) + lightnessAt(px.p + ivec2(1, 0)) +
                        lightnessAt(px.p + ivec2(0, -1)) + lightnessAt(px.p + ivec2(0, 1))) *
                       0.25f;
    float area = qlsSample(detailField, px.framePosition).x;
    return detailDifferences(lightnessAt(px.p), neighbours, area);
}

// How much darker than its surroundings the pixel is, where the brows' or lashes' bands reach.
float makeupHair(Pixel px, MakeupShape makeupShape) {
    if (!nearHairMakeup(px.centre, makeupShape)) return 0.0f;
    ivec2 p = px.p;
    float middle = (lumaAt(p) + lumaAt(p + ivec2(-1, 0)) + lumaAt(p + ivec2(1, 0)) + lumaAt(p + ivec2(0, -1)) +
                    lumaAt(p + ivec2(0, 1))) *
                   0.2f;
    int r = int(clamp(floor(makeupShape.browHalfWidth + 0.5f), 3.0f, 65536.0f));
    int d = int(float(r) * 0.7071f + 0.5f);
    float ring = (lumaAt(p + ivec2(-r, 0)) + lumaAt(p + ivec2(r, 0)) + lumaAt(p + ivec2(0, -r)) +
                  lumaAt(p + ivec2(0, r)) + lumaAt(p + ivec2(-d, -d)) + lumaAt(p + ivec2(d, -d)) +
                  lumaAt(p + ivec2(-d, d)) + lumaAt(p + ivec2(d, d))) *
                 0.125f;
    return hairWeight(middle, ring);
}

bool makeupActive(MakeupShape makeupShape) {
    return makeupShape.lipsColor.w > 0.0f || makeupShape.blushColor.w > 0.0f || makeupShape.browStrength > 0.0f ||
           makeupShape.linerStrength > 0.0f || makeupShape.lashStrength > 0.0f || makeupShape.contourStrength > 0.0f;
}

// Whether the creative LUT's sRGB-encoded answer is the output: nothing follows it and the output
// is sRGB-encoded.
bool lutAnswerIsOutput(int transfer, PipelineUniforms uniforms, TextureOverlay overlay) {
    return overlay.amount <= 0.0f && uniforms.grainAmount <= 0.0f && transfer != kTransferBt709;
}

// What follows the makeup, encoded for the output: the creative LUT, the texture overlay, then the
// grain, so the makeup and the overlay have grain like the rest of the picture.
vec3 finishCameraPixel(vec3 made, float grain, vec2 framePosition, int transfer, PipelineUniforms uniforms,
                       TextureOverlay overlay) {
    vec3 result = made;
    if (uniforms.lutAmount > 0.0f) {
        vec3 tableInput = lutInput(result);
        vec4 table = qlsSample(creativeLut, lutTexel(tableInput, uniforms.lutSize));
        if (lutAnswerIsOutput(transfer, uniforms, overlay)) return lutMix(tableInput, table.xyz, uniforms.lutAmount);
        result = lutOutput(tableInput, table.xyz, uniforms.lutAmount);
    }
    if (overlay.amount > 0.0f) {
        vec4 layer = qlsSampleLayer(layerTexture, 10, textureCoordinate(framePosition, overlay), overlay.lod);
        result = stageTexture(result, layer, overlay);
    }
    return transferEncode(stageGrainLinear(result, grain, uniforms), transfer);
}

void gradeFrame() {
    ivec2 size = imageSize(outputFrame);
    if (outside(size)) return;
    Pixel px = pixelOf(size);
    vec3 encoded = decodeCamera(px);
    bool makeup = makeupActive(makeupShape);
    vec3 result = encoded;
    if (px.centre.x >= frameParams.compareSplit * px.size.x) {
        vec3 linear = cameraLinear(encoded, frameParams);
        bool identity = (uniforms.flags & kPipelineIdentity) != 0;
        // Only the grade, the makeup and the skin-mask view read the masks.
        vec4 masks = !identity || makeup || frameParams.showSkinMask != 0 ? qlsSample(maskTexture, 3, px.framePosition)
                                                                          : vec4(0.0f);
        PixelEffects fx = pixelEffects(bloomField, halationField, px, frameParams.frame, uniforms);
        if (!identity) {
            // Fields whose stage is off are not read: the stage would ignore them.
            if (uniforms.skinProtection > 0.0f) fx.protection = qlsSample(protectionField, px.framePosition).x;
            if (uniforms.cleanAmount > 0.0f) fx.clean = qlsSample(cleanField, px.framePosition).xyz;
            if (uniforms.recoveryAmount > 0.0f) fx.recovery = qlsSample(recoveryField, px.framePosition).xyz;
            fx.cleanHere = masks.w;
            if (uniforms.cleanAmount > 0.0f && masks.w > 0.0f && masks.y > 0.0f) fx.cleanSpot = cleanSpot(px);
            if (uniforms.detailSharp != 0.0f || uniforms.detailTexture != 0.0f) {
                vec2 differences = detail(px);
                fx.fineDetail = differences.x;
                fx.mediumDetail = differences.y;
            }
        }
        // The grain comes after the makeup instead of at stage 10b.
        float grain = fx.grain;
        fx.grain = 0.0f;
        vec3 graded;
#ifdef QLS_KERNEL_processStagedFrame
        vec3 afterStage4 = qlsRead(stagedFrame, px.p).xyz;
        // With every slider at zero the frame still carries the cinema mode's own changes.
        graded = identity ? afterStage4 : processFromStage4(linear, afterStage4, masks.y, fx, uniforms);
#else
        graded = processPixel(linear, px.centre, px.size, masks.y, fx, uniforms);
#endif
        // Makeup comes after the colour, so the skin check and skin protection leave it alone.
        vec3 made = makeup ? applyMakeup(graded, px.centre, makeupShape, makeupHair(px, makeupShape), masks.z,
                                         masks.y)
                           : graded;
        result = finishCameraPixel(made, grain, px.framePosition, frameParams.transfer, uniforms, overlay);
        if (frameParams.showSkinMask != 0)
            result = mix(result, kSkinMaskMagenta,
                         kSkinMaskMix * pixelSkinWeight(linear, px.centre, px.size, masks.y, uniforms));
    } else {
        result = unprocessed(encoded, frameParams);
    }
    result = saturate(result);
    if (frameParams.dither != 0) result = ditherQuantize(result, ditherNoise(uvec2(px.p), frameParams.frame), 255.0f);
    imageStore(outputFrame, px.p, qlsStoredColour(2, vec4(result, 1.0f)));
}
#endif

#ifdef QLS_KERNEL_processCameraFrame
#define QLS_KERNEL_SELECTED
void main() { gradeFrame(); }
#endif

#ifdef QLS_KERNEL_processStagedFrame
#define QLS_KERNEL_SELECTED
void main() { gradeFrame(); }
#endif

// Cinema mode, before depth of field: stages 3 and 4 of every pixel, with no compare split.
#ifdef QLS_KERNEL_cameraToStaged
#define QLS_KERNEL_SELECTED
layout(set = 0, binding = 2) writeonly uniform image2D stagedOutput;
void main() {
    ivec2 size = imageSize(stagedOutput);
    if (outside(size)) return;
    Pixel px = pixelOf(size);
    vec3 linear = cameraLinear(decodeCamera(px));
    imageStore(stagedOutput, px.p, vec4(stagesThreeFour(linear, px.centre, px.size, uniforms), 1.0f));
}
#endif

// The application's preview: the finished frame with the compare split, the skin-mask view or the
// skin check's false colours; counts the vectorscope on the frames that ask for it.
#ifdef QLS_KERNEL_previewOverlay
#define QLS_KERNEL_SELECTED
layout(set = 0, binding = 2) uniform utexture2D finishedFrame;
layout(set = 0, binding = 3) writeonly uniform image2D previewFrame;
layout(set = 0, binding = 4) uniform utexture2D maskTexture;
layout(std430, set = 0, binding = 34) buffer ScopeCounts { uint scopeCounts[]; };
// The shared maths' length() stands for the vector length; the array's own is needed here.
#undef length
uint scopeCountsLength() { return uint(scopeCounts.length()); }
#define length qlsLength

void countScope(vec3 encoded, float skin, int zoom) {
    uint bin = scopeBin(encoded, zoom);
    uint count = scopeCountsLength();
    if (bin < count) atomicAdd(scopeCounts[bin], 1u);
    // The skin histogram follows the first.
    if (skin >= 0.5f && uint(kScopeBins) + bin < count) atomicAdd(scopeCounts[uint(kScopeBins) + bin], 1u);
}

void main() {
    ivec2 size = imageSize(previewFrame);
    if (outside(size)) return;
    Pixel px = pixelOf(size);
    vec3 camera = decodeCamera(px);
    vec3 result = qlsRead(finishedFrame, 2, px.p).xyz;

    bool counted = frameParams.scope != 0 && px.p.x % kScopeStep == 0 && px.p.y % kScopeStep == 0;
    bool right = px.centre.x >= frameParams.compareSplit * px.size.x;
    bool masked = right && (frameParams.showSkinMask != 0 || frameParams.skinCheck != 0);
    float person = counted || masked ? qlsSample(maskTexture, 4, px.framePosition).y : 0.0f;
    vec3 before = vec3(0.0f);
    float skin = 0.0f;
    if (person > 0.0f && uniforms.skinInverseCov.w > 0.0f) {
        before = linearToOklab(stagesThreeFour(cameraLinear(camera), px.centre, px.size, uniforms));
        skin = person * skinLikelihood(before, uniforms);
    }
    if (counted) countScope(result, skin, frameParams.scope);
    if (!right) {
        result = saturate(unprocessed(camera));
    } else if (masked) {
        if (frameParams.skinCheck != 0) {
            // Below 0.35 no zone colour is shown.
            int decodeAs = frameParams.transfer >= kTransferBt2020 ? kTransferSrgb : frameParams.transfer;
            float severity = skin > 0.35f ? skinCheckSeverity(before, transferDecode(result, decodeAs)) : 0.0f;
            result = skinCheckOverlay(result, severity, skin);
        } else {
            result = mix(result, kSkinMaskMagenta, kSkinMaskMix * skin);
        }
    }
    imageStore(previewFrame, px.p, qlsStoredColour(3, vec4(result, 1.0f)));
}
#endif

// 24 fps cinema mode, after motion blur: the encoded half-float frame to 8 bits.
#ifdef QLS_KERNEL_ditherToOutput
#define QLS_KERNEL_SELECTED
layout(set = 0, binding = 0) uniform texture2D blurredFrame;
layout(set = 0, binding = 1) writeonly uniform image2D outputFrame;
layout(std430, set = 0, binding = 32) readonly buffer FrameNumber { uint frameNumber; };
layout(std430, set = 0, binding = 33) readonly buffer DitherFlag { int ditherFlag; };
void main() {
    ivec2 size = imageSize(outputFrame);
    if (outside(size)) return;
    Pixel px = pixelOf(size);
    vec3 result = saturate(qlsRead(blurredFrame, px.p).xyz);
    if (ditherFlag != 0) result = ditherQuantize(result, ditherNoise(uvec2(px.p), frameNumber), 255.0f);
    imageStore(outputFrame, px.p, qlsStoredColour(1, vec4(result, 1.0f)));
}
#endif

// The last pass of a frame: the turned and cropped window of the source, with letterbox bars.
// Catmull-Rom over sixteen texels, the rows' taps sheared along the output column, as the CPU does.
#ifdef QLS_KERNEL_composeFrame
#define QLS_KERNEL_SELECTED
layout(set = 0, binding = 0) uniform utexture2D sourceFrame;
layout(set = 0, binding = 1) writeonly uniform image2D outputFrame;
layout(std430, set = 0, binding = 32) readonly buffer CompositionBlock { CompositionUniforms composition; };
void main() {
    ivec2 size = imageSize(outputFrame);
    if (outside(size)) return;
    Pixel px = pixelOf(size);
    if (compositionInBar(px.framePosition, composition)) {
        imageStore(outputFrame, px.p, qlsStoredColour(1, vec4(0.0f, 0.0f, 0.0f, 1.0f)));
        return;
    }
    ivec2 sourceTexels = textureSize(sourceFrame, 0);
    vec2 sourceSize = vec2(float(sourceTexels.x), float(sourceTexels.y));
    vec2 place = compositionSource(px.framePosition, composition) * sourceSize;
    float shear = compositionShear(composition, sourceSize, px.size);
    float fy = compositionCoordinate(place.y - 0.5f);
    float y0 = floor(fy);
    float ty = fy - y0;
    vec4 wy = catmullRomWeights(ty);
    vec3 sum = vec3(0.0f);
    for (int k = 0; k < 4; ++k) {
        float fx = compositionCoordinate(place.x - 0.5f + (float(k) - 1.0f - ty) * shear);
        float x0 = floor(fx);
        vec4 wx = catmullRomWeights(fx - x0);
        vec3 row = vec3(0.0f);
        for (int i = 0; i < 4; ++i)
            row += qlsRead(sourceFrame, 0, ivec2(int(x0) - 1 + i, int(y0) - 1 + k)).xyz * wx[i];
        sum += row * wy[k];
    }
    imageStore(outputFrame, px.p, qlsStoredColour(1, vec4(saturate(sum), 1.0f)));
}
#endif

// The frame copy for clients that take it as linear light, ten bits per channel, written as packed
// words (blue in bits 0-9, green 10-19, red 20-29, alpha 30-31): few devices store that format.
#ifdef QLS_KERNEL_linearForSrgbClient
#define QLS_KERNEL_SELECTED
layout(set = 0, binding = 0) uniform utexture2D finishedFrame;
layout(set = 0, binding = 1, r32ui) writeonly uniform uimage2D clientFrame;
layout(std430, set = 0, binding = 32) readonly buffer FrameNumber { uint frameNumber; };
// The device's conversion to a normalised code: clamped to 0..1 (NaN to 0), rounded half to even.
uint unormCode(float v, float maxCode) { return uint(roundEven(saturate(v) * maxCode)); }
void main() {
    ivec2 size = imageSize(clientFrame);
    if (outside(size)) return;
    Pixel px = pixelOf(size);
    uint seed = frameNumber ^ kClientNoiseSeed;
    vec3 frame = qlsRead(finishedFrame, 0, px.p).xyz;
    vec3 linear = linearForSrgbClient(frame, ditherNoise(uvec2(px.p), seed));
    uint word = unormCode(linear.z, 1023.0f) | (unormCode(linear.y, 1023.0f) << 10) |
                (unormCode(linear.x, 1023.0f) << 20) | (3u << 30);
    imageStore(clientFrame, px.p, uvec4(word, 0u, 0u, 0u));
}
#endif
