/*
 * Implements the CPU compute device, in which textures and buffers are zero-filled host memory, a
 * library maps names to compiled-in kernel functions, and a pipeline wraps one kernel. A command
 * buffer writes dispatches into a Recording, each dispatch holding a copy of the encoder's
 * bindings at that moment, and the Recording keeps every bound object alive. Commit puts the
 * buffer on its queue's pending deque. The queue's executor thread runs each buffer's tiles
 * through the shared parallel runner, choosing each dispatch's thread count from the pipeline's
 * measured seconds per tile, then passes the buffer to the completer thread. The completer runs
 * the handlers and returns the Recording to the queue's spare list for reuse, and one mutex in
 * QueueState guards all of this shared state.
 */
#include "platform/gpu/device.h"

#include "platform/dispatch/thread_name.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>

namespace tavrilo::gpu {

// The count is taken from the steady clock's epoch, so only the difference between two values has
// meaning.
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace tavrilo::gpu

namespace tavrilo::gpu::cpu {

// ---- resources ----

Buffer::Buffer(std::size_t length)
    : gpu::Buffer(DeviceKind::cpu, length), bytes_(new std::byte[std::max<std::size_t>(length, 1)]()) {
    // The array holds at least one byte, so a zero-length buffer still has a non-null contents
    // pointer, and the trailing () zero-fills it.
    contents_ = bytes_.get();
}

// A runner given in the options is shared as it is; otherwise the device builds its own thread
// pool from options.threadCount.
std::shared_ptr<Device> Device::create(DeviceOptions options) {
    auto runner = options.runner ? options.runner : std::make_shared<ThreadPool>(options.threadCount);
    return std::make_shared<Device>(std::move(runner));
}

namespace {

// Accepts only a format with a known pixel size, sides from 1 to 16384 (2048 for 3D), a depth of 1
// for 2D, and a level count from 1 up to the full mip chain capped at kMaxMipLevels.
bool validDescriptor(const TextureDescriptor& d) {
    if (bytesPerPixel(d.pixelFormat) == 0) return false;
    const int limit = d.textureType == TextureType::type3D ? 2048 : 16384;
    if (d.width < 1 || d.height < 1 || d.depth < 1 || d.width > limit || d.height > limit || d.depth > limit)
        return false;
    if (d.textureType == TextureType::type2D && d.depth != 1) return false;
    const int levels = std::min(fullMipLevelCount(d.width, d.height, d.depth), kMaxMipLevels);
    return d.mipmapLevelCount >= 1 && d.mipmapLevelCount <= levels;
}

} // namespace

std::shared_ptr<gpu::Texture> Device::newTexture(const TextureDescriptor& descriptor) {
    return newCpuTexture(descriptor);
}

// Places every level in one zero-filled block, and each level's offset is the sum of the earlier
// levels' sizes rounded up to 16 bytes.
std::shared_ptr<Texture> Device::newCpuTexture(const TextureDescriptor& descriptor) const {
    if (!validDescriptor(descriptor)) return nullptr;
    const std::size_t pixel = bytesPerPixel(descriptor.pixelFormat);
    std::array<TextureLevel, kMaxMipLevels> levels{};
    std::array<std::size_t, kMaxMipLevels> offsets{};
    std::size_t total = 0;
    // Example at 4 bytes per pixel, 100x50 with 3 levels: level 0 takes 20000 bytes at offset 0,
    // level 1 (50x25) takes 5000 bytes rounded up to 5008 at offset 20000, and level 2 (25x12)
    // takes 1200 bytes at offset 25008.
    for (int i = 0; i < descriptor.mipmapLevelCount; ++i) {
        TextureLevel& l = levels[i];
        l.width = std::max(1, descriptor.width >> i);
        l.height = std::max(1, descriptor.height >> i);
        // Depth halves per level only for 3D textures; every other type keeps one slice per level.
        l.depth = descriptor.textureType == TextureType::type3D ? std::max(1, descriptor.depth >> i) : 1;
        l.rowBytes = std::size_t(l.width) * pixel;
        l.sliceBytes = l.rowBytes * std::size_t(l.height);
        offsets[i] = total;
        // Rounding each level up to 16 bytes keeps every level's start at a multiple of 16 from
        // the start of the block.
        total += (l.sliceBytes * std::size_t(l.depth) + 15) & ~std::size_t(15);
    }
    auto storage = std::make_shared<TextureStorage>();
    storage->owned.reset(new std::byte[total]());
    for (int i = 0; i < descriptor.mipmapLevelCount; ++i)
        levels[i].data = storage->owned.get() + offsets[i];
    // The TextureStorage owns the block, and the level pointers stay valid for as long as that
    // storage is held.
    return std::make_shared<Texture>(descriptor, std::move(storage), levels, descriptor.mipmapLevelCount);
}

std::shared_ptr<gpu::Texture> Device::newTexture(const TextureDescriptor& descriptor, void* bytes,
                                                 std::size_t bytesPerRow, std::shared_ptr<const void> owner) {
    return wrapHostMemory(descriptor, bytes, bytesPerRow, std::move(owner));
}

// Makes no copy: level 0 points straight at the caller's memory, and keepAlive holds `owner` for
// the texture's lifetime. Only one-level 2D textures are accepted, and rows may be padded as long
// as bytesPerRow covers width times the pixel size.
std::shared_ptr<Texture> wrapHostMemory(const TextureDescriptor& descriptor, void* bytes,
                                        std::size_t bytesPerRow, std::shared_ptr<const void> owner) {
    if (!validDescriptor(descriptor) || descriptor.textureType != TextureType::type2D ||
        descriptor.mipmapLevelCount != 1 || bytes == nullptr ||
        bytesPerRow < std::size_t(descriptor.width) * bytesPerPixel(descriptor.pixelFormat))
        return nullptr;
    auto storage = std::make_shared<TextureStorage>();
    storage->keepAlive = std::move(owner);
    std::array<TextureLevel, kMaxMipLevels> levels{};
    // The slice size counts the row padding, so a slice spans bytesPerRow times height bytes.
    levels[0] = TextureLevel{static_cast<std::byte*>(bytes),
                             bytesPerRow,
                             bytesPerRow * std::size_t(descriptor.height),
                             descriptor.width,
                             descriptor.height,
                             1};
    return std::make_shared<Texture>(descriptor, std::move(storage), levels, 1);
}

std::shared_ptr<gpu::Buffer> Device::newBuffer(std::size_t length) {
    return std::make_shared<Buffer>(length);
}

// ---- library and pipelines ----

std::shared_ptr<Function> Library::newFunction(std::string_view name) const {
    // Builds a std::string key for each lookup; returns nullptr when no kernel has that name.
    const auto found = kernels_.find(std::string(name));
    return found == kernels_.end() ? nullptr : std::make_shared<Function>(found->second);
}

std::vector<std::string> Library::functionNames() const {
    std::vector<std::string> names;
    for (const auto& entry : kernels_)
        names.push_back(entry.first);
    // Sorted because the unordered_map iterates in an unspecified order, so callers get the same
    // list every time.
    std::sort(names.begin(), names.end());
    return names;
}

// Checks the table in order and stops at the first bad entry, so `error` reports only that entry
// and no library is made. An unnamed kernel is identified by its index in the table.
std::shared_ptr<Library> Device::newCpuLibrary(std::span<const KernelDescriptor> kernels,
                                               Error* error) const {
    if (kernels.empty()) {
        if (error) error->description = "the kernel table is empty";
        return nullptr;
    }
    std::unordered_map<std::string, KernelDescriptor> byName;
    for (std::size_t i = 0; i < kernels.size(); ++i) {
        const KernelDescriptor& kernel = kernels[i];
        std::string problem;
        if (kernel.name.empty()) {
            problem = "kernel " + std::to_string(i) + " of the table has no name";
        } else if (kernel.function == nullptr) {
            problem = "kernel " + std::string(kernel.name) + " has no function";
        } else if (!byName.emplace(std::string(kernel.name), kernel).second) {
            problem = "kernel " + std::string(kernel.name) + " is defined twice";
        }
        if (!problem.empty()) {
            if (error) error->description = std::move(problem);
            return nullptr;
        }
    }
    return std::make_shared<Library>(std::move(byName));
}

std::shared_ptr<gpu::ComputePipelineState>
Device::newComputePipelineState(const gpu::Library& library, std::string_view name, Error* error) {
    // A library made by another device fails the cast and gets the same "no kernel" error as a
    // missing name.
    const auto* table = dynamic_cast<const Library*>(&library);
    std::shared_ptr<Function> function = table ? table->newFunction(name) : nullptr;
    if (!function) {
        if (error) error->description = "no kernel " + std::string(name) + " in the library";
        return nullptr;
    }
    return newComputePipelineState(*function, error);
}

std::shared_ptr<ComputePipelineState> Device::newComputePipelineState(const Function& function,
                                                                      Error* error) const {
    const KernelDescriptor& kernel = function.kernel();
    // The check is made once here, so a dispatch never needs to check the kernel's threadgroup
    // memory against the device.
    if (kernel.threadgroupMemoryLength > maxThreadgroupMemoryLength()) {
        if (error) {
            error->description = "kernel " + std::string(kernel.name) + " needs " +
                                 std::to_string(kernel.threadgroupMemoryLength) +
                                 " bytes of threadgroup memory; the device has " +
                                 std::to_string(maxThreadgroupMemoryLength());
        }
        return nullptr;
    }
    return std::make_shared<ComputePipelineState>(kernel);
}

// ---- command buffers ----

struct DispatchCommand {
    // Raw pointers are enough here because the Recording's retained list holds an owner of every
    // pipeline, texture and buffer they point at.
    const ComputePipelineState* pipeline;
    Size3 grid;
    Size3 threadgroup;
    // These binding arrays are copies taken at dispatch time, which is what lets later set calls
    // leave earlier dispatches unchanged.
    std::array<Texture*, kMaxTextureBindings> textures;
    std::array<ComputeCommandEncoder::Binding, kMaxBufferBindings> buffers;
    // Set by planThreads just before execution.
    unsigned threads = 0; // what the buffer's execution gives it, 0 for all
};

// What a command buffer records. Recordings are reused by their queue, so a frame's command
// buffer finds its vectors already large enough and records without allocating.
struct Recording {
    std::vector<DispatchCommand> dispatches;
    // Bindings store offsets into this vector, not pointers, because the vector may reallocate as
    // more blocks are appended.
    std::vector<std::byte> bytes; // inline bytes, each block at a 16-byte offset
    // Owners of every bound pipeline, texture and buffer, released when the recording is recycled
    // after the handlers have run.
    std::vector<std::shared_ptr<const void>> retained;
    std::vector<CommandBuffer::CompletedHandler> handlers;

