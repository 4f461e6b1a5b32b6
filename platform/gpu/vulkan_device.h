// The compute device on a real GPU, through Vulkan 1.1: the compute layer's interfaces (compute.h)
// with the kernels compiled at run time from the GLSL kernel text.
//
// Conventions the kernel text relies on (shaders/glsl/frame_kernels.comp): texture i is binding i,
// buffer j binding 32 + j, both in set 0 and pushed per dispatch; the linear clamp-to-edge sampler is
// binding 48 and the texture layer's repeating mipmapped sampler binding 49, both immutable.
// Textures of 8 or 16-bit codes are read by kernels as integers (a view of the unsigned-integer
// format) and written as normalised values; their largest code and stored channel count reach the
// kernel in the push constants. Parameter blocks (setBytes) are copied into memory of the command
// buffer, at least 4096 bytes each with zeros after the data, so a block shorter than its struct
// reads zeros as on the CPU device. An unbound index gets an empty texture or buffer of the right
// kind. A kernel that declares an unsigned r32ui storage image writes texels of 32 bits as packed
// words (the 10-bit client frame, whose format few devices can store). Where B8G8R8A8_UNORM cannot be
// stored (an optional feature), a BGRA frame is written through an R8G8B8A8_UNORM view of it and the
// binding's channels in the push constants read -1: the kernel trades red and blue before it writes.
// Images stay in the GENERAL layout; each dispatch waits for the one before it.
#ifndef TAVRILO_PLATFORM_GPU_VULKAN_DEVICE_H
#define TAVRILO_PLATFORM_GPU_VULKAN_DEVICE_H

#include "platform/gpu/compute.h"
#include "platform/gpu/device.h"
#include "platform/gpu/glsl_compiler.h"
#include "platform/text/message.h"

#include <vulkan/vulkan.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tavrilo::gpu::vulkan {

class Buffer;
class Device;

struct DeviceOptions {
    // A CPU-type device (Mesa's lavapipe) is used only when asked for: it is slower than the lanes.
    bool allowCpuDevice = false;
    // Turns the Khronos validation layer on: its errors and warnings go to the log with their message
    // ids, and its errors are counted (validationErrors()).
    bool validation = false;
    // Where the pipeline cache and the compiled kernels are kept between runs; empty for none.
    std::string pipelineCacheDirectory;
    // Threads that make the driver's pipelines once they are asked for: one per processor when
    // negative; none leaves each to the first dispatch that needs it.
    int pipelineBuilders = -1;
    // Tests: takes B8G8R8A8_UNORM for a format the device cannot store, as on devices without that
    // optional feature, so frames are written through the RGBA view.
    bool withoutBgraStorage = false;
    // Gives up the rest of a start: once a stop is requested no kernel is compiled any more (a library
    // or pipeline asked for fails with kStartStopped) and the builders begin no more pipelines; a
    // pipeline a dispatch needs is still made by that dispatch. A compile or a build under way
    // finishes: neither can be cut short.
    std::stop_token stop;
    // Tests: called on the compiling thread before a kernel is compiled (never for one read from the
    // directory), with an empty name for the whole text; the stop is looked at once it returns.
    std::function<void(std::string_view kernel, const std::stop_token& stop)> beforeCompile;
};

class Texture final : public gpu::Texture, public std::enable_shared_from_this<Texture> {
public:
    ~Texture() override;

    // Whether kernels read it as integer codes.
    bool integerCodes() const { return integerView_ != VK_NULL_HANDLE; }

    // Host access through a staging buffer, in the texture's own byte layout (as the CPU device's
    // textures); each waits until the copy is done.
    bool replaceRegion(const Region& region, int level, const void* bytes, std::size_t bytesPerRow,
                       std::size_t bytesPerImage = 0) override;
    bool getBytes(void* bytes, std::size_t bytesPerRow, const Region& region, int level,
                  std::size_t bytesPerImage = 0) const override;
    std::shared_ptr<gpu::Texture> newTextureView(int firstLevel, int levelCount = 1) const override;

private:
    friend class Device;
    friend class CommandBuffer;
    Texture(Device* owner, std::shared_ptr<Device> keep)
        : gpu::Texture(DeviceKind::vulkan, TextureDescriptor{}), owner_(owner), keep_(std::move(keep)) {}
    // The views of a texture's level range; the image stays the parent's.
    bool makeViews(int firstLevel);

