/*
 * Tests V4l2LoopbackWriter against FakeVideoDevices, an in-memory VideoDeviceFiles whose nodes
 * answer QUERYCAP with a driver and card, record the format, rate and bytes the writer sends, and
 * can refuse a format, fail writes or hold a write back. The tests cover which node is chosen by
 * driver and card label, YUYV conversion of TestFrame checked against kYuyvOfTestFrame, what
 * happens when a device fails or appears later, and that conversion and writing happen off the
 * publishing thread. Writes happen on another thread, so each check of written bytes follows
 * waitUntilWritten. The last test uses the machine's real devices and is skipped when none
 * matches.
 */
#include "platform/publish/v4l2_loopback.h"

#include "tests/platform/publish/test_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <linux/videodev2.h>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace tavrilo::platform {
namespace {

using test::kYuyvOfTestFrame;
using test::TestFrame;

// Video nodes in memory: each answers QUERYCAP with its driver and card, records the format and rate
// it is given and the bytes written to it, and can refuse a format or fail its writes.
class FakeVideoDevices : public VideoDeviceFiles {
public:
    // refusesFormat makes VIDIOC_S_FMT fail with EINVAL; a nonzero writeError makes write fail
    // with that errno; beforeWrite runs on the writing thread at the start of every write, before
    // the error check, and the writer's thread is recorded even for a failed write.
    struct Node {
        std::string path, driver, card;
        bool refusesFormat = false;
        int writeError = 0;
        std::optional<v4l2_pix_format> format;
        std::optional<v4l2_fract> timePerFrame;
        std::vector<std::vector<std::uint8_t>> written;
        std::vector<std::thread::id> writers; // the thread of each write
        std::function<void()> beforeWrite;
    };

    // The returned reference points into nodes, so it stays valid only until the next add or
    // erase.
    Node& add(std::string path, std::string driver, std::string card) {
        Node& made = nodes.emplace_back();
        made.path = std::move(path);
        made.driver = std::move(driver);
        made.card = std::move(card);
        return made;
    }
    Node& node(const std::string& path) {
        for (Node& n : nodes)
            if (n.path == path) return n;
        throw std::runtime_error("no node " + path);
    }

    std::vector<std::string> videoNodes() override {
        std::vector<std::string> paths;
        for (const Node& n : nodes)
            paths.push_back(n.path);
        return paths;
    }
    // Descriptors start at 3 and only count up, so a closed descriptor is never handed out again;
    // each maps to its node's index, and an unknown path fails with ENOENT.
    int open(const std::string& path) override {
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].path == path) {
                open_[next_] = i;
                return next_++;
            }
        errno = ENOENT;
        return -1;
    }
    // QUERYCAP copies at most one byte less than each field holds and touches nothing else. S_FMT
    // is accepted only for the output buffer type, S_PARM records the output time per frame, and
    // any other request, including S_FMT on a refusing node, fails with EINVAL.
    int ioctl(int fd, unsigned long request, void* argument) override {
        Node& n = nodes.at(open_.at(fd));
        if (request == VIDIOC_QUERYCAP) {
            auto* capability = static_cast<v4l2_capability*>(argument);
            std::memcpy(capability->driver, n.driver.c_str(),
                        std::min(n.driver.size(), sizeof capability->driver - 1));
            std::memcpy(capability->card, n.card.c_str(),
                        std::min(n.card.size(), sizeof capability->card - 1));
            return 0;
        }
        if (request == VIDIOC_S_FMT && !n.refusesFormat) {
            auto* format = static_cast<v4l2_format*>(argument);
            if (format->type != V4L2_BUF_TYPE_VIDEO_OUTPUT) return errno = EINVAL, -1;
            n.format = format->fmt.pix;
            return 0;
        }
        if (request == VIDIOC_S_PARM) {
            n.timePerFrame = static_cast<v4l2_streamparm*>(argument)->parm.output.timeperframe;
            return 0;
        }
        errno = EINVAL;
        return -1;
    }
    long write(int fd, const void* data, std::size_t size) override {
        Node& n = nodes.at(open_.at(fd));
        if (n.beforeWrite) n.beforeWrite();
        n.writers.push_back(std::this_thread::get_id());
        if (n.writeError) return errno = n.writeError, -1;
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        n.written.emplace_back(bytes, bytes + size);
        return long(size);
    }
    // Closing forgets the descriptor, so openCount counts only descriptors still open.
    void close(int fd) override { open_.erase(fd); }

    std::size_t openCount() const { return open_.size(); }

    std::vector<Node> nodes;

