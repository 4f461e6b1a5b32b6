// The 24 fps motion blur: strength from the shutter angle, the session start, and the blur of a bar
// along made-up motion through the whole object (luma pass, flow queue, cut test, blur), and along
// the flow OpenCV finds in a still picture.
#include "backends/gpu/motion_blur.h"
#include "platform/gpu/device.h"
#include "shaders/kernels/frame_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

using namespace tavrilo;

namespace {

TEST(MotionBlurStrength, FollowsTheShutterAngleWithinItsRange) {
    struct Case {
        std::int64_t angle, strength;
        float share; // the shutter's share of the frame interval, angle / 360 within the range
    };
    for (const Case& c :
         {Case{0, 21, 0.25f}, Case{45, 21, 0.25f}, Case{90, 21, 0.25f}, Case{180, 54, 0.5f},
          Case{270, 88, 0.75f}, Case{360, 88, 0.75f}, Case{-30, 21, 0.25f}, Case{1000, 88, 0.75f}}) {
        EXPECT_EQ(QLMotionBlurStrength(c.angle), c.strength) << c.angle;
        // The strength's scale rounds: the share comes back within half a step (0.0037).
        EXPECT_NEAR(QLMotionBlurShutterShare(QLMotionBlurStrength(c.angle)), c.share, 0.004f) << c.angle;
    }
}

constexpr int W = 256;
constexpr int H = 96;

class MotionBlur : public ::testing::Test {
protected:
    void SetUp() override {
        device = gpu::cpu::Device::create();
        queue = device->newCommandQueue();
        make([this](const QLMotionLuma& now, const QLMotionLuma&, std::vector<float>& motion) {
            if (failFlow.load()) return false;
            motion.assign(std::size_t(2 * now.width * now.height), 0.0f);
            for (std::size_t i = 0; i < motion.size(); i += 2) {
                motion[i] = float(madeUpX.load()) / QLMotionBlur::kFlowScale;
                motion[i + 1] = float(madeUpY.load()) / QLMotionBlur::kFlowScale;
            }
            return true;
        });
    }

    void make(QLMotionFlowEstimator estimator) {
        blur.reset();
        blur = std::make_unique<QLMotionBlur>(device, nullptr, std::move(estimator));
    }

    void start() {
        blur->prepareWidth(W, H);
        EXPECT_TRUE(blur->starting() || blur->ready());
        blur->waitForIdle();
        ASSERT_TRUE(blur->ready());
        EXPECT_FALSE(blur->failure());
        EXPECT_GE(blur->startMilliseconds(), 0.0);
    }

    // A white rectangle over columns [from, from + 12) and rows [8, 24) on black.
    static std::vector<float> bar(int from) {
        std::vector<float> value(W * H, 0.0f);
        for (int y = 8; y < 24; ++y)
            for (int x = std::max(from, 0); x < std::min(from + 12, W); ++x)
                value[std::size_t(y * W + x)] = 1.0f;
        return value;
    }

    // Grades a picture (one value in R, G and B) into the source, blurs it, waits for its flow and
    // gives the blurred frame's red channel; `exact` is set when every half of it equals the source's.
    std::vector<float> frame(const std::vector<float>& value, std::int64_t strength, bool* exact = nullptr) {
        auto source = blur->beginFrame();
        EXPECT_TRUE(source);
        if (!source) return {};
        std::vector<std::uint16_t> rgba;
        for (float v : value) {
            const std::uint16_t h = gpu::floatToHalf(v);
            rgba.insert(rgba.end(), {h, h, h, gpu::floatToHalf(1.0f)});
        }
        EXPECT_TRUE(source->replaceRegion(gpu::Region{0, 0, 0, W, H, 1}, 0, rgba.data(), W * 8));
        auto buffer = queue->commandBuffer();
        auto blurred = blur->encodeBlur(*buffer, strength, 0.0);
        EXPECT_TRUE(blurred);
        buffer->commit();
        buffer->waitUntilCompleted();
        blur->waitForIdle();
        std::vector<float> red;
        if (!blurred) return red;
        std::vector<std::uint16_t> out(rgba.size());
        EXPECT_TRUE(blurred->getBytes(out.data(), W * 8, gpu::Region{0, 0, 0, W, H, 1}, 0));
        if (exact) *exact = out == rgba;
        for (std::size_t i = 0; i < out.size(); i += 4)
            red.push_back(gpu::halfToFloat(out[i]));
        return red;
    }

