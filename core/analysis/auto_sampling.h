// Sampling one camera frame for automatic correction and style transfer: a coarse grid of the
// camera's own colours, decoded to linear light, each with its skin weight.
#pragma once

#include "core/analysis/auto_frames.h"
#include "core/lut/cube.h"
#include "core/skin/skin_model.h"
#include "qls_frame.h"
#include "qls_pipeline.h"

#include <cstdint>
#include <vector>

namespace qlet::analysis {

// The grid of a frame: every `step`-th pixel from `offset` in both directions, `columns` × `rows`
// samples. About 256 samples per row for frames at least 512 pixels wide, every pixel below.
struct AutoGrid {
    int step = 1;
    int offset = 0;
    int columns = 0;
    int rows = 0;
};
AutoGrid autoGrid(int width, int height);

// The person mask's skin channel (0..255 per texel, rows from the top), taken once per collection.
// Empty when there is no mask: every skin weight is then 0.
struct AutoMask {
    std::vector<std::uint8_t> values;
    int width = 0;
    int height = 0;
};

// Appends the frame's samples in grid order to `frame`: the linear colour after decoding (no
// exposure, white balance or look) and its skin weight judged with `uniforms` (which carry the
// skin model) and the mask. `inputLut` may be null.
void sampleAutoFrame(const skin::CameraPlanes& planes, const qls::CameraFrameParams& params,
                     const qls::PipelineUniforms& uniforms, const lut::CubeLut* inputLut,
                     const AutoMask& mask, AutoFrame& frame);

} // namespace qlet::analysis
