// A look with every colour group, every side field and all 24 HSL sliders away from neutral, with a
// skin model fitted to a typical skin colour: what the start-up check of a graphics card grades, and
// the heavy look the benchmarks measure.
#pragma once

#include "qls_pipeline.h"

#include <span>
#include <string>
#include <utility>

namespace qlet::pipeline {

// Whole-number settings by key, scene keys included.
std::span<const std::pair<std::string, int>> everyStageLookSettings();

// A skin model fitted to a typical skin colour and the segmentation map in use, as the frame loop
// writes them each frame, so the skin stages do their full work.
void addTypicalSkinModel(qls::PipelineUniforms& uniforms);

// The uniforms of a new style with `settings` applied, with the typical skin model.
qls::PipelineUniforms uniformsOfSettings(std::span<const std::pair<std::string, int>> settings);

} // namespace qlet::pipeline
