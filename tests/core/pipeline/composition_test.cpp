// Framing geometry: the clamps, the face's framing, the pass's block, letterbox bars and the follower.
// Expected numbers are worked out by hand from the framing rules (noted beside each).
#include "core/pipeline/composition.h"
#include "qls_composition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace qlet::pipeline;

namespace {

constexpr int kW = 1920;
constexpr int kH = 1080;

// A face for the framing: eye outlines of four points around each centre, and a 36-point oval whose
// point 0 is `top` and point 18 is `chin` (the rest lie between, unused by the framing).
std::vector<std::vector<qls::float2>> face(qls::float2 leftEye, qls::float2 rightEye, qls::float2 top,
                                           qls::float2 chin, std::size_t ovalPoints = 36) {
    const auto eye = [](qls::float2 c) {
        return std::vector<qls::float2>{{c.x - 10, c.y}, {c.x, c.y - 4}, {c.x + 10, c.y}, {c.x, c.y + 4}};
    };
    std::vector<qls::float2> oval(ovalPoints);
    for (std::size_t i = 0; i < ovalPoints; ++i) {
        const float t = float(i) / 18.0f;
        oval[i] = top + (chin - top) * (t <= 1.0f ? t : 2.0f - t);
    }
    return {oval, eye(leftEye), eye(rightEye)};
}

// Where a source pixel lands in the finished frame, through the kernel's own mapping inverted.
qls::float2 shown(qls::float2 p, const CompositionView& v) { return compositionFramePoint(p, v, kW, kH); }

} // namespace

struct FitCase {
    const char* name;
    CompositionView in;
    CompositionView out;
};

class Fit : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fit, KeepsTheTurnedWindowInsideTheFrame) {
    const FitCase& c = GetParam();
    const CompositionView v = fitCompositionView(c.in, kW, kH);
    EXPECT_NEAR(v.angle, c.out.angle, 1e-6f);
    EXPECT_NEAR(v.zoom, c.out.zoom, 1e-5f);
    EXPECT_NEAR(v.center.x, c.out.center.x, 1e-5f);
    EXPECT_NEAR(v.center.y, c.out.center.y, 1e-5f);
}

