// The compute device: a stand-in for a GPU that runs compiled-in kernels on the CPU's cores.
// Objects mirror what a GPU compute API offers: a device makes textures, buffers, a library of
// kernels, compute pipelines and command queues; command buffers record compute encoders and run
// in commit order on the queue's one executor thread, each dispatch split into tiles over the
// cores; completion handlers run on the queue's completion thread.
#ifndef TAVRILO_PLATFORM_GPU_DEVICE_H
#define TAVRILO_PLATFORM_GPU_DEVICE_H

#include "platform/gpu/buffer.h"
#include "platform/gpu/kernel.h"
#include "platform/gpu/parallel.h"
#include "platform/gpu/texture.h"

#include <atomic>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavrilo::gpu {

struct Error {
    std::string description;
};

// A kernel of a library, found by name.
class Function {
public:
    explicit Function(const KernelDescriptor& kernel) : kernel_(kernel) {}
    std::string_view name() const { return kernel_.name; }
    const KernelDescriptor& kernel() const { return kernel_; }

private:
    KernelDescriptor kernel_;
};

class Library {
public:
    explicit Library(std::unordered_map<std::string, KernelDescriptor> kernels)
        : kernels_(std::move(kernels)) {}
    // nullptr when the library has no kernel of that name.
    std::shared_ptr<Function> newFunction(std::string_view name) const;
    std::vector<std::string> functionNames() const;

private:
    std::unordered_map<std::string, KernelDescriptor> kernels_;
};

class ComputePipelineState {
public:
    explicit ComputePipelineState(const KernelDescriptor& kernel) : kernel_(kernel) {}
    std::string_view name() const { return kernel_.name; }
    const KernelDescriptor& kernel() const { return kernel_; }
    std::uint32_t maxTotalThreadsPerThreadgroup() const { return 1024; }

private:
    KernelDescriptor kernel_;
};

class CommandQueue;

struct DeviceOptions {
    // Threads for a dispatch, 0 for one per core; ignored when a runner is given.
    unsigned threadCount = 0;
    std::shared_ptr<ParallelRunner> runner;
};

class Device {
public:
    static std::shared_ptr<Device> create(DeviceOptions options = DeviceOptions());
    explicit Device(std::shared_ptr<ParallelRunner> runner) : runner_(std::move(runner)) {}

    // Linear filtering of 32-bit float textures works like any other format here.
    bool supports32BitFloatFiltering() const { return true; }
    std::size_t maxThreadgroupMemoryLength() const { return 32768; }
    const std::shared_ptr<ParallelRunner>& runner() const { return runner_; }

    // A texture with memory of its own, zero-filled; nullptr for a descriptor the device cannot
    // make (no format, a side of 0 or above 16384 (2048 in 3D), more levels than the size has).
    std::shared_ptr<Texture> newTexture(const TextureDescriptor& descriptor) const;
    // A one-level 2D texture over memory owned elsewhere, rows bytesPerRow apart; `owner` is kept
    // alive as long as the texture or a view of it. nullptr when the memory cannot hold the
    // texture (null, rows too short, misaligned for the format).
    std::shared_ptr<Texture> newTexture(const TextureDescriptor& descriptor, void* bytes,
                                        std::size_t bytesPerRow, std::shared_ptr<const void> owner) const;
    std::shared_ptr<Buffer> newBuffer(std::size_t length) const;
    // Builds a library from a kernel table. Fails, with the reason in `error`, when an entry has
    // no name or no function or when two entries share a name.
    std::shared_ptr<Library> newLibrary(std::span<const KernelDescriptor> kernels, Error* error) const;
    // Fails when the kernel needs more threadgroup memory than the device has.
    std::shared_ptr<ComputePipelineState> newComputePipelineState(const Function& function,
                                                                  Error* error) const;
    std::shared_ptr<CommandQueue> newCommandQueue() const;

private:
    std::shared_ptr<ParallelRunner> runner_;
};

enum class CommandBufferStatus { notEnqueued, committed, scheduled, completed, error };

class CommandBuffer;
struct QueueState;
struct Recording;

