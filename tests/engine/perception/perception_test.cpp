#include "engine/perception/ql_perception.h"
#include "tests/engine/perception/perception_fakes.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace tavrilo;
using Control = test::BrightPersonModel::Control;

namespace {

qls::CameraFrameParams fullRange709() {
    qls::CameraFrameParams p{};
    p.ycbcrRange = qls::float4(0, 1, 0.5f, 1);
    p.kr = 0.2126f;
    p.kb = 0.0722f;
    p.transfer = qls::kTransferSrgb;
    return p;
}

qls::PipelineUniforms neutralUniforms() {
    qls::PipelineUniforms u{};
    u.exposureGain = 1;
    u.whiteBalance = qls::float3x3(qls::float3(1, 0, 0), qls::float3(0, 1, 0), qls::float3(0, 0, 1));
    return u;
}

class Perception : public ::testing::Test {
protected:
    std::shared_ptr<QLPerception> make(QLPerception::ModelLoader loader) {
        QLPerception::Options options;
        options.loadPersonModel = std::move(loader);
        options.clock = [this] { return clock.load(); };
        auto perception = std::make_shared<QLPerception>(gpu::Device::create(), options);
        perception->waitForIdle();
        return perception;
    }
    std::shared_ptr<QLPerception> makeWithPerson() {
        return make([this](std::string&) { return std::make_unique<test::BrightPersonModel>(control); });
    }
    // Offers a frame and waits for whatever analysis it started.
    void analyse(QLPerception& p, const std::shared_ptr<platform::PixelBuffer>& buffer,
                 const std::optional<qlet::perception::TrackedFace>* face = nullptr) {
        p.offerFrame(buffer, fullRange709(), neutralUniforms(), nullptr, face);
        p.waitForIdle();
    }
    static std::vector<std::uint8_t> maskBytes(const gpu::Texture& mask) {
        std::vector<std::uint8_t> bytes(std::size_t(mask.width() * mask.height() * 4));
        EXPECT_TRUE(mask.getBytes(bytes.data(), std::size_t(mask.width() * 4),
                                  gpu::Region{0, 0, 0, mask.width(), mask.height(), 1}, 0));
        return bytes;
    }

    std::shared_ptr<Control> control = std::make_shared<Control>();
    std::atomic<double> clock{100};
};

} // namespace

TEST_F(Perception, AFrameOfferedTooEarlyOrWhileBusyIsNotAnalysedAndNothingQueues) {
    auto p = makeWithPerson();
    ASSERT_TRUE(p->personReady());
    auto buffer = test::personFrame(64, 64, 16, 16, 48, 64);
    control->setGate(false);
    p->offerFrame(buffer, fullRange709(), neutralUniforms(), nullptr, nullptr);
    ASSERT_TRUE(control->waitInside());
    clock = 100.1; // late enough, but one is in flight
    p->offerFrame(buffer, fullRange709(), neutralUniforms(), nullptr, nullptr);
    control->setGate(true);
    p->waitForIdle();
    EXPECT_EQ(control->runCount(), 1);

    analyse(*p, buffer); // the same time, now idle: starts
    EXPECT_EQ(control->runCount(), 2);
    clock = 100.15; // 0.05 s after the last start: too early
    analyse(*p, buffer);
    EXPECT_EQ(control->runCount(), 2);
    clock = 100.17; // 0.07 s after it
    analyse(*p, buffer);
    EXPECT_EQ(control->runCount(), 3);
}

TEST_F(Perception, ThePersonMaskBecomesTheSkinOfTheMaskTextureAndTheFigure) {
    auto p = makeWithPerson();
    // Person in the right half of a 128x64 frame: mask columns 128..255.
    auto buffer = test::personFrame(128, 64, 64, 0, 128, 64);
    p->startSkinForFrame(buffer, 1.0);
    EXPECT_FALSE(p->personMask()); // nothing composed yet
    analyse(*p, buffer);
    p->composeMasksAtTime(1.0, nullptr, 0.012f, {});
    auto mask = p->personMask();
    ASSERT_TRUE(mask);
    ASSERT_EQ(mask->width(), 256);
    const auto bytes = maskBytes(*mask);
    auto at = [&](int row, int column, int channel) {
        return bytes[(std::size_t(row) * 256 + std::size_t(column)) * 4 + std::size_t(channel)];
    };
    EXPECT_EQ(at(100, 200, 0), 255);
    EXPECT_EQ(at(100, 200, 1), 255);
    EXPECT_EQ(at(100, 50, 0), 0);
    EXPECT_EQ(at(100, 200, 3), 255);

    ASSERT_TRUE(p->figureMask());
    const auto copy = p->personMaskCopy();
    ASSERT_EQ(copy.width, 256);
    EXPECT_FLOAT_EQ(copy.values[100 * 256 + 200], 1.0f);
    EXPECT_FLOAT_EQ(copy.values[100 * 256 + 50], 0.0f);
    EXPECT_FALSE(p->skinSegmented());
    EXPECT_EQ(p->segmenterFailure(), "Модель сегментации не найдена в приложении");
}

