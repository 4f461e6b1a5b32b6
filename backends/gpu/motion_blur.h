// Motion blur for the cinema mode's 24 fps: the frame loop grades each frame into a source texture
// that this object hands out, then asks it to encode the blur of that frame into a destination
// texture on the frame's own command buffer.
//
// The blur follows the motion, as a film shutter records it: each pixel averages the picture along
// its motion over the share of the frame interval the shutter is open, centred on the frame's
// moment. The motion comes from dense optical flow (OpenCV's DIS) on the frames' luma at a quarter
// of each side, computed on this object's queue once a frame's command buffer has completed (the
// queue reads the luma back itself, a copy on a graphics card), so the frame loop never waits for it: the
// flow between frames N-1 and N, carried forward to where the moving parts will be, blurs frame N+1. The
// frame's own luma pass checks that the previous frame moved by that flow explains the new one; a frame it
// does not explain (a cut), a flow that fails or does not explain its own pair, and the first frame after a
// reset come out unblurred. Still parts stay exactly as they are. Starting a session makes the buffer pools;
// it runs on the same queue, and a start overtaken by a newer one is discarded.
#pragma once

#include "backends/gpu/pipelines.h"
#include "platform/dispatch/serial_queue.h"
#include "platform/text/message.h"
#include "shaders/kernels/motion_kernels.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The shutter angle in degrees as a blur strength 1..100: 90° gives 21, 180° 54, 270° 88.
std::int64_t QLMotionBlurStrength(std::int64_t shutterAngle);
// The share of the frame interval the shutter is open at a strength: the inverse of
// QLMotionBlurStrength's scale, 0.5 (less the rounding) at 54.
float QLMotionBlurShutterShare(std::int64_t strength);

// A frame's luma at flow resolution, row by row.
struct QLMotionLuma {
    int width = 0, height = 0;
    std::vector<float> values;
};

// The motion of each flow texel of `now` since `before`, in flow texels per frame (x, y interleaved):
// now at p shows what before showed at p - motion. False when no flow can be had.
using QLMotionFlowEstimator =
    std::function<bool(const QLMotionLuma& now, const QLMotionLuma& before, std::vector<float>& motion)>;

// Dense optical flow with OpenCV's DIS, keeping of each texel's motion what the picture around it in `now`
// shows: none where it is flat, only the part across the edge along a straight edge.
bool QLMotionDenseFlow(const QLMotionLuma& now, const QLMotionLuma& before, std::vector<float>& motion);

// The working fields of QLMotionCarriedForward, kept from frame to frame.
struct QLMotionCarryScratch {
    std::vector<float> sweptSpeed, landedSpeed;
    std::vector<char> rowMoves;
    qlet::kernels::MotionSweeps sweeps; // a row's
};

// The motion of frame N (an estimator's, `width` x `height` flow texels) carried one frame on, in frame
// pixels (`scale` a flow texel), four floats a flow texel into `fields`. xy, what the blur follows: every
// texel a moving part sweeps while the widest shutter is open in frame N+1 takes its motion, so the
// background beside a moving edge gathers the edge's streak; where two sweep, the faster wins (what moves
// more is usually in front); elsewhere the motion stays. zw, what the frame's test moves the previous
// frame by: the same, from each part's landing place alone. Motion under 0.75 flow texels a frame is none.
void QLMotionCarriedForward(const std::vector<float>& motion, int width, int height, float scale,
                            QLMotionCarryScratch& scratch, std::vector<float>& fields);

class QLMotionBlur {
public:
    // Buffers in each pool; a buffer is free again when no command buffer and no frame holds it.
    static constexpr int kPoolSize = 4;
    // Frame pixels per flow texel along each side.
    static constexpr int kFlowScale = 4;
    // Most samples along one pixel's path: longer paths are sampled more sparsely.
    static constexpr int kMaxTaps = 12;

    // `library` holds the kernels motionLuma and motionBlur (the engine's, whatever its device); without
    // one the blur makes its own from the processor's kernel table.
    explicit QLMotionBlur(std::shared_ptr<tavrilo::gpu::Device> device,
                          std::shared_ptr<tavrilo::gpu::Library> library = nullptr,
                          QLMotionFlowEstimator estimator = QLMotionDenseFlow);
    ~QLMotionBlur();
    QLMotionBlur(const QLMotionBlur&) = delete;
    QLMotionBlur& operator=(const QLMotionBlur&) = delete;

    // Capture queue, on every 24 fps frame: starts (or restarts) the session when none is ready or
    // starting for this size.
    void prepareWidth(int width, int height);
    // The texture (RGBA16Float) the grade writes this frame into, or null when not ready or no buffer
    // is free.
    std::shared_ptr<tavrilo::gpu::Texture> beginFrame();
    // Encodes the blur of the current source along its motion into a destination texture; null
    // without a source, when not ready or when no destination is free.
    std::shared_ptr<tavrilo::gpu::Texture> encodeBlur(tavrilo::gpu::CommandBuffer& commandBuffer,
                                                      std::int64_t strength, double time);
    // Forgets the source, the previous frame and its motion: the next frame comes out unblurred.
    void reset();
    void releaseSource();

    bool ready() const { return ready_.load(); }
    bool starting() const { return starting_.load(); }
    // Why the blur cannot run: a message of its own, or why its kernels did not build.
    std::optional<tavrilo::text::Argument> failure() const;
    double startMilliseconds() const { return startMilliseconds_.load(); }

    // Waits until the start and the flow of every completed frame have run (tests).
    void waitForIdle();

private:
    struct Slot {
        std::shared_ptr<tavrilo::gpu::Texture> destination; // RGBA16Float, frame size
        std::shared_ptr<tavrilo::gpu::Texture> luma;        // R32Float, flow size
        std::shared_ptr<tavrilo::gpu::Texture> flow;        // RG32Float, flow size
        std::shared_ptr<tavrilo::gpu::Buffer> counters;
        std::shared_ptr<tavrilo::gpu::Buffer> blocks; // each block's motion, from the flow queue
    };
    struct Flows;
    using Pool = std::array<std::shared_ptr<tavrilo::gpu::Texture>, kPoolSize>;
    void start(int width, int height, std::uint64_t generation);
    void setFailure(std::optional<tavrilo::text::Argument> reason);
    static std::shared_ptr<tavrilo::gpu::Texture> take(const Pool& pool);
    std::optional<Slot> takeSlot();

    std::shared_ptr<tavrilo::gpu::Device> device_;
    std::shared_ptr<tavrilo::gpu::Library> library_;
    std::shared_ptr<qlet::gpu::ComputePipeline> lumaPipeline_;
    std::shared_ptr<qlet::gpu::ComputePipeline> blurPipeline_;
    std::mutex poolMutex_; // guards the pools between the start queue and the capture queue
    Pool sourcePool_;
    std::array<Slot, kPoolSize> slots_;
    int width_ = 0; // capture queue
    int height_ = 0;
    std::atomic<std::uint64_t> generation_{0};
    std::shared_ptr<tavrilo::gpu::Texture> source_;       // capture queue
    std::shared_ptr<tavrilo::gpu::Texture> previousLuma_; // capture queue
    std::uint64_t frame_ = 0;                             // capture queue: frames encoded
    std::atomic<bool> ready_{false};
    std::atomic<bool> starting_{false};
    mutable std::mutex failureMutex_;
    std::optional<tavrilo::text::Argument> failure_;
    std::atomic<double> startMilliseconds_{0};
    std::shared_ptr<Flows> flows_;
    std::unique_ptr<tavrilo::platform::SerialQueue> queue_; // last: joined first
};
