// The glow passes in SIMD lanes, compiled once per instruction set and chosen at run time: the blur's
// row primitives, the camera forms of the prefilters and the chroma blur of noise reduction. The
// blur works on flat float rows: an RGBA row is four floats per texel, so a tap along x is an offset
// of four floats and a tap along y a whole other row, and both directions are the same loop. The
// prefilters gather a row of their points (luma read, chroma interpolated as the linear sampler
// does), run the shared maths on as many points as the vectors hold, and add the points up per
// block. A machine without SSE4 runs the reference.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "shaders/kernels/glow_kernels_lanes.cpp"
#define QLS_LANES 1
#include <hwy/foreach_target.h> // must come before highway.h

#include <hwy/highway.h>

#include "shaders/kernels/frame_kernels_internal.h"
#include "shaders/kernels/glow_kernels.h"
#include "shaders/kernels/texel_rows-inl.h"
#include "shaders/kernels/vignette_split-inl.h"

#include "qls_color.h"
#include "qls_denoise.h"
#include "qls_frame.h"
#include "qls_glow.h"
#include "qls_pipeline.h"

#include <algorithm>
#include <cmath>

HWY_BEFORE_NAMESPACE();
namespace qlet::kernels::HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

// Each block of the row is kept in registers over all the taps, four vectors at a time so the
// additions of one do not wait for another; every element still gets the reference's sums in the
// reference's order.
void BlurTaps(float* out, const float* centre, const float* const* left, const float* const* right,
              const float* w, int radius, std::size_t count) {
    const hn::ScalableTag<float> d;
    const std::size_t n = hn::Lanes(d);
    const auto first = hn::Set(d, w[0]);
    std::size_t i = 0;
    for (; i + 4 * n <= count; i += 4 * n) {
        auto a0 = hn::Mul(hn::LoadU(d, centre + i), first);
        auto a1 = hn::Mul(hn::LoadU(d, centre + i + n), first);
        auto a2 = hn::Mul(hn::LoadU(d, centre + i + 2 * n), first);
        auto a3 = hn::Mul(hn::LoadU(d, centre + i + 3 * n), first);
        for (int k = 0; k < radius; ++k) {
            const float* l = left[k] + i;
            const float* r = right[k] + i;
            const auto weight = hn::Set(d, w[k + 1]);
            // Multiply and add separately, as the reference does (no fused multiply-add).
            a0 = hn::Add(a0, hn::Mul(hn::Add(hn::LoadU(d, l), hn::LoadU(d, r)), weight));
            a1 = hn::Add(a1, hn::Mul(hn::Add(hn::LoadU(d, l + n), hn::LoadU(d, r + n)), weight));
            a2 = hn::Add(a2, hn::Mul(hn::Add(hn::LoadU(d, l + 2 * n), hn::LoadU(d, r + 2 * n)), weight));
            a3 = hn::Add(a3, hn::Mul(hn::Add(hn::LoadU(d, l + 3 * n), hn::LoadU(d, r + 3 * n)), weight));
        }
        hn::StoreU(a0, d, out + i);
        hn::StoreU(a1, d, out + i + n);
        hn::StoreU(a2, d, out + i + 2 * n);
        hn::StoreU(a3, d, out + i + 3 * n);
    }
    for (; i + n <= count; i += n) {
        auto a = hn::Mul(hn::LoadU(d, centre + i), first);
        for (int k = 0; k < radius; ++k)
            a = hn::Add(a, hn::Mul(hn::Add(hn::LoadU(d, left[k] + i), hn::LoadU(d, right[k] + i)),
                                   hn::Set(d, w[k + 1])));
        hn::StoreU(a, d, out + i);
    }
    for (; i < count; ++i) {
        float a = centre[i] * w[0];
        for (int k = 0; k < radius; ++k)
            a = qls::blurTap(a, left[k][i], right[k][i], w[k + 1]);
        out[i] = a;
    }
}

void BlurAverage(float* out, const float* other, std::size_t count) {
    const hn::ScalableTag<float> d;
    const std::size_t n = hn::Lanes(d);
    const auto half = hn::Set(d, 0.5f);
    std::size_t i = 0;
    for (; i + n <= count; i += n)
        hn::StoreU(hn::Mul(hn::Add(hn::LoadU(d, out + i), hn::LoadU(d, other + i)), half), d, out + i);
    for (; i < count; ++i)
        out[i] = qls::blurMean(out[i], other[i]);
}

#if HWY_TARGET == HWY_SCALAR || HWY_TARGET == HWY_EMU128

void GlowPrefilterCamera(const tavrilo::gpu::Arguments& a, const tavrilo::gpu::Tile& t) {
    scalar::glowPrefilterCamera(a, t);
}
void ProtectionPrefilterCamera(const tavrilo::gpu::Arguments& a, const tavrilo::gpu::Tile& t) {
    scalar::protectionPrefilterCamera(a, t);
}
void CleanPrefilterCamera(const tavrilo::gpu::Arguments& a, const tavrilo::gpu::Tile& t) {
    scalar::cleanPrefilterCamera(a, t);
}
void RecoveryPrefilterCamera(const tavrilo::gpu::Arguments& a, const tavrilo::gpu::Tile& t) {
    scalar::recoveryPrefilterCamera(a, t);
}
void SkinPrefilterCamera(const tavrilo::gpu::Arguments& a, const tavrilo::gpu::Tile& t) {
    scalar::skinPrefilterCamera(a, t);
}
void GlowRecoveryPrefilterCamera(const tavrilo::gpu::Arguments& a, const tavrilo::gpu::Tile& t) {
    scalar::glowRecoveryPrefilterCamera(a, t);
}
void DenoiseChromaBlur(const tavrilo::gpu::Arguments& a, const tavrilo::gpu::Tile& t) {
    scalar::denoiseChromaBlur(a, t);
}

#else

using namespace qls;
using namespace qls::HWY_NAMESPACE;
using tavrilo::gpu::RowSegment;

// Points of one row of a row segment: at most four per working pixel of a 256-wide threadgroup, and
// room past the end for the widest vectors.
constexpr int kMostPoints = 4 * 256;
constexpr int kPointRow = kMostPoints + 64;

