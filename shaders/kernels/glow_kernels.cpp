/*
 * Runs the glow, skin and noise passes on the CPU, with every kernel registered by name in a table
 * at the end. The prefilters map one working pixel to one 4x4 block of the first input and average
 * a value over its points. Their camera, staged and image forms differ only in how they reach
 * linear light: decoding luma and chroma, reading a staged frame, or decoding sRGB and applying
 * stages 3 and 4. glowBlur and the denoise kernels work a tile row by row. They share thread-local
 * scratch rows and bands that grow and are never freed. The denoise kernels add their histogram
 * counters up per tile and add them to the device once at the end.
 */
#include "shaders/kernels/glow_kernels.h"

#include "shaders/kernels/frame_kernels_internal.h"

#include "qls_color.h"
#include "qls_denoise.h"
#include "qls_frame.h"
#include "qls_glow.h"
#include "qls_lut.h"
#include "qls_pipeline.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace qlet::kernels {

namespace {

using namespace qls;
using tavrilo::gpu::KernelDescriptor;
using tavrilo::gpu::perThread;
using tavrilo::gpu::PixelFormat;
using tavrilo::gpu::RowSegment;
using tavrilo::gpu::ThreadPosition;
using tavrilo::gpu::cpu::TextureLevel;

// Texture slot of the input LUT, read only when the frame's inputLutSize is positive.
constexpr int kInputLut = 13;

// ---- the camera pixel, as the grade kernel decodes it ----

// Linear light of frame pixel (x, y): luma read there, chroma sampled at its centre.
inline float3 cameraLinearAt(const Arguments& a, int lumaIndex, int chromaIndex, int x, int y, float2 size,
                             QLS_UNIFORM(CameraFrameParams) f) {
    // Normalised coordinates of the pixel's centre, so chroma can be sampled whatever its own
    // resolution; pixel 0 of a 1920-wide frame gives 0.5 / 1920.
    const float2 position((float(x) + 0.5f) / size.x, (float(y) + 0.5f) / size.y);
    const float4 cbcr = a.texture(chromaIndex).sample(kLinear, position);
    // Luma is an exact texel read at (x, y); chroma comes from the filtered sample above.
    const float3 codes(a.texture(lumaIndex).read(x, y).x, cbcr.x, cbcr.y);
    const float3 encoded = ycbcrToRgb(ycbcrExpand(codes, f.ycbcrRange), f.kr, f.kb);
    // With an input LUT, the encoded colour is saturated into [0, 1] for the lookup, and the LUT's
    // output replaces transferDecode.
    if (f.inputLutSize > 0.0f) {
        const float4 table =
            a.texture(kInputLut).sample(kLinear, lutTexel(saturate(encoded), f.inputLutSize));
        return inputLutLinear(rgbOf(table), f.inputLutGamma);
    }
    return transferDecode(encoded, f.transfer);
}

// Pixel (x, y)'s centre in pixel units, as stagesThreeFour and the person sample take it.
inline float2 centreOf(int x, int y) { return float2(float(x) + 0.5f, float(y) + 0.5f); }

// ---- prefilters: one thread per working pixel ----

// The mean of a value over points of the working pixel's 4x4 block of the first input (texture 0),
// written to texture `target` with alpha 1. `Dense` takes all sixteen points (the glow source), else
// the four at offsets 1 and 3 (the side fields).
template <bool Dense, class Value>
inline float3 blockMean(const Arguments& a, ThreadPosition p, Value value) {
    // Points are clamped by glowBlockPixel against the first input's size, not the target's, and
    // that size is handed to the value.
    const Texture& input = a.texture(0);
    const int w = input.width();
    const int h = input.height();
    const float2 size{float(w), float(h)};
    float3 sum(0.0f);
    // Dense visits dy, dx in 0 .. kGlowScale - 1; sparse starts at kSideFieldFirst and steps by
    // kSideFieldStep. The loop runs rows outer and columns inner, and the combined kernels below
    // keep that order.
    constexpr int first = Dense ? 0 : kSideFieldFirst;
    constexpr int step = Dense ? 1 : kSideFieldStep;
    for (int dy = first; dy < kGlowScale; dy += step) {
        const int y = glowBlockPixel(int(p.y), dy, h);
        for (int dx = first; dx < kGlowScale; dx += step) {
            const int x = glowBlockPixel(int(p.x), dx, w);
            sum += value(x, y, size);
        }
    }
    // The divisor is fixed rather than counted, so it must equal the number of points the loops
    // visit: 16 for the full block and 4 for the side fields.
    constexpr float count = Dense ? 16.0f : 4.0f;
    return sum / count;
}

// Threads outside the target texture return without writing, so the grid may cover more than the
// target.
template <bool Dense, class Value>
inline void prefilter(const Arguments& a, ThreadPosition p, int target, Value value) {
    const Texture& out = a.texture(target);
    // Unsigned comparison: a target of width 0 rejects every thread.
    if (p.x >= unsigned(out.width()) || p.y >= unsigned(out.height())) return;
    out.write(float4(blockMean<Dense>(a, p, value), 1.0f), int(p.x), int(p.y));
}

// The person mask's skin channel at a frame pixel's centre.
inline float personAt(const Arguments& a, int index, int x, int y, float2 size) {
    return a.texture(index).sample(kLinear, centreOf(x, y) / size).y;
}

// The three forms of a prefilter whose value is `source` of the pixel after stages 3 and 4 (which the
// staged frame has been through already).
template <bool Dense, float3 (*source)(float3)>
void sourcePrefilterCamera(const Arguments& a, ThreadPosition p) {
    // Uniform slot 0 holds the pipeline's uniforms and slot 1 the camera frame's parameters.
    // Textures 0 and 1 are luma and chroma, so the result goes to texture 2.
    const PipelineUniforms& u = a.constant<PipelineUniforms>(0);
    const CameraFrameParams& f = a.constant<CameraFrameParams>(1);
    prefilter<Dense>(a, p, 2, [&](int x, int y, float2 size) {
        const float3 linear = cameraLinearAt(a, 0, 1, x, y, size, f);
        return source(stagesThreeFour(linear, centreOf(x, y), size, u));
    });
}

template <bool Dense, float3 (*source)(float3)>
void sourcePrefilterStaged(const Arguments& a, ThreadPosition p) {
    // The staged frame has been through stages 3 and 4 already, so only `source` is applied, and
    // the result goes to texture 1.
    prefilter<Dense>(a, p, 1, [&](int x, int y, float2) { return source(rgbOf(a.texture(0).read(x, y))); });
}

template <bool Dense, float3 (*source)(float3)>
void sourcePrefilterImage(const Arguments& a, ThreadPosition p) {
    const PipelineUniforms& u = a.constant<PipelineUniforms>(0);
    prefilter<Dense>(a, p, 1, [&](int x, int y, float2 size) {
        // The image form decodes sRGB and then applies stages 3 and 4 itself, as the camera form
        // does after its decode.
        const float3 linear = srgbDecode(rgbOf(a.texture(0).read(x, y)));
        return source(stagesThreeFour(linear, centreOf(x, y), size, u));
    });
}

// Full 16-point mean of the glow source.
void glowPrefilterCamera(const Arguments& a, ThreadPosition p) {
    sourcePrefilterCamera<true, glowSource>(a, p);
}

// The glow source (texture 2) and the bright area (texture 4) from one decode: the bright area's
// points are four of the glow's sixteen, added in the order of their own prefilter.
void glowRecoveryPrefilterCamera(const Arguments& a, ThreadPosition p) {
    // Only texture 2's size bounds the thread; texture 4 is written at the same coordinates.
    const Texture& glow = a.texture(2);
    if (p.x >= unsigned(glow.width()) || p.y >= unsigned(glow.height())) return;
    const PipelineUniforms& u = a.constant<PipelineUniforms>(0);
    const CameraFrameParams& f = a.constant<CameraFrameParams>(1);
    const Texture& input = a.texture(0);
    const int w = input.width();
    const int h = input.height();
    const float2 size{float(w), float(h)};
    float3 glowSum(0.0f), areaSum(0.0f);
    for (int dy = 0; dy < kGlowScale; ++dy) {
        const int y = glowBlockPixel(int(p.y), dy, h);
        for (int dx = 0; dx < kGlowScale; ++dx) {
            const int x = glowBlockPixel(int(p.x), dx, w);
            // Each point is decoded and staged once, and that value feeds both sums.
            const float3 staged =
                stagesThreeFour(cameraLinearAt(a, 0, 1, x, y, size, f), centreOf(x, y), size, u);
            glowSum += glowSource(staged);
            // Picks the points whose offsets leave remainder kSideFieldFirst modulo
            // kSideFieldStep, the same four that blockMean<false> visits.
            if (dx % kSideFieldStep == kSideFieldFirst && dy % kSideFieldStep == kSideFieldFirst)
                areaSum += recoverySource(staged);
        }
    }
    // 16 and 4 are the point counts of the two sums, matching the divisors in blockMean.
    glow.write(float4(glowSum / 16.0f, 1.0f), int(p.x), int(p.y));
    a.texture(4).write(float4(areaSum / 4.0f, 1.0f), int(p.x), int(p.y));
}
void glowPrefilterStaged(const Arguments& a, ThreadPosition p) {
    sourcePrefilterStaged<true, glowSource>(a, p);
}
void glowPrefilterImage(const Arguments& a, ThreadPosition p) {
    sourcePrefilterImage<true, glowSource>(a, p);
}

// Camera form of the protection field: texture 3 is the person mask, sampled at each point's
// centre.
void protectionPrefilterCamera(const Arguments& a, ThreadPosition p) {
    const PipelineUniforms& u = a.constant<PipelineUniforms>(0);
    const CameraFrameParams& f = a.constant<CameraFrameParams>(1);
    prefilter<false>(a, p, 2, [&](int x, int y, float2 size) {
        // A point gives zero when the person mask is not positive or when skinInverseCov.w is not
        // positive. Either way the frame is not decoded.
        const float person = personAt(a, 3, x, y, size);
        // Without a person there is no skin, and the camera pixel need not be decoded.
        if (person <= 0.0f || u.skinInverseCov.w <= 0.0f) return float3(0.0f);
        return float3(
            protectionSource(cameraLinearAt(a, 0, 1, x, y, size, f), centreOf(x, y), size, person, u));
    });
}

// The staged frame's person mask is texture 2, sampled at the point's centre.
void protectionPrefilterStaged(const Arguments& a, ThreadPosition p) {
    const PipelineUniforms& u = a.constant<PipelineUniforms>(0);
    prefilter<false>(a, p, 1, [&](int x, int y, float2 size) {
        return float3(protectionSourceStaged(rgbOf(a.texture(0).read(x, y)), personAt(a, 2, x, y, size), u));
    });
}

// In the image form the person value is texture 2's texel at (x, y), read directly rather than
// sampled.
void protectionPrefilterImage(const Arguments& a, ThreadPosition p) {
    const PipelineUniforms& u = a.constant<PipelineUniforms>(0);
    prefilter<false>(a, p, 1, [&](int x, int y, float2 size) {
        const float3 linear = srgbDecode(rgbOf(a.texture(0).read(x, y)));
        return float3(protectionSource(linear, centreOf(x, y), size, a.texture(2).read(x, y).x, u));
    });
}

// The clean source of a camera point (texture 3 the person mask).
inline auto cleanCameraPoint(const Arguments& a) {
    // Captures the arguments by reference, so the lambda is only used while the kernel call that
    // made it runs; the uniforms are looked up per point.
    return [&a](int x, int y, float2 size) {
        const PipelineUniforms& u = a.constant<PipelineUniforms>(0);
        const float person = personAt(a, 3, x, y, size);
        // Zero in every channel, including the third channel, which skinPrefilterCamera takes as
        // the protection weight.
        if (person <= 0.0f) return float3(0.0f);
        const float3 linear = cameraLinearAt(a, 0, 1, x, y, size, a.constant<CameraFrameParams>(1));
        return cleanSource(stagesThreeFour(linear, centreOf(x, y), size, u), person, u);
    };
}

// Shares its point function with skinPrefilterCamera, so both write the same clean values to
// texture 2.
void cleanPrefilterCamera(const Arguments& a, ThreadPosition p) {
    prefilter<false>(a, p, 2, cleanCameraPoint(a));
}

// Clean (texture 2) and protection (texture 4) from one decode of each point. The clean source's third
// channel is the protection weight of the same point, so its mean is the protection field's value.
void skinPrefilterCamera(const Arguments& a, ThreadPosition p) {
    const Texture& clean = a.texture(2);
    if (p.x >= unsigned(clean.width()) || p.y >= unsigned(clean.height())) return;
    // Only texture 2's size is checked; texture 4 is written at the same coordinates.
    const float3 mean = blockMean<false>(a, p, cleanCameraPoint(a));
    clean.write(float4(mean, 1.0f), int(p.x), int(p.y));
    // The protection weight is copied into all three colour channels.
    a.texture(4).write(float4(mean.z, mean.z, mean.z, 1.0f), int(p.x), int(p.y));
}

// Staged form: the frame is read as is, and the person mask comes from texture 2.
void cleanPrefilterStaged(const Arguments& a, ThreadPosition p) {
    const PipelineUniforms& u = a.constant<PipelineUniforms>(0);
    prefilter<false>(a, p, 1, [&](int x, int y, float2 size) {
        return cleanSource(rgbOf(a.texture(0).read(x, y)), personAt(a, 2, x, y, size), u);
    });
}

void cleanPrefilterImage(const Arguments& a, ThreadPosition p) {
    const PipelineUniforms& u = a.constant<PipelineUniforms>(0);
    prefilter<false>(a, p, 1, [&](int x, int y, float2 size) {
        const float3 linear = srgbDecode(rgbOf(a.texture(0).read(x, y)));
        return cleanSource(stagesThreeFour(linear, centreOf(x, y), size, u), a.texture(2).read(x, y).x, u);
    });
}

void recoveryPrefilterCamera(const Arguments& a, ThreadPosition p) {
    sourcePrefilterCamera<false, recoverySource>(a, p);
}
void recoveryPrefilterStaged(const Arguments& a, ThreadPosition p) {
    sourcePrefilterStaged<false, recoverySource>(a, p);
}
void recoveryPrefilterImage(const Arguments& a, ThreadPosition p) {
    sourcePrefilterImage<false, recoverySource>(a, p);
}

// Lightness of the staged pixel, averaged over the four side-field points and copied to all three
// channels.
void detailPrefilterStaged(const Arguments& a, ThreadPosition p) {
    prefilter<false>(a, p, 1, [&](int x, int y, float2) {
        return float3(detailLightness(rgbOf(a.texture(0).read(x, y))));
    });
}

// ---- rows of floats ----

// A thread's working rows; they grow to the widest row the thread has met and are then reused, so a
// frame allocates nothing once the loop runs.
struct RowScratch {
    // Each index is its own buffer. Two buffers a caller uses at the same time must have different
    // indices: glowBlur uses 0 to 3, readBand from 0, denoiseChromaBlur 12 to 15, the denoise
    // outputs 14, 32 and 33, and writeResult 38 and 39.
    std::vector<float> rows[40];
    std::vector<const float*> tapRows;
    // Grows only, never shrinks, and leaves old contents in place. A pointer from an earlier call
    // with the same index stops being valid once a larger count resizes the buffer.
    float* row(int index, std::size_t count) {
        std::vector<float>& r = rows[index];
        if (r.size() < count) r.resize(count);
        return r.data();
    }
    // Room for the row pointers of `radius` taps on each side.
    const float** taps(std::size_t radius) {
        // The first `radius` pointers are the left or upper taps and the next `radius` the right
        // or lower ones.
        if (tapRows.size() < 2 * radius) tapRows.resize(2 * radius);
        return tapRows.data();
    }
};
RowScratch& rowScratch() {
    // One scratch per worker thread, so tiles on different threads never share rows.
    thread_local RowScratch s;
    return s;
}

// ---- the detail prefilter of camera frames ----

// In luma code units, as the camera gives them: the grade kernel compares the luma plane with it.
// A row of working pixels at a time: the two luma rows its points lie on are read once, and each
// pixel adds its four points in prefilter's order.
void detailPrefilterCameraRow(const Arguments& a, RowSegment r) {
    const Texture& out = a.texture(1);
    const Texture& luma = a.texture(0);
    // Only the first slice is processed, and rows past the target's height are skipped.
    if (int(r.y) >= out.height() || r.z > 0) return;
    const int begin = int(r.x);
    const int end = std::min(out.width(), int(r.x + r.count));
    const int w = luma.width();
    const int h = luma.height();
    if (begin >= end || w <= 0 || h <= 0) return;
    const int n = end - begin;
    // Leftmost luma column the segment reads. The span runs to the second point of the last pixel,
    // and every point index below is taken relative to `lo`.
    const int lo = glowBlockPixel(begin, kSideFieldFirst, w);
    const int span = glowBlockPixel(end - 1, kSideFieldFirst + kSideFieldStep, w) - lo + 1;
    RowScratch& s = rowScratch();
    float* rows[2] = {s.row(0, std::size_t(span)), s.row(1, std::size_t(span))};
    for (int k = 0; k < 2; ++k) {
        float* planes[4] = {rows[k], nullptr, nullptr, nullptr};
        // Row k is the block's row kSideFieldFirst + k * kSideFieldStep. Only plane 0 is asked
        // for, since luma has one channel.
        luma.readRow(lo, glowBlockPixel(int(r.y), kSideFieldFirst + k * kSideFieldStep, h), span, planes);
    }
    float* mean = s.row(2, std::size_t(n));
    for (int q = 0; q < n; ++q) {
        // Columns of the pixel's first and second side-field points, as offsets into the rows just
        // read.
        const int x1 = glowBlockPixel(begin + q, kSideFieldFirst, w) - lo;
        const int x3 = glowBlockPixel(begin + q, kSideFieldFirst + kSideFieldStep, w) - lo;
        float sum = 0.0f;
        // Adds the upper row's two points and then the lower row's, the same order as blockMean's
        // loops, so the sum matches the per-thread detail prefilter's.
        for (const float* row : rows) {
            sum += row[x1];
            sum += row[x3];
        }
        mean[q] = sum / 4.0f;
    }
    // The mean is written to the first three channels.
    const float* planes[4] = {mean, mean, mean, nullptr};
    out.writeRow(begin, int(r.y), n, planes);
}

// ---- glowBlur ----

inline bool directRgba(const Texture& t) {
    // A texture can be read and written in place only when it holds interleaved RGBA floats in
    // memory at level 0.
    return t.pixelFormat() == PixelFormat::rgba32Float && t.level(0).data != nullptr;
}

// Texels [x, x + count) of row y as interleaved RGBA floats, every position clamped into the texture:
// straight from the texture's memory when it holds such rows, else copied through `scratch`.
const float* rgbaRow(const Texture& t, int x, int y, int count, float* scratch, float* planes) {
    const TextureLevel& l = t.level(0);
    // Only the row is clamped here; columns are handled by the copies below.
    const bool inside = x >= 0 && x + count <= l.width;
    const int row = std::clamp(y, 0, std::max(l.height - 1, 0));
    if (directRgba(t) && inside)
        return reinterpret_cast<const float*>(l.data + std::size_t(row) * l.rowBytes) + std::size_t(x) * 4;
    if (directRgba(t)) {
        // The texels inside in one copy; only the margins past the ends repeat the edge texels.
        const float* base = reinterpret_cast<const float*>(l.data + std::size_t(row) * l.rowBytes);
        // Example: width 10, x = -2, count 6 gives first 2 and last 6, so texel 0 is copied twice
        // and texels 0 to 3 follow. With x = 8 and count 5, texels 8 and 9 are copied and then
        // texel 9 three more times.
        const int first = std::clamp(-x, 0, count);
        const int last = std::clamp(l.width - x, first, count);
        for (int i = 0; i < first; ++i)
            std::memcpy(scratch + 4 * i, base, 4 * sizeof(float));
        if (last > first)
            std::memcpy(scratch + 4 * first, base + 4 * (x + first),
                        std::size_t(last - first) * 4 * sizeof(float));
        for (int i = last; i < count; ++i)
            std::memcpy(scratch + 4 * i, base + 4 * (l.width - 1), 4 * sizeof(float));
        return scratch;
    }
    // Other formats are read into four planes, which need 4 * count floats, and interleaved into
    // scratch.
    float* p[4] = {planes, planes + count, planes + 2 * count, planes + 3 * count};
    t.readRow(x, y, count, p);
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < 4; ++c)
            scratch[4 * i + c] = p[c][i];
    return scratch;
}

