/*
 * Checks the colour helpers from qls_dither.h against double-precision references and values
 * worked by hand. It covers the sRGB and BT.709 transfer curves, the transferDecode and
 * transferEncode dispatch by transfer code, YCbCr conversion and range expansion, Oklab and Oklch,
 * the hash noise and dither quantiser, and hue wrapping. The anonymous namespace repeats each
 * formula in double, so float results can be compared with a tolerance that grows with magnitude.
 * Each parameterised suite pairs a case name with function pointers or expected values, and its
 * PrintTo prints only that name, so failure messages and generated test names identify the case.
 */
#include "qls_dither.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

using qls::float3;
using qls::float4;

namespace {

// Double-precision references written from the published formulas, independent of the headers.
double srgbDecodeRef(double v) {
    // The formula is applied to the magnitude and copysign restores the sign, so negative inputs
    // decode as the mirror of positive ones. For example, 0.04 is below 0.04045, so it takes the
    // linear segment: 0.04 / 12.92 ≈ 0.003096.
    double a = std::fabs(v);
    double l = a <= 0.04045 ? a / 12.92 : std::pow((a + 0.055) / 1.055, 2.4);
    return std::copysign(l, v);
}
double bt709DecodeRef(double v) {
    double a = std::fabs(v);
    // The joint between the segments is derived from the linear-side threshold 0.018 rather than
    // written as a rounded constant: 1.099 · 0.018^0.45 − 0.099 ≈ 0.08124. This sits a little
    // above 4.5 · 0.018 = 0.081.
    double threshold = 1.099 * std::pow(0.018, 0.45) - 0.099;
    // The comparison is strict, so the joint value itself takes the power segment.
    double l = a < threshold ? a / 4.5 : std::pow((a + 0.099) / 1.099, 1.0 / 0.45);
    return std::copysign(l, v);
}

// Oklab with the published row-major matrices.
struct Lab {
    double l, a, b;
};
// Converts linear RGB to LMS, takes cube roots, then mixes the roots into L, a and b.
Lab oklabRef(double r, double g, double b) {
    double l = 0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b;
    double m = 0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b;
    double s = 0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b;
    // std::cbrt keeps the sign of negative input, so out-of-gamut colours with negative LMS values
    // still produce a finite, signed Lab value.
    l = std::cbrt(l);
    m = std::cbrt(m);
    s = std::cbrt(s);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

// Returns every multiple of 1/256 from −2 to 2 (1025 values), followed by points around the
// segment joins of both curves and a few values outside [−2, 2].
std::vector<float> sweep() {
    std::vector<float> values;
    // The step is a power of two, so each addition is exact in float and 2.0 itself is reached.
    for (float v = -2.0f; v <= 2.0f; v += 0.00390625f)
        values.push_back(v);
    for (float v :
         {1e-6f, -1e-6f, 0.0031308f, 0.0031309f, 0.018f, 0.0179f, 0.0181f, 0.04045f, 0.081f, 5.0f, -7.5f})
        values.push_back(v);
    return values;
}

} // namespace

// A named curve: its float encode and decode, plus the double reference for its decode.
struct CurveCase {
    const char* name;
    float (*encode)(float);
    float (*decode)(float);
    double (*decodeRef)(double);
};
// gtest uses this overload to print a parameter, so failure messages show the case name instead of
// raw pointers.
void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name; }

class TransferCurve : public ::testing::TestWithParam<CurveCase> {};

TEST_P(TransferCurve, RoundTripsOnBothSidesOfZero) {
    const CurveCase& c = GetParam();
    for (float x : sweep()) {
        float back = c.decode(c.encode(x));
        // The tolerance is 2e-6 absolute plus 4e-6 relative. At x = 2 the allowed error is 1e-5.
        EXPECT_NEAR(back, x, 2e-6f + 4e-6f * std::fabs(x)) << x;
        // This is exact equality: the decode must be odd-symmetric bit for bit, not merely within
        // tolerance.
        EXPECT_EQ(c.decode(-x), -c.decode(x)) << x;
    }
}

