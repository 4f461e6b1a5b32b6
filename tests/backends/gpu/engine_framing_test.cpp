// Automatic framing and snapshots through the engine: the framing a moving face gets, the one-shot
// framing's wait for a face, and the snapshot files of a frame compared with the frame itself.
#include "backends/gpu/camera_engine.h"
#include "engine_test_support.h"
#include "platform/files/files.h"
#include "platform/video/capture_fake.h"
#include "platform/video/capture_file.h"
#include "tests/backends/gpu/losing_device.h"

#include "tests/support/comma_locale.h"

#include <gtest/gtest.h>
#include <png.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <sys/wait.h>
#include <thread>

using namespace tavrilo;
using namespace tavrilo::platform;
namespace fs = std::filesystem;

namespace {

// A decoded PNG: 8-bit RGB rows.
struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

Decoded decodePng(const fs::path& path) {
    Decoded out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return out;
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgb = std::move(rgb);
    return out;
}

// A texture's BGRA bytes as the RGB of a picture mirrored left to right.
std::vector<std::uint8_t> mirroredRgb(const gpu::Texture& texture) {
    const int w = texture.width();
    const int h = texture.height();
    std::vector<std::uint8_t> bgra(std::size_t(w * h * 4));
    EXPECT_TRUE(texture.getBytes(bgra.data(), std::size_t(w * 4), gpu::Region{0, 0, 0, w, h, 1}, 0));
    std::vector<std::uint8_t> rgb(std::size_t(w * h * 3));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = &bgra[std::size_t((y * w + (w - 1 - x)) * 4)];
            std::uint8_t* q = &rgb[std::size_t((y * w + x) * 3)];
            q[0] = p[2];
            q[1] = p[1];
            q[2] = p[0];
        }
    return rgb;
}

// A frame with a luma ramp across and chroma that changes down, so a mirror or a crop shows.
std::shared_ptr<PixelBuffer> rampFrame(int w, int h) {
    auto made = PixelBuffer::make(kPixelFormat420v, w, h);
    EXPECT_TRUE(made) << made.error;
    auto buffer = made.buffer;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            buffer->planeData(0)[buffer->bytesPerRow(0) * std::size_t(y) + std::size_t(x)] =
                std::uint8_t(30 + 190 * x / (w - 1));
    for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w / 2; ++x) {
            std::uint8_t* c =
                buffer->planeData(1) + buffer->bytesPerRow(1) * std::size_t(y) + std::size_t(x) * 2;
            c[0] = std::uint8_t(90 + 80 * y / (h / 2));
            c[1] = std::uint8_t(170 - 60 * y / (h / 2));
        }
    return buffer;
}

// A face tracker whose one face moves as the test says: eyes 0.06 of the width apart at 0.37 of
// the height, the top of the face at 0.23 and the chin at 0.60.
class MovingFace : public qlet::perception::FaceSource {
public:
    MovingFace(int w, int h, std::function<float(double)> centreX)
        : w_(w), h_(h), centreX_(std::move(centreX)) {}

    void offerFrame(const std::shared_ptr<PixelBuffer>&, const qls::CameraFrameParams&, double,
                    double) override {}
    void reset() override {} // the face follows the clock alone
    std::optional<qlet::perception::TrackedFace> pointsAtTime(double time) const override {
        const float x = centreX_(time) * float(w_);
        const float eyeY = 0.37f * float(h_);
        qlet::perception::TrackedFace face;
        face.visibility = 1.0f;
        face.faceSize = 0.3f * float(h_);
        const auto eye = [](float cx, float cy) {
            return std::vector<qls::float2>{{cx - 3, cy}, {cx, cy - 1}, {cx + 3, cy}, {cx, cy + 1}};
        };
        face.outlines[qlet::perception::kLeftEye] = eye(x - 0.03f * float(w_), eyeY);
        face.outlines[qlet::perception::kRightEye] = eye(x + 0.03f * float(w_), eyeY);
        auto& oval = face.outlines[qlet::perception::kFaceOval];
        const qls::float2 top(x, 0.23f * float(h_));
        const qls::float2 chin(x, 0.60f * float(h_));
        for (int i = 0; i < 36; ++i) {
            const float t = float(i) / 18.0f;
            oval.push_back(top + (chin - top) * (t <= 1.0f ? t : 2.0f - t));
        }
        return face;
    }
    qlet::perception::FrameSize frameSize() const override { return {w_, h_}; }
    std::optional<text::Message> meshFailure() const override { return std::nullopt; }

