#include "core/face/face_log.h"
#include "core/face/face_tracker.h"
#include "tests/support/comma_locale.h"

#include <gtest/gtest.h>

using namespace qlet::face;
using qls::float2;

namespace {

// A face of one point per pupil, the given size, at x.
Landmarks pupils(float x, float faceSize = 100.0f) {
    Landmarks face;
    face[Landmarks::leftPupil] = {float2(x, 50)};
    face[Landmarks::rightPupil] = {float2(x + 40, 50)};
    face.faceSize = faceSize;
    return face;
}

float pupilX(const FaceTracker& tracker, double time) {
    const auto frame = tracker.at(time);
    EXPECT_TRUE(frame.has_value());
    return frame ? (*frame).landmarks[Landmarks::leftPupil][0].x : -1.0f;
}

} // namespace

// Golden values from the filter's formula with alpha(fc) = 1 / (1 + 1 / (2 pi fc dt)), worked out
// separately in double precision.
TEST(OneEuroFilter, FollowsItsFormula) {
    OneEuroFilter plain{1.0f, 0.0f, 1.0f};
    EXPECT_FLOAT_EQ(plain.filter(0.0f, 0.1f, 1.0f), 0.0f);
    EXPECT_NEAR(plain.filter(1.0f, 0.1f, 1.0f), 0.3858696f, 1e-6);
    EXPECT_NEAR(plain.velocity, 3.858696f, 1e-5);

    OneEuroFilter fast{1.0f, 2.0f, 1.0f};
    fast.filter(0.0f, 0.1f, 0.5f);
    EXPECT_NEAR(fast.filter(1.0f, 0.1f, 0.5f), 0.7532575f, 1e-6); // cut-off 1 + 2 × 3.8587 × 0.5
    EXPECT_NEAR(fast.filter(1.0f, 0.05f, 0.5f), 0.9053621f, 1e-6);
    EXPECT_NEAR(fast.velocity, 4.115958f, 1e-5);
}

TEST(OneEuroFilter, RestartsOnAZeroStep) {
    OneEuroFilter filter{1.0f, 0.0f, 1.0f};
    filter.filter(0.0f, 0.1f, 1.0f);
    filter.filter(5.0f, 0.1f, 1.0f);
    EXPECT_FLOAT_EQ(filter.filter(7.0f, 0.0f, 1.0f), 7.0f);
    EXPECT_FLOAT_EQ(filter.velocity, 0.0f);
}

TEST(FaceTracker, FadesInOverAFifteenthOfASecondTimesTwo) {
    FaceTracker tracker;
    EXPECT_FALSE(tracker.at(0.0).has_value());
    const double times[] = {0.0, 0.05, 0.10};
    const float expected[] = {0.0f, 1.0f / 3.0f, 2.0f / 3.0f};
    for (int i = 0; i < 3; ++i) {
        tracker.update(pupils(10), times[i]);
        EXPECT_NEAR(tracker.at(times[i])->visibility, expected[i], 1e-5);
    }
    EXPECT_FLOAT_EQ(tracker.visibilityAt(0.15), 1.0f);
    EXPECT_FLOAT_EQ(tracker.visibilityAt(0.4), 1.0f);
}

TEST(FaceTracker, HoldsALostFaceThenFadesItOut) {
    FaceTracker tracker;
    tracker.update(pupils(10), 0.0);
    tracker.update(pupils(10), 0.05); // visibility 1/3 ... 2/3 at 0.1
    tracker.update(std::nullopt, 0.1);
    EXPECT_NEAR(tracker.visibilityAt(0.1), 2.0f / 3.0f, 1e-5);
    EXPECT_NEAR(tracker.visibilityAt(0.39), 2.0f / 3.0f, 1e-5);
    EXPECT_NEAR(tracker.visibilityAt(0.45), 2.0f / 3.0f - 0.05f / 0.15f, 1e-5);
    // 0 at 0.1 + 0.3 + 0.15 × 2/3 = 0.5.
    EXPECT_NEAR(tracker.visibilityAt(0.4999), 0.0f, 1e-3);
    ASSERT_TRUE(tracker.at(0.49).has_value());
    EXPECT_FALSE(tracker.at(0.5001).has_value());
    // A second no-face update does not move the moment the face was lost.
    tracker.update(std::nullopt, 0.3);
    EXPECT_NEAR(tracker.visibilityAt(0.39), 2.0f / 3.0f, 1e-5);
}

