// The engine's finished frames reaching a real PipeWire client of the camera "Tavrilo".
#include "backends/gpu/camera_engine.h"
#include "platform/publish/pipewire_server.h"
#include "platform/video/capture_fake.h"
#include "tests/platform/publish/pipewire_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavrilo;
using namespace tavrilo::platform;

namespace {

// Hands the engine a PipeWire frame server for each name and options it asks for, so its published
// frames go through the private daemon started in SetUp.
class PipeWireProvider : public FrameServerProvider {
public:
    std::unique_ptr<FrameServer> makeServer(const std::string& name,
                                            const FrameServerOptions& options) override {
        return std::make_unique<PipeWireFrameServer>(name, options);
    }
};

class EngineOutput : public ::testing::Test {
protected:
    void SetUp() override {
        // Skips rather than fails where no daemon can be started, and prints the daemon's log with
        // the skip.
        if (!daemon.start()) GTEST_SKIP() << "pipewire cannot start on this machine: " << daemon.log();
        QLCameraEngine::Options options;
        options.captureSystem = std::make_shared<FakeCaptureSystem>();
        options.defaults = std::make_shared<UserDefaults>();
        options.frameServers = std::make_shared<PipeWireProvider>();
        // The thermal state and low-power callbacks return constants, so nothing in a run depends
        // on the machine's own state.
        options.thermalState = [] { return 0; };
        options.lowPowerMode = [] { return false; };
        QLError error;
        engine = QLCameraEngine::createWithError(options, &error);
        ASSERT_TRUE(engine) << error.description;
        // Colours across the frame: luma steps along x, chroma along y.
        auto made = PixelBuffer::make(kPixelFormat420f, kWidth, kHeight);
        ASSERT_TRUE(made.buffer) << made.error;
        buffer = made.buffer;
        // Luma at column x is x * 255 / 31, so column 0 is 0, column 16 is 131 and column 31 is
        // 255. Rows are stepped by bytesPerRow, not by the width, in case rows are padded.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                buffer->planeData(0)[buffer->bytesPerRow(0) * std::size_t(y) + std::size_t(x)] =
                    std::uint8_t(x * 255 / (kWidth - 1));
        for (int y = 0; y < kHeight / 2; ++y)
            for (int x = 0; x < kWidth / 2; ++x) {
                // The chroma plane is half size both ways with Cb and Cr interleaved, so pixel x
                // of a row sits at byte 2 * x. The last row, 7, gets Cb 124 and Cr 132.
                std::uint8_t* cbcr = buffer->planeData(1) + buffer->bytesPerRow(1) * std::size_t(y) + 2 * x;
                cbcr[0] = std::uint8_t(96 + 4 * y);
                cbcr[1] = std::uint8_t(160 - 4 * y);
            }
    }

    void runFrame() {
        // Frames started is read before the call because a call may start no frame. Only when it
        // did start one does the test wait for frames finished to catch up.
        const std::uint32_t started = engine->framesStarted();
        // Processing runs synchronously on the engine's capture queue, with the time moving on by
        // 1/30 s per call.
        engine->captureQueue()->sync([&] { engine->processCameraPixels(buffer, time += 1.0 / 30); });
        if (engine->framesStarted() != started)
            test::waitFor([&] { return engine->framesFinished() == engine->framesStarted(); });
    }

    void runFrames(int count) {
        for (int i = 0; i < count; ++i)
            runFrame();
    }

    // Runs frames, as the camera would, until `done`.
    template <class Predicate> bool runUntil(Predicate done) {
        // Each poll runs one more frame and sleeps 5 ms, so the client keeps getting frames
        // between checks.
        return test::waitFor([&] {
            runFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return done();
        });
    }

    std::vector<std::uint8_t> latestOutput() {
        auto output = engine->latestOutputFrame();
        // The buffer holds 32 × 16 × 4 = 2048 bytes with rows packed at 128 bytes. A missing
        // output or failed read gives an empty vector, which fails the size checks below.
        std::vector<std::uint8_t> bgra(std::size_t(kWidth * kHeight * 4));
        if (!output || !output->getBytes(bgra.data(), std::size_t(kWidth * 4),
                                         gpu::Region{0, 0, 0, kWidth, kHeight, 1}, 0))
            return {};
        return bgra;
    }

