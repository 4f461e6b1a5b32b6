// The motion blur's kernels on the compute device: a bar blurred along made-up motion against
// values worked out by hand, and the lane kernel against the reference on every instruction set this
// machine runs (each forced in turn).
#include "shaders/kernels/motion_kernels.h"

#include "platform/gpu/device.h"
#include "qls_motion.h"
#include "shaders/kernels/frame_kernels.h"
#include "tests/shaders/kernels/lane_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using tavrilo::gpu::CommandBufferStatus;
using tavrilo::gpu::Device;
using tavrilo::gpu::PixelFormat;
using tavrilo::gpu::Region;
using tavrilo::gpu::Texture;
using tavrilo::gpu::TextureDescriptor;
namespace motion = qlet::kernels::motion;

constexpr int kScale = 4;

bool bitsEqual(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// A picture of one channel value per pixel (all four channels carry it) and a motion per flow texel.
struct Scene {
    int width = 0, height = 0;
    std::vector<float> value;          // width x height
    std::vector<std::uint16_t> halves; // the picture's half codes when given, in place of value's
    float alpha = -1.0f;               // every pixel's alpha when not negative (a graded frame's is 1)
    std::vector<float> rowAlpha;       // else each row's alpha when given, a NaN for the row's values
    std::vector<float>
        flow; // (x, y) twice per flow texel (blurred along, checked by), frame pixels per frame
    qls::MotionUniforms uniforms{0.5f, 12.0f, kScale, qls::kMotionBlurs};
    std::vector<std::uint32_t> counters; // none: no cut test
    PixelFormat output = PixelFormat::rgba32Float;

    int flowWidth() const { return (width + kScale - 1) / kScale; }
    int flowHeight() const { return (height + kScale - 1) / kScale; }
};

// A scene of a rectangle of 1 over [x0, x1) x [y0, y1) on 0, moving by (mx, my) pixels per frame.
Scene rectangle(int width, int height, int x0, int x1, int y0, int y1, float mx, float my) {
    Scene s;
    s.width = width;
    s.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            s.value.push_back(x >= x0 && x < x1 && y >= y0 && y < y1 ? 1.0f : 0.0f);
    for (int i = 0; i < s.flowWidth() * s.flowHeight(); ++i)
        s.flow.insert(s.flow.end(), {mx, my, mx, my});
    return s;
}

class MotionKernels : public tavrilo::test::LaneFixture {
protected:
    tavrilo::gpu::Size3 tileShape = qlet::kernels::kFrameThreadgroup;
    // The blocks' motions handed over in a table worked out from the flow beforehand, as the blur's
    // session does, rather than worked out by the kernel.
    bool blockTable = false;

    // The texture the blur wrote.
    std::shared_ptr<Texture> blurTexture(const Scene& s) {
        auto picture = texture(PixelFormat::rgba16Float, s.width, s.height);
        auto flow = texture(PixelFormat::rgba32Float, s.flowWidth(), s.flowHeight());
        auto out = texture(s.output, s.width, s.height);
        std::vector<std::uint16_t> rgba;
        for (std::size_t i = 0; i < s.value.size(); ++i) {
            const std::uint16_t h = s.halves.empty() ? tavrilo::gpu::floatToHalf(s.value[i]) : s.halves[i];
            const float rowAlpha = s.rowAlpha.empty() ? NAN : s.rowAlpha[i / std::size_t(s.width)];
            const std::uint16_t alpha = s.alpha >= 0.0f        ? tavrilo::gpu::floatToHalf(s.alpha)
                                        : std::isnan(rowAlpha) ? h
                                                               : tavrilo::gpu::floatToHalf(rowAlpha);
            rgba.insert(rgba.end(), {h, h, h, alpha});
        }
        EXPECT_TRUE(picture->replaceRegion(Region{0, 0, 0, s.width, s.height, 1}, 0, rgba.data(),
                                           std::size_t(s.width) * 8));
        EXPECT_TRUE(flow->replaceRegion(Region{0, 0, 0, s.flowWidth(), s.flowHeight(), 1}, 0, s.flow.data(),
                                        std::size_t(s.flowWidth()) * 16));
        std::shared_ptr<tavrilo::gpu::Buffer> counters;
        if (!s.counters.empty()) {
            counters = device->newBuffer(s.counters.size() * 4);
            std::memcpy(counters->contents(), s.counters.data(), s.counters.size() * 4);
        }
        std::shared_ptr<tavrilo::gpu::Buffer> blocks;
        if (blockTable) {
            std::vector<qlet::kernels::BlockMotion> table;
            qlet::kernels::motionBlockTable(s.flow.data(), s.flowWidth(), s.flowHeight(), table);
            blocks = device->newBuffer(table.size() * sizeof table[0]);
            std::memcpy(blocks->contents(), table.data(), table.size() * sizeof table[0]);
        }
        run(
            "motionBlur", {std::uint32_t(s.width), std::uint32_t(s.height), 1},
            [&](tavrilo::gpu::ComputeCommandEncoder& encoder) {
                encoder.setTexture(picture, motion::kSourceTexture);
                encoder.setTexture(flow, motion::kFlowTexture);
                encoder.setTexture(out, motion::kOutputTexture);
                encoder.setBytes(&s.uniforms, sizeof s.uniforms, motion::kUniformsBuffer);
                if (counters) encoder.setBuffer(counters, 0, motion::kCountersBuffer);
                if (blocks) encoder.setBuffer(blocks, 0, motion::kBlocksBuffer);
            },
            tileShape);
        return out;
    }

    // The blurred picture, RGBA per pixel.
    std::vector<float> blur(const Scene& s) {
        const std::shared_ptr<Texture> out = blurTexture(s);
        std::vector<float> result(std::size_t(s.width * s.height * 4));
        if (s.output == PixelFormat::rgba16Float) {
            std::vector<std::uint16_t> halves(result.size());
            EXPECT_TRUE(out->getBytes(halves.data(), std::size_t(s.width) * 8,
                                      Region{0, 0, 0, s.width, s.height, 1}, 0));
            for (std::size_t i = 0; i < halves.size(); ++i)
                result[i] = tavrilo::gpu::halfToFloat(halves[i]);
        } else {
            EXPECT_TRUE(out->getBytes(result.data(), std::size_t(s.width) * 16,
                                      Region{0, 0, 0, s.width, s.height, 1}, 0));
        }
        return result;
    }

    // The blur on the reference, after checking that every lane instruction set gives its bits.
    std::vector<float> blurOnEveryTarget(const Scene& s, const std::string& label) {
        qlet::kernels::useLaneTargets(targets.back().bits);
        const std::vector<float> expected = blur(s);
        for (std::size_t t = 0; t + 1 < targets.size(); ++t) {
            qlet::kernels::useLaneTargets(targets[t].bits);
            const std::vector<float> got = blur(s);
            for (std::size_t i = 0; i < got.size(); ++i)
                if (!(got[i] == expected[i] || (std::isnan(got[i]) && std::isnan(expected[i])))) {
                    ADD_FAILURE() << label << ", " << targets[t].name << " pixel "
                                  << (i / 4) % std::size_t(s.width) << "," << (i / 4) / std::size_t(s.width)
                                  << " channel " << i % 4 << ": " << got[i] << " for " << expected[i];
                    return expected;
                }
        }
        return expected;
    }

    // How many pixels the blur changed (their red, against the picture stored as halves).
    static std::size_t changed(const Scene& s, const std::vector<float>& out) {
        std::size_t moved = 0;
        for (std::size_t i = 0; i < out.size(); i += 4)
            moved += out[i] != tavrilo::gpu::halfToFloat(tavrilo::gpu::floatToHalf(s.value[i / 4]));
        return moved;
    }
};

// A textured picture of w x h with half codes the lanes turn into floats themselves among its
// texels: subnormal, largest, negative, infinite, negative zero.
Scene textured(int width, int height, unsigned seed) {
    Scene s;
    s.width = width;
    s.height = height;
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < s.width * s.height; ++i)
        s.value.push_back(unit(random));
    for (int i = 0; i < 60; ++i)
        s.value[std::size_t(i * 181 % (s.width * s.height))] =
            std::array<float, 6>{3e-6f, 65504.0f, -0.75f, 1e-7f, INFINITY, -0.0f}[std::size_t(i % 6)];
    return s;
}

