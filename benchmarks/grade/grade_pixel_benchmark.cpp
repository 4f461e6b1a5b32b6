// One pixel through stages 3 to 11. Each iteration grades one pixel of a varied test picture, so the
// reported time is nanoseconds per pixel.
#include "benchmarks/looks/looks.h"
#include "qls_pipeline.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

namespace {

constexpr int kSide = 64; // a 64 × 64 picture, 4096 pixels

struct Picture {
    std::vector<qls::float3> linear;
    std::vector<float> personMask;
    std::vector<qls::PixelEffects> effects;
};

// Colours from all over the cube (through the sRGB curve, as camera pictures are spread), with a
// skin-coloured patch where the person mask is set and side fields as the passes would give them.
Picture makePicture() {
    Picture p;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            float fx = (x + 0.5f) / kSide;
            float fy = (y + 0.5f) / kSide;
            bool skin = x >= kSide / 4 && x < 3 * kSide / 4 && y >= kSide / 4 && y < 3 * kSide / 4;
            qls::float3 encoded = skin ? qls::float3(0.78f + 0.1f * fx, 0.6f + 0.1f * fy, 0.5f + 0.05f * fx)
                                       : qls::float3(fx, fy, 0.5f * (1.0f - fx) + 0.5f * fy * fy);
            p.linear.push_back(qls::srgbDecode(encoded));
            p.personMask.push_back(skin ? 1.0f : 0.0f);
            qls::PixelEffects e = qls::noEffects();
            e.bloom = qls::float3(0.3f * fx, 0.2f * fx, 0.1f);
            e.halation = qls::float3(0.4f * fy);
            e.grain =
                2.0f * qls::hashNoise(static_cast<qls::uint>(x), static_cast<qls::uint>(y), 1u, 0u) - 1.0f;
            e.protection = skin ? 0.8f : 0.1f;
            e.clean = skin ? qls::float3(0.7f, 0.03f, 1.0f) : qls::float3(0.0f);
            e.cleanSpot = (x + y) % 7 == 0 ? 0.02f : 0.0f;
            e.recovery = qls::float3(0.3f * fy, 0.3f * fy, 0.25f * fy);
            e.fineDetail = 0.01f * static_cast<float>((x * 7 + y * 3) % 5 - 2);
            e.mediumDetail = 0.005f * static_cast<float>((x + y * 5) % 5 - 2);
            p.effects.push_back(e);
        }
    }
    return p;
}

const Picture& picture() {
    static const Picture p = makePicture();
    return p;
}

void gradePixels(benchmark::State& state, const qls::PipelineUniforms& u) {
    const Picture& p = picture();
    const qls::float2 size(1920.0f, 1080.0f);
    std::size_t i = 0;
    for (auto _ : state) {
        std::size_t at = i++ & (kSide * kSide - 1);
        // Spread the pixels over a full frame so the vignette sees every radius.
        qls::float2 centre(static_cast<float>(at % kSide) * 30.0f + 0.5f,
                           static_cast<float>(at / kSide) * 16.875f + 0.5f);
        qls::float3 out = qls::processPixel(p.linear[at], centre, size, p.personMask[at], p.effects[at], u);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void NewStyle(benchmark::State& state) { gradePixels(state, tavrilo::bench::newStyleUniforms()); }

// A new style with the identity flag cleared: the cost of the stages' own checks.
void NewStyleEveryStage(benchmark::State& state) {
    qls::PipelineUniforms u = tavrilo::bench::newStyleUniforms();
    u.flags = 0;
    gradePixels(state, u);
}

void HeavyLook(benchmark::State& state) { gradePixels(state, tavrilo::bench::heavyLookUniforms()); }

} // namespace

BENCHMARK(NewStyle);
BENCHMARK(NewStyleEveryStage);
BENCHMARK(HeavyLook);

BENCHMARK_MAIN();
