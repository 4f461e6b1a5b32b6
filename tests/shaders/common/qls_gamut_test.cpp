#include "qls_gamut.h"

#include <gtest/gtest.h>

#include <cmath>

using qls::float3;

namespace {

constexpr double kPiD = 3.14159265358979323846;

// In Rec.709 by the published Oklab matrices in double precision.
bool inGamut(double l, double c, double hueDegrees) {
    double a = c * std::cos(hueDegrees * kPiD / 180.0);
    double b = c * std::sin(hueDegrees * kPiD / 180.0);
    double l_ = l + 0.3963377774 * a + 0.2158037573 * b;
    double m_ = l - 0.1055613458 * a - 0.0638541728 * b;
    double s_ = l - 0.0894841775 * a - 1.2914855480 * b;
    double lc = l_ * l_ * l_, mc = m_ * m_ * m_, sc = s_ * s_ * s_;
    double r = 4.0767416621 * lc - 3.3077115913 * mc + 0.2309699292 * sc;
    double g = -1.2684380046 * lc + 2.6097574011 * mc - 0.3413193965 * sc;
    double bl = -0.0041960863 * lc - 0.7034186147 * mc + 1.7076147010 * sc;
    return r >= 0.0 && r <= 1.0 && g >= 0.0 && g <= 1.0 && bl >= 0.0 && bl <= 1.0;
}

// The boundary chroma by bisection on the in-gamut test.
double bisectMaxChroma(double l, double hue) {
    double lo = 0.0, hi = 0.5;
    for (int i = 0; i < 60; ++i) {
        double mid = 0.5 * (lo + hi);
        (inGamut(l, mid, hue) ? lo : hi) = mid;
    }
    return lo;
}

} // namespace

TEST(Gamut, MaxChromaAgreesWithBisection) {
    double worst = 0.0;
    for (int hue = 0; hue < 360; hue += 3) {
        for (int step = 1; step < 40; ++step) {
            double l = step / 40.0;
            double expected = bisectMaxChroma(l, hue);
            double got = qls::maxChroma709(static_cast<float>(l), static_cast<float>(hue));
            worst = std::fmax(worst, std::fabs(got - expected));
            // Well below one 8-bit code value; the largest errors are yellows next to white.
            EXPECT_LT(std::fabs(got - expected), 1e-3)
                << "L " << l << " h " << hue << " got " << got << " want " << expected;
        }
    }
    RecordProperty("worstAbsoluteError", std::to_string(worst));
}

TEST(Gamut, BluePrimaryCuspIsTight) {
    // Next to the blue primary two channels reach zero together; the second Halley step matters here.
    for (float hue = 262.0f; hue <= 266.0f; hue += 0.25f) {
        float rad = hue / qls::kDegreesPerRadian;
        qls::float2 cusp = qls::oklabCusp(std::cos(rad), std::sin(rad));
        double expected = bisectMaxChroma(cusp.x, hue);
        EXPECT_NEAR(qls::maxChroma709(cusp.x, hue), expected, 2e-4 * expected) << hue;
    }
}

TEST(Gamut, HuesWithinRoundingOfTheBluePrimaryReachIt) {
    // The red and green channels' regions meet at the blue primary, and the largest saturation jumps
    // there (from 0.5876 on the cyan side to the primary's own on the violet side). A pure blue's hue
    // after float conversions lies within a few 1e-6 radians of the primary's, on either side; every
    // such hue must reach the primary, S = C / L = 0.692931 by the published matrices in double.
    const double blueA = -0.0324569841687640, blueB = -0.3115281476783751; // Oklab of (0, 0, 1)
    const double blueHue = std::atan2(blueB, blueA);
    for (int step = -40; step <= 40; ++step) {
        double hue = blueHue + step * 2.5e-7;
        float s =
            qls::oklabMaxSaturation(static_cast<float>(std::cos(hue)), static_cast<float>(std::sin(hue)));
        EXPECT_NEAR(s, 0.692931, 2e-5) << "radians from the primary " << step * 2.5e-7;
    }
}

