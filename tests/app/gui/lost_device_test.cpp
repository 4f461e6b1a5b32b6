// A graphics card lost while frames run, over the real application model and its preview: the frames
// go on in a new engine on the processor, with the look and every setting the user had, the status
// says why, the preview shows the new engine's frames and the lost engine is let go of.
#include "app/gui/frame_preview.h"
#include "app/gui/qml_types.h"
#include "app/model/app_model.h"
#include "platform/gpu/texture.h"
#include "platform/video/capture_file.h"
#include "tests/app/gui/view_test_support.h"
#include "tests/backends/gpu/engine_test_support.h"
#include "tests/backends/gpu/losing_device.h"
#include "tests/support/app_model_fixture.h"
#include "tests/support/russian_messages.h"
#include "tests/support/shared_kernels.h"

#if TAVRILO_HAS_VULKAN
#include "platform/gpu/glsl_compiler.h"
#include "platform/gpu/vulkan_device.h"
#include "shaders/glsl/kernel_source.h"

#include <vulkan/vulkan.h>

#include <cstring>
#include <mutex>
#include <set>
#endif

#include <QDir>
#include <QFile>
#include <QImage>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace tavrilo;

namespace {

constexpr int kWidth = 32;
constexpr int kHeight = 16;

// A still picture the file camera plays: every pixel another colour, none at either end of the range,
// so a look moves each of them.
std::filesystem::path writePicture(const QTemporaryDir& folder) {
    const std::filesystem::path file = folder.filePath("still.ppm").toStdString();
    std::string bytes = "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            bytes += char(40 + x * 5);
            bytes += char(60 + y * 8);
            bytes += char(200 - x * 3);
        }
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

// An engine with the program's kernels on the file camera of `file`, without perception's models.
QLCameraEngine::Options fileEngineOptions(const std::filesystem::path& file) {
    QLCameraEngine::Options options = test::engineOptions(std::make_shared<platform::FileCaptureSystem>(file),
                                                          std::make_shared<platform::UserDefaults>());
    test::withoutModels(options);
    return options;
}

// The model's options, its engines on the file camera of `picture`: on the device `makeDevice` makes
// (none: the one the choice picks), a replacement on the processor. Each device asked for is added
// to `asked`.
AppModel::Options pictureModelOptions(const QTemporaryDir& folder,
                                      std::shared_ptr<platform::UserDefaults> defaults,
                                      const std::filesystem::path& picture,
                                      std::function<std::shared_ptr<gpu::Device>()> makeDevice,
                                      std::vector<AppModel::EngineDevice>& asked) {
    AppModel::Options options = test::modelOptions(folder, std::move(defaults));
    options.statusIntervalMilliseconds = 3600 * 1000; // the test polls by hand
    options.makeEngine = [picture, makeDevice, &asked](AppModel::EngineDevice device, QLError* error) {
        asked.push_back(device);
        QLCameraEngine::Options engine = fileEngineOptions(picture);
        engine.makeDevice = makeDevice;
        engine.processorOnly = device == AppModel::EngineDevice::processor;
        return QLCameraEngine::createWithError(engine, error);
    };
    return options;
}

// The settings of the grade the user sets in the test, as keys and values.
const std::vector<std::pair<const char*, int>> kGrade = {
    {"exposure", 40}, {"saturation", -60}, {"contrast", 30}};
constexpr double kScopeBars = 2.39;

// The bytes of the newest output frame (8-bit BGRA), empty while there is none.
std::vector<std::uint8_t> outputBytes(const QLCameraEngine& engine) {
    const std::shared_ptr<gpu::Texture> frame = engine.latestOutputFrame();
    if (!frame || frame->pixelFormat() != gpu::PixelFormat::bgra8Unorm) return {};
    std::vector<std::uint8_t> bytes(std::size_t(frame->width()) * std::size_t(frame->height()) * 4);
    gpu::Region region{0, 0, 0, frame->width(), frame->height(), 1};
    if (!frame->getBytes(bytes.data(), std::size_t(frame->width()) * 4, region, 0)) return {};
    return bytes;
}

// The output frame of a plain engine on the processor grading the same picture, with the grade and
// the bars the test sets through the model when `withLook`.
std::vector<std::uint8_t> referenceFrame(const std::filesystem::path& file, bool withLook) {
    QLCameraEngine::Options options = fileEngineOptions(file);
    options.processorOnly = true;
    QLError error;
    const auto engine = QLCameraEngine::createWithError(options, &error);
    if (!engine) return {};
    if (withLook) {
        for (const auto& [key, value] : kGrade)
            engine->setSetting(key, value);
        engine->setCinemaBarsRatio(kScopeBars);
    }
    if (!engine->startCameraWithID("file:" + file.string(), &error)) return {};
    if (!QTest::qWaitFor([&] { return engine->framesFinished() >= 3; }, test::kDeadlineMs)) return {};
    return outputBytes(*engine);
}

int largestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size() || a.empty()) return 256;
    int largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    return largest;
}

