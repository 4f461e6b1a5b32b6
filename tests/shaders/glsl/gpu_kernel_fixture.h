// Kernels on a Vulkan device against the CPU device's scalar reference. CTest pins the driver to
// Mesa's lavapipe (a Vulkan device on the CPU) so the tests run on any machine, with the validation
// layer on: whatever it reports as an error fails the test. One device and one pipeline per kernel
// serve the whole process (lavapipe spends up to a second making a pipeline); the compiled kernels
// come from the folder the test programs share.
#ifndef TAVRILO_TESTS_SHADERS_GLSL_GPU_KERNEL_FIXTURE_H
#define TAVRILO_TESTS_SHADERS_GLSL_GPU_KERNEL_FIXTURE_H

#include "backends/gpu/pipelines.h"
#include "benchmarks/looks/looks.h"
#include "platform/gpu/device.h"
#include "platform/gpu/vulkan_device.h"
#include "shaders/glsl/kernel_source.h"
#include "shaders/kernels/frame_kernels.h"
#include "tests/support/shared_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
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
    std::shared_ptr<tavrilo::gpu::CommandQueue> queue;
    std::shared_ptr<qlet::gpu::Library> library;
    std::string failure;
    double libraryMilliseconds = 0.0;

    std::shared_ptr<qlet::gpu::ComputePipeline> pipeline(std::string_view name) {
        auto& p = pipelines[std::string(name)];
        if (!p) {
            tavrilo::text::Message error;
            const auto start = std::chrono::steady_clock::now();
            p = qlet::gpu::createComputePipeline(device, library, name, error);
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
        options.pipelineCacheDirectory = sharedKernelsFolder().string();
        tavrilo::text::Message unopened;
        device = vk::Device::create(options, unopened);
        if (!device) {
            failure = unopened.logText();
            return;
        }
        queue = device->newCommandQueue();
        tavrilo::text::Message unmade;
        library = qlet::gpu::createPipelineLibrary(device, {{}, qlet::kernels::gpuKernelSource()}, unmade,
                                                   &libraryMilliseconds);
        if (!library) failure = unmade.logText();
    }
    std::map<std::string, std::shared_ptr<qlet::gpu::ComputePipeline>> pipelines;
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
        cpu = tavrilo::gpu::cpu::Device::create({2, nullptr});
        cpuQueue = cpu->newCommandQueue();
        tavrilo::text::Message error;
        cpuLibrary = qlet::gpu::createPipelineLibrary(cpu, {qlet::kernels::kernelTable(), {}}, error);
        ASSERT_TRUE(cpuLibrary) << error;
    }
    void TearDown() override {
        qlet::kernels::useLaneTargets(0);
        GpuTest::TearDown();
    }

    struct Pair {
        std::shared_ptr<tavrilo::gpu::Texture> cpu;
        std::shared_ptr<tavrilo::gpu::Texture> gpu;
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
        std::shared_ptr<tavrilo::gpu::Buffer> gpu;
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

    // Runs a kernel on both devices, the reference first; `bind` gets a binder for each in turn.
    void run(const std::string& kernel, tavrilo::gpu::Size3 grid,
             const std::function<void(const Binder&)>& bind) {
        tavrilo::text::Message error;
        const auto reference = qlet::gpu::createComputePipeline(cpu, cpuLibrary, kernel, error);
        ASSERT_TRUE(reference) << error;
        runOn(*cpuQueue, reference, grid, bind, &Pair::cpu, &Buffers::cpu);
        if (HasFatalFailure()) return;
        const auto pipeline = Gpu::get().pipeline(kernel);
        ASSERT_TRUE(pipeline);
        runOn(*Gpu::get().queue, pipeline, grid, bind, &Pair::gpu, &Buffers::gpu);
    }

    // One device's dispatch, waited for, with its completion handler seen to run.
    static void runOn(tavrilo::gpu::CommandQueue& queue,
                      const std::shared_ptr<tavrilo::gpu::ComputePipelineState>& pipeline,
                      tavrilo::gpu::Size3 grid, const std::function<void(const Binder&)>& bind,
                      std::shared_ptr<tavrilo::gpu::Texture> Pair::*side,
                      std::shared_ptr<tavrilo::gpu::Buffer> Buffers::*buffers) {
        auto commands = queue.commandBuffer();
        auto& e = commands->computeCommandEncoder();
        e.setComputePipelineState(pipeline);
        bind(Binder{[&](int i, const Pair& t) { e.setTexture(t.*side, i); },
                    [&](const void* b, std::size_t n, int i) { e.setBytes(b, n, i); },
                    [&](int i, const Buffers& b) { e.setBuffer(b.*buffers, 0, i); }});
        e.dispatchThreads(grid, qlet::kernels::kFrameThreadgroup);
        e.endEncoding();
        // Shared with the handler, which may run after a failed assertion has left this call.
        const auto handled = std::make_shared<std::atomic<bool>>(false);
        commands->addCompletedHandler([handled](tavrilo::gpu::CommandBuffer&) { *handled = true; });
        commands->commit();
        commands->waitUntilCompleted();
        ASSERT_EQ(commands->status(), tavrilo::gpu::CommandBufferStatus::completed) << commands->error();
        // The handler runs on the completion thread after the status turns; a busy machine may
        // keep that thread waiting, so the wait is long and ends as soon as the handler has run.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!*handled && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(*handled);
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

// NaN, infinities, negative and huge values and the usual colours, as half floats (what the staged
// frame and the motion blur's output hold), with the CPU's rules for them.
inline std::vector<std::uint16_t> awkwardHalves(int count) {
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

#endif
