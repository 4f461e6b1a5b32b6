// The kernels of the glow passes, the side fields and temporal noise reduction, in the conventions of
// frame_kernels.comp (which comes first in the text: its bindings, readers and camera decoding serve
// here too). Like their C++ twins in shaders/kernels/glow_kernels.cpp they gather, call the shared
// functions of qls_glow.h, qls_pipeline.h and qls_denoise.h, and write.
#include "qls_denoise.h"
#include "qls_glow.h"
#include "qls_pipeline.h"

// ---- prefilters: one thread per working pixel ----
//
// A prefilter kernel declares its quarter-size target `prefilterTarget`, whether it takes every point
// of a block (kDensePrefilter: the glow source) or the side fields' four, the size of its first input
// (prefilterInputSize) and the value of one frame pixel (pointValue); the main() at the end of this
// section averages the values over the block.

#if defined(QLS_KERNEL_glowPrefilterImage) || defined(QLS_KERNEL_glowPrefilterCamera) ||                     \
    defined(QLS_KERNEL_glowPrefilterStaged) || defined(QLS_KERNEL_protectionPrefilterCamera) ||              \
    defined(QLS_KERNEL_protectionPrefilterStaged) || defined(QLS_KERNEL_protectionPrefilterImage) ||         \
    defined(QLS_KERNEL_cleanPrefilterCamera) || defined(QLS_KERNEL_cleanPrefilterStaged) ||                  \
    defined(QLS_KERNEL_cleanPrefilterImage) || defined(QLS_KERNEL_recoveryPrefilterCamera) ||                \
    defined(QLS_KERNEL_recoveryPrefilterStaged) || defined(QLS_KERNEL_recoveryPrefilterImage) ||             \
    defined(QLS_KERNEL_detailPrefilterCamera) || defined(QLS_KERNEL_detailPrefilterStaged) ||                \
    defined(QLS_KERNEL_skinPrefilterCamera)
#define QLS_PREFILTER
#endif
#if defined(QLS_PREFILTER) || defined(QLS_KERNEL_glowRecoveryPrefilterCamera)
vec2 pointCentre(int x, int y) { return vec2(float(x) + 0.5f, float(y) + 0.5f); }
#endif

// The camera forms: texture 0 luma, 1 chroma, 2 the target, 13 the input LUT; buffer 0 the uniforms,
// 1 the camera parameters (declared with the camera decoding in frame_kernels.comp).
#if defined(QLS_KERNEL_glowPrefilterCamera) || defined(QLS_KERNEL_protectionPrefilterCamera) ||              \
    defined(QLS_KERNEL_cleanPrefilterCamera) || defined(QLS_KERNEL_recoveryPrefilterCamera) ||               \
    defined(QLS_KERNEL_skinPrefilterCamera) || defined(QLS_KERNEL_glowRecoveryPrefilterCamera)
layout(set = 0, binding = 2) writeonly uniform image2D prefilterTarget;
ivec2 prefilterInputSize() { return textureSize(lumaPlane, 0); }
// Linear light of frame pixel (x, y), decoded as the grade kernel decodes it.
vec3 cameraLinearAt(int x, int y, vec2 size) {
    Pixel px;
    px.p = ivec2(x, y);
    px.centre = pointCentre(x, y);
    px.size = size;
    px.framePosition = px.centre / size;
    return cameraLinear(decodeCamera(px));
}
#endif

// The staged forms: texture 0 the staged frame, 1 the target.
#if defined(QLS_KERNEL_glowPrefilterStaged) || defined(QLS_KERNEL_protectionPrefilterStaged) ||              \
    defined(QLS_KERNEL_cleanPrefilterStaged) || defined(QLS_KERNEL_recoveryPrefilterStaged) ||               \
    defined(QLS_KERNEL_detailPrefilterStaged)
layout(set = 0, binding = 0) uniform texture2D stagedFrame;
layout(set = 0, binding = 1) writeonly uniform image2D prefilterTarget;
ivec2 prefilterInputSize() { return textureSize(stagedFrame, 0); }
vec3 stagedAt(int x, int y) { return texelFetch(stagedFrame, ivec2(x, y), 0).xyz; }
#endif

