// Each glow, side-field and noise-reduction pass alone on synthetic camera planes: milliseconds per
// frame for its prefilter and blurs (or the three denoise kernels), and framing's turn and crop of a
// finished 8-bit frame (a fixed view with 2.39 bars, as the engine benchmark frames), one command
// buffer per frame, with
// the lane kernels on 1 and 8 threads. Besides the wall time it reports the process's CPU milliseconds
// per frame, which a machine busy with other work changes less. The skin passes see a person
// everywhere and the generic skin model, so they do all their work. `skinMask`: the 256 × 256 skin mask
// the capture thread composes, processor milliseconds per composition, without a face, with a face
// that stands still, and with one that moves on every frame (the maps then follow it) with its lips
// and eyes kept out, as the frame loop recomposes it for a moving face with cleaning on.
#include "backends/gpu/denoise_passes.h"
#include "backends/gpu/glow_passes.h"
#include "benchmarks/looks/looks.h"
#include "benchmarks/support/cpu_time.h"
#include "core/pipeline/composition.h"
#include "core/skin/skin_masks.h"
#include "core/skin/skin_model.h"
#include "platform/gpu/device.h"
#include "shaders/kernels/frame_kernels.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <ctime>
#include <vector>

namespace {

using tavrilo::bench::processCpuSeconds;
using tavrilo::bench::threadCpuSeconds;

using namespace tavrilo;

// kSkin: protection and clean together; kGlowArea: the glow and the bright area together.
enum Pass { kGlow, kProtection, kClean, kRecovery, kDetail, kDenoise, kCompose, kSkin, kGlowArea };
const char* const kPassNames[] = {"glow",     "protection", "clean",
                                  "recovery", "detail",     "denoise",
                                  "compose",  "skin",       "glow and bright area"};

std::shared_ptr<gpu::Texture> plane(gpu::Device& device, gpu::PixelFormat format, int w, int h, int channels,
                                    int seed) {
    auto texture = device.newTexture(gpu::TextureDescriptor::texture2D(format, w, h));
    std::vector<std::uint8_t> bytes(std::size_t(w * h * channels));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * channels; ++x)
            bytes[std::size_t(y * w * channels + x)] = std::uint8_t(16 + (x * 7 + y * 3 + seed) % 220);
    texture->replaceRegion(gpu::Region{0, 0, 0, w, h, 1}, 0, bytes.data(), std::size_t(w * channels));
    return texture;
}

void pass(benchmark::State& state) {
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const Pass which = Pass(state.range(2));
    auto device = gpu::cpu::Device::create({unsigned(state.range(3)), nullptr});
    auto queue = device->newCommandQueue();
    gpu::Error error;
    auto library = device->newLibrary({qlet::kernels::kernelTable(), {}}, &error);
    qlet::gpu::GlowPasses glow;
    qlet::gpu::DenoisePasses denoise;
    tavrilo::text::Message text;
    if (!library || !glow.create(device, library, text) || !denoise.create(device, library, text)) {
        state.SkipWithError("no kernels");
        return;
    }
    std::vector<std::shared_ptr<gpu::Texture>> lumas, chromas;
    for (int i = 0; i < 2; ++i) {
        lumas.push_back(plane(*device, gpu::PixelFormat::r8Unorm, width, height, 1, i * 5));
        chromas.push_back(plane(*device, gpu::PixelFormat::rg8Unorm, width / 2, height / 2, 2, i * 3));
    }
    auto person = device->newTexture(gpu::TextureDescriptor::texture2D(gpu::PixelFormat::rgba8Unorm, 1, 1));
    const std::uint8_t everywhere[4] = {255, 255, 255, 255};
    person->replaceRegion(gpu::Region{0, 0, 0, 1, 1, 1}, 0, everywhere, 4);
    auto noLut =
        device->newTexture(gpu::TextureDescriptor::texture3D(gpu::PixelFormat::rgba16Float, 1, 1, 1));

    qls::PipelineUniforms u = bench::heavyLookUniforms();
    qlet::skin::applySkinModel(u, qlet::skin::genericSkinModel());
    // One pass at a time.
    const bool glowOn = which == kGlow || which == kGlowArea;
    const bool protection = which == kProtection || which == kSkin;
    u.bloomAmount = glowOn ? 0.4f : 0.0f;
    u.halationAmount = glowOn ? 0.4f : 0.0f;
    u.skinProtection = protection ? 1.0f : 0.0f;
    u.protectionRadius = protection ? 0.01f : 0.0f;
    u.cleanAmount = which == kClean || which == kSkin ? 0.5f : 0.0f;
    u.recoveryAmount = which == kRecovery || which == kGlowArea ? 0.5f : 0.0f;
    u.detailTexture = which == kDetail ? 0.5f : 0.0f;
    qls::CameraFrameParams params{};
    params.ycbcrRange = qls::float4(16.0f / 255.0f, 255.0f / 219.0f, 128.0f / 255.0f, 255.0f / 224.0f);
    params.kr = 0.2126f;
    params.kb = 0.0722f;
    params.transfer = 1;

    // Framing: a finished frame in, a turned, cropped and letterboxed one out.
    auto finished = plane(*device, gpu::PixelFormat::bgra8Unorm, width, height, 4, 1);
    auto composed = plane(*device, gpu::PixelFormat::bgra8Unorm, width, height, 4, 2);
    auto composeState = device->newComputePipelineState(*library, "composeFrame", &error);
    qls::CompositionUniforms composition = qlet::pipeline::compositionUniforms(
        qlet::pipeline::CompositionView{0.05f, 1.3f, qls::float2(0.48f, 0.45f)}, width, height);
    composition.bars.x = qlet::pipeline::cinemaBarShare(width, height, 2.39);

    std::size_t frame = 0;
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        auto commands = queue->commandBuffer();
        auto& encoder = commands->computeCommandEncoder();
        const auto& luma = lumas[frame % 2];
        const auto& chroma = chromas[frame % 2];
        if (which == kCompose) {
            encoder.setComputePipelineState(composeState);
            encoder.setTexture(finished, 0);
            encoder.setTexture(composed, 1);
            encoder.setBytes(&composition, sizeof composition, 0);
            encoder.dispatchThreads(gpu::Size3{unsigned(width), unsigned(height), 1},
                                    qlet::kernels::kComposeThreadgroup);
            encoder.endEncoding();
            commands->commit();
            commands->waitUntilCompleted();
        } else if (which == kDenoise) {
            const int slot = denoise.encode(encoder, luma, chroma, 60.0f);
            encoder.endEncoding();
            commands->commit();
            commands->waitUntilCompleted();
            denoise.finish(slot);
        } else {
            qlet::gpu::FieldInputs in;
            in.luma = luma;
            in.chroma = chroma;
            in.personMask = person;
            in.inputLut = noLut;
            in.uniforms = &u;
            in.params = &params;
            in.width = width;
            in.height = height;
            glow.encodeFrame(encoder, in, nullptr);
            encoder.endEncoding();
            commands->commit();
            commands->waitUntilCompleted();
        }
        ++frame;
    }
    state.counters["cpu_ms_per_frame"] =
        frame > 0 ? (processCpuSeconds() - cpuBefore) * 1000.0 / double(frame) : 0.0;
    state.SetLabel(kPassNames[which]);
}

void passSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"width", "height", "pass", "threads"});
    for (int p = kGlow; p <= kGlowArea; ++p)
        for (int size : {720, 1080})
            for (int threads : {1, 8})
                b->Args({size == 720 ? 1280 : 1920, size, p, threads});
    b->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(0.3);
}

BENCHMARK(pass)->Apply(passSizes);

// An oval of `count` points around (cx, cy), point 0 at the top.
std::vector<qls::float2> ovalPoints(int count, float cx, float cy, float rx, float ry) {
    std::vector<qls::float2> points;
    for (int k = 0; k < count; ++k) {
        const float angle = 6.2831853f * float(k) / float(count);
        points.emplace_back(cx + rx * std::sin(angle), cy - ry * std::cos(angle));
    }
    return points;
}

// {width, height, face}: 0 none, 1 still, 2 moving with keep-out outlines.
void skinMask(benchmark::State& state) {
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const int face = int(state.range(2));
    qlet::skin::SkinMaps maps;
    maps.skin.resize(std::size_t(maps.size) * std::size_t(maps.size));
    maps.hair.resize(maps.skin.size());
    for (std::size_t i = 0; i < maps.skin.size(); ++i) {
        maps.skin[i] = float(i % 251) / 250.0f;
        maps.hair[i] = float(i % 97) / 96.0f;
    }
    std::vector<std::uint8_t> out;
    std::vector<float> fill;
    std::size_t frame = 0;
    double seconds = 0;
    for (auto _ : state) {
        // A face that moves a pixel a frame sideways; the maps were made where it was 8 frames ago.
        const float shift = face == 2 ? float(frame % 64) : 0.0f;
        const float cx = 0.5f * float(width) + shift, cy = 0.45f * float(height);
        const float rx = 0.09f * float(width), ry = 0.22f * float(height);
        const std::vector<qls::float2> oval = ovalPoints(36, cx, cy, rx, ry);
        const std::vector<qls::float2> lips = ovalPoints(20, cx, cy + 0.6f * ry, 0.4f * rx, 0.1f * ry);
        const std::vector<qls::float2> leftEye =
            ovalPoints(16, cx - 0.4f * rx, cy - 0.2f * ry, 0.2f * rx, 0.05f * ry);
        const std::vector<qls::float2> rightEye =
            ovalPoints(16, cx + 0.4f * rx, cy - 0.2f * ry, 0.2f * rx, 0.05f * ry);
        const std::array<qlet::skin::Outline, 3> keepOut{
            qlet::skin::Outline(lips), qlet::skin::Outline(leftEye), qlet::skin::Outline(rightEye)};
        std::optional<qlet::skin::FaceAxis> then;
        if (face == 2) then = qlet::skin::FaceAxis{{cx - 8.0f, cy - ry}, {cx - 8.0f, cy + ry}};
        const double before = threadCpuSeconds();
        qlet::skin::composeSkinMasks(maps, width, height, face != 0 ? &oval : nullptr, then, 0.012f, out,
                                     fill,
                                     face == 2 ? std::span<const qlet::skin::Outline>(keepOut)
                                               : std::span<const qlet::skin::Outline>());
        seconds += threadCpuSeconds() - before;
        benchmark::DoNotOptimize(out.data());
        ++frame;
    }
    state.counters["cpu_ms_per_mask"] = frame > 0 ? seconds * 1000.0 / double(frame) : 0.0;
    state.SetLabel(face == 0 ? "no face" : face == 1 ? "still face" : "moving face, keep-out");
}

BENCHMARK(skinMask)
    ->ArgNames({"width", "height", "face"})
    ->ArgsProduct({{1280}, {720}, {0, 1, 2}})
    ->ArgsProduct({{1920}, {1080}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.3);

} // namespace

BENCHMARK_MAIN();