    qls::float2 eyes(double time) const { return {centreX_(time) * float(w_), 0.37f * float(h_)}; }

private:
    int w_;
    int h_;
    std::function<float(double)> centreX_;
};

class EngineFraming : public ::testing::Test {
protected:
    void SetUp() override {
        folder =
            fs::temp_directory_path() / ("tavrilo-framing-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(folder, ec);
    }

    std::shared_ptr<QLCameraEngine> make(bool realKernels,
                                         std::shared_ptr<qlet::perception::FaceSource> tracker = nullptr,
                                         std::shared_ptr<gpu::Device> device = nullptr) {
        QLCameraEngine::Options options = test::headlessOptions(
            mainQueue, realKernels ? std::span<const gpu::KernelDescriptor>() : test::kStandInKernels);
        options.frameServers = std::make_shared<InProcessFrameServers>();
        if (tracker) options.makeFaceTracking = [tracker] { return tracker; };
        if (device) options.makeDevice = [device] { return device; };
        QLError error;
        auto engine = QLCameraEngine::createWithError(options, &error);
        EXPECT_TRUE(engine) << error.description;
        return engine;
    }

    static void runFrame(QLCameraEngine& engine, const std::shared_ptr<PixelBuffer>& buffer, double time) {
        const std::uint32_t finished = engine.framesFinished();
        engine.captureQueue()->sync([&] { engine.processCameraPixels(buffer, time); });
        ASSERT_TRUE(test::eventually([&] { return engine.framesFinished() > finished; }));
    }

    // The files in a folder, by name.
    static std::vector<std::string> filesIn(const fs::path& dir) {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dir, ec))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    struct Outcome {
        bool called = false;
        std::optional<std::string> base;
        tavrilo::text::Message error;
    };
    QLCameraEngine::SnapshotCompletion recordInto(Outcome& outcome) {
        return [&outcome](std::optional<std::string> base, tavrilo::text::Message error) {
            EXPECT_FALSE(outcome.called) << "completion called twice";
            outcome = {true, std::move(base), std::move(error)};
        };
    }
    // Runs the main queue until the outcome arrives.
    bool waitFor(const Outcome& outcome) {
        return test::eventually([&] {
            mainQueue->runPending();
            return outcome.called;
        });
    }

    static std::array<QLCameraEngine::SnapshotPicture, 3> pictures(int w, int h) {
        std::array<QLCameraEngine::SnapshotPicture, 3> all;
        std::uint32_t seed = 12345;
        for (auto& p : all) {
            p.width = w;
            p.height = h;
            p.bgra.resize(std::size_t(w * h * 4));
            // Noise, so the PNG stays larger than a small file-size limit.
            for (auto& byte : p.bgra)
                byte = std::uint8_t((seed = seed * 1664525u + 1013904223u) >> 24);
        }
        return all;
    }

    fs::path folder;
    std::shared_ptr<ManualMainQueue> mainQueue = std::make_shared<ManualMainQueue>();
};

} // namespace

// ---- snapshots ----

namespace {

// In a child process: writes a snapshot with files limited to 4 KB and exits 0 when the writer
// reported the failed set with the system's reason.
[[noreturn]] void writeUnderSizeLimit(const std::array<QLCameraEngine::SnapshotPicture, 3>& all,
                                      const fs::path& dir) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    bool written = true;
    QLCameraEngine::writeSnapshot(
        all, "text", dir, true,
        [&](std::optional<std::string> base, tavrilo::text::Message e) {
            written = bool(base);
            error = e.logText();
        },
        nullptr);
    const bool named =
        error.starts_with("PNG не записался: ") && error.find(std::strerror(EFBIG)) != std::string::npos;
    if (written || !named) std::fprintf(stderr, "writer said: %s\n", error.c_str());
    std::_Exit(!written && named ? 0 : 1);
}

} // namespace

struct SnapshotCase {
    const char* name;
    bool composed;
};

class EngineSnapshot : public EngineFraming, public ::testing::WithParamInterface<SnapshotCase> {};