// The image forms, which the frame loop never dispatches: texture 0 an sRGB-encoded 8-bit picture,
// 1 the target, 2 a full-size mask (protection and clean); buffer 0 the uniforms.
#if defined(QLS_KERNEL_glowPrefilterImage) || defined(QLS_KERNEL_protectionPrefilterImage) ||                \
    defined(QLS_KERNEL_cleanPrefilterImage) || defined(QLS_KERNEL_recoveryPrefilterImage)
layout(set = 0, binding = 0) uniform utexture2D picture;
layout(set = 0, binding = 1) writeonly uniform image2D prefilterTarget;
ivec2 prefilterInputSize() { return textureSize(picture, 0); }
vec3 pictureLinearAt(int x, int y) { return srgbDecode(qlsRead(picture, 0, ivec2(x, y)).xyz); }
#endif

#if defined(QLS_KERNEL_protectionPrefilterStaged) || defined(QLS_KERNEL_cleanPrefilterStaged) ||             \
    defined(QLS_KERNEL_glowPrefilterImage) || defined(QLS_KERNEL_protectionPrefilterImage) ||                \
    defined(QLS_KERNEL_cleanPrefilterImage) || defined(QLS_KERNEL_recoveryPrefilterImage)
layout(std430, set = 0, binding = 32) readonly buffer UniformsBlock { PipelineUniforms uniforms; };
#endif

// The person mask's skin channel at a frame pixel's centre (camera forms: texture 3, staged: 2).
#if defined(QLS_KERNEL_protectionPrefilterCamera) || defined(QLS_KERNEL_cleanPrefilterCamera) ||             \
    defined(QLS_KERNEL_skinPrefilterCamera)
layout(set = 0, binding = 3) uniform utexture2D personMask;
float personAt(int x, int y, vec2 size) { return qlsSample(personMask, 3, pointCentre(x, y) / size).y; }
#endif
#if defined(QLS_KERNEL_protectionPrefilterStaged) || defined(QLS_KERNEL_cleanPrefilterStaged)
layout(set = 0, binding = 2) uniform utexture2D personMask;
float personAt(int x, int y, vec2 size) { return qlsSample(personMask, 2, pointCentre(x, y) / size).y; }
#endif
// The image forms read their mask unfiltered, from R.
#if defined(QLS_KERNEL_protectionPrefilterImage) || defined(QLS_KERNEL_cleanPrefilterImage)
layout(set = 0, binding = 2) uniform utexture2D pictureMask;
float maskAt(int x, int y) { return qlsRead(pictureMask, 2, ivec2(x, y)).x; }
#endif

#ifdef QLS_KERNEL_glowPrefilterCamera
#define QLS_KERNEL_SELECTED
const bool kDensePrefilter = true;
vec3 pointValue(int x, int y, vec2 size) {
    return glowSource(stagesThreeFour(cameraLinearAt(x, y, size), pointCentre(x, y), size, uniforms));
}
#endif

#ifdef QLS_KERNEL_glowPrefilterStaged
#define QLS_KERNEL_SELECTED
const bool kDensePrefilter = true;
vec3 pointValue(int x, int y, vec2 size) { return glowSource(stagedAt(x, y)); }
#endif

#ifdef QLS_KERNEL_glowPrefilterImage
#define QLS_KERNEL_SELECTED
const bool kDensePrefilter = true;
vec3 pointValue(int x, int y, vec2 size) {
    return glowSource(stagesThreeFour(pictureLinearAt(x, y), pointCentre(x, y), size, uniforms));
}
#endif

