// The whole frame loop on synthetic camera frames: intake, settings copy, grade, hand-over, with at
// most two frames in flight. Reports frames per second, milliseconds per frame (wall time), the
// process's CPU milliseconds per frame, dropped frames and the bytes the process allocates per frame
// once the loop runs (the rings and the pixel buffers are made before timing starts). A new style, a
// typical look and a heavy look, each on the scalar reference kernels (lanes:0) and the lane
// kernels (lanes:1), on 1, 2, 4 and 8 threads; and the typical look with every makeup element on a
// face that stands still (makeup:1) against the same loop without it.
#include "backends/gpu/camera_engine.h"
#include "benchmarks/allocations/allocation_count.h"
#include "benchmarks/looks/looks.h"
#include "engine/perception/face_source.h"
#include "platform/video/capture_fake.h"
#include "shaders/kernels/frame_kernels.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <new>
#include <thread>

namespace {

using namespace tavrilo;

// 0: a new style; 1: the typical look; 2: the heavy look. The looks with settings take a LUT.
void applyLook(QLCameraEngine& engine, int look) {
    if (look == 0) return;
    for (const auto& [key, value] : look == 1 ? bench::typicalLookSettings() : bench::heavyLookSettings())
        engine.setSetting(key, value);
    engine.setLUTFile("Teal Hour.cube");
}

// How often the loop looks whether a frame has finished: sleeping, so the process's CPU time is the
// engine's and not the benchmark's own waiting (a frame in flight keeps the engine busy meanwhile).
constexpr auto kPoll = std::chrono::microseconds(50);

// A face that stands still in the middle of the frame, at once: the makeup's own cost without the
// face models' (the perception benchmark measures those).
class StillFace : public qlet::perception::FaceSource {
public:
    StillFace(int width, int height) : size_{width, height} {
        const qlet::face::Landmarks landmarks = bench::syntheticFace(width, height);
        for (int k = 0; k < qlet::perception::kOutlineCount; ++k)
            face_.outlines[std::size_t(k)] = landmarks[k];
        face_.faceSize = landmarks.faceSize;
        face_.visibility = 1.0f;
    }
    void offerFrame(const std::shared_ptr<platform::PixelBuffer>&, const qls::CameraFrameParams&, double,
                    double) override {}
    std::optional<qlet::perception::TrackedFace> pointsAtTime(double) const override { return face_; }
    qlet::perception::FrameSize frameSize() const override { return size_; }
    std::optional<std::string> meshFailure() const override { return std::nullopt; }

private:
    qlet::perception::TrackedFace face_;
    qlet::perception::FrameSize size_;
};

void setFullMakeup(QLCameraEngine& engine) {
    engine.setMakeupEnabled(true);
    for (auto set : {&QLCameraEngine::setLipsStrength, &QLCameraEngine::setBlushStrength,
                     &QLCameraEngine::setBrowStrength, &QLCameraEngine::setLinerStrength,
                     &QLCameraEngine::setLashStrength, &QLCameraEngine::setWingLength,
                     &QLCameraEngine::setContourStrength})
        (engine.*set)(80);
}

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void frameLoop(benchmark::State& state) {
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const int look = int(state.range(2));
    const bool lanes = state.range(3) != 0;
    const unsigned threads = unsigned(state.range(4));
    const bool makeup = state.range(5) != 0;
    const std::vector<qlet::kernels::LaneTarget> targets = qlet::kernels::laneTargets();
    qlet::kernels::useLaneTargets(lanes ? 0 : targets.back().bits);
    QLCameraEngine::Options options;
    options.makeDevice = [threads] { return gpu::Device::create({threads, nullptr}); };
    options.captureSystem = std::make_shared<platform::FakeCaptureSystem>();
    options.frameServers = std::make_shared<platform::InProcessFrameServers>();
    options.thermalState = [] { return 0; };
    options.lowPowerMode = [] { return false; };
    // The frame loop alone: perception's share is measured by the perception benchmark.
    options.loadPersonModel = [](std::string&) { return std::unique_ptr<qlet::neural::NeuralModel>(); };
    options.makeFaceTracking = [makeup, width, height] {
        return makeup ? std::make_shared<StillFace>(width, height)
                      : std::shared_ptr<qlet::perception::FaceSource>();
    };
    QLError error;
    auto engine = QLCameraEngine::createWithError(options, &error);
    if (!engine) {
        state.SkipWithError(error.description.c_str());
        return;
    }
    applyLook(*engine, look);
    if (makeup) setFullMakeup(*engine);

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
            std::this_thread::sleep_for(kPoll);
        engine->captureQueue()->sync([&] { engine->processCameraPixels(frames[i % 4], double(i) / 30.0); });
    };
    for (std::size_t i = 0; i < 8; ++i) // warm up: rings, staging, the LUT texture
        run(i);
    // The warm-up frames still in flight are not the measured frames' cost.
    while (engine->framesFinished() < engine->framesStarted())
        std::this_thread::sleep_for(kPoll);
    const std::int64_t droppedBefore = engine->droppedFrames();
    const std::size_t bytesBefore = bench::allocatedBytes();
    std::size_t count = 0;
    const double cpuBefore = processCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        run(count++);
    while (engine->framesFinished() < engine->framesStarted())
        std::this_thread::sleep_for(kPoll);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = processCpuSeconds() - cpuBefore;
    qlet::kernels::useLaneTargets(0);
    // Until the last frame is finished, so frames still in flight are paid for.
    state.counters["fps"] = count > 0 ? double(count) / seconds : 0.0;
    state.counters["ms_per_frame"] = count > 0 ? seconds * 1000.0 / double(count) : 0.0;
    state.counters["cpu_ms_per_frame"] = count > 0 ? cpu * 1000.0 / double(count) : 0.0;
    state.SetLabel(lanes ? targets.front().name : "reference");
    state.counters["dropped"] = double(engine->droppedFrames() - droppedBefore);
    state.counters["bytes_per_frame"] =
        count > 0 ? double(bench::allocatedBytes() - bytesBefore) / double(count) : 0.0;
}

// {width, height, look, lanes, threads, makeup}.
void frameSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"width", "height", "look", "lanes", "threads", "makeup"});
    for (int look : {0, 1, 2})
        for (int size : {720, 1080})
            for (int threads : {1, 2, 4, 8})
                for (int lanes : {0, 1})
                    b->Args({size == 720 ? 1280 : 1920, size, look, lanes, threads, 0});
    b->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
}

// The typical look in lanes with and without every makeup element.
void makeupSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"width", "height", "look", "lanes", "threads", "makeup"});
    for (int size : {720, 1080})
        for (int threads : {2, 8})
            for (int makeup : {0, 1})
                b->Args({size == 720 ? 1280 : 1920, size, 1, 1, threads, makeup});
    b->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
}

BENCHMARK(frameLoop)->Apply(frameSizes);
BENCHMARK(frameLoop)->Name("frameLoopMakeup")->Apply(makeupSizes);

} // namespace

BENCHMARK_MAIN();
