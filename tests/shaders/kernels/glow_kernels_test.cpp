// The kernels of the glow passes, the side fields and noise reduction on the compute device: the
// blur's response to an impulse and a step, the glow prefilter's blocks, the noise-reduction kernels
// against their rules, and the lane kernels against the reference.
#include "shaders/kernels/frame_kernels.h"
#include "shaders/kernels/glow_kernels.h"

#include "benchmarks/looks/looks.h"
#include "core/pipeline/glow.h"
#include "core/pipeline/noise_estimate.h"
#include "platform/gpu/buffer.h"
#include "platform/gpu/device.h"
#include "qls_color.h"
#include "qls_denoise.h"
#include "qls_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace gpu = tavrilo::gpu;
namespace bench = tavrilo::bench;
using qls::float4;

class GlowKernels : public ::testing::Test {
protected:
    void SetUp() override {
        device = gpu::cpu::Device::create({4, nullptr});
        queue = device->newCommandQueue();
        gpu::Error error;
        library = device->newCpuLibrary(qlet::kernels::kernelTable(), &error);
        ASSERT_TRUE(library) << error.description;
    }

    std::shared_ptr<gpu::Texture> texture(gpu::PixelFormat format, int w, int h) {
        auto descriptor = gpu::TextureDescriptor::texture2D(format, w, h);
        descriptor.usage = gpu::usageShaderRead | gpu::usageShaderWrite;
        return device->newCpuTexture(descriptor);
    }

    // A working texture (RGBA32Float) filled with value(x, y) in RGB, alpha 1.
    std::shared_ptr<gpu::Texture> image(int w, int h, const std::function<float(int, int)>& value) {
        auto t = texture(gpu::PixelFormat::rgba32Float, w, h);
        std::vector<float> texels(std::size_t(w * h * 4));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c)
                    texels[std::size_t((y * w + x) * 4 + c)] = c == 3 ? 1.0f : value(x, y);
        EXPECT_TRUE(t->replaceRegion(gpu::Region{0, 0, 0, w, h, 1}, 0, texels.data(), std::size_t(w) * 16));
        return t;
    }

    void run(const std::function<void(gpu::ComputeCommandEncoder&)>& encode) {
        auto commands = queue->commandBuffer();
        encode(commands->computeCommandEncoder());
        commands->computeCommandEncoder().endEncoding();
        commands->commit();
        commands->waitUntilCompleted();
        ASSERT_EQ(commands->status(), gpu::CommandBufferStatus::completed) << commands->error();
    }

    std::shared_ptr<gpu::ComputePipelineState> pipeline(const char* name) {
        auto function = library->newFunction(name);
        EXPECT_TRUE(function) << name;
        gpu::Error error;
        return function ? device->newComputePipelineState(*function, &error) : nullptr;
    }

    // One direction of the blur at a sigma, as the glow passes encode it.
    void blur(gpu::ComputeCommandEncoder& e, const std::shared_ptr<gpu::Texture>& source,
              const std::shared_ptr<gpu::Texture>& target, bool horizontal, std::nullptr_t, float sigma) {
        const qlet::pipeline::BlurWeights weights = qlet::pipeline::gaussianWeights(sigma);
        const qlet::kernels::BlurParams params{weights.radius, horizontal ? 1 : 0, 0};
        e.setComputePipelineState(pipeline("glowBlur"));
        e.setTexture(source, 0);
        e.setTexture(target, 1);
        e.setBytes(weights.weights.data(), sizeof(float) * std::size_t(weights.radius + 1), 0);
        e.setBytes(&params, sizeof params, 1);
        e.dispatchThreads(gpu::Size3{std::uint32_t(source->width()), std::uint32_t(source->height()), 1},
                          gpu::Size3{16, 16, 1});
    }

    std::shared_ptr<tavrilo::gpu::cpu::Device> device;
    std::shared_ptr<gpu::CommandQueue> queue;
    std::shared_ptr<tavrilo::gpu::cpu::Library> library;
};

// Expected values: products of the normalised Gaussian weights of sigma 2 (radius 6), computed in
// double by a script outside the code: 0.1996756, 0.1762131, 0.1211094, 0.0648252, 0.0270232,
// 0.0087731, 0.0022182.
TEST_F(GlowKernels, TheSeparableBlurOfAnImpulseIsTheProductOfTheWeights) {
    auto impulse = image(41, 41, [](int x, int y) { return x == 20 && y == 20 ? 1.0f : 0.0f; });
    auto scratch = image(41, 41, [](int, int) { return 0.0f; });
    auto out = image(41, 41, [](int, int) { return 0.0f; });
    run([&](gpu::ComputeCommandEncoder& e) {
        blur(e, impulse, scratch, true, nullptr, 2.0f);
        blur(e, scratch, out, false, nullptr, 2.0f);
    });
    struct Tap {
        int dx, dy;
        float value;
    };
    for (const Tap& t :
         {Tap{0, 0, 0.03987036f}, Tap{1, 0, 0.03518547f}, Tap{-2, 1, 0.02134106f}, Tap{3, -3, 0.00420230f},
          Tap{0, 6, 0.00044292f}, Tap{6, 6, 0.00000492f}, Tap{7, 0, 0.0f}}) {
        const float4 v = tavrilo::gpu::cpu::cpuTexture(out)->read(20 + t.dx, 20 + t.dy);
        EXPECT_NEAR(v.x, t.value, 2e-7f) << t.dx << "," << t.dy;
        EXPECT_NEAR(v.z, t.value, 2e-7f);
        EXPECT_FLOAT_EQ(v.w, 1.0f);
    }
}