#ifdef QLS_KERNEL_protectionPrefilterCamera
#define QLS_KERNEL_SELECTED
const bool kDensePrefilter = false;
vec3 pointValue(int x, int y, vec2 size) {
    float person = personAt(x, y, size);
    // Without a person there is no skin, and the camera pixel need not be decoded.
    if (person <= 0.0f || uniforms.skinInverseCov.w <= 0.0f) return vec3(0.0f);
    return vec3(protectionSource(cameraLinearAt(x, y, size), pointCentre(x, y), size, person, uniforms));
}
#endif

#ifdef QLS_KERNEL_protectionPrefilterStaged
#define QLS_KERNEL_SELECTED
const bool kDensePrefilter = false;
vec3 pointValue(int x, int y, vec2 size) {
    return vec3(protectionSourceStaged(stagedAt(x, y), personAt(x, y, size), uniforms));
}
#endif

#ifdef QLS_KERNEL_protectionPrefilterImage
#define QLS_KERNEL_SELECTED
const bool kDensePrefilter = false;
vec3 pointValue(int x, int y, vec2 size) {
    return vec3(protectionSource(pictureLinearAt(x, y), pointCentre(x, y), size, maskAt(x, y), uniforms));
}
#endif

#if defined(QLS_KERNEL_cleanPrefilterCamera) || defined(QLS_KERNEL_skinPrefilterCamera)
vec3 cleanCameraPoint(int x, int y, vec2 size) {
    float person = personAt(x, y, size);
    if (person <= 0.0f) return vec3(0.0f);
    return cleanSource(stagesThreeFour(cameraLinearAt(x, y, size), pointCentre(x, y), size, uniforms), person,
                       uniforms);
}
#endif

#ifdef QLS_KERNEL_cleanPrefilterCamera
#define QLS_KERNEL_SELECTED
const bool kDensePrefilter = false;
vec3 pointValue(int x, int y, vec2 size) { return cleanCameraPoint(x, y, size); }
#endif

// Clean and protection from one decode: the clean source's third channel is the protection weight,
// so its mean also goes to the protection field, texture 4.
#ifdef QLS_KERNEL_skinPrefilterCamera
#define QLS_KERNEL_SELECTED
layout(set = 0, binding = 4) writeonly uniform image2D protectionTarget;
const bool kDensePrefilter = false;
vec3 pointValue(int x, int y, vec2 size) { return cleanCameraPoint(x, y, size); }
#endif

#ifdef QLS_KERNEL_cleanPrefilterStaged
#define QLS_KERNEL_SELECTED
const bool kDensePrefilter = false;
vec3 pointValue(int x, int y, vec2 size) { return cleanSource(stagedAt(x, y), personAt(x, y, size), uniforms); }
#endif

#ifdef QLS_KERNEL_cleanPrefilterImage
#define QLS_KERNEL_SELECTED
const bool kDensePrefilter = false;
vec3 pointValue(int x, int y, vec2 size) {
    return cleanSource(stagesThreeFour(pictureLinearAt(x, y), pointCentre(x, y), size, uniforms), maskAt(x, y),
                       uniforms);
}
#endif

#ifdef QLS_KERNEL_recoveryPrefilterCamera
#define QLS_KERNEL_SELECTED
const bool kDensePrefilter = false;
vec3 pointValue(int x, int y, vec2 size) {
    return recoverySource(stagesThreeFour(cameraLinearAt(x, y, size), pointCentre(x, y), size, uniforms));
}
#endif

#ifdef QLS_KERNEL_recoveryPrefilterStaged
#define QLS_KERNEL_SELECTED
const bool kDensePrefilter = false;
vec3 pointValue(int x, int y, vec2 size) { return recoverySource(stagedAt(x, y)); }
#endif

#ifdef QLS_KERNEL_recoveryPrefilterImage
#define QLS_KERNEL_SELECTED
const bool kDensePrefilter = false;
vec3 pointValue(int x, int y, vec2 size) {
    return recoverySource(stagesThreeFour(pictureLinearAt(x, y), pointCentre(x, y), size, uniforms));
}
#endif