// Equal value for value, a NaN matching any NaN.
bool sameValues(const std::vector<float>& a, const std::vector<float>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](float x, float y) { return x == y || (std::isnan(x) && std::isnan(y)); });
}

float red(const std::vector<float>& rgba, int width, int x, int y) {
    return rgba[std::size_t((y * width + x) * 4)];
}

// Runs the check on the reference and on every lane instruction set.
void acrossTargets(const std::vector<qlet::kernels::LaneTarget>& targets,
                   const std::function<void(const std::string&)>& check) {
    for (const auto& target : targets) {
        qlet::kernels::useLaneTargets(target.bits);
        check(target.name);
    }
    qlet::kernels::useLaneTargets(0);
}

TEST_F(MotionKernels, ABarMovingTwelvePixelsAtHalfShutterLeavesSixPixelRampsAlongItsPath) {
    // 12 px a frame with the shutter open half of it: a 6 px box along the path, six samples half a
    // pixel off the texel centres, so a pixel d from the bar's edge sees (3 - d) / 6 of its
    // neighbours' mix: ramps of 1/12, 3/12 ... 11/12 across the edges, and nothing across the path.
    const std::vector<float> rampIn{1.0f / 12, 3.0f / 12, 5.0f / 12, 7.0f / 12, 9.0f / 12, 11.0f / 12};
    struct Case {
        const char* name;
        bool vertical;
        float noise; // the flow's texels alternately this much slower and faster
        float drift; // the flow's motion across the path, px a frame: under half a pixel, none
    };
    for (const Case c :
         {Case{"horizontal", false, 0.0f, 0.0f}, Case{"vertical", true, 0.0f, 0.0f},
          Case{"horizontal, noisy flow", false, 0.2f, 0.0f}, Case{"vertical, noisy flow", true, 0.2f, 0.0f},
          Case{"horizontal, drifting across", false, 0.2f, 0.4f},
          Case{"vertical, drifting across", true, 0.0f, -0.3f}}) {
        // The bar spans [20, 32) along its path and [8, 16) across it.
        Scene s = c.vertical ? rectangle(24, 64, 8, 16, 20, 32, 0.0f, 12.0f)
                             : rectangle(64, 24, 20, 32, 8, 16, 12.0f, 0.0f);
        // 11.8 and 12.2 px in a checkerboard: each block of 16 px moves as one, by the middle, 12.
        for (int i = 0; i < s.flowWidth() * s.flowHeight(); ++i) {
            const float speed = 12.0f + ((i % s.flowWidth() + i / s.flowWidth()) % 2 ? c.noise : -c.noise);
            for (int k : {0, 2}) {
                s.flow[std::size_t(4 * i + k + (c.vertical ? 1 : 0))] = speed;
                s.flow[std::size_t(4 * i + k + (c.vertical ? 0 : 1))] = c.drift;
            }
        }
        acrossTargets(targets, [&](const std::string& target) {
            const std::vector<float> out = blur(s);
            const auto at = [&](int along, int across) {
                return c.vertical ? red(out, s.width, across, along) : red(out, s.width, along, across);
            };
            for (int across = 0; across < 24; ++across)
                for (int along = 0; along < 64; ++along) {
                    float expected = 0.0f;
                    if (across >= 8 && across < 16) {
                        if (along >= 17 && along < 23)
                            expected = rampIn[std::size_t(along - 17)];
                        else if (along >= 23 && along < 29)
                            expected = 1.0f;
                        else if (along >= 29 && along < 35)
                            expected = rampIn[std::size_t(34 - along)];
                    }
                    ASSERT_NEAR(at(along, across), expected, 1e-5f)
                        << c.name << " " << target << " along " << along << " across " << across;
                }
        });
    }
}

