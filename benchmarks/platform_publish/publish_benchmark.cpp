// What handing one finished frame to the outputs costs, at 1280x720 and 1920x1080: the conversions
// alone (the 4-byte row copy for BGRx and the ten-bit copy, YUYV for YUY2 readers and the loopback),
// the loopback writer's trip into a device that takes the bytes (and the caller's share of it), and the
// PipeWire camera's publish with a real client of a private daemon (the caller's copy, and each frame to the
// client). Reports the bytes allocated by C++ code per frame once running.
#include "benchmarks/allocations/allocation_count.h"
#include "platform/publish/frame_convert.h"
#include "platform/publish/pipewire_server.h"
#include "platform/publish/v4l2_loopback.h"
#include "tests/platform/publish/pipewire_test_support.h"

#include <benchmark/benchmark.h>

#include <linux/videodev2.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <new>

namespace {

using namespace tavrilo;
using namespace tavrilo::platform;

struct Frame {
    Frame(int width, int height) : width(width), height(height), pixels(std::size_t(width * height) * 4) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                std::uint8_t* p = pixels.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
                p[0] = std::uint8_t(x * 255 / width);
                p[1] = std::uint8_t(y * 255 / height);
                p[2] = std::uint8_t((x + y) & 255);
                p[3] = 255;
            }
    }
    PublishedFrame view(PublishedPixelFormat format = PublishedPixelFormat::bgra8) const {
        return {format, width, height, pixels.data(), std::size_t(width) * 4};
    }
    int width, height;
    std::vector<std::uint8_t> pixels;
};

void countAllocations(benchmark::State& state, std::size_t before) {
    state.counters["alloc_bytes_per_frame"] =
        double(bench::allocatedBytes() - before) / double(std::max<std::int64_t>(1, state.iterations()));
}

void copyRows(benchmark::State& state) {
    const Frame frame(int(state.range(0)), int(state.range(1)));
    std::vector<std::uint8_t> target(frame.pixels.size());
    for (auto _ : state) {
        copyFrameRows(frame.view(), target.data(), std::size_t(frame.width) * 4);
        benchmark::DoNotOptimize(target.data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(frame.pixels.size()));
}

void convertYuyv(benchmark::State& state) {
    const Frame frame(int(state.range(0)), int(state.range(1)));
    std::vector<std::uint8_t> target(std::size_t(frame.width * frame.height) * 2);
    for (auto _ : state) {
        convertFrameToYuyv(frame.view(), target.data(), std::size_t(frame.width) * 2);
        benchmark::DoNotOptimize(target.data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(frame.pixels.size()));
}

// A loopback device that takes every write without keeping it.
class SinkDevice : public VideoDeviceFiles {
public:
    std::vector<std::string> videoNodes() override { return {"/dev/video42"}; }
    int open(const std::string&) override { return 3; }
    int ioctl(int, unsigned long request, void* argument) override {
        if (request == VIDIOC_QUERYCAP) {
            auto* capability = static_cast<v4l2_capability*>(argument);
            std::memcpy(capability->driver, "v4l2 loopback", 14);
            std::memcpy(capability->card, "Tavrilo", 8);
        }
        return 0;
    }
    long write(int, const void* data, std::size_t size) override {
        benchmark::DoNotOptimize(data);
        return long(size);
    }
    void close(int) override {}
};

// Each iteration hands a frame to the loopback writer and waits until it is written: the time is the
// frame's whole trip (the caller's copy, the conversion and the write on the writer's thread);
// publish_call_ms is the caller's share alone, what the engine's completion thread pays.
void loopbackPublish(benchmark::State& state) {
    const Frame frame(int(state.range(0)), int(state.range(1)));
    V4l2LoopbackWriter writer("Tavrilo", std::make_shared<SinkDevice>());
    writer.publishFrame(frame.view()); // sets the format and sizes the buffers
    writer.waitUntilWritten();
    const std::size_t before = bench::allocatedBytes();
    double time = 0, callSeconds = 0;
    for (auto _ : state) {
        writer.noteFrame(frame.width, frame.height, time += 1.0 / 30);
        benchmark::DoNotOptimize(writer.wantedFrames());
        const auto start = std::chrono::steady_clock::now();
        if (!writer.publishFrame(frame.view())) state.SkipWithError("the writer refused the frame");
        callSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        writer.waitUntilWritten();
    }
    state.counters["publish_call_ms"] =
        1000 * callSeconds / double(std::max<std::int64_t>(1, state.iterations()));
    countAllocations(state, before);
}

// The PipeWire camera with one linked client in `format` of a private daemon. Each iteration publishes
// a frame and waits until the client has it: the time is one frame's whole trip (the caller's copy
// into a slot, the conversion into the stream's buffer, the daemon's hand-over and the client's own
// copy); publish_call_ms is the caller's share alone, what the engine's completion thread pays.
void pipewireFrameTrip(benchmark::State& state, std::uint32_t format) {
    const bool tenBit = format == SPA_VIDEO_FORMAT_xRGB_210LE;
    test::PrivatePipeWire daemon;
    if (!daemon.start()) {
        state.SkipWithError("pipewire cannot start here");
        return;
    }
    const Frame frame(int(state.range(0)), int(state.range(1)));
    PipeWireFrameServer server("Tavrilo", FrameServerOptions{tenBit});
    for (int i = 0; i < 5; ++i) // the node appears after a few frames of one size
        server.noteFrame(frame.width, frame.height, i / 30.0);
    test::PipeWireConsumer consumer("Tavrilo", format);
    if (!consumer.link() || !test::waitFor([&] { return server.wantedFrames().any(); })) {
        state.SkipWithError("the client did not link");
        return;
    }
    const PublishedFrame view =
        frame.view(tenBit ? PublishedPixelFormat::bgr10a2 : PublishedPixelFormat::bgra8);
    server.publishFrame(view);
    test::waitFor([&] { return consumer.frameCount() > 0; });
    const std::size_t before = bench::allocatedBytes();
    double callSeconds = 0;
    for (auto _ : state) {
        const std::size_t received = consumer.frameCount();
        const auto start = std::chrono::steady_clock::now();
        server.publishFrame(view);
        callSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        while (consumer.frameCount() == received)
            std::this_thread::yield();
    }
    state.counters["publish_call_ms"] =
        1000 * callSeconds / double(std::max<std::int64_t>(1, state.iterations()));
    countAllocations(state, before);
}

void pipewireBgrx(benchmark::State& state) { pipewireFrameTrip(state, SPA_VIDEO_FORMAT_BGRx); }
void pipewireYuy2(benchmark::State& state) { pipewireFrameTrip(state, SPA_VIDEO_FORMAT_YUY2); }
void pipewireTenBit(benchmark::State& state) { pipewireFrameTrip(state, SPA_VIDEO_FORMAT_xRGB_210LE); }

void sizes(benchmark::internal::Benchmark* b) {
    b->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
}

BENCHMARK(copyRows)->Apply(sizes);
BENCHMARK(convertYuyv)->Apply(sizes);
BENCHMARK(loopbackPublish)->Apply(sizes)->UseRealTime();
BENCHMARK(pipewireBgrx)->Apply(sizes)->UseRealTime();
BENCHMARK(pipewireYuy2)->Apply(sizes)->UseRealTime();
BENCHMARK(pipewireTenBit)->Apply(sizes)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
