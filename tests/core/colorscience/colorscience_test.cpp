/*
 * Checks the colour-science helpers against values worked out independently of them. The values
 * cover the Rec.709–XYZ matrices, a 3×3 inverse and its float shader form, and the xy, uv and XYZ
 * conversions. They also cover the clamped daylight locus, CAT16 adaptation, the white-balance
 * target and matrix driven by temperature and tint sliders, and YCbCr range parameters per bit
 * depth. The anonymous-namespace helpers recompute the locus polynomial and the uv formula, so the
 * white-balance tests compare the library with a separate derivation rather than with itself.
 */
#include "core/colorscience/colorscience.h"
#include "qls_color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using namespace qlet::colorscience;

namespace {

// The CIE daylight locus written out from its published polynomial.
Chromaticity locusByHand(double t) {
    // The branch takes t = 7000 into the lower polynomial (<=), so the test list holds both 7000
    // and 7001 to pin the switch.
    double x = t <= 7000.0 ? -4.6070e9 / (t * t * t) + 2.9678e6 / (t * t) + 99.11 / t + 0.244063
                           : -2.0064e9 / (t * t * t) + 1.9018e6 / (t * t) + 247.48 / t + 0.237040;
    return {x, -3.0 * x * x + 2.87 * x - 0.275};
}

// This is the CIE 1960 uv formula, written out so that the white-balance tests can place the locus
// point in uv without calling xyToUv.
ChromaticityUv uvByHand(Chromaticity c) {
    double d = -2.0 * c.x + 12.0 * c.y + 3.0;
    return {4.0 * c.x / d, 6.0 * c.y / d};
}

// Streams the failing row and column so a mismatch names its cell.
void expectMatrixNear(const Mat3& a, const Mat3& b, double tolerance) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(a[i][j], b[i][j], tolerance) << i << "," << j;
    }
}

} // namespace

TEST(ColorScience, Rec709ToXyzHasThePublishedRows) {
    Mat3 expected{{{{0.4123907992659594, 0.357584339383878, 0.1804807884018343},
                    {0.2126390058715103, 0.715168678767756, 0.07219231536073371},
                    {0.019330818715591825, 0.11919477979462598, 0.9505321522496607}}}};
    expectMatrixNear(rec709ToXyz(), expected, 1e-13);
    // The product must be the identity, which checks xyzToRec709 as the inverse rather than only
    // rec709ToXyz.
    expectMatrixNear(xyzToRec709() * rec709ToXyz(), identity(), 1e-13);
    // The white (1, 1, 1) lands on D65 at Y = 1.
    Chromaticity white = xyzToXy(rec709ToXyz() * Vec3{1.0, 1.0, 1.0});
    EXPECT_NEAR(white.x, 0.3127, 1e-12);
    EXPECT_NEAR(white.y, 0.3290, 1e-12);
}

