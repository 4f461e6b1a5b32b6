// The engine on the Vulkan device (Mesa's software device here, so it runs on any machine) against
// the engine on the processor, and how it falls back to the processor when the graphics card cannot
// run the frames.
#include "backends/gpu/camera_engine.h"
#include "platform/gpu/device.h"
#include "platform/gpu/vulkan_device.h"
#include "platform/video/capture_fake.h"
#include "tests/backends/gpu/engine_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

using namespace tavrilo;

namespace {

constexpr int kWidth = 66, kHeight = 38;

// The environment of one test, put back when it ends.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedVariable() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

std::shared_ptr<gpu::vulkan::Device> softwareDevice() {
    gpu::vulkan::DeviceOptions options;
    options.allowCpuDevice = true;
    options.validation = true;
    std::string error;
    auto device = gpu::vulkan::Device::create(options, error);
    EXPECT_TRUE(device) << error;
    return device;
}

using Look = std::function<void(QLCameraEngine&)>;

struct Result {
    std::shared_ptr<QLCameraEngine> engine;
    std::vector<std::uint8_t> output; // the last frame's finished picture, BGRA
};

// Eight frames of a picture with every hue and the awkward corners (black, white, saturated) through
// the engine made with `device`, under `look`.
Result runFrames(std::function<std::shared_ptr<gpu::Device>()> device, const Look& look) {
    QLCameraEngine::Options options = test::headlessOptions();
    options.makeDevice = std::move(device);
    QLError error;
    Result run;
    run.engine = QLCameraEngine::createWithError(options, &error);
    EXPECT_TRUE(run.engine) << error.description;
    if (!run.engine) return run;
    look(*run.engine);
    auto frame = test::srgbFrame(kWidth, kHeight, [](int x, int y) {
        const float h = float(x) / float(kWidth - 1) * 6.0f, v = float(y) / float(kHeight - 1);
        const qls::float3 hue(std::clamp(std::fabs(h - 3.0f) - 1.0f, 0.0f, 1.0f),
                              std::clamp(2.0f - std::fabs(h - 2.0f), 0.0f, 1.0f),
                              std::clamp(2.0f - std::fabs(h - 4.0f), 0.0f, 1.0f));
        return hue * (v * v * 1.2f) + qls::float3(0.02f);
    });
    double time = 0;
    for (int i = 0; i < 8; ++i) {
        run.engine->captureQueue()->sync([&] { run.engine->processCameraPixels(frame, time += 1.0 / 30); });
        EXPECT_TRUE(
            test::eventually([&] { return run.engine->framesFinished() == run.engine->framesStarted(); }));
    }
    auto output = run.engine->latestOutputFrame();
    run.output.resize(std::size_t(kWidth) * kHeight * 4);
    if (!output || !output->getBytes(run.output.data(), std::size_t(kWidth) * 4,
                                     gpu::Region{0, 0, 0, kWidth, kHeight, 1}, 0))
        run.output.clear();
    return run;
}

struct LookCase {
    const char* name;
    Look apply;
};

const LookCase kLooks[] = {
    {"new style", [](QLCameraEngine&) {}},
    {"typical",
     [](QLCameraEngine& e) {
         e.setSetting("exposure", 20);
         e.setSetting("temperature", -30);
         e.setSetting("contrast", 40);
         e.setSetting("saturation", 30);
         e.setLUTFile("Teal Hour.cube");
     }},
    {"heavy",
     [](QLCameraEngine& e) {
         e.setSetting("exposure", 35);
         e.setSetting("contrast", 60);
         e.setSetting("saturation", 60);
         e.setSetting("toning.shadowsAmount", 50);
         e.setSetting("bloom.amount", 80);
         e.setSetting("halation.amount", 60);
         e.setSetting("highlightRecovery", 70);
         e.setSetting("textureDetail", 50);
         e.setLUTFile("Teal Hour.cube");
     }},
    {"heavy with noise reduction and the skin check",
     [](QLCameraEngine& e) {
         e.setSetting("exposure", 35);
         e.setSetting("contrast", 60);
         e.setSetting("bloom.amount", 80);
         e.setSetting("highlightRecovery", 70);
         e.setLUTFile("Teal Hour.cube");
         e.setDenoiseStrength(QLCameraEngine::maxDenoiseStrength());
         e.setSkinCheckEnabled(true);
     }},
};

TEST(EngineDevices, TheFrameLoopGivesTheSamePictureOnTheGraphicsCardAsOnTheProcessor) {
    std::shared_ptr<gpu::vulkan::Device> vulkan = softwareDevice();
    ASSERT_TRUE(vulkan);
    for (const LookCase& look : kLooks) {
        SCOPED_TRACE(look.name);
        Result cpu = runFrames([] { return gpu::cpu::Device::create(); }, look.apply);
        Result gpu = runFrames([vulkan] { return vulkan; }, look.apply);
        ASSERT_TRUE(cpu.engine && gpu.engine);
        EXPECT_FALSE(cpu.engine->framesOnGpu());
        EXPECT_TRUE(gpu.engine->framesOnGpu());
        ASSERT_EQ(cpu.output.size(), gpu.output.size());
        ASSERT_FALSE(cpu.output.empty());
        int worst = 0;
        std::size_t differing = 0;
        for (std::size_t i = 0; i < cpu.output.size(); ++i) {
            const int d = std::abs(int(cpu.output[i]) - int(gpu.output[i]));
            worst = std::max(worst, d);
            differing += d > 0;
        }
        EXPECT_LE(worst, 1);
        EXPECT_LE(double(differing), 0.001 * double(cpu.output.size()) + 0.5);
    }
    EXPECT_EQ(vulkan->validationErrors(), 0) << vulkan->firstValidationError();
}

// The 24 fps loop with the motion blur on a textured block moving 16 px a frame, under the typical
// look: the last frame's finished picture, after the blur has had a flow to follow.
std::vector<std::uint8_t> blurredFrames(const std::shared_ptr<gpu::Device>& device) {
    constexpr int W = 192, H = 96;
    QLCameraEngine::Options options = test::headlessOptions();
    options.makeDevice = [device] { return device; };
    QLError error;
    auto engine = QLCameraEngine::createWithError(options, &error);
    EXPECT_TRUE(engine) << error.description;
    if (!engine) return {};
    kLooks[1].apply(*engine);
    engine->setCameraSupports24(true);
    engine->setCinema24Enabled(true);
    const auto play = [&](int left) {
        auto frame = test::srgbFrame(W, H, [left](int x, int y) {
            const int bx = x - left, by = y - 32;
            const bool inside = bx >= 0 && bx < 48 && by >= 0 && by < 32;
            const float v = !inside ? 0.05f : ((bx / 4 + by / 4) % 2 == 0 ? 0.9f : 0.5f);
            return qls::float3(v, v * 0.8f, v * 0.6f);
        });
        const auto before = engine->latestOutputFrame();
        engine->captureQueue()->sync([&] { engine->processCameraPixels(frame, double(left) / 16.0 / 24.0); });
        EXPECT_TRUE(test::eventually([&] { return engine->latestOutputFrame() != before; }));
        if (auto motion = engine->motionBlur()) motion->waitForIdle();
    };
    play(0);
    EXPECT_TRUE(engine->motionBlur() && test::eventually([&] { return engine->motionBlur()->ready(); }));
    for (int left = 16; left <= 96; left += 16)
        play(left);
    EXPECT_EQ(engine->motionStatus(), "24 кадра · затвор 180° · размытие сила 54");
    std::vector<std::uint8_t> bgra(std::size_t(W * H * 4));
    auto output = engine->latestOutputFrame();
    if (!output || !output->getBytes(bgra.data(), std::size_t(W) * 4, gpu::Region{0, 0, 0, W, H, 1}, 0))
        bgra.clear();
    return bgra;
}

TEST(EngineDevices, TheMotionBlurAt24FpsGivesTheSamePictureOnTheGraphicsCardAsOnTheProcessor) {
    std::shared_ptr<gpu::vulkan::Device> vulkan = softwareDevice();
    ASSERT_TRUE(vulkan);
    const std::vector<std::uint8_t> cpu = blurredFrames(gpu::cpu::Device::create());
    const std::vector<std::uint8_t> gpu = blurredFrames(vulkan);
    ASSERT_EQ(cpu.size(), gpu.size());
    ASSERT_FALSE(cpu.empty());
    // Blurred: 8 px of path at 180 degrees, so ramps 4 px into the background each side of the block
    // (columns 96..143 on rows 32..63).
    int streak = 0;
    for (int y = 36; y < 60; ++y)
        for (int x : {93, 94, 95, 144, 145, 146})
            streak += cpu[std::size_t((y * 192 + x) * 4 + 1)] > cpu[std::size_t((y * 192 + 8) * 4 + 1)] + 8;
    EXPECT_GT(streak, 24 * 5);
    int worst = 0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < cpu.size(); ++i) {
        const int d = std::abs(int(cpu[i]) - int(gpu[i]));
        worst = std::max(worst, d);
        differing += d > 0;
    }
    // At 24 fps the graded frame and the blurred one are stored as half floats, which lavapipe rounds
    // towards zero where the processor rounds to the nearest: half a step of a half at most (an eighth
    // of a code), enough to move a dithered code sitting on its rounding edge. So one code, on a few
    // per cent of the channels rather than the usual 0.1%.
    EXPECT_LE(worst, 1);
    EXPECT_LE(double(differing), 0.03 * double(cpu.size())) << differing;
    EXPECT_EQ(vulkan->validationErrors(), 0) << vulkan->firstValidationError();
}

