// The whole frame loop on synthetic camera frames: intake, settings copy, grade, hand-over, with at
// most two frames in flight. Reports frames per second, milliseconds per frame (wall time), the
// process's CPU milliseconds per frame, dropped frames and the bytes the process allocates per frame
// once the loop runs (the rings and the pixel buffers are made before timing starts). A new style, a
// typical look, a heavy look and the heavy look with noise reduction, each on the scalar reference
// kernels (lanes:0) and the lane kernels (lanes:1), on 1, 2, 4 and 8 threads; the typical look with
// the skin check and its vectorscope on (check:1), over a person that fills the frame; the new style
// with and without framing. `textureLoop` adds a film texture to a new style: the generated grain,
// the light leak (transparent but for its edges) and a KESTAN clip decoded while the loop runs, and
// every built-in texture over the standard style;
// `makeupLoop` the typical look with every makeup element on a face that stands still against the
// same loop without it; `cinemaLoop` the heavy look with depth of field in the cinema mode against
// the same loop without it; `quietLoop` the new style and the typical look with perception finding
// nothing, whose bytes per frame are the frame path's own.
//
//     engine_benchmark [--device=cpu|vulkan] [benchmark options]
//
// --device=vulkan runs the loop on the Vulkan device (VK_DRIVER_FILES picks the driver; a software
// device such as lavapipe is taken too, which proves the path but is no GPU's speed) and first prints
// the engine's start-up with a cold kernel cache, then twice with a warm one. `host_ms_per_frame` is the
// frame loop's own processor time per frame on the capture thread: recording, uploads and submission (the CPU
// device's kernels run on other threads, a GPU's on the card).
#include "backends/gpu/camera_engine.h"
#include "benchmarks/allocations/allocation_count.h"
#include "benchmarks/looks/looks.h"
#include "benchmarks/support/cpu_time.h"
#include "engine/perception/face_source.h"
#include "platform/files/files.h"
#include "platform/gpu/device.h"
#include "platform/video/capture_fake.h"
#include "shaders/kernels/frame_kernels.h"
#if TAVRILO_HAS_VULKAN
#include "platform/gpu/vulkan_device.h"
#endif

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <new>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using tavrilo::bench::processCpuSeconds;
using tavrilo::bench::threadCpuSeconds;

using namespace tavrilo;

// Which device the loops run on (--device).
bool onVulkan = false;

// The loops' device: the CPU device on `threads` threads, or one Vulkan device for the whole run with
// its pipeline cache in `cacheDirectory`.
std::shared_ptr<gpu::Device> loopDevice(unsigned threads, const std::string& cacheDirectory = {}) {
    if (!onVulkan) return gpu::cpu::Device::create({threads, nullptr});
#if TAVRILO_HAS_VULKAN
    gpu::vulkan::DeviceOptions options;
    options.allowCpuDevice = true;
    options.pipelineCacheDirectory =
        cacheDirectory.empty() ? (std::filesystem::temp_directory_path() / "tavrilo-bench-kernels").string()
                               : cacheDirectory;
    text::Message error;
    auto device = gpu::vulkan::Device::create(options, error);
    if (!device) std::fprintf(stderr, "no Vulkan device: %s\n", error.logText().c_str());
    return device;
#else
    (void)cacheDirectory;
    return nullptr;
#endif
}

// 0: a new style; 1: the typical look; 2: the heavy look; 3: the heavy look with noise reduction at
// the engine's cap; 4: the standard style a first start applies. The looks with settings take a LUT.
constexpr int kStandardStyle = 4;
bool applyLook(QLCameraEngine& engine, int look) {
    if (look == 0) return true;
    if (look == kStandardStyle) {
        const platform::ReadResult style =
            platform::readFile(platform::resourcesFolder() / "Styles" / "Standard.json");
        return style.ok && !engine.applyStyleJSON(style.bytes);
    }
    for (const auto& [key, value] : look == 1 ? bench::typicalLookSettings() : bench::heavyLookSettings())
        engine.setSetting(key, value);
    engine.setLUTFile("Teal Hour.cube");
    if (look == 3) engine.setDenoiseStrength(QLCameraEngine::maxDenoiseStrength());
    return true;
}