// kSkinKind: the clean source, whose third channel also gives the protection field (texture 4);
// kGlowAreaKind: the glow source, and the bright area from four of its points (texture 4).
enum PrefilterKind { kGlowKind, kProtectionKind, kCleanKind, kRecoveryKind, kSkinKind, kGlowAreaKind };

struct alignas(64) PointRow {
    float v[kPointRow];
};

// Where a row segment's points sit along x, and what they read there: the same on every row of the
// segment, so kept while the thread's rows have the same columns.
struct PointColumns {
    int kind = -1, begin = 0, end = 0, width = 0, chromaWidth = 0, personWidth = 0;
    int lo = 0, span = 0, chromaLo = 0, chromaSpan = 0;
    // The person mask's texels under the points, or a span of 0 where they do not fit a row buffer
    // (a mask far wider than the frame) and the points are sampled one by one.
    int personLo = 0, personSpan = 0;
    bool lumaInOrder = false; // point k reads luma texel lo + k
};

// A chroma row interpolated along x at the points, as the linear sampler's first step does: the
// same for every frame row whose footprint takes that chroma row.
struct ChromaLine {
    int row = -1;
    PointRow at[2];
};

// Below which encoded value every channel of a point leaves a source without light: kept for the
// settings it was found for.
struct DarkCode {
    float bound = -1.0f, threshold = 0.0f, code = -1.0f;
    int transfer = -1;
};

struct PrefilterScratch {
    DarkCode dark[2]; // the glow's and the bright area's
    PointRow person, centreX, value[3], area[3], areaSum[3];
    PointRow planeRow, chromaRow[2], personUpper, personLower;
    ChromaLine lines[2];
    PointRow sum[3], one, chromaT, personT;
    int xs[kMostPoints], chromaA[kPointRow], chromaB[kPointRow], lumaIndex[kPointRow];
    int personA[kPointRow], personB[kPointRow];
    PointColumns columns;
};
PrefilterScratch& prefilterScratch() { return threadScratch<PrefilterScratch>(); }

HWY_INLINE real loadPoints(const PointRow& r, int i) { return real(pv::LoadU(LaneTag(), r.v + i)); }
HWY_INLINE void storePoints(PointRow& r, int i, real v) { pv::StoreU(v.v, LaneTag(), r.v + i); }
// row[index[i + k]] for the lanes' points.
HWY_INLINE real gatherPoints(const float* row, const int* index, int i) {
    const LaneTag d;
    const LaneIntTag di;
    const size_t lanes = hn::Lanes(d);
    real r;
    for (size_t k = 0; k < pv::kParts; ++k)
        r.v.p[k] = hn::GatherIndex(d, row, hn::LoadU(di, index + i + k * lanes));
    return r;
}

// Chroma row `row` interpolated along x at the segment's m points, from the lines kept while the
// frame rows go down: the kept one when it is there, else made in the line not holding row `keep`.
const ChromaLine& chromaLine(PrefilterScratch& s, const Texture& chroma, int row, int chromaLo,
                             int chromaSpan, int m, int keep) {
    for (const ChromaLine& line : s.lines)
        if (line.row == row) return line;
    ChromaLine& line = s.lines[s.lines[0].row == keep ? 1 : 0];
    float* planes[4] = {s.chromaRow[0].v, s.chromaRow[1].v, nullptr, nullptr};
    readPlanes(chroma, chromaLo, row, chromaSpan, planes);
    for (int i = 0; i < m; i += int(laneCount())) {
        const real tx = loadPoints(s.chromaT, i);
        for (int c = 0; c < 2; ++c) {
            const real a0 = gatherPoints(planes[c], s.chromaA, i);
            const real a1 = gatherPoints(planes[c], s.chromaB, i);
            storePoints(line.at[c], i, a0 + (a1 - a0) * tx);
        }
    }
    line.row = row;
    return line;
}

// The largest encoded magnitude whose points give a source that is 0 wherever its luminance stays
// at or below `threshold` (the glow's 0.5, the bright area's start), or -1 where no such bound holds.
// The frame's transfer decodes each channel alone, keeping its sign and growing with its magnitude; so
// no channel of stages 3 and 4 exceeds the decoded magnitude times the exposure, the vignette's
// largest factor and the white balance row's sum of magnitudes, nor the luminance the same with the
// luminance weights. A thousandth of margin covers the rounding of every step.
float darkCode(PrefilterScratch& s, const PipelineUniforms& u, int transfer, float threshold) {
    if (transfer >= kTransferBt2020 && transfer <= kTransferInputLut) return -1.0f;
    float3 rows(0.0f);
    for (int j = 0; j < 3; ++j)
        rows = rows + float3(std::abs(u.whiteBalance.columns[j].x), std::abs(u.whiteBalance.columns[j].y),
                             std::abs(u.whiteBalance.columns[j].z));
    const float vignette =
        u.vignetteAmount == 0.0f ? 1.0f : std::max(1.0f, std::abs(1.0f + u.vignetteAmount));
    const float bound = (0.2126f * rows.x + 0.7152f * rows.y + 0.0722f * rows.z) * std::abs(u.exposureGain) *
                        vignette * 1.001f;
    DarkCode& d = s.dark[threshold == kRecoveryAreaFrom ? 1 : 0];
    if (d.bound == bound && d.threshold == threshold && d.transfer == transfer) return d.code;
    d = DarkCode{bound, threshold, -1.0f, transfer};
    if (!(bound > 0.0f) || !std::isfinite(bound)) return -1.0f;
    const float target = threshold / bound;
    auto decoded = [&](float code) {
        const real c(code);
        storePoints(s.value[0], 0, transferDecode(real3(c, c, c), transfer).x);
        return s.value[0].v[0];
    };
    float below = 0.0f, above = 4.0f;
    if (decoded(above) <= target) return -1.0f; // no frame is that dark; not worth the test
    for (int k = 0; k < 40; ++k) {
        const float middle = 0.5f * (below + above);
        (decoded(middle) <= target ? below : above) = middle;
    }
    d.code = below;
    return below;
}

// Adds each block's points of one point row to its sums, channel by channel: the points `first`,
// `first + step`, ... of each block's `points`, in that order.
void addBlockRows(const PointRow (&values)[3], PointRow (&sums)[3], int n, int points, int first, int step) {
    for (int c = 0; c < 3; ++c) {
        const float* v = values[c].v;
        for (int q = 0; q < n; ++q, v += points) {
            float block = v[first] + v[first + step];
            for (int j = first + 2 * step; j < points; j += step)
                block += v[j];
            sums[c].v[q] += block;
        }
    }
}

