// Half conversion in lanes, with integer and exact float steps rather than the F16C instructions:
// those keep a NaN's payload where floatToHalf makes one quiet NaN, and Highway emulates them on
// SSE4 with another rounding, so every target would need fixing up after them anyway. Each step
// here is exact, so every target gives the scalar conversion's bits.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "platform/gpu/half_rows.cpp"
#include <hwy/foreach_target.h> // must come before highway.h

#include <hwy/highway.h>

#include "platform/gpu/half_rows.h"
#include "platform/gpu/pixel_format.h"

HWY_BEFORE_NAMESPACE();
namespace tavrilo::gpu::HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

using DF = hn::ScalableTag<float>;
using DU = hn::RebindToUnsigned<DF>;
using DI = hn::RebindToSigned<DF>;
using D16 = hn::Rebind<std::uint16_t, DF>;

HWY_INLINE hn::Vec<DF> toFloats(const std::uint16_t* codes) {
    const DF df;
    const DU du;
    const auto h = hn::PromoteTo(du, hn::LoadU(D16(), codes));
    const auto sign = hn::ShiftLeft<16>(hn::And(h, hn::Set(du, 0x8000u)));
    // Exponent and mantissa moved to a float's places are the value times 2^-112, a subnormal
    // half included (as a float subnormal); the product is exact.
    const auto finite =
        hn::Mul(hn::BitCast(df, hn::ShiftLeft<13>(hn::And(h, hn::Set(du, 0x7fffu)))), hn::Set(df, 0x1p112f));
    const auto special = hn::Or(hn::Set(du, 0x7f800000u), hn::ShiftLeft<13>(hn::And(h, hn::Set(du, 0x3ffu))));
    const auto exponentAllOnes = hn::Eq(hn::And(h, hn::Set(du, 0x7c00u)), hn::Set(du, 0x7c00u));
    const auto bits = hn::IfThenElse(exponentAllOnes, special, hn::BitCast(du, finite));
    return hn::BitCast(df, hn::Or(bits, sign));
}

HWY_INLINE void toHalves(hn::Vec<DF> v, std::uint16_t* codes) {
    const DF df;
    const DU du;
    const DI di;
    const auto w = hn::BitCast(du, v);
    const auto magnitude = hn::And(w, hn::Set(du, 0x7fffffffu));
    // Scaling up and down by powers of two rounds the mantissa to the half's precision (to
    // nearest even, as the FPU does) and sends values past the largest half to infinity.
    const auto scaled =
        hn::Mul(hn::Mul(hn::BitCast(df, magnitude), hn::Set(df, 0x1p112f)), hn::Set(df, 0x1p-110f));
    // Adding 2^(exponent + 1) (at least 2^-14) leaves the rounded mantissa in the low bits,
    // subnormals included.
    const auto bias = hn::Max(hn::And(hn::Add(w, w), hn::Set(du, 0xff000000u)), hn::Set(du, 0x71000000u));
    const auto sum =
        hn::Add(hn::BitCast(df, hn::Add(hn::ShiftRight<1>(bias), hn::Set(du, 0x07800000u))), scaled);
    const auto bits = hn::BitCast(du, sum);
    const auto code =
        hn::Add(hn::And(hn::ShiftRight<13>(bits), hn::Set(du, 0x7c00u)), hn::And(bits, hn::Set(du, 0x0fffu)));
    const auto isNaN = hn::Gt(hn::BitCast(di, magnitude), hn::Set(di, 0x7f800000));
    const auto quiet = hn::IfThenElse(hn::RebindMask(du, isNaN), hn::Set(du, 0x7e00u), code);
    const auto withSign = hn::Or(quiet, hn::ShiftRight<16>(hn::And(w, hn::Set(du, 0x80000000u))));
    hn::StoreU(hn::DemoteTo(D16(), hn::BitCast(di, withSign)), D16(), codes);
}

void HalvesToFloats(const std::uint16_t* codes, float* values, std::size_t count) {
    const DF df;
    const std::size_t n = hn::Lanes(df);
    std::size_t i = 0;
    for (; i + n <= count; i += n)
        hn::StoreU(toFloats(codes + i), df, values + i);
    for (; i < count; ++i)
        values[i] = halfToFloat(codes[i]);
}

void FloatsToHalves(const float* values, std::uint16_t* codes, std::size_t count) {
    const DF df;
    const std::size_t n = hn::Lanes(df);
    std::size_t i = 0;
    for (; i + n <= count; i += n)
        toHalves(hn::LoadU(df, values + i), codes + i);
    for (; i < count; ++i)
        codes[i] = floatToHalf(values[i]);
}

