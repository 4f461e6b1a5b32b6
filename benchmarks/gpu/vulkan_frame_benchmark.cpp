// The frame kernels on the Vulkan device: what starting costs (compiling the kernel text, making the
// engine's eight pipelines, with a cold and a warm pipeline cache) and what the host spends per frame
// on processCameraFrame at 1280x720 and 1920x1080: uploading the camera planes, recording and
// submitting, reading the frame back. Host time is the calling thread's processor time, so it leaves
// out the driver's own execution; on a CPU-type device (lavapipe) the wall time per frame is the CPU
// rasteriser's, not a graphics card's speed.
//
//     vulkan_frame_benchmark [frames]      (VK_DRIVER_FILES picks the driver)
#include "backends/gpu/pipelines.h"
#include "benchmarks/looks/looks.h"
#include "platform/gpu/vulkan_device.h"
#include "qls_frame.h"
#include "shaders/glsl/kernel_source.h"
#include "shaders/kernels/frame_kernels.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace vk = tavrilo::gpu::vulkan;
using tavrilo::gpu::PixelFormat;
using tavrilo::gpu::TextureDescriptor;

// Processor time of the calling thread only, so work on the driver's threads and on the device is
// left out.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Monotonic clock; only differences between two calls mean anything.
double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Started {
    std::shared_ptr<vk::Device> device;
    std::shared_ptr<qlet::gpu::Library> library;
    std::vector<std::shared_ptr<qlet::gpu::ComputePipeline>> pipelines;
};

