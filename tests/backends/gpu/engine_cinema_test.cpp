// The cinema mode in the frame loop with the program's own kernels: 24 fps frames carry the blur of
// their predecessor, and the status texts of the cinema panel.
#include "backends/gpu/camera_engine.h"
#include "engine_test_support.h"
#include "platform/video/capture_fake.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tavrilo;
using namespace tavrilo::platform;

namespace {

constexpr int W = 64;
constexpr int H = 16;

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
        auto made = PixelBuffer::make(kPixelFormat420f, W, H);
        EXPECT_TRUE(made) << made.error;
        ColorAttachments colour;
        colour.matrix = kMatrixBt709;
        colour.transfer = kTransferBt709;
        colour.primaries = kColorPrimariesBt709;
        colour.range = ColorRange::full;
        made.buffer->setColorAttachments(colour);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                made.buffer->planeData(0)[made.buffer->bytesPerRow(0) * std::size_t(y) + std::size_t(x)] =
                    x >= from && x < from + 8 ? 255 : 0;
        for (int y = 0; y < H / 2; ++y)
            std::memset(made.buffer->planeData(1) + made.buffer->bytesPerRow(1) * std::size_t(y), 128, W);
        return made.buffer;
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

TEST_F(Cinema, TwentyFourFramesBlendEachFrameWithItsPredecessor) {
    engine->setCameraSupports24(true);
    engine->setCinema24Enabled(true);
    EXPECT_FALSE(engine->motionBlur()); // made on the first 24 fps frame
    EXPECT_EQ(engine->motionStatus(), "Размытие движения готовится…");
    run(bar(0));
    ASSERT_TRUE(engine->motionBlur());
    ASSERT_TRUE(test::eventually([&] { return engine->motionBlur()->ready(); }));
    EXPECT_EQ(engine->motionStatus(), "24 кадра · затвор 180° · размытие сила 54");

    // The first blurred frame has no predecessor: the bar as it is (the 24 fps path always dithers,
    // a code either way).
    std::vector<int> first = run(bar(8));
    ASSERT_EQ(first.size(), std::size_t(W));
    EXPECT_GE(first[10], 254);
    EXPECT_LE(first[30], 1);
    // The bar moves on by 24 pixels: at 180° its last place keeps 0.27 of white (68.85 codes) and
    // the new one 0.73 (186.15), within the dither's code either way.
    std::vector<int> second = run(bar(32));
    ASSERT_EQ(second.size(), std::size_t(W));
    for (int x : {8, 12, 15})
        EXPECT_NEAR(second[std::size_t(x)], 68.85, 1.5) << x;
    for (int x : {32, 36, 39})
        EXPECT_NEAR(second[std::size_t(x)], 186.15, 1.5) << x;
    for (int x : {0, 20, 50})
        EXPECT_LE(second[std::size_t(x)], 1) << x;

    // 270°: strength 88, the previous frame at 0.44.
    engine->setShutterAngle(270);
    EXPECT_EQ(engine->motionStatus(), "24 кадра · затвор 270° · размытие сила 88");
    std::vector<int> third = run(bar(48));
    EXPECT_NEAR(third[36], 0.44 * 255, 1.5);
    EXPECT_NEAR(third[52], 0.56 * 255, 1.5);

    // A frame off the 24 fps path breaks the chain: the next 24 fps frame stands alone.
    engine->setCinema24Enabled(false);
    EXPECT_FALSE(engine->motionStatus());
    EXPECT_EQ(run(bar(0))[4], 255); // identity look off the 24 fps path: not dithered
    engine->setCinema24Enabled(true);
    std::vector<int> fresh = run(bar(24));
    EXPECT_GE(fresh[28], 254);
    EXPECT_LE(fresh[4], 1);
}

TEST_F(Cinema, StatusTextsFollowTheCameraTheSuspensionAndTheProcessor) {
    EXPECT_FALSE(engine->motionStatus()); // 24 fps off
    EXPECT_FALSE(engine->depthStatus());  // depth of field off
    engine->setCinema24Enabled(true);
    EXPECT_EQ(engine->motionStatus(), "Эта камера не снимает 24 кадра в секунду");
    // Suspended at the critical level while depth of field is on: the camera line still comes first.
    engine->setDepthOfFieldEnabled(true);
    thermal.store(3);
    run(bar(0));
    ASSERT_TRUE(engine->cinemaSuspended());
    EXPECT_EQ(engine->motionStatus(), "Эта камера не снимает 24 кадра в секунду");
    engine->setCameraSupports24(true);
    EXPECT_FALSE(engine->motionStatus());
    EXPECT_FALSE(engine->depthStatus());
    EXPECT_FALSE(engine->motionBlur()); // no 24 fps frame ran while suspended
    // Resumed at a normal level: depth has no person segmentation here and says so.
    thermal.store(0);
    engine->resumeCinemaMode();
    EXPECT_FALSE(engine->cinemaSuspended());
    ASSERT_TRUE(test::eventually([&] {
        return engine->depthStatus().value_or("").starts_with("Глубина недоступна");
    })) << engine->depthStatus().value_or("none");
    EXPECT_EQ(engine->motionStatus(), "Размытие движения готовится…");
}

} // namespace
