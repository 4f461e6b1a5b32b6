// Rows of texels read in SIMD lanes, for the lane kernels' units (included after hwy/highway.h, once
// per instruction set): the 8- and 16-bit formats of camera planes and masks converted to floats with
// exactly the values of the texture's own reader, which takes them texel by texel.
#if defined(QLET_SHADERS_KERNELS_TEXEL_ROWS_INL_H) == defined(HWY_TARGET_TOGGLE)
#ifdef QLET_SHADERS_KERNELS_TEXEL_ROWS_INL_H
#undef QLET_SHADERS_KERNELS_TEXEL_ROWS_INL_H
#else
#define QLET_SHADERS_KERNELS_TEXEL_ROWS_INL_H
#endif

#include <hwy/highway.h>

#include "platform/gpu/pixel_format.h"
#include "platform/gpu/texture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

HWY_BEFORE_NAMESPACE();
namespace qlet::kernels::HWY_NAMESPACE {

#if HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128

namespace hn = hwy::HWY_NAMESPACE;

// code / maxCode for codes of 8 or 16 bits, as the texture's reader gives it. With a fused multiply-add
// the reciprocal's product and one step on its residual give the correctly rounded quotient for every
// such code (checked for all of them), without the divider, which costs more than the rest of a read.
struct UnormScale {
    hn::Vec<hn::ScalableTag<float>> maxCode, inverse;
};
HWY_INLINE hn::Vec<hn::ScalableTag<float>> unormValues(hn::Vec<hn::ScalableTag<uint32_t>> codes,
                                                       const UnormScale& scale) {
    const hn::ScalableTag<float> d;
    const auto c = hn::ConvertTo(d, hn::BitCast(hn::RebindToSigned<decltype(d)>(), codes));
#if HWY_NATIVE_FMA
    const auto q = hn::Mul(c, scale.inverse);
    return hn::MulAdd(hn::NegMulAdd(q, scale.maxCode, c), scale.inverse, q);
#else
    return hn::Div(c, scale.maxCode);
#endif
}

// The 8- and 16-bit formats the lanes read themselves: texel bytes, channels and where each channel
// sits in a texel's bits.
struct UnormLayout {
    int bytes = 0; // per texel; 0 for a format the texture's own reader reads
    int channels = 0;
    int bits = 8;      // per channel
    bool bgra = false; // blue first in memory
};
constexpr UnormLayout unormLayout(tavrilo::gpu::PixelFormat format) {
    switch (format) {
    case tavrilo::gpu::PixelFormat::r8Unorm:
        return {1, 1, 8, false};
    case tavrilo::gpu::PixelFormat::rg8Unorm:
        return {2, 2, 8, false};
    case tavrilo::gpu::PixelFormat::r16Unorm:
        return {2, 1, 16, false};
    case tavrilo::gpu::PixelFormat::rg16Unorm:
        return {4, 2, 16, false};
    case tavrilo::gpu::PixelFormat::rgba8Unorm:
        return {4, 4, 8, false};
    case tavrilo::gpu::PixelFormat::bgra8Unorm:
        return {4, 4, 8, true};
    default:
        return {};
    }
}

// Texels [first, last) of a row read from x (all inside the row, at least a vector of them) of texels
// of kBytes bytes, converted in lanes. The last vector ends at the last texel, reading again some
// that the one before it read.
template <int kBytes>
inline void convertUnorm(const std::byte* row, int x, int first, int last, const UnormLayout& layout,
                         float* const out[4]) {
    const hn::ScalableTag<float> d;
    const hn::RebindToUnsigned<decltype(d)> du;
    const int step = int(hn::Lanes(d));
    const float maxCode = layout.bits == 16 ? 65535.0f : 255.0f;
    const UnormScale scale{hn::Set(d, maxCode), hn::Set(d, 1.0f / maxCode)};
    const auto channelMask = hn::Set(du, layout.bits == 16 ? 0xffffu : 0xffu);
    int shift[4];
    for (int c = 0; c < 4; ++c)
        shift[c] = layout.bits * (layout.bgra && c != 1 && c != 3 ? 2 - c : c);
    for (int i = first;; i += step) {
        const int at = std::min(i, last - step);
        const std::byte* texels = row + std::size_t(x + at) * kBytes;
        hn::Vec<decltype(du)> words;
        if constexpr (kBytes == 1) {
            words = hn::PromoteTo(
                du, hn::LoadU(hn::Rebind<uint8_t, decltype(d)>(), reinterpret_cast<const uint8_t*>(texels)));
        } else if constexpr (kBytes == 2) {
            words = hn::PromoteTo(du, hn::LoadU(hn::Rebind<uint16_t, decltype(d)>(),
                                                reinterpret_cast<const uint16_t*>(texels)));
        } else {
            words = hn::LoadU(du, reinterpret_cast<const uint32_t*>(texels));
        }
        for (int c = 0; c < layout.channels; ++c) {
            if (!out[c]) continue;
            const auto codes = hn::And(hn::ShiftRightSame(words, shift[c]), channelMask);
            hn::StoreU(unormValues(codes, scale), d, out[c] + at);
        }
        if (at + step >= last) break;
    }
}

// Texels [x, x + count) of row y, clamped to the edges, into rows of floats (null rows skipped), with
// the values of the texture's own reader: the 8- and 16-bit formats converted in lanes (the texels
// past an edge repeat the edge's), anything else through that reader.
inline void readPlanes(const tavrilo::gpu::cpu::Texture& t, int x, int y, int count, float* const out[4]) {
    const tavrilo::gpu::cpu::TextureLevel& l = t.level(0);
    const UnormLayout layout = unormLayout(t.pixelFormat());
    // The texels inside the level: [first, last) of the row read.
    const int first = std::clamp(-x, 0, count);
    const int last = std::clamp(l.width - x, first, count);
    if (l.data == nullptr || layout.bytes == 0 || last - first < int(hn::Lanes(hn::ScalableTag<float>()))) {
        t.readRow(x, y, count, out);
        return;
    }
    const std::byte* row = l.data + std::size_t(std::clamp(y, 0, l.height - 1)) * l.rowBytes;
    if (layout.bytes == 1) {
        convertUnorm<1>(row, x, first, last, layout, out);
    } else if (layout.bytes == 2) {
        convertUnorm<2>(row, x, first, last, layout, out);
    } else {
        convertUnorm<4>(row, x, first, last, layout, out);
    }
    for (int c = 0; c < 4; ++c) {
        float* plane = out[c];
        if (!plane) continue;
        if (c >= layout.channels) {
            std::fill(plane, plane + count, c == 3 ? 1.0f : 0.0f);
            continue;
        }
        std::fill(plane, plane + first, plane[first]);
        std::fill(plane + last, plane + count, plane[last - 1]);
    }
}

#endif

} // namespace qlet::kernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