    // std::vector::clear keeps the capacity, which is why a reused recording records without
    // allocating.
    void clear() {
        dispatches.clear();
        bytes.clear();
        retained.clear();
        handlers.clear();
    }
};

// Shared through shared_ptr by the queue and each of its buffers, so a buffer that outlives its
// queue can still recycle its recording and see that commits are refused.
struct QueueState {
    std::mutex mutex;
    std::condition_variable executeReady;
    std::condition_variable completeReady;
    std::deque<std::shared_ptr<CommandBuffer>> pending;
    std::deque<std::shared_ptr<CommandBuffer>> finished;
    std::vector<std::unique_ptr<Recording>> spare;
    // Becomes false when the queue's destructor starts; executorDone becomes true only after the
    // executor thread has been joined.
    bool accepting = true;
    bool executorDone = false;

    // The recording is cleared before the lock is taken, so the destructors of the released
    // handlers and objects never run while the queue mutex is held.
    void recycle(std::unique_ptr<Recording> recording) {
        recording->clear();
        std::lock_guard lock(mutex);
        spare.push_back(std::move(recording));
    }
};

// Re-opens the encoder with every binding and the pipeline cleared, as computeCommandEncoder
// promises.
void ComputeCommandEncoder::reset() {
    open_ = true;
    pipeline_ = nullptr;
    textures_.fill(nullptr);
    buffers_.fill(Binding{});
}

// Calls on a closed encoder or on a buffer already committed are dropped without failing the
// buffer; only an out-of-range index fails it. Callers without an index pass 0 and a limit of 1,
// which checks only the open and uncommitted state.
bool ComputeCommandEncoder::usable(int index, int limit, const char* what) {
    if (!open_ || owner_.status() != CommandBufferStatus::notEnqueued) return false;
    if (index < 0 || index >= limit) {
        owner_.fail(std::string(what) + " index " + std::to_string(index) + " is outside 0.." +
                    std::to_string(limit - 1));
        return false;
    }
    return true;
}

void ComputeCommandEncoder::setComputePipelineState(
    const std::shared_ptr<gpu::ComputePipelineState>& pipeline) {
    if (!usable(0, 1, "pipeline")) return;
    const auto* own = dynamic_cast<const ComputePipelineState*>(pipeline.get());
    // A null pipeline is accepted and clears the binding; only a non-null pipeline of another
    // device fails the buffer.
    if (pipeline && !own) {
        owner_.fail("pipeline " + std::string(pipeline->name()) + " of another device");
        return;
    }
    if (pipeline) owner_.recording_->retained.push_back(pipeline);
    pipeline_ = own;
}

void ComputeCommandEncoder::setTexture(const std::shared_ptr<gpu::Texture>& texture, int index) {
    if (!usable(index, kMaxTextureBindings, "texture")) return;
    // A non-null texture that cpuTexture does not map to this device's texture type fails the
    // buffer.
    Texture* own = cpuTexture(texture.get());
    if (texture && !own) {
        owner_.fail("texture at index " + std::to_string(index) + " of another device");
        return;
    }
    if (texture) owner_.recording_->retained.push_back(texture);
    textures_[index] = own;
}

void ComputeCommandEncoder::setBuffer(const std::shared_ptr<gpu::Buffer>& buffer, std::size_t offset,
                                      int index) {
    if (!usable(index, kMaxBufferBindings, "buffer")) return;
    if (buffer && buffer->deviceKind() != DeviceKind::cpu) {
        owner_.fail("buffer at index " + std::to_string(index) + " of another device");
        return;
    }
    // An offset equal to the length is accepted and binds a view of zero bytes.
    if (buffer && offset > buffer->length()) {
        owner_.fail("buffer offset " + std::to_string(offset) + " does not fit a buffer of " +
                    std::to_string(buffer->length()) + " bytes");
        return;
    }
    // Kernels read parameter blocks and vectors in place, so the offset keeps them aligned.
    if (offset % 16 != 0) {
        owner_.fail("buffer offset " + std::to_string(offset) + " is not a multiple of 16");
        return;
    }
    if (buffer) owner_.recording_->retained.push_back(buffer);
    // The view runs from the offset to the end of the buffer; for example, a 256-byte buffer at
    // offset 64 gives a 192-byte view.
    buffers_[index] = buffer ? Binding{buffer.get(), offset, buffer->length() - offset, false} : Binding{};
}

void ComputeCommandEncoder::setBytes(const void* bytes, std::size_t length, int index) {
    if (!usable(index, kMaxBufferBindings, "buffer")) return;
    // A null pointer is accepted only with zero length, which binds an empty block.
    if (length > kMaxInlineBytes || (bytes == nullptr && length > 0)) {
        owner_.fail("inline bytes of " + std::to_string(length) + " bytes at index " + std::to_string(index) +
                    " (at most " + std::to_string(kMaxInlineBytes) + ")");
        return;
    }
    std::vector<std::byte>& store = owner_.recording_->bytes;
    // Each block starts at the next multiple of 16; for example, with 20 bytes already stored, an
    // 8-byte block goes at offset 32 and the store grows to 40 bytes.
    const std::size_t offset = (store.size() + 15) & ~std::size_t(15);
    store.resize(offset + length);
    if (length > 0) std::memcpy(store.data() + offset, bytes, length);
    buffers_[index] = Binding{nullptr, offset, length, true};
}

void ComputeCommandEncoder::dispatchThreads(Size3 grid, Size3 threadgroup) {
    if (!usable(0, 1, "dispatch")) return;
    if (pipeline_ == nullptr) {
        owner_.fail("dispatch without a compute pipeline");
        return;
    }
    // The product is taken in 64 bits, so large group sides cannot wrap around before the limit
    // check.
    const std::uint64_t threads = std::uint64_t(threadgroup.width) * threadgroup.height * threadgroup.depth;
    if (threads == 0 || threads > pipeline_->maxTotalThreadsPerThreadgroup()) {
        owner_.fail("threadgroup of " + std::to_string(threads) + " threads for " +
                    std::string(pipeline_->name()));
        return;
    }
    // Copies the current bindings into the command, so later set calls do not affect this
    // dispatch.
    owner_.recording_->dispatches.push_back(
        DispatchCommand{pipeline_, grid, threadgroup, textures_, buffers_});
}

// Only closes the encoder; the bindings stay until the next computeCommandEncoder call resets
// them.
void ComputeCommandEncoder::endEncoding() { open_ = false; }

CommandBuffer::CommandBuffer(std::shared_ptr<QueueState> queue, std::unique_ptr<Recording> recording)
    : queue_(std::move(queue)), recording_(std::move(recording)), encoder_(*this) {}

// Returns the recording of a buffer that never completed; after complete() has run, recording_ is
// empty and this step is skipped.
CommandBuffer::~CommandBuffer() {
    if (recording_) queue_->recycle(std::move(recording_));
}

ComputeCommandEncoder& CommandBuffer::computeCommandEncoder() {
    encoder_.reset();
    return encoder_;
}

// Empty handlers are dropped as well as handlers added after commit.
void CommandBuffer::addCompletedHandler(CompletedHandler handler) {
    if (status() != CommandBufferStatus::notEnqueued || !handler) return;
    recording_->handlers.push_back(std::move(handler));
}

// Only the first failure is kept; later reasons are discarded.
void CommandBuffer::fail(std::string reason) {
    if (error_.empty()) error_ = std::move(reason);
}

// The release store together with notify_all wakes waitUntilCompleted, which waits on the atomic,
// and makes the times written before this call visible to it.
void CommandBuffer::setStatus(CommandBufferStatus status) {
    status_.store(status, std::memory_order_release);
    status_.notify_all();
}

// Committing ends the encoder, so later set and dispatch calls are dropped. A buffer already in
// the error state is still queued; execute then skips its work, but its handlers still run.
void CommandBuffer::commit() {
    if (status() != CommandBufferStatus::notEnqueued) return;
    encoder_.endEncoding();
    {
        std::lock_guard lock(queue_->mutex);
        if (queue_->accepting) {
            setStatus(CommandBufferStatus::committed);
            // The pending deque keeps the buffer alive until the completer has run its handlers,
            // which requires the buffer to be owned by a shared_ptr, as commandBuffer() makes it.
            queue_->pending.push_back(shared_from_this());
            queue_->executeReady.notify_one();
            return;
        }
    }
    // The queue is gone: nothing will run this buffer, so it fails here and now.
    fail("the command queue no longer exists");
    startTime_ = endTime_ = steadySeconds();
    setStatus(CommandBufferStatus::error);
    // On this path the handlers run on the committing thread, and they already see the error
    // status.
    complete();
}

// The loop continues because a wake-up may be spurious or may only report the step from committed
// to scheduled.
void CommandBuffer::waitUntilCompleted() const {
    for (;;) {
        const CommandBufferStatus s = status();
        if (s == CommandBufferStatus::notEnqueued || s == CommandBufferStatus::completed ||
            s == CommandBufferStatus::error)
            return;
        status_.wait(s, std::memory_order_acquire);
    }
}

namespace {

// Threadgroup memory of the calling thread, grown to the largest kernel's need and then reused.
std::byte* threadgroupScratch(std::size_t length) {
    // Each runner thread has its own scratch memory. It is left uninitialised and is not cleared
    // between tiles or kernels.
    thread_local std::unique_ptr<std::byte[]> memory;
    thread_local std::size_t capacity = 0;
    if (length == 0) return nullptr;
    if (capacity < length) {
        memory.reset(new std::byte[length]);
        capacity = length;
    }
    return memory.get();
}

// Ceiling division; for example, 1080 threads in groups of 16 take (1080 + 15) / 16 = 68 tiles.
std::uint32_t tilesAlong(std::uint32_t threads, std::uint32_t perGroup) {
    return (threads + perGroup - 1) / perGroup;
}

// The processor time a dispatch gives each thread it takes. Every thread a frame's dispatch wakes costs
// the process about a millisecond a frame more (woken, cold, put to sleep again), so a 720p frame's
// grade of about 20 ms takes five threads rather than every core, and a small pass one or two; a
// 1080p grade still takes eight. A frame that would then not fit its wall-time bound takes more.
constexpr double kSecondsPerThread = 0.004;
// Work from which a dispatch takes a second thread all the same: on a machine of two cores a frame's
// prefilters (1 to 4 ms each) would otherwise run on one and lengthen the frame by as much.
constexpr double kSecondsForTwoThreads = 0.0005;

std::size_t tileCountOf(const DispatchCommand& d) {
    return std::size_t(tilesAlong(d.grid.width, d.threadgroup.width)) *
           tilesAlong(d.grid.height, d.threadgroup.height) * tilesAlong(d.grid.depth, d.threadgroup.depth);
}

// The threads `work` seconds of a dispatch are worth; 0 (all) while the kernel's cost is unknown.
unsigned threadsFor(double work) {
    // The test also rejects NaN. A pipeline with no measurement yet has a cost of 0, so its
    // dispatch runs on all threads.
    if (!(work > 0.0)) return 0;
    const double threads = std::ceil(work / kSecondsPerThread);
    // Examples: 20 ms of work gives ceil(5) = 5 threads; 1 ms gives 1, raised to 2 because it is
    // at least 0.5 ms; 0.3 ms stays at 1.
    return unsigned(std::clamp(threads, work >= kSecondsForTwoThreads ? 2.0 : 1.0, 1024.0));
}

} // namespace

// First estimates each dispatch's threads and the buffer's wall time as each dispatch's seconds
// divided by the smallest of its threads, the runner's concurrency and its tile count. Dispatches
// of unknown cost count toward neither sum.
void CommandBuffer::planThreads(unsigned concurrency) {
    double work = 0;
    double wall = 0;
    for (DispatchCommand& d : recording_->dispatches) {
        const std::size_t tiles = tileCountOf(d);
        const double seconds = d.pipeline->secondsPerTile() * double(tiles);
        d.threads = threadsFor(seconds);
        if (d.threads == 0) continue;
        work += seconds;
        wall += seconds / double(std::min<std::size_t>({d.threads, concurrency, tiles}));
    }
    // Example with concurrency 8: two 20 ms dispatches get 5 threads each, an estimated wall time
    // of 8 ms; under a 6 ms bound, needed is ceil(40 / 6) = 7, so each takes 7 threads; with 8 or
    // more needed, each would take all of them.
    if (!(wallTimeBound > 0.0) || wall <= wallTimeBound) return;
    // Over its bound: each dispatch worth two threads or more takes as many as the buffer's whole work
    // needs to fit it, so each finishes within its share; every thread when that is more than all.
    const double needed = std::ceil(work / wallTimeBound);
    // Dispatches planned at one thread, and those of unknown cost, are left as they are.
    for (DispatchCommand& d : recording_->dispatches)
        if (d.threads >= 2)
            d.threads = needed >= double(concurrency) ? 0 : std::max(d.threads, unsigned(needed));
}

void ComputePipelineState::noteSecondsPerTile(double seconds) const {
    // A quarter of each new measurement: a kernel's cost follows the look and the picture within a
    // few frames, and one slow dispatch (the system took a thread away) does not swing it.
    const double before = secondsPerTile_.load(std::memory_order_relaxed);
    // The first measurement is taken as it is; after that the value moves a quarter of the way
    // toward each new one, so 100 µs followed by a 200 µs measurement gives 125 µs.
    secondsPerTile_.store(before > 0.0 ? before + (seconds - before) * 0.25 : seconds,
                          std::memory_order_relaxed);
}

// Runs on the queue's executor thread. A buffer that failed while recording still becomes
// scheduled and gets start and end times, then goes to the error state without running anything,
// so its handlers still run.
void CommandBuffer::execute(ParallelRunner& runner) {
    setStatus(CommandBufferStatus::scheduled);
    startTime_ = steadySeconds();
    if (!error_.empty()) {
        endTime_ = steadySeconds();
        setStatus(CommandBufferStatus::error);
        return;
    }
    planThreads(runner.concurrency());
    // Every slot is set for each dispatch, so no binding carries over from the previous dispatch
    // into one where it is unbound.
    Arguments arguments;
    for (const DispatchCommand& d : recording_->dispatches) {
        for (int i = 0; i < kMaxTextureBindings; ++i)
            arguments.setTexture(i, d.textures[i]);
        for (int i = 0; i < kMaxBufferBindings; ++i) {
            const ComputeCommandEncoder::Binding& b = d.buffers[i];
            if (b.inlineBytes) {
                // The pointer into the inline store is formed only now, once recording has ended
                // and the vector no longer reallocates.
                arguments.setBuffer(i, BufferView{recording_->bytes.data() + b.offset, b.length});
            } else if (b.buffer) {
                arguments.setBuffer(
                    i, BufferView{static_cast<std::byte*>(b.buffer->contents()) + b.offset, b.length});
            } else {
                arguments.setBuffer(i, BufferView{});
            }
        }
        const Size3 grid = d.grid;
        const Size3 group = d.threadgroup;
        const std::size_t tilesX = tilesAlong(grid.width, group.width);
        const std::size_t tilesY = tilesAlong(grid.height, group.height);
        const std::size_t tilesZ = tilesAlong(grid.depth, group.depth);
        const std::size_t tileCount = tilesX * tilesY * tilesZ;
        const KernelFunction kernel = d.pipeline->kernel().function;
        const std::size_t memoryLength = d.pipeline->kernel().threadgroupMemoryLength;
        // The time spent in the tiles, not waiting for them, is the kernel's cost.
        std::atomic<std::int64_t> busyNanoseconds{0};
        // Handles the half-open range of tile indices the runner assigns to one thread, then adds
        // that thread's busy time to the total.
        auto runTiles = [&](std::size_t begin, std::size_t end) {
            const auto started = std::chrono::steady_clock::now();
            std::byte* memory = threadgroupScratch(memoryLength);
            for (std::size_t i = begin; i < end; ++i) {
                // Tiles are numbered x first, then y, then z; with 120 by 68 tiles, tile 250 is tx
                // 10, ty 2, tz 0.
                const auto tx = std::uint32_t(i % tilesX);
                const auto ty = std::uint32_t((i / tilesX) % tilesY);
                const auto tz = std::uint32_t(i / (tilesX * tilesY));
                const ThreadPosition origin{tx * group.width, ty * group.height, tz * group.depth};
                // Tiles on the far edge are clipped to the grid; for example, a grid 1080 high in
                // groups of 16 gives the last row of tiles an origin of 1072 and a height of 8.
                const Size3 size{std::min(group.width, grid.width - origin.x),
                                 std::min(group.height, grid.height - origin.y),
                                 std::min(group.depth, grid.depth - origin.z)};
                kernel(arguments,
                       Tile{origin, size, ThreadPosition{tx, ty, tz}, grid, group, memory, memoryLength});
            }
            busyNanoseconds.fetch_add(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now() - started)
                                          .count(),
                                      std::memory_order_relaxed);
        };
        // Zero threads means the runner may use all of them.
        runner.parallelFor(tileCount, runTiles, d.threads);
        // The kernel's cost is total busy time divided by tiles; for example, 16 ms over 8160
        // tiles is about 2 µs a tile. A grid with no tiles leaves the measurement unchanged.
        if (tileCount > 0)
            d.pipeline->noteSecondsPerTile(double(busyNanoseconds.load()) * 1e-9 / double(tileCount));
    }
    // The end time is written before the release store in setStatus, so a waiter that sees the
    // completed state also sees the time.
    endTime_ = steadySeconds();
    setStatus(CommandBufferStatus::completed);
}

// Runs on the completer thread, or on the committing thread when the queue was gone. After
// recycling, recording_ is empty, so the destructor does not recycle twice.
void CommandBuffer::complete() {
    for (auto& handler : recording_->handlers)
        handler(*this);
    // Releasing the recording lets go of every texture, buffer and pipeline the buffer used.
    queue_->recycle(std::move(recording_));
}

// ---- queue ----

std::shared_ptr<gpu::CommandQueue> Device::newCommandQueue() {
    // Every queue of the device shares one runner, so their dispatches compete for the same
    // threads.
    return std::make_shared<CommandQueue>(runner_);
}

CommandQueue::CommandQueue(std::shared_ptr<ParallelRunner> runner)
    : state_(std::make_shared<QueueState>()), runner_(std::move(runner)) {
    // The threads capture this, which is why the queue must stay at one address for its whole
    // life.
    executor_ = std::thread([this] {
        tavrilo::platform::nameThisThread("gpu-execute");
        executeLoop();
    });
    completer_ = std::thread([this] {
        tavrilo::platform::nameThisThread("gpu-complete");
        completeLoop();
    });
}

// Stops new commits, lets the executor drain every pending buffer before joining it, and only then
// lets the completer drain and exit. This order finishes every buffer committed before
// destruction.
CommandQueue::~CommandQueue() {
    {
        std::lock_guard lock(state_->mutex);
        state_->accepting = false;
    }
    state_->executeReady.notify_all();
    executor_.join();
    {
        std::lock_guard lock(state_->mutex);
        state_->executorDone = true;
    }
    state_->completeReady.notify_all();
    completer_.join();
}

// Reuses a spare recording where one exists and allocates a new one only when none is spare.
std::shared_ptr<gpu::CommandBuffer> CommandQueue::commandBuffer() {
    std::unique_ptr<Recording> recording;
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->spare.empty()) {
            recording = std::move(state_->spare.back());
            state_->spare.pop_back();
        }
    }
    if (!recording) recording = std::make_unique<Recording>();
    return std::make_shared<CommandBuffer>(state_, std::move(recording));
}