TEST(ColorScience, InverseAndShaderMatrixOfAnUnsymmetricMatrix) {
    // The matrix is unsymmetric and its inverse is too, so a transposed result would fail.
    Mat3 m{{{{2.0, 1.0, 0.0}, {0.0, 3.0, 1.0}, {1.0, 0.0, 4.0}}}};
    // det = 2·12 − 1·(−1) + 0 = 25; adjugate by hand.
    Mat3 expected{{{{12.0 / 25, -4.0 / 25, 1.0 / 25},
                    {1.0 / 25, 8.0 / 25, -2.0 / 25},
                    {-3.0 / 25, 1.0 / 25, 6.0 / 25}}}};
    expectMatrixNear(inverse(m), expected, 1e-15);
    // Rows of m dotted with (1, 2, 3) give 2+2+0 = 4, 0+6+3 = 9 and 1+0+12 = 13. These are exact
    // in float, hence EXPECT_EQ; it also shows the shader matrix keeps rows as rows under
    // qls::mul.
    qls::float3 v = qls::mul(toShaderMatrix(m), qls::float3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(v.x, 4.0f);
    EXPECT_EQ(v.y, 9.0f);
    EXPECT_EQ(v.z, 13.0f);
}

TEST(ColorScience, ChromaticityConversionsByHand) {
    ChromaticityUv d65 = xyToUv({0.3127, 0.3290});
    // d = −0.6254 + 3.948 + 3 = 6.3226
    EXPECT_NEAR(d65.u, 1.2508 / 6.3226, 1e-15);
    EXPECT_NEAR(d65.v, 1.974 / 6.3226, 1e-15);
    Chromaticity back = uvToXy(d65);
    EXPECT_NEAR(back.x, 0.3127, 1e-15);
    EXPECT_NEAR(back.y, 0.3290, 1e-15);
    // With Y = 2, X = Y·x/y and Z = Y·(1−x−y)/y; Y itself must come back exactly.
    Vec3 xyz = xyToXyz({0.3127, 0.3290}, 2.0);
    EXPECT_NEAR(xyz[0], 2.0 * 0.3127 / 0.3290, 1e-15);
    EXPECT_EQ(xyz[1], 2.0);
    EXPECT_NEAR(xyz[2], 2.0 * (1.0 - 0.3127 - 0.3290) / 0.3290, 1e-15);
}

TEST(ColorScience, DaylightLocusFollowsThePolynomialAndClamps) {
    for (double t : {4000.0, 5000.0, 6504.0, 7000.0, 7001.0, 10000.0, 25000.0}) {
        Chromaticity got = daylightChromaticity(t);
        Chromaticity want = locusByHand(t);
        EXPECT_NEAR(got.x, want.x, 1e-15) << t;
        EXPECT_NEAR(got.y, want.y, 1e-15) << t;
    }
    Chromaticity reference = daylightChromaticity(6504.0);
    // 6504 K lands within 5e-5 of (0.31271, 0.32912).
    EXPECT_NEAR(reference.x, 0.31271, 5e-5);
    EXPECT_NEAR(reference.y, 0.32912, 5e-5);
    // Temperatures below 4000 K clamp to 4000 K, and those above 25000 K clamp to 25000 K.
    EXPECT_EQ(daylightChromaticity(3000.0).x, daylightChromaticity(4000.0).x);
    EXPECT_EQ(daylightChromaticity(3000.0).y, daylightChromaticity(4000.0).y);
    EXPECT_EQ(daylightChromaticity(40000.0).x, daylightChromaticity(25000.0).x);
}

TEST(ColorScience, CatAdaptationOfAWhiteToItselfIsIdentity) {
    expectMatrixNear(cat16Adaptation({0.3127, 0.3290}, {0.3127, 0.3290}), identity(), 1e-14);
    // CAT16 must be invertible to 1e-14, since adaptation relies on its inverse.
    expectMatrixNear(cat16() * inverse(cat16()), identity(), 1e-14);
}

struct SliderCase {
    float temperature;
    float tint;
};
// Names each parameter case in gtest output.
void PrintTo(const SliderCase& c, std::ostream* os) { *os << "t" << c.temperature << " n" << c.tint; }

class WhiteBalance : public ::testing::TestWithParam<SliderCase> {};

// The target sits at the mired value 10⁶/6504 + 0.6 · temperature on the locus, moved 0.0002 · tint
// away from it (below it, towards magenta, for positive tint).
TEST_P(WhiteBalance, TargetIsOnOrBesideTheLocus) {
    const SliderCase& c = GetParam();
    // Temperature shifts mired linearly; for example, temperature 100 gives 153.75 + 60 = 213.75
    // mired, about 4678 K, so positive values lower the kelvin.
    double kelvin = 1.0e6 / (1.0e6 / 6504.0 + 0.6 * c.temperature);
    ChromaticityUv onLocus = uvByHand(locusByHand(kelvin));
    ChromaticityUv target = xyToUv(whiteBalanceTarget({c.temperature, c.tint}));
    // The uv offset from the locus is 0.0002·|tint|, for example 0.02 at tint ±100.
    double distance = std::hypot(target.u - onLocus.u, target.v - onLocus.v);
    EXPECT_NEAR(distance, 0.0002 * std::fabs(c.tint), 1e-12);
    if (c.tint > 0) {
        EXPECT_LT(target.v, onLocus.v);
    } else if (c.tint < 0) {
        EXPECT_GT(target.v, onLocus.v);
    }
}

TEST_P(WhiteBalance, MatrixTurnsTheReferenceWhiteIntoTheTarget) {
    const SliderCase& c = GetParam();
    // The reference white is the locus at 6504 K with Y = 1, taken into Rec.709 RGB. The matrix
    // acts in RGB, and the result is converted back to XYZ.
    Chromaticity reference = locusByHand(6504.0);
    Vec3 referenceRgb = xyzToRec709() * xyToXyz(reference, 1.0);
    Vec3 outXyz = rec709ToXyz() * (whiteBalanceMatrix({c.temperature, c.tint}) * referenceRgb);
    Chromaticity out = xyzToXy(outXyz);
    Chromaticity target = whiteBalanceTarget({c.temperature, c.tint});
    EXPECT_NEAR(out.x, target.x, 1e-12);
    EXPECT_NEAR(out.y, target.y, 1e-12);
    // The white-balance matrix must keep luminance Y at 1.
    EXPECT_NEAR(outXyz[1], 1.0, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Sliders, WhiteBalance,
                         ::testing::Values(SliderCase{0, 0}, SliderCase{100, 0}, SliderCase{-100, 0},
                                           SliderCase{0, 100}, SliderCase{0, -100}, SliderCase{37, -64},
                                           SliderCase{-50, 50}));

TEST(WhiteBalance, NeutralSlidersGiveTheIdentity) {
    expectMatrixNear(whiteBalanceMatrix({0.0f, 0.0f}), identity(), 1e-12);
}

TEST(WhiteBalance, DirectionsOfTheSliders) {
    Vec3 white{1.0, 1.0, 1.0};
    Vec3 warm = whiteBalanceMatrix({100.0f, 0.0f}) * white;
    // For a white input, warm must leave red above blue, and cool below.
    EXPECT_GT(warm[0], warm[2]);
    Vec3 cool = whiteBalanceMatrix({-100.0f, 0.0f}) * white;
    EXPECT_LT(cool[0], cool[2]);
    Vec3 magenta = whiteBalanceMatrix({0.0f, 100.0f}) * white;
    // Positive tint pulls green under the red–blue mean, and negative tint lifts it above.
    EXPECT_LT(magenta[1], 0.5 * (magenta[0] + magenta[2]));
    Vec3 green = whiteBalanceMatrix({0.0f, -100.0f}) * white;
    EXPECT_GT(green[1], 0.5 * (green[0] + green[2]));
}

struct RangeCase {
    int bits;
    YCbCrRange range;
    double yOffset, yScale, cOffset, cScale;
    int blackCode, whiteCode; // Y' codes of black and white
};
void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.bits << (c.range == YCbCrRange::Full ? " full" : " video");
}

class YCbCrRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(YCbCrRanges, ParametersAndBlackAndWhiteCodes) {
    const RangeCase& c = GetParam();
    qls::float4 p = ycbcrRangeParameters(c.bits, c.range);
    EXPECT_FLOAT_EQ(p.x, static_cast<float>(c.yOffset));
    EXPECT_FLOAT_EQ(p.y, static_cast<float>(c.yScale));
    EXPECT_FLOAT_EQ(p.z, static_cast<float>(c.cOffset));
    EXPECT_FLOAT_EQ(p.w, static_cast<float>(c.cScale));
    // maxCode is 2^bits − 1, for example 255; neutral chroma is 2^(bits−1)/maxCode, 128/255 for 8
    // bits.
    float maxCode = static_cast<float>((1 << c.bits) - 1);
    float neutral = static_cast<float>(1 << (c.bits - 1)) / maxCode;
    for (int code : {c.blackCode, c.whiteCode}) {
        // With neutral chroma, the black and white Y' codes must decode to RGB 0 and 1 in every
        // channel.
        qls::float3 ycc = qls::ycbcrExpand(qls::float3(code / maxCode, neutral, neutral), p);
        qls::float3 rgb = qls::ycbcr709ToRgb(ycc);
        float expected = code == c.blackCode ? 0.0f : 1.0f;
        EXPECT_NEAR(rgb.x, expected, 1e-6f) << code;
        EXPECT_NEAR(rgb.y, expected, 1e-6f) << code;
        EXPECT_NEAR(rgb.z, expected, 1e-6f) << code;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, YCbCrRanges,
                         ::testing::Values(RangeCase{8, YCbCrRange::Video, 16.0 / 255, 219.0 / 255,
                                                     128.0 / 255, 224.0 / 255, 16, 235},
                                           RangeCase{10, YCbCrRange::Video, 64.0 / 1023, 876.0 / 1023,
                                                     512.0 / 1023, 896.0 / 1023, 64, 940},
                                           RangeCase{8, YCbCrRange::Full, 0.0, 1.0, 128.0 / 255, 1.0, 0, 255},
                                           RangeCase{10, YCbCrRange::Full, 0.0, 1.0, 512.0 / 1023, 1.0, 0,
                                                     1023}));

TEST(YCbCrRanges, ImpossibleBitDepthsStayFinite) {
    // Only finiteness and positive scales are required here for these depths, not particular
    // values.
    for (int bits : {-3, 0, 1, 40}) {
        qls::float4 p = ycbcrRangeParameters(bits, YCbCrRange::Video);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && p.y > 0.0f && std::isfinite(p.w) &&
                    p.w > 0.0f);
    }
}