// One row segment of a camera prefilter; segments wider than a threadgroup of 256 go to the reference.
void cameraPrefilterRow(const Arguments& a, RowSegment r, PrefilterKind kind,
                        void (*reference)(const Arguments&, const Tile&)) {
    const Texture& out = a.texture(2);
    if (int(r.y) >= out.height() || r.z > 0) return;
    const int begin = int(r.x);
    const int end = std::min(out.width(), int(r.x + r.count));
    if (begin >= end) return;
    const CameraFrameParams& f = a.constant<CameraFrameParams>(1);
    const bool dense = kind == kGlowKind || kind == kGlowAreaKind;
    const int points = dense ? kGlowScale : kGlowScale / kSideFieldStep; // along each side of a block
    const int n = end - begin;
    if (f.inputLutSize > 0.0f || n * points > kMostPoints) {
        tavrilo::gpu::Tile tile{};
        tile.origin = tavrilo::gpu::ThreadPosition{r.x, r.y, r.z};
        tile.size = tavrilo::gpu::Size3{r.count, 1, 1};
        reference(a, tile);
        return;
    }
    const PipelineUniforms& u = a.constant<PipelineUniforms>(0);
    const Texture& luma = a.texture(0);
    const Texture& chroma = a.texture(1);
    const Texture& person = a.texture(3);
    const int w = luma.width();
    const int h = luma.height();
    const int cw = chroma.width();
    const int ch = chroma.height();
    if (w <= 0 || h <= 0) return;
    const float2 size{float(w), float(h)};
    const int first = dense ? 0 : kSideFieldFirst;
    const int step = dense ? 1 : kSideFieldStep;
    const int m = n * points;
    PrefilterScratch& s = prefilterScratch();
    s.lines[0].row = s.lines[1].row = -1;
    const bool area = kind == kGlowAreaKind;
    const float glowDark = dense ? darkCode(s, u, f.transfer, 0.5f) : -1.0f;
    const float areaDark =
        kind == kRecoveryKind || area ? darkCode(s, u, f.transfer, kRecoveryAreaFrom) : -1.0f;
    // With both sources a point gives nothing only below both bounds.
    float dark = kind == kGlowKind ? glowDark : kind == kRecoveryKind ? areaDark : -1.0f;
    if (area && glowDark >= 0.0f && areaDark >= 0.0f) dark = std::min(glowDark, areaDark);
    std::fill(s.sum[0].v, s.sum[0].v + n, 0.0f);
    std::fill(s.sum[1].v, s.sum[1].v + n, 0.0f);
    std::fill(s.sum[2].v, s.sum[2].v + n, 0.0f);
    for (int c = 0; c < 3 && area; ++c)
        std::fill(s.areaSum[c].v, s.areaSum[c].v + n, 0.0f);
    const bool skin = kind == kProtectionKind || kind == kCleanKind || kind == kSkinKind;
    const int pw = skin ? person.width() : 0;
    const int ph = skin ? person.height() : 0;
    PointColumns& columns = s.columns;
    if (columns.kind != int(kind) || columns.begin != begin || columns.end != end || columns.width != w ||
        columns.chromaWidth != cw || columns.personWidth != pw) {
        for (int q = 0, k = 0; q < n; ++q) {
            for (int j = 0; j < points; ++j, ++k) {
                s.xs[k] = glowBlockPixel(begin + q, first + j * step, w);
                s.centreX.v[k] = float(s.xs[k]) + 0.5f;
            }
        }
        const int lo = s.xs[0];
        // The chroma texels the points' bilinear footprints touch.
        const float scaleX = float(cw) / float(w);
        const int chromaLo = std::clamp(int(std::floor((float(lo) + 0.5f) * scaleX - 0.5f)), 0, cw - 1);
        const int chromaHi =
            std::clamp(int(std::floor((float(s.xs[m - 1]) + 0.5f) * scaleX - 0.5f)) + 1, 0, cw - 1);
        // Where along x each point's chroma is interpolated.
        for (int k = 0; k < m; ++k) {
            const float fx = s.centreX.v[k] * scaleX - 0.5f;
            const float x0 = std::floor(fx);
            s.chromaT.v[k] = std::clamp(fx - x0, 0.0f, 1.0f);
            s.chromaA[k] = std::clamp(int(x0), 0, cw - 1) - chromaLo;
            s.chromaB[k] = std::clamp(int(x0) + 1, 0, cw - 1) - chromaLo;
            s.lumaIndex[k] = s.xs[k] - lo;
        }
        // The vectors past the last point read texel 0.
        for (int k = m; k < m + int(laneCount()); ++k)
            s.chromaA[k] = s.chromaB[k] = s.lumaIndex[k] = 0;
        columns = PointColumns{
            int(kind), begin, end, w, cw, pw, lo, s.xs[m - 1] - lo + 1, chromaLo, chromaHi - chromaLo + 1};
        columns.lumaInOrder = true;
        for (int k = 0; k < m; ++k)
            columns.lumaInOrder = columns.lumaInOrder && s.lumaIndex[k] == k;
        if (pw > 0) {
            // Where along x each point's mask is interpolated, with the sampler's arithmetic (the
            // normalised coordinate scaled back up, clamped to the edge), so the values are its own.
            for (int k = 0; k < m; ++k) {
                const float fx = (s.centreX.v[k] / float(w)) * float(pw) - 0.5f;
                const float x0 = std::floor(fx);
                s.personT.v[k] = std::clamp(fx - x0, 0.0f, 1.0f);
                s.personA[k] = std::clamp(int(x0), 0, pw - 1);
                s.personB[k] = std::clamp(int(x0) + 1, 0, pw - 1);
            }
            const int personLo = s.personA[0];
            const int personSpan = s.personB[m - 1] - personLo + 1;
            for (int k = 0; k < m; ++k) {
                s.personA[k] -= personLo;
                s.personB[k] -= personLo;
            }
            for (int k = m; k < m + int(laneCount()); ++k)
                s.personA[k] = s.personB[k] = 0;
            if (personSpan <= kPointRow) {
                columns.personLo = personLo;
                columns.personSpan = personSpan;
            }
        }
    }
    const int lo = columns.lo;
    const int span = columns.span;
    // The protection source takes stages 3 and 4 inside its own maths.
    const float* vignetteX =
        kind != kProtectionKind && vignetteSplits(u) ? vignettePowersAlongX(u, size) : nullptr;
    const int chromaLo = columns.chromaLo;
    const int chromaSpan = columns.chromaSpan;
    for (int row = 0; row < points; ++row) {
        const int y = glowBlockPixel(int(r.y), first + row * step, h);
        bool anyPerson = !skin;
        if (skin && columns.personSpan > 0 && ph > 0) {
            // The two mask rows the points fall between, blended as the linear sampler blends.
            const float fy = ((float(y) + 0.5f) / float(h)) * float(ph) - 0.5f;
            const float py0 = std::floor(fy);
            const int personLo = columns.personLo;
            const int personSpan = columns.personSpan;
            float* personUpper[4] = {nullptr, s.personUpper.v, nullptr, nullptr};
            float* personLower[4] = {nullptr, s.personLower.v, nullptr, nullptr};
            readPlanes(person, personLo, std::clamp(int(py0), 0, ph - 1), personSpan, personUpper);
            readPlanes(person, personLo, std::clamp(int(py0) + 1, 0, ph - 1), personSpan, personLower);
            // A blend of zeros is zero: rows without a person need no blend.
            for (int k = 0; k < personSpan && !anyPerson; ++k)
                anyPerson = s.personUpper.v[k] > 0.0f || s.personLower.v[k] > 0.0f;
            if (anyPerson) {
                anyPerson = false;
                const real personRowWeight(std::clamp(fy - py0, 0.0f, 1.0f));
                for (int i = 0; i < m; i += int(laneCount())) {
                    const real tx = loadPoints(s.personT, i);
                    const real a0 = gatherPoints(s.personUpper.v, s.personA, i);
                    const real a1 = gatherPoints(s.personUpper.v, s.personB, i);
                    const real b0 = gatherPoints(s.personLower.v, s.personA, i);
                    const real b1 = gatherPoints(s.personLower.v, s.personB, i);
                    const real top = a0 + (a1 - a0) * tx;
                    const real bottom = b0 + (b1 - b0) * tx;
                    storePoints(s.person, i, top + (bottom - top) * personRowWeight);
                }
                for (int k = 0; k < m; ++k)
                    anyPerson = anyPerson || s.person.v[k] > 0.0f;
            }
        } else if (skin) {
            for (int k = 0; k < m; ++k) {
                s.person.v[k] = person.sample(kLinear, float2(s.centreX.v[k], float(y) + 0.5f) / size).y;
                anyPerson = anyPerson || s.person.v[k] > 0.0f;
            }
        }
        // Without a person in the row there is no skin and nothing to add.
        if (!anyPerson) continue;
        float* lumaRow[4] = {s.planeRow.v, nullptr, nullptr, nullptr};
        readPlanes(luma, lo, y, span, lumaRow);
        const float fy = ((float(y) + 0.5f) / float(h)) * float(ch) - 0.5f;
        const float y0 = std::floor(fy);
        const float ty = std::clamp(fy - y0, 0.0f, 1.0f);
        const ChromaLine& upper = chromaLine(s, chroma, std::clamp(int(y0), 0, ch - 1), chromaLo, chromaSpan,
                                             m, std::clamp(int(y0) + 1, 0, ch - 1));
        const ChromaLine& lower =
            chromaLine(s, chroma, std::clamp(int(y0) + 1, 0, ch - 1), chromaLo, chromaSpan, m, upper.row);
        const real centreY(float(y) + 0.5f);
        const VignetteRow rowVignette =
            vignetteX ? vignetteRow(u, size, float(y) + 0.5f) : VignetteRow{real(0.0f), 0.0f};
        const real rowWeight(ty);
        const bool lumaInOrder = columns.lumaInOrder;
        // The bright area takes its points from every other row: on the rest only the glow source is
        // made, and only its own bound decides which points give nothing.
        const bool areaRow = area && row % kSideFieldStep == kSideFieldFirst;
        const float rowDark = area && !areaRow ? glowDark : dark;
        const real darkest(rowDark);
        for (int i = 0; i < m; i += int(laneCount())) {
            // Points off the person are no skin (0, as the reference gives them) and need no decoding.
            if (skin && allLanes(loadPoints(s.person, i) <= 0.0f)) {
                for (PointRow& value : s.value)
                    storePoints(value, i, real(0.0f));
                continue;
            }
            // The points' luma and their chroma, interpolated between the two chroma rows.
            const real lumaCode =
                lumaInOrder ? loadPoints(s.planeRow, i) : gatherPoints(s.planeRow.v, s.lumaIndex, i);
            real chromaCode[2];
            for (int c = 0; c < 2; ++c) {
                const real top = loadPoints(upper.at[c], i);
                const real bottom = loadPoints(lower.at[c], i);
                chromaCode[c] = top + (bottom - top) * rowWeight;
            }
            const real3 codes(lumaCode, chromaCode[0], chromaCode[1]);
            const real3 encoded = ycbcrToRgb(ycbcrExpand(codes, f.ycbcrRange), f.kr, f.kb);
            // Points too dark to give any light give 0, as the maths would; they need no decoding.
            if (rowDark >= 0.0f &&
                allLanes(max(max(abs(encoded.x), abs(encoded.y)), abs(encoded.z)) <= darkest)) {
                for (PointRow& value : s.value)
                    storePoints(value, i, real(0.0f));
                for (int c = 0; c < 3 && areaRow; ++c)
                    storePoints(s.area[c], i, real(0.0f));
                continue;
            }
            const real3 linear = transferDecode(encoded, f.transfer);
            const real2 centre(loadPoints(s.centreX, i), centreY);
            real3 value;
            if (kind == kProtectionKind) {
                value = real3(protectionSource(linear, centre, size, loadPoints(s.person, i), u));
            } else {
                real3 staged;
                if (vignetteX) {
                    const real powerX = lumaInOrder ? real(pv::LoadU(LaneTag(), vignetteX + lo + i))
                                                    : gatherPoints(vignetteX + lo, s.lumaIndex, i);
                    staged = stagesThreeFourSplit(linear, centre, size, powerX, rowVignette, u);
                } else {
                    staged = stagesThreeFour(linear, centre, size, u);
                }
                if (kind == kGlowKind || area) value = glowSource(staged);
                if (areaRow) {
                    const real3 bright = recoverySource(staged);
                    storePoints(s.area[0], i, bright.x);
                    storePoints(s.area[1], i, bright.y);
                    storePoints(s.area[2], i, bright.z);
                }
                if (kind == kRecoveryKind) value = recoverySource(staged);
                if (kind == kCleanKind || kind == kSkinKind)
                    value = cleanSource(staged, loadPoints(s.person, i), u);
            }
            storePoints(s.value[0], i, value.x);
            storePoints(s.value[1], i, value.y);
            storePoints(s.value[2], i, value.z);
        }
        addBlockRows(s.value, s.sum, n, points, 0, 1);
        // The bright area's points are the side fields' offsets of the block, added in their order.
        if (areaRow) addBlockRows(s.area, s.areaSum, n, points, kSideFieldFirst, kSideFieldStep);
    }
    const float share = 1.0f / float(points * points);
    for (int c = 0; c < 3; ++c)
        for (int q = 0; q < n; ++q)
            s.sum[c].v[q] *= share;
    std::fill(s.one.v, s.one.v + n, 1.0f);
    const float* planes[4] = {s.sum[0].v, s.sum[1].v, s.sum[2].v, s.one.v};
    out.writeRow(begin, int(r.y), n, planes);
    if (kind == kSkinKind) {
        const float* weight[4] = {s.sum[2].v, s.sum[2].v, s.sum[2].v, s.one.v};
        a.texture(4).writeRow(begin, int(r.y), n, weight);
    }
    if (area) {
        const int side = kGlowScale / kSideFieldStep;
        const float areaShare = 1.0f / float(side * side);
        for (int c = 0; c < 3; ++c)
            for (int q = 0; q < n; ++q)
                s.areaSum[c].v[q] *= areaShare;
        const float* bright[4] = {s.areaSum[0].v, s.areaSum[1].v, s.areaSum[2].v, s.one.v};
        a.texture(4).writeRow(begin, int(r.y), n, bright);
    }
}

