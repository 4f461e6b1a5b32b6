// The depth-of-field kernels. Their working textures are 32-bit float (RGBA32Float, R32Float), which
// the kernels read and write in place: on the CPU device a float is cheaper than a half and the
// disc gather, the stage's cost, is a gather of scattered texels that lanes would not speed up. The
// frame, the disparity map and the person mask come in any format, through the texture accessors.
#include "shaders/kernels/depth_of_field.h"
#include "shaders/kernels/depth_of_field_internal.h"

#include "qls_dof.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace qlet::kernels {

namespace {

using qls::float2;
using qls::float3;
using qls::float4;
using tavrilo::gpu::Arguments;
using tavrilo::gpu::KernelDescriptor;
using tavrilo::gpu::PixelFormat;
using tavrilo::gpu::RowSegment;
using tavrilo::gpu::Sampler;
using tavrilo::gpu::SamplerAddressMode;
using tavrilo::gpu::SamplerFilter;
using tavrilo::gpu::SamplerMipFilter;
using tavrilo::gpu::cpu::Texture;
using tavrilo::gpu::cpu::TextureLevel;

// Linear filtering with no mip filter, clamped to the edge. dofCocFullRow uses it only when it
// cannot build filtered rows, and it then matches the edge clamping that bilinear4 does on planes.
constexpr Sampler kDofLinear{SamplerFilter::linear, SamplerMipFilter::none, SamplerAddressMode::clampToEdge};
// Row segments are processed in pieces of at most this many pixels, on the stack.
constexpr int kChunk = 256;
// The most disc samples the gather takes (the frame loop asks for 48, or 24 when hot).
constexpr std::uint32_t kMaxDiscSamples = 128;

// A level of a 32-bit float texture with `channels` floats per texel, or an empty view when the
// texture has another format (the kernel then writes nothing).
struct Plane {
    // The first byte of the level. Null marks the empty view that plane() returns for a format or
    // level it cannot use.
    std::byte* data = nullptr;
    // The byte stride between rows, which may be larger than width × channels × 4. Every row
    // address goes through it.
    std::size_t rowBytes = 0;
    int width = 0, height = 0, channels = 0;

