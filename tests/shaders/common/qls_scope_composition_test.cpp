/*
 * Tests the vectorscope binning and the composition transform on hand-worked numbers. scopeBin
 * maps a colour to one bin of a 128 x 128 grid, indexed row * 128 + column, with Cb to the right
 * and Cr upward. The column and row are held at the grid's rim when a colour falls outside it.
 * compositionSource maps a finished-frame position back through a centre and two axes, and
 * compositionInBar tells whether a position lies in the top or bottom bar. The last test pins the
 * uniform block's byte layout.
 */
#include "qls_composition.h"
#include "qls_scope.h"

#include <gtest/gtest.h>

#include <cstddef>

using qls::float2;
using qls::float3;

namespace {

// R'G'B' of a BT.709 Y'CbCr triple, in double.
float3 rgbOf(double y, double cb, double cr) {
    // Inverts BT.709: R' = Y' + 1.5748 Cr and B' = Y' + 1.8556 Cb, then G' is solved from Y' =
    // 0.2126 R' + 0.7152 G' + 0.0722 B'. The tests can then place a colour by its Cb and Cr.
    const double r = y + 1.5748 * cr;
    const double b = y + 1.8556 * cb;
    const double g = (y - 0.2126 * r - 0.0722 * b) / 0.7152;
    return float3(float(r), float(g), float(b));
}

TEST(ScopeBin, GreyFallsInTheMiddle) {
    // A grey has Cb = Cr = 0, so it lands in row 64, column 64 at every zoom: index 64 * 128 + 64
    // = 8256.
    EXPECT_EQ(qls::scopeBin(float3(0.4f), 1), 64u * 128u + 64u);
    EXPECT_EQ(qls::scopeBin(float3(0.4f), 2), 64u * 128u + 64u);
}

TEST(ScopeBin, CbRightCrUpAndTheRimHoldsWhatLiesBeyond) {
    // Cb 0.3 at zoom 1: column floor(0.3 * 128 + 64) = 102; at zoom 2 beyond the edge: 127.
    EXPECT_EQ(qls::scopeBin(rgbOf(0.5, 0.3, 0.0), 1) % 128u, 102u);
    // At zoom 2 the same Cb falls past column 127 and is held at 127, while Cr 0 keeps the row at
    // 64.
    EXPECT_EQ(qls::scopeBin(rgbOf(0.5, 0.3, 0.0), 2), 64u * 128u + 127u);
    // Cr 0.2 at zoom 1: row floor(64 - 25.6) = 38 (up); Cr -0.2: row floor(89.6) = 89.
    EXPECT_EQ(qls::scopeBin(rgbOf(0.5, 0.0, 0.2), 1), 38u * 128u + 64u);
    EXPECT_EQ(qls::scopeBin(rgbOf(0.5, 0.0, -0.2), 1), 89u * 128u + 64u);
    // Far beyond the edge on the other side: row 127, column 0.
    EXPECT_EQ(qls::scopeBin(rgbOf(0.5, -0.45, -0.45), 2), 127u * 128u + 0u);
}

TEST(Composition, IdentityReadsTheSamePositionAndTurnsByItsAxes) {
    // Centre (0.5, 0.5), unit axes and no bars: each position must come back unchanged.
    const qls::CompositionUniforms identity{float2(0.5f, 0.5f), float2(1.0f, 0.0f), float2(0.0f, 1.0f),
                                            float2(0.0f)};
    const float2 s = qls::compositionSource(float2(0.25f, 0.75f), identity);
    EXPECT_FLOAT_EQ(s.x, 0.25f);
    EXPECT_FLOAT_EQ(s.y, 0.75f);
    // A zoom of 2 around (0.4, 0.6): the finished frame's corner reads a quarter of the way in.
    const qls::CompositionUniforms zoomed{float2(0.4f, 0.6f), float2(0.5f, 0.0f), float2(0.0f, 0.5f),
                                          float2(0.0f)};
    // The corner (0, 1) lies (-0.5, +0.5) from the centre. Axes of length 0.5 shrink that to
    // (-0.25, +0.25), and adding the centre (0.4, 0.6) gives (0.15, 0.85).
    const float2 z = qls::compositionSource(float2(0.0f, 1.0f), zoomed);
    EXPECT_FLOAT_EQ(z.x, 0.15f);
    EXPECT_FLOAT_EQ(z.y, 0.85f);
}

TEST(Composition, BarsCoverTheTopAndBottomShares) {
    // A bar share of 0.125 covers y below 0.125 and y above 0.875. The checks at exactly 0.125 and
    // 0.875 expect false, so each border belongs to the picture.
    const qls::CompositionUniforms c{float2(0.5f, 0.5f), float2(1.0f, 0.0f), float2(0.0f, 1.0f),
                                     float2(0.125f, 0.0f)};
    EXPECT_TRUE(qls::compositionInBar(float2(0.5f, 0.1f), c));
    EXPECT_FALSE(qls::compositionInBar(float2(0.5f, 0.125f), c));
    EXPECT_FALSE(qls::compositionInBar(float2(0.5f, 0.5f), c));
    EXPECT_FALSE(qls::compositionInBar(float2(0.5f, 0.875f), c));
    EXPECT_TRUE(qls::compositionInBar(float2(0.5f, 0.9f), c));
    const qls::CompositionUniforms none{float2(0.5f, 0.5f), float2(1.0f, 0.0f), float2(0.0f, 1.0f),
                                        float2(0.0f)};
    // With zero bars, even the frame's very edges (0 and 1) are not in a bar.
    EXPECT_FALSE(qls::compositionInBar(float2(0.5f, 0.0f), none));
    EXPECT_FALSE(qls::compositionInBar(float2(0.5f, 1.0f), none));
}

TEST(Composition, BlockHasTheSharedLayout) {
    // Four float2 fields at 8-byte steps, 32 bytes in all, as the test name says the layout is
    // shared. Reordering or retyping a field breaks these asserts.
    static_assert(offsetof(qls::CompositionUniforms, axisX) == 8);
    static_assert(offsetof(qls::CompositionUniforms, axisY) == 16);
    static_assert(offsetof(qls::CompositionUniforms, bars) == 24);
    EXPECT_EQ(sizeof(qls::CompositionUniforms), 32u);
}

} // namespace
