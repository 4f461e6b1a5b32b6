// The looks the speed measurements grade: a new style, a typical look (exposure, contrast, white
// balance, saturation and one creative LUT) and a heavy look with every colour group on.
#pragma once

#include "core/face/face_mesh.h"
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

// A frontal face drawn as ellipses in the middle of the frame, 60% of its height: the outlines the
// makeup uses.
qlet::face::Landmarks syntheticFace(int width, int height);
// Every makeup element at 80% on that face.
qls::MakeupShape fullMakeupShape(int width, int height);

} // namespace tavrilo::bench
