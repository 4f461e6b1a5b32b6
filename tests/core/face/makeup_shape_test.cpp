#include "core/face/makeup_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace qlet::face;
using qls::float2;

namespace {

// Points on an ellipse, clockwise on the screen from angle a0 to a1 (degrees).
std::vector<float2> arc(float cx, float cy, float rx, float ry, float a0, float a1, int count, bool closed) {
    std::vector<float2> points;
    for (int i = 0; i < count; ++i) {
        const float t = closed ? float(i) / float(count) : float(i) / float(count - 1);
        const float a = (a0 + (a1 - a0) * t) * 3.14159265f / 180.0f;
        points.emplace_back(cx + rx * std::cos(a), cy + ry * std::sin(a));
    }
    return points;
}

// A frontal face of face size 300 around (500, 500); lids and brows from their outer ends.
FaceTracker::Frame face(float visibility = 1.0f) {
    FaceTracker::Frame f;
    f.visibility = visibility;
    Landmarks& l = f.landmarks;
    l.faceSize = 300.0f;
    l[Landmarks::faceOval] = arc(500, 500, 120, 165, -90, 270, 36, true);
    l[Landmarks::outerLips] = arc(500, 590, 36, 15, 180, 540, 20, true);
    l[Landmarks::innerLips] = arc(500, 590, 30, 6, 180, 540, 20, true);
    for (int side = 0; side < 2; ++side) {
        const float ex = side == 0 ? 450.0f : 550.0f;
        const float outer = side == 0 ? 180.0f : 0.0f;
        const float end = side == 0 ? 360.0f : -180.0f;
        l[side == 0 ? Landmarks::leftEye : Landmarks::rightEye] = arc(ex, 475, 24, 9, 0, 360, 16, true);
        l[side == 0 ? Landmarks::leftUpperLid : Landmarks::rightUpperLid] =
            arc(ex, 475, 24, 10, outer, end, 9, false);
        l[side == 0 ? Landmarks::leftBrowTop : Landmarks::rightBrowTop] =
            arc(ex, 457, 30, 12, outer, end, 5, false);
        l[side == 0 ? Landmarks::leftBrowBottom : Landmarks::rightBrowBottom] =
            arc(ex, 463, 30, 10, outer, end, 5, false);
    }
    l[Landmarks::nose] = {{488, 494}, {482, 536}, {512, 494}, {518, 536}};
    return f;
}

bool allZero(const qls::MakeupShape& s) {
    static const qls::MakeupShape zero{};
    return std::memcmp(&s, &zero, sizeof s) == 0;
}

MakeupSettings everything() {
    MakeupSettings m;
    m.lipsStrength = m.blushStrength = m.browStrength = m.linerStrength = m.lashStrength = 1.0f;
    m.contourStrength = m.wingLength = 1.0f;
    return m;
}

} // namespace

TEST(MakeupShape, NothingWithoutAVisibleFace) {
    EXPECT_TRUE(allZero(makeMakeupShape(std::nullopt, everything())));
    EXPECT_TRUE(allZero(makeMakeupShape(face(0.0f), everything())));
    EXPECT_TRUE(allZero(makeMakeupShape(face(-0.5f), everything())));
    // Every strength 0: every element off.
    EXPECT_TRUE(allZero(makeMakeupShape(face(), MakeupSettings{})));
}

