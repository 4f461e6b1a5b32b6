#include "engine/depth/depth_standin.h"
#include "engine/depth/ql_depth.h"
#include "tests/engine/perception/perception_fakes.h"

#include <gtest/gtest.h>

using namespace tavrilo;
using qlet::pipeline::FaceBox;
using qlet::pipeline::Plane;

namespace {

// A 64x64 mask with the person in columns 16..47, rows 16..63.
Plane<float> personPlane() {
    // Values are row-major, so row r, column c is element r * 64 + c; the person covers columns
    // 16..47 and reaches the bottom row.
    Plane<float> mask{64, 64, std::vector<float>(64 * 64, 0.0f)};
    for (int r = 16; r < 64; ++r)
        for (int c = 16; c < 48; ++c)
            mask.values[std::size_t(r) * 64 + std::size_t(c)] = 1.0f;
    return mask;
}

// Assumes a row width of 64, so it is valid only for 64-wide planes.
float at(const Plane<float>& p, int row, int column) {
    return p.values[std::size_t(row) * 64 + std::size_t(column)];
}

} // namespace

TEST(DepthStandIn, ThePersonIsNearerThanTheBackgroundAndTheFaceNearestOfAll) {
    const FaceBox face{0.3f, 0.25f, 0.4f, 0.3f}; // centre (32, 25) in cells
    const Plane<float> d = qlet::depth::standInDisparity(personPlane(), face);
    ASSERT_EQ(d.width, 64);
    // (5, 5) and (60, 5) lie outside the mask's columns, (60, 30) is body far below the face, and
    // (25, 32) is the face's centre.
    EXPECT_FLOAT_EQ(at(d, 5, 5), qlet::depth::kBackgroundDisparity);
    EXPECT_FLOAT_EQ(at(d, 60, 5), qlet::depth::kBackgroundDisparity); // no depth inside the background
    EXPECT_FLOAT_EQ(at(d, 60, 30), qlet::depth::kPersonDisparity);
    EXPECT_GT(at(d, 25, 32), at(d, 60, 30));
    EXPECT_GT(at(d, 60, 30), at(d, 60, 5));

    const auto focus = qlet::depth::standInFocus(d, personPlane(), face);
    EXPECT_FLOAT_EQ(focus.far, qlet::depth::kBackgroundDisparity);
    // The focus must sit above where the plain person disparity falls on the far-to-near scale, so
    // it follows the face rather than the body.
    EXPECT_GT(focus.focus, (qlet::depth::kPersonDisparity - focus.far) / (focus.near - focus.far));
    EXPECT_LE(focus.focus, 1.0f);

    // Without a face, the focus must land exactly on the person disparity's place on that scale.
    const auto bodyFocus = qlet::depth::standInFocus(
        qlet::depth::standInDisparity(personPlane(), std::nullopt), personPlane(), std::nullopt);
    EXPECT_NEAR(bodyFocus.focus,
                (qlet::depth::kPersonDisparity - bodyFocus.far) / (bodyFocus.near - bodyFocus.far), 1e-5);
    EXPECT_TRUE(qlet::depth::standInDisparity(Plane<float>{}, face).values.empty());
}

class Depth : public ::testing::Test {
protected:
    // With a network, the person model is the fake sharing control; without one, loadPersonModel
    // is left unset. The clock reads the fixture's atomic, so a test moves time by assigning to
    // clock.
    std::shared_ptr<QLPerception> perception(bool withNetwork) {
        QLPerception::Options options;
        if (withNetwork)
            options.loadPersonModel = [this](tavrilo::text::Message&) {
                return std::make_unique<test::BrightPersonModel>(control);
            };
        options.clock = [this] { return clock.load(); };
        return std::make_shared<QLPerception>(gpu::cpu::Device::create(), options);
    }
    // The perception's person mask from the frame.
    static void analyse(QLPerception& p, const std::shared_ptr<platform::PixelBuffer>& buffer) {
        qls::CameraFrameParams params{};
        params.ycbcrRange = qls::float4(0, 1, 0.5f, 1);
        params.kr = 0.2126f;
        params.kb = 0.0722f;
        p.offerFrame(buffer, params, qls::PipelineUniforms{}, nullptr, nullptr);
        p.waitForIdle();
    }
    // Reads the r16Float texels as raw half-float bits, with a row stride of width * 2 bytes.
    static std::vector<std::uint16_t> bytesOf(gpu::Texture& map) {
        std::vector<std::uint16_t> halves(std::size_t(map.width() * map.height()));
        EXPECT_TRUE(map.getBytes(halves.data(), std::size_t(map.width()) * 2,
                                 gpu::Region{0, 0, 0, map.width(), map.height(), 1}, 0));
        return halves;
    }