void writeRgbaRow(const Texture& t, int x, int y, int count, float* rgba, float* planes) {
    for (int i = 0; i < count; ++i)
        rgba[4 * i + 3] = 1.0f;
    const TextureLevel& l = t.level(0);
    if (directRgba(t)) {
        // The direct write does no clamping; the caller limits x and count to the target's width.
        std::memcpy(reinterpret_cast<float*>(l.data + std::size_t(y) * l.rowBytes) + std::size_t(x) * 4, rgba,
                    std::size_t(count) * 4 * sizeof(float));
        return;
    }
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < 4; ++c)
            planes[c * count + i] = rgba[4 * i + c];
    const float* p[4] = {planes, planes + count, planes + 2 * count, planes + 3 * count};
    t.writeRow(x, y, count, p);
}

// One direction of a separable Gaussian, by rows of the tile: along x the taps are texels of one
// padded row, along y whole rows above and below. Every coordinate is clamped into the texture.
void glowBlur(const Arguments& a, const Tile& tile) {
    const Texture& source = a.texture(0);
    const Texture& target = a.texture(1);
    const Texture& other = a.texture(2);
    const BlurParams& params = a.constant<BlurParams>(1);
    const float* w = a.elements<float>(0);
    // The radius is limited to the weight buffer, which holds the centre weight and one weight per
    // tap: with 5 weights, a radius of 9 becomes 4. With no weights the radius is 0.
    const int radius = std::clamp(params.radius, 0, std::max(int(a.count<float>(0)) - 1, 0));
    if (w == nullptr) return;
    const int x0 = int(tile.origin.x);
    const int n = std::min(int(tile.size.width), source.width() - x0);
    // Only the first slice is processed. n is cut to the source's width, so a tile past the right
    // edge does nothing.
    if (n <= 0 || tile.origin.z > 0) return;
    // Averaging with texture 2 is skipped unless it has the source's size.
    const bool average =
        params.average != 0 && other.width() == source.width() && other.height() == source.height();
    RowScratch& s = rowScratch();
    const std::size_t floats = std::size_t(n) * 4;
    float* out = s.row(0, floats);
    // Planar staging for rgbaRow and writeRgbaRow, sized for the padded horizontal row.
    float* planes = s.row(1, std::size_t(n + 2 * radius) * 4);
    // The taps' rows on each side; along y each has its own scratch row unless the texture's own
    // rows can be read in place.
    const float** left = s.taps(std::size_t(radius));
    const float** right = left + radius;
    // The vertical pass needs 2 * radius scratch rows of n texels only when the source cannot be
    // read in place. Horizontal taps point into the one padded row.
    float* tapRows =
        params.horizontal != 0 || directRgba(source) ? nullptr : s.row(3, floats * std::size_t(2 * radius));
    // Rows past the source's height end the tile.
    for (std::uint32_t ty = 0; ty < tile.size.height; ++ty) {
        const int y = int(tile.origin.y + ty);
        if (y >= source.height()) break;
        const float* centre;
        if (params.horizontal != 0) {
            const int padded = n + 2 * radius;
            const float* row =
                rgbaRow(source, x0 - radius, y, padded, s.row(2, std::size_t(padded) * 4), planes);
            centre = row + std::size_t(radius) * 4;
            for (int k = 1; k <= radius; ++k) {
                // Taps are whole texels of four floats: the k-th left tap sits 4k floats before
                // the centre.
                left[k - 1] = centre - 4 * k;
                right[k - 1] = centre + 4 * k;
            }
        } else {
            centre = rgbaRow(source, x0, y, n, s.row(2, floats), planes);
            for (int k = 1; k <= radius; ++k) {
                // The k-th rows above and below use scratch slots 2k - 2 and 2k - 1. For sources
                // read in place the scratch pointer is null: x0 is never negative and n fits the
                // width, so rgbaRow returns texture memory and never writes it.
                float* above = tapRows ? tapRows + floats * std::size_t(2 * k - 2) : nullptr;
                float* below = tapRows ? tapRows + floats * std::size_t(2 * k - 1) : nullptr;
                left[k - 1] = rgbaRow(source, x0, y - k, n, above, planes);
                right[k - 1] = rgbaRow(source, x0, y + k, n, below, planes);
            }
        }
        lanes::blurTaps(out, centre, left, right, w, radius, floats);
        // The other texture is read into scratch row 2, which may hold the centre row. This is
        // only done after blurTaps has used the centre.
        if (average) lanes::blurAverage(out, rgbaRow(other, x0, y, n, s.row(2, floats), planes), floats);
        // A target smaller than the source skips its missing rows and gets only the texels that
        // fit its width.
        if (y < target.height()) writeRgbaRow(target, x0, y, std::min(n, target.width() - x0), out, planes);
    }
}

