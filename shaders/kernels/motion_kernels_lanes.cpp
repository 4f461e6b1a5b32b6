// The motion blur in SIMD lanes, compiled once per instruction set and chosen at run time. A block of
// the picture whose flow moves as one (a pan, a moving hand's palm) shares its samples' whole texels
// and fractions, so its rows are filtered from texels converted once per tile and loaded along rows;
// elsewhere a run of pixels takes its motion from the flow and gathers the picture's texels lane by
// lane; a block moving along one axis takes its box along the rows from running sums of its blocks
// side by side, down the columns from the columns' sums. All use the shared maths of qls_motion, in the order
// and with the operations of the reference, so the sums have its bits. A tile whose pixels are all still is
// copied. The check that a flow explains its frame pair sums its residuals here too, a vector of flow texels
// at a time, and the blocks' shared motions are worked out from a vector of the flow's columns at a time.
// A machine without SSE4 runs the reference.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "shaders/kernels/motion_kernels_lanes.cpp"
#define QLS_LANES 1
#include <hwy/foreach_target.h> // must come before highway.h

#include <hwy/highway.h>

#include "shaders/kernels/motion_kernels.h"

#include "qls_lanes.h"
#include "qls_motion.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>

HWY_BEFORE_NAMESPACE();
namespace qlet::kernels::HWY_NAMESPACE {

using qlet::kernels::BlockMotion;
using qlet::kernels::BoxEnds;
using qlet::kernels::boxEnds;
using qlet::kernels::motionBlockPixels;
using tavrilo::gpu::Arguments;
using tavrilo::gpu::Tile;
using tavrilo::gpu::cpu::Texture;

#if HWY_TARGET == HWY_SCALAR || HWY_TARGET == HWY_EMU128

void MotionBlur(const Arguments& a, const Tile& t) { scalar::motionBlur(a, t); }

bool MotionLumaRow(const std::uint16_t*, int, float*) { return false; }

int MotionAddFours(const float*, int, float*) { return 0; }

bool MotionLumaResiduals(const float*, const float*, int, int, int, const float*, std::size_t, int, int,
                         float, std::uint32_t*) {
    return false;
}

MotionResiduals MotionResidualsOf(const float* now, const float* before, const float* motion, int width,
                                  int height) {
    return scalar::motionResiduals(now, before, motion, width, height);
}

void MotionSweepsOf(const float* motion, int count, int y, float from, float to, MotionSweeps& sweeps) {
    scalar::motionSweeps(motion, count, y, from, to, sweeps);
}

void MotionFlowBytes(const float* lumas, std::size_t count, std::uint8_t* bytes) {
    scalar::motionFlowBytes(lumas, count, bytes);
}

bool MotionCarryRowOf(const MotionCarryRow& r) {
    scalar::motionCarryRow(r);
    return false;
}

void MotionBlockTableOf(const float* fields, int width, int height, std::vector<BlockMotion>& blocks) {
    qlet::kernels::motionBlockTable(fields, width, height, blocks);
}

#else

namespace hn = hwy::HWY_NAMESPACE;
namespace pv = qls::HWY_NAMESPACE::pv;
using qls::HWY_NAMESPACE::LaneInt;
using qls::HWY_NAMESPACE::LaneIntTag;
using qls::HWY_NAMESPACE::LaneTag;
using qls::HWY_NAMESPACE::real;
using LaneVec = qls::HWY_NAMESPACE::LaneVec;

// A texture level's texels, as a base and a row length in texels.
template <class T> struct Texels {
    const T* base;
    int rowTexels;
    int width, height;
};

template <class T> Texels<T> texelsOf(const Texture& texture, std::size_t texelBytes) {
    const tavrilo::gpu::cpu::TextureLevel& level = texture.level(0);
    return {reinterpret_cast<const T*>(level.data), int(level.rowBytes / texelBytes), level.width,
            level.height};
}

// first, first + 1, ... in the lanes. Highway's Iota from a number known only at run time goes through
// memory, its lanes stored one by one and loaded as a vector, which stalls the loads after it; from 0
// it is a constant.
template <class D> HWY_INLINE hn::Vec<D> countFrom(D d, hn::TFromD<D> first) {
    return hn::Add(hn::Iota(d, 0), hn::Set(d, first));
}
HWY_INLINE LaneInt countFrom(int first) {
    const LaneIntTag di;
    return pv::Add(pv::Iota(di, 0), pv::Set(di, first));
}

// The float at index i of each lane.
HWY_INLINE real gather(const float* base, LaneInt index) {
    const LaneTag d;
    return real(LaneVec{{hn::GatherIndex(d, base, index.p[0]), hn::GatherIndex(d, base, index.p[1])}});
}

// Half-float codes (in the low 16 bits of each lane, the rest zero) as floats, exactly.
#if HWY_TARGET <= HWY_AVX2
// The processor's own conversion (F16C): a tenth of the instructions of the one written out.
HWY_INLINE hn::Vec<LaneTag> halfToFloat(hn::Vec<qls::HWY_NAMESPACE::LaneUintTag> code) {
    const LaneTag df;
    const hn::Rebind<std::uint16_t, LaneTag> d16;
    const hn::Rebind<hwy::float16_t, LaneTag> dh;
    return hn::PromoteTo(df, hn::BitCast(dh, hn::DemoteTo(d16, hn::BitCast(LaneIntTag(), code))));
}
#else
// The magnitude moved into a float's place and scaled by 2^112 (subnormals included), infinities and NaN
// given a full exponent.
HWY_INLINE hn::Vec<LaneTag> halfToFloat(hn::Vec<qls::HWY_NAMESPACE::LaneUintTag> code) {
    const LaneTag df;
    const qls::HWY_NAMESPACE::LaneUintTag du;
    const LaneIntTag di;
    const auto magnitude = hn::And(code, hn::Set(du, 0x7FFFu));
    const auto shifted = hn::ShiftLeft<13>(magnitude);
    const auto finite = hn::Mul(hn::BitCast(df, shifted), hn::Set(df, 5.192296858534828e33f)); // 2^112
    const auto special = hn::BitCast(df, hn::Or(shifted, hn::Set(du, 0x7F800000u)));
    const auto isSpecial = hn::RebindMask(df, hn::Gt(hn::BitCast(di, magnitude), hn::Set(di, 0x7BFF)));
    const auto value = hn::IfThenElse(isSpecial, special, finite);
    const auto sign = hn::ShiftLeft<16>(hn::And(code, hn::Set(du, 0x8000u)));
    return hn::BitCast(df, hn::Or(hn::BitCast(du, value), sign));
}

#endif

// Runs convert(i) on a row's `count` texels n at a time, the last vector ending with the row (doing
// some texels again), and says whether the row is done: a row shorter than one vector (not empty) is
// left to the caller.
template <class Convert> bool byWholeVectors(int count, int n, const Convert& convert) {
    if (count < n) return count == 0;
    int i = 0;
    for (; i + n <= count; i += n)
        convert(i);
    if (i < count) convert(count - n);
    return true;
}

// Row y's texels [x, x + count) of an RGBA16Float picture into four planes, or the output's row from
// them: the processor's own conversions where it has them (the reference's values; a NaN written is
// the one quiet NaN of the reference's conversion), else through the texture's format.
void readPictureRow(const Texture& picture, int x, int y, int count, float* const planes[4]) {
#if HWY_TARGET <= HWY_AVX2
    if (picture.pixelFormat() == tavrilo::gpu::PixelFormat::rgba16Float) {
        const LaneTag df;
        const hn::Rebind<std::uint16_t, LaneTag> d16;
        const hn::Rebind<hwy::float16_t, LaneTag> dh;
        const tavrilo::gpu::cpu::TextureLevel& level = picture.level(0);
        const auto* codes =
            reinterpret_cast<const std::uint16_t*>(level.data + std::size_t(y) * level.rowBytes) +
            4 * std::size_t(x);
        const int n = int(hn::Lanes(df));
        const auto convert = [&](int i) {
            hn::Vec<decltype(d16)> c[4];
            hn::LoadInterleaved4(d16, codes + 4 * i, c[0], c[1], c[2], c[3]);
            for (int k = 0; k < 4; ++k)
                hn::StoreU(hn::PromoteTo(df, hn::BitCast(dh, c[k])), df, planes[k] + i);
        };
        if (byWholeVectors(count, n, convert)) return;
    }
#endif
    picture.readRow(x, y, count, planes);
}

void writeOutputRow(const Texture& output, int x, int y, int count, const float* const planes[4]) {
#if HWY_TARGET <= HWY_AVX2
    if (output.pixelFormat() == tavrilo::gpu::PixelFormat::rgba16Float) {
        const LaneTag df;
        const qls::HWY_NAMESPACE::LaneUintTag du;
        const hn::Rebind<std::uint16_t, LaneTag> d16;
        const hn::Rebind<hwy::float16_t, LaneTag> dh;
        const tavrilo::gpu::cpu::TextureLevel& level = output.level(0);
        auto* codes = reinterpret_cast<std::uint16_t*>(level.data + std::size_t(y) * level.rowBytes) +
                      4 * std::size_t(x);
        const int n = int(hn::Lanes(df));
        const auto convert = [&](int i) {
            hn::Vec<decltype(d16)> c[4];
            for (int k = 0; k < 4; ++k) {
                const auto v = hn::LoadU(df, planes[k] + i);
                const auto code = hn::BitCast(d16, hn::DemoteTo(dh, v));
                const auto nan = hn::IsNaN(v);
                if (HWY_LIKELY(hn::AllFalse(df, nan))) {
                    c[k] = code;
                    continue;
                }
                const auto sign = hn::ShiftRight<16>(hn::And(hn::BitCast(du, v), hn::Set(du, 0x80000000u)));
                const auto quiet = hn::Or(sign, hn::Set(du, 0x7E00u));
                const auto chosen = hn::IfThenElse(hn::RebindMask(du, nan), quiet, hn::PromoteTo(du, code));
                c[k] = hn::DemoteTo(d16, hn::BitCast(LaneIntTag(), chosen));
            }
            hn::StoreInterleaved4(c[0], c[1], c[2], c[3], d16, codes + 4 * i);
        };
        if (byWholeVectors(count, n, convert)) return;
    }
#endif
    output.writeRow(x, y, count, planes);
}

// The RGBA16Float texels at `index` of each lane of both halves of a value, channel by channel: one
// 64-bit load fetches a texel's four channels. Where the lanes' texels lie side by side on a row (a
// run of pixels moving alike, the usual case) they are loaded as a row, else gathered; the same
// texels either way.
HWY_INLINE void gatherTexels(const std::uint64_t* texels, LaneInt index, real out[4]) {
    const qls::HWY_NAMESPACE::LaneUintTag du;
    const LaneIntTag di;
    const hn::Half<LaneIntTag> dh;
    const hn::Repartition<std::int64_t, LaneTag> d64;
    const auto* base = reinterpret_cast<const std::int64_t*>(texels);
    const auto low16 = hn::Set(du, 0xFFFFu);
    const std::size_t n = hn::Lanes(di);
    const int first = hn::GetLane(index.p[0]);
    const auto along = countFrom(di, first);
    const bool row = hn::AllTrue(di, hn::Eq(index.p[0], along)) &&
                     hn::AllTrue(di, hn::Eq(index.p[1], hn::Add(along, hn::Set(di, int(n)))));
    hn::Vec<LaneTag> channel[4][2];
    for (std::size_t part = 0; part < 2; ++part) {
        hn::Vec<decltype(d64)> lowTexels, highTexels;
        if (row) {
            lowTexels = hn::LoadU(d64, base + first + part * n);
            highTexels = hn::LoadU(d64, base + first + part * n + n / 2);
        } else {
            lowTexels = hn::GatherIndex(d64, base, hn::PromoteTo(d64, hn::LowerHalf(dh, index.p[part])));
            highTexels = hn::GatherIndex(d64, base, hn::PromoteTo(d64, hn::UpperHalf(dh, index.p[part])));
        }
        const auto lowBits = hn::BitCast(du, lowTexels);
        const auto highBits = hn::BitCast(du, highTexels);
        const auto rg = hn::ConcatEven(du, highBits, lowBits);
        const auto ba = hn::ConcatOdd(du, highBits, lowBits);
        channel[0][part] = halfToFloat(hn::And(rg, low16));
        channel[1][part] = halfToFloat(hn::ShiftRight<16>(rg));
        channel[2][part] = halfToFloat(hn::And(ba, low16));
        channel[3][part] = halfToFloat(hn::ShiftRight<16>(ba));
    }
    for (int c = 0; c < 4; ++c)
        out[c] = real(LaneVec{{channel[c][0], channel[c][1]}});
}

HWY_INLINE LaneInt toInt(real v) { return pv::ConvertTo(LaneIntTag(), v.v); }

HWY_INLINE LaneInt minInt(LaneInt a, int b) { return pv::Min(a, pv::Set(LaneIntTag(), b)); }

HWY_INLINE LaneInt addInt(LaneInt a, LaneInt b) { return pv::Add(a, b); }

HWY_INLINE LaneInt mulInt(LaneInt a, int b) { return pv::Mul(a, pv::Set(LaneIntTag(), b)); }

// Pixels [x, x + laneCount) of row y into out; a run whose pixels are all still is left as it is.
HWY_INLINE void blurRun(const qls::MotionUniforms& u, const Texels<std::uint64_t>& picture,
                        const Texels<float>& flow, int x, int y, float* const out[4], float* const own[4],
                        const BlockMotion& block) {
    using namespace qls::HWY_NAMESPACE;
    const LaneTag d;
    const float s = float(u.scale);
    const real px = real(pv::ConvertTo(d, countFrom(x)));
    // The motion between the centres of the flow texels, as flowAt takes it.
    const real fx = clamp((px + 0.5f) / s - 0.5f, real(0.0f), real(float(flow.width - 1)));
    const float fy = qls::clamp((float(y) + 0.5f) / s - 0.5f, 0.0f, float(flow.height - 1));
    const real fxFloor = floor(fx);
    const LaneInt ax = toInt(fxFloor);
    const LaneInt bx = minInt(addInt(ax, pv::Set(LaneIntTag(), 1)), flow.width - 1);
    const int ay = int(qls::floor(fy));
    const int by = std::min(ay + 1, flow.height - 1);
    const real tx = fx - fxFloor;
    const real ty = real(fy - float(ay));
    const LaneInt ia = addInt(mulInt(ax, 4), pv::Set(LaneIntTag(), ay * flow.rowTexels * 4));
    const LaneInt ib = addInt(mulInt(bx, 4), pv::Set(LaneIntTag(), ay * flow.rowTexels * 4));
    const LaneInt ic = addInt(mulInt(ax, 4), pv::Set(LaneIntTag(), by * flow.rowTexels * 4));
    const LaneInt id = addInt(mulInt(bx, 4), pv::Set(LaneIntTag(), by * flow.rowTexels * 4));
    real motion[2];
    for (int c = 0; c < 2; ++c) {
        const float* base = flow.base + c;
        motion[c] = block.asOne ? real(c == 0 ? block.x : block.y)
                                : motionBilinear(gather(base, ia), gather(base, ib), gather(base, ic),
                                                 gather(base, id), tx, ty);
    }
    const real taps = motionTapCount(motion[0], motion[1], u.shutter, u.maxTaps);
    const float most = hn::GetLane(hn::MaxOfLanes(d, hn::Max(taps.v.p[0], taps.v.p[1])));
    if (most <= 1.0f) return;
    const LaneInt column = countFrom(x);
    const LaneInt zero = pv::Set(LaneIntTag(), 0);
    real sum[4] = {real(0.0f), real(0.0f), real(0.0f), real(0.0f)};
    for (int i = 0; float(i) < most; ++i) {
        const real share = motionTapShare(taps, float(i), u.shutter);
        const real ox = motionTapOffset(motion[0], share, float(picture.width));
        const real oy = motionTapOffset(motion[1], share, float(picture.height));
        const real wholeX = floor(ox);
        const real wholeY = floor(oy);
        const LaneInt ax = addInt(column, toInt(wholeX));
        const LaneInt ay = addInt(pv::Set(LaneIntTag(), y), toInt(wholeY));
        const LaneInt x0 = minInt(pv::Max(ax, zero), picture.width - 1);
        const LaneInt x1 = minInt(pv::Max(addInt(ax, pv::Set(LaneIntTag(), 1)), zero), picture.width - 1);
        const LaneInt y0 = minInt(pv::Max(ay, zero), picture.height - 1);
        const LaneInt y1 = minInt(pv::Max(addInt(ay, pv::Set(LaneIntTag(), 1)), zero), picture.height - 1);
        const LaneInt top = mulInt(y0, picture.rowTexels);
        const LaneInt bottom = mulInt(y1, picture.rowTexels);
        const LaneInt ta = addInt(top, x0), tb = addInt(top, x1);
        const LaneInt tc = addInt(bottom, x0), td = addInt(bottom, x1);
        const real stx = ox - wholeX;
        const real sty = oy - wholeY;
        real texelA[4], texelB[4], texelC[4], texelD[4];
        gatherTexels(picture.base, ta, texelA);
        gatherTexels(picture.base, tb, texelB);
        gatherTexels(picture.base, tc, texelC);
        gatherTexels(picture.base, td, texelD);
        for (int c = 0; c < 4; ++c)
            sum[c] = motionAddTap(
                sum[c], motionBilinear(texelA[c], texelB[c], texelC[c], texelD[c], stx, sty), taps, float(i));
    }
    const mask still = taps <= real(1.0f);
    for (int c = 0; c < 4; ++c) {
        const real mine = real(pv::LoadU(d, own[c]));
        pv::StoreU(select(still, mine, sum[c] / taps).v, d, out[c]);
    }
}

// Whether every flow texel the pixels [x0, x0 + n) x [y0, y1) read their motion from is still
// (exactly zero, as the flow leaves still parts): those pixels take one sample, their own.
bool stillTile(const Texels<float>& flow, float scale, int x0, int n, int y0, int y1) {
    const auto texel = [scale](int p, int size) {
        return int(qls::floor(qls::clamp((float(p) + 0.5f) / scale - 0.5f, 0.0f, float(size - 1))));
    };
    const int fx0 = texel(x0, flow.width);
    const int fx1 = std::min(texel(x0 + n - 1, flow.width) + 1, flow.width - 1);
    const int fy0 = texel(y0, flow.height);
    const int fy1 = std::min(texel(y1 - 1, flow.height) + 1, flow.height - 1);
    for (int fy = fy0; fy <= fy1; ++fy)
        for (int fx = fx0; fx <= fx1; ++fx) {
            const float* m =
                flow.base + 4 * (std::size_t(fy) * std::size_t(flow.rowTexels) + std::size_t(fx));
            if (m[0] != 0.0f || m[1] != 0.0f) return false;
        }
    return true;
}

// Whether the `count` floats at `values` all have the bits of the first, a vector at a time (the
// last one ending with the run, so no float past it is read); a picture's row mostly differs within
// its first vector.
bool sameBits(const float* values, int count) {
    const hn::ScalableTag<std::uint32_t> du;
    const int n = int(hn::Lanes(du));
    const auto* bits = reinterpret_cast<const std::uint32_t*>(values);
    if (count < n) {
        std::uint32_t differ = 0;
        for (int i = 1; i < count; ++i)
            differ |= bits[i] ^ bits[0];
        return differ == 0;
    }
    const auto first = hn::Set(du, bits[0]);
    for (int i = 0; i + n < count; i += n)
        if (!hn::AllTrue(du, hn::Eq(hn::LoadU(du, bits + i), first))) return false;
    return hn::AllTrue(du, hn::Eq(hn::LoadU(du, bits + count - n), first));
}

// Most samples the rows of a block take; paths sampled more densely go pixel by pixel.
constexpr int kMaxTapsHere = 64;
// Most floats in a value of lanes.
constexpr int kMaxLanes = 64;
// Most pixels of a tile's row the lanes take; wider tiles go pixel by pixel.
constexpr int kMaxRow = 512;

// The picture's texels around a tile as floats, four planes, each texel converted once however many
// samples read it: row j and column k hold the texel at (x0 + j, y0 + k) clamped to the picture.
// Rows are converted when first read. One per thread, grown to the largest tile met and then reused.
struct TexelCache {
    std::vector<float> planes[4];
    std::vector<char> filled;
    // Per row: 0 not yet looked at, 1 its texels all finite, 2 not (looked at only when asked: the
    // short boxes never ask).
    std::vector<char> finiteRows;
    // Per row and channel, once asked for: each texel's step of the integral to the next
    // (motionTrapezoid), which every short box along the row adds up, whatever its motion.
    std::vector<float> steps[4];
    std::vector<char> stepped[4];
    // Per row and channel: 0 not yet looked at, 1 every texel the same bits (an opaque frame's alpha),
    // 2 not.
    std::vector<char> uniformRows[4];
    int x0 = 0, y0 = 0, width = 0, height = 0;

