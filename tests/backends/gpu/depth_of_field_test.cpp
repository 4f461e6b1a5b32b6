// The depth-of-field passes on the compute device with the program's own kernels. Expected values
// come from the geometry of a uniform disc blur (the share of a disc beyond a chord), not from the
// kernels.
#include "backends/gpu/dof_passes.h"
#include "core/pipeline/depth_of_field.h"
#include "platform/gpu/device.h"
#include "shaders/kernels/frame_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

using namespace tavrilo;

namespace {

constexpr int W = 128;
constexpr int H = 64;

class DepthOfField : public ::testing::Test {
protected:
    void SetUp() override {
        device = gpu::cpu::Device::create();
        tavrilo::text::Message error;
        auto library = qlet::gpu::createPipelineLibrary(device, {qlet::kernels::kernelTable(), {}}, error);
        ASSERT_TRUE(library) << error;
        ASSERT_TRUE(passes.create(device, library, error)) << error;
        queue = device->newCommandQueue();
    }

    std::shared_ptr<gpu::Texture> texture(gpu::PixelFormat format, int w, int h,
                                          const std::vector<float>& rgba) {
        auto descriptor = gpu::TextureDescriptor::texture2D(format, w, h);
        descriptor.usage = gpu::usageShaderRead | gpu::usageShaderWrite;
        auto made = device->newTexture(descriptor);
        const int channels = format == gpu::PixelFormat::r32Float ? 1 : 4;
        std::vector<std::uint16_t> halves;
        const void* bytes = rgba.data();
        std::size_t row = std::size_t(w) * std::size_t(channels) * 4;
        if (format == gpu::PixelFormat::rgba16Float) {
            for (float v : rgba)
                halves.push_back(gpu::floatToHalf(v));
            bytes = halves.data();
            row /= 2;
        }
        EXPECT_TRUE(made->replaceRegion(gpu::Region{0, 0, 0, w, h, 1}, 0, bytes, row));
        return made;
    }

    // A frame of grey levels by pixel; RGBA16Float as the staged frame is.
    std::shared_ptr<gpu::Texture> greyFrame(const std::function<float(int, int)>& level) {
        std::vector<float> rgba;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const float v = level(x, y);
                rgba.insert(rgba.end(), {v, v, v, 1.0f});
            }
        return texture(gpu::PixelFormat::rgba16Float, W, H, rgba);
    }

    std::shared_ptr<gpu::Texture> disparityMap(int w, int h, const std::function<float(int, int)>& value) {
        std::vector<float> values;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                values.push_back(value(x, y));
        return texture(gpu::PixelFormat::r32Float, w, h, values);
    }

    // Red channel of the output, row by row.
    std::vector<float> run(const std::shared_ptr<gpu::Texture>& frame,
                           const std::shared_ptr<gpu::Texture>& disparity,
                           const std::shared_ptr<gpu::Texture>& mask, const qls::DofUniforms& u) {
        auto buffer = queue->commandBuffer();
        auto output = passes.encode(buffer->computeCommandEncoder(), frame, disparity, mask, u);
        EXPECT_TRUE(output);
        if (!output) return {};
        buffer->computeCommandEncoder().endEncoding();
        buffer->commit();
        buffer->waitUntilCompleted();
        EXPECT_EQ(buffer->status(), gpu::CommandBufferStatus::completed) << buffer->error();
        std::vector<float> red;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                red.push_back(tavrilo::gpu::cpu::cpuTexture(output)->read(x, y).x);
        return red;
    }

    // Far 0, near 1, the focus at 1: disparity 0 gets the whole maxRadius × aperture as its CoC.
    static qls::DofUniforms uniforms(float maxRadius) {
        qls::DofUniforms u = qlet::pipeline::makeDofUniforms({0.0f, 1.0f, 1.0f}, 100, 1920);
        u.maxRadius = maxRadius;
        return u;
    }

    std::shared_ptr<gpu::Device> device;
    std::shared_ptr<gpu::CommandQueue> queue;
    qlet::gpu::DofPasses passes;
};

// The share of a disc of radius 1 beyond a chord at distance t from its centre.
double beyondChord(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return (std::acos(t) - t * std::sqrt(1.0 - t * t)) / 3.14159265358979;
}