    std::shared_ptr<test::BrightPersonModel::Control> control =
        std::make_shared<test::BrightPersonModel::Control>();
    // Starts at 10. It is atomic so the clock lambdas can read it from any thread while the test
    // writes it.
    std::atomic<double> clock{10};
};

TEST_F(Depth, EstimatesFromThePersonMaskAtItsInterval) {
    auto p = perception(true);
    auto buffer = test::personFrame(128, 128, 32, 32, 96, 128);
    analyse(*p, buffer);
    auto device = gpu::cpu::Device::create();
    QLDepth depth(device, p, [this] { return clock.load(); });
    depth.offerFrame(buffer); // not started: nothing
    depth.waitForIdle();
    EXPECT_FALSE(depth.latestDisparity(nullptr));
    depth.start();
    // Calling start a second time must leave depth working and ready.
    depth.start();
    depth.waitForIdle();
    ASSERT_EQ(depth.state(), QLDepth::kReady);

    depth.offerFrame(buffer);
    depth.waitForIdle();
    qlet::pipeline::FocusTracker::Result focus;
    auto map = depth.latestDisparity(&focus);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->pixelFormat(), gpu::PixelFormat::r16Float);
    const std::vector<std::uint16_t> halves = bytesOf(*map);
    // On row 200, column 128 falls inside the person and column 10 in the background.
    const float person = gpu::halfToFloat(halves[std::size_t(200 * map->width() + 128)]);
    const float background = gpu::halfToFloat(halves[std::size_t(200 * map->width() + 10)]);
    EXPECT_GT(person, background);
    EXPECT_EQ(focus.far, qlet::depth::kBackgroundDisparity);

    // After a reset nothing is published until the next estimate, which waits for the interval.
    depth.reset();
    EXPECT_FALSE(depth.latestDisparity(nullptr));
    // 0.05 after the reset no estimate comes, but after 0.11 one does, so the interval lies
    // between these two.
    clock = clock + 0.05;
    depth.offerFrame(buffer);
    depth.waitForIdle();
    EXPECT_FALSE(depth.latestDisparity(nullptr));
    clock = clock + 0.06;
    depth.offerFrame(buffer);
    depth.waitForIdle();
    EXPECT_TRUE(depth.latestDisparity(nullptr));
}

// A frame in flight holds the map it was given while later estimates go on; on a busy machine it may
// still hold it when the estimate after next comes, which must not write into it.
TEST_F(Depth, AMapAFrameStillHoldsIsNeverRewritten) {
    auto p = perception(true);
    analyse(*p, test::personFrame(128, 128, 32, 32, 96, 128));
    QLDepth depth(gpu::cpu::Device::create(), p, [this] { return clock.load(); });
    depth.start();
    depth.waitForIdle();
    ASSERT_EQ(depth.state(), QLDepth::kReady);
    auto estimate = [&] {
        // A whole clock unit passes each time, so every call is past the interval and produces a
        // new estimate.
        clock = clock + 1.0;
        depth.offerFrame(test::personFrame(128, 128, 0, 0, 8, 8));
        depth.waitForIdle();
    };
    estimate();
    const std::shared_ptr<gpu::Texture> held = depth.latestDisparity(nullptr);
    ASSERT_TRUE(held);
    const std::vector<std::uint16_t> before = bytesOf(*held);

    // The person moves to the left edge; two more estimates.
    analyse(*p, test::personFrame(128, 128, 0, 32, 40, 128));
    estimate();
    estimate();
    const std::shared_ptr<gpu::Texture> newest = depth.latestDisparity(nullptr);
    ASSERT_TRUE(newest);
    EXPECT_TRUE(bytesOf(*newest) != before) << "the newest map does not show the person moved";
    // The held map must keep its bytes even though two later estimates have run since it was
    // taken.
    EXPECT_TRUE(bytesOf(*held) == before) << "the held map was rewritten";
}

TEST_F(Depth, WithoutPersonSegmentationDepthFailsWithTheReason) {
    auto p = perception(false);
    QLDepth depth(gpu::cpu::Device::create(), p);
    depth.start();
    depth.waitForIdle();
    EXPECT_EQ(depth.state(), QLDepth::kFailed);
    // The failure must equal personModelMissing() and carry that exact user-facing text.
    EXPECT_EQ(depth.failure(), personModelMissing());
    EXPECT_EQ(depth.failure()->logText(), "Модель сегментации человека не найдена в приложении");
    depth.offerFrame(test::personFrame(64, 64, 0, 0, 32, 64));
    depth.waitForIdle();
    EXPECT_FALSE(depth.latestDisparity(nullptr));
}
