// Golden values come from skin_check_golden.py (the published Oklab formulas in double precision).
#include "core/skin/skin_check.h"
#include "qls_skin_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using qlet::skin::FaceSample;
using qlet::skin::SkinCheck;

namespace {

// One patch for skinCheckSeverity: before is converted to Oklab by the test, while out is passed
// in linear; the expected values run from 0 to 2.
struct SeverityCase {
    const char* name;
    qls::float3 before; // linear, before the edits
    qls::float3 out;    // linear output
    float severity;
};

class SkinSeverity : public ::testing::TestWithParam<SeverityCase> {};

// Severity must match the golden value to within 2e-3.
TEST_P(SkinSeverity, MatchesTheZonesOfHueChromaGreyAndClipping) {
    const SeverityCase& c = GetParam();
    EXPECT_NEAR(qls::skinCheckSeverity(qls::linearToOklab(c.before), c.out), c.severity, 2e-3) << c.name;
}

// The linear reference skin colour, used as before in most cases; left unedited it scores 0.49979,
// just short of 0.5.
const qls::float3 kSkin(0.55f, 0.36f, 0.27f);

INSTANTIATE_TEST_SUITE_P(
    Patches, SkinSeverity,
    ::testing::Values(SeverityCase{"on the green border", kSkin, kSkin, 0.499790f},
                      SeverityCase{"near the line", kSkin, {0.56f, 0.35f, 0.27f}, 0.0f},
                      SeverityCase{"yellow cast", kSkin, {0.55f, 0.375f, 0.27f}, 1.212667f},
                      SeverityCase{"richer", kSkin, {0.60f, 0.34f, 0.22f}, 0.976244f},
                      SeverityCase{"paler", kSkin, {0.50f, 0.38f, 0.31f}, 1.0f},
                      SeverityCase{"almost grey", {0.45f, 0.40f, 0.375f}, {0.45f, 0.40f, 0.375f}, 1.911892f},
                      SeverityCase{"green cast", kSkin, {0.45f, 0.42f, 0.25f}, 2.0f},
                      SeverityCase{"magenta cast", kSkin, {0.55f, 0.30f, 0.35f}, 2.0f},
                      SeverityCase{"grey", kSkin, {0.40f, 0.40f, 0.40f}, 2.0f},
                      SeverityCase{"clipped", kSkin, {0.99f, 0.985f, 0.98f}, 2.0f},
                      SeverityCase{"oversaturated", kSkin, {0.70f, 0.30f, 0.15f}, 2.0f},
                      SeverityCase{"faded", kSkin, {0.44f, 0.38f, 0.34f}, 1.970167f}));

TEST(SkinCheckOverlay, SkinTakesItsZoneShadedByBrightnessAndTheRestTurnsGrey) {
    struct Case {
        qls::float3 encoded;
        float severity, mask;
        qls::float3 expected;
    };
    // With mask 0 every channel comes out equal (0.295185), whatever the severity. With mask 1,
    // severity 0 gives a green-led colour, 1.5 an orange-red one, and mask 0.5 lands between.
    for (const Case& c : {Case{{0.8f, 0.6f, 0.5f}, 0.0f, 1.0f, {0.148942f, 0.633003f, 0.223413f}},
                          Case{{0.8f, 0.6f, 0.5f}, 1.5f, 1.0f, {0.744710f, 0.372355f, 0.081918f}},
                          Case{{0.8f, 0.6f, 0.5f}, 1.0f, 0.5f, {0.610592f, 0.554739f, 0.275473f}},
                          Case{{0.2f, 0.4f, 0.9f}, 2.0f, 0.0f, {0.295185f, 0.295185f, 0.295185f}}}) {
        const qls::float3 r = qls::skinCheckOverlay(c.encoded, c.severity, c.mask);
        EXPECT_NEAR(r.x, c.expected.x, 1e-5);
        EXPECT_NEAR(r.y, c.expected.y, 1e-5);
        EXPECT_NEAR(r.z, c.expected.z, 1e-5);
    }
}

TEST(SkinZones, BordersBelongToTheBetterZone) {
    struct Case {
        float value;
        int hue, chroma;
    };
    // The hue zone depends on the magnitude alone: up to 7 either way is 0, up to 14 is 1, beyond
    // is 2. The chroma zone is 0 from 0.7 to 1.4, 1 from 0.5 to 0.7 and from 1.4 to 1.7, and 2
    // outside, including negatives.
    for (const Case& c : {Case{0.0f, 0, 2}, Case{0.49f, 0, 2}, Case{0.5f, 0, 1}, Case{0.7f, 0, 0},
                          Case{1.4f, 0, 0}, Case{1.7f, 0, 1}, Case{1.71f, 0, 2}, Case{7.0f, 0, 2},
                          Case{-7.0f, 0, 2}, Case{7.01f, 1, 2}, Case{14.0f, 1, 2}, Case{-14.01f, 2, 2}}) {
        EXPECT_EQ(qlet::skin::hueZone(c.value), c.hue) << c.value;
        EXPECT_EQ(qlet::skin::chromaZone(c.value), c.chroma) << c.value;
    }
}

std::vector<FaceSample> patch(std::initializer_list<std::pair<qls::float3, int>> colours) {
    std::vector<FaceSample> samples;
    // samples.size() keeps counting across colours, so x runs 4, 12, .., 60 for the whole patch,
    // on row 32 of the 64x64 frame.
    for (const auto& [colour, count] : colours)
        for (int i = 0; i < count; ++i)
            samples.push_back({colour, qls::float2(float(samples.size() % 8) * 8.0f + 4.0f, 32.0f)});
    return samples;
}

const qls::float2 kFrame(64.0f, 64.0f);
// The same linear colour as the yellow-cast severity case.
const qls::float3 kYellowCast(0.55f, 0.375f, 0.27f);

std::optional<SkinCheck> check(const std::vector<FaceSample>& samples, const qlet::style::Style& look,
                               const qlet::style::SceneCorrection& scene, float tolerance = 7.0f) {
    // Default tolerance 7 matches the hue window that insideWindow tests.
    return qlet::skin::checkSkin(samples, kFrame, look, scene, qlet::skin::genericSkinModel(), tolerance);
}

TEST(SkinCheck, SummarisesAMadeUpFaceWithMediansAndTheClippedShare) {
    // 60 samples, of which 6 are clipped, give clippedShare 6/60 = 0.1. Hue offset 13.39 falls in
    // hue zone 1, and ratio 1.0 falls in chroma zone 0.
    const auto samples = patch({{{0.56f, 0.35f, 0.27f}, 20},
                                {kYellowCast, 24},
                                {{0.40f, 0.40f, 0.40f}, 10},
                                {{0.99f, 0.985f, 0.98f}, 6}});
    const auto result = check(samples, {}, {});
    ASSERT_TRUE(result);
    EXPECT_NEAR(result->hueOffset, 13.39204f, 2e-3);
    EXPECT_NEAR(result->chromaRatio, 1.0f, 1e-4);
    EXPECT_NEAR(result->clippedShare, 0.1f, 1e-6);
    EXPECT_NEAR(result->chroma, 0.048460f, 1e-5);
    EXPECT_EQ(result->hueZone, 1);
    EXPECT_EQ(result->chromaZone, 0);
}

TEST(SkinCheck, NeedsFiftySamples) {
    // Below 50 samples both checkSkin and autoSkinStep return nothing.
    EXPECT_FALSE(check(patch({{kSkin, 49}}), {}, {}));
    EXPECT_TRUE(check(patch({{kSkin, 50}}), {}, {}));
    EXPECT_FALSE(
        qlet::skin::autoSkinStep(patch({{kSkin, 49}}), kFrame, {}, {}, qlet::skin::genericSkinModel()));
}

TEST(SkinCheck, GreySkinHasNoHueAndARedChromaZone) {
    // With no chroma the ratio is 0, below 0.5, so the chroma zone is 2, and no tint is proposed.
    const auto result = check(patch({{{0.4f, 0.4f, 0.4f}, 60}}), {}, {});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->hueOffset, 0.0f);
    EXPECT_EQ(result->chromaRatio, 0.0f);
    EXPECT_EQ(result->chromaZone, 2);
    EXPECT_FALSE(result->tintHint);
}

