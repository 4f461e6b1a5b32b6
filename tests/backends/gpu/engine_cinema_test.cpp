// The cinema mode in the frame loop with the program's own kernels: 24 fps frames of a moving
// pattern streak along its motion, and the status texts of the cinema panel.
#include "backends/gpu/camera_engine.h"
#include "engine_test_support.h"
#include "platform/video/capture_fake.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace tavrilo;
using namespace tavrilo::platform;

namespace {

constexpr int W = 64;
constexpr int H = 16;

// A full-range Rec. 709 frame without colour, its luma from `luma(x, y)`.
std::shared_ptr<PixelBuffer> fullRange(int width, int height,
                                       const std::function<std::uint8_t(int, int)>& luma) {
    auto made = PixelBuffer::make(kPixelFormat420f, width, height);
    EXPECT_TRUE(made) << made.error;
    ColorAttachments colour;
    colour.matrix = kMatrixBt709;
    colour.transfer = kTransferBt709;
    colour.primaries = kColorPrimariesBt709;
    colour.range = ColorRange::full;
    made.buffer->setColorAttachments(colour);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            made.buffer->planeData(0)[made.buffer->bytesPerRow(0) * std::size_t(y) + std::size_t(x)] =
                luma(x, y);
    for (int y = 0; y < height / 2; ++y)
        std::memset(made.buffer->planeData(1) + made.buffer->bytesPerRow(1) * std::size_t(y), 128,
                    std::size_t(width));
    return made.buffer;
}

class Cinema : public ::testing::Test {
protected:
    void SetUp() override {
        QLCameraEngine::Options options = test::headlessOptions();
        options.frameServers = std::make_shared<InProcessFrameServers>();
        options.thermalState = [this] { return thermal.load(); };
        QLError error;
        engine = QLCameraEngine::createWithError(options, &error);
        ASSERT_TRUE(engine) << error.description;
    }

    // A full-range frame, black with a white bar over columns [from, from + 8).
    static std::shared_ptr<PixelBuffer> bar(int from) {
        return fullRange(W, H, [&](int x, int) { return std::uint8_t(x >= from && x < from + 8 ? 255 : 0); });
    }

    // Runs a frame and gives the green of row 8 of the finished output.
    std::vector<int> run(const std::shared_ptr<PixelBuffer>& buffer) {
        const auto before = engine->latestOutputFrame();
        engine->captureQueue()->sync([&] { engine->processCameraPixels(buffer, 0.0); });
        EXPECT_TRUE(test::eventually([&] { return engine->latestOutputFrame() != before; }));
        std::vector<std::uint8_t> bgra(W * 4);
        std::vector<int> green;
        auto output = engine->latestOutputFrame();
        if (output && output->getBytes(bgra.data(), W * 4, gpu::Region{0, 8, 0, W, 1, 1}, 0))
            for (int x = 0; x < W; ++x)
                green.push_back(bgra[std::size_t(x) * 4 + 1]);
        return green;
    }