// ---- temporal noise reduction ----

// A threadgroup's counters: the plane's temporal histogram, then its spatial one.
struct Counters {
    // Both histograms share one array, so every bin index in either input must lie in [0,
    // kLocalCounters).
    std::uint32_t c[kLocalCounters];
    void clear() { std::memset(c, 0, sizeof c); }
    void count(const std::int32_t* temporal, const std::int32_t* spatial, int n) {
        for (int i = 0; i < n; ++i) {
            ++c[temporal[i]];
            ++c[spatial[i]];
        }
    }
    // Each non-zero counter goes to the device with one atomic add.
    void flush(const Arguments& a, int temporal, int spatial) const {
        for (int e = 0; e < kLocalCounters; ++e) {
            if (c[e] == 0) continue;
            // Counters are added to device buffer 1 at the slot that denoiseStatsIndexOfCounter
            // gives for this plane's temporal and spatial histograms.
            a.atomicAdd(1, std::size_t(denoiseStatsIndexOfCounter(e, temporal, spatial)), c[e]);
        }
    }
};

// The sigma of a brightness bin.
inline float binSigma(const float* table, float brightness) { return table[denoiseBin(brightness)]; }

// Rows [x - pad, x + n + pad) of `count` rows from y - pad of a plane's channels, clamped, into
// planes of the scratch: row r, channel c at s.row(first + r * channels + c).
void readBand(const Texture& t, int x, int y, int n, int pad, int rows, int channels, RowScratch& s,
              int first, float** out) {
    // Each row is padded by `pad` on each side.
    const int width = n + 2 * pad;
    for (int r = 0; r < rows; ++r) {
        float* p[4] = {nullptr, nullptr, nullptr, nullptr};
        for (int c = 0; c < channels; ++c) {
            p[c] = s.row(first + r * channels + c, std::size_t(width));
            out[r * channels + c] = p[c];
        }
        // Row r of the band is texture row y - pad + r.
        t.readRow(x - pad, y - pad + r, width, p);
    }
}