    Device* owner_;
    std::shared_ptr<Device> keep_;          // none for the device's own empty textures
    std::shared_ptr<const Texture> parent_; // a level view's texture, which owns the image
    VkImage image_ = VK_NULL_HANDLE;
    VkDeviceMemory memory_ = VK_NULL_HANDLE;
    VkImageView view_ = VK_NULL_HANDLE;        // the format itself: sampling and storage writes
    VkImageView integerView_ = VK_NULL_HANDLE; // unsigned-integer view for 8 and 16-bit codes
    VkImageView packedView_ = VK_NULL_HANDLE;  // one 32-bit word per texel, for kernels that pack it
    VkImageView rgbaView_ = VK_NULL_HANDLE;    // BGRA8 stored as RGBA8 where BGRA8 cannot be stored
    bool storage_ = false;                     // whether kernels can write the format itself
    bool packed_ = false;                      // whether it has the packed view
    int firstLevel_ = 0;                       // a level view's first level of the image
    float maxCode_ = 0.0f;
    int channels_ = 0;
    // Kept between uploads and read-backs of the same size (a camera plane, a frame each frame).
    mutable std::mutex stagingMutex_;
    mutable std::shared_ptr<Buffer> staging_;
    std::shared_ptr<Buffer> stagingFor(std::size_t length) const;
    // A picture the host handed over whose copy into the image the next command buffer that binds
    // the texture records first (the staging buffer holds it).
    mutable std::atomic<bool> uploadPending_{false};
    // Whether staging holds level 0 as the image has it, or will once the pending copy has run: a
    // picture handed over and not written since. The host then reads it there without the queue.
    std::atomic<bool> hostPicture_{false};
    // With stagingMutex_ held: the copy of the handed-over picture from staging into level 0.
    void recordPendingCopy(VkCommandBuffer commands) const;
    bool flushPendingUpload() const;
};

// Host-visible memory that kernels read and write (storage buffers); zero-filled at creation.
class Buffer final : public gpu::Buffer {
public:
    ~Buffer() override;

private:
    friend class Device;
    friend class Texture;
    friend class CommandBuffer;
    Buffer(Device* owner, std::shared_ptr<Device> keep)
        : gpu::Buffer(DeviceKind::vulkan, 0), owner_(owner), keep_(std::move(keep)) {}
    Device* owner_;
    std::shared_ptr<Device> keep_; // none for the device's own empty buffer
    VkBuffer buffer_ = VK_NULL_HANDLE;
    VkDeviceMemory memory_ = VK_NULL_HANDLE;
};

// A kernel text and the kernels it holds: a kernel begins with a line "#ifdef QLS_KERNEL_<name>".
class Library final : public gpu::Library {
public:
    Library(std::string source, std::vector<std::string> names)
        : source_(std::move(source)), names_(std::move(names)) {}
    const std::string& source() const { return source_; }
    std::vector<std::string> functionNames() const override { return names_; }
    bool hasFunction(std::string_view name) const override;

private:
    std::string source_;
    std::vector<std::string> names_;
};

// What a kernel binds, read from its SPIR-V.
struct BindingKind {
    VkDescriptorType type = VK_DESCRIPTOR_TYPE_MAX_ENUM;
    bool integer = false; // a sampled image of unsigned integers
    bool volume = false;  // a 3D image
};

// A kernel's pipeline. Its module and layouts are made with it; the driver's pipeline (most of a
// start on a device that compiles it on the processor) is made by the device's builders, largest
// kernel first, and the first dispatch that needs it waits for it, or makes it itself when no
// builder has begun it.
class ComputePipelineState final : public gpu::ComputePipelineState {
public:
    ~ComputePipelineState() override;
    ComputePipelineState(const ComputePipelineState&) = delete;
    ComputePipelineState& operator=(const ComputePipelineState&) = delete;
    std::string_view name() const override { return name_; }
    // The workgroup size the kernel declares; dispatches are counted in these.
    std::array<std::uint32_t, 3> localSize() const { return localSize_; }
    // Waits until the driver's pipeline is made; false with the driver's reason when it could not be.
    bool waitUntilMade(std::string& why);

private:
    friend class Device;
    friend class CommandBuffer;
    explicit ComputePipelineState(std::shared_ptr<Device> device) : device_(std::move(device)) {}
    std::shared_ptr<Device> device_;
    std::string name_;
    std::map<std::uint32_t, BindingKind> bindings_;
    std::array<std::uint32_t, 3> localSize_{1, 1, 1};
    VkDescriptorSetLayout setLayout_ = VK_NULL_HANDLE;
    VkPipelineLayout layout_ = VK_NULL_HANDLE;
    VkPipeline pipeline_ = VK_NULL_HANDLE;
    // Until the pipeline is made: its module and the module's size in words (what orders the builds).
    VkShaderModule shader_ = VK_NULL_HANDLE;
    std::size_t words_ = 0;
    // Guarded by the device's build mutex, but for made_, also read without it once set.
    enum class Build { queued, making, made };
    Build build_ = Build::queued;
    std::atomic<bool> made_{false};
    std::string buildError_;
};

