#include "backends/gpu/camera_engine.h"
#include "engine_test_support.h"
#include "platform/video/capture_fake.h"
#include "platform/video/capture_file.h"
#include "tests/platform/video/camera_file_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>

using namespace tavrilo;
using namespace tavrilo::platform;

namespace {

// The camera's failure: whether it had started, and its reason as the log writes it.
using Failure = std::pair<bool, std::string>;
// Converts the engine's failure into a pair of the started flag and the log text, so expectations
// can compare it with a plain string reason.
std::optional<Failure> failure(const QLCameraEngine& engine) {
    const std::optional<QLCameraFailure> failed = engine.cameraFailure();
    if (!failed) return std::nullopt;
    return Failure(failed->started, failed->reason.logText());
}

// The device's name is its id, so listings and failures can be matched by the same string.
FakeCaptureDevice fakeDevice(std::string id, std::vector<CaptureFormat> formats, bool continuity = false) {
    FakeCaptureDevice device;
    device.info.uniqueID = std::move(id);
    device.info.name = device.info.uniqueID;
    device.info.isContinuity = continuity;
    device.info.formats = std::move(formats);
    return device;
}

CaptureFormat captureFormat(int width, int height, std::vector<CaptureFrameRateRange> rates,
                            FourCharCode subtype = kPixelFormat420v) {
    CaptureFormat format;
    format.width = width;
    format.height = height;
    format.mediaSubtype = subtype;
    format.frameRateRanges = std::move(rates);
    return format;
}

class Engine : public ::testing::Test {
protected:
    void SetUp() override { test::StandInState::shared().setGate(true); }
    void TearDown() override { test::StandInState::shared().setGate(true); }

    // Each engine reads the fixture's shared fakes. Thermal state and clock are read through
    // lambdas on every call, so changing systemThermal or clock later takes effect without
    // rebuilding. Low-power mode is always off. The adjust callback runs last, so it can replace
    // anything set above, including the kernels or the capture system.
    std::shared_ptr<QLCameraEngine> make(std::function<void(QLCameraEngine::Options&)> adjust = {}) {
        QLCameraEngine::Options options;
        options.kernels = test::kStandInKernels;
        options.captureSystem = captures;
        options.defaults = defaults;
        options.frameServers = servers;
        options.thermalState = [this] { return systemThermal.load(); };
        options.lowPowerMode = [] { return false; };
        options.clock = [this] { return clock.load(); };
        test::withoutModels(options);
        if (adjust) adjust(options);
        QLError error;
        auto engine = QLCameraEngine::createWithError(options, &error);
        EXPECT_TRUE(engine) << error.description;
        return engine;
    }

    // Reports a failed allocation through the expectation and still returns the buffer, which is
    // null in that case.
    static std::shared_ptr<PixelBuffer> frame(FourCharCode format = kPixelFormat420v, int w = 64,
                                              int h = 36) {
        auto made = PixelBuffer::make(format, w, h);
        EXPECT_TRUE(made) << made.error;
        return made.buffer;
    }

    // Runs one frame through the loop on the capture queue and waits until the GPU is done with it.
    static void runFrame(QLCameraEngine& engine, const std::shared_ptr<PixelBuffer>& buffer,
                         double time = 0) {
        const auto before = engine.latestFrame();
        const std::uint32_t started = engine.framesStarted();
        engine.captureQueue()->sync([&] { engine.processCameraPixels(buffer, time); });
        // No new frame started, because it was dropped or its pixel type was ignored, so there is
        // nothing to wait for; waiting for latestFrame to change would then time out.
        if (engine.framesStarted() == started) return;
        // The slot comes back after the newest frame is published: wait for both slots to be free.
        engine.captureQueue()->sync([] {});
        test::eventually([&] { return engine.latestFrame() != before; });
    }

