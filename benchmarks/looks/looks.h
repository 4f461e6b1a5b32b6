// The looks the speed measurements grade: a new style, a typical look (exposure, contrast, white
// balance, saturation and one creative LUT) and a heavy look with every colour group on.
#pragma once

#include "qls_makeup.h"
#include "qls_pipeline.h"

#include <span>
#include <string>
#include <utility>

namespace tavrilo::bench {

// Whole-number settings of the heavy look by key, scene keys included: every colour group, every
// side field and all 24 HSL sliders.
std::span<const std::pair<std::string, int>> heavyLookSettings();
// The typical look's settings; its LUT is the caller's to load.
std::span<const std::pair<std::string, int>> typicalLookSettings();

// A skin model fitted to a typical skin colour and the segmentation map in use, as the frame loop
// writes them each frame, so the skin stages do their full work.
void addSkinModel(qls::PipelineUniforms& uniforms);

qls::PipelineUniforms newStyleUniforms();  // with the skin model
qls::PipelineUniforms heavyLookUniforms(); // heavyLookSettings() with the skin model
// typicalLookSettings() with the skin model, without the LUT (lutAmount 0).
qls::PipelineUniforms typicalLookUniforms();

// Every makeup element at 80% on a frontal face drawn as ellipses, the face 60% of the frame's height.
qls::MakeupShape fullMakeupShape(int width, int height);

} // namespace tavrilo::bench