// A step from 0 to 1 at x = 16 of a row 32 wide, blurred along x at sigma 2: each value is the sum
// of the weights whose taps land on the bright side; the edges repeat the border texel.
TEST_F(GlowKernels, TheBlurOfAStepIsTheCumulativeWeight) {
    auto step = image(32, 3, [](int x, int) { return x >= 16 ? 1.0f : 0.0f; });
    auto out = image(32, 3, [](int, int) { return 0.0f; });
    run([&](gpu::ComputeCommandEncoder& e) { blur(e, step, out, true, nullptr, 2.0f); });
    const std::pair<int, float> expected[] = {{0, 0.0f},         {12, 0.03801449f}, {13, 0.10283967f},
                                              {14, 0.22394906f}, {15, 0.40016219f}, {16, 0.59983781f},
                                              {17, 0.77605094f}, {18, 0.89716033f}, {31, 1.0f}};
    for (const auto& [x, value] : expected)
        for (int y = 0; y < 3; ++y)
            EXPECT_NEAR(tavrilo::gpu::cpu::cpuTexture(out)->read(x, y).y, value, 3e-7f) << x;
    // Along y nothing changes in a picture that is constant along y.
    auto down = image(32, 3, [](int, int) { return 0.0f; });
    run([&](gpu::ComputeCommandEncoder& e) { blur(e, step, down, false, nullptr, 2.0f); });
    EXPECT_FLOAT_EQ(tavrilo::gpu::cpu::cpuTexture(down)->read(15, 1).x, 0.0f);
    EXPECT_FLOAT_EQ(tavrilo::gpu::cpu::cpuTexture(down)->read(16, 1).x, 1.0f);
}

// Every texel of either direction gets the reference's sums in the reference's order, bit for bit:
// the centre tap, then each pair of taps from the nearest out, every position clamped into the
// texture. Over a float and a half-float texture (read in place, or through scratch rows), with
// rows that end in a part vector and segments that start at an edge.
TEST_F(GlowKernels, TheBlurGivesEveryTexelTheReferenceSumsInOrder) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-1.0f, 4.0f);
    for (gpu::PixelFormat format : {gpu::PixelFormat::rgba32Float, gpu::PixelFormat::rgba16Float}) {
        for (bool horizontal : {true, false}) {
            SCOPED_TRACE(std::string(gpu::pixelFormatName(format)) + (horizontal ? " along x" : " along y"));
            constexpr int w = 301, h = 29;
            auto source = texture(format, w, h);
            auto out = texture(format, w, h);
            auto expected = texture(format, w, h);
            auto in = tavrilo::gpu::cpu::cpuTexture(source);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    in->write(float4(value(random), value(random), value(random), value(random)), x, y);
            const float sigma = 3.7f;
            run([&](gpu::ComputeCommandEncoder& e) { blur(e, source, out, horizontal, nullptr, sigma); });
            const qlet::pipeline::BlurWeights weights = qlet::pipeline::gaussianWeights(sigma);
            auto want = tavrilo::gpu::cpu::cpuTexture(expected);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    auto at = [&](int k) { return horizontal ? in->read(x + k, y) : in->read(x, y + k); };
                    float4 sum = at(0);
                    for (int c = 0; c < 3; ++c)
                        sum[c] = sum[c] * weights.weights[0];
                    for (int k = 1; k <= weights.radius; ++k)
                        for (int c = 0; c < 3; ++c)
                            sum[c] =
                                qls::blurTap(sum[c], at(-k)[c], at(k)[c], weights.weights[std::size_t(k)]);
                    sum.w = 1.0f;
                    want->write(sum, x, y);
                }
            }
            auto got = tavrilo::gpu::cpu::cpuTexture(out);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    for (int c = 0; c < 4; ++c)
                        ASSERT_EQ(std::bit_cast<std::uint32_t>(got->read(x, y)[c]),
                                  std::bit_cast<std::uint32_t>(want->read(x, y)[c]))
                            << x << "," << y << " channel " << c;
        }
    }
}

// The staged prefilter averages glowSource over each 4x4 block. A texel of (2, 2, 2) glows whole
// (luminance above 1), one of 0.2 not at all (below 0.5), so a block's value is 2 x (bright texels) /
// 16. The frame is 9 wide: the third block repeats the last column four times.
TEST_F(GlowKernels, TheGlowPrefilterAveragesBlocksAndRepeatsTheLastColumn) {
    auto staged = image(9, 4, [](int x, int y) { return (x == 0 && y < 2) || x == 8 ? 2.0f : 0.2f; });
    auto source = image(3, 1, [](int, int) { return -1.0f; });
    gpu::Error error;
    auto pipeline = device->newComputePipelineState(*library, "glowPrefilterStaged", &error);
    run([&](gpu::ComputeCommandEncoder& e) {
        e.setComputePipelineState(pipeline);
        e.setTexture(staged, 0);
        e.setTexture(source, 1);
        e.dispatchThreads(gpu::Size3{3, 1, 1}, gpu::Size3{16, 16, 1});
    });
    EXPECT_FLOAT_EQ(tavrilo::gpu::cpu::cpuTexture(source)->read(0, 0).x, 0.25f); // two of sixteen
    EXPECT_FLOAT_EQ(tavrilo::gpu::cpu::cpuTexture(source)->read(1, 0).y, 0.0f);
    EXPECT_FLOAT_EQ(tavrilo::gpu::cpu::cpuTexture(source)->read(2, 0).z, 2.0f); // all sixteen from column 8
}