// Writes one row of a result plane: (v0, v1, 0, 1).
void writeResult(const Texture& t, int x, int y, int n, const float* v0, const float* v1, RowScratch& s) {
    // Scratch rows 38 and 39 are kept for these constant channels and refilled on every call.
    float* zero = s.row(38, std::size_t(n));
    float* one = s.row(39, std::size_t(n));
    std::fill(zero, zero + n, 0.0f);
    std::fill(one, one + n, 1.0f);
    // A null second value gives a zero channel.
    const float* p[4] = {v0, v1 ? v1 : zero, zero, one};
    t.writeRow(x, y, n, p);
}

// A tile's rows of a plane, read once: rows [y - pad, y + rows - pad) and texels [x - pad, x + n + pad),
// clamped, one plane of floats per channel.
struct Band {
    std::vector<float> storage;
    int stride = 0, rows = 0, channels = 0;
    // Storage is laid out by row, then channel, then texel. It only grows, so pointers from at()
    // stay valid until the next read asks for more.
    void read(const Texture& t, int x, int y, int n, int pad, int count, int channelCount) {
        stride = n + 2 * pad;
        rows = count;
        channels = channelCount;
        const std::size_t need = std::size_t(stride) * std::size_t(rows) * std::size_t(channels);
        if (storage.size() < need) storage.resize(need);
        for (int r = 0; r < rows; ++r) {
            float* p[4] = {nullptr, nullptr, nullptr, nullptr};
            for (int c = 0; c < channels; ++c)
                p[c] = at(r, c);
            t.readRow(x - pad, y - pad + r, stride, p);
        }
    }
    float* at(int row, int channel) {
        return storage.data() +
               (std::size_t(row) * std::size_t(channels) + std::size_t(channel)) * std::size_t(stride);
    }
};
// Rows of the current and previous planes, and of both luma planes for chroma. Column sums and bin
// rows are reused from row to row.
struct DenoiseScratch {
    Band now, before, lumaNow, lumaBefore;
    std::vector<float> columns[6];
    float* column(int index, int n) {
        if (columns[index].size() < std::size_t(n)) columns[index].resize(std::size_t(n));
        return columns[index].data();
    }
    std::vector<std::int32_t> counterRows[2];
    std::int32_t* binRow(int index, int n) {
        if (counterRows[index].size() < std::size_t(n)) counterRows[index].resize(std::size_t(n));
        return counterRows[index].data();
    }
};
DenoiseScratch& denoiseScratch() {
    thread_local DenoiseScratch s;
    return s;
}

