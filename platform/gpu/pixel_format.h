// Texel formats of the compute device and the conversions between their stored codes and floats.
#ifndef TAVRILO_PLATFORM_GPU_PIXEL_FORMAT_H
#define TAVRILO_PLATFORM_GPU_PIXEL_FORMAT_H

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace tavrilo::gpu {

enum class PixelFormat {
    invalid,
    r8Unorm,
    rg8Unorm,
    r16Unorm,
    rg16Unorm,
    bgra8Unorm,
    rgba8Unorm,
    bgr10a2Unorm, // one 32-bit word: blue in bits 0-9, green 10-19, red 20-29, alpha 30-31
    r16Float,
    rg16Float,
    rgba16Float,
    r32Float,
    rg32Float,
    rgba32Float,
};

// Bytes of one texel, 0 for an invalid format.
std::size_t bytesPerPixel(PixelFormat format);
// Number of channels a read returns that are stored (the others read as 0, alpha as 1).
int channelCount(PixelFormat format);
const char* pixelFormatName(PixelFormat format);

// IEEE binary16 conversions with round-to-nearest-even; values beyond the largest half become
// infinity, NaN stays NaN.
inline std::uint16_t floatToHalf(float value) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t sign = (bits >> 16) & 0x8000u;
    const std::uint32_t magnitude = bits & 0x7fffffffu;
    if (magnitude >= 0x7f800000u) { // infinity or NaN; a NaN keeps a quiet payload bit
        return std::uint16_t(sign | 0x7c00u | (magnitude > 0x7f800000u ? 0x200u : 0u));
    }
    if (magnitude >= 0x477ff000u) return std::uint16_t(sign | 0x7c00u); // from 65520 up
    if (magnitude < 0x38800000u) {                                      // below 2^-14: subnormal
        const std::uint32_t exponent = magnitude >> 23;
        if (exponent < 102) return std::uint16_t(sign); // below 2^-25
        const std::uint32_t mantissa = (magnitude & 0x7fffffu) | 0x800000u;
        const std::uint32_t shift = 126 - exponent; // 14..24
        std::uint32_t code = mantissa >> shift;
        const std::uint32_t rest = mantissa & ((1u << shift) - 1u);
        const std::uint32_t half = 1u << (shift - 1);
        if (rest > half || (rest == half && (code & 1u))) ++code;
        return std::uint16_t(sign | code);
    }
    std::uint32_t code = (magnitude - 0x38000000u) >> 13;
    const std::uint32_t rest = magnitude & 0x1fffu;
    if (rest > 0x1000u || (rest == 0x1000u && (code & 1u))) ++code;
    return std::uint16_t(sign | code);
}

inline float halfToFloat(std::uint16_t code) {
    const std::uint32_t sign = std::uint32_t(code & 0x8000u) << 16;
    const std::uint32_t exponent = (code >> 10) & 0x1fu;
    const std::uint32_t mantissa = code & 0x3ffu;
    if (exponent == 0) {
        const float magnitude = float(mantissa) * 5.9604644775390625e-8f; // 2^-24, exact
        return sign ? -magnitude : magnitude;
    }
    if (exponent == 31) return std::bit_cast<float>(sign | 0x7f800000u | (mantissa << 13));
    return std::bit_cast<float>(sign | ((exponent + 112u) << 23) | (mantissa << 13));
}

// Normalised unsigned codes: the value is clamped to 0..1 (NaN gives 0), scaled and rounded to
// the nearest code, halves to even.
inline std::uint32_t floatToUnorm(float value, float maxCode) {
    // Comparisons rather than fmin/fmax, which are library calls here; NaN fails both tests.
    float clamped = value > 0.0f ? value : 0.0f;
    clamped = clamped < 1.0f ? clamped : 1.0f;
    // Adding and taking away 1.5 * 2^23 leaves the scaled value rounded to an integer, halves to
    // even, in a few instructions and without a library call (valid below 2^22).
    const float rounded = (clamped * maxCode + 12582912.0f) - 12582912.0f;
    return std::uint32_t(rounded);
}
// code / maxCode correctly rounded, as a division would give it, through a double multiply: a
// texel read then needs no division.
inline float unormToFloat(std::uint32_t code, float maxCode) {
    return float(double(code) * (1.0 / double(maxCode)));
}

} // namespace tavrilo::gpu

#endif