void CommandQueue::executeLoop() {
    for (;;) {
        std::shared_ptr<CommandBuffer> buffer;
        {
            std::unique_lock lock(state_->mutex);
            // Wakes for new work or for shutdown, and exits only once the pending deque is empty.
            state_->executeReady.wait(lock, [&] { return !state_->pending.empty() || !state_->accepting; });
            if (state_->pending.empty()) return;
            buffer = std::move(state_->pending.front());
            state_->pending.pop_front();
        }
        // Runs outside the lock, so other threads can commit while a buffer executes.
        buffer->execute(*runner_);
        {
            std::lock_guard lock(state_->mutex);
            // With one executor and one completer, handlers run in the same order the buffers were
            // committed.
            state_->finished.push_back(std::move(buffer));
        }
        state_->completeReady.notify_one();
    }
}

void CommandQueue::completeLoop() {
    for (;;) {
        std::shared_ptr<CommandBuffer> buffer;
        {
            std::unique_lock lock(state_->mutex);
            state_->completeReady.wait(lock,
                                       [&] { return !state_->finished.empty() || state_->executorDone; });
            // Returns only after the executor has been joined and every finished buffer has been
            // completed.
            if (state_->finished.empty()) return;
            buffer = std::move(state_->finished.front());
            state_->finished.pop_front();
        }
        // Called outside the lock because recycle takes the same non-recursive mutex, and a
        // handler may commit another buffer, which takes it too.
        buffer->complete();
    }
}

} // namespace tavrilo::gpu::cpu
