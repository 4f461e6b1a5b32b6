/*
 * Judges a look by pushing the face's skin samples through the pipeline on the host and
 * summarising the output. The summary has a median hue offset from the skin line, a median chroma
 * ratio against the colour before the edits, a clipped share and a median chroma, with zones for
 * hue and chroma. checkSkin adds a tint proposal by moving one tint setting a unit at a time and
 * re-measuring until the offset enters the window. autoSkinStep applies that proposal, then walks
 * the skin zone's saturation and exposure the same way. Every trial runs on copies of the look and
 * correction.
 */
#include "core/skin/skin_check.h"

#include "core/pipeline/uniforms.h"
#include "qls_skin_check.h"

#include <algorithm>
#include <cmath>

namespace qlet::skin {

namespace {

constexpr int32_t kSettingLimit = 100;
constexpr int kMaxTintSteps = 30;
constexpr float kStepTolerance = 3.5f;
constexpr float kOverSaturatedChroma = 0.095f;
constexpr float kClippedLimit = 0.01f;
constexpr int kMaxSaturationSteps = 10;
constexpr int kMaxExposureSteps = 10;
constexpr int32_t kLowestSkinExposure = -30;

// Reorders `values` in place. An empty list gives 0, which is the hue offset reported when every
// sample is grey.
float medianOf(std::vector<float>& values) {
    if (values.empty()) return 0.0f;
    // The upper middle for an even count.
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The samples through the whole pipeline with the look, as the preview would grade them with a
// full person mask and no side fields.
std::optional<SkinCheck> measure(const std::vector<FaceSample>& samples, qls::float2 frameSize,
                                 const style::Style& style, const style::SceneCorrection& scene,
                                 const SkinModel& model) {
    qls::PipelineUniforms u = pipeline::buildUniforms(style, scene);
    // The skin model goes into the uniforms after they are built, so every trial grades with the
    // same model.
    applySkinModel(u, model);
    // With the identity flag set, the output is the input colour, but the Oklab reference still
    // comes from stages 3-4.
    const bool identity = (u.flags & qls::kPipelineIdentity) != 0;
    const qls::PixelEffects fx = qls::noEffects();
    std::vector<SkinOutputSample> graded;
    graded.reserve(samples.size());
    for (const FaceSample& sample : samples) {
        // The colour after stages 3-4 is the "before the edits" reference whose chroma the output
        // chroma is divided by.
        const qls::float3 staged = qls::stagesThreeFour(sample.color, sample.position, frameSize, u);
        const qls::float3 out =
            identity ? sample.color : qls::processFromStage4(sample.color, staged, 1.0f, fx, u);
        graded.push_back({qls::linearToOklab(staged), out});
    }
    // Returns no value only below kSkinCheckMinSamples samples.
    return summarizeSkin(graded);
}

// Only the negative side widens with `tolerance`; the positive limit is always kSkinHueGreen. With
// tolerance 3.5 the window is [-3.5, kSkinHueGreen].
bool withinWindow(float offset, float tolerance) {
    return offset >= -tolerance && offset <= qls::kSkinHueGreen;
}

// Too much chroma combined with a hue on the magenta and red side of the skin line.
bool overSaturatedRed(const SkinCheck& m) { return m.chroma > kOverSaturatedChroma && m.hueOffset < 0.0f; }

bool ratioInside(float ratio) {
    return ratio >= qls::kSkinChromaLowYellow && ratio <= qls::kSkinChromaHighYellow;
}

} // namespace

int32_t hueZone(float offset) {
    const float a = std::abs(offset);
    // Zones use the offset's size only, so a cast of the same size on either side gets the same
    // zone. The `<=` comparisons give a border value to the better zone.
    return a <= qls::kSkinHueGreen ? 0 : a <= qls::kSkinHueYellow ? 1 : 2;
}

int32_t chromaZone(float ratio) {
    // Inside the yellow band is 0, inside the red band is 1, and anything else is 2.
    if (ratioInside(ratio)) return 0;
    return ratio >= qls::kSkinChromaLowRed && ratio <= qls::kSkinChromaHighRed ? 1 : 2;
}

std::optional<SkinCheck> summarizeSkin(std::span<const SkinOutputSample> samples) {
    if (samples.size() < kSkinCheckMinSamples) return std::nullopt;
    std::vector<float> offsets, ratios, chromas;
    offsets.reserve(samples.size());
    ratios.reserve(samples.size());
    chromas.reserve(samples.size());
    std::size_t clipped = 0;
    for (const SkinOutputSample& s : samples) {
        const qls::float3 lab = qls::linearToOklab(s.linearOut);
        const float c = std::sqrt(lab.y * lab.y + lab.z * lab.z);
        // Clipping is counted over every sample, grey ones included.
        if (qls::luminance709(s.linearOut) >= qls::kSkinClipLuminance) ++clipped;
        chromas.push_back(c);
        // A grey sample has no usable hue. It adds a ratio of 0 but no hue offset, so the hue
        // median covers coloured samples only, while the ratio median covers all of them.
        if (c < qls::kSkinGrayChroma) {
            ratios.push_back(0.0f);
            continue;
        }
        float hue = std::atan2(lab.z, lab.y) * qls::kDegreesPerRadian;
        // Folds atan2's range into [0, 360); for example, -30° becomes 330°.
        if (hue < 0.0f) hue += 360.0f;
        offsets.push_back(qls::skinHueOffset(hue));
        const float before = std::sqrt(s.labBefore.y * s.labBefore.y + s.labBefore.z * s.labBefore.z);
        // The chroma before the edits is floored at 1e-4 so a near-grey input does not divide by
        // zero.
        ratios.push_back(c / std::max(before, 1e-4f));
    }
    SkinCheck check;
    check.hueOffset = medianOf(offsets);
    check.chromaRatio = medianOf(ratios);
    check.clippedShare = float(clipped) / float(samples.size());
    check.chroma = medianOf(chromas);
    check.hueZone = hueZone(check.hueOffset);
    check.chromaZone = chromaZone(check.chromaRatio);
    return check;
}

std::optional<SkinCheck> checkSkin(const std::vector<FaceSample>& samples, qls::float2 frameSize,
                                   const style::Style& style, const style::SceneCorrection& scene,
                                   const SkinModel& model, float tolerance) {
    if (samples.size() < kSkinCheckMinSamples) return std::nullopt;
    std::optional<SkinCheck> m = measure(samples, frameSize, style, scene, model);
    // No hint is given when the look is already inside the window.
    if (!m || withinWindow(m->hueOffset, tolerance)) return m;

    // The tint moves by +1 for a positive offset and by -1 for a negative one. `canStep` allows a
    // step only while the new value stays within ±100: from 100 with e = +1 the next value, 101,
    // is refused.
    const int32_t e = m->hueOffset > 0.0f ? 1 : -1;
    const auto canStep = [e](int32_t value) { return std::abs(value + e) <= kSettingLimit; };
    style::Style look = style;
    style::SceneCorrection camera = scene;
    // The frame's tint first; the skin zone's tint once the frame's is at its limit.
    int32_t* setting = &camera.tint;
    if (!canStep(camera.tint)) {
        // When both tints are at their limit, the check is returned without a hint.
        if (!canStep(look.zones.skin.tint)) return m;
        setting = &look.zones.skin.tint;
        m->onSkinZone = true;
    }
    // At most 30 steps. `tintHint` keeps the last value tried even when the window is never
    // reached; `reachesGreen` then stays false.
    for (int step = 0; step < kMaxTintSteps && canStep(*setting); ++step) {
        *setting += e;
        m->tintHint = *setting;
        const std::optional<SkinCheck> trial = measure(samples, frameSize, look, camera, model);
        if (trial && withinWindow(trial->hueOffset, tolerance)) {
            m->reachesGreen = true;
            break;
        }
    }
    return m;
}

std::optional<SkinStep> autoSkinStep(const std::vector<FaceSample>& samples, qls::float2 frameSize,
                                     const style::Style& style, const style::SceneCorrection& scene,
                                     const SkinModel& model) {
    // The hint is computed with the fixed tolerance 3.5.
    const std::optional<SkinCheck> check = checkSkin(samples, frameSize, style, scene, model, kStepTolerance);
    if (!check) return std::nullopt;
    style::Style look = style;
    style::SceneCorrection camera = scene;
    // The hint goes to the same setting checkSkin moved.
    if (check->tintHint) (check->onSkinZone ? look.zones.skin.tint : camera.tint) = *check->tintHint;
    // The dereference relies on this ordering: checkSkin returned a value, which needs at least
    // kSkinCheckMinSamples samples. That count is the only case in which measure gives none.
    const auto measured = [&] { return *measure(samples, frameSize, look, camera, model); };

    // Saturation of the skin zone, one unit further at each step.
    SkinCheck m = measured();
    // Whether the red excess applies is decided once, from the measurement before any saturation
    // step.
    const bool redExcess = overSaturatedRed(m);
    if (!ratioInside(m.chromaRatio) || redExcess) {
        const int32_t s = look.zones.skin.saturation;
        const auto stillOut = [](const SkinCheck& r) {
            return !ratioInside(r.chromaRatio) || overSaturatedRed(r);
        };
        // Saturation goes down for red excess or a ratio above the yellow band, and up otherwise.
        // The limit is 60 for red excess and 40 otherwise. For example, saturation 35 going up
        // allows k = 1..5 only.
        const int32_t direction = redExcess || m.chromaRatio > qls::kSkinChromaHighYellow ? -1 : 1;
        const int32_t limit = redExcess ? 60 : 40;
        for (int32_t k = 1; k <= kMaxSaturationSteps && std::abs(s + direction * k) <= limit; ++k) {
            look.zones.skin.saturation = s + direction * k;
            const SkinCheck r = measured();
            // When cutting red excess pushes the ratio below the band, the last step is undone; at
            // k = 1 this is the starting value.
            if (redExcess && r.chromaRatio < qls::kSkinChromaLowYellow) {
                look.zones.skin.saturation = s + direction * (k - 1);
                break;
            }
            // Stops at the first saturation that is back inside.
            if (!stillOut(r)) break;
        }
    }

    // Clipping: the skin zone a little darker at a time.
    m = measured();
    // Exposure drops one unit at a time while more than 1% of samples clip, for at most 10 steps
    // and never below -30. From -25, only 5 steps are possible.
    for (int step = 0; step < kMaxExposureSteps && m.clippedShare > kClippedLimit &&
                       look.zones.skin.exposure - 1 >= kLowestSkinExposure;
         ++step) {
        look.zones.skin.exposure -= 1;
        m = measured();
    }

    SkinStep result;
    // All four settings are returned, including those left unchanged.
    result.tint = camera.tint;
    result.skinTint = look.zones.skin.tint;
    result.skinSaturation = look.zones.skin.saturation;
    result.skinExposure = look.zones.skin.exposure;
    // `done` judges the look as passed in, from the first check, not the settings returned by this
    // step.
    result.done = withinWindow(check->hueOffset, kStepTolerance) && check->chromaZone == 0 &&
                  !overSaturatedRed(*check) && check->clippedShare <= kClippedLimit;
    return result;
}

} // namespace qlet::skin
