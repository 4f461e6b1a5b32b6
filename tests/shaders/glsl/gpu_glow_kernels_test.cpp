// The kernels of the glow passes, the side fields and temporal noise reduction on a Vulkan device
// (lavapipe, with the validation layer) against the CPU device's scalar reference, on the inputs the
// CPU tests use: impulses and steps through the blur, the synthetic camera frame and awkward staged
// pixels through the prefilters, a static noisy scene and a moving edge through noise reduction.
// Every output channel within one 8-bit code (relative to the value where it is above 1), NaN where
// the reference has NaN; the statistics' counts as the CPU test allows them.
#include "backends/gpu/pipelines.h"
#include "benchmarks/looks/looks.h"
#include "core/pipeline/glow.h"
#include "core/pipeline/noise_estimate.h"
#include "platform/gpu/glsl_compiler.h"
#include "qls_denoise.h"
#include "qls_glow.h"
#include "shaders/kernels/glow_kernels.h"
#include "tests/shaders/glsl/gpu_kernel_fixture.h"
#include "tests/support/camera_test_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using tavrilo::gpu::PixelFormat;
using tavrilo::gpu::Size3;
using tavrilo::test::Gpu;
using tavrilo::test::GpuTest;
using tavrilo::test::Look;

// ---- what the report gathers ----

struct Agreement {
    double worstCodes = 0.0;           // the largest difference, in 8-bit codes
    std::size_t differing = 0;         // channels not equal to the reference
    std::size_t channels = 0;          // channels compared
    int countersDiffering = -1;        // statistics counters that differ; -1 where there are none
    double compileMilliseconds = 0.0;  // GLSL to SPIR-V
    double pipelineMilliseconds = 0.0; // the device's compile and the driver's pipeline
};

std::map<std::string, Agreement>& agreements() {
    static std::map<std::string, Agreement> all;
    return all;
}

// Prints, once every test has run, each kernel's agreement and how long its pipeline took.
class Report : public ::testing::Environment {
public:
    void TearDown() override {
        std::printf("%-28s %12s %14s %10s %11s %12s\n", "kernel", "worst codes", "channels off", "counters",
                    "compile ms", "pipeline ms");
        for (const auto& [kernel, a] : agreements())
            std::printf("%-28s %12.4f %13.4f%% %10d %11.0f %12.0f\n", kernel.c_str(), a.worstCodes,
                        a.channels ? 100.0 * double(a.differing) / double(a.channels) : 0.0,
                        a.countersDiffering, a.compileMilliseconds, a.pipelineMilliseconds);
    }
};
[[maybe_unused]] const auto* const kReport = ::testing::AddGlobalTestEnvironment(new Report);

// ---- the pipelines ----

std::vector<std::string_view> passKernels() {
    std::vector<std::string_view> names(qlet::gpu::kGlowPassesKernels.begin(),
                                        qlet::gpu::kGlowPassesKernels.end());
    names.insert(names.end(), qlet::gpu::kDenoisePassesKernels.begin(),
                 qlet::gpu::kDenoisePassesKernels.end());
    return names;
}

// First in the file, so it is the one that pays for making the pipelines: each kernel the pass objects
// ask for (and the engine's staged glow prefilter, which shares their code) is in the text, compiles
// and makes a pipeline on the device.
TEST_F(GpuTest, EveryKernelOfTheGlowAndDenoisePassesMakesAPipeline) {
    const std::string text(qlet::kernels::gpuKernelSource());
    std::vector<std::string_view> kernels = passKernels();
    kernels.push_back("glowPrefilterStaged");
    for (std::string_view kernel : kernels) {
        EXPECT_NE(text.find("\n#ifdef QLS_KERNEL_" + std::string(kernel) + "\n"), std::string::npos)
            << kernel;
        Agreement& a = agreements()[std::string(kernel)];
        tavrilo::gpu::SpirvModule module;
        std::string error;
        auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(tavrilo::gpu::compileComputeShader(text, "kernels", {"QLS_KERNEL_" + std::string(kernel)},
                                                       module, error))
            << kernel << ": " << error;
        a.compileMilliseconds = qlet::gpu::millisecondsSince(start);
        EXPECT_EQ(module.warnings, 0u) << kernel;
        start = std::chrono::steady_clock::now();
        EXPECT_TRUE(Gpu::get().pipeline(kernel)) << kernel;
        a.pipelineMilliseconds = qlet::gpu::millisecondsSince(start);
    }
}

