// Motion blur for the cinema mode's 24 fps: the frame loop grades each frame into a source texture
// that this object hands out, then asks it to encode the blur of that frame with the previous one
// into a destination texture on the frame's own command buffer.
//
// The blur is our own and runs on the compute device: a film shutter open for part of the frame
// interval is stood in for by mixing the previous frame into the current one, up to equal parts at
// the strongest setting, so a moving edge leaves a fading trail of its last position while still
// parts stay exactly as they are. Starting a session makes the buffer pools; it runs on its own
// queue, and a start overtaken by a newer one is discarded.
#pragma once

#include "backends/gpu/pipelines.h"
#include "platform/dispatch/serial_queue.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

// The shutter angle in degrees as a blur strength 1..100: 90° gives 21, 180° 54, 270° 88.
std::int64_t QLMotionBlurStrength(std::int64_t shutterAngle);

class QLMotionBlur {
public:
    // Buffers in each pool; a buffer is free again when no command buffer and no frame holds it.
    static constexpr int kPoolSize = 4;

    explicit QLMotionBlur(std::shared_ptr<tavrilo::gpu::Device> device);
    ~QLMotionBlur();
    QLMotionBlur(const QLMotionBlur&) = delete;
    QLMotionBlur& operator=(const QLMotionBlur&) = delete;

    // Capture queue, on every 24 fps frame: starts (or restarts) the session when none is ready or
    // starting for this size.
    void prepareWidth(int width, int height);
    // The texture (RGBA16Float) the grade writes this frame into, or null when not ready or no buffer
    // is free.
    std::shared_ptr<tavrilo::gpu::Texture> beginFrame();
    // Encodes the blur of the current source with the previous frame into a destination texture;
    // null without a source, when not ready or when no destination is free.
    std::shared_ptr<tavrilo::gpu::Texture> encodeBlur(tavrilo::gpu::CommandBuffer& commandBuffer,
                                                      std::int64_t strength, double time);
    // Forgets the source and the previous frame: the next blurred frame has no predecessor.
    void reset();
    void releaseSource();

    bool ready() const { return ready_.load(); }
    bool starting() const { return starting_.load(); }
    std::optional<std::string> failure() const;
    double startMilliseconds() const { return startMilliseconds_.load(); }

    // Waits until the start queue has run everything queued so far (tests).
    void waitForIdle();

private:
    using Pool = std::array<std::shared_ptr<tavrilo::gpu::Texture>, kPoolSize>;
    void start(int width, int height, std::uint64_t generation);
    void setFailure(std::optional<std::string> text);
    static std::shared_ptr<tavrilo::gpu::Texture> take(const Pool& pool);

    std::shared_ptr<tavrilo::gpu::Device> device_;
    std::shared_ptr<qlet::gpu::ComputePipeline> pipeline_;
    std::mutex poolMutex_; // guards the pools between the start queue and the capture queue
    Pool sourcePool_;
    Pool destinationPool_;
    int width_ = 0; // capture queue
    int height_ = 0;
    std::atomic<std::uint64_t> generation_{0};
    std::shared_ptr<tavrilo::gpu::Texture> source_;   // capture queue
    std::shared_ptr<tavrilo::gpu::Texture> previous_; // capture queue
    std::atomic<bool> ready_{false};
    std::atomic<bool> starting_{false};
    mutable std::mutex failureMutex_;
    std::optional<std::string> failure_;
    std::atomic<double> startMilliseconds_{0};
    std::unique_ptr<tavrilo::platform::SerialQueue> queue_; // last: joined first
};
