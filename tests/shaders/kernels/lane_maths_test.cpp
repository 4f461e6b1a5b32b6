// The lanes' min, max, maths functions and transfer curves on every instruction set this machine runs,
// against their rules, hand-worked values, the functions and the published curves worked out in
// double precision: a NaN argument yields the other one, and a lane's answer does not depend on what
// its neighbours hold (the maths takes shortcuts when every lane allows them).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "tests/shaders/kernels/lane_maths_test.cpp"
#define QLS_LANES 1
#include <hwy/foreach_target.h> // must come before highway.h

#include <hwy/highway.h>

#include "qls_color.h"
#include "qls_gamut.h"
#include "qls_lanes.h"

#include <cstddef>
#include <cstring>

// The file is read once per instruction set; the operations are named once.
#ifndef LANE_MATHS_TEST_OPS
#define LANE_MATHS_TEST_OPS
namespace lanemaths {
enum Op {
    kLog2,
    kMinUniform,
    kMaxUniform,
    kUniformMin,
    kUniformMax,
    kMin,
    kMax,
    kCbrt,
    kCbrtOfInverse,
    kSrgbDecode,
    kSrgbEncode,
    kBt709Decode,
    kBt709Encode,
    kExp2,
    kSin,
    kCos,
    kAtan2,        // atan2(lane, uniform)
    kAtan2OfLaneX, // atan2(uniform, lane)
    kPow,          // pow(lane, uniform)
    kPowOf24,      // powOfLimitedBase(lane, e) for the transfer curves' exponents
    kPowOfInverse24,
    kPowOfInverse045,
    kPowOf045,
    kSmoothstepTo02 // smoothstep(uniform, 0.2, lane)
};
} // namespace lanemaths
#endif