// The tile's rows inside the plane: [y0, y1) and columns [x0, x0 + n).
struct TileRows {
    int x0, n, y0, y1;
};
// Cuts the tile to the plane. Returns false for an empty tile or any slice but the first.
inline bool tileRows(const Texture& plane, const Tile& tile, TileRows& r) {
    r.x0 = int(tile.origin.x);
    r.n = std::min(int(tile.size.width), plane.width() - r.x0);
    r.y0 = int(tile.origin.y);
    r.y1 = std::min(int(tile.origin.y + tile.size.height), plane.height());
    return r.n > 0 && r.y0 < r.y1 && tile.origin.z == 0;
}

void denoiseLuma(const Arguments& a, const Tile& tile) {
    const Texture& current = a.texture(0);
    const Texture& previous = a.texture(1);
    const Texture& result = a.texture(2);
    const DenoiseUniforms& u = a.constant<DenoiseUniforms>(0);
    TileRows t;
    // The tile is cut to the current plane's size.
    if (!tileRows(current, tile, t)) return;
    const bool reset = u.reset != 0;
    RowScratch& rows = rowScratch();
    DenoiseScratch& s = denoiseScratch();
    const int count = t.y1 - t.y0;
    // Pad 2 and count + 4 rows give band row r = plane row y0 - 2 + r and texel offset 2 = column
    // x0, so every pixel's 5x5 neighbourhood is in the band.
    s.now.read(current, t.x0, t.y0, t.n, 2, count + 4, 1);
    if (reset) {
        for (int y = t.y0; y < t.y1; ++y)
            writeResult(result, t.x0, y, t.n, s.now.at(y - t.y0 + 2, 0) + 2, nullptr, rows);
        return;
    }
    s.before.read(previous, t.x0, t.y0, t.n, 2, count + 4, 1);
    Counters counters;
    counters.clear();
    // Columns x0 - 2 .. x0 + n + 1, one per column of the padded band.
    const int width = t.n + 4;
    float* difference = s.column(0, width);
    float* magnitude = s.column(1, width);
    float* out = rows.row(14, std::size_t(t.n));
    std::int32_t* temporal = s.binRow(0, t.n);
    std::int32_t* spatial = s.binRow(1, t.n);
    for (int y = t.y0; y < t.y1; ++y) {
        const int top = y - t.y0; // band row of y - 2
        // Column sums of the 5x5 neighbourhood's differences.
        const float* now[5];
        const float* before[5];
        for (int r = 0; r < 5; ++r) {
            now[r] = s.now.at(top + r, 0);
            before[r] = s.before.at(top + r, 0);
        }
        // Per-column results over the five rows y - 2 .. y + 2. denoiseLumaRow then adds five
        // neighbouring columns to cover the whole 5x5 block.
        lanes::denoiseColumns(now, before, 5, width, difference, magnitude, nullptr);
        // Rows y - 1, y and y + 1 of the current plane, used for the spatial spread of the centre
        // against its eight neighbours.
        const float* around[3] = {s.now.at(top + 1, 0), s.now.at(top + 2, 0), s.now.at(top + 3, 0)};
        const float* was = s.before.at(top + 2, 0);
        lanes::denoiseLumaRow(difference, magnitude, around, was, u.sigmaLuma, u.keepMax, t.n, out, temporal,
                              spatial);
        // Counted locally per row and flushed once per tile, so each tile costs at most one atomic
        // per non-zero counter.
        counters.count(temporal, spatial, t.n);
        writeResult(result, t.x0, y, t.n, out, nullptr, rows);
    }
    counters.flush(a, kTemporalLuma, kSpatialLuma);
}