// ---- noise reduction's kernels against the rules written out pixel by pixel ----

// The temporal filter of one plane as the rules state it, straight from the texels (clamped reads),
// with its statistics counted the same way: what the kernels' row sums and lanes must reproduce.
struct PlaneModel {
    int w, h, channels;
    std::vector<float> now, before; // channels per texel
    float at(const std::vector<float>& v, int x, int y, int c) const {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return v[std::size_t((y * w + x) * channels + c)];
    }
};
float smoothstep(float e0, float e1, float v) {
    const float t = std::clamp((v - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
float motionOf(float meanDifference, float meanAbs, float sigma) {
    return std::max(smoothstep(0.6f, 1.2f, std::abs(meanDifference) / sigma),
                    smoothstep(1.35f, 1.8f, meanAbs / (0.8f * sigma)));
}

TEST_F(GlowKernels, NoiseReductionKernelsFollowTheirRules) {
    const int w = 37, h = 23, cw = 19, ch = 12;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> level(0.1f, 0.9f);
    std::normal_distribution<float> noise(0.0f, 0.01f);
    PlaneModel luma{w, h, 1, {}, {}}, chroma{cw, ch, 2, {}, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Flat noise on the left, a brightness shift on the right.
            const float base = 0.3f + 0.4f * float(y) / float(h);
            luma.now.push_back(base + (x > 24 ? 0.08f : 0.0f) + noise(random));
            luma.before.push_back(base + noise(random));
        }
    for (int i = 0; i < cw * ch * 2; ++i) {
        const float now = (level(random) * 40.0f + 110.0f) / 255.0f;
        chroma.now.push_back(now);
        chroma.before.push_back(now + noise(random));
    }
    auto plane = [&](gpu::PixelFormat format, int pw, int ph, const void* bytes, std::size_t row) {
        auto t = device->newTexture(gpu::TextureDescriptor::texture2D(format, pw, ph));
        t->replaceRegion(gpu::Region{0, 0, 0, pw, ph, 1}, 0, bytes, row);
        return t;
    };
    // Float planes: 8-bit codes put the spatial measure exactly on bucket borders, where the order of
    // additions decides the bucket.
    auto lumaNow = plane(gpu::PixelFormat::r32Float, w, h, luma.now.data(), std::size_t(w) * 4);
    auto lumaBefore = plane(gpu::PixelFormat::r32Float, w, h, luma.before.data(), std::size_t(w) * 4);
    auto chromaNow = plane(gpu::PixelFormat::rg32Float, cw, ch, chroma.now.data(), std::size_t(cw) * 8);
    auto chromaBefore = plane(gpu::PixelFormat::rg32Float, cw, ch, chroma.before.data(), std::size_t(cw) * 8);
    auto lumaOut = texture(gpu::PixelFormat::r32Float, w, h);
    auto chromaOut = texture(gpu::PixelFormat::rg32Float, cw, ch);
    qls::DenoiseUniforms u{};
    u.keepMax = 0.51f;
    u.bilateralMix = 0.6f;
    for (int b = 0; b < 8; ++b) {
        u.sigmaLuma[b] = 0.01f + 0.002f * float(b);
        u.sigmaChroma[b] = 0.008f + 0.001f * float(b);
    }
    auto stats = device->newBuffer(sizeof(std::uint32_t) * qls::kDenoiseStatsSize);
    auto pipeline = [&](const char* name) {
        gpu::Error error;
        return device->newComputePipelineState(*library->newFunction(name), &error);
    };
    run([&](gpu::ComputeCommandEncoder& e) {
        e.setComputePipelineState(pipeline("denoiseLuma"));
        e.setTexture(lumaNow, 0);
        e.setTexture(lumaBefore, 1);
        e.setTexture(lumaOut, 2);
        e.setBytes(&u, sizeof u, 0);
        e.setBuffer(stats, 0, 1);
        e.dispatchThreads(gpu::Size3{std::uint32_t(w), std::uint32_t(h), 1}, gpu::Size3{16, 16, 1});
        e.setComputePipelineState(pipeline("denoiseChroma"));
        e.setTexture(chromaNow, 0);
        e.setTexture(chromaBefore, 1);
        e.setTexture(chromaOut, 2);
        e.setTexture(lumaNow, 3);
        e.setTexture(lumaBefore, 4);
        e.dispatchThreads(gpu::Size3{std::uint32_t(cw), std::uint32_t(ch), 1}, gpu::Size3{16, 16, 1});
    });

    std::vector<std::uint32_t> expected(qls::kDenoiseStatsSize, 0);
    auto count = [&](int histogram, int bin, int bucket) {
        ++expected[std::size_t((histogram * 8 + bin) * 64 + bucket)];
    };
    auto bucket = [](float d, float scale) { return int(std::clamp(d * scale, 0.0f, 63.0f)); };
    auto bin = [](float v) { return int(std::clamp(v * 8.0f, 0.0f, 7.0f)); };
    int moving = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float sum = 0.0f, sumAbs = 0.0f, around = 0.0f;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const float d =
                        luma.at(luma.now, x + dx, y + dy, 0) - luma.at(luma.before, x + dx, y + dy, 0);
                    sum += d;
                    sumAbs += std::abs(d);
                    if (std::abs(dx) <= 1 && std::abs(dy) <= 1 && (dx != 0 || dy != 0))
                        around += luma.at(luma.now, x + dx, y + dy, 0);
                }
            const float now = luma.at(luma.now, x, y, 0), before = luma.at(luma.before, x, y, 0);
            const int b = bin(before);
            const float motion = motionOf(sum / 25.0f, sumAbs / 25.0f, u.sigmaLuma[b]);
            moving += motion > 0.99f ? 1 : 0;
            const float out = now + (before - now) * (0.51f * (1.0f - motion));
            ASSERT_NEAR(tavrilo::gpu::cpu::cpuTexture(lumaOut)->read(x, y).x, out, 2e-6f) << x << "," << y;
            count(0, b, bucket(sumAbs / 25.0f, 1020.0f));
            count(2, b, bucket(std::abs(now - around / 8.0f), 4080.0f));
        }
    // Both kinds of pixel are there: those that keep half the past, and the shifted ones that do not.
    EXPECT_GT(moving, 50);
    EXPECT_LT(moving, w * h - 200);
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            float sumR = 0.0f, sumG = 0.0f, sumAbs = 0.0f, aroundR = 0.0f, aroundG = 0.0f;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const float dr = chroma.at(chroma.now, x + dx, y + dy, 0) -
                                     chroma.at(chroma.before, x + dx, y + dy, 0);
                    const float dg = chroma.at(chroma.now, x + dx, y + dy, 1) -
                                     chroma.at(chroma.before, x + dx, y + dy, 1);
                    sumR += dr;
                    sumG += dg;
                    sumAbs += 0.5f * (std::abs(dr) + std::abs(dg));
                    if (std::abs(dx) <= 1 && std::abs(dy) <= 1 && (dx != 0 || dy != 0)) {
                        aroundR += chroma.at(chroma.now, x + dx, y + dy, 0);
                        aroundG += chroma.at(chroma.now, x + dx, y + dy, 1);
                    }
                }
            float lumaSum = 0.0f, lumaSumAbs = 0.0f, block = 0.0f;
            for (int dy = -1; dy <= 2; ++dy)
                for (int dx = -1; dx <= 2; ++dx) {
                    const float b = luma.at(luma.before, 2 * x + dx, 2 * y + dy, 0);
                    const float d = luma.at(luma.now, 2 * x + dx, 2 * y + dy, 0) - b;
                    lumaSum += d;
                    lumaSumAbs += std::abs(d);
                    if ((dx == 0 || dx == 1) && (dy == 0 || dy == 1)) block += b;
                }
            const int b = bin(block / 4.0f);
            const float motion = std::max(motionOf(std::max(std::abs(sumR / 25.0f), std::abs(sumG / 25.0f)),
                                                   sumAbs / 25.0f, u.sigmaChroma[b]),
                                          motionOf(lumaSum / 16.0f, lumaSumAbs / 16.0f, u.sigmaLuma[b]));
            const float keep = 0.51f * (1.0f - motion);
            for (int c = 0; c < 2; ++c) {
                const float now = chroma.at(chroma.now, x, y, c);
                ASSERT_NEAR(tavrilo::gpu::cpu::cpuTexture(chromaOut)->read(x, y)[c],
                            now + (chroma.at(chroma.before, x, y, c) - now) * keep, 2e-6f)
                    << x << "," << y;
            }
            count(1, b, bucket(sumAbs / 25.0f, 1020.0f));
            const float spread = 0.5f * (std::abs(chroma.at(chroma.now, x, y, 0) - aroundR / 8.0f) +
                                         std::abs(chroma.at(chroma.now, x, y, 1) - aroundG / 8.0f));
            count(3, b, bucket(spread, 4080.0f));
        }
    const auto* counted = static_cast<const std::uint32_t*>(stats->contents());
    int differing = 0;
    for (int i = 0; i < qls::kDenoiseStatsSize; ++i)
        differing += counted[i] != expected[std::size_t(i)] ? 1 : 0;
    // A value within rounding of a bucket's border may fall either side.
    EXPECT_LE(differing, 2);
    std::uint32_t total = 0;
    for (int i = 0; i < qls::kDenoiseStatsSize; ++i)
        total += counted[i];
    EXPECT_EQ(total, std::uint32_t(2 * (w * h + cw * ch)));
}