TEST(MakeupShape, LipsFeatherStrengthDipAndCounts) {
    MakeupSettings m;
    m.lipsStrength = 0.6f;
    m.lipsFeather = 0.0f;
    const FaceTracker::Frame half = face(0.5f);
    const qls::MakeupShape s = makeMakeupShape(half, m);
    // max(300 * 0.002, 1).
    EXPECT_FLOAT_EQ(s.lipsFeather, 1.0f);
    EXPECT_FLOAT_EQ(s.lipsColor.w, 0.3f);
    EXPECT_FLOAT_EQ(s.lipsInnerFeather, 3.0f);
    // Twenty points, three spline samples each; the spline passes through every mesh point.
    ASSERT_EQ(s.lipsOuterCount, 60);
    const std::vector<float2>& raw = half.landmarks[Landmarks::outerLips];
    for (int k = 0; k < 20; ++k) {
        EXPECT_NEAR(s.lipsOuter[3 * k].x, raw[std::size_t(k)].x, 1e-3f);
        EXPECT_NEAR(s.lipsOuter[3 * k].y, raw[std::size_t(k)].y, 1e-3f);
    }
    // The dip is point 16 of 20.
    EXPECT_FLOAT_EQ(s.lipsDip.x, raw[15].x);
    EXPECT_FLOAT_EQ(s.lipsDip.y, raw[15].y);
    // The box holds the outline and two feathers more.
    EXPECT_NEAR(s.lipsBox.x, 500.0f - 36.0f - 2.0f, 0.05f);
    EXPECT_NEAR(s.lipsBox.z, 500.0f + 36.0f + 2.0f, 0.05f);
    EXPECT_FLOAT_EQ(s.lipsCorners.x, raw[0].x);
    EXPECT_FLOAT_EQ(s.lipsCorners.z, raw[10].x);

    struct Case {
        int points;
        int count;
        bool dip;
    };
    for (const Case c : {Case{19, 57, false}, Case{70, 64, false}, Case{2, 0, false}, Case{3, 12, false}}) {
        FaceTracker::Frame f = face();
        f.landmarks[Landmarks::outerLips] = arc(500, 590, 36, 15, 180, 540, c.points, true);
        m.lipsStrength = 1.0f;
        const qls::MakeupShape t = makeMakeupShape(f, m);
        EXPECT_EQ(t.lipsOuterCount, c.count) << c.points << " points";
        if (c.count > 0) {
            EXPECT_FLOAT_EQ(t.lipsDip.x, -1000000.0f) << c.points << " points";
        }
    }
}

TEST(MakeupShape, AnOpenMouthIsLeftOutAClosedOneIsNot) {
    MakeupSettings m;
    m.lipsStrength = 1.0f;
    // Outer ellipse 36 x 15; the inner one's area ratio is nearly (30 ry) / (36 15).
    struct Case {
        float innerHeight;
        float weight;
    };
    for (const Case c : {Case{0.2f, 0.0f}, Case{6.0f, 1.0f}, Case{0.9f, -1.0f}}) {
        FaceTracker::Frame f = face();
        f.landmarks[Landmarks::innerLips] = arc(500, 590, 30, c.innerHeight, 180, 540, 20, true);
        const qls::MakeupShape s = makeMakeupShape(f, m);
        if (c.weight >= 0.0f) {
            EXPECT_FLOAT_EQ(s.lipsInnerWeight, c.weight) << c.innerHeight;
        } else {
            // A ratio of about 0.05: between the two edges.
            EXPECT_GT(s.lipsInnerWeight, 0.0f);
            EXPECT_LT(s.lipsInnerWeight, 1.0f);
        }
    }
}

// The lipstick's Oklab from a short double-precision script: the colour decoded, lit, moved 70% of
// the way to the lit value.
TEST(MakeupShape, ColoursTakePartOfTheLightOnTheSkin) {
    MakeupSettings m;
    m.lipsStrength = 1.0f;
    const qls::MakeupShape plain = makeMakeupShape(face(), m);
    EXPECT_NEAR(plain.lipsColor.x, 0.541509f, 2e-6f);
    EXPECT_NEAR(plain.lipsColor.y, 0.169784f, 2e-6f);
    EXPECT_NEAR(plain.lipsColor.z, 0.046216f, 2e-6f);
    m.light = qls::float3x3(qls::float3(2, 0, 0), qls::float3(0, 1, 0), qls::float3(0, 0, 0.5f));
    const qls::MakeupShape lit = makeMakeupShape(face(), m);
    EXPECT_NEAR(lit.lipsColor.x, 0.627368f, 2e-6f);
    EXPECT_NEAR(lit.lipsColor.y, 0.204638f, 2e-6f);
    EXPECT_NEAR(lit.lipsColor.z, 0.092072f, 2e-6f);
}