    std::shared_ptr<tavrilo::gpu::cpu::Device> device;
    std::shared_ptr<gpu::CommandQueue> queue;
    std::unique_ptr<QLMotionBlur> blur;
    std::atomic<int> madeUpX{12}, madeUpY{0}; // frame pixels per frame
    std::atomic<bool> failFlow{false};
};

float at(const std::vector<float>& red, int x, int y) { return red[std::size_t(y * W + x)]; }

// What a blur moved out past the rectangle's left edge at `edge`, summed along row 16: a linear ramp
// as long as the shutter's path leaks an eighth of that length.
float leakedLeft(const std::vector<float>& red, int edge) {
    float sum = 0.0f;
    for (int x = 0; x < edge; ++x)
        sum += at(red, x, 16);
    return sum;
}

TEST_F(MotionBlur, NothingBeforeTheSessionIsReady) {
    EXPECT_FALSE(blur->ready());
    EXPECT_FALSE(blur->beginFrame());
    auto buffer = queue->commandBuffer();
    EXPECT_FALSE(blur->encodeBlur(*buffer, 54, 0.0));
}

TEST_F(MotionBlur, ABarIsBlurredAlongItsMotionButNotAcrossACutOrAReset) {
    start();
    bool exact = false;
    // The first frame has no predecessor, the second no flow yet (the flow between the two serves
    // the third): both as they are.
    frame(bar(8), 54, &exact);
    EXPECT_TRUE(exact);
    frame(bar(20), 54, &exact);
    EXPECT_TRUE(exact);
    // 12 px a frame at 180°: ramps about 6 px long across both edges of the bar, none across its path.
    const std::vector<float> third = frame(bar(32), 54);
    ASSERT_EQ(third.size(), std::size_t(W * H));
    EXPECT_NEAR(leakedLeft(third, 32), 12.0f * QLMotionBlurShutterShare(54) / 8.0f, 0.01f);
    int ramp = 0;
    for (int x = 24; x < 52; ++x) {
        const float v = at(third, x, 16);
        ramp += v > 0.01f && v < 0.99f;
        if (x > 24 && x < 38) {
            EXPECT_GE(v, at(third, x - 1, 16)) << x;
        }
        // The ramps are straight: the two sides of each edge add up to 1.
        if (x < 32) {
            EXPECT_NEAR(v + at(third, 63 - x, 16), 1.0f, 2e-3f) << x;
        }
        for (int y : {0, 7, 24, 31})
            EXPECT_EQ(at(third, x, y), 0.0f) << x << "," << y;
    }
    EXPECT_EQ(ramp, 12);
    // The bar jumps across the frame: the flow does not explain it, so it is left sharp, and so is
    // the next frame (the flow between the two sides of the cut is thrown away).
    frame(bar(90), 54, &exact);
    EXPECT_TRUE(exact);
    frame(bar(102), 54, &exact);
    EXPECT_TRUE(exact);
    const std::vector<float> after = frame(bar(114), 54, &exact);
    EXPECT_FALSE(exact);
    EXPECT_GT(at(after, 112, 16), 0.05f);
    // After a reset the motion is forgotten.
    blur->reset();
    frame(bar(8), 54, &exact);
    EXPECT_TRUE(exact);
    frame(bar(20), 54, &exact);
    EXPECT_TRUE(exact);
}

TEST_F(MotionBlur, TheTrailGrowsWithTheShutterAngle) {
    start();
    // 24 px a frame: the shutter's path is 6 px at 90°, 12 at 180° and 18 at 270°, and the leak an
    // eighth of it.
    madeUpX.store(24);
    struct Case {
        std::int64_t angle;
        float leak;
    };
    for (const Case c : {Case{90, 0.75f}, Case{180, 1.5f}, Case{270, 2.25f}}) {
        blur->reset();
        const std::int64_t strength = QLMotionBlurStrength(c.angle);
        frame(bar(8), strength);
        frame(bar(32), strength);
        const std::vector<float> third = frame(bar(56), strength);
        ASSERT_EQ(third.size(), std::size_t(W * H));
        EXPECT_NEAR(leakedLeft(third, 56), c.leak, 0.02f * c.leak) << c.angle;
    }
}

TEST_F(MotionBlur, VerticalMotionAndAFailingFlow) {
    start();
    madeUpX.store(0);
    madeUpY.store(8);
    const auto rows = [](int top) {
        std::vector<float> value(W * H, 0.0f);
        for (int y = std::max(top, 0); y < std::min(top + 8, H); ++y)
            for (int x = 40; x < 80; ++x)
                value[std::size_t(y * W + x)] = 1.0f;
        return value;
    };
    frame(rows(0), 54);
    frame(rows(8), 54);
    const std::vector<float> third = frame(rows(16), 54);
    ASSERT_EQ(third.size(), std::size_t(W * H));
    // 8 px a frame at 180°: four samples, ramps of 1/8, 3/8, 5/8, 7/8 about the top edge; columns
    // beside the rectangle untouched.
    EXPECT_NEAR(at(third, 60, 14), 1.0f / 8, 0.01f);
    EXPECT_NEAR(at(third, 60, 17), 7.0f / 8, 0.01f);
    for (int y = 0; y < H; ++y)
        EXPECT_EQ(at(third, 39, y), 0.0f) << y;
    // The flow fails: the frame after the failure comes out sharp.
    failFlow.store(true);
    bool exact = false;
    frame(rows(24), 54, &exact);
    frame(rows(16), 54, &exact);
    EXPECT_TRUE(exact);
}

TEST_F(MotionBlur, UnderTheRealFlowStillPartsKeepTheirBits) {
    make(QLMotionDenseFlow);
    start();
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(0.1f, 0.4f);
    std::vector<float> background(W * H);
    for (float& v : background)
        v = unit(random);
    // A still picture comes out as it went in, frame after frame.
    for (int i = 0; i < 4; ++i) {
        bool exact = false;
        frame(background, 88, &exact);
        EXPECT_TRUE(exact) << i;
    }
    blur->reset();
    // A bright checked block, 32 px square, moving 12 px a frame over the left half.
    const auto withBlock = [&](int left) {
        std::vector<float> value = background;
        for (int y = 24; y < 56; ++y)
            for (int x = left; x < left + 32; ++x)
                value[std::size_t(y * W + x)] = ((x - left) / 8 + (y - 24) / 8) % 2 == 0 ? 1.0f : 0.7f;
        return value;
    };
    std::vector<float> last;
    for (int left : {4, 16, 28, 40})
        last = frame(withBlock(left), 54);
    ASSERT_EQ(last.size(), std::size_t(W * H));
    // The block streaks ...
    EXPECT_NE(at(last, 38, 40), gpu::halfToFloat(gpu::floatToHalf(withBlock(40)[40 * W + 38])));
    // ... while the right half, far from anything moving, keeps its halves.
    for (int y = 0; y < H; ++y)
        for (int x = 160; x < W; ++x)
            ASSERT_EQ(at(last, x, y), gpu::halfToFloat(gpu::floatToHalf(background[std::size_t(y * W + x)])))
                << x << "," << y;
}

// Smooth value noise on a lattice of 6-texel cells, moved `shift` texels to the right and `down` texels
// down.
QLMotionLuma noise(int width, int height, int shift, int down = 0) {
    const auto lattice = [](int cx, int cy) {
        std::uint32_t h = std::uint32_t(cx + 1000) * 73856093u ^ std::uint32_t(cy + 1000) * 19349663u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        return float(h & 0xFFFFu) / 65535.0f;
    };
    QLMotionLuma luma{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int u = x - shift + 60, v = y - down + 60; // kept positive
            const int cx = u / 6, cy = v / 6;
            const float tx = float(u % 6) / 6.0f, ty = float(v % 6) / 6.0f;
            const float top = lattice(cx, cy) + (lattice(cx + 1, cy) - lattice(cx, cy)) * tx;
            const float bottom = lattice(cx, cy + 1) + (lattice(cx + 1, cy + 1) - lattice(cx, cy + 1)) * tx;
            luma.values.push_back(0.1f + 0.8f * (top + (bottom - top) * ty));
        }
    return luma;
}

TEST(MotionDenseFlow, FindsAPanAsMotionForwardInTime) {
    // Everything moves 3 texels to the right from `before` to `now`: the motion is (+3, 0) nearly
    // everywhere away from the edges the picture moves in from.
    const QLMotionLuma before = noise(96, 64, 0), now = noise(96, 64, 3);
    std::vector<float> motion;
    ASSERT_TRUE(QLMotionDenseFlow(now, before, motion));
    ASSERT_EQ(motion.size(), std::size_t(2 * 96 * 64));
    int inside = 0, right = 0;
    for (int y = 8; y < 56; ++y)
        for (int x = 8; x < 88; ++x, ++inside) {
            const std::size_t i = std::size_t(2 * (y * 96 + x));
            right += std::abs(motion[i] - 3.0f) < 0.5f && std::abs(motion[i + 1]) < 0.5f;
        }
    EXPECT_GT(right, inside * 9 / 10);
}

TEST(MotionDenseFlow, KeepsOnlyTheMotionThePictureShows) {
    // Each picture moves 3 texels right and 2 down. On texture both parts of the motion show; across a
    // straight edge only the part across it does; a flat part shows none, whatever moves beside it.
    constexpr int kW = 96, kH = 64;
    // A bright block, its edges soft over 8 texels as a camera sees them at a quarter of its size, from
    // column 24 and row 8 on, 40 texels square.
    const auto block = [](int shift, int down) {
        QLMotionLuma luma{kW, kH, {}};
        const auto inside = [](int from, int at) {
            const float rise = std::clamp(float(at - from) / 8.0f, 0.0f, 1.0f);
            const float fall = std::clamp(float(from + 40 - at) / 8.0f, 0.0f, 1.0f);
            return std::min(rise, fall);
        };
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                luma.values.push_back(0.2f + 0.6f * inside(24 + shift, x) * inside(8 + down, y));
        return luma;
    };
    // Texture over the left 32 columns, flat grey beside it.
    const auto textureBesideFlat = [](int shift, int down) {
        QLMotionLuma luma = noise(kW, kH, shift, down);
        for (int y = 0; y < kH; ++y)
            for (int x = 32; x < kW; ++x)
                luma.values[std::size_t(y * kW + x)] = 0.5f;
        return luma;
    };
    struct Region {
        int left, right, top, bottom; // texels, the right and bottom ones excluded
        float x, y, tolerance;        // the motion expected there
    };
    const struct {
        const char* name;
        QLMotionLuma before, now;
        std::vector<Region> regions;
    } cases[] = {
        {"texture", noise(kW, kH, 0, 0), noise(kW, kH, 3, 2), {{12, 84, 12, 52, 3.0f, 2.0f, 0.5f}}},
        // The middle of its left edge, where a window sees nothing else: only the motion across.
        {"an edge", block(0, 0), block(3, 2), {{28, 34, 24, 40, 3.0f, 0.0f, 0.5f}}},
        {"flat beside texture",
         textureBesideFlat(0, 0),
         textureBesideFlat(3, 2),
         {{12, 26, 12, 52, 3.0f, 2.0f, 0.5f}, {40, kW, 0, kH, 0.0f, 0.0f, 0.0f}}},
    };
    for (const auto& c : cases) {
        std::vector<float> motion;
        ASSERT_TRUE(QLMotionDenseFlow(c.now, c.before, motion)) << c.name;
        for (const Region& r : c.regions) {
            int inside = 0, right = 0;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x, ++inside) {
                    const std::size_t i = std::size_t(2 * (y * kW + x));
                    right += std::abs(motion[i] - r.x) <= r.tolerance &&
                             std::abs(motion[i + 1] - r.y) <= r.tolerance;
                }
            // Nine in ten on texture or an edge, as DIS finds them; every one where nothing shows.
            EXPECT_GE(right, r.tolerance > 0.0f ? inside * 9 / 10 : inside)
                << c.name << " over columns " << r.left << ".." << r.right;
        }
    }
}