// The glow passes ask for their image forms too, although the frame loop never dispatches them: a text
// without one fails the passes' pipelines, naming it, while the other thirteen are made.
TEST_F(GpuTest, ATextWithoutAnImageFormFailsTheGlowPassesPipelines) {
    std::string text(qlet::kernels::gpuKernelSource());
    const std::string kernel = "\n#ifdef QLS_KERNEL_recoveryPrefilterImage\n";
    const std::size_t at = text.find(kernel);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, kernel.size(), "\n#ifdef QLS_KERNEL_recoveryPrefilterImageGone\n");
    tavrilo::text::Message error;
    auto library = qlet::gpu::createPipelineLibrary(device, {{}, text}, error);
    ASSERT_TRUE(library) << error;
    std::array<std::shared_ptr<qlet::gpu::ComputePipeline>, qlet::gpu::kGlowPassesKernels.size()> pipelines;
    EXPECT_FALSE(
        qlet::gpu::createPipelines(device, library, qlet::gpu::kGlowPassesKernels, pipelines, error));
    EXPECT_EQ(error.logText(), "kernel not found: recoveryPrefilterImage");
    for (std::size_t i = 0; i < pipelines.size(); ++i)
        EXPECT_EQ(bool(pipelines[i]), qlet::gpu::kGlowPassesKernels[i] != "recoveryPrefilterImage")
            << qlet::gpu::kGlowPassesKernels[i];
}

// ---- comparing float outputs ----

class GlowKernelsOnGpu : public tavrilo::test::BothDevices {
protected:
    // The channels of a float texture's bytes, in the texture's own order.
    static std::vector<float> channelsOf(const std::vector<std::uint8_t>& bytes, PixelFormat format) {
        std::vector<float> v;
        if (format == PixelFormat::rgba16Float) {
            for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
                v.push_back(tavrilo::gpu::halfToFloat(std::uint16_t(bytes[i] | bytes[i + 1] << 8)));
            return v;
        }
        v.resize(bytes.size() / 4);
        std::memcpy(v.data(), bytes.data(), v.size() * 4);
        return v;
    }

    // Every channel of the GPU's output within one 8-bit code of the reference's (relative to the
    // value above 1); NaN and infinities as the reference has them.
    void expectWithinOneCode(const Pair& output, const std::string& kernel, const std::string& what) {
        const PixelFormat format = output.cpu->pixelFormat();
        const std::vector<float> expected = channelsOf(bytesOf(*output.cpu), format);
        const std::vector<float> got = channelsOf(bytesOf(*output.gpu), format);
        ASSERT_EQ(expected.size(), got.size());
        Agreement& a = agreements()[kernel];
        int far = 0;
        for (std::size_t i = 0; i < got.size(); ++i) {
            const float e = expected[i];
            const float g = got[i];
            double codes = 0.0;
            if (std::isnan(e) || std::isnan(g) || std::isinf(e) || std::isinf(g))
                codes = (std::isnan(e) && std::isnan(g)) || e == g ? 0.0 : 1e9;
            else
                codes = 255.0 * std::abs(double(g) - double(e)) / std::max(1.0, std::abs(double(e)));
            a.worstCodes = std::max(a.worstCodes, codes);
            if (codes > 0.0 || std::signbit(e) != std::signbit(g)) ++a.differing;
            if (codes > 1.0 && ++far <= 5)
                ADD_FAILURE() << what << " channel " << i << " (texel " << i / channelCount(format)
                              << "): " << e << " vs " << g;
        }
        a.channels += got.size();
        EXPECT_EQ(far, 0) << what;
    }

