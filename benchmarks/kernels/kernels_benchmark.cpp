// Whole camera frames through processCameraFrame on the compute device, as the frame loop records
// them: one command buffer with one dispatch, committed and waited for. Milliseconds per frame (wall
// time) and the process's CPU milliseconds per frame, on 1, 2, 4 and 8 threads, for a new style, a
// typical look with a creative LUT and a heavy look with every side field bound; the scalar
// reference kernels (lanes:0) and the lane kernels (lanes:1) side by side. `composeFrames`: framing's
// pass alone over a finished 8-bit frame, for the benchmark's framing (a turn of about 3 degrees, a
// zoom of 1.3 and letterbox bars) and for a zoom without a turn or bars.
#include "benchmarks/looks/looks.h"
#include "benchmarks/support/cpu_time.h"
#include "core/pipeline/composition.h"
#include "platform/gpu/device.h"
#include "qls_frame.h"
#include "qls_makeup.h"
#include "qls_texture.h"
#include "shaders/kernels/frame_kernels.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

using tavrilo::bench::processCpuSeconds;

using namespace tavrilo::gpu;
using qls::float4;
namespace grade = qlet::kernels::grade;

// One device per thread count (0: one thread per core).
std::shared_ptr<Device> device(unsigned threads) {
    static std::map<unsigned, std::shared_ptr<Device>> devices;
    auto& d = devices[threads];
    if (!d) d = tavrilo::gpu::cpu::Device::create({threads, nullptr});
    return d;
}

std::shared_ptr<Texture> filled(const std::shared_ptr<Device>& d, PixelFormat format, int width, int height,
                                const std::vector<std::uint8_t>& bytes, std::size_t bytesPerRow) {
    auto t = d->newTexture(TextureDescriptor::texture2D(format, width, height));
    t->replaceRegion({0, 0, 0, width, height, 1}, 0, bytes.data(), bytesPerRow);
    return t;
}

// A camera frame with smooth gradients, a skin-coloured oval in the middle and a little texture.
struct Frame {
    std::shared_ptr<Texture> luma, chroma, output, masks;
    std::shared_ptr<Texture> bloom, halation, protection, clean, recovery, detail, lut;
};

Frame makeFrame(const std::shared_ptr<Device>& d, int width, int height) {
    Frame f;
    std::vector<std::uint8_t> luma(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            luma[std::size_t(y) * width + x] = std::uint8_t(40 + (150 * x) / width + (y * 7 + x * 13) % 9);
    f.luma = filled(d, PixelFormat::r8Unorm, width, height, luma, width);
    const int cw = (width + 1) / 2;
    const int ch = (height + 1) / 2;
    std::vector<std::uint8_t> chroma(std::size_t(cw) * ch * 2);
    for (int y = 0; y < ch; ++y) {
        for (int x = 0; x < cw; ++x) {
            const double dx = (x - cw / 2.0) / cw;
            const double dy = (y - ch / 2.0) / ch;
            const bool skin = dx * dx + dy * dy < 0.06;
            std::uint8_t* p = &chroma[(std::size_t(y) * cw + x) * 2];
            p[0] = skin ? 112 : std::uint8_t(90 + (80 * x) / cw);
            p[1] = skin ? 150 : std::uint8_t(100 + (60 * y) / ch);
        }
    }
    f.chroma = filled(d, PixelFormat::rg8Unorm, cw, ch, chroma, std::size_t(cw) * 2);
    f.output = d->newTexture(TextureDescriptor::texture2D(PixelFormat::bgra8Unorm, width, height));
    std::vector<std::uint8_t> masks(256 * 256 * 4);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const double dx = (x - 128) / 256.0;
            const double dy = (y - 128) / 256.0;
            const std::uint8_t skin = dx * dx + dy * dy < 0.06 ? 255 : 0;
            std::uint8_t* p = &masks[(std::size_t(y) * 256 + x) * 4];
            p[0] = p[1] = skin;
            p[2] = 0;
            p[3] = 255;
        }
    }
    f.masks = filled(d, PixelFormat::rgba8Unorm, 256, 256, masks, 256 * 4);
    // Quarter-size side fields as the blur passes leave them.
    const int qw = (width + 3) / 4;
    const int qh = (height + 3) / 4;
    auto field = [&](float4 value) {
        auto t = d->newTexture(TextureDescriptor::texture2D(PixelFormat::rgba32Float, qw, qh));
        std::vector<float4> texels(std::size_t(qw) * qh);
        for (std::size_t i = 0; i < texels.size(); ++i) {
            const float s = float(i % qw) / float(qw);
            texels[i] = float4(value.x * s, value.y * s, value.z * s, 1.0f);
        }
        t->replaceRegion({0, 0, 0, qw, qh, 1}, 0, texels.data(), std::size_t(qw) * sizeof(float4));
        return t;
    };
    f.bloom = field(float4(0.4f, 0.35f, 0.3f, 1.0f));
    f.halation = field(float4(0.5f, 0.4f, 0.3f, 1.0f));
    f.protection = field(float4(0.6f, 0.0f, 0.0f, 1.0f));
    f.clean = field(float4(0.5f, 0.02f, 0.8f, 1.0f));
    f.recovery = field(float4(0.3f, 0.35f, 0.25f, 1.0f));
    f.detail = field(float4(0.6f, 0.0f, 0.0f, 1.0f));
    // A 33-point creative table that tints a little.
    const int n = 33;
    f.lut = d->newTexture(TextureDescriptor::texture3D(PixelFormat::rgba32Float, n, n, n));
    std::vector<float4> table(std::size_t(n) * n * n);
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r)
                table[(std::size_t(b) * n + g) * n + r] = float4(
                    float(r) / (n - 1), 0.95f * float(g) / (n - 1), 0.9f * float(b) / (n - 1) + 0.05f, 1.0f);
    f.lut->replaceRegion({0, 0, 0, n, n, n}, 0, table.data(), n * sizeof(float4),
                         std::size_t(n) * n * sizeof(float4));
    return f;
}

