#include "engine/face/ql_face_tracking.h"

#include "engine/face/face_tracking_source.h"

#include "core/face/face_log.h"

#include "face_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <future>
#include <numbers>
#include <sstream>

#include <unistd.h>

using namespace qlet::face;
using namespace facetest;
using qlet::neural::Tensor;
using qls::float2;

namespace {

// 468 face points around a centre with radius r (input pixels): a ring, with point 0 at the centre,
// the eye corners at -0.2 r and the face's sides (234, 454) at ±r.
std::vector<float> ringFace(float2 c, float r) {
    std::vector<float> values(468 * 3, 0.0f);
    auto put = [&](int i, float dx, float dy) {
        values[std::size_t(i) * 3] = c.x + dx * r;
        values[std::size_t(i) * 3 + 1] = c.y + dy * r;
    };
    for (int i = 0; i < 468; ++i) {
        const float angle = 2.0f * std::numbers::pi_v<float> * float(i) / 468.0f;
        put(i, 0.9f * std::cos(angle), 0.9f * std::sin(angle));
    }
    put(0, 0, 0);
    put(33, -0.4f, -0.2f);
    put(133, -0.15f, -0.2f);
    put(362, 0.15f, -0.2f);
    put(263, 0.4f, -0.2f);
    put(234, -1, 0);
    put(454, 1, 0);
    return values;
}

FakeModel::Answer meshFromOutputs(std::vector<float> points, float score) {
    return [points = std::move(points), score](auto, std::vector<Tensor>& out, tavrilo::text::Message&) {
        out = {Tensor{{1, 1404}, points}, Tensor{{1, 1}, {score}}};
        return true;
    };
}

// A mesh that finds the square in its crop: a face while the square is there, a low score without it.
FakeModel::Answer squareMesh() {
    return [](std::span<const float> input, std::vector<Tensor>& out, tavrilo::text::Message& error) {
        const auto blob = brightBlob(input, 192, 0.5f);
        return meshFromOutputs(blob ? ringFace(blob->center(), 0.5f * blob->width())
                                    : std::vector<float>(1404),
                               blob ? 0.95f : 0.05f)(input, out, error);
    };
}

// A mesh that sees a face in the middle of every crop, whatever the crop shows.
FakeModel::Answer stickyMesh() { return meshFromOutputs(ringFace({96, 96}, 64), 0.95f); }

FakeModel::Answer centredIris() {
    return [](auto, std::vector<Tensor>& out, tavrilo::text::Message&) {
        std::vector<float> values(228, 32.0f);
        out = {Tensor{{1, 228}, values}};
        return true;
    };
}

struct Models {
    FakeModel* detector = nullptr; // the near detector, which sees the whole frame first
    FakeModel* far = nullptr;
    FakeModel* mesh = nullptr;
    FakeModel* iris = nullptr;
};

class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("face-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }
    // The model files, empty: the fake loader never reads them.
    void addModelFiles() const {
        for (const char* name : {"blazeface-back.onnx", "blazeface.onnx", "facemesh.onnx", "iris.onnx"})
            std::ofstream(path_ / name);
    }

private:
    std::filesystem::path path_;
};

// A loader that makes fake models by file name and keeps pointers to them for the test.
ModelLoader fakeLoader(Models& models, FakeModel::Answer mesh) {
    return [&models, mesh](const std::filesystem::path& file,
                           tavrilo::text::Message&) -> std::unique_ptr<qlet::neural::NeuralModel> {
        const std::string name = file.filename().string();
        std::unique_ptr<FakeModel> model;
        if (name == "blazeface-back.onnx") model = std::make_unique<FakeModel>(256, squareDetector(256));
        if (name == "blazeface.onnx") model = std::make_unique<FakeModel>(128, squareDetector(128));
        if (name == "facemesh.onnx") model = std::make_unique<FakeModel>(192, mesh);
        if (name == "iris.onnx") model = std::make_unique<FakeModel>(64, centredIris());
        (name == "blazeface.onnx"        ? models.detector
         : name == "blazeface-back.onnx" ? models.far
         : name == "facemesh.onnx"       ? models.mesh
                                         : models.iris) = model.get();
        return model;
    };
}

// A 320 × 240 black frame with a white 60-pixel square whose top-left corner is at `corner`.
std::shared_ptr<tavrilo::platform::PixelBuffer> squareFrame(std::optional<float2> corner) {
    return makeFrame(320, 240, [corner](int x, int y) {
        const bool inside =
            corner && x >= corner->x && x < corner->x + 60 && y >= corner->y && y < corner->y + 60;
        return inside ? Rgb{1, 1, 1} : Rgb{0, 0, 0};
    });
}

// The left pupil the fake models give a square with this corner: its right-eye corners' midpoint.
float2 expectedPupil(float2 corner) { return float2(corner.x + 30 - 0.275f * 30, corner.y + 30 - 0.2f * 30); }

std::vector<std::string> lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

} // namespace

