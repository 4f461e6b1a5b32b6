// The blur's row primitives in SIMD lanes, compiled once per instruction set and chosen at run time.
// They work on flat float rows: an RGBA row is four floats per texel, so a tap along x is an offset
// of four floats and a tap along y a whole other row, and both directions are the same loop.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "shaders/kernels/glow_kernels_lanes.cpp"
#include <hwy/foreach_target.h> // must come before highway.h

#include <hwy/highway.h>

#include "shaders/kernels/glow_kernels.h"

HWY_BEFORE_NAMESPACE();
namespace qlet::kernels::HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

void BlurFirstTap(float* out, const float* centre, float w, std::size_t count) {
    const hn::ScalableTag<float> d;
    const std::size_t n = hn::Lanes(d);
    const auto weight = hn::Set(d, w);
    std::size_t i = 0;
    for (; i + n <= count; i += n)
        hn::StoreU(hn::Mul(hn::LoadU(d, centre + i), weight), d, out + i);
    for (; i < count; ++i)
        out[i] = centre[i] * w;
}

void BlurTap(float* out, const float* left, const float* right, float w, std::size_t count) {
    const hn::ScalableTag<float> d;
    const std::size_t n = hn::Lanes(d);
    const auto weight = hn::Set(d, w);
    std::size_t i = 0;
    // Multiply and add separately, as the reference does (no fused multiply-add).
    for (; i + n <= count; i += n) {
        const auto sum = hn::Add(hn::LoadU(d, left + i), hn::LoadU(d, right + i));
        hn::StoreU(hn::Add(hn::LoadU(d, out + i), hn::Mul(sum, weight)), d, out + i);
    }
    for (; i < count; ++i)
        out[i] = out[i] + (left[i] + right[i]) * w;
}

void BlurAverage(float* out, const float* other, std::size_t count) {
    const hn::ScalableTag<float> d;
    const std::size_t n = hn::Lanes(d);
    const auto half = hn::Set(d, 0.5f);
    std::size_t i = 0;
    for (; i + n <= count; i += n)
        hn::StoreU(hn::Mul(hn::Add(hn::LoadU(d, out + i), hn::LoadU(d, other + i)), half), d, out + i);
    for (; i < count; ++i)
        out[i] = (out[i] + other[i]) * 0.5f;
}

} // namespace qlet::kernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

namespace qlet::kernels {

HWY_EXPORT(BlurFirstTap);
HWY_EXPORT(BlurTap);
HWY_EXPORT(BlurAverage);

namespace lanes {
void blurFirstTap(float* out, const float* centre, float w, std::size_t count) {
    HWY_DYNAMIC_DISPATCH(BlurFirstTap)(out, centre, w, count);
}
void blurTap(float* out, const float* left, const float* right, float w, std::size_t count) {
    HWY_DYNAMIC_DISPATCH(BlurTap)(out, left, right, w, count);
}
void blurAverage(float* out, const float* other, std::size_t count) {
    HWY_DYNAMIC_DISPATCH(BlurAverage)(out, other, count);
}
} // namespace lanes

} // namespace qlet::kernels

#endif // HWY_ONCE