// ---- lanes against the reference ----

// Each instruction set the machine has gives the reference's values, up to the lane maths' few ulp.
class LanesAgainstReference : public GlowKernels {
protected:
    void TearDown() override { qlet::kernels::useLaneTargets(0); }

    std::shared_ptr<gpu::Texture> randomPlane(gpu::PixelFormat format, int w, int h, int bytesPerTexel,
                                              unsigned seed, int low = 16, int high = 240) {
        auto t = device->newTexture(gpu::TextureDescriptor::texture2D(format, w, h));
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> code(low, high);
        std::vector<std::uint8_t> bytes(std::size_t(w * h * bytesPerTexel));
        for (auto& b : bytes)
            b = std::uint8_t(code(random));
        t->replaceRegion(gpu::Region{0, 0, 0, w, h, 1}, 0, bytes.data(), std::size_t(w * bytesPerTexel));
        return t;
    }
    std::vector<float> texels(const gpu::cpu::Texture& t) {
        std::vector<float> v;
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x)
                for (int c = 0; c < 4; ++c)
                    v.push_back(t.read(x, y)[c]);
        return v;
    }
    // The kernel's result on every target and on the reference.
    void compare(const char* kernel, const std::function<void(gpu::ComputeCommandEncoder&)>& bind,
                 const std::shared_ptr<gpu::Texture>& target, gpu::Size3 grid, float tolerance) {
        auto function = library->newFunction(kernel);
        ASSERT_TRUE(function) << kernel;
        gpu::Error error;
        auto pipeline = device->newComputePipelineState(*function, &error);
        auto once = [&] {
            run([&](gpu::ComputeCommandEncoder& e) {
                e.setComputePipelineState(pipeline);
                bind(e);
                e.dispatchThreads(grid, qlet::kernels::kFrameThreadgroup);
            });
            return texels(*tavrilo::gpu::cpu::cpuTexture(target));
        };
        const auto targets = qlet::kernels::laneTargets();
        qlet::kernels::useLaneTargets(targets.back().bits);
        const std::vector<float> reference = once();
        for (std::size_t i = 0; i + 1 < targets.size(); ++i) {
            qlet::kernels::useLaneTargets(targets[i].bits);
            const std::vector<float> lanes = once();
            ASSERT_EQ(lanes.size(), reference.size());
            int worst = -1;
            float most = 0.0f;
            for (std::size_t k = 0; k < lanes.size(); ++k) {
                const float d = std::abs(lanes[k] - reference[k]) / std::max(1.0f, std::abs(reference[k]));
                if (!(d <= most)) {
                    most = d;
                    worst = int(k);
                }
            }
            EXPECT_LE(most, tolerance) << kernel << " on " << targets[i].name << " at " << worst;
        }
    }
    // A camera prefilter of the heavy look into 18 x 10 blocks of a frame about 70 by 38.
    void compareCameraPrefilter(const char* kernel, const std::shared_ptr<gpu::Texture>& luma,
                                const std::shared_ptr<gpu::Texture>& chroma,
                                const std::shared_ptr<gpu::Texture>& person) {
        auto noLut =
            device->newTexture(gpu::TextureDescriptor::texture3D(gpu::PixelFormat::rgba16Float, 1, 1, 1));
        const qls::PipelineUniforms u = bench::heavyLookUniforms();
        qls::CameraFrameParams f{};
        f.ycbcrRange = qls::float4(16.0f / 255.0f, 255.0f / 219.0f, 128.0f / 255.0f, 255.0f / 224.0f);
        f.kr = 0.2126f;
        f.kb = 0.0722f;
        f.transfer = 1;
        auto target = texture(gpu::PixelFormat::rgba32Float, 18, 10);
        compare(
            kernel,
            [&](gpu::ComputeCommandEncoder& e) {
                e.setTexture(luma, 0);
                e.setTexture(chroma, 1);
                e.setTexture(target, 2);
                e.setTexture(person, 3);
                e.setTexture(noLut, 13);
                e.setBytes(&u, sizeof u, 0);
                e.setBytes(&f, sizeof f, 1);
            },
            target, gpu::Size3{18, 10, 1}, 2e-5f);
    }
};