    static std::size_t channelCount(PixelFormat format) {
        switch (format) {
        case PixelFormat::r32Float:
            return 1;
        case PixelFormat::rg32Float:
            return 2;
        default:
            return 4;
        }
    }

    // A texture of `format` on both devices with value(x, y, channel) in every channel.
    Pair filled(PixelFormat format, int w, int h, const std::function<float(int, int, int)>& value) {
        const std::size_t channels = channelCount(format);
        std::vector<float> texels;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (std::size_t c = 0; c < channels; ++c)
                    texels.push_back(value(x, y, int(c)));
        return texture(format, w, h, texels.data(), std::size_t(w) * channels * 4);
    }

    // 8-bit codes on both devices: a camera plane, a picture or a mask.
    Pair codes(PixelFormat format, int w, int h, int channels,
               const std::function<int(int, int, int)>& value) {
        std::vector<std::uint8_t> bytes;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < channels; ++c)
                    bytes.push_back(std::uint8_t(std::clamp(value(x, y, c), 0, 255)));
        return texture(format, w, h, bytes.data(), std::size_t(w) * std::size_t(channels));
    }

    // The statistics both temporal kernels counted: every pixel once in its plane's temporal and once
    // in its spatial histogram, none on a frame without a previous result. A value within rounding of
    // a bucket's border may fall either side: at most two counters differ (the CPU test's allowance).
    void expectCountsClose(const Buffers& stats, bool reset, int pixels) {
        const auto* expected = static_cast<const std::uint32_t*>(stats.cpu->contents());
        const auto* got = static_cast<const std::uint32_t*>(stats.gpu->contents());
        std::uint64_t total = 0, expectedTotal = 0;
        int differing[2] = {0, 0}; // luma's histograms, chroma's
        for (int i = 0; i < qls::kDenoiseStatsSize; ++i) {
            total += got[i];
            expectedTotal += expected[i];
            const int histogram = i / (qls::kDenoiseBins * qls::kDenoiseHistogram);
            if (got[i] != expected[i]) ++differing[histogram % 2];
        }
        EXPECT_EQ(expectedTotal, reset ? 0u : std::uint64_t(2 * pixels));
        EXPECT_EQ(total, expectedTotal);
        EXPECT_LE(differing[0] + differing[1], 2);
        for (const char* kernel : {"denoiseLuma", "denoiseChroma"}) {
            int& worst = agreements()[kernel].countersDiffering;
            worst = std::max(worst, differing[kernel == std::string("denoiseLuma") ? 0 : 1]);
        }
    }

    static Size3 gridOf(const Pair& t) {
        return Size3{std::uint32_t(t.cpu->width()), std::uint32_t(t.cpu->height()), 1};
    }
};

// ---- the blur ----

// One direction of the blur as the glow passes encode it: weights and BlurParams as inline bytes.
struct BlurCase {
    const char* name;
    int width, height;
    std::function<float(int, int, int)> source;
    float sigma;
    bool horizontal;
    int average; // 0: no averaging; else the size of the second image to average with (1: 1 x 1)
};

