// The frame loop with perception: a fake person network and a fixed face source stand in for the
// models.
#include "backends/gpu/camera_engine.h"
#include "engine_test_support.h"
#include "platform/video/capture_fake.h"
#include "tests/engine/perception/perception_fakes.h"
#include "tests/platform/support/temp_home.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <sstream>
#include <utility>

using namespace tavrilo;

namespace {

// 160x120: the person fills columns 40..119 from row 20 down; the face is inside it.
constexpr int kW = 160, kH = 120;

class EnginePerception : public ::testing::Test {
protected:
    void SetUp() override { test::StandInState::shared().setGate(true); }

    std::shared_ptr<QLCameraEngine> make(bool personNetwork, std::shared_ptr<test::FixedFaceSource> faces,
                                         bool realKernels = true) {
        QLCameraEngine::Options options;
        if (!realKernels) options.kernels = test::kStandInKernels;
        options.defaults = defaults;
        options.thermalState = [] { return 0; };
        options.lowPowerMode = [] { return false; };
        options.clock = [this] { return clock.load(); };
        options.captureSystem = captures;
        test::withoutModels(options);
        if (personNetwork)
            options.loadPersonModel = [this](text::Message&) {
                return std::make_unique<test::BrightPersonModel>(control);
            };
        if (faces) options.makeFaceTracking = [faces] { return faces; };
        QLError error;
        auto engine = QLCameraEngine::createWithError(options, &error);
        EXPECT_TRUE(engine) << error.description;
        return engine;
    }

    // One frame through the loop, then the analyses it started; the clock moves on by a tenth.
    void runFrame(QLCameraEngine& engine) {
        const std::uint32_t finished = engine.framesFinished();
        engine.captureQueue()->sync([&] { engine.processCameraPixels(frame, clock.load()); });
        EXPECT_TRUE(test::eventually([&] { return engine.framesFinished() > finished; }));
        engine.perception()->waitForIdle();
        clock = clock + 0.1;
    }

    static std::vector<std::uint8_t> bytes(const gpu::Texture& texture, int bytesPerPixel) {
        std::vector<std::uint8_t> out(std::size_t(texture.width() * texture.height() * bytesPerPixel));
        EXPECT_TRUE(texture.getBytes(out.data(), std::size_t(texture.width() * bytesPerPixel),
                                     gpu::Region{0, 0, 0, texture.width(), texture.height(), 1}, 0));
        return out;
    }

    std::shared_ptr<test::BrightPersonModel::Control> control =
        std::make_shared<test::BrightPersonModel::Control>();
    std::shared_ptr<platform::PixelBuffer> frame = test::personFrame(kW, kH, 40, 20, 120, kH);
    std::shared_ptr<test::FixedFaceSource> faces =
        std::make_shared<test::FixedFaceSource>(test::trackedFace(80, 55, 18, 24));
    std::atomic<double> clock{1};
    std::shared_ptr<platform::UserDefaults> defaults = std::make_shared<platform::UserDefaults>();
    std::shared_ptr<platform::FakeCaptureSystem> captures = std::make_shared<platform::FakeCaptureSystem>();
};

} // namespace

TEST_F(EnginePerception, TheMaskTextureCoversThePersonAndTheFace) {
    auto engine = make(true, faces);
    ASSERT_TRUE(engine);
    engine->setFacePointsEnabled(true);
    runFrame(*engine); // analyses the person
    runFrame(*engine); // composes the mask from it
    auto mask = engine->perception()->personMask();
    ASSERT_TRUE(mask);
    const auto rgba = bytes(*mask, 4);
    auto skin = [&](float x, float y) {
        const int column = int(x * 256 / kW), row = int(y * 256 / kH);
        return rgba[(std::size_t(row) * 256 + std::size_t(column)) * 4];
    };
    EXPECT_EQ(skin(80, 55), 255);  // the face
    EXPECT_EQ(skin(60, 100), 255); // the body
    EXPECT_EQ(skin(10, 60), 0);    // the background
    EXPECT_EQ(faces->lastWait.load(), 0.02);
    EXPECT_TRUE(engine->faceDetected());
}