// In luma code units, as the camera gives them: the grade kernel compares the luma plane with it.
#ifdef QLS_KERNEL_detailPrefilterCamera
#define QLS_KERNEL_SELECTED
layout(set = 0, binding = 0) uniform utexture2D detailLuma;
layout(set = 0, binding = 1) writeonly uniform image2D prefilterTarget;
ivec2 prefilterInputSize() { return textureSize(detailLuma, 0); }
const bool kDensePrefilter = false;
vec3 pointValue(int x, int y, vec2 size) { return vec3(qlsRead(detailLuma, 0, ivec2(x, y)).x); }
#endif

#ifdef QLS_KERNEL_detailPrefilterStaged
#define QLS_KERNEL_SELECTED
const bool kDensePrefilter = false;
vec3 pointValue(int x, int y, vec2 size) { return vec3(detailLightness(stagedAt(x, y))); }
#endif

#ifdef QLS_PREFILTER
void main() {
    ivec2 target = imageSize(prefilterTarget);
    if (outside(target)) return;
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    ivec2 inputSize = prefilterInputSize();
    vec2 size = vec2(float(inputSize.x), float(inputSize.y));
    int first = kDensePrefilter ? 0 : kSideFieldFirst;
    int stride = kDensePrefilter ? 1 : kSideFieldStep;
    vec3 sum = vec3(0.0f);
    for (int dy = first; dy < kGlowScale; dy += stride) {
        int y = glowBlockPixel(p.y, dy, inputSize.y);
        for (int dx = first; dx < kGlowScale; dx += stride) {
            int x = glowBlockPixel(p.x, dx, inputSize.x);
            sum += pointValue(x, y, size);
        }
    }
    vec3 mean = sum / (kDensePrefilter ? 16.0f : 4.0f);
    imageStore(prefilterTarget, p, vec4(mean, 1.0f));
#if defined(QLS_KERNEL_skinPrefilterCamera)
    imageStore(protectionTarget, p, vec4(mean.z, mean.z, mean.z, 1.0f));
#endif
}
#endif

// The glow source (texture 2) and the bright area (texture 4) from one decode: the bright area's
// points are four of the glow's sixteen, added in the order of their own prefilter.
#ifdef QLS_KERNEL_glowRecoveryPrefilterCamera
#define QLS_KERNEL_SELECTED
layout(set = 0, binding = 4) writeonly uniform image2D areaTarget;
void main() {
    ivec2 target = imageSize(prefilterTarget);
    if (outside(target)) return;
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    ivec2 inputSize = prefilterInputSize();
    vec2 size = vec2(float(inputSize.x), float(inputSize.y));
    vec3 glow = vec3(0.0f);
    vec3 area = vec3(0.0f);
    for (int dy = 0; dy < kGlowScale; dy += 1) {
        int y = glowBlockPixel(p.y, dy, inputSize.y);
        for (int dx = 0; dx < kGlowScale; dx += 1) {
            int x = glowBlockPixel(p.x, dx, inputSize.x);
            vec3 staged = stagesThreeFour(cameraLinearAt(x, y, size), pointCentre(x, y), size, uniforms);
            glow += glowSource(staged);
            if (dx % kSideFieldStep == kSideFieldFirst && dy % kSideFieldStep == kSideFieldFirst)
                area += recoverySource(staged);
        }
    }
    imageStore(prefilterTarget, p, vec4(glow / 16.0f, 1.0f));
    imageStore(areaTarget, p, vec4(area / 4.0f, 1.0f));
}
#endif

// ---- glowBlur: one direction of a separable Gaussian ----
//
// Texture 0 the source, 1 the target, 2 the image to average with; buffer 0 the radius + 1 weights
// (centre first), buffer 1 BlurParams. Every coordinate is clamped into the source; only RGB is
// carried.
#ifdef QLS_KERNEL_glowBlur
#define QLS_KERNEL_SELECTED
layout(set = 0, binding = 0) uniform texture2D blurSource;
layout(set = 0, binding = 1) writeonly uniform image2D blurTarget;
layout(set = 0, binding = 2) uniform texture2D blurOther;
layout(std430, set = 0, binding = 32) readonly buffer BlurWeights { float blurWeights[]; };
layout(std430, set = 0, binding = 33) readonly buffer BlurParamsBlock {
    int radius;
    int horizontal;
    int average;
} blurParams;
// The weights the block holds; a parameter block may be longer than its data, with zeros after it.
#undef length
int weightCount() { return int(blurWeights.length()); }
#define length qlsLength