private:
    // Open descriptor to index in nodes.
    std::map<int, std::size_t> open_;
    int next_ = 3;
};

class Loopback : public ::testing::Test {
protected:
    // Shared, because each writer keeps its own reference to the device files.
    std::shared_ptr<FakeVideoDevices> devices = std::make_shared<FakeVideoDevices>();
    TestFrame frame;
};

// The status lines as the log would write them.
std::string statusText(const FrameServer& server) {
    std::string text;
    for (const text::Message& line : server.status())
        text += (text.empty() ? "" : "\n") + line.logText();
    return text;
}

// The status the writer gives when no node has the loopback driver and the server's label.
const std::string kNoDevice =
    "Нет устройства v4l2loopback: программы, которые читают только V4L2-камеры, «Tavrilo» не увидят";

// Only the loopback node whose card equals the server's name is kept open; the camera and the
// loopback labelled otherwise are opened only to query them.
TEST_F(Loopback, WritesOnlyToTheLoopbackDeviceNamedLikeTheServer) {
    devices->add("/dev/video0", "uvcvideo", "Integrated Camera");
    devices->add("/dev/video1", "v4l2 loopback", "Dummy video device (0x0000)");
    devices->add("/dev/video2", "v4l2 loopback", "Tavrilo");
    V4l2LoopbackWriter writer("Tavrilo", devices);
    EXPECT_EQ(writer.devicePath(), "/dev/video2");
    EXPECT_EQ(statusText(writer), "Камера V4L2 «Tavrilo»: /dev/video2");
    EXPECT_EQ(devices->openCount(), 1u) << "the other nodes were only looked at";
    EXPECT_TRUE(writer.wantedFrames().bgra8);
    EXPECT_FALSE(writer.wantedFrames().bgr10a2);
    EXPECT_FALSE(writer.hasClients()) << "readers of a loopback cannot be seen";

    // A loopback device labelled otherwise may be another program's virtual camera: left alone.
    devices->nodes.erase(devices->nodes.begin() + 2);
    // The matching node is gone, leaving only the loopback with another label.
    V4l2LoopbackWriter other("Tavrilo", devices);
    EXPECT_EQ(other.devicePath(), "");
    EXPECT_EQ(statusText(other), kNoDevice);
}

// The first publish sets the format from the frame: 4 pixels × 2 bytes gives bytesperline 8, and
// two rows give sizeimage 16.
TEST_F(Loopback, WritesYuyvAtTheFrameSizeAndRateAndFollowsASizeChange) {
    auto& node = devices->add("/dev/video7", "v4l2 loopback", "Tavrilo");
    V4l2LoopbackWriter writer("Tavrilo", devices);
    // Frame times 0, 0.04, … 0.16 s apart by 1/25 s, which the writer turns into a time per frame
    // of 1/25.
    for (int i = 0; i < 5; ++i)
        writer.noteFrame(4, 2, i / 25.0);
    ASSERT_TRUE(writer.publishFrame(frame.eightBit()));
    writer.waitUntilWritten();
    ASSERT_TRUE(node.format);
    EXPECT_EQ(node.format->pixelformat, V4L2_PIX_FMT_YUYV);
    EXPECT_EQ(node.format->width, 4u);
    EXPECT_EQ(node.format->height, 2u);
    EXPECT_EQ(node.format->bytesperline, 8u);
    EXPECT_EQ(node.format->sizeimage, 16u);
    EXPECT_EQ(node.format->field, V4L2_FIELD_NONE);
    EXPECT_EQ(node.format->ycbcr_enc, V4L2_YCBCR_ENC_601);
    EXPECT_EQ(node.format->quantization, V4L2_QUANTIZATION_LIM_RANGE);
    ASSERT_TRUE(node.timePerFrame);
    EXPECT_EQ(node.timePerFrame->numerator, 1u);
    EXPECT_EQ(node.timePerFrame->denominator, 25u);
    ASSERT_EQ(node.written.size(), 1u);
    EXPECT_EQ(node.written[0], kYuyvOfTestFrame);

    ASSERT_TRUE(writer.publishFrame(frame.eightBit()));
    writer.waitUntilWritten();
    EXPECT_EQ(node.written.size(), 2u);

    // The left half: a new format, then its two pixel pairs per row.
    const PublishedFrame half{PublishedPixelFormat::bgra8, 2, 2, frame.bgra.data(), 20};
    // The source rows are still 20 bytes apart; only the width changes, so bytesperline becomes 4
    // and sizeimage 8.
    ASSERT_TRUE(writer.publishFrame(half));
    writer.waitUntilWritten();
    EXPECT_EQ(node.format->width, 2u);
    EXPECT_EQ(node.format->sizeimage, 8u);
    // The first pixel pair of each row is bytes 0–3 and 8–11 of the full frame's YUYV.
    const std::vector<std::uint8_t> left(kYuyvOfTestFrame.begin(), kYuyvOfTestFrame.begin() + 4);
    const std::vector<std::uint8_t> leftBelow(kYuyvOfTestFrame.begin() + 8, kYuyvOfTestFrame.begin() + 12);
    std::vector<std::uint8_t> expected = left;
    expected.insert(expected.end(), leftBelow.begin(), leftBelow.end());
    EXPECT_EQ(node.written.back(), expected);

    // Rejected before anything is written, so the count stays at the three writes made so far.
    EXPECT_FALSE(writer.publishFrame(frame.tenBit())) << "the loopback takes 8-bit frames only";
    writer.waitUntilWritten();
    EXPECT_EQ(node.written.size(), 3u);
}

