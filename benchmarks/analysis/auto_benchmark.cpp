// Automatic correction's cost on the collection queue: sampling one 1920 × 1080 frame onto its
// 274 × 154 grid, the solver over a full collection of 20 such frames (a face, a grey wall under a
// warm light, a saturated jacket and a gradient of other colours), and one variant's preview of a
// frame with a graded look.
#include "core/analysis/auto_preview.h"
#include "core/analysis/auto_sampling.h"
#include "core/analysis/auto_solver.h"
#include "core/colorscience/colorscience.h"
#include "core/pipeline/uniforms.h"
#include "core/skin/skin_model.h"
#include "qls_color.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using namespace qlet;

// The scene at (u, v) in 0..1: its linear colour and whether it is the face.
qls::float3 sceneColour(float u, float v, float frame, bool& face) {
    // The face is the ellipse centred at (0.5, 0.42) with half-axes 0.16 across and 0.25 down; for
    // example u 0.58, v 0.42 gives du 0.5, dv 0 and 0.25 < 1, so it is face.
    const float du = (u - 0.5f) / 0.16f, dv = (v - 0.42f) / 0.25f;
    face = du * du + dv * dv < 1.0f;
    // The face is tested first, so it wins over every other region; its brightness factor runs
    // from 0.8 at v 0 to 1.1 at v 1.
    if (face) return qls::float3(0.32f, 0.19f, 0.13f) * (0.8f + 0.3f * v);
    if (u > 0.3f && u < 0.7f && v > 0.72f) return qls::float3(0.45f, 0.02f, 0.03f); // red jacket
    if (u < 0.25f) return qls::float3(0.26f, 0.22f, 0.16f) * (0.6f + 0.6f * v);     // warm grey wall
    // Only this gradient depends on the frame index, shifting its phase 0.01 per frame before fmod
    // wraps it into 0..1.
    const float t = std::fmod(u * 3.0f + v * 2.0f + frame * 0.01f, 1.0f);
    return qls::float3(0.05f + 0.4f * t, 0.1f + 0.3f * (1.0f - t), 0.08f + 0.2f * v);
}

analysis::AutoFrames collection() {
    // Twenty frames of 274 × 154 = 42,196 samples each, pushed in row order.
    analysis::AutoFrames frames(20);
    for (std::size_t f = 0; f < frames.size(); ++f)
        for (int y = 0; y < 154; ++y)
            for (int x = 0; x < 274; ++x) {
                bool face = false;
                const qls::float3 c = sceneColour(float(x) / 274.0f, float(y) / 154.0f, float(f), face);
                // The second field is 0.8 on face samples and 0 elsewhere.
                frames[f].push_back({c, face ? 0.8f : 0.0f});
            }
    return frames;
}

void BM_SolveAuto1080pCollection(benchmark::State& state) {
    const analysis::AutoFrames frames = collection();
    for (auto _ : state)
        benchmark::DoNotOptimize(analysis::solveAuto(frames));
    // 20 × 42,196 = 843,920 samples.
    state.counters["samples"] = double(frames.size() * frames.front().size());
}
BENCHMARK(BM_SolveAuto1080pCollection)->Unit(benchmark::kMillisecond);

void BM_PreviewOfOneFrame(benchmark::State& state) {
    const analysis::AutoFrames frames = collection();
    style::Style look;
    look.contrast = 20;
    look.saturation = 15;
    look.vignette.amount = 30;
    qls::PipelineUniforms uniforms = pipeline::buildUniforms(look, {10, 20, -5});
    skin::applySkinModel(uniforms, skin::genericSkinModel());
    for (auto _ : state)
        benchmark::DoNotOptimize(analysis::renderAutoFrame(frames[10], 274, 154, uniforms));
}
BENCHMARK(BM_PreviewOfOneFrame)->Unit(benchmark::kMillisecond);

void BM_SampleFrame1080p(benchmark::State& state) {
    constexpr int W = 1920, H = 1080;
    // Chroma holds interleaved Cb/Cr pairs at half resolution: W/2 pairs of 2 bytes give W bytes
    // per row over H/2 rows.
    std::vector<std::uint8_t> luma(std::size_t(W) * H), chroma(std::size_t(W) * H / 2);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            bool face = false;
            const qls::float3 c = sceneColour(float(x) / W, float(y) / H, 0.0f, face);
            const qls::float3 ycc = qls::rgbToYcbcr709(qls::srgbEncode(c));
            luma[std::size_t(y) * W + x] = std::uint8_t(std::lround(std::clamp(ycc.x, 0.0f, 1.0f) * 255.0f));
            // Only the top-left pixel of each 2 × 2 block writes chroma; because x is even, the
            // pair's byte offset x equals 2 × (x / 2).
            if (x % 2 == 0 && y % 2 == 0) {
                std::uint8_t* pair = chroma.data() + std::size_t(y / 2) * W + x;
                // Cb and Cr are centred on 0.5 before scaling, so 0 becomes 127.5 and lround makes
                // it 128.
                pair[0] = std::uint8_t(std::lround(std::clamp(ycc.y + 0.5f, 0.0f, 1.0f) * 255.0f));
                pair[1] = std::uint8_t(std::lround(std::clamp(ycc.z + 0.5f, 0.0f, 1.0f) * 255.0f));
            }
        }
    skin::CameraPlanes planes;
    planes.luma = luma.data();
    planes.lumaBytesPerRow = W;
    planes.chroma = chroma.data();
    planes.chromaBytesPerRow = W;
    planes.width = W;
    planes.height = H;
    qls::CameraFrameParams params{};
    // Full range with the 709 coefficients and sRGB transfer matches how the planes were encoded
    // above.
    params.ycbcrRange = colorscience::ycbcrRangeParameters(8, colorscience::YCbCrRange::Full);
    params.kr = qls::kBt709Kr;
    params.kb = qls::kBt709Kb;
    params.transfer = qls::kTransferSrgb;
    qls::PipelineUniforms uniforms = pipeline::buildUniforms({}, {});
    skin::applySkinModel(uniforms, skin::genericSkinModel());
    analysis::AutoMask mask; // the person in the middle of a 256 × 256 mask
    mask.width = mask.height = 256;
    mask.values.resize(256 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            mask.values[std::size_t(y) * 256 + x] = x > 64 && x < 192 ? 255 : 0;
    analysis::AutoFrame frame;
    for (auto _ : state) {
        // The frame is cleared rather than remade each iteration, so its storage can be reused and
        // the counter reports the last pass's size.
        frame.clear();
        analysis::sampleAutoFrame(planes, params, uniforms, nullptr, mask, frame);
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["samples"] = double(frame.size());
}
BENCHMARK(BM_SampleFrame1080p)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