TEST_F(MotionKernels, ABlockMovingAlongOneAxisAveragesThePictureOverItsWholePath) {
    // The picture is linear between texel centres; a block moving as one along an axis takes its mean
    // over a box of the path's length centred on the pixel, ends between texels included. The bar
    // spans [20, 32) along the path; its edge rises from 0 at 19 to 1 at 20.
    //  7.5 px (10 px a frame at 270 degrees): pixel 16's box [12.25, 19.75] holds the rise's first
    //  0.75 px, 0.75^2 / 2 = 0.28125, so 0.0375; pixel 17's holds the rise (0.5) and 0.75 px of 1,
    //  1.25 / 7.5; each pixel on adds 1 / 7.5, up to pixel 23, [19.25, 26.75]: 0.46875 + 6.75.
    //  3.25 px (13 px a frame, a quarter of the interval): pixel 18's box [16.375, 19.625] holds
    //  0.625^2 / 2, pixel 19's 0.5 + 0.375^2... worked the same way: 0.1953125, 1.125, 2.125, 3.0546875.
    const float r75[] = {0.0375f,      1.25f / 7.5f, 2.25f / 7.5f, 3.25f / 7.5f,
                         4.25f / 7.5f, 5.25f / 7.5f, 6.25f / 7.5f, 0.9625f};
    const float r325[] = {0.1953125f / 3.25f, 1.125f / 3.25f, 2.125f / 3.25f, 3.0546875f / 3.25f};
    struct Case {
        const char* name;
        bool vertical;
        float speed, shutter;
        const float* ramp; // from the first pixel the box reaches the bar, the bar's edge rising
        int first, count;
    };
    for (const Case c : {Case{"7.5 px along the rows", false, 10.0f, 0.75f, r75, 16, 8},
                         Case{"7.5 px down the columns", true, 10.0f, 0.75f, r75, 16, 8},
                         Case{"3.25 px leftwards", false, -13.0f, 0.25f, r325, 18, 4},
                         Case{"3.25 px upwards", true, -13.0f, 0.25f, r325, 18, 4}}) {
        Scene s = c.vertical ? rectangle(24, 64, 8, 16, 20, 32, 0.0f, c.speed)
                             : rectangle(64, 24, 20, 32, 8, 16, c.speed, 0.0f);
        s.uniforms.shutter = c.shutter;
        acrossTargets(targets, [&](const std::string& target) {
            const std::vector<float> out = blur(s);
            for (int across = 0; across < 24; ++across)
                for (int along = 0; along < 64; ++along) {
                    // The box is symmetric: the falling edge mirrors the rising one about 25.5.
                    const int k = along <= 25 ? along - c.first : 51 - along - c.first;
                    float expected = k < 0 ? 0.0f : k < c.count ? c.ramp[k] : 1.0f;
                    if (across < 8 || across >= 16) expected = 0.0f;
                    const float got =
                        c.vertical ? red(out, s.width, across, along) : red(out, s.width, along, across);
                    ASSERT_NEAR(got, expected, 2e-6f)
                        << c.name << " " << target << " along " << along << " across " << across;
                }
        });
    }
    // A path of 30 px (40 px a frame at 270 degrees), long enough for the running sums, over a bar
    // spanning [40, 100): the box's ends lie on texel centres, so pixel 25's box [10, 40] holds half
    // the rise, 0.5 / 30, and each pixel on adds 1 / 30, up to pixel 54; the falling edge mirrors it
    // about 69.5.
    for (const bool vertical : {false, true}) {
        Scene s = vertical ? rectangle(24, 160, 8, 16, 40, 100, 0.0f, -40.0f)
                           : rectangle(160, 24, 40, 100, 8, 16, 40.0f, 0.0f);
        s.uniforms.shutter = 0.75f;
        acrossTargets(targets, [&](const std::string& target) {
            const std::vector<float> out = blur(s);
            for (int along = 0; along < 160; ++along) {
                const int k = (along <= 69 ? along : 139 - along) - 25;
                const float expected = k < 0 ? 0.0f : k < 30 ? (0.5f + float(k)) / 30.0f : 1.0f;
                const float got = vertical ? red(out, s.width, 12, along) : red(out, s.width, along, 12);
                ASSERT_NEAR(got, expected, 4e-6f)
                    << (vertical ? "vertical " : "") << target << " along " << along;
            }
        });
    }
    // A bar at the picture's left edge: past the edge the box reads the edge's texel, so the first
    // pixels keep 1 and the ramp down is the rising one mirrored, from pixel 8 (box [4.25, 11.75]).
    Scene edge = rectangle(40, 20, 0, 12, 0, 20, 10.0f, 0.0f);
    edge.uniforms.shutter = 0.75f;
    acrossTargets(targets, [&](const std::string& target) {
        const std::vector<float> out = blur(edge);
        for (int x = 0; x < 18; ++x) {
            const int k = 15 - x;
            const float expected = x < 8 ? 1.0f : k < 0 ? 0.0f : r75[k];
            EXPECT_NEAR(red(out, 40, x, 10), expected, 2e-6f) << target << " x " << x;
        }
    });
}

TEST_F(MotionKernels, ADiagonalMotionBlursAlongBothAxes) {
    // (6, 8) px a frame, 10 px long: half of it is five samples at -0.2 .. 0.2 of the motion, x
    // offsets -1.2, -0.6, 0, 0.6, 1.2 and y offsets -1.6, -0.8, 0, 0.8, 1.6. Deep inside the rows of
    // the rectangle the left edge at x = 20 goes 0.04, 0.32, 0.68, 0.96 over x = 18..21 (by hand:
    // pixel 19 samples 0, 0, 0, 0.6 and 1).
    const Scene s = rectangle(64, 48, 20, 40, 10, 38, 6.0f, 8.0f);
    acrossTargets(targets, [&](const std::string& target) {
        const std::vector<float> out = blur(s);
        const float ramp[] = {0.0f, 0.04f, 0.32f, 0.68f, 0.96f, 1.0f};
        for (int y : {20, 24, 30})
            for (int i = 0; i < 6; ++i)
                EXPECT_NEAR(red(out, 64, 17 + i, y), ramp[i], 1e-5f)
                    << target << " x " << 17 + i << " y " << y;
        // The top edge (y = 10) spreads over y = 8..11 as well: two rows above it are reached by the
        // sample at -1.6 only where the rectangle lies 1.6 rows up and about a pixel to the left.
        EXPECT_GT(red(out, 64, 30, 9), 0.2f) << target;
        EXPECT_LT(red(out, 64, 30, 10), 0.8f) << target;
        EXPECT_EQ(red(out, 64, 30, 7), 0.0f) << target;
        EXPECT_EQ(red(out, 64, 30, 12), 1.0f) << target;
    });
}

TEST_F(MotionKernels, StillPixelsCutsAndTheEdgesKeepThePicture) {
    struct Case {
        const char* name;
        Scene scene;
    };
    Scene still = rectangle(40, 20, 5, 15, 5, 15, 0.0f, 0.0f);
    // Motion under a texel of path (1.9 px at half shutter) is still.
    for (std::size_t i = 0; i < still.flow.size(); i += 4)
        still.flow[i] = 1.9f;
    Scene cut = rectangle(40, 20, 5, 15, 5, 15, 12.0f, 0.0f);
    cut.counters = {1000, 800}; // moved, the previous frame predicts it hardly better than still
    Scene noFlow = rectangle(40, 20, 5, 15, 5, 15, 12.0f, 0.0f);
    noFlow.uniforms.flags = 0;
    for (const Case& c : {Case{"slow", still}, Case{"cut", cut}, Case{"no flow", noFlow}})
        acrossTargets(targets, [&](const std::string& target) {
            const std::vector<float> out = blur(c.scene);
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 40; ++x)
                    ASSERT_EQ(red(out, 40, x, y), c.scene.value[std::size_t(y * 40 + x)])
                        << c.name << " " << target << " " << x << "," << y;
        });
    // A bar at the left edge moving along it: samples past the edge read the edge, so the bar's
    // first pixel keeps its full value and the ramp on its right is the usual one.
    const Scene edge = rectangle(40, 20, 0, 12, 0, 20, 12.0f, 0.0f);
    acrossTargets(targets, [&](const std::string& target) {
        const std::vector<float> out = blur(edge);
        EXPECT_NEAR(red(out, 40, 0, 10), 1.0f, 1e-6f) << target;
        EXPECT_NEAR(red(out, 40, 11, 10), 7.0f / 12, 1e-5f) << target;
    });
}