TEST_F(LanesAgainstReference, CameraPrefiltersGiveTheReferencesValues) {
    // Frames 70, 72, 69 and 71 wide by 38: quarter size 18 x 10 for each, the last block column and
    // row repeat the frame's edge. Each kernel runs on the four in turn, so rows of the same columns
    // follow a frame of another width on the same threads.
    struct Frame {
        std::shared_ptr<gpu::Texture> luma, chroma;
    };
    std::vector<Frame> frames;
    for (int width : {70, 72, 69})
        frames.push_back(
            {randomPlane(gpu::PixelFormat::r8Unorm, width, 38, 1, unsigned(width)),
             randomPlane(gpu::PixelFormat::rg8Unorm, (width + 1) / 2, 19, 2, unsigned(width) + 1, 60, 200)});
    {
        // Luma rising along x through the light the glow and the bright area start at, so some
        // vectors of points are wholly dark, some wholly bright and some straddle the start.
        auto luma = randomPlane(gpu::PixelFormat::r8Unorm, 71, 38, 1, 11);
        std::vector<std::uint8_t> codes(71 * 38);
        for (int y = 0; y < 38; ++y)
            for (int x = 0; x < 71; ++x)
                codes[std::size_t(y * 71 + x)] = std::uint8_t(16 + (x * 219 + y * 3) / 74);
        luma->replaceRegion(gpu::Region{0, 0, 0, 71, 38, 1}, 0, codes.data(), 71);
        frames.push_back({luma, randomPlane(gpu::PixelFormat::rg8Unorm, 36, 19, 2, 12, 100, 156)});
    }
    auto person = randomPlane(gpu::PixelFormat::rgba8Unorm, 9, 5, 4, 3, 0, 255);
    // Also a person on the right only: the points on the left have no skin, whole vectors of them.
    auto right = randomPlane(gpu::PixelFormat::rgba8Unorm, 9, 5, 4, 5, 0, 255);
    {
        std::vector<std::uint8_t> empty(6 * 4 * 5, 0);
        right->replaceRegion(gpu::Region{0, 0, 0, 6, 5, 1}, 0, empty.data(), 24);
    }
    for (const char* kernel : {"glowPrefilterCamera", "protectionPrefilterCamera", "cleanPrefilterCamera",
                               "recoveryPrefilterCamera"}) {
        for (const Frame& frame : frames) {
            for (const auto& mask : {person, right}) {
                SCOPED_TRACE(frame.luma->width());
                compareCameraPrefilter(kernel, frame.luma, frame.chroma, mask);
            }
        }
    }
}

