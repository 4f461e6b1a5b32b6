/*
 * Tests the capture session machinery through the fake capture system and two hand-written
 * CaptureSource classes. The tests cover preset format choice, offered frame rates, listing and
 * opening devices, and frame delivery on the caller's SerialQueue. They also check that frames
 * meeting a busy queue are dropped, that a stop does not wait for that queue, and that start and
 * stream failures reach their handlers. CombinedCaptureSystem is checked for opening an id on the
 * system that lists it. FrameCollector gathers delivered frames with their times and whether each
 * ran on the queue, and tests wait on it against a deadline.
 */
#include "platform/video/capture_fake.h"

#include "tests/platform/video/camera_file_cases.h"
#include "tests/platform/video/capture_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <future>
#include <thread>
#include <tuple>

namespace tavrilo::platform {
namespace {

using namespace std::chrono_literals;
using test::FrameCollector;

// pixelFormat is 420f only for a 420f subtype; every other subtype, including MJPEG and YUYV
// sources, gets 420v.
CaptureFormat format(int width, int height, FourCharCode subtype, std::vector<CaptureFrameRateRange> rates) {
    CaptureFormat f;
    f.width = width;
    f.height = height;
    f.mediaSubtype = subtype;
    f.pixelFormat = subtype == kPixelFormat420f ? kPixelFormat420f : kPixelFormat420v;
    f.frameRateRanges = std::move(rates);
    return f;
}

// The name is derived from the id; only the id is used to list and open a device.
FakeCaptureDevice camera(std::string id, std::vector<CaptureFormat> formats) {
    FakeCaptureDevice device;
    device.info.uniqueID = id;
    device.info.name = "Camera " + id;
    device.info.formats = std::move(formats);
    return device;
}

// expected is the index into formats that the preset should pick, or -1 when there is none.
struct PresetCase {
    const char* name;
    std::vector<CaptureFormat> formats;
    int expected;
};
void PrintTo(const PresetCase& c, std::ostream* out) { *out << c.name; }

class PresetFormat : public ::testing::TestWithParam<PresetCase> {};
// Each case pits one preference against another: full HD against HD, native 4:2:0 against YUYV at
// an equal size, HD against a smaller size, and the largest size when neither HD size exists.
TEST_P(PresetFormat, PrefersFullHdThenHdThenTheLargest) {
    EXPECT_EQ(presetFormatIndex(GetParam().formats), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Lists, PresetFormat,
    ::testing::Values(
        PresetCase{"empty", {}, -1},
        PresetCase{"full HD before HD",
                   {format(1280, 720, kPixelFormat420v, {}), format(1920, 1080, kCaptureSourceMJPEG, {})},
                   1},
        PresetCase{"native 4:2:0 among equal sizes",
                   {format(1920, 1080, kCaptureSourceYUYV, {}), format(1920, 1080, kPixelFormat420f, {})},
                   1},
        PresetCase{"HD when there is no full HD",
                   {format(640, 480, kPixelFormat420v, {}), format(1280, 720, kCaptureSourceYUYV, {})},
                   1},
        PresetCase{"the largest otherwise",
                   {format(640, 480, kPixelFormat420v, {}), format(1600, 1200, kCaptureSourceYUYV, {}),
                    format(800, 600, kPixelFormat420v, {})},
                   1}),
    [](const auto& info) {
        // Gtest parameter names may hold only letters, digits and underscores, so spaces and the
        // colon in "4:2:0" become '_'.
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// The checks imply a slack of about 0.05 on both ends of each range.
TEST(FormatRates, OfferARateWithinAnyRangeWithSlack) {
    const CaptureFormat f = format(1920, 1080, kPixelFormat420v, {{23.98, 23.98}, {50, 60}});
    EXPECT_TRUE(formatOffersRate(f, 24));    // 23.98 + 0.05 reaches 24
    EXPECT_TRUE(formatOffersRate(f, 49.96)); // 50 - 0.05
    EXPECT_TRUE(formatOffersRate(f, 60));
    // 30 falls in the gap between the two ranges.
    EXPECT_FALSE(formatOffersRate(f, 30));
    // 60.06 lies beyond 60 plus the slack.
    EXPECT_FALSE(formatOffersRate(f, 60.06));
    // A format with no ranges offers no rate at all.
    EXPECT_FALSE(formatOffersRate(format(640, 480, kPixelFormat420v, {}), 30));
}

// Camera "a" has two small formats spanning 1 to 200 fps, so tests can run fast, and a 1920x1080
// YUYV format fixed at 30. Camera "b" has a single format.
class FakeSession : public ::testing::Test {
protected:
    std::shared_ptr<SerialQueue> queue = std::make_shared<SerialQueue>("test.capture");
    FrameCollector collector{queue};
    FakeCaptureSystem system{{camera("a", {format(64, 36, kPixelFormat420v, {{1, 200}}),
                                           format(32, 18, kPixelFormat420f, {{1, 200}}),
                                           format(1920, 1080, kCaptureSourceYUYV, {{30, 30}})}),
                              camera("b", {format(16, 8, kPixelFormat420v, {{30, 30}})})}};

    // The collector's handler is attached before the session is returned, because starting without
    // a frame handler fails (see StartFailuresAreReported).
    std::unique_ptr<CaptureSession> open(const std::string& id) {
        CaptureSessionResult result = system.openSession(id);
        EXPECT_TRUE(result) << result.error;
        if (result) result.session->setFrameHandler(queue, collector.handler());
        return std::move(result.session);
    }
};

TEST_F(FakeSession, ListsTheDeclaredDevicesAndRefusesUnknownOnes) {
    auto devices = system.devices();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].uniqueID, "a");
    EXPECT_EQ(devices[1].formats.size(), 1u);

    // The error for an unknown id quotes that id.
    CaptureSessionResult missing = system.openSession("c");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.logText().find("\"c\""), std::string::npos) << missing.error;

    FakeCaptureDevice busy = camera("busy", {format(16, 8, kPixelFormat420v, {{30, 30}})});
    busy.openError = tavrilo::text::Message("Device or resource busy");
    // setDevices replaces the whole list, so afterwards only "busy" is listed.
    system.setDevices({busy});
    // openError is returned verbatim as the open's error.
    EXPECT_EQ(system.openSession("busy").error.logText(), "Device or resource busy");
    EXPECT_TRUE(system.devices().size() == 1);
}

TEST_F(FakeSession, DeliversNumberedFramesOnTheCallersQueue) {
    auto session = open("a");
    ASSERT_TRUE(session);
    // No format chosen: the preset picks the 1920x1080 entry.
    EXPECT_EQ(session->activeFormatIndex(), 2);
    tavrilo::text::Message error;
    // Format 0 (64x36, 420v) at 100 fps, so four frames arrive quickly.
    ASSERT_TRUE(session->setActiveFormat(0, error)) << error;
    ASSERT_TRUE(session->setFrameRate(100, error)) << error;
    ASSERT_TRUE(session->startRunning(error)) << error;
    EXPECT_TRUE(session->isRunning());
    auto frames = collector.waitFor(4);
    session->stopRunning();
    ASSERT_GE(frames.size(), 4u);
    // Each frame's time must be strictly later than the one before.
    for (std::size_t i = 0; i < 4; ++i) {
        const PixelBuffer& buffer = *frames[i].buffer;
        EXPECT_TRUE(frames[i].onQueue);
        EXPECT_EQ(buffer.format(), kPixelFormat420v);
        EXPECT_EQ(buffer.width(), 64);
        EXPECT_EQ(buffer.height(), 36);
        if (i > 0) {
            EXPECT_GT(frames[i].time, frames[i - 1].time);
        }
    }
    // The pattern: luma (x + y + n), Cb (cx + n), Cr (cy + n), with n rising by one per frame unless a
    // frame was dropped as late.
    const int n = test::lumaAt(*frames[1].buffer, 0, 0);
    EXPECT_GT(n, test::lumaAt(*frames[0].buffer, 0, 0));
    // Modulo 256 because the pattern wraps within a byte; with n = 7, for example, luma at (10, 3)
    // is 20.
    EXPECT_EQ(test::lumaAt(*frames[1].buffer, 10, 3), (10 + 3 + n) % 256);
    EXPECT_EQ(test::cbAt(*frames[1].buffer, 5, 2), (5 + n) % 256);
    EXPECT_EQ(test::crAt(*frames[1].buffer, 5, 2), (2 + n) % 256);
}

TEST_F(FakeSession, RefusesRatesTheFormatDoesNotOfferAndRestartsOnAFormatChange) {
    auto session = open("a");
    tavrilo::text::Message error;
    // Format 2 offers only 30 fps, so 60 is refused with an error that names the rate. frameRate
    // stays 0 because no rate was set.
    ASSERT_TRUE(session->setActiveFormat(2, error));
    EXPECT_FALSE(session->setFrameRate(60, error));
    EXPECT_NE(error.logText().find("60"), std::string::npos) << error;
    EXPECT_EQ(session->frameRate(), 0);
    // With three formats, index 3 is past the end and -1 is negative; both are refused.
    EXPECT_FALSE(session->setActiveFormat(3, error));
    EXPECT_FALSE(session->setActiveFormat(-1, error));

    ASSERT_TRUE(session->setActiveFormat(0, error));
    ASSERT_TRUE(session->setFrameRate(150, error));
    ASSERT_TRUE(session->startRunning(error)) << error;
    ASSERT_GE(collector.waitFor(1).size(), 1u);
    // Changing the format while running keeps the session running, and the rate of 150 is kept
    // because format 1's range of 1 to 200 still covers it.
    ASSERT_TRUE(session->setActiveFormat(1, error)) << error;
    EXPECT_TRUE(session->isRunning());
    EXPECT_EQ(session->frameRate(), 150); // still offered by the new format
    // Draining the queue first lets frames of the old format that were already posted land before
    // clear(), so the frames checked below are 32x18.
    queue->sync([] {});
    collector.clear();
    auto frames = collector.waitFor(2);
    session->stopRunning();
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames.back().buffer->width(), 32);
    EXPECT_EQ(frames.back().buffer->format(), kPixelFormat420f);
    // A 420f format yields full-range buffers.
    EXPECT_EQ(frames.back().buffer->colorAttachments().range, ColorRange::full);
}

// The stop neither waits for the frames on the caller's queue nor lets one through afterwards: it
// returns while that queue is held, and the frames waiting there are dropped.
TEST_F(FakeSession, StopsWithoutWaitingForTheQueueAndDeliversNothingAfterwards) {
    auto session = open("b");
    tavrilo::text::Message error;
    ASSERT_TRUE(session->startRunning(error)) << error;
    // A second start on a running session also reports success.
    ASSERT_TRUE(session->startRunning(error)) << "a second start changes nothing";
    ASSERT_GE(collector.waitFor(1).size(), 1u);
    std::promise<void> release;
    std::promise<void> held;
    // The block signals `held` once it runs on the queue, then keeps the queue busy until
    // `release` is set. The future is shared so the lambda can hold a copy.
    queue->async([&held, go = release.get_future().share()] {
        held.set_value();
        go.wait();
    });
    held.get_future().wait();
    std::this_thread::sleep_for(100ms); // frames made meanwhile wait behind the held queue
    const std::size_t delivered = collector.count();
    // The stop runs on another thread so that a hang shows up as a timeout instead of blocking the
    // test itself.
    auto stopped = std::async(std::launch::async, [&] { session->stopRunning(); });
    // The stop waits only for a read of at most 50 ms; reaching this deadline means it hangs.
    const bool returned = stopped.wait_for(FrameCollector::kDeadline) == std::future_status::ready;
    // The queue is released before waiting on the stop, so even a hung stop can finish and the
    // test does not deadlock.
    release.set_value();
    stopped.wait();
    ASSERT_TRUE(returned) << "the stop waited for the caller's queue";
    EXPECT_FALSE(session->isRunning());
    queue->sync([] {}); // the frames that waited have been dropped by now
    // An unchanged count shows that the frames waiting behind the held block were not delivered.
    EXPECT_EQ(collector.count(), delivered);
    session->stopRunning(); // twice is harmless

    // A session left running is stopped and joined by its destructor.
    ASSERT_TRUE(session->startRunning(error)) << error;
    // After a stop the session can start again; waiting for one frame beyond `delivered` proves
    // that frames flow anew.
    EXPECT_GT(collector.waitFor(delivered + 1).size(), delivered);
    // The session is reset while it is running.
    session.reset();
}

TEST_F(FakeSession, StartFailuresAreReported) {
    FakeCaptureDevice broken = camera("x", {format(16, 8, kPixelFormat420v, {{30, 30}})});
    // startError is handed back verbatim by startRunning. A camera with no formats cannot start,
    // and a session opened without a frame handler fails with an error that mentions the handler.
    broken.startError = tavrilo::text::Message("format refused");
    system.setDevices(
        {broken, camera("empty", {}), camera("ok", {format(16, 8, kPixelFormat420v, {{30, 30}})})});
    auto session = open("x");
    tavrilo::text::Message error;
    EXPECT_FALSE(session->startRunning(error));
    EXPECT_EQ(error.logText(), "format refused");
    EXPECT_FALSE(session->isRunning());

    auto empty = open("empty");
    EXPECT_FALSE(empty->startRunning(error));
    // openSession is called directly, bypassing the fixture's open(), so that no handler is set.
    auto unhandled = system.openSession("ok"); // no frame handler set
    EXPECT_FALSE(unhandled.session->startRunning(error));
    EXPECT_NE(error.logText().find("handler"), std::string::npos) << error;
}

TEST_F(FakeSession, ADeclaredBreakComesAfterItsFramesAndAgainAfterARestart) {
    FakeCaptureDevice unplugged = camera("u", {format(16, 8, kPixelFormat420v, {{1, 200}})});
    // The break comes after three frames, and the rate of 200 makes it arrive quickly.
    unplugged.framesBeforeBreak = 3;
    unplugged.streamError = tavrilo::text::Message("gone");
    system.setDevices({unplugged});
    auto session = open("u");
    ASSERT_TRUE(session);
    tavrilo::text::Message error;
    ASSERT_TRUE(session->setFrameRate(200, error)) << error;
    // Each run gets a new promise and handler, because a promise can be set only once. Running
    // twice shows that a restart replays the frames and then the break.
    for (int run = 0; run < 2; ++run) {
        std::promise<std::string> broke;
        session->setErrorHandler(
            [&](const tavrilo::text::Message& text) { broke.set_value(text.logText()); });
        collector.clear();
        ASSERT_TRUE(session->startRunning(error)) << error;
        auto future = broke.get_future();
        ASSERT_EQ(future.wait_for(30s), std::future_status::ready);
        EXPECT_EQ(future.get(), "gone");
        // Frames come first (a late one may be dropped), then the break.
        EXPECT_GE(collector.count(), 1u);
        EXPECT_LE(collector.count(), 3u);
        EXPECT_FALSE(session->isRunning());
    }
}

// A source that makes numbered frames (the number as the frame's time) as fast as it is asked, and
// counts them.
class CountingSource : public CaptureSource {
public:
    // Resetting `made` on each begin restarts the numbering at 0. `made` is atomic because the
    // frame handler reads it on the queue while next() increments it. The timeout is ignored, and
    // one frame is made per millisecond.
    bool begin(const CaptureFormat&, double, tavrilo::text::Message&) override {
        made = 0;
        return true;
    }
    Next next(std::chrono::milliseconds) override {
        std::this_thread::sleep_for(1ms);
        // The frame's time is its number, so the handler can see which frames were dropped. The
        // third field is empty here, while BreakingSource puts cameraDisconnected() there; an
        // empty field means no error.
        return {PixelBuffer::make(kPixelFormat420v, 4, 4).buffer, double(made++), {}};
    }
    void end() override {}

