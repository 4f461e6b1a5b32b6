// A compute device that is lost while frames run, for the tests of what the engine and its owner do
// then.
#pragma once

#include "platform/gpu/device.h"

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

namespace tavrilo::test {

// The processor's device whose command buffers, from the `healthy`-th on, report a lost device
// after they ran, as a graphics card that fails while frames run does.
class LosingDevice final : public gpu::Device {
public:
    explicit LosingDevice(int healthy) : inner_(gpu::cpu::Device::create()), healthy_(healthy) {}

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
        return std::make_shared<Queue>(inner_->newCommandQueue(), committed_, healthy_);
    }

private:
    class Buffer final : public gpu::CommandBuffer, public std::enable_shared_from_this<Buffer> {
    public:
        Buffer(std::shared_ptr<gpu::CommandBuffer> inner, std::shared_ptr<std::atomic<int>> committed,
               int healthy)
            : inner_(std::move(inner)), committed_(std::move(committed)), healthy_(healthy) {}
        gpu::ComputeCommandEncoder& computeCommandEncoder() override {
            return inner_->computeCommandEncoder();
        }
        std::shared_ptr<gpu::Texture> readBack(const std::shared_ptr<gpu::Texture>& t) override {
            return inner_->readBack(t);
        }
        void addCompletedHandler(CompletedHandler handler) override {
            // The inner buffer lets its handlers go once they ran, and with them this one.
            inner_->addCompletedHandler([self = shared_from_this(), handler = std::move(handler)](
                                            gpu::CommandBuffer&) { handler(*self); });
        }
        void commit() override {
            if (inner_->status() == gpu::CommandBufferStatus::notEnqueued)
                lost_ = committed_->fetch_add(1) >= healthy_;
            inner_->commit();
        }
        void waitUntilCompleted() const override { inner_->waitUntilCompleted(); }
        gpu::CommandBufferStatus status() const override {
            const auto s = inner_->status();
            return lost_ && s == gpu::CommandBufferStatus::completed ? gpu::CommandBufferStatus::error : s;
        }
        std::string error() const override { return lost_ ? "device lost" : inner_->error(); }
        bool deviceLost() const override { return lost_; }
        double gpuStartTime() const override { return inner_->gpuStartTime(); }
        double gpuEndTime() const override { return inner_->gpuEndTime(); }

    private:
        std::shared_ptr<gpu::CommandBuffer> inner_;
        std::shared_ptr<std::atomic<int>> committed_;
        int healthy_;
        bool lost_ = false; // set at commit, before the inner buffer can complete
    };
    class Queue final : public gpu::CommandQueue {
    public:
        Queue(std::shared_ptr<gpu::CommandQueue> inner, std::shared_ptr<std::atomic<int>> committed,
              int healthy)
            : inner_(std::move(inner)), committed_(std::move(committed)), healthy_(healthy) {}
        std::shared_ptr<gpu::CommandBuffer> commandBuffer() override {
            return std::make_shared<Buffer>(inner_->commandBuffer(), committed_, healthy_);
        }

    private:
        std::shared_ptr<gpu::CommandQueue> inner_;
        std::shared_ptr<std::atomic<int>> committed_;
        int healthy_;
    };

    std::shared_ptr<gpu::Device> inner_;
    std::shared_ptr<std::atomic<int>> committed_ = std::make_shared<std::atomic<int>>(0);
    int healthy_;
};

} // namespace tavrilo::test
