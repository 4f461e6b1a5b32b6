// The engine's vectorscope counts and picture, and the skin check's delivery.
#include "backends/gpu/camera_engine.h"
#include "platform/video/capture_fake.h"
#include "qls_scope.h"
#include "tests/backends/gpu/engine_test_support.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace tavrilo;
using namespace tavrilo::platform;

namespace {

// Indexes a row-major grid kScopeSize wide; the count vectors hold two such planes, all samples
// first and then the skin samples at an offset of kScopeBins.
std::size_t bin(int row, int column) { return std::size_t(row * qls::kScopeSize + column); }

// Grey and alpha both scale with the log of a bin's count over the fullest bin, while any bin with
// a skin count is drawn opaque orange over the grey.
TEST(VectorscopeImage, GreyCloudByLogCountWithSkinInOrangeOnTop) {
    std::vector<std::uint32_t> counts(2 * std::size_t(qls::kScopeBins), 0);
    counts[bin(10, 10)] = 3;                                // the fullest bin: c = 1
    counts[bin(10, 11)] = 1;                                // c = 0.35 + 0.65 ln 2 / ln 4 = 0.675
    counts[bin(20, 20)] = 1;                                // a skin bin too: b = 1
    counts[std::size_t(qls::kScopeBins) + bin(20, 20)] = 1; // one skin count: taken as the largest
    const QLVectorscopeImage image = vectorscopeImageFromCounts(counts);
    // Four bytes per bin, RGBA, for the first plane's bins only.
    ASSERT_EQ(image.pixels.size(), 128u * 512u);
    const auto pixel = [&](std::size_t i) {
        return std::vector<int>(image.pixels.begin() + std::ptrdiff_t(4 * i),
                                image.pixels.begin() + std::ptrdiff_t(4 * i + 4));
    };
    EXPECT_EQ(pixel(bin(10, 10)), (std::vector<int>{217, 217, 217, 255})); // o = 0.85
    // The grey is 0.85 times c and the alpha is c: 0.675 × 0.85 = 0.57375, and 0.57375 × 255 ≈
    // 146, 0.675 × 255 ≈ 172.
    EXPECT_EQ(pixel(bin(10, 11)), (std::vector<int>{146, 146, 146, 172})); // o = 0.57375
    // Orange wins even though this bin's total count of 1 is below the fullest bin's 3.
    EXPECT_EQ(pixel(bin(20, 20)), (std::vector<int>{255, 140, 51, 255}));
    // An empty bin stays fully transparent.
    EXPECT_EQ(pixel(bin(0, 0)), (std::vector<int>{0, 0, 0, 0}));
}

// A headless engine whose main queue runs completions only when the test calls runPending, and one
// fixed 420v frame fed to it.
class EngineScope : public ::testing::Test {
protected:
    void SetUp() override {
        QLError error;
        engine = QLCameraEngine::createWithError(test::headlessOptions(mainQueue), &error);
        ASSERT_TRUE(engine) << error.description;
        engine->setSyphonEnabled(false);
        // Left one colour, right another, video range BT.709 with the sRGB curve, so the
        // identity look gives back the same R'G'B'. Chroma codes chosen to fall mid-bin at zoom 1:
        // (code - 128) / 224 * 128 + 64.
        auto made = PixelBuffer::make(kPixelFormat420v, kWidth, kHeight);
        ASSERT_TRUE(made.buffer) << made.error;
        buffer = made.buffer;
        ColorAttachments colour;
        colour.matrix = kMatrixBt709;
        colour.transfer = kTransferSrgb;
        colour.primaries = kColorPrimariesBt709;
        ASSERT_TRUE(buffer->setColorAttachments(colour));
        // One luma code over the whole picture, so only chroma decides where each pixel lands on
        // the scope.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                buffer->planeData(0)[buffer->bytesPerRow(0) * std::size_t(y) + std::size_t(x)] = 126;
        for (int y = 0; y < kHeight / 2; ++y)
            for (int x = 0; x < kWidth / 2; ++x) {
                std::uint8_t* cbcr = buffer->planeData(1) + buffer->bytesPerRow(1) * std::size_t(y) + 2 * x;
                const bool left = x < 9;    // chroma blends at luma columns 17..19, none counted
                cbcr[0] = left ? 150 : 101; // Cb: column 76.57 or 48.57
                cbcr[1] = left ? 101 : 150; // Cr: row 79.43 or 51.43
            }
    }