    void reset(int left, int top, int w, int h) {
        x0 = left;
        y0 = top;
        width = w;
        height = h;
        // A value of lanes read at a row's last texels runs on into the next row, the last row's into
        // the slack: never past the planes.
        const std::size_t count = std::size_t(w) * std::size_t(h) + 2 * kMaxLanes;
        for (auto& plane : planes)
            if (plane.size() < count) plane.resize(count);
        filled.assign(std::size_t(h), 0);
        finiteRows.assign(std::size_t(h), 0);
        for (int c = 0; c < 4; ++c) {
            stepped[c].assign(std::size_t(h), 0);
            uniformRows[c].assign(std::size_t(h), 0);
        }
    }

    // Row j's steps of channel c: entry i from texel i to i + 1, for i below width - 1.
    const float* stepRow(const Texture& picture, int j, int c) {
        const std::size_t at = std::size_t(j) * std::size_t(width);
        if (!stepped[c][std::size_t(j)]) {
            stepped[c][std::size_t(j)] = 1;
            using namespace qls::HWY_NAMESPACE;
            const LaneTag d;
            const int step = int(laneCount());
            const int terms = width - 1;
            HWY_ALIGN float tail[kMaxLanes];
            if (steps[c].size() < planes[c].size()) steps[c].resize(planes[c].size());
            const float* line = row(picture, j, c);
            float* out = steps[c].data() + at;
            for (int i = 0; i < terms; i += step) {
                // The last value's loads run past the row (its lanes there are not kept): copying
                // the row's end aside first would make them wait for the copy's small stores.
                const real v =
                    motionTrapezoid(real(pv::LoadU(d, line + i)), real(pv::LoadU(d, line + i + 1)));
                if (i + step > terms) { // no store past the row's last step
                    pv::StoreU(v.v, d, tail);
                    std::copy_n(tail, terms - i, out + i);
                } else {
                    pv::StoreU(v.v, d, out + i);
                }
            }
        }
        return steps[c].data() + at;
    }

    // Whether row j's texels of channel c all have the same bits.
    bool uniform(const Texture& picture, int j, int c) {
        char& known = uniformRows[c][std::size_t(j)];
        if (known == 0) known = sameBits(row(picture, j, c), width) ? 1 : 2;
        return known == 1;
    }

    // Whether row j's texels are all finite, every channel.
    bool finite(const Texture& picture, int j) {
        char& known = finiteRows[std::size_t(j)];
        if (known == 0) {
            std::uint32_t special = 0;
            for (int k = 0; k < 4; ++k) {
                const float* r = row(picture, j, k);
                for (int i = 0; i < width; ++i)
                    special |=
                        std::uint32_t((std::bit_cast<std::uint32_t>(r[i]) & 0x7F800000u) == 0x7F800000u);
            }
            known = special == 0 ? 1 : 2;
        }
        return known == 1;
    }