    std::atomic<int> thermal{0};
    std::shared_ptr<QLCameraEngine> engine;
};

// A frame of the moving pattern: a textured block, kBlockW x kBlockH at (left, kBlockTop), of 4 px
// squares of two greys, on black.
constexpr int PW = 256;
constexpr int PH = 96;
constexpr int kBlockW = 48;
constexpr int kBlockH = 32;
constexpr int kBlockTop = 32;

std::shared_ptr<PixelBuffer> movingBlock(int left) {
    return fullRange(PW, PH, [&](int x, int y) {
        const int bx = x - left;
        const int by = y - kBlockTop;
        const bool inside = bx >= 0 && bx < kBlockW && by >= 0 && by < kBlockH;
        return std::uint8_t(!inside ? 0 : ((bx / 4 + by / 4) % 2 == 0 ? 255 : 150));
    });
}

// What the published frame shows outside the block at `left`: beside it along its rows, the green
// codes above the dither's (a ramp's sum grows with its length), and above and below it along its
// columns, the pixels lit at all.
struct Trail {
    int along = 0;
    int across = 0;
};

TEST_F(Cinema, TwentyFourFramesStreakAlongTheMotionAndMoreSoAtAWiderShutter) {
    engine->setCameraSupports24(true);
    engine->setCinema24Enabled(true);
    EXPECT_FALSE(engine->motionBlur()); // made on the first 24 fps frame
    EXPECT_EQ(engine->motionStatus().value_or(tavrilo::text::Message()).logText(),
              "Размытие движения готовится…");
    // Runs a frame through the whole loop and waits for the flow it leaves for the next.
    const auto play = [&](int left) {
        const auto before = engine->latestOutputFrame();
        engine->captureQueue()->sync([&] { engine->processCameraPixels(movingBlock(left), 0.0); });
        EXPECT_TRUE(test::eventually([&] { return engine->latestOutputFrame() != before; }));
        if (auto motion = engine->motionBlur()) motion->waitForIdle();
        std::vector<std::uint8_t> bgra(std::size_t(PW * PH * 4));
        Trail trail;
        auto output = engine->latestOutputFrame();
        EXPECT_TRUE(output && output->getBytes(bgra.data(), PW * 4, gpu::Region{0, 0, 0, PW, PH, 1}, 0));
        const auto green = [&](int x, int y) { return int(bgra[std::size_t((y * PW + x) * 4 + 1)]); };
        const auto lit = [&](int x, int y) { return green(x, y) > 8; };
        for (int y = kBlockTop + 4; y < kBlockTop + kBlockH - 4; ++y)
            for (int x = 0; x < PW; ++x)
                if ((x < left || x >= left + kBlockW) && green(x, y) > 4) trail.along += green(x, y);
        for (int x = left + 8; x < left + kBlockW - 8; ++x)
            for (int y = 0; y < PH; ++y)
                trail.across += (y < kBlockTop || y >= kBlockTop + kBlockH) && lit(x, y);
        return trail;
    };
    play(0);
    ASSERT_TRUE(engine->motionBlur());
    ASSERT_TRUE(test::eventually([&] { return engine->motionBlur()->ready(); }));
    EXPECT_EQ(engine->motionStatus().value_or(tavrilo::text::Message()).logText(),
              "24 кадра · затвор 180° · размытие сила 54");

    // The first frame has no predecessor and the second no flow yet: sharp.
    EXPECT_EQ(play(16).along, 0);
    EXPECT_EQ(play(32).along, 0);
    // 16 px a frame at 180°: 8 px of path, ramps reaching 4 px past each side of the block on every
    // row (outside, an eighth of the path times the block's mean of 202 codes: about 200 codes a
    // side), and nothing above or below it.
    const Trail half = play(48);
    EXPECT_GE(half.along, 24 * 2 * 150) << half.along;
    EXPECT_EQ(half.across, 0);
    // 270°: 12 px of path, the ramps reach farther: half as much again outside.
    engine->setShutterAngle(270);
    EXPECT_EQ(engine->motionStatus().value_or(tavrilo::text::Message()).logText(),
              "24 кадра · затвор 270° · размытие сила 88");
    const Trail wide = play(64);
    EXPECT_GE(wide.along, half.along * 13 / 10) << half.along << " " << wide.along;
    EXPECT_EQ(wide.across, 0);

    // A frame off the 24 fps path breaks the chain: the next two 24 fps frames come out sharp.
    engine->setCinema24Enabled(false);
    EXPECT_FALSE(engine->motionStatus());
    play(80);
    engine->setCinema24Enabled(true);
    EXPECT_EQ(play(96).along, 0);
    EXPECT_EQ(play(112).along, 0);
    EXPECT_GT(play(128).along, 0);
}

TEST_F(Cinema, StatusTextsFollowTheCameraTheSuspensionAndTheProcessor) {
    EXPECT_FALSE(engine->motionStatus()); // 24 fps off
    EXPECT_FALSE(engine->depthStatus());  // depth of field off
    engine->setCinema24Enabled(true);
    EXPECT_EQ(engine->motionStatus().value_or(tavrilo::text::Message()).logText(),
              "Эта камера не снимает 24 кадра в секунду");
    // Suspended at the critical level while depth of field is on: the camera line still comes first.
    engine->setDepthOfFieldEnabled(true);
    thermal.store(3);
    run(bar(0));
    ASSERT_TRUE(engine->cinemaSuspended());
    EXPECT_EQ(engine->motionStatus().value_or(tavrilo::text::Message()).logText(),
              "Эта камера не снимает 24 кадра в секунду");
    engine->setCameraSupports24(true);
    EXPECT_FALSE(engine->motionStatus());
    EXPECT_FALSE(engine->depthStatus());
    EXPECT_FALSE(engine->motionBlur()); // no 24 fps frame ran while suspended
    // Resumed at a normal level: depth has no person segmentation here and says so.
    thermal.store(0);
    engine->resumeCinemaMode();
    EXPECT_FALSE(engine->cinemaSuspended());
    ASSERT_TRUE(test::eventually([&] {
        return test::logged(engine->depthStatus()).value_or("").starts_with("Глубина недоступна");
    })) << test::logged(engine->depthStatus()).value_or("none");
    EXPECT_EQ(engine->motionStatus().value_or(tavrilo::text::Message()).logText(),
              "Размытие движения готовится…");
}

} // namespace