// A person over the whole frame, so the skin check's false colours and the skin histogram see every
// pixel the skin model takes for skin.
class WholeFramePerson : public qlet::neural::NeuralModel {
public:
    int inputWidth() const override { return 256; }
    int inputHeight() const override { return 256; }
    int inputChannels() const override { return 3; }
    bool run(std::span<const float>, std::vector<qlet::neural::Tensor>& outputs,
             tavrilo::text::Message&) override {
        outputs.assign(1, {{1, 256, 256, 1}, std::vector<float>(256 * 256, 1.0f)});
        return true;
    }
};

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
    void reset() override {} // always the same face
    qlet::perception::FrameSize frameSize() const override { return size_; }
    std::optional<tavrilo::text::Message> meshFailure() const override { return std::nullopt; }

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

// The features a loop adds to its look.
struct Features {
    int texture = 0;        // the engine's texture source, 0 for none
    bool skinCheck = false; // the skin check and its vectorscope
    // The frame is also turned, cropped and letterboxed (a fixed framing and 2.39 bars), as automatic
    // framing does on every frame once it has a view.
    bool framed = false;
    bool makeup = false; // every makeup element on a face that stands still
    // The cinema mode with depth of field at full aperture, over a person filling the frame.
    bool depthOfField = false;
    // Perception has no face detector either: the frame path's own cost, without the detector's
    // search on every analysed frame.
    bool withoutPerception = false;
};