    // Row j's channel c, converted if it was not yet.
    const float* row(const Texture& picture, int j, int c) {
        const std::size_t at = std::size_t(j) * std::size_t(width);
        if (!filled[std::size_t(j)]) {
            filled[std::size_t(j)] = 1;
            const int y = std::clamp(y0 + j, 0, picture.height() - 1);
            const int first = std::clamp(x0, 0, picture.width() - 1);
            const int last = std::clamp(x0 + width - 1, 0, picture.width() - 1);
            const int inside = std::max(last - first + 1, 0);
            const int skip = first - x0; // columns left of the picture
            float* const targets[4] = {planes[0].data() + at + skip, planes[1].data() + at + skip,
                                       planes[2].data() + at + skip, planes[3].data() + at + skip};
            readPictureRow(picture, first, y, inside, targets);
            for (int k = 0; k < 4; ++k) {
                float* r = planes[k].data() + at;
                std::fill(r, r + skip, r[skip]);
                std::fill(r + skip + inside, r + width, r[skip + inside - 1]);
            }
        }
        return planes[c].data() + at;
    }
};

// The luma of `count` RGBA16Float texels of a row, side by side: red, green and blue converted, the
// alpha never (the reference reads it and leaves it unused).
bool MotionLumaRow(const std::uint16_t* codes, int count, float* lumas) {
    const LaneTag df;
    const qls::HWY_NAMESPACE::LaneUintTag du;
    const hn::Repartition<std::int64_t, LaneTag> d64;
    const auto low16 = hn::Set(du, 0xFFFFu);
    const std::size_t n = hn::Lanes(df);
    const int step = int(qls::HWY_NAMESPACE::laneCount());
    HWY_ALIGN std::int64_t tail[kMaxLanes];
    HWY_ALIGN float lanes[kMaxLanes];
    for (int i = 0; i < count; i += step) {
        const int here = std::min(step, count - i);
        const auto* from = reinterpret_cast<const std::int64_t*>(codes + 4 * std::size_t(i));
        if (here < step) {
            std::fill_n(tail, step, 0);
            std::memcpy(tail, from, std::size_t(here) * 8);
            from = tail;
        }
        hn::Vec<LaneTag> channel[3][2];
        for (std::size_t part = 0; part < 2; ++part) {
            const auto lowBits = hn::BitCast(du, hn::LoadU(d64, from + part * n));
            const auto highBits = hn::BitCast(du, hn::LoadU(d64, from + part * n + n / 2));
            const auto rg = hn::ConcatEven(du, highBits, lowBits);
            const auto ba = hn::ConcatOdd(du, highBits, lowBits);
            channel[0][part] = halfToFloat(hn::And(rg, low16));
            channel[1][part] = halfToFloat(hn::ShiftRight<16>(rg));
            channel[2][part] = halfToFloat(hn::And(ba, low16));
        }
        const real luma = qls::HWY_NAMESPACE::motionLuma(real(LaneVec{{channel[0][0], channel[0][1]}}),
                                                         real(LaneVec{{channel[1][0], channel[1][1]}}),
                                                         real(LaneVec{{channel[2][0], channel[2][1]}}));
        if (here == step) {
            pv::StoreU(luma.v, df, lumas + i);
        } else {
            pv::StoreU(luma.v, df, lanes);
            std::copy_n(lanes, here, lumas + i);
        }
    }
    return true;
}

// Adds each run of four lumas to its texel's sum, one after another as the reference adds them, a vector of
// texels at a time (their lumas deinterleaved by their place in the run); says how many texels it did.
int MotionAddFours(const float* lumas, int texels, float* sums) {
    const hn::ScalableTag<float> d;
    const int n = int(hn::Lanes(d));
    int t = 0;
    for (; t + n <= texels; t += n) {
        hn::Vec<decltype(d)> first, second, third, fourth;
        hn::LoadInterleaved4(d, lumas + 4 * std::size_t(t), first, second, third, fourth);
        const auto sum =
            hn::Add(hn::Add(hn::Add(hn::Add(hn::LoadU(d, sums + t), first), second), third), fourth);
        hn::StoreU(sum, d, sums + t);
    }
    return t;
}

// Lane 0 of a value all of whose lanes are alike.
HWY_INLINE float lane0(real v) { return hn::GetLane(v.v.p[0]); }

// Row y of pixels [x, x + count) of blocks moving as one by (mx, my) into out: the samples of the
// pixel-by-pixel kernel, but each tap's whole texels and fractions taken once for the row and the
// texels loaded along rows of the cache, so the sums have the reference's bits.
void blurBlockRow(const qls::MotionUniforms& u, const Texture& picture, TexelCache& cache, float mx, float my,
                  float taps, int x, int y, int count, float* const out[4]) {
    using namespace qls::HWY_NAMESPACE;
    const LaneTag d;
    const int step = int(laneCount());
    const int tapCount = int(taps);
    int column[kMaxTapsHere];
    int upper[kMaxTapsHere];
    real tx[kMaxTapsHere], ty[kMaxTapsHere];
    for (int i = 0; i < tapCount; ++i) {
        const real share = motionTapShare(real(taps), float(i), u.shutter);
        const real ox = motionTapOffset(real(mx), share, float(picture.width()));
        const real oy = motionTapOffset(real(my), share, float(picture.height()));
        const real wholeX = floor(ox);
        const real wholeY = floor(oy);
        tx[i] = ox - wholeX;
        ty[i] = oy - wholeY;
        column[i] = x + int(lane0(wholeX)) - cache.x0;
        upper[i] = y + int(lane0(wholeY)) - cache.y0;
    }
    // Samples that all lie on their texels' row (a motion along the rows) or column: the other row's
    // or column's weight is zero, and where every texel read is finite, leaving it out gives the
    // bilinear's bits (a zero's sign aside, which the sum from +0 drops).
    bool alongRows = true, alongColumns = true;
    for (int i = 0; i < tapCount; ++i) {
        alongRows = alongRows && lane0(ty[i]) == 0.0f;
        alongColumns = alongColumns && lane0(tx[i]) == 0.0f;
    }
    for (int i = 0; i < tapCount && (alongRows || alongColumns); ++i)
        if (!cache.finite(picture, upper[i]) || !cache.finite(picture, upper[i] + 1))
            alongRows = alongColumns = false;
    HWY_ALIGN float lanes[kMaxLanes];
    for (int c = 0; c < 4; ++c) {
        const float* top[kMaxTapsHere];
        const float* bottom[kMaxTapsHere];
        for (int i = 0; i < tapCount; ++i) {
            top[i] = cache.row(picture, upper[i], c) + column[i];
            bottom[i] = alongRows ? top[i] : cache.row(picture, upper[i] + 1, c) + column[i];
        }
        for (int k = 0; k < count; k += step) {
            real sum(0.0f);
            if (alongRows) {
                for (int i = 0; i < tapCount; ++i) {
                    const real a = real(pv::LoadU(d, top[i] + k));
                    sum = sum + (a + (real(pv::LoadU(d, top[i] + k + 1)) - a) * tx[i]);
                }
            } else if (alongColumns) {
                for (int i = 0; i < tapCount; ++i) {
                    const real a = real(pv::LoadU(d, top[i] + k));
                    sum = sum + (a + (real(pv::LoadU(d, bottom[i] + k)) - a) * ty[i]);
                }
            } else {
                for (int i = 0; i < tapCount; ++i)
                    sum = sum + motionBilinear(real(pv::LoadU(d, top[i] + k)),
                                               real(pv::LoadU(d, top[i] + k + 1)),
                                               real(pv::LoadU(d, bottom[i] + k)),
                                               real(pv::LoadU(d, bottom[i] + k + 1)), tx[i], ty[i]);
            }
            const real mean = sum / real(taps);
            if (k + step <= count) {
                pv::StoreU(mean.v, d, out[c] + k);
            } else {
                pv::StoreU(mean.v, d, lanes);
                std::copy_n(lanes, count - k, out[c] + k);
            }
        }
    }
}

// Per lane: whole where the running sum at the box's high end is finite, else the sum afresh.
HWY_INLINE real finiteOr(real highSum, real whole, real afresh) {
    return real(LaneVec{{hn::IfThenElse(hn::IsFinite(highSum.v.p[0]), whole.v.p[0], afresh.v.p[0]),
                         hn::IfThenElse(hn::IsFinite(highSum.v.p[1]), whole.v.p[1], afresh.v.p[1])}});
}

HWY_INLINE bool allFinite(real v) {
    const LaneTag d;
    return hn::AllTrue(d, hn::IsFinite(v.v.p[0])) && hn::AllTrue(d, hn::IsFinite(v.v.p[1]));
}

// Most running sums one pixel's box reads along an axis: a block and the farthest path kept at hand.
constexpr int kMaxSums = 1024;

// The box of `laneCount` pixels from the running sums at their low and high ends' texels, as boxPixel
// takes it; texel(k) points at the pixels' texels k steps past their low ends' along the motion.
template <class TexelAt>
HWY_INLINE real boxMean(const BoxEnds& e, const float* lowSums, const float* highSums, const TexelAt& texel) {
    const LaneTag d;
    const int span = e.high - e.low;
    const auto afresh = [&] {
        real sum(0.0f);
        for (int k = 0; k < span; ++k)
            sum = sum + qls::HWY_NAMESPACE::motionTrapezoid(real(pv::LoadU(d, texel(k))),
                                                            real(pv::LoadU(d, texel(k + 1))));
        return sum;
    };
    real whole;
    if (span <= qls::kMotionDirectSpan) {
        whole = afresh();
    } else {
        const real highSum = real(pv::LoadU(d, highSums));
        whole = highSum - real(pv::LoadU(d, lowSums));
        if (!allFinite(highSum)) whole = finiteOr(highSum, whole, afresh());
    }
    return qls::HWY_NAMESPACE::motionBoxMean(
        whole,
        qls::HWY_NAMESPACE::motionPartial(real(pv::LoadU(d, texel(0))), real(pv::LoadU(d, texel(1))),
                                          e.lowPart),
        qls::HWY_NAMESPACE::motionPartial(real(pv::LoadU(d, texel(span))),
                                          real(pv::LoadU(d, texel(span + 1))), e.highPart),
        e.length);
}

// Stores the first `count` lanes of v at out.
HWY_INLINE void storeFirst(real v, int count, float* out) {
    const LaneTag d;
    if (count >= int(qls::HWY_NAMESPACE::laneCount())) {
        pv::StoreU(v.v, d, out);
        return;
    }
    HWY_ALIGN float lanes[kMaxLanes];
    pv::StoreU(v.v, d, lanes);
    std::copy_n(lanes, count, out);
}

// Pixels [0, count) of a row of `blocks` blocks of `blockSize` px, each moving as one along the row by its
// own motion (neighbours' mostly differ by the flow's noise) with a box short enough to add its whole
// texels directly, block j's ends[j]; pixel 0 is the first pixel of block 0, or there is one block.
// line[j] is the texel j past pixel 0 and steps[j] the step from it to the next, worked out once for the
// row rather than once for every pixel whose box holds it. Each half of a value of lanes lies in one
// block (a half's lanes divide a block, or there is one block), and takes that block's ends: the same
// operations on the same values as boxMean's, so the same bits.
void shortBoxesAlongRow(const float* line, const float* steps, const BoxEnds* ends, int blocks, int blockSize,
                        int count, float* out) {
    using namespace qls::HWY_NAMESPACE;
    const LaneTag d;
    const int n = int(hn::Lanes(d));
    const int step = int(laneCount());
    int block = 0, blockEnd = blockSize; // the block of the half at hand, and where it ends
    for (int k = 0; k < count; k += step) {
        const BoxEnds* e[2];
        for (int part = 0; part < 2; ++part) {
            while (k + part * n >= blockEnd && block + 1 < blocks) {
                ++block;
                blockEnd += blockSize;
            }
            e[part] = ends + block;
        }
        const int span[2] = {e[0]->high - e[0]->low, e[1]->high - e[1]->low};
        const float* low[2] = {line + k + e[0]->low, line + k + n + e[1]->low};
        const float* from[2] = {steps + k + e[0]->low, steps + k + n + e[1]->low};
        // Both halves' sums in one loop, so their additions overlap.
        LaneVec whole{{hn::Zero(d), hn::Zero(d)}};
        for (int i = 0; i < std::max(span[0], span[1]); ++i)
            for (int part = 0; part < 2; ++part)
                if (i < span[part]) whole.p[part] = hn::Add(whole.p[part], hn::LoadU(d, from[part] + i));
        LaneVec lowFirst, lowNext, highFirst, highNext, lowPart, highPart, length;
        for (int part = 0; part < 2; ++part) {
            lowFirst.p[part] = hn::LoadU(d, low[part]);
            lowNext.p[part] = hn::LoadU(d, low[part] + 1);
            highFirst.p[part] = hn::LoadU(d, low[part] + span[part]);
            highNext.p[part] = hn::LoadU(d, low[part] + span[part] + 1);
            lowPart.p[part] = hn::Set(d, e[part]->lowPart);
            highPart.p[part] = hn::Set(d, e[part]->highPart);
            length.p[part] = hn::Set(d, e[part]->length);
        }
        storeFirst(motionBoxMean(real(whole), motionPartial(real(lowFirst), real(lowNext), real(lowPart)),
                                 motionPartial(real(highFirst), real(highNext), real(highPart)),
                                 real(length)),
                   count - k, out + k);
    }
}

// Whether two boxes have the same ends, bit for bit.
bool sameEnds(const BoxEnds& a, const BoxEnds& b) {
    return a.low == b.low && a.high == b.high &&
           std::bit_cast<std::uint32_t>(a.lowPart) == std::bit_cast<std::uint32_t>(b.lowPart) &&
           std::bit_cast<std::uint32_t>(a.highPart) == std::bit_cast<std::uint32_t>(b.highPart) &&
           std::bit_cast<std::uint32_t>(a.length) == std::bit_cast<std::uint32_t>(b.length);
}

// shortBoxesAlongRow's pixels where every texel of the row has the same bits, `texel`: a block's pixels
// all take the same box, and so do neighbouring blocks with the same ends (a pan's blocks mostly have
// them), so each lane works out one run of such blocks' (the same operations on the same values).
void shortBoxesOfUniformRow(float texel, const BoxEnds* ends, int blocks, int blockSize, int count,
                            float* out) {
    using namespace qls::HWY_NAMESPACE;
    const LaneTag d;
    const LaneIntTag di;
    const int step = int(laneCount());
    const real value(texel);
    const real texelStep = motionTrapezoid(value, value);
    HWY_ALIGN float lowPart[kMaxLanes], highPart[kMaxLanes], length[kMaxLanes], means[kMaxLanes];
    HWY_ALIGN std::int32_t span[kMaxLanes];
    int runStart[kMaxLanes + 1]; // lane k's run: blocks runStart[k] .. runStart[k + 1] - 1
    for (int first = 0; first < blocks;) {
        int here = 0;
        for (; here < step && first < blocks; ++here) {
            runStart[here] = first;
            do
                ++first;
            while (first < blocks && sameEnds(ends[first], ends[runStart[here]]));
        }
        runStart[here] = first;
        int longest = 0;
        for (int k = 0; k < step; ++k) {
            const BoxEnds& e = ends[runStart[std::min(k, here - 1)]];
            lowPart[k] = e.lowPart;
            highPart[k] = e.highPart;
            length[k] = e.length;
            span[k] = e.high - e.low;
            longest = std::max(longest, span[k]);
        }
        const LaneInt spans = pv::LoadU(di, span);
        real whole(0.0f);
        for (int i = 0; i < longest; ++i)
            whole = real(pv::IfThenElse(pv::RebindMask(d, pv::Gt(spans, pv::Set(di, i))),
                                        (whole + texelStep).v, whole.v));
        const real mean = motionBoxMean(whole, motionPartial(value, value, real(pv::LoadU(d, lowPart))),
                                        motionPartial(value, value, real(pv::LoadU(d, highPart))),
                                        real(pv::LoadU(d, length)));
        pv::StoreU(mean.v, d, means);
        for (int k = 0; k < here; ++k) {
            const int from = runStart[k] * blockSize;
            const int to = std::min(runStart[k + 1] * blockSize, count);
            if (from < to) std::fill(out + from, out + to, means[k]);
        }
    }
}

// Row y of pixels [x, end) of blocks that move as one along the rows alike, with a box longer than
// kMotionDirectSpan: each pixel's box from two running sums that start at the low end of its stretch of
// row's first pixel (the four channels' sums side by side, each in the reference's order).
void boxAlongRow(const Texture& picture, TexelCache& cache, const BoxEnds& e, int x, int end, int y,
                 float* const out[4]) {
    const int step = int(qls::HWY_NAMESPACE::laneCount());
    const int span = e.high - e.low;
    thread_local std::vector<float> sums;
    for (int from = x; from < end;) {
        const int stretch = from / qls::kMotionRowStretch * qls::kMotionRowStretch;
        const int to = std::min(end, stretch + qls::kMotionRowStretch);
        const int origin = stretch + e.low;
        const float* lines[4];
        for (int c = 0; c < 4; ++c)
            lines[c] = cache.row(picture, y - cache.y0, c) + (origin - cache.x0);
        // sums[c][k]: channel c's sum over the stretch's first k steps.
        const int entries = to - stretch + span;
        const std::size_t stride = std::size_t(entries + step);
        if (sums.size() < 4 * stride) sums.resize(4 * stride);
        float* planes[4];
        for (int c = 0; c < 4; ++c)
            planes[c] = sums.data() + std::size_t(c) * stride;
        float s0 = 0.0f, s1 = 0.0f, s2 = 0.0f, s3 = 0.0f;
        for (int k = 0; k < entries; ++k) {
            if (k > 0) { // motionTrapezoid, a texel at a time
                s0 = s0 + (lines[0][k - 1] + lines[0][k]) * 0.5f;
                s1 = s1 + (lines[1][k - 1] + lines[1][k]) * 0.5f;
                s2 = s2 + (lines[2][k - 1] + lines[2][k]) * 0.5f;
                s3 = s3 + (lines[3][k - 1] + lines[3][k]) * 0.5f;
            }
            planes[0][k] = s0;
            planes[1][k] = s1;
            planes[2][k] = s2;
            planes[3][k] = s3;
        }
        for (int c = 0; c < 4; ++c)
            std::fill(planes[c] + entries, planes[c] + entries + step, 0.0f);
        for (int c = 0; c < 4; ++c)
            for (int p = from; p < to; p += step) {
                const int k = p - stretch;
                const float* texels = lines[c] + k;
                storeFirst(
                    boxMean(e, planes[c] + k, planes[c] + k + span, [texels](int i) { return texels + i; }),
                    to - p, out[c] + (p - x));
            }
        from = to;
    }
}

// The running sums down the tile's columns of a band of blocks moving as one down the columns, for
// each channel: row k holds, for each column, the sum over its texels from the band's first pixel's
// low end to k rows past it. Columns are the tile's, `stride` floats a row.
struct ColumnSums {
    std::vector<float> planes[4];
    std::size_t stride = 0;

