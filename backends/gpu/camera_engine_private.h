// What the engine shares with the completion handlers of its command buffers. The handlers hold this
// object, never the engine: it owns no thread, so whichever thread lets it go last may destroy it,
// while the engine, which joins its queues when it ends, is only ever released by its owner.
#pragma once

#include "backends/gpu/camera_engine.h"
#include "core/face/makeup_shape.h"

#include <array>
#include <semaphore>

struct QLCameraEngine::Private {
    std::counting_semaphore<2> inFlight{2};
    std::shared_ptr<qlet::gpu::FrameStatistics> statistics;
    std::atomic<std::uint32_t> framesFinished{0}; // frames whose last command buffer completed
    std::atomic<bool> frameFailureLogged{false};  // the first failed frame is logged, not every one
    // Set once by the completion thread when the device is lost; lostReason is then fixed.
    std::atomic<bool> deviceLost{false};
    std::mutex lostMutex; // guards lostReason and lostHandler
    std::string lostReason;
    std::function<void()> lostHandler; // the owner's, taken by the one call it gets
    // Records the loss the first time and calls the owner's handler, outside the lock.
    void reportDeviceLost(const std::string& error);

    std::mutex frameMutex; // guards the newest frames
    std::shared_ptr<tavrilo::gpu::Texture> latest;
    std::shared_ptr<tavrilo::gpu::Texture> latestOutput;
    // A pending snapshot request, taken by the next frame that gets a slot.
    std::optional<std::filesystem::path> snapshotDirectory;
    SnapshotCompletion snapshotCompletion;

    std::mutex publishMutex;                          // guards the staging memory of the frame server copies
    std::array<std::vector<std::uint8_t>, 2> staging; // 8-bit, linear ten-bit

    // The vectorscope: the counters the preview overlay adds to, and the last kept counts.
    std::shared_ptr<tavrilo::gpu::Buffer> scopeBuffer;
    mutable std::mutex scopeMutex; // guards scopeCounts
    std::vector<std::uint32_t> scopeCounts;
    void takeScopeCounts(bool keep);
    qlet::face::LidSnapState lidSnap; // the frame loop's only: lid offsets carried between frames
};

namespace qlet::gpu {

// One of the two in-flight slots, given back exactly once: by the frame's last completion handler,
// or, on any path where the frame never reaches it, when the last copy of the guard goes.
class InFlightSlot {
public:
    explicit InFlightSlot(std::shared_ptr<QLCameraEngine::Private> owner) : owner_(std::move(owner)) {}
    ~InFlightSlot() { release(); }
    InFlightSlot(const InFlightSlot&) = delete;
    InFlightSlot& operator=(const InFlightSlot&) = delete;

    void release() {
        if (!released_.exchange(true) && owner_) owner_->inFlight.release();
    }

private:
    std::shared_ptr<QLCameraEngine::Private> owner_;
    std::atomic<bool> released_{false};
};

} // namespace qlet::gpu
