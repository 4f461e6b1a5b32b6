// The engine on the Vulkan device (Mesa's software device, so it runs on any machine) and on the
// processor, fed the same frames: what the tests comparing the two devices share.
#pragma once

#include "backends/gpu/camera_engine.h"
#include "platform/gpu/device.h"
#include "platform/gpu/vulkan_device.h"
#include "platform/video/capture_fake.h"
#include "tests/backends/gpu/engine_test_support.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/shared_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace tavrilo::test {

// The kernels compiled on the software device: each engine made on it compiles its kernels, and from
// the second on (in this program or, under CTest, in any of the run) they come from here.
inline const std::filesystem::path& keptKernelsFolder() { return sharedKernelsFolder(); }

inline std::shared_ptr<gpu::vulkan::Device> softwareDevice() {
    gpu::vulkan::DeviceOptions options;
    options.allowCpuDevice = true;
    options.validation = true;
    options.pipelineCacheDirectory = keptKernelsFolder().string();
    text::Message error;
    auto device = gpu::vulkan::Device::create(options, error);
    EXPECT_TRUE(device) << error;
    return device;
}

using Look = std::function<void(QLCameraEngine&)>;

struct Result {
    std::shared_ptr<QLCameraEngine> engine;
    std::vector<std::uint8_t> output;  // the last frame's finished picture, BGRA
    std::vector<std::uint8_t> preview; // the same frame as the preview shows it
};

// How far two pictures of the same size are apart: the largest difference of one channel, in codes,
// and how many channels differ at all.
struct Difference {
    int worst = 0;
    std::size_t differing = 0;
};

inline Difference differenceOf(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    Difference d;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        const int codes = std::abs(int(a[i]) - int(b[i]));
        d.worst = std::max(d.worst, codes);
        d.differing += codes > 0;
    }
    return d;
}

// What the frames of a run are, beyond the device and the look.
struct FrameLoop {
    // The camera frames, taken in turn; none: a picture with every hue and the awkward corners
    // (black, white, saturated).
    std::vector<std::shared_ptr<platform::PixelBuffer>> pictures;
    int frames = 8;
    // More of the engine's options (perception stand-ins, folders).
    std::function<void(QLCameraEngine::Options&)> options;
    // The engine's clock is the frames' time, so what runs at intervals beside the loop (depth, the
    // skin model) runs on the same frames on both devices.
    bool frameClock = false;
    // Before each frame is handed to the engine, and after each frame has finished: holds and waits
    // for what the frames start beside the loop.
    std::function<void(QLCameraEngine&)> beforeFrame;
    std::function<void(QLCameraEngine&)> afterFrame;
};

inline std::shared_ptr<platform::PixelBuffer> everyHueFrame() {
    constexpr int kWidth = 66, kHeight = 38;
    return srgbFrame(kWidth, kHeight, [](int x, int y) {
        const float h = float(x) / float(kWidth - 1) * 6.0f, v = float(y) / float(kHeight - 1);
        const qls::float3 hue(std::clamp(std::fabs(h - 3.0f) - 1.0f, 0.0f, 1.0f),
                              std::clamp(2.0f - std::fabs(h - 2.0f), 0.0f, 1.0f),
                              std::clamp(2.0f - std::fabs(h - 4.0f), 0.0f, 1.0f));
        return hue * (v * v * 1.2f) + qls::float3(0.02f);
    });
}

// The frames of `loop` through the engine made with `device`, under `look`.
inline Result runFrames(std::function<std::shared_ptr<gpu::Device>()> device, const Look& look,
                        const FrameLoop& loop = {}) {
    QLCameraEngine::Options options = headlessOptions();
    options.makeDevice = std::move(device);
    auto time = std::make_shared<std::atomic<double>>(0.0);
    if (loop.frameClock) options.clock = [time] { return time->load(); };
    if (loop.options) loop.options(options);
    QLError error;
    Result run;
    run.engine = QLCameraEngine::createWithError(options, &error);
    EXPECT_TRUE(run.engine) << error.description;
    if (!run.engine) return run;
    look(*run.engine);
    const auto pictures = loop.pictures.empty()
                              ? std::vector<std::shared_ptr<platform::PixelBuffer>>{everyHueFrame()}
                              : loop.pictures;
    for (int i = 0; i < loop.frames; ++i) {
        const auto& frame = pictures[std::size_t(i) % pictures.size()];
        const double at = time->load() + 1.0 / 30;
        time->store(at);
        if (loop.beforeFrame) loop.beforeFrame(*run.engine);
        run.engine->captureQueue()->sync([&] { run.engine->processCameraPixels(frame, at); });
        EXPECT_TRUE(eventually([&] { return run.engine->framesFinished() == run.engine->framesStarted(); }));
        if (loop.afterFrame) loop.afterFrame(*run.engine);
    }
    const int w = pictures[0]->width(), h = pictures[0]->height();
    const auto read = [&](const std::shared_ptr<gpu::Texture>& texture, std::vector<std::uint8_t>& bgra) {
        bgra.resize(std::size_t(w) * std::size_t(h) * 4);
        if (!texture || !texture->getBytes(bgra.data(), std::size_t(w) * 4, gpu::Region{0, 0, 0, w, h, 1}, 0))
            bgra.clear();
    };
    read(run.engine->latestOutputFrame(), run.output);
    read(run.engine->latestFrame(), run.preview);
    return run;
}

} // namespace tavrilo::test