    float* row(int c, int k) { return planes[c].data() + std::size_t(k) * stride; }
};

// Sums rows enough for the band's rows up to lastRow, over the tile's columns [from, to).
void sumColumns(const Texture& picture, TexelCache& cache, const BoxEnds& e, int bandStart, int lastRow,
                int tileX, int from, int to, ColumnSums& sums) {
    const int rows = lastRow - bandStart + (e.high - e.low) + 1;
    const std::size_t needed = std::size_t(rows) * sums.stride;
    const int top = bandStart + e.low - cache.y0;
    const int column = tileX + from - cache.x0;
    const int count = to - from;
    for (int c = 0; c < 4; ++c) {
        if (sums.planes[c].size() < needed) sums.planes[c].resize(needed, 0.0f);
        std::fill_n(sums.row(c, 0) + from, count, 0.0f);
        const float* above = cache.row(picture, top, c) + column;
        for (int k = 1; k < rows; ++k) {
            const float* below = cache.row(picture, top + k, c) + column;
            const float* previous = sums.row(c, k - 1) + from;
            float* sum = sums.row(c, k) + from;
            for (int i = 0; i < count; ++i)
                sum[i] = previous[i] + (above[i] + below[i]) * 0.5f; // motionTrapezoid
            above = below;
        }
    }
}

// Row y of the tile's pixels [from, to) of a band moving as one down the columns, from its sums.
void boxDownColumns(const Texture& picture, TexelCache& cache, ColumnSums& sums, const BoxEnds& e,
                    int bandStart, int tileX, int from, int to, int y, float* const out[4]) {
    const int step = int(qls::HWY_NAMESPACE::laneCount());
    const int span = e.high - e.low;
    const int k = y - bandStart;
    for (int c = 0; c < 4; ++c)
        for (int i = from; i < to; i += step) {
            const int top = y + e.low - cache.y0;
            const int column = tileX + i - cache.x0;
            // Short boxes have no sums: they add their texels directly.
            const bool summed = span > qls::kMotionDirectSpan;
            storeFirst(boxMean(e, summed ? sums.row(c, k) + i : nullptr,
                               summed ? sums.row(c, k + span) + i : nullptr,
                               [&](int r) { return cache.row(picture, top + r, c) + column; }),
                       to - i, out[c] + i - from);
        }
}

void MotionBlur(const Arguments& a, const Tile& t) {
    const Texture& output = a.texture(qlet::kernels::motion::kOutputTexture);
    const Texture& pictureTexture = a.texture(qlet::kernels::motion::kSourceTexture);
    const Texture& flowTexture = a.texture(qlet::kernels::motion::kFlowTexture);
    const int width = std::min(output.width(), pictureTexture.width());
    const int height = std::min(output.height(), pictureTexture.height());
    const int x0 = int(t.origin.x);
    const int n = std::min(int(t.size.width), width - x0);
    const int step = int(qls::HWY_NAMESPACE::laneCount());
    constexpr int kMax = kMaxRow;
    // Runs shorter than the lanes or longer than the rows here, and textures the lanes cannot
    // address, go pixel by pixel.
    if (n < step || n > kMax || pictureTexture.pixelFormat() != tavrilo::gpu::PixelFormat::rgba16Float ||
        flowTexture.pixelFormat() != tavrilo::gpu::PixelFormat::rgba32Float) {
        scalar::motionBlur(a, t);
        return;
    }
    const bool blurs = motionBlurs(a);
    const qls::MotionUniforms& u = a.constant<qls::MotionUniforms>(qlet::kernels::motion::kUniformsBuffer);
    const Texels<std::uint64_t> picture = texelsOf<std::uint64_t>(pictureTexture, 8);
    const Texels<float> flow = texelsOf<float>(flowTexture, 16);
    const int y0 = int(t.origin.y);
    const int y1 = std::min(int(t.origin.y + t.size.height), height);
    // A frame without blur, or a tile where nothing moves, keeps its texels as they are.
    if (output.pixelFormat() == pictureTexture.pixelFormat() &&
        (!blurs || stillTile(flow, float(u.scale), x0, n, y0, y1))) {
        const tavrilo::gpu::cpu::TextureLevel& from = pictureTexture.level(0);
        const tavrilo::gpu::cpu::TextureLevel& to = output.level(0);
        for (int y = y0; y < y1; ++y)
            std::memcpy(to.data + std::size_t(y) * to.rowBytes + std::size_t(x0) * 8,
                        from.data + std::size_t(y) * from.rowBytes + std::size_t(x0) * 8, std::size_t(n) * 8);
        return;
    }
    // The blocks of the tile: those that move as one, and how far their samples reach.
    const int blockSize = motionBlockPixels(u.scale);
    const int firstBlock = x0 / blockSize;
    const int blocks = (x0 + n - 1) / blockSize - firstBlock + 1;
    // A block is at least kMotionBlockTexels px wide (a scale of one).
    constexpr int kMaxBlocks = kMax / qls::kMotionBlockTexels + 2;
    // One per thread, as the cache is: a tile clearing them would write more than many tiles read.
    thread_local BlockMotion shared[kMaxBlocks];
    float sharedTaps[kMaxBlocks];
    bool farBlock[kMaxBlocks];
    bool boxBlock[kMaxBlocks];  // averaged over its path from running sums
    bool ownNeeded[kMaxBlocks]; // some pixels of it keep their own texels
    thread_local BoxEnds boxes[kMaxBlocks];
    int blockRow = -1;
    bool needsOwn = true;
    // The short boxes along the rows of a channel the same all along, per channel and first block of a
    // run: the run's last block and the texel's bits they were last worked out for in this band, or -1.
    // The next rows of the band (an opaque frame's alpha) find them still in their floats of the row.
    int uniformRunEnd[4][kMaxBlocks];
    std::uint32_t uniformRunTexel[4][kMaxBlocks];
    // Farther than this a block's samples are taken pixel by pixel, their texels gathered.
    constexpr int kMaxReach = 96;
    thread_local TexelCache cache;
    thread_local ColumnSums columnSums;
    columnSums.stride = std::size_t(n + step);
    HWY_ALIGN float own[4][kMax];
    HWY_ALIGN float blurred[4][kMax];
    HWY_ALIGN float lanes[4][kMax];
    for (int y = y0; y < y1; ++y) {
        if (blurs && y / blockSize != blockRow) {
            blockRow = y / blockSize;
            for (auto& runs : uniformRunEnd)
                std::fill_n(runs, blocks, -1);
            int reachX = 0, reachY = 0;
            needsOwn = false;
            for (int b = 0; b < blocks; ++b) {
                shared[b] = blockMotionOf(a, flowTexture, firstBlock + b, blockRow);
                const int rx = int(std::abs(shared[b].x) * u.shutter * 0.5f) + 2;
                const int ry = int(std::abs(shared[b].y) * u.shutter * 0.5f) + 2;
                // Neighbours of a pan mostly share their motion exactly: what follows from it is
                // worked out once for them.
                if (b > 0 && shared[b].asOne == shared[b - 1].asOne && shared[b].x == shared[b - 1].x &&
                    shared[b].y == shared[b - 1].y) {
                    sharedTaps[b] = sharedTaps[b - 1];
                    boxBlock[b] = boxBlock[b - 1];
                    boxes[b] = boxes[b - 1];
                } else {
                    sharedTaps[b] = lane0(qls::HWY_NAMESPACE::motionTapCount(
                        real(shared[b].x), real(shared[b].y), u.shutter, u.maxTaps));
                    boxBlock[b] = shared[b].asOne &&
                                  qls::HWY_NAMESPACE::motionTakesBox(shared[b].x, shared[b].y, u.shutter);
                    if (boxBlock[b]) boxes[b] = boxEnds(shared[b].x, shared[b].y, u.shutter);
                }
                farBlock[b] = shared[b].asOne && (rx > kMaxReach || ry > kMaxReach ||
                                                  (!boxBlock[b] && sharedTaps[b] > float(kMaxTapsHere)));
                ownNeeded[b] = !shared[b].asOne || farBlock[b] || sharedTaps[b] <= 1.0f;
                needsOwn = needsOwn || ownNeeded[b];
                if (!shared[b].asOne || farBlock[b]) continue;
                reachX = std::max(reachX, rx);
                reachY = std::max(reachY, ry);
            }
            // The whole blocks, their rows and columns from the first: the running sums start there.
            const int bandStart = blockRow * blockSize;
            const int bandRows = std::min(height, bandStart + blockSize) - bandStart;
            // The cache holds the columns of the blocks that read it, no others: those moving as one
            // within reach and not kept as they are. Along the rows the running sums start at the
            // first pixel of their stretch of row.
            int left = std::numeric_limits<int>::max(), right = std::numeric_limits<int>::min();
            for (int b = 0; b < blocks; ++b) {
                if (!shared[b].asOne || farBlock[b] || (!boxBlock[b] && sharedTaps[b] <= 1.0f)) continue;
                const int start = (firstBlock + b) * blockSize;
                const int stretch = std::max(start, x0) / qls::kMotionRowStretch * qls::kMotionRowStretch;
                left = std::min(left, boxBlock[b] && shared[b].y == 0.0f ? std::min(start, stretch) : start);
                right = std::max(right, start + blockSize);
            }
            if (left > right) left = right = firstBlock * blockSize;
            // A run's last value of lanes reads past the columns its pixels need; those lanes are not
            // kept, so the row's next floats (or the planes' slack) serve them as well as converted texels.
            cache.reset(left - reachX, bandStart - reachY, right - left + 2 * reachX, bandRows + 2 * reachY);
            const int lastRow = std::min(y1, bandStart + blockSize) - 1;
            for (int b = 0; b < blocks; ++b) {
                if (!boxBlock[b] || farBlock[b] || shared[b].y == 0.0f ||
                    boxes[b].high - boxes[b].low <= qls::kMotionDirectSpan)
                    continue;
                const int from = std::max((firstBlock + b) * blockSize, x0) - x0;
                const int to = std::min((firstBlock + b + 1) * blockSize, x0 + n) - x0;
                sumColumns(pictureTexture, cache, boxes[b], bandStart, lastRow, x0, from, to, columnSums);
            }
        }
        // The row as it is where a block keeps some of its texels (its runs of lanes may reach a
        // little past it either side), converted only there.
        if (!blurs) {
            float* const ownPlanes[4] = {own[0], own[1], own[2], own[3]};
            readPictureRow(pictureTexture, x0, y, n, ownPlanes);
            for (int c = 0; c < 4; ++c)
                std::copy_n(own[c], n, blurred[c]);
        } else if (needsOwn) {
            for (int b = 0; b < blocks; ++b) {
                if (!ownNeeded[b]) continue;
                const int from = std::max((firstBlock + b) * blockSize, x0) - x0;
                const int to = std::min((firstBlock + b + 1) * blockSize, x0 + n) - x0;
                const int first = std::max(0, std::min(from, n - step));
                float* const ownPlanes[4] = {own[0] + first, own[1] + first, own[2] + first, own[3] + first};
                const int last = std::min(n, std::max(to, from + step));
                readPictureRow(pictureTexture, x0 + first, y, last - first, ownPlanes);
                for (int c = 0; c < 4; ++c)
                    std::copy(own[c] + from, own[c] + to, blurred[c] + from);
            }
        }
        if (blurs) {
            // Pixel by pixel over the blocks that do not move as one, and those whose samples reach
            // past the rows kept at hand (their motion shared); runs of lanes kept inside the tile's
            // row, each pixel written from the run of its own block.
            for (int b = 0; b < blocks; ++b) {
                if (shared[b].asOne && (!farBlock[b] || boxBlock[b])) continue;
                const int from = std::max((firstBlock + b) * blockSize, x0) - x0;
                const int to = std::min((firstBlock + b + 1) * blockSize, x0 + n) - x0;
                const BlockMotion runMotion = farBlock[b] ? shared[b] : BlockMotion{};
                for (int run = from; run < to; run += step) {
                    const int s = std::min(run, n - step);
                    float* const out[4] = {lanes[0], lanes[1], lanes[2], lanes[3]};
                    float* const mine[4] = {own[0] + s, own[1] + s, own[2] + s, own[3] + s};
                    for (int c = 0; c < 4; ++c)
                        std::copy_n(mine[c], step, lanes[c]);
                    blurRun(u, picture, flow, x0 + s, y, out, mine, runMotion);
                    const int end = std::min(to, s + step);
                    for (int c = 0; c < 4; ++c)
                        std::copy(lanes[c] + (run - s), lanes[c] + (end - s), blurred[c] + run);
                }
            }
            // Blocks moving as one along one axis, each from its running sums or, short along the rows,
            // its texels; those whose path reaches past the texels kept at hand, by the reference.
            const auto shortRowBox = [&](int b) {
                return boxBlock[b] && !farBlock[b] && shared[b].y == 0.0f &&
                       boxes[b].high - boxes[b].low <= qls::kMotionDirectSpan;
            };
            const int halfLanes = step / 2;
            for (int b = 0; b < blocks; ++b) {
                if (!boxBlock[b]) continue;
                const int blockStart = (firstBlock + b) * blockSize;
                if (shortRowBox(b)) {
                    // Neighbours with short boxes along the rows in one go, each block by its own
                    // motion, where a value's halves each lie in one block: the tile holds the first
                    // block whole and a half's lanes divide a block.
                    int last = b;
                    if (blockStart >= x0 && blockSize % halfLanes == 0)
                        while (last + 1 < blocks && shortRowBox(last + 1))
                            ++last;
                    const int from = std::max(blockStart, x0) - x0;
                    const int to = std::min((firstBlock + last + 1) * blockSize, x0 + n) - x0;
                    const int column = x0 + from - cache.x0;
                    // A channel the same all along the row (an opaque frame's alpha) takes each block's
                    // box once.
                    const int j = y - cache.y0;
                    for (int c = 0; c < 4; ++c) {
                        if (!cache.uniform(pictureTexture, j, c)) {
                            uniformRunEnd[c][b] = -1;
                            shortBoxesAlongRow(cache.row(pictureTexture, j, c) + column,
                                               cache.stepRow(pictureTexture, j, c) + column, boxes + b,
                                               last - b + 1, blockSize, to - from, blurred[c] + from);
                            continue;
                        }
                        const float texel = cache.row(pictureTexture, j, c)[0];
                        const std::uint32_t bits = std::bit_cast<std::uint32_t>(texel);
                        if (uniformRunEnd[c][b] == last && uniformRunTexel[c][b] == bits) continue;
                        uniformRunEnd[c][b] = last;
                        uniformRunTexel[c][b] = bits;
                        shortBoxesOfUniformRow(texel, boxes + b, last - b + 1, blockSize, to - from,
                                               blurred[c] + from);
                    }
                    b = last;
                    continue;
                }
                if (!farBlock[b] && shared[b].y == 0.0f) {
                    // Neighbours moving alike along the rows, in one go.
                    int last = b;
                    while (last + 1 < blocks && boxBlock[last + 1] && !farBlock[last + 1] &&
                           shared[last + 1].x == shared[b].x && shared[last + 1].y == 0.0f)
                        ++last;
                    const int from = std::max(blockStart, x0) - x0;
                    const int to = std::min((firstBlock + last + 1) * blockSize, x0 + n) - x0;
                    float* const out[4] = {blurred[0] + from, blurred[1] + from, blurred[2] + from,
                                           blurred[3] + from};
                    boxAlongRow(pictureTexture, cache, boxes[b], x0 + from, x0 + to, y, out);
                    b = last;
                    continue;
                }
                const int from = std::max(blockStart, x0) - x0;
                const int to = std::min(blockStart + blockSize, x0 + n) - x0;
                float* const out[4] = {blurred[0] + from, blurred[1] + from, blurred[2] + from,
                                       blurred[3] + from};
                if (farBlock[b]) {
                    Tile part = t;
                    part.origin.x = std::uint32_t(x0 + from);
                    part.origin.y = std::uint32_t(y);
                    part.size.width = std::uint32_t(to - from);
                    part.size.height = 1;
                    scalar::motionBlur(a, part);
                    output.readRow(x0 + from, y, to - from, out);
                } else {
                    boxDownColumns(pictureTexture, cache, columnSums, boxes[b], blockRow * blockSize, x0,
                                   from, to, y, out);
                }
            }
            // Blocks moving as one, neighbours that share their motion in one go.
            for (int b = 0; b < blocks; ++b) {
                if (!shared[b].asOne || farBlock[b] || boxBlock[b]) continue;
                const int from = std::max((firstBlock + b) * blockSize, x0) - x0;
                int to = std::min((firstBlock + b + 1) * blockSize, x0 + n) - x0;
                while (b + 1 < blocks && shared[b + 1].asOne && !farBlock[b + 1] && !boxBlock[b + 1] &&
                       shared[b + 1].x == shared[b].x && shared[b + 1].y == shared[b].y) {
                    ++b;
                    to = std::min((firstBlock + b + 1) * blockSize, x0 + n) - x0;
                }
                if (sharedTaps[b] <= 1.0f) {
                    for (int c = 0; c < 4; ++c)
                        std::copy(own[c] + from, own[c] + to, blurred[c] + from);
                    continue;
                }
                float* const out[4] = {blurred[0] + from, blurred[1] + from, blurred[2] + from,
                                       blurred[3] + from};
                blurBlockRow(u, pictureTexture, cache, shared[b].x, shared[b].y, sharedTaps[b], x0 + from, y,
                             to - from, out);
            }
        }
        const float* const planes[4] = {blurred[0], blurred[1], blurred[2], blurred[3]};
        writeOutputRow(output, x0, y, n, planes);
    }
}

// The flow's check in lanes: whole vectors of a row straight from the pictures, the row's last texels
// (fewer than the lanes) from copies padded with still texels of no residual (0 against 0).
namespace check {

using D = hn::ScalableTag<float>;
using DI = hn::RebindToSigned<D>;
using DU = hn::RebindToUnsigned<D>;
using V = hn::Vec<D>;
using VU = hn::Vec<DU>;

// qls::motionResidual in each lane: qls's min takes the cap for a NaN distance, as here.
HWY_INLINE VU residual(V now, V predicted) {
    const D d;
    const V distance = hn::Abs(hn::Sub(now, predicted));
    const V cap = hn::Set(d, 4.0f);
    const V capped = hn::IfThenElse(hn::Or(hn::Lt(cap, distance), hn::IsNaN(distance)), cap, distance);
    const V scaled = hn::Add(hn::Mul(capped, hn::Set(d, qls::kMotionResidualUnit)), hn::Set(d, 0.5f));
    return hn::BitCast(DU(), hn::ConvertTo(DI(), scaled));
}

// qls::motionTapPosition(centre, 0, 0, last) for a finite centre: its clamp, operand for operand.
HWY_INLINE V tapPosition(V centre, float last) {
    const D d;
    const V zero = hn::Zero(d);
    const V v = hn::Add(centre, zero);
    const V low = hn::IfThenElse(hn::Gt(zero, v), zero, v);
    return hn::IfThenElse(hn::Lt(hn::Set(d, last), low), hn::Set(d, last), low);
}

struct Sums {
    VU still, moved;
    hn::Mask<D> infinite;
};

// Texels x .. x + lanes - 1 of row y, their lumas and motions at now, beforeHere and motion (two floats
// a texel); `before` the whole previous picture.
HWY_INLINE void addTexels(const float* now, const float* beforeHere, const float* motion, const float* before,
                          int width, int height, int x, int y, Sums& sums) {
    const D d;
    const DI di;
    V mx, my;
    hn::LoadInterleaved2(d, motion, mx, my);
    sums.infinite = hn::Or(sums.infinite, hn::Not(hn::And(hn::IsFinite(mx), hn::IsFinite(my))));
    const V here = hn::LoadU(d, now);
    const VU still = residual(here, hn::LoadU(d, beforeHere));
    const auto none = hn::And(hn::Eq(mx, hn::Zero(d)), hn::Eq(my, hn::Zero(d)));
    VU moved = still;
    if (!hn::AllTrue(d, none)) {
        const V fx = tapPosition(hn::Sub(countFrom(d, float(x)), mx), float(width - 1));
        const V fy = tapPosition(hn::Sub(hn::Set(d, float(y)), my), float(height - 1));
        // Non-finite motions give garbage positions: kept on the picture, their sums are never used.
        const auto ax =
            hn::Min(hn::Max(hn::ConvertTo(di, hn::Floor(fx)), hn::Zero(di)), hn::Set(di, width - 1));
        const auto ay =
            hn::Min(hn::Max(hn::ConvertTo(di, hn::Floor(fy)), hn::Zero(di)), hn::Set(di, height - 1));
        const auto bx = hn::Min(hn::Add(ax, hn::Set(di, 1)), hn::Set(di, width - 1));
        const auto by = hn::Min(hn::Add(ay, hn::Set(di, 1)), hn::Set(di, height - 1));
        const auto top = hn::Mul(ay, hn::Set(di, width));
        const auto bottom = hn::Mul(by, hn::Set(di, width));
        const V a = hn::GatherIndex(d, before, hn::Add(top, ax));
        const V b = hn::GatherIndex(d, before, hn::Add(top, bx));
        const V c = hn::GatherIndex(d, before, hn::Add(bottom, ax));
        const V e = hn::GatherIndex(d, before, hn::Add(bottom, bx));
        const V tx = hn::Sub(fx, hn::ConvertTo(d, ax));
        const V ty = hn::Sub(fy, hn::ConvertTo(d, ay));
        const V upper = hn::Add(a, hn::Mul(hn::Sub(b, a), tx));
        const V lower = hn::Add(c, hn::Mul(hn::Sub(e, c), tx));
        const V predicted = hn::Add(upper, hn::Mul(hn::Sub(lower, upper), ty));
        moved = hn::IfThenElse(hn::RebindMask(DU(), none), still, residual(here, predicted));
    }
    sums.still = hn::Add(sums.still, still);
    sums.moved = hn::Add(sums.moved, moved);
}

} // namespace check

// Texels x .. x + count - 1 of row y of the luma pass: their lumas `now`, their motions' zw at `flow` (four
// floats a texel, frame pixels), the previous lumas a picture of width x height floats, `rowFloats` a row.
// The reference's positions, bilinear reads and residuals, a run of lanes at a time; the sums are whole
// numbers, so adding them in another order keeps their value.
bool MotionLumaResiduals(const float* now, const float* flow, int x, int y, int count, const float* previous,
                         std::size_t rowFloats, int width, int height, float scale, std::uint32_t sums[2]) {
    using namespace qls::HWY_NAMESPACE;
    const LaneTag d;
    const check::DU du;
    const std::size_t n = hn::Lanes(d);
    const int step = int(laneCount());
    const float* const previousRow = previous + std::size_t(y) * rowFloats + std::size_t(x);
    const LaneInt lastColumn = pv::Set(LaneIntTag(), width - 1);
    const LaneInt lastRow = pv::Set(LaneIntTag(), height - 1);
    const LaneInt rowStep = pv::Set(LaneIntTag(), int(rowFloats));
    HWY_ALIGN float nowTail[kMaxLanes], beforeTail[kMaxLanes], flowTail[4 * kMaxLanes];
    check::VU still = hn::Zero(du), moved = hn::Zero(du);
    for (int i = 0; i < count; i += step) {
        const int here = std::min(step, count - i);
        const float* nowAt = now + i;
        const float* beforeAt = previousRow + i;
        const float* flowAt = flow + 4 * std::size_t(i);
        if (here < step) {
            std::fill_n(nowTail, step, 0.0f);
            std::fill_n(beforeTail, step, 0.0f);
            std::fill_n(flowTail, 4 * step, 0.0f);
            std::copy_n(nowAt, here, nowTail);
            std::copy_n(beforeAt, here, beforeTail);
            std::copy_n(flowAt, 4 * here, flowTail);
            nowAt = nowTail;
            beforeAt = beforeTail;
            flowAt = flowTail;
        }
        LaneVec zv, wv;
        for (std::size_t part = 0; part < 2; ++part) {
            hn::Vec<LaneTag> unusedX, unusedY;
            hn::LoadInterleaved4(d, flowAt + 4 * part * n, unusedX, unusedY, zv.p[part], wv.p[part]);
        }
        // Where each texel's content was a frame ago, if it moves as the flow says: on the picture.
        const real column = real(pv::ConvertTo(d, countFrom(x + i)));
        const real px = motionTapPosition(column, -real(zv) / real(scale), real(1.0f), float(width - 1));
        const real py =
            motionTapPosition(real(float(y)), -real(wv) / real(scale), real(1.0f), float(height - 1));
        const real pxFloor = floor(px);
        const real pyFloor = floor(py);
        const LaneInt ax = toInt(pxFloor);
        const LaneInt ay = toInt(pyFloor);
        const LaneInt bx = pv::Min(addInt(ax, pv::Set(LaneIntTag(), 1)), lastColumn);
        const LaneInt by = pv::Min(addInt(ay, pv::Set(LaneIntTag(), 1)), lastRow);
        const LaneInt top = pv::Mul(ay, rowStep);
        const LaneInt bottom = pv::Mul(by, rowStep);
        const real predicted =
            motionBilinear(gather(previous, addInt(top, ax)), gather(previous, addInt(top, bx)),
                           gather(previous, addInt(bottom, ax)), gather(previous, addInt(bottom, bx)),
                           px - pxFloor, py - pyFloor);
        for (std::size_t part = 0; part < 2; ++part) {
            const auto mine = hn::FirstN(du, std::size_t(std::clamp(here - int(part * n), 0, int(n))));
            const hn::Vec<LaneTag> nowPart = hn::LoadU(d, nowAt + part * n);
            still = hn::Add(
                still, hn::IfThenElseZero(mine, check::residual(nowPart, hn::LoadU(d, beforeAt + part * n))));
            moved = hn::Add(moved, hn::IfThenElseZero(mine, check::residual(nowPart, predicted.v.p[part])));
        }
    }
    sums[0] += hn::GetLane(hn::SumOfLanes(du, still));
    sums[1] += hn::GetLane(hn::SumOfLanes(du, moved));
    return true;
}

// The reference's sweeps, operation for operation: whole vectors of texels, then the row's last ones
// (fewer than the lanes) from a copy padded with still texels, whose sweeps are not kept.
void MotionSweepsOf(const float* motion, int count, int y, float from, float to, MotionSweeps& sweeps) {
    using D = check::D;
    using DI = check::DI;
    const D d;
    const DI di;
    const int lanes = int(hn::Lanes(d));
    const auto half = hn::Set(d, 0.5f);
    const auto never = hn::Set(d, std::numeric_limits<float>::infinity());
    const auto zero = hn::Zero(d);
    const auto one = hn::Set(di, 1);
    const auto row = hn::Set(d, float(y));
    HWY_ALIGN float tail[2 * HWY_MAX_BYTES / sizeof(float)];
    HWY_ALIGN std::int32_t ints[HWY_MAX_BYTES / sizeof(float)];
    HWY_ALIGN float floats[HWY_MAX_BYTES / sizeof(float)];
    for (int i = 0; i < count; i += lanes) {
        const int here = std::min(lanes, count - i);
        const float* at = motion + 2 * std::size_t(i);
        if (here < lanes) {
            std::fill_n(tail, 2 * lanes, 0.0f);
            std::copy_n(at, 2 * here, tail);
            at = tail;
        }
        hn::Vec<D> mx, my;
        hn::LoadInterleaved2(d, at, mx, my);
        const auto column = hn::ConvertTo(d, countFrom(di, i));
        const auto ax = hn::Add(column, hn::Mul(mx, hn::Set(d, from)));
        const auto ay = hn::Add(row, hn::Mul(my, hn::Set(d, from)));
        const auto bx = hn::Add(column, hn::Mul(mx, hn::Set(d, to)));
        const auto by = hn::Add(row, hn::Mul(my, hn::Set(d, to)));
        const auto x = hn::ConvertTo(di, hn::Floor(hn::Add(ax, half)));
        const auto startY = hn::ConvertTo(di, hn::Floor(hn::Add(ay, half)));
        const auto endX = hn::ConvertTo(di, hn::Floor(hn::Add(bx, half)));
        const auto endY = hn::ConvertTo(di, hn::Floor(hn::Add(by, half)));
        const auto dx = hn::Sub(bx, ax), dy = hn::Sub(by, ay);
        const auto forwardX = hn::Gt(dx, zero), forwardY = hn::Gt(dy, zero);
        const auto stepX = hn::IfThenElse(hn::RebindMask(di, forwardX), one, hn::Neg(one));
        const auto stepY = hn::IfThenElse(hn::RebindMask(di, forwardY), one, hn::Neg(one));
        // 0.5 * float(step), as the reference has it: exactly a half either way.
        const auto halfX = hn::IfThenElse(forwardX, half, hn::Neg(half));
        const auto halfY = hn::IfThenElse(forwardY, half, hn::Neg(half));
        const auto movesX = hn::Ne(dx, zero), movesY = hn::Ne(dy, zero);
        const hn::Vec<DI> intsOut[5] = {
            x, startY, hn::Add(hn::Abs(hn::Sub(endX, x)), hn::Abs(hn::Sub(endY, startY))), stepX, stepY};
        const hn::Vec<D> floatsOut[4] = {
            hn::IfThenElse(movesX, hn::Div(hn::Sub(hn::Add(hn::ConvertTo(d, x), halfX), ax), dx), never),
            hn::IfThenElse(movesY, hn::Div(hn::Sub(hn::Add(hn::ConvertTo(d, startY), halfY), ay), dy), never),
            hn::IfThenElse(movesX, hn::Div(hn::Set(d, 1.0f), hn::Abs(dx)), never),
            hn::IfThenElse(movesY, hn::Div(hn::Set(d, 1.0f), hn::Abs(dy)), never)};
        int* const intTargets[5] = {sweeps.x.data(), sweeps.y.data(), sweeps.steps.data(),
                                    sweeps.stepX.data(), sweeps.stepY.data()};
        float* const floatTargets[4] = {sweeps.nextX.data(), sweeps.nextY.data(), sweeps.acrossX.data(),
                                        sweeps.acrossY.data()};
        // The row's last vector keeps only its `here` texels' sweeps.
        const auto storeHere = [&](auto v, auto tag, auto* target, auto* spare) {
            if (here == lanes) {
                hn::StoreU(v, tag, target + i);
            } else {
                hn::Store(v, tag, spare);
                std::copy_n(spare, here, target + i);
            }
        };
        for (int f = 0; f < 5; ++f)
            storeHere(intsOut[f], di, intTargets[f], ints);
        for (int f = 0; f < 4; ++f)
            storeHere(floatsOut[f], d, floatTargets[f], floats);
    }
}

// Farthest a row's texels may put their motion from themselves, either way, and still be taken in lanes:
// each vector of texels looks at every texel that far around it.
constexpr int kMaxCarryReach = 32;

// What the texels of a row put where, texel x's at x + kMaxCarryReach (the texels past the row's ends
// put nothing): the columns [low, high] its segment covers in the row and the column it lands on (-1
// for none), its speed and its motion in frame pixels, and whether its segment leaves the row and whether
// it lands on the field in another row (-1 for either).
struct RowPuts {
    std::vector<std::int32_t> sweptLow, sweptHigh, landed, leaves, landsOff;
    std::vector<float> speed, putX, putY;
    // How far from their texels the segments and the landings reach: columns x + nearest .. x + farthest.
    int sweptNearest = 0, sweptFarthest = 0, landedNearest = 0, landedFarthest = 0;
    // Whether every segment stays within reach, and every landing in the row.
    bool sweptNear = true, landedNear = true;
    bool anyLeaves = false, anyLandsOff = false;
};

// The puts of row r, a vector of texels at a time, when its texels' motions are all finite.
bool rowPuts(const MotionCarryRow& r, RowPuts& p) {
    using check::D;
    using check::DI;
    const D d;
    const DI di;
    constexpr int kPad = kMaxCarryReach;
    const MotionSweeps& s = *r.sweeps;
    const std::size_t size = std::size_t(r.width) + 2 * kPad;
    for (auto* ints : {&p.sweptLow, &p.sweptHigh, &p.landed})
        ints->assign(size, -1);
    p.leaves.resize(size);
    p.landsOff.resize(size);
    for (auto* floats : {&p.speed, &p.putX, &p.putY})
        floats->resize(size);
    const auto none = hn::Set(di, -1);
    const auto zero = hn::Zero(di);
    const auto reach = hn::Set(di, kMaxCarryReach);
    const auto row = hn::Set(di, r.y);
    const auto half = hn::Set(d, 0.5f);
    auto sweptNearest = reach, landedNearest = reach;
    auto sweptFarthest = hn::Neg(reach), landedFarthest = hn::Neg(reach);
    auto sweptFar = hn::FirstN(di, 0), sweptLeaves = hn::FirstN(di, 0);
    auto landedFar = hn::FirstN(di, 0), landsOff = hn::FirstN(di, 0);
    bool finite = true;
    const auto convert = [&](int x) {
        hn::Vec<D> mx, my;
        hn::LoadInterleaved2(d, r.motion + 2 * std::size_t(x), mx, my);
        const auto speed = hn::Add(hn::Mul(mx, mx), hn::Mul(my, my));
        const auto movesF = hn::Not(hn::Lt(speed, hn::Set(d, r.still))); // a NaN's too, as the walk's
        finite =
            finite &&
            hn::AllFalse(d, hn::AndNot(hn::Le(speed, hn::Set(d, std::numeric_limits<float>::max())), movesF));
        const std::size_t i = std::size_t(x) + kPad;
        hn::StoreU(speed, d, p.speed.data() + i);
        hn::StoreU(hn::Mul(mx, hn::Set(d, r.scale)), d, p.putX.data() + i);
        hn::StoreU(hn::Mul(my, hn::Set(d, r.scale)), d, p.putY.data() + i);
        const auto moves = hn::RebindMask(di, movesF);
        const auto columns = countFrom(di, x);
        // The landing as the reference finds it: the texel nearest, if on the field.
        const auto px = hn::Add(hn::ConvertTo(d, columns), mx);
        const auto py = hn::Add(hn::Set(d, float(r.y)), my);
        const auto onField = hn::And(hn::And(hn::Gt(px, hn::Set(d, -0.5f)), hn::Gt(py, hn::Set(d, -0.5f))),
                                     hn::And(hn::Lt(px, hn::Set(d, float(r.width) - 0.5f)),
                                             hn::Lt(py, hn::Set(d, float(r.height) - 0.5f))));
        const auto onRow = hn::Eq(hn::ConvertTo(di, hn::Add(py, half)), row);
        const auto landsAnywhere = hn::And(moves, hn::RebindMask(di, onField));
        const auto lands = hn::And(landsAnywhere, onRow);
        const auto landedColumn = hn::ConvertTo(di, hn::Add(px, half));
        const auto landedOffset = hn::Sub(landedColumn, columns);
        landedFar = hn::Or(landedFar, hn::And(lands, hn::Gt(hn::Abs(landedOffset), reach)));
        const auto off = hn::AndNot(onRow, landsAnywhere);
        landsOff = hn::Or(landsOff, off);
        hn::StoreU(hn::IfThenElseZero(off, none), di, p.landsOff.data() + i);
        hn::StoreU(hn::IfThenElse(lands, landedColumn, none), di, p.landed.data() + i);
        landedNearest = hn::Min(landedNearest, hn::IfThenElse(lands, landedOffset, reach));
        landedFarthest = hn::Max(landedFarthest, hn::IfThenElse(lands, landedOffset, hn::Neg(reach)));
        // The segment's columns, while it stays in the row; every column it crosses lies within reach.
        const auto steps = hn::LoadU(di, s.steps.data() + x);
        const auto start = hn::LoadU(di, s.x.data() + x);
        const auto low =
            hn::IfThenElse(hn::Gt(hn::LoadU(di, s.stepX.data() + x), zero), start, hn::Sub(start, steps));
        const auto high = hn::Add(low, steps);
        const auto far =
            hn::And(moves, hn::Or(hn::Lt(steps, zero),
                                  hn::Gt(hn::Add(hn::Abs(hn::Sub(start, columns)), steps), reach)));
        sweptFar = hn::Or(sweptFar, far);
        auto leaves = hn::And(moves, hn::Ne(hn::LoadU(di, s.y.data() + x), row));
        // The walk steps along the row while it leaves its column before its row; where it leaves its
        // column only grows, so its last step along the row decides.
        const auto walks = hn::AndNot(hn::Or(leaves, far), hn::And(moves, hn::Gt(steps, zero)));
        const int most = hn::GetLane(hn::MaxOfLanes(di, hn::IfThenElseZero(walks, steps)));
        if (most > 0) {
            auto next = hn::LoadU(d, s.nextX.data() + x);
            const auto across = hn::LoadU(d, s.acrossX.data() + x);
            for (int k = 1; k < most; ++k)
                next = hn::IfThenElse(hn::RebindMask(d, hn::Gt(steps, hn::Set(di, k))), hn::Add(next, across),
                                      next);
            leaves =
                hn::Or(leaves,
                       hn::AndNot(hn::RebindMask(di, hn::Lt(next, hn::LoadU(d, s.nextY.data() + x))), walks));
        }
        sweptLeaves = hn::Or(sweptLeaves, leaves);
        hn::StoreU(hn::IfThenElseZero(leaves, none), di, p.leaves.data() + i);
        const auto covers = hn::AndNot(leaves, moves);
        hn::StoreU(hn::IfThenElse(covers, low, none), di, p.sweptLow.data() + i);
        hn::StoreU(hn::IfThenElse(covers, high, none), di, p.sweptHigh.data() + i);
        sweptNearest = hn::Min(sweptNearest, hn::IfThenElse(covers, hn::Sub(low, columns), reach));
        sweptFarthest =
            hn::Max(sweptFarthest, hn::IfThenElse(covers, hn::Sub(high, columns), hn::Neg(reach)));
    };
    // The row's last vector takes some texels again, to the same values.
    byWholeVectors(r.width, int(hn::Lanes(d)), convert);
    p.sweptNearest = hn::GetLane(hn::MinOfLanes(di, sweptNearest));
    p.sweptFarthest = hn::GetLane(hn::MaxOfLanes(di, sweptFarthest));
    p.landedNearest = hn::GetLane(hn::MinOfLanes(di, landedNearest));
    p.landedFarthest = hn::GetLane(hn::MaxOfLanes(di, landedFarthest));
    p.sweptNear = hn::AllFalse(di, sweptFar);
    p.anyLeaves = !hn::AllFalse(di, sweptLeaves);
    p.landedNear = hn::AllFalse(di, landedFar);
    p.anyLandsOff = !hn::AllFalse(di, landsOff);
    return finite;
}

// Puts into the row's field `field` (0 what the blur follows, 2 what the test moves by) each texel's motion
// over the columns [lows, highs] it covers, a vector of columns at a time: each takes the texels over it
// in the row's order, by the reference's comparisons, so the first of equally fast motions stays and the
// fields have the reference's bits.
void putInLanes(const MotionCarryRow& r, const RowPuts& p, const std::int32_t* lows,
                const std::int32_t* highs, int nearest, int farthest, int field, float* speeds) {
    using check::D;
    using check::DI;
    const D d;
    const DI di;
    const std::size_t row = std::size_t(r.y) * std::size_t(r.width);
    const auto convert = [&](int first) {
        float* const fastest = speeds + row + std::size_t(first);
        float* const texels = r.fields + 4 * (row + std::size_t(first));
        hn::Vec<D> best = hn::LoadU(d, fastest), v[4];
        hn::LoadInterleaved4(d, texels, v[0], v[1], v[2], v[3]);
        const auto column = countFrom(di, first);
        // The texels whose puts may reach these columns, first to last.
        for (int k = farthest; k >= nearest; --k) {
            const std::size_t from = std::size_t(first - k + kMaxCarryReach);
            const auto misses = hn::Or(hn::Gt(hn::LoadU(di, lows + from), column),
                                       hn::Gt(column, hn::LoadU(di, highs + from)));
            const auto speed = hn::LoadU(d, p.speed.data() + from);
            const auto faster = hn::AndNot(hn::RebindMask(d, misses), hn::Gt(speed, best));
            best = hn::IfThenElse(faster, speed, best);
            v[field] = hn::IfThenElse(faster, hn::LoadU(d, p.putX.data() + from), v[field]);
            v[field + 1] = hn::IfThenElse(faster, hn::LoadU(d, p.putY.data() + from), v[field + 1]);
        }
        hn::StoreU(best, d, fastest);
        hn::StoreInterleaved4(v[0], v[1], v[2], v[3], d, texels);
    };
    // The row's last vector takes some columns again: their puts find nothing faster than they left.
    byWholeVectors(r.width, int(hn::Lanes(d)), convert);
}

// Each field of the row in lanes where its puts in the row stay within reach and the row fills a vector;
// else by the reference. Says whether the lanes took both.
bool MotionCarryRowOf(const MotionCarryRow& r) {
    thread_local RowPuts puts;
    const bool fills = r.width >= int(hn::Lanes(check::D()));
    const bool known = fills && rowPuts(r, puts);
    const bool landed = known && puts.landedNear;
    const bool swept = known && puts.sweptNear;
    if (landed) {
        // Landings in other rows by the reference (no other texel of the row lands there), in order.
        for (int x = 0; puts.anyLandsOff && x < r.width; ++x)
            if (puts.landsOff[std::size_t(x) + kMaxCarryReach] != 0) scalar::motionLandAt(r, x);
        putInLanes(r, puts, puts.landed.data(), puts.landed.data(), puts.landedNearest, puts.landedFarthest,
                   2, r.landedSpeeds);
    } else {
        scalar::motionLandRow(r);
    }
    if (!swept) {
        scalar::motionSweepRow(r);
        return false;
    }
    // The segments that leave the row put their texels off it by the walk (no other texel of the row
    // puts there) and leave their columns in it to the lanes.
    for (int x = 0; puts.anyLeaves && x < r.width; ++x) {
        const std::size_t i = std::size_t(x) + kMaxCarryReach;
        if (puts.leaves[i] == 0) continue;
        int low = 0, high = 0;
        scalar::motionSweepOffRow(r, x, low, high);
        if (low > high) continue;
        puts.sweptLow[i] = low;
        puts.sweptHigh[i] = high;
        puts.sweptNearest = std::min(puts.sweptNearest, low - x);
        puts.sweptFarthest = std::max(puts.sweptFarthest, high - x);
    }
    putInLanes(r, puts, puts.sweptLow.data(), puts.sweptHigh.data(), puts.sweptNearest, puts.sweptFarthest, 0,
               r.sweptSpeeds);
    return landed && swept;
}

MotionResiduals MotionResidualsOf(const float* now, const float* before, const float* motion, int width,
                                  int height) {
    const check::D d;
    const std::size_t lanes = hn::Lanes(d);
    check::Sums sums{hn::Zero(check::DU()), hn::Zero(check::DU()), hn::FirstN(d, 0)};
    HWY_ALIGN float nowTail[HWY_MAX_BYTES / sizeof(float)];
    HWY_ALIGN float beforeTail[HWY_MAX_BYTES / sizeof(float)];
    HWY_ALIGN float motionTail[2 * HWY_MAX_BYTES / sizeof(float)];
    for (int y = 0; y < height; ++y) {
        const std::size_t row = std::size_t(y) * std::size_t(width);
        int x = 0;
        for (; x + int(lanes) <= width; x += int(lanes))
            check::addTexels(now + row + x, before + row + x, motion + 2 * (row + x), before, width, height,
                             x, y, sums);
        if (x < width) {
            const std::size_t left = std::size_t(width - x);
            std::fill_n(nowTail, lanes, 0.0f);
            std::fill_n(beforeTail, lanes, 0.0f);
            std::fill_n(motionTail, 2 * lanes, 0.0f);
            std::copy_n(now + row + x, left, nowTail);
            std::copy_n(before + row + x, left, beforeTail);
            std::copy_n(motion + 2 * (row + x), 2 * left, motionTail);
            check::addTexels(nowTail, beforeTail, motionTail, before, width, height, x, y, sums);
        }
        if (!hn::AllFalse(d, sums.infinite)) return {false, 0, 0};
    }
    const check::DU du;
    return {true, hn::GetLane(hn::SumOfLanes(du, sums.still)), hn::GetLane(hn::SumOfLanes(du, sums.moved))};
}

// The flow's bytes: the reference's clamp and rounding in each lane (in range before the conversion, so
// narrowing to bytes keeps the values); the last lumas (fewer than the lanes) by the reference.
void MotionFlowBytes(const float* lumas, std::size_t count, std::uint8_t* bytes) {
    const check::D d;
    const hn::Rebind<std::uint8_t, check::D> d8;
    const std::size_t lanes = hn::Lanes(d);
    const check::V zero = hn::Zero(d);
    const check::V top = hn::Set(d, 255.0f);
    const check::V half = hn::Set(d, 0.5f);
    std::size_t i = 0;
    for (; i + lanes <= count; i += lanes) {
        const check::V v = hn::Mul(hn::LoadU(d, lumas + i), top);
        const check::V low = hn::IfThenElse(hn::Lt(zero, v), v, zero); // NaN: 0
        const check::V clamped = hn::IfThenElse(hn::Lt(low, top), low, top);
        const auto ints = hn::ConvertTo(check::DI(), hn::Add(clamped, half));
        hn::StoreU(hn::DemoteTo(d8, ints), d8, bytes + i);
    }
    scalar::motionFlowBytes(lumas + i, count - i, bytes + i);
}

// The reference's table. A block's least and greatest motions along each axis are those of its columns',
// each column's taken over the block's rows in lanes; with every motion finite (else the block has none
// to share) they are the reference's values whatever the order (a zero's sign aside, which neither the
// spread nor the rounded middle keeps). The last columns (fewer than the lanes) by the reference's loop.
void MotionBlockTableOf(const float* fields, int width, int height, std::vector<BlockMotion>& blocks) {
    const check::D d;
    const int lanes = int(hn::Lanes(d));
    const int wide = motionBlocksWide(width);
    const int high = motionBlocksHigh(height);
    blocks.resize(std::size_t(wide) * std::size_t(high));
    constexpr int kBlock = qls::kMotionBlockTexels;
    thread_local std::vector<float> columns;
    columns.resize(5 * std::size_t(width));
    float* const lowX = columns.data();
    float* const highX = lowX + width;
    float* const lowY = highX + width;
    float* const highY = lowY + width;
    float* const wild = highY + width; // 1 where a motion of the column is not finite (or past 1e30)
    const check::V limit = hn::Set(d, 1e30f);
    for (int by = 0; by < high; ++by) {
        const int fy0 = std::max(kBlock * by - 1, 0);
        const int fy1 = std::min(kBlock * by + kBlock, height - 1);
        const auto texels = [&](int fy, int fx) {
            return fields + 4 * (std::size_t(fy) * std::size_t(width) + std::size_t(fx));
        };
        int fx = 0;
        for (; fx + lanes <= width; fx += lanes) {
            check::V x, y, z, w;
            hn::LoadInterleaved4(d, texels(fy0, fx), x, y, z, w);
            check::V lx = x, hx = x, ly = y, hy = y;
            auto bad = hn::Not(hn::And(hn::Le(hn::Abs(x), limit), hn::Le(hn::Abs(y), limit)));
            for (int fy = fy0 + 1; fy <= fy1; ++fy) {
                hn::LoadInterleaved4(d, texels(fy, fx), x, y, z, w);
                lx = hn::Min(lx, x);
                hx = hn::Max(hx, x);
                ly = hn::Min(ly, y);
                hy = hn::Max(hy, y);
                bad = hn::Or(bad, hn::Not(hn::And(hn::Le(hn::Abs(x), limit), hn::Le(hn::Abs(y), limit))));
            }
            hn::StoreU(lx, d, lowX + fx);
            hn::StoreU(hx, d, highX + fx);
            hn::StoreU(ly, d, lowY + fx);
            hn::StoreU(hy, d, highY + fx);
            hn::StoreU(hn::IfThenElseZero(bad, hn::Set(d, 1.0f)), d, wild + fx);
        }
        for (; fx < width; ++fx) {
            lowX[fx] = highX[fx] = texels(fy0, fx)[0];
            lowY[fx] = highY[fx] = texels(fy0, fx)[1];
            wild[fx] = 0.0f;
            for (int fy = fy0; fy <= fy1; ++fy) {
                const float mx = texels(fy, fx)[0], my = texels(fy, fx)[1];
                if (!(std::abs(mx) <= 1e30f && std::abs(my) <= 1e30f)) wild[fx] = 1.0f;
                lowX[fx] = std::min(lowX[fx], mx);
                highX[fx] = std::max(highX[fx], mx);
                lowY[fx] = std::min(lowY[fx], my);
                highY[fx] = std::max(highY[fx], my);
            }
        }
        for (int bx = 0; bx < wide; ++bx) {
            const int fx0 = std::max(kBlock * bx - 1, 0);
            const int fx1 = std::min(kBlock * bx + kBlock, width - 1);
            float lx = lowX[fx0], hx = highX[fx0], ly = lowY[fx0], hy = highY[fx0], anyWild = wild[fx0];
            for (int c = fx0 + 1; c <= fx1; ++c) {
                lx = std::min(lx, lowX[c]);
                hx = std::max(hx, highX[c]);
                ly = std::min(ly, lowY[c]);
                hy = std::max(hy, highY[c]);
                anyWild = std::max(anyWild, wild[c]);
            }
            BlockMotion& block = blocks[std::size_t(by) * std::size_t(wide) + std::size_t(bx)];
            if (anyWild != 0.0f || !qls::HWY_NAMESPACE::motionMovesAsOne(lx, hx, ly, hy)) {
                block = {};
                continue;
            }
            block = {true, qls::HWY_NAMESPACE::motionBlockMotion(lx, hx),
                     qls::HWY_NAMESPACE::motionBlockMotion(ly, hy)};
        }
    }
}

#endif

} // namespace qlet::kernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace qlet::kernels {