void denoiseChroma(const Arguments& a, const Tile& tile) {
    const Texture& current = a.texture(0);
    const Texture& previous = a.texture(1);
    const Texture& result = a.texture(2);
    const Texture& lumaNow = a.texture(3);
    const Texture& lumaBefore = a.texture(4);
    const DenoiseUniforms& u = a.constant<DenoiseUniforms>(0);
    TileRows t;
    if (!tileRows(current, tile, t)) return;
    const bool reset = u.reset != 0;
    RowScratch& rows = rowScratch();
    DenoiseScratch& s = denoiseScratch();
    const int count = t.y1 - t.y0;
    s.now.read(current, t.x0, t.y0, t.n, 2, count + 4, 2);
    if (reset) {
        for (int y = t.y0; y < t.y1; ++y)
            writeResult(result, t.x0, y, t.n, s.now.at(y - t.y0 + 2, 0) + 2, s.now.at(y - t.y0 + 2, 1) + 2,
                        rows);
        return;
    }
    // Both planes have two channels, read into separate planes of each band.
    s.before.read(previous, t.x0, t.y0, t.n, 2, count + 4, 2);
    // Luma rows 2y - 1 .. 2y + 2 of every row y of the tile, texels from 2 x0 - 1.
    s.lumaNow.read(lumaNow, 2 * t.x0, 2 * t.y0, 2 * t.n, 1, 2 * count + 2, 1);
    s.lumaBefore.read(lumaBefore, 2 * t.x0, 2 * t.y0, 2 * t.n, 1, 2 * count + 2, 1);
    Counters counters;
    counters.clear();
    const int width = t.n + 4;
    float* differenceR = s.column(0, width);
    float* differenceG = s.column(1, width);
    float* magnitude = s.column(2, width);
    float* outR = rows.row(32, std::size_t(t.n));
    float* outG = rows.row(33, std::size_t(t.n));
    std::int32_t* temporal = s.binRow(0, t.n);
    std::int32_t* spatial = s.binRow(1, t.n);
    for (int y = t.y0; y < t.y1; ++y) {
        const int top = y - t.y0;
        const float *nowR[5], *nowG[5], *beforeR[5], *beforeG[5];
        for (int r = 0; r < 5; ++r) {
            nowR[r] = s.now.at(top + r, 0);
            nowG[r] = s.now.at(top + r, 1);
            beforeR[r] = s.before.at(top + r, 0);
            beforeG[r] = s.before.at(top + r, 1);
        }
        lanes::denoiseChromaColumns(nowR, nowG, beforeR, beforeG, width, differenceR, differenceG, magnitude);
        // Column sums of the luma block rows 2y - 1 .. 2y + 2: differences, magnitudes, and the
        // previous luma of the middle two rows (the pixel's own 2x2 block).
        const int lumaTop = 2 * top; // band row of luma row 2y - 1
        const int lumaWidth = 2 * t.n + 2;
        // These columns have the same size on every row, so they are only resized on the first.
        float* lumaDifference = s.column(3, lumaWidth);
        float* lumaMagnitude = s.column(4, lumaWidth);
        float* lumaBlock = s.column(5, lumaWidth);
        const float *lumaRowsNow[5], *lumaRowsBefore[5];
        // Only four luma rows fill the five-slot arrays; denoiseColumns is told to use 4.
        for (int dy = 0; dy < 4; ++dy) {
            lumaRowsNow[dy] = s.lumaNow.at(lumaTop + dy, 0);
            lumaRowsBefore[dy] = s.lumaBefore.at(lumaTop + dy, 0);
        }
        lanes::denoiseColumns(lumaRowsNow, lumaRowsBefore, 4, lumaWidth, lumaDifference, lumaMagnitude,
                              lumaBlock);
        ChromaDenoiseRow row{differenceR,
                             differenceG,
                             magnitude,
                             lumaDifference,
                             lumaMagnitude,
                             lumaBlock,
                             {s.now.at(top + 1, 0), s.now.at(top + 2, 0), s.now.at(top + 3, 0)},
                             {s.now.at(top + 1, 1), s.now.at(top + 2, 1), s.now.at(top + 3, 1)},
                             s.before.at(top + 2, 0),
                             s.before.at(top + 2, 1),
                             u.sigmaLuma,
                             u.sigmaChroma,
                             u.keepMax,
                             t.n,
                             outR,
                             outG,
                             temporal,
                             spatial};
        lanes::denoiseChromaRow(row);
        counters.count(temporal, spatial, t.n);
        writeResult(result, t.x0, y, t.n, outR, outG, rows);
    }
    // Chroma's counters go to the chroma histograms.
    counters.flush(a, kTemporalChroma, kSpatialChroma);
}