TEST(MotionDenseFlow, RefusesPicturesThatDoNotMatch) {
    const QLMotionLuma good = noise(32, 16, 0);
    QLMotionLuma shortValues = good;
    shortValues.values.pop_back();
    QLMotionLuma otherSize = noise(32, 17, 0);
    const QLMotionLuma empty{0, 0, {}};
    const struct {
        const char* name;
        const QLMotionLuma &now, &before;
    } cases[] = {{"values short of the size", shortValues, good},
                 {"before's values short", good, shortValues},
                 {"sizes differ", good, otherSize},
                 {"empty", empty, empty}};
    for (const auto& c : cases) {
        std::vector<float> motion;
        EXPECT_FALSE(QLMotionDenseFlow(c.now, c.before, motion)) << c.name;
    }
}

TEST(MotionCarry, MovingTexelsSweepAheadAndLandWhereTheyGoOnEveryInstructionSet) {
    // A 16 x 3 field, 4 px a flow texel. Texel (2, 1) moves (2, 0) a frame: its segment over the widest
    // shutter runs from x = 3.25 to 4.75, across texels 3, 4 and 5 of its row, and it lands on (4, 1).
    // Texel (12, 2) moves (0, -2): from y = 0.75 to -0.75, across (12, 1) and (12, 0) (the rest is off
    // the field), landing on (12, 0) in a row where nothing moves itself. Texel (10, 2) moves (0.7, 0),
    // under the still threshold: nothing. Every moving texel keeps its own motion in both fields.
    constexpr int kWidth = 16, kHeight = 3;
    std::vector<float> motion(2 * kWidth * kHeight, 0.0f);
    const auto flowAt = [&](int x, int y) { return motion.begin() + 2 * (y * kWidth + x); };
    flowAt(2, 1)[0] = 2.0f;
    flowAt(12, 2)[1] = -2.0f;
    flowAt(10, 2)[0] = 0.7f;
    std::vector<float> expected(4 * kWidth * kHeight, 0.0f);
    const auto put = [&](int x, int y, int field, float mx, float my) {
        expected[std::size_t(4 * (y * kWidth + x) + field)] = mx;
        expected[std::size_t(4 * (y * kWidth + x) + field + 1)] = my;
    };
    for (const int x : {2, 3, 4, 5})
        put(x, 1, 0, 8.0f, 0.0f);
    put(2, 1, 2, 8.0f, 0.0f);
    put(4, 1, 2, 8.0f, 0.0f);
    for (const int y : {0, 1, 2})
        put(12, y, 0, 0.0f, -8.0f);
    put(12, 2, 2, 0.0f, -8.0f);
    put(12, 0, 2, 0.0f, -8.0f);
    for (const qlet::kernels::LaneTarget& target : qlet::kernels::laneTargets()) {
        qlet::kernels::useLaneTargets(target.bits);
        QLMotionCarryScratch scratch;
        std::vector<float> fields;
        QLMotionCarriedForward(motion, kWidth, kHeight, 4.0f, scratch, fields);
        EXPECT_EQ(fields, expected) << target.name;
    }
    qlet::kernels::useLaneTargets(0);
}