HWY_EXPORT(MotionBlur);
HWY_EXPORT(MotionLumaRow);
HWY_EXPORT(MotionAddFours);
HWY_EXPORT(MotionLumaResiduals);
HWY_EXPORT(MotionResidualsOf);
HWY_EXPORT(MotionSweepsOf);
HWY_EXPORT(MotionCarryRowOf);
HWY_EXPORT(MotionFlowBytes);
HWY_EXPORT(MotionBlockTableOf);

namespace lanes {
void motionBlur(const tavrilo::gpu::Arguments& a, const tavrilo::gpu::Tile& t) {
    HWY_DYNAMIC_DISPATCH(MotionBlur)(a, t);
}
bool motionLumaRow(const std::uint16_t* codes, int count, float* lumas) {
    return HWY_DYNAMIC_DISPATCH(MotionLumaRow)(codes, count, lumas);
}
int motionAddFours(const float* lumas, int texels, float* sums) {
    return HWY_DYNAMIC_DISPATCH(MotionAddFours)(lumas, texels, sums);
}
bool motionLumaResiduals(const float* now, const float* flow, int x, int y, int count, const float* previous,
                         std::size_t rowFloats, int width, int height, float scale, std::uint32_t sums[2]) {
    return HWY_DYNAMIC_DISPATCH(MotionLumaResiduals)(now, flow, x, y, count, previous, rowFloats, width,
                                                     height, scale, sums);
}
void motionSweeps(const float* motion, int count, int y, float from, float to, MotionSweeps& sweeps) {
    HWY_DYNAMIC_DISPATCH(MotionSweepsOf)(motion, count, y, from, to, sweeps);
}
bool motionCarryRow(const MotionCarryRow& row) { return HWY_DYNAMIC_DISPATCH(MotionCarryRowOf)(row); }
MotionResiduals motionResiduals(const float* now, const float* before, const float* motion, int width,
                                int height) {
    return HWY_DYNAMIC_DISPATCH(MotionResidualsOf)(now, before, motion, width, height);
}
void motionFlowBytes(const float* lumas, std::size_t count, std::uint8_t* bytes) {
    HWY_DYNAMIC_DISPATCH(MotionFlowBytes)(lumas, count, bytes);
}
void motionBlockTable(const float* fields, int width, int height, std::vector<BlockMotion>& blocks) {
    HWY_DYNAMIC_DISPATCH(MotionBlockTableOf)(fields, width, height, blocks);
}
} // namespace lanes

} // namespace qlet::kernels
#endif
