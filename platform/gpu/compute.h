// The compute layer's interfaces: a device makes textures, buffers, a library of kernels, compute
// pipelines and command queues; command buffers record compute encoders and run in commit order on
// their queue; completion handlers run on the queue's completion thread. Two devices implement them:
// the CPU device (device.h), which runs compiled-in kernels on the processor's cores, and the Vulkan
// device (vulkan_device.h), which runs the GLSL kernel text on a graphics card. The engine and its
// pass objects talk to these interfaces only.
#ifndef TAVRILO_PLATFORM_GPU_COMPUTE_H
#define TAVRILO_PLATFORM_GPU_COMPUTE_H

#include "platform/gpu/kernel_types.h"
#include "platform/gpu/pixel_format.h"
#include "platform/gpu/texture_descriptor.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrilo::gpu {

struct Error {
    std::string description;
};

enum class DeviceKind { cpu, vulkan };

// A 2D or 3D texture with one or more mip levels. Host access copies in the texture's own byte
// layout; a texture made by one device is bound only on that device.
class Texture {
public:
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    DeviceKind deviceKind() const { return kind_; }
    TextureType textureType() const { return descriptor_.textureType; }
    PixelFormat pixelFormat() const { return descriptor_.pixelFormat; }
    StorageMode storageMode() const { return descriptor_.storageMode; }
    unsigned usage() const { return descriptor_.usage; }
    int width() const { return descriptor_.width; }
    int height() const { return descriptor_.height; }
    int depth() const { return descriptor_.depth; }
    int mipmapLevelCount() const { return descriptor_.mipmapLevelCount; }

    // False when the region is not inside the level or the row or image pitch is too small.
    virtual bool replaceRegion(const Region& region, int level, const void* bytes, std::size_t bytesPerRow,
                               std::size_t bytesPerImage = 0) = 0;
    virtual bool getBytes(void* bytes, std::size_t bytesPerRow, const Region& region, int level,
                          std::size_t bytesPerImage = 0) const = 0;
    // A texture over levels [firstLevel, firstLevel + levelCount) of this one, sharing its memory;
    // nullptr when the range is not inside this texture.
    virtual std::shared_ptr<Texture> newTextureView(int firstLevel, int levelCount = 1) const = 0;

protected:
    // The descriptor as the texture is: level 0's size and the levels it has.
    Texture(DeviceKind kind, const TextureDescriptor& descriptor) : kind_(kind), descriptor_(descriptor) {}

    DeviceKind kind_;
    TextureDescriptor descriptor_;
};

// Memory that kernels and the host both read and write; zero-filled at creation.
class Buffer {
public:
    virtual ~Buffer() = default;
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    DeviceKind deviceKind() const { return kind_; }
    std::size_t length() const { return length_; }
    // 16-byte aligned, mapped for the buffer's whole life.
    void* contents() const { return contents_; }

protected:
    Buffer(DeviceKind kind, std::size_t length) : kind_(kind), length_(length) {}

    DeviceKind kind_;
    std::size_t length_;
    void* contents_ = nullptr;
};

// The kernels a device can make pipelines of.
class Library {
public:
    virtual ~Library() = default;
    virtual bool hasFunction(std::string_view name) const = 0;
    virtual std::vector<std::string> functionNames() const = 0;
};

class ComputePipelineState {
public:
    virtual ~ComputePipelineState() = default;
    virtual std::string_view name() const = 0;
};

// Records dispatches into its command buffer. Bindings stay from one dispatch to the next until
// changed; each dispatch sees them as they were when it was recorded. Misuse (an index out of range,
// a buffer offset beyond the buffer or not a multiple of 16, more than kMaxInlineBytes inline bytes,
// a dispatch without a pipeline, a texture of another device) puts the command buffer in the error
// state: it then runs nothing.
class ComputeCommandEncoder {
public:
    virtual ~ComputeCommandEncoder() = default;
    virtual void setComputePipelineState(const std::shared_ptr<ComputePipelineState>& pipeline) = 0;
    virtual void setTexture(const std::shared_ptr<Texture>& texture, int index) = 0;
    virtual void setBuffer(const std::shared_ptr<Buffer>& buffer, std::size_t offset, int index) = 0;
    virtual void setBytes(const void* bytes, std::size_t length, int index) = 0;
    // threadsPerThreadgroup is how the CPU device tiles the grid; a GPU kernel declares its own.
    virtual void dispatchThreads(Size3 threadsPerGrid, Size3 threadsPerThreadgroup) = 0;
    virtual void endEncoding() = 0;
};

enum class CommandBufferStatus { notEnqueued, committed, scheduled, completed, error };