    void runFrame() {
        const std::uint32_t started = engine->framesStarted();
        // The time moves on by a thirtieth of a second before it is passed, so no two frames share
        // a timestamp.
        engine->captureQueue()->sync([&] { engine->processCameraPixels(buffer, time += 1.0 / 30); });
        // Waits only when the call started a frame; if it started none there is nothing to finish.
        if (engine->framesStarted() != started) {
            ASSERT_TRUE(
                test::eventually([&] { return engine->framesFinished() == engine->framesStarted(); }));
        }
    }

    static constexpr int kWidth = 64, kHeight = 32;
    std::shared_ptr<ManualMainQueue> mainQueue = std::make_shared<ManualMainQueue>();
    std::shared_ptr<QLCameraEngine> engine;
    std::shared_ptr<PixelBuffer> buffer;
    double time = 0;
};

// Sampling every fourth column and row of 64 × 32 gives 16 × 8 = 128 counts per counted frame.
TEST_F(EngineScope, CountsEveryFourthPixelOfAKnownPictureAndClearsBetweenCountedFrames) {
    engine->setVectorscopeZoom(1);
    runFrame();
    // With the skin check off nothing is counted and no image is built.
    EXPECT_TRUE(engine->scopeCounts().empty()); // the skin check is off: nothing counted
    EXPECT_FALSE(engine->vectorscopeImage());

    engine->setSkinCheckEnabled(true);
    // Six frames hold two counted ones; a count that were never cleared would double.
    for (int i = 0; i < 6; ++i)
        runFrame();
    const std::vector<std::uint32_t> counts = engine->scopeCounts();
    ASSERT_EQ(counts.size(), 2 * std::size_t(qls::kScopeBins));
    const std::size_t counted = (kWidth / 4) * (kHeight / 4);
    EXPECT_EQ(std::accumulate(counts.begin(), counts.begin() + qls::kScopeBins, std::size_t(0)), counted);
    // Sampled columns 0, 4, 8, 12 and 16 are on the left colour: 5 per row over 8 rows.
    EXPECT_EQ(counts[bin(79, 76)], 5u * (kHeight / 4));  // columns 0 to 16
    // Columns 20 to 60 in steps of 4 are 11 per row on the right colour.
    EXPECT_EQ(counts[bin(51, 48)], 11u * (kHeight / 4)); // columns 20 to 60
    // No person mask: no skin.
    EXPECT_EQ(std::accumulate(counts.begin() + qls::kScopeBins, counts.end(), std::size_t(0)), 0u);
    EXPECT_TRUE(engine->vectorscopeImage());
}

TEST_F(EngineScope, AFailedFrameKeepsTheLastCounts) {
    engine->setSkinCheckEnabled(true);
    for (int i = 0; i < 3; ++i)
        runFrame();
    const std::vector<std::uint32_t> kept = engine->scopeCounts();
    ASSERT_FALSE(kept.empty());
    // A frame reported as failed must leave the counts of the last good frame in place.
    engine->takeScopeCounts(false);
    EXPECT_EQ(engine->scopeCounts(), kept);
}

TEST_F(EngineScope, WithoutFaceSamplesTheCheckAndTheStepGiveNothingOnTheMainQueue) {
    // Each result starts at the opposite of what is expected, so the checks prove the completions
    // overwrote them.
    bool checked = false, stepped = false;
    std::shared_ptr<const QLSkinCheck> result = std::make_shared<const QLSkinCheck>(qlet::skin::SkinCheck{});
    std::optional<std::map<std::string, std::int64_t>> changes{std::in_place};
    bool done = true;
    engine->checkSkinWithCompletion([&](std::shared_ptr<const QLSkinCheck> r) {
        result = std::move(r);
        checked = true;
    });
    engine->autoSkinStepWithCompletion([&](std::optional<std::map<std::string, std::int64_t>> c, bool d) {
        changes = std::move(c);
        done = d;
        stepped = true;
    });
    // The completions are queued on the manual main queue, so they run only when it is drained
    // here.
    ASSERT_TRUE(test::eventually([&] {
        mainQueue->runPending();
        return checked && stepped;
    }));
    // Without face samples the check delivers null and the step delivers no changes and not done.
    EXPECT_FALSE(result);
    EXPECT_FALSE(changes);
    EXPECT_FALSE(done);
}

} // namespace