void denoiseChromaBlur(const Arguments& a, const Tile& tile) {
    const Texture& chroma = a.texture(0);
    const Texture& luma = a.texture(1);
    const Texture& out = a.texture(2);
    const DenoiseUniforms& u = a.constant<DenoiseUniforms>(0);
    const int x0 = int(tile.origin.x);
    // No slice check here; an empty or off-plane tile gives n <= 0, and the loop does not run.
    const int n = std::min(int(tile.size.width), out.width() - x0);
    RowScratch& s = rowScratch();
    for (std::uint32_t ty = 0; ty < tile.size.height && n > 0; ++ty) {
        const int y = int(tile.origin.y + ty);
        if (y >= out.height()) break;
        float* c[10];
        // Rows y - 2 .. y + 2, both channels, into scratch rows 0 to 9: c[2r] is red and c[2r + 1]
        // green of band row r.
        readBand(chroma, x0, y, n, 2, 5, 2, s, 0, c);
        float* l[2];
        for (int r = 0; r < 2; ++r) {
            l[r] = s.row(12 + r, std::size_t(2 * n));
            float* p[4] = {l[r], nullptr, nullptr, nullptr};
            // Luma rows 2y and 2y + 1 from texel 2 x0, with no padding: each chroma pixel's own
            // 2x2 block.
            luma.readRow(2 * x0, 2 * y + r, 2 * n, p);
        }
        float* outR = s.row(14, std::size_t(n));
        float* outG = s.row(15, std::size_t(n));
        for (int i = 0; i < n; ++i) {
            const float block = l[0][2 * i] + l[0][2 * i + 1] + l[1][2 * i] + l[1][2 * i + 1];
            // Sigma is chosen by the mean luma of the pixel's 2x2 block.
            const float sigma = binSigma(u.sigmaChroma, block / 4.0f);
            // Row 2, texel offset 2: the pixel itself.
            const float2 centre(c[4][i + 2], c[5][i + 2]);
            float2 sum(0.0f);
            float weights = 0.0f;
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) {
                    // The neighbour (dx, dy) sits in band row dy + 2, two texels of padding in.
                    const float2 v(c[2 * (dy + 2)][i + 2 + dx], c[2 * (dy + 2) + 1][i + 2 + dx]);
                    const float w = bilateralWeight(dx, dy, v - centre, sigma);
                    sum += v * w;
                    weights += w;
                }
            }
            const float2 blurred = bilateralResult(centre, sum, weights, u.bilateralMix);
            outR[i] = blurred.x;
            outG[i] = blurred.y;
        }
        writeResult(out, x0, y, n, outR, outG, s);
    }
}

} // namespace

