// What a dispatch costs on the CPU compute device: one command buffer with one dispatch, committed
// and waited for, over a full HD frame and over small grids; and per-pixel texture work at full HD.
#include "platform/gpu/device.h"

#include <benchmark/benchmark.h>

namespace tavrilo::gpu::cpu {
namespace {

using qls::float2;
using qls::float4;

// Does nothing per thread, so the time measured is the dispatch machinery alone: command buffer,
// thread scheduling, commit and wait.
void empty(const Arguments&, ThreadPosition) {}

// Writes one fixed colour at the thread's own pixel of texture 0; the BGRA8 and RGBA16Float
// benchmarks use it to compare the cost of a write per pixel format.
void fillConstant(const Arguments& a, ThreadPosition p) {
    a.texture(0).write(float4(0.25f, 0.5f, 0.75f, 1.0f), int(p.x), int(p.y));
}

// Chroma upsampling as the grade kernels do it: read luma, sample the half-size chroma bilinearly.
void upsample(const Arguments& a, ThreadPosition p) {
    const Texture& luma = a.texture(0);
    const Texture& chroma = a.texture(1);
    Texture& out = a.texture(2);
    const Sampler linear;
    // Normalised centre of the output pixel, e.g. x = 0 at width 1920 gives 0.5 / 1920; on the
    // half-size chroma plane this lands between texels, so the linear sampler interpolates.
    const float2 position((float(p.x) + 0.5f) / float(out.width()),
                          (float(p.y) + 0.5f) / float(out.height()));
    const float4 c = chroma.sample(linear, position);
    // Luma comes from an unfiltered read at the integer pixel; the chroma pair from the bilinear
    // sample fills the second and third channels.
    out.write(float4(luma.read(int(p.x), int(p.y)).x, c.x, c.y, 1.0f), int(p.x), int(p.y));
}

// The names here are the strings `runDispatches` and `Setup::pipeline` look up.
const KernelDescriptor kKernels[] = {
    {"empty", &perThread<&empty>},
    {"fillConstant", &perThread<&fillConstant>},
    {"upsample", &perThread<&upsample>},
};

// Members initialise in declaration order, and each initialiser uses the ones above it, so device
// must stay first and library after it.
struct Setup {
    std::shared_ptr<Device> device = tavrilo::gpu::cpu::Device::create();
    std::shared_ptr<gpu::CommandQueue> queue = device->newCommandQueue();
    std::shared_ptr<Library> library = device->newCpuLibrary(kKernels, nullptr);
    // A new pipeline state from the library's function of that name, built on each call.
    std::shared_ptr<gpu::ComputePipelineState> pipeline(const char* name) {
        return device->newComputePipelineState(*library->newFunction(name), nullptr);
    }
};

// One device, queue and library shared by every benchmark, made on first use; each benchmark calls
// this before its timed loop, so creation is not timed.
Setup& setup() {
    static Setup s;
    return s;
}

// Each iteration is one command buffer holding `dispatchesPerBuffer` dispatches of width × height
// threads, committed and waited for. The time therefore includes completion. Textures are bound at
// 0, 1, 2… in list order, matching `a.texture(i)` in the kernels.
void runDispatches(benchmark::State& state, const char* kernel, int dispatchesPerBuffer,
                   std::initializer_list<std::shared_ptr<gpu::Texture>> textures) {
    const auto width = std::uint32_t(state.range(0));
    const auto height = std::uint32_t(state.range(1));
    auto pipeline = setup().pipeline(kernel);
    for (auto _ : state) {
        auto commands = setup().queue->commandBuffer();
        auto& encoder = commands->computeCommandEncoder();
        encoder.setComputePipelineState(pipeline);
        int index = 0;
        for (const auto& texture : textures)
            encoder.setTexture(texture, index++);
        for (int i = 0; i < dispatchesPerBuffer; ++i)
            encoder.dispatchThreads(Size3{width, height, 1}, Size3{16, 16, 1});
        encoder.endEncoding();
        commands->commit();
        commands->waitUntilCompleted();
    }
    // Lets the per-iteration time be divided into a cost per dispatch.
    state.counters["dispatches/buffer"] = dispatchesPerBuffer;
}

void BM_EmptyDispatch(benchmark::State& state) { runDispatches(state, "empty", 1, {}); }
BENCHMARK(BM_EmptyDispatch)
    ->Args({1920, 1080})
    ->Args({1280, 720})
    ->Args({64, 64})
    ->Args({16, 16})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// Ten small dispatches in one command buffer: the cost of a dispatch inside a frame.
void BM_TenSmallDispatches(benchmark::State& state) { runDispatches(state, "empty", 10, {}); }
// 480 × 270 is a quarter of full HD on each side.
BENCHMARK(BM_TenSmallDispatches)
    ->Args({480, 270})
    ->Args({64, 64})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_FillBGRA8(benchmark::State& state) {
    // Made outside the timed loop, so only the fill is measured.
    auto out = setup().device->newTexture(
        TextureDescriptor::texture2D(PixelFormat::bgra8Unorm, int(state.range(0)), int(state.range(1))));
    runDispatches(state, "fillConstant", 1, {out});
}
BENCHMARK(BM_FillBGRA8)->Args({1920, 1080})->Args({64, 64})->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FillRGBA16Float(benchmark::State& state) {
    auto out = setup().device->newTexture(
        TextureDescriptor::texture2D(PixelFormat::rgba16Float, int(state.range(0)), int(state.range(1))));
    runDispatches(state, "fillConstant", 1, {out});
}
BENCHMARK(BM_FillRGBA16Float)->Args({1920, 1080})->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ChromaUpsample(benchmark::State& state) {
    const int w = int(state.range(0));
    const int h = int(state.range(1));
    auto& d = *setup().device;
    auto luma = d.newCpuTexture(TextureDescriptor::texture2D(PixelFormat::r8Unorm, w, h));
    auto chroma =
        d.newCpuTexture(TextureDescriptor::texture2D(PixelFormat::rg8Unorm, (w + 1) / 2, (h + 1) / 2));
    auto out = d.newCpuTexture(TextureDescriptor::texture2D(PixelFormat::bgra8Unorm, w, h));
    runDispatches(state, "upsample", 1, {luma, chroma, out});
}
BENCHMARK(BM_ChromaUpsample)->Args({1920, 1080})->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
} // namespace tavrilo::gpu::cpu

BENCHMARK_MAIN();
