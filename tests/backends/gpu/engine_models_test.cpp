// The engine as the application makes it, with the installed perception models, on the file camera
// playing a clip made from the astronaut portrait in Debian's python3-skimage (public domain, 512 ×
// 512). Skipped when the models or the picture are absent.
//
// The clip (1280 × 720, 30 frames a second, 4 s, looping) shows a 16:9 window of the picture: frames
// 0-44 hold the window (0, 0, 512 × 288), frames 45-74 pan and zoom to (150, 30, 320 × 180), frames
// 75-119 hold there. A white bar 8 × (n + 1) pixels long on a black strip along the top rows numbers
// frame n, so the test knows which frame the engine shows. The models run beside the frames and lag
// them by as much as the machine is busy, so the tests that check what they found play the clip on
// a camera that stops on the frame it checks (repeating it) until the models have caught up.
#include "backends/gpu/camera_engine.h"
#include "engine/face/face_tracking_source.h"
#include "engine/neural/onnx_model.h"
#include "engine_test_support.h"
#include "paced_clip.h"
#include "platform/files/files.h"
#include "platform/publish/frame_server.h"
#include "platform/video/capture_file.h"
#include "qls_scope.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <unistd.h>

using namespace tavrilo;

namespace {

const std::filesystem::path kPicture = "/usr/lib/python3/dist-packages/skimage/data/astronaut.png";
constexpr int kW = 1280, kH = 720;
constexpr int kClipFrames = 120;
constexpr int kBarStep = 8, kBarRow = 4, kBarLength = kBarStep * (kClipFrames + 2);

// A window of the picture and where a picture point lands in the frame.
struct Window {
    double x, y, width; // picture pixels; the height is 9/16 of the width
    const char* name;
    int held; // the frame the tests hold, well inside the hold

    double scale() const { return kW / width; }
    qls::float2 frame(double px, double py) const {
        return qls::float2(float((px - x) * scale()), float((py - y) * scale()));
    }
};
const Window kWide{0, 0, 512, "wide", 22};
const Window kClose{150, 30, 320, "close", 97};

// Measured on the picture by eye, enlarged eight times over a 10-pixel grid: the face from the
// hairline over the forehead to the chin and from ear to ear, with a margin of a few pixels; the
// left pupil; a cheek; the grey wall right of the hair.
constexpr double kFaceLeft = 172, kFaceRight = 280, kFaceTop = 52, kFaceBottom = 192;
constexpr double kLeftPupilX = 203, kLeftPupilY = 101;
constexpr double kCheekX = 205, kCheekY = 128;
constexpr double kWallX = 330, kWallY = 110;
// The lower lip, clear of its edges, and the middle of the forehead.
constexpr double kLowerLipX = 222, kLowerLipY = 152;
constexpr double kForeheadX = 225, kForeheadY = 72;

// The same window over the frames of the hold: 1 + z (to) and the pan from (from) to (to).
std::string ramp(double from, double to) {
    const std::string a = std::to_string(from), b = std::to_string(to);
    return "if(lt(on,45)," + a + ",if(lt(on,75)," + a + "+(" + b + "-" + a + ")*(on-45)/30," + b + "))";
}

class EngineModels : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path models = platform::resourcesFolder() / "models";
        for (const char* name : {"blazeface.onnx", "facemesh.onnx", "iris.onnx", "selfie.onnx"})
            if (!std::filesystem::exists(models / name))
                GTEST_SKIP() << "no " << name << " in " << models
                             << " (bash scripts/setup.sh converts the models)";
        if (!std::filesystem::exists(kPicture)) GTEST_SKIP() << kPicture << " is missing (python3-skimage)";
        folder = std::filesystem::temp_directory_path() / ("engine-models-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        clip = folder / "astronaut.mp4";
        // Encoded once for all the cases (seconds of processor time each); every case plays its own
        // copy, which some replace with a clip of their own.
        if (panClip().empty()) {
            const std::filesystem::path made =
                std::filesystem::temp_directory_path() / ("engine-models-pan-" + std::to_string(::getpid()));
            std::filesystem::create_directories(made);
            makePanClip(made / "astronaut.mp4");
            if (HasFatalFailure()) {
                std::error_code ignored;
                std::filesystem::remove_all(made, ignored);
                return;
            }
            panClip() = made / "astronaut.mp4";
        }
        std::filesystem::copy_file(panClip(), clip, std::filesystem::copy_options::overwrite_existing);
    }

    static void TearDownTestSuite() {
        std::error_code ignored;
        if (!panClip().empty()) std::filesystem::remove_all(panClip().parent_path(), ignored);
        panClip().clear();
    }

    static std::filesystem::path& panClip() {
        static std::filesystem::path made;
        return made;
    }