TEST_F(DepthOfField, AStepBlursLikeADisc) {
    // Black left of column 64, 0.5 right of it; a CoC of 8 pixels everywhere. At a distance d from the
    // edge a disc of radius 8 has the share beyond_chord(d / 8) on the other side.
    auto frame = greyFrame([](int x, int) { return x < 64 ? 0.0f : 0.5f; });
    auto disparity = disparityMap(32, 16, [](int, int) { return 0.0f; });
    const std::vector<float> out = run(frame, disparity, nullptr, uniforms(8.0f));
    ASSERT_EQ(out.size(), std::size_t(W * H));
    const int y = H / 2;
    for (int k : {0, 2, 4, 6}) {
        const double d = k + 0.5;
        const double share = beyondChord(d / 8.0);
        EXPECT_NEAR(out[std::size_t(y * W + 64 + k)], 0.5 * (1.0 - share), 0.03) << "right " << k;
        EXPECT_NEAR(out[std::size_t(y * W + 63 - k)], 0.5 * share, 0.03) << "left " << k;
    }
    // Far from the edge the levels stay; the row never falls towards the bright side.
    EXPECT_NEAR(out[std::size_t(y * W + 20)], 0.0f, 1e-3);
    EXPECT_NEAR(out[std::size_t(y * W + 110)], 0.5f, 1e-3);
    for (int x = 1; x < W; ++x)
        EXPECT_GE(out[std::size_t(y * W + x)], out[std::size_t(y * W + x - 1)] - 2e-3f) << x;
}

TEST_F(DepthOfField, AnImpulseSpreadsOverItsDisc) {
    // One pixel of 0.5 in black: its light spreads over a disc of radius 8 and is kept.
    auto frame = greyFrame([](int x, int y) { return x == 64 && y == 32 ? 0.5f : 0.0f; });
    auto disparity = disparityMap(32, 16, [](int, int) { return 0.0f; });
    const std::vector<float> out = run(frame, disparity, nullptr, uniforms(8.0f));
    ASSERT_EQ(out.size(), std::size_t(W * H));
    double sum = 0;
    double outside = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double v = out[std::size_t(y * W + x)];
            sum += v;
            // The disc, widened by what the half-size passes and the coarser source level add.
            if (std::hypot(x + 0.5 - 64.5, y + 0.5 - 32.5) > 8.0 + 5.0) outside += v;
        }
    EXPECT_NEAR(sum, 0.5, 0.5 * 0.15);
    EXPECT_LT(outside, 1e-4);
    // The disc's middle holds the light spread evenly: 0.5 / (π 8²) ≈ 0.0025, not the impulse.
    EXPECT_NEAR(out[std::size_t(32 * W + 64)], 0.5 / (3.14159265 * 64.0), 0.0015);
    EXPECT_GT(out[std::size_t(32 * W + 69)], 0.0005f); // 5 pixels out, still inside
}

TEST_F(DepthOfField, InFocusPixelsAreLeftExactlyAsTheyWere) {
    std::mt19937 random(7);
    // Below the highlight boost (luminance 0.8), so the blur keeps the mean.
    std::uniform_real_distribution<float> level(0.0f, 0.8f);
    std::vector<float> values;
    for (int i = 0; i < W * H; ++i)
        values.push_back(level(random));
    auto frame = greyFrame([&](int x, int y) { return values[std::size_t(y * W + x)]; });
    // Left half at the focus (disparity 1), right half far behind.
    auto disparity = disparityMap(32, 16, [](int x, int) { return x < 16 ? 1.0f : 0.0f; });
    const std::vector<float> out = run(frame, disparity, nullptr, uniforms(12.0f));
    ASSERT_EQ(out.size(), std::size_t(W * H));
    double sharpError = 0, background = 0, backgroundBefore = 0;
    int backgroundCount = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float before = gpu::halfToFloat(gpu::floatToHalf(values[std::size_t(y * W + x)]));
            const float after = out[std::size_t(y * W + x)];
            if (x < 48) sharpError = std::max(sharpError, double(std::abs(after - before)));
            if (x >= 96) {
                // Spread of the noise: the background's deviation from the mean 0.4.
                background += (after - 0.4) * (after - 0.4);
                backgroundBefore += (before - 0.4) * (before - 0.4);
                ++backgroundCount;
            }
        }
    EXPECT_EQ(sharpError, 0.0);
    // Uniform noise on 0..0.8 has a deviation of 0.8 / √12 = 0.231; a disc of 12 pixels averages
    // some 450 of them, leaving about a twentieth.
    EXPECT_NEAR(std::sqrt(backgroundBefore / backgroundCount), 0.231, 0.01);
    EXPECT_LT(std::sqrt(background / backgroundCount), 0.03);
}

