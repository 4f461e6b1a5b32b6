// The motion blur's kernels on a Vulkan device against the CPU device's scalar reference: the luma
// pass with its residual sums, and the blur of a textured picture with awkward half floats under
// smooth motion longer than the most samples a path takes, of a bar at the hand-worked 12 px a frame,
// and of a frame taken for a cut.
#include "qls_motion.h"
#include "shaders/kernels/motion_kernels.h"
#include "tests/shaders/glsl/gpu_kernel_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using tavrilo::gpu::PixelFormat;
using tavrilo::gpu::Size3;
namespace motion = qlet::kernels::motion;

constexpr int kScale = 4;

class MotionKernelsOnGpu : public tavrilo::test::BothDevices {
protected:
    struct Frame {
        int width = 0, height = 0;
        std::vector<std::uint16_t> rgba; // halves
        std::vector<float> flow;         // RGBA32Float per flow texel
        std::vector<float> previous;     // R32Float per flow texel
        qls::MotionUniforms uniforms{0.5f, 12.0f, kScale, qls::kMotionBlurs};
        std::uint32_t counters[2] = {0, 0};
        int flowWidth() const { return (width + kScale - 1) / kScale; }
        int flowHeight() const { return (height + kScale - 1) / kScale; }
    };

    struct Result {
        std::vector<std::uint8_t> cpuBlur, gpuBlur, cpuLuma, gpuLuma;
        std::uint32_t cpuCounters[2], gpuCounters[2];
    };

    // Both kernels on both devices, the luma pass first as the frame loop runs them.
    Result run(const Frame& f) {
        Result r{};
        const int fw = f.flowWidth(), fh = f.flowHeight();
        const Pair source =
            texture(PixelFormat::rgba16Float, f.width, f.height, f.rgba.data(), std::size_t(f.width) * 8);
        const Pair flow = texture(PixelFormat::rgba32Float, fw, fh, f.flow.data(), std::size_t(fw) * 16);
        const Pair previous = texture(PixelFormat::r32Float, fw, fh, f.previous.data(), std::size_t(fw) * 4);
        const Pair luma = texture(PixelFormat::r32Float, fw, fh);
        const Pair out = texture(PixelFormat::rgba16Float, f.width, f.height);
        const Buffers counters = buffer(sizeof f.counters, f.counters);
        const auto bind = [&](const Binder& b) {
            b.texture(motion::kSourceTexture, source);
            b.texture(motion::kLumaTexture, luma);
            b.texture(motion::kPreviousLumaTexture, previous);
            b.texture(motion::kFlowTexture, flow);
            b.texture(motion::kOutputTexture, out);
            b.bytes(&f.uniforms, sizeof f.uniforms, motion::kUniformsBuffer);
            b.buffer(motion::kCountersBuffer, counters);
        };
        run("motionLuma", Size3{std::uint32_t(fw), std::uint32_t(fh), 1}, bind);
        run("motionBlur", Size3{std::uint32_t(f.width), std::uint32_t(f.height), 1}, bind);
        r.cpuBlur = bytesOf(*out.cpu);
        r.gpuBlur = bytesOf(*out.gpu);
        r.cpuLuma = bytesOf(*luma.cpu);
        r.gpuLuma = bytesOf(*luma.gpu);
        std::memcpy(r.cpuCounters, counters.cpu->contents(), sizeof r.cpuCounters);
        std::memcpy(r.gpuCounters, counters.gpu->contents(), sizeof r.gpuCounters);
        return r;
    }
    using BothDevices::run;