class CommandBuffer {
public:
    using CompletedHandler = std::function<void(CommandBuffer&)>;

    virtual ~CommandBuffer() = default;
    CommandBuffer(const CommandBuffer&) = delete;
    CommandBuffer& operator=(const CommandBuffer&) = delete;

    // The encoder of this buffer, reset to no bindings; an encoder still open is ended first.
    virtual ComputeCommandEncoder& computeCommandEncoder() = 0;
    // Level 0 of `texture` as it stands at this point of the buffer, in a texture the host reads
    // (getBytes) without waiting on the device once the buffer has completed: the texture itself
    // on a device whose memory is the host's, else a copy recorded here. nullptr when the copy
    // cannot be made.
    virtual std::shared_ptr<Texture> readBack(const std::shared_ptr<Texture>& texture) = 0;
    // Called once, in the order added, on the queue's completion thread after the buffer ran (or
    // failed). Handlers added after commit are ignored.
    virtual void addCompletedHandler(CompletedHandler handler) = 0;
    // Queues the buffer behind every buffer committed earlier on its queue. A second commit is ignored.
    virtual void commit() = 0;
    // Returns when the buffer has completed or failed; at once when it was never committed.
    virtual void waitUntilCompleted() const = 0;
    virtual CommandBufferStatus status() const = 0;
    // The reason of the error state, empty otherwise.
    virtual std::string error() const = 0;
    // Whether the error state means the device cannot run these frames any more: it was lost, or
    // the driver refused a kernel they need. No later frame on it can succeed.
    virtual bool deviceLost() const { return false; }
    // Steady-clock seconds when the device started and finished the buffer (a GPU device: the
    // submission and the completion thread seeing it done); 0 before.
    virtual double gpuStartTime() const = 0;
    virtual double gpuEndTime() const = 0;
    std::string label;
    // The wall time the buffer's work should fit in, in seconds (a frame's: half its interval); 0 for
    // none. A device that gives each dispatch the threads its work is worth gives more when the buffer
    // would not fit otherwise.
    double wallTimeBound = 0;

protected:
    CommandBuffer() = default;
};

// Runs committed command buffers in commit order and calls their completion handlers, in the same
// order, on one completion thread. The destructor finishes every committed buffer; a buffer
// committed after that fails at once. A completion handler must not hold the last reference to its
// own queue.
class CommandQueue {
public:
    virtual ~CommandQueue() = default;
    virtual std::shared_ptr<CommandBuffer> commandBuffer() = 0;
};

// What a library is made from: the CPU device takes the compiled-in kernel table, a GPU device the
// kernel text.
struct KernelSource {
    std::span<const KernelDescriptor> table;
    std::string_view text;
};

class Device {
public:
    virtual ~Device() = default;

    virtual DeviceKind kind() const = 0;
    // The device's name as the user may see it.
    virtual std::string name() const = 0;
    virtual bool supports32BitFloatFiltering() const = 0;

    // A zero-filled texture, or nullptr for a descriptor the device cannot make (no format, a side
    // of 0 or above 16384 (2048 in 3D), more levels than the size has).
    virtual std::shared_ptr<Texture> newTexture(const TextureDescriptor& descriptor) = 0;
    // A one-level 2D texture with the picture in host memory `bytes` (rows bytesPerRow apart): the
    // CPU device wraps the memory, keeping `owner` alive as long as the texture; a GPU device copies
    // it to staging memory now and to the texture before the first command buffer that binds it
    // runs. nullptr when the memory cannot hold the texture.
    virtual std::shared_ptr<Texture> newTexture(const TextureDescriptor& descriptor, void* bytes,
                                                std::size_t bytesPerRow,
                                                std::shared_ptr<const void> owner) = 0;
    virtual std::shared_ptr<Buffer> newBuffer(std::size_t length) = 0;
    // Fails, with the reason in `error`, when the source has no kernel for this device or does not
    // compile (a GPU device: the compiler's first error line).
    virtual std::shared_ptr<Library> newLibrary(const KernelSource& source, Error* error) = 0;
    // The pipeline of one kernel of the library; nullptr with the reason when the device refuses
    // it. The caller checks hasFunction first.
    virtual std::shared_ptr<ComputePipelineState>
    newComputePipelineState(const Library& library, std::string_view name, Error* error) = 0;
    virtual std::shared_ptr<CommandQueue> newCommandQueue() = 0;
    // Keeps what was compiled for the next start, where the device can.
    virtual void savePipelineCache() {}
};

// Seconds on the steady clock, the time base of gpuStartTime and gpuEndTime.
double steadySeconds();

} // namespace tavrilo::gpu

#endif