TEST(FaceTracker, LandmarksWithoutSizeCountAsNoFace) {
    FaceTracker tracker;
    tracker.update(pupils(10), 0.0);
    tracker.update(pupils(10), 0.2);
    tracker.update(pupils(10, 0.0f), 0.3);
    EXPECT_FLOAT_EQ(tracker.visibilityAt(0.6), 1.0f);
    EXPECT_FLOAT_EQ(tracker.visibilityAt(0.75), 0.0f);
}

TEST(FaceTracker, FirstUpdateGivesTheRawPointsUnseen) {
    FaceTracker tracker;
    tracker.update(pupils(10), 0.0);
    tracker.update(pupils(30), 0.1);
    tracker = FaceTracker(); // what reset does
    tracker.update(pupils(55.5f), 1.0);
    const auto frame = tracker.at(1.0);
    ASSERT_TRUE(frame.has_value());
    EXPECT_FLOAT_EQ(frame->landmarks[Landmarks::leftPupil][0].x, 55.5f);
    EXPECT_FLOAT_EQ(frame->landmarks[Landmarks::rightPupil][0].x, 95.5f);
    EXPECT_FLOAT_EQ(frame->landmarks.faceSize, 100.0f);
    EXPECT_FLOAT_EQ(frame->visibility, 0.0f);
}

TEST(FaceTracker, FaceBackNearWhereItWasLostKeepsItsFilters) {
    FaceTracker tracker;
    tracker.update(pupils(0), 0.0);
    tracker.update(pupils(0), 0.5);
    tracker.update(std::nullopt, 0.6); // visibility 1, held until 0.9
    // Back at 0.1 face sizes: the filters smooth the step.
    tracker.update(pupils(10), 0.7);
    EXPECT_LT(pupilX(tracker, 0.7), 10.0f);
    EXPECT_GT(pupilX(tracker, 0.7), 0.0f);
    EXPECT_FLOAT_EQ(tracker.at(0.7)->visibility, 1.0f);
}

TEST(FaceTracker, FaceBackFarFromWhereItWasLostRestartsFromTheCurrentVisibility) {
    FaceTracker tracker;
    tracker.update(pupils(0), 0.0);
    tracker.update(pupils(0), 0.5);
    tracker.update(std::nullopt, 0.6);
    // At 0.975 the fade-out is half way: visibility 0.5.
    tracker.update(pupils(30), 0.975);
    EXPECT_FLOAT_EQ(pupilX(tracker, 0.975), 30.0f); // filters restarted on the new points
    EXPECT_NEAR(tracker.at(0.975)->visibility, 0.5f, 1e-4);
    EXPECT_NEAR(tracker.at(0.975 + 0.075)->visibility, 1.0f, 1e-4);
}

TEST(FaceTracker, FaceBackAfterFadingOutStartsFromZero) {
    FaceTracker tracker;
    tracker.update(pupils(0), 0.0);
    tracker.update(pupils(0), 0.5);
    tracker.update(std::nullopt, 0.6);
    tracker.update(pupils(1), 2.0);
    EXPECT_FLOAT_EQ(pupilX(tracker, 2.0), 1.0f);
    EXPECT_FLOAT_EQ(tracker.at(2.0)->visibility, 0.0f);
}

struct PredictionCase {
    float step;      // pixels moved between the two updates 0.1 s apart
    float filtered;  // the filtered x at the second update
    float predicted; // 0.05 s later
};

class FacePrediction : public ::testing::TestWithParam<PredictionCase> {};

