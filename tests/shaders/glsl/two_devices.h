// The Vulkan device beside the CPU device, for tests that run a kernel on both and compare: one
// Vulkan device, command queue and kernel library for the whole process (lavapipe spends up to a
// second making a pipeline, so each pipeline is made once too), validation-layer errors counted as
// failures, and textures and parameter blocks bound the same way on both devices. The CPU device
// runs the scalar reference.
#pragma once

#include "backends/gpu/vulkan_pipelines.h"
#include "platform/gpu/device.h"
#include "platform/gpu/vulkan_device.h"
#include "shaders/glsl/kernel_source.h"
#include "shaders/kernels/frame_kernels.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace tavrilo::test {

namespace vk = tavrilo::gpu::vulkan;
using tavrilo::gpu::PixelFormat;
using tavrilo::gpu::Size3;
using tavrilo::gpu::TextureDescriptor;

// The process's Vulkan device (lavapipe, with the validation layer), queue and kernel library, and a
// pipeline per kernel made the first time it is asked for.
class Gpu {
public:
    static Gpu& get() {
        static Gpu gpu;
        return gpu;
    }
    std::shared_ptr<vk::Device> device;
    std::shared_ptr<vk::CommandQueue> queue;
    std::shared_ptr<vk::Library> library;
    std::string failure;

    std::shared_ptr<vk::ComputePipelineState> pipeline(std::string_view name) {
        auto& p = pipelines[std::string(name)];
        if (!p) {
            std::string error;
            p = qlet::gpu::vulkan::createComputePipeline(device, library, name, error);
            EXPECT_TRUE(p) << error;
        }
        return p;
    }

private:
    Gpu() {
        vk::DeviceOptions options;
        options.allowCpuDevice = true;
        options.validation = true;
        device = vk::Device::create(options, failure);
        if (!device) return;
        queue = device->newCommandQueue();
        library = qlet::gpu::vulkan::createPipelineLibrary(device, qlet::kernels::gpuKernelSource(), failure);
    }
    std::map<std::string, std::shared_ptr<vk::ComputePipelineState>> pipelines;
};

// Whatever the validation layer reports as an error during a test fails it.
class GpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        Gpu& gpu = Gpu::get();
        ASSERT_TRUE(gpu.device && gpu.library) << gpu.failure;
        device = gpu.device;
        errorsBefore = device->validationErrors();
    }
    void TearDown() override {
        EXPECT_EQ(device->validationErrors(), errorsBefore) << device->firstValidationError();
    }
    std::shared_ptr<vk::Device> device;
    int errorsBefore = 0;
};