TEST_F(MotionBlur, OnlyTheNewestOfTwoStartsBecomesReady) {
    blur->prepareWidth(16, 8);
    blur->prepareWidth(W, H);
    blur->waitForIdle();
    ASSERT_TRUE(blur->ready());
    auto source = blur->beginFrame();
    ASSERT_TRUE(source);
    EXPECT_EQ(source->width(), W);
    EXPECT_EQ(source->height(), H);
    // The same size again changes nothing; the buffers are handed out while free.
    blur->prepareWidth(W, H);
    EXPECT_TRUE(blur->ready());
}

TEST_F(MotionBlur, AFailedStartIsTriedAgainOnTheNextFrame) {
    blur->prepareWidth(0, 0); // no buffers can be made
    blur->waitForIdle();
    EXPECT_FALSE(blur->ready());
    EXPECT_FALSE(blur->starting());
    ASSERT_TRUE(blur->failure());
    EXPECT_EQ(blur->failure()->messages.at(0).logText(), "Не удалось выделить кадры для размытия движения");
    EXPECT_FALSE(blur->beginFrame());
    // Neither ready nor starting: the next frame starts again, and the failure stays until a start
    // succeeds.
    blur->prepareWidth(0, 0);
    blur->waitForIdle();
    ASSERT_TRUE(blur->failure());
    EXPECT_EQ(blur->failure()->messages.at(0).logText(), "Не удалось выделить кадры для размытия движения");
    blur->prepareWidth(W, H);
    blur->waitForIdle();
    EXPECT_TRUE(blur->ready());
    EXPECT_FALSE(blur->failure());
}

} // namespace