    static void makePanClip(const std::filesystem::path& clip) {
        // zoompan keeps the window's shape, so the picture is cut to 16:9 first.
        const std::string window = "crop=512:288:0:0,zoompan=z='" + ramp(1, 512 / kClose.width) + "':x='" +
                                   ramp(kWide.x, kClose.x) + "':y='" + ramp(kWide.y, kClose.y) +
                                   "':d=1:s=1280x720:fps=30";
        const std::string bar = std::to_string(kBarLength);
        const std::string command =
            "ffmpeg -hide_banner -loglevel error -y -loop 1 -framerate 30 -i '" + kPicture.string() +
            "' -f lavfi -i color=white:s=" + bar + "x8:r=30 -filter_complex \"[0]" + window +
            ",drawbox=x=0:y=0:w=" + bar + ":h=8:color=black:t=fill[v];[v][1]overlay=x='8*n-" + bar +
            "':y=0,scale=out_color_matrix=bt709:out_range=tv,format=yuv420p\" -frames:v " +
            std::to_string(kClipFrames) +
            " -c:v libx264 -crf 16 -colorspace bt709 -color_primaries bt709 -color_trc bt709 '" +
            clip.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    void TearDown() override {
        engine.reset();
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }

    // The engine with every model default, started on the camera (the file camera on the clip unless
    // given).
    void start(std::shared_ptr<platform::CaptureSystem> camera = nullptr, bool facePoints = true,
               std::function<void(QLCameraEngine::Options&)> adjust = {}) {
        QLCameraEngine::Options options;
        options.captureSystem = camera ? camera : std::make_shared<platform::FileCaptureSystem>(clip);
        options.frameServers = std::make_shared<platform::InProcessFrameServers>();
        options.defaults = std::make_shared<platform::UserDefaults>();
        options.thermalState = [] { return 0; };
        options.lowPowerMode = [] { return false; };
        if (adjust) adjust(options);
        QLError error;
        engine = QLCameraEngine::createWithError(options, &error);
        ASSERT_TRUE(engine) << error.description;
        engine->setFacePointsEnabled(facePoints);
        const auto cameras = engine->availableCamerasWithContinuity(false);
        ASSERT_EQ(cameras.size(), 1u);
        ASSERT_TRUE(engine->startCameraWithID(cameras[0].uniqueID(), &error)) << error.description;
    }

    // What the newest output frame shows: its clip frame (from the bar; -1 without a frame) and the
    // green of 5 × 5 pixels around two frame points.
    struct Shown {
        int frame = -1;
        std::array<double, 2> green{};
    };
    Shown shown(qls::float2 first, qls::float2 second) const {
        Shown result;
        auto texture = engine->latestOutputFrame();
        if (!texture) return result;
        std::vector<std::uint8_t> bar(std::size_t(kBarLength) * 4);
        if (!texture->getBytes(bar.data(), bar.size(), gpu::Region{0, kBarRow, 0, kBarLength, 1, 1}, 0))
            return result;
        int white = 0;
        for (int x = 0; x < kBarLength; ++x)
            white += bar[std::size_t(x) * 4 + 1] > 128;
        for (std::size_t i = 0; i < 2; ++i) {
            const qls::float2 at = i == 0 ? first : second;
            std::uint8_t bgra[5 * 5 * 4];
            if (!texture->getBytes(bgra, 5 * 4, gpu::Region{int(at.x) - 2, int(at.y) - 2, 0, 5, 5, 1}, 0))
                return result;
            double sum = 0;
            for (int k = 0; k < 25; ++k)
                sum += bgra[k * 4 + 1];
            result.green[i] = sum / 25;
        }
        result.frame = (white + kBarStep / 2) / kBarStep - 1;
        return result;
    }
    int shownFrame() const { return shown({2, 2}, {2, 2}).frame; }

    // The mean blue, green and red of 5 × 5 output pixels around a frame point.
    std::array<double, 3> meanColour(qls::float2 at) const {
        std::array<double, 3> sum{};
        auto texture = engine->latestOutputFrame();
        std::uint8_t bgra[5 * 5 * 4];
        if (!texture ||
            !texture->getBytes(bgra, 5 * 4, gpu::Region{int(at.x) - 2, int(at.y) - 2, 0, 5, 5, 1}, 0))
            return sum;
        for (int k = 0; k < 25; ++k)
            for (int c = 0; c < 3; ++c)
                sum[std::size_t(c)] += bgra[k * 4 + c] / 25.0;
        return sum;
    }

    // Whether the tracked face points lie on the face in the window: some point within 4 picture
    // pixels of the left pupil, with the face clearly visible.
    bool trackedOn(const Window& window) const {
        if (engine->facePointsVisibility() <= 0.5) return false;
        const qls::float2 pupil = window.frame(kLeftPupilX, kLeftPupilY);
        for (const QLFacePoint& p : engine->facePoints())
            if (std::hypot(p.x * kW - pupil.x, p.y * kH - pupil.y) < 4 * window.scale()) return true;
        return false;
    }

    // Starts the engine on a paced camera held at the window's held frame, and waits until the frame
    // is shown and the tracker has found the face on it.
    void startHeldAt(const Window& window) {
        const int frame = window.held;
        auto camera = std::make_shared<test::PacedClip>(clip, kW, kH);
        camera->holdAt(frame);
        ASSERT_NO_FATAL_FAILURE(start(camera));
        ASSERT_TRUE(test::eventually([&] { return shownFrame() == frame; }))
            << "shows frame " << shownFrame() << ": "
            << engine->cameraFailure().value_or(QLCameraFailure{}).reason.logText();
        ASSERT_TRUE(test::eventually([&] { return trackedOn(window); }))
            << "no face on the held frame: visibility " << engine->facePointsVisibility();
    }

    // The skin model the analyses of a held frame settle on: the fit of the last analysis's face
    // samples, brought through the live look's exposure and white balance as the analysis does. The
    // first fit replaces the generic model and each later one moves it a tenth of the way there, so
    // the model has converged once it lies at this fit. Nothing while the samples are not all on the
    // window's face.
    std::optional<qlet::skin::SkinModel> heldFaceFit(const Window& window) const {
        qls::float2 size;
        const std::vector<qlet::skin::FaceSample> samples = engine->perception()->faceSamples(&size);
        const qls::float2 topLeft = window.frame(kFaceLeft, kFaceTop);
        const qls::float2 bottomRight = window.frame(kFaceRight, kFaceBottom);
        const qls::PipelineUniforms uniforms = engine->uniforms();
        std::vector<qls::float3> colours;
        for (const qlet::skin::FaceSample& sample : samples) {
            const qls::float2 at = sample.position;
            if (at.x < topLeft.x || at.x > bottomRight.x || at.y < topLeft.y || at.y > bottomRight.y)
                return std::nullopt;
            colours.push_back(qls::linearToOklab(qls::stageWhiteBalance(
                qls::stageExposureVignette(sample.color, at, size, uniforms), uniforms)));
        }
        return qlet::skin::estimateSkinModel(std::move(colours));
    }

    // The skin byte of the mask texture (256 × 256 over the frame) at a frame point.
    int maskSkin(qls::float2 at) const {
        auto mask = engine->perception()->personMask();
        if (!mask) return -1;
        std::uint8_t rgba[4];
        const gpu::Region region{int(at.x * mask->width() / kW), int(at.y * mask->height() / kH), 0, 1, 1, 1};
        if (!mask->getBytes(rgba, 4, region, 0)) return -1;
        return rgba[0];
    }

    std::filesystem::path folder;
    std::filesystem::path clip;
    std::shared_ptr<QLCameraEngine> engine;
};

} // namespace