// The skin prefilters read the person mask a row at a time; its texels must be the ones the linear
// sampler would blend, at its weights, whatever the mask's size against the frame's: 1 x 1, odd
// sizes that divide nothing, wider and taller than the frame, and far wider (more texels under a
// row segment than a row buffer holds). The mask is zero in its upper rows (rows without a person
// are skipped) and random below, so a mask column or row one texel off changes the skin weights.
TEST_F(LanesAgainstReference, SkinPrefiltersReadThePersonMaskAsTheSamplerDoes) {
    auto mask = [&](int w, int h, unsigned seed) {
        auto t = device->newTexture(gpu::TextureDescriptor::texture2D(gpu::PixelFormat::rgba8Unorm, w, h));
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> code(-255, 255);
        std::vector<std::uint8_t> bytes(std::size_t(w * h * 4));
        for (int y = 0; y < h; ++y)
            for (int i = 0; i < w * 4; ++i)
                bytes[std::size_t(y * w * 4 + i)] = std::uint8_t(y >= h / 3 ? std::max(0, code(random)) : 0);
        t->replaceRegion(gpu::Region{0, 0, 0, w, h, 1}, 0, bytes.data(), std::size_t(w * 4));
        return t;
    };
    struct Case {
        int frameWidth, maskWidth, maskHeight;
    };
    // Masks of other widths follow each other over frames of the same width, so the lanes' columns
    // kept from the mask before are not taken for this one's.
    const Case cases[] = {{70, 1, 1},   {70, 13, 7}, {70, 101, 41}, {70, 3000, 5},
                          {69, 31, 17}, {69, 3, 50}, {69, 1, 23},   {72, 71, 3}};
    for (const char* kernel : {"protectionPrefilterCamera", "cleanPrefilterCamera"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << kernel << ": frame " << c.frameWidth << " x 38, mask "
                                              << c.maskWidth << " x " << c.maskHeight);
            auto luma = randomPlane(gpu::PixelFormat::r8Unorm, c.frameWidth, 38, 1, unsigned(c.maskWidth));
            auto chroma = randomPlane(gpu::PixelFormat::rg8Unorm, (c.frameWidth + 1) / 2, 19, 2,
                                      unsigned(c.maskHeight), 60, 200);
            auto person = mask(c.maskWidth, c.maskHeight, unsigned(c.maskWidth * 7 + c.maskHeight));
            compareCameraPrefilter(kernel, luma, chroma, person);
        }
    }
}

