/*
 * Tests how skin masks are built and smoothed over time. maskEdgeShare turns zone exposures into
 * an edge width. softenSkinEdge ramps a 256x256 map's edges to the frame's proportions, and
 * fillOutlines rasterises polygons into a grid, then softens them with box passes.
 * composeSkinMasks combines the maps, face oval, hair, keep-out outlines and the face's earlier
 * axis into four bytes per cell, reusing the caller's out and fill buffers from call to call.
 * smoothSkinMaps and smoothPersonMask blend each new map with the history the caller passes in.
 */
#include "core/skin/skin_maps.h"
#include "core/skin/skin_masks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using qlet::skin::Outline;
using qlet::skin::SkinMaps;

namespace {

// The maps are 256x256 cells stored row-major, so kCells is 65536.
constexpr int kSize = 256;
constexpr std::size_t kCells = std::size_t(kSize) * kSize;

// Row-major index into a kSize-wide map, returned by reference so tests can write single cells.
float& at(std::vector<float>& map, int row, int column) {
    return map[std::size_t(row) * kSize + std::size_t(column)];
}

// A 36-point face oval: point 0 at the top, point 18 under the chin.
std::vector<qls::float2> oval(float cx, float cy, float rx, float ry) {
    std::vector<qls::float2> points;
    for (int k = 0; k < 36; ++k) {
        // Each point is 10 degrees on; x follows sin and y follows minus cos, so k = 0 lands at
        // (cx, cy - ry), k = 9 at (cx + rx, cy) and k = 18 at (cx, cy + ry) in y-down frame
        // coordinates.
        const float angle = 2.0f * 3.14159265f * float(k) / 36.0f;
        points.emplace_back(cx + rx * std::sin(angle), cy - ry * std::cos(angle));
    }
    return points;
}

// Output masks hold four bytes per cell; the tests read channels 0 and 2 as mask values and
// channel 3 as alpha.
std::uint8_t byteAt(const std::vector<std::uint8_t>& mask, int row, int column, int channel) {
    return mask[(std::size_t(row) * kSize + std::size_t(column)) * 4 + std::size_t(channel)];
}

// Only the skin map is sized; bodySkin and hair stay empty, and composeSkinMasks is called with
// them that way.
SkinMaps emptyMaps() {
    SkinMaps maps;
    maps.skin.assign(kCells, 0.0f);
    return maps;
}

} // namespace

struct EdgeShareCase {
    int skin, rest;
    float share;
};
class MaskEdgeShare : public ::testing::TestWithParam<EdgeShareCase> {};
// The cases fit 0.012 + 0.00068 x min(|skin - rest|, 100): a difference of 50 either way gives
// 0.046, and -200 is capped at 100, giving 0.08.
TEST_P(MaskEdgeShare, FollowsTheExposureDifferenceUpTo100) {
    EXPECT_FLOAT_EQ(qlet::skin::maskEdgeShare(GetParam().skin, GetParam().rest), GetParam().share);
}
INSTANTIATE_TEST_SUITE_P(Zones, MaskEdgeShare,
                         ::testing::Values(EdgeShareCase{0, 0, 0.012f}, EdgeShareCase{-100, 100, 0.08f},
                                           EdgeShareCase{30, -20, 0.046f}, EdgeShareCase{50, 0, 0.046f}));

TEST(SoftenSkinEdge, RampsAreAsWideAsTheEdgeShareOnEachAxis) {
    // 1920x1080 at 0.012: radius 2 cells along rows, 4 along columns; a box blurred twice is a
    // triangle, then smoothstep(0.1, 0.9).
    std::vector<float> vertical(kCells, 0.0f), horizontal(kCells, 0.0f);
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c) {
            at(vertical, r, c) = c < 128 ? 1.0f : 0.0f;
            at(horizontal, r, c) = r < 128 ? 1.0f : 0.0f;
        }
    qlet::skin::softenSkinEdge(vertical, kSize, 1920, 1080, 0.012f);
    qlet::skin::softenSkinEdge(horizontal, kSize, 1920, 1080, 0.012f);
    // The ramp is symmetric about the step, so the two cells beside the edge sum to 1 on both axes
    // (0.6836 + 0.3164, 0.6035 + 0.3965). The flat checks bound the ramp to columns 124..131 and
    // rows 120..135.
    EXPECT_FLOAT_EQ(at(vertical, 50, 123), 1.0f);
    EXPECT_NEAR(at(vertical, 50, 127), 0.68359375, 1e-5);
    EXPECT_NEAR(at(vertical, 50, 128), 0.31640625, 1e-5);
    EXPECT_FLOAT_EQ(at(vertical, 50, 132), 0.0f);
    EXPECT_NEAR(at(horizontal, 127, 50), 0.6034968707, 1e-5);
    EXPECT_NEAR(at(horizontal, 128, 50), 0.3965031293, 1e-5);
    EXPECT_FLOAT_EQ(at(horizontal, 119, 50), 1.0f);
    EXPECT_FLOAT_EQ(at(horizontal, 136, 50), 0.0f);
}

