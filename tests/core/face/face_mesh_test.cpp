#include "core/face/face_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace qlet::face;
using qls::float2;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void expectNear(float2 actual, float2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Point i at (i, 1000 + 2i): every index can be read back from the coordinates, and point 33 lies left
// of point 263 as in an unmirrored picture. `mirrored` negates x.
std::vector<float2> indexedPoints(bool mirrored = false, int count = kMeshPointCount) {
    std::vector<float2> points;
    for (int i = 0; i < count; ++i)
        points.emplace_back(mirrored ? -float(i) : float(i), 1000.0f + 2.0f * float(i));
    return points;
}

std::vector<int> indicesOf(const std::vector<float2>& outline) {
    std::vector<int> out;
    for (float2 p : outline)
        out.push_back(int(std::lround(std::fabs(p.x))));
    return out;
}

} // namespace

struct CropMapCase {
    MeshCrop crop;
    float2 frame;
    float2 input;
};

class CropMapping : public ::testing::TestWithParam<CropMapCase> {};

TEST_P(CropMapping, MapsFrameToInputAndBack) {
    const CropMapCase& c = GetParam();
    expectNear(c.crop.toInput(c.frame), c.input);
    expectNear(c.crop.toFrame(c.input), c.frame);
}

INSTANTIATE_TEST_SUITE_P(
    Crops, CropMapping,
    ::testing::Values(
        // Side 256, no turn: one input pixel per frame pixel around the centre.
        CropMapCase{{{400, 300}, 256, 0}, {400, 300}, {128, 128}},
        CropMapCase{{{400, 300}, 256, 0}, {272, 172}, {0, 0}},
        CropMapCase{{{400, 300}, 256, 0}, {528, 428}, {256, 256}},
        // Side 512 halves distances; a quarter turn makes the frame's down the input's right.
        CropMapCase{{{100, 50}, 512, kPi / 2}, {100, 150}, {178, 128}},
        CropMapCase{{{100, 50}, 512, kPi / 2}, {200, 50}, {128, 78}},
        // Turned by atan2(3, 4): cos 0.8, sin 0.6.
        CropMapCase{{{0, 0}, 256, std::atan2(3.0f, 4.0f)}, {8, 6}, {138, 128}},
        CropMapCase{{{0, 0}, 256, std::atan2(3.0f, 4.0f)}, {-6, 8}, {128, 138}}));

TEST(CropMapping, RoundTripsAnyPoint) {
    const MeshCrop crop{{321.5f, 97.25f}, 187.0f, -0.4f};
    for (float2 p : {float2(0, 0), float2(640, 360), float2(-50, 900), float2(321.5f, 97.25f)})
        expectNear(crop.toFrame(crop.toInput(p)), p, 1e-2f);
}

struct FaceCropCase {
    float2 a, b;
    float angle;
};

class CropFromFace : public ::testing::TestWithParam<FaceCropCase> {};