TEST_F(EngineModels, TheFaceIsTrackedThroughThePanAndZoomAndSkinEditsStayOnIt) {
    auto camera = std::make_shared<test::PacedClip>(clip, kW, kH);
    // Frames well inside the holds: the wide one, the close one after the pan and zoom, and the wide
    // one again after the clip loops (a cut back to the whole picture).
    struct Stop {
        const Window* window;
        int frame;
    };
    const Stop stops[] = {{&kWide, kWide.held}, {&kClose, kClose.held}, {&kWide, kClipFrames + kWide.held}};
    camera->holdAt(stops[0].frame);
    ASSERT_NO_FATAL_FAILURE(start(camera));

    for (const Stop& stop : stops) {
        const Window& window = *stop.window;
        SCOPED_TRACE(window.name);
        camera->holdAt(stop.frame);
        ASSERT_TRUE(test::eventually([&] { return shownFrame() == stop.frame % kClipFrames; }))
            << "shows frame " << shownFrame() << ": "
            << engine->cameraFailure().value_or(QLCameraFailure{}).reason.logText();

        const qls::float2 topLeft = window.frame(kFaceLeft, kFaceTop);
        const qls::float2 bottomRight = window.frame(kFaceRight, kFaceBottom);
        const qls::float2 pupil = window.frame(kLeftPupilX, kLeftPupilY);
        const qls::float2 cheek = window.frame(kCheekX, kCheekY);
        const qls::float2 wall = window.frame(kWallX, kWallY);
        // Where the face points and the mask stand on the held frame.
        struct Reading {
            double visibility = 0;
            std::size_t points = 0, mesh = 0;
            int outside = 0;
            double nearestToPupil = 1e9;
            int cheekSkin = -1, wallSkin = -1;

            bool onTheFace(double pupilReach) const {
                return visibility > 0.5 && points > 0 && mesh > 0 && outside == 0 &&
                       nearestToPupil < pupilReach && cheekSkin >= 128 && wallSkin >= 0 && wallSkin <= 32;
            }
        };
        auto read = [&] {
            Reading r;
            const std::vector<QLFacePoint> points = engine->facePoints();
            const std::vector<QLFacePoint> mesh = engine->faceMeshPoints();
            r.visibility = engine->facePointsVisibility();
            r.points = points.size();
            r.mesh = mesh.size();
            for (const auto& list : {points, mesh})
                for (const QLFacePoint& p : list) {
                    const double x = p.x * kW, y = p.y * kH;
                    if (x < topLeft.x || x > bottomRight.x || y < topLeft.y || y > bottomRight.y) ++r.outside;
                }
            // Some face point lies on the left pupil, within 4 picture pixels.
            for (const QLFacePoint& p : points)
                r.nearestToPupil =
                    std::min(r.nearestToPupil, std::hypot(p.x * kW - pupil.x, p.y * kH - pupil.y));
            // The mask: skin on the cheek, nothing on the wall.
            r.cheekSkin = maskSkin(cheek);
            r.wallSkin = maskSkin(wall);
            return r;
        };
        auto describe = [&](const Reading& r) {
            std::ostringstream text;
            text << "visibility " << r.visibility << "; of " << r.points + r.mesh << " points " << r.outside
                 << " outside the face box (" << topLeft.x << ", " << topLeft.y << ")-(" << bottomRight.x
                 << ", " << bottomRight.y << "); nearest to the pupil at (" << pupil.x << ", " << pupil.y
                 << "): " << r.nearestToPupil << "; mask skin " << r.cheekSkin << " on the cheek, "
                 << r.wallSkin << " on the wall";
            return text.str();
        };
        const double pupilReach = 4 * window.scale();

        // The tracker and the mask reach the held frame however long the machine makes them take...
        Reading reading;
        ASSERT_TRUE(test::eventually([&] { return (reading = read()).onTheFace(pupilReach); }))
            << describe(reading);
        // ...and stay on it while it holds.
        const std::uint32_t later = engine->framesFinished() + 10;
        ASSERT_TRUE(test::eventually([&] { return engine->framesFinished() >= later; }));
        reading = read();
        EXPECT_TRUE(reading.onTheFace(pupilReach)) << describe(reading);
        ASSERT_EQ(shownFrame(), stop.frame % kClipFrames);
    }

    // A skin-zone edit brightens the cheek and leaves the wall, on the held wide frame.
    const qls::float2 cheek = kWide.frame(kCheekX, kCheekY);
    const qls::float2 wall = kWide.frame(kWallX, kWallY);
    const Shown before = shown(cheek, wall);
    ASSERT_EQ(before.frame, stops[2].frame % kClipFrames);
    ASSERT_FALSE(engine->setSetting("zones.skin.exposure", 100));
    Shown after;
    EXPECT_TRUE(test::eventually([&] {
        return (after = shown(cheek, wall)).green[0] > before.green[0] + 10;
    })) << "the cheek: "
        << before.green[0] << " → " << after.green[0];
    EXPECT_EQ(after.frame, before.frame);
    EXPECT_NEAR(after.green[1], before.green[1], 3) << "the wall";
}

