// The camera frames that automatic correction and style transfer judge: a few seconds of frames,
// each sampled on a coarse grid before any grading.
#pragma once

#include "qls_compat.h"

#include <vector>

namespace qlet::analysis {

// One grid sample: the camera pixel's linear Rec.709 colour after decoding (no exposure, white
// balance or look) and its skin weight judged as the live pipeline judges skin.
struct AutoSample {
    qls::float3 rgb;
    float skin = 0.0f; // 0..1; below 0.3 counts as not skin, 0.5 and above as skin
};

// Samples in grid order: rows from the top, each row from left to right.
using AutoFrame = std::vector<AutoSample>;
// Frames in the order they were sampled.
using AutoFrames = std::vector<AutoFrame>;

} // namespace qlet::analysis