TEST(EngineDevices, AKernelMissingFromTheTextIsTheEnginesCreationError) {
    std::shared_ptr<gpu::vulkan::Device> vulkan = softwareDevice();
    ASSERT_TRUE(vulkan);
    QLCameraEngine::Options options = test::headlessOptions();
    options.makeDevice = [vulkan] { return vulkan; };
    options.kernelText = "#version 450\n#ifdef QLS_KERNEL_processCameraFrame\n#endif\nvoid main() {}\n";
    QLError error;
    EXPECT_FALSE(QLCameraEngine::createWithError(options, &error));
    EXPECT_EQ(error.description, "kernel not found: linearForSrgbClient");
}

// The choice the user makes ("vulkan" here, as a settings key or the variable would) and what the
// engine runs on when the card cannot do it: the processor, with the reason for the status line.
struct FallbackCase {
    const char* name;
    const char* driverFiles; // null: the software device
    std::function<std::string()> kernelText;
    const char* reasonStart;
};

std::string textWithBrokenGrade() {
    std::string text(QLCameraEngine::programKernelText());
    // The grade writes nothing: every pipeline is made, and the start-up check sees black.
    const std::string grade =
        "#ifdef QLS_KERNEL_processCameraFrame\n#define QLS_KERNEL_SELECTED\nvoid main() { gradeFrame(); }";
    const auto at = text.find(grade);
    if (at == std::string::npos) return {};
    text.replace(at, grade.size(),
                 "#ifdef QLS_KERNEL_processCameraFrame\n#define QLS_KERNEL_SELECTED\nvoid main() {}");
    return text;
}