    // A grey 8-bit frame whose luma steps from `left` to `right` at column `edge` (no step when
    // edge is 0), with neutral chroma.
    static std::shared_ptr<PixelBuffer> greyFrame(int w, int h, int left, int right, int edge) {
        // The frame is 4:2:0 with 8-bit codes: plane 0 holds one luma byte per pixel, and plane 1
        // holds h/2 rows of interleaved Cb and Cr bytes, w bytes wide. Filling it with 128 makes
        // the chroma neutral.
        auto buffer = frame(kPixelFormat420v, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                buffer->planeData(0)[buffer->bytesPerRow(0) * std::size_t(y) + std::size_t(x)] =
                    std::uint8_t(x < edge ? left : right);
        for (int y = 0; y < h / 2; ++y)
            std::memset(buffer->planeData(1) + buffer->bytesPerRow(1) * std::size_t(y), 128, std::size_t(w));
        return buffer;
    }

    // The newest frame's BGRA bytes.
    static std::vector<std::uint8_t> latestBytes(QLCameraEngine& engine) {
        auto output = engine.latestFrame();
        EXPECT_TRUE(output);
        if (!output) return {};
        // Rows are read tightly packed at width*4 bytes, so pixel (x, y) starts at byte (y*width +
        // x)*4 in B, G, R, A order.
        std::vector<std::uint8_t> bgra(std::size_t(output->width() * output->height() * 4));
        EXPECT_TRUE(output->getBytes(bgra.data(), std::size_t(output->width() * 4),
                                     gpu::Region{0, 0, 0, output->width(), output->height(), 1}, 0));
        return bgra;
    }

    std::shared_ptr<FakeCaptureSystem> captures = std::make_shared<FakeCaptureSystem>();
    std::shared_ptr<UserDefaults> defaults = std::make_shared<UserDefaults>();
    std::shared_ptr<InProcessFrameServers> servers = std::make_shared<InProcessFrameServers>();
    std::atomic<int> systemThermal{0};
    std::atomic<double> clock{0};
};

// ---- creation ----

TEST_F(Engine, CreatesWithThePropertyDefaults) {
    auto engine = make();
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->vectorscopeZoom(), 2);
    EXPECT_TRUE(engine->syphonEnabled());
    EXPECT_TRUE(engine->syphonLinearForOBS());
    EXPECT_EQ(engine->aperture(), 60);
    EXPECT_EQ(engine->shutterAngle(), 180);
    EXPECT_EQ(engine->textureScale(), 50);
    EXPECT_TRUE(engine->textureLoop());
    EXPECT_EQ(engine->wingLift(), 50);
    EXPECT_EQ(engine->wingWidth(), 50);
    ASSERT_TRUE(engine->lipsColor());
    EXPECT_DOUBLE_EQ(engine->lipsColor()->green, 0.2);
    EXPECT_DOUBLE_EQ(engine->blushColor()->red, 0.9);
    EXPECT_TRUE(engine->formatDescription().empty());
    EXPECT_EQ(QLCameraEngine::maxDenoiseStrength(), 60);
    EXPECT_FALSE(engine->syphonHasClients());
    EXPECT_EQ(engine->latestFrame(), nullptr);
}

// A device factory that returns null makes creation fail before anything else. The error is domain
// "Quillet.Engine", code 1, and its message is checked by log text.
TEST_F(Engine, WithoutADeviceCreationFailsWithItsMessage) {
    QLCameraEngine::Options options;
    options.kernels = test::kStandInKernels;
    options.makeDevice = [] { return std::shared_ptr<gpu::Device>(); };
    QLError error;
    EXPECT_EQ(QLCameraEngine::createWithError(options, &error), nullptr);
    EXPECT_EQ(error.domain, "Quillet.Engine");
    EXPECT_EQ(error.code, 1);
    EXPECT_EQ(error.description.logText(), "Нет устройства для обработки кадров");
    EXPECT_EQ(QLCameraEngine::createWithError(options, nullptr), nullptr); // a null error is allowed
}

// With two pieces missing, creation fails with the message of the one the engine requires first: the
// camera, linear and composition pipelines, the glow passes, the noise-reduction passes, the staged,
// glow-prefilter, dither and overlay pipelines, then the depth-of-field passes.
struct MissingKernels {
    const char* name;
    std::vector<std::string_view> removed;
    const char* message;
};
void PrintTo(const MissingKernels& c, std::ostream* os) { *os << c.name; }
class EngineMissingKernels : public Engine, public ::testing::WithParamInterface<MissingKernels> {};

TEST_P(EngineMissingKernels, FailCreationWithTheFirstRequiredPiecesMessage) {
    std::vector<gpu::KernelDescriptor> kernels;
    for (const auto& k : test::kStandInKernels)
        if (std::find(GetParam().removed.begin(), GetParam().removed.end(), k.name) ==
            GetParam().removed.end())
            kernels.push_back(k);
    QLCameraEngine::Options options;
    options.kernels = kernels;
    options.captureSystem = captures;
    QLError error;
    EXPECT_EQ(QLCameraEngine::createWithError(options, &error), nullptr);
    EXPECT_EQ(error.description.logText(), GetParam().message);
    EXPECT_EQ(error.code, 1);
}

// Each pair removes one kernel from an earlier stage and one from a later stage, listed in either
// order, and the expected message names the earlier one.
INSTANTIATE_TEST_SUITE_P(Pairs, EngineMissingKernels,
                         ::testing::Values(MissingKernels{"composition_before_overlay",
                                                          {"composeFrame", "previewOverlay"},
                                                          "kernel not found: composeFrame"},
                                           MissingKernels{"glow_before_dither",
                                                          {"ditherToOutput", "glowBlur"},
                                                          "kernel not found: glowBlur"},
                                           MissingKernels{"noise_reduction_before_staged",
                                                          {"cameraToStaged", "denoiseLuma"},
                                                          "kernel not found: denoiseLuma"},
                                           MissingKernels{"noise_reduction_before_glow_prefilter",
                                                          {"glowPrefilterStaged", "denoiseChroma"},
                                                          "kernel not found: denoiseChroma"},
                                           MissingKernels{"overlay_before_depth_of_field",
                                                          {"previewOverlay", "dofGather"},
                                                          "kernel not found: previewOverlay"}),
                         [](const ::testing::TestParamInfo<MissingKernels>& info) {
                             return std::string(info.param.name);
                         });

// ---- cameras ----

TEST_F(Engine, ListsCamerasAndTheirFormats) {
    // "cam" has three formats and "phone" is a continuity device, so it appears only when
    // continuity cameras are included.
    captures->setDevices({fakeDevice("cam", {captureFormat(1280, 720, {{1, 30}}),
                                             captureFormat(1920, 1080, {{23.98, 23.98}, {25, 30}}),
                                             captureFormat(640, 480, {{1, 60}})}),
                          fakeDevice("phone", {captureFormat(1920, 1080, {{1, 60}})}, true)});
    auto engine = make();
    EXPECT_EQ(engine->availableCamerasWithContinuity(true).size(), 2u);
    ASSERT_EQ(engine->availableCamerasWithContinuity(false).size(), 1u);
    EXPECT_EQ(engine->availableCamerasWithContinuity(false)[0].uniqueID(), "cam");
    // The list holds heights in ascending order, and the 640×480 format does not appear in it.
    EXPECT_EQ(engine->resolutionsForCameraID("cam"), (std::vector<int>{720, 1080}));
    // The 1080 format's ranges {23.98, 23.98} and {25, 30} give 24, 25 and 30, so 23.98 is
    // reported as 24. A height of 0 gives the same list here.
    EXPECT_EQ(engine->frameRatesForCameraID("cam", 1080), (std::vector<int>{24, 25, 30}));
    EXPECT_EQ(engine->frameRatesForCameraID("cam", 0), (std::vector<int>{24, 25, 30}));
    EXPECT_TRUE(engine->resolutionsForCameraID("none").empty());
    EXPECT_TRUE(engine->frameRatesForCameraID("none", 0).empty());
}

// An id the capture system does not know gives the engine's own message, while a device whose open
// fails passes on the platform's message unchanged.
TEST_F(Engine, StartFailuresCarryTheirMessages) {
    auto denied = fakeDevice("denied", {captureFormat(1280, 720, {{1, 30}})});
    denied.openError = tavrilo::text::Message("access denied");
    captures->setDevices({denied});
    auto engine = make();
    QLError error;
    EXPECT_FALSE(engine->startCameraWithID("nobody", &error));
    EXPECT_EQ(error.description.logText(), "Камера не найдена");
    EXPECT_EQ(error.domain, "Quillet.Engine");
    EXPECT_FALSE(engine->startCameraWithID("denied", &error));
    EXPECT_EQ(error.description.logText(), "access denied"); // the platform's own error, passed on
    engine->stop();
    engine->stop(); // harmless twice
}

TEST_F(Engine, AFakeCameraDeliversGradedFrames) {
    captures->setDevices(
        {fakeDevice("cam", {captureFormat(640, 360, {{1, 30}}), captureFormat(1280, 720, {{24, 30}})})});
    auto engine = make();
    engine->setCameraResolution(720);
    QLError error;
    ASSERT_TRUE(engine->startCameraWithID("cam", &error)) << error.description;
    EXPECT_TRUE(engine->cameraSupports24());
    // Frames arrive asynchronously from the fake device, so the test polls until at least three
    // have started and one has been published.
    ASSERT_TRUE(test::eventually([&] { return engine->framesStarted() >= 3 && engine->latestFrame(); }));
    EXPECT_EQ(engine->latestFrame()->width(), 1280);
    // The description gives the size, pixel format, depth, matrix and transfer curve of the
    // 720-line format chosen by setCameraResolution(720).
    EXPECT_EQ(engine->formatDescription().logText(),
              "1280×720 · NV12 · 8 бит · матрица BT.709 · кривая BT.709");
    engine->stop();
    // Waiting for the queues after stop lets frames still in flight finish, so the count taken
    // next is stable and the sleep can show that no further frame starts.
    engine->waitForQueues();
    const std::uint32_t stopped = engine->framesStarted();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(engine->framesStarted(), stopped);
}

TEST_F(Engine, StartsAndStopsTakeEffectInTheOrderAsked) {
    captures->setDevices({fakeDevice("a", {captureFormat(320, 180, {{1, 60}})}),
                          fakeDevice("b", {captureFormat(640, 360, {{1, 60}})})});
    auto engine = make();
    QLError error;
    // Ten starts in quick succession must take effect in order: the last one asked for is "b", so
    // the frames that settle are 640 wide, not the 320 of "a".
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(engine->startCameraWithID("a", &error));
        ASSERT_TRUE(engine->startCameraWithID("b", &error)); // stops "a" first
    }
    ASSERT_TRUE(
        test::eventually([&] { return engine->latestFrame() && engine->latestFrame()->width() == 640; }));
    engine->stop();
    engine->waitForQueues();
    const std::uint32_t stopped = engine->framesStarted();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(engine->framesStarted(), stopped); // the last word was stop: nothing runs
}

