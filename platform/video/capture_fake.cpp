/*
 * Test cameras: FakeCaptureSystem keeps declared devices under a lock, and openSession wraps a
 * FakeSource for the matching id in a CaptureSession. FakeSource paces frames on the monotonic
 * clock, fills each pool buffer with a pattern that moves with the frame number, and fails at
 * start or after a set number of frames as its device declares. The session calls begin, then next
 * repeatedly, then end.
 */
#include "platform/video/capture_fake.h"

#include <algorithm>
#include <thread>

namespace tavrilo::platform {

namespace {

// Seconds on the steady clock, the same clock as the presentation times sessions receive.
double monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class FakeSource : public CaptureSource {
public:
    // Only the failure settings are kept; the format arrives with begin.
    explicit FakeSource(const FakeCaptureDevice& device)
        : startError_(device.startError), framesBeforeBreak_(device.framesBeforeBreak),
          streamError_(device.streamError) {}

    bool begin(const CaptureFormat& format, double rate, text::Message& error) override {
        if (startError_) {
            error = startError_;
            return false;
        }
        // Rate 0 takes 30, capped by the first range's maximum: a first range of 15 to 15 gives
        // 15, one reaching 60 still gives 30.
        double chosen = rate;
        if (chosen <= 0) {
            chosen = 30;
            if (!format.frameRateRanges.empty() && format.frameRateRanges.front().maximum > 0)
                chosen = std::min(chosen, format.frameRateRanges.front().maximum);
        }
        // Any pixel format other than '420f' is delivered as '420v'.
        const FourCharCode delivered =
            format.pixelFormat == kPixelFormat420f ? kPixelFormat420f : kPixelFormat420v;
        pool_ = std::make_unique<PixelBufferPool>(delivered, format.width, format.height);
        interval_ = 1.0 / chosen;
        // The first frame is due at once.
        due_ = monotonicSeconds();
        // The pattern restarts from frame 0 at every start.
        frame_ = 0;
        return true;
    }

    Next next(std::chrono::milliseconds timeout) override {
        // Before begin or after end there is no pool, and the call answers with an error instead
        // of a frame.
        if (!pool_) return {nullptr, 0, text::Message("fake camera: the stream is not running")};
        double now = monotonicSeconds();
        // Sleeps until the frame is due but no longer than the timeout; still early afterwards, it
        // returns an empty result, meaning no frame came in time.
        if (now < due_) {
            std::this_thread::sleep_for(std::chrono::duration<double>(
                std::min(due_ - now, std::chrono::duration<double>(timeout).count())));
            now = monotonicSeconds();
            if (now < due_) return {};
        }
        // Late by more than an interval, the beat restarts from now; otherwise it keeps its
        // spacing. With interval 1/30 and due 10.0: now 10.01 makes the next due 10.0333, now 10.1
        // makes it 10.1333.
        due_ = now - due_ > interval_ ? now + interval_ : due_ + interval_;
        // With framesBeforeBreak 3, frames 0, 1 and 2 are delivered and the fourth call returns
        // streamError; 0 breaks on the first call.
        if (framesBeforeBreak_ >= 0 && frame_ >= unsigned(framesBeforeBreak_))
            return {nullptr, 0, streamError_};
        PixelBufferResult made = pool_->makeBuffer();
        // The pool can run out when consumers still hold all its buffers; the stream then breaks
        // with that reason.
        if (!made) return {nullptr, 0, noFrameBuffer(made.error)};
        PixelBuffer& buffer = *made.buffer;
        ColorAttachments colour;
        colour.matrix = kMatrixBt709;
        colour.transfer = kTransferBt709;
        colour.primaries = kColorPrimariesBt709;
        // The range matches the delivered format: '420f' full, '420v' video.
        colour.range = buffer.format() == kPixelFormat420f ? ColorRange::full : ColorRange::video;
        buffer.setColorAttachments(colour);
        const unsigned n = frame_++;
        for (int y = 0; y < buffer.height(); ++y) {
            std::uint8_t* row = buffer.planeData(0) + buffer.bytesPerRow(0) * std::size_t(y);
            for (int x = 0; x < buffer.width(); ++x)
                row[x] = std::uint8_t((unsigned(x) + unsigned(y) + n) % 256);
        }
        for (int cy = 0; cy < buffer.planeHeight(1); ++cy) {
            std::uint8_t* row = buffer.planeData(1) + buffer.bytesPerRow(1) * std::size_t(cy);
            for (int cx = 0; cx < buffer.planeWidth(1); ++cx) {
                row[2 * cx] = std::uint8_t((unsigned(cx) + n) % 256);
                row[2 * cx + 1] = std::uint8_t((unsigned(cy) + n) % 256);
            }
        }
        return {std::move(made.buffer), now, {}};
    }

    void end() override { pool_.reset(); }

private:
    text::Message startError_;
    int framesBeforeBreak_;
    text::Message streamError_;
    std::unique_ptr<PixelBufferPool> pool_;
    double interval_ = 1.0 / 30;
    double due_ = 0;
    unsigned frame_ = 0;
};

} // namespace

FakeCaptureSystem::FakeCaptureSystem(std::vector<FakeCaptureDevice> devices) : devices_(std::move(devices)) {}

// Open sessions own their sources, so replacing the list leaves them running.
void FakeCaptureSystem::setDevices(std::vector<FakeCaptureDevice> devices) {
    std::lock_guard guard(lock_);
    devices_ = std::move(devices);
}

std::vector<CaptureDeviceInfo> FakeCaptureSystem::devices() {
    std::lock_guard guard(lock_);
    std::vector<CaptureDeviceInfo> list;
    for (const FakeCaptureDevice& device : devices_)
        list.push_back(device.info);
    return list;
}

// The first device with the id opens; a declared openError is returned in place of a session.
CaptureSessionResult FakeCaptureSystem::openSession(const std::string& uniqueID) {
    std::lock_guard guard(lock_);
    for (const FakeCaptureDevice& device : devices_) {
        if (device.info.uniqueID != uniqueID) continue;
        if (device.openError) return {nullptr, device.openError};
        return {std::make_unique<CaptureSession>(device.info, std::make_unique<FakeSource>(device)), {}};
    }
    return {nullptr, noCameraWithID(uniqueID)};
}

} // namespace tavrilo::platform