// 0: a new style; 1: the typical look with its LUT at full strength; 2: every colour group, every
// side field and a creative LUT.
qls::PipelineUniforms look(int index) {
    if (index == 0) return tavrilo::bench::newStyleUniforms();
    qls::PipelineUniforms u =
        index == 1 ? tavrilo::bench::typicalLookUniforms() : tavrilo::bench::heavyLookUniforms();
    u.lutAmount = index == 1 ? 1.0f : 0.6f;
    u.lutSize = 33.0f;
    return u;
}

// One dispatch of `kernel` over width × height per iteration, each in its own command buffer committed
// and waited for; `bind` sets its arguments. Reports the process's CPU milliseconds per frame.
void timeDispatches(benchmark::State& state, const std::shared_ptr<Device>& d, const char* kernel, int width,
                    int height, Size3 threadgroup, bool lanes,
                    const std::function<void(ComputeCommandEncoder&)>& bind) {
    const std::vector<qlet::kernels::LaneTarget> targets = qlet::kernels::laneTargets();
    qlet::kernels::useLaneTargets(lanes ? 0 : targets.back().bits);
    Error error;
    auto library = d->newLibrary({qlet::kernels::kernelTable(), {}}, &error);
    auto pipeline = library ? d->newComputePipelineState(*library, kernel, &error) : nullptr;
    if (!pipeline) {
        state.SkipWithError(error.description.c_str());
        return;
    }
    auto queue = d->newCommandQueue();
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        auto commands = queue->commandBuffer();
        auto& e = commands->computeCommandEncoder();
        e.setComputePipelineState(pipeline);
        bind(e);
        e.dispatchThreads(Size3{std::uint32_t(width), std::uint32_t(height), 1}, threadgroup);
        e.endEncoding();
        commands->commit();
        commands->waitUntilCompleted();
    }
    const double cpu = processCpuSeconds() - cpuBefore;
    qlet::kernels::useLaneTargets(0);
    state.counters["cpu_ms_per_frame"] =
        state.iterations() > 0 ? cpu * 1000.0 / double(state.iterations()) : 0.0;
    state.SetLabel(lanes ? targets.front().name : "reference");
}

