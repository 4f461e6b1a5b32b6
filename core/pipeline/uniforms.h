// The look turned into pipeline numbers: every slider converted once, on the host, into the unit its
// stage works in, so no kernel does slider arithmetic per pixel.
#pragma once

#include "core/style/style.h"
#include "qls_pipeline.h"

namespace qlet::pipeline {

// A new uniform block for the look and the camera's scene correction. Integers outside their ranges
// are clamped first, as the style reader would; pure, no failure.
qls::PipelineUniforms buildUniforms(const style::Style& style, const style::SceneCorrection& correction);

// 1 when the look changes nothing (skin protection, the shield and the size, shape and mode settings
// change nothing on their own), else 0.
int isIdentity(const style::Style& style, const style::SceneCorrection& correction);

// Hue shift in degrees of one HSL channel (0 red .. 7 magenta) for a slider value -100..100: at ±100
// the channel's hues move half-way to the neighbouring channel's centre on that side.
float hslHueShiftDegrees(int channel, int value);

} // namespace qlet::pipeline