class FaceTrackingTest : public ::testing::Test {
protected:
    std::unique_ptr<QLFaceTracking> make(FakeModel::Answer mesh, bool log = false) {
        folder.addModelFiles();
        QLFaceTracking::Options options;
        options.loadModel = fakeLoader(models, std::move(mesh));
        options.modelsFolder = folder.path();
        options.log = log;
        options.logFolder = folder.path() / "logs";
        return std::make_unique<QLFaceTracking>(std::move(options));
    }

    // Offers a frame and lets its analysis, box check and log row finish.
    static void analyse(QLFaceTracking& tracking, std::optional<float2> corner, double time) {
        tracking.offerFrame(squareFrame(corner), fullRange709(), time, 10.0);
        tracking.waitUntilIdle();
    }

    TempFolder folder;
    Models models;
};

TEST_F(FaceTrackingTest, FollowsAFaceLosesItAndFindsItAgain) {
    auto tracking = make(squareMesh(), true);
    // The square moves right at 90 pixels per second for one second.
    for (int n = 0; n < 30; ++n) {
        const float2 corner(40.0f + 3.0f * float(n), 90.0f);
        analyse(*tracking, corner, n / 30.0);
        ASSERT_TRUE(tracking->faceFound()) << "frame " << n;
        const auto face = tracking->pointsAtTime(n / 30.0);
        ASSERT_TRUE(face.has_value());
        if (n == 0) {
            EXPECT_FLOAT_EQ(face->visibility, 0.0f);
        }
        const float2 pupil = face->landmarks[Landmarks::leftPupil][0];
        EXPECT_NEAR(pupil.x, expectedPupil(corner).x, 4.0f) << "frame " << n;
        EXPECT_NEAR(pupil.y, expectedPupil(corner).y, 4.0f) << "frame " << n;
    }
    EXPECT_FLOAT_EQ(tracking->pointsAtTime(29 / 30.0)->visibility, 1.0f);
    EXPECT_EQ(tracking->frameWidth(), 320);
    EXPECT_EQ(tracking->frameHeight(), 240);
    EXPECT_FALSE(tracking->meshFailure().has_value());

    // It leaves at 1.0 s: held until 1.3 s, gone by 1.45 s.
    for (int n = 30; n < 50; ++n) {
        analyse(*tracking, std::nullopt, n / 30.0);
        EXPECT_FALSE(tracking->faceFound());
    }
    EXPECT_FLOAT_EQ(tracking->pointsAtTime(1.29)->visibility, 1.0f);
    EXPECT_FALSE(tracking->pointsAtTime(1.46).has_value());

    // It comes back elsewhere: found again and fading in from 0.
    for (int n = 50; n < 80; ++n) {
        analyse(*tracking, float2(220, 60), n / 30.0);
        ASSERT_TRUE(tracking->faceFound()) << "frame " << n;
    }
    const auto back = tracking->pointsAtTime(79 / 30.0);
    ASSERT_TRUE(back.has_value());
    EXPECT_FLOAT_EQ(back->visibility, 1.0f);
    EXPECT_NEAR(back->landmarks[Landmarks::leftPupil][0].x, expectedPupil({220, 60}).x, 1.0f);
    EXPECT_NEAR(back->landmarks[Landmarks::leftPupil][0].y, expectedPupil({220, 60}).y, 1.0f);
    EXPECT_NEAR(tracking->pointsAtTime(50 / 30.0)->visibility, 0.0f, 1e-6);

    tracking = nullptr; // closes the log
    const std::vector<std::string> log = lines(folder.path() / "logs" / "face.csv");
    ASSERT_EQ(log.size(), 81u);
    EXPECT_EQ(log[0] + "\n", kFaceLogHeader);
    // First frame: the detector found the face, placed the crop, and the mesh found it.
    EXPECT_EQ(log[1].substr(0, log[1].find(",0.950")), "0.0000,1,1,1,1");
    EXPECT_EQ(log[2].substr(0, 15), "0.0333,0,0,0,1,");
    // The frame the square left: the mesh ran on the old crop with a low score and dropped it.
    EXPECT_EQ(log[31].substr(0, 23), "1.0000,0,0,0,0,0.050,0,");
    EXPECT_EQ(log[32].substr(0, 24), "1.0333,1,0,0,0,-1.000,0,");
}