TEST_P(CropFromFace, TurnsAlongThePupilsFromTheLeftmost) {
    const FaceCropCase& c = GetParam();
    const MeshCrop crop = cropFromFace({50, 60}, 120, c.a, c.b);
    expectNear(crop.center, {50, 60});
    EXPECT_FLOAT_EQ(crop.side, 180);
    EXPECT_NEAR(crop.angle, c.angle, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Pupils, CropFromFace,
                         ::testing::Values(FaceCropCase{{10, 10}, {20, 20}, kPi / 4},
                                           FaceCropCase{{20, 20}, {10, 10}, kPi / 4},
                                           FaceCropCase{{20, 10}, {10, 20}, -kPi / 4},
                                           FaceCropCase{{10, 5}, {30, 5}, 0}));

// Points laid out in the eye line's own axes around point 0 at (200, 100), the line turned by
// atan2(3, 4): along a, across b lands at (200 + 0.8a - 0.6b, 100 + 0.6a + 0.8b).
std::vector<float2> turnedBox(int count) {
    auto at = [](float a, float b) { return float2(200 + 0.8f * a - 0.6f * b, 100 + 0.6f * a + 0.8f * b); };
    std::vector<float2> points(std::size_t(count), at(0, 0));
    points[33] = at(-20, 0);
    points[263] = at(20, 0);
    points[10] = at(-40, -30);
    points[152] = at(60, 50);
    return points;
}

TEST(CropFromMesh, BoxesThePointsInTheEyeLinesAxes) {
    // Along -40..60, across -30..50: centre (10, 10) in those axes, side 1.5 × 100.
    const MeshCrop crop = cropFromMesh(turnedBox(kMeshPointCount));
    expectNear(crop.center, {202, 114});
    EXPECT_NEAR(crop.side, 150, 1e-3);
    EXPECT_NEAR(crop.angle, std::atan2(3.0f, 4.0f), 1e-6);
}

TEST(CropFromMesh, TakesPointsBeyondTheFirst478) {
    std::vector<float2> points = turnedBox(kMeshPointCount + 1);
    points.back() = float2(200 + 0.8f * 100, 100 + 0.6f * 100); // along 100: along -40..100
    const MeshCrop crop = cropFromMesh(points);
    expectNear(crop.center, {200 + 0.8f * 30 - 0.6f * 10, 100 + 0.6f * 30 + 0.8f * 10});
    EXPECT_NEAR(crop.side, 210, 1e-3);
}

TEST(CropFromMesh, MirroredEyesTurnFromTheLeftmostEye) {
    std::vector<float2> points(kMeshPointCount, float2(0, 0));
    points[33] = {30, 10};
    points[263] = {10, 30}; // left of point 33
    EXPECT_NEAR(cropFromMesh(points).angle, -kPi / 4, 1e-6);
}

TEST(CropFromMesh, TooFewPointsGiveNoCrop) {
    EXPECT_EQ(cropFromMesh(turnedBox(kMeshPointCount - 1)), MeshCrop{});
    EXPECT_EQ(cropFromMesh({}), MeshCrop{});
}

struct SteadyCase {
    const char* name;
    MeshCrop current;
    MeshCrop candidate;
    bool keepsCurrent;
};

class SteadyCrop : public ::testing::TestWithParam<SteadyCase> {};

TEST_P(SteadyCrop, KeepsTheCurrentCropOnlyForSmallChanges) {
    const SteadyCase& c = GetParam();
    EXPECT_EQ(steadyCrop(c.current, c.candidate), c.keepsCurrent ? c.current : c.candidate);
}

// Side 200: 2% is 4 pixels.
INSTANTIATE_TEST_SUITE_P(
    Changes, SteadyCrop,
    ::testing::Values(
        SteadyCase{"OnePercentMoveAndSmallTurn", {{100, 100}, 200, 0}, {{102, 100}, 200, 0.03f}, true},
        SteadyCase{"TwoPercentGrowth", {{100, 100}, 200, 0}, {{100, 100}, 204, 0}, true},
        SteadyCase{"LargerTurn", {{100, 100}, 200, 0}, {{102, 100}, 200, 0.04f}, false},
        SteadyCase{"ThreePercentMove", {{100, 100}, 200, 0}, {{106, 100}, 200, 0}, false},
        SteadyCase{"ThreePercentShrink", {{100, 100}, 200, 0}, {{100, 100}, 194, 0}, false},
        SteadyCase{"NoCurrentCrop", {}, {{100, 100}, 200, 0}, false},
        SteadyCase{"NoCandidate", {{100, 100}, 200, 0}, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshLandmarks, OutlinesHaveTheirFixedSizes) {
    const Landmarks landmarks = meshLandmarks(indexedPoints());
    const std::size_t sizes[Landmarks::kOutlineCount] = {36, 16, 16, 0, 0, 4, 20, 20, 1, 1,
                                                         9,  9,  9,  9, 5, 5, 5,  5,  5, 5};
    for (int k = 0; k < Landmarks::kOutlineCount; ++k)
        EXPECT_EQ(landmarks[k].size(), sizes[k]) << "outline " << k;
}

TEST(MeshLandmarks, UnmirroredFaceTakesTheModelsRightEyeAsLeft) {
    const Landmarks landmarks = meshLandmarks(indexedPoints());
    EXPECT_EQ(indicesOf(landmarks[Landmarks::faceOval]),
              std::vector<int>(kFaceOval.begin(), kFaceOval.end()));
    EXPECT_EQ(indicesOf(landmarks[Landmarks::outerLips]),
              std::vector<int>(kOuterLips.begin(), kOuterLips.end()));
    EXPECT_EQ(indicesOf(landmarks[Landmarks::innerLips]),
              std::vector<int>(kInnerLips.begin(), kInnerLips.end()));
    EXPECT_EQ(
        indicesOf(landmarks[Landmarks::leftEye]),
        (std::vector<int>{33, 246, 161, 160, 159, 158, 157, 173, 133, 155, 154, 153, 145, 144, 163, 7}));
    EXPECT_EQ(
        indicesOf(landmarks[Landmarks::rightEye]),
        (std::vector<int>{263, 466, 388, 387, 386, 385, 384, 398, 362, 382, 381, 380, 374, 373, 390, 249}));
    EXPECT_EQ(indicesOf(landmarks[Landmarks::nose]), (std::vector<int>{193, 129, 417, 358}));
    EXPECT_EQ(indicesOf(landmarks[Landmarks::leftPupil]), std::vector<int>{468});
    EXPECT_EQ(indicesOf(landmarks[Landmarks::rightPupil]), std::vector<int>{473});
    EXPECT_EQ(indicesOf(landmarks[Landmarks::leftLowerLid]),
              (std::vector<int>{33, 7, 163, 144, 145, 153, 154, 155, 133}));
    EXPECT_EQ(indicesOf(landmarks[Landmarks::rightBrowTop]), (std::vector<int>{300, 293, 334, 296, 336}));
    EXPECT_EQ(indicesOf(landmarks[Landmarks::leftBrowBottom]), (std::vector<int>{46, 53, 52, 65, 55}));
    EXPECT_EQ(indicesOf(landmarks[Landmarks::rightIris]), (std::vector<int>{473, 474, 475, 476, 477}));
    // Points 234 and 454 lie (220, 440) apart.
    EXPECT_NEAR(landmarks.faceSize, 1.24f * std::hypot(220.0f, 440.0f), 1e-2);
}

TEST(MeshLandmarks, MirroredFaceTakesTheModelsLeftEyeAsLeft) {
    const Landmarks landmarks = meshLandmarks(indexedPoints(true));
    EXPECT_EQ(
        indicesOf(landmarks[Landmarks::leftEye]),
        (std::vector<int>{263, 466, 388, 387, 386, 385, 384, 398, 362, 382, 381, 380, 374, 373, 390, 249}));
    EXPECT_EQ(indicesOf(landmarks[Landmarks::nose]), (std::vector<int>{417, 358, 193, 129}));
    EXPECT_EQ(indicesOf(landmarks[Landmarks::leftPupil]), std::vector<int>{473});
    EXPECT_EQ(indicesOf(landmarks[Landmarks::rightUpperLid]),
              (std::vector<int>{33, 246, 161, 160, 159, 158, 157, 173, 133}));
}

TEST(MeshLandmarks, TooFewPointsGiveNoFace) {
    const Landmarks landmarks = meshLandmarks(indexedPoints(false, kMeshPointCount - 1));
    EXPECT_EQ(landmarks.faceSize, 0.0f);
    for (const auto& outline : landmarks.outlines)
        EXPECT_TRUE(outline.empty());
    EXPECT_FALSE(hasMeshLids(landmarks));
}

TEST(MeshLandmarks, OverlaySplitsFacePointsFromMeshPoints) {
    const Landmarks landmarks = meshLandmarks(indexedPoints());
    EXPECT_TRUE(hasMeshLids(landmarks));
    EXPECT_EQ(outlinePoints(landmarks, 0, 10).size(), 36u + 16 + 16 + 4 + 20 + 20 + 1 + 1);
    const std::vector<float2> mesh = outlinePoints(landmarks, 10, 20);
    ASSERT_EQ(mesh.size(), 4u * 9 + 4 * 5 + 2 * 5);
    EXPECT_EQ(int(mesh.front().x), 33); // the left upper lid's outer corner
    EXPECT_EQ(int(mesh.back().x), 477);
}

// A head in the crop's input coordinates: the pairs across the face mirrored about x = 0, their depth
// the same on both sides (z away from the camera), the nose tip in front; every other point on the
// head's vertical axis. Turned by `yaw` about the vertical axis through (0, 0, 40) so that the nose,
// pointing along -z, swings towards +x for a positive yaw; then moved into the crop and optionally
// mirrored left to right, as a picture of the head seen in a mirror.
std::vector<qls::float3> turnedHead(float yaw, bool mirrored) {
    std::vector<qls::float3> head(468, qls::float3(0.0f, 0.0f, 40.0f));
    const struct {
        int right, left;
        float halfWidth, y, z;
    } pairs[] = {{234, 454, 70, -5, 45},
                 {127, 356, 66, -20, 42},
                 {93, 323, 68, 10, 40},
                 {132, 361, 60, 30, 35},
                 {33, 263, 35, -8, 12}};
    for (const auto& p : pairs) {
        head[std::size_t(p.right)] = qls::float3(-p.halfWidth, p.y, p.z);
        head[std::size_t(p.left)] = qls::float3(p.halfWidth, p.y, p.z);
    }
    head[1] = qls::float3(0.0f, 20.0f, -25.0f); // the nose tip
    const float c = std::cos(yaw), s = std::sin(yaw);
    for (qls::float3& p : head) {
        const float x = p.x, z = p.z - 40.0f;
        p = qls::float3(128.0f + (mirrored ? -1.0f : 1.0f) * (x * c - z * s), 120.0f + p.y,
                        40.0f + x * s + z * c);
    }
    return head;
}

TEST(MeshYaw, IsTheHeadsTurnAboutItsVerticalAxis) {
    for (const float degrees : {-50.0f, -20.0f, 0.0f, 10.0f, 35.0f}) {
        const float yaw = degrees * kPi / 180.0f;
        SCOPED_TRACE(degrees);
        // The nose moves the way the yaw says.
        EXPECT_GE((turnedHead(yaw, false)[1].x - 128.0f) * degrees, 0.0f);
        EXPECT_NEAR(meshYaw(turnedHead(yaw, false)), yaw, 1e-5f);
        // In a mirror the same turn goes the other way.
        EXPECT_NEAR(meshYaw(turnedHead(yaw, true)), -yaw, 1e-5f);
    }
}

TEST(MeshYaw, TooFewPointsGiveNone) {
    std::vector<qls::float3> head = turnedHead(0.4f, false);
    head.resize(467);
    EXPECT_EQ(meshYaw(head), 0.0f);
    EXPECT_EQ(meshYaw({}), 0.0f);
}