// Face size 100; one pupil moving along x. Velocity after the second update: alpha(1 Hz) × step / 0.1.
TEST_P(FacePrediction, MovesOnlyFastPointsAhead) {
    const PredictionCase& c = GetParam();
    FaceTracker tracker;
    tracker.update(pupils(0), 0.0);
    tracker.update(pupils(c.step), 0.1);
    EXPECT_NEAR(pupilX(tracker, 0.1), c.filtered, 1e-4);
    EXPECT_NEAR(pupilX(tracker, 0.15), c.predicted, 1e-3);
    // The prediction reaches at most 0.1 s ahead.
    EXPECT_NEAR(pupilX(tracker, 0.5), pupilX(tracker, 0.2), 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Speeds, FacePrediction,
                         ::testing::Values(
                             // 0.0077 face sizes per second: not predicted.
                             PredictionCase{0.2f, 0.09024725f, 0.09024725f},
                             // 0.15 face sizes per second: half way up the smooth step, weight 0.5.
                             PredictionCase{3.887324f, 3.167213f, 3.542213f},
                             // 0.39 face sizes per second: the full velocity over 0.05 s.
                             PredictionCase{10.0f, 9.117097f, 11.046445f}));

TEST(FaceTracker, ChangingAnOutlinesSizeRebuildsOnlyItsFilters) {
    FaceTracker tracker;
    tracker.update(pupils(0), 0.0);
    Landmarks next = pupils(10);
    next[Landmarks::rightPupil] = {float2(10, 50), float2(20, 50)};
    tracker.update(next, 0.1);
    const auto frame = tracker.at(0.1);
    ASSERT_TRUE(frame.has_value());
    EXPECT_NEAR(frame->landmarks[Landmarks::leftPupil][0].x, 9.117097f, 1e-4); // still smoothed
    ASSERT_EQ(frame->landmarks[Landmarks::rightPupil].size(), 2u);
    EXPECT_FLOAT_EQ(frame->landmarks[Landmarks::rightPupil][0].x, 10.0f); // new filters: raw
    EXPECT_FLOAT_EQ(frame->landmarks[Landmarks::rightPupil][1].x, 20.0f);
}

TEST(FaceTracker, StepsMeasureTheRawAndFilteredMotion) {
    FaceTracker tracker;
    tracker.update(pupils(0), 0.0);
    tracker.update(pupils(3), 0.1);
    EXPECT_FLOAT_EQ(tracker.rawStep(), 3.0f / 30.0f);
    EXPECT_GT(tracker.filteredStep(), 0.0f);
    EXPECT_LT(tracker.filteredStep(), tracker.rawStep());
    EXPECT_FLOAT_EQ(tracker.meshRawStep(), 0.0f); // pupils are face points, not mesh points
}

TEST(FaceSkinRegions, JawAndBrowsMakeTheAreaAndFeaturesTheHoles) {
    Landmarks face;
    for (int i = 0; i < 36; ++i)
        face[Landmarks::faceOval].emplace_back(float(i), 0);
    face[Landmarks::leftBrowTop] = {{100, 1}, {101, 1}};
    face[Landmarks::leftBrowBottom] = {{102, 1}};
    face[Landmarks::rightBrowTop] = {{103, 1}};
    face[Landmarks::rightBrowBottom] = {{104, 1}};
    face[Landmarks::leftEye] = {{200, 2}};
    face[Landmarks::rightEye] = {{201, 2}};
    face[Landmarks::outerLips] = {{300, 3}, {301, 3}};
    const FaceSkinRegions regions = faceSkinRegions(face);
    std::vector<float> area;
    for (float2 p : regions.area)
        area.push_back(p.x);
    std::vector<float> expected;
    for (int i = 8; i <= 28; ++i)
        expected.push_back(float(i));
    for (float x : {100, 101, 102, 103, 104})
        expected.push_back(x);
    EXPECT_EQ(area, expected);
    ASSERT_EQ(regions.holes.size(), 5u);
    EXPECT_EQ(regions.holes[0][0].x, 200);
    EXPECT_EQ(regions.holes[1][0].x, 201);
    EXPECT_EQ(regions.holes[2].size(), 3u);
    EXPECT_EQ(regions.holes[3].size(), 2u);
    EXPECT_EQ(regions.holes[4].size(), 2u);

    face[Landmarks::faceOval].pop_back();
    const FaceSkinRegions none = faceSkinRegions(face);
    EXPECT_TRUE(none.area.empty());
    EXPECT_TRUE(none.holes.empty());
}

TEST(CropOffFace, MoreThanHalfTheBoxWidthAway) {
    const MeshCrop crop{{100, 100}, 300, 0};
    EXPECT_FALSE(cropOffFace(crop, {130, 140}, 100)); // 50 away: exactly half
    EXPECT_TRUE(cropOffFace(crop, {130, 141}, 100));
    EXPECT_FALSE(cropOffFace(crop, {100, 100}, 0));
}

TEST(FaceLog, RowsFollowTheHeadersColumns) {
    FaceLogRow row;
    row.time = 12.345678;
    row.visionRan = true;
    row.cropFromVision = true;
    row.meshFound = true;
    row.meshScore = 0.87654;
    row.cropSide = 299.6;
    row.milliseconds = 12.34;
    EXPECT_EQ(faceLogLine(row), "12.3457,1,0,1,1,0.877,300,12.3,0.0,0\n");
    EXPECT_EQ(faceLogLine(FaceLogRow{}), "0.0000,0,0,0,0,-1.000,0,0.0,0.0,0\n");
    EXPECT_EQ(
        std::string(kFaceLogHeader),
        "time,vision_ran,vision_face,crop_from_vision,mesh_found,mesh_score,crop_side,ms,vision_check_ms,"
        "vision_reset\n");
}

TEST(FaceLog, ADecimalCommaLocaleKeepsThePoints) {
    tavrilo::test::CommaLocale locale;
    if (!locale.active()) GTEST_SKIP() << "no decimal-comma locale is installed";
    FaceLogRow row;
    row.time = 2.5;
    row.meshScore = 0.25;
    row.milliseconds = 7.5;
    EXPECT_EQ(faceLogLine(row), "2.5000,0,0,0,0,0.250,0,7.5,0.0,0\n");
}

// Face size 100. A move the filters can follow keeps the run; a face landing three face sizes from
// its prediction (a cut) starts a new run on the new points, with no speed carried over from the jump,
// so nothing is predicted past it, while the face stays visible.
TEST(FaceTracker, AJumpStartsANewRunInsteadOfCarryingOnAsSpeed) {
    const struct {
        float to;
        bool newRun;
    } cases[] = {{40.0f, false}, {300.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        FaceTracker tracker;
        tracker.update(pupils(0), 0.0);
        tracker.update(pupils(0), 0.1);
        tracker.update(pupils(c.to), 0.2);
        const auto frame = tracker.at(0.2);
        ASSERT_TRUE(frame.has_value());
        EXPECT_FLOAT_EQ(frame->visibility, 1.0f);
        EXPECT_DOUBLE_EQ(frame->runStart, c.newRun ? 0.2 : 0.0);
        if (c.newRun) {
            EXPECT_FLOAT_EQ(pupilX(tracker, 0.2), c.to);
            EXPECT_FLOAT_EQ(pupilX(tracker, 0.25), c.to);
        } else {
            EXPECT_LT(pupilX(tracker, 0.2), c.to);
        }
    }
}

// Face size 100, moving 45 pixels per 0.1 s: after ten updates the filters predict about 45 pixels
// ahead. A step of 70 pixels then lands some 25 pixels from the prediction, though 70 from the last
// filtered place: a faster move, not a jump.
TEST(FaceTracker, AFastSteadyMoveIsMeasuredFromItsPredictionNotTakenForAJump) {
    FaceTracker tracker;
    for (int n = 0; n <= 10; ++n)
        tracker.update(pupils(45.0f * float(n)), 0.1 * n);
    tracker.update(pupils(450.0f + 70.0f), 1.1);
    const auto frame = tracker.at(1.1);
    ASSERT_TRUE(frame.has_value());
    EXPECT_DOUBLE_EQ(frame->runStart, 0.0);
}

// One pupil pair at 10 pixels per 0.1 s: its filtered speed is alpha(1 Hz, 0.1 s) × 100 = 38.58696
// pixels per second, 0.3858696 face sizes. The prediction covers 0.1 s past the newest landmarks; the
// rest of the time the face may have moved by that speed unseen.
TEST(FaceTracker, FramesSayHowOldAndHowFarFromTheirLandmarksThePointsAre) {
    FaceTracker tracker;
    tracker.update(pupils(0), 0.0);
    tracker.update(pupils(10), 0.1);
    const struct {
        double time;
        float unsupported;
    } cases[] = {{0.1, 0.0f}, {0.2, 0.0f}, {0.3, 0.03858696f}, {0.6, 0.1543478f}};
    for (const auto& c : cases) {
        const auto frame = tracker.at(c.time);
        ASSERT_TRUE(frame.has_value());
        EXPECT_DOUBLE_EQ(frame->meshTime, 0.1) << c.time;
        EXPECT_FALSE(frame->held) << c.time;
        EXPECT_NEAR(frame->unsupportedMotion, c.unsupported, 1e-5) << c.time;
    }
    // Held points are not predicted: all 0.15 s since the newest landmarks are unsupported.
    tracker.update(std::nullopt, 0.2);
    const auto held = tracker.at(0.25);
    ASSERT_TRUE(held.has_value());
    EXPECT_TRUE(held->held);
    EXPECT_DOUBLE_EQ(held->meshTime, 0.1);
    EXPECT_NEAR(held->unsupportedMotion, 0.3858696f * 0.15f, 1e-5);
}