void glowRow(const Arguments& a, RowSegment r) {
    cameraPrefilterRow(a, r, kGlowKind, &scalar::glowPrefilterCamera);
}
void protectionRow(const Arguments& a, RowSegment r) {
    cameraPrefilterRow(a, r, kProtectionKind, &scalar::protectionPrefilterCamera);
}
void cleanRow(const Arguments& a, RowSegment r) {
    cameraPrefilterRow(a, r, kCleanKind, &scalar::cleanPrefilterCamera);
}
void recoveryRow(const Arguments& a, RowSegment r) {
    cameraPrefilterRow(a, r, kRecoveryKind, &scalar::recoveryPrefilterCamera);
}
void skinRow(const Arguments& a, RowSegment r) {
    cameraPrefilterRow(a, r, kSkinKind, &scalar::skinPrefilterCamera);
}
void glowAreaRow(const Arguments& a, RowSegment r) {
    cameraPrefilterRow(a, r, kGlowAreaKind, &scalar::glowRecoveryPrefilterCamera);
}

void GlowPrefilterCamera(const Arguments& a, const Tile& t) { tavrilo::gpu::perRow<&glowRow>(a, t); }
void ProtectionPrefilterCamera(const Arguments& a, const Tile& t) {
    tavrilo::gpu::perRow<&protectionRow>(a, t);
}
void CleanPrefilterCamera(const Arguments& a, const Tile& t) { tavrilo::gpu::perRow<&cleanRow>(a, t); }
void RecoveryPrefilterCamera(const Arguments& a, const Tile& t) { tavrilo::gpu::perRow<&recoveryRow>(a, t); }
void SkinPrefilterCamera(const Arguments& a, const Tile& t) { tavrilo::gpu::perRow<&skinRow>(a, t); }
void GlowRecoveryPrefilterCamera(const Arguments& a, const Tile& t) {
    tavrilo::gpu::perRow<&glowAreaRow>(a, t);
}

