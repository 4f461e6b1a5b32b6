/*
 * Turns one collected frame's grid samples into a small 8-bit RGB picture, one pixel per sample in
 * grid order. Each sample is graded through the CPU pipeline with the given uniforms, unless the
 * identity flag skips grading. It is then sRGB-encoded and rounded to bytes.
 */
#include "core/analysis/auto_preview.h"

#include "qls_color.h"

#include <algorithm>
#include <cmath>

namespace qlet::analysis {

namespace {

std::uint8_t byteOf(float v) {
    // Values at or above 1 become 255; for example 0.5 gives lround(127.5) = 128.
    if (!(v > 0.0f)) return 0; // NaN too
    return std::uint8_t(std::lround(std::min(v, 1.0f) * 255.0f));
}

} // namespace

Image8 renderAutoFrame(const AutoFrame& samples, std::int32_t width, std::int32_t height,
                       const qls::PipelineUniforms& u) {
    Image8 image;
    // Negative sizes give an empty image. A zero width makes `pixels` 0, so the loop never runs
    // and never divides by the width.
    image.width = std::max(width, 0);
    image.height = std::max(height, 0);
    const std::size_t pixels = std::size_t(image.width) * std::size_t(image.height);
    image.bytes.assign(pixels * 3, 0);
    const bool identity = (u.flags & qls::kPipelineIdentity) != 0;
    const qls::float2 size(float(image.width), float(image.height));
    // Samples past width × height are ignored; missing ones leave the zeroed (black) bytes from
    // the assign above.
    const std::size_t count = std::min(pixels, samples.size());
    for (std::size_t i = 0; i < count; ++i) {
        // The pipeline sees the pixel centre: with width 4, sample 5 is row 1, column 1, at (1.5,
        // 1.5).
        const std::size_t row = i / std::size_t(image.width);
        const std::size_t column = i % std::size_t(image.width);
        qls::float3 rgb = samples[i].rgb;
        if (!identity)
            rgb = qls::processPixel(rgb, qls::float2(float(column) + 0.5f, float(row) + 0.5f), size,
                                    samples[i].skin, qls::noEffects(), u);
        // The encoder mirrors negative values, which the clamp then takes to 0.
        const qls::float3 encoded = qls::srgbEncode(rgb);
        std::uint8_t* pixel = image.bytes.data() + 3 * i;
        pixel[0] = byteOf(encoded.x);
        pixel[1] = byteOf(encoded.y);
        pixel[2] = byteOf(encoded.z);
    }
    return image;
}

} // namespace qlet::analysis