// The passes that make two fields from one decode of the camera's points give the very bits of the
// two passes they stand for, on the reference and on each instruction set: protection and clean, the
// glow source and the bright area. Over skin-coloured points and over luma rising through the glow's
// and the bright area's starts (vectors wholly dark, wholly bright and between), with a person
// everywhere and with none on the left (whole vectors of points without skin).
TEST_F(LanesAgainstReference, OneDecodeGivesBothFieldsBits) {
    auto noLut =
        device->newTexture(gpu::TextureDescriptor::texture3D(gpu::PixelFormat::rgba16Float, 1, 1, 1));
    // The heavy look two stops up, so the bright side of the rising luma is a bright area.
    qls::PipelineUniforms u = bench::heavyLookUniforms();
    u.exposureGain *= 4.0f;
    ASSERT_GT(u.skinInverseCov.w, 0.0f);
    ASSERT_GT(u.recoveryAmount, 0.0f);
    qls::CameraFrameParams f{};
    f.ycbcrRange = qls::float4(16.0f / 255.0f, 255.0f / 219.0f, 128.0f / 255.0f, 255.0f / 224.0f);
    f.kr = 0.2126f;
    f.kb = 0.0722f;
    f.transfer = 1;
    auto person = randomPlane(gpu::PixelFormat::rgba8Unorm, 9, 5, 4, 3, 0, 255);
    auto right = randomPlane(gpu::PixelFormat::rgba8Unorm, 9, 5, 4, 5, 0, 255);
    {
        std::vector<std::uint8_t> empty(6 * 4 * 5, 0);
        right->replaceRegion(gpu::Region{0, 0, 0, 6, 5, 1}, 0, empty.data(), 24);
    }
    // Skin-coloured chroma (Cb below and Cr above the middle), so the skin weights are not all 0; the
    // rising luma (up to 255) has chroma near the middle, so its right side is a bright area.
    auto skinChroma = randomPlane(gpu::PixelFormat::rg8Unorm, 35, 19, 2, 22);
    {
        std::vector<std::uint8_t> codes(35 * 19 * 2);
        std::mt19937 random(23);
        std::uniform_int_distribution<int> spread(0, 12);
        for (std::size_t i = 0; i < codes.size(); i += 2) {
            codes[i] = std::uint8_t(110 + spread(random));
            codes[i + 1] = std::uint8_t(145 + spread(random));
        }
        skinChroma->replaceRegion(gpu::Region{0, 0, 0, 35, 19, 1}, 0, codes.data(), 70);
    }
    // Along x, and down the frame: there whole vectors of points have one code, some between the
    // glow's start and the bright area's.
    auto ramp = [&](bool down) {
        auto t = texture(gpu::PixelFormat::r8Unorm, 70, 38);
        std::vector<std::uint8_t> codes(70 * 38);
        for (int y = 0; y < 38; ++y)
            for (int x = 0; x < 70; ++x)
                codes[std::size_t(y * 70 + x)] =
                    std::uint8_t(down ? 16 + y * 239 / 37 : 16 + (x * 236 + y * 3) / 70);
        t->replaceRegion(gpu::Region{0, 0, 0, 70, 38, 1}, 0, codes.data(), 70);
        return t;
    };
    auto grey = randomPlane(gpu::PixelFormat::rg8Unorm, 35, 19, 2, 24, 118, 138);
    struct Frame {
        std::shared_ptr<gpu::Texture> luma, chroma;
    };
    const Frame frames[] = {{randomPlane(gpu::PixelFormat::r8Unorm, 70, 38, 1, 21, 90, 200), skinChroma},
                            {ramp(false), grey},
                            {ramp(true), grey}};
    struct Case {
        const char* both;   // writes texture 2 and texture 4
        const char* first;  // writes texture 2 alone
        const char* second; // writes texture 2 alone; the pass writes it to 4
    };
    const Case cases[] = {{"skinPrefilterCamera", "cleanPrefilterCamera", "protectionPrefilterCamera"},
                          {"glowRecoveryPrefilterCamera", "glowPrefilterCamera", "recoveryPrefilterCamera"}};
    auto fields = [&](const char* kernel, const Frame& frame, const std::shared_ptr<gpu::Texture>& mask) {
        auto first = texture(gpu::PixelFormat::rgba32Float, 18, 10);
        auto second = texture(gpu::PixelFormat::rgba32Float, 18, 10);
        auto state = pipeline(kernel);
        run([&](gpu::ComputeCommandEncoder& e) {
            e.setComputePipelineState(state);
            e.setTexture(frame.luma, 0);
            e.setTexture(frame.chroma, 1);
            e.setTexture(first, 2);
            e.setTexture(mask, 3);
            e.setTexture(second, 4);
            e.setTexture(noLut, 13);
            e.setBytes(&u, sizeof u, 0);
            e.setBytes(&f, sizeof f, 1);
            e.dispatchThreads(gpu::Size3{18, 10, 1}, qlet::kernels::kFrameThreadgroup);
        });
        return std::pair{texels(*gpu::cpu::cpuTexture(first)), texels(*gpu::cpu::cpuTexture(second))};
    };
    const auto targets = qlet::kernels::laneTargets(); // before any is chosen: then it lists that one
    for (const Case& c : cases) {
        float most = 0.0f; // the second field's largest value: 0 would test nothing
        for (const auto& target : targets) {
            qlet::kernels::useLaneTargets(target.bits);
            for (const Frame& frame : frames) {
                for (const auto& mask : {person, right}) {
                    SCOPED_TRACE(::testing::Message() << c.both << " on " << target.name);
                    const auto [first, second] = fields(c.both, frame, mask);
                    EXPECT_EQ(first, fields(c.first, frame, mask).first);
                    EXPECT_EQ(second, fields(c.second, frame, mask).first);
                    for (std::size_t k = 0; k < second.size(); k += 4)
                        most = std::max(most, second[k]);
                }
            }
        }
        EXPECT_GT(most, 0.05f) << c.both;
    }
}

TEST_F(LanesAgainstReference, TheChromaBlurGivesTheReferencesValues) {
    auto chroma = randomPlane(gpu::PixelFormat::rg8Unorm, 37, 21, 2, 4, 100, 160);
    auto luma = randomPlane(gpu::PixelFormat::r8Unorm, 74, 42, 1, 5);
    auto target = texture(gpu::PixelFormat::rg32Float, 37, 21);
    qlet::pipeline::NoiseEstimate estimate;
    for (int b = 0; b < qls::kDenoiseBins; ++b)
        estimate.temporalChroma[std::size_t(b)] = 0.004f + 0.003f * float(b);
    const qls::DenoiseUniforms u = estimate.uniforms(60.0f, false);
    compare(
        "denoiseChromaBlur",
        [&](gpu::ComputeCommandEncoder& e) {
            e.setTexture(chroma, 0);
            e.setTexture(luma, 1);
            e.setTexture(target, 2);
            e.setBytes(&u, sizeof u, 0);
        },
        target, gpu::Size3{37, 21, 1}, 2e-6f);
}