void measureLoop(benchmark::State& state, int width, int height, int look, bool lanes, unsigned threads,
                 Features features) {
    const bool skinCheck = features.skinCheck;
    const bool makeup = features.makeup;
    const int texture = features.texture;
    const bool framed = features.framed;
    const bool depthOfField = features.depthOfField;
    const std::vector<qlet::kernels::LaneTarget> targets = qlet::kernels::laneTargets();
    qlet::kernels::useLaneTargets(lanes ? 0 : targets.back().bits);
    QLCameraEngine::Options options;
    options.makeDevice = [threads] { return loopDevice(threads); };
    options.captureSystem = std::make_shared<platform::FakeCaptureSystem>();
    options.frameServers = std::make_shared<platform::InProcessFrameServers>();
    options.thermalState = [] { return 0; };
    options.lowPowerMode = [] { return false; };
    // The frame loop alone: perception's share is measured by the perception benchmark. The standard
    // style's skin stages and skin cleaning run over a person mask and a face, as in the application.
    const bool standard = look == kStandardStyle;
    options.loadPersonModel = [skinCheck, depthOfField, standard](
                                  tavrilo::text::Message&) -> std::unique_ptr<qlet::neural::NeuralModel> {
        if (skinCheck || depthOfField || standard) return std::make_unique<WholeFramePerson>();
        return nullptr;
    };
    options.makeFaceTracking = [makeup, standard, width, height] {
        return makeup || standard ? std::make_shared<StillFace>(width, height)
                                  : std::shared_ptr<qlet::perception::FaceSource>();
    };
    if (features.withoutPerception)
        options.loadFaceDetector = [](tavrilo::text::Message&) {
            return std::unique_ptr<qlet::neural::NeuralModel>();
        };
    QLError error;
    auto engine = QLCameraEngine::createWithError(options, &error);
    if (!engine) {
        state.SkipWithError(error.description.logText().c_str());
        return;
    }
    if (!applyLook(*engine, look)) {
        state.SkipWithError("the standard style does not apply");
        return;
    }
    if (texture != 0) {
        engine->setTextureSource(texture, std::nullopt);
        engine->setTextureBlend(texture == 4 ? 0 : 1);
        engine->setTextureAmount(35);
        engine->textureLayer()->waitForLoads();
        if (engine->textureNotice()) {
            state.SkipWithError(engine->textureNotice()->logText().c_str());
            return;
        }
    }
    engine->setSkinCheckEnabled(skinCheck);
    if (framed) {
        engine->setCompositionAngle(0.05, 1.3, 0.48, 0.45);
        engine->setCinemaBarsRatio(2.39);
    }
    if (makeup) setFullMakeup(*engine);
    if (depthOfField) {
        engine->setAperture(100);
        engine->setDepthOfFieldEnabled(true);
    }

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
    double hostSeconds = 0;
    bench::FrameWait wait;
    const auto allFinished = [&] { return engine->framesFinished() >= engine->framesStarted(); };
    auto run = [&](std::size_t i) {
        // Keep at most two frames in flight, as a camera at the loop's own pace would.
        wait.until([&] { return engine->framesStarted() - engine->framesFinished() < 2; });
        engine->captureQueue()->sync([&] {
            const double before = threadCpuSeconds();
            engine->processCameraPixels(frames[i % 4], double(i) / 30.0);
            hostSeconds += threadCpuSeconds() - before;
        });
    };
    for (std::size_t i = 0; i < 8; ++i) // warm up: rings, staging, the LUT texture
        run(i);
    // With the skin check or the standard style, until the person mask is there.
    for (std::size_t i = 8; (skinCheck || standard) && !engine->perception()->personMask() && i < 2000; ++i) {
        run(i);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // With depth of field, until the first depth map is drawn.
    for (std::size_t i = 8; depthOfField && !engine->depth()->latestDisparity(nullptr) && i < 2000; ++i) {
        run(i);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The warm-up frames still in flight are not the measured frames' cost, nor are the driver's
    // compiles of pipelines the frames do not wait for.
    wait.until(allFinished);
#if TAVRILO_HAS_VULKAN
    if (auto* card = dynamic_cast<gpu::vulkan::Device*>(engine->device().get())) card->waitUntilBuilt();
#endif
    const std::int64_t droppedBefore = engine->droppedFrames();
    const std::size_t bytesBefore = bench::allocatedBytes();
    std::size_t count = 0;
    const double cpuBefore = processCpuSeconds();
    hostSeconds = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        run(count++);
        wait.setFrameTime((std::chrono::steady_clock::now() - start) / count);
    }
    wait.until(allFinished);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = processCpuSeconds() - cpuBefore;
    qlet::kernels::useLaneTargets(0);
    // Until the last frame is finished, so frames still in flight are paid for.
    state.counters["fps"] = count > 0 ? double(count) / seconds : 0.0;
    state.counters["ms_per_frame"] = count > 0 ? seconds * 1000.0 / double(count) : 0.0;
    state.counters["cpu_ms_per_frame"] = count > 0 ? cpu * 1000.0 / double(count) : 0.0;
    state.counters["host_ms_per_frame"] = count > 0 ? hostSeconds * 1000.0 / double(count) : 0.0;
    state.SetLabel(engine->framesOnGpu() ? engine->device()->name()
                   : lanes               ? targets.front().name
                                         : "reference");
    state.counters["dropped"] = double(engine->droppedFrames() - droppedBefore);
    state.counters["bytes_per_frame"] =
        count > 0 ? double(bench::allocatedBytes() - bytesBefore) / double(count) : 0.0;
}

void frameLoop(benchmark::State& state) {
    measureLoop(state, int(state.range(0)), int(state.range(1)), int(state.range(2)), state.range(3) != 0,
                unsigned(state.range(4)), Features{.skinCheck = state.range(5) != 0});
}

void textureLoop(benchmark::State& state) {
    measureLoop(state, int(state.range(0)), int(state.range(1)), int(state.range(3)), state.range(4) != 0,
                unsigned(state.range(5)), Features{.texture = int(state.range(2))});
}

void makeupLoop(benchmark::State& state) {
    measureLoop(state, int(state.range(0)), int(state.range(1)), int(state.range(2)), state.range(3) != 0,
                unsigned(state.range(4)), Features{.makeup = state.range(5) != 0});
}

// {width, height, look, lanes, threads, check}.
void frameSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"width", "height", "look", "lanes", "threads", "check"});
    for (int look : {0, 1, 2, 3})
        for (int size : {720, 1080})
            for (int threads : {1, 2, 4, 8})
                for (int lanes : {0, 1})
                    b->Args({size == 720 ? 1280 : 1920, size, look, lanes, threads, 0});
    b->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
}