TEST_F(Engine, AFileCameraDeliversFrames) {
    // The test needs the ffmpeg command to draw a 320×180 test picture, and is skipped when that
    // command cannot run.
    if (std::system("ffmpeg -version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no ffmpeg command";
    const auto folder =
        std::filesystem::temp_directory_path() / ("engine-file-camera-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto picture = folder / "picture.png";
    const std::string command =
        "ffmpeg -hide_banner -loglevel error -f lavfi -i testsrc=size=320x180 -frames:v 1 -y '" +
        picture.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto files = std::make_shared<FileCaptureSystem>(picture);
    auto engine = make([&](QLCameraEngine::Options& o) { o.captureSystem = files; });
    const auto cameras = engine->availableCamerasWithContinuity(false);
    ASSERT_EQ(cameras.size(), 1u);
    QLError error;
    ASSERT_TRUE(engine->startCameraWithID(cameras[0].uniqueID(), &error)) << error.description;
    EXPECT_TRUE(test::eventually([&] { return engine->latestFrame() != nullptr; }));
    EXPECT_EQ(engine->latestFrame()->width(), 320);
    engine->stop();
    engine.reset();
    std::filesystem::remove_all(folder);
}

// A camera that cannot start, or stops, says why: through the start's error when that is known at
// once, else through cameraFailure, which the status poll shows; and the log says it once.

class BadFileEngine : public Engine, public ::testing::WithParamInterface<test::BadCameraFile> {
protected:
    void TearDown() override {
        Engine::TearDown();
        std::filesystem::remove_all(folder);
    }
    // The folder is removed in TearDown as well, so a failed assertion still cleans up the bad
    // file.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("engine-bad-file-" + std::to_string(::getpid()));
};

TEST_P(BadFileEngine, TheStartFailsAtOnceWithTheReasonLoggedOnce) {
    std::filesystem::create_directories(folder);
    const test::BadCameraFile& bad = GetParam();
    const std::filesystem::path file = bad.make(folder);
    // The expected reason is derived from the case and the file path, because the same text must
    // appear in the start's error, in cameraFailure and in the log.
    const std::string reason = test::badCameraFileReason(bad, file);
    test::StderrCapture log;
    auto engine = make(
        [&](QLCameraEngine::Options& o) { o.captureSystem = std::make_shared<FileCaptureSystem>(file); });
    const auto cameras = engine->availableCamerasWithContinuity(false);
    ASSERT_EQ(cameras.size(), 1u);
    // A bad file lists its camera but no resolutions.
    EXPECT_TRUE(engine->resolutionsForCameraID(cameras[0].uniqueID()).empty());
    QLError error;
    EXPECT_FALSE(engine->startCameraWithID(cameras[0].uniqueID(), &error));
    EXPECT_EQ(error.description.logText(), reason);
    // The failure carries started false because the camera never delivered a frame.
    EXPECT_EQ(failure(*engine), Failure(false, reason));
    engine->waitForQueues();
    EXPECT_EQ(engine->framesStarted(), 0u);
    // The reason must be logged exactly once, even though it is reported in three places.
    EXPECT_EQ(test::ownLogLines(log.text(), file.string()), 1);
    engine->stop();
    // stop clears the recorded failure.
    EXPECT_FALSE(engine->cameraFailure());
}

INSTANTIATE_TEST_SUITE_P(Files, BadFileEngine, ::testing::ValuesIn(test::kBadCameraFiles),
                         [](const auto& info) { return test::badCameraFileName(info.param); });

TEST_F(Engine, AnUnknownCameraIsAFailureToo) {
    auto engine = make();
    test::StderrCapture log;
    QLError error;
    EXPECT_FALSE(engine->startCameraWithID("nobody", &error));
    // An unknown id is also recorded as a failure, not only returned through the error, and it is
    // logged once.
    EXPECT_EQ(engine->cameraFailure(), (QLCameraFailure{false, text::Message::engine("Камера не найдена")}));
    EXPECT_EQ(test::ownLogLines(log.text(), "Камера не найдена"), 1);
}

TEST_F(Engine, ACameraThatRefusesItsStreamReportsItOnceThroughTheFailure) {
    auto refusing = fakeDevice("refusing", {captureFormat(320, 180, {{1, 30}})});
    refusing.startError =
        tavrilo::text::Message("capture: refusing (/dev/video7) does not stream: Device or resource busy");
    captures->setDevices({refusing});
    auto engine = make();
    test::StderrCapture log;
    QLError error;
    // The device is opened at once; it refuses only when the stream starts, after the start returned.
    ASSERT_TRUE(engine->startCameraWithID("refusing", &error)) << error.description;
    // The refusal happens asynchronously when the stream begins, so the test polls for the
    // failure.
    ASSERT_TRUE(test::eventually([&] { return engine->cameraFailure().has_value(); }));
    EXPECT_EQ(engine->cameraFailure(), (QLCameraFailure{false, refusing.startError}));
    engine->waitForQueues();
    for (int poll = 0; poll < 5; ++poll)
        EXPECT_TRUE(engine->cameraFailure()); // reading it says nothing more
    EXPECT_EQ(engine->framesStarted(), 0u);
    EXPECT_EQ(test::ownLogLines(log.text(), "Device or resource busy"), 1);
}

TEST_F(Engine, ACameraThatBreaksAfterSomeFramesReportsItOnceThenANewStartClearsIt) {
    auto unplugged = fakeDevice("unplugged", {captureFormat(320, 180, {{1, 60}})});
    // After three frames the fake stream breaks with the disconnect error, so the failure is
    // recorded with started true.
    unplugged.framesBeforeBreak = 3;
    unplugged.streamError = platform::cameraDisconnected();
    captures->setDevices({unplugged, fakeDevice("good", {captureFormat(320, 180, {{1, 60}})})});
    auto engine = make();
    test::StderrCapture log;
    QLError error;
    ASSERT_TRUE(engine->startCameraWithID("unplugged", &error)) << error.description;
    ASSERT_TRUE(test::eventually([&] { return engine->cameraFailure().has_value(); }));
    EXPECT_EQ(engine->cameraFailure(), (QLCameraFailure{true, platform::cameraDisconnected()}));
    engine->waitForQueues();
    EXPECT_GE(engine->framesStarted(), 1u);
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // nothing more comes of the break
    EXPECT_EQ(test::ownLogLines(log.text(), "the camera was disconnected"), 1);

    // Starting another camera clears the old failure at once, and it stays clear while the new
    // camera delivers frames.
    ASSERT_TRUE(engine->startCameraWithID("good", &error)) << error.description;
    EXPECT_FALSE(engine->cameraFailure());
    const std::uint32_t before = engine->framesStarted();
    ASSERT_TRUE(test::eventually([&] { return engine->framesStarted() > before + 2; }));
    EXPECT_FALSE(engine->cameraFailure());
}

// One camera, "scripted", whose stream start the test decides; it delivers no frames.
class ScriptedCameras : public CaptureSystem {
public:
    using Begin = std::function<bool(double rate, text::Message& error)>;
    explicit ScriptedCameras(Begin begin) : begin_(std::move(begin)) {}
    std::vector<CaptureDeviceInfo> devices() override { return {info()}; }
    // Only the id "scripted" opens; any other id fails with a message, which lets the combined
    // capture system below try its other systems.
    CaptureSessionResult openSession(const std::string& id) override {
        if (id != "scripted") return {nullptr, text::Message("no such camera")};
        return {std::make_unique<CaptureSession>(info(), std::make_unique<Source>(begin_)), {}};
    }

private:
    static CaptureDeviceInfo info() {
        CaptureDeviceInfo device;
        device.uniqueID = device.name = "scripted";
        device.formats = {captureFormat(320, 180, {{1, 30}})};
        return device;
    }
    struct Source : CaptureSource {
        explicit Source(Begin b) : begin_(std::move(b)) {}
        bool begin(const CaptureFormat&, double rate, tavrilo::text::Message& error) override {
            return begin_(rate, error);
        }
        // next waits for the whole timeout and returns an empty result, so a session from this
        // source never produces a frame.
        Next next(std::chrono::milliseconds timeout) override {
            std::this_thread::sleep_for(timeout);
            return {};
        }
        void end() override {}
        Begin begin_;
    };
    Begin begin_;
};

TEST_F(Engine, ARefusalOfACameraReplacedSinceIsNotReported) {
    std::promise<void> open;
    // Each begin blocks on the shared future until the test sets the promise, then refuses with
    // "refused"; this lets the refusal arrive after a later start.
    auto gated =
        std::make_shared<ScriptedCameras>([gate = open.get_future().share()](double, text::Message& error) {
            gate.wait();
            error = text::Message("refused");
            return false;
        });
    captures->setDevices({fakeDevice("good", {captureFormat(320, 180, {{1, 60}})})});
    auto engine = make([&](QLCameraEngine::Options& o) {
        o.captureSystem = std::make_shared<CombinedCaptureSystem>(
            std::vector<std::shared_ptr<CaptureSystem>>{gated, captures});
    });
    QLError error;
    ASSERT_TRUE(engine->startCameraWithID("scripted", &error));
    ASSERT_TRUE(engine->startCameraWithID("good", &error));
    // The refusal arrives after "good" has replaced the scripted camera, so it belongs to a camera
    // that is no longer current and must not become a failure.
    open.set_value(); // the refusal of "scripted" comes now, after "good" was asked for
    engine->waitForQueues();
    EXPECT_FALSE(engine->cameraFailure());
    ASSERT_TRUE(test::eventually([&] { return engine->framesStarted() >= 1; }));
    // The same refusal, still current, is reported; switching to external frames clears it.
    ASSERT_TRUE(engine->startCameraWithID("scripted", &error));
    ASSERT_TRUE(test::eventually([&] { return engine->cameraFailure().has_value(); }));
    EXPECT_EQ(failure(*engine), Failure(false, "refused"));
    engine->beginExternalCamera();
    EXPECT_FALSE(engine->cameraFailure());
}

TEST_F(Engine, ARestartAtTheChosenRateThatFailsLeavesAFailure) {
    // The stream starts at the device's default rate; the restart at 30 frames per second that follows
    // is refused, and no stream is left.
    const char* refusal = "capture: scripted refused 30 frames per second: Invalid argument";
    auto engine = make([&](QLCameraEngine::Options& o) {
        // A rate of 0 is the first begin at the device's default rate and succeeds; any other rate
        // is the restart and fails with the refusal text.
        o.captureSystem = std::make_shared<ScriptedCameras>([&](double rate, text::Message& error) {
            if (rate == 0) return true;
            error = text::Message(refusal);
            return false;
        });
    });
    test::StderrCapture log;
    QLError error;
    ASSERT_TRUE(engine->startCameraWithID("scripted", &error)) << error.description;
    engine->waitForQueues();
    // started is true because the first stream did begin before the restart failed.
    EXPECT_EQ(failure(*engine), Failure(true, refusal));
    EXPECT_EQ(test::ownLogLines(log.text(), refusal), 1);
}

// ---- frame loop ----

TEST_F(Engine, AThirdFrameWhileTwoAreInFlightIsDroppedAndCountedOnce) {
    auto engine = make();
    auto& gate = test::StandInState::shared();
    // Closing the shared gate keeps the first two frames in flight, so both slots stay taken when
    // the third frame arrives.
    gate.setGate(false);
    auto buffer = frame();
    engine->captureQueue()->sync([&] {
        engine->processCameraPixels(buffer, 0);
        engine->processCameraPixels(buffer, 0);
        engine->processCameraPixels(buffer, 0);
    });
    // waitForHeld(1) waits until the gate is holding work, so the counts read next reflect the
    // three calls.
    EXPECT_TRUE(gate.waitForHeld(1));
    EXPECT_EQ(engine->droppedFrames(), 1);
    // Two frames started and the third was dropped, so frame slots are limited to two.
    EXPECT_EQ(engine->framesStarted(), 2u);
    gate.setGate(true);
    // Both slots come back: two more frames go through without a drop. Completions run in order,
    // so once the second frame has finished the first one's slot is back, and the next frame's
    // completion comes after the second one's slot is back.
    ASSERT_TRUE(test::eventually([&] { return engine->framesFinished() == 2; }));
    runFrame(*engine, buffer);
    runFrame(*engine, buffer);
    EXPECT_EQ(engine->droppedFrames(), 1);
    EXPECT_EQ(engine->framesStarted(), 4u);
}

TEST_F(Engine, OtherPixelTypesAreIgnoredWithoutASlot) {
    auto engine = make();
    // A BGRA buffer is neither dropped nor started: the loop returns before taking a slot, so
    // neither counter moves.
    auto bgra = frame(kPixelFormatBGRA);
    engine->captureQueue()->sync([&] { engine->processCameraPixels(bgra, 0); });
    EXPECT_EQ(engine->framesStarted(), 0u);
    EXPECT_EQ(engine->droppedFrames(), 0);
}

TEST_F(Engine, AnExternalFrameOfferedWhileOneIsPendingIsDropped) {
    auto engine = make();
    // Outside external mode an offered frame is ignored and never reaches the queue.
    engine->offerExternalFrame(frame()); // not in external mode: nothing
    engine->waitForQueues();
    EXPECT_EQ(engine->framesStarted(), 0u);

    engine->beginExternalCamera();
    std::promise<void> release;
    // A task that waits on the promise blocks the capture queue, so the next offered frame stays
    // pending behind it.
    engine->captureQueue()->async([future = release.get_future().share()] { future.wait(); });
    engine->offerExternalFrame(frame()); // pending behind the blocked queue
    engine->offerExternalFrame(frame()); // dropped, not counted
    release.set_value();
    engine->waitForQueues();
    // Only the pending frame ran, and the rejected second offer did not count as a drop.
    EXPECT_EQ(engine->framesStarted(), 1u);
    EXPECT_EQ(engine->droppedFrames(), 0);
    engine->offerExternalFrame(frame()); // the pending flag was cleared
    engine->waitForQueues();
    EXPECT_EQ(engine->framesStarted(), 2u);
}

// A new style with the program's own kernels: the output is the decoded input, not dithered. Codes
// per format: luma varies along x, chroma is constant so bilinear upsampling keeps it exact. The
// expected values are the range and matrix formulas in double precision.
struct DecodeCase {
    FourCharCode format;
    bool tenBit, full;
};
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << fourCharText(c.format); }
class RealKernels : public Engine, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(RealKernels, ANewStyleGivesTheDecodedInput) {
    const DecodeCase& c = GetParam();
    auto engine = make([](QLCameraEngine::Options& o) { o.kernels = {}; });
    ASSERT_TRUE(engine);
    constexpr int W = 32, H = 16;
    auto buffer = frame(c.format, W, H);
    const int scale = c.tenBit ? 4 : 1; // ten-bit codes are the eight-bit ones times 4
    const int cb = 100 * scale, cr = 150 * scale;
    // Luma codes rise by 7 per column from 16. At x = 31 the code is 233, which stays within the
    // 8-bit limited range; 10-bit codes are four times as large.
    auto lumaCode = [&](int x) { return (16 + 7 * x) * scale; };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (c.tenBit)
                reinterpret_cast<std::uint16_t*>(buffer->planeData(0) +
                                                 buffer->bytesPerRow(0) * std::size_t(y))[x] =
                    std::uint16_t(lumaCode(x) << 6);
            else
                buffer->planeData(0)[buffer->bytesPerRow(0) * std::size_t(y) + std::size_t(x)] =
                    std::uint8_t(lumaCode(x));
        }
    // Chroma is constant over the frame: every 2×2 block has Cb 100 and Cr 150 (times 4 for 10
    // bits), so upsampling cannot change it.
    for (int y = 0; y < H / 2; ++y)
        for (int x = 0; x < W / 2; ++x) {
            if (c.tenBit) {
                auto* row = reinterpret_cast<std::uint16_t*>(buffer->planeData(1) +
                                                             buffer->bytesPerRow(1) * std::size_t(y));
                row[2 * x] = std::uint16_t(cb << 6);
                row[2 * x + 1] = std::uint16_t(cr << 6);
            } else {
                buffer->planeData(1)[buffer->bytesPerRow(1) * std::size_t(y) + 2 * std::size_t(x)] =
                    std::uint8_t(cb);
                buffer->planeData(1)[buffer->bytesPerRow(1) * std::size_t(y) + 2 * std::size_t(x) + 1] =
                    std::uint8_t(cr);
            }
        }
    runFrame(*engine, buffer);
    auto output = engine->latestFrame();
    ASSERT_TRUE(output);
    std::vector<std::uint8_t> bgra(W * H * 4);
    ASSERT_TRUE(output->getBytes(bgra.data(), W * 4, gpu::Region{0, 0, 0, W, H, 1}, 0));
    const double max = c.tenBit ? 1023.0 : 255.0;
    const double half = c.tenBit ? 512.0 : 128.0;
    for (int x = 0; x < W; ++x) {
        // Example for limited 8-bit at x = 0: Y = 0, pb = -28/224 = -0.125 and pr = 22/224 ≈
        // 0.098. Then r ≈ 0.155, which gives 39, while b ≈ -0.232 and g ≈ -0.046 both clamp to 0.
        const double Y = c.full ? lumaCode(x) / max : (lumaCode(x) - 16.0 * scale) / (219.0 * scale);
        const double pb = c.full ? (cb - half) / max : (cb - half) / (224.0 * scale);
        const double pr = c.full ? (cr - half) / max : (cr - half) / (224.0 * scale);
        // The red and blue terms use the BT.709 coefficients 0.2126 and 0.0722, and green is
        // solved from the luma equation.
        const double r = Y + 2 * (1 - 0.2126) * pr, b = Y + 2 * (1 - 0.0722) * pb;
        const double g = (Y - 0.2126 * r - 0.0722 * b) / (1 - 0.2126 - 0.0722);
        const double expected[3] = {b, g, r};
        for (int ch = 0; ch < 3; ++ch) {
            const double code = std::round(std::clamp(expected[ch], 0.0, 1.0) * 255.0);
            // Only row 5 is checked; all rows are identical, and a tolerance of one code allows
            // for rounding on the GPU.
            EXPECT_NEAR(bgra[std::size_t((5 * W + x) * 4 + ch)], code, 1.0) << "x " << x << " channel " << ch;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, RealKernels,
                         ::testing::Values(DecodeCase{kPixelFormat420v, false, false},
                                           DecodeCase{kPixelFormat420f, false, true},
                                           DecodeCase{kPixelFormatX420, true, false},
                                           DecodeCase{kPixelFormatXF20, true, true}));

// The texture slider's blurred-area field is not computed yet, so the slider must not touch a flat
// area (it used to darken mid grey to black at -100); sharpness leaves a flat area alone by itself.
struct FlatCase {
    const char* key;
    int value;
};
void PrintTo(const FlatCase& c, std::ostream* os) { *os << c.key << " " << c.value; }
class FlatArea : public Engine, public ::testing::WithParamInterface<FlatCase> {};

TEST_P(FlatArea, KeepsItsBrightnessUnderDetailSliders) {
    auto engine = make([](QLCameraEngine::Options& o) { o.kernels = {}; });
    ASSERT_TRUE(engine);
    constexpr int W = 32, H = 16;
    // Edge 0 makes the whole frame a flat grey with luma 150.
    runFrame(*engine, greyFrame(W, H, 150, 150, 0));
    const std::vector<std::uint8_t> neutral = latestBytes(*engine);
    // setSetting returns false when it accepts the value, as every call in these tests expects.
    ASSERT_FALSE(engine->setSetting(GetParam().key, GetParam().value));
    runFrame(*engine, greyFrame(W, H, 150, 150, 0));
    const std::vector<std::uint8_t> changed = latestBytes(*engine);
    ASSERT_EQ(changed.size(), neutral.size());
    for (std::size_t i = 0; i < neutral.size(); ++i) {
        // Byte 3 of each pixel is alpha, which the comparison skips.
        if (i % 4 == 3) continue;
        ASSERT_NEAR(changed[i], neutral[i], 1) << "byte " << i; // dither moves a code at most
    }
}

INSTANTIATE_TEST_SUITE_P(Sliders, FlatArea,
                         ::testing::Values(FlatCase{"textureDetail", -100}, FlatCase{"textureDetail", 100},
                                           FlatCase{"sharpness", -100}, FlatCase{"sharpness", 100}));

TEST_F(Engine, SharpnessStillSteepensAnEdge) {
    auto engine = make([](QLCameraEngine::Options& o) { o.kernels = {}; });
    ASSERT_TRUE(engine);
    constexpr int W = 32, H = 16, edge = 16;
    runFrame(*engine, greyFrame(W, H, 80, 170, edge));
    const std::vector<std::uint8_t> neutral = latestBytes(*engine);
    ASSERT_FALSE(engine->setSetting("sharpness", 100));
    runFrame(*engine, greyFrame(W, H, 80, 170, edge));
    const std::vector<std::uint8_t> sharp = latestBytes(*engine);
    ASSERT_EQ(sharp.size(), neutral.size());
    // Row 8, column 15 is the last dark pixel, and +1 selects green in BGRA: (8*32 + 15)*4 + 1 =
    // 1085. The light side is the next pixel, at 1089.
    const std::size_t darkSide = std::size_t((8 * W + edge - 1) * 4 + 1); // green of the last dark pixel
    const std::size_t lightSide = darkSide + 4;
    // Sharpening must move both sides of the edge apart by more than one code, which is more than
    // dithering alone can change.
    EXPECT_LT(int(sharp[darkSide]), int(neutral[darkSide]) - 1);
    EXPECT_GT(int(sharp[lightSide]), int(neutral[lightSide]) + 1);
}

TEST_F(Engine, AChangedLookTurnsDitheringOn) {
    auto engine = make();
    auto buffer = frame();
    runFrame(*engine, buffer);
    EXPECT_EQ(test::StandInState::shared().lastParams.dither, 0);
    ASSERT_FALSE(engine->setSetting("contrast", 20));
    runFrame(*engine, buffer);
    EXPECT_EQ(test::StandInState::shared().lastParams.dither, 1);
}

TEST_F(Engine, TheHeavyLookRunsOnTheProgramsKernels) {
    auto engine = make([](QLCameraEngine::Options& o) { o.kernels = {}; });
    ASSERT_TRUE(engine);
    ASSERT_FALSE(engine->setSetting("contrast", 40));
    ASSERT_FALSE(engine->setSetting("toning.shadowsAmount", 50));
    ASSERT_FALSE(engine->setLUTFile("Teal Hour.cube"));
    // With compare on, the preview gets an overlay pass and so becomes a separate frame from the
    // output, which is what the final check shows.
    engine->setCompareEnabled(true); // the preview gets the overlay pass
    auto buffer = frame(kPixelFormat420v, 64, 36);
    runFrame(*engine, buffer);
    auto preview = engine->latestFrame();
    auto output = engine->latestOutputFrame();
    ASSERT_TRUE(preview && output);
    EXPECT_NE(preview, output);
}

TEST_F(Engine, PublishesToTheFrameServerOnlyWhileItHasClients) {
    auto engine = make();
    engine->setSyphonLinearForOBS(false);
    auto buffer = frame();
    runFrame(*engine, buffer);
    // The first frame creates a server even though no client is connected yet.
    EXPECT_EQ(servers->serversMade(), 1u);
    EXPECT_FALSE(engine->syphonHasClients());
    auto client = servers->connect("Tavrilo");
    ASSERT_TRUE(client);
    runFrame(*engine, buffer);
    // With a client connected the next frame is delivered to it, and the engine then reports that
    // it has clients.
    EXPECT_TRUE(test::eventually([&] { return client->frameCount() == 1; }));
    EXPECT_TRUE(engine->syphonHasClients());
    // Switching the linear option makes the next frame create a second server.
    engine->setSyphonLinearForOBS(true); // a new server, ten-bit
    runFrame(*engine, buffer);
    EXPECT_EQ(servers->serversMade(), 2u);
    engine->setSyphonEnabled(false);
    runFrame(*engine, buffer);
    EXPECT_FALSE(engine->syphonHasClients());
}

TEST_F(Engine, TheStatisticsWindowClosesAfterOneSecondOfTheClock) {
    auto engine = make();
    auto buffer = frame();
    // The clock is read through the fixture's atomic. The first frame at 0.5 s gives no rate yet;
    // at 1.25 s the expected rate is two frames over 1.25 seconds.
    clock = 0.5;
    runFrame(*engine, buffer);
    EXPECT_EQ(engine->framesPerSecond(), 0.0);
    clock = 1.25;
    runFrame(*engine, buffer);
    EXPECT_NEAR(engine->framesPerSecond(), 2 / 1.25, 1e-9);
    EXPECT_GE(engine->gpuMilliseconds(), 0.0);
    // No cinema effect ran, so its GPU time stays 0.
    EXPECT_EQ(engine->cinemaGpuMilliseconds(), 0.0);
}

// ---- thermal budget ----

TEST_F(Engine, CriticalOverrideSuspendsUntilResumedAndAgainOnTheNextFrame) {
    // Override 3 is the critical level. It suspends cinema work only once an effect is wanted,
    // here a denoise strength of 10.
    defaults->set("QLThermalStateOverride", 3);
    auto engine = make();
    auto buffer = frame();
    runFrame(*engine, buffer);
    EXPECT_FALSE(engine->cinemaSuspended()); // no cinema effect wanted
    engine->setDenoiseStrength(10);
    runFrame(*engine, buffer);
    EXPECT_TRUE(engine->cinemaSuspended());
    // Resuming clears the suspension only until the next frame at the critical level sets it
    // again.
    engine->resumeCinemaMode();
    EXPECT_FALSE(engine->cinemaSuspended());
    runFrame(*engine, buffer);
    EXPECT_TRUE(engine->cinemaSuspended());
    engine->setDenoiseStrength(0); // the latch stays until resumed
    runFrame(*engine, buffer);
    EXPECT_TRUE(engine->cinemaSuspended());
}

struct ThermalCase {
    std::optional<std::int64_t> override_;
    int system;
    int level;
};
void PrintTo(const ThermalCase& c, std::ostream* os) {
    *os << "override " << (c.override_ ? std::to_string(*c.override_) : "none") << " system " << c.system;
}
class ThermalLevels : public Engine, public ::testing::WithParamInterface<ThermalCase> {};

TEST_P(ThermalLevels, OverrideAndSystemStateGiveTheLevel) {
    // The cases show that override 7 gives 0 even with system 3, override -5 falls back to the
    // system's 2, overrides 0 to 3 are taken as they are, and a system value of 9 gives 0.
    if (GetParam().override_) defaults->set("QLThermalStateOverride", *GetParam().override_);
    systemThermal = GetParam().system;
    auto engine = make();
    EXPECT_EQ(engine->thermalLevel(), GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(Table, ThermalLevels,
                         ::testing::Values(ThermalCase{std::nullopt, 2, 2}, ThermalCase{7, 3, 0},
                                           ThermalCase{-5, 2, 2}, ThermalCase{0, 3, 0}, ThermalCase{1, 0, 1},
                                           ThermalCase{3, 0, 3}, ThermalCase{std::nullopt, 9, 0}));

TEST_F(Engine, SeriousLevelRunsDepthOfFieldReduced) {
    // At override level 2 depth of field runs reduced rather than suspended, with a depth rate of
    // 5 and 24 disc samples; turning it off clears the reduced flag on the next frame.
    defaults->set("QLThermalStateOverride", 2);
    auto engine = make();
    engine->setDepthOfFieldEnabled(true);
    runFrame(*engine, frame());
    EXPECT_TRUE(engine->cinemaReduced());
    EXPECT_FALSE(engine->cinemaSuspended());
    EXPECT_EQ(engine->lastCinemaBudget().depthRate, 5);
    EXPECT_EQ(engine->lastCinemaBudget().discSamples, 24);
    engine->setDepthOfFieldEnabled(false);
    runFrame(*engine, frame());
    EXPECT_FALSE(engine->cinemaReduced());
}

TEST_F(Engine, ReleasedFromAnotherThreadWhileFramesRunItJoinsCleanly) {
    captures->setDevices({fakeDevice("cam", {captureFormat(320, 180, {{1, 60}})})});
    auto engine = make();
    engine->setCameraFrameRate(60);
    QLError error;
    ASSERT_TRUE(engine->startCameraWithID("cam", &error));
    ASSERT_TRUE(test::eventually([&] { return engine->framesStarted() >= 2; }));
    // The last owner of the engine is moved into another thread and released there while camera
    // frames still run; the join must return, so destruction has to stop the capture and its
    // queues from that thread.
    std::thread([e = std::move(engine)]() mutable { e.reset(); }).join();
}

} // namespace
