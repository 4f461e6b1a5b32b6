// What one slider step costs the interface thread: AppModel::setValue with a running engine and a
// defaults store on disk (the look is written back as JSON on every step). Run with the frame loop
// idle and while a 1280×720 fake camera is graded at its own pace, to show that the interface
// thread does not wait for frames and the camera keeps its rate while a slider moves.
#include "app/model/app_model.h"
#include "engine/style/ql_style_file.h"
#include "platform/encoding/base64.h"
#include "platform/files/files.h"
#include "platform/video/capture_fake.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <thread>

namespace {

using namespace tavrilo;

platform::FakeCaptureDevice hdCamera() {
    platform::FakeCaptureDevice device;
    device.info.uniqueID = "bench";
    device.info.name = "bench";
    device.info.isBuiltIn = true;
    platform::CaptureFormat format;
    format.width = 1280;
    format.height = 720;
    format.mediaSubtype = platform::kPixelFormat420v;
    format.frameRateRanges = {{1, 30}};
    device.info.formats = {format};
    return device;
}

// A model with the engine on the CPU device over one 1280×720 fake camera, its files in `folder`.
std::unique_ptr<AppModel> benchModel(const QTemporaryDir& folder,
                                     std::shared_ptr<platform::UserDefaults> defaults, bool cameraRunning) {
    auto captures =
        std::make_shared<platform::FakeCaptureSystem>(std::vector<platform::FakeCaptureDevice>{hdCamera()});
    AppModel::Options options;
    options.defaults = defaults;
    options.stylesDirectory = std::filesystem::path(folder.path().toStdString()) / "Styles";
    options.makeupLooksFile = std::filesystem::path(folder.path().toStdString()) / "looks.json";
    options.deviceFolder.clear();
    options.statusIntervalMilliseconds = 3600 * 1000;
    options.cameraAccess = [cameraRunning] {
        return cameraRunning ? AppModel::CameraAccess::authorized : AppModel::CameraAccess::denied;
    };
    options.makeEngine = [captures, defaults](AppModel::EngineDevice device, QLError* error) {
        QLCameraEngine::Options engineOptions;
        engineOptions.processorOnly = device == AppModel::EngineDevice::processor;
        engineOptions.captureSystem = captures;
        engineOptions.defaults = defaults;
        engineOptions.frameServers = std::make_shared<platform::InProcessFrameServers>();
        return QLCameraEngine::createWithError(engineOptions, error);
    };
    return std::make_unique<AppModel>(options);
}

// Waits until the camera's loop has reached its pace.
void waitForFrames(AppModel& model) {
    for (int i = 0; i < 200 && model.engine()->framesFinished() < 10; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

void sliderStep(benchmark::State& state) {
    // 0: steps back to back, no camera; 1: camera running, no steps, iterations of 16 ms (the
    // camera's own rate); 2: camera running, one step every 16 ms, as a slider dragged at display
    // rate gives them.
    const int mode = int(state.range(0));
    const bool cameraRunning = mode != 0;
    QTemporaryDir folder;
    const auto owned = benchModel(folder,
                                  std::make_shared<platform::UserDefaults>(
                                      std::filesystem::path(folder.path().toStdString()) / "defaults.json"),
                                  cameraRunning);
    AppModel& model = *owned;
    if (!model.hasEngine()) {
        state.SkipWithError("no engine");
        return;
    }
    model.onAppear();
    if (cameraRunning) waitForFrames(model);
    const std::uint32_t framesBefore = model.engine()->framesFinished();
    const auto start = std::chrono::steady_clock::now();
    int step = 0;
    const QString contrast = QStringLiteral("contrast");
    for (auto _ : state) {
        if (mode != 1) model.setValue(double(step++ % 200 - 100), contrast);
        if (mode != 0) std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["frames/s during steps"] =
        double(model.engine()->framesFinished() - framesBefore) / seconds;
}

BENCHMARK(sliderStep)->ArgName("mode")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The rate a 1280×720 camera at 30 frames per second keeps under a look, and how many cores the
// process keeps busy meanwhile: 0 the new style, 1 one exposure change, 2 contrast +60, 3 the
// standard style. Each iteration is one second of the running camera.
void cameraRateByLook(benchmark::State& state) {
    const int look = int(state.range(0));
    QTemporaryDir folder;
    const auto owned = benchModel(folder, std::make_shared<platform::UserDefaults>(), true);
    AppModel& model = *owned;
    if (!model.hasEngine()) {
        state.SkipWithError("no engine");
        return;
    }
    if (look == 1) model.setValue(10, QStringLiteral("exposure"));
    if (look == 2) model.setValue(60, QStringLiteral("contrast"));
    if (look == 3) {
        const auto standard = platform::readFile(platform::resourcesFolder() / "Styles" / "Standard.json");
        if (!standard.ok || model.engine()->applyStyleJSON(standard.bytes)) {
            state.SkipWithError("the standard style did not apply");
            return;
        }
    }
    model.onAppear();
    waitForFrames(model);
    const std::uint32_t framesBefore = model.engine()->framesFinished();
    const std::clock_t cpuBefore = std::clock();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        std::this_thread::sleep_for(std::chrono::seconds(1));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["frames/s"] = double(model.engine()->framesFinished() - framesBefore) / seconds;
    state.counters["cores busy"] = double(std::clock() - cpuBefore) / CLOCKS_PER_SEC / seconds;
}

BENCHMARK(cameraRateByLook)
    ->ArgName("look")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// What applying a style costs the interface thread, with the engine on the CPU device and no camera:
// "lut" 0 the standard style TealHour as it ships (its LUT is a built-in file), 1 the same carrying an
// embedded LUT of 80 points (about 12 MiB of cube text, 16 MiB of style file), as a style file put in
// the folder by hand may carry it; 2 that style imported, its LUT in the library's store.
void applyStyle(benchmark::State& state) {
    QTemporaryDir folder;
    const auto standard = platform::readFile(platform::resourcesFolder() / "Styles" / "TealHour.json");
    if (!standard.ok) {
        state.SkipWithError("no standard style");
        return;
    }
    std::string style = standard.bytes;
    if (state.range(0)) {
        constexpr int kPoints = 80;
        std::string cube = "LUT_3D_SIZE " + std::to_string(kPoints) + "\n";
        for (int i = 0; i < kPoints * kPoints * kPoints; ++i)
            cube += "0.501961 0.250980 0.125490\n";
        const std::optional<std::string> embedded = QLStyleFile::styleJSONWithParts(
            style, std::nullopt, QLStyleFile::Part{"Big.cube", platform::base64Encode(cube)});
        if (!embedded) {
            state.SkipWithError("the LUT was not embedded");
            return;
        }
        style = *embedded;
    }
    const std::filesystem::path styles = std::filesystem::path(folder.path().toStdString()) / "Styles";
    std::filesystem::path file = styles / "big.json";
    std::filesystem::create_directories(styles);
    std::ofstream(file, std::ios::binary) << style;
    if (state.range(0) == 2) {
        // Imported: the LUT goes to the library's store and the stored style names it.
        const std::filesystem::path outside = std::filesystem::path(folder.path().toStdString()) / "big.json";
        std::filesystem::rename(file, outside);
        const auto imported = app::StyleLibrary(styles).importFile(outside);
        if (!imported) {
            state.SkipWithError("the style was not imported");
            return;
        }
        file = imported.value.url;
        style = platform::readFile(file).bytes;
    }

    const auto owned = benchModel(folder, std::make_shared<platform::UserDefaults>(), false);
    AppModel& model = *owned;
    while (model.isLibraryBusy())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const auto listed = std::find_if(model.styles().begin(), model.styles().end(),
                                     [&](const app::SavedStyle& saved) { return saved.url == file; });
    if (!model.hasEngine() || listed == model.styles().end()) {
        state.SkipWithError("no engine, or the style was not listed");
        return;
    }
    const app::SavedStyle saved = *listed;
    for (auto _ : state)
        model.apply(saved, false);
    state.counters["style MiB"] = double(style.size()) / (1 << 20);
}

BENCHMARK(applyStyle)->ArgName("lut")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
