// Golden values come from skin_golden.py (the published formulas in double precision).
#include "core/skin/skin_model.h"
#include "tests/support/frame_params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using qlet::skin::SkinModel;

namespace {

// Distinct lightness (a permutation), a and b on short cycles: the golden script builds the same.
std::vector<qls::float3> cycleSamples(int n) {
    // Lightness steps are (i * 37) % n, which is a permutation of 0..n-1 for every n used here
    // because none of them is a multiple of 37. Each sample therefore has its own lightness and
    // trimming by lightness never meets a tie. Meanwhile a repeats with period 7 and b with period
    // 11, so their statistics barely change with n.
    std::vector<qls::float3> samples;
    for (int i = 0; i < n; ++i)
        samples.emplace_back(0.3f + 0.005f * float((i * 37) % n), 0.02f + 0.0005f * float(i % 7),
                             0.04f + 0.0003f * float((i * 3) % 11));
    return samples;
}

// Means get a 1e-6 bound but covariances 1e-8, since the covariances are only about 2e-4 and a
// looser bound would let real errors through. Every fitted model is expected at full strength 1.
void expectModel(const SkinModel& m, double a, double b, double aa, double ab, double bb) {
    EXPECT_NEAR(m.meanA, a, 1e-6);
    EXPECT_NEAR(m.meanB, b, 1e-6);
    EXPECT_NEAR(m.covarianceAA, aa, 1e-8);
    EXPECT_NEAR(m.covarianceAB, ab, 1e-8);
    EXPECT_NEAR(m.covarianceBB, bb, 1e-8);
    EXPECT_EQ(m.strength, 1.0f);
}

} // namespace

// With 62 samples, 6 are dropped at each end and 50 remain. With 100 samples, 10 are dropped at
// each end and 80 remain; the golden values are for those kept sets.
TEST(SkinModel, FitDropsTheDarkestAndBrightestTenthAndWidensTheSpread) {
    auto m62 = qlet::skin::estimateSkinModel(cycleSamples(62));
    ASSERT_TRUE(m62);
    expectModel(*m62, 0.02151, 0.041518, 0.000227216025, -6.01155e-07, 0.000227020221);
    auto m100 = qlet::skin::estimateSkinModel(cycleSamples(100));
    ASSERT_TRUE(m100);
    expectModel(*m100, 0.0215125, 0.04150375, 0.000227235586, -5.49492187e-08, 0.000226992062);
}

// 49 samples keep 41 after trimming and 61 keep 49; both give no model. 62 keeps 50 and gives one,
// so the trimmed set must hold at least 50 samples.
TEST(SkinModel, TooFewSamplesLeftAfterTrimmingGiveNoModel) {
    EXPECT_FALSE(qlet::skin::estimateSkinModel(cycleSamples(49)));
    EXPECT_FALSE(qlet::skin::estimateSkinModel(cycleSamples(61))); // 6 dropped at each end, 49 left
    EXPECT_TRUE(qlet::skin::estimateSkinModel(cycleSamples(62)));
}

// Lightness still differs per sample so trimming works, but a and b never vary. The patch's own
// covariance is therefore zero, and the expected diagonal 0.000225 is the floor alone, with no
// cross term.
TEST(SkinModel, AFlatPatchGetsTheFloor) {
    std::vector<qls::float3> samples;
    for (int i = 0; i < 80; ++i)
        samples.emplace_back(0.4f + 0.001f * float(i), 0.03f, 0.05f);
    auto model = qlet::skin::estimateSkinModel(samples);
    ASSERT_TRUE(model);
    expectModel(*model, 0.03, 0.05, 0.000225, 0.0, 0.000225);
}