    // Every half of the blurred frame within `codes` 8-bit codes of the reference (relative above 1);
    // NaN only for NaN (of either sign), infinities only for themselves. Returns the share of halves that
    // differ.
    static double expectBlurClose(const Result& r, double codes) {
        EXPECT_EQ(r.cpuBlur.size(), r.gpuBlur.size());
        std::size_t differing = 0, reported = 0;
        const std::size_t halves = std::min(r.cpuBlur.size(), r.gpuBlur.size()) / 2;
        for (std::size_t i = 0; i < halves; ++i) {
            const std::uint16_t a = std::uint16_t(r.cpuBlur[2 * i] | r.cpuBlur[2 * i + 1] << 8);
            const std::uint16_t b = std::uint16_t(r.gpuBlur[2 * i] | r.gpuBlur[2 * i + 1] << 8);
            const float x = tavrilo::gpu::halfToFloat(a), y = tavrilo::gpu::halfToFloat(b);
            if (a == b || (std::isnan(x) && std::isnan(y))) continue;
            ++differing;
            const bool ok =
                std::isfinite(x) && std::isfinite(y) &&
                std::abs(double(x) - double(y)) * 255.0 / std::max(1.0, std::abs(double(x))) <= codes;
            if (!ok && ++reported <= 5)
                ADD_FAILURE() << "half " << i << " (pixel " << i / 4 << ", channel " << i % 4 << "): " << y
                              << " on the GPU, " << x << " in the reference";
        }
        return halves ? double(differing) / double(halves) : 0.0;
    }
};

std::vector<std::uint16_t> halvesOf(const std::vector<float>& rgba) {
    std::vector<std::uint16_t> h;
    for (float v : rgba)
        h.push_back(tavrilo::gpu::floatToHalf(v));
    return h;
}

TEST_F(MotionKernelsOnGpu, TexturedMotionAndAwkwardValuesMatchTheReference) {
    // 301 x 37: an odd size, a textured picture with NaN, infinities and huge values among the texels,
    // under motion up to 40 px at the widest shutter; the previous luma a little off this frame's, so
    // the luma pass sums residuals.
    Frame f;
    f.width = 301;
    f.height = 37;
    f.rgba = tavrilo::test::awkwardHalves(f.width * f.height);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int y = 0; y < f.flowHeight(); ++y)
        for (int x = 0; x < f.flowWidth(); ++x) {
            f.flow.insert(f.flow.end(),
                          {40.0f * std::sin(float(x) * 0.2f), 12.0f * std::cos(float(y + x) * 0.3f),
                           6.0f * std::cos(float(x) * 0.1f), -3.0f});
            f.previous.push_back(unit(random));
        }
    f.uniforms = {0.75f, 12.0f, kScale, qls::kMotionBlurs | qls::kMotionChecks};
    const Result r = run(f);
    // The luma: the same means, give or take the last bits of a sum of sixteen.
    ASSERT_EQ(r.cpuLuma.size(), r.gpuLuma.size());
    for (std::size_t i = 0; i + 3 < r.cpuLuma.size(); i += 4) {
        float a, b;
        std::memcpy(&a, &r.cpuLuma[i], 4);
        std::memcpy(&b, &r.gpuLuma[i], 4);
        if (std::isnan(a) || std::isnan(b))
            EXPECT_EQ(std::isnan(a), std::isnan(b)) << "texel " << i / 4;
        else if (std::isinf(a) || std::isinf(b))
            EXPECT_EQ(a, b) << "texel " << i / 4;
        else
            EXPECT_NEAR(a, b, 1e-5f * std::max(1.0f, std::abs(a))) << "texel " << i / 4;
    }
    // The residuals: the same sums within a unit a texel (a luma on a rounding edge).
    const double texels = double(f.flowWidth() * f.flowHeight());
    for (int k = 0; k < 2; ++k) {
        EXPECT_GT(r.cpuCounters[k], 0u);
        EXPECT_NEAR(double(r.gpuCounters[k]), double(r.cpuCounters[k]), texels * 0.01) << "counter " << k;
    }
    // The blur, without the check (the random previous luma would call this frame a cut).
    f.uniforms.flags = qls::kMotionBlurs;
    const Result blurred = run(f);
    EXPECT_EQ(blurred.cpuCounters[0], 0u);
    // Lavapipe stores halves rounded towards zero, a step below the reference's nearest where they
    // differ: a third of the blurred halves, none by more than a fraction of a code.
    std::printf("blurred halves differing from the reference: %.1f%%\n",
                100.0 * expectBlurClose(blurred, 1.0));
    std::size_t moved = 0;
    for (std::size_t i = 0; i + 1 < blurred.cpuBlur.size(); i += 2)
        moved += std::memcmp(&blurred.cpuBlur[i], &f.rgba[i / 2], 2) != 0;
    EXPECT_GT(moved, blurred.cpuBlur.size() / 16);
}

