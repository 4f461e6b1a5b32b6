// Style transfer in the engine: a warm, contrasty reference moves the camera's look towards it
// (measured on the camera's colours rendered with the proposed values), bad reference files give
// the message and change nothing, no frames give theirs, and the reference thumbnail marks the look.
#include "backends/gpu/camera_engine.h"
#include "core/analysis/style_transfer.h"
#include "core/style/settings.h"
#include "platform/encoding/base64.h"
#include "platform/video/capture_fake.h"
#include "qls_color.h"
#include "tests/backends/gpu/engine_test_support.h"

#include <gtest/gtest.h>

#include <png.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

using namespace tavrilo;
using namespace tavrilo::platform;
namespace fs = std::filesystem;
using qlet::analysis::Pixel;

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
// 64 / 8 by 48 / 8 gives 8 columns and 6 rows, so there are 48 patches.
constexpr int kBlock = 8; // patches of 8 × 8 pixels, so 4:2:0 chroma never mixes two of them

// The camera: a flat, slightly cool ramp of greys with a row of soft colours, one colour per patch.
qls::float3 cameraPatch(int column, int row) {
    // Patches are numbered row by row, 0 to 47.
    const int i = row * (kWidth / kBlock) + column;
    // Dividing by 47 makes v exactly 0.15 on the first patch and 0.80 on the last.
    const float v = 0.15f + 0.65f * float(i) / 47.0f; // sRGB-encoded
    // Three rows in four are greys with red 3% lower and blue 4% higher. The sRGB values are
    // decoded to linear.
    if (row % 4 != 0) return qls::srgbDecode(qls::float3(0.97f * v, v, 1.04f * v));
    // Rows 0 and 4 are coloured. The channel offsets of 2.1 and 4.2 radians are about a third of a
    // turn apart, so each channel swings ±0.08 out of step with the others.
    const float hue = float(i) * 0.7f;
    return qls::srgbDecode(qls::float3(v + 0.08f * std::cos(hue), v + 0.08f * std::cos(hue + 2.1f),
                                       v + 0.08f * std::cos(hue + 4.2f)));
}

std::shared_ptr<PixelBuffer> cameraFrame() {
    auto frame =
        test::srgbFrame(kWidth, kHeight, [](int x, int y) { return cameraPatch(x / kBlock, y / kBlock); });
    EXPECT_TRUE(frame);
    return frame;
}

// The reference: a ramp of warm greys from near black to near white with rows of warm colours, its
// middle near the camera's (the transfer has no exposure to move it); sRGB bytes.
std::vector<std::uint8_t> warmContrastyReference() {
    std::vector<std::uint8_t> rgb;
    // 64 × 64 pixels of 3 bytes each gives 12 288 bytes, row-major RGB.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // v runs from 0.05 at x = 0 to 0.95 at x = 63.
            const float v = 0.05f + 0.9f * float(x) / 63.0f;
            const bool colour = y % 4 == 0;
            // Every fourth row is a warm colour: at v = 0.5 this is 0.55, 0.40, 0.25. The other
            // rows are warm greys, 0.5, 0.465, 0.40. Red is capped at 1.
            const float r = colour ? std::min(1.0f, 1.1f * v) : v;
            const float g = colour ? 0.8f * v : 0.93f * v;
            const float b = colour ? 0.5f * v : 0.8f * v;
            for (const float c : {r, g, b})
                rgb.push_back(std::uint8_t(std::lround(c * 255.0f)));
        }
    return rgb;
}

std::vector<std::uint8_t> pngOf(int width, int height, const std::vector<std::uint8_t>& rgb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // This uses libpng's simplified API. With no buffer, the first call only reports the needed
    // size in `size`. A stride of 0 lets libpng work it out from the width and format.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr));
    std::vector<std::uint8_t> out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr));
    // The second call stores the bytes it actually wrote in `size`, and the vector is trimmed to
    // that.
    out.resize(size);
    return out;
}

// What the statistics compare: the lightness at the tone fit's percentiles, and the warmth (Oklab b)
// of the near-greys.
struct Look {
    // Each entry is the lightness at one of the tone fit's percentiles, in the same order as
    // kTonePercentiles.
    std::array<double, 5> lightness{};
    double warmth = 0;
};

