// The CPU compute device: runs compiled-in kernels on the processor's cores. Command buffers run
// in commit order on the queue's one executor thread, each dispatch split into tiles over the cores;
// completion handlers run on the queue's completion thread. Textures live in host memory, so a
// read-back is the texture itself.
#ifndef TAVRILO_PLATFORM_GPU_DEVICE_H
#define TAVRILO_PLATFORM_GPU_DEVICE_H

#include "platform/gpu/buffer.h"
#include "platform/gpu/compute.h"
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

namespace tavrilo::gpu::cpu {

// A kernel of a library, found by name.
class Function {
public:
    explicit Function(const KernelDescriptor& kernel) : kernel_(kernel) {}
    std::string_view name() const { return kernel_.name; }
    const KernelDescriptor& kernel() const { return kernel_; }

private:
    KernelDescriptor kernel_;
};

class Library final : public gpu::Library {
public:
    explicit Library(std::unordered_map<std::string, KernelDescriptor> kernels)
        : kernels_(std::move(kernels)) {}
    // nullptr when the library has no kernel of that name.
    std::shared_ptr<Function> newFunction(std::string_view name) const;
    bool hasFunction(std::string_view name) const override { return kernels_.contains(std::string(name)); }
    std::vector<std::string> functionNames() const override;

private:
    std::unordered_map<std::string, KernelDescriptor> kernels_;
};

class ComputePipelineState final : public gpu::ComputePipelineState {
public:
    explicit ComputePipelineState(const KernelDescriptor& kernel) : kernel_(kernel) {}
    std::string_view name() const override { return kernel_.name; }
    const KernelDescriptor& kernel() const { return kernel_; }
    std::uint32_t maxTotalThreadsPerThreadgroup() const { return 1024; }
    // The processor time one tile of the kernel took in its recent dispatches (a running mean), 0
    // before the first: a dispatch takes as many threads as its work is worth.
    double secondsPerTile() const { return secondsPerTile_.load(std::memory_order_relaxed); }
    void noteSecondsPerTile(double seconds) const;

private:
    KernelDescriptor kernel_;
    mutable std::atomic<double> secondsPerTile_{0};
};

class CommandQueue;

struct DeviceOptions {
    // Threads for a dispatch, 0 for one per core; ignored when a runner is given.
    unsigned threadCount = 0;
    std::shared_ptr<ParallelRunner> runner;
};

class Device final : public gpu::Device {
public:
    static std::shared_ptr<Device> create(DeviceOptions options = DeviceOptions());
    explicit Device(std::shared_ptr<ParallelRunner> runner) : runner_(std::move(runner)) {}

    DeviceKind kind() const override { return DeviceKind::cpu; }
    std::string name() const override { return "CPU"; }
    // Linear filtering of 32-bit float textures works like any other format here.
    bool supports32BitFloatFiltering() const override { return true; }
    std::size_t maxThreadgroupMemoryLength() const { return 32768; }
    const std::shared_ptr<ParallelRunner>& runner() const { return runner_; }