namespace scalar {
// The per-thread kernels above, run over every thread of a tile through perThread.
void glowPrefilterCamera(const Arguments& a, const Tile& t) {
    perThread<&kernels::glowPrefilterCamera>(a, t);
}
void protectionPrefilterCamera(const Arguments& a, const Tile& t) {
    perThread<&kernels::protectionPrefilterCamera>(a, t);
}
void cleanPrefilterCamera(const Arguments& a, const Tile& t) {
    perThread<&kernels::cleanPrefilterCamera>(a, t);
}
void recoveryPrefilterCamera(const Arguments& a, const Tile& t) {
    perThread<&kernels::recoveryPrefilterCamera>(a, t);
}
void skinPrefilterCamera(const Arguments& a, const Tile& t) {
    perThread<&kernels::skinPrefilterCamera>(a, t);
}
void glowRecoveryPrefilterCamera(const Arguments& a, const Tile& t) {
    perThread<&kernels::glowRecoveryPrefilterCamera>(a, t);
}
void denoiseChromaBlur(const Arguments& a, const Tile& t) { kernels::denoiseChromaBlur(a, t); }

// Per-pixel loop over rows of columns padded by two on each side. Pixel i's 5x5 neighbourhood
// covers columns i .. i + 4 of the column sums, and its own value sits at column i + 2.
void denoiseLumaRow(const float* sums, const float* magnitudes, const float* const now[3],
                    const float* before, const float* sigmaTable, float keepMax, int n, float* out,
                    std::int32_t* temporal, std::int32_t* spatial) {
    for (int i = 0; i < n; ++i) {
        float sum = 0.0f, sumAbs = 0.0f;
        for (int k = 0; k < 5; ++k) {
            sum += sums[i + k];
            sumAbs += magnitudes[i + k];
        }
        const float here = now[1][i + 2];
        const float was = before[i + 2];
        // The bin comes from the previous frame's value at the pixel.
        const int bin = denoiseBin(was);
        // Mean difference and mean magnitude over 25 points; pixel 0 reads columns 0 to 4, centred
        // on the tile's first texel.
        const float keep = denoiseKeep(denoiseMotion(sum / 25.0f, sumAbs / 25.0f, sigmaTable[bin]), keepMax);
        out[i] = denoiseTemporal(here, was, keep);
        // The eight neighbours of the 3x3 block, without the centre.
        const float around = now[1][i + 1] + now[1][i + 3] + now[0][i + 1] + now[0][i + 2] + now[0][i + 3] +
                             now[2][i + 1] + now[2][i + 2] + now[2][i + 3];
        temporal[i] = denoiseTemporalCounter(bin, sumAbs / 25.0f);
        spatial[i] = denoiseSpatialCounter(bin, denoiseSpread(here, around));
    }
}

// Same per-pixel loop as the luma row, for two chroma channels, with the luma block's motion
// added.
void denoiseChromaRow(const ChromaDenoiseRow& r) {
    for (int i = 0; i < r.n; ++i) {
        float sumR = 0.0f, sumG = 0.0f, sumAbs = 0.0f;
        for (int k = 0; k < 5; ++k) {
            sumR += r.sumR[i + k];
            sumG += r.sumG[i + k];
            sumAbs += r.magnitude[i + k];
        }
        // The 4x4 luma block from (2x - 1, 2y - 1); its middle 2x2 is the pixel's own.
        const int j = 2 * i;
        const float lumaSum = r.lumaSum[j] + r.lumaSum[j + 1] + r.lumaSum[j + 2] + r.lumaSum[j + 3];
        const float lumaSumAbs =
            r.lumaMagnitude[j] + r.lumaMagnitude[j + 1] + r.lumaMagnitude[j + 2] + r.lumaMagnitude[j + 3];
        // Columns j + 1 and j + 2 each add the block's middle two rows, so this sums the pixel's
        // own four luma texels.
        const float block = r.lumaBlock[j + 1] + r.lumaBlock[j + 2];
        const int bin = denoiseBin(block / 4.0f);
        const float motion = chromaMotion(sumR / 25.0f, sumG / 25.0f, sumAbs / 25.0f, r.sigmaChroma[bin],
                                          lumaSum / 16.0f, lumaSumAbs / 16.0f, r.sigmaLuma[bin]);
        const float keep = denoiseKeep(motion, r.keepMax);
        const float hereR = r.nowR[1][i + 2];
        const float hereG = r.nowG[1][i + 2];
        r.outR[i] = denoiseTemporal(hereR, r.beforeR[i + 2], keep);
        r.outG[i] = denoiseTemporal(hereG, r.beforeG[i + 2], keep);
        r.temporal[i] = denoiseTemporalCounter(bin, sumAbs / 25.0f);
        float aroundR = 0.0f, aroundG = 0.0f;
        for (int dy = 0; dy < 3; ++dy) {
            const float* pr = r.nowR[dy] + i;
            const float* pg = r.nowG[dy] + i;
            // The centre row skips offset 2, the pixel itself, leaving eight neighbours per
            // channel.
            aroundR += dy == 1 ? pr[1] + pr[3] : pr[1] + pr[2] + pr[3];
            aroundG += dy == 1 ? pg[1] + pg[3] : pg[1] + pg[2] + pg[3];
        }
        // The spatial counter takes the mean of the two channels' spreads.
        const float spread = 0.5f * (denoiseSpread(hereR, aroundR) + denoiseSpread(hereG, aroundG));
        r.spatial[i] = denoiseSpatialCounter(bin, spread);
    }
}
} // namespace scalar

namespace {

// Name-to-entry table. Kernels with lanes forms register those; the detail prefilter of camera
// frames runs by rows through perRow, and the blur and the temporal denoise kernels run by tiles
// directly.
const KernelDescriptor kGlowKernels[] = {
    {"glowPrefilterImage", &perThread<&glowPrefilterImage>},
    {"glowPrefilterCamera", &lanes::glowPrefilterCamera},
    {"glowPrefilterStaged", &perThread<&glowPrefilterStaged>},
    {"glowBlur", &glowBlur},
    {"protectionPrefilterCamera", &lanes::protectionPrefilterCamera},
    {"protectionPrefilterStaged", &perThread<&protectionPrefilterStaged>},
    {"protectionPrefilterImage", &perThread<&protectionPrefilterImage>},
    {"cleanPrefilterCamera", &lanes::cleanPrefilterCamera},
    {"cleanPrefilterStaged", &perThread<&cleanPrefilterStaged>},
    {"cleanPrefilterImage", &perThread<&cleanPrefilterImage>},
    {"recoveryPrefilterCamera", &lanes::recoveryPrefilterCamera},
    {"recoveryPrefilterStaged", &perThread<&recoveryPrefilterStaged>},
    {"recoveryPrefilterImage", &perThread<&recoveryPrefilterImage>},
    {"skinPrefilterCamera", &lanes::skinPrefilterCamera},
    {"glowRecoveryPrefilterCamera", &lanes::glowRecoveryPrefilterCamera},
    {"detailPrefilterCamera", &tavrilo::gpu::perRow<&detailPrefilterCameraRow>},
    {"detailPrefilterStaged", &perThread<&detailPrefilterStaged>},
    {"denoiseLuma", &denoiseLuma},
    {"denoiseChroma", &denoiseChroma},
    {"denoiseChromaBlur", &lanes::denoiseChromaBlur},
};

} // namespace

// A view of the static table, valid for the program's whole run.
std::span<const KernelDescriptor> glowKernelTable() { return kGlowKernels; }

} // namespace qlet::kernels