class CommandQueue;
struct QueueState;

// A pooled object lent out: the holder's pointer keeps the device alive, and the object is free
// again once the last copy of the pointer (and of any weak pointer to it) is gone. The pointer's
// bookkeeping lives here, so lending allocates nothing, and the pool does not hold the device.
struct Loan {
    alignas(std::max_align_t) std::byte block[128];
    std::atomic<bool> out{false};
};

// A texture for pictures the host hands over each frame.
struct UploadSlot {
    std::shared_ptr<Texture> texture;
    Loan loan;
};

// Host-visible memory for read-backs and the CPU texture over it.
struct ReadBackSlot {
    std::shared_ptr<Buffer> memory;
    std::shared_ptr<cpu::Texture> texture;
    Loan loan;
};

// What a command buffer records into: its own pool (a pool is used by one thread at a time, and
// one buffer is recorded while the completion thread finishes another), the buffer and its fence.
// The queue keeps them for the next command buffers once the completion thread has seen them done.
struct CommandSlot {
    VkCommandPool pool = VK_NULL_HANDLE;
    VkCommandBuffer commands = VK_NULL_HANDLE;
    VkFence fence = VK_NULL_HANDLE;
};

// What a command buffer collects while it records. The queue keeps recordings for its next command
// buffers, so a frame's finds its vectors already large enough and records without allocating.
struct Recording {
    std::vector<std::shared_ptr<const void>> retained; // what the GPU's work uses, until it is done
    std::vector<std::shared_ptr<Buffer>> arenas;       // parameter blocks
    std::vector<gpu::CommandBuffer::CompletedHandler> handlers;
};

// Records dispatches straight into a Vulkan command buffer, through its encoder. As on the CPU
// device, bindings stay from one dispatch to the next until changed, misuse puts the command buffer
// in the error state (it then runs nothing), and handlers run on the queue's completion thread once
// the GPU is done with it.
class CommandBuffer final : public gpu::CommandBuffer, public std::enable_shared_from_this<CommandBuffer> {
public:
    ~CommandBuffer() override;

    gpu::ComputeCommandEncoder& computeCommandEncoder() override;
    // A copy into host-visible memory, recorded here, seen as a CPU texture. The memory and its
    // texture are the device's, lent to the caller: both are used again once nothing holds the
    // texture (a view of it must not outlive it).
    std::shared_ptr<gpu::Texture> readBack(const std::shared_ptr<gpu::Texture>& texture) override;
    void addCompletedHandler(CompletedHandler handler) override;
    void commit() override;
    void waitUntilCompleted() const override;
    CommandBufferStatus status() const override { return status_.load(std::memory_order_acquire); }
    std::string error() const override { return error_; }
    bool deviceLost() const override { return deviceLost_.load(std::memory_order_acquire); }
    // The host's submission and the completion thread seeing the fence.
    double gpuStartTime() const override { return submitTime_; }
    double gpuEndTime() const override { return completeTime_; }

private:
    friend class CommandQueue;
    class Encoder final : public gpu::ComputeCommandEncoder {
    public:
        explicit Encoder(CommandBuffer& owner) : owner_(owner) {}
        void setComputePipelineState(const std::shared_ptr<gpu::ComputePipelineState>& pipeline) override {
            owner_.setComputePipelineState(pipeline);
        }
        void setTexture(const std::shared_ptr<gpu::Texture>& texture, int index) override {
            owner_.setTexture(texture, index);
        }
        void setBuffer(const std::shared_ptr<gpu::Buffer>& buffer, std::size_t offset, int index) override {
            owner_.setBuffer(buffer, offset, index);
        }
        void setBytes(const void* bytes, std::size_t length, int index) override {
            owner_.setBytes(bytes, length, index);
        }
        void dispatchThreads(Size3 threadsPerGrid, Size3) override { owner_.dispatchThreads(threadsPerGrid); }
        void endEncoding() override {}