namespace {

// Energy of the green differences between neighbouring 4 × 4 blocks over a rectangle of the frame:
// how much detail it shows. Squared, since a blurred edge keeps its total rise and only spreads it;
// blocks, so the dither noise that depth of field turns on does not count.
double detail(const std::vector<std::uint8_t>& bgra, qls::float2 topLeft, qls::float2 bottomRight) {
    auto block = [&](int bx, int by) {
        int sum = 0;
        for (int y = by; y < by + 4; ++y)
            for (int x = bx; x < bx + 4; ++x)
                sum += bgra[(std::size_t(y) * kW + std::size_t(x)) * 4 + 1];
        return sum / 16.0;
    };
    double sum = 0;
    for (int y = int(topLeft.y); y + 8 <= int(bottomRight.y); y += 4)
        for (int x = int(topLeft.x); x + 8 <= int(bottomRight.x); x += 4)
            sum += std::pow(block(x, y) - block(x + 4, y), 2) + std::pow(block(x, y) - block(x, y + 4), 2);
    return sum;
}

} // namespace

// On a still clip of the wide window: the person mask and the depth map are a few frames older than
// the frame they blur, which on the panning clip of the other tests would put the focus on another
// picture whenever the machine is busy.
TEST_F(EngineModels, DepthOfFieldBlursTheBackgroundAndKeepsTheFaceSharp) {
    const std::string command =
        "ffmpeg -hide_banner -loglevel error -y -loop 1 -framerate 30 -i '" + kPicture.string() +
        "' -vf \"crop=512:288:0:0,scale=1280:720,scale=out_color_matrix=bt709:out_range=tv,"
        "format=yuv420p\" -frames:v 60 -c:v libx264 -crf 16 -colorspace bt709 "
        "-color_primaries bt709 -color_trc bt709 '" +
        clip.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ASSERT_NO_FATAL_FAILURE(start());
    engine->setFacePointsEnabled(false);
    auto newestFrame = [&] {
        std::vector<std::uint8_t> bgra(std::size_t(kW) * kH * 4);
        EXPECT_TRUE(test::eventually([&] {
            auto texture = engine->latestOutputFrame();
            return texture && texture->getBytes(bgra.data(), kW * 4, gpu::Region{0, 0, 0, kW, kH, 1}, 0);
        }));
        return bgra;
    };
    const std::vector<std::uint8_t> sharp = newestFrame();

    engine->setAperture(100);
    engine->setDepthOfFieldEnabled(true);
    // The depth stand-in waits for the person mask; the status reports the first map.
    ASSERT_TRUE(test::eventually([&] {
        return test::logged(engine->depthStatus()).value_or("").starts_with("Глубина ");
    })) << test::logged(engine->depthStatus()).value_or("no status");
    EXPECT_EQ(test::logged(engine->depthStatus())->find("недоступна"), std::string::npos);
    // On a still picture the first map already places the focus; a few frames later the newest frame
    // is drawn with it.
    const std::uint32_t settled = engine->framesFinished() + 10;
    ASSERT_TRUE(test::eventually([&] { return engine->framesFinished() >= settled; }));
    const std::vector<std::uint8_t> blurred = newestFrame();

    // The flag behind the astronaut (picture 20..110 × 20..100) and the eyes and nose (190..260 ×
    // 90..140), in the wide window.
    const double flagBefore = detail(sharp, kWide.frame(20, 20), kWide.frame(110, 100));
    const double flagAfter = detail(blurred, kWide.frame(20, 20), kWide.frame(110, 100));
    const double faceBefore = detail(sharp, kWide.frame(190, 90), kWide.frame(260, 140));
    const double faceAfter = detail(blurred, kWide.frame(190, 90), kWide.frame(260, 140));
    EXPECT_LT(flagAfter, 0.5 * flagBefore) << flagBefore << " → " << flagAfter;
    EXPECT_GT(faceAfter, 0.8 * faceBefore) << faceBefore << " → " << faceAfter;
    // The cinema passes' time is published once a second.
    EXPECT_TRUE(test::eventually([&] { return engine->cinemaGpuMilliseconds() > 0.0; }));
}

