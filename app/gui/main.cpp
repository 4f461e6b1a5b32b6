// Tavrilo: the application's entry. Makes the one user-defaults store, the application model with
// its engine and the main window, and runs the event loop until the last window closes.
#include "app/gui/app_language.h"
#include "app/gui/app_palette.h"
#include "app/gui/drawing_backend.h"
#include "app/gui/qml_types.h"
#include "app/gui/quit_on_signals.h"
#include "app/gui/view_preferences.h"
#include "app/model/app_model.h"
#include "app/model/network_monitor.h"
#include "app/model/preferences_room.h"
#include "backends/gpu/camera_engine.h"
#include "platform/defaults/user_defaults.h"
#include "platform/files/files.h"
#include "platform/video/ffmpeg_log.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The language chosen in the settings wins over the system's; Qt's own texts and formats (the file
// dialog) follow the interface's language, also when that is Russian for want of a catalogue in the
// system's.
std::unique_ptr<tavrilo::app_language::Translations>
installTranslation(const tavrilo::platform::UserDefaults& defaults) {
    return std::make_unique<tavrilo::app_language::Translations>(tavrilo::app_language::shown(
        tavrilo::app_language::atStart(defaults), QLocale::system().uiLanguages()));
}

// A debugging aid: with TAVRILO_SCREENSHOT naming a PNG file, saves the main window there a few
// seconds after it opens and quits.
void scheduleScreenshot(QQmlApplicationEngine& engine) {
    const QString file = qEnvironmentVariable("TAVRILO_SCREENSHOT");
    if (file.isEmpty() || engine.rootObjects().isEmpty()) return;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().front());
    if (!window) return;
    QTimer::singleShot(4000, window, [window, file] {
        if (!window->grabWindow().save(file)) qWarning("could not save %s", qPrintable(file));
        QCoreApplication::quit();
    });
}

} // namespace

int main(int argc, char* argv[]) {
    // A save past `ulimit -f` then fails like any other failed save instead of ending the process.
    tavrilo::platform::ignoreFileSizeLimitSignal();
    tavrilo::platform::installFfmpegLogBridge();
    // A widgets application, so the file panels can be the desktop's.
    QApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Tavrilo"));
    QGuiApplication::setApplicationVersion(QStringLiteral(TAVRILO_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("tavrilo"));
    QGuiApplication::setQuitOnLastWindowClosed(true);
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/tavrilo/tavrilo.svg")));
    tavrilo::quitOnTerminationSignals();
    tavrilo::chooseDrawingBackend();
    tavrilo::registerQmlTypes();

    tavrilo::AppModel::removeLeftOverTemporaries();

    // One store for the engine, the model and the shell.
    const auto defaults = std::make_shared<tavrilo::platform::UserDefaults>(
        tavrilo::platform::UserDefaults::standardFile(), tavrilo::preferencesRoom());
    const auto translations = installTranslation(*defaults);

    // The network camera source; what a camera needs put back is kept beside the other state.
    tavrilo::SRTMonitor::Options networkOptions;
    networkOptions.defaults = defaults;
    if (const auto state = tavrilo::platform::stateHome(); !state.empty())
        networkOptions.restoreFile = state / "Tavrilo" / "camera-restore.json";
    const auto network = std::make_shared<tavrilo::SRTMonitor>(std::move(networkOptions));

    tavrilo::AppModel::Options options;
    options.defaults = defaults;
    options.network = network;
    options.resourcesDirectory = tavrilo::platform::resourcesFolder();
    options.checksForUpdates = true;
    options.makeEngine = [defaults](tavrilo::AppModel::EngineDevice device, QLError* error) {
        QLCameraEngine::Options engineOptions;
        engineOptions.defaults = defaults;
        engineOptions.processorOnly = device == tavrilo::AppModel::EngineDevice::processor;
        return QLCameraEngine::createWithError(std::move(engineOptions), error);
    };
    tavrilo::AppModel model(std::move(options));
    // The restart in another language starts the new instance only once this one has let go of its
    // camera: a V4L2 device still streaming here would be busy for it.
    tavrilo::ViewPreferences preferences(defaults, {[&model] { model.releaseCamera(); }, {}});

    // Where the window was, or its first size in the middle, within the screen's free area.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect place =
        preferences.mainWindowPlace(screen ? screen->availableGeometry() : QRect(0, 0, 1280, 820));
    QQmlApplicationEngine engine;
    engine.setInitialProperties({{QStringLiteral("model"), QVariant::fromValue(&model)},
                                 {QStringLiteral("preferences"), QVariant::fromValue(&preferences)},
                                 {QStringLiteral("opensSettingsWithMainWindow"),
                                  defaults->boolValue("QLOpenSettings").value_or(false)},
                                 {QStringLiteral("x"), place.x()},
                                 {QStringLiteral("y"), place.y()},
                                 {QStringLiteral("width"), place.width()},
                                 {QStringLiteral("height"), place.height()},
                                 {QStringLiteral("startsMaximized"), preferences.mainWindowMaximized()}});
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/tavrilo/qml/Main.qml")));
    if (engine.rootObjects().isEmpty()) return 1;
    // Qt's file and colour dialogs as dark as the main window.
    QApplication::setPalette(tavrilo::paletteOfWindow(*engine.rootObjects().front()));
    scheduleScreenshot(engine);
    const int status = app.exec();
    // A camera streaming to us gets its own streaming choice back before the process ends; a
    // camera that does not answer keeps the quit waiting no longer than this, and the choice is
    // put back at the next start.
    constexpr std::chrono::seconds kNetworkCleanUpBound{15};
    if (network->hasPendingWork() && !network->closeAndWait(kNetworkCleanUpBound))
        std::fprintf(stderr,
                     "The network camera's previous streaming choice is put back at the next start.\n");
    // The preferences are written behind the interface's back; the last changes go to disk now.
    defaults->flush();
    // A graphics card's kernels still being made would hold the end for as long as the compiles
    // under way take, seconds on a slow driver: everything the user made is written by now, and a
    // snapshot or a style being written is waited for, so the process ends without them.
    if (const auto& cameraEngine = model.engine(); cameraEngine && !cameraEngine->preparingDevice().empty() &&
                                                   !model.isSavingSnapshot() && !model.isLibraryBusy()) {
        std::fprintf(stderr, "Ending without waiting for the graphics card's kernels.\n");
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
