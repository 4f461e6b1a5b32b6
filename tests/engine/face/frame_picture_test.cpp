#include "engine/face/frame_picture.h"

#include "face_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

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

namespace {

// A grey ramp: luma code x + y at pixel (x, y), neutral chroma, full range, 8 or 16 bits. Any filter
// symmetric about its centre reads it exactly, so a crop shows (x + y - 1) / 255 at each input pixel's
// centre (x, y) and any shift of the crop shows as an error.
std::shared_ptr<tavrilo::platform::PixelBuffer> rampFrame(tavrilo::platform::FourCharCode format) {
    auto made = tavrilo::platform::PixelBuffer::make(format, 128, 128);
    if (!made) throw std::runtime_error(made.error);
    auto& buffer = *made.buffer;
    const bool wide = buffer.bytesPerElement(0) == 2;
    auto put = [&](int plane, int x, int y, std::uint32_t code8, std::uint16_t code16) {
        std::uint8_t* at = buffer.planeData(plane) + std::size_t(y) * buffer.bytesPerRow(plane);
        if (wide)
            std::memcpy(at + 2 * std::size_t(x), &code16, 2);
        else
            at[x] = std::uint8_t(code8);
    };
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            put(0, x, y, std::uint32_t(x + y), std::uint16_t((x + y) * 257));
    for (int y = 0; y < buffer.planeHeight(1); ++y)
        for (int x = 0; x < 2 * buffer.planeWidth(1); ++x)
            put(1, x, y, 128, 32896); // 128/255 of either range
    return made.buffer;
}

struct RampCase {
    const char* name;
    tavrilo::platform::FourCharCode format;
    float side;
    int size;
    float angle;
    bool mirror;
};

class RenderRegionScales : public ::testing::TestWithParam<RampCase> {};

} // namespace

TEST_P(RenderRegionScales, ShowsEachInputPixelsCentreUnshifted) {
    const RampCase& c = GetParam();
    auto buffer = rampFrame(c.format);
    const FramePicture picture(*buffer, fullRange709());
    ASSERT_TRUE(picture.valid());
    const MeshCrop region{{64.0f, 64.0f}, c.side, c.angle};
    std::vector<float> input(std::size_t(c.size) * std::size_t(c.size) * 3);
    renderRegion(picture, region, c.size, -1.0f, 1.0f, c.mirror, input);
    for (int v = 0; v < c.size; ++v) {
        for (int u = 0; u < c.size; ++u) {
            const float2 at =
                regionToFrame(region, c.size, c.mirror, float2(float(u) + 0.5f, float(v) + 0.5f));
            const float expected = -1.0f + 2.0f * (at.x + at.y - 1.0f) / 255.0f;
            const float* pixel = input.data() + (std::size_t(v) * std::size_t(c.size) + std::size_t(u)) * 3;
            for (int k = 0; k < 3; ++k)
                ASSERT_NEAR(pixel[k], expected, 2e-4f)
                    << "input pixel " << u << ", " << v << " channel " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scales, RenderRegionScales,
    ::testing::Values(
        // Frame pixels per input pixel: 0.5, 1.5, 3, 7 and 8, turned and mirrored.
        RampCase{"Enlarged", tavrilo::platform::kPixelFormat420f, 32.0f, 64, 0.3f, false},
        RampCase{"AlmostOneToOne", tavrilo::platform::kPixelFormat420f, 48.0f, 32, -0.4f, true},
        RampCase{"ThreeToOne", tavrilo::platform::kPixelFormat420f, 48.0f, 16, 0.5f, true},
        RampCase{"SevenToOne", tavrilo::platform::kPixelFormat420f, 56.0f, 8, 0.2f, false},
        RampCase{"EightToOne", tavrilo::platform::kPixelFormat420f, 64.0f, 8, std::numbers::pi_v<float> / 2,
                 false},
        RampCase{"SixteenBits", tavrilo::platform::kPixelFormatXF20, 48.0f, 16, 0.5f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RenderRegion, WhatLiesBeyondTheFrameIsBlack) {
    auto buffer = rampFrame(tavrilo::platform::kPixelFormat420f);
    const FramePicture picture(*buffer, fullRange709());
    std::vector<float> input(8 * 8 * 3);
    // Centred on the top edge: the upper rows see nothing of the frame, the lowest the ramp.
    renderRegion(picture, MeshCrop{{64.0f, 0.0f}, 64.0f, 0.0f}, 8, -1.0f, 1.0f, false, input);
    EXPECT_FLOAT_EQ(input[(0 * 8 + 4) * 3], -1.0f);
    EXPECT_NEAR(input[(7 * 8 + 4) * 3], -1.0f + 2.0f * (68.0f + 28.0f - 1.0f) / 255.0f, 2e-4f);
    // Wholly outside, of no size, or of no number: black, nothing read.
    for (const MeshCrop& nowhere :
         {MeshCrop{{64.0f, -500.0f}, 64.0f, 0.0f}, MeshCrop{{64.0f, 64.0f}, 0.0f, 0.0f},
          MeshCrop{{NAN, 64.0f}, 64.0f, 0.0f}, MeshCrop{{64.0f, 64.0f}, NAN, 0.0f},
          MeshCrop{{64.0f, 64.0f}, 64.0f, NAN}, MeshCrop{{1e30f, 64.0f}, 1e30f, 0.0f}}) {
        std::fill(input.begin(), input.end(), 5.0f);
        renderRegion(picture, nowhere, 8, -1.0f, 1.0f, false, input);
        for (float value : input)
            ASSERT_EQ(value, -1.0f) << nowhere.center.x << ", " << nowhere.center.y << " side "
                                    << nowhere.side;
    }
}
