/*
 * Checks the makeup helpers from qls_makeup.h. The lips, contour, blush, liner and wing masks turn
 * a position and a host-filled MakeupShape into coverage, and applyMakeup blends that coverage
 * into a linear colour through Oklab. Each shape builder zero-initialises a MakeupShape and sets
 * only the fields its feature needs. The tests then probe points inside, on and outside each
 * outline and compare the result with values worked by hand.
 */
#include "qls_makeup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

using qls::float2;
using qls::float3;
using qls::float4;
using qls::MakeupShape;

namespace {

// The block's layout is shared byte for byte with the host that fills it.
static_assert(offsetof(MakeupShape, lipsColor) == 16);
// Gaps between these offsets fix the array sizes, with float2 taking 8 bytes. From 48 to 560 is
// 512 bytes, room for 64 outer lip points.
static_assert(offsetof(MakeupShape, lipsFeather) == 32);
static_assert(offsetof(MakeupShape, lipsOuterCount) == 40);
static_assert(offsetof(MakeupShape, lipsOuter) == 48);
static_assert(offsetof(MakeupShape, lipsInner) == 560);
static_assert(offsetof(MakeupShape, blushLeft) == 1072);
static_assert(offsetof(MakeupShape, browBoxLeft) == 1120);
static_assert(offsetof(MakeupShape, blushAxis) == 1152);
static_assert(offsetof(MakeupShape, browHalfWidth) == 1164);
static_assert(offsetof(MakeupShape, lipsInnerFeather) == 1180);
static_assert(offsetof(MakeupShape, browLeft) == 1184);
// From 1184 to 1312 is 128 bytes, room for 16 brow points per side; the liner arrays (1512 to
// 1640) are 16 points per side as well.
static_assert(offsetof(MakeupShape, browRight) == 1312);
static_assert(offsetof(MakeupShape, linerBoxLeft) == 1440);
static_assert(offsetof(MakeupShape, eyeUp) == 1472);
static_assert(offsetof(MakeupShape, lashReach) == 1496);
static_assert(offsetof(MakeupShape, lashStrength) == 1508);
static_assert(offsetof(MakeupShape, linerLeft) == 1512);
static_assert(offsetof(MakeupShape, linerRight) == 1640);
static_assert(offsetof(MakeupShape, linerSides) == 1768);
static_assert(offsetof(MakeupShape, lipsDip) == 1776);
static_assert(offsetof(MakeupShape, lipsCorners) == 1792);
static_assert(offsetof(MakeupShape, wingLeft) == 1808);
// From 1808 to 1864 is 56 bytes, room for seven wing points per side.
static_assert(offsetof(MakeupShape, wingRight) == 1864);
static_assert(offsetof(MakeupShape, wingReachLeft) == 1920);
static_assert(offsetof(MakeupShape, wingOn) == 1936);
static_assert(offsetof(MakeupShape, contourPatches) == 1952);
// From 1952 to 2112 is 160 bytes, room for ten float4 patches, and from 2128 to 2208 is ten float2
// reach entries.
static_assert(offsetof(MakeupShape, contourBox) == 2112);
static_assert(offsetof(MakeupShape, contourReach) == 2128);
static_assert(offsetof(MakeupShape, contourSides) == 2208);
static_assert(offsetof(MakeupShape, contourStrength) == 2216);
static_assert(offsetof(MakeupShape, contourPadding) == 2220);

const float3 kPixel(0.45f, 0.28f, 0.22f); // a linear skin colour

// Lips: the rectangle (0, 0)-(100, 50) with corners at the middle of its short sides and no dip.
MakeupShape lipsShape(float strength) {
    // Every field not set below stays zero.
    MakeupShape s{};
    s.lipsOuterCount = 4;
    s.lipsOuter[0] = float2(0.0f, 0.0f);
    s.lipsOuter[1] = float2(100.0f, 0.0f);
    s.lipsOuter[2] = float2(100.0f, 50.0f);
    s.lipsOuter[3] = float2(0.0f, 50.0f);
    s.lipsFeather = 2.0f;
    // The box encloses the outline with a margin of 4, which is twice the feather.
    s.lipsBox = float4(-4.0f, -4.0f, 104.0f, 54.0f);
    s.lipsCorners = float4(0.0f, 25.0f, 100.0f, 25.0f);
    // The dip is placed far outside the lips so it has no effect.
    s.lipsDip = float2(-1000000.0f, -1000000.0f);
    const float3 colour = qls::linearToOklab(float3(0.3f, 0.05f, 0.06f));
    // The lip colour is stored in Oklab, with the strength in w.
    s.lipsColor = float4(colour, strength);
    return s;
}

void expectSame(float3 a, float3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The feather band runs from −0.5 f outside the outline to 1.5 f inside it. With f = 2 the mask is
// 0 at 1 unit outside, so (50, −3) gets 0, and it reaches 1 at 3 units inside, so the centre gets
// 1.
TEST(LipsMask, OnTheOutlineThreeQuartersOfTheEdgeLieInside) {
    // smoothstep(-0.5 f, 1.5 f, 0) = 0.15625 whatever f.
    EXPECT_NEAR(qls::lipsMask(float2(50.0f, 0.0f), lipsShape(1.0f)), 0.15625f, 1e-6f);
    EXPECT_NEAR(qls::lipsMask(float2(50.0f, 25.0f), lipsShape(1.0f)), 1.0f, 1e-6f);
    EXPECT_EQ(qls::lipsMask(float2(50.0f, -3.0f), lipsShape(1.0f)), 0.0f);
    EXPECT_EQ(qls::lipsMask(float2(50.0f, 25.0f), lipsShape(0.0f)), 0.0f);
}

// The inner outline is taken out in proportion to lipsInnerWeight. At weight 0.25 the mouth centre
// keeps 0.75. The point (50, 10) is 10 units from both outlines, so it stays at full coverage.
TEST(LipsMask, AnOpenMouthIsLeftOut) {
    MakeupShape s = lipsShape(1.0f);
    s.lipsInnerCount = 4;
    s.lipsInner[0] = float2(20.0f, 20.0f);
    s.lipsInner[1] = float2(80.0f, 20.0f);
    s.lipsInner[2] = float2(80.0f, 30.0f);
    s.lipsInner[3] = float2(20.0f, 30.0f);
    s.lipsInnerFeather = 1.0f;
    s.lipsInnerWeight = 1.0f;
    EXPECT_NEAR(qls::lipsMask(float2(50.0f, 25.0f), s), 0.0f, 1e-6f);
    EXPECT_NEAR(qls::lipsMask(float2(50.0f, 10.0f), s), 1.0f, 1e-6f);
    s.lipsInnerWeight = 0.25f;
    EXPECT_NEAR(qls::lipsMask(float2(50.0f, 25.0f), s), 0.75f, 1e-6f);
}

TEST(ApplyMakeup, FullLipsCoverLeavesALittleOfTheLipsOwnColour) {
    const MakeupShape s = lipsShape(1.0f);
    const float3 lab = qls::linearToOklab(kPixel);
    const float cover = 0.92f;
    // The lip colour's a and b are scaled by the pixel's lightness relative to 0.55, limited to
    // the range 0.55 to 1.1.
    const float shade = std::clamp(lab.x / 0.55f, 0.55f, 1.1f);
    // Lightness moves only 0.3 · cover towards the lip's L, while a and b move the full cover. A
    // cover of 0.92 therefore leaves 8% of the pixel's own chroma.
    const float3 expected(lab.x + 0.3f * cover * (s.lipsColor.x - lab.x),
                          lab.y + (s.lipsColor.y * shade - lab.y) * cover,
                          lab.z + (s.lipsColor.z * shade - lab.z) * cover);
    const float3 got = qls::linearToOklab(qls::applyMakeup(kPixel, float2(50.0f, 25.0f), s, 0.0f, 0.0f));
    expectSame(got, expected, 2e-5f);
}

TEST(ApplyMakeup, NothingOnAHandOrWithNoStrength) {
    // The name treats a fifth argument of 0.9 as a hand, and the pixel must then come back
    // unchanged.
    const float3 onHand = qls::applyMakeup(kPixel, float2(50.0f, 25.0f), lipsShape(1.0f), 0.0f, 0.9f);
    EXPECT_EQ(onHand.x, kPixel.x);
    EXPECT_EQ(onHand.y, kPixel.y);
    EXPECT_EQ(onHand.z, kPixel.z);
    const float3 off = qls::applyMakeup(kPixel, float2(50.0f, 25.0f), lipsShape(0.0f), 0.0f, 0.0f);
    EXPECT_EQ(off.x, kPixel.x);
    EXPECT_EQ(off.z, kPixel.z);
}

// One contour patch of darkness 0.9 through (50, 50); the other nine are far away.
MakeupShape contourShape() {
    MakeupShape s{};
    for (int i = 0; i < qls::kContourPatches; ++i) {
        // Unused patches are short segments far from every probe point.
        s.contourPatches[i] = float4(5000.0f, 5000.0f, 5001.0f, 5000.0f);
        s.contourReach[i] = float2(10.0f, 0.5f);
    }
    // Patch 2 is the segment from (40, 50) to (60, 50); its reach is radius 20 with darkness 0.9.
    s.contourPatches[2] = float4(40.0f, 50.0f, 60.0f, 50.0f);
    s.contourReach[2] = float2(20.0f, 0.9f);
    s.contourSides = float2(1.0f, 1.0f);
    s.contourBox = float4(0.0f, 0.0f, 100.0f, 100.0f);
    s.contourStrength = 1.0f;
    return s;
}

TEST(ContourMask, APatchAloneGivesItsDarkness) {
    EXPECT_NEAR(qls::contourMask(float2(50.0f, 50.0f), contourShape()), 0.9f, 1e-6f);
    // Half the radius away: k = 0.75, 0.9 k² = 0.50625.
    EXPECT_NEAR(qls::contourMask(float2(50.0f, 60.0f), contourShape()), 0.50625f, 1e-6f);
    MakeupShape faded = contourShape();
    faded.contourSides = float2(0.5f, 1.0f); // patch 2 is on the left side
    // contourSides.x = 0.5 halves patch 2's darkness to 0.45.
    EXPECT_NEAR(qls::contourMask(float2(50.0f, 50.0f), faded), 0.45f, 1e-6f);
}

TEST(ApplyMakeup, ContourStaysOffWhatIsNotSkinAndOffNearBlack) {
    const MakeupShape s = contourShape();
    // With a sixth argument of 0, the wall is left exactly as it was.
    const float3 wall = qls::applyMakeup(kPixel, float2(50.0f, 50.0f), s, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(wall.x, kPixel.x);
    EXPECT_EQ(wall.y, kPixel.y);
    // Oklab L 0.04 has no room to darken.
    const float3 dark = qls::oklabToLinear(float3(0.04f, 0.0f, 0.0f));
    const float3 got = qls::linearToOklab(qls::applyMakeup(dark, float2(50.0f, 50.0f), s, 1.0f, 0.0f, 1.0f));
    expectSame(got, float3(0.04f, 0.0f, 0.0f), 1e-5f);
    // On skin in the light it darkens and cools.
    const float3 lit =
        qls::linearToOklab(qls::applyMakeup(kPixel, float2(50.0f, 50.0f), s, 0.0f, 0.0f, 1.0f));
    const float3 lab = qls::linearToOklab(kPixel);
    // On lit skin, L drops by 18% of the mask and b drops by 0.008 times the mask.
    EXPECT_NEAR(lit.x, lab.x * (1.0f - 0.18f * 0.9f), 2e-5f);
    EXPECT_NEAR(lit.z, lab.z - 0.008f * 0.9f, 2e-5f);
}

TEST(ApplyMakeup, GreyBlushMovesOnlyTheLightness) {
    MakeupShape s{};
    // The left ellipse is centred on the probe point with radii 20 and 10; the right one is far
    // away. The blush colour is a grey of L 0.8 at strength 1.
    s.blushLeft = float4(50.0f, 50.0f, 20.0f, 10.0f);
    s.blushRight = float4(500.0f, 50.0f, 20.0f, 10.0f);
    s.blushAxis = float2(1.0f, 0.0f);
    s.blushColor = float4(0.8f, 0.0f, 0.0f, 1.0f);
    const float3 lab = qls::linearToOklab(kPixel);
    const float3 got = qls::linearToOklab(qls::applyMakeup(kPixel, float2(50.0f, 50.0f), s, 0.0f, 0.0f));
    // At full mask, L moves 5% of the way towards the blush's L, and a and b must stay put.
    EXPECT_NEAR(got.x, lab.x + 0.05f * (0.8f - lab.x), 2e-5f);
    EXPECT_NEAR(got.y, lab.y, 2e-5f);
    EXPECT_NEAR(got.z, lab.z, 2e-5f);
}

TEST(BlushMask, SoftTailInsideTheEllipse) {
    const float4 e(50.0f, 50.0f, 20.0f, 10.0f);
    const float2 axis(1.0f, 0.0f);
    EXPECT_FLOAT_EQ(qls::blushMask(float2(50.0f, 50.0f), e, axis), 1.0f);
    // u = 0.5: k = 0.75, k² = 0.5625.
    EXPECT_FLOAT_EQ(qls::blushMask(float2(60.0f, 50.0f), e, axis), 0.5625f);
    // (50, 61) lies just outside the radius of 10 along y.
    EXPECT_FLOAT_EQ(qls::blushMask(float2(50.0f, 61.0f), e, axis), 0.0f);
}

// A straight lid line from the inner corner (0, 0) to the outer (150, 0), the brow upwards (-y).
MakeupShape linerShape(float wingOn) {
    MakeupShape s{};
    // 16 points at a spacing of 10 run along y = 0 from x = 0 to x = 150.
    s.linerCountLeft = 16;
    for (int i = 0; i < 16; ++i)
        s.linerLeft[i] = float2(10.0f * float(i), 0.0f);
    s.linerBoxLeft = float4(-20.0f, -30.0f, 200.0f, 20.0f);
    s.eyeUp = float2(0.0f, -1.0f);
    s.linerHalfInner = 1.0f;
    s.linerHalfOuter = 3.0f;
    s.linerFeather = 1.0f;
    s.lashReach = 8.0f;
    s.linerStrength = 1.0f;
    s.linerSides = float2(1.0f, 1.0f);
    s.wingOn = wingOn;
    for (int i = 0; i < qls::kWingPoints; ++i)
        s.wingLeft[i] = float2(150.0f + 5.0f * float(i), -1.0f - 2.0f * float(i));
    return s;
}

TEST(LinerMasks, WithoutAWingTheLinerEndsAtTheOuterCorner) {
    const MakeupShape s = linerShape(0.0f);
    const float2 middle = qls::linerMasks(float2(90.0f, -2.0f), s, false);
    EXPECT_GT(middle.x, 0.5f);
    EXPECT_GT(middle.y, 0.5f);
    // Without the wing, the outer corner (150, −1) gets no liner.
    EXPECT_NEAR(qls::linerMasks(float2(150.0f, -1.0f), s, false).x, 0.0f, 1e-6f);
    // Nothing at the inner corner, where liner and lashes fade in.
    EXPECT_NEAR(qls::linerMasks(float2(0.0f, -1.0f), s, false).x, 0.0f, 1e-6f);
    // The right eye has no line: nothing.
    const float2 right = qls::linerMasks(float2(90.0f, -2.0f), s, true);
    // The right eye has linerCountRight left at zero, so both masks are 0.
    EXPECT_EQ(right.x + right.y, 0.0f);
}

TEST(LinerMasks, AFullWingContinuesTheLiner) {
    // With the wing on, its first point (150, −1) gets full liner.
    EXPECT_NEAR(qls::linerMasks(float2(150.0f, -1.0f), linerShape(1.0f), false).x, 1.0f, 1e-6f);
    // Just past the tip, nothing.
    EXPECT_NEAR(qls::wingMask(float2(180.0f, -16.0f), linerShape(1.0f), false), 0.0f, 1e-6f);
}

TEST(HairWeight, FromTwoToEightHundredthsDarker) {
    // The weight rises with the lightness difference, from 0 at 0.02 to 1 at 0.08. A difference of
    // 0.05 is the midpoint and gives 0.5.
    EXPECT_FLOAT_EQ(qls::hairWeight(0.5f, 0.51f), 0.0f);
    EXPECT_NEAR(qls::hairWeight(0.5f, 0.55f), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(qls::hairWeight(0.4f, 0.5f), 1.0f);
}

TEST(NearHairMakeup, OnlyInsideTheBoxesOfStrokesThatAreOn) {
    MakeupShape s = linerShape(0.0f);
    EXPECT_TRUE(qls::nearHairMakeup(float2(90.0f, -2.0f), s));
    // (90, 40) lies below the liner box, which ends at y = 20.
    EXPECT_FALSE(qls::nearHairMakeup(float2(90.0f, 40.0f), s));
    s.linerStrength = 0.0f;
    EXPECT_FALSE(qls::nearHairMakeup(float2(90.0f, -2.0f), s));
    // With the liner off, lash strength alone is enough to switch the test on.
    s.lashStrength = 0.5f;
    EXPECT_TRUE(qls::nearHairMakeup(float2(90.0f, -2.0f), s));
}

TEST(ApplyMakeup, LinerLeavesWhatIsAlreadyAsDarkAsThePigment) {
    const MakeupShape s = linerShape(0.0f);
    // A pixel of L 0.15 must come out unchanged under full liner.
    const float3 dark = qls::oklabToLinear(float3(0.15f, 0.0f, 0.0f));
    const float3 got = qls::linearToOklab(qls::applyMakeup(dark, float2(90.0f, -2.0f), s, 0.0f, 0.0f));
    expectSame(got, float3(0.15f, 0.0f, 0.0f), 1e-5f);
}

} // namespace
