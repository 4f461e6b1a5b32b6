// A compute device that is lost while frames run, for the tests of what the engine and its owner do
// then.
#pragma once

#include "platform/gpu/device.h"
#include "platform/gpu/pixel_format.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace tavrilo::test {

// A device (the processor's unless `inner` is given) whose command buffers, from the `healthy`-th
// on, fail after they ran, as a graphics card that is lost while frames run does (or, with `lost`
// false, one whose buffer fails while the device lives on). What the host reads back of a failed
// buffer is not the frame: it reads as zeros, as undefined memory may.
class LosingDevice final : public gpu::Device {
public:
    explicit LosingDevice(int healthy, bool lost = true, std::shared_ptr<gpu::Device> inner = nullptr)
        : inner_(inner ? std::move(inner) : gpu::cpu::Device::create()), healthy_(healthy), lost_(lost) {}

    gpu::DeviceKind kind() const override { return inner_->kind(); }
    std::string name() const override { return inner_->name(); }
    bool supports32BitFloatFiltering() const override { return inner_->supports32BitFloatFiltering(); }
    std::shared_ptr<gpu::Texture> newTexture(const gpu::TextureDescriptor& d) override {
        return inner_->newTexture(d);
    }
    std::shared_ptr<gpu::Texture> newTexture(const gpu::TextureDescriptor& d, void* bytes, std::size_t row,
                                             std::shared_ptr<const void> owner) override {
        return inner_->newTexture(d, bytes, row, std::move(owner));
    }
    std::shared_ptr<gpu::Buffer> newBuffer(std::size_t length) override { return inner_->newBuffer(length); }
    std::shared_ptr<gpu::Library> newLibrary(const gpu::KernelSource& source, gpu::Error* error) override {
        return inner_->newLibrary(source, error);
    }
    std::shared_ptr<gpu::ComputePipelineState>
    newComputePipelineState(const gpu::Library& library, std::string_view name, gpu::Error* error) override {
        return inner_->newComputePipelineState(library, name, error);
    }
    std::shared_ptr<gpu::CommandQueue> newCommandQueue() override {
        return std::make_shared<Queue>(inner_->newCommandQueue(), committed_, healthy_, lost_);
    }

private:
    // A read-back of a buffer that reads as zeros once the buffer failed.
    class ReadBack final : public gpu::Texture {
    public:
        ReadBack(std::shared_ptr<gpu::Texture> inner, std::shared_ptr<const std::atomic<bool>> failed)
            : gpu::Texture(inner->deviceKind(), levelZero(*inner)), inner_(std::move(inner)),
              failed_(std::move(failed)) {}
        bool replaceRegion(const gpu::Region& region, int level, const void* bytes, std::size_t row,
                           std::size_t image) override {
            return inner_->replaceRegion(region, level, bytes, row, image);
        }
        bool getBytes(void* bytes, std::size_t row, const gpu::Region& region, int level,
                      std::size_t image) const override {
            if (!inner_->getBytes(bytes, row, region, level, image)) return false;
            if (failed_->load())
                for (int y = 0; y < region.height; ++y)
                    std::memset(static_cast<char*>(bytes) + std::size_t(y) * row, 0,
                                std::size_t(region.width) * gpu::bytesPerPixel(inner_->pixelFormat()));
            return true;
        }
        std::shared_ptr<gpu::Texture> newTextureView(int first, int count) const override {
            return inner_->newTextureView(first, count);
        }

    private:
        static gpu::TextureDescriptor levelZero(const gpu::Texture& t) {
            auto d = gpu::TextureDescriptor::texture2D(t.pixelFormat(), t.width(), t.height());
            d.usage = t.usage();
            d.storageMode = t.storageMode();
            return d;
        }
        std::shared_ptr<gpu::Texture> inner_;
        std::shared_ptr<const std::atomic<bool>> failed_;
    };

    class Buffer final : public gpu::CommandBuffer, public std::enable_shared_from_this<Buffer> {
    public:
        Buffer(std::shared_ptr<gpu::CommandBuffer> inner, std::shared_ptr<std::atomic<int>> committed,
               int healthy, bool lost)
            : inner_(std::move(inner)), committed_(std::move(committed)), healthy_(healthy), lost_(lost) {}
        gpu::ComputeCommandEncoder& computeCommandEncoder() override {
            return inner_->computeCommandEncoder();
        }
        std::shared_ptr<gpu::Texture> readBack(const std::shared_ptr<gpu::Texture>& t) override {
            std::shared_ptr<gpu::Texture> read = inner_->readBack(t);
            return read ? std::make_shared<ReadBack>(std::move(read), failed_) : nullptr;
        }
        void addCompletedHandler(CompletedHandler handler) override {
            // The inner buffer lets its handlers go once they ran, and with them this one.
            inner_->addCompletedHandler([self = shared_from_this(), handler = std::move(handler)](
                                            gpu::CommandBuffer&) { handler(*self); });
        }
        void commit() override {
            if (inner_->status() == gpu::CommandBufferStatus::notEnqueued)
                failed_->store(committed_->fetch_add(1) >= healthy_);
            inner_->commit();
        }
        void waitUntilCompleted() const override { inner_->waitUntilCompleted(); }
        gpu::CommandBufferStatus status() const override {
            const auto s = inner_->status();
            return *failed_ && s == gpu::CommandBufferStatus::completed ? gpu::CommandBufferStatus::error : s;
        }
        std::string error() const override {
            return *failed_ ? (lost_ ? "device lost" : "the buffer failed") : inner_->error();
        }
        bool deviceLost() const override { return *failed_ && lost_; }
        double gpuStartTime() const override { return inner_->gpuStartTime(); }
        double gpuEndTime() const override { return inner_->gpuEndTime(); }

    private:
        std::shared_ptr<gpu::CommandBuffer> inner_;
        std::shared_ptr<std::atomic<int>> committed_;
        int healthy_;
        bool lost_; // a failure loses the device
        // Set at commit, before the inner buffer can complete.
        std::shared_ptr<std::atomic<bool>> failed_ = std::make_shared<std::atomic<bool>>(false);
    };
    class Queue final : public gpu::CommandQueue {
    public:
        Queue(std::shared_ptr<gpu::CommandQueue> inner, std::shared_ptr<std::atomic<int>> committed,
              int healthy, bool lost)
            : inner_(std::move(inner)), committed_(std::move(committed)), healthy_(healthy), lost_(lost) {}
        std::shared_ptr<gpu::CommandBuffer> commandBuffer() override {
            return std::make_shared<Buffer>(inner_->commandBuffer(), committed_, healthy_, lost_);
        }

    private:
        std::shared_ptr<gpu::CommandQueue> inner_;
        std::shared_ptr<std::atomic<int>> committed_;
        int healthy_;
        bool lost_;
    };

    std::shared_ptr<gpu::Device> inner_;
    std::shared_ptr<std::atomic<int>> committed_ = std::make_shared<std::atomic<int>>(0);
    int healthy_;
    bool lost_;
};

} // namespace tavrilo::test
