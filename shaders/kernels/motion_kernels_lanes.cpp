// The motion blur in SIMD lanes, compiled once per instruction set and chosen at run time: a run of
// pixels takes its motion from the flow, its samples' positions and weights from the shared maths
// of qls_motion, and gathers the picture's texels lane by lane, in the order and with the
// operations of the pixel-by-pixel kernel, so the sums have its bits. A run whose pixels are all
// still is copied. A machine without SSE4 runs the reference.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "shaders/kernels/motion_kernels_lanes.cpp"
#define QLS_LANES 1
#include <hwy/foreach_target.h> // must come before highway.h

#include <hwy/highway.h>

#include "shaders/kernels/motion_kernels.h"

#include "qls_lanes.h"
#include "qls_motion.h"

#include <algorithm>
#include <cstring>

HWY_BEFORE_NAMESPACE();
namespace qlet::kernels::HWY_NAMESPACE {

using tavrilo::gpu::Arguments;
using tavrilo::gpu::Tile;
using tavrilo::gpu::cpu::Texture;

#if HWY_TARGET == HWY_SCALAR || HWY_TARGET == HWY_EMU128

void MotionBlur(const Arguments& a, const Tile& t) { scalar::motionBlur(a, t); }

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
    const auto along = hn::Iota(di, first);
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
                        const Texels<float>& flow, int x, int y, float* const out[4], float* const own[4]) {
    using namespace qls::HWY_NAMESPACE;
    const LaneTag d;
    const float s = float(u.scale);
    const real px = real(pv::ConvertTo(d, pv::Iota(LaneIntTag(), x)));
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
        motion[c] =
            motionBilinear(gather(base, ia), gather(base, ib), gather(base, ic), gather(base, id), tx, ty);
    }
    const real taps = motionTapCount(motion[0], motion[1], u.shutter, u.maxTaps);
    const float most = hn::GetLane(hn::MaxOfLanes(d, hn::Max(taps.v.p[0], taps.v.p[1])));
    if (most <= 1.0f) return;
    const float lastX = float(picture.width - 1);
    const float lastY = float(picture.height - 1);
    const real py = real(float(y));
    real sum[4] = {real(0.0f), real(0.0f), real(0.0f), real(0.0f)};
    for (int i = 0; float(i) < most; ++i) {
        const real share = motionTapShare(taps, float(i), u.shutter);
        const real sx = motionTapPosition(px, motion[0], share, lastX);
        const real sy = motionTapPosition(py, motion[1], share, lastY);
        const real sxFloor = floor(sx);
        const real syFloor = floor(sy);
        const LaneInt x0 = toInt(sxFloor);
        const LaneInt y0 = toInt(syFloor);
        const LaneInt x1 = minInt(addInt(x0, pv::Set(LaneIntTag(), 1)), picture.width - 1);
        const LaneInt y1 = minInt(addInt(y0, pv::Set(LaneIntTag(), 1)), picture.height - 1);
        const LaneInt top = mulInt(y0, picture.rowTexels);
        const LaneInt bottom = mulInt(y1, picture.rowTexels);
        const LaneInt ta = addInt(top, x0), tb = addInt(top, x1);
        const LaneInt tc = addInt(bottom, x0), td = addInt(bottom, x1);
        const real stx = sx - sxFloor;
        const real sty = sy - syFloor;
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

void MotionBlur(const Arguments& a, const Tile& t) {
    const Texture& output = a.texture(qlet::kernels::motion::kOutputTexture);
    const Texture& pictureTexture = a.texture(qlet::kernels::motion::kSourceTexture);
    const Texture& flowTexture = a.texture(qlet::kernels::motion::kFlowTexture);
    const int width = std::min(output.width(), pictureTexture.width());
    const int height = std::min(output.height(), pictureTexture.height());
    const int x0 = int(t.origin.x);
    const int n = std::min(int(t.size.width), width - x0);
    const int step = int(qls::HWY_NAMESPACE::laneCount());
    constexpr int kMax = 512;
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
    const int y1 = std::min(int(t.origin.y + t.size.height), height);
    // A frame without blur, or a tile where nothing moves, keeps its texels as they are.
    if (output.pixelFormat() == pictureTexture.pixelFormat() &&
        (!blurs || stillTile(flow, float(u.scale), x0, n, int(t.origin.y), y1))) {
        const tavrilo::gpu::cpu::TextureLevel& from = pictureTexture.level(0);
        const tavrilo::gpu::cpu::TextureLevel& to = output.level(0);
        for (int y = int(t.origin.y); y < y1; ++y)
            std::memcpy(to.data + std::size_t(y) * to.rowBytes + std::size_t(x0) * 8,
                        from.data + std::size_t(y) * from.rowBytes + std::size_t(x0) * 8, std::size_t(n) * 8);
        return;
    }
    HWY_ALIGN float own[4][kMax];
    HWY_ALIGN float blurred[4][kMax];
    for (int y = int(t.origin.y); y < y1; ++y) {
        float* const ownPlanes[4] = {own[0], own[1], own[2], own[3]};
        pictureTexture.readRow(x0, y, n, ownPlanes);
        std::copy_n(&own[0][0], 4 * kMax, &blurred[0][0]);
        for (int run = 0; blurs && run < n; run += step) {
            // The last run overlaps the one before rather than reading past the row.
            const int s = run + step <= n ? run : n - step;
            float* const out[4] = {blurred[0] + s, blurred[1] + s, blurred[2] + s, blurred[3] + s};
            float* const mine[4] = {own[0] + s, own[1] + s, own[2] + s, own[3] + s};
            blurRun(u, picture, flow, x0 + s, y, out, mine);
        }
        const float* const planes[4] = {blurred[0], blurred[1], blurred[2], blurred[3]};
        output.writeRow(x0, y, n, planes);
    }
}

#endif

} // namespace qlet::kernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace qlet::kernels {

HWY_EXPORT(MotionBlur);

namespace lanes {
void motionBlur(const tavrilo::gpu::Arguments& a, const tavrilo::gpu::Tile& t) {
    HWY_DYNAMIC_DISPATCH(MotionBlur)(a, t);
}
} // namespace lanes

} // namespace qlet::kernels
#endif