// ---- the chroma blur of noise reduction ----

struct BlurScratch {
    PointRow chroma[10]; // five rows of (Cb, Cr), two texels of margin on each side
    PointRow luma[2], range, out[2], zero, one;
};
BlurScratch& blurScratch() { return threadScratch<BlurScratch>(); }

// A bilateral 5x5 blur of the new temporal chroma; its range follows the noise of the brightness bin
// of the pixel's 2x2 luma block.
void chromaBlurRow(const Arguments& a, RowSegment r) {
    const Texture& chroma = a.texture(0);
    const Texture& luma = a.texture(1);
    const Texture& out = a.texture(2);
    if (int(r.y) >= out.height() || r.z > 0) return;
    const int x0 = int(r.x);
    const int n = std::min(out.width(), int(r.x + r.count)) - x0;
    if (n <= 0) return;
    if (n + 4 > kPointRow - 64 || 2 * n > kPointRow - 64) {
        tavrilo::gpu::Tile tile{};
        tile.origin = tavrilo::gpu::ThreadPosition{r.x, r.y, r.z};
        tile.size = tavrilo::gpu::Size3{r.count, 1, 1};
        scalar::denoiseChromaBlur(a, tile);
        return;
    }
    const DenoiseUniforms& u = a.constant<DenoiseUniforms>(0);
    const int y = int(r.y);
    BlurScratch& s = blurScratch();
    for (int row = 0; row < 5; ++row) {
        float* planes[4] = {s.chroma[2 * row].v, s.chroma[2 * row + 1].v, nullptr, nullptr};
        chroma.readRow(x0 - 2, y - 2 + row, n + 4, planes);
    }
    for (int row = 0; row < 2; ++row) {
        float* planes[4] = {s.luma[row].v, nullptr, nullptr, nullptr};
        luma.readRow(2 * x0, 2 * y + row, 2 * n, planes);
    }
    for (int i = 0; i < n; ++i) {
        const float block =
            s.luma[0].v[2 * i] + s.luma[0].v[2 * i + 1] + s.luma[1].v[2 * i] + s.luma[1].v[2 * i + 1];
        s.range.v[i] = u.sigmaChroma[denoiseBin(block / 4.0f)];
    }
    for (int i = 0; i < n; i += int(laneCount())) {
        const real2 centre(loadPoints(s.chroma[4], i + 2), loadPoints(s.chroma[5], i + 2));
        // bilateralWeight with its division taken out of the 25 taps. Far colours weigh at least 2^-100
        // instead of a subnormal number, which would cost the processor a slow path and changes no
        // sum visibly (the centre alone weighs 1).
        const real range = 2.0f * loadPoints(s.range, i);
        const real exponent = -1.44269504f / (2.0f * range * range);
        real2 sum(0.0f);
        real weights(0.0f);
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const real2 v(loadPoints(s.chroma[2 * (dy + 2)], i + 2 + dx),
                              loadPoints(s.chroma[2 * (dy + 2) + 1], i + 2 + dx));
                const real2 d = v - centre;
                const real w = (kBilateralSpatial[dx < 0 ? -dx : dx] * kBilateralSpatial[dy < 0 ? -dy : dy]) *
                               exp2(max((d.x * d.x + d.y * d.y) * exponent, real(-100.0f)));
                sum = sum + v * w;
                weights += w;
            }
        }
        const real2 blurred = bilateralResult(centre, sum, weights, u.bilateralMix);
        storePoints(s.out[0], i, blurred.x);
        storePoints(s.out[1], i, blurred.y);
    }
    std::fill(s.zero.v, s.zero.v + n, 0.0f);
    std::fill(s.one.v, s.one.v + n, 1.0f);
    const float* planes[4] = {s.out[0].v, s.out[1].v, s.zero.v, s.one.v};
    out.writeRow(x0, y, n, planes);
}