// A kernel on both devices: the CPU device with its scalar reference, and the Vulkan device.
class TwoDevices : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        if (HasFatalFailure()) return;
        const auto targets = qlet::kernels::laneTargets();
        qlet::kernels::useLaneTargets(targets.back().bits); // the scalar reference
        cpu = tavrilo::gpu::Device::create({2, nullptr});
        cpuQueue = cpu->newCommandQueue();
        tavrilo::gpu::Error error;
        cpuLibrary = cpu->newLibrary(qlet::kernels::kernelTable(), &error);
        ASSERT_TRUE(cpuLibrary) << error.description;
    }
    void TearDown() override {
        qlet::kernels::useLaneTargets(0);
        GpuTest::TearDown();
    }

    struct Pair {
        std::shared_ptr<tavrilo::gpu::Texture> cpu;
        std::shared_ptr<vk::Texture> gpu;
    };

    Pair texture(PixelFormat format, int w, int h, const void* bytes = nullptr, std::size_t rowBytes = 0) {
        auto d = TextureDescriptor::texture2D(format, w, h);
        d.usage = tavrilo::gpu::usageShaderRead | tavrilo::gpu::usageShaderWrite;
        Pair p{cpu->newTexture(d), device->newTexture(d)};
        EXPECT_TRUE(p.cpu && p.gpu) << tavrilo::gpu::pixelFormatName(format);
        if (bytes && p.cpu && p.gpu) {
            EXPECT_TRUE(p.cpu->replaceRegion({0, 0, 0, w, h, 1}, 0, bytes, rowBytes));
            EXPECT_TRUE(p.gpu->replaceRegion({0, 0, 0, w, h, 1}, 0, bytes, rowBytes));
        }
        return p;
    }

    // Binds textures and parameter blocks the same way on both devices.
    struct Buffers {
        std::shared_ptr<tavrilo::gpu::Buffer> cpu;
        std::shared_ptr<vk::Buffer> gpu;
    };
    struct Binder {
        std::function<void(int, const Pair&)> texture;
        std::function<void(const void*, std::size_t, int)> bytes;
        std::function<void(int, const Buffers&)> buffer;
    };

    // Runs a kernel on both devices; `bind` gets a binder for each in turn.
    void run(const std::string& kernel, Size3 grid, const std::function<void(const Binder&)>& bind) {
        {
            tavrilo::gpu::Error error;
            auto function = cpuLibrary->newFunction(kernel);
            ASSERT_TRUE(function) << kernel;
            auto state = cpu->newComputePipelineState(*function, &error);
            auto commands = cpuQueue->commandBuffer();
            auto& e = commands->computeCommandEncoder();
            e.setComputePipelineState(state);
            bind(Binder{[&](int i, const Pair& t) { e.setTexture(t.cpu, i); },
                        [&](const void* b, std::size_t n, int i) { e.setBytes(b, n, i); },
                        [&](int i, const Buffers& b) { e.setBuffer(b.cpu, 0, i); }});
            e.dispatchThreads(grid, qlet::kernels::kFrameThreadgroup);
            e.endEncoding();
            commands->commit();
            commands->waitUntilCompleted();
            ASSERT_EQ(commands->status(), tavrilo::gpu::CommandBufferStatus::completed) << commands->error();
        }
        auto pipeline = Gpu::get().pipeline(kernel);
        ASSERT_TRUE(pipeline);
        auto commands = Gpu::get().queue->commandBuffer();
        commands->setComputePipelineState(pipeline);
        bind(Binder{[&](int i, const Pair& t) { commands->setTexture(t.gpu, i); },
                    [&](const void* b, std::size_t n, int i) { commands->setBytes(b, n, i); },
                    [&](int i, const Buffers& b) { commands->setBuffer(b.gpu, 0, i); }});
        commands->dispatchThreads(grid);
        bool handled = false;
        commands->addCompletedHandler([&](vk::CommandBuffer&) { handled = true; });
        commands->commit();
        commands->waitUntilCompleted();
        ASSERT_EQ(commands->status(), tavrilo::gpu::CommandBufferStatus::completed) << commands->error();
        // The handler runs on the completion thread after the status turns; give it its moment.
        for (int i = 0; i < 1000 && !handled; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(handled);
    }

    // Both devices' bytes of a texture.
    static std::vector<std::uint8_t> bytesOf(const tavrilo::gpu::Texture& t) {
        const std::size_t row = std::size_t(t.width()) * tavrilo::gpu::bytesPerPixel(t.pixelFormat());
        std::vector<std::uint8_t> v(row * std::size_t(t.height()));
        EXPECT_TRUE(t.getBytes(v.data(), row, {0, 0, 0, t.width(), t.height(), 1}, 0));
        return v;
    }
    static std::vector<std::uint8_t> bytesOf(const vk::Texture& t) {
        const std::size_t row = std::size_t(t.width()) * tavrilo::gpu::bytesPerPixel(t.pixelFormat());
        std::vector<std::uint8_t> v(row * std::size_t(t.height()));
        EXPECT_TRUE(t.getBytes(v.data(), row, {0, 0, 0, t.width(), t.height(), 1}, 0));
        return v;
    }

    // The reference's result made the input of the next kernel on both devices, so each kernel is
    // compared on its own.
    Pair sameOnBoth(const Pair& result) {
        const auto bytes = bytesOf(*result.cpu);
        const int w = result.cpu->width();
        const int h = result.cpu->height();
        return texture(result.cpu->pixelFormat(), w, h, bytes.data(),
                       std::size_t(w) * tavrilo::gpu::bytesPerPixel(result.cpu->pixelFormat()));
    }

    std::shared_ptr<tavrilo::gpu::Device> cpu;
    std::shared_ptr<tavrilo::gpu::CommandQueue> cpuQueue;
    std::shared_ptr<tavrilo::gpu::Library> cpuLibrary;
};

// NaN, infinities, negative and huge values and the usual colours, as half floats (what the staged
// frame and the motion blur's output hold), with the CPU's rules for them.
std::vector<std::uint16_t> awkwardHalves(int count) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> table{0.0f,   -0.0f, 1e-6f, 0.002f, 0.18f, 0.5f,  1.0f,  1.5f,  4.0f,  40.0f,
                                   -0.05f, -1.0f, nan,   inf,    -inf,  0.62f, 0.42f, 0.32f, 0.95f, 0.02f};
    std::mt19937 random(3);
    std::uniform_real_distribution<float> channel(-0.1f, 1.6f);
    std::vector<std::uint16_t> halves;
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < 3; ++c) {
            const std::size_t k = std::size_t(i) * 3 + std::size_t(c);
            const float v =
                k < table.size() * 3 ? table[(k * 7 + std::size_t(i)) % table.size()] : channel(random);
            halves.push_back(tavrilo::gpu::floatToHalf(v));
        }
        halves.push_back(tavrilo::gpu::floatToHalf(1.0f));
    }
    return halves;
}

} // namespace tavrilo::test
