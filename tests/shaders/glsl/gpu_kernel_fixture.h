// Kernels on a Vulkan device against the CPU device's scalar reference. CTest pins the driver to
// Mesa's lavapipe (a Vulkan device on the CPU) so the tests run on any machine, with the validation
// layer on: whatever it reports as an error fails the test. One device and one pipeline per kernel
// serve the whole process (lavapipe spends up to a second making a pipeline).
#ifndef TAVRILO_TESTS_SHADERS_GLSL_GPU_KERNEL_FIXTURE_H
#define TAVRILO_TESTS_SHADERS_GLSL_GPU_KERNEL_FIXTURE_H

#include "backends/gpu/vulkan_pipelines.h"
#include "benchmarks/looks/looks.h"
#include "platform/gpu/device.h"
#include "platform/gpu/vulkan_device.h"
#include "shaders/glsl/kernel_source.h"
#include "shaders/kernels/frame_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tavrilo::test {

namespace vk = tavrilo::gpu::vulkan;

// The new style, the typical and the heavy look, each with the skin model.
struct Look {
    std::string name;
    qls::PipelineUniforms uniforms;
};

inline std::vector<Look> looks() {
    return {{"new style", tavrilo::bench::newStyleUniforms()},
            {"typical", tavrilo::bench::typicalLookUniforms()},
            {"heavy", tavrilo::bench::heavyLookUniforms()}};
}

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
    double libraryMilliseconds = 0.0;

    std::shared_ptr<vk::ComputePipelineState> pipeline(std::string_view name) {
        auto& p = pipelines[std::string(name)];
        if (!p) {
            std::string error;
            const auto start = std::chrono::steady_clock::now();
            p = qlet::gpu::vulkan::createComputePipeline(device, library, name, error);
            pipelineMilliseconds[std::string(name)] =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            EXPECT_TRUE(p) << error;
        }
        return p;
    }
    // How long each kernel's compilation and pipeline took, for the record.
    std::map<std::string, double> pipelineMilliseconds;

private:
    Gpu() {
        vk::DeviceOptions options;
        options.allowCpuDevice = true;
        options.validation = true;
        device = vk::Device::create(options, failure);
        if (!device) return;
        queue = device->newCommandQueue();
        library = qlet::gpu::vulkan::createPipelineLibrary(device, qlet::kernels::gpuKernelSource(), failure,
                                                           &libraryMilliseconds);
    }
    std::map<std::string, std::shared_ptr<vk::ComputePipelineState>> pipelines;
};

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

// The same textures, buffers and kernels on the CPU device (its scalar reference) and on the GPU.
class BothDevices : public GpuTest {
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

    Pair texture(tavrilo::gpu::PixelFormat format, int w, int h, const void* bytes = nullptr,
                 std::size_t rowBytes = 0) {
        auto d = tavrilo::gpu::TextureDescriptor::texture2D(format, w, h);
        d.usage = tavrilo::gpu::usageShaderRead | tavrilo::gpu::usageShaderWrite;
        Pair p{cpu->newTexture(d), device->newTexture(d)};
        EXPECT_TRUE(p.cpu && p.gpu) << tavrilo::gpu::pixelFormatName(format);
        if (bytes && p.cpu && p.gpu) {
            EXPECT_TRUE(p.cpu->replaceRegion({0, 0, 0, w, h, 1}, 0, bytes, rowBytes));
            EXPECT_TRUE(p.gpu->replaceRegion({0, 0, 0, w, h, 1}, 0, bytes, rowBytes));
        }
        return p;
    }

    struct Buffers {
        std::shared_ptr<tavrilo::gpu::Buffer> cpu;
        std::shared_ptr<vk::Buffer> gpu;
    };

    // A buffer of `length` bytes on each device holding the same bytes (zeros when none are given).
    Buffers buffer(std::size_t length, const void* bytes = nullptr) {
        Buffers b{cpu->newBuffer(length), device->newBuffer(length)};
        EXPECT_TRUE(b.cpu && b.gpu);
        if (bytes && b.cpu && b.gpu) {
            std::memcpy(b.cpu->contents(), bytes, length);
            std::memcpy(b.gpu->contents(), bytes, length);
        }
        return b;
    }

    // Binds textures, parameter blocks and buffers the same way on both devices.
    struct Binder {
        std::function<void(int, const Pair&)> texture;
        std::function<void(const void*, std::size_t, int)> bytes;
        std::function<void(int, const Buffers&)> buffer;
    };

    // Runs a kernel on both devices; `bind` gets a binder for each in turn.
    void run(const std::string& kernel, tavrilo::gpu::Size3 grid,
             const std::function<void(const Binder&)>& bind) {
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

    // Both devices' bytes of a texture level.
    template <typename T> static std::vector<std::uint8_t> bytesOf(const T& t, int level = 0) {
        const int w = std::max(t.width() >> level, 1);
        const int h = std::max(t.height() >> level, 1);
        const std::size_t row = std::size_t(w) * tavrilo::gpu::bytesPerPixel(t.pixelFormat());
        std::vector<std::uint8_t> v(row * std::size_t(h));
        EXPECT_TRUE(t.getBytes(v.data(), row, {0, 0, 0, w, h, 1}, level));
        return v;
    }

    // A texture layer as the film-texture layer makes one: premultiplied 8-bit RGBA with mipmaps,
    // here random texels (any alpha) on every level.
    Pair premultipliedLayer(int w, int h, int levels, unsigned seed) {
        auto d =
            tavrilo::gpu::TextureDescriptor::texture2D(tavrilo::gpu::PixelFormat::rgba8Unorm, w, h, true);
        d.mipmapLevelCount = levels;
        d.usage = tavrilo::gpu::usageShaderRead;
        Pair layer{cpu->newTexture(d), device->newTexture(d)};
        EXPECT_TRUE(layer.cpu && layer.gpu);
        if (!layer.cpu || !layer.gpu) return layer;
        std::mt19937 random(seed);
        for (int l = 0; l < levels; ++l) {
            const int lw = std::max(w >> l, 1), lh = std::max(h >> l, 1);
            std::vector<std::uint8_t> texels;
            for (int i = 0; i < lw * lh; ++i) {
                const int alpha = int(random() % 256);
                for (int c = 0; c < 3; ++c)
                    texels.push_back(std::uint8_t(int(random() % 256) * alpha / 255));
                texels.push_back(std::uint8_t(alpha));
            }
            EXPECT_TRUE(
                layer.cpu->replaceRegion({0, 0, 0, lw, lh, 1}, l, texels.data(), std::size_t(lw) * 4));
            EXPECT_TRUE(
                layer.gpu->replaceRegion({0, 0, 0, lw, lh, 1}, l, texels.data(), std::size_t(lw) * 4));
        }
        return layer;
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

} // namespace tavrilo::test

#endif