HWY_BEFORE_NAMESPACE();
namespace lanemaths {
namespace HWY_NAMESPACE {

using namespace qls::HWY_NAMESPACE;

// op on value in lane `lane` of a value whose other lanes hold `filler`; `uniform` is the second
// argument (or the first, for the uniform-first forms).
float LaneOp(int op, float value, float uniform, float filler, std::size_t lane) {
    constexpr std::size_t kMost = pv::kParts * hn::MaxLanes(LaneTag());
    float in[kMost];
    float out[kMost];
    for (float& v : in)
        v = filler;
    in[lane] = value;
    const real x = real(pv::LoadU(LaneTag(), in));
    real r;
    switch (op) {
    case kLog2:
        r = log2(x);
        break;
    case kMinUniform:
        r = min(x, uniform);
        break;
    case kMaxUniform:
        r = max(x, uniform);
        break;
    case kUniformMin:
        r = min(uniform, x);
        break;
    case kUniformMax:
        r = max(uniform, x);
        break;
    case kMin:
        r = min(x, real(uniform));
        break;
    case kCbrt:
        r = cbrtSigned(x);
        break;
    case kCbrtOfInverse:
        r = cbrtOfInverse(x);
        break;
    case kSrgbDecode:
        r = srgbDecode(x);
        break;
    case kSrgbEncode:
        r = srgbEncode(x);
        break;
    case kBt709Decode:
        r = bt709Decode(x);
        break;
    case kBt709Encode:
        r = bt709Encode(x);
        break;
    case kExp2:
        r = exp2(x);
        break;
    case kSin:
        r = sin(x);
        break;
    case kCos:
        r = cos(x);
        break;
    case kAtan2:
        r = atan2(x, real(uniform));
        break;
    case kAtan2OfLaneX:
        r = atan2(real(uniform), x);
        break;
    case kPow:
        r = pow(x, uniform);
        break;
    case kPowOf24:
        r = powOfLimitedBase(x, 2.4f);
        break;
    case kPowOfInverse24:
        r = powOfLimitedBase(x, 1.0f / 2.4f);
        break;
    case kPowOfInverse045:
        r = powOfLimitedBase(x, 1.0f / 0.45f);
        break;
    case kPowOf045:
        r = powOfLimitedBase(x, 0.45f);
        break;
    case kSmoothstepTo02:
        r = smoothstep(uniform, 0.2f, x);
        break;
    default:
        r = max(x, real(uniform));
        break;
    }
    pv::StoreU(r.v, LaneTag(), out);
    return out[lane];
}

std::size_t LaneCount() { return laneCount(); }

} // namespace HWY_NAMESPACE
} // namespace lanemaths
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace lanemaths {

HWY_EXPORT(LaneOp);
HWY_EXPORT(LaneCount);

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

std::uint32_t bitsOf(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Equal to the bit, or both NaN.
::testing::AssertionResult same(float expected, float got) {
    if ((std::isnan(expected) && std::isnan(got)) || bitsOf(expected) == bitsOf(got))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << expected << " got " << got;
}

// Runs check on every instruction set, each lane position and each filler of the other lanes.
template <class Check> void everywhere(Check check) {
    for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        hwy::SetSupportedTargetsForTest(target);
        const std::size_t lanes = HWY_DYNAMIC_DISPATCH(LaneCount)();
        for (std::size_t lane = 0; lane < lanes; lane += lanes / 4 + 1)
            for (const float filler : {1.0f, 0.0f, -3.0f, kNaN, 1e-40f})
                check(
                    [&](int op, float value, float uniform) {
                        return HWY_DYNAMIC_DISPATCH(LaneOp)(op, value, uniform, filler, lane);
                    },
                    std::string(hwy::TargetName(target)) + " lane " + std::to_string(lane) + " filler " +
                        std::to_string(filler));
    }
    hwy::SetSupportedTargetsForTest(0);
}

TEST(LaneMaths, Log2OfPowersOfTwoAndTheSpecialValues) {
    const struct {
        float x, log2;
    } cases[] = {{8.0f, 3.0f},
                 {1.0f, 0.0f},
                 {0.5f, -1.0f},
                 {1.17549435e-38f, -126.0f}, // the smallest normal number
                 {std::ldexp(1.0f, -140), -140.0f},
                 {kInf, kInf},
                 {0.0f, -kInf},
                 {-0.0f, -kInf},
                 {-1.0f, kNaN},
                 {-kInf, kNaN},
                 {kNaN, kNaN}};
    everywhere([&](auto run, const std::string& where) {
        for (const auto& c : cases)
            EXPECT_TRUE(same(c.log2, run(kLog2, c.x, 0.0f))) << where << " log2 of " << c.x;
    });
}

TEST(LaneMaths, Log2OfAnyNumberIsTheSameWhateverTheOtherLanesHold) {
    const float values[] = {3.0f, 0.1f, 0.18f, 1.0f / 2.4f, 7.5e-39f, 1e-45f, 3e38f, 1.0000001f};
    for (const float x : values) {
        const float alone = HWY_DYNAMIC_DISPATCH(LaneOp)(kLog2, x, 0.0f, x, 0);
        EXPECT_NEAR(alone, std::log2(x), 4e-7f * std::max(1.0f, std::abs(std::log2(x)))) << x;
        everywhere([&](auto run, const std::string& where) {
            EXPECT_TRUE(same(alone, run(kLog2, x, 0.0f))) << where << " log2 of " << x;
        });
    }
}

TEST(LaneMaths, MinAndMaxAgainstAUniformKeepTheNaNRule) {
    // (a, b, min, max): ties keep a, so the sign of a zero comes from the first argument.
    const struct {
        float a, b, min, max;
    } cases[] = {{1.0f, 2.0f, 1.0f, 2.0f},   {2.0f, 1.0f, 1.0f, 2.0f},    {kNaN, 1.0f, 1.0f, 1.0f},
                 {1.0f, kNaN, 1.0f, 1.0f},   {-0.0f, 0.0f, -0.0f, -0.0f}, {0.0f, -0.0f, 0.0f, 0.0f},
                 {-kInf, 0.0f, -kInf, 0.0f}, {kInf, 1.0f, 1.0f, kInf},    {kNaN, kNaN, kNaN, kNaN}};
    everywhere([&](auto run, const std::string& where) {
        for (const auto& c : cases) {
            const std::string pair = where + " a " + std::to_string(c.a) + " b " + std::to_string(c.b);
            // The lane first and the uniform second, the other way round, and both as lanes.
            EXPECT_TRUE(same(c.min, run(kMinUniform, c.a, c.b))) << pair;
            EXPECT_TRUE(same(c.max, run(kMaxUniform, c.a, c.b))) << pair;
            EXPECT_TRUE(same(c.min, run(kUniformMin, c.b, c.a))) << pair;
            EXPECT_TRUE(same(c.max, run(kUniformMax, c.b, c.a))) << pair;
            EXPECT_TRUE(same(c.min, run(kMin, c.a, c.b))) << pair;
            EXPECT_TRUE(same(c.max, run(kMax, c.a, c.b))) << pair;
        }
    });
}

TEST(LaneMaths, CubeRootsOfAnyNumberAreWithinTwoUlpAndKeepTheSign) {
    std::vector<float> values = {0.0f,   -0.0f,    1.0f,    8.0f,    -27.0f, 1e-45f, 1e-39f, 7.8e-31f,
                                 8e-31f, 1.26e30f, 1.3e30f, 3.4e38f, kInf,   -kInf,  kNaN};
    for (float x = 1e-38f; x < 1e38f; x *= 1.37f) {
        values.push_back(x);
        values.push_back(-x * 1.0001f);
    }
    // The first guess's error repeats every three octaves: all of them, closely spaced.
    for (float x = 1.0f; x < 8.0f; x += 1.0f / 2048.0f)
        values.push_back(x);
    // The cube root of 1 / x against that of the single-precision quotient: from 2^-100 to 2^100 it
    // is taken without the division.
    const struct {
        Op op;
        bool inverse;
        const char* name;
    } roots[] = {{kCbrt, false, " cube root of "}, {kCbrtOfInverse, true, " cube root of 1 / "}};
    everywhere([&](auto run, const std::string& where) {
        for (const auto& root : roots) {
            for (const float x : values) {
                const float got = run(root.op, x, 0.0f);
                const double exact = std::cbrt(double(root.inverse ? 1.0f / x : x));
                if (std::isnan(exact) || std::isinf(exact) || exact == 0.0) {
                    EXPECT_TRUE(same(float(exact), got)) << where << root.name << x;
                    continue;
                }
                EXPECT_NEAR(got, exact, 2.4e-7 * std::abs(exact)) << where << root.name << x;
            }
        }
    });
}

// The published curves in double precision, mirrored around zero; the segments end where the single
// precision thresholds put them.
double mirrored(double v, double (*curve)(double)) { return std::copysign(curve(std::abs(v)), v); }
double srgbDecodeExact(double a) {
    return a <= double(0.04045f) ? a / 12.92 : std::pow((a + 0.055) / 1.055, 2.4);
}
double srgbEncodeExact(double a) {
    return a <= double(0.0031308f) ? 12.92 * a : 1.055 * std::pow(a, 1.0 / 2.4) - 0.055;
}
// Below the threshold (the step the published constants leave) the linear segment.
double bt709DecodeExact(double a) {
    return a < double(0.08124794403514046f) ? a / 4.5 : std::pow((a + 0.099) / 1.099, 1.0 / 0.45);
}
double bt709EncodeExact(double a) {
    return a <= double(0.018f) ? 4.5 * a : 1.099 * std::pow(a, 0.45) - 0.099;
}

TEST(LaneMaths, TransferCurvesStayWithinTheirBoundOverTheWholeDomain) {
    // Closely spaced values from 2^-9 to 16, the segments' ends and the BT.709 step, black, tiny and
    // negative values, above white, far above it, NaN.
    std::vector<float> values = {0.0f,       -0.0f,       1e-45f,     1e-39f,     1e-6f,      0.0031308f,
                                 0.0031309f, 0.018f,      0.0180001f, 0.04045f,   0.0404501f, 0.081f,
                                 0.0812f,    0.08124794f, 0.081248f,  0.5f,       1.0f,       1.0000001f,
                                 1.5f,       15.999999f,  16.0f,      16.000002f, 1e6f,       1e12f};
    // Where the powers' bases leave the range of their cheap form in lanes (2^6.5).
    values.insert(values.end(), {90.5f, 90.6f, 95.4f, 95.5f, 99.4f, 99.5f});
    for (int i = 0; i + 1 < 13 * 128 + 1; ++i) {
        const double place = std::ldexp(1.0 + (i % 128) / 128.0, i / 128 - 9);
        const double next = std::ldexp(1.0 + (i % 128 + 1) / 128.0, i / 128 - 9);
        values.push_back(float(place));
        values.push_back(float(0.5 * (place + next)));
    }
    for (std::size_t i = 0, n = values.size(); i < n; ++i)
        values.push_back(-values[i]);
    const struct {
        Op op;
        double (*exact)(double);
        const char* name;
    } curves[] = {{kSrgbDecode, srgbDecodeExact, "sRGB decode"},
                  {kSrgbEncode, srgbEncodeExact, "sRGB encode"},
                  {kBt709Decode, bt709DecodeExact, "BT.709 decode"},
                  {kBt709Encode, bt709EncodeExact, "BT.709 encode"}};
    everywhere([&](auto run, const std::string& where) {
        for (const auto& c : curves) {
            for (const float x : values) {
                const double exact = mirrored(double(x), c.exact);
                // 3e-5 of the value: far below an 8-bit code and the lanes' 2e-4 in linear light.
                EXPECT_NEAR(run(c.op, x, 0.0f), exact, 3e-5 * std::abs(exact) + 1e-12)
                    << where << " " << c.name << " of " << x;
            }
            for (const float x : {kInf, -kInf, kNaN}) {
                EXPECT_TRUE(same(float(mirrored(double(x), c.exact)), run(c.op, x, 0.0f)))
                    << where << " " << c.name << " of " << x;
            }
        }
    });
}

// The unit in the last place of the float nearest to v (the smallest subnormal below the normal numbers).
double ulpOf(double v) {
    int exponent = 0;
    std::frexp(v, &exponent);
    return std::ldexp(1.0, std::max(exponent - 24, -149));
}

// Closely spaced values over [from, to], both ends included, and their negatives when asked.
std::vector<float> spread(double from, double to, int count) {
    std::vector<float> values;
    for (int i = 0; i <= count; ++i)
        values.push_back(float(from + (to - from) * i / count));
    return values;
}

struct BoundCase {
    Op op;
    float uniform;
    double (*exact)(double lane, double uniform);
    std::vector<float> values;
    double ulps; // the bound
    const char* name;
    double absolute = 0.0; // allowed on top, where the result is far smaller than the argument
};

// Every float exponent, each with mantissas spread over the binade and its two ends.
std::vector<float> everyBinade() {
    std::vector<float> values;
    for (int e = -149; e <= 127; ++e)
        for (const double m : {1.0, 1.0 + 0x1p-23, 1.1, 1.2345678, 1.41421356, 1.5, 1.75, 1.9999999})
            values.push_back(std::ldexp(float(m), e));
    return values;
}

// Where atan2 changes form: the axes, the diagonals and tan(pi/8) of the larger magnitude, with their
// float neighbours, against larger magnitudes of 1, 3e-39 (subnormal) and 3e38 (where the sum of the
// two overflows), in every quadrant.
std::vector<float> octantEdges(float larger) {
    std::vector<float> values;
    for (const double slope : {0.0, 0.41421356237309503, 1.0, 2.4142135623730951})
        for (const float sign : {1.0f, -1.0f}) {
            const float edge = sign * float(slope * larger);
            values.insert(values.end(), {edge, std::nextafter(edge, kInf), std::nextafter(edge, -kInf)});
        }
    return values;
}

std::vector<BoundCase> boundCases() {
    std::vector<BoundCase> cases;
    const auto exp2Exact = [](double x, double) { return std::exp2(x); };
    std::vector<float> exponents = spread(-150.5, 128.0, 8000);
    // Halves round to even, the power's split and the subnormal results, and tiny arguments.
    exponents.insert(exponents.end(), {-0.5f, 0.5f, 1.5f, 2.5f, -126.5f, -125.99999f, -126.00001f, 126.00001f,
                                       -149.5f, -149.99f, 127.99999f, 1e-7f, -1e-7f, 1e-40f, -1e-40f});
    cases.push_back({kExp2, 0.0f, exp2Exact, exponents, 2.0, "exp2"});
    // The limits of the polynomial's range, sqrt(1/2) and sqrt(2), and their neighbours, and 1 and its.
    std::vector<float> bases = everyBinade();
    for (const float edge : {0.70710677f, 1.4142135f, 1.0f, 2.0f})
        for (int step = -3; step <= 3; ++step)
            bases.push_back(edge + float(step) * std::ldexp(edge, -23));
    cases.push_back({kLog2, 0.0f, [](double x, double) { return std::log2(x); }, bases, 2.5, "log2"});
    const std::vector<float> angles = spread(-12.566370614359172, 12.566370614359172, 6000);
    // Near the zeros the reduction by a three-part pi/2 (within 3e-15 per quarter turn) dominates.
    cases.push_back({kSin, 0.0f, [](double x, double) { return std::sin(x); }, angles, 2.0, "sin", 3e-14});
    cases.push_back({kCos, 0.0f, [](double x, double) { return std::cos(x); }, angles, 2.0, "cos", 3e-14});
    for (const float larger : {1.0f, -1.0f, 3e-39f, 3e38f, -3e38f}) {
        std::vector<float> values = octantEdges(std::abs(larger));
        for (int i = -300; i <= 300; ++i)
            values.push_back(std::abs(larger) * float(std::tan(i * 1.5707963 / 301.0)));
        values.insert(values.end(), {1e-30f, -1e-45f, 3.4e38f, -kInf, kInf});
        cases.push_back({kAtan2, larger, [](double y, double x) { return std::atan2(y, x); }, values, 3.5,
                         "atan2(lane, x)"});
        cases.push_back({kAtan2OfLaneX, larger, [](double x, double y) { return std::atan2(y, x); }, values,
                         3.5, "atan2(y, lane)"});
    }
    // The limited-range powers over their whole range, 2^-9.5 .. 2^6.5, and exp2(y log2 x).
    const std::vector<float> limited = spread(0.0013810679, 90.50966, 20000);
    const struct {
        Op op;
        float exponent;
    } powers[] = {{kPowOf24, 2.4f},
                  {kPowOfInverse24, 1.0f / 2.4f},
                  {kPowOfInverse045, 1.0f / 0.45f},
                  {kPowOf045, 0.45f}};
    for (const auto& power : powers)
        cases.push_back({power.op, power.exponent, [](double x, double y) { return std::pow(x, y); }, limited,
                         5.0, "powOfLimitedBase"});
    cases.push_back({kPow, 2.4f, [](double x, double y) { return std::pow(x, y); }, limited, 32.0, "pow"});
    return cases;
}

TEST(LaneMaths, MathsFunctionsStayWithinTheirBoundOverTheWholeDomain) {
    const std::vector<BoundCase> cases = boundCases();
    everywhere([&](auto run, const std::string& where) {
        for (const BoundCase& c : cases) {
            for (const float v : c.values) {
                const float got = run(c.op, v, c.uniform);
                const double exact = c.exact(double(v), double(c.uniform));
                if (std::isinf(float(exact))) {
                    EXPECT_TRUE(same(float(exact), got)) << where << " " << c.name << " of " << v;
                    continue;
                }
                EXPECT_LE(std::abs(double(got) - exact), c.ulps * ulpOf(exact) + c.absolute)
                    << where << " " << c.name << " of " << v << " (" << c.uniform << "): " << got << " for "
                    << exact;
            }
        }
    });
}

TEST(LaneMaths, Exp2AndLog2OfExactPowersOfTwoAreExact) {
    everywhere([&](auto run, const std::string& where) {
        for (int n = -149; n <= 127; ++n) {
            const float power = std::ldexp(1.0f, n);
            EXPECT_TRUE(same(power, run(kExp2, float(n), 0.0f))) << where << " exp2 of " << n;
            EXPECT_TRUE(same(float(n), run(kLog2, power, 0.0f))) << where << " log2 of 2^" << n;
        }
    });
}

TEST(LaneMaths, MathsFunctionsOfTheSpecialValues) {
    const float pi = 3.14159265358979f, halfPi = 1.57079632679490f;
    const struct {
        Op op;
        float value, uniform, expected;
    } cases[] = {
        {kExp2, 0.0f, 0.0f, 1.0f},
        {kExp2, -0.0f, 0.0f, 1.0f},
        {kExp2, -150.0f, 0.0f, 0.0f},
        {kExp2, -151.0f, 0.0f, 0.0f},
        {kExp2, -1000.0f, 0.0f, 0.0f},
        {kExp2, 128.0f, 0.0f, kInf},
        {kExp2, 1000.0f, 0.0f, kInf},
        {kExp2, kInf, 0.0f, kInf},
        {kExp2, -kInf, 0.0f, 0.0f},
        {kExp2, kNaN, 0.0f, kNaN},
        {kSin, 0.0f, 0.0f, 0.0f},
        {kCos, 0.0f, 0.0f, 1.0f},
        {kSin, kInf, 0.0f, kNaN},
        {kCos, -kInf, 0.0f, kNaN},
        {kSin, kNaN, 0.0f, kNaN},
        {kCos, kNaN, 0.0f, kNaN},
        // atan2(y, x): the axes keep the sign of y; (0, 0) gives 0 and two infinities NaN.
        {kAtan2, 0.0f, 1.0f, 0.0f},
        {kAtan2, -0.0f, 1.0f, -0.0f},
        {kAtan2, 0.0f, -1.0f, pi},
        {kAtan2, -0.0f, -1.0f, -pi},
        {kAtan2, 1.0f, 0.0f, halfPi},
        {kAtan2, -1.0f, 0.0f, -halfPi},
        {kAtan2, 0.0f, 0.0f, 0.0f},
        {kAtan2, -0.0f, 0.0f, -0.0f},
        {kAtan2, 1.0f, kInf, 0.0f},
        {kAtan2, -1.0f, -kInf, -pi},
        {kAtan2, kInf, 1.0f, halfPi},
        {kAtan2, -kInf, -1.0f, -halfPi},
        {kAtan2, kInf, kInf, kNaN},
        {kAtan2, kNaN, 1.0f, kNaN},
        {kAtan2, 1.0f, kNaN, kNaN},
        // Outside 2^-9.5 .. 2^6.5 the limited-range power is pow's.
        {kPowOf24, 0.0f, 0.0f, 0.0f},
        {kPowOf24, -1.0f, 0.0f, kNaN},
        {kPowOf24, kInf, 0.0f, kInf},
        {kPowOf045, kNaN, 0.0f, kNaN},
        {kPow, 0.0f, 2.4f, 0.0f},
        {kPow, 1.0f, 0.0f, 1.0f},
    };
    everywhere([&](auto run, const std::string& where) {
        for (const auto& c : cases)
            EXPECT_TRUE(same(c.expected, run(c.op, c.value, c.uniform)))
                << where << " op " << c.op << " of " << c.value << ", " << c.uniform;
    });
}

TEST(LaneMaths, MathsFunctionsGiveTheSameBitsWhateverTheOtherLanesHold) {
    // Neighbours outside exp2's range of one product, near float's largest (atan2's scaled sums) or
    // outside the limited-range powers' range send the vector down the general paths.
    const struct {
        Op op;
        float value, uniform;
    } cases[] = {{kExp2, -3.7f, 0.0f},    {kExp2, 126.0f, 0.0f},   {kExp2, -149.3f, 0.0f},
                 {kAtan2, 0.3f, -0.7f},   {kAtan2, 3e38f, 2e38f},  {kAtan2OfLaneX, 0.5f, 0.2f},
                 {kPowOf24, 0.25f, 0.0f}, {kPowOf045, 7.0f, 0.0f}, {kPow, 0.4f, 2.4f}};
    for (const auto& c : cases) {
        const float alone = HWY_DYNAMIC_DISPATCH(LaneOp)(c.op, c.value, c.uniform, c.value, 0);
        for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
            hwy::SetSupportedTargetsForTest(target);
            const std::size_t lanes = HWY_DYNAMIC_DISPATCH(LaneCount)();
            for (std::size_t lane = 0; lane < lanes; ++lane)
                for (const float filler : {200.0f, -200.0f, 3.4e38f, -kInf, kNaN, 1e-40f})
                    EXPECT_TRUE(
                        same(alone, HWY_DYNAMIC_DISPATCH(LaneOp)(c.op, c.value, c.uniform, filler, lane)))
                        << hwy::TargetName(target) << " op " << c.op << " of " << c.value << " lane " << lane
                        << " filler " << filler;
        }
        hwy::SetSupportedTargetsForTest(0);
    }
}

