// The engine on the Vulkan device (Mesa's software device here, so it runs on any machine) against
// the engine on the processor, and how it falls back to the processor when the graphics card cannot
// run the frames.
#include "backends/gpu/camera_engine.h"
#include "platform/gpu/device.h"
#include "platform/gpu/vulkan_device.h"
#include "platform/video/capture_fake.h"
#include "tests/backends/gpu/engine_test_support.h"
#include "tests/engine/perception/perception_fakes.h"
#include "tests/support/frame_params.h"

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

// The person mask goes to a graphics card as a picture handed over, without waiting for the card:
// what the host reads of it (the automatic correction's copy) before any frame has bound it is what
// the processor's mask holds.
TEST(EngineDevices, ThePersonMaskIsTheSameOnTheGraphicsCardAsOnTheProcessor) {
    std::shared_ptr<gpu::vulkan::Device> vulkan = softwareDevice();
    ASSERT_TRUE(vulkan);
    // Person in the right half of the frame; the second mask keeps the left half out.
    const std::vector<qls::float2> left{{0, 0}, {64, 0}, {64, 64}, {0, 64}};
    const qlet::skin::Outline keepOut[] = {left};
    auto masks = [&](std::shared_ptr<gpu::Device> device) {
        QLPerception::Options options;
        auto control = std::make_shared<test::BrightPersonModel::Control>();
        options.loadPersonModel = [control](std::string&) {
            return std::make_unique<test::BrightPersonModel>(control);
        };
        auto p = std::make_shared<QLPerception>(std::move(device), options);
        p->waitForIdle();
        auto buffer = test::personFrame(128, 64, 64, 0, 128, 64);
        p->startSkinForFrame(buffer, 1.0);
        qls::PipelineUniforms uniforms{};
        uniforms.exposureGain = 1;
        uniforms.whiteBalance =
            qls::float3x3(qls::float3(1, 0, 0), qls::float3(0, 1, 0), qls::float3(0, 0, 1));
        p->offerFrame(buffer, test::fullRange709(), uniforms, nullptr, nullptr);
        p->waitForIdle();
        std::vector<std::vector<std::uint8_t>> bytes;
        for (int i = 0; i < 3; ++i) {
            p->composeMasksAtTime(1.0 + i / 30.0, nullptr, 0.012f,
                                  i == 1 ? std::span<const qlet::skin::Outline>(keepOut)
                                         : std::span<const qlet::skin::Outline>());
            auto mask = p->personMask();
            EXPECT_TRUE(mask);
            if (!mask) return bytes;
            std::vector<std::uint8_t> texels(std::size_t(mask->width() * mask->height() * 4));
            EXPECT_TRUE(mask->getBytes(texels.data(), std::size_t(mask->width() * 4),
                                       gpu::Region{0, 0, 0, mask->width(), mask->height(), 1}, 0));
            bytes.push_back(std::move(texels));
        }
        return bytes;
    };
    const auto onCpu = masks(gpu::cpu::Device::create());
    const auto onCard = masks(vulkan);
    ASSERT_EQ(onCpu.size(), 3u);
    ASSERT_EQ(onCard.size(), 3u);
    // The skin is in the right half, and the kept-out half differs.
    EXPECT_EQ(onCpu[0][(100 * 256 + 200) * 4], 255);
    EXPECT_EQ(onCpu[0][(100 * 256 + 50) * 4], 0);
    EXPECT_NE(onCpu[1], onCpu[0]);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(onCard[i], onCpu[i]) << "mask " << i;
    EXPECT_EQ(vulkan->validationErrors(), 0) << vulkan->firstValidationError();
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
