// Automatic correction in the engine: the frame collection beside the frame loop (how many frames,
// when it ends, what a second request or a late frame does), the proposed values, the variants and
// their previews, and an engine that ends while a collection runs.
#include "backends/gpu/camera_engine.h"
#include "core/colorscience/colorscience.h"
#include "platform/video/capture_fake.h"
#include "qls_color.h"
#include "tests/backends/gpu/engine_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <semaphore>
#include <thread>

using namespace tavrilo;
using namespace tavrilo::platform;
namespace cs = qlet::colorscience;

namespace {

using Clock = std::chrono::steady_clock;

// A full-range BT.709 frame with the sRGB curve, every pixel the linear colour `rgb`.
std::shared_ptr<PixelBuffer> uniformFrame(int width, int height, qls::float3 rgb) {
    // The EXPECT marks the test failed if the frame cannot be made, but the null pointer is still
    // returned to the caller.
    auto frame = test::srgbFrame(width, height, [rgb](int, int) { return rgb; });
    EXPECT_TRUE(frame);
    return frame;
}

cs::Vec3 vec(qls::float3 c) { return {c.x, c.y, c.z}; }

// Distance of the colour from the neutral axis in Oklab (the length of its a, b pair), so 0 means
// grey.
double chroma(const cs::Vec3& c) {
    const qls::float3 lab = qls::linearToOklab(qls::float3(float(c[0]), float(c[1]), float(c[2])));
    return std::hypot(double(lab.y), double(lab.z));
}

// A grey card of linear 0.2 under a light that the sliders (40, -25) would take back to grey.
qls::float3 castGrey() {
    // Applying the inverse of the (40, -25) white balance to grey 0.2 gives a colour that
    // whiteBalanceMatrix({40, -25}) maps back to 0.2 on every channel.
    const cs::Vec3 c = cs::inverse(cs::whiteBalanceMatrix({40.0f, -25.0f})) * cs::Vec3{0.2, 0.2, 0.2};
    return qls::float3(float(c[0]), float(c[1]), float(c[2]));
}

// Every completion meant for the main queue lands in a ManualMainQueue and waits there until a
// test calls runPending.
class EngineAuto : public ::testing::Test {
protected:
    void SetUp() override {
        QLError error;
        engine =
            QLCameraEngine::createWithError(test::headlessOptions(mainQueue, test::kStandInKernels), &error);
        ASSERT_TRUE(engine) << error.description;
        engine->setSyphonEnabled(false);
    }

    // Frames are fed one at a time: each call advances the time by a thirtieth of a second and
    // waits until every started frame has finished, so the next frame cannot overlap it.
    void runFrame(const std::shared_ptr<PixelBuffer>& buffer) {
        engine->captureQueue()->sync([&] { engine->processCameraPixels(buffer, time += 1.0 / 30); });
        ASSERT_TRUE(test::eventually([&] { return engine->framesFinished() == engine->framesStarted(); }));
    }

    // Starts a collection and waits until it runs; its frames land in `frames` and `calls` counts
    // its deliveries.
    struct Delivery {
        // Guards the other fields, which the completion writes while the test reads them.
        std::mutex lock;
        qlet::analysis::AutoFrames frames;
        int calls = 0;
        // When the completion ran, for the tests that time the collection's timer.
        Clock::time_point at;
        int count() {
            std::lock_guard guard(lock);
            return calls;
        }
    };
    // The empty sync returns only after work already queued on the auto queue has run, which is
    // how the collection is known to be running.
    void collect(const std::shared_ptr<Delivery>& delivery) {
        engine->collectFramesThen([delivery](const qlet::analysis::AutoFrames& frames) {
            std::lock_guard guard(delivery->lock);
            delivery->frames = frames;
            ++delivery->calls;
            delivery->at = Clock::now();
        });
        engine->autoQueue().sync([] {});
    }

    // What a run's completion delivered, and how often.
    struct AutoAnswer {
        int calls = 0;
        std::map<std::string, std::int64_t> values;
        std::string summary;
        std::shared_ptr<const QLAutoVariants> variants;
    };
    // The completion writes into answer by reference, so answer must outlive the engine's call of
    // it.
    void runAuto(AutoAnswer& answer) {
        engine->runAutoWithCompletion([&answer](std::map<std::string, std::int64_t> v,
                                                tavrilo::text::Message s,
                                                std::shared_ptr<const QLAutoVariants> x) {
            ++answer.calls;
            answer.values = std::move(v);
            answer.summary = s.logText();
            answer.variants = std::move(x);
        });
    }