// smoothstep answers 0 or 1 at once where every lane lies past one edge: the formula's own bits there,
// as where the lanes differ, for ordinary, equal (a hard step) and reversed edges, and at the edges.
TEST(LaneMaths, SmoothstepIsTheFormulasAtAndPastEachEdge) {
    for (const float e0 : {0.08f, -4.0f, 0.2f, 0.5f}) {
        for (const float v : {-5.0f, -4.0f, 0.0f, 0.08f, 0.1f, 0.14f, 0.2f, 0.3f, 0.5f, 1.0f, kInf, -kInf}) {
            const float expected = qls::smoothstep(e0, 0.2f, v);
            // The other lanes the same value, so a shortcut for the whole vector is taken where it applies.
            EXPECT_TRUE(same(expected, HWY_DYNAMIC_DISPATCH(LaneOp)(kSmoothstepTo02, v, e0, v, 0)))
                << e0 << "..0.2 at " << v;
            everywhere([&](auto run, const std::string& where) {
                EXPECT_TRUE(same(expected, run(kSmoothstepTo02, v, e0))) << where << " " << e0 << " at " << v;
            });
        }
    }
    EXPECT_NEAR(qls::smoothstep(0.08f, 0.2f, 0.14f), 0.5f, 1e-6f); // the middle, computed
}

TEST(LaneMaths, TransferCurvesAndCubeRootsGiveTheSameBitsWhateverTheOtherLanesHold) {
    // Neighbours that are 0, NaN, subnormal or far above white send the powers and cube roots down
    // their slow paths.
    const float values[] = {0.0005f, 0.01f, 0.04f, 0.1f, 0.5f, 0.9999f, 1.25f, 60.0f, 95.0f, 200.0f, -0.3f};
    for (const Op op : {kSrgbDecode, kSrgbEncode, kBt709Decode, kBt709Encode, kCbrt, kCbrtOfInverse}) {
        for (const float x : values) {
            const float alone = HWY_DYNAMIC_DISPATCH(LaneOp)(op, x, 0.0f, x, 0);
            everywhere([&](auto run, const std::string& where) {
                EXPECT_TRUE(same(alone, run(op, x, 0.0f))) << where << " curve " << op << " of " << x;
            });
        }
    }
}

} // namespace
} // namespace lanemaths

#endif // HWY_ONCE
