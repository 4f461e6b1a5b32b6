#include "core/pipeline/noise_estimate.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using qlet::pipeline::NoiseEstimate;

// Statistics with `total` counts in one bucket of one bin of one histogram.
std::vector<std::uint32_t> countsAt(int histogram, int bin, int bucket, std::uint32_t total) {
    std::vector<std::uint32_t> counts(qls::kDenoiseStatsSize, 0);
    counts[std::size_t(qls::denoiseStatsIndex(histogram, bin, bucket))] = total;
    return counts;
}

// Expected values below: the 25th percentile inside the bucket, position = bucket + (total / 4) /
// count, times the histogram's factor over its scale, worked out by hand and checked in a script.
TEST(NoiseEstimate, FirstUpdateTakesThePercentileEstimate) {
    NoiseEstimate e;
    e.update(countsAt(qls::kTemporalLuma, 3, 4, 1024));
    EXPECT_NEAR(e.temporalLuma[3], 0.00581479f, 1e-7f); // 1.39555 x 4.25 / 1020
    EXPECT_FLOAT_EQ(e.temporalLuma[2], 3.0f / 255.0f);  // no counts: kept
    EXPECT_EQ(e.count, 1);

    NoiseEstimate s;
    s.update(countsAt(qls::kSpatialLuma, 0, 10, 512));
    EXPECT_NEAR(s.spatialLuma[0], 0.00743271f, 1e-7f); // 2.95858 x 10.25 / 4080
    // The kernel sigma is the temporal one capped by 1.04 times the spatial one.
    EXPECT_NEAR(s.sigmaLuma(0), 0.00773002f, 1e-7f);
    EXPECT_FLOAT_EQ(s.sigmaLuma(1), 3.0f / 255.0f);
}

TEST(NoiseEstimate, LaterUpdatesAverage) {
    NoiseEstimate e;
    e.update(countsAt(qls::kTemporalLuma, 3, 4, 1024));
    e.update(countsAt(qls::kTemporalLuma, 3, 8, 1024));
    EXPECT_NEAR(e.temporalLuma[3], 0.00855116f, 1e-7f); // halfway to 1.39555 x 8.25 / 1020
}

TEST(NoiseEstimate, ABinWithFewCountsKeepsItsValueButUsesUpTheWeight) {
    NoiseEstimate e;
    e.update(countsAt(qls::kTemporalLuma, 3, 4, 255));
    EXPECT_FLOAT_EQ(e.temporalLuma[3], 3.0f / 255.0f);
    EXPECT_EQ(e.count, 1);
    // The next counts enter with weight 1/2.
    e.update(countsAt(qls::kTemporalLuma, 3, 4, 1024));
    EXPECT_NEAR(e.temporalLuma[3], (3.0f / 255.0f + 0.00581479f) / 2.0f, 1e-7f);
}

TEST(NoiseEstimate, EstimatesStayWithinTheSigmaLimits) {
    NoiseEstimate e;
    e.update(countsAt(qls::kTemporalChroma, 7, 63, 300)); // 0.0838 before the limit
    EXPECT_FLOAT_EQ(e.temporalChroma[7], qlet::pipeline::kMaxSigma);
    e.reset();
    e.update(countsAt(qls::kTemporalLuma, 0, 0, 1000)); // 0.00034 before the limit
    EXPECT_FLOAT_EQ(e.temporalLuma[0], qlet::pipeline::kMinSigma);
}

TEST(NoiseEstimate, ResetRestoresTheStartingValues) {
    NoiseEstimate e;
    e.update(countsAt(qls::kSpatialChroma, 2, 5, 4096));
    e.reset();
    EXPECT_EQ(e.count, 0);
    EXPECT_FLOAT_EQ(e.spatialChroma[2], 0.05f);
    EXPECT_FLOAT_EQ(e.temporalChroma[2], 3.0f / 255.0f);
}

struct StrengthCase {
    float strength;
    float keepMax;
    float mix;
};
class DenoiseStrength : public ::testing::TestWithParam<StrengthCase> {};

TEST_P(DenoiseStrength, SetsTheShareOfThePreviousResult) {
    const NoiseEstimate e;
    const qls::DenoiseUniforms u = e.uniforms(GetParam().strength, false);
    EXPECT_FLOAT_EQ(u.keepMax, GetParam().keepMax);
    EXPECT_FLOAT_EQ(u.bilateralMix, GetParam().mix);
    EXPECT_EQ(u.reset, 0u);
    EXPECT_FLOAT_EQ(u.sigmaLuma[4], 3.0f / 255.0f);
}

INSTANTIATE_TEST_SUITE_P(Strengths, DenoiseStrength,
                         ::testing::Values(StrengthCase{60.0f, 0.51f, 0.6f},
                                           StrengthCase{100.0f, 0.85f, 1.0f},
                                           StrengthCase{150.0f, 0.85f, 1.0f},
                                           StrengthCase{-5.0f, 0.0f, 0.0f}));

TEST(NoiseEstimate, AResetFrameIsMarked) { EXPECT_EQ(NoiseEstimate().uniforms(50.0f, true).reset, 1u); }

} // namespace