// Any map whose size is not kSize x kSize returns unchanged, without being resized.
TEST(SoftenSkinEdge, AMapOfAnotherSizeIsLeftAlone) {
    std::vector<float> map(100, 0.5f);
    qlet::skin::softenSkinEdge(map, kSize, 1920, 1080, 0.012f);
    EXPECT_EQ(map, std::vector<float>(100, 0.5f));
}

namespace {

// The square (4, 4)..(12, 12) filled into a 16x16 grid, columns at scale 1.
std::vector<float> squareFill(float scaleY, float softness) {
    // Frame coordinates with scaleX 1 and the given scaleY: at scaleY 2 the rows 4..12 become
    // 8..24, clipped to the 16-row grid.
    const std::vector<qls::float2> square{{4, 4}, {12, 4}, {12, 12}, {4, 12}};
    const Outline outline(square);
    std::vector<float> fill;
    qlet::skin::fillOutlines(std::span<const Outline>(&outline, 1), 16, 1.0f, scaleY, softness, fill);
    return fill;
}

} // namespace

TEST(FillOutlines, FillsInsideAndSoftensTheEdge) {
    // Cells 4..11 on both axes are inside; a box of 3 twice gives 1 2 3 2 1 / 9.
    const std::vector<float> fill = squareFill(1.0f, 0.1f);
    ASSERT_EQ(fill.size(), 256u);
    auto f = [&](int r, int c) { return fill[std::size_t(r) * 16 + std::size_t(c)]; };
    // The blur is separable, so the corner (4, 4) is the product of the per-axis edge values: 6/9
    // x 6/9 = 36/81. Two passes of radius 1 reach two cells, so column 1 stays 0.
    EXPECT_NEAR(f(8, 8), 1.0f, 1e-6);
    EXPECT_NEAR(f(8, 4), 6.0f / 9.0f, 1e-6);
    EXPECT_NEAR(f(8, 3), 3.0f / 9.0f, 1e-6);
    EXPECT_NEAR(f(8, 2), 1.0f / 9.0f, 1e-6);
    EXPECT_NEAR(f(8, 1), 0.0f, 1e-6);
    EXPECT_NEAR(f(4, 4), 36.0f / 81.0f, 1e-6);
}

namespace {

// One box pass of radius r over a 16x16 grid, each value the plain mean of its window with positions
// outside the grid taken from the nearest edge.
std::vector<double> meanPass(const std::vector<double>& grid, int radius, bool rows) {
    // rows true slides the window along a row, changing the column; clamping repeats the edge
    // value, and the sum is still divided by the full 2r + 1.
    std::vector<double> out(grid.size());
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) {
            double sum = 0;
            for (int d = -radius; d <= radius; ++d) {
                const int rr = rows ? r : std::clamp(r + d, 0, 15);
                const int cc = rows ? std::clamp(c + d, 0, 15) : c;
                sum += grid[std::size_t(rr) * 16 + std::size_t(cc)];
            }
            out[std::size_t(r) * 16 + std::size_t(c)] = sum / double(2 * radius + 1);
        }
    return out;
}

} // namespace