// Times three phases on the wall clock: opening the device, building the library, making the
// pipelines. Any failure prints the error and ends the process. With the same cache directory, the
// first call fills the pipeline cache and a later call reads it.
Started start(const std::string& cacheDirectory, const char* label) {
    Started s;
    vk::DeviceOptions options;
    // Lets a CPU-type device such as lavapipe be chosen.
    options.allowCpuDevice = true;
    options.pipelineCacheDirectory = cacheDirectory;
    std::string error;
    const double t0 = wallSeconds();
    s.device = vk::Device::create(options, error);
    if (!s.device) {
        std::fprintf(stderr, "no Vulkan device: %s\n", error.c_str());
        std::exit(1);
    }
    const double t1 = wallSeconds();
    // Filled by `createPipelineLibrary`; it is printed without scaling, so it is already in
    // milliseconds.
    double compile = 0.0;
    s.library =
        qlet::gpu::createPipelineLibrary(s.device, {{}, qlet::kernels::gpuKernelSource()}, error, &compile);
    if (!s.library) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    const double t2 = wallSeconds();
    // Sized first so `createPipelines` can fill one slot per engine kernel.
    s.pipelines.resize(qlet::gpu::kEngineKernels.size());
    if (!qlet::gpu::createPipelines(s.device, s.library, qlet::gpu::kEngineKernels, s.pipelines, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    const double t3 = wallSeconds();
    std::printf(
        "%s: device %s: opening %.0f ms, checking the text %.0f ms, eight pipelines %.0f ms, total %.0f ms\n",
        label, s.device->name().c_str(), (t1 - t0) * 1e3, compile, (t3 - t2) * 1e3, (t3 - t0) * 1e3);
    return s;
}

void frames(Started& s, int width, int height, int count, const qls::PipelineUniforms& uniforms,
            const char* look) {
    auto texture = [&](PixelFormat format, int w, int h) {
        auto d = TextureDescriptor::texture2D(format, w, h);
        return s.device->newVulkanTexture(d);
    };
    auto luma = texture(PixelFormat::r8Unorm, width, height);
    auto chroma = texture(PixelFormat::rg8Unorm, width / 2, height / 2);
    auto output = texture(PixelFormat::bgra8Unorm, width, height);
    // The chroma plane is half width by half height with two bytes per pixel, e.g. 640 × 360 × 2 =
    // 460800 bytes at 1280 × 720.
    std::vector<std::uint8_t> lumaBytes(std::size_t(width) * height),
        chromaBytes(std::size_t(width) * height / 2);
    std::vector<std::uint8_t> frame(std::size_t(width) * height * 4);
    for (std::size_t i = 0; i < lumaBytes.size(); ++i)
        lumaBytes[i] = std::uint8_t(16 + (i * 7) % 220);
    for (std::size_t i = 0; i < chromaBytes.size(); ++i)
        chromaBytes[i] = std::uint8_t(96 + (i * 3) % 64);
    qls::CameraFrameParams params{};
    // Offset and span of 8-bit video-range levels: luma from 16 over 219 steps, chroma centred on
    // 128 over 224 steps.
    params.ycbcrRange = qls::float4(16.0f / 255.0f, 219.0f / 255.0f, 128.0f / 255.0f, 224.0f / 255.0f);
    params.kr = qls::kBt709Kr;
    params.kb = qls::kBt709Kb;
    params.transfer = qls::kTransferBt709;
    params.dither = 1;
    auto queue = s.device->newVulkanCommandQueue();
    const auto& pipeline = s.pipelines[0]; // processCameraFrame
    double upload = 0.0, record = 0.0, readBack = 0.0, wall = 0.0;
    for (int i = -1; i < count; ++i) { // the first frame warms up and is not counted
        const double w0 = wallSeconds();
        const double c0 = threadSeconds();
        // Row pitch in bytes: width for one-byte luma, and width too for chroma (width / 2 pixels
        // of two bytes each).
        luma->replaceRegion({0, 0, 0, width, height, 1}, 0, lumaBytes.data(), std::size_t(width));
        chroma->replaceRegion({0, 0, 0, width / 2, height / 2, 1}, 0, chromaBytes.data(), std::size_t(width));
        const double c1 = threadSeconds();
        auto commands = queue->vulkanCommandBuffer();
        commands->setComputePipelineState(pipeline);
        commands->setTexture(luma, 0);
        commands->setTexture(chroma, 1);
        commands->setTexture(output, 2);
        // The warm-up frame is frame 0, so the measured frames are numbered 1 to count.
        params.frame = qls::uint(i + 1);
        commands->setBytes(&uniforms, sizeof uniforms, 0);
        commands->setBytes(&params, sizeof params, 1);
        commands->dispatchThreads({qls::uint(width), qls::uint(height), 1});
        commands->commit();
        // Taken after commit and before the wait, so the wait appears only in the wall time, not
        // in the host time.
        const double c2 = threadSeconds();
        commands->waitUntilCompleted();
        const double c3 = threadSeconds();
        output->getBytes(frame.data(), std::size_t(width) * 4, {0, 0, 0, width, height, 1}, 0);
        const double c4 = threadSeconds();
        const double w1 = wallSeconds();
        // The warm-up frame is timed but not added.
        if (i < 0) continue;
        upload += c1 - c0;
        record += c2 - c1;
        readBack += c4 - c3;
        wall += w1 - w0;
    }
    // Never zero: main passes a count of at least 1.
    const double n = count;
    std::printf("%dx%d %s: host per frame %.2f ms (upload %.2f, record and submit %.3f, read-back %.2f); "
                "wall %.1f ms per frame (the device's own execution included)\n",
                width, height, look, (upload + record + readBack) / n * 1e3, upload / n * 1e3,
                record / n * 1e3, readBack / n * 1e3, wall / n * 1e3);
}

} // namespace

int main(int argc, char** argv) {
    // A missing or non-numeric argument makes `atoi` give 0, which is raised to 1.
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    // The process id keeps concurrent runs from sharing one cache directory.
    const std::string cache =
        (std::filesystem::temp_directory_path() / ("tavrilo-vulkan-benchmark-" + std::to_string(::getpid())))
            .string();
    { Started cold = start(cache, "cold cache"); }
    // The cold run above wrote this directory and was destroyed at the end of its block; this
    // start reads the same cache. The directory is removed once the warm device exists.
    Started warm = start(cache, "warm cache");
    std::filesystem::remove_all(cache);
    // Each size runs with two looks on the warm device.
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        frames(warm, w, h, count, tavrilo::bench::newStyleUniforms(), "new style");
        frames(warm, w, h, count, tavrilo::bench::typicalLookUniforms(), "typical look");
    }
    return 0;
}
