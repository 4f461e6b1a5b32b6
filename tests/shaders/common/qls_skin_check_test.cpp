/*
 * Tests the skin-tone check. skinHueOffset measures a hue against 45 degrees and wraps the result
 * into about -180..180. Two severity functions turn the hue offset and the chroma ratio into 0
 * (green), 1 (yellow) or 2 (red), with steps softened over 1.5 degrees or the matching ratio span.
 * skinCheckSeverity takes the colour before in Oklab and after in linear RGB. skinCheckOverlay
 * turns a severity into a zone colour.
 */
#include "qls_skin_check.h"

#include <gtest/gtest.h>

#include <ostream>

using qls::float3;

namespace {

TEST(SkinHueOffset, WrapsIntoMinus180To180AroundTheSkinLine) {
    EXPECT_FLOAT_EQ(qls::skinHueOffset(45.0f), 0.0f);
    EXPECT_FLOAT_EQ(qls::skinHueOffset(52.0f), 7.0f);
    EXPECT_FLOAT_EQ(qls::skinHueOffset(30.0f), -15.0f);
    // 350 - 45 = 305 wraps to 305 - 360 = -55.
    EXPECT_FLOAT_EQ(qls::skinHueOffset(350.0f), -55.0f);
    // 225 is exactly opposite 45; the offset of 180 comes out as -180.
    EXPECT_FLOAT_EQ(qls::skinHueOffset(225.0f), -180.0f);
}

// One parameterised case, labelled by name when it is printed.
struct SeverityCase {
    const char* name;
    float value;
    float expected;
};
// gtest finds PrintTo by argument-dependent lookup and prints the case's name in test output
// instead of its raw bytes.
void PrintTo(const SeverityCase& c, std::ostream* os) { *os << c.name; }

class HueSeverity : public ::testing::TestWithParam<SeverityCase> {};
// Both signs count the same (-10 and 8.5 both give 1). 5.5 and 8.5 are 1.5 degrees either side of
// 7, where the step starts and ends.
TEST_P(HueSeverity, StepsAtSevenAndFourteenDegrees) {
    EXPECT_NEAR(qls::skinHueSeverity(GetParam().value), GetParam().expected, 1e-6f);
}
// Borders soften over ±1.5 degrees: at the border itself the step is half done.
INSTANTIATE_TEST_SUITE_P(
    Offsets, HueSeverity,
    ::testing::Values(SeverityCase{"on_the_line", 0.0f, 0.0f}, SeverityCase{"inside_green", 5.5f, 0.0f},
                      SeverityCase{"at_seven", 7.0f, 0.5f}, SeverityCase{"yellow", 8.5f, 1.0f},
                      SeverityCase{"negative_yellow", -10.0f, 1.0f},
                      SeverityCase{"at_fourteen", -14.0f, 1.5f}, SeverityCase{"red", 15.5f, 2.0f}));

class ChromaSeverity : public ::testing::TestWithParam<SeverityCase> {};
// 1.4 sits mid-step (0.5), and 1.5 has reached yellow. Below 1, 0.6 is yellow, 0.5 mid-step to red
// and 0.3 red. A ratio of 0 (grey output) is red.
TEST_P(ChromaSeverity, StepsAtTheRatioBorders) {
    EXPECT_NEAR(qls::skinChromaSeverity(GetParam().value), GetParam().expected, 1e-6f);
}
INSTANTIATE_TEST_SUITE_P(
    Ratios, ChromaSeverity,
    ::testing::Values(SeverityCase{"unchanged", 1.0f, 0.0f}, SeverityCase{"at_1_4", 1.4f, 0.5f},
                      SeverityCase{"more", 1.5f, 1.0f}, SeverityCase{"far_more", 1.8f, 2.0f},
                      SeverityCase{"less", 0.6f, 1.0f}, SeverityCase{"at_0_5", 0.5f, 1.5f},
                      SeverityCase{"far_less", 0.3f, 2.0f}, SeverityCase{"grey_output", 0.0f, 2.0f}));

// Builds the linear-RGB "after" colour that skinCheckSeverity expects from OkLCh lightness, chroma
// and hue in degrees, going through Oklab.
float3 linearOfOklch(float l, float c, float h) {
    return qls::oklabToLinear(qls::oklchToOklab(float3(l, c, h)));
}

TEST(SkinCheckSeverity, SkinOnTheLineWithItsOwnChromaIsFine) {
    // The "before" stays in Oklab while the "after" is linear RGB; the function takes the two
    // sides in different spaces.
    const float3 before = qls::oklchToOklab(float3(0.7f, 0.06f, 45.0f));
    EXPECT_NEAR(qls::skinCheckSeverity(before, linearOfOklch(0.7f, 0.06f, 45.0f)), 0.0f, 1e-4f);
}

TEST(SkinCheckSeverity, GreyOutputIsRedWhateverItsHue) {
    const float3 before = qls::oklchToOklab(float3(0.7f, 0.06f, 45.0f));
    // Chroma 0.01 against 0.06 is a ratio of about 0.17, well below the 0.3 that the chroma cases
    // already call red. So the hue no longer matters.
    for (float hue : {45.0f, 120.0f, 300.0f})
        EXPECT_NEAR(qls::skinCheckSeverity(before, linearOfOklch(0.7f, 0.01f, hue)), 2.0f, 1e-4f) << hue;
}

TEST(SkinCheckSeverity, ClippedOutputIsRed) {
    const float3 before = qls::oklchToOklab(float3(0.7f, 0.06f, 45.0f));
    // A near-white linear output with its channels at or just under 1 is expected to count as red
    // whatever its hue and chroma.
    EXPECT_NEAR(qls::skinCheckSeverity(before, float3(1.0f, 0.99f, 0.97f)), 2.0f, 1e-4f);
}

TEST(SkinCheckOverlay, ShowsTheZoneOnSkinAndGreyElsewhere) {
    const float3 white(1.0f);
    // White at a third argument of 1 returns the green zone colour unscaled.
    const float3 green = qls::skinCheckOverlay(white, 0.0f, 1.0f);
    EXPECT_NEAR(green.x, 0.2f, 1e-6f);
    EXPECT_NEAR(green.y, 0.85f, 1e-6f);
    EXPECT_NEAR(green.z, 0.3f, 1e-6f);
    // Between yellow (1, 0.85, 0.1) and red (1, 0.15, 0.12), shaded by brightness 0.5: 0.3 + 0.35.
    const float3 orange = qls::skinCheckOverlay(float3(0.5f), 1.5f, 0.7f);
    EXPECT_NEAR(orange.x, 1.0f * 0.65f, 1e-6f);
    EXPECT_NEAR(orange.y, 0.5f * 0.65f, 1e-6f);
    EXPECT_NEAR(orange.z, 0.11f * 0.65f, 1e-6f);
    // With a third argument of 0.2, the result is a flat 0.3 grey even at severity 2, so the zone
    // colours are not shown there.
    const float3 grey = qls::skinCheckOverlay(float3(0.4f), 2.0f, 0.2f);
    EXPECT_NEAR(grey.x, 0.3f, 1e-6f);
    EXPECT_NEAR(grey.y, 0.3f, 1e-6f);
    EXPECT_NEAR(grey.z, 0.3f, 1e-6f);
}

} // namespace