TEST_F(MotionKernelsOnGpu, TheHandWorkedBarAndACutMatchTheReference) {
    // A bar over columns [20, 32) moving 12 px a frame at 180 degrees: ramps of 1/12 ... 11/12 each
    // side on both devices; with residuals that call the frame a cut, the picture as it was.
    Frame f;
    f.width = 64;
    f.height = 24;
    std::vector<float> rgba;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const float v = x >= 20 && x < 32 && y >= 8 && y < 16 ? 1.0f : 0.0f;
            rgba.insert(rgba.end(), {v, v, v, 1.0f});
        }
    f.rgba = halvesOf(rgba);
    for (int i = 0; i < f.flowWidth() * f.flowHeight(); ++i) {
        f.flow.insert(f.flow.end(), {12.0f, 0.0f, 12.0f, 0.0f});
        f.previous.push_back(0.0f);
    }
    const Result blurred = run(f);
    expectBlurClose(blurred, 0.25); // a half's step below 1 is an eighth of a code
    const auto red = [](const std::vector<std::uint8_t>& bytes, int x, int y) {
        const std::size_t i = std::size_t(y * 64 + x) * 8;
        return tavrilo::gpu::halfToFloat(std::uint16_t(bytes[i] | bytes[i + 1] << 8));
    };
    for (int d = 0; d < 6; ++d) {
        const float ramp = float(2 * d + 1) / 12.0f;
        EXPECT_NEAR(red(blurred.gpuBlur, 17 + d, 12), ramp, 1e-3f) << d;
        EXPECT_NEAR(red(blurred.gpuBlur, 34 - d, 12), ramp, 1e-3f) << d;
    }
    f.counters[0] = 1000;
    f.counters[1] = 800;
    const Result cut = run(f);
    EXPECT_EQ(expectBlurClose(cut, 0.0), 0.0);
    for (int x = 0; x < 64; ++x)
        EXPECT_EQ(red(cut.gpuBlur, x, 12), x >= 20 && x < 32 ? 1.0f : 0.0f) << x;
}

TEST_F(MotionKernelsOnGpu, BlocksMovingAsOneMatchTheReference) {
    // Blocks whose flow texels move alike within the flow's noise share one motion on both devices,
    // those along one axis averaged over their path from running sums: the halves differ only in
    // their rounding, within a quarter of an 8-bit code.
    struct Case {
        const char* name;
        float mx, my, noise;
        bool patch; // only a patch moves; the rest is still
    };
    const Case cases[] = {
        {"pan with the flow's noise", 13.3f, 2.7f, 0.24f, false},
        {"diagonal patch on a still frame", -9.5f, 6.25f, 0.0f, true},
        {"fast vertical pan", 0.3f, -37.0f, 1.0f, false},
        // Along one axis: averaged over the whole path from running sums.
        {"fast pan down the columns", 0.0f, -37.0f, 0.0f, false},
        {"fast pan along the rows", -37.0f, 0.0f, 0.0f, false},
        {"slow pan down the columns, a patch", 0.0f, -5.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        Frame f;
        f.width = 149;
        f.height = 61;
        std::mt19937 random(5);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        std::vector<float> rgba;
        for (int i = 0; i < f.width * f.height; ++i)
            rgba.insert(rgba.end(), {unit(random), unit(random), unit(random), 1.0f});
        f.rgba = halvesOf(rgba);
        for (int y = 0; y < f.flowHeight(); ++y)
            for (int x = 0; x < f.flowWidth(); ++x) {
                const bool moves = !c.patch || (x >= 5 && x < 25 && y >= 3 && y < 12);
                const float mx = moves ? c.mx + c.noise * (2.0f * unit(random) - 1.0f) : 0.0f;
                const float my = moves ? c.my + c.noise * (2.0f * unit(random) - 1.0f) : 0.0f;
                f.flow.insert(f.flow.end(), {mx, my, mx, my});
                f.previous.push_back(0.0f);
            }
        f.uniforms = {0.75f, 12.0f, kScale, qls::kMotionBlurs};
        const Result blurred = run(f);
        SCOPED_TRACE(c.name);
        expectBlurClose(blurred, 0.25);
    }
}

} // namespace