TEST_F(Perception, TheTrackedFacesSkinGivesTheModelAndTheFaceBox) {
    auto p = makeWithPerson();
    auto buffer = test::personFrame(128, 128, 32, 16, 96, 128);
    const std::optional<qlet::perception::TrackedFace> face = test::trackedFace(64, 60, 24, 32);
    analyse(*p, buffer, &face);
    ASSERT_TRUE(p->faceDetected());
    const auto model = p->skinModel();
    // The person's one colour (golden: Y 170, Cb 110, Cr 150 decoded by the published formulas):
    // a flat patch, so the covariance is the floor.
    EXPECT_NEAR(model.meanA, 0.0379451526, 2e-5);
    EXPECT_NEAR(model.meanB, 0.0486543539, 2e-5);
    EXPECT_NEAR(model.covarianceAA, 0.000225, 1e-7);
    EXPECT_EQ(model.strength, 1.0f);
    qls::float2 size;
    EXPECT_GT(p->faceSamples(&size).size(), 100u);
    EXPECT_EQ(size.x, 128.0f);
    const auto box = p->faceBox();
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->x, 40.0f / 128.0f, 1e-4);
    EXPECT_NEAR(box->y, 28.0f / 128.0f, 1e-4);
    EXPECT_NEAR(box->width, 48.0f / 128.0f, 1e-4);
    EXPECT_NEAR(box->height, 64.0f / 128.0f, 1e-4);

    // A face that has gone: no samples, no box, the model stays.
    clock = clock + 1;
    const std::optional<qlet::perception::TrackedFace> none;
    analyse(*p, buffer, &none);
    EXPECT_FALSE(p->faceDetected());
    EXPECT_FALSE(p->faceBox());
    EXPECT_TRUE(p->faceSamples(nullptr).empty());
    EXPECT_FLOAT_EQ(p->skinModel().meanA, model.meanA);
}

TEST_F(Perception, LaterFitsAreBlendedInByATenth) {
    auto p = makeWithPerson();
    const std::optional<qlet::perception::TrackedFace> face = test::trackedFace(64, 60, 24, 32);
    analyse(*p, test::personFrame(128, 128, 32, 16, 96, 128), &face);
    const auto first = p->skinModel();
    // Near-grey skin (chroma codes 128, golden a 0.0017213255, b -0.0013316418) for the second fit.
    auto grey = test::personFrame(128, 128, 32, 16, 96, 128);
    for (int y = 0; y < 64; ++y)
        std::memset(grey->planeData(1) + grey->bytesPerRow(1) * std::size_t(y), 128, 128);
    clock = clock + 1;
    analyse(*p, grey, &face);
    const auto second = p->skinModel();
    EXPECT_NEAR(second.meanA, first.meanA * 0.9 + 0.1 * 0.0017213255, 2e-6);
    EXPECT_NEAR(second.meanB, first.meanB * 0.9 + 0.1 * -0.0013316418, 2e-6);
}

TEST_F(Perception, WithoutThePersonNetworkTheStatusSaysWhyAndAnalysesStillRun) {
    struct Case {
        const char* name;
        QLPerception::ModelLoader loader;
        std::string failure;
    };
    const Case cases[] = {
        {"no loader", {}, "Модель сегментации человека не найдена в приложении"},
        {"unreadable",
         [](std::string& error) {
             error = "selfie.onnx: truncated";
             return std::unique_ptr<qlet::neural::NeuralModel>();
         },
         "selfie.onnx: truncated"},
        {"wrong shape",
         [this](std::string&) { return std::make_unique<test::BrightPersonModel>(control, 1); },
         "the person segmentation network does not take an RGB picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = make(c.loader);
        EXPECT_FALSE(p->personReady());
        EXPECT_EQ(p->personFailure(), c.failure);
        const std::optional<qlet::perception::TrackedFace> face = test::trackedFace(64, 60, 24, 32);
        auto buffer = test::personFrame(128, 128, 32, 16, 96, 128);
        p->startSkinForFrame(buffer, 1.0);
        analyse(*p, buffer, &face);
        EXPECT_TRUE(p->faceDetected()); // the face still gives the skin model
        p->composeMasksAtTime(1.0, &face->outlines[0], 0.012f, {});
        EXPECT_FALSE(p->personMask()); // no maps: no mask
        EXPECT_FALSE(p->figureMask());
    }
}

TEST_F(Perception, ANetworkThatFailsChangesNothing) {
    auto p = makeWithPerson();
    control->fail = true;
    const std::optional<qlet::perception::TrackedFace> face = test::trackedFace(64, 60, 24, 32);
    analyse(*p, test::personFrame(128, 128, 32, 16, 96, 128), &face);
    EXPECT_FALSE(p->faceDetected());
    EXPECT_FALSE(p->figureMask());
    EXPECT_EQ(p->skinModel().strength, 0.5f); // still the generic model
}

TEST_F(Perception, TheMaskRingAlternatesSoAFrameInFlightKeepsItsTexture) {
    auto p = makeWithPerson();
    auto buffer = test::personFrame(64, 64, 16, 16, 48, 64);
    p->startSkinForFrame(buffer, 1.0);
    analyse(*p, buffer);
    std::vector<gpu::Texture*> seen;
    for (int i = 0; i < 4; ++i) {
        p->composeMasksAtTime(1.0 + i / 30.0, nullptr, 0.012f, {});
        seen.push_back(p->personMask().get());
    }
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[1], seen[2]);
    EXPECT_NE(seen[0], seen[2]);
    EXPECT_EQ(seen[0], seen[3]);
}