TEST_P(EngineSnapshot, PicturesAreTheFramesOwnPixelsMirrored) {
    auto engine = make(true);
    ASSERT_TRUE(engine);
    constexpr int w = 64;
    constexpr int h = 36;
    if (GetParam().composed) {
        engine->setCompositionAngle(0.05, 1.3, 0.45, 0.55);
        engine->setCinemaBarsRatio(2.39);
    }
    Outcome outcome;
    const fs::path dir = folder / "Tavrilo Snapshots";
    engine->saveSnapshotToDirectory(dir, recordInto(outcome));
    runFrame(*engine, rampFrame(w, h), 1.0);
    ASSERT_TRUE(waitFor(outcome));
    ASSERT_TRUE(outcome.base) << outcome.error;
    EXPECT_EQ(fs::path(*outcome.base).parent_path(), dir);

    const Decoded input = decodePng(*outcome.base + "-input.png");
    const Decoded output = decodePng(*outcome.base + "-output.png");
    const Decoded mask = decodePng(*outcome.base + "-mask.png");
    for (const Decoded* d : {&input, &output, &mask}) {
        EXPECT_EQ(d->width, w);
        EXPECT_EQ(d->height, h);
    }
    // The output picture is the published output frame (composed when framing is on), mirrored.
    auto published = engine->latestOutputFrame();
    ASSERT_TRUE(published);
    EXPECT_EQ(output.rgb, mirroredRgb(*published));

    const auto row = [](const Decoded& d, int y) {
        return std::vector<std::uint8_t>(d.rgb.begin() + y * d.width * 3,
                                         d.rgb.begin() + (y + 1) * d.width * 3);
    };
    const std::vector<std::uint8_t> black(std::size_t(w * 3), 0);
    // 2.39 bars on 64 × 36: 0.128 of the height, rows 0..3 black; the input is never composed.
    EXPECT_EQ(row(output, 0) == black, GetParam().composed);
    EXPECT_NE(row(input, 0), black);
    // The ramp rises to the right in the camera frame, so the mirrored picture falls.
    EXPECT_GT(input.rgb[std::size_t(h / 2 * w * 3)], input.rgb[std::size_t((h / 2 * w + w - 1) * 3)]);

    const fs::path base(*outcome.base);
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{base.filename().string() + "-input.png",
                                                      base.filename().string() + "-mask.png",
                                                      base.filename().string() + "-output.png",
                                                      base.filename().string() + "-settings.txt"}));
    const ReadResult text = readFile(base.string() + "-settings.txt");
    ASSERT_TRUE(text.ok);
    EXPECT_EQ(text.bytes.rfind("format: 64×36 · NV12 · 8 бит", 0), 0u) << text.bytes;
    EXPECT_NE(text.bytes.find("\ninput LUT: none (output gamma 0.0; 0 = sRGB)\n"), std::string::npos);
    EXPECT_NE(text.bytes.find(GetParam().composed
                                  ? "composition: angle 2.86°, zoom 1.300, center (0.450, 0.550)"
                                  : "composition: angle 0.00°, zoom 1.000, center (0.500, 0.500)"),
              std::string::npos)
        << text.bytes;
    EXPECT_NE(text.bytes.find("\"name\": \"snapshot\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Frames, EngineSnapshot,
                         ::testing::Values(SnapshotCase{"untouched", false},
                                           SnapshotCase{"framedWithBars", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The application runs in the user's locale (Russian, German, French… write "0,5"); the settings
// text is meant to be read back, so its numbers keep their point.
TEST_F(EngineFraming, TheSettingsTextWritesNumbersWithAPointInACommaLocale) {
    std::string text;
    {
        tavrilo::test::CommaLocale locale;
        if (!locale.active()) GTEST_SKIP() << "no decimal-comma locale is installed";
        auto engine = make(false);
        ASSERT_TRUE(engine);
        Outcome outcome;
        engine->saveSnapshotToDirectory(folder, recordInto(outcome));
        runFrame(*engine, rampFrame(32, 18), 1.0);
        ASSERT_TRUE(waitFor(outcome));
        ASSERT_TRUE(outcome.base) << outcome.error;
        const ReadResult read = readFile(*outcome.base + "-settings.txt");
        ASSERT_TRUE(read.ok);
        text = read.bytes;
    }
    // No face was seen: the generic skin model, mean (0.037282467, 0.05324488), covariance
    // 0.0010276061, -0.0002819078, 0.0008223940, strength 0.5.
    for (const char* line : {"\ninput LUT: none (output gamma 0.0; 0 = sRGB)\n",
                             "\nskin model: mean (0.0373, 0.0532) cov (0.001028, -0.000282, 0.000822) "
                             "strength 0.50\n",
                             "\ncomposition: angle 0.00°, zoom 1.000, center (0.500, 0.500)\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
}

TEST_F(EngineFraming, RequestsBeforeTheNextFrameAreAllAnsweredByItsSnapshot) {
    // A user who clicks again before a frame came gets one snapshot, in the newest folder asked for,
    // and every click hears of it.
    auto engine = make(false);
    ASSERT_TRUE(engine);
    std::array<Outcome, 3> outcomes;
    for (std::size_t i = 0; i < outcomes.size(); ++i)
        engine->saveSnapshotToDirectory(folder / std::string(1, char('a' + i)), recordInto(outcomes[i]));
    runFrame(*engine, rampFrame(32, 18), 1.0);
    for (const Outcome& outcome : outcomes) {
        ASSERT_TRUE(waitFor(outcome));
        ASSERT_TRUE(outcome.base) << outcome.error;
        EXPECT_EQ(*outcome.base, *outcomes[2].base);
    }
    EXPECT_EQ(fs::path(*outcomes[2].base).parent_path(), folder / "c");
    // A later frame answers nobody again (a second call would fail the recorder).
    runFrame(*engine, rampFrame(32, 18), 2.0);
    mainQueue->runPending();
    EXPECT_FALSE(fs::exists(folder / "a"));
    EXPECT_FALSE(fs::exists(folder / "b"));
    EXPECT_EQ(filesIn(folder / "c").size(), 4u);
}

struct FailedFrameCase {
    const char* name;
    bool deviceLost;
};

class EngineSnapshotOfFailedFrame : public EngineFraming,
                                    public ::testing::WithParamInterface<FailedFrameCase> {};

TEST_P(EngineSnapshotOfFailedFrame, IsNeitherWrittenNorReportedAsSaved) {
    // The device's work for the frame fails after the frame took the request: its pictures read
    // back as zeros, and saving them would report black pictures as the frame.
    const auto device = std::make_shared<test::LosingDevice>(0, GetParam().deviceLost);
    auto engine = make(false, nullptr, device);
    ASSERT_TRUE(engine);
    ASSERT_EQ(engine->device(), std::shared_ptr<gpu::Device>(device));

    Outcome outcome;
    engine->saveSnapshotToDirectory(folder / "snapshots", recordInto(outcome));
    runFrame(*engine, rampFrame(32, 18), 1.0);
    engine->waitForQueues();
    std::filesystem::path pending;
    QLCameraEngine::SnapshotCompletion answer;
    if (GetParam().deviceLost) {
        // Nothing is said yet: the request waits, pending, for the engine that takes over.
        mainQueue->runPending();
        EXPECT_FALSE(outcome.called);
        ASSERT_TRUE(engine->takeSnapshotRequest(pending, answer));
        EXPECT_EQ(pending, folder / "snapshots");
        ASSERT_TRUE(answer);
        answer(std::nullopt, tavrilo::text::Message("from the next engine"));
        EXPECT_EQ(outcome.error.logText(), "from the next engine");
    } else {
        ASSERT_TRUE(waitFor(outcome));
        EXPECT_FALSE(outcome.base);
        EXPECT_EQ(outcome.error.logText(), "PNG не записался");
        EXPECT_FALSE(engine->takeSnapshotRequest(pending, answer));
    }
    EXPECT_FALSE(fs::exists(folder / "snapshots"));
}

INSTANTIATE_TEST_SUITE_P(Devices, EngineSnapshotOfFailedFrame,
                         ::testing::Values(FailedFrameCase{"lost", true},
                                           FailedFrameCase{"failedOnce", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineFraming, ARequestWithoutFramesWaitsForThemAndIsAnsweredWhenTheEngineGoes) {
    // The camera is stopped: no frame takes the request, so nothing is said and nothing written…
    auto engine = make(false);
    ASSERT_TRUE(engine);
    Outcome resumed;
    engine->saveSnapshotToDirectory(folder / "resumed", recordInto(resumed));
    engine->waitForQueues();
    mainQueue->runPending();
    EXPECT_FALSE(resumed.called);
    // …until frames come again.
    runFrame(*engine, rampFrame(32, 18), 1.0);
    ASSERT_TRUE(waitFor(resumed));
    EXPECT_TRUE(resumed.base) << resumed.error;

    // An engine that goes with a request still pending answers it with the failure.
    Outcome dropped;
    engine->saveSnapshotToDirectory(folder / "dropped", recordInto(dropped));
    engine.reset();
    mainQueue->runPending();
    ASSERT_TRUE(dropped.called);
    EXPECT_FALSE(dropped.base);
    EXPECT_EQ(dropped.error.logText(), "PNG не записался");
    EXPECT_FALSE(fs::exists(folder / "dropped"));
}

TEST_F(EngineFraming, TwoSnapshotsInOneSecondKeepBoth) {
    const auto all = pictures(8, 4);
    // A snapshot of this very second is already there: the writer must pick another name and leave
    // it alone. Retried when the second turns over between the checks, which a slow disk makes
    // likely: each attempt flushes eight files and their folder twice.
    const auto deadline = std::chrono::steady_clock::now() + test::kEventDeadline;
    while (std::chrono::steady_clock::now() < deadline) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        const std::string second = localTimeText("%Y-%m-%d %H.%M.%S");
        Outcome one;
        Outcome two;
        QLCameraEngine::writeSnapshot(all, "one", folder, true, recordInto(one), nullptr);
        QLCameraEngine::writeSnapshot(all, "two", folder, true, recordInto(two), nullptr);
        if (localTimeText("%Y-%m-%d %H.%M.%S") != second) continue;
        ASSERT_TRUE(one.base && two.base) << one.error << two.error;
        EXPECT_EQ(fs::path(*one.base).filename(), second);
        EXPECT_EQ(fs::path(*two.base).filename(), second + " 2");
        EXPECT_EQ(readFile(*one.base + "-settings.txt").bytes, "one");
        EXPECT_EQ(readFile(*two.base + "-settings.txt").bytes, "two");
        EXPECT_EQ(filesIn(folder).size(), 8u);
        return;
    }
    FAIL() << "the clock's second turned over during every attempt";
}

TEST_F(EngineFraming, AFolderThatCannotBeWrittenGivesTheErrorAndNoFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    const auto all = pictures(8, 4);
    // The Pictures folder itself is read-only: the snapshots folder cannot be made.
    const fs::path pictures = folder / "Pictures";
    fs::create_directories(pictures);
    fs::permissions(pictures, fs::perms::owner_read | fs::perms::owner_exec);
    Outcome noFolder;
    QLCameraEngine::writeSnapshot(all, "text", pictures / "Tavrilo Snapshots", true, recordInto(noFolder),
                                  nullptr);
    EXPECT_FALSE(noFolder.base);
    EXPECT_NE(noFolder.error.logText().find("Tavrilo Snapshots"), std::string::npos) << noFolder.error;
    EXPECT_TRUE(filesIn(pictures).empty());

    // The snapshots folder exists but is read-only: no picture, and no temporary file left behind.
    const fs::path snapshots = folder / "Snapshots";
    fs::create_directories(snapshots);
    fs::permissions(snapshots, fs::perms::owner_read | fs::perms::owner_exec);
    Outcome noPicture;
    QLCameraEngine::writeSnapshot(all, "text", snapshots, true, recordInto(noPicture), nullptr);
    EXPECT_FALSE(noPicture.base);
    EXPECT_TRUE(noPicture.error.logText().starts_with("PNG не записался: ")) << noPicture.error;
    EXPECT_NE(noPicture.error.logText().find(std::strerror(EACCES)), std::string::npos) << noPicture.error;
    EXPECT_TRUE(filesIn(snapshots).empty());
}

TEST_F(EngineFraming, AFullDiskLeavesNoPartialSet) {
    // A file-size limit stands in for a nearly full disk: writes past 4 KB fail (with the signal
    // ignored). The flat input picture fits; the output of noise encodes to about 24 KB and does not, so
    // the write fails half-way through the set.
    auto all = pictures(128, 64);
    std::fill(all[0].bgra.begin(), all[0].bgra.end(), std::uint8_t(90));
    const fs::path dir = folder / "full";
    fs::create_directories(dir);
    EXPECT_EXIT(writeUnderSizeLimit(all, dir), ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(filesIn(dir).empty());
}

TEST_F(EngineFraming, AFileCamerasSnapshotShowsThePictureAsThePreviewDoes) {
    // The preview shows a file as it was recorded, not mirrored; its snapshot must too. A picture
    // bright in its left quarter and dark elsewhere tells the two apart.
    constexpr int w = 64;
    constexpr int h = 36;
    std::vector<std::uint8_t> rgb(std::size_t(w * h * 3));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                rgb[std::size_t((y * w + x) * 3 + c)] = x < w / 4 ? 220 : 40;
    const fs::path picture = folder / "left-bright.png";
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = PNG_FORMAT_RGB;
    ASSERT_TRUE(png_image_write_to_file(&image, picture.c_str(), 0, rgb.data(), 0, nullptr));

    QLCameraEngine::Options options = test::headlessOptions(mainQueue, {});
    options.frameServers = std::make_shared<InProcessFrameServers>();
    options.captureSystem = std::make_shared<FileCaptureSystem>(picture);
    QLError error;
    auto engine = QLCameraEngine::createWithError(options, &error);
    ASSERT_TRUE(engine) << error.description;
    const auto cameras = engine->availableCamerasWithContinuity(false);
    ASSERT_EQ(cameras.size(), 1u);
    ASSERT_TRUE(cameras[0].isFile());
    ASSERT_TRUE(engine->startCameraWithID(cameras[0].uniqueID(), &error)) << error.description;
    ASSERT_TRUE(test::eventually([&] { return engine->latestFrame() != nullptr; }));

    Outcome outcome;
    engine->saveSnapshotToDirectory(folder / "snapshots", recordInto(outcome));
    ASSERT_TRUE(waitFor(outcome));
    engine->stop();
    ASSERT_TRUE(outcome.base) << outcome.error;
    for (const char* suffix : {"-input.png", "-output.png", "-mask.png"}) {
        const Decoded saved = decodePng(*outcome.base + suffix);
        ASSERT_EQ(saved.width, w) << suffix;
        ASSERT_EQ(saved.height, h) << suffix;
        // Green of the middle row, a few pixels in from each side.
        const auto at = [&](int x) { return int(saved.rgb[std::size_t(((h / 2) * w + x) * 3 + 1)]); };
        EXPECT_GT(at(3), at(w - 4) + 40) << suffix << ": the bright quarter is not on the left";
    }
}

TEST_F(EngineFraming, AKilledWriterLeavesWholeSetsOnly) {
    // A child writes snapshots one after another and is killed at a different moment each round; once
    // the next start has finished what it left, every set under a final name has all four files.
    const auto all = pictures(320, 180);
    const fs::path dir = folder / "killed";
    fs::create_directories(dir);
    const auto finishedSets = [&] {
        const auto names = filesIn(dir);
        return std::count_if(names.begin(), names.end(),
                             [](const std::string& name) { return name.ends_with("-settings.txt"); });
    };
    for (int round = 0; round < 12; ++round) {
        const auto before = finishedSets();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;)
                QLCameraEngine::writeSnapshot(all, "text", dir, true, nullptr, nullptr);
        }
        // Once the child has written a set, it is killed a little later each round, anywhere in the next.
        const bool wrote = test::eventually([&] { return finishedSets() > before; });
        std::this_thread::sleep_for(std::chrono::milliseconds(3 * round));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ASSERT_TRUE(wrote);
    }
    QLCameraEngine::finishInterruptedSnapshots(dir);
    std::map<std::string, int> parts;
    for (const std::string& name : filesIn(dir)) {
        if (name.starts_with('.')) continue; // a temporary, removed once stale
        for (const char* suffix : {"-input.png", "-output.png", "-mask.png", "-settings.txt"})
            if (name.ends_with(suffix)) ++parts[name.substr(0, name.size() - std::strlen(suffix))];
    }
    for (const auto& [base, count] : parts)
        EXPECT_EQ(count, 4) << base;
}

// ---- framing ----

TEST_F(EngineFraming, FollowingKeepsAMovingFaceOnTheUpperThird) {
    constexpr int w = 160;
    constexpr int h = 90;
    // The face crosses from 0.35 to 0.65 of the width in 6 seconds, then stays.
    auto face =
        std::make_shared<MovingFace>(w, h, [](double t) { return float(0.35 + 0.05 * std::min(t, 6.0)); });
    auto engine = make(false, face);
    ASSERT_TRUE(engine);
    engine->setCompositionAuto(true);
    const auto buffer = rampFrame(w, h);
    double lastCentreX = 0;
    bool followed = false;
    for (int i = 0; i <= 30 * 12; ++i) {
        const double t = i / 30.0;
        runFrame(*engine, buffer, t);
        const auto v = engine->compositionValues();
        if (i == 30 * 3) lastCentreX = v[2];
        if (i == 30 * 6) followed = v[2] > lastCentreX + 0.02;
    }
    EXPECT_TRUE(followed) << "the framing did not move with the face";
    // Settled: the eyes sit in the middle across and on the upper third line, within what the dead
    // band and the settling tolerance (0.01 of the frame) leave.
    const auto v = engine->compositionValues();
    const qlet::pipeline::CompositionView view{float(v[0]), float(v[1]),
                                               qls::float2(float(v[2]), float(v[3]))};
    const qls::float2 eyes = qlet::pipeline::compositionFramePoint(face->eyes(12.0), view, w, h);
    EXPECT_NEAR(eyes.x, w / 2.0f, 0.02f * w);
    EXPECT_NEAR(eyes.y, h / 3.0f, 0.02f * h);
    EXPECT_GT(v[1], 1.05);
    // The overlay's points are in the shown frame too: the eye outlines' mean is where the eyes show.
    const std::vector<QLFacePoint> points = engine->facePoints();
    ASSERT_FALSE(points.empty());
    const std::size_t firstEye = 36; // after the oval
    double meanX = 0;
    double meanY = 0;
    for (std::size_t i = firstEye; i < firstEye + 8; ++i) {
        meanX += points[i].x / 8;
        meanY += points[i].y / 8;
    }
    EXPECT_NEAR(meanX, eyes.x / w, 1e-3);
    EXPECT_NEAR(meanY, eyes.y / h, 1e-3);
}

TEST_F(EngineFraming, FramingOnceWithoutAFaceGivesUpAfterThreeSeconds) {
    auto engine = make(false);
    ASSERT_TRUE(engine);
    engine->setCompositionAuto(true);
    engine->composeOnce();
    EXPECT_FALSE(engine->compositionAuto());
    EXPECT_TRUE(engine->compositionNeedsFace());
    const std::optional<qlet::perception::TrackedFace> none;
    engine->stepComposition(none, 10.0, 160, 90);
    engine->stepComposition(none, 12.9, 160, 90);
    EXPECT_TRUE(engine->compositionMeasuring());
    EXPECT_FALSE(engine->compositionFaceMissing());
    engine->stepComposition(none, 13.1, 160, 90);
    EXPECT_FALSE(engine->compositionMeasuring());
    EXPECT_TRUE(engine->compositionFaceMissing());
}

TEST_F(EngineFraming, FramingOnceGlidesToTheMeanOfFifteenFaces) {
    constexpr int w = 160;
    constexpr int h = 90;
    MovingFace face(w, h, [](double) { return 0.4f; });
    auto engine = make(false);
    ASSERT_TRUE(engine);
    engine->composeOnce();
    const auto expected = qlet::pipeline::composeView(face.pointsAtTime(0)->outlines, w, h);
    ASSERT_TRUE(expected);
    for (int i = 0; i < 15; ++i)
        engine->stepComposition(face.pointsAtTime(i / 30.0), i / 30.0, w, h);
    EXPECT_FALSE(engine->compositionMeasuring());
    // Still gliding right after measuring; there within a few seconds (smooth time 0.4 s).
    EXPECT_LT(engine->compositionValues()[1], expected->zoom - 0.01f);
    for (int i = 15; i < 30 * 5; ++i)
        engine->stepComposition(std::nullopt, i / 30.0, w, h);
    const auto v = engine->compositionValues();
    EXPECT_NEAR(v[1], expected->zoom, 1e-3);
    EXPECT_NEAR(v[2], expected->center.x, 1e-3);
    EXPECT_NEAR(v[3], expected->center.y, 1e-3);
}

TEST_F(EngineFraming, AResetIsShownAtOnceAndTheNextFrameJumpsThere) {
    auto engine = make(false);
    ASSERT_TRUE(engine);
    engine->setCompositionAngle(0.05, 1.3, 0.45, 0.55);
    EXPECT_EQ(engine->compositionValues(), (std::array<double, 4>{0.05f, 1.3f, 0.45f, 0.55f}));
    engine->stepComposition(std::nullopt, 1.0, 160, 90);
    engine->setCompositionAuto(true);
    engine->resetComposition();
    EXPECT_FALSE(engine->compositionAuto());
    EXPECT_EQ(engine->compositionValues(), (std::array<double, 4>{0, 1, 0.5, 0.5}));
    const auto view = engine->stepComposition(std::nullopt, 1.1, 160, 90);
    EXPECT_TRUE(view.isIdentity());
}
