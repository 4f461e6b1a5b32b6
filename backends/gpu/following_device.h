// A device that makes everything on another one, which may change while it is used: the objects
// beside the frame loop (perception, the texture layer, depth) make their pictures on it, so that once
// a graphics card takes the frames over from the processor, their next pictures are the card's.
#ifndef QLET_BACKENDS_GPU_FOLLOWING_DEVICE_H
#define QLET_BACKENDS_GPU_FOLLOWING_DEVICE_H

#include "platform/gpu/compute.h"

#include <memory>
#include <mutex>

namespace qlet::gpu {

class FollowingDevice final : public tavrilo::gpu::Device {
public:
    explicit FollowingDevice(std::shared_ptr<tavrilo::gpu::Device> target) : target_(std::move(target)) {}

    // Any thread: what is made from now on is made on `target`.
    void follow(std::shared_ptr<tavrilo::gpu::Device> target) {
        std::lock_guard guard(mutex_);
        target_ = std::move(target);
    }
    std::shared_ptr<tavrilo::gpu::Device> target() const {
        std::lock_guard guard(mutex_);
        return target_;
    }

    tavrilo::gpu::DeviceKind kind() const override { return target()->kind(); }
    std::string name() const override { return target()->name(); }
    bool supports32BitFloatFiltering() const override { return target()->supports32BitFloatFiltering(); }
    std::shared_ptr<tavrilo::gpu::Texture>
    newTexture(const tavrilo::gpu::TextureDescriptor& descriptor) override {
        return target()->newTexture(descriptor);
    }
    std::shared_ptr<tavrilo::gpu::Texture> newTexture(const tavrilo::gpu::TextureDescriptor& descriptor,
                                                      void* bytes, std::size_t bytesPerRow,
                                                      std::shared_ptr<const void> owner) override {
        return target()->newTexture(descriptor, bytes, bytesPerRow, std::move(owner));
    }
    std::shared_ptr<tavrilo::gpu::Buffer> newBuffer(std::size_t length) override {
        return target()->newBuffer(length);
    }
    std::shared_ptr<tavrilo::gpu::Library> newLibrary(const tavrilo::gpu::KernelSource& source,
                                                      tavrilo::gpu::Error* error) override {
        return target()->newLibrary(source, error);
    }
    std::shared_ptr<tavrilo::gpu::ComputePipelineState>
    newComputePipelineState(const tavrilo::gpu::Library& library, std::string_view name,
                            tavrilo::gpu::Error* error) override {
        return target()->newComputePipelineState(library, name, error);
    }
    std::shared_ptr<tavrilo::gpu::CommandQueue> newCommandQueue() override {
        return target()->newCommandQueue();
    }
    void savePipelineCache() override { target()->savePipelineCache(); }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<tavrilo::gpu::Device> target_;
};

} // namespace qlet::gpu

#endif