TEST_F(GlowKernelsOnGpu, TheBlurMatchesTheReferenceOnImpulsesAndSteps) {
    const auto impulse = [](int cx, int cy) {
        return [cx, cy](int x, int y, int c) {
            return x == cx && y == cy ? (c == 3 ? 1.0f : 1.0f + float(c)) : 0.0f;
        };
    };
    const auto step = [](int x, int, int c) {
        return x >= 16 ? (c == 3 ? 1.0f : 0.5f + 0.25f * float(c)) : 0.0f;
    };
    const auto stepDown = [](int, int y, int) { return y >= 9 ? 1.0f : 0.0f; };
    const std::vector<BlurCase> cases{
        {"impulse, along x", 41, 41, impulse(20, 20), 2.0f, true, 0},
        {"impulse, along y", 41, 41, impulse(20, 20), 2.0f, false, 0},
        // Taps past the edge repeat the border texel.
        {"impulse at the edge, along x", 23, 5, impulse(1, 2), 3.0f, true, 0},
        {"impulse at the edge, along y", 5, 23, impulse(2, 21), 3.0f, false, 0},
        {"step, along x", 32, 3, step, 2.0f, true, 0},
        {"step, along y", 4, 18, stepDown, 1.0f, false, 0},
        // Below the smallest sigma: radius 1.
        {"step, sigma 0", 32, 3, step, 0.0f, true, 0},
        {"impulse, averaged", 41, 41, impulse(20, 20), 1.5f, false, 41},
        // Averaging with an image of another size (the neutral texture) is no averaging.
        {"impulse, averaged with the neutral texture", 41, 41, impulse(20, 20), 1.5f, false, 1},
    };
    for (const BlurCase& k : cases) {
        SCOPED_TRACE(k.name);
        const Pair source = filled(PixelFormat::rgba32Float, k.width, k.height, k.source);
        const int otherSize = std::max(k.average, 1);
        const Pair other = filled(PixelFormat::rgba32Float, otherSize, otherSize,
                                  [](int x, int y, int) { return 0.01f * float(x + y); });
        const Pair target =
            filled(PixelFormat::rgba32Float, k.width, k.height, [](int, int, int) { return -1.0f; });
        const qlet::pipeline::BlurWeights weights = qlet::pipeline::gaussianWeights(k.sigma);
        const qlet::kernels::BlurParams params{weights.radius, k.horizontal ? 1 : 0, k.average != 0 ? 1 : 0};
        run("glowBlur", gridOf(source), [&](const Binder& b) {
            b.texture(0, source);
            b.texture(1, target);
            if (k.average != 0) b.texture(2, other);
            b.bytes(weights.weights.data(), sizeof(float) * std::size_t(weights.radius + 1), 0);
            b.bytes(&params, sizeof params, 1);
        });
        expectWithinOneCode(target, "glowBlur", k.name);
    }
}

// ---- the prefilters ----

struct Format {
    int bits;
    bool full;
    int transfer;
};

// The heavy and typical looks, and the heavy one two stops brighter, so a good share of the frame is
// above the glow's and the recovery's knees.
std::vector<Look> glowLooks() {
    qls::PipelineUniforms bright = tavrilo::bench::heavyLookUniforms();
    bright.exposureGain *= 4.0f;
    return {{"typical", tavrilo::bench::typicalLookUniforms()},
            {"heavy", tavrilo::bench::heavyLookUniforms()},
            {"heavy, two stops up", bright}};
}