vec3 blurTap3(vec3 sum, vec3 before, vec3 after, float w) {
    return vec3(blurTap(sum.x, before.x, after.x, w), blurTap(sum.y, before.y, after.y, w),
                blurTap(sum.z, before.z, after.z, w));
}

void main() {
    ivec2 size = textureSize(blurSource, 0);
    if (outside(size) || outside(imageSize(blurTarget))) return;
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    int radius = clamp(blurParams.radius, 0, max(weightCount() - 1, 0));
    ivec2 along = blurParams.horizontal != 0 ? ivec2(1, 0) : ivec2(0, 1);
    vec3 sum = qlsRead(blurSource, p).xyz * blurWeights[0];
    for (int i = 1; i <= radius; ++i)
        sum = blurTap3(sum, qlsRead(blurSource, p - along * i).xyz, qlsRead(blurSource, p + along * i).xyz,
                       blurWeights[i]);
    if (blurParams.average != 0 && textureSize(blurOther, 0) == size) {
        vec3 other = qlsRead(blurOther, p).xyz;
        sum = vec3(blurMean(sum.x, other.x), blurMean(sum.y, other.y), blurMean(sum.z, other.z));
    }
    imageStore(blurTarget, p, vec4(sum, 1.0f));
}
#endif

// ---- temporal noise reduction ----
//
// Buffer 0 the DenoiseUniforms; the two temporal kernels count their statistics into buffer 1, first
// in the threadgroup's own counters, then with one device atomic per non-zero counter. Camera planes
// are integer textures, the previous results float ones.

#if defined(QLS_KERNEL_denoiseLuma) || defined(QLS_KERNEL_denoiseChroma) || defined(QLS_KERNEL_denoiseChromaBlur)
layout(std430, set = 0, binding = 32) readonly buffer DenoiseBlock { DenoiseUniforms denoise; };
#endif

#if defined(QLS_KERNEL_denoiseLuma) || defined(QLS_KERNEL_denoiseChroma)
layout(std430, set = 0, binding = 33) buffer DenoiseStats { uint denoiseCounts[]; };
#undef length
uint denoiseCountsLength() { return uint(denoiseCounts.length()); }
#define length qlsLength
shared uint localCounters[kLocalCounters];

uint groupThreads() { return gl_WorkGroupSize.x * gl_WorkGroupSize.y * gl_WorkGroupSize.z; }

void clearCounters() {
    for (uint e = gl_LocalInvocationIndex; e < uint(kLocalCounters); e += groupThreads())
        localCounters[e] = 0u;
}

void countPixel(int temporalCounter, int spatialCounter) {
    atomicAdd(localCounters[temporalCounter], 1u);
    atomicAdd(localCounters[spatialCounter], 1u);
}

void flushCounters(int temporal, int spatial) {
    for (uint e = gl_LocalInvocationIndex; e < uint(kLocalCounters); e += groupThreads()) {
        uint count = localCounters[e];
        uint index = uint(denoiseStatsIndexOfCounter(int(e), temporal, spatial));
        if (count != 0u && index < denoiseCountsLength()) atomicAdd(denoiseCounts[index], count);
    }
}

// Every thread of the group takes part in the counters, inside the plane or not; a frame without
// a previous result counts nothing.
void beginCounting(bool counting) {
    if (counting) clearCounters();
    memoryBarrierShared();
    barrier();
}

void endCounting(bool counting, int temporal, int spatial) {
    memoryBarrierShared();
    barrier();
    if (counting) flushCounters(temporal, spatial);
}
#endif