TEST_F(Loopback, AnOddWidthPairsItsLastPixelWithItself) {
    auto& node = devices->add("/dev/video7", "v4l2 loopback", "Tavrilo");
    V4l2LoopbackWriter writer("Tavrilo", devices);
    // White, black, red of the test frame's first row.
    ASSERT_TRUE(writer.publishFrame({PublishedPixelFormat::bgra8, 3, 1, frame.bgra.data(), 20}));
    writer.waitUntilWritten();
    // Three pixels round up to two pairs, 8 bytes per row.
    EXPECT_EQ(node.format->bytesperline, 8u);
    // Red alone: Y' 81.48, Cb 90.20, Cr 240.0 by the formula.
    const std::vector<std::uint8_t> expected = {235, 128, 16, 128, 81, 90, 81, 240};
    ASSERT_EQ(node.written.size(), 1u);
    EXPECT_EQ(node.written[0], expected);
}

// With no device nothing is opened and nothing is wanted; later noteFrame calls look for a device
// again, at most once in a stretch of frame time.
TEST_F(Loopback, WithoutADeviceTheStatusSaysSoAndADeviceLoadedLaterIsFound) {
    devices->add("/dev/video0", "uvcvideo", "Integrated Camera");
    V4l2LoopbackWriter writer("Tavrilo", devices);
    EXPECT_EQ(statusText(writer), kNoDevice);
    EXPECT_FALSE(writer.wantedFrames().any());
    EXPECT_FALSE(writer.publishFrame(frame.eightBit()));
    EXPECT_EQ(devices->openCount(), 0u);

    writer.noteFrame(4, 2, 10.0); // looks again
    devices->add("/dev/video9", "v4l2 loopback", "Tavrilo");
    writer.noteFrame(4, 2, 11.0); // too soon to look again
    EXPECT_EQ(writer.devicePath(), "");
    // 3.5 s after the last look is enough to look again, while 1 s after it was not.
    writer.noteFrame(4, 2, 13.5);
    EXPECT_EQ(writer.devicePath(), "/dev/video9");
    EXPECT_TRUE(writer.publishFrame(frame.eightBit()));
}

// A write error is found only on the writing thread, so publishFrame still returns true and the
// status and dropped device appear after waitUntilWritten; every descriptor is closed.
TEST_F(Loopback, ADeviceThatFailsIsDroppedWithAReasonAndTriedAgainLater) {
    auto& node = devices->add("/dev/video3", "v4l2 loopback", "Tavrilo");
    V4l2LoopbackWriter writer("Tavrilo", devices);
    node.writeError = ENODEV;
    // Taken, then found to fail when written.
    EXPECT_TRUE(writer.publishFrame(frame.eightBit()));
    writer.waitUntilWritten();
    EXPECT_EQ(statusText(writer), std::string("Устройство /dev/video3 перестало принимать кадры: ") +
                                      text::englishOsError(ENODEV));
    EXPECT_FALSE(writer.wantedFrames().any());
    EXPECT_EQ(devices->openCount(), 0u);

    node.writeError = EAGAIN; // busy: one frame skipped, the device kept
    // The look at 5.0 s, 5 s after the one at 0.0 s, finds the node again.
    writer.noteFrame(4, 2, 0.0);
    writer.noteFrame(4, 2, 5.0);
    ASSERT_EQ(writer.devicePath(), "/dev/video3");
    EXPECT_TRUE(writer.publishFrame(frame.eightBit()));
    writer.waitUntilWritten();
    EXPECT_EQ(writer.devicePath(), "/dev/video3");
    EXPECT_TRUE(node.written.empty());
    node.writeError = 0;
    EXPECT_TRUE(writer.publishFrame(frame.eightBit()));
    writer.waitUntilWritten();
    EXPECT_EQ(node.written.size(), 1u);

    // A size change needs a new format; its refusal is reported by publishFrame itself, with the
    // status and the dropped device visible without waiting.
    node.refusesFormat = true;
    const PublishedFrame half{PublishedPixelFormat::bgra8, 2, 2, frame.bgra.data(), 20};
    EXPECT_FALSE(writer.publishFrame(half));
    EXPECT_EQ(statusText(writer), "Устройство /dev/video3 не принимает кадры 2×2 YUYV");
    EXPECT_EQ(writer.devicePath(), "");
}

