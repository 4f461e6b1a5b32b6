#include "platform/video/capture_file.h"

#include "tests/platform/support/temp_home.h"
#include "tests/platform/video/camera_file_cases.h"
#include "tests/platform/video/capture_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

namespace tavrilo::platform {
namespace {

using test::cbAt;
using test::crAt;
using test::FrameCollector;
using test::lumaAt;

constexpr int kWidth = 32;
constexpr int kHeight = 24;

// Frame i of the test clip: flat Y' 20 + 40 i, Cb 100 + 10 i, Cr 200 - 10 i.
int clipLuma(int i) { return 20 + 40 * i; }
int clipCb(int i) { return 100 + 10 * i; }
int clipCr(int i) { return 200 - 10 * i; }

class FileCamera : public test::TempHomeTest {
protected:
    std::shared_ptr<SerialQueue> queue = std::make_shared<SerialQueue>("test.capture");
    FrameCollector collector{queue};

    // Five frames at 10 per second, losslessly coded (FFV1), so the decoded values are the ones
    // written.
    std::filesystem::path makeClip() {
        if (std::system("ffmpeg -version > /dev/null 2>&1") != 0) return {};
        std::string raw;
        for (int i = 0; i < 5; ++i) {
            raw.append(std::size_t(kWidth * kHeight), char(clipLuma(i)));
            raw.append(std::size_t(kWidth * kHeight / 4), char(clipCb(i)));
            raw.append(std::size_t(kWidth * kHeight / 4), char(clipCr(i)));
        }
        test::writeText(root / "clip.yuv", raw);
        const auto clip = root / "clip.mkv";
        const std::string command =
            "ffmpeg -hide_banner -loglevel error -f rawvideo -pix_fmt yuv420p -s 32x24 -r 10 -i '" +
            (root / "clip.yuv").string() + "' -c:v ffv1 -y '" + clip.string() + "'";
        if (std::system(command.c_str()) != 0) return {};
        return clip;
    }

    std::unique_ptr<CaptureSession> open(FileCaptureSystem& system) {
        auto devices = system.devices();
        EXPECT_EQ(devices.size(), 1u);
        if (devices.empty()) return nullptr;
        CaptureSessionResult result = system.openSession(devices[0].uniqueID);
        EXPECT_TRUE(result) << result.error;
        if (result) result.session->setFrameHandler(queue, collector.handler());
        return std::move(result.session);
    }
};

TEST_F(FileCamera, PlaysAClipInALoopAtItsFrameRate) {
    const auto clip = makeClip();
    if (clip.empty()) GTEST_SKIP() << "the ffmpeg command is not available";
    FileCaptureSystem system(clip);
    auto devices = system.devices();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].uniqueID, "file:" + clip.string());
    EXPECT_EQ(devices[0].name, "clip.mkv");
    EXPECT_FALSE(devices[0].isBuiltIn);
    ASSERT_EQ(devices[0].formats.size(), 1u);
    const CaptureFormat& format = devices[0].formats[0];
    EXPECT_EQ(format.width, kWidth);
    EXPECT_EQ(format.height, kHeight);
    EXPECT_EQ(format.pixelFormat, kPixelFormat420v);
    ASSERT_EQ(format.frameRateRanges.size(), 1u);
    EXPECT_NEAR(format.frameRateRanges[0].minimum, 10, 1e-9);

    auto session = open(system);
    ASSERT_TRUE(session);
    tavrilo::text::Message error;
    ASSERT_TRUE(session->startRunning(error)) << error;
    // A frame that comes while the queue still holds the previous one is dropped, and a busy
    // machine may drop some: wait until every picture has come and the first has come again.
    const auto picture = [](const FrameCollector::Frame& frame) {
        for (int n = 0; n < 5; ++n)
            if (lumaAt(*frame.buffer, 7, 9) == clipLuma(n)) return n;
        return -1;
    };
    auto frames = collector.waitUntil([&](const std::vector<FrameCollector::Frame>& sofar) {
        std::set<int> seen;
        for (const auto& frame : sofar) {
            const int n = picture(frame);
            if (n == 0 && seen.size() == 5) return true; // the clip has looped
            seen.insert(n);
        }
        return false;
    });
    session->stopRunning();
    ASSERT_GE(frames.size(), 6u);
    EXPECT_EQ(picture(frames[0]), 0) << "the first frame is never dropped";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        const PixelBuffer& buffer = *frames[i].buffer;
        EXPECT_TRUE(frames[i].onQueue);
        EXPECT_EQ(buffer.format(), kPixelFormat420v);
        const int n = picture(frames[i]);
        ASSERT_GE(n, 0) << "luma " << lumaAt(buffer, 7, 9);
        EXPECT_EQ(cbAt(buffer, 3, 4), clipCb(n));
        EXPECT_EQ(crAt(buffer, 15, 11), clipCr(n));
    }
    // Paced at 10 frames per second: the sixth picture or a later one came at least four whole
    // intervals after the first (the first may have been up to one interval late).
    EXPECT_GE(frames.back().time - frames[0].time, 0.4 - 1e-9);
}