bool insideWindow(const std::optional<SkinCheck>& c) {
    // Bounds are inclusive, the same ±7 that hueZone puts in zone 0.
    return c && c->hueOffset >= -7.0f && c->hueOffset <= 7.0f;
}

// The proposal is the first tint, one step at a time from the current one, that brings the skin into
// the window; the measures are those of the unchanged look.
TEST(SkinCheck, ProposesTheFirstTintThatReachesTheWindow) {
    struct Case {
        qls::float3 colour;
        // The scene tint the search starts from; direction is the sign the hint must move by.
        int tint;
        int direction;
    };
    // The yellow cast at tint 10 must be moved up; the pinker colour at tint 0 must be moved down.
    for (const Case& c : {Case{kYellowCast, 10, 1}, Case{{0.55f, 0.32f, 0.30f}, 0, -1}}) {
        const auto samples = patch({{c.colour, 60}});
        qlet::style::SceneCorrection scene;
        scene.tint = c.tint;
        const auto unchanged = check(samples, {}, scene);
        ASSERT_TRUE(unchanged && unchanged->tintHint);
        EXPECT_FALSE(unchanged->onSkinZone);
        ASSERT_TRUE(unchanged->reachesGreen);
        const int hint = *unchanged->tintHint;
        EXPECT_EQ(hint > c.tint ? 1 : -1, c.direction);

        scene.tint = hint;
        EXPECT_TRUE(insideWindow(check(samples, {}, scene)));
        EXPECT_FALSE(check(samples, {}, scene)->tintHint);
        // The tint one step back towards the start must still be outside, proving the hint is the
        // first inside; this is skipped when that step is the start tint itself.
        if (hint - c.direction != c.tint) {
            scene.tint = hint - c.direction;
            EXPECT_FALSE(insideWindow(check(samples, {}, scene)));
        }
    }
}