// While nothing shows them, the iris models rest and the face has no pupils or irises, and the mesh
// still follows the face; asked for again, they come back on the next frame. A face log keeps them.
TEST_F(FaceTrackingTest, IrisesAreFoundOnlyWhileWanted) {
    auto tracking = make(squareMesh());
    tracking->setIrisesWanted(false);
    float2 corner;
    for (int n = 0; n < 10; ++n) {
        corner = float2(40.0f + 3.0f * float(n), 90.0f);
        analyse(*tracking, corner, n / 30.0);
        ASSERT_TRUE(tracking->faceFound()) << "frame " << n;
    }
    ASSERT_NE(models.iris, nullptr);
    EXPECT_EQ(models.iris->runs, 0);
    auto face = tracking->pointsAtTime(9 / 30.0);
    ASSERT_TRUE(face.has_value());
    for (const int outline :
         {Landmarks::leftPupil, Landmarks::rightPupil, Landmarks::leftIris, Landmarks::rightIris})
        EXPECT_TRUE(face->landmarks[outline].empty()) << outline;
    EXPECT_EQ(face->landmarks[Landmarks::faceOval].size(), 36u);
    EXPECT_FALSE(face->landmarks[Landmarks::leftEye].empty());
    EXPECT_FALSE(face->landmarks[Landmarks::leftUpperLid].empty());

    tracking->setIrisesWanted(true);
    corner = float2(70, 90);
    analyse(*tracking, corner, 10 / 30.0);
    EXPECT_GT(models.iris->runs, 0);
    face = tracking->pointsAtTime(10 / 30.0);
    ASSERT_TRUE(face.has_value());
    ASSERT_EQ(face->landmarks[Landmarks::leftPupil].size(), 1u);
    EXPECT_NEAR(face->landmarks[Landmarks::leftPupil][0].x, expectedPupil(corner).x, 4.0f);
    EXPECT_EQ(face->landmarks[Landmarks::rightIris].size(), 5u);

    tracking = nullptr;
    models = Models{};
    auto logged = make(squareMesh(), true);
    logged->setIrisesWanted(false);
    analyse(*logged, float2(40, 90), 0.0);
    ASSERT_NE(models.iris, nullptr);
    EXPECT_GT(models.iris->runs, 0);
    EXPECT_EQ(logged->pointsAtTime(0.0)->landmarks[Landmarks::leftPupil].size(), 1u);
}

TEST_F(FaceTrackingTest, TheFaceBoxCheckMovesACropThatDrifted) {
    auto tracking = make(stickyMesh(), true);
    // The square jumps after 0.2 s; the sticky mesh keeps accepting the old crop until the check at 0.5 s.
    for (int n = 0; n < 30; ++n)
        analyse(*tracking, n < 6 ? float2(30, 30) : float2(220, 150), n / 30.0);
    tracking = nullptr;
    const std::vector<std::string> log = lines(folder.path() / "logs" / "face.csv");
    ASSERT_EQ(log.size(), 31u);
    for (int n = 0; n < 30; ++n)
        EXPECT_EQ(log[std::size_t(n) + 1].back(), n == 15 ? '1' : '0') << log[std::size_t(n) + 1];
}

TEST_F(FaceTrackingTest, WaitsForTheFramesPointsAndKeepsOneFrameInFlight) {
    std::promise<void> open;
    std::shared_future<void> gate = open.get_future().share();
    std::atomic<int> meshRuns{0};
    auto gated = [gate, &meshRuns](std::span<const float> input, std::vector<Tensor>& out,
                                   tavrilo::text::Message& error) {
        if (meshRuns++ == 1) gate.wait(); // the second frame's mesh waits for the test
        return squareMesh()(input, out, error);
    };
    auto tracking = make(gated);

    // With time to wait, the frame's own points are there when offerFrame returns.
    tracking->offerFrame(squareFrame(float2(100, 100)), fullRange709(), 0.0, 10.0);
    EXPECT_TRUE(tracking->pointsAtTime(0.0).has_value());
    tracking->waitUntilIdle();

    // A frame that takes long: offerFrame gives up waiting, and the next frame is not analysed.
    tracking->offerFrame(squareFrame(float2(100, 100)), fullRange709(), 0.1, 0.0);
    tracking->offerFrame(squareFrame(float2(100, 100)), fullRange709(), 0.2, 0.0);
    open.set_value();
    tracking->waitUntilIdle();
    EXPECT_EQ(meshRuns.load(), 2);
}

TEST_F(FaceTrackingTest, ResetForgetsTheFace) {
    auto tracking = make(squareMesh());
    analyse(*tracking, float2(100, 100), 0.0);
    analyse(*tracking, float2(100, 100), 0.1);
    tracking->reset();
    tracking->waitUntilIdle();
    EXPECT_FALSE(tracking->pointsAtTime(0.1).has_value());
    // The next frame starts from the detector with a new fade-in.
    const int detections = models.detector->runs;
    analyse(*tracking, float2(100, 100), 0.2);
    EXPECT_EQ(models.detector->runs, detections + 2); // the whole frame, then the face close up
    EXPECT_FLOAT_EQ(tracking->pointsAtTime(0.2)->visibility, 0.0f);
}