// The camera forms on the synthetic camera frame (a frame 38 x 21: the last block column and row
// repeat the frame's edge), in both plane formats and through an input LUT.
TEST_F(GlowKernelsOnGpu, CameraPrefiltersMatchTheReference) {
    const int w = 38, h = 21;
    for (const Format& format :
         {Format{8, false, qls::kTransferBt709}, Format{10, true, qls::kTransferPq2020},
          Format{8, true, qls::kTransferInputLut}}) {
        const tavrilo::test::CameraTestFrame f =
            tavrilo::test::makeCameraTestFrame(w, h, format.bits, format.full, format.transfer);
        const Pair luma = texture(f.lumaFormat, w, h, f.luma.data(), f.lumaRowBytes());
        const Pair chroma =
            texture(f.chromaFormat, f.chromaWidth, f.chromaHeight, f.chroma.data(), f.chromaRowBytes());
        const int mw = tavrilo::test::CameraTestFrame::kMaskWidth;
        const Pair person = texture(PixelFormat::rgba8Unorm, mw, tavrilo::test::CameraTestFrame::kMaskHeight,
                                    f.masks.data(), std::size_t(mw) * 4);
        const int n = tavrilo::test::CameraTestFrame::kLutSize;
        const auto d3 = tavrilo::gpu::TextureDescriptor::texture3D(PixelFormat::rgba16Float, n, n, n);
        const Pair lut{cpu->newTexture(d3), device->newTexture(d3)};
        ASSERT_TRUE(lut.cpu && lut.gpu);
        ASSERT_TRUE(lut.cpu->replaceRegion({0, 0, 0, n, n, n}, 0, f.lut.data(), std::size_t(n) * 8,
                                           std::size_t(n) * n * 8));
        ASSERT_TRUE(lut.gpu->replaceRegion({0, 0, 0, n, n, n}, 0, f.lut.data(), std::size_t(n) * 8,
                                           std::size_t(n) * n * 8));
        qls::CameraFrameParams params = f.params;
        if (format.transfer == qls::kTransferInputLut) {
            params.inputLutSize = float(n);
            params.inputLutGamma = 2.4f;
        }
        const int qw = qlet::pipeline::glowSize(w), qh = qlet::pipeline::glowSize(h);
        for (const Look& look : glowLooks()) {
            for (const char* kernel :
                 {"glowPrefilterCamera", "protectionPrefilterCamera", "cleanPrefilterCamera",
                  "recoveryPrefilterCamera", "detailPrefilterCamera", "skinPrefilterCamera",
                  "glowRecoveryPrefilterCamera"}) {
                const std::string what = std::to_string(format.bits) + "-bit transfer " +
                                         std::to_string(format.transfer) + ", " + look.name + ", " + kernel;
                SCOPED_TRACE(what);
                const Pair target =
                    filled(PixelFormat::rgba32Float, qw, qh, [](int, int, int) { return -1.0f; });
                const bool detail = std::string(kernel) == "detailPrefilterCamera";
                // The passes of two fields write the second to texture 4.
                const bool two = std::string(kernel) == "skinPrefilterCamera" ||
                                 std::string(kernel) == "glowRecoveryPrefilterCamera";
                const Pair second =
                    filled(PixelFormat::rgba32Float, qw, qh, [](int, int, int) { return -1.0f; });
                run(kernel, gridOf(target), [&](const Binder& b) {
                    b.texture(0, luma);
                    if (detail) {
                        b.texture(1, target);
                        return;
                    }
                    b.texture(1, chroma);
                    b.texture(2, target);
                    b.texture(3, person);
                    if (two) b.texture(4, second);
                    b.texture(13, lut);
                    b.bytes(&look.uniforms, sizeof look.uniforms, 0);
                    b.bytes(&params, sizeof params, 1);
                });
                expectWithinOneCode(target, kernel, what);
                if (two) expectWithinOneCode(second, kernel, what + ", second field");
            }
        }
    }
}

