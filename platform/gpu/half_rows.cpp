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

void HalvesToFloats(const std::uint16_t* codes, float* values, std::size_t count) {
    const hn::ScalableTag<float> df;
    const hn::RebindToUnsigned<decltype(df)> du;
    const hn::Rebind<std::uint16_t, decltype(df)> d16;
    const std::size_t n = hn::Lanes(df);
    std::size_t i = 0;
    for (; i + n <= count; i += n) {
        const auto h = hn::PromoteTo(du, hn::LoadU(d16, codes + i));
        const auto sign = hn::ShiftLeft<16>(hn::And(h, hn::Set(du, 0x8000u)));
        // Exponent and mantissa moved to a float's places are the value times 2^-112, a subnormal
        // half included (as a float subnormal); the product is exact.
        const auto finite = hn::Mul(hn::BitCast(df, hn::ShiftLeft<13>(hn::And(h, hn::Set(du, 0x7fffu)))),
                                    hn::Set(df, 0x1p112f));
        const auto special =
            hn::Or(hn::Set(du, 0x7f800000u), hn::ShiftLeft<13>(hn::And(h, hn::Set(du, 0x3ffu))));
        const auto exponentAllOnes = hn::Eq(hn::And(h, hn::Set(du, 0x7c00u)), hn::Set(du, 0x7c00u));
        const auto bits = hn::IfThenElse(exponentAllOnes, special, hn::BitCast(du, finite));
        hn::StoreU(hn::BitCast(df, hn::Or(bits, sign)), df, values + i);
    }
    for (; i < count; ++i)
        values[i] = halfToFloat(codes[i]);
}

void FloatsToHalves(const float* values, std::uint16_t* codes, std::size_t count) {
    const hn::ScalableTag<float> df;
    const hn::RebindToUnsigned<decltype(df)> du;
    const hn::RebindToSigned<decltype(df)> di;
    const hn::Rebind<std::uint16_t, decltype(df)> d16;
    const std::size_t n = hn::Lanes(df);
    std::size_t i = 0;
    for (; i + n <= count; i += n) {
        const auto w = hn::BitCast(du, hn::LoadU(df, values + i));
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
        const auto code = hn::Add(hn::And(hn::ShiftRight<13>(bits), hn::Set(du, 0x7c00u)),
                                  hn::And(bits, hn::Set(du, 0x0fffu)));
        const auto isNaN = hn::Gt(hn::BitCast(di, magnitude), hn::Set(di, 0x7f800000));
        const auto quiet = hn::IfThenElse(hn::RebindMask(du, isNaN), hn::Set(du, 0x7e00u), code);
        const auto withSign = hn::Or(quiet, hn::ShiftRight<16>(hn::And(w, hn::Set(du, 0x80000000u))));
        hn::StoreU(hn::DemoteTo(d16, hn::BitCast(di, withSign)), d16, codes + i);
    }
    for (; i < count; ++i)
        codes[i] = floatToHalf(values[i]);
}

} // namespace tavrilo::gpu::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace tavrilo::gpu {

HWY_EXPORT(HalvesToFloats);
HWY_EXPORT(FloatsToHalves);

void halvesToFloats(const std::uint16_t* codes, float* values, std::size_t count) {
    HWY_DYNAMIC_DISPATCH(HalvesToFloats)(codes, values, count);
}
void floatsToHalves(const float* values, std::uint16_t* codes, std::size_t count) {
    HWY_DYNAMIC_DISPATCH(FloatsToHalves)(values, codes, count);
}

} // namespace tavrilo::gpu
#endif