// Points the XDG Pictures folder at "Pictures" in `folder` until the guard goes; empty on failure.
QString usePicturesIn(const QTemporaryDir& folder) {
    const QString pictures = folder.filePath("Pictures");
    if (!QDir().mkpath(pictures) || !QDir().mkpath(folder.filePath("config"))) return {};
    QFile dirs(folder.filePath("config/user-dirs.dirs"));
    if (!dirs.open(QIODevice::WriteOnly)) return {};
    dirs.write(QStringLiteral("XDG_PICTURES_DIR=\"%1\"\n").arg(pictures).toUtf8());
    dirs.close();
    qputenv("XDG_CONFIG_HOME", folder.filePath("config").toUtf8());
    return pictures;
}

// The base path a "saved" message names, empty when the message is not one.
QString savedBase(const QString& message, const QString& pictures) {
    const QString saved = QStringLiteral("Кадр сохранён: ");
    if (!message.startsWith(saved + pictures + QStringLiteral("/Tavrilo Snapshots/")) ||
        !message.endsWith(QStringLiteral("-*.png")))
        return {};
    return message.mid(int(saved.size())).chopped(6);
}

#if TAVRILO_HAS_VULKAN
// The driver refuses the pipeline of one kernel, as a driver that cannot compile it does. The
// program's calls of these three functions come here (the program's own definitions are found before
// the Vulkan loader's); the rest go on to the driver. The refused kernel's module is known by its
// words, compiled as the device compiles them.
std::mutex refusalMutex;
std::vector<std::uint32_t> refusedWords;
std::set<VkShaderModule> refusedModules;

bool refuseKernel(std::string_view name) {
    gpu::SpirvModule module;
    std::string error;
    if (!gpu::compileComputeShader(qlet::kernels::gpuKernelSource(), "kernels",
                                   {"QLS_KERNEL_" + std::string(name)}, module, error, true))
        return false;
    std::lock_guard guard(refusalMutex);
    refusedWords = std::move(module.words);
    return true;
}
#endif

} // namespace

#if TAVRILO_HAS_VULKAN
extern "C" VKAPI_ATTR VkResult VKAPI_CALL vkCreateShaderModule(VkDevice device,
                                                               const VkShaderModuleCreateInfo* info,
                                                               const VkAllocationCallbacks* allocator,
                                                               VkShaderModule* module) {
    const auto next =
        reinterpret_cast<PFN_vkCreateShaderModule>(vkGetDeviceProcAddr(device, "vkCreateShaderModule"));
    const VkResult result = next(device, info, allocator, module);
    std::lock_guard guard(refusalMutex);
    if (result == VK_SUCCESS && !refusedWords.empty() && info->codeSize == refusedWords.size() * 4 &&
        std::memcmp(info->pCode, refusedWords.data(), info->codeSize) == 0)
        refusedModules.insert(*module);
    return result;
}

extern "C" VKAPI_ATTR void VKAPI_CALL vkDestroyShaderModule(VkDevice device, VkShaderModule module,
                                                            const VkAllocationCallbacks* allocator) {
    {
        std::lock_guard guard(refusalMutex);
        refusedModules.erase(module);
    }
    reinterpret_cast<PFN_vkDestroyShaderModule>(vkGetDeviceProcAddr(device, "vkDestroyShaderModule"))(
        device, module, allocator);
}

extern "C" VKAPI_ATTR VkResult VKAPI_CALL vkCreateComputePipelines(VkDevice device, VkPipelineCache cache,
                                                                   std::uint32_t count,
                                                                   const VkComputePipelineCreateInfo* infos,
                                                                   const VkAllocationCallbacks* allocator,
                                                                   VkPipeline* pipelines) {
    {
        std::lock_guard guard(refusalMutex);
        for (std::uint32_t i = 0; i < count; ++i)
            if (refusedModules.count(infos[i].stage.module) != 0) {
                std::fill(pipelines, pipelines + count, VkPipeline(VK_NULL_HANDLE));
                return VK_ERROR_OUT_OF_DEVICE_MEMORY;
            }
    }
    return reinterpret_cast<PFN_vkCreateComputePipelines>(vkGetDeviceProcAddr(
        device, "vkCreateComputePipelines"))(device, cache, count, infos, allocator, pipelines);
}
#endif

class LostDeviceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        registerQmlTypes();
    }

    void theFramesGoOnOnTheProcessorWithEverythingTheUserSet_data() {
        QTest::addColumn<int>("healthy"); // command buffers the card runs before it is lost
        QTest::newRow("lost at the first frame") << 0;
        QTest::newRow("lost after a few frames") << 12;
    }

    void theFramesGoOnOnTheProcessorWithEverythingTheUserSet() {
        QFETCH(int, healthy);
        const test::RussianMessages russian;
        std::unique_ptr<QTemporaryDir> folder;
        std::shared_ptr<platform::UserDefaults> defaults;
        QVERIFY(test::freshStore(folder, defaults));
        const std::filesystem::path picture = writePicture(*folder);

        const auto losing = std::make_shared<test::LosingDevice>(healthy);
        std::vector<AppModel::EngineDevice> asked;
        AppModel model(pictureModelOptions(
            *folder, defaults, picture, [losing] { return losing; }, asked));
        QVERIFY(model.hasEngine());
        const std::weak_ptr<QLCameraEngine> first = model.engine();
        QVERIFY(model.engine()->device() == std::shared_ptr<gpu::Device>(losing));

        // What the user set before the loss: the look and the other settings before the start, the
        // camera's own correction once it is chosen, before the model hears of the loss.
        for (const auto& [key, value] : kGrade)
            if (std::string_view(key) != "exposure") model.setValue(value, QString::fromLatin1(key));
        model.setCinemaBars(int(AppModel::CinemaBars::scope));
        model.setMakeupEnabled(true);
        model.setLipsStrength(70);
        model.setAperture(30);
        model.setTextureBlend(2);
        model.setVectorscopeZoomed(true);
        model.setShowSkinMask(true);

        QQuickWindow window;
        auto* preview = new FramePreview(window.contentItem());
        preview->setSize(QSizeF(kWidth * 4, kHeight * 4));
        preview->setModel(&model);
        window.resize(kWidth * 4, kHeight * 4);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, test::kDeadlineMs));

        model.onAppear();
        QCOMPARE(model.selectedCameraID(), QString::fromStdString("file:" + picture.string()));
        model.setValue(40, QStringLiteral("exposure"));

        // The lost engine is replaced, and nothing holds it any more: not the model, not the preview.
        QTRY_VERIFY_WITH_TIMEOUT(first.expired(), test::kDeadlineMs);
        QVERIFY(model.hasEngine());
        QVERIFY(asked == (std::vector{AppModel::EngineDevice::chosen, AppModel::EngineDevice::processor}));
        const std::shared_ptr<QLCameraEngine> engine = model.engine();
        QVERIFY(engine->device() != std::shared_ptr<gpu::Device>(losing));
        QVERIFY(engine->device()->kind() == gpu::DeviceKind::cpu);
        QVERIFY(!engine->deviceLost());

        // Frames keep coming, graded with the user's look as a plain engine on the processor grades them.
        const std::uint32_t finished = engine->framesFinished();
        QTRY_VERIFY_WITH_TIMEOUT(engine->framesFinished() >= finished + 3, test::kDeadlineMs);
        const std::vector<std::uint8_t> shown = outputBytes(*engine);
        QCOMPARE(shown.size(), std::size_t(kWidth * kHeight * 4));
        // The dither follows the frame's number, which differs between the two runs: a code either way.
        QVERIFY2(largestDifference(shown, referenceFrame(picture, true)) <= 2, "the look is the user's");
        QVERIFY2(largestDifference(shown, referenceFrame(picture, false)) > 10, "a look is applied at all");

        // Every other setting the user had is the new engine's too.
        struct Kept {
            const char* what;
            double value;
            double expected;
        };
        const Kept kept[] = {
            {"exposure", double(engine->valueForSetting("exposure").value_or(0)), 40},
            {"saturation", double(engine->valueForSetting("saturation").value_or(0)), -60},
            {"contrast", double(engine->valueForSetting("contrast").value_or(0)), 30},
            {"cinema bars", engine->cinemaBarsRatio(), kScopeBars},
            {"makeup", double(engine->makeupEnabled()), 1},
            {"lips", double(engine->lipsStrength()), 70},
            {"aperture", double(engine->aperture()), 30},
            {"texture blend", double(engine->textureBlend()), 2},
            {"vectorscope zoom", double(engine->vectorscopeZoom()), 2},
            {"skin mask", double(engine->showSkinMask()), 1},
        };
        for (const Kept& setting : kept)
            QVERIFY2(setting.value == setting.expected, setting.what);
        QVERIFY(engine->lutDirectory() == model.library().lutDirectory().string());

        // The status names the lost card as the reason the processor runs the frames.
        QVERIFY(QTest::qWaitFor(
            [&] {
                model.refreshStatus();
                return !model.live()->formatNotice().isEmpty();
            },
            test::kDeadlineMs));
        // In the interface's language; the device's own words stay as it gave them.
        QCOMPARE(
            model.live()->formatNotice(),
            QStringLiteral("Видеокарта не используется (видеокарта потеряна: device lost): кадры считает "
                           "процессор."));
        QVERIFY(model.live()->status().contains(QStringLiteral("процессор")));

        // The preview shows the new engine's frames.
        QTRY_COMPARE_WITH_TIMEOUT(preview->pictureSize(), QSize(kWidth, kHeight), test::kDeadlineMs);
        preview->setModel(nullptr);
    }

    // A snapshot the lost engine cannot save is saved by the next good frame, on the processor: the
    // user gets the files and the message, not silence and not a picture of what the card left. Asked
    // before the camera runs, the first frame, which the card loses, takes it and its pictures are not
    // the frame; asked after the loss, no frame of the lost engine takes it. Every click is answered,
    // with the one snapshot.
    void aSnapshotTheLostCardCannotSaveIsSavedFromTheNextGoodFrame_data() {
        QTest::addColumn<int>("clicks");
        QTest::addColumn<bool>("afterLoss");
        QTest::addColumn<bool>("software"); // the card is the software Vulkan device, not the processor
        QTest::newRow("one click") << 1 << false << false;
        QTest::newRow("a second click before any frame") << 2 << false << false;
        QTest::newRow("asked after the loss") << 1 << true << false;
#if TAVRILO_HAS_VULKAN
        QTest::newRow("one click, software Vulkan device") << 1 << false << true;
#endif
    }

    void aSnapshotTheLostCardCannotSaveIsSavedFromTheNextGoodFrame() {
        QFETCH(int, clicks);
        QFETCH(bool, afterLoss);
        QFETCH(bool, software);
        std::unique_ptr<QTemporaryDir> folder;
        std::shared_ptr<platform::UserDefaults> defaults;
        QVERIFY(test::freshStore(folder, defaults));
        const std::filesystem::path picture = writePicture(*folder);
        const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
        const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", savedConfig); });
        const QString pictures = usePicturesIn(*folder);
        QVERIFY(!pictures.isEmpty());

        std::shared_ptr<gpu::Device> card;
#if TAVRILO_HAS_VULKAN
        std::shared_ptr<gpu::vulkan::Device> vulkan;
        const auto noValidationErrors = qScopeGuard([&] {
            if (vulkan) QCOMPARE(vulkan->validationErrors(), 0);
        });
        if (software) {
            gpu::vulkan::DeviceOptions options;
            options.allowCpuDevice = true;
            options.validation = true;
            options.pipelineCacheDirectory = test::sharedKernelsFolder().string();
            text::Message error;
            vulkan = gpu::vulkan::Device::create(options, error);
            QVERIFY2(vulkan, error.logText().c_str());
            card = vulkan;
        }
#endif
        const auto losing = std::make_shared<test::LosingDevice>(0, true, card);
        std::vector<AppModel::EngineDevice> asked;
        AppModel model(pictureModelOptions(
            *folder, defaults, picture, [losing] { return losing; }, asked));
        QVERIFY(model.hasEngine());
        QVERIFY(model.engine()->device() == std::shared_ptr<gpu::Device>(losing));
        QCOMPARE(model.engine()->device()->kind(), software ? gpu::DeviceKind::vulkan : gpu::DeviceKind::cpu);
        const std::weak_ptr<QLCameraEngine> lost = model.engine();
        QSignalSpy message(&model, &AppModel::snapshotMessageChanged);
        if (afterLoss) {
            model.onAppear();
            // The card fails at the first frame. Before the model hears of it (no event runs
            // meanwhile), the lost engine's camera stops, so no frame of it could take the snapshot.
            const std::shared_ptr<QLCameraEngine> engine = lost.lock();
            QVERIFY(test::eventually([&] { return engine->deviceLost(); }));
            engine->stop();
        }
        for (int i = 0; i < clicks; ++i)
            model.saveSnapshot();
        if (!afterLoss) model.onAppear();

        QTRY_VERIFY_WITH_TIMEOUT(message.count() >= clicks || !model.errorMessage().isEmpty(),
                                 test::kDeadlineMs);
        QCOMPARE(model.errorMessage(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(lost.expired(), test::kDeadlineMs);
        const QString base = savedBase(model.snapshotMessage(), pictures);
        QVERIFY2(!base.isEmpty(), qPrintable(model.snapshotMessage()));
        QCOMPARE(QDir(pictures + QStringLiteral("/Tavrilo Snapshots")).entryList(QDir::Files).size(), 4);

        // The output picture is the graded frame (a file is saved as recorded, not mirrored).
        QImage saved(base + QStringLiteral("-output.png"));
        QCOMPARE(saved.size(), QSize(kWidth, kHeight));
        saved = saved.convertToFormat(QImage::Format_RGB32);
        const std::vector<std::uint8_t> reference = referenceFrame(picture, false);
        QCOMPARE(reference.size(), std::size_t(kWidth * kHeight * 4));
        int largest = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const QRgb pixel = saved.pixel(x, y);
                const std::uint8_t* expected = &reference[std::size_t((y * kWidth + x) * 4)];
                for (const auto& [got, want] :
                     {std::pair{qBlue(pixel), expected[0]}, std::pair{qGreen(pixel), expected[1]},
                      std::pair{qRed(pixel), expected[2]}})
                    largest = std::max(largest, std::abs(got - int(want)));
            }
        // The dither follows the frame's number: a code either way.
        QVERIFY2(largest <= 2, qPrintable(QString::number(largest)));

        // No later answer comes.
        QTest::qWait(0);
        QCOMPARE(message.count(), clicks);
    }

#if TAVRILO_HAS_VULKAN
    // A kernel the graphics card's driver refuses is found when the first frame needs it (the bars
    // need the composition's): the frames move to the processor, and the status says why.
    void aKernelTheDriverRefusesMovesTheFramesToTheProcessor() {
        const test::RussianMessages russian;
        std::unique_ptr<QTemporaryDir> folder;
        std::shared_ptr<platform::UserDefaults> defaults;
        QVERIFY(test::freshStore(folder, defaults));
        const std::filesystem::path picture = writePicture(*folder);
        QVERIFY(refuseKernel("composeFrame"));
        const auto refuseNone = qScopeGuard([] {
            std::lock_guard guard(refusalMutex);
            refusedWords.clear();
        });
        const QByteArray savedDevice = qgetenv("TAVRILO_DEVICE"), savedCache = qgetenv("XDG_CACHE_HOME");
        const auto restore = qScopeGuard([&] {
            qputenv("TAVRILO_DEVICE", savedDevice);
            qputenv("XDG_CACHE_HOME", savedCache);
        });
        qputenv("TAVRILO_DEVICE", "vulkan");
        qputenv("XDG_CACHE_HOME", folder->filePath("cache").toUtf8());

        std::vector<AppModel::EngineDevice> asked;
        AppModel model(pictureModelOptions(*folder, defaults, picture, nullptr, asked));
        QVERIFY(model.hasEngine());
        const std::weak_ptr<QLCameraEngine> first = model.engine();
        model.engine()->waitForDeviceStart();
        QVERIFY2(model.engine()->framesOnGpu(), model.engine()->deviceFallback().logText().c_str());
        model.setCinemaBars(int(AppModel::CinemaBars::scope));
        model.onAppear();

        QTRY_VERIFY_WITH_TIMEOUT(first.expired(), test::kDeadlineMs);
        QVERIFY(asked == (std::vector{AppModel::EngineDevice::chosen, AppModel::EngineDevice::processor}));
        const std::shared_ptr<QLCameraEngine> engine = model.engine();
        QVERIFY(engine && engine->device()->kind() == gpu::DeviceKind::cpu);
        const std::uint32_t finished = engine->framesFinished();
        QTRY_VERIFY_WITH_TIMEOUT(engine->framesFinished() >= finished + 3, test::kDeadlineMs);
        QCOMPARE(outputBytes(*engine).size(), std::size_t(kWidth * kHeight * 4));

        QVERIFY(QTest::qWaitFor(
            [&] {
                model.refreshStatus();
                return !model.live()->formatNotice().isEmpty();
            },
            test::kDeadlineMs));
        const QString notice = model.live()->formatNotice();
        QVERIFY2(
            notice.startsWith(QStringLiteral("Видеокарта не используется (видеокарта потеряна: cannot create "
                                             "pipeline composeFrame: vkCreateComputePipelines")) &&
                notice.endsWith(QStringLiteral("): кадры считает процессор.")),
            qPrintable(notice));
    }
#endif
};

QTEST_MAIN(LostDeviceTest)
#include "lost_device_test.moc"