    // Completions posted to the main queue stay here until runPending.
    std::shared_ptr<ManualMainQueue> mainQueue = std::make_shared<ManualMainQueue>();
    std::shared_ptr<QLCameraEngine> engine;
    // Presentation time of the last frame fed, advanced by runFrame.
    double time = 0;
};

TEST_F(EngineAuto, TwentyFramesEndTheCollectionAndLaterFramesAreNotTaken) {
    auto delivery = std::make_shared<Delivery>();
    collect(delivery);
    // The collection's queue is held while the frames come, so its timer cannot end it first.
    std::binary_semaphore gate{0};
    // The blocking task stays on the auto queue until release, so the timer cannot fire before the
    // frames are in.
    engine->autoQueue().async([&] { gate.acquire(); });
    const auto frame = uniformFrame(64, 36, qls::float3(0.2f, 0.2f, 0.2f));
    for (int i = 0; i < 25; ++i)
        runFrame(frame);
    gate.release();
    // Waits for the one delivery; the sync after it lets any further one run before the count is
    // read.
    ASSERT_TRUE(test::eventually([&] { return delivery->count() == 1; }));
    engine->autoQueue().sync([] {});
    std::lock_guard guard(delivery->lock);
    // Of the 25 frames only 20 are kept; the last 5 arrive after the collection is full.
    ASSERT_EQ(delivery->frames.size(), 20u);
    for (const auto& f : delivery->frames)
        EXPECT_EQ(f.size(), 64u * 36u); // narrower than 512: every pixel
}

// With only two frames the collection ends by its timer, at least 3 seconds after it started; the
// second request made while the first runs never gets a delivery.
TEST_F(EngineAuto, TwoFramesEndAtTheTimerAndASecondRequestIsDropped) {
    auto first = std::make_shared<Delivery>();
    auto second = std::make_shared<Delivery>();
    const Clock::time_point start = Clock::now();
    collect(first);
    collect(second);
    const auto frame = uniformFrame(64, 36, qls::float3(0.2f, 0.2f, 0.2f));
    runFrame(frame);
    runFrame(frame);
    ASSERT_TRUE(test::eventually([&] { return first->count() == 1; }));
    engine->autoQueue().sync([] {});
    EXPECT_EQ(first->frames.size(), 2u);
    EXPECT_GE(first->at - start, std::chrono::seconds(3));
    EXPECT_EQ(second->count(), 0);
}

// The first collection ends after 20 frames, long before its timer; the second starts half a
// second later, so the first's timer falls due while the second runs.
TEST_F(EngineAuto, AnEarlierCollectionsTimerNeverEndsALaterOne) {
    auto first = std::make_shared<Delivery>();
    collect(first);
    const auto frame = uniformFrame(64, 36, qls::float3(0.2f, 0.2f, 0.2f));
    std::binary_semaphore gate{0};
    engine->autoQueue().async([&] { gate.acquire(); });
    for (int i = 0; i < 20; ++i)
        runFrame(frame);
    gate.release();
    ASSERT_TRUE(test::eventually([&] { return first->count() == 1; }));
    // Well after the first started, so its timer falls due inside the second.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    auto second = std::make_shared<Delivery>();
    const Clock::time_point start = Clock::now();
    collect(second);
    runFrame(frame);
    // A frame whose sampling starts after its collection ended changes nothing.
    engine->autoQueue().sync([&] { engine->collectAutoFrame(frame, {}, {}, nullptr); });
    ASSERT_TRUE(test::eventually([&] { return second->count() == 1; }));
    // Had the first's timer ended the second, it would have ended under 3 seconds after the second
    // started.
    EXPECT_GE(second->at - start, std::chrono::seconds(3));
    std::lock_guard guard(second->lock);
    EXPECT_EQ(second->frames.size(), 2u); // one from the frame loop, one handed in directly
    // A frame handed in after the second ended adds no delivery.
    engine->autoQueue().sync([&] { engine->collectAutoFrame(frame, {}, {}, nullptr); });
    EXPECT_EQ(second->calls, 1);
}

// The completion is first held on the main queue and runs only through runPending, exactly once.
TEST_F(EngineAuto, RunAutoOnATintedGreyCardProposesAWhiteBalanceTowardGreyOnceOnTheMainQueue) {
    AutoAnswer answer;
    runAuto(answer);
    auto& [calls, values, summary, variants] = answer;
    engine->autoQueue().sync([] {});
    const qls::float3 cast = castGrey();
    const auto frame = uniformFrame(640, 360, cast);
    for (int i = 0; i < 20; ++i)
        runFrame(frame);
    // Exactly one completion is waiting for the main queue.
    ASSERT_TRUE(test::eventually([&] { return mainQueue->pendingCount() == 1; }));
    EXPECT_EQ(calls, 0); // nothing off the main queue
    mainQueue->runPending();
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(values.count("temperature") && values.count("tint")) << summary;
    // Four fifths of (40, -25), give or take what the 8-bit codes move the card's colour.
    EXPECT_NEAR(double(values["temperature"]), 32.0, 3.0);
    EXPECT_NEAR(double(values["tint"]), -20.0, 3.0);
    const cs::Vec3 corrected =
        cs::whiteBalanceMatrix({float(values["temperature"]), float(values["tint"])}) * vec(cast);
    // The proposed balance must remove at least 65% of the cast's chroma.
    EXPECT_LT(chroma(corrected), 0.35 * chroma(vec(cast)));
    // The summary must begin with the white-balance wording; rfind at position 0 checks only a
    // prefix.
    EXPECT_EQ(summary.rfind("Авто: баланс белого +", 0), 0u) << summary;

    ASSERT_TRUE(variants);
    EXPECT_EQ(variants->key, "temperature");
    // The variants are the proposed temperature and ten either side.
    EXPECT_EQ(variants->values, (std::vector<std::int64_t>{values["temperature"] - 10, values["temperature"],
                                                           values["temperature"] + 10}));
    std::vector<std::string> titles;
    for (const tavrilo::text::Message& title : variants->titles)
        titles.push_back(title.logText());
    EXPECT_EQ(titles, (std::vector<std::string>{"Холоднее", "Авто", "Теплее"}));
    ASSERT_EQ(variants->images.size(), 3u);
    for (const auto& image : variants->images) {
        EXPECT_EQ(image.width, 320); // 640 wide: step 2
        EXPECT_EQ(image.height, 180);
        EXPECT_EQ(image.bytes.size(), 320u * 180u * 3u);
    }
    // The middle preview is near grey; the warmer one redder than the colder one.
    const auto pixel = [&](int variant) {
        const auto& bytes = variants->images[std::size_t(variant)].bytes;
        // Centre pixel of the 320 × 180 preview: row 90, column 160, three bytes per pixel.
        const std::size_t centre = (90u * 320u + 160u) * 3u;
        return std::array<int, 3>{bytes[centre], bytes[centre + 1], bytes[centre + 2]};
    };
    const auto middle = pixel(1);
    // Red and blue of the middle preview differ by at most 6 codes.
    EXPECT_LE(std::abs(middle[0] - middle[2]), 6);
    EXPECT_GT(pixel(2)[0] - pixel(2)[2], pixel(0)[0] - pixel(0)[2]);
    // A second runPending finds nothing new, so the completion was queued once.
    mainQueue->runPending();
    EXPECT_EQ(calls, 1);
}

// No frames are fed, so the collection ends with no samples; the loop keeps draining the main
// queue until the completion has run.
TEST_F(EngineAuto, WithoutFramesTheSummarySaysSoAndThereAreNoVariants) {
    AutoAnswer answer;
    // Placeholder values, so an empty map afterwards proves the completion replaced them.
    answer.values = {{"x", 1}}; // so the test sees them replaced
    answer.variants = std::make_shared<QLAutoVariants>();
    runAuto(answer);
    auto& [calls, values, summary, variants] = answer;
    ASSERT_TRUE(test::eventually([&] {
        mainQueue->runPending();
        return calls == 1;
    }));
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(summary, "Авто: нет кадров с камеры");
    EXPECT_FALSE(variants);
}

// Variants of a made-up result, after a collection that sampled one 64 × 36 frame (grid 64 × 36).
class EngineVariants : public EngineAuto {
protected:
    // The single frame is handed in directly and finishCollection ends the collection at once, so
    // the delivery comes without waiting for a timer.
    void SetUp() override {
        EngineAuto::SetUp();
        auto delivery = std::make_shared<Delivery>();
        collect(delivery);
        const auto frame = uniformFrame(64, 36, qls::float3(0.2f, 0.2f, 0.2f));
        engine->autoQueue().sync([&] {
            engine->collectAutoFrame(frame, cameraParams(), engine->uniforms(), nullptr);
            engine->finishCollection();
        });
        ASSERT_EQ(delivery->count(), 1);
        // full holds the samples of the one 64 × 36 frame.
        full = delivery->frames.front();
        ASSERT_EQ(full.size(), 64u * 36u);
    }