TEST(Gamut, CuspHasOneChannelAtOneAndOneAtZero) {
    for (float hue = 0.0f; hue < 360.0f; hue += 7.5f) {
        float rad = hue / qls::kDegreesPerRadian;
        qls::float2 cusp = qls::oklabCusp(std::cos(rad), std::sin(rad));
        float3 rgb = qls::oklabToLinear(qls::oklchToOklab(float3(cusp.x, cusp.y, hue)));
        EXPECT_NEAR(std::fmax(std::fmax(rgb.x, rgb.y), rgb.z), 1.0f, 1e-3f) << hue;
        EXPECT_NEAR(std::fmin(std::fmin(rgb.x, rgb.y), rgb.z), 0.0f, 1e-3f) << hue;
    }
}

// The boundary search in its two halves, as the packed frame path calls them: at constant lightness
// the line meets the boundary below the cusp exactly when the lightness is at most the cusp's, and
// each half alone lands on the boundary there (the triangle below, the Halley step above).
TEST(Gamut, EachHalfOfTheSearchFindsTheBoundaryOnItsSide) {
    for (int hue = 0; hue < 360; hue += 5) {
        const float rad = float(hue) / qls::kDegreesPerRadian;
        const float a = std::cos(rad), b = std::sin(rad);
        const qls::float2 cusp = qls::oklabCusp(a, b);
        for (int step = 1; step < 20; ++step) {
            const float l = float(step) / 20.0f;
            const bool below = qls::gamutBelowCusp(cusp, l, 1.0f, l);
            EXPECT_EQ(below, l <= cusp.x) << "L " << l << " h " << hue;
            float t = qls::gamutTriangle(cusp, below, l, 1.0f, l);
            if (!below) t = qls::gamutAboveCusp(a, b, t, l, 1.0f, l);
            EXPECT_NEAR(t, bisectMaxChroma(l, hue), 1e-3)
                << "L " << l << " h " << hue << (below ? " below" : " above");
        }
    }
}

TEST(Gamut, BlackAndWhiteHaveNoChroma) {
    for (float l : {-0.5f, 0.0f, 1.0f, 1.3f}) {
        EXPECT_EQ(qls::maxChroma709(l, 30.0f), 0.0f);
        float3 out = qls::gamutCompressOklch(float3(l, 0.2f, 30.0f), 0.9f);
        EXPECT_EQ(out.x, l);
        EXPECT_EQ(out.y, 0.0f);
        EXPECT_EQ(out.z, 30.0f);
    }
}

struct KneeCase {
    float knee;
    float position; // chroma as a share of the boundary
    double expected;
};
void PrintTo(const KneeCase& c, std::ostream* os) { *os << "knee " << c.knee << " x " << c.position; }

class GamutCompression : public ::testing::TestWithParam<KneeCase> {};

TEST_P(GamutCompression, RollsOffAtConstantLightnessAndHue) {
    const KneeCase& c = GetParam();
    for (float hue : {10.0f, 140.0f, 264.0f, 330.0f}) {
        float l = 0.55f;
        float cmax = qls::maxChroma709(l, hue);
        float3 out = qls::gamutCompressOklch(float3(l, c.position * cmax, hue), c.knee);
        EXPECT_EQ(out.x, l);
        EXPECT_EQ(out.z, hue);
        EXPECT_NEAR(out.y / cmax, c.expected, 2e-6) << hue;
    }
}

INSTANTIATE_TEST_SUITE_P(Knees, GamutCompression,
                         ::testing::Values(KneeCase{0.9f, 0.5f, 0.5}, KneeCase{0.9f, 0.9f, 0.9},
                                           // 0.9 + 0.1 (1 - e^-11)
                                           KneeCase{0.9f, 2.0f, 0.9 + 0.1 * (1.0 - std::exp(-11.0))},
                                           // 0.9 + 0.1 (1 - e^-1)
                                           KneeCase{0.9f, 1.0f, 0.9 + 0.1 * (1.0 - std::exp(-1.0))},
                                           KneeCase{0.95f, 0.97f, 0.95 + 0.05 * (1.0 - std::exp(-0.4))},
                                           KneeCase{1.0f, 1.5f, 1.0}, KneeCase{1.0f, 0.99f, 0.99}));

