// What the depth-of-field kernels share with their lane unit: the full-size CoC's maths and the disc
// gather's sample loop over a run of pixels, whose inputs the row kernels gather.
#ifndef QLET_SHADERS_KERNELS_DEPTH_OF_FIELD_INTERNAL_H
#define QLET_SHADERS_KERNELS_DEPTH_OF_FIELD_INTERNAL_H

#include "qls_dof.h"

#include <cstddef>
#include <cstdint>

namespace qlet::kernels {

inline constexpr int kDofGatherLevels = 3;

// The source levels (RGBA32Float) as offsets in floats from one base, since they share one block,
// the half CoC (R32Float), and the spiral.
struct DofGatherInputs {
    const float* base = nullptr;
    std::int32_t levelOffset[kDofGatherLevels] = {};
    std::int32_t levelRowFloats[kDofGatherLevels] = {};
    std::int32_t levelWidth[kDofGatherLevels] = {};
    std::int32_t levelHeight[kDofGatherLevels] = {};
    // Texel position on a level = q × scale − 0.5, with q in half-size pixels.
    float levelScaleX[kDofGatherLevels] = {};
    float levelScaleY[kDofGatherLevels] = {};
    const float* halfCoc = nullptr;
    std::int32_t cocRowFloats = 0, cocWidth = 0, cocHeight = 0;
    const float* discX = nullptr;
    const float* discY = nullptr;
    const float* discLength = nullptr;
    std::uint32_t count = 0;
};

// Per pixel of the run: its radius in half-size pixels, the nearer and the farther level and the
// share of the farther (0 for one level). Pixels with radius under 0.25 are not gathered.
struct DofGatherPixels {
    static constexpr int kMax = 256;
    float radius[kMax];
    std::int32_t near[kMax];
    std::int32_t far[kMax];
    float between[kMax];
    float total[4][kMax]; // the weighted sums, channel by channel
};

// The gather's sums for pixels [x, x + n) of row y, in lanes; false on a CPU without them (the
// caller then gathers pixel by pixel).
bool dofGatherLanes(const DofGatherInputs& in, int x, int y, int n, DofGatherPixels& pixels);

// A run of full-size pixels: the filtered coefficients, disparity and person mask at each, its
// colour, and the CoC that comes out.
struct DofCocPixels {
    static constexpr int kMax = 256;
    float coefficients[4][kMax];
    float colour[3][kMax];
    float disparity[kMax];
    float person[kMax];
    float radius[kMax];
};

// A row of a small map filtered vertically (channels interleaved), sampled along the frame's row.
struct DofFilteredRow {
    const float* values = nullptr;
    std::int32_t width = 0, channels = 0;
};
// Where the run's coefficients, disparity and person mask come from: these rows, at pixels
// [x, x + n) of a frame row frameWidth wide.
struct DofCocRows {
    DofFilteredRow coefficients, disparity, person;
    std::int32_t x = 0, frameWidth = 0;
};

// guidedRadius for pixels [0, n) in lanes, sampling the rows first when given (otherwise the
// pixels' inputs are filled); false on a CPU without lanes.
bool dofCocLanes(const qls::DofUniforms& u, int n, const DofCocRows* rows, DofCocPixels& pixels);

} // namespace qlet::kernels

#endif
