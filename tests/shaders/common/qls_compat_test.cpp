/*
 * Checks on the host that the shader compatibility types from qls_compat.h match GPU rules. float3
 * must occupy 16 bytes so C++ structs share a uniform block's byte layout, and the scalar helpers
 * must keep their edge cases for NaN, equal smoothstep edges and signed zero. mul must treat a
 * float3x3 as three columns, and the vector operators must work per component.
 */
#include "qls_compat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

using namespace qls;

namespace {
// A block laid out as a GPU uniform block: a float3 takes 16 bytes, so what follows it starts
// 16 bytes later, and a float after a float2 packs right behind it.
struct Block {
    // float3x3 is three 16-byte columns, so the next member starts at byte 48.
    float3x3 matrix;
    float4 colour;
    float3 tint;
    float2 offset;
    float gain;
    uint frame;
};
// Layout is checked at compile time, so a change in padding stops the build rather than failing at
// run time.
static_assert(offsetof(Block, colour) == 48);
static_assert(offsetof(Block, tint) == 64);
static_assert(offsetof(Block, offset) == 80);
// offset takes bytes 80 to 88 and gain follows directly, then frame at 92, for a total of 96 bytes
// with no tail padding.
static_assert(offsetof(Block, gain) == 88);
static_assert(offsetof(Block, frame) == 92);
static_assert(sizeof(Block) == 96);

// Uses exact comparison; it is called only where the expected results are exactly representable.
void expectEqual(float3 a, float3 b) {
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}
} // namespace

TEST(QlsLayout, Float3MemberTakesSixteenBytes) {
    struct Pair {
        float3 a;
        float b;
    };
    EXPECT_EQ(offsetof(Pair, b), 16u);
    EXPECT_EQ(sizeof(Pair), 32u);
    EXPECT_EQ(sizeof(float3x3), 48u);
}

TEST(QlsScalar, SignStepAndSmoothstepEdges) {
    EXPECT_EQ(sign(0.0f), 0.0f);
    EXPECT_EQ(sign(-0.0f), 0.0f);
    EXPECT_EQ(sign(-3.0f), -1.0f);
    EXPECT_EQ(sign(0.25f), 1.0f);
    EXPECT_EQ(step(0.5f, 0.5f), 1.0f);
    EXPECT_EQ(step(0.5f, 0.49f), 0.0f);
    // t = 0.25 gives 0.25² · (3 − 0.5) = 0.15625.
    EXPECT_FLOAT_EQ(smoothstep(0.0f, 4.0f, 1.0f), 0.15625f);
    EXPECT_EQ(smoothstep(0.0f, 1.0f, -1.0f), 0.0f);
    EXPECT_EQ(smoothstep(0.0f, 1.0f, 2.0f), 1.0f);
    // Equal edges are a step, never NaN.
    EXPECT_EQ(smoothstep(0.3f, 0.3f, 0.2f), 0.0f);
    EXPECT_EQ(smoothstep(0.3f, 0.3f, 0.3f), 1.0f);
    // When the edges are equal, an x at the edge counts as past it, giving 1.
    EXPECT_EQ(smoothstep(0.0f, 0.0f, 0.0f), 1.0f);
    float3 v = smoothstep(0.5f, 0.5f, float3(0.0f, 0.5f, 1.0f));
    expectEqual(v, float3(0.0f, 1.0f, 1.0f));
}

