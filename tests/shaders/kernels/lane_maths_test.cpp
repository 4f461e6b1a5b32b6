// The lanes' min, max, log2, cube root and transfer curves on every instruction set this machine runs,
// against their rules, hand-worked values and the published curves worked out in double precision: a
// NaN argument yields the other one, and a lane's answer does not depend on what its neighbours hold
// (the maths takes shortcuts when every lane allows them).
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
    kBt709Encode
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
