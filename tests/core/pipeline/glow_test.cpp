/*
 * Checks the glow helpers. gaussianWeights must return one side of a symmetric kernel that sums to
 * one. It falls back to one fixed narrow kernel for zero, tiny, negative or NaN sigmas, and stops
 * at kMaxBlurRadius for huge ones. glowSize quarters a width, rounding up, and the sigma helpers
 * turn width-relative radii into sigmas a quarter of the pixel radius.
 */
#include "core/pipeline/glow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using qlet::pipeline::gaussianWeights;

// Expected weights from exp(-0.5 (i / s)^2) normalised so the symmetric kernel sums to 1, computed
// in double outside the code.
struct WeightsCase {
    const char* name;
    float sigma;
    std::vector<float> weights;
};
class GaussianWeights : public ::testing::TestWithParam<WeightsCase> {};

TEST_P(GaussianWeights, AreTheNormalisedGaussianOfTheSigma) {
    const auto& c = GetParam();
    const qlet::pipeline::BlurWeights b = gaussianWeights(c.sigma);
    // Only the centre and one side are stored, so radius r gives r + 1 weights.
    ASSERT_EQ(b.radius + 1, int(c.weights.size()));
    // The sum counts the centre once and every other weight twice for its mirror: for sigma 1,
    // 0.399050 + 2 (0.242036 + 0.054006 + 0.004433) = 1.0.
    float sum = b.weights[0];
    for (std::size_t i = 0; i < c.weights.size(); ++i) {
        EXPECT_NEAR(b.weights[i], c.weights[i], 1e-6f) << i;
        if (i > 0) sum += 2.0f * b.weights[i];
    }
    EXPECT_NEAR(sum, 1.0f, 1e-6f);
}

// The first four cases expect the same two weights, so every sigma that is too small, negative or
// NaN lands on one narrowest kernel of radius 1.
INSTANTIATE_TEST_SUITE_P(
    Sigmas, GaussianWeights,
    ::testing::Values(
        WeightsCase{"zero", 0.0f, {0.992327f, 0.003836f}},
        WeightsCase{"below_the_floor", 0.2f, {0.992327f, 0.003836f}},
        WeightsCase{"negative", -3.0f, {0.992327f, 0.003836f}},
        WeightsCase{"not_a_number", std::numeric_limits<float>::quiet_NaN(), {0.992327f, 0.003836f}},
        WeightsCase{"one", 1.0f, {0.399050f, 0.242036f, 0.054006f, 0.004433f}},
        WeightsCase{"two",
                    2.0f,
                    {0.1996756f, 0.1762131f, 0.1211094f, 0.0648252f, 0.0270232f, 0.0087731f, 0.0022182f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GaussianWeights, AHugeSigmaStopsAtTheWidestBlur) {
    const qlet::pipeline::BlurWeights b = gaussianWeights(1000.0f);
    EXPECT_EQ(b.radius, qlet::pipeline::kMaxBlurRadius);
}

// 1921 / 4 = 480.25 rounds up to 481 and 1082 / 4 = 270.5 to 271; a width of 1 still gives 1, not
// 0.
TEST(GlowSize, IsAQuarterRoundedUp) {
    EXPECT_EQ(qlet::pipeline::glowSize(1920), 480);
    EXPECT_EQ(qlet::pipeline::glowSize(1921), 481);
    EXPECT_EQ(qlet::pipeline::glowSize(1), 1);
    EXPECT_EQ(qlet::pipeline::glowSize(1082), 271);
}

TEST(GlowSigmas, AreQuarterPixelsOfTheFrameWidth) {
    qls::PipelineUniforms u{};
    u.bloomRadius = 10.0f / 1920.0f;
    u.halationRadius = 0.003125f; // the smallest halation: wide equals narrow
    // Each sigma is a quarter of radius × width: 10 / 1920 × 1920 = 10 px gives 2.5, 0.003125 ×
    // 1920 = 6 px gives 1.5, 0.012 × 1280 = 15.36 gives 3.84, 0.0022 × 1000 = 2.2 gives 0.55.
    const auto s = qlet::pipeline::glowSigmas(u, 1920);
    EXPECT_FLOAT_EQ(s.bloom, 2.5f);
    EXPECT_FLOAT_EQ(s.narrowHalation, 1.5f);
    EXPECT_FLOAT_EQ(s.wideHalation, s.narrowHalation);
    u.cleanRadius = 0.012f;
    u.detailRadius = 0.0022f;
    EXPECT_FLOAT_EQ(qlet::pipeline::cleanSigma(u, 1280), 3.84f);
    EXPECT_FLOAT_EQ(qlet::pipeline::detailSigma(u, 1000), 0.55f);
}

} // namespace