TEST(QlsScalar, MinMaxClampMix) {
    EXPECT_EQ(min(1.0f, 2.0f), 1.0f);
    EXPECT_EQ(max(1.0f, 2.0f), 2.0f);
    // A NaN argument gives the other one, as fmin and fmax do; clamp of NaN gives the low bound.
    const float nan = std::nanf("");
    EXPECT_EQ(min(nan, 2.0f), 2.0f);
    EXPECT_EQ(min(2.0f, nan), 2.0f);
    EXPECT_EQ(max(nan, -2.0f), -2.0f);
    EXPECT_EQ(max(-2.0f, nan), -2.0f);
    EXPECT_EQ(clamp(nan, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(clamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(saturate(-0.5f), 0.0f);
    EXPECT_EQ(mix(2.0f, 4.0f, 0.25f), 2.5f);
    EXPECT_EQ(mix(2.0f, 4.0f, 1.5f), 5.0f); // no clamping of t
}

TEST(QlsMul, IdentityAndColumns) {
    float3 c0(1.0f, 2.0f, 3.0f), c1(4.0f, 5.0f, 6.0f), c2(7.0f, 8.0f, 9.0f);
    // The constructor takes columns, so m[1] is c1.
    float3x3 m(c0, c1, c2);
    expectEqual(mul(m, float3(1.0f, 0.0f, 0.0f)), c0);
    expectEqual(mul(m, float3(0.0f, 1.0f, 0.0f)), c1);
    expectEqual(mul(m, float3(0.0f, 0.0f, 1.0f)), c2);
    // Column-major: row 0 of m·(1, 1, 1) is c0.x + c1.x + c2.x.
    expectEqual(mul(m, float3(1.0f)), float3(12.0f, 15.0f, 18.0f));
    float3x3 identity(float3(1.0f, 0.0f, 0.0f), float3(0.0f, 1.0f, 0.0f), float3(0.0f, 0.0f, 1.0f));
    float3 v(0.1f, -2.5f, 7.0f);
    expectEqual(mul(identity, v), v);
    EXPECT_EQ(m[1].y, 5.0f);
}

TEST(QlsVector, ComponentWiseOperatorsAndFunctions) {
    float3 a(1.0f, -2.0f, 4.0f), b(2.0f, 4.0f, -8.0f);
    expectEqual(a + b, float3(3.0f, 2.0f, -4.0f));
    expectEqual(a - b, float3(-1.0f, -6.0f, 12.0f));
    expectEqual(a * b, float3(2.0f, -8.0f, -32.0f));
    expectEqual(b / a, float3(2.0f, -2.0f, -2.0f));
    expectEqual(2.0f * a, float3(2.0f, -4.0f, 8.0f));
    expectEqual(1.0f - a, float3(0.0f, 3.0f, -3.0f));
    expectEqual(a / 2.0f, float3(0.5f, -1.0f, 2.0f));
    expectEqual(-a, float3(-1.0f, 2.0f, -4.0f));
    float3 c = a;
    c += b;
    c *= 0.5f;
    expectEqual(c, float3(1.5f, 1.0f, -2.0f));
    EXPECT_EQ(dot(a, b), 2.0f - 8.0f - 32.0f);
    EXPECT_EQ(length(float3(3.0f, 4.0f, 0.0f)), 5.0f);
    expectEqual(cross(float3(1.0f, 0.0f, 0.0f), float3(0.0f, 1.0f, 0.0f)), float3(0.0f, 0.0f, 1.0f));
    expectEqual(abs(a), float3(1.0f, 2.0f, 4.0f));
    expectEqual(clamp(a, 0.0f, 2.0f), float3(1.0f, 0.0f, 2.0f));
    expectEqual(mix(a, b, float3(0.0f, 0.5f, 1.0f)), float3(1.0f, 1.0f, -8.0f));
    expectEqual(pow(float3(2.0f), float3(1.0f, 2.0f, 3.0f)), float3(2.0f, 4.0f, 8.0f));
    expectEqual(copysign(float3(1.0f), a), float3(1.0f, -1.0f, 1.0f));
    // A float4 can be built from a float3 and a w value. Indexing reads and writes the same
    // storage as the named components.
    float4 w(a, 5.0f);
    EXPECT_EQ(w[3], 5.0f);
    EXPECT_EQ(w[2], 4.0f);
    w[0] = 9.0f;
    EXPECT_EQ(w.x, 9.0f);
}