Look lookOf(const std::vector<Pixel>& pixels) {
    std::vector<double> lightness;
    double b = 0;
    int greys = 0;
    for (const Pixel& p : pixels) {
        lightness.push_back(p.L);
        // Only near-greys count towards warmth: chroma below 0.08 and lightness above 0.2, so dark
        // pixels with unreliable hue are left out.
        if (p.chroma < 0.08 && p.L > 0.2) {
            b += p.b;
            ++greys;
        }
    }
    Look look;
    for (std::size_t i = 0; i < look.lightness.size(); ++i)
        look.lightness[i] = qlet::analysis::percentile(lightness, qlet::analysis::kTonePercentiles[i]);
    // When no pixel qualifies as a near-grey, warmth is 0 rather than a division by zero.
    look.warmth = greys ? b / greys : 0.0;
    return look;
}

// Root mean square of the lightness differences at the five percentiles.
double toneDistance(const Look& a, const Look& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.lightness.size(); ++i)
        sum += (a.lightness[i] - b.lightness[i]) * (a.lightness[i] - b.lightness[i]);
    // For example, a difference of 0.1 at every percentile gives sqrt(5·0.01 / 5) = 0.1.
    return std::sqrt(sum / double(a.lightness.size()));
}

struct Answer {
    // The count lets the tests require exactly one answer per request.
    int calls = 0;
    std::optional<std::map<std::string, std::int64_t>> values;
    // Each field stays empty unless the callback supplied it. Summary and error are kept as log
    // text.
    std::optional<std::string> summary, thumbnail, error;
};

class EngineTransfer : public ::testing::Test {
protected:
    void SetUp() override {
        QLError error;
        engine =
            QLCameraEngine::createWithError(test::headlessOptions(mainQueue, test::kStandInKernels), &error);
        ASSERT_TRUE(engine) << error.description;
        engine->setSyphonEnabled(false);
        fs::create_directories(folder);
    }
    void TearDown() override {
        // The engine is released before its files are removed.
        engine.reset();
        fs::remove_all(folder);
    }

    fs::path write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const fs::path file = folder / name;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return file;
    }

    void runFrame(const std::shared_ptr<PixelBuffer>& buffer) {
        // The time advances by 1/30 on every frame, so timestamps keep increasing across calls.
        engine->captureQueue()->sync([&] { engine->processCameraPixels(buffer, time += 1.0 / 30); });
        // Returning only after every started frame has finished keeps the frames from piling up
        // between pumps.
        ASSERT_TRUE(test::eventually([&] { return engine->framesFinished() == engine->framesStarted(); }));
    }

    // Asks for a transfer and, while no answer has come, feeds camera frames when `frames` is set;
    // the main queue is pumped here, as the application's would run.
    Answer transfer(const fs::path& file, bool frames) {
        // The callback holds its own share of the answer, so it writes into live memory even if it
        // fires after the loop has given up.
        auto answer = std::make_shared<Answer>();
        engine->transferStyleFromImageAtURL(file,
                                            [answer](auto values, auto summary, auto thumbnail, auto error) {
                                                ++answer->calls;
                                                answer->values = std::move(values);
                                                if (summary) answer->summary = summary->logText();
                                                answer->thumbnail = std::move(thumbnail);
                                                if (error) answer->error = error->logText();
                                            });
        const auto buffer = cameraFrame();
        const auto end = std::chrono::steady_clock::now() + test::kEventDeadline;
        // The loop ends at the first answer or at the deadline. With `frames` false it only pumps
        // the main queue.
        while (answer->calls == 0 && std::chrono::steady_clock::now() < end) {
            if (frames) runFrame(buffer);
            mainQueue->runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Nothing more arrives once the collection's queue is idle.
        engine->autoQueue().sync([] {});
        mainQueue->runPending();
        return *answer;
    }

    std::shared_ptr<ManualMainQueue> mainQueue = std::make_shared<ManualMainQueue>();
    std::shared_ptr<QLCameraEngine> engine;
    fs::path folder = fs::temp_directory_path() / ("engine_transfer_test_" + std::to_string(::getpid()));
    double time = 0;
};