    private:
        CommandBuffer& owner_;
    };

    explicit CommandBuffer(std::shared_ptr<QueueState> queue);
    void setComputePipelineState(const std::shared_ptr<gpu::ComputePipelineState>& pipeline);
    void setTexture(const std::shared_ptr<gpu::Texture>& texture, int index);
    void setBuffer(const std::shared_ptr<gpu::Buffer>& buffer, std::size_t offset, int index);
    void setBytes(const void* bytes, std::size_t length, int index);
    // The grid in threads; the kernel's own workgroup size decides the groups.
    void dispatchThreads(Size3 threadsPerGrid);
    void fail(std::string reason);
    void fail(const char* what, VkResult result); // also marks a lost device
    void setStatus(CommandBufferStatus status);
    VkDescriptorBufferInfo inlineBlock(const void* bytes, std::size_t length);
    // Records the copies of pictures the host handed over for this texture, once.
    void recordUpload(Texture& texture);
    // Bindings as they were before computeCommandEncoder() reset them are forgotten.
    void resetBindings();

    Encoder encoder_{*this};

    std::shared_ptr<QueueState> queue_;
    CommandSlot slot_; // given back to the queue when the buffer is done
    VkCommandBuffer commands_ = VK_NULL_HANDLE;
    std::shared_ptr<ComputePipelineState> pipeline_;
    std::array<std::shared_ptr<Texture>, kMaxTextureBindings> textures_{};
    struct BufferBinding {
        VkDescriptorBufferInfo info{};
        bool bound = false;
    };
    std::array<BufferBinding, kMaxBufferBindings> buffers_{};
    std::unique_ptr<Recording> recording_;
    std::size_t arenaUsed_ = 0; // bytes of the last arena
    std::atomic<CommandBufferStatus> status_{CommandBufferStatus::notEnqueued};
    std::string error_;
    std::atomic<bool> deviceLost_{false};
    bool dispatched_ = false;
    double submitTime_ = 0.0;
    double completeTime_ = 0.0;
};

// What a queue's command buffers share with it: the list the completion thread works through and
// the parameter memory and command slots they pass on. Command buffers hold this, not the queue, so
// the last of them may go on the completion thread without taking the queue (and that thread) with it.
struct QueueState {
    explicit QueueState(std::shared_ptr<Device> device);
    ~QueueState();
    // A spare slot, or a new one; false when the device cannot make one.
    bool takeSlot(CommandSlot& slot);
    // A spare recording, or a new one.
    std::unique_ptr<Recording> takeRecording();
    // Resets a slot whose commands are done (or never ran) and keeps it for the next buffer.
    void giveBack(CommandSlot& slot);
    void destroy(CommandSlot& slot);
    std::shared_ptr<Device> device_;
    std::mutex mutex_; // the pending list, the spare arenas, recordings and slots
    std::condition_variable ready_;
    std::deque<std::shared_ptr<CommandBuffer>> pending_;
    // Parameter-block memory of finished command buffers, used again by the next ones.
    std::vector<std::shared_ptr<Buffer>> spareArenas_;
    std::vector<std::unique_ptr<Recording>> spareRecordings_;
    std::vector<CommandSlot> spareSlots_;
    std::size_t slotsMade_ = 0;
    bool stopping_ = false;
};

// Submits command buffers in commit order to the device's queue and calls their handlers, in the
// same order, on one completion thread. The destructor waits for every committed buffer.
class CommandQueue final : public gpu::CommandQueue {
public:
    explicit CommandQueue(std::shared_ptr<Device> device);
    ~CommandQueue() override;
    CommandQueue(const CommandQueue&) = delete;
    CommandQueue& operator=(const CommandQueue&) = delete;
    std::shared_ptr<gpu::CommandBuffer> commandBuffer() override;
    // How many command slots the queue has made: a steady stream of frames makes none.
    std::size_t commandSlotsMade() const;

private:
    void completeLoop();

    std::shared_ptr<QueueState> state_;
    std::thread completer_;
};