TEST(MakeupShape, WingAndLinerThickness) {
    const float eye = 2.0f * 24.0f; // each lid's width, first to last point
    struct Case {
        float liner, length, width;
        float wingOn, halfOuter;
    };
    const Case cases[] = {
        {1.0f, 0.05f, 0.5f, 0.5f, eye * (0.025f + (0.045f - 0.025f) * 0.5f)},
        {1.0f, 1.0f, 0.5f, 1.0f, 0.045f * eye},
        {1.0f, 1.0f, 1.0f, 1.0f, 0.1f * eye},
        {1.0f, 1.0f, 0.0f, 1.0f, 0.02f * eye},
        // Lashes only: no wing, the plain outer thickness.
        {0.0f, 1.0f, 1.0f, 0.0f, 0.025f * eye},
    };
    for (const Case& c : cases) {
        MakeupSettings m;
        m.linerStrength = c.liner;
        m.lashStrength = 1.0f;
        m.wingLength = c.length;
        m.wingWidth = c.width;
        m.wingLift = 0.5f;
        const qls::MakeupShape s = makeMakeupShape(face(), m);
        SCOPED_TRACE(testing::Message() << c.liner << " " << c.length << " " << c.width);
        EXPECT_NEAR(s.wingOn, c.wingOn, 1e-6f);
        EXPECT_NEAR(s.linerHalfOuter, c.halfOuter, 1e-4f);
        EXPECT_NEAR(s.linerHalfInner, 0.008f * eye, 1e-5f);
        EXPECT_EQ(s.linerCountLeft, 16);
        EXPECT_NEAR(s.eyeUp.y, -1.0f, 1e-6f);
        if (c.wingOn == 0.0f) {
            EXPECT_EQ(s.wingLeft[6].x, 0.0f);
        } else {
            // The wing runs on from the outer corner, beyond it and upwards.
            EXPECT_LT(s.wingLeft[6].x, s.linerLeft[15].x);
            EXPECT_GT(s.wingRight[6].x, s.linerRight[15].x);
            EXPECT_LT(s.wingLeft[6].y, s.linerLeft[15].y);
        }
    }
}

TEST(MakeupShape, ContourSidesFadeAsAnEyeNarrows) {
    MakeupSettings m;
    m.contourStrength = 1.0f;
    FaceTracker::Frame f = face();
    // The right eye 70% as wide: share smoothstep(0.65, 0.8, 0.7) = 0.259259...
    f.landmarks[Landmarks::rightEye] = arc(550, 475, 24 * 0.7f, 9, 0, 360, 16, true);
    const qls::MakeupShape s = makeMakeupShape(f, m);
    EXPECT_FLOAT_EQ(s.contourSides.x, 1.0f);
    EXPECT_NEAR(s.contourSides.y, 0.259259f, 1e-4f);
    // The cheek patch runs 40% of the way towards the mouth corner on each side.
    EXPECT_LT(s.contourPatches[0].x, 500.0f);
    EXPECT_GT(s.contourPatches[5].x, 500.0f);
    EXPECT_FLOAT_EQ(s.contourReach[0].x, 0.13f * 300.0f);
    EXPECT_FLOAT_EQ(s.contourReach[4].y, 0.35f);
    // A pixel on the patch of darkness 0.9 reached by no other patch: 0.9.
    qls::MakeupShape one{};
    one.contourStrength = 1.0f;
    one.contourBox = qls::float4(0, 0, 100, 100);
    one.contourSides = float2(1.0f, 1.0f);
    one.contourPatches[0] = qls::float4(10, 10, 30, 10);
    one.contourReach[0] = float2(5.0f, 0.9f);
    for (int i = 1; i < qls::kContourPatches; ++i)
        one.contourReach[i] = float2(1.0f, 0.0f);
    EXPECT_NEAR(qls::contourMask(float2(20, 10), one), 0.9f, 1e-6f);
}

// ---- the lid snap ----

namespace {

// A 256 x 200 luma plane: skin 0.8 above a dark lash band of three pixel rows whose lower edge is at
// y = `edge` (whole), the eye 0.45 below it; or a flat 0.6.
struct LidPicture {
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(256 * 200);
    explicit LidPicture(float edge, bool band = true) {
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 256; ++x) {
                const float centre = float(y) + 0.5f;
                float v = centre < edge - 3.0f ? 0.8f : (centre < edge ? 0.2f : 0.45f);
                if (!band) v = 0.6f;
                pixels[std::size_t(y) * 256 + std::size_t(x)] = std::uint8_t(std::lround(v * 255.0f));
            }
    }
    CameraPlanes planes() const {
        CameraPlanes p;
        p.lumaPlane = ImagePlane{pixels.data(), 256, 256, 200, 1, false};
        return p;
    }
};

// Two level lid lines at y = 100, inner corners first, with the lashes on.
qls::MakeupShape levelLids() {
    qls::MakeupShape s{};
    s.lashStrength = 1.0f;
    s.eyeUp = float2(0.0f, -1.0f);
    s.linerCountLeft = s.linerCountRight = 16;
    for (int i = 0; i < 16; ++i) {
        s.linerLeft[i] = float2(110.0f - 4.0f * float(i), 100.0f);
        s.linerRight[i] = float2(146.0f + 4.0f * float(i), 100.0f);
    }
    s.linerFeather = 1.0f;
    s.lashReach = 4.0f;
    return s;
}

} // namespace