TEST_F(MotionKernels, TheLumaPassGivesTheReferenceBitsOnEveryInstructionSet) {
    // 301 x 37 px: flow texels of a whole block, a last one a column wide and runs past the lanes'
    // width. Red, green, blue and alpha apart (a channel read for another shows), special codes among
    // them; the first flow texel one colour, whose luma is worked out by hand.
    constexpr int kWidth = 301, kHeight = 37;
    constexpr int kFlowWidth = (kWidth + kScale - 1) / kScale, kFlowHeight = (kHeight + kScale - 1) / kScale;
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<std::uint16_t> rgba;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            float c[4] = {unit(random), unit(random), unit(random), 1000.0f * unit(random)};
            const int i = y * kWidth + x;
            if (i % 97 == 13)
                c[i % 3] = std::array<float, 5>{3e-6f, 65504.0f, -0.75f, INFINITY, -0.0f}[std::size_t(i % 5)];
            if (x < kScale && y < kScale) {
                c[0] = 1.0f;
                c[1] = 0.5f;
                c[2] = 0.25f;
                c[3] = 7.0f;
            }
            for (float v : c)
                rgba.push_back(tavrilo::gpu::floatToHalf(v));
        }
    std::vector<float> previous, flow;
    for (int i = 0; i < kFlowWidth * kFlowHeight; ++i) {
        previous.push_back(unit(random));
        const float mx = 8.0f * unit(random) - 4.0f, my = 8.0f * unit(random) - 4.0f;
        flow.insert(flow.end(), {mx, my, mx, my});
    }
    auto picture = texture(PixelFormat::rgba16Float, kWidth, kHeight);
    auto before = texture(PixelFormat::r32Float, kFlowWidth, kFlowHeight);
    auto flowTexture = texture(PixelFormat::rgba32Float, kFlowWidth, kFlowHeight);
    ASSERT_TRUE(picture->replaceRegion(Region{0, 0, 0, kWidth, kHeight, 1}, 0, rgba.data(), kWidth * 8));
    ASSERT_TRUE(before->replaceRegion(Region{0, 0, 0, kFlowWidth, kFlowHeight, 1}, 0, previous.data(),
                                      kFlowWidth * 4));
    ASSERT_TRUE(flowTexture->replaceRegion(Region{0, 0, 0, kFlowWidth, kFlowHeight, 1}, 0, flow.data(),
                                           kFlowWidth * 16));
    const qls::MotionUniforms uniforms{0.5f, 12.0f, kScale, qls::kMotionChecks};
    // The luma picture, then the two residual counters.
    const auto luma = [&] {
        auto out = texture(PixelFormat::r32Float, kFlowWidth, kFlowHeight);
        auto counters = device->newBuffer(8);
        std::memset(counters->contents(), 0, 8);
        run("motionLuma", {kFlowWidth, kFlowHeight, 1},
            [&](tavrilo::gpu::ComputeCommandEncoder& encoder) {
                encoder.setTexture(picture, motion::kSourceTexture);
                encoder.setTexture(out, motion::kLumaTexture);
                encoder.setTexture(before, motion::kPreviousLumaTexture);
                encoder.setTexture(flowTexture, motion::kFlowTexture);
                encoder.setBytes(&uniforms, sizeof uniforms, motion::kUniformsBuffer);
                encoder.setBuffer(counters, 0, motion::kCountersBuffer);
            },
            {64, 1, 1});
        std::vector<float> values(kFlowWidth * kFlowHeight + 2);
        EXPECT_TRUE(
            out->getBytes(values.data(), kFlowWidth * 4, Region{0, 0, 0, kFlowWidth, kFlowHeight, 1}, 0));
        const auto* sums = static_cast<const std::uint32_t*>(counters->contents());
        values[values.size() - 2] = float(sums[0]);
        values[values.size() - 1] = float(sums[1]);
        return values;
    };
    // The lumas and residuals of every instruction set against the reference's.
    const auto sameOnEveryTarget = [&](const char* label) {
        qlet::kernels::useLaneTargets(reference);
        const std::vector<float> expected = luma();
        for (std::size_t t = 0; t + 1 < targets.size(); ++t) {
            qlet::kernels::useLaneTargets(targets[t].bits);
            const std::vector<float> got = luma();
            std::size_t i = 0;
            while (i < got.size() && (std::memcmp(&got[i], &expected[i], 4) == 0 ||
                                      (std::isnan(got[i]) && std::isnan(expected[i]))))
                ++i;
            if (i < got.size())
                ADD_FAILURE() << label << ", " << targets[t].name << " value " << i << ": " << got[i]
                              << " for " << expected[i];
        }
        return expected;
    };
    const std::vector<float> expected = sameOnEveryTarget("random motions");
    EXPECT_NEAR(expected[0], 0.2126f + 0.7152f * 0.5f + 0.0722f * 0.25f, 1e-6f);
    EXPECT_GT(expected[expected.size() - 1], 0.0f);
    // Motions no flow should give but a frame may hold: NaN, infinities, -0, far off the picture and
    // fractions of a texel; previous lumas NaN and infinite.
    {
        const float specials[] = {
            std::numeric_limits<float>::quiet_NaN(), INFINITY, -INFINITY, -0.0f, 1e30f, -1e9f, 2.5f, -0.375f};
        std::vector<float> special = flow, odd = previous;
        for (std::size_t i = 0; i < previous.size(); ++i) {
            if (i % 3 == 1) special[4 * i + 2] = specials[i % 8];
            if (i % 5 == 2) special[4 * i + 3] = specials[(i / 5) % 8];
            if (i % 11 == 4) odd[i] = specials[(i / 11) % 3];
        }
        ASSERT_TRUE(flowTexture->replaceRegion(Region{0, 0, 0, kFlowWidth, kFlowHeight, 1}, 0, special.data(),
                                               kFlowWidth * 16));
        ASSERT_TRUE(before->replaceRegion(Region{0, 0, 0, kFlowWidth, kFlowHeight, 1}, 0, odd.data(),
                                          kFlowWidth * 4));
        sameOnEveryTarget("special motions");
        ASSERT_TRUE(flowTexture->replaceRegion(Region{0, 0, 0, kFlowWidth, kFlowHeight, 1}, 0, flow.data(),
                                               kFlowWidth * 16));
        ASSERT_TRUE(before->replaceRegion(Region{0, 0, 0, kFlowWidth, kFlowHeight, 1}, 0, previous.data(),
                                          kFlowWidth * 4));
    }
    // The previous luma in a texture of four channels (read through its format, not as plain floats):
    // the same lumas and residuals.
    qlet::kernels::useLaneTargets(reference);
    std::vector<float> wide;
    for (float v : previous)
        wide.insert(wide.end(), {v, 0.0f, 0.0f, 1.0f});
    before = texture(PixelFormat::rgba32Float, kFlowWidth, kFlowHeight);
    ASSERT_TRUE(
        before->replaceRegion(Region{0, 0, 0, kFlowWidth, kFlowHeight, 1}, 0, wide.data(), kFlowWidth * 16));
    const std::vector<float> read = luma();
    EXPECT_TRUE(std::memcmp(read.data(), expected.data(), read.size() * 4) == 0);
    qlet::kernels::useLaneTargets(0);
}

TEST_F(MotionKernels, LanesGiveTheReferenceBitsOnOddSizes) {
    // 301 columns: whole vectors, an overlapping last run and a tile narrower than the lanes; a
    // textured picture under smooth motion up to 40 px, beyond the most samples a path takes.
    Scene s = textured(301, 37, 7);
    for (int y = 0; y < s.flowHeight(); ++y)
        for (int x = 0; x < s.flowWidth(); ++x)
            s.flow.insert(s.flow.end(), {40.0f * std::sin(float(x) * 0.2f),
                                         12.0f * std::cos(float(y + x) * 0.3f), 0.0f, 0.0f});
    // The first rows' flow still: their tiles keep the picture's texels as they are where the output
    // has the picture's format.
    for (std::size_t i = 0; i < std::size_t(4 * s.flowWidth() * 4); ++i)
        s.flow[i] = 0.0f;
    s.uniforms.shutter = 0.75f;
    for (const PixelFormat format : {PixelFormat::rgba32Float, PixelFormat::rgba16Float}) {
        s.output = format;
        const std::vector<float> expected = blurOnEveryTarget(s, tavrilo::gpu::pixelFormatName(format));
        EXPECT_GT(changed(s, expected), expected.size() / 8);
    }
}