TEST_F(EngineTransfer, WarmContrastyReferenceMovesTheLookTowardsIt) {
    const std::vector<std::uint8_t> reference = warmContrastyReference();
    const Answer answer = transfer(write("warm.png", pngOf(64, 64, reference)), true);
    ASSERT_EQ(answer.calls, 1);
    ASSERT_FALSE(answer.error) << *answer.error;
    ASSERT_TRUE(answer.values && answer.summary && answer.thumbnail);
    EXPECT_EQ(answer.values->size(), 35u);
    // rfind from position 0 tests that the summary starts with the given prefix.
    EXPECT_EQ(answer.summary->rfind("тон: контраст ", 0), 0u) << *answer.summary;
    // The thumbnail has to be valid base64.
    EXPECT_TRUE(base64Decode(*answer.thumbnail));

    // The camera's colours through a new look and through the proposed one, against the reference.
    qlet::style::StyleDocument proposed;
    qlet::style::SceneCorrection scene;
    std::vector<tavrilo::text::Message> warnings;
    for (const auto& [key, value] : *answer.values)
        qlet::style::applyOverride(proposed, scene, key, std::to_string(value), warnings);
    EXPECT_TRUE(warnings.empty());
    std::vector<qlet::analysis::CameraSample> camera;
    for (int row = 0; row < kHeight / kBlock; ++row)
        for (int column = 0; column < kWidth / kBlock; ++column)
            camera.push_back({cameraPatch(column, row), true});
    std::vector<Pixel> target;
    for (std::size_t i = 0; i < reference.size(); i += 3)
        target.push_back(qlet::analysis::analysePixel(
            qls::srgbDecode(qls::float3(reference[i], reference[i + 1], reference[i + 2]) * (1.0f / 255.0f)),
            true));
    // The default Style stands for the camera's look before the transfer.
    const Look before = lookOf(qlet::analysis::renderLook(camera, qlet::style::Style{}));
    const Look after = lookOf(qlet::analysis::renderLook(camera, proposed.params));
    const Look wanted = lookOf(target);
    // Both the tone distance and the warmth gap must shrink to less than half of what they were
    // before.
    EXPECT_LT(toneDistance(after, wanted), 0.5 * toneDistance(before, wanted))
        << toneDistance(before, wanted) << " → " << toneDistance(after, wanted);
    EXPECT_LT(std::abs(after.warmth - wanted.warmth), 0.5 * std::abs(before.warmth - wanted.warmth))
        << before.warmth << " → " << after.warmth << ", reference " << wanted.warmth;
    // A reference with more contrast than the camera has to raise contrast.
    EXPECT_GT(answer.values->at("contrast"), 0) << *answer.summary;
}

TEST_F(EngineTransfer, BadReferenceFilesGiveTheMessageAndChangeNothing) {
    // The look is captured before the failures so it can be shown unchanged afterwards.
    const std::string look = engine->styleJSONWithName("look", "now", std::nullopt);
    std::vector<std::uint8_t> png = pngOf(64, 64, warmContrastyReference());
    // The truncated file keeps only the first half of a valid PNG.
    std::vector<std::uint8_t> truncated(png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2));
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files = {
        {"empty.png", {}},
        {"text.jpg", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}},
        {"truncated.png", truncated},
    };
    for (const auto& [name, bytes] : files) {
        const Answer answer = transfer(write(name, bytes), true);
        EXPECT_EQ(answer.calls, 1) << name;
        // Every bad file gets the same message, regardless of its name or extension.
        EXPECT_EQ(answer.error, std::optional<std::string>("Картинка не открылась")) << name;
        EXPECT_FALSE(answer.values || answer.summary || answer.thumbnail) << name;
    }
    // missing.png is never written, so the path does not exist.
    const Answer missing = transfer(folder / "missing.png", true);
    EXPECT_EQ(missing.error, std::optional<std::string>("Картинка не открылась"));
    EXPECT_EQ(engine->styleJSONWithName("look", "now", std::nullopt), look);
    // The engine still transfers afterwards: no collection was left running.
    const Answer good = transfer(write("good.png", png), true);
    EXPECT_FALSE(good.error);
    // Even a successful transfer leaves the look's JSON as it was: the answer proposes values
    // without applying them.
    EXPECT_EQ(engine->styleJSONWithName("look", "now", std::nullopt), look);
}

TEST_F(EngineTransfer, NoCameraFramesGiveTheirMessage) {
    // No frames are fed, so the request can only end with the no-frames message or at the
    // deadline.
    const Answer answer = transfer(write("warm.png", pngOf(64, 64, warmContrastyReference())), false);
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.error, std::optional<std::string>("Нет кадров с камеры"));
    EXPECT_FALSE(answer.values);
}

TEST_F(EngineTransfer, ReferenceThumbnailMarksTheLookAndNoneTakesItBack) {
    // Any base64 text serves as the thumbnail here.
    engine->setStyleReferenceThumbnail(std::string("QUJD"));
    std::string json = engine->styleJSONWithName("look", "now", std::nullopt);
    EXPECT_NE(json.find("\"reference\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"referenceThumbnail\": \"QUJD\""), std::string::npos) << json;
    engine->setStyleReferenceThumbnail(std::nullopt);
    json = engine->styleJSONWithName("look", "now", std::nullopt);
    // Clearing the thumbnail turns the look back to manual and removes the thumbnail text from the
    // JSON.
    EXPECT_NE(json.find("\"manual\""), std::string::npos) << json;
    EXPECT_EQ(json.find("QUJD"), std::string::npos) << json;
}

} // namespace
