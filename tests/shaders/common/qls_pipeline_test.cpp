/*
 * Tests the per-pixel grading pipeline in qls. Each stage is driven directly with hand-set uniform
 * fields and checked against worked numbers, and processPixel is checked end to end. Almost every
 * test starts from neutral() and changes only the fields its case needs, so any change in the
 * output comes from those fields. Parameterised suites cover vignette shapes, spot depths, tone
 * sliders, hue segments and skin protection. The last test sets every integer setting to each end
 * of its range and requires finite output for a spread of pixels, positions and effects.
 */
#include "qls_pipeline.h"

#include "core/pipeline/uniforms.h"
#include "core/style/setting_keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

using qls::float2;
using qls::float3;
using qls::PipelineUniforms;
using qls::PixelEffects;

namespace {

// A new style's block with the identity flag cleared, so every stage really runs.
PipelineUniforms neutral() {
    // Builds from a default-constructed style and scene correction, so the result is whatever
    // buildUniforms makes of the defaults.
    PipelineUniforms u = qlet::pipeline::buildUniforms(qlet::style::Style{}, qlet::style::SceneCorrection{});
    // Clearing the flags matters: with kPipelineIdentity set, processPixel returns its input
    // untouched (see the first test), and every end-to-end test would then pass trivially.
    u.flags = 0;
    return u;
}

// A skin model centred on a typical skin colour, as the per-frame writer would set it.
void addSkinModel(PipelineUniforms& u, float3 skinLab) {
    // The model keeps only OkLab a and b (y and z); lightness is not part of the mean.
    u.skinMean = float2(skinLab.y, skinLab.z);
    // Diagonal 400 on a and b with no cross term, so an offset of 0.05 in a alone gives d² = 400 ·
    // 0.05² = 1, as SkinMasks relies on. SkinMasks sets w to 0 to mean "no model", and the mask is
    // then 0.
    u.skinInverseCov = qls::float4(400.0f, 0.0f, 400.0f, 1.0f);
    // Hue and chroma come from the same colour as the mean, so stage 7a's tone target and the
    // likelihood's centre agree.
    float3 lch = qls::oklabToOklch(skinLab);
    u.skinToneHue = lch.z;
    u.skinToneChroma = lch.y;
}

// Used as the reference skin pixel in several tests, sometimes appended to testPixels so one pixel
// sits exactly on the skin model's mean.
const float3 kSkin(0.62f, 0.42f, 0.32f); // linear light

// Rec.709 luminance weights, evaluated in double for the expected values.
double lum(float3 v) { return 0.2126 * v.x + 0.7152 * v.y + 0.0722 * v.z; }

bool finite(float3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Seven levels per channel give 7³ = 343 pixels. They include black, near-black 0.002, mid grey
// 0.18 and channels at 0 or 1, which put a colour on the gamut's surface.
std::vector<float3> testPixels() {
    std::vector<float3> pixels;
    const float levels[] = {0.0f, 0.002f, 0.05f, 0.18f, 0.5f, 0.8f, 1.0f};
    for (float r : levels) {
        for (float g : levels) {
            for (float b : levels)
                pixels.push_back(float3(r, g, b));
        }
    }
    return pixels;
}

} // namespace

// memcmp demands exact bits, so -0.0, the denormal-range 1e-30, negatives and values above 1 must
// all pass through unchanged.
TEST(Pipeline, IdentityFlagReturnsTheInputBitForBit) {
    PipelineUniforms u = neutral();
    u.flags = qls::kPipelineIdentity;
    u.exposureGain = 4.0f; // would change everything if any stage ran
    u.saturation = 0.0f;
    // Bloom and grain are set as well, so a running glow or grain stage would also show in the
    // output.
    PixelEffects fx = qls::noEffects();
    fx.bloom = float3(3.0f);
    fx.grain = 1.0f;
    for (float3 in :
         {float3(-0.2f, 0.5f, 3.0f), float3(0.0f), float3(7.5f, 7.5f, 7.5f), float3(1e-30f, -0.0f, 1.0f)}) {
        // Arguments are the pixel, its position (a pixel centre), the image size, the person mask,
        // the effects and the uniforms.
        float3 out = qls::processPixel(in, float2(3.5f, 9.5f), float2(64.0f, 48.0f), 1.0f, fx, u);
        // Compares exactly three floats, so any padding in float3 does not take part.
        EXPECT_EQ(std::memcmp(&out, &in, sizeof(float) * 3), 0);
    }
}

TEST(Pipeline, NewStyleLeavesPixelsUnchangedThroughEveryStage) {
    // Both person-mask values run, so the skin-weighted stages see a model both inside and outside
    // the segmented person.
    for (float personMask : {0.0f, 1.0f}) {
        PipelineUniforms u = neutral();
        addSkinModel(u, qls::linearToOklab(kSkin));
        std::vector<float3> pixels = testPixels();
        pixels.push_back(kSkin);
        for (float3 in : pixels) {
            float3 out = qls::processPixel(in, float2(10.5f, 20.5f), float2(64.0f, 48.0f), personMask, u);
            float low = std::fmin(std::fmin(in.x, in.y), in.z);
            float high = std::fmax(std::fmax(in.x, in.y), in.z);
            // A colour counts as on the boundary when some channel is 0 or 1, unless all three
            // channels are equal. For example, (0, 0.5, 1) counts, while black (0, 0, 0) and white
            // (1, 1, 1) do not.
            bool onBoundary = (low == 0.0f || high == 1.0f) && !(low == high);
            for (int i = 0; i < 3; ++i) {
                // Inside the gamut only float rounding (black becomes the tone stage's floor, a grey of
                // luminance 1e-6). On the gamut's surface stage 11 puts the colour on the boundary as the
                // analytic search finds it, which is off by far less than an 8-bit code.
                float tolerance = onBoundary ? 2e-4f : 2e-6f + 2e-5f * std::fabs(in[i]);
                EXPECT_NEAR(out[i], in[i], tolerance)
                    << in.x << " " << in.y << " " << in.z << " channel " << i << " mask " << personMask;
            }
        }
    }
}

// The test requires that splitting the work at stage 4 changes no bit. stagesThreeFour runs first,
// and its result goes to processFromStage4 with noEffects. This must equal processPixel called
// without an effects argument, with exposure, vignette, saturation and contrast all active.
TEST(Pipeline, StagesThreeFourThenTheRestIsTheWholePipeline) {
    PipelineUniforms u = neutral();
    u.exposureGain = 1.5f;
    u.vignetteAmount = -0.4f;
    u.saturation = 1.3f;
    u.contrastSlope = 1.2f;
    float2 at(5.5f, 7.5f), size(40.0f, 30.0f);
    for (float3 in : testPixels()) {
        float3 whole = qls::processPixel(in, at, size, 0.0f, u);
        // The input pixel is passed as well as the stage 3–4 result, since later stages take both.
        float3 split =
            qls::processFromStage4(in, qls::stagesThreeFour(in, at, size, u), 0.0f, qls::noEffects(), u);
        EXPECT_EQ(std::memcmp(&whole, &split, sizeof(float) * 3), 0);
    }
}

// ---- stage 3 ----

struct VignetteShape {
    float power;
    float oval;
    float width;
    float height;
};
// gtest calls PrintTo to name a failing parameter in readable form instead of dumping raw bytes.
void PrintTo(const VignetteShape& c, std::ostream* os) {
    *os << "power " << c.power << " oval " << c.oval << " " << c.width << "x" << c.height;
}

class VignetteCorners : public ::testing::TestWithParam<VignetteShape> {};

// The radius must be normalised so that every corner reaches 1 for every shape, including a
// portrait 480×640 frame and a square one, and the exact centre must give 0.
TEST_P(VignetteCorners, RadiusIsOneAtEveryCornerAndZeroInTheMiddle) {
    const VignetteShape& c = GetParam();
    PipelineUniforms u = neutral();
    u.vignetteAmount = -0.6f;
    u.vignettePower = c.power;
    u.vignetteOval = c.oval;
    float2 size(c.width, c.height);
    for (float2 corner :
         {float2(0.0f, 0.0f), float2(c.width, 0.0f), float2(0.0f, c.height), float2(c.width, c.height)}) {
        // Corners are the outer pixel edges (0 and the full width or height), not pixel centres.
        EXPECT_NEAR(qls::vignetteRadius(corner, size, u), 1.0f, 1e-5f);
    }
    EXPECT_EQ(qls::vignetteRadius(float2(0.5f * c.width, 0.5f * c.height), size, u), 0.0f);
    // The corner gets the full amount; size 0 (start 1) has equal smoothstep edges and gives no NaN.
    u.vignetteStart = 1.0f;
    // Corner (0,0), where the radius is 1 and equals the start, the case where both smoothstep
    // edges coincide.
    float3 out = qls::stageExposureVignette(float3(0.5f), float2(0.0f, 0.0f), size, u);
    EXPECT_TRUE(finite(out));
}

INSTANTIATE_TEST_SUITE_P(Shapes, VignetteCorners,
                         ::testing::Values(VignetteShape{2.0f, 0.0f, 1920.0f, 1080.0f},
                                           VignetteShape{2.0f, 1.0f, 1920.0f, 1080.0f},
                                           VignetteShape{3.5f, 0.5f, 1920.0f, 1080.0f},
                                           VignetteShape{8.0f, 0.0f, 1280.0f, 720.0f},
                                           VignetteShape{8.0f, 1.0f, 1000.0f, 1000.0f},
                                           VignetteShape{5.0f, 0.3f, 480.0f, 640.0f}));

// Worked values: at the corner the radius is 1, which is at or above the start 0.7, so the full
// amount applies: 0.25 · 2 · (1 − 0.6) = 0.2. In the middle the radius is 0, so only exposure
// applies: 0.25 · 2 = 0.5.
TEST(Stage3, ExposureAndFullVignetteAtTheCorner) {
    PipelineUniforms u = neutral();
    u.exposureGain = 2.0f;
    u.vignetteAmount = -0.6f;
    u.vignetteStart = 0.7f;
    float3 corner = qls::stageExposureVignette(float3(0.25f), float2(0.0f, 0.0f), float2(100.0f, 50.0f), u);
    EXPECT_FLOAT_EQ(corner.x, 0.25f * 2.0f * 0.4f);
    float3 middle = qls::stageExposureVignette(float3(0.25f), float2(50.0f, 25.0f), float2(100.0f, 50.0f), u);
    EXPECT_FLOAT_EQ(middle.x, 0.5f);
}

// The reference factor is rebuilt from vignetteRadius and smoothstep at each sampled pixel, so any
// shortcut inside stageExposureVignette must give the same float.
TEST(Stage3, VignetteMatchesItsDefinitionEverywhere) {
    // The stage skips the powers where a bound keeps the radius below the start; the result must be
    // the definition's at every pixel.
    for (float power : {2.0f, 3.0f, 5.0f, 8.0f}) {
        for (float start : {0.4f, 0.7f, 1.0f}) {
            PipelineUniforms u = neutral();
            u.vignetteAmount = -0.5f;
            u.vignettePower = power;
            u.vignetteStart = start;
            u.vignetteOval = 0.5f;
            u.vignetteCos = 0.9f; // turned and zoomed by the composition
            u.vignetteSin = 0.3f;
            float2 size(160.0f, 90.0f);
            // Samples every third pixel centre of the 160×90 frame, 54 columns by 30 rows, for
            // each of the 12 power and start pairs. ASSERT stops at the first mismatch instead of
            // flooding the log.
            for (float y = 0.5f; y < size.y; y += 3.0f) {
                for (float x = 0.5f; x < size.x; x += 3.0f) {
                    float radius = qls::vignetteRadius(float2(x, y), size, u);
                    float factor = 1.0f + u.vignetteAmount * qls::smoothstep(start, 1.0f, radius);
                    float3 out = qls::stageExposureVignette(float3(0.5f), float2(x, y), size, u);
                    ASSERT_FLOAT_EQ(out.x, 0.5f * factor) << power << " " << start << " " << x << " " << y;
                }
            }
        }
    }
}

// ---- stage 4a'' ----

TEST(Stage4aRecovery, CatchLightStaysAndWindowDarkens) {
    // Recovery at 0.8 throughout, so the window case darkens by 0.55 · 0.8 = 0.44: 0.85 · 0.56 =
    // 0.476.
    PipelineUniforms u = neutral();
    u.recoveryAmount = 0.8f;
    // A catch-light: no bright area around.
    float3 catchLight(0.95f, 0.95f, 0.95f);
    // The second argument is the surrounding area in the layout recoverySource produces, as the
    // next test shows.
    float3 same = qls::stageHighlightRecovery(catchLight, float3(0.0005f, 0.0005f, 0.0005f), u);
    EXPECT_EQ(same.x, catchLight.x);
    // Inside a large grey window: all bright around, the pixel's own luminance at the top of its
    // range and no channel clipped: it darkens by 0.55 · amount.
    float3 inside(0.85f, 0.85f, 0.85f);
    float3 darker = qls::stageHighlightRecovery(inside, float3(1.0f, 1.0f, 1.0f), u);
    EXPECT_NEAR(darker.x, 0.85 * (1.0 - 0.55 * 0.8), 1e-6);
    EXPECT_NEAR(darker.z, 0.85 * (1.0 - 0.55 * 0.8), 1e-6);
    // A midtone next to the window stays (no halo).
    float3 dark(0.1f, 0.1f, 0.1f);
    // 0.1 stays exact even though the surroundings are fully bright, so the darkening is tied to
    // the pixel's own brightness.
    EXPECT_EQ(qls::stageHighlightRecovery(dark, float3(1.0f, 1.0f, 1.0f), u).x, 0.1f);
    // Off: unchanged.
    u.recoveryAmount = 0.0f;
    EXPECT_EQ(qls::stageHighlightRecovery(inside, float3(1.0f, 1.0f, 1.0f), u).x, inside.x);
}

TEST(Stage4aRecovery, ClippedPixelTakesTheColourAround) {
    PipelineUniforms u = neutral();
    u.recoveryAmount = 1.0f;
    // Around: a warm area, red 1.4 and blue 0.5 of its luminance.
    float3 around(1.0f, 1.4f, 0.5f);
    float3 out = qls::stageHighlightRecovery(float3(1.0f, 1.0f, 1.0f), around, u);
    // weight 1, clipped 1: colour mix 0.7 towards (1.4, g, 0.5) · 1, then · 0.45.
    double green = (1.0 - 0.2126 * 1.4 - 0.0722 * 0.5) / 0.7152;
    EXPECT_NEAR(out.x, (1.0 + 0.7 * (1.4 - 1.0)) * 0.45, 1e-6);
    EXPECT_NEAR(out.y, (1.0 + 0.7 * (green - 1.0)) * 0.45, 1e-6);
    EXPECT_NEAR(out.z, (1.0 + 0.7 * (0.5 - 1.0)) * 0.45, 1e-6);
    // For (2, 1, 0.5) the luminance is 0.4252 + 0.7152 + 0.0361 = 1.1765. The source holds 1, then
    // red / l ≈ 1.700, then blue / l ≈ 0.425, the same layout as `around` above.
    float3 source = qls::recoverySource(float3(2.0f, 1.0f, 0.5f));
    double l = 0.2126 * 2.0 + 0.7152 + 0.0722 * 0.5;
    EXPECT_FLOAT_EQ(source.x, 1.0f);
    EXPECT_NEAR(source.y, 2.0 / l, 1e-6);
    EXPECT_NEAR(source.z, 0.5 / l, 1e-6);
}

// ---- stage 4a' ----

struct SpotCase {
    // The middle lightness of a spot, the lightness of the ring around it, and the depth
    // cleanSpotDepth should report.
    float middle, ring;
    double expected;
};
void PrintTo(const SpotCase& c, std::ostream* os) { *os << "middle " << c.middle << " ring " << c.ring; }
class CleanSpotDepth : public ::testing::TestWithParam<SpotCase> {};
// Traced from the cases: depth 0.005 counts as 0, depth 0.021 gives half of itself (0.0105), depth
// 0.05 counts whole, and depth 0.2 gives 0 again. So only a band of shallow dark spots is counted.
TEST_P(CleanSpotDepth, CountsOnlyShallowDarkSpots) {
    EXPECT_NEAR(qls::cleanSpotDepth(GetParam().middle, GetParam().ring), GetParam().expected, 1e-7);
}
INSTANTIATE_TEST_SUITE_P(Depths, CleanSpotDepth,
                         ::testing::Values(SpotCase{0.6f, 0.55f, 0.0},  // lighter than the ring
                                           SpotCase{0.6f, 0.605f, 0.0}, // too shallow to count
                                           // depth 0.021: t = 0.5, smoothstep 0.5
                                           SpotCase{0.6f, 0.621f, 0.021 * 0.5},
                                           SpotCase{0.5f, 0.55f, 0.05}, // fully counted
                                           SpotCase{0.4f, 0.6f, 0.0})); // a nostril: too deep

TEST(Stage4aClean, RedSpotGoesBackToTheSkinAround) {
    PipelineUniforms u = neutral();
    u.cleanAmount = 1.0f;
    float3 skinLab = qls::linearToOklab(kSkin);
    // The spot is built in OkLab, 0.02 darker and 0.03 redder in a than the skin, then taken to
    // linear light as a pixel would arrive.
    float3 spotLab(skinLab.x - 0.02f, skinLab.y + 0.03f, skinLab.z);
    float3 spot = qls::oklabToLinear(spotLab);
    float3 around(skinLab.x, skinLab.y, 1.0f); // weight 1 all around
    // Third argument is the pixel's skin weight; both calls below keep the fourth at 0.
    float3 out = qls::linearToOklab(qls::stageCleanSkin(spot, around, 1.0f, 0.0f, u));
    // excess 0.03 is fully red: a goes back by the whole excess, L up by 0.6 of the 0.02 dip.
    EXPECT_NEAR(out.y, skinLab.y, 2e-5);
    // The dip of 0.02 is lifted by 0.6 · 0.02 = 0.012 in L.
    EXPECT_NEAR(out.x, spotLab.x + 0.6 * 0.02, 2e-5);
    EXPECT_NEAR(out.z, spotLab.z, 2e-5);
    // No skin around and no dark spot: nothing to compare with, unchanged.
    float3 alone = qls::stageCleanSkin(spot, float3(0.0f), 1.0f, 0.0f, u);
    EXPECT_EQ(alone.x, spot.x);
    // Zero weight (lips, eyes): unchanged.
    EXPECT_EQ(qls::stageCleanSkin(spot, around, 0.0f, 0.0f, u).x, spot.x);
}

// ---- stage 4b ----

TEST(Stage4bGlow, HalationIsAnEdgeOnDarkAndBloomOnlySpills) {
    // Both glow amounts at 1, so the expected values read off the spill terms directly.
    PipelineUniforms u = neutral();
    u.bloomAmount = 1.0f;
    u.halationAmount = 1.0f;
    PixelEffects fx = qls::noEffects();
    fx.halation = float3(0.5f);
    fx.bloom = float3(0.2f, 0.1f, 0.0f);
    // A dark pixel beside a bright area: spill 0.5 saturates the classic edge.
    float3 dark(0.02f, 0.02f, 0.02f);
    float3 out = qls::stageGlow(dark, fx, u);
    // Each channel is the pixel plus its bloom plus 0.9 times the saturated edge term: 1.0, 0.5
    // and 0.3 for red, green and blue.
    EXPECT_NEAR(out.x, 0.02 + 0.2 + 0.9 * 1.0, 1e-6);
    EXPECT_NEAR(out.y, 0.02 + 0.1 + 0.9 * 0.5, 1e-6);
    EXPECT_NEAR(out.z, 0.02 + 0.0 + 0.9 * 0.3, 1e-6);
    // Inside the bright area its own glow is as large as the blur: nothing is added.
    float3 bright(1.0f, 1.0f, 1.0f);
    // Bloom and halation equal to the pixel's own value add nothing, so a flat bright area keeps
    // its level.
    fx.bloom = float3(1.0f);
    fx.halation = float3(1.0f);
    float3 same = qls::stageGlow(bright, fx, u);
    EXPECT_FLOAT_EQ(same.x, 1.0f);
    EXPECT_FLOAT_EQ(same.z, 1.0f);
    // Diffuse mode: (1 − e^(−3 · 0.5)) · sqrt(onDark 1).
    u.halationMode = 1;
    u.bloomAmount = 0.0f;
    fx.halation = float3(0.5f);
    float3 diffuse = qls::stageGlow(dark, fx, u);
    // 1 − e^(−1.5) ≈ 0.777, so red becomes about 0.02 + 0.699 = 0.719. Bloom is switched off so
    // only halation counts.
    EXPECT_NEAR(diffuse.x, 0.02 + 0.9 * (1.0 - std::exp(-1.5)), 1e-6);
}

// ---- stage 5 ----

TEST(Stage5Tone, BlackNoiseStaysNearBlackWhateverItsSigns) {
    // 1.5157166 is the largest contrast slope the ToneCurveShape extremes use.
    for (float contrast : {1.0f, 1.5157166f}) {
        PipelineUniforms u = neutral();
        u.contrastSlope = contrast;
        u.shadows = 1.0f;
        for (float3 noise : {float3(0.0f), float3(1e-7f, -2e-7f, 3e-8f), float3(-1e-6f, 1e-6f, -1e-6f),
                             float3(2e-9f, 1e-9f, -5e-8f)}) {
            float3 out = qls::stageTone(noise, u);
            // Expected luminance is the 1e-6 floor taken through the curve about the 0.18 pivot,
            // with one extra stop from shadows at 1. At contrast 1 this gives 0.18 · 2^(log2(1e-6
            // / 0.18) + 1) = 2e-6.
            double y3 = 0.18 * std::exp2(std::log2(1e-6 / 0.18) * contrast + 1.0); // shadows fully on
            EXPECT_NEAR(lum(out), y3, 1e-6 * y3);
            // Noise of either sign must land on the same near-black grey; no channel may swing
            // past 1e-4.
            for (int i = 0; i < 3; ++i)
                EXPECT_LT(std::fabs(out[i]), 1e-4f);
        }
    }
    PipelineUniforms u = neutral();
    // With the default sliders, pure black comes out as a grey of 1e-6 in every channel, the floor
    // the end-to-end test allows for.
    float3 black = qls::stageTone(float3(0.0f), u);
    EXPECT_NEAR(black.x, 1e-6f, 1e-12f);
    EXPECT_NEAR(black.y, 1e-6f, 1e-12f);
    EXPECT_NEAR(black.z, 1e-6f, 1e-12f);
}

TEST(Stage5Tone, HighlightShoulderAtMinusOne) {
    PipelineUniforms u = neutral();
    u.highlights = -1.0f;
    // knee 0.5: luminance 0.5 is unchanged.
    EXPECT_NEAR(qls::toneCurve(0.5f, u), 0.5f, 1e-6f);
    float3 mid = qls::stageTone(float3(0.5f), u);
    EXPECT_NEAR(mid.x, 0.5f, 1e-6f);
    // 10 comes out just below 1 and grey, also from a colour.
    for (float3 in : {float3(10.0f), float3(20.0f, 8.0f, 5.0f)}) {
        float3 out = qls::stageTone(in, u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_LE(out[i], 1.0f);
            EXPECT_GT(out[i], 0.999f);
        }
    }
}

// One combination of the three tone sliders; the suite uses the ends of each slider's range.
struct ToneSliders {
    float contrastSlope, shadows, highlights;
};
void PrintTo(const ToneSliders& c, std::ostream* os) {
    *os << "slope " << c.contrastSlope << " shadows " << c.shadows << " highlights " << c.highlights;
}
class ToneCurveShape : public ::testing::TestWithParam<ToneSliders> {};

// Inputs run from 2^−24 (about 6e-8) to 2^8 = 256 in steps of 0.01 stops, about 3200 samples.
// previous starts at −1, so the first sample always passes the ordering check.
TEST_P(ToneCurveShape, IsMonotonicAndFinite) {
    PipelineUniforms u = neutral();
    u.contrastSlope = GetParam().contrastSlope;
    u.shadows = GetParam().shadows;
    u.highlights = GetParam().highlights;
    float previous = -1.0f;
    for (float e = -24.0f; e <= 8.0f; e += 0.01f) {
        float y = qls::toneCurve(std::exp2(e), u);
        ASSERT_TRUE(std::isfinite(y)) << e;
        EXPECT_GE(y, previous) << e;
        previous = y;
    }
}

INSTANTIATE_TEST_SUITE_P(Extremes, ToneCurveShape,
                         ::testing::Values(ToneSliders{1.0f, 0.0f, 0.0f}, ToneSliders{1.5157166f, 1.0f, 1.0f},
                                           ToneSliders{0.65975396f, -1.0f, -1.0f},
                                           ToneSliders{1.5157166f, -1.0f, 1.0f},
                                           ToneSliders{0.65975396f, 1.0f, -0.3f},
                                           ToneSliders{1.0f, 0.0f, -1.0f}));

// ---- stages 6 to 8 ----

TEST(Stage6Blacks, LiftAndCrush) {
    // Input is (L, a, b). At blacks +1, L 0 lifts to 0.08 while L 1 stays 1.
    PipelineUniforms u = neutral();
    u.blacks = 1.0f;
    EXPECT_NEAR(qls::stageBlacks(float3(0.0f, 0.01f, 0.02f), u).x, 0.08f, 1e-7f);
    EXPECT_NEAR(qls::stageBlacks(float3(1.0f, 0.0f, 0.0f), u).x, 1.0f, 1e-7f);
    u.blacks = -1.0f;
    // threshold 0.06: L 0.06 is half-way up smoothstep(0, 0.12): 0.06 · 0.5.
    EXPECT_NEAR(qls::stageBlacks(float3(0.06f, 0.0f, 0.0f), u).x, 0.03f, 1e-7f);
    EXPECT_EQ(qls::stageBlacks(float3(0.5f, 0.0f, 0.0f), u).x, 0.5f);
}

// Input is OkLCh (L, C, h). L 0, 0.5 and 1 at chroma 0.01 must keep both L and chroma bit for bit
// at either density.
TEST(Stage7Density, GreysAndTheEndsStay) {
    PipelineUniforms u = neutral();
    for (float density : {1.0f, -1.0f}) {
        u.density = density;
        for (float l : {0.0f, 0.5f, 1.0f}) {
            float3 grey = qls::stageSaturationDensity(float3(l, 0.01f, 40.0f), u);
            EXPECT_EQ(grey.x, l) << density;
            EXPECT_EQ(grey.y, 0.01f) << density;
        }
        float3 black = qls::stageSaturationDensity(float3(0.0f, 0.2f, 40.0f), u);
        EXPECT_EQ(black.x, 0.0f);
    }
    // A saturated red at density 1: L · (1 − 0.35 · weight), weight from the hue far from yellow.
    u.density = 1.0f;
    // For hue 30: ((30 − 105) / 30)² = 6.25 and e^−6.25 ≈ 0.0019, so the weight is about 0.9988. L
    // then becomes 0.6 · (1 − 0.3496) ≈ 0.390.
    double weight = (1.0 - 0.6 * std::exp(-std::pow((30.0 - 105.0) / 30.0, 2)));
    EXPECT_NEAR(qls::stageSaturationDensity(float3(0.6f, 0.2f, 30.0f), u).x, 0.6 * (1.0 - 0.35 * weight),
                1e-6);
    // Yellow takes less.
    EXPECT_GT(qls::stageSaturationDensity(float3(0.6f, 0.2f, 105.0f), u).x,
              qls::stageSaturationDensity(float3(0.6f, 0.2f, 30.0f), u).x);
}

TEST(Stage8Toning, WeightsAroundThePivot) {
    // The shadow tint pushes a by +0.04 and the highlight tint pushes b by −0.04, so each weight
    // shows in its own channel.
    PipelineUniforms u = neutral();
    u.toningShadows = float2(0.04f, 0.0f);
    u.toningHighlights = float2(0.0f, -0.04f);
    // Pivot 0.5 at L 0.5: both weights are smoothstep at t = 0.25, 0.15625, the shadow one mirrored.
    float3 out = qls::stageToning(float3(0.5f, 0.0f, 0.0f), u);
    EXPECT_NEAR(out.y, 0.04 * (1.0 - 0.84375), 1e-7);
    EXPECT_NEAR(out.z, -0.04 * 0.15625, 1e-7);
    // L 0.1 gets the full shadow tint and L 0.95 the full highlight tint, each alone.
    EXPECT_NEAR(qls::stageToning(float3(0.1f, 0.0f, 0.0f), u).y, 0.04f, 1e-7f);
    EXPECT_NEAR(qls::stageToning(float3(0.95f, 0.0f, 0.0f), u).z, -0.04f, 1e-7f);
}

TEST(Stage7aSkinTone, EvennessGathersAndUndertoneTurns) {
    // Skin target hue 50 at chroma 0.08. The test pixel sits 10 degrees away at hue 60 with chroma
    // 0.06.
    PipelineUniforms u = neutral();
    u.skinToneHue = 50.0f;
    u.skinToneChroma = 0.08f;
    u.skinEvenness = 0.75f;
    float3 lab = qls::oklchToOklab(float3(0.7f, 0.06f, 60.0f));
    float3 out = qls::oklabToOklch(qls::stageSkinTone(lab, 1.0f, u));
    // offset 10, proximity 1, calm 1 (chroma below 1.4 · 0.08): 10 · 0.75 gathered.
    EXPECT_NEAR(out.z, 60.0 - 7.5, 1e-3);
    // Far hues (the eyes) keep their own.
    float3 far = qls::oklchToOklab(float3(0.5f, 0.06f, 200.0f));
    EXPECT_NEAR(qls::oklabToOklch(qls::stageSkinTone(far, 1.0f, u)).z, 200.0f, 1e-3f);
    u.skinEvenness = 0.0f;
    u.skinUndertone = 14.0f;
    // The undertone of 14 degrees at skin weight 0.5 turns hue 60 by 7, to 67, so the turn scales
    // with the weight.
    EXPECT_NEAR(qls::oklabToOklch(qls::stageSkinTone(lab, 0.5f, u)).z, 67.0f, 1e-3f);
    // No skin: unchanged.
    EXPECT_EQ(qls::stageSkinTone(lab, 0.0f, u).y, lab.y);
}

// ---- stage 9 ----

TEST(Stage9Hsl, NeutralPixelsAreUntouched) {
    PipelineUniforms u = neutral();
    for (int i = 0; i < 4; ++i) {
        // The HSL adjustments are two rows of four channels, eight in all, indexed here as [i /
        // 4][i % 4].
        u.hslHue[0][i] = 20.0f;
        u.hslHue[1][i] = 20.0f;
        u.hslLightness[0][i] = 1.0f;
        u.hslLightness[1][i] = 1.0f;
    }
    // Input is OkLCh with chroma 0, so the chroma gate keeps both the hue and the lightness
    // settings from acting.
    float3 grey(0.5f, 0.0f, 0.0f);
    float3 out = qls::stageHsl(grey, u);
    EXPECT_EQ(out.x, 0.5f);
    EXPECT_EQ(out.y, 0.0f);
}

struct HslCase {
    const char* name;
    float hue;
    int first, second;
    double t;
};
void PrintTo(const HslCase& c, std::ostream* os) { *os << c.name; }
class Stage9Segments : public ::testing::TestWithParam<HslCase> {};

// Each channel gets its own hue shift; a hue between two centres blends the two with a raised cosine.
TEST_P(Stage9Segments, BlendsTheTwoNeighbouringChannels) {
    const HslCase& c = GetParam();
    PipelineUniforms u = neutral();
    const float shifts[8] = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f};
    for (int i = 0; i < 8; ++i)
        u.hslHue[i / 4][i % 4] = shifts[i];
    // t = 0 gives w1 = 1, the first channel alone, and t = 1 gives the second alone. For
    // orange_to_yellow, t ≈ 0.474 gives w1 ≈ 0.541, so the expected hue is 80 + 0.541 · 2 + 0.459
    // · 3 ≈ 82.46.
    double w1 = 0.5 * (1.0 + std::cos(3.14159265358979 * c.t));
    double expected = c.hue + w1 * shifts[c.first] + (1.0 - w1) * shifts[c.second];
    float3 out = qls::stageHsl(float3(0.6f, 0.1f, c.hue), u); // chroma 0.1: gate 1
    // fmod wraps results past 360. just_below_360 gives w1 ≈ 0.464, so the hue is 359.9 + 3.71 +
    // 0.54 ≈ 364.15, which wraps to 4.15.
    EXPECT_NEAR(out.z, std::fmod(expected, 360.0), 1e-4);
    EXPECT_EQ(out.y, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Hues, Stage9Segments,
                         ::testing::Values(HslCase{"between_magenta_and_red", 10.0f, 7, 0,
                                                   (370.0 - 328.0) / 61.0},
                                           HslCase{"red_centre", 29.0f, 0, 1, 0.0},
                                           HslCase{"orange_to_yellow", 80.0f, 1, 2, 27.0 / 57.0},
                                           HslCase{"blue_to_purple", 280.0f, 5, 6, 16.0 / 30.0},
                                           HslCase{"past_magenta", 350.0f, 7, 0, 22.0 / 61.0},
                                           HslCase{"just_below_360", 359.9f, 7, 0, 31.9 / 61.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Stage9Hsl, SaturationAndLightnessOfOneChannel) {
    PipelineUniforms u = neutral();
    // Expected lightness 0.4 · √2 ≈ 0.566: a lightness setting of 0.5 scales L by 2^0.5.
    u.hslSaturation[0][0] = 0.0f; // red fully desaturated
    u.hslLightness[0][0] = 0.5f;  // and half a stop lighter
    float3 out = qls::stageHsl(float3(0.4f, 0.1f, 29.0f), u);
    EXPECT_NEAR(out.y, 0.0f, 1e-7f);
    EXPECT_NEAR(out.x, 0.4 * std::sqrt(2.0), 1e-6);
}

// ---- stage 10 ----

struct ProtectCase {
    // A protection case: the colour before grading and after it, both in OkLCh, the skin weight
    // and the expected OkLCh result.
    const char* name;
    float3 before; // OkLCh
    float3 after;
    float weight;
    float3 expected;
};
void PrintTo(const ProtectCase& c, std::ostream* os) { *os << c.name; }
class Stage10Protection : public ::testing::TestWithParam<ProtectCase> {};

// Worked limits from the cases: the hue may move at most 8 degrees (40 to 70 gives 48), lightness
// at most 0.03 (0.5 to 0.6 gives 0.53), and chroma at most 15% of its own value (0.1 to 0.2 gives
// 0.115). Half weight lands halfway between 48 and 70, at 59.
TEST_P(Stage10Protection, LimitsEachChangeOnItsOwn) {
    const ProtectCase& c = GetParam();
    float3 labBase = qls::oklchToOklab(c.before);
    float3 lab = qls::oklchToOklab(c.after);
    float3 out = qls::oklabToOklch(qls::skinProtect(labBase, lab, c.weight));
    EXPECT_NEAR(out.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(out.y, c.expected.y, 1e-5f);
    // Hue is compared only when the expected chroma is positive, since a neutral colour's hue
    // carries no meaning. Adding 360 before fmod maps negative hues into [0, 360).
    if (c.expected.y > 0.0f) {
        EXPECT_NEAR(std::fmod(out.z + 360.0f, 360.0f), c.expected.z, 2e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Stage10Protection,
    ::testing::Values(
        ProtectCase{"hue_30_to_8", {0.6f, 0.1f, 40.0f}, {0.6f, 0.1f, 70.0f}, 1.0f, {0.6f, 0.1f, 48.0f}},
        ProtectCase{"hue_across_zero", {0.6f, 0.1f, 355.0f}, {0.6f, 0.1f, 25.0f}, 1.0f, {0.6f, 0.1f, 3.0f}},
        ProtectCase{
            "lightness_0.1_to_0.03", {0.5f, 0.1f, 40.0f}, {0.6f, 0.1f, 40.0f}, 1.0f, {0.53f, 0.1f, 40.0f}},
        ProtectCase{
            "chroma_15_percent", {0.6f, 0.1f, 40.0f}, {0.6f, 0.2f, 40.0f}, 1.0f, {0.6f, 0.115f, 40.0f}},
        ProtectCase{"half_weight", {0.6f, 0.1f, 40.0f}, {0.6f, 0.1f, 70.0f}, 0.5f, {0.6f, 0.1f, 59.0f}},
        ProtectCase{
            "neutral_stays_neutral", {0.6f, 0.0f, 0.0f}, {0.6f, 0.05f, 120.0f}, 1.0f, {0.6f, 0.0f, 0.0f}},
        ProtectCase{"no_weight", {0.6f, 0.1f, 40.0f}, {0.7f, 0.2f, 90.0f}, 0.0f, {0.7f, 0.2f, 90.0f}}),
    [](const auto& info) {
        // gtest parameter names may hold only letters, digits and underscores, so the dots in the
        // case names become underscores.
        std::string name = info.param.name;
        for (char& ch : name) {
            if (ch == '.') ch = '_';
        }
        return name;
    });

TEST(Stage10Protection, FullyDesaturatedSkinIsMeasuredAgainstHueZero) {
    // Saturation −100 takes all chroma; the graded colour is neutral and so has hue 0. Protection at
    // weight 1 gives back 85% of the chroma and turns the hue at most 8 degrees towards 0.
    PipelineUniforms u = neutral();
    u.saturation = 0.0f;
    PixelEffects fx = qls::noEffects();
    fx.protection = 1.0f;
    float3 before = qls::oklabToOklch(qls::linearToOklab(kSkin));
    // The skin hue must lie between 8 and 180, so the shorter turn towards 0 goes downward by the
    // whole 8 degrees.
    ASSERT_GT(before.z, 8.0f);
    ASSERT_LT(before.z, 180.0f);
    float3 out = qls::oklabToOklch(
        qls::linearToOklab(qls::processPixel(kSkin, float2(0.5f), float2(2.0f), 0.0f, fx, u)));
    EXPECT_NEAR(out.x, before.x, 1e-4f);
    EXPECT_NEAR(out.y, 0.85f * before.y, 1e-4f);
    EXPECT_NEAR(out.z, before.z - 8.0f, 0.05f);
}

// ---- stage 9b ----

TEST(Stage9bDetail, NoiseStaysAndEdgesGiveIn) {
    // At L 0.3 the noise level is half-way: mix(0.012, 0.004, 0.5) = 0.008.
    EXPECT_EQ(qls::detailBoost(0.0079f, 0.3f, 1.5f), 0.0f);
    EXPECT_EQ(qls::detailBoost(-0.005f, 0.3f, 1.5f), 0.0f);
    // above 0.02: 0.02 / (1 + 0.2) · 1.5, with the difference's sign.
    EXPECT_NEAR(qls::detailBoost(-0.028f, 0.3f, 1.5f), -0.02 / 1.2 * 1.5, 1e-7);
    EXPECT_LT(qls::detailBoost(5.0f, 0.3f, 1.0f), 0.1f);
    PipelineUniforms u = neutral();
    PixelEffects fx = qls::noEffects();
    fx.fineDetail = 0.02f;
    fx.mediumDetail = -0.01f;
    u.detailSharp = -1.0f;
    u.detailTexture = -1.0f;
    // At −1 the details go entirely.
    EXPECT_NEAR(qls::stageDetail(float3(0.5f, 0.0f, 0.0f), fx, u).x, 0.5f - 0.02f + 0.01f, 1e-7f);
    float2 d = qls::detailDifferences(0.6f, 0.5f, 0.45f);
    EXPECT_NEAR(d.x, 0.1f, 1e-7f);
    // Here (0.6 + 2.0) / 5 = 0.52, so the second difference is 0.52 − 0.45 = 0.07.
    EXPECT_NEAR(d.y, (0.6 + 2.0) / 5.0 - 0.45, 1e-7);
}

// ---- stage 10b ----

TEST(Stage10bGrain, MidtonesOnlyAndMeanZero) {
    PipelineUniforms u = neutral();
    u.grainAmount = 0.06f;
    // L 0 and L 1 take no grain whatever the noise's sign. L 0.5 takes amount times noise, 0.06 ·
    // 0.7 = 0.042.
    EXPECT_EQ(qls::stageGrain(float3(0.0f, 0.0f, 0.0f), 1.0f, u).x, 0.0f);
    EXPECT_EQ(qls::stageGrain(float3(1.0f, 0.0f, 0.0f), -1.0f, u).x, 1.0f);
    EXPECT_NEAR(qls::stageGrain(float3(0.5f, 0.0f, 0.0f), 0.7f, u).x, 0.5 + 0.06 * 0.7, 1e-7);
    double sum = 0.0, sumSquares = 0.0;
    int n = 0;
    // 200 × 200 = 40000 noise samples at pixel centres with fixed second and third arguments. Each
    // must lie in [−1, 1], with a mean within 0.02 of 0 and a mean square above 0.01, so the noise
    // is neither biased nor flat.
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            float g = qls::grainNoise(float2(x + 0.5f, y + 0.5f), 2.0f, 5u);
            ASSERT_GE(g, -1.0f);
            ASSERT_LE(g, 1.0f);
            sum += g;
            sumSquares += g * g;
            ++n;
        }
    }
    EXPECT_NEAR(sum / n, 0.0, 0.02);
    EXPECT_GT(sumSquares / n, 0.01);
    // Off: rgb unchanged.
    u.grainAmount = 0.0f;
    EXPECT_EQ(qls::stageGrainLinear(float3(0.3f, 0.2f, 0.1f), 1.0f, u).x, 0.3f);
}

// ---- stage 11 in the pipeline ----

TEST(Stage11, InputOutsideTheGamutIsClippedKeepingLightnessAndHue) {
    // Each input has a channel below 0 or above 1. The stage must keep its OkLCh lightness and hue
    // and set its chroma to the largest Rec.709 chroma at that lightness and hue.
    PipelineUniforms u = neutral();
    for (float3 in : {float3(1.2f, -0.1f, 0.1f), float3(-0.05f, 0.6f, 0.9f), float3(0.1f, 0.05f, 1.3f)}) {
        float3 out = qls::processPixel(in, float2(0.5f), float2(2.0f), 0.0f, u);
        float3 lchIn = qls::oklabToOklch(qls::linearToOklab(in));
        float3 lchOut = qls::oklabToOklch(qls::linearToOklab(out));
        EXPECT_NEAR(lchOut.x, lchIn.x, 1e-4f);
        EXPECT_NEAR(lchOut.z, lchIn.z, 0.05f);
        EXPECT_NEAR(lchOut.y, qls::maxChroma709(lchIn.x, lchIn.z), 1e-4f);
        for (int i = 0; i < 3; ++i) {
            // A channel may overshoot [0, 1] only by up to 2e-3.
            EXPECT_GE(out[i], -2e-3f);
            EXPECT_LE(out[i], 1.002f);
        }
    }
}

TEST(Stage11, EditsPushedOutAreRolledOffInside) {
    PipelineUniforms u = neutral();
    // Saturation 2 pushes these in-gamut colours out. The reference is stageSaturationDensity
    // alone, since all other stages are neutral.
    u.saturation = 2.0f;
    for (float3 in : {float3(0.6f, 0.2f, 0.1f), float3(0.1f, 0.5f, 0.2f), float3(0.2f, 0.2f, 0.8f)}) {
        float3 out = qls::processPixel(in, float2(0.5f), float2(2.0f), 0.0f, u);
        float3 lchOut = qls::oklabToOklch(qls::linearToOklab(out));
        float3 wanted = qls::stageSaturationDensity(qls::oklabToOklch(qls::linearToOklab(in)), u);
        EXPECT_NEAR(lchOut.x, wanted.x, 1e-4f);
        EXPECT_NEAR(lchOut.z, wanted.z, 0.05f);
        float cmax = qls::maxChroma709(wanted.x, wanted.z);
        ASSERT_GT(wanted.y, cmax); // pushed outside, so it is rolled off to just inside
        // Rolled-off chroma must lie between 90% of the boundary and the boundary itself, plus a
        // relative margin of 1e-4.
        EXPECT_LT(lchOut.y, cmax * 1.0001f);
        EXPECT_GT(lchOut.y, 0.9f * cmax);
    }
}

TEST(Stage11, SaturatingThePureBluesKeepsThem) {
    // At its own lightness and hue the blue primary is the most chromatic colour inside Rec.709, so
    // clipping a more saturated blue back to the boundary gives the blue it came from.
    PipelineUniforms u = neutral();
    for (float saturation : {1.05f, 1.2f, 2.0f}) {
        u.saturation = saturation;
        // Blue levels from 0.05 to 1 at three saturations; the error allowed scales with the
        // level, 2e-4 · v.
        for (float v : {0.05f, 0.18f, 0.5f, 1.0f}) {
            float3 out = qls::processPixel(float3(0.0f, 0.0f, v), float2(0.5f), float2(2.0f), 0.0f, u);
            EXPECT_NEAR(out.x, 0.0f, 2e-4f) << "blue " << v << " saturation " << saturation;
            EXPECT_NEAR(out.y, 0.0f, 2e-4f) << "blue " << v << " saturation " << saturation;
            EXPECT_NEAR(out.z, v, 2e-4f * v) << "blue " << v << " saturation " << saturation;
        }
    }
}

TEST(Stage11, SaturatingBluesOnTheBoundaryNeverTakesChromaAway) {
    // Blues with a trace of red or green sit on the boundary on either side of the primary's hue,
    // where the gamut's largest chroma jumps. Saturating them may only move them along the boundary.
    PipelineUniforms u = neutral();
    u.saturation = 1.2f;
    for (float v : {0.05f, 0.18f, 0.5f, 1.0f}) {
        for (float trace : {1e-5f, 1e-4f, 1e-3f, 0.01f, 0.05f}) {
            // Red or green is added at a fraction from 1e-5 to 0.05 of the blue level, on both
            // sides of the primary's hue.
            for (float3 in : {float3(trace * v, 0.0f, v), float3(0.0f, trace * v, v)}) {
                float3 lchIn = qls::oklabToOklch(qls::linearToOklab(in));
                float3 out = qls::processPixel(in, float2(0.5f), float2(2.0f), 0.0f, u);
                float3 lchOut = qls::oklabToOklch(qls::linearToOklab(out));
                EXPECT_NEAR(lchOut.x, lchIn.x, 1e-4f) << in.x << " " << in.y << " " << in.z;
                // Chroma may fall to no less than 99% of the input's chroma.
                EXPECT_GE(lchOut.y, 0.99f * lchIn.y) << in.x << " " << in.y << " " << in.z;
            }
        }
    }
}

TEST(Stage11, ShortcutsGiveTheLiteralCompression) {
    // The literal stage: knee from the input's OkLCh position, compression in OkLCh.
    auto literal = [](float3 lab, float3 linearIn) {
        float3 lchIn = qls::oklabToOklch(qls::linearToOklab(linearIn));
        float cmaxIn = qls::maxChroma709(lchIn.x, lchIn.z);
        // A grey input has chroma near 0, so its position is near 0 and the knee clamps to 0.9. An
        // input at 95% of its largest chroma gets knee 0.95. A zero largest chroma sets the
        // position to 1.
        float position = cmaxIn > 0.0f ? lchIn.y / cmaxIn : 1.0f;
        float knee = std::fmin(std::fmax(position, 0.9f), 1.0f);
        return qls::oklabToLinear(qls::oklchToOklab(qls::gamutCompressOklch(qls::oklabToOklch(lab), knee)));
    };
    const float3 inputs[] = {float3(0.3f, 0.3f, 0.3f),
                             float3(0.8f, 0.1f, 0.05f),
                             float3(1.1f, -0.05f, 0.2f),
                             float3(0.05f, 0.9f, 0.95f),
                             float3(0.0f),
                             float3(1.0f)};
    for (float3 in : inputs) {
        // About 36 hues × 11 lightnesses × 15 chromas per input, nearly 6000 OkLab points. Many
        // lie outside the gamut, so both the compression and its skip paths are compared.
        for (int hue = 0; hue < 360; hue += 10) {
            for (float l = 0.05f; l < 1.1f; l += 0.1f) {
                for (float c = 0.0f; c < 0.45f; c += 0.03f) {
                    float3 lab = qls::oklchToOklab(float3(l, c, static_cast<float>(hue)));
                    float3 want = literal(lab, in);
                    float3 got = qls::stageGamut(lab, in);
                    for (int i = 0; i < 3; ++i) {
                        ASSERT_NEAR(got[i], want[i], 2e-5f + 2e-5f * std::fabs(want[i]))
                            << "in " << in.x << " " << in.y << " " << in.z << " L " << l << " C " << c
                            << " h " << hue << " channel " << i;
                    }
                }
            }
        }
    }
}

TEST(SkinMasks, ColourModelGatesAndWidth) {
    PipelineUniforms u = neutral();
    float3 skinLab = qls::linearToOklab(kSkin);
    addSkinModel(u, skinLab);
    float2 at(0.5f), size(2.0f);
    // On the model's mean, bright enough: full likelihood.
    EXPECT_NEAR(qls::pixelSkinMask(kSkin, at, size, 1.0f, u), 1.0f, 1e-4f);
    EXPECT_NEAR(qls::pixelSkinWeight(kSkin, at, size, 0.5f, u), 0.5f, 1e-4f);
    EXPECT_NEAR(qls::protectionSource(kSkin, at, size, 0.5f, u), 0.5f / 0.9f, 1e-4f);
    EXPECT_EQ(qls::pixelSkinWeight(kSkin, at, size, 0.0f, u), 0.0f);
    // Off the mean by d² = 400 · 0.05² = 1: e^(−1/2) strictly by colour, e^(−1/(2 · 1.7²)) inside the
    // segmenter's skin.
    float3 off(skinLab.x, skinLab.y + 0.05f, skinLab.z);
    // e^−0.5 ≈ 0.607. With the width 1.7 the value becomes e^(−0.5 / 2.89) ≈ 0.841.
    EXPECT_NEAR(qls::skinLikelihood(off, u), std::exp(-0.5), 1e-5);
    u.skinColorWidth = qls::kSkinColorWidth;
    EXPECT_NEAR(qls::skinMaskOf(off, 1.0f, u), std::exp(-0.5 / (1.7 * 1.7)), 1e-5);
    EXPECT_NEAR(qls::protectionSourceStaged(qls::oklabToLinear(off), 0.9f, u), std::exp(-0.5 / (1.7 * 1.7)),
                1e-4);
    // Too dark to judge, and no model at all.
    EXPECT_EQ(qls::skinLikelihood(float3(0.05f, skinLab.y, skinLab.z), u), 0.0f);
    u.skinInverseCov.w = 0.0f;
    EXPECT_EQ(qls::skinMaskOf(skinLab, 1.0f, u), 0.0f);
}

// ---- no NaN from any legal setting ----

TEST(Pipeline, NoLegalSettingProducesNaN) {
    std::vector<qlet::style::Style> styles;
    // Every whole-number key at each end of its range, one at a time.
    for (const qlet::style::SettingKeyInfo& info : qlet::style::allSettingKeys()) {
        if (info.type != qlet::style::SettingType::Integer || info.isSectionKey() || info.isSceneKey())
            continue;
        for (int32_t value : {info.min, info.max}) {
            qlet::style::Style s;
            qlet::style::SceneCorrection c;
            *info.integer(s, c) = value;
            styles.push_back(s);
        }
    }
    // And everything at once, at both ends.
    for (int end : {0, 1}) {
        qlet::style::Style s;
        qlet::style::SceneCorrection c;
        for (const qlet::style::SettingKeyInfo& info : qlet::style::allSettingKeys()) {
            if (info.type != qlet::style::SettingType::Integer || info.isSectionKey() || info.isSceneKey())
                continue;
            *info.integer(s, c) = end ? info.max : info.min;
        }
        styles.push_back(s);
    }
    // Every effect is non-zero, with halation above 1 and grain near −1, so each stage's effect
    // path runs.
    PixelEffects fx = qls::noEffects();
    fx.bloom = float3(0.8f, 0.6f, 0.2f);
    fx.halation = float3(1.5f);
    fx.grain = -0.9f;
    fx.protection = 0.5f;
    fx.clean = float3(0.3f, 0.01f, 0.5f);
    fx.cleanSpot = 0.02f;
    fx.recovery = float3(0.6f, 0.9f, 0.4f);
    fx.fineDetail = 0.05f;
    fx.mediumDetail = -0.04f;
    std::vector<float3> pixels = {float3(0.0f),
                                  float3(1.0f),
                                  float3(-0.05f, 0.2f, 0.01f),
                                  float3(6.0f, 3.0f, 1.0f),
                                  float3(1.0f, 0.0f, 0.0f),
                                  float3(0.0f, 0.0f, 1.0f),
                                  kSkin,
                                  float3(1e-7f, -1e-7f, 0.0f)};
    for (const qlet::style::Style& s : styles) {
        for (int scene : {-100, 100}) {
            // Both ends of the scene range: the first two fields take the same value and the third
            // its negation.
            qlet::style::SceneCorrection c{scene, scene, -scene};
            PipelineUniforms u = qlet::pipeline::buildUniforms(s, c);
            u.flags = 0;
            addSkinModel(u, qls::linearToOklab(kSkin));
            u.skinColorWidth = qls::kSkinColorWidth;
            for (float3 in : pixels) {
                // A corner pixel and the centre of the 64×48 frame, so the vignette runs at both
                // ends of its radius.
                for (float2 at : {float2(0.5f, 0.5f), float2(32.0f, 24.0f)}) {
                    float3 out = qls::processPixel(in, at, float2(64.0f, 48.0f), 1.0f, fx, u);
                    // ASSERT stops at the first non-finite output and prints the input pixel.
                    ASSERT_TRUE(finite(out)) << in.x << " " << in.y << " " << in.z;
                }
            }
        }
    }
}