void DenoiseChromaBlur(const Arguments& a, const Tile& t) { tavrilo::gpu::perRow<&chromaBlurRow>(a, t); }

#endif

// ---- column sums of frame differences ----

// Per column j of `rows` rows: sums[j] the differences now - before, magnitudes[j] their magnitudes,
// and block[j], when asked for, the previous values of rows 1 and 2. Added row by row from zero, as
// the reference adds them, so every instruction set gives the same sums.
void DenoiseColumns(const float* const now[5], const float* const before[5], int rows, int width, float* sums,
                    float* magnitudes, float* block) {
    const hn::ScalableTag<float> d;
    const int step = int(hn::Lanes(d));
    int j = 0;
    for (; j + step <= width; j += step) {
        auto sum = hn::Zero(d);
        auto magnitude = hn::Zero(d);
        for (int r = 0; r < rows; ++r) {
            const auto difference = hn::Sub(hn::LoadU(d, now[r] + j), hn::LoadU(d, before[r] + j));
            sum = hn::Add(sum, difference);
            magnitude = hn::Add(magnitude, hn::Abs(difference));
        }
        hn::StoreU(sum, d, sums + j);
        hn::StoreU(magnitude, d, magnitudes + j);
        if (block)
            hn::StoreU(
                hn::Add(hn::Add(hn::Zero(d), hn::LoadU(d, before[1] + j)), hn::LoadU(d, before[2] + j)), d,
                block + j);
    }
    for (; j < width; ++j) {
        float sum = 0.0f, magnitude = 0.0f;
        for (int r = 0; r < rows; ++r) {
            const float difference = now[r][j] - before[r][j];
            sum += difference;
            magnitude += std::abs(difference);
        }
        sums[j] = sum;
        magnitudes[j] = magnitude;
        if (block) block[j] = (0.0f + before[1][j]) + before[2][j];
    }
}

// The same for the two chroma channels over five rows: the mean of the two magnitudes.
void DenoiseChromaColumns(const float* const nowR[5], const float* const nowG[5],
                          const float* const beforeR[5], const float* const beforeG[5], int width,
                          float* sumsR, float* sumsG, float* magnitudes) {
    const hn::ScalableTag<float> d;
    const int step = int(hn::Lanes(d));
    const auto half = hn::Set(d, 0.5f);
    int j = 0;
    for (; j + step <= width; j += step) {
        auto sumR = hn::Zero(d);
        auto sumG = hn::Zero(d);
        auto magnitude = hn::Zero(d);
        for (int r = 0; r < 5; ++r) {
            const auto dr = hn::Sub(hn::LoadU(d, nowR[r] + j), hn::LoadU(d, beforeR[r] + j));
            const auto dg = hn::Sub(hn::LoadU(d, nowG[r] + j), hn::LoadU(d, beforeG[r] + j));
            sumR = hn::Add(sumR, dr);
            sumG = hn::Add(sumG, dg);
            magnitude = hn::Add(magnitude, hn::Mul(half, hn::Add(hn::Abs(dr), hn::Abs(dg))));
        }
        hn::StoreU(sumR, d, sumsR + j);
        hn::StoreU(sumG, d, sumsG + j);
        hn::StoreU(magnitude, d, magnitudes + j);
    }
    for (; j < width; ++j) {
        float sumR = 0.0f, sumG = 0.0f, magnitude = 0.0f;
        for (int r = 0; r < 5; ++r) {
            const float dr = nowR[r][j] - beforeR[r][j];
            const float dg = nowG[r][j] - beforeG[r][j];
            sumR += dr;
            sumG += dg;
            magnitude += 0.5f * (std::abs(dr) + std::abs(dg));
        }
        sumsR[j] = sumR;
        sumsG[j] = sumG;
        magnitudes[j] = magnitude;
    }
}

// ---- temporal noise reduction of luma, one row ----

// The local counters of the temporal and spatial histograms a vector of pixels adds to, found as
// denoiseBucket and denoiseSpatialBucket find them.
template <class D, class VI, class V>
HWY_INLINE void storeCounters(D d, VI bin, V meanAbs, V spread, std::int32_t* temporal,
                              std::int32_t* spatial) {
    const hn::RebindToSigned<D> di;
    const auto zero = hn::Zero(d);
    const auto last = hn::Set(d, 63.0f);
    const auto row = hn::ShiftLeft<6>(bin);
    const auto t = hn::ConvertTo(di, hn::Min(hn::Max(hn::Mul(meanAbs, hn::Set(d, 1020.0f)), zero), last));
    const auto s = hn::ConvertTo(di, hn::Min(hn::Max(hn::Mul(spread, hn::Set(d, 4080.0f)), zero), last));
    hn::StoreU(hn::Add(row, t), di, temporal);
    hn::StoreU(hn::Add(hn::Add(row, hn::Set(di, qls::kLocalHistogram)), s), di, spatial);
}