TEST_F(DepthOfField, ThePersonAtTheFocusStaysSharp) {
    // Everything at one depth, away from the focus: outside the mask it blurs, inside it keeps a CoC
    // of at most the person radius, below half a pixel here, so it is left as it was.
    auto frame = greyFrame([](int x, int y) { return (x / 2 + y / 2) % 2 == 0 ? 0.2f : 0.6f; });
    auto disparity = disparityMap(32, 16, [](int, int) { return 0.9f; }); // focus 1: 0.1 behind it
    std::vector<float> maskValues;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            maskValues.push_back(x < 16 ? 1.0f : 0.0f);
    auto mask = texture(gpu::PixelFormat::r32Float, 32, 16, maskValues);
    qls::DofUniforms u = uniforms(24.0f);
    u.personRadius = 0.4f;
    const std::vector<float> out = run(frame, disparity, mask, u);
    ASSERT_EQ(out.size(), std::size_t(W * H));
    for (int x : {10, 30, 50}) {
        const float level = (x / 2 + 10) % 2 == 0 ? 0.2f : 0.6f;
        EXPECT_EQ(out[std::size_t(20 * W + x)], gpu::halfToFloat(gpu::floatToHalf(level))) << x;
    }
    // Outside: CoC 24 × (0.1 − 0.03) / 0.97 = 1.73 pixels, the checks of 2 pixels mix towards 0.4.
    double spread = 0;
    for (int x = 90; x < 120; ++x)
        spread = std::max(spread, double(std::abs(out[std::size_t(20 * W + x)] - 0.4f)));
    EXPECT_LT(spread, 0.15);
}

} // namespace

namespace {

// The full-size CoC and the disc gather run in lanes where the CPU has them (the gather a pixel per
// lane); they must give the bits of the pixel-by-pixel reference on every instruction set. The
// frame's odd size leaves runs that do not fill the lanes; the CoC grows across it (every source
// level and the mixes between them), a person mask limits part of it, and highlights above 1 get
// boosted.
TEST_F(DepthOfField, EveryInstructionSetBlursWithTheReferencesBits) {
    constexpr int w = 150, h = 70;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> level(0.0f, 1.6f);
    std::vector<float> rgba;
    for (int i = 0; i < w * h; ++i)
        rgba.insert(rgba.end(), {level(random), level(random), level(random), 1.0f});
    auto frame = texture(gpu::PixelFormat::rgba16Float, w, h, rgba);
    auto disparity =
        disparityMap(40, 20, [](int x, int y) { return 1.0f - float(x) / 39.0f + 0.02f * float(y % 3); });
    std::vector<float> maskValues;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            maskValues.push_back(x > 4 && x < 12 && y > 5 ? 1.0f : 0.0f);
    auto mask = texture(gpu::PixelFormat::r32Float, 40, 20, maskValues);
    const qls::DofUniforms u = uniforms(30.0f);
    auto blur = [&] {
        auto buffer = queue->commandBuffer();
        auto output = passes.encode(buffer->computeCommandEncoder(), frame, disparity, mask, u);
        buffer->computeCommandEncoder().endEncoding();
        buffer->commit();
        buffer->waitUntilCompleted();
        std::vector<std::uint16_t> codes(std::size_t(w * h * 4));
        EXPECT_TRUE(output &&
                    output->getBytes(codes.data(), std::size_t(w) * 8, gpu::Region{0, 0, 0, w, h, 1}, 0));
        return codes;
    };
    const auto targets = qlet::kernels::laneTargets();
    qlet::kernels::useLaneTargets(targets.back().bits);
    const std::vector<std::uint16_t> reference = blur();
    // Blurred somewhere and sharp somewhere, so the comparison covers both.
    int changed = 0;
    for (int i = 0; i < w * h; ++i)
        changed += reference[std::size_t(4 * i)] != gpu::floatToHalf(rgba[std::size_t(4 * i)]);
    EXPECT_GT(changed, w * h / 2);
    EXPECT_LT(changed, w * h);
    for (std::size_t t = 0; t + 1 < targets.size(); ++t) {
        SCOPED_TRACE(targets[t].name);
        qlet::kernels::useLaneTargets(targets[t].bits);
        EXPECT_EQ(blur(), reference);
    }
    qlet::kernels::useLaneTargets(0);
}

} // namespace
