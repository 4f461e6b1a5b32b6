// The 24 fps motion blur: strength from the shutter angle, the session start, and the blend of a
// moving bar (expected values by hand: the previous frame mixes in at half the strength / 100).
#include "backends/gpu/motion_blur.h"
#include "platform/gpu/device.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tavrilo;

namespace {

TEST(MotionBlurStrength, FollowsTheShutterAngleWithinItsRange) {
    struct Case {
        std::int64_t angle, strength;
    };
    for (const Case& c : {Case{0, 21}, Case{45, 21}, Case{90, 21}, Case{180, 54}, Case{270, 88},
                          Case{360, 88}, Case{-30, 21}, Case{1000, 88}})
        EXPECT_EQ(QLMotionBlurStrength(c.angle), c.strength) << c.angle;
}

class MotionBlur : public ::testing::Test {
protected:
    static constexpr int W = 40;
    static constexpr int H = 4;

    void SetUp() override {
        device = gpu::cpu::Device::create();
        queue = device->newCommandQueue();
        blur = std::make_unique<QLMotionBlur>(device);
    }

    void start() {
        blur->prepareWidth(W, H);
        EXPECT_TRUE(blur->starting() || blur->ready());
        blur->waitForIdle();
        ASSERT_TRUE(blur->ready());
        EXPECT_FALSE(blur->failure());
        EXPECT_GE(blur->startMilliseconds(), 0.0);
    }

    // Grades a frame with a white bar over columns [from, from + 10) into the source, blurs it and
    // gives the red channel of the first row.
    std::vector<float> frame(int from, std::int64_t strength) {
        auto source = blur->beginFrame();
        EXPECT_TRUE(source);
        if (!source) return {};
        std::vector<std::uint16_t> rgba;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const std::uint16_t v = gpu::floatToHalf(x >= from && x < from + 10 ? 1.0f : 0.0f);
                rgba.insert(rgba.end(), {v, v, v, gpu::floatToHalf(1.0f)});
            }
        EXPECT_TRUE(source->replaceRegion(gpu::Region{0, 0, 0, W, H, 1}, 0, rgba.data(), W * 8));
        auto buffer = queue->commandBuffer();
        auto blurred = blur->encodeBlur(*buffer, strength, 0.0);
        EXPECT_TRUE(blurred);
        buffer->commit();
        buffer->waitUntilCompleted();
        std::vector<float> red;
        if (blurred)
            for (int x = 0; x < W; ++x)
                red.push_back(tavrilo::gpu::cpu::cpuTexture(blurred)->read(x, 0).x);
        return red;
    }

    std::shared_ptr<gpu::Device> device;
    std::shared_ptr<gpu::CommandQueue> queue;
    std::unique_ptr<QLMotionBlur> blur;
};

TEST_F(MotionBlur, NothingBeforeTheSessionIsReady) {
    EXPECT_FALSE(blur->ready());
    EXPECT_FALSE(blur->beginFrame());
    auto buffer = queue->commandBuffer();
    EXPECT_FALSE(blur->encodeBlur(*buffer, 54, 0.0));
}

TEST_F(MotionBlur, AMovingBarLeavesATrailOfItsLastPlace) {
    start();
    // The first frame has no predecessor: unblurred.
    std::vector<float> first = frame(5, 54);
    ASSERT_EQ(first.size(), std::size_t(W));
    for (int x = 0; x < W; ++x)
        EXPECT_FLOAT_EQ(first[std::size_t(x)], x >= 5 && x < 15 ? 1.0f : 0.0f) << x;
    // 180°: strength 54, the previous frame mixes in at 0.27.
    std::vector<float> second = frame(20, 54);
    ASSERT_EQ(second.size(), std::size_t(W));
    for (int x = 0; x < W; ++x) {
        const float expected = x >= 20 && x < 30 ? 0.73f : x >= 5 && x < 15 ? 0.27f : 0.0f;
        EXPECT_NEAR(second[std::size_t(x)], expected, 1e-3) << x;
    }
    // After a reset the next frame again stands alone.
    blur->reset();
    std::vector<float> after = frame(30, 100);
    ASSERT_EQ(after.size(), std::size_t(W));
    EXPECT_FLOAT_EQ(after[25], 0.0f);
    EXPECT_FLOAT_EQ(after[32], 1.0f);
    // Strength 100 mixes equal parts.
    std::vector<float> strongest = frame(0, 100);
    EXPECT_NEAR(strongest[2], 0.5f, 1e-3);
    EXPECT_NEAR(strongest[33], 0.5f, 1e-3);
}

TEST_F(MotionBlur, OnlyTheNewestOfTwoStartsBecomesReady) {
    blur->prepareWidth(16, 8);
    blur->prepareWidth(W, H);
    blur->waitForIdle();
    ASSERT_TRUE(blur->ready());
    auto source = blur->beginFrame();
    ASSERT_TRUE(source);
    EXPECT_EQ(source->width(), W);
    EXPECT_EQ(source->height(), H);
    // The same size again changes nothing; the buffers are handed out while free.
    blur->prepareWidth(W, H);
    EXPECT_TRUE(blur->ready());
}

TEST_F(MotionBlur, AFailedStartIsTriedAgainOnTheNextFrame) {
    blur->prepareWidth(0, 0); // no buffers can be made
    blur->waitForIdle();
    EXPECT_FALSE(blur->ready());
    EXPECT_FALSE(blur->starting());
    EXPECT_EQ(blur->failure(), "Не удалось выделить кадры для размытия движения");
    EXPECT_FALSE(blur->beginFrame());
    // Neither ready nor starting: the next frame starts again, and the failure stays until a start
    // succeeds.
    blur->prepareWidth(0, 0);
    blur->waitForIdle();
    EXPECT_EQ(blur->failure(), "Не удалось выделить кадры для размытия движения");
    blur->prepareWidth(W, H);
    blur->waitForIdle();
    EXPECT_TRUE(blur->ready());
    EXPECT_FALSE(blur->failure());
}

} // namespace