#if HWY_TARGET == HWY_SCALAR || HWY_TARGET == HWY_EMU128

void DenoiseLumaRow(const float* sums, const float* magnitudes, const float* const now[3],
                    const float* before, const float* sigmaTable, float keepMax, int n, float* out,
                    std::int32_t* temporal, std::int32_t* spatial) {
    scalar::denoiseLumaRow(sums, magnitudes, now, before, sigmaTable, keepMax, n, out, temporal, spatial);
}

void DenoiseChromaRow(const ChromaDenoiseRow& r) { scalar::denoiseChromaRow(r); }

#else

HWY_INLINE real loadReal(const float* p) { return real(pv::LoadU(LaneTag(), p)); }
HWY_INLINE void storeReal(real v, float* p) { pv::StoreU(v.v, LaneTag(), p); }

// The brightness bin of each lane's value, as denoiseBin finds it, and the sigma of that bin.
HWY_INLINE LaneInt denoiseBins(real value, const float* sigmaTable, real& sigma) {
    const LaneTag d;
    const LaneIntTag di;
    LaneInt bin;
    for (std::size_t k = 0; k < pv::kParts; ++k) {
        bin.p[k] = hn::ConvertTo(
            di, hn::Min(hn::Max(hn::Mul(value.v.p[k], hn::Set(d, 8.0f)), hn::Zero(d)), hn::Set(d, 7.0f)));
        sigma.v.p[k] = hn::GatherIndex(d, sigmaTable, bin.p[k]);
    }
    return bin;
}

// storeCounters for every vector of the lanes' pixels.
HWY_INLINE void storeCounters(LaneInt bin, real meanAbs, real spread, std::int32_t* temporal,
                              std::int32_t* spatial) {
    const LaneTag d;
    const std::size_t lanes = hn::Lanes(d);
    for (std::size_t k = 0; k < pv::kParts; ++k)
        storeCounters(d, bin.p[k], meanAbs.v.p[k], spread.v.p[k], temporal + k * lanes, spatial + k * lanes);
}

// The new luma of pixels [0, n) of a row from the column sums of the 5x5 differences (sums[0..n+3],
// magnitudes likewise, column j standing for pixel j - 2), the pixel now and before; also the
// quantities the statistics count: the mean magnitude and the distance from the 8 neighbours' mean.
// The reference's sums in the reference's order, as many pixels at a time as the vectors hold.
void DenoiseLumaRow(const float* sums, const float* magnitudes, const float* const now[3],
                    const float* before, const float* sigmaTable, float keepMax, int n, float* out,
                    std::int32_t* temporal, std::int32_t* spatial) {
    const int step = int(laneCount());
    int i = 0;
    for (; i + step <= n; i += step) {
        real sum = loadReal(sums + i);
        real sumAbs = loadReal(magnitudes + i);
        for (int k = 1; k < 5; ++k) {
            sum += loadReal(sums + i + k);
            sumAbs += loadReal(magnitudes + i + k);
        }
        const real here = loadReal(now[1] + i + 2);
        const real was = loadReal(before + i + 2);
        real sigma;
        const LaneInt bin = denoiseBins(was, sigmaTable, sigma);
        const real meanAbs = sumAbs / 25.0f;
        const real keep = denoiseKeep(denoiseMotion(sum / 25.0f, meanAbs, sigma), keepMax);
        storeReal(denoiseTemporal(here, was, keep), out + i);
        real around = loadReal(now[1] + i + 1) + loadReal(now[1] + i + 3);
        for (int r = 0; r < 3; r += 2)
            for (int k = 1; k <= 3; ++k)
                around += loadReal(now[r] + i + k);
        storeCounters(bin, meanAbs, denoiseSpread(here, around), temporal + i, spatial + i);
    }
    if (i == n) return;
    // The last few pixels through the reference, every input moved along to them.
    const float* const rest[3] = {now[0] + i, now[1] + i, now[2] + i};
    scalar::denoiseLumaRow(sums + i, magnitudes + i, rest, before + i, sigmaTable, keepMax, n - i, out + i,
                           temporal + i, spatial + i);
}

// ---- temporal noise reduction of chroma, one row ----