TEST(SkinCheck, MovesTheSkinZoneOnceTheFramesTintIsAtItsLimit) {
    const auto samples = patch({{{0.40f, 0.45f, 0.22f}, 60}}); // still green at the frame's tint 100
    // With the frame tint already at 100 the hint moves to the skin zone's tint instead, between 1
    // and 30.
    qlet::style::SceneCorrection scene;
    scene.tint = 100;
    qlet::style::Style look;
    auto result = check(samples, look, scene);
    ASSERT_TRUE(result && result->tintHint);
    EXPECT_TRUE(result->onSkinZone);
    EXPECT_GT(*result->tintHint, 0);
    EXPECT_LE(*result->tintHint, 30);

    // Pushing the skin zone tint to 100 carries the hue past 14 into zone 2, and no further hint
    // is given.
    look.zones.skin.tint = 100;
    result = check(samples, look, scene);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->tintHint);
    EXPECT_GT(result->hueOffset, 14.0f);
    EXPECT_EQ(result->hueZone, 2);
}

TEST(SkinCheck, GivesUpAfterThirtySteps) {
    const auto samples = patch({{{0.45f, 0.42f, 0.25f}, 60}}); // a strong green cast
    qlet::style::SceneCorrection scene;
    // Tint 30 is still outside, so starting from 0 the hint stops at 0 + 30, and reachesGreen is
    // false to mark that it falls short.
    scene.tint = 30;
    ASSERT_FALSE(insideWindow(check(samples, {}, scene))); // thirty steps are not enough
    scene.tint = 0;
    const auto result = check(samples, {}, scene);
    ASSERT_TRUE(result && result->tintHint);
    EXPECT_EQ(*result->tintHint, 30);
    EXPECT_FALSE(result->reachesGreen);
}

// A face whose brightness varies a little, with the skin model fitted to it, so the skin zone acts
// on it as it would on a tracked face.
struct Face {
    std::vector<FaceSample> samples;
    qlet::skin::SkinModel model;
    qlet::style::Style look;
    qlet::style::SceneCorrection scene;