TEST_F(EnginePerception, SkinZoneEditsChangeTheFaceAndNotTheBackground) {
    auto engine = make(true, faces);
    ASSERT_TRUE(engine);
    engine->setFacePointsEnabled(true);
    for (int i = 0; i < 3; ++i)
        runFrame(*engine);
    auto graded = [&] {
        runFrame(*engine);
        return bytes(*engine->latestOutputFrame(), 4);
    };
    const auto before = graded();
    ASSERT_FALSE(engine->setSetting("zones.skin.exposure", 100));
    const auto after = graded();
    auto green = [&](const std::vector<std::uint8_t>& bgra, int x, int y) {
        return int(bgra[(std::size_t(y) * kW + std::size_t(x)) * 4 + 1]);
    };
    EXPECT_GT(green(after, 80, 60), green(before, 80, 60) + 10); // the cheek
    EXPECT_NEAR(green(after, 10, 60), green(before, 10, 60), 1); // the background
}

TEST_F(EnginePerception, FacePointsReachTheOverlayAccessors) {
    auto engine = make(true, faces, false);
    ASSERT_TRUE(engine);
    EXPECT_TRUE(engine->facePoints().empty()); // no feature needs faces: no tracker
    engine->setFacePointsEnabled(true);
    runFrame(*engine);
    const auto points = engine->facePoints();
    ASSERT_EQ(points.size(), 36u + 4 + 4 + 4);
    EXPECT_NEAR(points[0].x, 80.0 / kW, 1e-6);
    EXPECT_NEAR(points[0].y, (55.0 - 24.0) / kH, 1e-6);
    const auto mesh = engine->faceMeshPoints();
    ASSERT_EQ(mesh.size(), 1u);
    EXPECT_NEAR(mesh[0].x, 0.5, 1e-6);
    EXPECT_DOUBLE_EQ(engine->facePointsVisibility(), 1.0);
    EXPECT_NEAR(engine->frameAspect(), double(kW) / kH, 1e-9);

    engine->setFacePointsEnabled(false);
    runFrame(*engine);
    EXPECT_TRUE(engine->facePoints().empty());
    EXPECT_EQ(engine->frameAspect(), 0.0);
}

// Makeup needs the face but not its irises; only the face-points overlay shows them.
TEST_F(EnginePerception, TheTrackerLooksForIrisesOnlyWhileFacePointsAreShown) {
    auto engine = make(true, faces, false);
    ASSERT_TRUE(engine);
    engine->setMakeupEnabled(true);
    runFrame(*engine);
    ASSERT_GT(faces->offers.load(), 0);
    EXPECT_FALSE(faces->irisesWanted.load());
    engine->setFacePointsEnabled(true);
    runFrame(*engine);
    EXPECT_TRUE(faces->irisesWanted.load());
    engine->setFacePointsEnabled(false);
    runFrame(*engine);
    EXPECT_FALSE(faces->irisesWanted.load());
}

// A face source whose end waits until the test lets it go, as the tracker's destructor joins its
// queue while a model loads or a frame is analysed.
class SlowToEndFace : public qlet::perception::FaceSource {
public:
    struct Gate {
        std::promise<void> ending;
        std::promise<void> mayEnd;
    };
    explicit SlowToEndFace(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}
    ~SlowToEndFace() override {
        gate_->ending.set_value();
        gate_->mayEnd.get_future().wait();
    }
    void offerFrame(const std::shared_ptr<platform::PixelBuffer>&, const qls::CameraFrameParams&, double,
                    double) override {}
    std::optional<qlet::perception::TrackedFace> pointsAtTime(double) const override { return std::nullopt; }
    void reset() override {}
    qlet::perception::FrameSize frameSize() const override { return {}; }
    std::optional<text::Message> meshFailure() const override { return std::nullopt; }

private:
    std::shared_ptr<Gate> gate_;
};