#ifdef QLS_KERNEL_denoiseLuma
#define QLS_KERNEL_SELECTED
layout(set = 0, binding = 0) uniform utexture2D lumaNow;
layout(set = 0, binding = 1) uniform texture2D lumaBefore;
layout(set = 0, binding = 2) writeonly uniform image2D lumaResult;
float nowAt(ivec2 p) { return qlsRead(lumaNow, 0, p).x; }
float beforeAt(ivec2 p) { return qlsRead(lumaBefore, p).x; }

void main() {
    ivec2 size = textureSize(lumaNow, 0);
    bool counting = denoise.reset == 0u;
    beginCounting(counting);
    if (!outside(size)) {
        ivec2 p = ivec2(gl_GlobalInvocationID.xy);
        float now = nowAt(p);
        float result = now;
        if (counting) {
            // The 5x5 differences column by column, as the CPU device adds them.
            float sum = 0.0f;
            float sumAbs = 0.0f;
            for (int dx = -2; dx <= 2; ++dx) {
                float column = 0.0f;
                float magnitude = 0.0f;
                for (int dy = -2; dy <= 2; ++dy) {
                    float d = nowAt(p + ivec2(dx, dy)) - beforeAt(p + ivec2(dx, dy));
                    column += d;
                    magnitude += abs(d);
                }
                sum += column;
                sumAbs += magnitude;
            }
            float before = beforeAt(p);
            int bin = denoiseBin(before);
            float motion = denoiseMotion(sum / 25.0f, sumAbs / 25.0f, denoise.sigmaLuma[bin]);
            result = denoiseTemporal(now, before, denoiseKeep(motion, denoise.keepMax));
            float around = nowAt(p + ivec2(-1, 0)) + nowAt(p + ivec2(1, 0)) + nowAt(p + ivec2(-1, -1)) +
                           nowAt(p + ivec2(0, -1)) + nowAt(p + ivec2(1, -1)) + nowAt(p + ivec2(-1, 1)) +
                           nowAt(p + ivec2(0, 1)) + nowAt(p + ivec2(1, 1));
            countPixel(denoiseTemporalCounter(bin, sumAbs / 25.0f),
                       denoiseSpatialCounter(bin, denoiseSpread(now, around)));
        }
        if (!outside(imageSize(lumaResult))) imageStore(lumaResult, p, vec4(result, 0.0f, 0.0f, 1.0f));
    }
    endCounting(counting, kTemporalLuma, kSpatialLuma);
}
#endif

#ifdef QLS_KERNEL_denoiseChroma
#define QLS_KERNEL_SELECTED
layout(set = 0, binding = 0) uniform utexture2D chromaNow;
layout(set = 0, binding = 1) uniform texture2D chromaBefore;
layout(set = 0, binding = 2) writeonly uniform image2D chromaResult;
layout(set = 0, binding = 3) uniform utexture2D lumaNow;
layout(set = 0, binding = 4) uniform texture2D lumaBefore;
vec2 nowAt(ivec2 p) { return qlsRead(chromaNow, 0, p).xy; }
vec2 beforeAt(ivec2 p) { return qlsRead(chromaBefore, p).xy; }