void HalfTexelsToPlanes(const std::uint16_t* codes, std::size_t texels, float* const planes[4]) {
    const DF df;
    const std::size_t n = hn::Lanes(df);
    HWY_ALIGN float values[4 * hn::MaxLanes(df)];
    std::size_t i = 0;
    for (; i + n <= texels; i += n) {
        for (std::size_t k = 0; k < 4; ++k)
            hn::Store(toFloats(codes + 4 * i + k * n), df, values + k * n);
        hn::Vec<DF> v[4];
        hn::LoadInterleaved4(df, values, v[0], v[1], v[2], v[3]);
        for (int c = 0; c < 4; ++c)
            if (planes[c]) hn::StoreU(v[c], df, planes[c] + i);
    }
    for (; i < texels; ++i)
        for (int c = 0; c < 4; ++c)
            if (planes[c]) planes[c][i] = halfToFloat(codes[4 * i + std::size_t(c)]);
}

void PlanesToHalfTexels(const float* const planes[4], std::size_t texels, std::uint16_t* codes) {
    const DF df;
    const std::size_t n = hn::Lanes(df);
    HWY_ALIGN float values[4 * hn::MaxLanes(df)];
    std::size_t i = 0;
    for (; i + n <= texels; i += n) {
        hn::StoreInterleaved4(hn::LoadU(df, planes[0] + i), hn::LoadU(df, planes[1] + i),
                              hn::LoadU(df, planes[2] + i), hn::LoadU(df, planes[3] + i), df, values);
        for (std::size_t k = 0; k < 4; ++k)
            toHalves(hn::Load(df, values + k * n), codes + 4 * i + k * n);
    }
    for (; i < texels; ++i)
        for (int c = 0; c < 4; ++c)
            codes[4 * i + std::size_t(c)] = floatToHalf(planes[c][i]);
}

void FloatTexelsToPlanes(const float* texels, int channels, std::size_t count, float* const planes[4]) {
    const DF df;
    const std::size_t n = hn::Lanes(df);
    std::size_t i = 0;
    if (channels == 4) {
        for (; i + n <= count; i += n) {
            hn::Vec<DF> v[4];
            hn::LoadInterleaved4(df, texels + 4 * i, v[0], v[1], v[2], v[3]);
            for (int c = 0; c < 4; ++c)
                if (planes[c]) hn::StoreU(v[c], df, planes[c] + i);
        }
    } else if (channels == 2) {
        for (; i + n <= count; i += n) {
            hn::Vec<DF> v[2];
            hn::LoadInterleaved2(df, texels + 2 * i, v[0], v[1]);
            for (int c = 0; c < 2; ++c)
                if (planes[c]) hn::StoreU(v[c], df, planes[c] + i);
        }
    }
    for (; i < count; ++i)
        for (int c = 0; c < channels; ++c)
            if (planes[c]) planes[c][i] = texels[std::size_t(channels) * i + std::size_t(c)];
}

} // namespace tavrilo::gpu::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace tavrilo::gpu {

HWY_EXPORT(HalvesToFloats);
HWY_EXPORT(FloatsToHalves);
HWY_EXPORT(HalfTexelsToPlanes);
HWY_EXPORT(PlanesToHalfTexels);
HWY_EXPORT(FloatTexelsToPlanes);

void halvesToFloats(const std::uint16_t* codes, float* values, std::size_t count) {
    HWY_DYNAMIC_DISPATCH(HalvesToFloats)(codes, values, count);
}
void floatsToHalves(const float* values, std::uint16_t* codes, std::size_t count) {
    HWY_DYNAMIC_DISPATCH(FloatsToHalves)(values, codes, count);
}
void halfTexelsToPlanes(const std::uint16_t* codes, std::size_t texels, float* const planes[4]) {
    HWY_DYNAMIC_DISPATCH(HalfTexelsToPlanes)(codes, texels, planes);
}
void planesToHalfTexels(const float* const planes[4], std::size_t texels, std::uint16_t* codes) {
    HWY_DYNAMIC_DISPATCH(PlanesToHalfTexels)(planes, texels, codes);
}
void floatTexelsToPlanes(const float* texels, int channels, std::size_t count, float* const planes[4]) {
    HWY_DYNAMIC_DISPATCH(FloatTexelsToPlanes)(texels, channels, count, planes);
}

} // namespace tavrilo::gpu
#endif