    static constexpr int kWidth = 32, kHeight = 16;
    test::PrivatePipeWire daemon;
    std::shared_ptr<QLCameraEngine> engine;
    std::shared_ptr<PixelBuffer> buffer;
    double time = 0;
};

// The sRGB decoding curve, for example 0.04 gives 0.0031.
double srgbDecode(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

TEST_F(EngineOutput, AnEightBitClientReceivesTheFinishedFrameExactly) {
    runFrames(5);
    const std::vector<std::uint8_t> first = latestOutput();
    runFrame();
    // The sixth frame must equal the fifth, so the latest engine frame can stand for whichever
    // frame the client last received.
    ASSERT_EQ(latestOutput(), first) << "an untouched look gives every frame the same picture (no dither)";
    EXPECT_FALSE(engine->syphonHasClients());
    auto consumer = std::make_unique<test::PipeWireConsumer>("Tavrilo", SPA_VIDEO_FORMAT_BGRx);
    ASSERT_TRUE(consumer->link());
    ASSERT_TRUE(runUntil([&] { return consumer->frameCount() > 0; }));
    EXPECT_TRUE(engine->syphonHasClients());
    // Every frame is the same picture, so the newest one received is compared with the engine's.
    const std::vector<std::uint8_t> expected = latestOutput();
    auto received = consumer->latest();
    ASSERT_TRUE(received);
    ASSERT_EQ(received->width, kWidth);
    ASSERT_EQ(received->bytes.size(), expected.size());
    int differences = 0;
    // Only the first three bytes of each 4-byte pixel are compared.
    for (std::size_t i = 0; i < expected.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c) // the fourth byte of BGRx carries nothing
            differences += received->bytes[i + c] != expected[i + c];
    EXPECT_EQ(differences, 0);
    // The row's first and last pixels differ, so a match cannot come from a flat frame.
    EXPECT_NE(expected[4 * (kWidth - 1)], expected[0]) << "the frame is not flat";

    // Dropping the consumer disconnects it, after which frames keep running until the engine
    // reports no clients.
    consumer.reset();
    EXPECT_TRUE(runUntil([&] { return !engine->syphonHasClients(); }));
}

TEST_F(EngineOutput, ATenBitClientReceivesTheLinearCopyWithinOneCode) {
    auto consumer = std::make_unique<test::PipeWireConsumer>("Tavrilo", SPA_VIDEO_FORMAT_xRGB_210LE);
    runFrames(5); // the camera node appears after a few frames
    ASSERT_TRUE(consumer->link());
    ASSERT_TRUE(runUntil([&] { return consumer->frameCount() > 0; }));
    const std::vector<std::uint8_t> encoded = latestOutput();
    auto received = consumer->latest();
    ASSERT_TRUE(received);
    ASSERT_EQ(received->bytes.size(), encoded.size());
    int worst = 0;
    for (std::size_t i = 0; i < encoded.size(); i += 4) {
        std::uint32_t word;
        // memcpy reads the little-endian 32-bit word without assuming the bytes are aligned.
        std::memcpy(&word, received->bytes.data() + i, 4);
        for (int c = 0; c < 3; ++c) { // blue in bits 0-9, green 10-19, red 20-29
            const int code = int((word >> (10 * c)) & 1023);
            // The expected code decodes the 8-bit value and scales it to 10 bits. For example, 128
            // decodes to 0.2159, and 0.2159 × 1023 rounds to 221.
            const int exact = int(std::lround(srgbDecode(encoded[i + std::size_t(c)] / 255.0) * 1023));
            worst = std::max(worst, std::abs(code - exact));
        }
    }
    EXPECT_LE(worst, 1);
}

TEST_F(EngineOutput, WithTheLinearOptionOffNoTenBitCopyIsOffered) {
    // The option is turned off before the client links. The client still receives no frame after
    // 20 more frames.
    engine->setSyphonLinearForOBS(false);
    auto consumer = std::make_unique<test::PipeWireConsumer>("Tavrilo", SPA_VIDEO_FORMAT_xRGB_210LE);
    runFrames(5);
    ASSERT_TRUE(consumer->link());
    runFrames(20);
    EXPECT_EQ(consumer->frameCount(), 0u);
}

} // namespace