void processFrames(benchmark::State& state) {
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const qls::PipelineUniforms uniforms = look(int(state.range(2)));
    auto d = device(unsigned(state.range(4)));
    const Frame f = makeFrame(d, width, height);
    qls::CameraFrameParams params{};
    params.ycbcrRange = float4(16.0f / 255.0f, 219.0f / 255.0f, 128.0f / 255.0f, 224.0f / 255.0f);
    params.kr = qls::kBt709Kr;
    params.kb = qls::kBt709Kb;
    params.transfer = qls::kTransferBt709;
    params.dither = 1;
    const qls::MakeupShape makeup =
        state.range(5) != 0 ? tavrilo::bench::fullMakeupShape(width, height) : qls::MakeupShape{};
    const qls::TextureOverlay overlay{};
    timeDispatches(state, d, "processCameraFrame", width, height, qlet::kernels::kFrameThreadgroup,
                   state.range(3) != 0, [&](ComputeCommandEncoder& e) {
                       ++params.frame;
                       e.setTexture(f.luma, grade::kLumaTexture);
                       e.setTexture(f.chroma, grade::kChromaTexture);
                       e.setTexture(f.output, grade::kOutputTexture);
                       e.setTexture(f.masks, grade::kMaskTexture);
                       e.setTexture(f.bloom, grade::kBloomTexture);
                       e.setTexture(f.halation, grade::kHalationTexture);
                       e.setTexture(f.protection, grade::kProtectionTexture);
                       e.setTexture(f.clean, grade::kCleanTexture);
                       e.setTexture(f.recovery, grade::kRecoveryTexture);
                       e.setTexture(f.detail, grade::kDetailTexture);
                       e.setTexture(f.lut, grade::kCreativeLutTexture);
                       e.setBytes(&uniforms, sizeof uniforms, grade::kUniformsBuffer);
                       e.setBytes(&params, sizeof params, grade::kFrameBuffer);
                       e.setBytes(&makeup, sizeof makeup, grade::kMakeupBuffer);
                       e.setBytes(&overlay, sizeof overlay, grade::kOverlayBuffer);
                   });
}

// {width, height, look, lanes, threads, makeup}.
void frameSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"width", "height", "look", "lanes", "threads", "makeup"});
    for (int lookIndex : {0, 1, 2})
        for (int size : {720, 1080})
            for (int threads : {1, 2, 4, 8})
                for (int lanes : {0, 1})
                    b->Args({size == 720 ? 1280 : 1920, size, lookIndex, lanes, threads, 0});
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.3);
}

// The makeup pass's cost: the typical look in lanes with every makeup element on and off.
void makeupSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"width", "height", "look", "lanes", "threads", "makeup"});
    for (int size : {720, 1080})
        for (int threads : {1, 8})
            for (int makeup : {0, 1})
                b->Args({size == 720 ? 1280 : 1920, size, 1, 1, threads, makeup});
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.3);
}

// {width, height, turned (with bars), lanes, threads}.
void composeFrames(benchmark::State& state) {
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const bool turned = state.range(2) != 0;
    auto d = device(unsigned(state.range(4)));
    std::vector<std::uint8_t> bytes(std::size_t(width) * height * 4);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t((i * 7 + (i / 4096) * 13) % 251);
    auto source = filled(d, PixelFormat::bgra8Unorm, width, height, bytes, std::size_t(width) * 4);
    auto output = d->newTexture(TextureDescriptor::texture2D(PixelFormat::bgra8Unorm, width, height));
    const qlet::pipeline::CompositionView view{turned ? 0.05f : 0.0f, 1.3f, qls::float2(0.48f, 0.45f)};
    qls::CompositionUniforms c = qlet::pipeline::compositionUniforms(view, width, height);
    c.bars.x = turned ? qlet::pipeline::cinemaBarShare(width, height, 2.39) : 0.0f;
    timeDispatches(state, d, "composeFrame", width, height, qlet::kernels::kComposeThreadgroup,
                   state.range(3) != 0, [&](ComputeCommandEncoder& e) {
                       e.setTexture(source, 0);
                       e.setTexture(output, 1);
                       e.setBytes(&c, sizeof c, 0);
                   });
}

void composeSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"width", "height", "turned", "lanes", "threads"});
    for (int size : {720, 1080})
        for (int turned : {0, 1})
            for (int threads : {1, 8})
                b->Args({size == 720 ? 1280 : 1920, size, turned, 1, threads});
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.3);
}

} // namespace

BENCHMARK(processFrames)->Apply(frameSizes);
BENCHMARK(composeFrames)->Apply(composeSizes);
BENCHMARK(processFrames)->Name("makeupFrames")->Apply(makeupSizes);

BENCHMARK_MAIN();