TEST_P(TransferCurve, DecodeMatchesTheFormulaInDoublePrecision) {
    const CurveCase& c = GetParam();
    for (float x : sweep()) {
        // The float x is widened to double before the reference is evaluated, so both sides start
        // from the same value.
        double expected = c.decodeRef(x);
        // The tolerance scales with the expected linear value. At an expected 4.0 it is 9e-6.
        EXPECT_NEAR(c.decode(x), expected, 1e-6 + 2e-6 * std::fabs(expected)) << x;
    }
}

// The lambda names each instance after its case, so the test names end in /srgb and /bt709.
INSTANTIATE_TEST_SUITE_P(Curves, TransferCurve,
                         ::testing::Values(CurveCase{"srgb", qls::srgbEncode, qls::srgbDecode, srgbDecodeRef},
                                           CurveCase{"bt709", qls::bt709Encode, qls::bt709Decode,
                                                     bt709DecodeRef}),
                         [](const auto& info) { return std::string(info.param.name); });

// Inputs above 4.5 · 0.018 = 0.081 but below the encoded joint must still use the linear segment
// in both directions. The encode side is checked at 0.0179, just under 0.018.
TEST(TransferCurve, Bt709StepBetweenSegmentsDecodesLinearly) {
    EXPECT_FLOAT_EQ(qls::bt709Decode(0.0811f), 0.0811f / 4.5f);
    EXPECT_FLOAT_EQ(qls::bt709Decode(0.08124f), 0.08124f / 4.5f);
    EXPECT_FLOAT_EQ(qls::bt709Encode(0.0179f), 4.5f * 0.0179f);
}

struct DecodeCase {
    const char* name;
    int code;
    float encoded; // on every channel of a grey
    double linear; // expected on every channel
    // Absolute tolerance, applied to each channel separately.
    double tolerance;
};
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class TransferDecodeGrey : public ::testing::TestWithParam<DecodeCase> {};

// python3: ((0.5 + 0.099) / 1.099) ** (1 / 0.45) = 0.2595894005062858.
// Grey stays grey through the BT.2020 to Rec.709 matrix (its rows sum to 1), so these are the curves'
// own values. HLG and PQ read the encoded value itself.
TEST_P(TransferDecodeGrey, DecodesToTheCurveValue) {
    const DecodeCase& c = GetParam();
    // float3(c.encoded) fills all three channels with the same value, so the input is a grey.
    float3 out = qls::transferDecode(float3(c.encoded), c.code);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(out[i], c.linear, c.tolerance) << i;
}

// Code 9 has no curve of its own and is expected to decode as sRGB. kTransferInputLut is expected
// to decode as BT.2020. A tolerance of 0.0 in the HLG-negative and PQ-zero cases demands an exact
// result.
INSTANTIATE_TEST_SUITE_P(
    Codes, TransferDecodeGrey,
    ::testing::Values(
        DecodeCase{"srgb_half", qls::kTransferSrgb, 0.5f, 0.21404114048223255, 1e-6},
        DecodeCase{"unknown_code_as_srgb", 9, 0.5f, 0.21404114048223255, 1e-6},
        DecodeCase{"bt709_half", qls::kTransferBt709, 0.5f, 0.2595894005062858, 1e-6},
        DecodeCase{"bt2020_half", qls::kTransferBt2020, 0.5f, 0.2595894005062858, 2e-6},
        DecodeCase{"inputlut_as_bt2020", qls::kTransferInputLut, 0.5f, 0.2595894005062858, 2e-6},
        // (e^((0.75 - c) / a) + b) / 12 / 0.26496256 = 0.99999999919 (python3, double precision).
        DecodeCase{"hlg_reference_white", qls::kTransferHlg2020, 0.75f, 1.0, 2e-5},
        // 0.5² / 3 / 0.26496256
        DecodeCase{"hlg_half", qls::kTransferHlg2020, 0.5f, 0.25 / 3.0 / 0.26496256, 2e-6},
        DecodeCase{"hlg_negative_is_black", qls::kTransferHlg2020, -0.2f, 0.0, 0.0},
        DecodeCase{"pq_zero", qls::kTransferPq2020, 0.0f, 0.0, 0.0},
        DecodeCase{"pq_one", qls::kTransferPq2020, 1.0f, 10000.0 / 203.0, 2e-4}),
    [](const auto& info) { return std::string(info.param.name); });

