// One pixel through stages 3 to 11. Each iteration grades one pixel of a varied test picture, so the
// reported time is nanoseconds per pixel.
#include "core/pipeline/uniforms.h"
#include "core/style/setting_keys.h"
#include "qls_pipeline.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <initializer_list>
#include <utility>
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

// The frame loop's per-frame writers: a skin model fitted to the patch, the segmentation map in use.
void addSkinModel(qls::PipelineUniforms& u) {
    qls::float3 lab = qls::linearToOklab(qls::srgbDecode(qls::float3(0.83f, 0.65f, 0.52f)));
    u.skinMean = qls::float2(lab.y, lab.z);
    u.skinInverseCov = qls::float4(900.0f, 0.0f, 900.0f, 1.0f);
    qls::float3 lch = qls::oklabToOklch(lab);
    u.skinToneHue = lch.z;
    u.skinToneChroma = lch.y;
    u.skinColorWidth = qls::kSkinColorWidth;
}

// Every colour group on.
qls::PipelineUniforms heavyLook() {
    qlet::style::Style style;
    qlet::style::SceneCorrection scene;
    const std::pair<const char*, int> settings[] = {{"exposure", 20},
                                                    {"temperature", 30},
                                                    {"tint", -10},
                                                    {"contrast", 40},
                                                    {"highlights", -50},
                                                    {"shadows", 30},
                                                    {"blacks", 20},
                                                    {"saturation", 30},
                                                    {"density", 40},
                                                    {"toning.shadowsHue", 200},
                                                    {"toning.shadowsAmount", 40},
                                                    {"toning.highlightsHue", 40},
                                                    {"toning.highlightsAmount", 30},
                                                    {"toning.balance", 10},
                                                    {"vignette.amount", -40},
                                                    {"vignette.round", 50},
                                                    {"vignette.oval", 50},
                                                    {"bloom.amount", 40},
                                                    {"halation.amount", 40},
                                                    {"grain.amount", 30},
                                                    {"zones.skin.exposure", 10},
                                                    {"zones.skin.temperature", -20},
                                                    {"zones.skin.tint", 10},
                                                    {"zones.skin.saturation", -10},
                                                    {"zones.rest.exposure", -10},
                                                    {"zones.rest.temperature", 20},
                                                    {"zones.rest.tint", -5},
                                                    {"zones.rest.saturation", 20},
                                                    {"highlightRecovery", 50},
                                                    {"sharpness", 40},
                                                    {"textureDetail", 30},
                                                    {"skinTone.undertone", 30},
                                                    {"skinTone.evenness", 50},
                                                    {"skinTone.shield", 50},
                                                    {"skinTone.clean", 50}};
    for (const auto& [key, value] : settings)
        *qlet::style::findSettingKey(key)->integer(style, scene) = value;
    for (int c = 0; c < qlet::style::kHslChannelCount; ++c) {
        style.hsl[static_cast<std::size_t>(c)] = {10 * (c % 3) - 10, 15 - 5 * c, 5 * (c % 4) - 8};
    }
    qls::PipelineUniforms u = qlet::pipeline::buildUniforms(style, scene);
    addSkinModel(u);
    return u;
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

void NewStyle(benchmark::State& state) {
    qls::PipelineUniforms u = qlet::pipeline::buildUniforms({}, {});
    addSkinModel(u);
    gradePixels(state, u);
}

// A new style with the identity flag cleared: the cost of the stages' own checks.
void NewStyleEveryStage(benchmark::State& state) {
    qls::PipelineUniforms u = qlet::pipeline::buildUniforms({}, {});
    addSkinModel(u);
    u.flags = 0;
    gradePixels(state, u);
}

void HeavyLook(benchmark::State& state) { gradePixels(state, heavyLook()); }

} // namespace

BENCHMARK(NewStyle);
BENCHMARK(NewStyleEveryStage);
BENCHMARK(HeavyLook);

BENCHMARK_MAIN();