    // A texture with memory of its own.
    std::shared_ptr<gpu::Texture> newTexture(const TextureDescriptor& descriptor) override;
    // Wraps the memory, rows bytesPerRow apart; `owner` is kept alive as long as the texture or a
    // view of it. nullptr when the memory cannot hold the texture (null, rows too short).
    std::shared_ptr<gpu::Texture> newTexture(const TextureDescriptor& descriptor, void* bytes,
                                             std::size_t bytesPerRow,
                                             std::shared_ptr<const void> owner) override;
    // The CPU device's entry points for tests and tools that drive its kernels directly and need
    // the CPU types (texel access, kernel descriptors): newCpuTexture, newCpuLibrary and the Function
    // overload of newComputePipelineState. The engine and its passes use the interface above.
    std::shared_ptr<Texture> newCpuTexture(const TextureDescriptor& descriptor) const;
    std::shared_ptr<gpu::Buffer> newBuffer(std::size_t length) override;
    // Builds a library from the kernel table. Fails, with the reason in `error`, when the table is
    // empty, an entry has no name or no function or when two entries share a name.
    std::shared_ptr<gpu::Library> newLibrary(const KernelSource& source, Error* error) override {
        return newCpuLibrary(source.table, error);
    }
    std::shared_ptr<Library> newCpuLibrary(std::span<const KernelDescriptor> kernels, Error* error) const;
    // Fails when the kernel needs more threadgroup memory than the device has.
    std::shared_ptr<gpu::ComputePipelineState>
    newComputePipelineState(const gpu::Library& library, std::string_view name, Error* error) override;
    std::shared_ptr<ComputePipelineState> newComputePipelineState(const Function& function,
                                                                  Error* error) const;
    std::shared_ptr<gpu::CommandQueue> newCommandQueue() override;

private:
    std::shared_ptr<ParallelRunner> runner_;
};

class CommandBuffer;
struct QueueState;
struct Recording;

// Records dispatches into its command buffer. Bindings stay from one dispatch to the next until
// changed; each dispatch sees them as they were when it was recorded. Misuse (an index out of
// range, a buffer offset beyond the buffer or not a multiple of 16, more than 4096 inline bytes, a
// dispatch without a pipeline, a threadgroup of more than 1024 threads) puts the command buffer in
// the error state: it then runs nothing.
class ComputeCommandEncoder final : public gpu::ComputeCommandEncoder {
public:
    // One buffer index: a bound buffer with an offset, or inline bytes of the command buffer.
    struct Binding {
        const gpu::Buffer* buffer = nullptr;
        std::size_t offset = 0;
        std::size_t length = 0;
        bool inlineBytes = false;
    };

    void setComputePipelineState(const std::shared_ptr<gpu::ComputePipelineState>& pipeline) override;
    void setTexture(const std::shared_ptr<gpu::Texture>& texture, int index) override;
    void setBuffer(const std::shared_ptr<gpu::Buffer>& buffer, std::size_t offset, int index) override;
    void setBytes(const void* bytes, std::size_t length, int index) override;
    void dispatchThreads(Size3 threadsPerGrid, Size3 threadsPerThreadgroup) override;
    void endEncoding() override;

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

class CommandBuffer final : public gpu::CommandBuffer, public std::enable_shared_from_this<CommandBuffer> {
public:
    CommandBuffer(std::shared_ptr<QueueState> queue, std::unique_ptr<Recording> recording);
    ~CommandBuffer() override;

    ComputeCommandEncoder& computeCommandEncoder() override;
    // Host memory is the texture's own: the texture itself.
    std::shared_ptr<gpu::Texture> readBack(const std::shared_ptr<gpu::Texture>& texture) override {
        return texture;
    }
    void addCompletedHandler(CompletedHandler handler) override;
    void commit() override;
    void waitUntilCompleted() const override;
    CommandBufferStatus status() const override { return status_.load(std::memory_order_acquire); }
    std::string error() const override { return error_; }
    // When the executor started and finished the buffer.
    double gpuStartTime() const override { return startTime_; }
    double gpuEndTime() const override { return endTime_; }

private:
    friend class ComputeCommandEncoder;
    friend class CommandQueue;
    void fail(std::string reason);
    // Each dispatch's threads, from its kernel's recent cost: one per 4 ms of work, or as many as
    // bring the buffer within its wall-time bound where it would overrun it.
    void planThreads(unsigned concurrency);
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
class CommandQueue final : public gpu::CommandQueue {
public:
    explicit CommandQueue(std::shared_ptr<ParallelRunner> runner);
    ~CommandQueue() override;
    CommandQueue(const CommandQueue&) = delete;
    CommandQueue& operator=(const CommandQueue&) = delete;

    std::shared_ptr<gpu::CommandBuffer> commandBuffer() override;

private:
    void executeLoop();
    void completeLoop();

    std::shared_ptr<QueueState> state_;
    std::shared_ptr<ParallelRunner> runner_;
    std::thread executor_;
    std::thread completer_;
};

// A one-level 2D texture over host memory owned elsewhere, rows bytesPerRow apart; `owner` is kept
// alive as long as the texture or a view of it. nullptr when the memory cannot hold the texture.
std::shared_ptr<Texture> wrapHostMemory(const TextureDescriptor& descriptor, void* bytes,
                                        std::size_t bytesPerRow, std::shared_ptr<const void> owner);

} // namespace tavrilo::gpu::cpu

#endif
