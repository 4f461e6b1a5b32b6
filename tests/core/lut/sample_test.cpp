#include "core/lut/sample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

using namespace qlet::lut;

namespace {

CubeLut randomTable(int size, uint32_t seed) {
    CubeLut lut;
    lut.size = size;
    uint32_t state = seed;
    for (int i = 0; i < size * size * size; ++i) {
        qls::float3 v;
        for (int c = 0; c < 3; ++c) {
            state = state * 1664525u + 1013904223u;
            v[c] = float(state >> 8) / float(1 << 24) * 3.0f - 1.0f; // -1..2: nothing clamps the table
        }
        lut.values.push_back(v);
    }
    return lut;
}

// Trilinear interpolation written independently, in double precision: the weighted sum of the
// eight corners of the cell, each weighted by the product of its per-axis weights.
std::array<double, 3> reference(const CubeLut& lut, const std::array<double, 3>& in) {
    const int n = lut.size;
    int lower[3];
    double t[3];
    for (int a = 0; a < 3; ++a) {
        double x = std::isnan(in[a]) ? 0.0 : std::clamp(in[a], 0.0, 1.0) * (n - 1);
        lower[a] = std::min(int(std::floor(x)), n - 2);
        t[a] = x - lower[a];
    }
    std::array<double, 3> out{0, 0, 0};
    for (int corner = 0; corner < 8; ++corner) {
        int d[3] = {corner & 1, (corner >> 1) & 1, (corner >> 2) & 1};
        double weight = 1.0;
        for (int a = 0; a < 3; ++a)
            weight *= d[a] ? t[a] : 1.0 - t[a];
        const qls::float3& v =
            lut.values[size_t((lower[0] + d[0]) + n * ((lower[1] + d[1]) + n * (lower[2] + d[2])))];
        for (int c = 0; c < 3; ++c)
            out[c] += weight * double(v[c]);
    }
    return out;
}

class LutSample : public ::testing::TestWithParam<int> {};

TEST_P(LutSample, EqualsTrilinearInterpolation) {
    const int size = GetParam();
    CubeLut lut = randomTable(size, 777u + uint32_t(size));
    uint32_t state = 99;
    const auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1 << 24) * 1.4f - 0.2f; // includes inputs outside 0..1
    };
    for (int i = 0; i < 2000; ++i) {
        qls::float3 in(next(), next(), next());
        qls::float3 got = sample(lut, in);
        std::array<double, 3> want = reference(lut, {double(in.x), double(in.y), double(in.z)});
        // Float rounding of the grid coordinate moves it by at most (N - 1) ulp-sized steps, times
        // a value slope of at most 3 per cell.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[c], want[c], 1e-6 + 4e-7 * (size - 1))
                << "input " << in.x << " " << in.y << " " << in.z;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LutSample, ::testing::Values(2, 3, 5, 17, 33, 65));

TEST(LutSample, CornersEdgesAndNaN) {
    CubeLut lut = randomTable(7, 5u);
    const qls::float3 first = lut.values.front();
    const qls::float3 last = lut.values.back();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto expectEq = [](qls::float3 a, qls::float3 b, float tolerance) {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(a[c], b[c], tolerance);
    };
    expectEq(sample(lut, qls::float3(0.0f)), first, 0.0f);
    expectEq(sample(lut, qls::float3(-5.0f)), first, 0.0f);
    expectEq(sample(lut, qls::float3(nan)), first, 0.0f);
    expectEq(sample(lut, qls::float3(1.0f)), last, 1e-6f);
    expectEq(sample(lut, qls::float3(7.0f)), last, 1e-6f);
    expectEq(sample(lut, qls::float3(std::numeric_limits<float>::infinity())), last, 1e-6f);
    // One channel NaN reads as 0 in that channel only: the entry for grid point (6, 0, 6).
    expectEq(sample(lut, qls::float3(1.0f, nan, 1.0f)), lut.values[6 + 7 * (0 + 7 * 6)], 1e-6f);
}

TEST(LutSample, SizeTwoIsOneCell) {
    CubeLut lut;
    lut.size = 2;
    // Entry (r, g, b) holds (r, g, b) scaled per channel, so the lookup is a known linear map.
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < 2; ++g)
            for (int r = 0; r < 2; ++r)
                lut.values.emplace_back(0.25f * float(r), 0.5f * float(g), float(b));
    qls::float3 out = sample(lut, qls::float3(0.5f, 0.25f, 0.75f));
    EXPECT_FLOAT_EQ(out.x, 0.125f);
    EXPECT_FLOAT_EQ(out.y, 0.125f);
    EXPECT_FLOAT_EQ(out.z, 0.75f);
}

TEST(LutSample, TablesThatCannotBeLookedUp) {
    const qls::float3 in(0.3f, 0.6f, 0.9f);
    const auto expectInput = [&](const CubeLut& lut) {
        qls::float3 out = sample(lut, in);
        EXPECT_EQ(out.x, in.x);
        EXPECT_EQ(out.y, in.y);
        EXPECT_EQ(out.z, in.z);
    };
    expectInput(CubeLut{});                                                      // size 0, no values
    expectInput(CubeLut{1, {}, ""});                                             // size 1, no values
    expectInput(CubeLut{2, std::vector<qls::float3>(7, qls::float3(1.0f)), ""}); // one value short
    expectInput(CubeLut{-3, {}, ""});
    expectInput(CubeLut{2000000000, {}, ""}); // size³ beyond any index type

    CubeLut constant{1, {qls::float3(0.1f, 0.2f, 0.3f)}, ""};
    qls::float3 out = sample(constant, in);
    EXPECT_EQ(out.x, 0.1f);
    EXPECT_EQ(out.y, 0.2f);
    EXPECT_EQ(out.z, 0.3f);
}

} // namespace