TEST_F(MotionKernels, BlocksMovingAsOneGiveTheReferenceBitsInLanes) {
    // Pictures whose blocks of 16 px move as one (taken a row at a time from converted texels) beside
    // blocks that do not (gathered pixel by pixel), on odd sizes and in several tile shapes: every
    // instruction set gives the reference's bits.
    struct Case {
        const char* name;
        float mx, my;    // the motion of the frame, px a frame
        float noise;     // each texel's motion off it by up to this, evenly spread
        bool stillFrame; // only a diagonal patch moves; the rest is still
        float shutter;
        bool wild = false; // some texels' motion NaN, infinite, beyond 1e30 or -0
        // Alpha the same everywhere (rows the same all along, boxed once a block), the output floats
        // so that a box's last bit shows.
        bool uniformAlpha = false;
        // Alpha the same along each row but not down a band (the boxes of one row must not serve the
        // next), some rows' the picture's.
        bool alphaByRow = false;
    };
    const Case cases[] = {
        {"pan with the flow's noise", 13.3f, 2.7f, 0.24f, false, 0.75f},
        {"moving patch on a still frame", -9.5f, 6.25f, 0.0f, true, 0.5f},
        {"fast vertical pan past the edges", 0.3f, -37.0f, 1.0f, false, 0.75f},
        {"motion beyond the rows kept at hand", 300.0f, -2.0f, 0.0f, false, 0.75f},
        {"pan along the rows beyond the texels kept at hand", -300.0f, 0.0f, 0.0f, false, 0.75f},
        // Paths long enough for the running sums, beside rows holding infinite texels.
        {"long pan along the rows", 41.0f, 0.0f, 0.2f, false, 0.75f},
        {"long pan down the columns", 0.0f, -45.0f, 0.2f, false, 0.75f},
        {"long patch moving along the rows", -66.0f, 0.0f, 0.0f, true, 0.5f},
        {"pan down the columns beyond the rows kept at hand", 0.0f, 280.0f, 0.0f, false, 0.5f},
        // Samples on their texels' rows or columns, beside rows holding infinite texels.
        {"pan along the rows", 13.0f, 0.0f, 0.0f, false, 0.5f},
        // Short boxes along the rows whose lengths differ from block to block by the flow's noise.
        {"pan along the rows with the flow's noise", 12.0f, 0.0f, 0.4f, false, 0.5f},
        {"pan along the columns", 0.0f, -9.5f, 0.0f, false, 0.75f},
        // Blocks holding a texel of such motion do not move as one; their neighbours do.
        {"pan with texels whose motion is not finite", 12.0f, 0.0f, 0.3f, false, 0.5f, true},
        {"pan along the rows with the flow's noise, alpha the same", 12.0f, 0.0f, 0.4f, false, 0.5f, false,
         true},
        {"pan along the rows with the flow's noise, alpha the same along each row", 12.0f, 0.0f, 0.4f, false,
         0.5f, false, false, true},
    };
    const tavrilo::gpu::Size3 tiles[] = {qlet::kernels::kFrameThreadgroup, {64, 16, 1}, {40, 7, 1}};
    for (const Case& c : cases) {
        Scene s = textured(301, 53, 11);
        std::mt19937 random(3);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int y = 0; y < s.flowHeight(); ++y)
            for (int x = 0; x < s.flowWidth(); ++x) {
                const float dx = c.noise * (2.0f * unit(random) - 1.0f);
                const float dy = c.noise * (2.0f * unit(random) - 1.0f);
                const bool moves = !c.stillFrame || (x >= 9 && x < 41 && y >= 2 && y < 11);
                // With alpha the same, neighbouring blocks' boxes differ in length by more than the noise.
                const float blockStep = c.uniformAlpha ? 0.75f * float(x / 4 % 3) : 0.0f;
                const float mx = moves ? c.mx + blockStep + dx : 0.0f;
                const float my = moves ? c.my + dy : 0.0f;
                s.flow.insert(s.flow.end(), {mx, my, mx, my});
            }
        if (c.wild) {
            const float specials[] = {std::numeric_limits<float>::quiet_NaN(), INFINITY, -1e31f, -0.0f};
            for (int i = 0; i < 16; ++i)
                s.flow[std::size_t(4 * (i * 67 % (s.flowWidth() * s.flowHeight())) + i % 2)] =
                    specials[std::size_t(i % 4)];
        }
        // A band whose motion turns within each block: those blocks go pixel by pixel.
        for (int y = 7; y < 10; ++y)
            for (int x = 0; x < s.flowWidth(); ++x)
                s.flow[std::size_t(4 * (y * s.flowWidth() + x))] += 6.0f * std::sin(float(x));
        s.uniforms.shutter = c.shutter;
        s.output = c.uniformAlpha || c.alphaByRow ? PixelFormat::rgba32Float : PixelFormat::rgba16Float;
        s.alpha = c.uniformAlpha ? 0.7f : -1.0f;
        if (c.alphaByRow) {
            // Six rows of one value, then six of another; every third row the picture's (not the same
            // along it) between two rows alike.
            for (int y = 0; y < s.height; ++y)
                s.rowAlpha.push_back(y % 3 == 1 ? NAN : y / 6 % 2 == 0 ? 0.7f : 0.3f);
        }
        for (const auto& tile : tiles) {
            tileShape = tile;
            const std::vector<float> expected =
                blurOnEveryTarget(s, std::string(c.name) + ", tiles " + std::to_string(tile.width) + "x" +
                                         std::to_string(tile.height));
            EXPECT_GT(changed(s, expected), expected.size() / 40) << c.name;
            // The same bits from the blocks' table, on the reference and every instruction set.
            blockTable = true;
            acrossTargets(targets, [&](const std::string& target) {
                EXPECT_TRUE(sameValues(blur(s), expected)) << c.name << " from the table, " << target;
            });
            blockTable = false;
        }
    }
}

TEST_F(MotionKernels, LanesWriteTheReferencesHalfCodesForNaNs) {
    // NaNs with payloads (signalling among them) and of either sign among the texels of a pan along
    // the rows (short boxes) and of a pan that drifts across them (bilinear samples): the processor's
    // own conversions keep a payload's high bits, the reference's give the one quiet NaN. The half
    // codes written, NaNs' included, are the reference's.
    for (const float my : {0.0f, 2.5f}) {
        Scene s = textured(301, 21, 5);
        for (const float v : s.value)
            s.halves.push_back(tavrilo::gpu::floatToHalf(v));
        for (int i = 0; i < 12; ++i)
            s.halves[std::size_t(i * 523 % (s.width * s.height))] =
                std::array<std::uint16_t, 4>{0x7D55u, 0xFF01u, 0x7FFFu, 0xFE00u}[std::size_t(i % 4)];
        for (int i = 0; i < s.flowWidth() * s.flowHeight(); ++i)
            s.flow.insert(s.flow.end(), {12.0f, my, 12.0f, my});
        s.output = PixelFormat::rgba16Float;
        const auto codes = [&] {
            std::vector<std::uint16_t> halves(std::size_t(s.width * s.height * 4));
            EXPECT_TRUE(blurTexture(s)->getBytes(halves.data(), std::size_t(s.width) * 8,
                                                 Region{0, 0, 0, s.width, s.height, 1}, 0));
            return halves;
        };
        qlet::kernels::useLaneTargets(targets.back().bits);
        const std::vector<std::uint16_t> expected = codes();
        EXPECT_GT(std::count_if(expected.begin(), expected.end(),
                                [](std::uint16_t h) { return (h & 0x7C00u) == 0x7C00u && (h & 0x3FFu); }),
                  12);
        for (std::size_t t = 0; t + 1 < targets.size(); ++t) {
            qlet::kernels::useLaneTargets(targets[t].bits);
            EXPECT_TRUE(codes() == expected) << targets[t].name << ", drift " << my;
        }
        qlet::kernels::useLaneTargets(0);
    }
}