TEST(SnapLids, TheLidLineMovesOntoTheLashEdgeAndDriftsBackWithoutOne) {
    // Face size 200: candidates every half pixel from 2.4 below the lid to 2.1 above. The band's lower
    // edge is 1 pixel above the lid; the steepest drop of the half-pixel profile lies at 1.1.
    const LidPicture picture(99.0f);
    qls::MakeupShape s = levelLids();
    LidSnapState state;
    snapLids(s, picture.planes(), 200.0f, state);
    EXPECT_TRUE(state.leftValid);
    EXPECT_TRUE(state.rightValid);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(state.left[std::size_t(i)], 1.1f, 1e-4f) << i;
        EXPECT_NEAR(state.right[std::size_t(i)], 1.1f, 1e-4f) << i;
        EXPECT_NEAR(s.linerLeft[i].y, 100.0f - state.left[std::size_t(i)], 1e-4f) << i;
        EXPECT_FLOAT_EQ(s.linerLeft[i].x, 110.0f - 4.0f * float(i)) << i;
    }
    // The boxes follow the moved line.
    EXPECT_LT(s.linerBoxLeft.y, s.linerLeft[0].y);
    // A frame without any edge is unreliable: the offset goes a tenth of the way back to the mesh.
    const float before = state.left[8];
    const LidPicture flat(99.0f, false);
    qls::MakeupShape next = levelLids();
    snapLids(next, flat.planes(), 200.0f, state);
    EXPECT_NEAR(state.left[8], before * 0.9f, 1e-5f);
    EXPECT_NEAR(next.linerLeft[8].y, 100.0f - before * 0.9f, 1e-4f);
}

// With a chroma plane the skin above the band and the eye below it must differ in colour too.
TEST(SnapLids, TheEdgeMustAlsoChangeColour) {
    const LidPicture picture(99.0f);
    // Half-size Cb, Cr: skin tones above row 49 (frame y 98), neutral below; or neutral everywhere.
    for (const bool coloured : {true, false}) {
        std::vector<std::uint8_t> chroma(128 * 100 * 2);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 128; ++x) {
                const bool skin = coloured && y < 49;
                chroma[(std::size_t(y) * 128 + std::size_t(x)) * 2] = skin ? 110 : 128;
                chroma[(std::size_t(y) * 128 + std::size_t(x)) * 2 + 1] = skin ? 150 : 128;
            }
        CameraPlanes planes = picture.planes();
        planes.chromaPlane = ImagePlane{chroma.data(), 256, 128, 100, 2, false};
        qls::MakeupShape s = levelLids();
        LidSnapState state;
        snapLids(s, planes, 200.0f, state);
        SCOPED_TRACE(coloured ? "coloured" : "grey");
        // No colour change: no point is sure of its edge, and a first frame's target is the mesh's lid.
        EXPECT_NEAR(state.left[8], coloured ? 1.1f : 0.0f, 1e-4f);
        EXPECT_NEAR(s.linerRight[8].y, coloured ? 98.9f : 100.0f, 1e-4f);
    }
}

TEST(SnapLids, NothingToSnapClearsTheState) {
    const LidPicture picture(98.5f);
    LidSnapState state;
    state.left.fill(3.0f);
    state.leftValid = state.rightValid = true;
    qls::MakeupShape s = levelLids();
    // A face size of 0.
    snapLids(s, picture.planes(), 0.0f, state);
    EXPECT_FALSE(state.leftValid);
    EXPECT_EQ(state.left[0], 0.0f);
    EXPECT_EQ(s.linerLeft[0].y, 100.0f);
    // Neither liner nor lashes.
    state.leftValid = true;
    s.lashStrength = 0.0f;
    snapLids(s, picture.planes(), 200.0f, state);
    EXPECT_FALSE(state.leftValid);
    // No luma plane.
    s.lashStrength = 1.0f;
    state.leftValid = true;
    snapLids(s, CameraPlanes{}, 200.0f, state);
    EXPECT_FALSE(state.leftValid);
    // A lid line of two points is not moved.
    qls::MakeupShape two = levelLids();
    two.linerCountLeft = 2;
    snapLids(two, picture.planes(), 200.0f, state);
    EXPECT_EQ(two.linerLeft[0].y, 100.0f);
    EXPECT_EQ(two.linerLeft[1].y, 100.0f);
    EXPECT_FALSE(state.leftValid);
    EXPECT_TRUE(state.rightValid);
}