    // Decoding parameters that match uniformFrame: full-range 8-bit, BT.709 weights, sRGB curve.
    static qls::CameraFrameParams cameraParams() {
        qls::CameraFrameParams params{};
        params.ycbcrRange = cs::ycbcrRangeParameters(8, cs::YCbCrRange::Full);
        params.kr = qls::kBt709Kr;
        params.kb = qls::kBt709Kb;
        params.transfer = qls::kTransferSrgb;
        return params;
    }

    // variantsFor runs on the auto queue; the empty-handed sync waits for its result.
    std::shared_ptr<const QLAutoVariants> variants(const qlet::analysis::AutoResult& result,
                                                   const std::map<std::string, std::int64_t>& values,
                                                   const qlet::analysis::AutoFrames& frames) {
        std::shared_ptr<const QLAutoVariants> made;
        engine->autoQueue().sync([&] { made = engine->variantsFor(result, values, frames); });
        return made;
    }

    qlet::analysis::AutoFrame full;
};

struct VariantCase {
    const char* name;
    // 0 picks temperature and 1 tint, as the cases show.
    std::int32_t axis;
    std::map<std::string, std::int64_t> values;
    // Scene temperature set before the variants are made.
    std::int64_t sceneTemperature;
    const char* key;
    std::vector<std::int64_t> expected;
};
void PrintTo(const VariantCase& c, std::ostream* os) { *os << c.name; }

class EngineVariantSteps : public EngineVariants, public ::testing::WithParamInterface<VariantCase> {};

TEST_P(EngineVariantSteps, StepAroundTheProposalWithinTheSliderRange) {
    const VariantCase& c = GetParam();
    ASSERT_FALSE(engine->setSetting("temperature", c.sceneTemperature));
    qlet::analysis::AutoResult result;
    result.variantAxis = c.axis;
    // The same full frame stands for all three collected frames.
    const auto made = variants(result, c.values, {full, full, full});
    ASSERT_TRUE(made);
    EXPECT_EQ(made->key, c.key);
    EXPECT_EQ(made->values, c.expected);
    // The variants are previews only: the live scene is as it was.
    EXPECT_EQ(engine->valueForSetting("temperature"), c.sceneTemperature);
}

// Traced: tint 96 gives 96 - 8 = 88 and 96 + 8 = 104 clamped to 100; temperature -95 gives -105
// clamped to -100 and -95 + 10 = -85; with no proposed temperature the scene's 30 is used, giving
// 20, 30 and 40.
INSTANTIATE_TEST_SUITE_P(
    Results, EngineVariantSteps,
    ::testing::Values(
        VariantCase{"tint_near_the_top", 1, {{"tint", 96}, {"temperature", 5}}, 0, "tint", {88, 96, 100}},
        VariantCase{
            "temperature_near_the_bottom", 0, {{"temperature", -95}}, 0, "temperature", {-100, -95, -85}},
        // No proposed temperature: around the scene's own.
        VariantCase{"scene_temperature", 0, {{"exposure", 20}}, 30, "temperature", {20, 30, 40}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every preview takes the grid of the last sampled frame, 64 × 36 here, even when the frames
// passed in are empty.
TEST_F(EngineVariants, PreviewsShowTheMiddleFrameAtTheLastGridAndBlackWhereSamplesRunOut) {
    qlet::analysis::AutoResult result;
    // Frames without samples: black.
    auto made = variants(result, {}, {{}, {}, {}});
    ASSERT_TRUE(made);
    ASSERT_EQ(made->images.size(), 3u);
    for (const auto& image : made->images) {
        EXPECT_EQ(image.width, 64);
        EXPECT_EQ(image.height, 36);
        EXPECT_EQ(image.bytes, std::vector<std::uint8_t>(64u * 36u * 3u, 0));
    }
    // A middle frame of half the grid: the top half drawn, the bottom half black.
    const qlet::analysis::AutoFrame half(full.begin(), full.begin() + 64 * 18);
    // Only the middle frame has samples, and only the first 18 rows of them.
    made = variants(result, {}, {{}, half, {}});
    const auto& bytes = made->images[1].bytes;
    // The last pixel of row 17 is drawn, so its red byte is well above black; the first pixel of
    // row 18 is black.
    EXPECT_GT(bytes[(17 * 64 + 63) * 3], 60);
    EXPECT_EQ(bytes[(18 * 64) * 3], 0);
    EXPECT_TRUE(std::all_of(bytes.begin() + 18 * 64 * 3, bytes.end(), [](std::uint8_t b) { return b == 0; }));
}

// A fake camera offering one 420v format at a fixed 30 fps.
FakeCaptureDevice fakeCamera(const std::string& id, int width, int height) {
    FakeCaptureDevice device;
    device.info.uniqueID = id;
    device.info.name = id;
    CaptureFormat format;
    format.width = width;
    format.height = height;
    format.mediaSubtype = format.pixelFormat = kPixelFormat420v;
    format.frameRateRanges = {{30, 30}};
    device.info.formats = {format};
    return device;
}

// The collection takes frames from the 640 × 360 camera, sampled at every second pixel, and from
// the 400 × 224 one, sampled at every pixel, and still ends only once with at most 20 frames.
TEST(EngineAutoCamera, ACameraSwitchedDuringACollectionFeedsItFromBothAndItEndsOnce) {
    auto mainQueue = std::make_shared<ManualMainQueue>();
    QLCameraEngine::Options options = test::headlessOptions(mainQueue, test::kStandInKernels);
    options.captureSystem = std::make_shared<FakeCaptureSystem>(
        std::vector<FakeCaptureDevice>{fakeCamera("wide", 640, 360), fakeCamera("narrow", 400, 224)});
    QLError error;
    std::shared_ptr<QLCameraEngine> engine = QLCameraEngine::createWithError(options, &error);
    ASSERT_TRUE(engine) << error.description;
    engine->setSyphonEnabled(false);
    ASSERT_TRUE(engine->startCameraWithID("wide", &error)) << error.description;
    ASSERT_TRUE(test::eventually([&] { return engine->framesStarted() > 0; }));

    std::mutex lock;
    std::vector<std::size_t> sizes;
    int calls = 0;
    engine->collectFramesThen([&](const qlet::analysis::AutoFrames& frames) {
        std::lock_guard guard(lock);
        ++calls;
        for (const auto& frame : frames)
            sizes.push_back(frame.size());
    });
    // Waits for a few more frames after the collection starts, so the wide camera has fed it
    // before the switch.
    const std::uint32_t before = engine->framesStarted();
    ASSERT_TRUE(test::eventually([&] { return engine->framesStarted() > before + 2; }));
    ASSERT_TRUE(engine->startCameraWithID("narrow", &error)) << error.description;
    ASSERT_TRUE(test::eventually([&] {
        std::lock_guard guard(lock);
        return calls > 0;
    }));
    engine->autoQueue().sync([] {});
    std::lock_guard guard(lock);
    EXPECT_EQ(calls, 1);
    ASSERT_FALSE(sizes.empty());
    EXPECT_LE(sizes.size(), 20u);
    for (const std::size_t size : sizes)
        EXPECT_TRUE(size == 320u * 180u || size == 400u * 224u) << size; // step 2, or every pixel
}

// Ending the engine while frames are still queued for a collection must drop the collection's
// completion without running it.
TEST(EngineAutoLifetime, AnEngineEndingWhileACollectionRunsNeverCallsItsCompletion) {
    auto mainQueue = std::make_shared<ManualMainQueue>();
    // The completion holds the only other copy of the token, so watch expires only once the engine
    // has let go of the completion.
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = token;
    std::atomic<int> calls{0};
    {
        QLError error;
        std::shared_ptr<QLCameraEngine> engine =
            QLCameraEngine::createWithError(test::headlessOptions(mainQueue, test::kStandInKernels), &error);
        ASSERT_TRUE(engine) << error.description;
        engine->setSyphonEnabled(false);
        engine->runAutoWithCompletion([&, token](std::map<std::string, std::int64_t>, tavrilo::text::Message,
                                                 std::shared_ptr<const QLAutoVariants>) { ++calls; });
        // Drops the test's own copy, leaving the completion's copy as the last one.
        token.reset();
        const auto frame = uniformFrame(64, 36, qls::float3(0.2f, 0.2f, 0.2f));
        engine->autoQueue().sync([] {});
        // Frames in flight towards the collection when the engine goes.
        for (int i = 0; i < 3; ++i)
            engine->captureQueue()->async(
                [engine = engine.get(), frame, i] { engine->processCameraPixels(frame, 1.0 + i / 30.0); });
    }
    // The pending timer went with the engine's queue, and with it the completion.
    EXPECT_TRUE(watch.expired());
    // runPending returns how many items it ran; none were posted.
    EXPECT_EQ(mainQueue->runPending(), 0u);
    EXPECT_EQ(calls.load(), 0);
}

} // namespace