// The skin check on the real face with the unchanged look: the output is the camera colour, so the
// skin keeps its saturation exactly, and the vectorscope counts skin pixels under the person mask.
TEST_F(EngineModels, TheSkinCheckJudgesTheFaceAndTheScopeCountsItsSkin) {
    // Held on the wide window, so every face sample and mask comes from the frame being judged.
    ASSERT_NO_FATAL_FAILURE(startHeldAt(kWide));
    engine->setSkinCheckEnabled(true);
    // Asked again until the face samples of a fitted skin model exist.
    std::shared_ptr<const QLSkinCheck> check;
    ASSERT_TRUE(test::eventually([&] {
        struct Reply {
            std::atomic<bool> arrived{false};
            std::shared_ptr<const QLSkinCheck> result;
        };
        auto reply = std::make_shared<Reply>();
        engine->checkSkinWithCompletion([reply](std::shared_ptr<const QLSkinCheck> r) {
            reply->result = std::move(r);
            reply->arrived.store(true);
        });
        if (!test::eventually([&] { return reply->arrived.load(); })) return false;
        check = reply->result;
        return bool(check);
    }));
    EXPECT_NEAR(check->chromaRatio(), 1.0, 1e-3);
    EXPECT_EQ(check->chromaZone(), 0);
    EXPECT_LT(check->clippedShare(), 0.01);
    // The portrait is warm: its skin leans to yellow, and the proposal moves the tint towards magenta.
    EXPECT_GT(check->hueOffset(), 7.0);
    EXPECT_NE(check->tintHint(), QLSkinCheck::kNotFound);
    EXPECT_GT(check->tintHint(), 0);

    // One step of the correction moves the frame's tint the same way and is not done yet.
    struct Step {
        std::atomic<bool> arrived{false};
        std::optional<std::map<std::string, std::int64_t>> changes;
        bool done = true;
    };
    auto step = std::make_shared<Step>();
    engine->autoSkinStepWithCompletion([step](std::optional<std::map<std::string, std::int64_t>> c, bool d) {
        step->changes = std::move(c);
        step->done = d;
        step->arrived.store(true);
    });
    ASSERT_TRUE(test::eventually([&] { return step->arrived.load(); }));
    ASSERT_TRUE(step->changes);
    EXPECT_FALSE(step->done);
    ASSERT_TRUE(step->changes->count("tint"));
    EXPECT_GT(step->changes->at("tint"), 0);

    std::size_t skin = 0;
    ASSERT_TRUE(test::eventually([&] {
        const std::vector<std::uint32_t> counts = engine->scopeCounts();
        skin = 0;
        for (std::size_t i = qls::kScopeBins; i < counts.size(); ++i)
            skin += counts[i];
        return skin > 0;
    }));
    ASSERT_TRUE(engine->vectorscopeImage());
}

// Makeup drawn by the frame loop on the tracked face: a blue lipstick turns the lower lip blue and
// leaves the forehead and the wall as they were. The clip holds a frame of the close window, so the
// makeup is drawn from points the tracker found on the frame it is drawn on.
TEST_F(EngineModels, LipstickLandsOnTheLipsOnly) {
    ASSERT_NO_FATAL_FAILURE(startHeldAt(kClose));
    const qls::float2 lip = kClose.frame(kLowerLipX, kLowerLipY);
    const qls::float2 forehead = kClose.frame(kForeheadX, kForeheadY);
    const qls::float2 wall = kClose.frame(kWallX, kWallY);
    const std::array<std::array<double, 3>, 3> before = {meanColour(lip), meanColour(forehead),
                                                         meanColour(wall)};
    ASSERT_EQ(shownFrame(), kClose.held);

    engine->setLipsColor(QLColor{0.1, 0.2, 0.9, 1.0});
    engine->setLipsStrength(100);
    engine->setMakeupEnabled(true);
    std::array<std::array<double, 3>, 3> after{};
    EXPECT_TRUE(test::eventually([&] {
        after = {meanColour(lip), meanColour(forehead), meanColour(wall)};
        return after[0][0] > before[0][0] + 25 && after[0][2] < before[0][2] - 25;
    })) << "the lip's blue "
        << before[0][0] << " → " << after[0][0] << ", red " << before[0][2] << " → " << after[0][2];
    ASSERT_EQ(shownFrame(), kClose.held);
    EXPECT_TRUE(trackedOn(kClose));
    for (std::size_t i : {1u, 2u})
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_NEAR(after[i][c], before[i][c], 3)
                << (i == 1 ? "the forehead" : "the wall") << " channel " << c;
}