TEST_F(MotionKernels, TheFlowCheckSumsHandWorkedResiduals) {
    using qlet::kernels::MotionResiduals;
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        int width;
        std::vector<float> now, before, motion;
        MotionResiduals sums;
    } cases[] = {
        // |0.5 - 0.25| = 0.25 -> 64 units; a NaN luma counts as the 4-step cap, 1024.
        {"still, one NaN", 2, {0.5f, kNaN}, {0.25f, 0.5f}, {0.0f, -0.0f, 0.0f, 0.0f}, {true, 1088, 1088}},
        // Texel 0 moved by half a texel reads 0.5 between the 0 and 1 beside it: no residual.
        {"half a texel", 2, {0.5f, 0.5f}, {0.0f, 1.0f}, {-0.5f, 0.0f, 0.0f, 0.0f}, {true, 256, 128}},
        // Moved off the picture, the edge texel serves: |0.5 - 0| and |0.5 - 0|.
        {"off the edge", 2, {0.5f, 0.5f}, {0.0f, 1.0f}, {0.0f, 0.0f, 9.0f, 0.0f}, {true, 256, 256}},
        {"infinite luma", 1, {INFINITY}, {0.0f}, {1.0f, 0.0f}, {true, 1024, 1024}},
        {"NaN motion", 2, {0.5f, 0.5f}, {0.0f, 1.0f}, {0.0f, 0.0f, kNaN, 0.0f}, {false, 0, 0}},
        {"infinite motion", 2, {0.5f, 0.5f}, {0.0f, 1.0f}, {0.0f, -INFINITY, 0.0f, 0.0f}, {false, 0, 0}},
    };
    for (const auto& c : cases) {
        const int height = int(c.now.size()) / c.width;
        const MotionResiduals sums = qlet::kernels::scalar::motionResiduals(c.now.data(), c.before.data(),
                                                                            c.motion.data(), c.width, height);
        EXPECT_EQ(sums.finite, c.sums.finite) << c.name;
        EXPECT_EQ(sums.still, c.sums.still) << c.name;
        EXPECT_EQ(sums.moved, c.sums.moved) << c.name;
    }
}

TEST_F(MotionKernels, TheFlowCheckInLanesGivesTheReferenceSumsOnEveryInstructionSet) {
    // Widths narrower than the lanes, a whole number of them and ragged; lumas and motions with NaN,
    // infinities, -0 and motions that leave the picture; residuals past the cap; texels without motion.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float specials[] = {kNaN, INFINITY, -INFINITY, -0.0f, 1e30f, -3.0f};
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (const int width : {1, 3, 7, 8, 15, 16, 17, 31, 33, 80, 321}) {
        for (const int variant : {0, 1, 2, 3}) {
            // 0 plain, 1 special lumas, 2 a NaN motion in the row's last texel, 3 an infinite one mid-way.
            const int height = 5;
            const std::size_t count = std::size_t(width * height);
            std::vector<float> now(count), before(count), motion(2 * count);
            for (std::size_t i = 0; i < count; ++i) {
                now[i] = unit(random);
                before[i] = unit(random);
                const int kind = int(random() % 4);
                const float mx = kind == 0 ? 0.0f : kind == 1 ? -0.0f : 24.0f * unit(random) - 12.0f;
                const float my = kind == 0 ? -0.0f : kind == 1 ? 0.0f : 6.0f * unit(random) - 3.0f;
                motion[2 * i] = mx;
                motion[2 * i + 1] = kind == 3 ? 0.0f : my; // along rows only, a case of its own
                if (variant == 1 && i % 5 == 2) now[i] = specials[i % 6];
                if (variant == 1 && i % 7 == 3) before[i] = specials[(i / 7) % 6];
            }
            if (variant == 2) motion[2 * (count - 1)] = kNaN;
            if (variant == 3) motion[2 * (count / 2) + 1] = INFINITY;
            const std::string name = "width " + std::to_string(width) + " variant " + std::to_string(variant);
            const qlet::kernels::MotionResiduals expected = qlet::kernels::scalar::motionResiduals(
                now.data(), before.data(), motion.data(), width, height);
            EXPECT_EQ(expected.finite, variant < 2) << name;
            if (variant < 2) {
                EXPECT_GT(expected.moved, 0u) << name;
            }
            for (const auto& target : targets) {
                qlet::kernels::useLaneTargets(target.bits);
                const qlet::kernels::MotionResiduals got = qlet::kernels::lanes::motionResiduals(
                    now.data(), before.data(), motion.data(), width, height);
                EXPECT_EQ(got.finite, expected.finite) << name << ", " << target.name;
                EXPECT_EQ(got.still, expected.still) << name << ", " << target.name;
                EXPECT_EQ(got.moved, expected.moved) << name << ", " << target.name;
            }
            qlet::kernels::useLaneTargets(0);
        }
    }
}

TEST_F(MotionKernels, SweepsCrossTheTexelsAsWorkedByHand) {
    // From 0.625 to 1.375 of the motion. (4, 0) at texel 0: 2.5 .. 5.5 along row 0, texels 3 .. 6, a
    // column each third of the way. (-2, 2) at texel 1 of row 5: (-0.25, 6.25) .. (-1.75, 7.75), from
    // texel (0, 6) two columns left and two rows down, leaving the first column and row a sixth of the way
    // on and then every two thirds.
    constexpr float kNever = std::numeric_limits<float>::infinity();
    const struct {
        int y;
        std::vector<float> motion;
        int x, row, steps, stepX, stepY;
        float nextX, nextY, acrossX, acrossY;
    } cases[] = {
        {0, {4.0f, 0.0f}, 3, 0, 3, 1, -1, 1.0f / 3.0f, kNever, 1.0f / 3.0f, kNever},
        {5, {0.0f, 0.0f, -2.0f, 2.0f}, 0, 6, 4, -1, 1, 1.0f / 6.0f, 1.0f / 6.0f, 2.0f / 3.0f, 2.0f / 3.0f},
    };
    for (const auto& c : cases) {
        const int count = int(c.motion.size() / 2);
        qlet::kernels::MotionSweeps sweeps;
        sweeps.resize(std::size_t(count));
        qlet::kernels::scalar::motionSweeps(c.motion.data(), count, c.y, 0.625f, 1.375f, sweeps);
        const std::size_t i = std::size_t(count - 1);
        EXPECT_EQ(sweeps.x[i], c.x);
        EXPECT_EQ(sweeps.y[i], c.row);
        EXPECT_EQ(sweeps.steps[i], c.steps);
        EXPECT_EQ(sweeps.stepX[i], c.stepX);
        EXPECT_EQ(sweeps.stepY[i], c.stepY);
        EXPECT_EQ(sweeps.nextX[i], c.nextX);
        EXPECT_EQ(sweeps.nextY[i], c.nextY);
        EXPECT_EQ(sweeps.acrossX[i], c.acrossX);
        EXPECT_EQ(sweeps.acrossY[i], c.acrossY);
    }
}

