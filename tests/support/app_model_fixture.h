// What the Qt model and view tests share to build the real application model: its options on a
// temporary folder, and an engine over a fake or file camera.
#pragma once

#include "app/model/app_model.h"
#include "platform/defaults/user_defaults.h"
#include "platform/publish/frame_server.h"
#include "platform/video/capture_fake.h"
#include "tests/backends/gpu/engine_test_support.h"

#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace tavrilo::test {

inline QString u8(const char* text) { return QString::fromUtf8(text); }

// A camera "usb-1" that streams `width` × `height` frames at each of `rates` frames a second.
inline platform::FakeCaptureDevice streamingCamera(const std::vector<double>& rates = {30}, int width = 64,
                                                   int height = 36) {
    platform::FakeCaptureDevice device;
    device.info.uniqueID = "usb-1";
    device.info.name = "Integrated Camera";
    platform::CaptureFormat format;
    format.width = width;
    format.height = height;
    format.mediaSubtype = platform::kPixelFormat420v;
    for (double rate : rates)
        format.frameRateRanges.push_back({rate, rate});
    device.info.formats = {format};
    return device;
}

// Waits until the library's worker has done all that was asked of it: the style list the model
// makes at start and after each change of the styles folder arrives there. False when it did not
// within the deadline.
[[nodiscard]] inline bool libraryDone(const AppModel& model) {
    return QTest::qWaitFor([&model] { return !model.isLibraryBusy(); },
                           int(std::chrono::milliseconds(kEventDeadline).count()));
}

// A new temporary folder and an empty in-memory store, as each test function starts with; false when
// the folder cannot be made.
inline bool freshStore(std::unique_ptr<QTemporaryDir>& folder,
                       std::shared_ptr<platform::UserDefaults>& defaults) {
    folder = std::make_unique<QTemporaryDir>();
    defaults = std::make_shared<platform::UserDefaults>();
    return folder->isValid();
}

// The model's options with its styles, resources and looks in `folder`, camera access granted and
// no device folder to watch; no engine.
inline AppModel::Options modelOptions(const QTemporaryDir& folder,
                                      std::shared_ptr<platform::UserDefaults> defaults) {
    AppModel::Options options;
    options.defaults = std::move(defaults);
    options.stylesDirectory = folder.filePath("styles").toStdString();
    options.resourcesDirectory = folder.filePath("resources").toStdString();
    options.makeupLooksFile = folder.filePath("looks.json").toStdString();
    options.cameraAccess = [] { return AppModel::CameraAccess::authorized; };
    options.deviceFolder.clear();
    return options;
}

// An engine on `captures` with the program's kernels and models, a cool machine on mains power.
inline QLCameraEngine::Options engineOptions(std::shared_ptr<platform::CaptureSystem> captures,
                                             std::shared_ptr<platform::UserDefaults> defaults) {
    QLCameraEngine::Options engine;
    engine.captureSystem = std::move(captures);
    engine.defaults = std::move(defaults);
    engine.frameServers = std::make_shared<platform::InProcessFrameServers>();
    engine.thermalState = [] { return 0; };
    engine.lowPowerMode = [] { return false; };
    return engine;
}

// The same with the stand-in kernels and no models.
inline QLCameraEngine::Options standInEngineOptions(std::shared_ptr<platform::CaptureSystem> captures,
                                                    std::shared_ptr<platform::UserDefaults> defaults) {
    QLCameraEngine::Options engine = engineOptions(std::move(captures), std::move(defaults));
    engine.kernels = kStandInKernels;
    withoutModels(engine);
    return engine;
}

} // namespace tavrilo::test