// The first write blocks in beforeWrite, the next two frames are published while it is held, and
// then it is released. All three have to arrive in order with their own grey, none written on the
// test's thread.
TEST_F(Loopback, ConvertsAndWritesOffThePublishersThreadWithNothingLostOrTorn) {
    auto& node = devices->add("/dev/video7", "v4l2 loopback", "Tavrilo");
    // The device holds its first write until the test lets it go, so the frames after it wait.
    std::mutex gate;
    std::condition_variable changed;
    bool entered = false, open = false;
    node.beforeWrite = [&] {
        std::unique_lock lock(gate);
        entered = true;
        changed.notify_all();
        // Bounded only so that a writer on the publisher's thread fails instead of hanging.
        changed.wait_for(lock, std::chrono::seconds(10), [&] { return open; });
    };
    V4l2LoopbackWriter writer("Tavrilo", devices);

    // Flat greys; the publisher's memory is overwritten as soon as each call returns, as the
    // engine reuses its staging memory.
    constexpr int kWidth = 64, kHeight = 32;
    const std::uint8_t greys[] = {40, 80, 120};
    std::vector<std::uint8_t> pixels(std::size_t(kWidth) * kHeight * 4);
    // Each frame is filled with one grey and overwritten with 0xff as soon as publishFrame
    // returns, so any byte read after the return would show luma 235 instead.
    auto publish = [&](std::uint8_t grey) {
        std::fill(pixels.begin(), pixels.end(), grey);
        EXPECT_TRUE(writer.publishFrame(
            {PublishedPixelFormat::bgra8, kWidth, kHeight, pixels.data(), std::size_t(kWidth) * 4}));
        std::fill(pixels.begin(), pixels.end(), 0xff);
    };
    publish(greys[0]);
    {
        std::unique_lock lock(gate);
        changed.wait(lock, [&] { return entered; });
    }
    publish(greys[1]);
    publish(greys[2]);
    {
        std::lock_guard lock(gate);
        open = true;
    }
    changed.notify_all();
    writer.waitUntilWritten();

    // The luma for greys 40, 80 and 120 is 50, 85 and 119 (e.g. 16 + 219 × 40/255 = 50.35,
    // rounded); every frame is 64 × 32 × 2 = 4096 bytes.
    ASSERT_EQ(node.written.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NE(node.writers[k], std::this_thread::get_id()) << "frame " << k;
        // Y' = 16 + 219/255 grey, Cb = Cr = 128, for every pixel of the frame.
        const auto luma = std::uint8_t(std::lround(16.0 + 219.0 * greys[k] / 255.0));
        const std::vector<std::uint8_t>& frameBytes = node.written[k];
        ASSERT_EQ(frameBytes.size(), std::size_t(kWidth) * kHeight * 2);
        for (std::size_t i = 0; i < frameBytes.size(); i += 2) {
            ASSERT_EQ(frameBytes[i], luma) << "frame " << k << " byte " << i;
            ASSERT_EQ(frameBytes[i + 1], 128) << "frame " << k << " byte " << i + 1;
        }
    }
}

// Runs against the machine's real video nodes and is skipped when none has the loopback driver and
// the server's label.
TEST(LoopbackDevice, ARealLoopbackDeviceTakesFrames) {
    V4l2LoopbackWriter writer("Tavrilo", systemVideoDeviceFiles());
    if (writer.devicePath().empty())
        GTEST_SKIP() << "no v4l2loopback device on this machine (modprobe v4l2loopback card_label=Tavrilo "
                        "exclusive_caps=1 makes one)";
    TestFrame frame;
    EXPECT_TRUE(writer.publishFrame(frame.eightBit())) << statusText(writer);
    writer.waitUntilWritten();
    EXPECT_FALSE(writer.devicePath().empty()) << statusText(writer);
}

} // namespace
} // namespace tavrilo::platform