TEST_F(MotionKernels, SweepsInLanesGiveTheReferenceBitsOnEveryInstructionSet) {
    // Rows narrower than the lanes, whole numbers of them and ragged; motions still, -0, along one axis,
    // landing on texels' edges (halves), small, fast and leaving the field either way.
    std::mt19937 random(17);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (const int width : {1, 3, 8, 15, 16, 17, 33, 321}) {
        std::vector<float> motion;
        for (int i = 0; i < width; ++i) {
            const int kind = int(random() % 6);
            const float mx = kind == 0   ? 0.0f
                             : kind == 1 ? -0.0f
                             : kind == 2 ? 0.8f * float(int(random() % 21) - 10) // 0.625 x 0.8 = a half
                             : kind == 3 ? 8.0f * unit(random) - 4.0f
                                         : 400.0f * unit(random) - 200.0f;
            const float my = kind == 3 ? 0.0f : kind == 4 ? 6.0f * unit(random) - 3.0f : -mx * 0.5f;
            motion.insert(motion.end(), {mx, my});
        }
        for (const int y : {0, 7}) {
            qlet::kernels::MotionSweeps expected, got;
            expected.resize(std::size_t(width));
            got.resize(std::size_t(width));
            qlet::kernels::scalar::motionSweeps(motion.data(), width, y, 0.625f, 1.375f, expected);
            for (const auto& target : targets) {
                qlet::kernels::useLaneTargets(target.bits);
                qlet::kernels::lanes::motionSweeps(motion.data(), width, y, 0.625f, 1.375f, got);
                const std::string name =
                    "width " + std::to_string(width) + " row " + std::to_string(y) + ", " + target.name;
                EXPECT_EQ(got.x, expected.x) << name;
                EXPECT_EQ(got.y, expected.y) << name;
                EXPECT_EQ(got.steps, expected.steps) << name;
                EXPECT_EQ(got.stepX, expected.stepX) << name;
                EXPECT_EQ(got.stepY, expected.stepY) << name;
                for (const auto& [a, b] : {std::pair{&got.nextX, &expected.nextX},
                                           {&got.nextY, &expected.nextY},
                                           {&got.acrossX, &expected.acrossX},
                                           {&got.acrossY, &expected.acrossY}})
                    EXPECT_EQ(std::memcmp(a->data(), b->data(), a->size() * sizeof(float)), 0) << name;
            }
            qlet::kernels::useLaneTargets(0);
        }
    }
}

// A field of width x height texels carried forward row after row, its sweeps from 0.625 to 1.375 of the
// motion and motions under 0.75 texels still: four floats a texel, each texel's own motion at first (none
// where still), and the speeds.
struct Carried {
    std::vector<float> fields, swept, landed;
};
Carried carryRows(const std::vector<float>& motion, int width, int height, float scale,
                  const std::function<void(const qlet::kernels::MotionCarryRow&)>& carryRow) {
    constexpr float kStill = 0.75f * 0.75f;
    Carried c;
    for (std::size_t i = 0; i < motion.size() / 2; ++i) {
        const float mx = motion[2 * i], my = motion[2 * i + 1];
        const bool still = mx * mx + my * my < kStill;
        const float x = (still ? 0.0f : mx) * scale, y = (still ? 0.0f : my) * scale;
        c.fields.insert(c.fields.end(), {x, y, x, y});
    }
    c.swept.assign(motion.size() / 2, -1.0f);
    c.landed.assign(motion.size() / 2, -1.0f);
    qlet::kernels::MotionSweeps sweeps;
    sweeps.resize(std::size_t(width));
    for (int y = 0; y < height; ++y) {
        const float* row = motion.data() + 2 * std::size_t(y) * std::size_t(width);
        qlet::kernels::scalar::motionSweeps(row, width, y, 0.625f, 1.375f, sweeps);
        carryRow({row, kStill, &sweeps, width, height, y, scale, c.fields.data(), c.swept.data(),
                  c.landed.data()});
    }
    return c;
}

TEST_F(MotionKernels, CarriedMotionTakesTheFastestAndOfEqualOnesTheFirstAsWorkedByHand) {
    // One row, 4 frame pixels a texel. Texel 0 moves (4, 0), sweeping texels 3 .. 6 and landing on 4;
    // texel 8 (-4, 0), as fast, sweeping 6 .. 3 and landing on 4 too, where texel 0 came first and stays;
    // texel 14 (-6, 0), faster, sweeping 10 .. 6 (6 from both others) and landing on 8. Texel 2's
    // (0.7, 0.2) is under the still threshold: it puts nothing and starts as none.
    std::vector<float> motion(2 * 16, 0.0f);
    motion[0] = 4.0f;
    motion[4] = 0.7f;
    motion[5] = 0.2f;
    motion[16] = -4.0f;
    motion[28] = -6.0f;
    const Carried c = carryRows(motion, 16, 1, 4.0f, qlet::kernels::scalar::motionCarryRow);
    //                               0      1     2     3      4      5      6      7      8      9      10
    const float sweptX[16] = {16.0f,  0.0f,   0.0f,   16.0f, 16.0f, 16.0f, -24.0f, -24.0f,
                              -24.0f, -24.0f, -24.0f, 0.0f,  0.0f,  0.0f,  -24.0f, 0.0f};
    const float landedX[16] = {16.0f,  0.0f, 0.0f, 0.0f, 16.0f, 0.0f, 0.0f,   0.0f,
                               -24.0f, 0.0f, 0.0f, 0.0f, 0.0f,  0.0f, -24.0f, 0.0f};
    for (int t = 0; t < 16; ++t) {
        EXPECT_EQ(c.fields[4 * t], sweptX[t]) << "texel " << t;
        EXPECT_EQ(c.fields[4 * t + 2], landedX[t]) << "texel " << t;
        EXPECT_EQ(c.fields[4 * t + 1], 0.0f) << "texel " << t;
        EXPECT_EQ(c.fields[4 * t + 3], 0.0f) << "texel " << t;
    }
    EXPECT_EQ(c.swept[6], 36.0f);
    EXPECT_EQ(c.swept[3], 16.0f);
    EXPECT_EQ(c.landed[4], 16.0f);
    EXPECT_EQ(c.swept[1], -1.0f);
}

