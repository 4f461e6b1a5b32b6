// The skin check: the face's skin samples pushed through the whole pipeline with a look, judged
// against the skin line and against their own saturation before the edits, and the step-wise
// correction that moves a few settings by small steps until the skin is inside its zones.
#pragma once

#include "core/skin/skin_model.h"
#include "core/style/style.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qlet::skin {

// One sample after the pipeline.
struct SkinOutputSample {
    qls::float3 labBefore; // Oklab after stages 3-4
    qls::float3 linearOut; // the pipeline's linear output
};

struct SkinCheck {
    float hueOffset = 0;    // degrees from the skin line: negative towards magenta and red
    float chromaRatio = 0;  // output chroma over chroma before the edits (grey samples count 0)
    float clippedShare = 0; // share of samples at output luminance 0.98 or more
    float chroma = 0;       // median output chroma (Oklab)
    int32_t hueZone = 0;    // 0 fine, 1 a visible cast, 2 wrong
    int32_t chromaZone = 0;
    std::optional<int32_t> tintHint; // the proposed new value of the tint setting
    bool reachesGreen = false;       // with the proposal the hue offset is inside the window
    bool onSkinZone = false;         // the proposal is for "zones.skin.tint" instead of "tint"
};

struct SkinStep {
    int32_t tint = 0;
    int32_t skinTint = 0;
    int32_t skinSaturation = 0;
    int32_t skinExposure = 0;
    bool done = false;
};

// Fewer face samples than this give no check.
inline constexpr std::size_t kSkinCheckMinSamples = 50;

// Zones of a summary, borders included in the better zone.
int32_t hueZone(float offset);
int32_t chromaZone(float ratio);

// The summary of ready-made samples, without a hint; none with fewer than kSkinCheckMinSamples.
std::optional<SkinCheck> summarizeSkin(std::span<const SkinOutputSample> samples);

// The check of the look and scene; a hint when the hue offset lies outside [-tolerance, 7].
std::optional<SkinCheck> checkSkin(const std::vector<FaceSample>& samples, qls::float2 frameSize,
                                   const style::Style& style, const style::SceneCorrection& scene,
                                   const SkinModel& model, float tolerance);

// One step of the correction: the new values of the four settings it moves.
std::optional<SkinStep> autoSkinStep(const std::vector<FaceSample>& samples, qls::float2 frameSize,
                                     const style::Style& style, const style::SceneCorrection& scene,
                                     const SkinModel& model);

} // namespace qlet::skin
