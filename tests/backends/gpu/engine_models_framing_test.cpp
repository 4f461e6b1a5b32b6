// Automatic framing with the installed face models: the astronaut portrait of Debian's
// python3-skimage slides across a 1280 × 720 clip and stops, and the framing follows her face until
// her eyes sit in the middle on the upper third line. The camera holds a frame early in the slide and
// then one after it, so the framing is judged on the frame the tracker has seen however busy the
// machine is. Skipped when the models or the picture are absent.
#include "backends/gpu/camera_engine.h"
#include "engine_test_support.h"
#include "paced_clip.h"
#include "platform/files/files.h"
#include "platform/publish/frame_server.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

using namespace tavrilo;

namespace {

const std::filesystem::path kPicture = "/usr/lib/python3/dist-packages/skimage/data/astronaut.png";

class EngineModelsFraming : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path models = platform::resourcesFolder() / "models";
        for (const char* name : {"blazeface.onnx", "facemesh.onnx", "iris.onnx"})
            if (!std::filesystem::exists(models / name))
                GTEST_SKIP() << "no " << name << " in " << models
                             << " (bash scripts/setup.sh converts the models)";
        if (!std::filesystem::exists(kPicture)) GTEST_SKIP() << kPicture << " is missing (python3-skimage)";
        folder = std::filesystem::temp_directory_path() / ("engine-framing-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        clip = folder / "sliding.mp4";
        // The picture, 720 × 720, slides from x 0 to 540 over the first 4 seconds and then holds for
        // 16, on a grey ground.
        const std::string command =
            "ffmpeg -hide_banner -loglevel error -y -f lavfi -i color=c=0x404850:s=1280x720:r=30:d=20 -loop "
            "1 "
            "-framerate 30 -i '" +
            kPicture.string() +
            "' -filter_complex \"[1]scale=720:720[a];[0][a]overlay=x='min(t,4)*135':y=60:shortest=1,"
            "scale=out_color_matrix=bt709:out_range=tv,format=yuv420p\" -t 20 -c:v libx264 -crf 18 "
            "-colorspace bt709 -color_primaries bt709 -color_trc bt709 '" +
            clip.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    void TearDown() override {
        engine.reset();
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
    std::filesystem::path clip;
    std::shared_ptr<QLCameraEngine> engine;
};

} // namespace

TEST_F(EngineModelsFraming, FollowsTheFaceAcrossAndPutsTheEyesOnTheUpperThird) {
    QLCameraEngine::Options options;
    // Frame 40 has the face at x 180 + 0.44 × 720 ≈ 497 of 1280, left of the middle; frame 300 is in the
    // hold. The face is small for the detector (about 20 of its 128 points): before frame 40 it finds it
    // only on some frames, so a busy machine that reached the hold before analysing one never would.
    auto camera = std::make_shared<test::PacedClip>(clip, 1280, 720);
    camera->holdAt(40);
    options.captureSystem = camera;
    options.frameServers = std::make_shared<platform::InProcessFrameServers>();
    options.defaults = std::make_shared<platform::UserDefaults>();
    options.thermalState = [] { return 0; };
    options.lowPowerMode = [] { return false; };
    QLError error;
    engine = QLCameraEngine::createWithError(options, &error);
    ASSERT_TRUE(engine) << error.description;
    engine->setCompositionAuto(true);
    const auto cameras = engine->availableCamerasWithContinuity(false);
    ASSERT_EQ(cameras.size(), 1u);
    ASSERT_TRUE(engine->startCameraWithID(cameras[0].uniqueID(), &error)) << error.description;

    ASSERT_TRUE(test::eventually([&] { return camera->delivered() == 40; }));
    ASSERT_TRUE(test::eventually([&] { return engine->facePointsVisibility() > 0.5; })) << "no face";
    // Early in the slide the face is left of the middle, so the window is too.
    ASSERT_TRUE(test::eventually([&] { return engine->compositionValues()[1] > 1.2; }));
    const double early = engine->compositionValues()[2];
    EXPECT_LT(early, 0.5);
    camera->holdAt(300);

    // The face stops at x 540 + 0.44 × 720 ≈ 855 of 1280: the window's centre follows it to the right
    // and settles with the eyes' midpoint (the mean of the two 16-point eye outlines, after the
    // 36-point oval) on the upper third line in the middle. The dead band lets the window rest up to
    // 0.05 of the frame from its aim, which the zoom enlarges.
    double x = 0;
    double y = 0;
    std::array<double, 4> view{};
    const bool settled = test::eventually([&] {
        view = engine->compositionValues();
        const std::vector<QLFacePoint> points = engine->facePoints();
        if (points.size() < 36 + 32) return false;
        x = 0;
        y = 0;
        for (std::size_t i = 36; i < 36 + 32; ++i) {
            x += points[i].x / 32;
            y += points[i].y / 32;
        }
        const double allowed = 0.05 * view[1] + 0.01;
        return view[2] > early + 0.15 && std::fabs(x - 0.5) < allowed && std::fabs(y - 1.0 / 3.0) < allowed;
    });
    EXPECT_TRUE(settled) << "view (" << view[0] << ", " << view[1] << ", " << view[2] << ", " << view[3]
                         << "), eyes shown at (" << x << ", " << y << ")";
    EXPECT_LE(std::fabs(view[0]), 0.08726647 + 1e-6);
    EXPECT_LE(view[1], 1.5 + 1e-6);
}