class Device final : public gpu::Device, public std::enable_shared_from_this<Device> {
public:
    // The best device (discrete, then integrated, then others; a CPU-type device only when
    // allowed), or nullptr with the reason in `error` (no driver, no suitable device, a Vulkan call that
    // failed).
    static std::shared_ptr<Device> create(const DeviceOptions& options, text::Message& error);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    DeviceKind kind() const override { return DeviceKind::vulkan; }
    std::string name() const override { return name_; }
    bool supports32BitFloatFiltering() const override { return floatFiltering_; }
    bool cpuType() const { return cpuType_; }
    // Whether kernels write BGRA8 frames as they are, or through an RGBA view.
    bool storesBgra() const { return bgraStorage_; }
    // Errors the validation layer reported so far, and the first of them.
    int validationErrors() const { return validationErrors_.load(); }
    std::string firstValidationError() const;
    // The Vulkan device itself, for tests that call Vulkan directly (to provoke the validation layer).
    VkDevice handle() const { return device_; }

    // nullptr for a descriptor the device cannot make (see the CPU device) or a format it cannot
    // read and write in kernels.
    std::shared_ptr<gpu::Texture> newTexture(const TextureDescriptor& descriptor) override {
        return newVulkanTexture(descriptor);
    }
    std::shared_ptr<Texture> newVulkanTexture(const TextureDescriptor& descriptor);
    // Textures for pictures the host hands over each frame are kept and used again once nothing
    // holds them.
    std::shared_ptr<gpu::Texture> newTexture(const TextureDescriptor& descriptor, void* bytes,
                                             std::size_t bytesPerRow,
                                             std::shared_ptr<const void> owner) override;
    std::shared_ptr<gpu::Buffer> newBuffer(std::size_t length) override { return makeBuffer(length, true); }
    // Finds the kernels of the text and compiles it once with none selected, so a text that does not
    // compile fails here ("file:line: error: ..." in `error`).
    std::shared_ptr<gpu::Library> newLibrary(const KernelSource& source, Error* error) override {
        return newLibrary(source.text, error);
    }
    std::shared_ptr<Library> newLibrary(std::string_view source, Error* error);
    // Compiles one kernel of the library and makes its pipeline. nullptr with the reason when the
    // library has no such kernel, the kernel does not compile or the driver refuses it.
    std::shared_ptr<gpu::ComputePipelineState>
    newComputePipelineState(const gpu::Library& library, std::string_view name, Error* error) override;
    std::shared_ptr<gpu::CommandQueue> newCommandQueue() override { return newVulkanCommandQueue(); }
    std::shared_ptr<CommandQueue> newVulkanCommandQueue();
    // Writes the pipeline cache to disk, when there is a directory for it, once the pipelines asked
    // for so far are made.
    void savePipelineCache() override;
    // Waits until the builders have made every pipeline asked for so far (benchmarks measure frames
    // without the driver's compiles beside them).
    void waitUntilBuilt();

private:
    friend class Texture;
    friend class Buffer;
    friend class ComputePipelineState;
    friend class CommandBuffer;
    friend class CommandQueue;
    friend struct QueueState;
    Device() = default;
    bool open(const DeviceOptions& options, text::Message& error);
    std::uint32_t memoryType(std::uint32_t bits, VkMemoryPropertyFlags flags) const;
    // The kernel's SPIR-V (empty name: the whole text) from the directory, or compiled unless the
    // start was stopped.
    bool compileKept(std::string_view source, std::string_view kernel, SpirvModule& module,
                     std::string& error);
    // Compiles run a processor's worth at a time, so a stop waits for those under way only, not for
    // every kernel a start asked for at once; false when the start was stopped meanwhile.
    bool takeCompileSlot();
    void giveBackCompileSlot();
    // Staging memory is overwritten whole before it is read, so it skips the zero fill.
    std::shared_ptr<Buffer> makeBuffer(std::size_t length, bool zeroed);
    // Host-visible memory for a read-back of a texture like `descriptor`, in `memory`, and the CPU
    // texture the host reads it through; both used again once nothing holds the texture.
    std::shared_ptr<gpu::Texture> readBackTexture(const TextureDescriptor& descriptor, VkBuffer& memory);
    // Records and runs a one-off command buffer, waiting for it.
    bool runNow(const std::function<void(VkCommandBuffer)>& record);
    std::shared_ptr<Texture> emptyTexture(const BindingKind& kind);
    std::string cacheFile() const;
    void writePipelineCache();
    // The pipeline builders: a queue of pipelines to make, and threads that make them.
    void queueBuild(ComputePipelineState* state);
    // With buildMutex_ held: builders for what is queued, up to the most the device may have.
    void startBuilders();
    void buildLoop();
    // With buildMutex_ held and the pipeline taken off the queue: makes it, the lock let go meanwhile.
    void make(ComputePipelineState& state, std::unique_lock<std::mutex>& lock);
    // With buildMutex_ held: writes the pipeline cache when a save was asked for and nothing is left
    // to make.
    void saveWhenBuilt(std::unique_lock<std::mutex>& lock);
    static VkBool32 VKAPI_PTR onMessage(VkDebugUtilsMessageSeverityFlagBitsEXT severity,
                                        VkDebugUtilsMessageTypeFlagsEXT types,
                                        const VkDebugUtilsMessengerCallbackDataEXT* data, void* user);

