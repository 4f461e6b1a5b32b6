#pragma once

#include "platform/dispatch/serial_queue.h"
#include "platform/video/capture.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace tavrilo::test {

// Gathers the frames a session delivers, noting whether each came on the expected queue.
class FrameCollector {
public:
    struct Frame {
        std::shared_ptr<platform::PixelBuffer> buffer;
        double time = 0;
        bool onQueue = false;
    };

    // Reached only when the frames never come, so a busy machine does not fail a test.
    static constexpr std::chrono::seconds kDeadline{30};

    explicit FrameCollector(std::shared_ptr<platform::SerialQueue> queue) : queue_(std::move(queue)) {}

    platform::CaptureFrameHandler handler() {
        return [this](const std::shared_ptr<platform::PixelBuffer>& buffer, double time) {
            std::lock_guard guard(lock_);
            frames_.push_back({buffer, time, queue_->isCurrent()});
            changed_.notify_all();
        };
    }

    // Waits until `count` frames have come, at most `timeout`; the frames so far.
    std::vector<Frame> waitFor(std::size_t count, std::chrono::milliseconds timeout = kDeadline) {
        return waitUntil([count](const std::vector<Frame>& frames) { return frames.size() >= count; },
                         timeout);
    }

    // Waits until `done` holds for the frames so far, at most `timeout`; the frames so far.
    std::vector<Frame> waitUntil(const std::function<bool(const std::vector<Frame>&)>& done,
                                 std::chrono::milliseconds timeout = kDeadline) {
        std::unique_lock guard(lock_);
        changed_.wait_for(guard, timeout, [&] { return done(frames_); });
        return frames_;
    }

    std::size_t count() {
        std::lock_guard guard(lock_);
        return frames_.size();
    }

    void clear() {
        std::lock_guard guard(lock_);
        frames_.clear();
    }

private:
    std::shared_ptr<platform::SerialQueue> queue_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<Frame> frames_;
};

inline int lumaAt(const platform::PixelBuffer& buffer, int x, int y) {
    return buffer.planeData(0)[buffer.bytesPerRow(0) * std::size_t(y) + std::size_t(x)];
}
inline int cbAt(const platform::PixelBuffer& buffer, int cx, int cy) {
    return buffer.planeData(1)[buffer.bytesPerRow(1) * std::size_t(cy) + std::size_t(2 * cx)];
}
inline int crAt(const platform::PixelBuffer& buffer, int cx, int cy) {
    return buffer.planeData(1)[buffer.bytesPerRow(1) * std::size_t(cy) + std::size_t(2 * cx + 1)];
}

} // namespace tavrilo::test