TEST_F(MotionKernels, CarriedRowsInLanesGiveTheReferenceFieldsOnEveryInstructionSet) {
    // Rows of whole texels a frame, some stepping to the next row, then one along its own where equal
    // motions meet each other and what the row before left; a pan with the flow's noise; rows reaching
    // farther than the lanes look; mostly still rows moving every way. Fields narrower than the lanes,
    // whole numbers of them and ragged.
    std::mt19937 random(29);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (const int width : {5, 16, 37, 320}) {
        const int height = 10;
        std::vector<float> motion;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int kind = y % 5;
                const bool still = (kind == 4 && random() % 8 != 0) || random() % 10 == 0;
                float mx = 0.0f, my = 0.0f;
                if (kind == 0 || kind == 1) {
                    // Whole texels: (0, 1) from the row above is as fast as (±1, 0) here.
                    mx = float(int(random() % 9) - 4);
                    my = kind == 0 && random() % 3 == 0 ? 1.0f : 0.0f;
                    if (mx == 0.0f && my == 0.0f) mx = 2.0f;
                } else if (kind == 2) {
                    mx = 3.0f + 0.4f * unit(random) - 0.2f;
                    my = 0.3f * unit(random) - 0.15f;
                } else if (kind == 3) {
                    mx = random() % 8 == 0 ? 60.0f * unit(random) - 30.0f : 2.0f;
                } else {
                    mx = 8.0f * unit(random) - 4.0f;
                    my = 3.0f * unit(random) - 1.5f;
                }
                // Still texels move under the threshold, or not at all.
                const float under = random() % 2 == 0 ? 0.5f * unit(random) : 0.0f;
                motion.insert(motion.end(), {still ? under : mx, still ? -under : my});
            }
        const Carried expected =
            carryRows(motion, width, height, 4.0f, qlet::kernels::scalar::motionCarryRow);
        for (const auto& target : targets) {
            qlet::kernels::useLaneTargets(target.bits);
            const std::string name = "width " + std::to_string(width) + ", " + target.name;
            std::vector<bool> inLanes;
            const Carried got = carryRows(motion, width, height, 4.0f, [&](const auto& row) {
                inLanes.push_back(qlet::kernels::lanes::motionCarryRow(row));
            });
            for (const auto& [a, b] : {std::pair{&got.fields, &expected.fields},
                                       {&got.swept, &expected.swept},
                                       {&got.landed, &expected.landed}})
                EXPECT_EQ(std::memcmp(a->data(), b->data(), a->size() * sizeof(float)), 0) << name;
            // Rows that reach not far: the lanes take them wherever the row fills a vector.
            if (target.bits != reference && width >= 16) {
                for (const int y : {0, 1, 2, 4, 5, 6, 7, 9}) {
                    EXPECT_TRUE(inLanes[std::size_t(y)]) << name << ", row " << y;
                }
            }
        }
        qlet::kernels::useLaneTargets(0);
    }
}

TEST_F(MotionKernels, FlowBytesRoundLumasToTheNearestByteAsWorkedByHand) {
    // luma x 255, halves up, clamped to 0..255; a NaN reads as black.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float luma;
        std::uint8_t byte;
    } cases[] = {{0.0f, 0},  {-0.0f, 0},  {1.0f, 255},     {0.5f, 128},    {0.25f, 64}, {0.998f, 254},
                 {-0.5f, 0}, {3.0f, 255}, {INFINITY, 255}, {-INFINITY, 0}, {kNaN, 0},   {0.1f, 26}};
    for (const auto& c : cases) {
        std::uint8_t byte = 77;
        qlet::kernels::scalar::motionFlowBytes(&c.luma, 1, &byte);
        EXPECT_EQ(int(byte), int(c.byte)) << "luma " << c.luma;
    }
}

TEST_F(MotionKernels, FlowBytesInLanesGiveTheReferenceBytesOnEveryInstructionSet) {
    // Runs shorter than the lanes, whole numbers of them and ragged; lumas past both ends, NaN and
    // infinities among them.
    const float specials[] = {
        std::numeric_limits<float>::quiet_NaN(), INFINITY, -INFINITY, -0.0f, 1e30f, -3.0f};
    std::mt19937 random(23);
    std::uniform_real_distribution<float> unit(-0.2f, 1.2f);
    for (const std::size_t count : {0u, 1u, 3u, 8u, 15u, 16u, 17u, 33u, 321u}) {
        std::vector<float> lumas(count);
        for (std::size_t i = 0; i < count; ++i)
            lumas[i] = i % 11 == 5 ? specials[(i / 11) % 6] : unit(random);
        std::vector<std::uint8_t> expected(count), got(count);
        qlet::kernels::scalar::motionFlowBytes(lumas.data(), count, expected.data());
        for (const auto& target : targets) {
            qlet::kernels::useLaneTargets(target.bits);
            std::fill(got.begin(), got.end(), std::uint8_t(77));
            qlet::kernels::lanes::motionFlowBytes(lumas.data(), count, got.data());
            EXPECT_EQ(got, expected) << count << " lumas, " << target.name;
        }
        qlet::kernels::useLaneTargets(0);
    }
}

TEST_F(MotionKernels, BlockTableInLanesGivesTheReferenceBlocksOnEveryInstructionSet) {
    // Fields narrower than the lanes, whole numbers of them and ragged, one texel high and more: a still
    // band of +0 and -0 above two parts panning apart with the flow's noise (their blocks move as one,
    // the edge's do not), and a few motions not finite or past 1e30 that leave their blocks none.
    const float wild[] = {std::numeric_limits<float>::quiet_NaN(), INFINITY, -INFINITY, 2e30f, -2e30f};
    std::mt19937 random(31);
    std::uniform_real_distribution<float> noise(-0.4f, 0.4f);
    for (const auto& [width, height] :
         {std::pair{1, 1}, {3, 5}, {8, 1}, {16, 9}, {17, 4}, {33, 13}, {80, 45}}) {
        std::vector<float> fields;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int kind = int(random() % 64);
                const bool still = y < height / 3;
                const float zero = random() % 2 ? 0.0f : -0.0f;
                const float mx = kind == 0       ? wild[random() % 5]
                                 : still         ? zero
                                 : x > width / 2 ? -8.0f + noise(random)
                                                 : 12.0f + noise(random);
                const float my = kind == 1 ? wild[random() % 5] : still ? -zero : noise(random);
                fields.insert(fields.end(), {mx, my, 0.0f, 0.0f});
            }
        std::vector<qlet::kernels::BlockMotion> expected, got;
        qlet::kernels::motionBlockTable(fields.data(), width, height, expected);
        for (const auto& target : targets) {
            qlet::kernels::useLaneTargets(target.bits);
            got.assign(3, {true, 5.0f, 5.0f});
            qlet::kernels::lanes::motionBlockTable(fields.data(), width, height, got);
            ASSERT_EQ(got.size(), expected.size()) << target.name;
            for (std::size_t i = 0; i < got.size(); ++i) {
                const std::string name = std::to_string(width) + " x " + std::to_string(height) + ", block " +
                                         std::to_string(i) + ", " + target.name;
                EXPECT_EQ(got[i].asOne, expected[i].asOne) << name;
                EXPECT_TRUE(bitsEqual(got[i].x, expected[i].x)) << name << ": " << got[i].x;
                EXPECT_TRUE(bitsEqual(got[i].y, expected[i].y)) << name << ": " << got[i].y;
            }
        }
        qlet::kernels::useLaneTargets(0);
    }
}

} // namespace