void main() {
    ivec2 size = textureSize(chromaNow, 0);
    bool counting = denoise.reset == 0u;
    beginCounting(counting);
    if (!outside(size)) {
        ivec2 p = ivec2(gl_GlobalInvocationID.xy);
        vec2 now = nowAt(p);
        vec2 result = now;
        if (counting) {
            float sumR = 0.0f;
            float sumG = 0.0f;
            float sumAbs = 0.0f;
            for (int dx = -2; dx <= 2; ++dx) {
                float columnR = 0.0f;
                float columnG = 0.0f;
                float magnitude = 0.0f;
                for (int dy = -2; dy <= 2; ++dy) {
                    vec2 d = nowAt(p + ivec2(dx, dy)) - beforeAt(p + ivec2(dx, dy));
                    columnR += d.x;
                    columnG += d.y;
                    magnitude += 0.5f * (abs(d.x) + abs(d.y));
                }
                sumR += columnR;
                sumG += columnG;
                sumAbs += magnitude;
            }
            // The 4x4 luma block from (2x - 1, 2y - 1); its middle 2x2 is the pixel's own.
            float lumaSum = 0.0f;
            float lumaSumAbs = 0.0f;
            float block = 0.0f;
            for (int dx = -1; dx <= 2; ++dx) {
                float column = 0.0f;
                float magnitude = 0.0f;
                float own = 0.0f;
                for (int dy = -1; dy <= 2; ++dy) {
                    ivec2 q = 2 * p + ivec2(dx, dy);
                    float b = qlsRead(lumaBefore, q).x;
                    float d = qlsRead(lumaNow, 3, q).x - b;
                    column += d;
                    magnitude += abs(d);
                    if (dy == 0 || dy == 1) own += b;
                }
                lumaSum += column;
                lumaSumAbs += magnitude;
                if (dx == 0 || dx == 1) block += own;
            }
            int bin = denoiseBin(block / 4.0f);
            float motion = chromaMotion(sumR / 25.0f, sumG / 25.0f, sumAbs / 25.0f, denoise.sigmaChroma[bin],
                                        lumaSum / 16.0f, lumaSumAbs / 16.0f, denoise.sigmaLuma[bin]);
            float keep = denoiseKeep(motion, denoise.keepMax);
            vec2 before = beforeAt(p);
            result = vec2(denoiseTemporal(now.x, before.x, keep), denoiseTemporal(now.y, before.y, keep));
            vec2 around = nowAt(p + ivec2(-1, -1)) + nowAt(p + ivec2(0, -1)) + nowAt(p + ivec2(1, -1));
            around += nowAt(p + ivec2(-1, 0)) + nowAt(p + ivec2(1, 0));
            around += nowAt(p + ivec2(-1, 1)) + nowAt(p + ivec2(0, 1)) + nowAt(p + ivec2(1, 1));
            float spread = 0.5f * (denoiseSpread(now.x, around.x) + denoiseSpread(now.y, around.y));
            countPixel(denoiseTemporalCounter(bin, sumAbs / 25.0f), denoiseSpatialCounter(bin, spread));
        }
        // A camera chroma plane may be a texel larger than the results when the luma size is odd.
        if (!outside(imageSize(chromaResult))) imageStore(chromaResult, p, vec4(result, 0.0f, 1.0f));
    }
    endCounting(counting, kTemporalChroma, kSpatialChroma);
}
#endif

// The bilateral 5x5 blur of the new temporal chroma (texture 0), its range following the noise of
// the brightness bin of the pixel's 2x2 block of the new luma (texture 1); texture 2 the output.
#ifdef QLS_KERNEL_denoiseChromaBlur
#define QLS_KERNEL_SELECTED
layout(set = 0, binding = 0) uniform texture2D temporalChroma;
layout(set = 0, binding = 1) uniform texture2D temporalLuma;
layout(set = 0, binding = 2) writeonly uniform image2D blurredChroma;

void main() {
    ivec2 size = imageSize(blurredChroma);
    if (outside(size)) return;
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    float block = qlsRead(temporalLuma, 2 * p).x + qlsRead(temporalLuma, 2 * p + ivec2(1, 0)).x +
                  qlsRead(temporalLuma, 2 * p + ivec2(0, 1)).x + qlsRead(temporalLuma, 2 * p + ivec2(1, 1)).x;
    float sigma = denoise.sigmaChroma[denoiseBin(block / 4.0f)];
    vec2 centre = qlsRead(temporalChroma, p).xy;
    vec2 sum = vec2(0.0f);
    float weights = 0.0f;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            vec2 v = qlsRead(temporalChroma, p + ivec2(dx, dy)).xy;
            float w = bilateralWeight(dx, dy, v - centre, sigma);
            sum += v * w;
            weights += w;
        }
    }
    imageStore(blurredChroma, p, vec4(bilateralResult(centre, sum, weights, denoise.bilateralMix), 0.0f, 1.0f));
}
#endif