    std::atomic<int> made{0};
};

TEST(CaptureSessionDelivery, DropsFramesThatArriveWhileTheQueueIsBusy) {
    auto queue = std::make_shared<SerialQueue>("test.capture");
    CaptureDeviceInfo info;
    info.name = "counting";
    info.formats.push_back(format(4, 4, kPixelFormat420v, {{30, 30}}));
    auto owned = std::make_unique<CountingSource>();
    CountingSource& source = *owned;
    CaptureSession session(info, std::move(owned));
    std::vector<int> numbers; // touched only on the queue
    bool held = false;
    session.setFrameHandler(queue, [&](const std::shared_ptr<PixelBuffer>&, double time) {
        numbers.push_back(int(time));
        if (numbers.size() > 1) return;
        // A slow consumer: the first frame holds the queue until the source has made eleven more;
        // the first ten of those surely met the busy queue.
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (source.made < numbers[0] + 12 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        // Records whether the wait ended because the frames were made rather than by the deadline,
        // so that a timeout fails the test instead of passing silently.
        held = source.made >= numbers[0] + 12;
    });
    tavrilo::text::Message error;
    ASSERT_TRUE(session.startRunning(error)) << error;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    std::size_t delivered = 0;
    // numbers lives on the queue, so its size is read through sync and never directly from this
    // thread.
    while (delivered < 3 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
        queue->sync([&] { delivered = numbers.size(); });
    }
    session.stopRunning();
    // After the stop, the queue is drained so that no handler call is still running when numbers
    // is read here.
    queue->sync([] {});
    ASSERT_TRUE(held);
    ASSERT_GE(numbers.size(), 3u);
    // The ten made while the first was held are dropped, none kept to arrive late.
    EXPECT_GT(numbers[1] - numbers[0], 10);
    for (std::size_t i = 1; i < numbers.size(); ++i)
        EXPECT_GT(numbers[i], numbers[i - 1]);
}

// A source that breaks after a few frames, as an unplugged camera does.
class BreakingSource : public CaptureSource {
public:
    // Resetting left_ on every begin lets each run produce three frames and then the
    // disconnection. ends is atomic because the error handler reads it on the queue.
    bool begin(const CaptureFormat&, double, tavrilo::text::Message&) override {
        left_ = 3;
        return true;
    }
    Next next(std::chrono::milliseconds) override {
        std::this_thread::sleep_for(2ms);
        // On the fourth call left_ has reached 0, and the call returns no buffer with the
        // disconnection as its error.
        if (left_-- == 0) return {nullptr, 0, cameraDisconnected()};
        return {PixelBuffer::make(kPixelFormat420v, 4, 4).buffer, 1.0, {}};
    }
    void end() override { ++ends; }

    std::atomic<int> ends{0};

private:
    int left_ = 0;
};

TEST(CaptureSessionErrors, ABrokenStreamStopsAndIsReportedOnTheQueue) {
    auto queue = std::make_shared<SerialQueue>("test.capture");
    CaptureDeviceInfo info;
    info.name = "breaking";
    info.formats.push_back(format(4, 4, kPixelFormat420v, {{30, 30}}));
    auto source = std::make_unique<BreakingSource>();
    BreakingSource& breaking = *source;
    CaptureSession session(info, std::move(source));
    std::promise<std::tuple<std::string, bool, int>> reported;
    session.setFrameHandler(queue, [](const std::shared_ptr<PixelBuffer>&, double) {});
    int reports = 0;
    session.setErrorHandler([&](const tavrilo::text::Message& error) {
        // reports counts every call, and only the first one sets the promise, since setting it
        // twice would throw. It records whether the handler ran on the queue and how many times
        // end() had already run.
        if (reports++ == 0) reported.set_value({error.logText(), queue->isCurrent(), breaking.ends.load()});
    });
    test::StderrCapture log;
    tavrilo::text::Message error;
    ASSERT_TRUE(session.startRunning(error));
    auto future = reported.get_future();
    ASSERT_EQ(future.wait_for(30s), std::future_status::ready);
    const auto [text, onQueue, endsBeforeReport] = future.get();
    EXPECT_EQ(text, "capture: the camera was disconnected");
    EXPECT_TRUE(onQueue);
    EXPECT_EQ(endsBeforeReport, 1) << "the device is let go before the break is reported";
    EXPECT_FALSE(session.isRunning());
    // Waiting and then draining the queue gives a possible second report time to arrive before
    // `reports` is checked.
    std::this_thread::sleep_for(100ms);
    queue->sync([] {});
    EXPECT_EQ(reports, 1);
    // The handler's owner says it; the session writes nothing.
    EXPECT_EQ(test::ownLogLines(log.text(), "disconnected"), 0);
    // It can be started again.
    session.setErrorHandler({});
    EXPECT_TRUE(session.startRunning(error)) << error;
    session.stopRunning();
}

// The devices are listed in the order of the systems given. An id that no system lists, such as
// "three", fails to open.
TEST(CombinedSystem, ListsInOrderAndOpensOnTheSystemThatHasTheId) {
    auto first = std::make_shared<FakeCaptureSystem>(
        std::vector{camera("one", {format(16, 8, kPixelFormat420v, {{30, 30}})})});
    auto second = std::make_shared<FakeCaptureSystem>(
        std::vector{camera("two", {format(16, 8, kPixelFormat420v, {{30, 30}})})});
    CombinedCaptureSystem combined({first, second});
    auto devices = combined.devices();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].uniqueID, "one");
    EXPECT_EQ(devices[1].uniqueID, "two");
    CaptureSessionResult opened = combined.openSession("two");
    ASSERT_TRUE(opened) << opened.error;
    EXPECT_EQ(opened.session->device().uniqueID, "two");
    EXPECT_FALSE(combined.openSession("three"));
}

} // namespace
} // namespace tavrilo::platform
