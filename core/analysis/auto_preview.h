// The small preview pictures of automatic correction: one pixel per grid sample of a collected
// frame, graded on the CPU with a look's uniforms.
#pragma once

#include "core/analysis/auto_frames.h"
#include "qls_pipeline.h"

#include <cstdint>
#include <vector>

namespace qlet::analysis {

// RGB, 3 bytes per pixel, rows from the top, each exactly 3 · width bytes.
struct Image8 {
    std::int32_t width = 0, height = 0;
    std::vector<std::uint8_t> bytes;
};

// The samples laid out row by row on a width × height grid (the grid is the image, so the vignette
// follows it) and graded with `u`, the skin weight standing in for the person mask; sRGB-encoded.
// Pixels past the last sample stay black.
Image8 renderAutoFrame(const AutoFrame& samples, std::int32_t width, std::int32_t height,
                       const qls::PipelineUniforms& u);

} // namespace qlet::analysis