    // Each kernel tests its planes with this and returns without writing when one is empty. A
    // texture of the wrong format therefore leaves its output untouched instead of failing.
    explicit operator bool() const { return data != nullptr && width > 0 && height > 0; }
    // There is no clamping here: y must already lie in [0, height). Only at() clamps.
    float* row(int y) const { return reinterpret_cast<float*>(data + std::size_t(y) * rowBytes); }
    // Out-of-range coordinates read the nearest edge texel. For example, at(-3, 2) reads texel (0,
    // 2) and at(width + 5, 2) reads (width − 1, 2). The gather, the box filter and the downsample
    // rely on this at the image borders.
    const float* at(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return row(y) + std::size_t(x) * std::size_t(channels);
    }
};

// A channel count of 4 asks for RGBA32Float and any other count asks for R32Float. A format
// mismatch, or a level at or past the texture's mip count, gives the empty view.
Plane plane(const Texture& texture, int channels, int level = 0) {
    const PixelFormat wanted = channels == 4 ? PixelFormat::rgba32Float : PixelFormat::r32Float;
    if (texture.pixelFormat() != wanted || level >= texture.mipmapLevelCount()) return {};
    const TextureLevel& l = texture.level(level);
    return Plane{l.data, l.rowBytes, l.width, l.height, channels};
}

// floor() for sampling positions, which stay within a few hundred pixels of the image: a
// conversion to int instead of the library call the baseline instruction set makes of std::floor.
constexpr float kFloorBias = 8192.0f;
// Adding the bias makes any v above −8192 positive, so truncation toward zero then acts as floor.
// For example, v = −1.25 gives int(8190.75) − 8192 = −2, while a plain int(v) would give −1.
inline int floorToInt(float v) { return int(v + kFloorBias) - int(kFloorBias); }

// Four channels in one SSE register: the gather's texel arithmetic, where a float4 done channel by
// channel costs four times as much.
using Lanes4 = float __attribute__((vector_size(16)));

// The memcpy lets the four floats come from any float address, with no 16-byte alignment needed. p
// must point at four readable floats, which means a 4-channel texel.
inline Lanes4 loadLanes(const float* p) {
    Lanes4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// bilinear4 in one register, at a position in texels of the level (already minus 0.5).
inline __attribute__((always_inline)) Lanes4 bilinearLanes(const Plane& p, float x, float y) {
    // x0 and y0 are the texel above-left of the position. tx and ty, the fractions in [0, 1), are
    // the weights toward the next texel.
    const int x0 = floorToInt(x);
    const int y0 = floorToInt(y);
    const float tx = x - float(x0);
    const float ty = y - float(y0);
    Lanes4 a, b, c, d;
    // When all four texels lie inside the level, they are read by plain pointer offsets from two
    // rows. Otherwise each one goes through at(), so positions off the edge repeat the border
    // texels.
    if (x0 >= 0 && y0 >= 0 && x0 + 1 < p.width && y0 + 1 < p.height) {
        const float* top = p.row(y0) + std::size_t(x0) * 4;
        const float* bottom = p.row(y0 + 1) + std::size_t(x0) * 4;
        a = loadLanes(top);
        b = loadLanes(top + 4);
        c = loadLanes(bottom);
        d = loadLanes(bottom + 4);
    } else {
        a = loadLanes(p.at(x0, y0));
        b = loadLanes(p.at(x0 + 1, y0));
        c = loadLanes(p.at(x0, y0 + 1));
        d = loadLanes(p.at(x0 + 1, y0 + 1));
    }
    // This interpolates along x in both rows, then along y between them. For example, with a = 0,
    // b = 4 and tx = 0.25, upper = 1.
    const Lanes4 upper = a + (b - a) * tx;
    const Lanes4 lower = c + (d - c) * tx;
    return upper + (lower - upper) * ty;
}

// Bilinear filtering at a normalised coordinate, clamped to the edge, as the linear sampler does.
float4 bilinear4(const Plane& p, float u, float v) {
    // This converts normalised coordinates to texel space with the centre convention. For example,
    // with width 100, u = 0.005 gives 0.0, which is exactly the centre of texel 0 and takes no
    // neighbour weight.
    const Lanes4 t = bilinearLanes(p, u * float(p.width) - 0.5f, v * float(p.height) - 0.5f);
    return float4(t[0], t[1], t[2], t[3]);
}

float3 rgb(float4 v) { return float3(v.x, v.y, v.z); }

float4 load4(const float* p) { return float4(p[0], p[1], p[2], p[3]); }
void store4(float* p, float4 v) {
    p[0] = v.x;
    p[1] = v.y;
    p[2] = v.z;
    p[3] = v.w;
}

// Reads frame row y, pixels [x, x + count), into the three colour rows.
void readColour(const Texture& frame, int x, int y, int count, float* r, float* g, float* b) {
    // Only three destinations are passed, one for each colour row. The fourth entry is null.
    float* const planes[4] = {r, g, b, nullptr};
    frame.readRow(x, y, count, planes);
}

// The constant at index 0 of the box and erode kernels. A negative radius acts as 0, and a nonzero
// horizontal walks along the row instead of down the column.
struct BoxParams {
    std::int32_t radius;
    std::int32_t horizontal;
};

// ---- the kernels, per row segment ----

void dofHalfRow(const Arguments& a, RowSegment s) {
    // Textures: 0 is the frame (any format), 1 is the half-size colour output and 2 is the guide
    // output. Each output pixel averages the 2×2 block of the frame at (2x, 2y).
    const Texture& frame = a.texture(0);
    const Plane half = plane(a.texture(1), 4);
    const Plane guide = plane(a.texture(2), 4);
    if (!half || !guide || int(s.y) >= half.height) return;
    const int y = int(s.y);
    for (int start = 0; start < int(s.count); start += kChunk) {
        const int x0 = int(s.x) + start;
        // The chunk is limited by the stack buffer, the rest of the segment and the half texture's
        // width. A segment that starts at or past that width gives n ≤ 0, and the kernel stops.
        const int n = std::min(kChunk, std::min(int(s.count) - start, half.width - x0));
        if (n <= 0) return;
        // Rows 0–2 hold r, g and b of frame row 2y, and rows 3–5 hold those of row 2y + 1, each 2n
        // wide.
        float rows[6][2 * kChunk];
        // Coordinates clamp: the accessor's row read clamps at the frame's edge.
        readColour(frame, 2 * x0, 2 * y, 2 * n, rows[0], rows[1], rows[2]);
        // The clamp means an odd-height frame's last half row averages its final frame row with
        // itself.
        readColour(frame, 2 * x0, std::min(2 * y + 1, frame.height() - 1), 2 * n, rows[3], rows[4], rows[5]);
        float* outHalf = half.row(y) + std::size_t(x0) * 4;
        float* outGuide = guide.row(y) + std::size_t(x0) * 4;
        // This is the last frame column, counted from 2·x0. Clamping r to it makes an odd-width
        // frame reuse its last column. For example, with width 5 and x0 = 0, pixel i = 2 has l = 4
        // and r = min(5, 4) = 4.
        const int lastColumn = frame.width() - 1 - 2 * x0;
        for (int i = 0; i < n; ++i) {
            const int l = 2 * i;
            const int r = std::min(2 * i + 1, std::max(lastColumn, 0));
            float3 mean;
            for (int c = 0; c < 3; ++c)
                mean[c] = (rows[c][l] + rows[c][r] + rows[c + 3][l] + rows[c + 3][r]) * 0.25f;
            // Alpha is fixed at 1 in both outputs.
            store4(outHalf + 4 * i, float4(mean, 1.0f));
            store4(outGuide + 4 * i, float4(qls::dofGuide(mean), 1.0f));
        }
    }
}

// Textures: 0 is the guide, 1 is the disparity map and 2–5 are the four moment outputs. The guide
// is sampled bilinearly at the pixel's normalised centre, so it need not share the moment maps'
// size.
void dofMomentsRow(const Arguments& a, RowSegment s) {
    const Plane guide = plane(a.texture(0), 4);
    const Texture& disparity = a.texture(1);
    const Plane m[4] = {plane(a.texture(2), 4), plane(a.texture(3), 4), plane(a.texture(4), 4),
                        plane(a.texture(5), 4)};
    // All four outputs must be RGBA32Float, but only m[0]'s height bounds the row.
    if (!guide || !m[0] || !m[1] || !m[2] || !m[3] || int(s.y) >= m[0].height) return;
    const qls::DofUniforms& u = a.constant<qls::DofUniforms>(0);
    const int y = int(s.y);
    const float v = (float(y) + 0.5f) / float(m[0].height);
    for (int x = int(s.x); x < int(s.x + s.count) && x < m[0].width; ++x) {
        const float4 g = bilinear4(guide, (float(x) + 0.5f) / float(m[0].width), v);
        // The circle of confusion comes from the disparity texel at (x, y), normalised through the
        // uniforms first.
        const float p = qls::circleOfConfusion(u, qls::normalizedDisparity(u, disparity.read(x, y).x));
        const std::size_t o = std::size_t(x) * 4;
        const qls::DofMoments moments = qls::dofMoments(rgb(g), p);
        store4(m[0].row(y) + o, moments.guideCoc);
        store4(m[1].row(y) + o, moments.guideTimesCoc);
        store4(m[2].row(y) + o, moments.outerA);
        store4(m[3].row(y) + o, moments.outerB);
    }
}

// The box mean and the erosion share their walk along an axis; only the fold differs.
// The channel count is a template argument so the channel loops unroll.
template <bool Minimum, int channels> void axisRow(const Arguments& a, RowSegment s) {
    const Plane in = plane(a.texture(0), channels);
    const Plane out = plane(a.texture(1), channels);
    if (!in || !out || int(s.y) >= out.height) return;
    const BoxParams& params = a.constant<BoxParams>(0);
    // A negative radius is treated as 0. The box then copies its input, and the erosion takes the
    // minimum of a single tap.
    const int radius = std::max(params.radius, 0);
    const int y = int(s.y);
    // The box mean divides the sum of its 2r + 1 taps. For example, r = 2 gives 0.2.
    const float scale = 1.0f / float(2 * radius + 1);
    const bool horizontal = params.horizontal != 0;
    const int x0 = int(s.x);
    const int x1 = std::min(int(s.x + s.count), out.width);
    // Away from the edges the taps are a fixed stride apart and need no clamping: those pixels go
    // tap by tap over the whole run, which vectorises, each pixel still folding its taps in order.
    int inside0 = x1, inside1 = x1;
    // The unclamped run is found only when row y lies inside the input and, for a vertical pass,
    // the taps y ± radius stay within its rows. For example, a horizontal radius of 3 over columns
    // 0–99 of a 100-wide input gives inside = [3, 97), and columns 0–2 and 97–99 take the clamped
    // path. When the test fails, inside0 = inside1 = x1, and every pixel takes edgePixel.
    if (y < in.height && (horizontal || (y - radius >= 0 && y + radius < in.height))) {
        inside0 = std::clamp(horizontal ? radius : 0, x0, x1);
        inside1 = std::clamp(std::min(in.width, horizontal ? in.width - radius : in.width), inside0, x1);
    }
    // Every tap is clamped through at(). The minimum starts from the centre texel and the sum
    // starts from 0, so the centre is counted once in the sum.
    const auto edgePixel = [&](int x) {
        float result[4];
        for (int c = 0; c < channels; ++c)
            result[c] = Minimum ? in.at(x, y)[c] : 0.0f;
        for (int k = -radius; k <= radius; ++k) {
            const float* t = horizontal ? in.at(x + k, y) : in.at(x, y + k);
            for (int c = 0; c < channels; ++c)
                result[c] = Minimum ? std::min(result[c], t[c]) : result[c] + t[c];
        }
        float* o = out.row(y) + std::size_t(x) * std::size_t(channels);
        for (int c = 0; c < channels; ++c)
            o[c] = Minimum ? result[c] : result[c] * scale;
    };
    for (int x = x0; x < inside0; ++x)
        edgePixel(x);
    if (inside1 > inside0) {
        const int n = (inside1 - inside0) * channels;
        float* o = out.row(y) + std::size_t(inside0) * std::size_t(channels);
        const float* centre = in.row(y) + std::size_t(inside0) * std::size_t(channels);
        // The stride between taps, in bytes: one texel for a horizontal pass, one input row for a
        // vertical one. Byte arithmetic is needed because rowBytes need not be a whole number of
        // texels.
        const std::ptrdiff_t stride = horizontal ? std::ptrdiff_t(channels) * 4 : std::ptrdiff_t(in.rowBytes);
        // The whole run is seeded first. Then each tap k is folded into all n values before moving
        // to the next tap, so the inner loop is contiguous.
        for (int j = 0; j < n; ++j)
            o[j] = Minimum ? centre[j] : 0.0f;
        for (int k = -radius; k <= radius; ++k) {
            const float* t =
                reinterpret_cast<const float*>(reinterpret_cast<const std::byte*>(centre) + stride * k);
            for (int j = 0; j < n; ++j)
                o[j] = Minimum ? std::min(o[j], t[j]) : o[j] + t[j];
        }
        // The box scales only after every tap has been added, as edgePixel does, so the edge and
        // inside pixels agree.
        if (!Minimum)
            for (int j = 0; j < n; ++j)
                o[j] *= scale;
    }
    for (int x = inside1; x < x1; ++x)
        edgePixel(x);
}

// The box mean over four channels.
void dofBoxRow(const Arguments& a, RowSegment s) { axisRow<false, 4>(a, s); }
// The erosion over one channel.
void dofErodeRow(const Arguments& a, RowSegment s) { axisRow<true, 1>(a, s); }

// Textures 0–3 are the box-filtered moments and texture 4 is the output. Each pixel reads its own
// texel from each moment map, clamped to that map's edge, and solves the guided-filter
// coefficients with guideEpsilon.
void dofCoefficientsRow(const Arguments& a, RowSegment s) {
    const Plane m[4] = {plane(a.texture(0), 4), plane(a.texture(1), 4), plane(a.texture(2), 4),
                        plane(a.texture(3), 4)};
    const Plane out = plane(a.texture(4), 4);
    if (!m[0] || !m[1] || !m[2] || !m[3] || !out || int(s.y) >= out.height) return;
    const qls::DofUniforms& u = a.constant<qls::DofUniforms>(0);
    const int y = int(s.y);
    for (int x = int(s.x); x < int(s.x + s.count) && x < out.width; ++x)
        store4(out.row(y) + std::size_t(x) * 4,
               qls::guidedCoefficients(load4(m[0].at(x, y)), load4(m[1].at(x, y)), load4(m[2].at(x, y)),
                                       load4(m[3].at(x, y)), u.guideEpsilon));
}

// A texture's row filtered vertically at the normalised height v, to be filtered horizontally per
// pixel: the linear sampler's bilinear filter (clamped to the edge) split in two, so a row of the
// frame pays the vertical half once per texel of the small map instead of once per pixel.
struct FilteredRow {
    static constexpr int kMaxWidth = 1024;
    int width = 0;
    int channels = 0;
    // Interleaved by texel: channel c of texel x is at values[x·channels + c].
    float values[kMaxWidth * 4];

    // False for a texture wider than kMaxWidth; the caller then samples pixel by pixel.
    bool fill(const Texture& texture, int channelCount, float v) {
        width = texture.width();
        channels = channelCount;
        if (width < 1 || width > kMaxWidth || texture.height() < 1) return false;
        // The same vertical half of the bilinear filter as bilinearLanes, with rows clamped to the
        // edge. For example, with height 4 and v = 0.05: ty = −0.3, y0 = −1, fy = 0.7, and top and
        // bottom both clamp to row 0, so the result is row 0 whatever fy is.
        const float ty = v * float(texture.height()) - 0.5f;
        const int y0 = floorToInt(ty);
        const float fy = ty - float(y0);
        const int top = std::clamp(y0, 0, texture.height() - 1);
        const int bottom = std::clamp(y0 + 1, 0, texture.height() - 1);
        // The two texel rows channel by channel, through the row reads (the same values as texel
        // reads, a call per row instead of per texel).
        float upper[4][kMaxWidth], lower[4][kMaxWidth];
        // Entries past the channel count are null, so only the requested channels get
        // destinations.
        float* const upperPlanes[4] = {upper[0], channels > 1 ? upper[1] : nullptr,
                                       channels > 2 ? upper[2] : nullptr, channels > 3 ? upper[3] : nullptr};
        float* const lowerPlanes[4] = {lower[0], channels > 1 ? lower[1] : nullptr,
                                       channels > 2 ? lower[2] : nullptr, channels > 3 ? lower[3] : nullptr};
        // Both reads take the whole texture width from column 0, because at() later indexes any
        // column.
        texture.readRow(0, top, width, upperPlanes);
        texture.readRow(0, bottom, width, lowerPlanes);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                values[x * channels + c] = upper[c][x] + (lower[c][x] - upper[c][x]) * fy;
        return true;
    }
    // Every channel at the normalised position u, into out[0 .. channels).
    void at(float u, float* out) const {
        // The horizontal half, clamped to the row's ends. For example, with width 8 and u = 0.5:
        // tx = 3.5, x0 = 3 and fx = 0.5, which averages texels 3 and 4.
        const float tx = u * float(width) - 0.5f;
        const int x0 = floorToInt(tx);
        const float fx = tx - float(x0);
        const float* a = values + std::clamp(x0, 0, width - 1) * channels;
        const float* b = values + std::clamp(x0 + 1, 0, width - 1) * channels;
        for (int c = 0; c < channels; ++c)
            out[c] = a[c] + (b[c] - a[c]) * fx;
    }
};

// Textures: 0 is the frame, 1 the guided coefficients (RGBA32Float), 2 the disparity map, 3 the
// person mask and 4 the R32Float full-size radius output. Each pixel's radius combines the
// coefficients applied to its guide colour, its disparity and its mask value.
void dofCocFullRow(const Arguments& a, RowSegment s) {
    const Texture& frame = a.texture(0);
    const Texture& coefficientTexture = a.texture(1);
    const Plane coefficients = plane(coefficientTexture, 4);
    const Texture& disparity = a.texture(2);
    const Texture& mask = a.texture(3);
    const Plane out = plane(a.texture(4), 1);
    if (!coefficients || !out || int(s.y) >= out.height) return;
    const qls::DofUniforms& u = a.constant<qls::DofUniforms>(0);
    const int y = int(s.y);
    const float v = (float(y) + 0.5f) / float(out.height);
    FilteredRow coefficientRow, disparityRow, maskRow;
    // This is true only if all three maps are at most FilteredRow::kMaxWidth wide. The && skips
    // filling the later rows once one fails, but those are read only when rows is true.
    const bool rows = coefficientRow.fill(coefficientTexture, 4, v) && disparityRow.fill(disparity, 1, v) &&
                      maskRow.fill(mask, 1, v);
    DofCocPixels pixels;
    static_assert(DofCocPixels::kMax >= kChunk);
    for (int start = 0; start < int(s.count); start += kChunk) {
        const int x0 = int(s.x) + start;
        const int n = std::min(kChunk, std::min(int(s.count) - start, out.width - x0));
        if (n <= 0) return;
        // The frame colour is read on every path, lanes or scalar.
        readColour(frame, x0, y, n, pixels.colour[0], pixels.colour[1], pixels.colour[2]);
        float* o = out.row(y) + x0;
        // With filtered rows, the lane routine both filters and computes the radii. If it reports
        // success, the chunk is done. If not, the scalar loops below redo the chunk from the same
        // rows.
        if (rows) {
            DofCocRows in;
            in.coefficients = {coefficientRow.values, coefficientRow.width, coefficientRow.channels};
            in.disparity = {disparityRow.values, disparityRow.width, disparityRow.channels};
            in.person = {maskRow.values, maskRow.width, maskRow.channels};
            in.x = x0;
            in.frameWidth = out.width;
            if (dofCocLanes(u, n, &in, pixels)) {
                std::copy_n(pixels.radius, n, o);
                continue;
            }
        }
        // This fills the per-pixel inputs: from the pre-filtered rows when they exist, otherwise
        // by full bilinear sampling of each texture.
        for (int i = 0; i < n; ++i) {
            const float2 uv((float(x0 + i) + 0.5f) / float(out.width), v);
            float4 coef;
            if (rows) {
                float c[4];
                coefficientRow.at(uv.x, c);
                coef = float4(c[0], c[1], c[2], c[3]);
                disparityRow.at(uv.x, &pixels.disparity[i]);
                maskRow.at(uv.x, &pixels.person[i]);
            } else {
                coef = bilinear4(coefficients, uv.x, uv.y);
                pixels.disparity[i] = disparity.sample(kDofLinear, uv).x;
                pixels.person[i] = mask.sample(kDofLinear, uv).x;
            }
            for (int c = 0; c < 4; ++c)
                pixels.coefficients[c][i] = coef[c];
        }
        // Without filtered rows, the lane routine gets a null row pointer and works from the
        // arrays just filled. When rows is true and the lanes already declined, it is not asked
        // again.
        if (!rows && dofCocLanes(u, n, nullptr, pixels)) {
            std::copy_n(pixels.radius, n, o);
            continue;
        }
        // The last fallback computes each radius pixel by pixel.
        for (int i = 0; i < n; ++i) {
            const float4 coef(pixels.coefficients[0][i], pixels.coefficients[1][i], pixels.coefficients[2][i],
                              pixels.coefficients[3][i]);
            const float3 colour(pixels.colour[0][i], pixels.colour[1][i], pixels.colour[2][i]);
            o[i] = qls::guidedRadius(u, coef, qls::dofGuide(colour),
                                     qls::normalizedDisparity(u, pixels.disparity[i]), pixels.person[i]);
        }
    }
}

// Textures: 0 is the frame, 1 the full-size radius map, 2 the half-size source output and 3 the
// half-size radius output. Each half pixel averages the dofSourceTexel of the four frame pixels in
// its 2×2 block, each weighted by that pixel's radius, and records their mean radius.
void dofSourceRow(const Arguments& a, RowSegment s) {
    const Texture& frame = a.texture(0);
    const Plane coc = plane(a.texture(1), 1);
    const Plane source = plane(a.texture(2), 4);
    const Plane halfCoc = plane(a.texture(3), 1);
    if (!coc || !source || !halfCoc || int(s.y) >= source.height) return;
    const qls::DofUniforms& u = a.constant<qls::DofUniforms>(0);
    const int y = int(s.y);
    const int y0 = 2 * y;
    // Clamped as in dofHalfRow, so an odd-height frame's last row repeats.
    const int y1 = std::min(2 * y + 1, frame.height() - 1);
    for (int start = 0; start < int(s.count); start += kChunk) {
        const int x0 = int(s.x) + start;
        const int n = std::min(kChunk, std::min(int(s.count) - start, source.width - x0));
        if (n <= 0) return;
        float rows[6][2 * kChunk];
        readColour(frame, 2 * x0, y0, 2 * n, rows[0], rows[1], rows[2]);
        readColour(frame, 2 * x0, y1, 2 * n, rows[3], rows[4], rows[5]);
        const int lastColumn = std::max(frame.width() - 1 - 2 * x0, 0);
        for (int i = 0; i < n; ++i) {
            float4 sum(0.0f);
            float radii = 0.0f;
            for (int k = 0; k < 4; ++k) {
                // Bit 0 of k picks the column and bit 1 picks the row: k = 0, 1, 2, 3 give (0,0),
                // (1,0), (0,1), (1,1). The colour column clamps to the frame's last column, while
                // the radius read clamps through at() to the radius map's own size.
                const int column = std::min(2 * i + (k & 1), lastColumn);
                const int line = k >> 1;
                const float radius = coc.at(2 * (x0 + i) + (k & 1), line == 0 ? y0 : y1)[0];
                const float3 colour(rows[3 * line][column], rows[3 * line + 1][column],
                                    rows[3 * line + 2][column]);
                sum = sum + qls::dofSourceTexel(u, colour, radius);
                radii += radius;
            }
            store4(source.row(y) + std::size_t(x0 + i) * 4, sum * 0.25f);
            halfCoc.row(y)[x0 + i] = radii * 0.25f;
        }
    }
}

// Each texel of the lower level averages a 2×2 block of the level above. at() clamps, so an odd
// size repeats the last row or column.
void dofDownsampleRow(const Arguments& a, RowSegment s) {
    const Plane above = plane(a.texture(0), 4);
    const Plane below = plane(a.texture(1), 4);
    if (!above || !below || int(s.y) >= below.height) return;
    const int y = int(s.y);
    for (int x = int(s.x); x < int(s.x + s.count) && x < below.width; ++x) {
        const float4 sum = load4(above.at(2 * x, 2 * y)) + load4(above.at(2 * x + 1, 2 * y)) +
                           load4(above.at(2 * x, 2 * y + 1)) + load4(above.at(2 * x + 1, 2 * y + 1));
        store4(below.row(y) + std::size_t(x) * 4, sum * 0.25f);
    }
}

// Textures: 0 is the source with its mip chain, 1 the half-size colour, 2 the half-size radius and
// 3 the blurred output. Each pixel sums weighted samples along a disc spiral, reading from the mip
// level that discLevel chooses for its radius.
void dofGatherRow(const Arguments& a, RowSegment s) {
    const Texture& sourceTexture = a.texture(0);
    const Plane half = plane(a.texture(1), 4);
    const Plane halfCoc = plane(a.texture(2), 1);
    const Plane blurred = plane(a.texture(3), 4);
    if (!half || !halfCoc || !blurred || int(s.y) >= blurred.height) return;
    // Up to kDofGatherLevels levels are used. If any one of them is not RGBA32Float, the whole row
    // is skipped.
    std::array<Plane, kDofGatherLevels> levels;
    const int levelCount = std::min(sourceTexture.mipmapLevelCount(), kDofGatherLevels);
    for (int l = 0; l < levelCount; ++l) {
        levels[std::size_t(l)] = plane(sourceTexture, 4, l);
        if (!levels[std::size_t(l)]) return;
    }
    if (levelCount < 1) return;
    const qls::DofUniforms& u = a.constant<qls::DofUniforms>(0);
    // Zero becomes 1 and anything above 128 becomes 128, so the disc arrays below never overflow.
    const std::uint32_t count = std::clamp<std::uint32_t>(u.sampleCount, 1, kMaxDiscSamples);
    // The spiral is the same for every pixel: made once per row instead of once per sample.
    float discX[kMaxDiscSamples], discY[kMaxDiscSamples], discLength[kMaxDiscSamples];
    for (std::uint32_t i = 0; i < count; ++i) {
        const float2 d = qls::discSample(i, count);
        discX[i] = d.x;
        discY[i] = d.y;
        discLength[i] = qls::length(d);
    }
    // The scale maps a position in blurred-pixel units onto a level's texels. For example, with a
    // blurred width of 480 and a level 120 wide, the scale is 0.25.
    const float sizeX = float(blurred.width);
    const float sizeY = float(blurred.height);
    // Texel positions on each level: (q / half size) × level size − 0.5.
    float scaleX[kDofGatherLevels], scaleY[kDofGatherLevels];
    for (int l = 0; l < levelCount; ++l) {
        scaleX[l] = float(levels[std::size_t(l)].width) / sizeX;
        scaleY[l] = float(levels[std::size_t(l)].height) / sizeY;
    }
    // The lanes address every level from level 0's first float; the levels of one texture share a
    // block, which the checks here confirm before relying on it.
    DofGatherInputs in;
    // The lane path needs the radius map's rows to hold whole floats and its width to fit within
    // one row.
    bool lanes = halfCoc.rowBytes % 4 == 0 && std::size_t(halfCoc.width) <= halfCoc.rowBytes / 4;
    in.base = levels[0].row(0);
    for (int l = 0; l < levelCount; ++l) {
        const Plane& p = levels[std::size_t(l)];
        // Each level's byte offset from level 0 must be non-negative and a whole number of floats,
        // and level 0's start plus the level's extent must stay under 2^31 floats. The int32
        // offsets the lanes use then cannot overflow.
        const std::ptrdiff_t offset = p.data - levels[0].data;
        const std::size_t span = std::size_t(offset) + p.rowBytes * std::size_t(p.height);
        lanes = lanes && offset >= 0 && offset % 4 == 0 && p.rowBytes % 4 == 0 && span / 4 < (1u << 31);
        in.levelOffset[l] = std::int32_t(offset / 4);
        in.levelRowFloats[l] = std::int32_t(p.rowBytes / 4);
        in.levelWidth[l] = p.width;
        in.levelHeight[l] = p.height;
        in.levelScaleX[l] = scaleX[l];
        in.levelScaleY[l] = scaleY[l];
    }
    // The radius map's float count must also fit in an int32.
    lanes = lanes && halfCoc.rowBytes / 4 * std::size_t(halfCoc.height) < (1u << 31);
    in.halfCoc = halfCoc.row(0);
    in.cocRowFloats = std::int32_t(halfCoc.rowBytes / 4);
    in.cocWidth = halfCoc.width;
    in.cocHeight = halfCoc.height;
    in.discX = discX;
    in.discY = discY;
    in.discLength = discLength;
    in.count = count;

    const int y = int(s.y);
    DofGatherPixels pixels;
    for (int start = 0; start < int(s.count); start += DofGatherPixels::kMax) {
        const int x0 = int(s.x) + start;
        const int n = std::min(DofGatherPixels::kMax, std::min(int(s.count) - start, blurred.width - x0));
        if (n <= 0) return;
        for (int i = 0; i < n; ++i) {
            // The radius is half the stored value. Pixels below 0.25 take no disc samples, and
            // their near, far and between values stay zero.
            const float radius = 0.5f * halfCoc.at(x0 + i, y)[0];
            pixels.radius[i] = radius;
            pixels.near[i] = pixels.far[i] = 0;
            pixels.between[i] = 0.0f;
            if (radius < 0.25f) continue;
            // lod is clamped to the last level, and lower and upper are adjacent levels. For
            // example, with three levels, lod 1.3 gives lower 1, upper 2 and between 0.3, while a
            // lod clamped to 2 gives lower = upper = 2 and between = 0.
            const float lod = std::min(qls::discLevel(radius, count), float(levelCount - 1));
            const int lower = int(std::floor(lod));
            const int upper = std::min(lower + 1, levelCount - 1);
            const float between = lod - float(lower);
            pixels.near[i] = lower;
            pixels.far[i] = upper;
            pixels.between[i] = between > 0.0f && upper != lower ? between : 0.0f;
        }
        // The lanes run only when the layout checks above passed and the lane routine accepts the
        // chunk. Otherwise each pixel is gathered in scalar code.
        if (!lanes || !dofGatherLanes(in, x0, y, n, pixels)) {
            for (int i = 0; i < n; ++i) {
                const float radius = pixels.radius[i];
                if (radius < 0.25f) continue;
                const Plane& near = levels[std::size_t(pixels.near[i])];
                const Plane& far = levels[std::size_t(pixels.far[i])];
                const float between = pixels.between[i];
                const int l = pixels.near[i], m = pixels.far[i];
                Lanes4 total = {0.0f, 0.0f, 0.0f, 0.0f};
                for (std::uint32_t k = 0; k < count; ++k) {
                    // The sample position in output pixels: the pixel centre plus the disc offset
                    // scaled by the radius.
                    const float qx = float(x0 + i) + 0.5f + discX[k] * radius;
                    const float qy = float(y) + 0.5f + discY[k] * radius;
                    // The weight depends on the radius stored at the sample's own pixel, clamped
                    // to the map, compared with the sample's distance. Samples with zero weight
                    // cost no texture reads.
                    const float reach = 0.5f * halfCoc.at(floorToInt(qx), floorToInt(qy))[0];
                    const float w = qls::discReach(reach, discLength[k] * radius);
                    if (w <= 0.0f) continue;
                    // A bilinear read on the near level, blended toward the far level by between
                    // when the lod falls between two levels.
                    Lanes4 texel = bilinearLanes(near, qx * scaleX[l] - 0.5f, qy * scaleY[l] - 0.5f);
                    if (between > 0.0f)
                        texel += (bilinearLanes(far, qx * scaleX[m] - 0.5f, qy * scaleY[m] - 0.5f) - texel) *
                                 between;
                    total += texel * w;
                }
                for (int c = 0; c < 4; ++c)
                    pixels.total[c][i] = total[c];
            }
        }
        // Every pixel, gathered or not, combines its own highlight-boosted half colour with the
        // gathered sum according to its radius. Alpha is fixed at 1.
        for (int i = 0; i < n; ++i) {
            const float3 own = qls::boostHighlight(u, rgb(load4(half.at(x0 + i, y))));
            float* out = blurred.row(y) + std::size_t(x0 + i) * 4;
            const float4 sum(pixels.total[0][i], pixels.total[1][i], pixels.total[2][i], pixels.total[3][i]);
            store4(out, float4(qls::gatheredColour(sum, own, pixels.radius[i]), 1.0f));
        }
    }
}

// Textures: 0 is the frame, 1 the blurred half-size image, 2 the full-size radius map and 3 the
// output, which may be any format because it is written through the row accessor. Each pixel moves
// from the frame colour toward the bilinearly sampled blur by the coverage of its radius.
void dofCompositeRow(const Arguments& a, RowSegment s) {
    const Texture& frame = a.texture(0);
    const Plane blurred = plane(a.texture(1), 4);
    const Plane coc = plane(a.texture(2), 1);
    const Texture& output = a.texture(3);
    if (!blurred || !coc || int(s.y) >= output.height()) return;
    const int y = int(s.y);
    const float v = (float(y) + 0.5f) / float(output.height());
    for (int start = 0; start < int(s.count); start += kChunk) {
        const int x0 = int(s.x) + start;
        const int n = std::min(kChunk, std::min(int(s.count) - start, output.width() - x0));
        if (n <= 0) return;
        // one is the constant alpha plane written to the output.
        float r[kChunk], g[kChunk], b[kChunk], one[kChunk];
        readColour(frame, x0, y, n, r, g, b);
        // The radius row clamps to the map's last row.
        const float* radii = coc.row(std::min(y, coc.height - 1)) + x0;
        for (int i = 0; i < n; ++i) {
            one[i] = 1.0f;
            const float w = qls::blurCoverage(radii[i]);
            // With zero coverage the frame colour passes through unchanged, and the blurred image
            // is not sampled.
            if (w <= 0.0f) continue;
            const float4 blur = bilinear4(blurred, (float(x0 + i) + 0.5f) / float(output.width()), v);
            r[i] += (blur.x - r[i]) * w;
            g[i] += (blur.y - g[i]) * w;
            b[i] += (blur.z - b[i]) * w;
        }
        const float* const planes[4] = {r, g, b, one};
        output.writeRow(x0, y, n, planes);
    }
}

// Each kernel name maps to its row function, wrapped by perRow.
const KernelDescriptor kDofKernels[] = {
    {"dofHalf", &tavrilo::gpu::perRow<&dofHalfRow>},
    {"dofMoments", &tavrilo::gpu::perRow<&dofMomentsRow>},
    {"dofBox", &tavrilo::gpu::perRow<&dofBoxRow>},
    {"dofCoefficients", &tavrilo::gpu::perRow<&dofCoefficientsRow>},
    {"dofCocFull", &tavrilo::gpu::perRow<&dofCocFullRow>},
    {"dofErode", &tavrilo::gpu::perRow<&dofErodeRow>},
    {"dofSource", &tavrilo::gpu::perRow<&dofSourceRow>},
    {"dofDownsample", &tavrilo::gpu::perRow<&dofDownsampleRow>},
    {"dofGather", &tavrilo::gpu::perRow<&dofGatherRow>},
    {"dofComposite", &tavrilo::gpu::perRow<&dofCompositeRow>},
};

} // namespace

// A view of the static table, valid for the life of the program.
std::span<const tavrilo::gpu::KernelDescriptor> dofKernels() { return kDofKernels; }

} // namespace qlet::kernels