TEST_F(EngineModels, AutomaticCorrectionSamplesTheFaceAsSkinAndJudgesExposureByIt) {
    ASSERT_NO_FATAL_FAILURE(startHeldAt(kClose));
    const qls::float2 cheek = kClose.frame(kCheekX, kCheekY);
    const qls::float2 wall = kClose.frame(kWallX, kWallY);
    // The collection judges skin by the mask at its start and the skin model of each frame: both must
    // have reached the held face first, however long the machine makes them take. The first fit may
    // be of a frame before the hold, and later ones move the model only a tenth of the way each, so
    // the wait is for the model that has arrived at the held face's fit: its means within a tenth of
    // the skin's spread, its covariances within a tenth.
    qlet::skin::SkinModel model;
    std::optional<qlet::skin::SkinModel> fit;
    const auto converged = [&] {
        model = engine->perception()->skinModel();
        fit = heldFaceFit(kClose);
        if (!fit || model.strength < 1.0f) return false;
        const float spread = std::sqrt(std::min(fit->covarianceAA, fit->covarianceBB));
        const auto near = [](float value, float target, float tolerance) {
            return std::abs(value - target) <= tolerance;
        };
        return near(model.meanA, fit->meanA, 0.1f * spread) && near(model.meanB, fit->meanB, 0.1f * spread) &&
               near(model.covarianceAA, fit->covarianceAA, 0.1f * fit->covarianceAA) &&
               near(model.covarianceBB, fit->covarianceBB, 0.1f * fit->covarianceBB) &&
               near(model.covarianceAB, fit->covarianceAB, 0.1f * spread * spread);
    };
    ASSERT_TRUE(test::eventually([&] {
        return maskSkin(cheek) >= 128 && maskSkin(wall) >= 0 && maskSkin(wall) <= 32 && converged();
    })) << "skin "
        << maskSkin(cheek) << " on the cheek, " << maskSkin(wall) << " on the wall; model mean ("
        << model.meanA << ", " << model.meanB << ") strength " << model.strength << ", the held face's fit "
        << (fit ? "(" + std::to_string(fit->meanA) + ", " + std::to_string(fit->meanB) + ")" : "not made");

    std::mutex lock;
    std::optional<qlet::analysis::AutoFrames> collected;
    engine->collectFramesThen([&](const qlet::analysis::AutoFrames& frames) {
        std::lock_guard guard(lock);
        collected = frames;
    });
    ASSERT_TRUE(test::eventually([&] {
        std::lock_guard guard(lock);
        return collected.has_value();
    }));
    std::lock_guard guard(lock);
    ASSERT_FALSE(collected->empty());
    // 1280 × 720: every fifth pixel from the second, 256 × 144 samples; the skin weight around a frame
    // point is the mean over 3 × 3 samples.
    const auto skinAround = [](const qlet::analysis::AutoFrame& frame, qls::float2 at) {
        const int column = (int(at.x) - 2) / 5, row = (int(at.y) - 2) / 5;
        double sum = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                sum += frame[std::size_t((row + dy) * 256 + column + dx)].skin;
        return sum / 9;
    };
    for (const qlet::analysis::AutoFrame& frame : *collected) {
        ASSERT_EQ(frame.size(), 256u * 144u);
        EXPECT_GE(skinAround(frame, cheek), 0.5);
        EXPECT_LT(skinAround(frame, wall), 0.3);
    }
    const qlet::analysis::AutoResult result = qlet::analysis::solveAuto(*collected);
    EXPECT_TRUE(result.exposureByFace);
    EXPECT_TRUE(result.exposure);
}