TEST_F(LanesAgainstReference, LumaNoiseReductionGivesTheReferencesValues) {
    // 75 columns: whole vectors and a remainder on every instruction set; narrow code ranges put the
    // differences near the sigmas.
    auto now = randomPlane(gpu::PixelFormat::r8Unorm, 75, 23, 1, 10, 110, 150);
    auto before = randomPlane(gpu::PixelFormat::r8Unorm, 75, 23, 1, 11, 110, 150);
    auto target = texture(gpu::PixelFormat::r32Float, 75, 23);
    auto stats = device->newBuffer(sizeof(std::uint32_t) * qls::kDenoiseStatsSize);
    qls::DenoiseUniforms u{};
    u.keepMax = 0.51f;
    for (int b = 0; b < qls::kDenoiseBins; ++b)
        u.sigmaLuma[b] = 0.03f + 0.003f * float(b);
    compare(
        "denoiseLuma",
        [&](gpu::ComputeCommandEncoder& e) {
            e.setTexture(now, 0);
            e.setTexture(before, 1);
            e.setTexture(target, 2);
            e.setBytes(&u, sizeof u, 0);
            e.setBuffer(stats, 0, 1);
        },
        target, gpu::Size3{75, 23, 1}, 2e-6f);
}

TEST_F(LanesAgainstReference, ChromaNoiseReductionGivesTheReferencesValues) {
    // 37 columns: whole vectors and a remainder on every instruction set. Narrow code ranges put the
    // differences near the sigmas, so the pixels keep different shares of the past.
    auto chromaNow = randomPlane(gpu::PixelFormat::rg8Unorm, 37, 21, 2, 6, 120, 140);
    auto chromaBefore = randomPlane(gpu::PixelFormat::rg8Unorm, 37, 21, 2, 7, 120, 140);
    auto lumaNow = randomPlane(gpu::PixelFormat::r8Unorm, 74, 42, 1, 8, 110, 150);
    auto lumaBefore = randomPlane(gpu::PixelFormat::r8Unorm, 74, 42, 1, 9, 110, 150);
    auto target = texture(gpu::PixelFormat::rg32Float, 37, 21);
    auto stats = device->newBuffer(sizeof(std::uint32_t) * qls::kDenoiseStatsSize);
    qls::DenoiseUniforms u{};
    u.keepMax = 0.51f;
    for (int b = 0; b < qls::kDenoiseBins; ++b) {
        u.sigmaLuma[b] = 0.04f + 0.003f * float(b);
        u.sigmaChroma[b] = 0.018f + 0.002f * float(b);
    }
    compare(
        "denoiseChroma",
        [&](gpu::ComputeCommandEncoder& e) {
            e.setTexture(chromaNow, 0);
            e.setTexture(chromaBefore, 1);
            e.setTexture(target, 2);
            e.setTexture(lumaNow, 3);
            e.setTexture(lumaBefore, 4);
            e.setBytes(&u, sizeof u, 0);
            e.setBuffer(stats, 0, 1);
        },
        target, gpu::Size3{37, 21, 1}, 2e-6f);
}

// The detail prefilter of a camera frame: each working pixel the mean of the luma codes at offsets
// 1 and 3 of its 4 x 4 block, added in rows from zero, the last block column and row taking the
// frame's edge; frames whose width and height leave part blocks, segments as wide as the engine's
// and small square ones.
TEST_F(LanesAgainstReference, TheDetailPrefilterAveragesTheSideFieldPointsOfEachBlock) {
    for (auto [w, h] : {std::pair{70, 38}, std::pair{69, 37}, std::pair{1030, 9}}) {
        for (gpu::Size3 group : {qlet::kernels::kFrameThreadgroup, gpu::Size3{16, 16, 1}}) {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + ", groups " +
                         std::to_string(group.width));
            auto luma = randomPlane(gpu::PixelFormat::r8Unorm, w, h, 1, unsigned(w + h), 0, 255);
            const int ow = qlet::pipeline::glowSize(w);
            const int oh = qlet::pipeline::glowSize(h);
            auto out = texture(gpu::PixelFormat::rgba32Float, ow, oh);
            run([&](gpu::ComputeCommandEncoder& e) {
                e.setComputePipelineState(pipeline("detailPrefilterCamera"));
                e.setTexture(luma, 0);
                e.setTexture(out, 1);
                e.dispatchThreads(gpu::Size3{std::uint32_t(ow), std::uint32_t(oh), 1}, group);
            });
            const auto codes = tavrilo::gpu::cpu::cpuTexture(luma);
            const auto got = tavrilo::gpu::cpu::cpuTexture(out);
            for (int y = 0; y < oh; ++y) {
                for (int x = 0; x < ow; ++x) {
                    float sum = 0.0f;
                    for (int dy : {1, 3})
                        for (int dx : {1, 3})
                            sum += codes->read(std::min(4 * x + dx, w - 1), std::min(4 * y + dy, h - 1)).x;
                    const float4 v = got->read(x, y);
                    for (int c = 0; c < 3; ++c)
                        ASSERT_EQ(std::bit_cast<std::uint32_t>(v[c]),
                                  std::bit_cast<std::uint32_t>(sum / 4.0f))
                            << x << "," << y;
                    ASSERT_EQ(v.w, 1.0f);
                }
            }
        }
    }
}

} // namespace