TEST(SkinModel, BlendMovesEveryNumber) {
    const SkinModel a{0, 0, 0.001f, 0, 0.001f, 0.5f};
    const SkinModel b{0.1f, -0.1f, 0.002f, 0.001f, 0.003f, 1.0f};
    // The factor weights the second model, for example meanA 0 + 0.1 * (0.1 - 0) = 0.01 and
    // strength 0.5 + 0.1 * (1.0 - 0.5) = 0.55. The covariances and strength move too, not just the
    // means.
    const SkinModel m = qlet::skin::blendSkinModels(a, b, 0.1f);
    EXPECT_FLOAT_EQ(m.meanA, 0.01f);
    EXPECT_FLOAT_EQ(m.meanB, -0.01f);
    EXPECT_FLOAT_EQ(m.covarianceAA, 0.0011f);
    EXPECT_FLOAT_EQ(m.covarianceAB, 0.0001f);
    EXPECT_FLOAT_EQ(m.covarianceBB, 0.0012f);
    EXPECT_FLOAT_EQ(m.strength, 0.55f);
}

TEST(SkinModel, AppliedModelGivesTheInverseCovarianceAndTheToneAfterTheSkinZone) {
    qls::PipelineUniforms u{};
    u.zoneSkin = qls::float3x3(qls::float3(1, 0, 0), qls::float3(0, 1, 0), qls::float3(0, 0, 1));
    u.zoneSkinSaturation = 1.2f;
    qlet::skin::applySkinModel(u, qlet::skin::genericSkinModel());
    EXPECT_FLOAT_EQ(u.skinMean.x, 0.037282467f);
    EXPECT_FLOAT_EQ(u.skinMean.y, 0.05324488f);
    EXPECT_NEAR(u.skinInverseCov.x, 1074.14715, 1e-2);
    EXPECT_NEAR(u.skinInverseCov.y, 368.206066, 1e-2);
    EXPECT_NEAR(u.skinInverseCov.z, 1342.17925, 1e-2);
    // The fourth component is compared exactly, unlike the three inverse-covariance entries beside
    // it.
    EXPECT_EQ(u.skinInverseCov.w, 0.5f);
    EXPECT_NEAR(u.skinToneHue, 55.000014, 1e-3);
    EXPECT_NEAR(u.skinToneChroma, 0.0780000213, 1e-6);

    // A skin zone that doubles red turns the tone towards red.
    u.zoneSkin = qls::float3x3(qls::float3(2, 0, 0), qls::float3(0, 1, 0), qls::float3(0, 0, 1));
    // Saturation is put back to 1 so that the second call, which overwrites the same uniforms,
    // shows the effect of the zone matrix.
    u.zoneSkinSaturation = 1.0f;
    qlet::skin::applySkinModel(u, qlet::skin::genericSkinModel());
    EXPECT_NEAR(u.skinToneHue, 35.211871, 1e-3);
    EXPECT_NEAR(u.skinToneChroma, 0.140314356, 1e-6);
}

// In the second model 0.001 * 0.001 - 0.001 * 0.001 = 0, so its covariance has no inverse. The
// uniforms start non-zero so the test proves the skin fields are cleared, while the earlier tone
// (42, 0.1) must survive untouched.
TEST(SkinModel, AZeroStrengthOrSingularModelFindsNoSkinAndKeepsTheTone) {
    for (const SkinModel& model : {SkinModel{0.03f, 0.05f, 0.001f, 0, 0.001f, 0},
                                   SkinModel{0.03f, 0.05f, 0.001f, 0.001f, 0.001f, 1}}) {
        qls::PipelineUniforms u{};
        u.skinMean = qls::float2(1, 1);
        u.skinInverseCov = qls::float4(1, 1, 1, 1);
        u.skinToneHue = 42;
        u.skinToneChroma = 0.1f;
        qlet::skin::applySkinModel(u, model);
        EXPECT_EQ(u.skinMean.x, 0.0f);
        EXPECT_EQ(u.skinMean.y, 0.0f);
        EXPECT_EQ(u.skinInverseCov.x, 0.0f);
        EXPECT_EQ(u.skinInverseCov.w, 0.0f);
        EXPECT_EQ(u.skinToneHue, 42.0f);
        EXPECT_EQ(u.skinToneChroma, 0.1f);
    }
}