    explicit Face(qls::float3 colour) {
        std::vector<qls::float3> labs;
        for (int i = 0; i < 80; ++i) {
            // The brightness factor runs from 0.9 to 1.0975 over 80 samples, spreading brightness
            // so estimateSkinModel has a range to fit. The model is dereferenced, so the fit must
            // succeed.
            const float k = 0.9f + 0.0025f * float(i);
            samples.push_back({colour * k, qls::float2(float(i % 8) * 8.0f + 4.0f, 32.0f)});
            labs.push_back(qls::linearToOklab(colour * k));
        }
        model = *qlet::skin::estimateSkinModel(labs);
    }
    std::optional<qlet::skin::SkinStep> step() {
        return qlet::skin::autoSkinStep(samples, kFrame, look, scene, model);
    }
    // Writes each step's values back into the scene and look, so the next step() starts from them.
    void apply(const qlet::skin::SkinStep& s) {
        scene.tint = s.tint;
        look.zones.skin.tint = s.skinTint;
        look.zones.skin.saturation = s.skinSaturation;
        look.zones.skin.exposure = s.skinExposure;
    }
    // Uses half the default hue tolerance; the 80 samples clear the 50-sample minimum, so the
    // dereference holds.
    SkinCheck measured() const { return *qlet::skin::checkSkin(samples, kFrame, look, scene, model, 3.5f); }
};

TEST(AutoSkinStep, AColourCastTakesOneTintStepThenIsDone) {
    Face face(kYellowCast);
    auto first = face.step();
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->done);
    EXPECT_GT(first->tint, 0);
    EXPECT_EQ(first->skinSaturation, 0);
    EXPECT_EQ(first->skinExposure, 0);
    face.apply(*first);
    const SkinCheck after = face.measured();
    // The bound is uneven: at most 3.5 below zero but up to 7 above.
    EXPECT_GE(after.hueOffset, -3.5f);
    EXPECT_LE(after.hueOffset, 7.0f);
    auto second = face.step();
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->done);
    EXPECT_EQ(second->tint, first->tint);
}

// Saturation moves by at most ten per step and stops at the first value inside the ratio window.
TEST(AutoSkinStep, OversaturatedSkinComesBackInsideTheRatioWindowTenUnitsAtMostPerStep) {
    Face face({0.56f, 0.35f, 0.27f});
    // Saturation 60 with protection off pushes the chroma ratio above 1.4.
    face.look.saturation = 60;
    face.look.skinProtection = false; // protection would hold the skin back by itself
    ASSERT_GT(face.measured().chromaRatio, 1.4f);
    int steps = 0;
    for (; steps < 8; ++steps) {
        const auto s = face.step();
        ASSERT_TRUE(s);
        if (s->done) break;
        // Each step lowers skinSaturation by 1 to 10 units and never goes below -40; eight steps
        // are enough.
        EXPECT_LT(s->skinSaturation, face.look.zones.skin.saturation);
        EXPECT_GE(s->skinSaturation, face.look.zones.skin.saturation - 10);
        EXPECT_GE(s->skinSaturation, -40);
        face.apply(*s);
    }
    EXPECT_LT(steps, 8);
    const SkinCheck done = face.measured();
    EXPECT_LE(done.chromaRatio, 1.4f);
    EXPECT_GE(done.chromaRatio, 0.7f);
    // One unit less would still be outside: the search stopped at the first value inside.
    face.look.zones.skin.saturation += 1;
    EXPECT_GT(face.measured().chromaRatio, 1.4f);
}

TEST(AutoSkinStep, ClippedSkinIsDarkenedTenUnitsPerStepAndNeverBelowMinusThirty) {
    // Linear values above 1 make part of the face clipped, so exposure steps down and holds at -30
    // without ever reporting done.
    Face face({1.4f, 1.3f, 1.25f});
    ASSERT_GT(face.measured().clippedShare, 0.01f);
    for (int expected : {-10, -20, -30, -30}) {
        const auto s = face.step();
        ASSERT_TRUE(s);
        EXPECT_FALSE(s->done);
        EXPECT_EQ(s->skinExposure, expected);
        face.apply(*s);
    }
}

} // namespace