// With no face feature on there is no face tracker; the analyses beside the frame loop find the face
// with the detector on their own, so the skin model is fitted on the face (what skin zones and the
// automatic correction judge skin by) and depth of field gets the face box to focus on.
TEST_F(EngineModels, WithEveryFaceFeatureOffTheSkinModelAndDepthOfFieldStillSeeTheFace) {
    auto camera = std::make_shared<test::PacedClip>(clip, kW, kH);
    camera->holdAt(kWide.held);
    ASSERT_NO_FATAL_FAILURE(start(camera, false));
    // Depth of field blurs the frame number along the top: the frame is known first.
    ASSERT_TRUE(test::eventually([&] { return shownFrame() == kWide.held; }))
        << "shows frame " << shownFrame();
    engine->setDepthOfFieldEnabled(true);
    const qls::float2 topLeft = kWide.frame(kFaceLeft, kFaceTop);
    const qls::float2 bottomRight = kWide.frame(kFaceRight, kFaceBottom);
    auto onTheFace = [&](const qlet::pipeline::FaceBox& box) {
        const double x = (box.x + box.width / 2) * kW, y = (box.y + box.height / 2) * kH;
        return x > topLeft.x && x < bottomRight.x && y > topLeft.y && y < bottomRight.y &&
               box.width * kW > 0.3 * (bottomRight.x - topLeft.x) &&
               box.width * kW < 1.2 * (bottomRight.x - topLeft.x);
    };
    std::optional<qlet::pipeline::FaceBox> box;
    EXPECT_TRUE(test::eventually([&] {
        box = engine->perception()->faceBox();
        return box && onTheFace(*box) && engine->faceDetected() &&
               engine->perception()->skinModel().strength >= 1.0f;
    })) << (box ? "a face box at " + std::to_string(box->x) + ", " + std::to_string(box->y) : "no face box")
        << "; skin model strength " << engine->perception()->skinModel().strength;
    EXPECT_EQ(engine->frameAspect(), 0.0) << "a face tracker ran";
    // The face's samples are there for the skin check and the automatic correction's skin stage.
    qls::float2 size;
    EXPECT_GE(engine->perception()->faceSamples(&size).size(), 50u);
    ASSERT_TRUE(test::eventually([&] {
        return test::logged(engine->depthStatus()).value_or("").starts_with("Глубина ");
    })) << test::logged(engine->depthStatus()).value_or("no status");
}

namespace {

// A model that takes its time: the face mesh as a busy machine runs it.
class SlowModel : public qlet::neural::NeuralModel {
public:
    SlowModel(std::unique_ptr<qlet::neural::NeuralModel> model, std::chrono::milliseconds delay)
        : model_(std::move(model)), delay_(delay) {}
    int inputWidth() const override { return model_->inputWidth(); }
    int inputHeight() const override { return model_->inputHeight(); }
    int inputChannels() const override { return model_->inputChannels(); }
    bool run(std::span<const float> input, std::vector<qlet::neural::Tensor>& outputs,
             text::Message& error) override {
        std::this_thread::sleep_for(delay_);
        return model_->run(input, outputs, error);
    }

private:
    std::unique_ptr<qlet::neural::NeuralModel> model_;
    std::chrono::milliseconds delay_;
};

// Servers whose one client takes every frame: each published frame goes to `look` as it comes.
class EveryFrame : public platform::FrameServerProvider {
public:
    using Look = std::function<void(const platform::PublishedFrame&)>;
    explicit EveryFrame(Look look) : look_(std::move(look)) {}

    std::unique_ptr<platform::FrameServer> makeServer(const std::string& name,
                                                      const platform::FrameServerOptions&) override {
        return std::make_unique<Server>(name, look_);
    }

private:
    class Server : public platform::FrameServer {
    public:
        Server(std::string name, Look look) : name_(std::move(name)), look_(std::move(look)) {}
        const std::string& name() const override { return name_; }
        bool tenBit() const override { return false; }
        bool hasClients() const override { return true; }
        platform::WantedFrames wantedFrames() const override { return {true, false}; }
        bool publishFrame(const platform::PublishedFrame& frame) override {
            if (frame.format == platform::PublishedPixelFormat::bgra8) look_(frame);
            return true;
        }
        void stop() override {}

    private:
        std::string name_;
        Look look_;
    };
    Look look_;
};

} // namespace