TEST(ConvexHull, DropsInnerAndCollinearPoints) {
    // (2, 0) and (0, 2) sit on edges of the square, and (2, 2) and (1, 3) sit inside it; only the
    // four corners may come back.
    std::vector<qls::float2> points{{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}, {2, 2}, {1, 3}, {0, 2}};
    auto hull = qlet::skin::convexHull(points);
    ASSERT_EQ(hull.size(), 4u);
    for (const qls::float2& p : hull) {
        EXPECT_TRUE((p.x == 0 || p.x == 4) && (p.y == 0 || p.y == 4)) << p.x << "," << p.y;
    }
    // Two points enclose nothing, yet both are kept rather than an empty hull.
    EXPECT_EQ(qlet::skin::convexHull({{1, 1}, {2, 2}}).size(), 2u);
}

namespace {

// A 64x48 8-bit frame of one colour: Y 153, Cb 115, Cr 148.
struct UniformFrame {
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;
    std::vector<std::uint8_t> luma = std::vector<std::uint8_t>(kWidth * kHeight, 153);
    // The chroma plane holds interleaved Cb, Cr byte pairs at half resolution each way: 64 * 48 /
    // 2 = 1536 bytes, which is 32 × 24 pairs.
    std::vector<std::uint8_t> chroma = std::vector<std::uint8_t>(kWidth * kHeight / 2, 0);
    UniformFrame() {
        for (std::size_t i = 0; i < chroma.size(); i += 2) {
            chroma[i] = 115;
            chroma[i + 1] = 148;
        }
    }
    qlet::skin::CameraPlanes planes() const {
        return {luma.data(), kWidth, chroma.data(), kWidth, kWidth, kHeight, false};
    }
};

// Gain and a white balance that is not identity make the sampled colours depend on the grade, not
// just on the raw frame.
qls::PipelineUniforms gainAndBalance() {
    qls::PipelineUniforms u{};
    u.exposureGain = 1.5f;
    u.whiteBalance = qls::float3x3(qls::float3(1.1f, 0, 0), qls::float3(0, 1, 0), qls::float3(0, 0, 0.9f));
    return u;
}

} // namespace

TEST(FaceSampling, SamplesTheSkinInTheGradesColourSpaceAndLeavesTheHolesOut) {
    UniformFrame frame;
    qlet::skin::FaceRegions regions;
    // The fifth point lies inside the rectangle and must not dent the outline, so samples still
    // reach x from 8.5 to 56.5.
    regions.outline = {{8, 8}, {56, 8}, {56, 40}, {8, 40}, {30, 20}};
    regions.holes = {{{28, 20}, {36, 20}, {36, 28}, {28, 28}}}; // grows to x 26.6..37.4, y 18.6..29.4
    std::vector<qlet::skin::FaceSample> faceSamples;
    const auto colours = qlet::skin::sampleFace(regions, frame.planes(), tavrilo::test::fullRange709(),
                                                gainAndBalance(), nullptr, faceSamples);
    ASSERT_EQ(colours.size(), faceSamples.size());
    // The frame is one colour, so every sample must match the same values in both the grade's
    // space and in the sample colour.
    ASSERT_GT(colours.size(), 200u);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        EXPECT_NEAR(colours[i].x, 0.7999663, 2e-5);
        EXPECT_NEAR(colours[i].y, 0.0524288, 2e-5);
        EXPECT_NEAR(colours[i].z, 0.0543724, 2e-5);
        EXPECT_NEAR(faceSamples[i].color.x, 0.4868096, 2e-5);
        EXPECT_NEAR(faceSamples[i].color.y, 0.2863428, 2e-5);
        EXPECT_NEAR(faceSamples[i].color.z, 0.2225033, 2e-5);
        const qls::float2 p = faceSamples[i].position;
        // Positions are pixel centres, offset by 0.5, so 0.5 is removed before comparing with the
        // grown hole edges. For example, the hole spans 28..36, half-width 4, which grows by 35 %
        // to 5.4 around 32, giving 26.6..37.4.
        const float x = p.x - 0.5f, y = p.y - 0.5f;
        const bool inHole = x > 26.6f && x < 37.4f && y > 18.6f && y < 29.4f;
        EXPECT_FALSE(inHole) << p.x << "," << p.y;
        EXPECT_GE(p.x, 8.5f);
        EXPECT_LE(p.x, 56.5f);
    }
}

