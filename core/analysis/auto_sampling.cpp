/*
 * Samples a camera frame's YCbCr planes on a coarse grid, decodes each sample to linear RGB and
 * gives it a skin weight, for the automatic analysis. autoGrid fixes the step, offset and counts,
 * and sampleAutoFrame walks the same step and offset. Samples are appended to `frame`, not written
 * over it, and a frame with a missing plane or an empty size adds nothing.
 */
#include "core/analysis/auto_sampling.h"

#include "core/lut/sample.h"

#include <algorithm>

namespace qlet::analysis {

AutoGrid autoGrid(int width, int height) {
    AutoGrid grid;
    // The step comes from the width alone and serves both axes. For 1920 × 1080, the step is 7 and
    // the offset 3, which gives 274 columns and 154 rows. Widths under 512 give step 1 and offset
    // 0.
    grid.step = std::max(1, width / 256);
    grid.offset = grid.step / 2;
    const auto count = [&](int size) {
        // Counts the positions offset, offset + step, … below `size`, rounding up; it gives 0 when
        // size does not reach past the offset.
        return std::max(0, (size - grid.offset + grid.step - 1) / grid.step);
    };
    grid.columns = count(width);
    grid.rows = count(height);
    return grid;
}

void sampleAutoFrame(const skin::CameraPlanes& planes, const qls::CameraFrameParams& params,
                     const qls::PipelineUniforms& uniforms, const lut::CubeLut* inputLut,
                     const AutoMask& mask, AutoFrame& frame) {
    const int W = planes.width;
    const int H = planes.height;
    if (W < 1 || H < 1 || !planes.luma || !planes.chroma) return;
    const AutoGrid grid = autoGrid(W, H);
    // The estimate W/step + 1 by H/step + 1 is never below the grid count, so the push_backs below
    // do not reallocate.
    frame.reserve(frame.size() + std::size_t(W / grid.step + 1) * std::size_t(H / grid.step + 1));
    // A mask that does not cover its stated width × height is ignored, and every sample then gets
    // a person weight of 0.
    const bool haveMask = !mask.values.empty() && mask.width > 0 && mask.height > 0 &&
                          mask.values.size() >= std::size_t(mask.width) * std::size_t(mask.height);
    const qls::float2 size(static_cast<float>(W), static_cast<float>(H));
    for (int y = grid.offset; y < H; y += grid.step) {
        const std::uint8_t* lumaRow = planes.luma + std::size_t(y) * planes.lumaBytesPerRow;
        // Chroma is read from row y/2 and pair x/2, so one chroma pair serves a 2 × 2 block of
        // luma.
        const std::uint8_t* chromaRow = planes.chroma + std::size_t(y / 2) * planes.chromaBytesPerRow;
        const std::uint8_t* maskRow = nullptr;
        if (haveMask) {
            // Nearest mask row by proportion, in 64 bits so that y · height cannot overflow; the
            // min keeps the last row in range.
            const int row = std::min(int(std::int64_t(y) * mask.height / H), mask.height - 1);
            maskRow = mask.values.data() + std::size_t(row) * std::size_t(mask.width);
        }
        for (int x = grid.offset; x < W; x += grid.step) {
            // Nearest chroma pair, no interpolation.
            const qls::float3 codes(skin::readPlane(lumaRow, x, 1, 0, planes.sixteenBit),
                                    skin::readPlane(chromaRow, x / 2, 2, 0, planes.sixteenBit),
                                    skin::readPlane(chromaRow, x / 2, 2, 1, planes.sixteenBit));
            // The range expansion and the matrix give encoded RGB, which decodeCamera (with the
            // optional input LUT) takes to linear.
            const qls::float3 encoded =
                qls::ycbcrToRgb(qls::ycbcrExpand(codes, params.ycbcrRange), params.kr, params.kb);
            const qls::float3 rgb = lut::decodeCamera(encoded, params, inputLut);
            float person = 0.0f;
            if (maskRow) {
                const int column = std::min(int(std::int64_t(x) * mask.width / W), mask.width - 1);
                person = float(maskRow[column]) / 255.0f;
            }
            const float skin = qls::pixelSkinMask(rgb, qls::float2(float(x) + 0.5f, float(y) + 0.5f), size,
                                                  person, uniforms);
            frame.push_back({rgb, skin});
        }
    }
}

} // namespace qlet::analysis