// A clip that cuts between the wide window and the same picture 300 pixels to the right, with the
// face analysis slowed to a few a second: the tracked points lag every cut by a third of a second or
// more. Green lipstick (no green in the picture) must never land outside the face's oval of the frame
// it is drawn on, and comes back on the face after each cut.
TEST_F(EngineModels, MakeupNeverLeavesTheFaceWhenTheFaceJumps) {
    constexpr int kShift = 300, kPartFrames = 60;
    // Each half of the clip from its own still: the picture, then the picture moved right.
    const std::filesystem::path still = folder / "still.mp4", moved = folder / "moved.mp4";
    const std::string common =
        " -frames:v " + std::to_string(kPartFrames) +
        " -c:v libx264 -crf 16 -colorspace bt709 -color_primaries bt709 -color_trc bt709 ";
    const std::string base = "ffmpeg -hide_banner -loglevel error -y -loop 1 -framerate 30 -i '" +
                             kPicture.string() + "' -vf \"crop=512:288:0:0,scale=1280:720,";
    const std::string tail = "scale=out_color_matrix=bt709:out_range=tv,format=yuv420p\"" + common;
    ASSERT_EQ(std::system((base + tail + "'" + still.string() + "'").c_str()), 0);
    ASSERT_EQ(std::system((base + "pad=" + std::to_string(kW + kShift) + ":720:" + std::to_string(kShift) +
                           ":0:black,crop=1280:720:0:0," + tail + "'" + moved.string() + "'")
                              .c_str()),
              0);
    const std::filesystem::path list = folder / "list.txt";
    {
        std::ofstream out(list);
        out << "file '" << still.string() << "'\nfile '" << moved.string() << "'\n";
    }
    ASSERT_EQ(std::system(("ffmpeg -hide_banner -loglevel error -y -f concat -safe 0 -i '" + list.string() +
                           "' -c copy '" + clip.string() + "'")
                              .c_str()),
              0);

    // The face's oval in each half: the ellipse in the face's box, the box moved with the picture.
    const qls::float2 topLeft = kWide.frame(kFaceLeft, kFaceTop);
    const qls::float2 bottomRight = kWide.frame(kFaceRight, kFaceBottom);
    struct Count {
        int frames = 0; // frames of this half seen
        int cuts = 0;   // times the clip cut to this half
        int madeUp = 0; // of them, with lipstick on the face
        int strays = 0; // of them, with lipstick outside the oval
        int worst = 0;  // most stray pixels in one frame
    };
    std::mutex lock;
    std::array<Count, 2> counts{};
    bool counting = false;
    int lastHalf = -1;
    auto look = [&](const platform::PublishedFrame& frame) {
        if (frame.width != kW || frame.height != kH) return;
        auto pixel = [&](int x, int y) {
            return frame.pixels + std::size_t(y) * frame.bytesPerRow + std::size_t(x) * 4;
        };
        // The moved half is black on its left.
        double left = 0;
        for (int y = 300; y < 420; y += 4)
            for (int x = 0; x < kShift - 20; x += 4)
                left += pixel(x, y)[1];
        const int half = left / ((120 / 4) * ((kShift - 20) / 4)) < 12 ? 1 : 0;
        const double cx = (topLeft.x + bottomRight.x) / 2 + half * kShift,
                     cy = (topLeft.y + bottomRight.y) / 2;
        const double rx = (bottomRight.x - topLeft.x) / 2, ry = (bottomRight.y - topLeft.y) / 2;
        int inside = 0, outside = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const std::uint8_t* p = pixel(x, y);
                if (int(p[1]) - std::max<int>(p[0], p[2]) <= 40) continue;
                const double dx = (x - cx) / rx, dy = (y - cy) / ry;
                (dx * dx + dy * dy <= 1.0 ? inside : outside)++;
            }
        std::lock_guard guard(lock);
        if (!counting) {
            counts[std::size_t(half)].madeUp += inside > 20;
            return;
        }
        Count& c = counts[std::size_t(half)];
        if (half != lastHalf) ++c.cuts;
        lastHalf = half;
        ++c.frames;
        c.madeUp += inside > 20;
        c.strays += outside > 0;
        c.worst = std::max(c.worst, outside);
    };
    // The engine calls `look` until it is gone: it goes before the locals `look` uses, however the
    // test ends.
    struct EngineEndsFirst {
        std::shared_ptr<QLCameraEngine>& engine;
        ~EngineEndsFirst() { engine.reset(); }
    } engineEndsFirst{engine};
    ASSERT_NO_FATAL_FAILURE(start(nullptr, true, [&](QLCameraEngine::Options& options) {
        options.frameServers = std::make_shared<EveryFrame>(look);
        options.makeFaceTracking = [] {
            qlet::face::QLFaceTracking::Options tracking;
            tracking.loadModel = [](const std::filesystem::path& file, text::Message& error) {
                std::unique_ptr<qlet::neural::NeuralModel> model = qlet::neural::loadOnnxModel(file, error);
                if (model && file.filename() == "facemesh.onnx")
                    model = std::make_unique<SlowModel>(std::move(model), std::chrono::milliseconds(300));
                return model;
            };
            return std::make_shared<qlet::face::FaceTrackingSource>(std::move(tracking));
        };
    }));
    engine->setLipsColor(QLColor{0.1, 0.9, 0.1, 1.0});
    engine->setLipsStrength(100);
    engine->setMakeupEnabled(true);
    // The clip plays in real time whatever the machine, while the slowed face analysis and the models
    // may take much longer on a slow one: each wait below allows it two minutes.
    auto waitFor = [&](const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    };
    // The lipstick is on the face in the first half seen; from then on every frame counts, through
    // at least four cuts, until the lipstick has come back on the face in both halves.
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard guard(lock);
        return counts[0].madeUp + counts[1].madeUp > 0;
    })) << "no lipstick on the face";
    {
        std::lock_guard guard(lock);
        counts = {};
        counting = true;
    }
    EXPECT_TRUE(waitFor([&] {
        std::lock_guard guard(lock);
        return counts[0].cuts >= 3 && counts[1].cuts >= 2 && counts[0].madeUp > 0 && counts[1].madeUp > 0;
    }));
    std::lock_guard guard(lock);
    counting = false;
    for (int half = 0; half < 2; ++half) {
        SCOPED_TRACE(half == 0 ? "the picture" : "the picture moved right");
        const Count& c = counts[std::size_t(half)];
        EXPECT_GE(c.cuts, 2);
        EXPECT_EQ(c.strays, 0) << "up to " << c.worst << " lipstick pixels outside the face's oval";
        EXPECT_GT(c.madeUp, 0) << "the lipstick never came back on the face";
    }
}