TEST(FaceSampling, AFaceHalfOutsideIsSampledInsideTheFrameOnly) {
    UniformFrame frame;
    qlet::skin::FaceRegions regions;
    // The outline spans x 40..100 and y -30..30 on a 64 × 48 frame, so only the part from x 40 to
    // 64 and y 0 to 30 can be sampled.
    regions.outline = {{40, -30}, {100, -30}, {100, 30}, {40, 30}};
    std::vector<qlet::skin::FaceSample> faceSamples;
    const auto colours = qlet::skin::sampleFace(regions, frame.planes(), tavrilo::test::fullRange709(),
                                                gainAndBalance(), nullptr, faceSamples);
    ASSERT_FALSE(colours.empty());
    for (const auto& s : faceSamples) {
        EXPECT_LT(s.position.x, float(UniformFrame::kWidth));
        EXPECT_GE(s.position.y, 0.5f);
    }
    // A two-point outline has no area and yields no samples.
    regions.outline = {{1, 1}, {5, 5}};
    EXPECT_TRUE(qlet::skin::sampleFace(regions, frame.planes(), tavrilo::test::fullRange709(),
                                       gainAndBalance(), nullptr, faceSamples)
                    .empty());
}

// A face known only by the detector: box 40 × 40 centred at (32, 24), eyes at (24, 20) and (40, 20),
// mouth at (32, 34). The skin is the oval of 14.4 × 16 half-axes around (32, 26); the holes, grown by
// 35 % around their middles, leave out the eyes (±4.86), the brows above them (±7.02 × ±2.7 around
// y 15.2) and the mouth (±9.72 × ±3.78).
TEST(FaceSampling, ADetectedFaceIsSampledInsideItsOvalAroundEyesBrowsAndMouth) {
    UniformFrame frame;
    const qlet::skin::FaceRegions regions =
        qlet::skin::detectedFaceRegions({32, 24}, 40, 40, {24, 20}, {40, 20}, {32, 34});
    std::vector<qlet::skin::FaceSample> faceSamples;
    qlet::skin::sampleFace(regions, frame.planes(), tavrilo::test::fullRange709(), gainAndBalance(), nullptr,
                           faceSamples);
    // 62 is the smallest count that estimateSkinModel accepted in
    // TooFewSamplesLeftAfterTrimmingGiveNoModel.
    ASSERT_GE(faceSamples.size(), 62u); // enough for a skin model even on this small face
    auto within = [](float x, float y, float cx, float cy, float hx, float hy) {
        return std::abs(x - cx) < hx && std::abs(y - cy) < hy;
    };
    for (const auto& s : faceSamples) {
        const float x = s.position.x - 0.5f, y = s.position.y - 0.5f;
        // The 1e-4 slack lets pixel centres that fall on the oval's edge pass despite float
        // rounding.
        EXPECT_LE(std::pow((x - 32) / 14.4f, 2.0f) + std::pow((y - 26) / 16.0f, 2.0f), 1.0f + 1e-4f)
            << x << "," << y;
        for (const float eye : {24.0f, 40.0f}) {
            EXPECT_FALSE(within(x, y, eye, 20, 4.86f, 4.86f)) << x << "," << y;
            EXPECT_FALSE(within(x, y, eye, 15.2f, 7.02f, 2.7f)) << x << "," << y;
        }
        EXPECT_FALSE(within(x, y, 32, 34, 9.72f, 3.78f)) << x << "," << y;
    }
    // No box, no skin.
    EXPECT_TRUE(
        qlet::skin::detectedFaceRegions({32, 24}, 0, 40, {24, 20}, {40, 20}, {32, 34}).outline.empty());
}