// The reference's sums in the reference's order, as many pixels at a time as the vectors hold; the
// luma columns of pixel i are 2i .. 2i + 3, split into even and odd ones.
void DenoiseChromaRow(const ChromaDenoiseRow& r) {
    const LaneTag d;
    const std::size_t lanes = hn::Lanes(d);
    const int step = int(laneCount());
    // Of each lane's luma columns 2i .. 2i + 3: all four, or the middle two.
    auto lumaColumns = [&](const float* p, bool middle) {
        real sum;
        for (std::size_t k = 0; k < pv::kParts; ++k) {
            hn::Vec<LaneTag> e0, o0, e1, o1;
            hn::LoadInterleaved2(d, p + 2 * k * lanes, e0, o0);
            hn::LoadInterleaved2(d, p + 2 * k * lanes + 2, e1, o1);
            sum.v.p[k] = middle ? hn::Add(o0, e1) : hn::Add(hn::Add(hn::Add(e0, o0), e1), o1);
        }
        return sum;
    };
    auto around = [&](const float* const rows[3], int i) {
        real sum = loadReal(rows[0] + i + 1) + loadReal(rows[0] + i + 2) + loadReal(rows[0] + i + 3);
        sum = sum + (loadReal(rows[1] + i + 1) + loadReal(rows[1] + i + 3));
        return sum + (loadReal(rows[2] + i + 1) + loadReal(rows[2] + i + 2) + loadReal(rows[2] + i + 3));
    };
    int i = 0;
    for (; i + step <= r.n; i += step) {
        real sumR = loadReal(r.sumR + i);
        real sumG = loadReal(r.sumG + i);
        real sumAbs = loadReal(r.magnitude + i);
        for (int k = 1; k < 5; ++k) {
            sumR += loadReal(r.sumR + i + k);
            sumG += loadReal(r.sumG + i + k);
            sumAbs += loadReal(r.magnitude + i + k);
        }
        const int j = 2 * i;
        const real lumaSum = lumaColumns(r.lumaSum + j, false);
        const real lumaSumAbs = lumaColumns(r.lumaMagnitude + j, false);
        real sigmaChroma;
        const LaneInt bin =
            denoiseBins(lumaColumns(r.lumaBlock + j, true) / 4.0f, r.sigmaChroma, sigmaChroma);
        real sigmaLuma;
        for (std::size_t k = 0; k < pv::kParts; ++k)
            sigmaLuma.v.p[k] = hn::GatherIndex(d, r.sigmaLuma, bin.p[k]);
        const real meanAbs = sumAbs / 25.0f;
        const real motion = chromaMotion(sumR / 25.0f, sumG / 25.0f, meanAbs, sigmaChroma, lumaSum / 16.0f,
                                         lumaSumAbs / 16.0f, sigmaLuma);
        const real keep = denoiseKeep(motion, r.keepMax);
        const real hereR = loadReal(r.nowR[1] + i + 2);
        const real hereG = loadReal(r.nowG[1] + i + 2);
        storeReal(denoiseTemporal(hereR, loadReal(r.beforeR + i + 2), keep), r.outR + i);
        storeReal(denoiseTemporal(hereG, loadReal(r.beforeG + i + 2), keep), r.outG + i);
        const real spreadR = denoiseSpread(hereR, around(r.nowR, i));
        const real spreadG = denoiseSpread(hereG, around(r.nowG, i));
        storeCounters(bin, meanAbs, 0.5f * (spreadR + spreadG), r.temporal + i, r.spatial + i);
    }
    if (i == r.n) return;
    // The last few pixels through the reference, every input moved along to them.
    ChromaDenoiseRow rest = r;
    rest.sumR += i;
    rest.sumG += i;
    rest.magnitude += i;
    rest.lumaSum += 2 * i;
    rest.lumaMagnitude += 2 * i;
    rest.lumaBlock += 2 * i;
    for (int k = 0; k < 3; ++k) {
        rest.nowR[k] += i;
        rest.nowG[k] += i;
    }
    rest.beforeR += i;
    rest.beforeG += i;
    rest.n = r.n - i;
    rest.outR += i;
    rest.outG += i;
    rest.temporal += i;
    rest.spatial += i;
    scalar::denoiseChromaRow(rest);
}

#endif

} // namespace qlet::kernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

namespace qlet::kernels {

HWY_EXPORT(BlurTaps);
HWY_EXPORT(BlurAverage);
HWY_EXPORT(GlowPrefilterCamera);
HWY_EXPORT(ProtectionPrefilterCamera);
HWY_EXPORT(CleanPrefilterCamera);
HWY_EXPORT(RecoveryPrefilterCamera);
HWY_EXPORT(SkinPrefilterCamera);
HWY_EXPORT(GlowRecoveryPrefilterCamera);
HWY_EXPORT(DenoiseChromaBlur);
HWY_EXPORT(DenoiseLumaRow);
HWY_EXPORT(DenoiseChromaRow);
HWY_EXPORT(DenoiseColumns);
HWY_EXPORT(DenoiseChromaColumns);

namespace lanes {
using tavrilo::gpu::Arguments;
using tavrilo::gpu::Tile;
void glowPrefilterCamera(const Arguments& a, const Tile& t) {
    HWY_DYNAMIC_DISPATCH(GlowPrefilterCamera)(a, t);
}
void protectionPrefilterCamera(const Arguments& a, const Tile& t) {
    HWY_DYNAMIC_DISPATCH(ProtectionPrefilterCamera)(a, t);
}
void cleanPrefilterCamera(const Arguments& a, const Tile& t) {
    HWY_DYNAMIC_DISPATCH(CleanPrefilterCamera)(a, t);
}
void recoveryPrefilterCamera(const Arguments& a, const Tile& t) {
    HWY_DYNAMIC_DISPATCH(RecoveryPrefilterCamera)(a, t);
}
void skinPrefilterCamera(const Arguments& a, const Tile& t) {
    HWY_DYNAMIC_DISPATCH(SkinPrefilterCamera)(a, t);
}
void glowRecoveryPrefilterCamera(const Arguments& a, const Tile& t) {
    HWY_DYNAMIC_DISPATCH(GlowRecoveryPrefilterCamera)(a, t);
}
void denoiseChromaBlur(const Arguments& a, const Tile& t) { HWY_DYNAMIC_DISPATCH(DenoiseChromaBlur)(a, t); }
void denoiseLumaRow(const float* sums, const float* magnitudes, const float* const now[3],
                    const float* before, const float* sigmaTable, float keepMax, int n, float* out,
                    std::int32_t* temporal, std::int32_t* spatial) {
    HWY_DYNAMIC_DISPATCH(DenoiseLumaRow)
    (sums, magnitudes, now, before, sigmaTable, keepMax, n, out, temporal, spatial);
}

void denoiseChromaRow(const ChromaDenoiseRow& r) { HWY_DYNAMIC_DISPATCH(DenoiseChromaRow)(r); }
void denoiseColumns(const float* const now[5], const float* const before[5], int rows, int width, float* sums,
                    float* magnitudes, float* block) {
    HWY_DYNAMIC_DISPATCH(DenoiseColumns)(now, before, rows, width, sums, magnitudes, block);
}
void denoiseChromaColumns(const float* const nowR[5], const float* const nowG[5],
                          const float* const beforeR[5], const float* const beforeG[5], int width,
                          float* sumsR, float* sumsG, float* magnitudes) {
    HWY_DYNAMIC_DISPATCH(DenoiseChromaColumns)(nowR, nowG, beforeR, beforeG, width, sumsR, sumsG, magnitudes);
}

void blurTaps(float* out, const float* centre, const float* const* left, const float* const* right,
              const float* w, int radius, std::size_t count) {
    HWY_DYNAMIC_DISPATCH(BlurTaps)(out, centre, left, right, w, radius, count);
}
void blurAverage(float* out, const float* other, std::size_t count) {
    HWY_DYNAMIC_DISPATCH(BlurAverage)(out, other, count);
}
} // namespace lanes

} // namespace qlet::kernels

#endif // HWY_ONCE