TEST_F(FaceTrackingTest, TheFaceSourceReportsWhatTheTrackerMeasured) {
    folder.addModelFiles();
    QLFaceTracking::Options options;
    options.loadModel = fakeLoader(models, squareMesh());
    options.modelsFolder = folder.path();
    FaceTrackingSource source(std::move(options));
    auto offer = [&source](std::optional<float2> corner, double time) {
        source.offerFrame(squareFrame(corner), fullRange709(), time, 10.0);
        source.tracking().waitUntilIdle();
    };
    const qlet::perception::FaceFigures none = source.figures();
    EXPECT_EQ(none.milliseconds, 0.0);
    EXPECT_FALSE(none.faceFound);

    // 3 pixels a frame for 30 frames: 29 steps into a running mean over 30, 3 · (1 − (29/30)^29).
    for (int n = 0; n < 30; ++n)
        offer(float2(40.0f + 3.0f * float(n), 90.0f), n / 30.0);
    const qlet::perception::FaceFigures moving = source.figures();
    EXPECT_TRUE(moving.faceFound);
    EXPECT_GT(moving.milliseconds, 0.0);
    EXPECT_GT(moving.meshMilliseconds, 0.0);
    EXPECT_LE(moving.meshMilliseconds, moving.milliseconds);
    EXPECT_NEAR(moving.meshRawStep, 1.877, 0.3);
    EXPECT_GT(moving.meshFilteredStep, 0.0);

    // Held still for 30 frames the raw points do not move: the mean decays by (29/30)^30.
    for (int n = 30; n < 60; ++n)
        offer(float2(127.0f, 90.0f), n / 30.0);
    EXPECT_NEAR(source.figures().meshRawStep, moving.meshRawStep * std::pow(29.0 / 30.0, 30), 0.05);

    // The rate needs a window of at least a second of analyses.
    const auto start = std::chrono::steady_clock::now();
    for (int n = 60; std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1200); ++n)
        offer(float2(127.0f, 90.0f), n / 30.0);
    offer(float2(127.0f, 90.0f), 100.0);
    EXPECT_GT(source.figures().framesPerSecond, 0.0);

    offer(std::nullopt, 101.0);
    EXPECT_FALSE(source.figures().faceFound);
    EXPECT_FALSE(source.meshFailure().has_value());
}

TEST(FaceTrackingModels, MissingModelsMeanNoFaceAndSaySo) {
    TempFolder folder;
    QLFaceTracking::Options options;
    bool loaderCalled = false;
    options.loadModel = [&loaderCalled](const std::filesystem::path&, tavrilo::text::Message&) {
        loaderCalled = true;
        return std::unique_ptr<qlet::neural::NeuralModel>();
    };
    options.modelsFolder = folder.path();
    QLFaceTracking tracking(std::move(options));
    tracking.offerFrame(squareFrame(float2(100, 100)), fullRange709(), 0.0, 10.0);
    tracking.waitUntilIdle();
    EXPECT_EQ(tracking.meshFailure(), meshModelMissing());
    EXPECT_FALSE(loaderCalled);
    EXPECT_FALSE(tracking.faceFound());
    EXPECT_FALSE(tracking.pointsAtTime(0.0).has_value());
    EXPECT_EQ(tracking.frameWidth(), 320);
}

TEST(FaceTrackingModels, AnUnreadableModelGivesItsError) {
    TempFolder folder;
    folder.addModelFiles();
    QLFaceTracking::Options options;
    options.loadModel = [](const std::filesystem::path& file, tavrilo::text::Message& error) {
        std::unique_ptr<qlet::neural::NeuralModel> model;
        if (file.filename() == "facemesh.onnx")
            error = tavrilo::text::Message("facemesh.onnx: truncated");
        else
            model = std::make_unique<FakeModel>(file.filename() == "iris.onnx"             ? 64
                                                : file.filename() == "blazeface-back.onnx" ? 256
                                                                                           : 128,
                                                centredIris());
        return model;
    };
    options.modelsFolder = folder.path();
    QLFaceTracking tracking(std::move(options));
    tracking.offerFrame(squareFrame(float2(100, 100)), fullRange709(), 0.0, 10.0);
    tracking.waitUntilIdle();
    EXPECT_EQ(tracking.meshFailure(), tavrilo::text::Message("facemesh.onnx: truncated"));
    EXPECT_FALSE(tracking.faceFound());
}

TEST(FaceTrackingModels, NoLoaderCountsAsMissingModels) {
    TempFolder folder;
    folder.addModelFiles();
    QLFaceTracking::Options options;
    options.modelsFolder = folder.path();
    QLFaceTracking tracking(std::move(options));
    tracking.waitUntilIdle();
    EXPECT_EQ(tracking.meshFailure(), meshModelMissing());
}