// The staged forms over awkward pixels (NaN, infinities, negative and huge values among ordinary
// colours) and the image forms over an 8-bit picture with a full-size mask.
TEST_F(GlowKernelsOnGpu, StagedAndImagePrefiltersMatchTheReference) {
    const int w = 45, h = 19;
    const auto halves = tavrilo::test::awkwardHalves(w * h);
    const Pair staged = texture(PixelFormat::rgba16Float, w, h, halves.data(), std::size_t(w) * 8);
    const tavrilo::test::CameraTestFrame f =
        tavrilo::test::makeCameraTestFrame(w, h, 8, false, qls::kTransferSrgb);
    const int mw = tavrilo::test::CameraTestFrame::kMaskWidth;
    const Pair person = texture(PixelFormat::rgba8Unorm, mw, tavrilo::test::CameraTestFrame::kMaskHeight,
                                f.masks.data(), std::size_t(mw) * 4);
    std::mt19937 random(5);
    std::uniform_int_distribution<int> code(0, 255);
    // Skin-like and bright pixels among random ones, and a mask of skin over the left two thirds.
    const Pair picture = codes(PixelFormat::bgra8Unorm, w, h, 4, [&](int x, int y, int c) {
        const int skin[4] = {150, 170, 225, 255}; // B, G, R, A
        if (c == 3) return 255;
        if ((x + y) % 3 == 0) return skin[c] + code(random) % 9;
        return (x * 7 + y * 3) % 5 == 0 ? 250 : code(random);
    });
    const Pair mask =
        codes(PixelFormat::rgba8Unorm, w, h, 4, [&](int x, int, int) { return x < 30 ? 240 : 0; });
    const int qw = qlet::pipeline::glowSize(w), qh = qlet::pipeline::glowSize(h);
    struct Form {
        const char* kernel;
        const Pair* input;
        const Pair* mask; // at texture 2, if any
        bool uniforms;
    };
    const std::vector<Form> forms{
        {"glowPrefilterStaged", &staged, nullptr, false},
        {"protectionPrefilterStaged", &staged, &person, true},
        {"cleanPrefilterStaged", &staged, &person, true},
        {"recoveryPrefilterStaged", &staged, nullptr, false},
        {"detailPrefilterStaged", &staged, nullptr, false},
        {"glowPrefilterImage", &picture, nullptr, true},
        {"protectionPrefilterImage", &picture, &mask, true},
        {"cleanPrefilterImage", &picture, &mask, true},
        {"recoveryPrefilterImage", &picture, nullptr, true},
    };
    for (const Look& look : glowLooks()) {
        for (const Form& form : forms) {
            const std::string what = std::string(look.name) + ", " + form.kernel;
            SCOPED_TRACE(what);
            const Pair target = filled(PixelFormat::rgba32Float, qw, qh, [](int, int, int) { return -1.0f; });
            run(form.kernel, gridOf(target), [&](const Binder& b) {
                b.texture(0, *form.input);
                b.texture(1, target);
                if (form.mask) b.texture(2, *form.mask);
                if (form.uniforms) b.bytes(&look.uniforms, sizeof look.uniforms, 0);
            });
            expectWithinOneCode(target, form.kernel, what);
        }
    }
}

// ---- noise reduction ----

// A frame of noise reduction's inputs: the camera planes now (8-bit codes) and the previous results
// (floats), luma W x H and chroma half that, rounded up, as a camera gives them.
struct DenoiseCase {
    const char* name;
    std::function<float(int, int)> lumaNow, lumaBefore;          // in codes
    std::function<float(int, int, int)> chromaNow, chromaBefore; // in codes
    bool reset;
};

