// The engine on the Vulkan device (Mesa's software device here, so it runs on any machine) against
// the engine on the processor, and how it falls back to the processor when the graphics card cannot
// run the frames.
#include "tests/backends/gpu/engine_devices_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

using namespace tavrilo;
using namespace tavrilo::test;

namespace {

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
