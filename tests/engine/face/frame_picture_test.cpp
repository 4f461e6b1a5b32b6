#include "engine/face/frame_picture.h"

#include "face_test_support.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace qlet::face;
using namespace facetest;
using qls::float2;
using qls::float3;

namespace {

// Y code 100, Cb 128, Cr 178 in full range with the BT.709 weights, worked out from the matrix.
constexpr float kRed = 0.7009412f, kGreen = 0.3003678f, kBlue = 0.3921569f;

std::shared_ptr<tavrilo::platform::PixelBuffer> flatFrame(int width, int height) {
    auto buffer = makeFrame(width, height, [](int, int) { return Rgb{0, 0, 0}; });
    for (int y = 0; y < height; ++y)
        std::fill_n(buffer->planeData(0) + std::size_t(y) * buffer->bytesPerRow(0), width, 100);
    for (int y = 0; y < buffer->planeHeight(1); ++y) {
        std::uint8_t* row = buffer->planeData(1) + std::size_t(y) * buffer->bytesPerRow(1);
        for (int x = 0; x < buffer->planeWidth(1); ++x) {
            row[2 * x] = 128;
            row[2 * x + 1] = 178;
        }
    }
    return buffer;
}

// White in the top-left quadrant, black elsewhere.
std::shared_ptr<tavrilo::platform::PixelBuffer> quadrantFrame() {
    return makeFrame(64, 64, [](int x, int y) { return x < 32 && y < 32 ? Rgb{1, 1, 1} : Rgb{0, 0, 0}; });
}

} // namespace

TEST(FramePicture, DecodesYCbCrWithTheFramesMatrix) {
    auto buffer = flatFrame(8, 6);
    const FramePicture picture(*buffer, fullRange709());
    ASSERT_TRUE(picture.valid());
    const float3 c = picture.rgb(4.0f, 3.0f);
    EXPECT_NEAR(c.x, kRed, 1e-5);
    EXPECT_NEAR(c.y, kGreen, 1e-5);
    EXPECT_NEAR(c.z, kBlue, 1e-5);
}

TEST(FramePicture, OutsideTheFrameIsBlack) {
    auto buffer = flatFrame(8, 6);
    const FramePicture picture(*buffer, fullRange709());
    // On the left edge half the bilinear weight falls outside.
    EXPECT_NEAR(picture.rgb(0.0f, 3.0f).x, 0.5f * kRed, 1e-5);
    EXPECT_NEAR(picture.rgb(0.5f, 3.0f).x, kRed, 1e-5);
    EXPECT_EQ(picture.rgb(-5.0f, 3.0f).x, 0.0f);
    EXPECT_EQ(picture.rgb(4.0f, 100.0f).y, 0.0f);
}

TEST(FramePicture, OnlyYCbCrFramesAreRead) {
    auto made = tavrilo::platform::PixelBuffer::make(tavrilo::platform::kPixelFormatBGRA, 4, 4);
    ASSERT_TRUE(made);
    EXPECT_FALSE(FramePicture(*made.buffer, fullRange709()).valid());
}

struct RegionCase {
    const char* name;
    float angle;
    bool mirror;
    int whiteU, whiteV; // the input quadrant (0 or 1 per axis) that shows the white corner
};

class RenderRegion : public ::testing::TestWithParam<RegionCase> {};

TEST_P(RenderRegion, ShowsTheRegionTurnedAndMirrored) {
    const RegionCase& c = GetParam();
    auto buffer = quadrantFrame();
    const FramePicture picture(*buffer, fullRange709());
    std::vector<float> input(16 * 16 * 3);
    renderRegion(picture, MeshCrop{{32, 32}, 64, c.angle}, 16, -1.0f, 1.0f, c.mirror, input);
    for (int v = 0; v < 16; v += 15) {
        for (int u = 0; u < 16; u += 15) {
            const bool white = (u / 15) == c.whiteU && (v / 15) == c.whiteV;
            const float value = input[(std::size_t(v) * 16 + std::size_t(u)) * 3 + 1];
            EXPECT_NEAR(value, white ? 1.0f : -1.0f, 1e-2) << "input pixel " << u << ", " << v;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Turns, RenderRegion,
    ::testing::Values(RegionCase{"Straight", 0.0f, false, 0, 0}, RegionCase{"Mirrored", 0.0f, true, 1, 0},
                      // The crop's x axis along the frame's down.
                      RegionCase{"QuarterTurn", std::numbers::pi_v<float> / 2, false, 0, 1},
                      RegionCase{"HalfTurn", std::numbers::pi_v<float>, false, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RenderRegion, InputPointsMapBackToTheFrame) {
    const MeshCrop region{{100, 50}, 40, 0};
    // A 20-pixel input of a 40-pixel region: two frame pixels per input pixel.
    EXPECT_FLOAT_EQ(regionToFrame(region, 20, false, float2(0, 0)).x, 80);
    EXPECT_FLOAT_EQ(regionToFrame(region, 20, false, float2(10, 10)).y, 50);
    EXPECT_FLOAT_EQ(regionToFrame(region, 20, true, float2(5, 0)).x, 110);
}

TEST(RenderRegion, LargeRegionsAverageTheirPixels) {
    // Stripes four pixels wide; input pixel 3 covers frame x 25.5..33.5, half black and half white. One
    // sample at its centre (x 29.5) would see white only.
    auto buffer = makeFrame(64, 64, [](int x, int) { return (x / 4) % 2 ? Rgb{1, 1, 1} : Rgb{0, 0, 0}; });
    const FramePicture picture(*buffer, fullRange709());
    std::vector<float> input(8 * 8 * 3);
    renderRegion(picture, MeshCrop{{33.5f, 32}, 64, 0}, 8, 0.0f, 1.0f, false, input);
    EXPECT_NEAR(input[(3 * 8 + 3) * 3], 0.5f, 0.02);
}