// The standard style a first start applies, at 1280x720 on one thread, on the two threads of a small
// laptop and on eight.
void standardStyleSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"width", "height", "look", "lanes", "threads", "check"});
    for (int threads : {1, 2, 8})
        b->Args({1280, 720, kStandardStyle, 1, threads, 0});
    b->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
}

// The typical look with the skin check and the vectorscope on.
void skinCheckSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"width", "height", "look", "lanes", "threads", "check"});
    for (int size : {720, 1080})
        for (int threads : {1, 8})
            for (int lanes : {0, 1})
                b->Args({size == 720 ? 1280 : 1920, size, 1, lanes, threads, 1});
    b->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
}

// {width, height, texture source, look, lanes, threads}: none, grain, leak and the KESTAN light dust
// clip, over a new style (where the texture alone keeps the grade from passing the frame through)
// and over the typical look; the scalar reference for the clip on eight threads; every built-in
// texture over the standard style.
void textureCases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"width", "height", "texture", "look", "lanes", "threads"});
    for (int size : {720, 1080}) {
        const int width = size == 720 ? 1280 : 1920;
        for (int texture : {0, 1, 4, 7})
            for (int look : {0, 1})
                for (int threads : {1, 8})
                    b->Args({width, size, texture, look, 1, threads});
        for (int texture : {0, 7})
            b->Args({width, size, texture, 0, 0, 8});
    }
    // Every built-in texture over the standard style at 1280x720, on the two threads of a small machine
    // and on eight: what each adds to a first start's frame.
    for (int texture : {0, 1, 2, 3, 4, 6, 7, 8, 9})
        for (int threads : {2, 8})
            b->Args({1280, 720, texture, kStandardStyle, 1, threads});
    b->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
}

// The same loop with framing, and without it beside, for the new style (framing's cost is the
// difference): {width, height, look 0, lanes, threads}.
void framedLoop(benchmark::State& state) {
    measureLoop(state, int(state.range(0)), int(state.range(1)), int(state.range(2)), state.range(3) != 0,
                unsigned(state.range(4)), Features{.framed = state.range(5) != 0});
}

void framingSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"width", "height", "look", "lanes", "threads", "framed"});
    for (int size : {720, 1080})
        for (int threads : {1, 8})
            for (int lanes : {0, 1})
                for (int framed : {0, 1})
                    b->Args({size == 720 ? 1280 : 1920, size, 0, lanes, threads, framed});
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

// The heavy look with and without depth of field: {width, height, look 2, lanes, threads, dof}.
void cinemaLoop(benchmark::State& state) {
    measureLoop(state, int(state.range(0)), int(state.range(1)), int(state.range(2)), state.range(3) != 0,
                unsigned(state.range(4)), Features{.depthOfField = state.range(5) != 0});
}

void cinemaSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"width", "height", "look", "lanes", "threads", "dof"});
    for (int size : {720, 1080})
        for (int threads : {1, 8})
            for (int dof : {0, 1})
                b->Args({size == 720 ? 1280 : 1920, size, 2, 1, threads, dof});
    b->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
}

// The new style and the typical look without perception, at 1280x720 on eight threads:
// {width, height, look, lanes, threads}.
void quietLoop(benchmark::State& state) {
    measureLoop(state, int(state.range(0)), int(state.range(1)), int(state.range(2)), state.range(3) != 0,
                unsigned(state.range(4)), Features{.withoutPerception = true});
}

void quietSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"width", "height", "look", "lanes", "threads"});
    for (int look : {0, 1})
        b->Args({1280, 720, look, 1, 8});
    b->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
}

BENCHMARK(frameLoop)->Apply(frameSizes);
BENCHMARK(textureLoop)->Apply(textureCases);
BENCHMARK(frameLoop)->Apply(skinCheckSizes);
BENCHMARK(frameLoop)->Apply(standardStyleSizes);
BENCHMARK(framedLoop)->Apply(framingSizes);
BENCHMARK(makeupLoop)->Apply(makeupSizes);
BENCHMARK(cinemaLoop)->Apply(cinemaSizes);
BENCHMARK(quietLoop)->Apply(quietSizes);

// The engine's start as the application makes it with TAVRILO_DEVICE=vulkan, with nothing kept from
// an earlier start, then with what that one kept (the compiled kernels and the driver's pipeline
// cache): the engine at once on the processor, its first frame shown, and the frames moved to the card
// once its kernels are made and checked beside them. Processor time is the whole process's until then.
void reportStartUp() {
    const std::filesystem::path cache =
        std::filesystem::temp_directory_path() / ("tavrilo-bench-start-" + std::to_string(::getpid()));
    const auto restore = [](const char* name, const char* value) {
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    const char* oldDevice = std::getenv("TAVRILO_DEVICE");
    const char* oldCache = std::getenv("XDG_CACHE_HOME");
    const std::string keepDevice = oldDevice ? oldDevice : "", keepCache = oldCache ? oldCache : "";
    setenv("TAVRILO_DEVICE", "vulkan", 1);
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    for (const char* which : {"cold", "warm", "warm"}) {
        QLCameraEngine::Options options;
        options.captureSystem = std::make_shared<platform::FakeCaptureSystem>();
        options.frameServers = std::make_shared<platform::InProcessFrameServers>();
        options.loadPersonModel = [](tavrilo::text::Message&) {
            return std::unique_ptr<qlet::neural::NeuralModel>();
        };
        options.makeFaceTracking = [] { return std::shared_ptr<qlet::perception::FaceSource>(); };
        const auto start = std::chrono::steady_clock::now();
        const double startCpu = processCpuSeconds();
        const auto since = [&] {
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        };
        QLError error;
        auto engine = QLCameraEngine::createWithError(options, &error);
        if (!engine) {
            std::printf("engine start-up, %s kernel cache: no engine: %s\n", which,
                        error.description.logText().c_str());
            continue;
        }
        const double created = since();
        auto frame = platform::PixelBuffer::make(platform::kPixelFormat420v, 1280, 720).buffer;
        engine->captureQueue()->sync([&] { engine->processCameraPixels(frame, 0.0); });
        while (engine->framesFinished() < 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const double shown = since();
        engine->waitForDeviceStart();
        const double moved = since();
        const double cpuMs = (processCpuSeconds() - startCpu) * 1000.0;
        std::printf(
            "engine start-up on %s, %s kernel cache: made after %.0f ms, first frame (processor) after "
            "%.0f ms, frames on the card after %.0f ms (processor time %.0f ms)%s\n",
            engine->device()->name().c_str(), which, created, shown, moved, cpuMs,
            engine->framesOnGpu()
                ? ""
                : (" (on the processor: " + engine->deviceFallback().logText() + ")").c_str());
    }
    restore("TAVRILO_DEVICE", oldDevice ? keepDevice.c_str() : nullptr);
    restore("XDG_CACHE_HOME", oldCache ? keepCache.c_str() : nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(cache, ignored);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--device=vulkan") == 0)
            onVulkan = true;
        else if (std::strcmp(argv[i], "--device=cpu") != 0)
            rest.push_back(argv[i]);
    }
    int count = int(rest.size());
    benchmark::Initialize(&count, rest.data());
    if (benchmark::ReportUnrecognizedArguments(count, rest.data())) return 1;
    if (onVulkan) reportStartUp();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
