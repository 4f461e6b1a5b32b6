// The engine on the Vulkan device (Mesa's software device here, so it runs on any machine) against
// the engine on the processor, and how it falls back to the processor when the graphics card cannot
// run the frames.
#include "backends/gpu/following_device.h"
#include "engine/depth/ql_depth.h"
#include "platform/dispatch/serial_queue.h"
#include "platform/video/capture_file.h"
#include "tests/backends/gpu/engine_devices_support.h"
#include "tests/backends/gpu/losing_device.h"
#include "tests/engine/perception/perception_fakes.h"
#include "tests/support/frame_params.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <unistd.h>

using namespace tavrilo;
using namespace tavrilo::test;

namespace {

using Frames = std::vector<std::shared_ptr<platform::PixelBuffer>>;

// The first frames the file camera delivers from a clip of FFmpeg's moving test card, decoded and
// tagged as the application's camera would have them. Taken once from its session, so both devices
// grade the very same frames under the same frame numbers (the dither follows the number).
Frames fileCameraFrames() {
    if (std::system("ffmpeg -version > /dev/null 2>&1") != 0) return {};
    const auto folder =
        std::filesystem::temp_directory_path() / ("engine-devices-file-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto clip = folder / "clip.mp4";
    const std::string command = "ffmpeg -hide_banner -loglevel error -f lavfi -i testsrc2=size=98x54:rate=30 "
                                "-frames:v 8 -pix_fmt yuv420p -y '" +
                                clip.string() + "'";
    Frames frames;
    if (std::system(command.c_str()) == 0) {
        platform::FileCaptureSystem files(clip);
        const auto devices = files.devices();
        auto opened =
            devices.empty() ? platform::CaptureSessionResult{} : files.openSession(devices[0].uniqueID);
        if (opened.session) {
            std::mutex lock;
            auto queue = std::make_shared<platform::SerialQueue>("file frames");
            opened.session->setFrameHandler(
                queue, [&](const std::shared_ptr<platform::PixelBuffer>& buffer, double) {
                    std::lock_guard guard(lock);
                    if (frames.size() < 4) frames.push_back(buffer);
                });
            tavrilo::text::Message error;
            if (opened.session->startRunning(error))
                test::eventually([&] {
                    std::lock_guard guard(lock);
                    return frames.size() == 4;
                });
            opened.session->stopRunning();
            queue->sync([] {});
        }
    }
    std::filesystem::remove_all(folder);
    return frames;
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
    const struct {
        const char* name;
        Frames frames;
        std::vector<const LookCase*> looks;
    } sources[] = {
        {"synthetic frame", {everyHueFrame()}, {&kLooks[0], &kLooks[1], &kLooks[2], &kLooks[3]}},
        {"file camera", fileCameraFrames(), {&kLooks[0], &kLooks[1]}},
    };
    for (const auto& source : sources) {
        SCOPED_TRACE(source.name);
        ASSERT_FALSE(source.frames.empty()) << "no frames (the file camera needs the ffmpeg command)";
        for (const LookCase* look : source.looks) {
            SCOPED_TRACE(look->name);
            FrameLoop loop;
            loop.pictures = source.frames;
            Result cpu = runFrames([] { return gpu::cpu::Device::create(); }, look->apply, loop);
            Result gpu = runFrames([vulkan] { return vulkan; }, look->apply, loop);
            ASSERT_TRUE(cpu.engine && gpu.engine);
            EXPECT_FALSE(cpu.engine->framesOnGpu());
            EXPECT_TRUE(gpu.engine->framesOnGpu());
            ASSERT_EQ(cpu.output.size(), gpu.output.size());
            ASSERT_FALSE(cpu.output.empty());
            const Difference d = differenceOf(cpu.output, gpu.output);
            EXPECT_LE(d.worst, 1);
            EXPECT_LE(double(d.differing), 0.001 * double(cpu.output.size()) + 0.5);
        }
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
    EXPECT_EQ(engine->motionStatus().value_or(tavrilo::text::Message()).logText(),
              "24 кадра · затвор 180° · размытие сила 54");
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
    const Difference d = differenceOf(cpu, gpu);
    // At 24 fps the graded frame and the blurred one are stored as half floats, which lavapipe rounds
    // towards zero where the processor rounds to the nearest: half a step of a half at most (an eighth
    // of a code), enough to move a dithered code sitting on its rounding edge. So one code, on a few
    // per cent of the channels rather than the usual 0.1%.
    EXPECT_LE(d.worst, 1);
    EXPECT_LE(double(d.differing), 0.03 * double(cpu.size())) << d.differing;
    EXPECT_EQ(vulkan->validationErrors(), 0) << vulkan->firstValidationError();
}

// A device that cannot store B8G8R8A8_UNORM (an optional feature) writes the frames through an RGBA
// view: forced on the software device, every kernel that writes a frame (the grade, the preview
// overlay, the composition and the 24 fps dither) gives the very bytes of the storage-image path.
TEST(EngineDevices, FramesWrittenThroughAnRgbaViewEqualTheStorageImagePath) {
    std::shared_ptr<gpu::vulkan::Device> stored = softwareDevice();
    ASSERT_TRUE(stored);
    gpu::vulkan::DeviceOptions options;
    options.allowCpuDevice = true;
    options.validation = true;
    options.pipelineCacheDirectory = keptKernelsFolder().string();
    options.withoutBgraStorage = true;
    text::Message why;
    std::shared_ptr<gpu::vulkan::Device> viewed = gpu::vulkan::Device::create(options, why);
    ASSERT_TRUE(viewed) << why;
    ASSERT_TRUE(stored->storesBgra()) << "the software device stores BGRA: the two paths differ";
    ASSERT_FALSE(viewed->storesBgra());
    const Look overlaysAndBars = [](QLCameraEngine& e) {
        kLooks[3].apply(e);
        e.setCompareEnabled(true);
        e.setCinemaBarsRatio(2.39);
    };
    Result fromStorage = runFrames([stored] { return stored; }, overlaysAndBars);
    Result fromView = runFrames([viewed] { return viewed; }, overlaysAndBars);
    ASSERT_TRUE(fromStorage.engine && fromView.engine);
    ASSERT_FALSE(fromStorage.output.empty());
    EXPECT_TRUE(fromView.output == fromStorage.output);
    EXPECT_TRUE(fromView.preview == fromStorage.preview);
    EXPECT_FALSE(fromView.preview == fromView.output) << "the preview's overlay drew nothing";
    const std::vector<std::uint8_t> blurredStored = blurredFrames(stored);
    ASSERT_FALSE(blurredStored.empty());
    EXPECT_TRUE(blurredFrames(viewed) == blurredStored);
    EXPECT_EQ(stored->validationErrors(), 0) << stored->firstValidationError();
    EXPECT_EQ(viewed->validationErrors(), 0) << viewed->firstValidationError();
}

TEST(EngineDevices, AKernelMissingFromTheTextIsTheEnginesCreationError) {
    std::shared_ptr<gpu::vulkan::Device> vulkan = softwareDevice();
    ASSERT_TRUE(vulkan);
    QLCameraEngine::Options options = test::headlessOptions();
    options.makeDevice = [vulkan] { return vulkan; };
    options.kernelText = "#version 450\n#ifdef QLS_KERNEL_processCameraFrame\n#endif\nvoid main() {}\n";
    QLError error;
    EXPECT_FALSE(QLCameraEngine::createWithError(options, &error));
    EXPECT_EQ(error.description.logText(), "kernel not found: linearForSrgbClient");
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
        options.loadPersonModel = [control](tavrilo::text::Message&) {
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
// engine runs on when the card cannot do it: the processor, with the reason for the status line (as
// the source of its message, which the log writes in full).
struct FallbackCase {
    const char* name;
    const char* driverFiles; // null: the software device
    std::function<std::string()> kernelText;
    const char* reason;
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
        {"no driver", "/nonexistent/icd.json", [] { return std::string(); }, "no Vulkan driver"},
        {"a text that does not compile", nullptr, [] { return std::string("#version 450\nnot glsl\n"); },
         "shader compilation failed: %1"},
        {"a failing start-up check", nullptr, textWithBrokenGrade,
         "the test frame differs from the processor's by up to %1 codes in %2 of %3 channels"},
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
        testing::internal::CaptureStderr();
        auto engine = QLCameraEngine::createWithError(options, &error);
        if (engine) engine->waitForDeviceStart();
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(engine) << error.description;
        EXPECT_FALSE(engine->framesOnGpu());
        const text::Message fallback = engine->deviceFallback();
        ASSERT_FALSE(fallback.empty());
        EXPECT_NE(log.find("the graphics card does not run the frames (" + fallback.logText() +
                           "): the processor runs them"),
                  std::string::npos)
            << log;
        EXPECT_STREQ(fallback.source(), c.reason) << fallback;
        // The frames still come, from the processor.
        auto frame = test::srgbFrame(8, 8, [](int, int) { return qls::float3(0.5f); });
        engine->captureQueue()->sync([&] { engine->processCameraPixels(frame, 1.0); });
        EXPECT_TRUE(test::eventually([&] { return engine->framesFinished() == 1; }));
        EXPECT_TRUE(engine->latestOutputFrame());
    }
}

std::map<std::filesystem::path, std::string> keptKernels(const std::filesystem::path& folder) {
    std::map<std::filesystem::path, std::string> files;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        if (entry.path().filename().string().rfind("spirv-", 0) == 0) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    return files;
}

// The compiled kernels kept between starts are never trusted: a file cut short, with a changed byte
// or made for another text is compiled again, and the engine starts on the card as before; a changed
// kernel text never runs what was compiled from the old one.
TEST(EngineDevices, KeptKernelsThatAreDamagedOrStaleAreCompiledAgain) {
    const auto home =
        std::filesystem::temp_directory_path() / ("engine-devices-cache-" + std::to_string(::getpid()));
    ScopedVariable choice("TAVRILO_DEVICE", "vulkan");
    ScopedVariable driver("VK_DRIVER_FILES", "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json");
    ScopedVariable cache("XDG_CACHE_HOME", home.c_str());
    const auto start = [](std::string text = {}) {
        QLCameraEngine::Options options = test::headlessOptions();
        options.makeDevice = nullptr;
        options.kernelText = std::move(text);
        QLError error;
        auto engine = QLCameraEngine::createWithError(options, &error);
        EXPECT_TRUE(engine) << error.description;
        if (engine) engine->waitForDeviceStart();
        return engine;
    };
    auto first = start();
    ASSERT_TRUE(first && first->framesOnGpu()) << first->deviceFallback();
    first.reset();
    const auto folder = home / "Tavrilo" / "Kernels";
    const auto kept = keptKernels(folder);
    ASSERT_GE(kept.size(), 3u);

    int n = 0;
    for (const auto& [path, bytes] : kept) {
        std::string damaged = bytes;
        switch (n++ % 3) {
        case 0: // cut short
            damaged.resize(damaged.size() / 2);
            break;
        case 1: // one byte of the module changed
            damaged[damaged.size() - 9] = char(damaged[damaged.size() - 9] ^ 0x40);
            break;
        default: // made for another text: the header's key differs
            damaged[8] = char(damaged[8] ^ 0x01);
            break;
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
    }
    // Kernels of another text: one unused for two days goes, one written just now stays (another
    // version may be running); the program's own stay however old.
    const auto twoDaysAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
    for (const auto& [path, bytes] : kept)
        std::filesystem::last_write_time(path, twoDaysAgo);
    const auto staleText = folder / "spirv-00000000deadbeef-0000000000000001.bin";
    const auto freshText = folder / "spirv-00000000deadbeef-0000000000000002.bin";
    const auto olderNaming = folder / "spirv-0000000000000003.bin";
    for (const auto& other : {staleText, freshText, olderNaming})
        std::ofstream(other, std::ios::binary) << "kernels of another text";
    std::filesystem::last_write_time(staleText, twoDaysAgo);
    std::filesystem::last_write_time(olderNaming, twoDaysAgo);
    auto second = start();
    ASSERT_TRUE(second);
    EXPECT_FALSE(std::filesystem::exists(staleText));
    EXPECT_FALSE(std::filesystem::exists(olderNaming));
    EXPECT_TRUE(std::filesystem::exists(freshText));
    std::filesystem::remove(freshText);
    EXPECT_TRUE(second->framesOnGpu()) << second->deviceFallback();
    EXPECT_TRUE(second->deviceFallback().empty()) << second->deviceFallback();
    second.reset();
    const auto replaced = keptKernels(folder);
    for (const auto& [path, bytes] : kept) {
        const auto again = replaced.find(path);
        ASSERT_NE(again, replaced.end()) << path;
        EXPECT_TRUE(again->second == bytes) << path << " was not compiled again";
    }

    // The grade of this text writes nothing; the kernels kept for the program's own text must not
    // stand in for it, so the start-up check sees the black frame.
    const std::string broken = textWithBrokenGrade();
    ASSERT_FALSE(broken.empty());
    auto changed = start(broken);
    ASSERT_TRUE(changed);
    EXPECT_FALSE(changed->framesOnGpu());
    EXPECT_EQ(changed->deviceFallback().logText().rfind("the test frame differs", 0), 0u)
        << changed->deviceFallback();
    changed.reset();
    std::filesystem::remove_all(home);
}

// With a cold kernel cache the processor shows the first frame at once, while the card's kernels are
// made beside it; the card then takes over between two frames: every frame that started finishes, a
// snapshot asked for meanwhile is written, and the card's picture of a frame is the processor's
// within the devices' tolerance. The times are printed, never asserted.
TEST(EngineDevices, TheProcessorShowsTheFirstFramesAndTheCardTakesOverWithoutLosingAny) {
    const auto home =
        std::filesystem::temp_directory_path() / ("engine-devices-start-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    ScopedVariable choice("TAVRILO_DEVICE", "vulkan");
    ScopedVariable driver("VK_DRIVER_FILES", "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json");
    ScopedVariable validation("TAVRILO_VULKAN_VALIDATION", "1");
    ScopedVariable cache("XDG_CACHE_HOME", home.c_str());
    const auto clock = [] { return std::chrono::steady_clock::now(); };
    const auto seconds = [](auto from, auto to) { return std::chrono::duration<double>(to - from).count(); };
    const auto start = clock();
    QLCameraEngine::Options options = headlessOptions();
    options.makeDevice = nullptr;
    QLError error;
    testing::internal::CaptureStderr();
    auto engine = QLCameraEngine::createWithError(options, &error);
    ASSERT_TRUE(engine) << error.description;
    const auto created = clock();
    kLooks[1].apply(*engine);

    const auto frame = everyHueFrame();
    const int w = frame->width(), h = frame->height();
    // One frame, graded in full, on `on`: whether the card ran it, and its picture. The frame's number,
    // which the dither follows, is its place in the run.
    const auto runFrame = [&](QLCameraEngine& on, int number, bool& onCard) {
        on.captureQueue()->sync([&] {
            onCard = on.framesOnGpu();
            on.processCameraPixels(frame, number / 30.0);
        });
        EXPECT_TRUE(eventually([&] { return on.framesFinished() == on.framesStarted(); }));
        std::vector<std::uint8_t> bgra(std::size_t(w) * std::size_t(h) * 4);
        const auto output = on.latestOutputFrame();
        if (!output || !output->getBytes(bgra.data(), std::size_t(w) * 4, gpu::Region{0, 0, 0, w, h, 1}, 0))
            bgra.clear();
        return bgra;
    };
    std::vector<std::vector<std::uint8_t>> pictures;
    bool onCard = true;
    pictures.push_back(runFrame(*engine, 1, onCard));
    const auto firstFrame = clock();
    EXPECT_FALSE(onCard) << "the first frame waited for the card's kernels";

    const auto folder = home / "snapshots";
    std::mutex answered;
    std::optional<std::string> snapshotBase;
    std::string snapshotError;
    bool snapshotAnswered = false;
    engine->saveSnapshotToDirectory(folder, [&](std::optional<std::string> base, tavrilo::text::Message why) {
        std::lock_guard guard(answered);
        snapshotAnswered = true;
        snapshotBase = std::move(base);
        snapshotError = why.logText();
    });
    // Frames keep coming while the card gets ready, as a camera's would.
    const auto deadline = clock() + kEventDeadline;
    while (!onCard && clock() < deadline) {
        pictures.push_back(runFrame(*engine, int(pictures.size()) + 1, onCard));
        ASSERT_TRUE(engine->deviceFallback().empty()) << "the card was given up";
    }
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(onCard);
    const auto switched = clock();
    // The card is named in the log while its kernels are made and when it takes over.
    const std::string name = engine->device()->name();
    EXPECT_NE(log.find("the processor runs the frames while the kernels for " + name + " are made"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("the frames run on " + name + " from now on"), std::string::npos) << log;
    std::printf(
        "cold kernel cache: engine made after %.2f s, first frame (processor) after %.2f s, frames on "
        "the card after %.2f s\n",
        seconds(start, created), seconds(start, firstFrame), seconds(start, switched));
    EXPECT_TRUE(engine->deviceFallback().empty()) << engine->deviceFallback();
    EXPECT_TRUE(engine->preparingDevice().empty());
    EXPECT_EQ(engine->framesFinished(), engine->framesStarted());
    ASSERT_TRUE(eventually([&] {
        std::lock_guard guard(answered);
        return snapshotAnswered;
    }));
    EXPECT_TRUE(snapshotBase) << snapshotError;

    // The same frames on the processor alone: the last frame before the switch is the processor's
    // picture, the first after it the card's, within the devices' tolerance.
    QLCameraEngine::Options processorOptions = headlessOptions();
    processorOptions.makeDevice = [] { return gpu::cpu::Device::create(); };
    auto processor = QLCameraEngine::createWithError(processorOptions, &error);
    ASSERT_TRUE(processor) << error.description;
    kLooks[1].apply(*processor);
    std::vector<std::vector<std::uint8_t>> reference;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        bool ignored = false;
        reference.push_back(runFrame(*processor, int(i) + 1, ignored));
    }
    const std::size_t last = pictures.size() - 1;
    ASSERT_GE(last, 1u);
    EXPECT_TRUE(pictures[last - 1] == reference[last - 1]);
    ASSERT_FALSE(pictures[last].empty());
    ASSERT_EQ(pictures[last].size(), reference[last].size());
    const Difference d = differenceOf(pictures[last], reference[last]);
    EXPECT_LE(d.worst, 1);
    EXPECT_LE(double(d.differing), 0.001 * double(reference[last].size()) + 0.5);
    const auto* card = dynamic_cast<const gpu::vulkan::Device*>(engine->device().get());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->validationErrors(), 0) << card->firstValidationError();
    engine.reset();
    std::filesystem::remove_all(home);
}

// An engine that ends while the card's kernels are compiled for the first time (the application
// quits, or restarts in another language) does not wait for the rest of them: once the first compile
// is done and the next waits, the end stops the start, no other kernel is compiled, and giving the
// card up is no failure to report.
TEST(EngineDevices, AnEngineEndedWhileTheCardsKernelsAreCompiledCompilesNoMore) {
    const auto home =
        std::filesystem::temp_directory_path() / ("engine-devices-stop-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    ScopedVariable choice("TAVRILO_DEVICE", "vulkan");
    ScopedVariable driver("VK_DRIVER_FILES", "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json");
    ScopedVariable cache("XDG_CACHE_HOME", home.c_str());
    std::mutex lock;
    std::condition_variable_any asked;
    int compiles = 0;
    QLCameraEngine::Options options = headlessOptions();
    options.makeDevice = nullptr;
    options.deviceStartHooks.beforeCompile = [&](std::string_view, const std::stop_token& stop) {
        std::unique_lock guard(lock);
        if (++compiles == 1) return;
        // Every later compile waits here until the engine's end stops the start.
        asked.notify_all();
        asked.wait(guard, stop, [] { return false; });
    };
    testing::internal::CaptureStderr();
    QLError error;
    auto engine = QLCameraEngine::createWithError(options, &error);
    ASSERT_TRUE(engine) << error.description;
    {
        // The first compile (the whole text) is done once the next is asked for.
        std::unique_lock guard(lock);
        ASSERT_TRUE(asked.wait_for(guard, kEventDeadline, [&] { return compiles >= 2; }));
    }
    engine.reset();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(keptKernels(home / "Tavrilo" / "Kernels").size(), 1u) << "kernels were compiled after the stop";
    EXPECT_EQ(log.find("the graphics card does not run the frames"), std::string::npos) << log;
    std::filesystem::remove_all(home);
}

// Validation messages go to the log with their message ids, and errors are counted.
TEST(EngineDevices, AValidationErrorReachesTheLogWithItsId) {
    std::shared_ptr<gpu::vulkan::Device> vulkan = softwareDevice();
    ASSERT_TRUE(vulkan);
    const int before = vulkan->validationErrors();
    testing::internal::CaptureStderr();
    VkBufferCreateInfo info{VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO};
    info.size = 0; // a buffer must have a size
    info.usage = VK_BUFFER_USAGE_STORAGE_BUFFER_BIT;
    VkBuffer buffer = VK_NULL_HANDLE;
    if (vkCreateBuffer(vulkan->handle(), &info, nullptr, &buffer) == VK_SUCCESS)
        vkDestroyBuffer(vulkan->handle(), buffer, nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(vulkan->validationErrors(), before + 1);
    EXPECT_NE(log.find("error [vulkan] [VUID-VkBufferCreateInfo-size-00912]"), std::string::npos) << log;
}

// Device settings the engine cannot follow are said in the log once and kept for the application's
// notice; the frames run all the same.
TEST(EngineDevices, DeviceSettingsThatCannotBeFollowedAreLoggedAndKept) {
    struct SettingCase {
        const char* name;
        const char* device;     // TAVRILO_DEVICE, null: unset
        const char* stored;     // "QLComputeDevice", null: unset
        const char* validation; // TAVRILO_VULKAN_VALIDATION, null: unset
        const char* layers;     // VK_LAYER_PATH, null: the system's
        std::string logged;
        QLCameraEngine::DeviceSettingProblems problems;
    };
    const SettingCase cases[] = {
        {"unknown variable",
         "garbage",
         nullptr,
         nullptr,
         nullptr,
         "TAVRILO_DEVICE=\u201cgarbage\u201d names no device (auto, cpu or vulkan): auto is used",
         {"garbage", "TAVRILO_DEVICE", "", false}},
        {"capitalised variable",
         "Vulkan",
         nullptr,
         nullptr,
         nullptr,
         "TAVRILO_DEVICE=\u201cVulkan\u201d names no device",
         {"Vulkan", "TAVRILO_DEVICE", "", false}},
        {"unknown setting",
         nullptr,
         "gpu",
         nullptr,
         nullptr,
         "QLComputeDevice=\u201cgpu\u201d names no device",
         {"gpu", "QLComputeDevice", "", false}},
        {"unreadable validation",
         "vulkan",
         nullptr,
         "yes please",
         nullptr,
         "TAVRILO_VULKAN_VALIDATION=\u201cyes please\u201d is no switch value",
         {"", "", "yes please", false}},
        {"validation without the layer",
         "vulkan",
         nullptr,
         "1",
         "/nonexistent",
         "the Vulkan validation layer (vulkan-validationlayers) is not installed",
         {"", "", "", true}},
    };
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedVariable device("TAVRILO_DEVICE", c.device);
        ScopedVariable validation("TAVRILO_VULKAN_VALIDATION", c.validation);
        ScopedVariable layers("VK_LAYER_PATH", c.layers);
        ScopedVariable driver("VK_DRIVER_FILES", "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json");
        ScopedVariable cache("XDG_CACHE_HOME", keptKernelsFolder().c_str());
        QLCameraEngine::Options options = headlessOptions();
        options.makeDevice = nullptr;
        options.defaults = std::make_shared<platform::UserDefaults>();
        if (c.stored) options.defaults->set("QLComputeDevice", c.stored);
        testing::internal::CaptureStderr();
        QLError error;
        auto engine = QLCameraEngine::createWithError(options, &error);
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(engine) << error.description;
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        const auto& problems = engine->deviceSettingProblems();
        EXPECT_EQ(problems.unknownChoice, c.problems.unknownChoice);
        EXPECT_EQ(problems.choiceSource, c.problems.choiceSource);
        EXPECT_EQ(problems.unreadableValidation, c.problems.unreadableValidation);
        EXPECT_EQ(problems.validationLayerMissing, c.problems.validationLayerMissing);
        engine->waitForDeviceStart();
        auto frame = everyHueFrame();
        engine->captureQueue()->sync([&] { engine->processCameraPixels(frame, 1.0); });
        EXPECT_TRUE(eventually([&] { return engine->framesFinished() == 1; }));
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
    engine->waitForDeviceStart();
    EXPECT_FALSE(engine->framesOnGpu());
    EXPECT_TRUE(engine->deviceFallback().empty()) << "nothing to say on a machine without a graphics card";
}

} // namespace

// A card whose frame fails while the device lives on (out of memory, a texture it cannot make) hands
// the frames to the processor as a lost one does: its owner hears of it once, with the reason.
TEST(EngineDevices, AFrameTheCardFailsWithoutBeingLostHandsTheFramesOver) {
    std::shared_ptr<gpu::vulkan::Device> vulkan = softwareDevice();
    ASSERT_TRUE(vulkan);
    QLCameraEngine::Options options = headlessOptions();
    const auto device = std::make_shared<LosingDevice>(2, false, vulkan);
    options.makeDevice = [device] { return device; };
    QLError error;
    auto engine = QLCameraEngine::createWithError(options, &error);
    ASSERT_TRUE(engine) << error.description;
    ASSERT_TRUE(engine->framesOnGpu());
    std::atomic<int> heard{0};
    engine->setDeviceLostHandler([&heard] { ++heard; });
    const auto frame = everyHueFrame();
    for (int i = 1; i <= 4; ++i) {
        engine->captureQueue()->sync([&] { engine->processCameraPixels(frame, i / 30.0); });
        ASSERT_TRUE(eventually([&] { return engine->framesFinished() == engine->framesStarted(); }));
    }
    EXPECT_TRUE(engine->deviceLost());
    EXPECT_EQ(engine->deviceFallback().logText(), "the graphics card failed a frame: the buffer failed");
    EXPECT_EQ(heard.load(), 1);
}

// A device lost while frames run is told apart from a frame that failed otherwise, and the engine
// says why its frames stopped. Its owner hears of it once, on a thread of the device's completions, at
// a point where the engine's own state may be read (the reason is there already, no lock of the engine
// is held), and an owner who asks after the loss hears of it at once.
TEST(EngineDevices, ADeviceLostWhileFramesRunIsNamedAsTheReason) {
    QLCameraEngine::Options options = headlessOptions();
    const auto device = std::make_shared<LosingDevice>(3);
    options.makeDevice = [device] { return device; };
    QLError error;
    auto engine = QLCameraEngine::createWithError(options, &error);
    ASSERT_TRUE(engine) << error.description;
    std::mutex heard;
    std::vector<std::string> reasons; // the engine's reason as each call of the handler read it
    bool onCaptureQueue = false;
    engine->setDeviceLostHandler([&, raw = engine.get()] {
        const bool capture = raw->captureQueue()->isCurrent();
        std::lock_guard guard(heard);
        onCaptureQueue = onCaptureQueue || capture;
        reasons.push_back(raw->deviceFallback().logText() + " | " + (raw->lutFile() ? "lut" : "no lut"));
    });
    const auto frame = everyHueFrame();
    for (int i = 1; i <= 6; ++i) {
        engine->captureQueue()->sync([&] { engine->processCameraPixels(frame, i / 30.0); });
        ASSERT_TRUE(eventually([&] { return engine->framesFinished() == engine->framesStarted(); }));
        if (i == 1) {
            EXPECT_FALSE(engine->deviceLost());
            EXPECT_TRUE(engine->deviceFallback().empty());
        }
    }
    EXPECT_TRUE(engine->deviceLost());
    EXPECT_EQ(engine->deviceFallback().logText(), "the graphics card was lost: device lost");
    {
        std::lock_guard guard(heard);
        EXPECT_EQ(reasons, std::vector<std::string>{"the graphics card was lost: device lost | no lut"});
        EXPECT_FALSE(onCaptureQueue);
    }

    int late = 0;
    engine->setDeviceLostHandler([&late] { ++late; });
    EXPECT_EQ(late, 1);
}

// Depth maps are made where the frames run: once they move to the card, the next map is the card's
// own texture rather than a processor one that every frame would copy to the card.
TEST(EngineDevices, DepthMapsFollowTheFramesToTheCard) {
    const std::shared_ptr<gpu::Device> card = softwareDevice();
    ASSERT_TRUE(card);
    auto control = std::make_shared<BrightPersonModel::Control>();
    std::atomic<double> clock{10};
    QLPerception::Options options;
    options.loadPersonModel = [control](tavrilo::text::Message&) {
        return std::make_unique<BrightPersonModel>(control);
    };
    options.clock = [&] { return clock.load(); };
    auto perception = std::make_shared<QLPerception>(gpu::cpu::Device::create(), options);
    const auto frame = personFrame(128, 128, 32, 32, 96, 128);
    perception->offerFrame(frame, fullRange709(), qls::PipelineUniforms{}, nullptr, nullptr);
    perception->waitForIdle();

    auto frames = std::make_shared<qlet::gpu::FollowingDevice>(gpu::cpu::Device::create());
    QLDepth depth(frames, perception, [&] { return clock.load(); });
    depth.start();
    depth.waitForIdle();
    ASSERT_EQ(depth.state(), QLDepth::kReady);
    const auto estimate = [&] {
        clock = clock + 1.0;
        depth.offerFrame(frame);
        depth.waitForIdle();
        return depth.latestDisparity(nullptr);
    };
    const std::shared_ptr<gpu::Texture> before = estimate();
    ASSERT_TRUE(before);
    EXPECT_EQ(before->deviceKind(), gpu::DeviceKind::cpu);

    frames->follow(card);
    const std::shared_ptr<gpu::Texture> after = estimate();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->deviceKind(), gpu::DeviceKind::vulkan);
}

// A film-texture video playing while the card takes the frames over plays on from where it was, not
// from its start, and its next frames are made on the card, so the frame loop copies none of them.
// The clip's frames are grey levels that tell which of them the layer shows.
TEST(EngineDevices, AVideoTexturePlaysOnWhereItWasWhenTheCardTakesOver) {
    if (std::system("ffmpeg -version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no ffmpeg";
    const auto folder =
        std::filesystem::temp_directory_path() / ("engine-devices-video-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto clip = folder / "clip.mp4";
    // Twenty frames at 10 per second, frame n at grey level 10 + 12 n.
    const std::string command =
        "ffmpeg -hide_banner -loglevel error -y -f lavfi -i color=c=black:s=32x18:r=10,format=gray -vf "
        "\"geq=lum='10+12*N'\" -frames:v 20 -c:v libx264 -crf 10 -pix_fmt yuv420p '" +
        clip.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ScopedVariable choice("TAVRILO_DEVICE", "vulkan");
    ScopedVariable driver("VK_DRIVER_FILES", "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json");
    ScopedVariable cache("XDG_CACHE_HOME", keptKernelsFolder().c_str());
    QLCameraEngine::Options options = headlessOptions();
    options.makeDevice = nullptr;
    // The card, whose kernels other tests of this process may have compiled already, takes over only
    // once the clip has played a few frames on the processor.
    std::mutex handOver;
    std::condition_variable_any handOverChanged;
    bool handOverAllowed = false;
    options.deviceStartHooks.beforeHandOver = [&](const std::stop_token& stop) {
        std::unique_lock guard(handOver);
        handOverChanged.wait(guard, stop, [&] { return handOverAllowed; });
    };
    const auto allowHandOver = [&] {
        std::lock_guard guard(handOver);
        handOverAllowed = true;
        handOverChanged.notify_all();
    };
    QLError error;
    auto engine = QLCameraEngine::createWithError(options, &error);
    ASSERT_TRUE(engine) << error.description;
    engine->setTextureSource(5, clip.string());
    engine->setTextureAmount(100);

    const auto frame = everyHueFrame();
    double time = 1.0;
    bool onCard = false;
    // One frame `seconds` after the last, once the layer has decoded what the frame before asked for.
    const auto step = [&](double seconds) {
        time += seconds;
        engine->captureQueue()->sync([&] {
            onCard = engine->framesOnGpu();
            engine->processCameraPixels(frame, time);
        });
        EXPECT_TRUE(eventually([&] { return engine->framesFinished() == engine->framesStarted(); }));
        engine->textureLayer()->waitForLoads();
    };
    // The clip frame the layer shows at the last frame's time (-1 for none), and where its texture is.
    gpu::DeviceKind shownOn = gpu::DeviceKind::cpu;
    const auto shown = [&] {
        std::shared_ptr<gpu::Texture> texture;
        engine->captureQueue()->sync([&] {
            bool tiled = false;
            qls::float2 offset;
            texture = engine->textureLayer()->textureAtTime(time, tiled, offset);
        });
        if (!texture) return -1;
        shownOn = texture->deviceKind();
        std::uint8_t texel[4] = {};
        if (!texture->getBytes(texel, sizeof texel, gpu::Region{0, 0, 0, 1, 1, 1}, 0)) return -1;
        return int(std::lround((texel[0] - 10) / 12.0));
    };

    // A few tenths of a second into the clip on the processor, then frames close together (the clip
    // hardly moves on) until the card has taken over.
    int before = -1;
    for (int i = 0; i < 5; ++i) {
        step(0.1);
        ASSERT_FALSE(onCard) << "the card took over while the hand-over was held";
        before = shown();
    }
    allowHandOver();
    const auto deadline = std::chrono::steady_clock::now() + kEventDeadline;
    while (!onCard && std::chrono::steady_clock::now() < deadline) {
        step(0.00001);
        if (!onCard) before = shown();
    }
    ASSERT_TRUE(onCard) << engine->deviceFallback();
    ASSERT_GE(before, 2) << "the card took over before the clip had played";
    for (int i = 0; i < 3; ++i) {
        step(0.1);
        EXPECT_GE(shown(), before) << "frame " << i << " after the card took over";
    }
    for (int i = 0; i < 10 && shownOn != gpu::DeviceKind::vulkan; ++i) {
        step(0.1);
        EXPECT_GE(shown(), before);
    }
    EXPECT_TRUE(shownOn == gpu::DeviceKind::vulkan) << "the clip's frames are still made on the processor";
    engine.reset();
    std::filesystem::remove_all(folder);
}
