// Depth of field on the CPU side: the focus tracker, the parameter block and the shared functions.
// Expected values are worked out by hand from the formulas (see each case).
#include "core/pipeline/depth_of_field.h"

#include <gtest/gtest.h>

#include <cmath>

using qlet::pipeline::FaceBox;
using qlet::pipeline::FocusTracker;
using qlet::pipeline::Plane;

namespace {

// 20 × 20 values (row × 20 + column) / 400: far (rank 7) is 7/400, near (rank 391) 391/400.
Plane<float> rampMap(float offset = 0.0f) {
    Plane<float> map{20, 20, {}};
    for (int i = 0; i < 400; ++i)
        map.values.push_back(float(i) / 400.0f + offset);
    return map;
}

struct FocusCase {
    const char* name;
    std::optional<FaceBox> face;
    bool mask; // columns 15..19 are the person
    float focus;
};

class Focus : public ::testing::TestWithParam<FocusCase> {};

// Middle of the frame: cells 8..11 on each axis, sixteen values; the median (rank 7) is 191/400.
// Face box (0, 0, 0.5, 0.5): its middle half holds cells 2..7, 36 values; the median (rank 17) is
// 87/400. A face box too small for 16 cells with the mask: 100 cells of columns 15..19, median
// (rank 49) 199/400. Focus = (value − 7/400) / (384/400).
TEST_P(Focus, TakesTheMedianOfTheFirstRegionWithEnoughCells) {
    const FocusCase& c = GetParam();
    Plane<float> mask{20, 20, std::vector<float>(400, 0.0f)};
    for (int row = 0; row < 20; ++row)
        for (int column = 15; column < 20; ++column)
            mask.values[std::size_t(row * 20 + column)] = 1.0f;
    FocusTracker tracker;
    const FocusTracker::Result r = tracker.update(rampMap(), c.mask ? &mask : nullptr, c.face, 1.0);
    EXPECT_FLOAT_EQ(r.far, 7.0f / 400.0f);
    EXPECT_FLOAT_EQ(r.near, 391.0f / 400.0f);
    EXPECT_NEAR(r.focus, c.focus, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Regions, Focus,
                         ::testing::Values(FocusCase{"middle", std::nullopt, false, 184.0f / 384.0f},
                                           FocusCase{"person", std::nullopt, true, 192.0f / 384.0f},
                                           FocusCase{"face", FaceBox{0.0f, 0.0f, 0.5f, 0.5f}, true,
                                                     80.0f / 384.0f},
                                           FocusCase{"small_face_then_person",
                                                     FaceBox{0.5f, 0.5f, 0.1f, 0.1f}, true, 192.0f / 384.0f},
                                           FocusCase{"small_face_no_person", FaceBox{0.5f, 0.5f, 0.1f, 0.1f},
                                                     false, 184.0f / 384.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FocusTracker, SmoothsTheRangeOverEstimatesAndTheFocusOverTime) {
    FocusTracker tracker;
    EXPECT_FLOAT_EQ(tracker.update(Plane<float>{}, nullptr, std::nullopt, 0.0).focus, 0.5f); // nothing yet
    tracker.update(rampMap(), nullptr, std::nullopt, 1.0);
    // Everything 0.1 nearer 0.4 s later: far and near move a tenth of the way, the focus 1 − e⁻¹ of it.
    // far 0.0275, near 0.9875, focus 0.4775 + 0.1 (1 − e⁻¹) = 0.5407121 → (0.5407121 − 0.0275) / 0.96.
    FocusTracker::Result r = tracker.update(rampMap(0.1f), nullptr, std::nullopt, 1.4);
    EXPECT_NEAR(r.far, 0.0275f, 1e-6);
    EXPECT_NEAR(r.near, 0.9875f, 1e-6);
    EXPECT_NEAR(r.focus, 0.5345959f, 1e-5);
    // A time going backwards moves the focus not at all.
    r = tracker.update(rampMap(0.1f), nullptr, std::nullopt, 1.0);
    EXPECT_NEAR(r.focus, (0.5407121f - r.far) / (r.near - r.far), 1e-5);
    // After a reset the next samples are taken as they are.
    tracker.reset();
    r = tracker.update(rampMap(0.1f), nullptr, std::nullopt, 5.0);
    EXPECT_NEAR(r.far, 0.1175f, 1e-6);
    EXPECT_NEAR(r.focus, 184.0f / 384.0f, 1e-5);
}

TEST(FocusTracker, AFlatMapHasAnEmptyRange) {
    FocusTracker tracker;
    const FocusTracker::Result r =
        tracker.update(Plane<float>{6, 6, std::vector<float>(36, 0.4f)}, nullptr, std::nullopt, 0.0);
    EXPECT_FLOAT_EQ(r.far, 0.4f);
    EXPECT_NEAR(r.near, 0.4f + 1e-6f, 1e-7);
    EXPECT_FLOAT_EQ(r.focus, 0.0f);
    const qls::DofUniforms u = qlet::pipeline::makeDofUniforms(r, 60, 1920);
    EXPECT_FLOAT_EQ(qls::normalizedDisparity(u, 0.4f), 0.0f);
}

TEST(FocusTracker, AMapTooSmallForTheMiddleFocusesOnItsMedian) {
    FocusTracker tracker;
    // 2 × 2: no cell centre (0.25 or 0.75) lies in the middle fifth.
    const FocusTracker::Result r =
        tracker.update(Plane<float>{2, 2, {0.0f, 1.0f, 0.2f, 0.6f}}, nullptr, std::nullopt, 0.0);
    // Far rank 0, near rank 2 and the median rank 1 of (0, 0.2, 0.6, 1): 0.2 between 0 and 0.6.
    EXPECT_NEAR(r.focus, 0.2f / 0.6f, 1e-6);
}

struct WidthCase {
    int width;
    float maxRadius, personRadius;
    std::uint32_t erosion;
};

TEST(DofUniforms, RadiiScaleWithTheFrameWidth) {
    for (const WidthCase& c : {WidthCase{1920, 24.0f, 2.0f, 2}, WidthCase{1280, 16.0f, 1.3333334f, 1},
                               WidthCase{3840, 48.0f, 4.0f, 4}, WidthCase{320, 4.0f, 0.3333333f, 1}}) {
        const qls::DofUniforms u = qlet::pipeline::makeDofUniforms({0.1f, 0.9f, 0.7f}, 60, c.width);
        EXPECT_NEAR(u.maxRadius, c.maxRadius, 1e-5) << c.width;
        EXPECT_NEAR(u.personRadius, c.personRadius, 1e-5) << c.width;
        EXPECT_EQ(u.erosionRadius, c.erosion) << c.width;
        EXPECT_EQ(u.sampleCount, 48u);
        EXPECT_FLOAT_EQ(u.disparityFar, 0.1f);
        EXPECT_FLOAT_EQ(u.disparityNear, 0.9f);
        EXPECT_FLOAT_EQ(u.focus, 0.7f);
    }
    EXPECT_FLOAT_EQ(qlet::pipeline::makeDofUniforms({}, 150, 1920).aperture, 1.0f);
    EXPECT_FLOAT_EQ(qlet::pipeline::makeDofUniforms({}, -5, 1920).aperture, 0.0f);
    EXPECT_FLOAT_EQ(qlet::pipeline::makeDofUniforms({}, 35, 1920).aperture, 0.35f);
}

qls::DofUniforms halfOpen() {
    qls::DofUniforms u = qlet::pipeline::makeDofUniforms({0.0f, 1.0f, 0.5f}, 50, 1920);
    return u; // maxRadius 24, aperture 0.5, focus 0.5, margins 0.03 and 0.15, person radius 2
}

TEST(DofMath, CircleOfConfusion) {
    const qls::DofUniforms u = halfOpen();
    EXPECT_FLOAT_EQ(qls::circleOfConfusion(u, 0.52f), 0.0f); // inside the focus margin
    EXPECT_FLOAT_EQ(qls::circleOfConfusion(u, 0.475f), 0.0f);
    EXPECT_NEAR(qls::circleOfConfusion(u, 0.9f), 24.0f * 0.5f * 0.37f / 0.97f, 1e-4); // 4.5773
    qls::DofUniforms closed = u;
    closed.aperture = 0.0f;
    EXPECT_FLOAT_EQ(qls::circleOfConfusion(closed, 0.0f), 0.0f);
}

TEST(DofMath, ThePersonMaskProtectsOnlyPeopleNearTheFocus) {
    const qls::DofUniforms u = halfOpen();
    struct Case {
        float n, mask, expected;
    };
    for (const Case& c : {Case{0.5f, 1.0f, 2.0f},    // at the focus: at most the person radius
                          Case{0.7f, 1.0f, 5.0f},    // a hand 0.2 nearer: half the CoC
                          Case{0.1f, 1.0f, 10.0f},   // someone far behind: like the background
                          Case{0.5f, 0.0f, 10.0f},   // no person: untouched
                          Case{0.5f, 0.5f, 6.0f}}) { // half way into the mask edge: smoothstep 0.5
        EXPECT_NEAR(qls::personLimitedRadius(u, 10.0f, c.n, c.mask), c.expected, 1e-5)
            << c.n << " " << c.mask;
    }
}

TEST(DofMath, GuidedFilterFitsALinearRelation) {
    // Two guide samples: red 0 or 1, green and blue 0.5; CoC = 2 red + 1. Σ_rr = 0.25 + ε, the other
    // diagonal entries ε, cov(red, CoC) = 0.5: a_r = 0.5 / 0.251, b = 2 − 0.5 a_r.
    const qls::float4 gc(0.5f, 0.5f, 0.5f, 2.0f);
    const qls::float4 gxc(1.5f, 1.0f, 1.0f, 0.0f);
    const qls::float4 oa(0.5f, 0.25f, 0.25f, 0.25f);
    const qls::float4 ob(0.25f, 0.25f, 0.0f, 0.0f);
    const qls::float4 coef = qls::guidedCoefficients(gc, gxc, oa, ob, 0.001f);
    EXPECT_NEAR(coef.x, 1.9920319f, 1e-4);
    EXPECT_NEAR(coef.y, 0.0f, 1e-4);
    EXPECT_NEAR(coef.z, 0.0f, 1e-4);
    EXPECT_NEAR(coef.w, 1.0039841f, 1e-4);
}

TEST(DofMath, DiscWeights) {
    const qls::float2 first = qls::discSample(0, 4);
    EXPECT_NEAR(first.x, 0.35355339f, 1e-6);
    EXPECT_NEAR(first.y, 0.0f, 1e-6);
    const qls::float2 second = qls::discSample(1, 4); // angle 2.39996 rad, radius sqrt(1.5 / 4)
    EXPECT_NEAR(second.x, std::cos(2.39996323f) * 0.61237244f, 1e-6);
    EXPECT_NEAR(qls::discLevel(8.0f, 48), 1.0332668f, 1e-5);
    EXPECT_FLOAT_EQ(qls::discLevel(1.0f, 48), 0.0f);
    EXPECT_FLOAT_EQ(qls::discLevel(100.0f, 48), 2.0f);
    EXPECT_FLOAT_EQ(qls::blurCoverage(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(qls::blurCoverage(1.0f), 0.5f);
    EXPECT_FLOAT_EQ(qls::blurCoverage(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(qls::discReach(3.0f, 3.0f), 0.5f);
    EXPECT_FLOAT_EQ(qls::discReach(4.0f, 3.0f), 1.0f);
    EXPECT_FLOAT_EQ(qls::discReach(2.0f, 3.0f), 0.0f);
    const qls::DofUniforms u = halfOpen();
    const qls::float3 lamp = qls::boostHighlight(u, qls::float3(1.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(lamp.x, 4.0f); // luminance 1: gain 1 + 3
    const qls::float3 grey = qls::boostHighlight(u, qls::float3(0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(grey.y, 0.5f);
}

} // namespace