TEST(FillOutlines, TheSofteningIsTwoClampedBoxMeansPerAxisEvenWiderThanTheGrid) {
    // Rows scaled twice as much as columns: the square covers rows 8..15 and columns 4..11, and
    // softness 15 gives radius 11 along rows and 21 (wider than the grid) along columns.
    const std::vector<float> fill = squareFill(2.0f, 15.0f);
    ASSERT_EQ(fill.size(), 256u);
    std::vector<double> expected(256, 0.0);
    for (int r = 8; r < 16; ++r)
        for (int c = 4; c < 12; ++c)
            expected[std::size_t(r) * 16 + std::size_t(c)] = 1.0;
    // Each round is a row pass of radius 11, then a column pass of radius 21, done twice to match
    // the two box means per axis.
    for (int pass = 0; pass < 2; ++pass)
        expected = meanPass(meanPass(expected, 11, true), 21, false);
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_NEAR(fill[i], expected[i], 1e-5) << "cell " << i;
}

TEST(ComposeSkinMasks, WithoutFaceTheMaskIsTheMapsAndAlphaIsFull) {
    SkinMaps maps = emptyMaps();
    maps.bodySkin.assign(kCells, 0.0f);
    at(maps.skin, 10, 20) = 0.5f;
    at(maps.bodySkin, 10, 21) = 1.0f;
    std::vector<std::uint8_t> out;
    std::vector<float> fill;
    qlet::skin::composeSkinMasks(maps, 1280, 720, nullptr, std::nullopt, 0.012f, out, fill, {});
    ASSERT_EQ(out.size(), kCells * 4);
    // Skin 0.5 becomes byte 128 (127.5 rounded) in channels 0 and 1. The body-skin cell shows up
    // only in channel 2, leaving channel 0 at 0.
    EXPECT_EQ(byteAt(out, 10, 20, 0), 128);
    EXPECT_EQ(byteAt(out, 10, 20, 1), 128);
    EXPECT_EQ(byteAt(out, 10, 21, 0), 0);
    EXPECT_EQ(byteAt(out, 10, 21, 2), 255);
    for (std::size_t i = 3; i < out.size(); i += 4)
        ASSERT_EQ(out[i], 255);
}

TEST(ComposeSkinMasks, TheFaceOutlineCountsAsSkinUnlessHairCoversIt) {
    // Frame 512x512: two frame pixels per cell. Face centred at (256, 256), cells 128.
    const auto face = oval(256, 256, 60, 80);
    std::vector<std::uint8_t> out;
    std::vector<float> fill;
    SkinMaps maps = emptyMaps();
    qlet::skin::composeSkinMasks(maps, 512, 512, &face, std::nullopt, 0.012f, out, fill, {});
    EXPECT_EQ(byteAt(out, 128, 128, 0), 255);
    EXPECT_EQ(byteAt(out, 128, 200, 0), 0);
    EXPECT_EQ(byteAt(out, 20, 128, 0), 0);

    // Hair at 1 everywhere removes the oval fill from the centre cell, even though out and fill
    // hold the previous call's result.
    maps.hair.assign(kCells, 1.0f);
    qlet::skin::composeSkinMasks(maps, 512, 512, &face, std::nullopt, 0.012f, out, fill, {});
    EXPECT_EQ(byteAt(out, 128, 128, 0), 0);

    // 35 points: no fill.
    const std::vector<qls::float2> short35(face.begin(), face.end() - 1);
    maps.hair.clear();
    qlet::skin::composeSkinMasks(maps, 512, 512, &short35, std::nullopt, 0.012f, out, fill, {});
    EXPECT_EQ(byteAt(out, 128, 128, 0), 0);
}

TEST(ComposeSkinMasks, KeepOutOutlinesClearAlphaInside) {
    // At two pixels per cell the rectangle covers columns 100..150 and rows 150..170, so cell
    // (160, 125) is inside and cell (40, 40) is outside.
    const std::vector<qls::float2> lips{{200, 300}, {300, 300}, {300, 340}, {200, 340}};
    const Outline keep(lips);
    std::vector<std::uint8_t> out;
    std::vector<float> fill;
    qlet::skin::composeSkinMasks(emptyMaps(), 512, 512, nullptr, std::nullopt, 0.012f, out, fill,
                                 std::span<const Outline>(&keep, 1));
    EXPECT_EQ(byteAt(out, 160, 125, 3), 0);
    EXPECT_EQ(byteAt(out, 40, 40, 3), 255);

    // The next mask without keep-out outlines clears nothing.
    qlet::skin::composeSkinMasks(emptyMaps(), 512, 512, nullptr, std::nullopt, 0.012f, out, fill, {});
    EXPECT_EQ(byteAt(out, 160, 125, 3), 255);
}