// Records dispatches into its command buffer. Bindings stay from one dispatch to the next until
// changed; each dispatch sees them as they were when it was recorded. Misuse (an index out of
// range, a buffer offset beyond the buffer or not a multiple of 16, more than 4096 inline bytes, a
// dispatch without a pipeline, a threadgroup of more than 1024 threads) puts the command buffer in
// the error state: it then runs nothing.
class ComputeCommandEncoder {
public:
    // One buffer index: a bound buffer with an offset, or inline bytes of the command buffer.
    struct Binding {
        const Buffer* buffer = nullptr;
        std::size_t offset = 0;
        std::size_t length = 0;
        bool inlineBytes = false;
    };

    void setComputePipelineState(const std::shared_ptr<ComputePipelineState>& pipeline);
    void setTexture(const std::shared_ptr<Texture>& texture, int index);
    void setBuffer(const std::shared_ptr<Buffer>& buffer, std::size_t offset, int index);
    void setBytes(const void* bytes, std::size_t length, int index);
    void dispatchThreads(Size3 threadsPerGrid, Size3 threadsPerThreadgroup);
    void endEncoding();

private:
    friend class CommandBuffer;
    explicit ComputeCommandEncoder(CommandBuffer& owner) : owner_(owner) {}
    void reset();
    bool usable(int index, int limit, const char* what);

    CommandBuffer& owner_;
    bool open_ = false;
    const ComputePipelineState* pipeline_ = nullptr;
    std::array<Texture*, kMaxTextureBindings> textures_{};
    std::array<Binding, kMaxBufferBindings> buffers_{};
};

class CommandBuffer : public std::enable_shared_from_this<CommandBuffer> {
public:
    using CompletedHandler = std::function<void(CommandBuffer&)>;

    CommandBuffer(std::shared_ptr<QueueState> queue, std::unique_ptr<Recording> recording);
    ~CommandBuffer();
    CommandBuffer(const CommandBuffer&) = delete;
    CommandBuffer& operator=(const CommandBuffer&) = delete;

    // The encoder of this buffer, reset to no bindings; an encoder still open is ended first.
    ComputeCommandEncoder& computeCommandEncoder();
    // Called once, in the order added, on the queue's completion thread after the buffer ran
    // (or failed). Handlers added after commit are ignored.
    void addCompletedHandler(CompletedHandler handler);
    // Queues the buffer behind every buffer committed earlier on its queue. A second commit is
    // ignored.
    void commit();
    // Returns when the buffer has completed or failed; at once when it was never committed.
    void waitUntilCompleted() const;

    CommandBufferStatus status() const { return status_.load(std::memory_order_acquire); }
    // The reason of the error state, empty otherwise.
    const std::string& error() const { return error_; }
    // Steady-clock seconds when the executor started and finished the buffer; 0 before.
    double gpuStartTime() const { return startTime_; }
    double gpuEndTime() const { return endTime_; }
    std::string label;

private:
    friend class ComputeCommandEncoder;
    friend class CommandQueue;
    void fail(std::string reason);
    void execute(ParallelRunner& runner);
    void complete();
    void setStatus(CommandBufferStatus status);

    std::shared_ptr<QueueState> queue_;
    std::unique_ptr<Recording> recording_;
    ComputeCommandEncoder encoder_;
    std::atomic<CommandBufferStatus> status_{CommandBufferStatus::notEnqueued};
    double startTime_ = 0.0;
    double endTime_ = 0.0;
    std::string error_;
};

// Runs committed command buffers in commit order on one executor thread and calls their
// completion handlers, in the same order, on one completion thread. The destructor finishes every
// committed buffer and joins both threads; a buffer committed after that fails at once. A
// completion handler must not hold the last reference to its own queue (the queue would have to
// join the thread it ends on).
class CommandQueue {
public:
    explicit CommandQueue(std::shared_ptr<ParallelRunner> runner);
    ~CommandQueue();
    CommandQueue(const CommandQueue&) = delete;
    CommandQueue& operator=(const CommandQueue&) = delete;

    std::shared_ptr<CommandBuffer> commandBuffer();

private:
    void executeLoop();
    void completeLoop();

    std::shared_ptr<QueueState> state_;
    std::shared_ptr<ParallelRunner> runner_;
    std::thread executor_;
    std::thread completer_;
};

// Seconds on the steady clock, the time base of gpuStartTime and gpuEndTime.
double steadySeconds();

} // namespace tavrilo::gpu

#endif