TEST(GamutCompression, KneeOneClipsExactlyToTheBoundary) {
    float cmax = qls::maxChroma709(0.6f, 200.0f);
    EXPECT_EQ(qls::gamutCompressOklch(float3(0.6f, 1.5f * cmax, 200.0f), 1.0f).y, cmax);
}

TEST(GamutCompression, ScaledInsideTestImpliesUntouched) {
    // What stage 11's shortcut relies on: a colour still inside with its chroma scaled by
    // kGamutShortcutScale sits at or below the knee of 0.9 as the boundary search sees it. The
    // search is furthest inside the true boundary for yellows next to white, sampled densely.
    int inside = 0;
    for (int hue = 0; hue < 360; hue += 1) {
        const int steps = (hue > 80 && hue < 130) ? 400 : 50;
        for (int step = 1; step < steps; ++step) {
            float l = static_cast<float>(step) / static_cast<float>(steps);
            float cmax = qls::maxChroma709(l, static_cast<float>(hue));
            for (float share = 0.80f; share <= 0.92f; share += 0.0025f) {
                float3 lab = qls::oklchToOklab(float3(l, share * cmax, static_cast<float>(hue)));
                if (!qls::insideGamutScaled(lab, qls::kGamutShortcutScale)) continue;
                ++inside;
                float3 lch = qls::oklabToOklch(lab);
                // Next to white the chroma itself is a few 1e-7, below single-precision resolution.
                EXPECT_LE(lch.y, 0.9f * qls::maxChroma709(lch.x, lch.z) + 1e-6f)
                    << l << " " << hue << " " << share;
            }
        }
    }
    EXPECT_GT(inside, 0);
}

TEST(GamutCompression, PastTestImpliesPositionAboveOne) {
    // What stage 11's other shortcut relies on: an input the cheap test calls past the boundary has
    // a position of at least 1 as the search sees it, so its knee is 1 either way. Densely next to
    // the blue primary, where the gamut is a narrow spike, and next to black and white.
    int past = 0;
    auto check = [&](float l, float hue) {
        float cmax = qls::maxChroma709(l, hue);
        for (float share = 0.9f; share <= 1.3f; share += 0.005f) {
            float3 lab = qls::oklchToOklab(float3(l, share * cmax + 0.002f, hue));
            if (!qls::pastGamut(lab)) continue;
            ++past;
            EXPECT_GE(qls::gamutPosition(lab), 1.0f) << l << " " << hue << " " << share;
        }
    };
    for (int step = 1; step < 200; ++step) {
        float l = static_cast<float>(step) / 200.0f;
        for (int tenth = 0; tenth < 3600; tenth += 5)
            check(l, static_cast<float>(tenth) / 10.0f);
        for (int hundredth = 26200; hundredth <= 26600; hundredth += 2)
            check(l, static_cast<float>(hundredth) / 100.0f);
    }
    for (float l : {0.001f, 0.005f, 0.995f, 0.999f})
        for (int hue = 0; hue < 360; ++hue)
            check(l, static_cast<float>(hue));
    EXPECT_GT(past, 0);
    // Awkward inputs: what the cheap test calls past, the search puts at 1 or beyond too.
    const float nan = std::nanf("");
    for (float3 lab : {float3(nan, 0.3f, 0.0f), float3(0.5f, nan, nan), float3(-0.2f, 0.1f, 0.2f),
                       float3(1.3f, -0.2f, 0.1f), float3(0.0f, 0.3f, 0.0f), float3(1.0f, 0.0f, -0.3f)}) {
        if (qls::pastGamut(lab)) {
            EXPECT_GE(qls::gamutPosition(lab), 1.0f) << lab.x << " " << lab.y;
        }
    }
}