TEST_F(FileCamera, RepeatsAPictureAt30FramesPerSecond) {
    // 16x16 PPM: the left half (200, 100, 50), the right half (30, 60, 220).
    const int rgb[2][3] = {{200, 100, 50}, {30, 60, 220}};
    std::string ppm = "P6\n16 16\n255\n";
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            for (int c = 0; c < 3; ++c)
                ppm.push_back(char(rgb[x < 8 ? 0 : 1][c]));
    const auto picture = root / "still.ppm";
    test::writeText(picture, ppm);

    FileCaptureSystem system(picture);
    auto session = open(system);
    ASSERT_TRUE(session);
    const CaptureFormat format = session->activeFormat();
    EXPECT_EQ(format.pixelFormat, kPixelFormat420f);
    ASSERT_EQ(format.frameRateRanges.size(), 1u);
    EXPECT_EQ(format.frameRateRanges[0].maximum, 30);
    tavrilo::text::Message error;
    ASSERT_TRUE(session->startRunning(error)) << error;
    auto frames = collector.waitFor(4);
    session->stopRunning();
    ASSERT_GE(frames.size(), 4u);
    // Paced at 30 per second: the fourth frame came at least two whole intervals after the first.
    EXPECT_GE(frames[3].time - frames[0].time, 2.0 / 30 - 1e-9);
    for (const auto& frame : frames) {
        const PixelBuffer& buffer = *frame.buffer;
        EXPECT_EQ(buffer.colorAttachments().matrix, kMatrixBt601);
        EXPECT_EQ(buffer.colorAttachments().transfer, kTransferSrgb);
        for (int half = 0; half < 2; ++half) {
            // Full-range BT.601 from the formula, in double precision.
            const double r = rgb[half][0], g = rgb[half][1], b = rgb[half][2];
            const double y = 0.299 * r + 0.587 * g + 0.114 * b;
            const double cb = 128 + (b - y) / 1.772;
            const double cr = 128 + (r - y) / 1.402;
            const int x = half == 0 ? 2 : 13;
            EXPECT_NEAR(lumaAt(buffer, x, 6), y, 1.0);
            EXPECT_NEAR(cbAt(buffer, x / 2, 3), cb, 1.0);
            EXPECT_NEAR(crAt(buffer, x / 2, 3), cr, 1.0);
        }
    }
}

// A file that cannot play is still listed, without a format, so that choosing it says why; opening it
// fails with the reason, and the capture layer leaves the saying of it to its caller.
class BadFileCamera : public test::TempHomeTest, public ::testing::WithParamInterface<test::BadCameraFile> {};

TEST_P(BadFileCamera, IsListedWithoutAFormatAndOpeningItSaysWhy) {
    const test::BadCameraFile& bad = GetParam();
    const std::filesystem::path file = bad.make(root);
    test::StderrCapture log;
    FileCaptureSystem system(file);
    const auto devices = system.devices();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].uniqueID, "file:" + file.string());
    EXPECT_EQ(devices[0].name, file.filename().string());
    EXPECT_TRUE(devices[0].formats.empty());
    for (int attempt = 0; attempt < 2; ++attempt) {
        CaptureSessionResult result = system.openSession(devices[0].uniqueID);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.error.logText(), test::badCameraFileReason(bad, file));
    }
    EXPECT_EQ(test::ownLogLines(log.text(), file.filename().string()), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, BadFileCamera, ::testing::ValuesIn(test::kBadCameraFiles),
                         [](const auto& info) { return test::badCameraFileName(info.param); });

TEST_F(FileCamera, AFileThatComesBackPlaysAgain) {
    const auto clip = makeClip();
    if (clip.empty()) GTEST_SKIP() << "the ffmpeg command is not available";
    const auto file = root / "later.mkv";
    FileCaptureSystem system(file);
    EXPECT_FALSE(system.openSession("file:" + file.string()));
    std::filesystem::copy_file(clip, file);
    auto session = open(system);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->activeFormat().width, kWidth);
}

TEST_F(FileCamera, TheEnvironmentVariableAddsTheFileCameraFirst) {
    const auto clip = makeClip();
    if (clip.empty()) GTEST_SKIP() << "the ffmpeg command is not available";
    environment.set("TAVRILO_CAMERA_FILE", clip.string());
    auto devices = makeDefaultCaptureSystem()->devices();
    ASSERT_FALSE(devices.empty());
    EXPECT_EQ(devices[0].uniqueID, "file:" + clip.string());
    FileCaptureSystem system(clip);
    EXPECT_FALSE(system.openSession("file:/elsewhere.mkv"));
}

} // namespace
} // namespace tavrilo::platform