TEST(EngineDevices, ACardThatCannotRunTheFramesLeavesThemToTheProcessorAndSaysWhy) {
    const FallbackCase cases[] = {
        {"no driver", "/nonexistent/icd.json", [] { return std::string(); }, ""},
        {"a text that does not compile", nullptr, [] { return std::string("#version 450\nnot glsl\n"); },
         "shader compilation failed: "},
        {"a failing start-up check", nullptr, textWithBrokenGrade, "the test frame differs"},
    };
    for (const FallbackCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedVariable choice("TAVRILO_DEVICE", "vulkan");
        ScopedVariable driver("VK_DRIVER_FILES",
                              c.driverFiles ? c.driverFiles : "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json");
        const std::string text = c.kernelText();
        QLCameraEngine::Options options = test::headlessOptions();
        options.makeDevice = nullptr;
        options.kernelText = text;
        QLError error;
        auto engine = QLCameraEngine::createWithError(options, &error);
        ASSERT_TRUE(engine) << error.description;
        EXPECT_FALSE(engine->framesOnGpu());
        EXPECT_FALSE(engine->deviceFallback().empty());
        EXPECT_EQ(engine->deviceFallback().rfind(c.reasonStart, 0), 0u) << engine->deviceFallback();
        // The frames still come, from the processor.
        auto frame = test::srgbFrame(8, 8, [](int, int) { return qls::float3(0.5f); });
        engine->captureQueue()->sync([&] { engine->processCameraPixels(frame, 1.0); });
        EXPECT_TRUE(test::eventually([&] { return engine->framesFinished() == 1; }));
        EXPECT_TRUE(engine->latestOutputFrame());
    }
}

TEST(EngineDevices, TheAutomaticChoiceNeverTakesASoftwareDevice) {
    ScopedVariable choice("TAVRILO_DEVICE", "auto");
    ScopedVariable driver("VK_DRIVER_FILES", "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json");
    QLCameraEngine::Options options = test::headlessOptions();
    options.makeDevice = nullptr;
    QLError error;
    auto engine = QLCameraEngine::createWithError(options, &error);
    ASSERT_TRUE(engine) << error.description;
    EXPECT_FALSE(engine->framesOnGpu());
    EXPECT_TRUE(engine->deviceFallback().empty()) << "nothing to say on a machine without a graphics card";
}

} // namespace