// At angle 0.05 on 16:9: ex = cos + sin/a = 1.027904, ey = sin·a + cos = 1.087602, so the covering
// zoom is 1.087602 and the centre's range at that zoom is x in [0.472077, 0.527923], y fixed at 0.5.
INSTANTIATE_TEST_SUITE_P(
    Views, Fit,
    ::testing::Values(
        FitCase{"zoomOneCannotMove", {0, 1, {0.3f, 0.5f}}, {0, 1, {0.5f, 0.5f}}},
        FitCase{"turnClampedTo5Degrees", {0.2f, 1.5f, {0.5f, 0.5f}}, {0.08726647f, 1.5f, {0.5f, 0.5f}}},
        FitCase{"turnClampedBothWays", {-0.2f, 1.5f, {0.5f, 0.5f}}, {-0.08726647f, 1.5f, {0.5f, 0.5f}}},
        FitCase{"zoomAtMost1_5", {0, 3, {0.5f, 0.5f}}, {0, 1.5f, {0.5f, 0.5f}}},
        FitCase{"zoomAtLeastCovering", {0, 0.5f, {0.5f, 0.5f}}, {0, 1, {0.5f, 0.5f}}},
        FitCase{"centreToTheThirds", {0, 1.5f, {0.1f, 0.9f}}, {0, 1.5f, {1.0f / 3, 2.0f / 3}}},
        FitCase{"turnNeedsMoreZoom", {0.05f, 1, {0.0f, 1.0f}}, {0.05f, 1.0876021f, {0.4720768f, 0.5f}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ComposeView, PutsLevelEyesOnTheUpperThirdLine) {
    // Eyes at y 400, top of the face at 250, chin at 650: faceHeight 400, headroom 150 + 80 = 230.
    // Start zoom min(0.29333·1080/230, 0.42·1080/400) = 1.134; share 0.2815 < 1/3, so the centre is
    // 1080 / (6·1.134) = 158.73 px below the eyes: (0.5, 558.73/1080 = 0.517344).
    const auto outlines = face({900, 400}, {1020, 400}, {960, 250}, {960, 650});
    const auto view = composeView(outlines, kW, kH);
    ASSERT_TRUE(view);
    EXPECT_NEAR(view->angle, 0.0f, 1e-6f);
    EXPECT_NEAR(view->zoom, 1.134f, 1e-5f);
    EXPECT_NEAR(view->center.x, 0.5f, 1e-6f);
    EXPECT_NEAR(view->center.y, 0.5173439f, 1e-5f);
    const qls::float2 eyes = shown({960, 400}, *view);
    EXPECT_NEAR(eyes.x, kW / 2.0f, 0.05f);
    EXPECT_NEAR(eyes.y, kH / 3.0f, 0.05f);
}

TEST(ComposeView, LevelsTiltedEyesAndGrowsUntilTheWindowFits) {
    // Right eye 10 px lower over 120 px: angle atan2(10, 120) = 0.0831412. The covering zoom at that
    // angle is 1.144182 (above the face's 1.134), and the centre fits only from zoom 1.184182 on.
    const auto outlines = face({900, 400}, {1020, 410}, {960, 250}, {960, 650});
    const auto view = composeView(outlines, kW, kH);
    ASSERT_TRUE(view);
    EXPECT_NEAR(view->angle, 0.0831412f, 1e-6f);
    EXPECT_NEAR(view->zoom, 1.1841822f, 1e-4f);
    EXPECT_NEAR(view->center.x, 0.4934254f, 1e-4f);
    EXPECT_NEAR(view->center.y, 0.5152579f, 1e-4f);
    const qls::float2 eyes = shown({960, 405}, *view);
    EXPECT_NEAR(eyes.x, kW / 2.0f, 0.5f);
    EXPECT_NEAR(eyes.y, kH / 3.0f, 0.5f);
}

TEST(ComposeView, AFaceAtTheTopEdgeGetsTheLargestZoomAndTheHighestCentre) {
    // Eyes at y 150: the wanted centre stays above the window's reach until zoom 1.5, where the
    // centre is clamped to 1/3.
    const auto outlines = face({900, 150}, {1020, 150}, {960, 40}, {960, 400});
    const auto view = composeView(outlines, kW, kH);
    ASSERT_TRUE(view);
    EXPECT_NEAR(view->zoom, 1.5f, 1e-6f);
    EXPECT_NEAR(view->center.y, 1.0f / 3.0f, 1e-6f);
}

TEST(ComposeView, GivesNothingForFacesItCannotFrame) {
    EXPECT_FALSE(composeView(face({900, 400}, {1020, 400}, {960, 250}, {960, 650}, 35), kW, kH));
    auto noEye = face({900, 400}, {1020, 400}, {960, 250}, {960, 650});
    noEye[2].clear();
    EXPECT_FALSE(composeView(noEye, kW, kH));
    EXPECT_FALSE(composeView(face({900, 400}, {1020, 400}, {960, 250}, {960, 250}), kW, kH));
    EXPECT_FALSE(composeView(face({900, 400}, {1020, 400}, {960, 250}, {960, 650}), 0, kH));
}

TEST(CompositionUniforms, TheKernelsReadingAndTheFramePointAreInverse) {
    // The kernel reads source = centre + axisX·(u − ½) + axisY·(v − ½); compositionFramePoint must
    // undo it for any turn and zoom.
    const CompositionView views[] = {
        {0.0f, 1.5f, {0.4f, 0.6f}}, {0.07f, 1.2f, {0.48f, 0.52f}}, {-0.08f, 1.3f, {0.55f, 0.45f}}};
    for (const CompositionView& v : views) {
        const qls::CompositionUniforms u = compositionUniforms(v, kW, kH);
        EXPECT_EQ(u.bars.x, 0.0f);
        for (const qls::float2 p : {qls::float2(100, 900), qls::float2(960, 540), qls::float2(1500, 300)}) {
            const qls::float2 f = shown(p, v);
            const qls::float2 back = qls::compositionSource(qls::float2(f.x / kW, f.y / kH), u);
            EXPECT_NEAR(back.x * kW, p.x, 0.01f);
            EXPECT_NEAR(back.y * kH, p.y, 0.01f);
        }
    }
    // Zoom 1.5 about (0.4, 0.6): the window's centre is the frame's centre, and 100 px to its right
    // on the source is 150 px to the right in the finished frame.
    const CompositionView zoomed{0.0f, 1.5f, {0.4f, 0.6f}};
    const qls::float2 centre = shown({768, 648}, zoomed);
    EXPECT_NEAR(centre.x, 960.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 540.0f, 1e-3f);
    EXPECT_NEAR(shown({868, 648}, zoomed).x, 1110.0f, 1e-3f);
}

struct BarCase {
    int width;
    int height;
    double ratio;
    float share;
};

class Bars : public ::testing::TestWithParam<BarCase> {};

TEST_P(Bars, TakeTheHeightTheRatioLeavesOver) {
    const BarCase& c = GetParam();
    EXPECT_NEAR(cinemaBarShare(c.width, c.height, c.ratio), c.share, 1e-6f);
}

// (1 − a / ratio) / 2: 16:9 at 2.39 → 0.128080; 16:9 at 2.0 → 0.055556; a square at 16:9 → 0.21875.
INSTANTIATE_TEST_SUITE_P(Ratios, Bars,
                         ::testing::Values(BarCase{1920, 1080, 2.39, 0.1280800f},
                                           BarCase{1280, 720, 2.0, 0.0555556f},
                                           BarCase{1080, 1080, 16.0 / 9.0, 0.21875f},
                                           BarCase{1920, 1080, 16.0 / 9.0, 0.0f},
                                           BarCase{1920, 1080, 1.5, 0.0f}, BarCase{1920, 1080, 0.0, 0.0f},
                                           BarCase{0, 1080, 2.39, 0.0f}));

TEST(Follower, OneSpringStepMatchesTheDampedFormula) {
    // ω = 2/0.4 = 5, dt = 1/30: x = 1/6, k = 1/(1 + x + 0.48x² + 0.235x³) = 0.846674; for the zoom
    // change −0.2: temp = −1/30, new = 1.2 + (−0.2 − 1/30)·k = 1.002442.
    CompositionFollower follower;
    follower.aimAt({0.0f, 1.2f, {0.5f, 0.5f}});
    follower.advance(1.0f / 30.0f, 0.4f, kW, kH);
    EXPECT_NEAR(follower.current().zoom, 1.002442f, 1e-6f);
    EXPECT_NEAR(follower.current().center.x, 0.5f, 1e-6f);
}

TEST(Follower, SmallMovementsInsideTheDeadBandNeverMoveTheView) {
    CompositionFollower follower;
    const CompositionView start{0.0f, 1.2f, {0.5f, 0.5f}};
    follower.jumpTo(start);
    // Wobbles of 1.2 degrees, 0.06 of zoom and 0.04 of centre, for ten seconds at 30 frames a second.
    for (int i = 0; i < 300; ++i) {
        const float sign = (i / 15) % 2 ? 1.0f : -1.0f;
        follower.observe({sign * 0.0209f, 1.2f + sign * 0.06f, {0.5f + sign * 0.04f, 0.5f - sign * 0.04f}},
                         1.0f / 30.0f);
        follower.advance(1.0f / 30.0f, 1.2f, kW, kH);
    }
    EXPECT_FLOAT_EQ(follower.current().angle, start.angle);
    EXPECT_FLOAT_EQ(follower.current().zoom, start.zoom);
    EXPECT_FLOAT_EQ(follower.current().center.x, start.center.x);
    EXPECT_FLOAT_EQ(follower.current().center.y, start.center.y);
}

TEST(Follower, ALargerMoveIsFollowedAndSettles) {
    CompositionFollower follower;
    // At zoom 1.4 the centre may go down to 1/2.8 = 0.357 on either axis.
    follower.jumpTo({0.0f, 1.4f, {0.5f, 0.5f}});
    const CompositionView moved{0.0f, 1.4f, {0.4f, 0.45f}};
    for (int i = 0; i < 30 * 15; ++i) {
        follower.observe(moved, 1.0f / 30.0f);
        follower.advance(1.0f / 30.0f, 1.2f, kW, kH);
    }
    EXPECT_NEAR(follower.current().center.x, 0.4f, 0.01f);
    EXPECT_NEAR(follower.current().center.y, 0.45f, 0.01f);
}