    VkInstance instance_ = VK_NULL_HANDLE;
    VkDebugUtilsMessengerEXT messenger_ = VK_NULL_HANDLE;
    VkPhysicalDevice physical_ = VK_NULL_HANDLE;
    VkDevice device_ = VK_NULL_HANDLE;
    VkQueue queue_ = VK_NULL_HANDLE;
    std::uint32_t queueFamily_ = 0;
    VkPhysicalDeviceMemoryProperties memory_{};
    VkPhysicalDeviceProperties properties_{};
    VkSampler linearSampler_ = VK_NULL_HANDLE;
    VkSampler layerSampler_ = VK_NULL_HANDLE;
    VkPipelineCache pipelineCache_ = VK_NULL_HANDLE;
    VkCommandPool oneOffPool_ = VK_NULL_HANDLE;
    PFN_vkCmdPushDescriptorSetKHR pushDescriptorSet_ = nullptr;
    std::mutex queueMutex_;  // vkQueueSubmit
    std::mutex oneOffMutex_; // the one-off pool and its command buffers while they are recorded
    std::mutex emptyMutex_;
    std::map<int, std::shared_ptr<Texture>> empties_;
    std::shared_ptr<Buffer> emptyBuffer_;
    std::string name_;
    std::string cacheDirectory_;
    std::stop_token stop_;
    std::function<void(std::string_view, const std::stop_token&)> beforeCompile_;
    bool cpuType_ = false;
    bool floatFiltering_ = false;
    bool bgraStorage_ = false; // kernels can write B8G8R8A8_UNORM as it is
    std::mutex poolMutex_;     // the two pools
    std::vector<std::unique_ptr<UploadSlot>> uploadPool_;
    std::vector<std::unique_ptr<ReadBackSlot>> readBackPool_;
    std::mutex buildMutex_;
    std::condition_variable buildQueued_; // a pipeline to make, or stopping
    std::condition_variable buildMade_;   // a pipeline made
    std::vector<ComputePipelineState*> buildQueue_;
    std::vector<std::thread> builders_;
    std::size_t mostBuilders_ = 1;
    int making_ = 0;
    bool cacheSaveWanted_ = false;
    bool buildersStopping_ = false;
    std::mutex cacheFileMutex_; // one writer of the cache file at a time
    std::mutex compileMutex_;
    std::condition_variable_any compileSlotFree_;
    std::size_t compiling_ = 0; // under compileMutex_
    std::size_t mostCompiles_ = 1;
    std::atomic<int> validationErrors_{0};
    mutable std::mutex messageMutex_; // the two below
    std::string firstValidationError_;
    std::map<std::string, int> messagesById_; // validation messages seen, by message id
};

// Why a kernel asked for after the start was stopped is not there.
inline constexpr const char* kStartStopped = "the device's start was stopped";
// Device::create's reason when validation is asked for and the layer is not installed.
inline constexpr const char* kNoValidationLayer =
    QT_TRANSLATE_NOOP("Message", "the Vulkan validation layer is not installed");
// Whether the Khronos validation layer is there to turn on.
bool validationLayerInstalled();

// The Vulkan format a texture of the device is made in, VK_FORMAT_UNDEFINED for none.
VkFormat vulkanFormat(PixelFormat format);

} // namespace tavrilo::gpu::vulkan

#endif
