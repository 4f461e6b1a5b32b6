// Relative depth of the camera picture for depth of field, a few times a second beside the frame
// loop. The estimator is the stand-in of depth_standin.h: it needs the perception object's person
// mask, so without person segmentation depth is unavailable.
#pragma once

#include "core/pipeline/plane.h"
#include "engine/perception/ql_perception.h"
#include "platform/dispatch/serial_queue.h"
#include "platform/gpu/device.h"
#include "platform/video/pixel_buffer.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QLDepth {
public:
    enum State { kIdle = 0, kLoading = 1, kReady = 2, kFailed = 3 };

    // `clock`: wall-clock seconds for the interval; null uses the steady clock.
    QLDepth(std::shared_ptr<tavrilo::gpu::Device> device, std::weak_ptr<QLPerception> perception,
            std::function<double()> clock = {});
    ~QLDepth();
    QLDepth(const QLDepth&) = delete;
    QLDepth& operator=(const QLDepth&) = delete;

    // Loads once; later calls do nothing.
    void start();
    // Capture queue: starts one estimate when ready, not too early and none is in flight.
    void offerFrame(const std::shared_ptr<tavrilo::platform::PixelBuffer>& buffer);
    // The newest disparity map (R16Float) or null; its focus result into `focus` when given.
    std::shared_ptr<tavrilo::gpu::Texture> latestDisparity(qlet::pipeline::FocusTracker::Result* focus) const;
    // Drops the published map at once and starts the focus afresh (a new source begins).
    void reset();

    double interval() const { return interval_.load(); }
    void setInterval(double seconds) { interval_.store(seconds); }
    int state() const { return state_.load(); }
    void setState(int state) { state_.store(state); }
    std::optional<tavrilo::text::Message> failure() const;
    double milliseconds() const { return milliseconds_.load(); }
    double loadMilliseconds() const { return loadMilliseconds_.load(); }

    // Waits until the depth queue has run everything queued so far.
    void waitForIdle();

private:
    void load();
    void estimate();

    std::shared_ptr<tavrilo::gpu::Device> device_;
    std::weak_ptr<QLPerception> perception_;
    std::function<double()> clock_;
    std::atomic<bool> busy_{false};
    double lastStart_ = -1e9;                                    // capture queue
    std::array<std::shared_ptr<tavrilo::gpu::Texture>, 2> maps_; // depth queue
    int mapIndex_ = 0;
    std::vector<std::uint16_t> halves_;
    qlet::pipeline::FocusTracker tracker_; // depth queue
    std::atomic<bool> resetTracker_{false};
    mutable std::mutex mutex_; // guards what is published
    std::shared_ptr<tavrilo::gpu::Texture> published_;
    qlet::pipeline::FocusTracker::Result focus_;
    std::optional<tavrilo::text::Message> failure_;
    std::atomic<double> interval_{0.1};
    std::atomic<int> state_{kIdle};
    std::atomic<double> milliseconds_{0};
    std::atomic<double> loadMilliseconds_{0};
    std::unique_ptr<tavrilo::platform::SerialQueue> queue_; // last: joined first
};
