// Automatic correction: proposed slider values for the scene and the look from a collection of
// camera frames. Pure: reads the frames, returns the proposals, applies nothing.
#pragma once

#include "core/analysis/auto_frames.h"

#include <array>
#include <cstdint>
#include <optional>

namespace qlet::analysis {

struct AutoResult {
    // Absolute values of their setting keys; the scene keys replace the scene correction.
    std::optional<std::int32_t> temperature;
    std::optional<std::int32_t> tint;
    std::optional<std::int32_t> exposure; // present whenever there was a frame with samples
    std::optional<std::int32_t> contrast;
    std::optional<std::int32_t> highlights; // negative
    std::optional<std::int32_t> shadows;
    std::array<std::optional<std::int32_t>, 8> hslSaturation; // red … magenta, negative
    double neutralShare = 0;  // median over the frames of the share of near-neutral samples
    double exposureStops = 0; // before rounding to the slider
    bool exposureByFace = false;
    bool tintBySkin = false;      // the tint was moved to bring the skin's hue to its reference
    bool skinHueOff = false;      // the skin's hue was more than 7 degrees from its reference
    std::int32_t variantAxis = 0; // 1: the variants vary "tint", 0: "temperature"
};

// One frame's grey: a colour of luminance about 1 whose hue is the light's, or none when the frame
// has too few near-neutral colours; `share` is the near-neutral share of the last pass run.
struct IlluminantEstimate {
    std::optional<std::array<double, 3>> grey;
    double share = 0;
};
IlluminantEstimate estimateIlluminant(const AutoFrame& frame);

// Temperature and tint sliders (-100..100) whose white balance brings `colour` closest to neutral.
struct WhiteBalanceSolution {
    int temperature = 0;
    int tint = 0;
};
WhiteBalanceSolution solveWhiteBalance(const std::array<double, 3>& colour);

AutoResult solveAuto(const AutoFrames& frames);

} // namespace qlet::analysis
