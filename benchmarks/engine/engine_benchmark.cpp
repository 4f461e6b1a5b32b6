// The whole frame loop on synthetic camera frames: intake, settings copy, grade, hand-over, with at
// most two frames in flight. Reports frames per second, milliseconds per frame, dropped frames and
// the bytes the process allocates per frame once the loop runs (the rings and the pixel buffers are
// made before timing starts).
#include "backends/gpu/camera_engine.h"
#include "benchmarks/looks/looks.h"
#include "platform/video/capture_fake.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <thread>

namespace {

std::atomic<std::size_t> allocatedBytes{0};

} // namespace

void* operator new(std::size_t size) {
    allocatedBytes.fetch_add(size, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace tavrilo;

void heavyLook(QLCameraEngine& engine) {
    for (const auto& [key, value] : bench::heavyLookSettings())
        engine.setSetting(key, value);
    engine.setLUTFile("Teal Hour.cube");
}

void frameLoop(benchmark::State& state) {
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const bool heavy = state.range(2) != 0;
    QLCameraEngine::Options options;
    options.captureSystem = std::make_shared<platform::FakeCaptureSystem>();
    options.frameServers = std::make_shared<platform::InProcessFrameServers>();
    options.thermalState = [] { return 0; };
    options.lowPowerMode = [] { return false; };
    // The frame loop alone: perception's share is measured by the perception benchmark.
    options.loadPersonModel = [](std::string&) { return std::unique_ptr<qlet::neural::NeuralModel>(); };
    options.makeFaceTracking = [] { return std::shared_ptr<qlet::perception::FaceSource>(); };
    QLError error;
    auto engine = QLCameraEngine::createWithError(options, &error);
    if (!engine) {
        state.SkipWithError(error.description.c_str());
        return;
    }
    if (heavy) heavyLook(*engine);

    // Four synthetic frames of a gradient, used in turn.
    std::vector<std::shared_ptr<platform::PixelBuffer>> frames;
    for (int i = 0; i < 4; ++i) {
        auto buffer = platform::PixelBuffer::make(platform::kPixelFormat420v, width, height).buffer;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                buffer->planeData(0)[buffer->bytesPerRow(0) * std::size_t(y) + std::size_t(x)] =
                    std::uint8_t(16 + (x + y + i) % 220);
        for (int y = 0; y < buffer->planeHeight(1); ++y)
            for (int x = 0; x < buffer->planeWidth(1) * 2; ++x)
                buffer->planeData(1)[buffer->bytesPerRow(1) * std::size_t(y) + std::size_t(x)] =
                    std::uint8_t(64 + (x * 3 + y) % 128);
        frames.push_back(buffer);
    }
    auto run = [&](std::size_t i) {
        // Keep at most two frames in flight, as a camera at the loop's own pace would.
        while (engine->framesStarted() - engine->framesFinished() >= 2)
            std::this_thread::yield();
        engine->captureQueue()->sync([&] { engine->processCameraPixels(frames[i % 4], double(i) / 30.0); });
    };
    for (std::size_t i = 0; i < 8; ++i) // warm up: rings, staging, the LUT texture
        run(i);
    const std::int64_t droppedBefore = engine->droppedFrames();
    const std::size_t bytesBefore = allocatedBytes.load();
    std::size_t count = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        run(count++);
    while (engine->framesFinished() < engine->framesStarted())
        std::this_thread::yield();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Until the last frame is finished, so frames still in flight are paid for.
    state.counters["fps"] = count > 0 ? double(count) / seconds : 0.0;
    state.counters["ms_per_frame"] = count > 0 ? seconds * 1000.0 / double(count) : 0.0;
    state.counters["dropped"] = double(engine->droppedFrames() - droppedBefore);
    state.counters["bytes_per_frame"] =
        count > 0 ? double(allocatedBytes.load() - bytesBefore) / double(count) : 0.0;
}

BENCHMARK(frameLoop)
    ->ArgNames({"width", "height", "heavy"})
    ->Args({1280, 720, 0})
    ->Args({1280, 720, 1})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