// An encoded 1.0 decodes to linear 1.0, so the output is the green column of the
// BT.2020-to-Rec.709 matrix, with no clipping of the negative red and blue.
TEST(TransferDecode, Bt2020PrimariesLeaveRec709Gamut) {
    // Pure BT.2020 green is outside Rec.709: nothing is clipped, red and blue go negative.
    float3 out = qls::transferDecode(float3(0.0f, 1.0f, 0.0f), qls::kTransferBt2020);
    EXPECT_NEAR(out.x, -0.587641f, 1e-6f);
    EXPECT_NEAR(out.y, 1.132900f, 1e-6f);
    EXPECT_NEAR(out.z, -0.100579f, 1e-6f);
}

TEST(TransferEncode, Bt709OnlyForCodeOne) {
    float3 l(0.25f, 0.002f, -0.5f);
    float3 bt709 = qls::transferEncode(l, qls::kTransferBt709);
    EXPECT_FLOAT_EQ(bt709.x, qls::bt709Encode(0.25f));
    for (int code : {qls::kTransferSrgb, qls::kTransferBt2020, qls::kTransferHlg2020, qls::kTransferPq2020,
                     qls::kTransferInputLut}) {
        float3 e = qls::transferEncode(l, code);
        EXPECT_FLOAT_EQ(e.x, qls::srgbEncode(0.25f)) << code;
        EXPECT_FLOAT_EQ(e.y, 12.92f * 0.002f) << code;
        EXPECT_FLOAT_EQ(e.z, -qls::srgbEncode(0.5f)) << code;
    }
}