TEST_F(GlowKernelsOnGpu, NoiseReductionMatchesTheReference) {
    const int w = 67, h = 37, cw = (w + 1) / 2, ch = (h + 1) / 2;
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0.0f, 4.0f);
    auto noiseField = [&](int count) {
        std::vector<float> v(static_cast<std::size_t>(count));
        for (float& x : v)
            x = noise(random);
        return v;
    };
    // The static scene: a grey ramp, each frame with its own noise of 4 codes.
    const std::vector<float> n1 = noiseField(w * h), n2 = noiseField(w * h), c1 = noiseField(cw * ch * 2),
                             c2 = noiseField(cw * ch * 2);
    auto ramp = [w](int x) { return 60.0f + 120.0f * float(x) / float(w); };
    const DenoiseCase staticScene{
        "a static noisy scene",
        [&](int x, int y) { return ramp(x) + n1[std::size_t(y * w + x)]; },
        [&](int x, int y) { return ramp(x) + n2[std::size_t(y * w + x)]; },
        [&](int x, int y, int c) {
            return 128.0f + float(c) * 10.0f + c1[std::size_t((y * cw + x) * 2 + c)];
        },
        [&](int x, int y, int c) {
            return 128.0f + float(c) * 10.0f + c2[std::size_t((y * cw + x) * 2 + c)];
        },
        false};
    // An edge from 60 to 180 that moved from x = 24 to x = 40, with a little noise.
    auto edge = [&](int at) {
        return
            [&, at](int x, int y) { return (x < at ? 60.0f : 180.0f) + 0.25f * n1[std::size_t(y * w + x)]; };
    };
    auto chromaEdge = [&](int at) {
        return [&, at](int x, int y, int c) {
            return (2 * x < at ? 110.0f : 150.0f) + float(c) * 5.0f +
                   0.25f * c1[std::size_t((y * cw + x) * 2 + c)];
        };
    };
    const DenoiseCase movingEdge{"a moving edge", edge(40), edge(24), chromaEdge(40), chromaEdge(24), false};
    DenoiseCase first = staticScene;
    first.name = "the first frame, without a previous result";
    first.reset = true;

    qlet::pipeline::NoiseEstimate estimate;
    for (int b = 0; b < qls::kDenoiseBins; ++b) {
        estimate.temporalLuma[std::size_t(b)] = (3.0f + 0.3f * float(b)) / 255.0f;
        estimate.temporalChroma[std::size_t(b)] = (2.5f + 0.2f * float(b)) / 255.0f;
    }
    for (const DenoiseCase& k : {staticScene, movingEdge, first}) {
        SCOPED_TRACE(k.name);
        const qls::DenoiseUniforms u = estimate.uniforms(60.0f, k.reset);
        auto code = [](float v) { return int(std::lround(v)); };
        const Pair lumaNow =
            codes(PixelFormat::r8Unorm, w, h, 1, [&](int x, int y, int) { return code(k.lumaNow(x, y)); });
        const Pair lumaBefore = filled(PixelFormat::r32Float, w, h,
                                       [&](int x, int y, int) { return k.lumaBefore(x, y) / 255.0f; });
        const Pair chromaNow = codes(PixelFormat::rg8Unorm, cw, ch, 2,
                                     [&](int x, int y, int c) { return code(k.chromaNow(x, y, c)); });
        const Pair chromaBefore = filled(PixelFormat::rg32Float, cw, ch, [&](int x, int y, int c) {
            return k.chromaBefore(x, y, c) / 255.0f;
        });
        const Pair lumaResult = filled(PixelFormat::r32Float, w, h, [](int, int, int) { return -1.0f; });
        const Pair chromaResult = filled(PixelFormat::rg32Float, cw, ch, [](int, int, int) { return -1.0f; });
        const Buffers stats{cpu->newBuffer(sizeof(std::uint32_t) * qls::kDenoiseStatsSize),
                            device->newBuffer(sizeof(std::uint32_t) * qls::kDenoiseStatsSize)};
        run("denoiseLuma", gridOf(lumaNow), [&](const Binder& b) {
            b.texture(0, lumaNow);
            b.texture(1, lumaBefore);
            b.texture(2, lumaResult);
            b.bytes(&u, sizeof u, 0);
            b.buffer(1, stats);
        });
        expectWithinOneCode(lumaResult, "denoiseLuma", k.name);
        run("denoiseChroma", gridOf(chromaNow), [&](const Binder& b) {
            b.texture(0, chromaNow);
            b.texture(1, chromaBefore);
            b.texture(2, chromaResult);
            b.texture(3, lumaNow);
            b.texture(4, lumaBefore);
            b.bytes(&u, sizeof u, 0);
            b.buffer(1, stats);
        });
        expectWithinOneCode(chromaResult, "denoiseChroma", k.name);
        expectCountsClose(stats, k.reset, w * h + cw * ch);

        // The blur over the reference's temporal results, so it is compared on its own.
        const Pair temporalChroma = sameOnBoth(chromaResult);
        const Pair temporalLuma = sameOnBoth(lumaResult);
        const Pair blurred = filled(PixelFormat::rg32Float, cw, ch, [](int, int, int) { return -1.0f; });
        run("denoiseChromaBlur", gridOf(blurred), [&](const Binder& b) {
            b.texture(0, temporalChroma);
            b.texture(1, temporalLuma);
            b.texture(2, blurred);
            b.bytes(&u, sizeof u, 0);
        });
        expectWithinOneCode(blurred, "denoiseChromaBlur", k.name);
    }
}

} // namespace