// The frame that lets go of a tracker no feature needs any more does so outside the engine's object
// lock, which the main thread takes for its read-outs (the camera's failure, the face points).
TEST_F(EnginePerception, ATrackerEndingDoesNotHoldUpTheMainThreadsReadOuts) {
    const auto gate = std::make_shared<SlowToEndFace::Gate>();
    QLCameraEngine::Options options = test::headlessOptions(nullptr, test::kStandInKernels);
    options.makeFaceTracking = [gate] { return std::make_shared<SlowToEndFace>(gate); };
    QLError error;
    auto engine = QLCameraEngine::createWithError(options, &error);
    ASSERT_TRUE(engine) << error.description;
    engine->setMakeupEnabled(true);
    runFrame(*engine);
    engine->setMakeupEnabled(false);
    engine->captureQueue()->async([&] { engine->processCameraPixels(frame, clock.load()); });
    ASSERT_EQ(gate->ending.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    auto readOut = std::async(std::launch::async, [&] { return engine->cameraFailure(); });
    const bool answered = readOut.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    gate->mayEnd.set_value();
    EXPECT_TRUE(answered) << "the read-out waited for the tracker to end";
    engine->waitForQueues();
}

TEST_F(EnginePerception, FaceTrackerFiguresFollowTheAnalysedFrames) {
    auto engine = make(false, faces, false);
    ASSERT_TRUE(engine);
    auto expectFigures = [&](const qlet::perception::FaceFigures& f) {
        EXPECT_EQ(engine->facePointsMilliseconds(), f.milliseconds);
        EXPECT_EQ(engine->facePointsRate(), f.framesPerSecond);
        EXPECT_EQ(engine->facePointsFound(), f.faceFound);
        EXPECT_EQ(engine->faceMeshMilliseconds(), f.meshMilliseconds);
        EXPECT_EQ(engine->faceMeshFilteredStep(), f.meshFilteredStep);
        EXPECT_EQ(engine->faceMeshRawStep(), f.meshRawStep);
        EXPECT_EQ(engine->faceRawStep(), f.rawStep);
        EXPECT_EQ(engine->faceFilteredStep(), f.filteredStep);
        EXPECT_EQ(engine->faceLandmarkConfidence(), f.landmarkConfidence);
        EXPECT_EQ(engine->faceMeshFound(), f.meshFound);
    };
    const qlet::perception::FaceFigures none{};
    // A quarter turn of a radian each way reads as ±14.3239 degrees.
    const qlet::perception::FaceFigures first{7.5, 28.0, true,  4.25, 0.125, 0.5,
                                              1.5, 0.75, 0.875, true, 0.25};
    const qlet::perception::FaceFigures second{3.0, 30.0, false, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, false, -0.25};
    faces->measureNext(first);
    faces->setMeshFailure(tavrilo::text::Message("facemesh.onnx: truncated"));
    runFrame(*engine); // no feature needs faces: no tracker, nothing measured
    expectFigures(none);
    EXPECT_EQ(engine->faceYawDegrees(), 0.0);
    EXPECT_EQ(engine->faceMeshFailure(), std::nullopt);

    engine->setMakeupEnabled(true);
    runFrame(*engine);
    expectFigures(first);
    EXPECT_NEAR(engine->faceYawDegrees(), 14.3239, 1e-4);
    EXPECT_EQ(engine->faceMeshFailure(), text::Message("facemesh.onnx: truncated"));

    // New figures show only once a frame has been analysed.
    faces->measureNext(second);
    faces->setMeshFailure(std::nullopt);
    expectFigures(first);
    EXPECT_EQ(engine->faceMeshFailure(), std::nullopt);
    runFrame(*engine);
    expectFigures(second);
    EXPECT_NEAR(engine->faceYawDegrees(), -14.3239, 1e-4);

    engine->setMakeupEnabled(false);
    runFrame(*engine); // the tracker is dropped with the last feature that needed it
    expectFigures(none);
    EXPECT_EQ(engine->faceYawDegrees(), 0.0);
}

TEST_F(EnginePerception, WithoutModelsTheFrameLoopRunsAndTheStatusSaysWhy) {
    auto engine = make(false, nullptr, false);
    ASSERT_TRUE(engine);
    engine->setFacePointsEnabled(true);
    engine->setDepthOfFieldEnabled(true);
    engine->depth()->waitForIdle();
    for (int i = 0; i < 3; ++i)
        runFrame(*engine);
    EXPECT_EQ(engine->framesFinished(), 3u);
    EXPECT_FALSE(engine->perception()->personMask());
    EXPECT_FALSE(engine->faceDetected());
    EXPECT_EQ(test::logged(engine->segmenterFailure()), "Модель сегментации не найдена в приложении");
    EXPECT_EQ(engine->depthStatus(), text::Message::engine("Глубина недоступна: %1", personModelMissing()));
    // The generic model is in the uniforms.
    EXPECT_FLOAT_EQ(test::StandInState::shared().lastUniforms.skinMean.x, 0.037282467f);
}

TEST_F(EnginePerception, DepthRunsOnThePersonMaskWhileDepthOfFieldIsOn) {
    auto engine = make(true, faces, false);
    ASSERT_TRUE(engine);
    engine->setDepthOfFieldEnabled(false);
    EXPECT_FALSE(engine->depth());
    EXPECT_FALSE(engine->depthStatus());
    engine->setDepthOfFieldEnabled(true);
    auto depth = engine->depth();
    ASSERT_TRUE(depth);
    engine->setDepthOfFieldEnabled(true);
    EXPECT_EQ(engine->depth(), depth); // one depth object
    depth->waitForIdle();
    EXPECT_EQ(test::logged(engine->depthStatus()), "Кинорежим готовится…");
    for (int i = 0; i < 3; ++i) {
        runFrame(*engine);
        depth->waitForIdle();
    }
    ASSERT_TRUE(depth->latestDisparity(nullptr));
    EXPECT_EQ(test::logged(engine->depthStatus())->rfind("Глубина ", 0), 0u);
    // The estimates a second as the line's number, whole.
    ASSERT_EQ(engine->depthStatus()->arguments().size(), 2u);
    EXPECT_EQ(engine->depthStatus()->arguments()[1], text::number("10"));
    engine->setDepthOfFieldEnabled(false);
    EXPECT_FALSE(engine->depthStatus());
}

// A camera start or the network source forgets what the last source left: its depth map and focus,
// and its tracked face. The camera here never streams, so nothing new arrives behind the switch.
TEST_F(EnginePerception, ANewSourceForgetsTheLastSourcesDepthMapAndFace) {
    platform::FakeCaptureDevice silent;
    silent.info.uniqueID = silent.info.name = "silent";
    silent.startError = tavrilo::text::Message("busy");
    captures->setDevices({silent});
    auto engine = make(true, faces, false);
    ASSERT_TRUE(engine);
    engine->setFacePointsEnabled(true);
    engine->setDepthOfFieldEnabled(true);
    auto depth = engine->depth();
    depth->waitForIdle();
    const std::pair<const char*, std::function<void()>> switches[] = {
        {"to the network camera", [&] { engine->beginExternalCamera(); }},
        {"to a camera", [&] {
             QLError error;
             EXPECT_TRUE(engine->startCameraWithID("silent", &error)) << error.description;
         }}};
    int resets = 0;
    for (const auto& [name, switchSource] : switches) {
        SCOPED_TRACE(name);
        // A held map and a tracked face from the source before.
        for (int i = 0; i < 3; ++i) {
            runFrame(*engine);
            depth->waitForIdle();
        }
        ASSERT_TRUE(depth->latestDisparity(nullptr));
        ASSERT_FALSE(engine->facePoints().empty());

        switchSource();
        EXPECT_FALSE(depth->latestDisparity(nullptr));
        EXPECT_EQ(test::logged(engine->depthStatus()), "Кинорежим готовится…");
        EXPECT_TRUE(engine->facePoints().empty());
        EXPECT_EQ(faces->resets.load(), ++resets);
    }
}

// The person fills network columns 64..191 and rows 43..255 (nearest samples of frame columns 40..119
// and rows 20..119): column 127.5, row 149, sum 128 x 213. The oval is centred on the face at (80, 55).
TEST_F(EnginePerception, TheMaskLogPreferenceLogsTheFaceEachFrameAndTheMapsInTheLogsFolder) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrilo-masklog-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path state = pattern;
    test::ScopedEnvironment environment;
    environment.set("XDG_STATE_HOME", state.string());
    const std::filesystem::path file = state / "Quillet" / "Logs" / "mask.csv";

    auto engine = make(true, faces, false);
    ASSERT_TRUE(engine);
    engine->setFacePointsEnabled(true);
    runFrame(*engine);
    engine = nullptr;
    EXPECT_FALSE(std::filesystem::exists(file)) << "no preference, no log";

    defaults->set("QLMaskLog", true);
    clock = 1;
    engine = make(true, faces, false);
    ASSERT_TRUE(engine);
    engine->setFacePointsEnabled(true);
    runFrame(*engine);
    runFrame(*engine);
    engine = nullptr;
    std::istringstream text(test::readText(file));
    std::vector<std::string> rows;
    for (std::string row; std::getline(text, row);)
        rows.push_back(row);
    ASSERT_EQ(rows.size(), 4u) << test::readText(file);
    EXPECT_EQ(rows[0], "f,1.0000,80.00,55.00");
    // The model follows the face analysed beside the map, so only the map's part is fixed.
    EXPECT_EQ(rows[1].rfind("m,1.0000,127.50,149.00,27264.0,0.00000,", 0), 0u) << rows[1];
    EXPECT_EQ(rows[2], "f,1.1000,80.00,55.00");
    EXPECT_EQ(rows[3].rfind("m,1.1000,127.50,149.00,27264.0,0.00000,", 0), 0u) << rows[3];
    std::error_code ignored;
    std::filesystem::remove_all(state, ignored);
}