namespace {

// Maps whose skin is a disc around cell (row, column) and whose hair covers everything, so the face
// fill adds nothing and only where the maps are read matters.
SkinMaps discMaps(int row, int column) {
    // The disc has a radius of 30 cells; hair at 1 blanks the oval fill, so channel 0 can only
    // come from the skin map.
    SkinMaps maps = emptyMaps();
    maps.hair.assign(kCells, 1.0f);
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
            if ((r - row) * (r - row) + (c - column) * (c - column) < 30 * 30) at(maps.skin, r, c) = 1.0f;
    return maps;
}

} // namespace

struct AlignCase {
    const char* name;
    float dx;     // where the face was at the maps' time, relative to now (frame pixels)
    float scale;  // its axis length then, relative to now
    bool follows; // the mask follows the face
};
class MotionAlignment : public ::testing::TestWithParam<AlignCase> {};
TEST_P(MotionAlignment, ReadsTheMapsWhereTheFaceWasAtTheirTime) {
    // Frame 256x256 (one pixel per cell). The face is now at (160, 128); at the maps' time it was dx
    // away, where the disc is.
    const AlignCase& c = GetParam();
    // One pixel per cell, so the disc is centred on column oldX. For dx -50 it spans columns
    // 80..140, and reading cell (128, 160) unshifted would give 0. A 255 there shows the read was
    // moved back to the old face.
    const float oldX = 160.0f + c.dx;
    const SkinMaps maps = discMaps(128, int(oldX));
    const auto face = oval(160, 128, 30, 40);
    // The current oval runs from y 88 to 168, 80 pixels; this axis is scale times that long at
    // oldX. The cases show 1.3 still followed but 1.45, 0.65 and a 125-pixel move rejected.
    const qlet::skin::FaceAxis then{{oldX, 128 - 40 * c.scale}, {oldX, 128 + 40 * c.scale}};
    std::vector<std::uint8_t> out;
    std::vector<float> fill;
    qlet::skin::composeSkinMasks(maps, 256, 256, &face, then, 0.012f, out, fill, {});
    if (c.follows) {
        EXPECT_EQ(byteAt(out, 128, 160, 0), 255);
    } else {
        EXPECT_EQ(byteAt(out, 128, 160, 0), 0);
    }
}
INSTANTIATE_TEST_SUITE_P(Axes, MotionAlignment,
                         ::testing::Values(AlignCase{"moved", -50, 1.0f, true},
                                           AlignCase{"grown", -50, 1.3f, true},
                                           AlignCase{"tooLong", -50, 1.45f, false},
                                           AlignCase{"tooShort", -50, 0.65f, false},
                                           AlignCase{"tooFar", -125, 1.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SkinMapSmoothing, FirstMapIsTakenWholeThenHalfwayAndMissingMapsFade) {
    qlet::skin::MapHistory history;
    std::vector<float> skin(kCells, 0.8f), body(kCells, 0.6f), hair(kCells, 0.4f);
    // The first call copies each map as given; the pointers it returns are read again after later
    // calls.
    auto first = qlet::skin::smoothSkinMaps(history, skin, &body, &hair);
    EXPECT_FLOAT_EQ(first->skin[5], 0.8f);
    EXPECT_FLOAT_EQ(first->bodySkin[5], 0.6f);
    EXPECT_FLOAT_EQ(first->hair[5], 0.4f);

    std::vector<float> skin2(kCells, 0.0f), bodyUp(kCells, 1.0f);
    auto second = qlet::skin::smoothSkinMaps(history, skin2, &bodyUp, nullptr);
    // The numbers trace the blending rules. Skin goes halfway, 0.8 to 0.4. A rising body map moves
    // 35% of the way, 0.6 to 0.74. A missing hair map halves, 0.4 to 0.2.
    EXPECT_FLOAT_EQ(second->skin[5], 0.4f);
    EXPECT_FLOAT_EQ(second->bodySkin[5], 0.6f + 0.4f * 0.35f);
    EXPECT_FLOAT_EQ(second->hair[5], 0.2f);
    EXPECT_FLOAT_EQ(first->skin[5], 0.8f); // published maps never change

    std::vector<float> bodyDown(kCells, 0.0f);
    auto third = qlet::skin::smoothSkinMaps(history, skin2, &bodyDown, nullptr);
    // A falling body map keeps 75% (0.74 x 0.75), and a missing body map is also scaled by 0.75;
    // hair goes on halving to 0.05.
    EXPECT_FLOAT_EQ(third->bodySkin[5], 0.74f * 0.75f);
    auto fourth = qlet::skin::smoothSkinMaps(history, skin2, nullptr, nullptr);
    EXPECT_FLOAT_EQ(fourth->bodySkin[5], 0.74f * 0.75f * 0.75f);
    EXPECT_FLOAT_EQ(fourth->hair[5], 0.05f);
}

TEST(SkinMapSmoothing, WithoutAnyMapTheFirstUploadStartsBodyAndHairAtZero) {
    qlet::skin::MapHistory history;
    std::vector<float> skin(kCells, 1.0f);
    auto maps = qlet::skin::smoothSkinMaps(history, skin, nullptr, nullptr);
    // With no history and no body or hair map, both start filled with zeros instead of staying
    // empty.
    EXPECT_FLOAT_EQ(maps->bodySkin[0], 0.0f);
    EXPECT_FLOAT_EQ(maps->hair[0], 0.0f);
}

TEST(PersonMask, StandsInForTheSkinMapAndTheMaskBytesFollowIt) {
    // A 128x64 person mask, the person in columns 32..95 and rows 16..63: at 256x256 the cells of
    // columns 64..191 and rows 64..255.
    std::vector<std::uint8_t> mask(128 * 64, 0);
    // The mask is scaled 2x across and 4x down to 256x256, so columns 32..95 become 64..191 and
    // rows 16..63 become 64..255, which the edge cells below check.
    for (int r = 16; r < 64; ++r)
        for (int c = 32; c < 96; ++c)
            mask[std::size_t(r) * 128 + std::size_t(c)] = 255;
    const std::vector<float> map = qlet::skin::personMaskAsSkinMap(mask, 128, 64);
    EXPECT_FLOAT_EQ(map[std::size_t(64) * kSize + 64], 1.0f);
    EXPECT_FLOAT_EQ(map[std::size_t(63) * kSize + 64], 0.0f);
    EXPECT_FLOAT_EQ(map[std::size_t(255) * kSize + 191], 1.0f);
    EXPECT_FLOAT_EQ(map[std::size_t(255) * kSize + 192], 0.0f);

    qlet::skin::MapHistory history;
    auto maps = qlet::skin::smoothSkinMaps(history, map, nullptr, nullptr);
    std::vector<std::uint8_t> out;
    std::vector<float> fill;
    qlet::skin::composeSkinMasks(*maps, 1280, 720, nullptr, std::nullopt, 0.012f, out, fill, {});
    // Inside the person the smoothed map fills channel 0 and leaves channel 2 at 0, since no body
    // map was given.
    EXPECT_EQ(byteAt(out, 100, 100, 0), 255);
    EXPECT_EQ(byteAt(out, 100, 100, 2), 0);
    EXPECT_EQ(byteAt(out, 30, 100, 0), 0);
    EXPECT_EQ(byteAt(out, 100, 30, 0), 0);
}

TEST(PersonMask, SmoothingMovesHalfwayAndRestartsOnANewSize) {
    std::vector<float> history;
    std::vector<std::uint8_t> mask(16, 200);
    // A first mask passes through as it is; the second moves halfway, 200 to 100. A mask of a
    // different size restarts the history, so 10 stays 10.
    qlet::skin::smoothPersonMask(history, mask);
    EXPECT_EQ(mask[0], 200);
    std::fill(mask.begin(), mask.end(), 0);
    qlet::skin::smoothPersonMask(history, mask);
    EXPECT_EQ(mask[0], 100);
    std::vector<std::uint8_t> other(8, 10);
    qlet::skin::smoothPersonMask(history, other);
    EXPECT_EQ(other[0], 10);
}