// With Kr = 0.2126 and Kb = 0.0722, 1 − Kb = 0.9278, so Cb = −0.2126 / 1.8556 ≈ −0.11457.
TEST(YCbCr, Bt709RedByHand) {
    // Y' = Kr; Cb = (0 - Kr) / (2 (1 - Kb)); Cr = (1 - Kr) / (2 (1 - Kr)) = 0.5.
    float3 ycc = qls::rgbToYcbcr709(float3(1.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(ycc.x, 0.2126f);
    EXPECT_FLOAT_EQ(ycc.y, -0.2126f / (2.0f * 0.9278f));
    EXPECT_FLOAT_EQ(ycc.z, 0.5f);
}

TEST(YCbCr, RoundTripsForBothMatrices) {
    // Each row is a {Kr, Kb} pair; the round trip is run once for BT.709 and once for BT.601.
    const float weights[2][2] = {{qls::kBt709Kr, qls::kBt709Kb}, {qls::kBt601Kr, qls::kBt601Kb}};
    for (const auto& w : weights) {
        // Steps of 0.25 are exact, giving seven values per channel from −0.25 to 1.25, so 343
        // colours per matrix, including colours outside [0, 1].
        for (float r = -0.25f; r <= 1.25f; r += 0.25f) {
            for (float g = -0.25f; g <= 1.25f; g += 0.25f) {
                for (float b = -0.25f; b <= 1.25f; b += 0.25f) {
                    float3 back = qls::ycbcrToRgb(qls::rgbToYcbcr(float3(r, g, b), w[0], w[1]), w[0], w[1]);
                    EXPECT_NEAR(back.x, r, 1e-6f);
                    EXPECT_NEAR(back.y, g, 1e-6f);
                    EXPECT_NEAR(back.z, b, 1e-6f);
                }
            }
        }
    }
    // Only the round trip is checked: compress must undo expand for this range.
    float4 range(16.0f / 255.0f, 219.0f / 255.0f, 128.0f / 255.0f, 224.0f / 255.0f);
    float3 codes(0.3f, 0.6f, 0.45f);
    float3 back = qls::ycbcrCompress(qls::ycbcrExpand(codes, range), range);
    EXPECT_NEAR(back.x, codes.x, 1e-6f);
    EXPECT_NEAR(back.y, codes.y, 1e-6f);
    EXPECT_NEAR(back.z, codes.z, 1e-6f);
}

struct OklabCase {
    const char* name;
    float3 rgb;
    Lab lab; // published reference values of the sRGB primaries and white
};
void PrintTo(const OklabCase& c, std::ostream* os) { *os << c.name; }

class OklabKnown : public ::testing::TestWithParam<OklabCase> {};

TEST_P(OklabKnown, MatchesPublishedValues) {
    const OklabCase& c = GetParam();
    // A tolerance of 1e-4 is used because the reference values are given to six decimals.
    float3 lab = qls::linearToOklab(c.rgb);
    EXPECT_NEAR(lab.x, c.lab.l, 1e-4);
    EXPECT_NEAR(lab.y, c.lab.a, 1e-4);
    EXPECT_NEAR(lab.z, c.lab.b, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Primaries, OklabKnown,
    ::testing::Values(OklabCase{"white", float3(1.0f), {1.0, 0.0, 0.0}},
                      OklabCase{"red", float3(1.0f, 0.0f, 0.0f), {0.627955, 0.224863, 0.125846}},
                      OklabCase{"green", float3(0.0f, 1.0f, 0.0f), {0.866440, -0.233888, 0.179498}},
                      OklabCase{"blue", float3(0.0f, 0.0f, 1.0f), {0.452014, -0.032457, -0.311528}}),
    [](const auto& info) { return std::string(info.param.name); });

// The tolerances for a and b scale with |L|, not with their own size. a and b are differences of
// terms the size of L and can be close to zero.
TEST(Oklab, AgreesWithDoubleReferenceAndRoundTrips) {
    // Includes out-of-gamut colours with negative LMS values, which must keep their sign.
    const float steps[] = {-0.3f, -0.01f, 0.0f, 0.003f, 0.05f, 0.18f, 0.5f, 0.9f, 1.0f, 1.7f, 4.0f};
    for (float r : steps) {
        for (float g : steps) {
            for (float b : steps) {
                float3 lab = qls::linearToOklab(float3(r, g, b));
                Lab ref = oklabRef(r, g, b);
                EXPECT_NEAR(lab.x, ref.l, 2e-6 + 2e-6 * std::fabs(ref.l));
                EXPECT_NEAR(lab.y, ref.a, 2e-6 + 2e-6 * std::fabs(ref.l));
                EXPECT_NEAR(lab.z, ref.b, 2e-6 + 2e-6 * std::fabs(ref.l));
                float3 back = qls::oklabToLinear(lab);
                // The tolerance scale is the largest channel magnitude, but never below 1. For (4,
                // 0, 0) the allowed error is 4e-5.
                float scale = std::fmax(std::fmax(std::fabs(r), std::fabs(g)), std::fmax(std::fabs(b), 1.0f));
                EXPECT_NEAR(back.x, r, 1e-5f * scale);
                EXPECT_NEAR(back.y, g, 1e-5f * scale);
                EXPECT_NEAR(back.z, b, 1e-5f * scale);
            }
        }
    }
    // A perfect negative cube must come back exact and negative.
    EXPECT_EQ(qls::cbrtSigned(-8.0f), -2.0f);
}

TEST(Oklch, NeutralHasHueZeroAndQuadrantsByHand) {
    // For a neutral colour (a = b = 0) the chroma and the hue must both be exactly 0.
    EXPECT_EQ(qls::oklabToOklch(float3(0.5f, 0.0f, 0.0f)).z, 0.0f);
    EXPECT_EQ(qls::oklabToOklch(float3(0.5f, 0.0f, 0.0f)).y, 0.0f);
    struct Quadrant {
        float a, b, hue;
    };
    // Hue is measured in degrees from +a towards +b, and must land in [0, 360): (0.1, −0.1) gives
    // 315, not −45.
    for (Quadrant q : {Quadrant{0.1f, 0.0f, 0.0f}, Quadrant{0.0f, 0.1f, 90.0f}, Quadrant{-0.1f, 0.0f, 180.0f},
                       Quadrant{0.0f, -0.1f, 270.0f}, Quadrant{0.1f, -0.1f, 315.0f}}) {
        float3 lch = qls::oklabToOklch(float3(0.5f, q.a, q.b));
        EXPECT_NEAR(lch.z, q.hue, 1e-4f);
        EXPECT_NEAR(lch.y, std::hypot(q.a, q.b), 1e-7f);
        EXPECT_GE(lch.z, 0.0f);
        EXPECT_LT(lch.z, 360.0f);
    }
    // The 0.05 steps accumulate rounding; any a and b serve for the round trip.
    for (float a = -0.3f; a <= 0.3f; a += 0.05f) {
        for (float b = -0.3f; b <= 0.3f; b += 0.05f) {
            float3 back = qls::oklchToOklab(qls::oklabToOklch(float3(0.6f, a, b)));
            EXPECT_NEAR(back.x, 0.6f, 1e-7f);
            EXPECT_NEAR(back.y, a, 1e-6f);
            EXPECT_NEAR(back.z, b, 1e-6f);
        }
    }
}

TEST(Dither, PcgHashKnownValues) {
    // python3: s = v*747796405 + 2891336453; w = ((s >> ((s >> 28) + 4)) ^ s) * 277803737;
    // (w >> 22) ^ w, all mod 2^32.
    EXPECT_EQ(qls::pcgHash(0u), 129708002u);
    EXPECT_EQ(qls::pcgHash(1u), 2831084092u);
    EXPECT_EQ(qls::pcgHash(12345u), 4099845390u);
    // python3 with the same hash: (pcg(x + pcg(y + pcg(4 f + c))) >> 8) / 2^24.
    EXPECT_FLOAT_EQ(qls::hashNoise(0u, 0u, 0u, 0u), 0.49947667121887207f);
    EXPECT_FLOAT_EQ(qls::hashNoise(10u, 20u, 3u, 1u), 0.2709507942199707f);
}

// This samples 64 · 64 · 4 = 16384 values for frame 7. ASSERT stops at the first value outside [0,
// 1).
TEST(Dither, HashNoiseIsUniformInUnitInterval) {
    double sum = 0.0;
    int count = 0;
    for (qls::uint y = 0; y < 64; ++y) {
        for (qls::uint x = 0; x < 64; ++x) {
            for (qls::uint c = 0; c < 4; ++c) {
                float n = qls::hashNoise(x, y, 7u, c);
                ASSERT_GE(n, 0.0f);
                ASSERT_LT(n, 1.0f);
                sum += n;
                ++count;
            }
        }
    }
    EXPECT_NEAR(sum / count, 0.5, 0.01);
    // Changing only the frame, or only the channel, must change the noise at the same pixel.
    EXPECT_NE(qls::hashNoise(5u, 5u, 1u, 0u), qls::hashNoise(5u, 5u, 2u, 0u));
    EXPECT_NE(qls::hashNoise(5u, 5u, 1u, 0u), qls::hashNoise(5u, 5u, 1u, 1u));
}

TEST(Dither, TriangularByHand) {
    EXPECT_EQ(qls::triangularFromUniform(0.5f), 0.0f);
    // u = 0.75 maps to 1 − √0.5 ≈ 0.2929, and u = 0.25 maps to its negative, so the mapping is odd
    // about 0.5.
    EXPECT_FLOAT_EQ(qls::triangularFromUniform(0.75f), 1.0f - std::sqrt(0.5f));
    EXPECT_FLOAT_EQ(qls::triangularFromUniform(0.25f), -(1.0f - std::sqrt(0.5f)));
    EXPECT_FLOAT_EQ(qls::triangularFromUniform(0.0f), -1.0f);
}

TEST(Dither, QuantizeStaysOnTheGridAndKeepsTheMean) {
    for (float u = 0.0f; u < 1.0f; u += 1.0f / 512.0f) {
        float black = qls::ditherQuantize(0.0f, u, 255.0f);
        // At the ends the dither may move a value by at most one code and must stay inside [0, 1].
        EXPECT_TRUE(black == 0.0f || black == 1.0f / 255.0f) << u;
        float white = qls::ditherQuantize(1.0f, u, 255.0f);
        EXPECT_TRUE(white == 1.0f || white == 254.0f / 255.0f) << u;
        // On a 10-bit grid, the quantised value times 1023 must be a whole number.
        float q = qls::ditherQuantize(0.4f, u, 1023.0f) * 1023.0f;
        EXPECT_EQ(q, std::floor(q));
    }
    // Away from the ends the average is the value itself.
    for (float v : {0.1234f, 0.5f, 0.7771f}) {
        double sum = 0.0;
        // These are 16384 evenly spaced noise values at the midpoints (i + 0.5) / n, so the mean
        // is deterministic.
        const int n = 1 << 14;
        for (int i = 0; i < n; ++i)
            sum += qls::ditherQuantize(v, (i + 0.5f) / n, 255.0f);
        EXPECT_NEAR(sum / n, v, 1e-4) << v;
    }
    // The first argument is sRGB-encoded. 0.5 decodes to 0.21404114, and 0.21404114 · 1023 ≈
    // 218.96, so with noise 0.5 it rounds to 219 / 1023. The values 1 and 0 must stay exact.
    float3 linear = qls::linearForSrgbClient(float3(1.0f, 0.5f, 0.0f), float3(0.5f));
    EXPECT_EQ(linear.x, 1.0f);
    EXPECT_FLOAT_EQ(linear.y, std::floor(0.21404114f * 1023.0f + 0.5f) / 1023.0f);
    EXPECT_EQ(linear.z, 0.0f);
}

// wrapHue360 maps into [0, 360) and wrapHueDelta maps into [−180, 180), so both 180 and −180 wrap
// to a delta of −180.
TEST(HueWrap, IntoTheirRanges) {
    struct Wrap {
        float in, hue, delta;
    };
    for (Wrap w :
         {Wrap{10.0f, 10.0f, 10.0f}, Wrap{-30.0f, 330.0f, -30.0f}, Wrap{360.0f, 0.0f, 0.0f},
          Wrap{725.0f, 5.0f, 5.0f}, Wrap{180.0f, 180.0f, -180.0f}, Wrap{-180.0f, 180.0f, -180.0f},
          Wrap{540.0f, 180.0f, -180.0f}, Wrap{-725.0f, 355.0f, -5.0f}, Wrap{359.5f, 359.5f, -0.5f}}) {
        EXPECT_FLOAT_EQ(qls::wrapHue360(w.in), w.hue) << w.in;
        EXPECT_FLOAT_EQ(qls::wrapHueDelta(w.in), w.delta) << w.in;
    }
    // Just below zero rounds to 360 in single precision, which is the hue 0.
    EXPECT_EQ(qls::wrapHue360(-1e-6f), 0.0f);
}

// Within a turn of their range the wraps add or subtract 360 without a floor, further out they take
// it: every value, the neighbours of each bound between the two included, must land where the
// wrap's definition in double precision puts it, rounded once to single.
TEST(HueWrap, WithinATurnMatchesTheDefinitionExactly) {
    std::vector<float> values;
    // For each edge, the edge itself is pushed twice on the first pass, then its three nearest
    // floats on each side.
    for (float edge : {-536.0f, -360.0f, -356.0f, -180.0f, 0.0f, 180.0f, 360.0f, 536.0f, 716.0f}) {
        float below = edge, above = edge;
        for (int i = 0; i < 4; ++i) {
            values.push_back(below);
            values.push_back(above);
            below = std::nextafter(below, -1000.0f);
            above = std::nextafter(above, 1000.0f);
        }
    }
    // Steps of 0.37 accumulate float rounding, which only adds irregular values to the set.
    for (float v = -800.0f; v <= 800.0f; v += 0.37f)
        values.push_back(v);
    for (float v : {-1e-7f, -1e-29f, 1e-29f})
        values.push_back(v);
    for (float v : values) {
        const double d = v;
        {
            // The reference for the delta: for d = 540, floor(720 / 360) = 2, so the delta is 540
            // − 720 = −180.
            const float delta = float(d - 360.0 * std::floor((d + 180.0) / 360.0));
            EXPECT_EQ(qls::wrapHueDelta(v), delta) << v;
        }
        if (!(d < 0.0 && d > -1e-30)) { // below that the quotient rounds to -0: no wrap
            float hue = float(d - 360.0 * std::floor(d / 360.0));
            // For d = −1e-7, the hue is 360 − 1e-7, which rounds to 360.0f; that is the same hue
            // as 0.
            if (hue == 360.0f) hue = 0.0f;
            EXPECT_EQ(qls::wrapHue360(v), hue) << v;
        }
    }
}
