// What the engine shares with the completion handlers of its command buffers. The handlers hold this
// object, never the engine: it owns no thread, so whichever thread lets it go last may destroy it,
// while the engine, which joins its queues when it ends, is only ever released by its owner.
#pragma once

#include "backends/gpu/camera_engine.h"
#include "backends/gpu/glow_passes.h"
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
    tavrilo::text::Message lostReason;
    std::function<void()> lostHandler; // the owner's, taken by the one call it gets
    // Records the loss the first time and returns the owner's handler for the caller to run, outside
    // the lock; empty for every later loss.
    std::function<void()> recordDeviceLost(tavrilo::text::Message error);

    std::mutex frameMutex; // guards the newest frames
    std::shared_ptr<tavrilo::gpu::Texture> latest;
    std::shared_ptr<tavrilo::gpu::Texture> latestOutput;
    // A pending snapshot request, taken by the next frame that gets a slot. Its completion may stand
    // for several requests: each is answered once, with the one snapshot that serves them all.
    std::optional<std::filesystem::path> snapshotDirectory;
    SnapshotCompletion snapshotCompletion;
    std::shared_ptr<tavrilo::platform::MainQueue> mainQueue; // where snapshot answers go
    // Adds a request under frameMutex. A newer one (a user's) takes the folder of any pending one;
    // an older one (given back by a frame that failed) leaves a pending folder alone.
    void addSnapshotRequest(std::filesystem::path directory, SnapshotCompletion completion, bool newer);
    // A request no frame can take any more gets the failure answer rather than none.
    ~Private();

    std::mutex publishMutex;                          // guards the staging memory of the frame server copies
    std::array<std::vector<std::uint8_t>, 2> staging; // 8-bit, linear ten-bit

    // The vectorscope: the counters the preview overlay adds to, and the last kept counts.
    std::shared_ptr<tavrilo::gpu::Buffer> scopeBuffer;
    mutable std::mutex scopeMutex; // guards scopeCounts
    std::vector<std::uint32_t> scopeCounts;
    void takeScopeCounts(bool keep);
    qlet::face::LidSnapState lidSnap; // the frame loop's only: lid offsets carried between frames
};

// What runs the frames on one device, made together and swapped in together.
struct QLCameraEngine::DeviceKit {
    std::shared_ptr<tavrilo::gpu::Device> device;
    std::shared_ptr<tavrilo::gpu::CommandQueue> queue;
    std::shared_ptr<tavrilo::gpu::Library> library; // the kernels, for the motion blur made later
    std::array<std::shared_ptr<qlet::gpu::ComputePipeline>, 8> pipelines;
    std::shared_ptr<qlet::gpu::GlowPasses> glow;
    std::shared_ptr<qlet::gpu::DenoisePasses> denoise;
    qlet::gpu::DofPasses dof;
    std::shared_ptr<tavrilo::gpu::Texture> emptyMask;
    std::shared_ptr<tavrilo::gpu::Texture> emptyLut;
    std::shared_ptr<tavrilo::gpu::Texture> neutralField;
    std::shared_ptr<tavrilo::gpu::Buffer> scopeBuffer;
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
