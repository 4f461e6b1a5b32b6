/*
 * Sits between the views and the camera engine. It keeps every slider value in values_ and sends
 * each one to the engine as a whole number through roundedForEngine. It writes the user's settings
 * to the shared UserDefaults store and reads them back at start. The constructor reads the stored
 * settings, restores the undo record, makes the engine, applies the stored look and only then
 * starts the style listing. onAppear, which runs once, pushes the settings, picks a tool and a
 * camera, and starts the status poll. Timer, folder-watcher and engine callbacks reach the model
 * through post with a QPointer, so they do nothing once the model is gone.
 */
#include "app/model/app_model.h"
#include "app/model/engine_texts.h"

#include "platform/files/files.h"
#include "platform/log/log.h"

#include <QCoreApplication>
#include <QFileSystemWatcher>
#include <QMetaObject>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unistd.h>

namespace tavrilo {

namespace {

using Json = platform::UserDefaults::Value;

// The settings store and the engine take keys as std::string; QString::toStdString gives the key's
// UTF-8.
std::string keyText(const QString& key) { return key.toStdString(); }

// Typed reading of the stored settings: the stored object is taken only when it has the expected
// kind; anything else gives the default and leaves the stored value as it is.
double storedNumber(const platform::UserDefaults& defaults, const char* key, double fallback) {
    // Any value that is not a number, for example the text "40", gives the fallback and leaves the
    // stored entry untouched.
    const auto value = defaults.value(key);
    return value && value->is_number() ? value->get<double>() : fallback;
}

bool storedFlag(const platform::UserDefaults& defaults, const char* key) {
    // An absent flag, or one boolValue cannot read, counts as off.
    return defaults.boolValue(key).value_or(false);
}

// For flags that default to on, such as syphonEnabled and textureLoop, which storedFlag's false
// default cannot express.
bool storedObjectFlag(const platform::UserDefaults& defaults, const char* key, bool fallback) {
    const auto value = defaults.value(key);
    return value && value->is_boolean() ? value->get<bool>() : fallback;
}

// An absent or unreadable integer is 0, which every caller here maps to its first or off choice.
std::int64_t storedInteger(const platform::UserDefaults& defaults, const char* key) {
    return defaults.integerValue(key).value_or(0);
}

// Colours are kept as three sRGB components in doubles, so a stored colour reads back exactly.
SrgbColor storedColor(const platform::UserDefaults& defaults, const char* key, SrgbColor fallback) {
    const auto value = defaults.value(key);
    // Exactly three components are required: [1, 0.2] or [1, 0.2, 0.3, 1] gives the fallback.
    if (!value || !value->is_array() || value->size() != 3) return fallback;
    for (const auto& component : *value)
        if (!component.is_number()) return fallback;
    return SrgbColor{(*value)[0].get<double>(), (*value)[1].get<double>(), (*value)[2].get<double>()};
}

QStringList storedTexts(const platform::UserDefaults& defaults, const char* key) {
    QStringList texts;
    const auto value = defaults.value(key);
    if (!value || !value->is_array()) return texts;
    for (const auto& entry : *value) {
        // One non-text entry empties the whole list rather than skipping that entry: ["a.mov", 3]
        // reads as no files.
        if (!entry.is_string()) return {};
        texts << QString::fromStdString(entry.get<std::string>());
    }
    return texts;
}

// A dictionary whose every entry is an integer, or nothing.
std::optional<Json> storedIntegerDictionary(const platform::UserDefaults& defaults, const std::string& key) {
    auto dictionary = defaults.dictionaryValue(key);
    if (!dictionary) return std::nullopt;
    for (const auto& [name, entry] : dictionary->items())
        if (!entry.is_number_integer()) return std::nullopt;
    return dictionary;
}

std::int64_t integerEntry(const std::optional<Json>& dictionary, const char* name) {
    // A missing dictionary or a missing key reads as 0. storedIntegerDictionary has already
    // checked that every entry is an integer, so the get below meets only integers.
    if (!dictionary || !dictionary->contains(name)) return 0;
    return (*dictionary)[name].get<std::int64_t>();
}

// Engine colours are always opaque; the stored colour has no alpha to carry.
QLColor engineColor(const SrgbColor& color) { return QLColor{color.r, color.g, color.b, 1.0}; }

bool isNetworkID(const QString& id) {
    // Both the Log and the Rec.709 ids select the same network source, so either counts as a
    // network camera.
    return id == QLatin1String(AppModel::kNetworkLogID) || id == QLatin1String(AppModel::kNetworkRec709ID);
}

QVariantList integerList(const std::vector<int>& values) {
    // QML takes the list as variants, one int each.
    QVariantList list;
    for (int value : values)
        list << value;
    return list;
}

bool contains(const std::vector<int>& values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Whole-number text of a slider value: halves away from zero, "+" in front of 1 and more.
QString signedWholeNumber(double value) {
    // llround rounds halves away from zero: 2.5 gives "+3", -2.5 gives "-3", 0.4 gives "0", and
    // -0.6 gives "-1".
    const std::int64_t whole = AppModel::roundedForEngine(value);
    return whole >= 1 ? QStringLiteral("+%1").arg(whole) : QString::number(whole);
}

// The width-to-height ratios the engine's bars frame; barsRatio gives 0 for no bars.
constexpr double kCinemaBarsWide = 1.85;
constexpr double kCinemaBarsScope = 2.39;

} // namespace

AppModel::AppModel(Options options, QObject* parent)
    : SettingValueSource(parent), options_(std::move(options)),
      defaults_(options_.defaults ? options_.defaults : std::make_shared<platform::UserDefaults>()),
      network_(options_.network ? options_.network : std::make_shared<UnavailableNetworkSource>()),
      library_(options_.stylesDirectory, options_.resourcesDirectory), live_(this),
      lookLibrary_(options_.makeupLooksFile), favoriteStyles_("favoriteStyles", *defaults_),
      favoriteTextures_("favoriteTextures", *defaults_) {
    // The update checker shares the model's store and URL opener unless the options give it its
    // own.
    if (!options_.updates.defaults) options_.updates.defaults = defaults_;
    if (!options_.updates.openUrl) options_.updates.openUrl = options_.openUrl;
    updates_ = new UpdateChecker(options_.updates, this);
    // Only fields are read here; the engine receives them later, when onAppear calls pushSettings.
    readStoredSettings();
    myLooks_ = lookLibrary_.load().looks;
    // An unreadable record gives no undo record at all rather than a partial one.
    styleBefore_ = std::nullopt;
    if (const auto data = defaults_->dataValue("styleBefore"))
        styleBefore_ = app::StyleBefore::fromJSON(
            std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
    // Starts on the first HSL channel, so an HSL reset always has a channel to work on.
    setSelectedChannel(HSLChannel::all().front().key);
    // Whether the balance can be undone depends on the live values as much as on the record.
    connect(this, &SettingValueSource::valuesChanged, this, &AppModel::autoUndoChanged);

    // Without a factory, or when the factory fails, engine_ stays empty and every engine call
    // below is skipped.
    createEngine(EngineDevice::chosen);
    // Applies the stored look and then reads the engine's values back into values_.
    pushLook();
    // A large styles folder takes seconds to list: the window comes first, the list after it.
    startAppliedStyleID_ = defaults_->stringValue("appliedStyle").value_or(std::string());
    reloadStyles();
}

AppModel::~AppModel() {
    // A listing under way ends at its next file: the worker is waited for, and nobody needs its list.
    ++*listingRequests_;
}

void AppModel::applyStoredLook() {
    // With no stored look, the engine keeps the look it started with.
    const auto stored = defaults_->value("currentStyle");
    if (!stored) return;
    std::optional<std::string> problem;
    // A stored value of the wrong kind fails in the same way as a look the engine refuses, and
    // both go on to be kept aside.
    if (!stored->is_string())
        problem = "it is not a text";
    else if (const auto refused = engine_->applyStyleJSON(stored->get<std::string>()))
        problem = refused->logText();
    if (!problem) return;

    // The look starts new, but the user's stored look is not thrown away: it is kept in a file of its
    // own beside the preferences, and only then removed from them.
    const std::string text = stored->is_string() ? stored->get<std::string>() : stored->dump();
    std::string kept;
    // The reason logged when the store is memory-only; later steps replace it with the actual
    // reason.
    std::string failure = "the preferences are not kept in a file";
    if (!defaults_->file().empty()) {
        // The preferences' folder may not be there yet: the store makes it with its first write.
        const platform::FileResult folder = platform::createDirectories(defaults_->file().parent_path());
        if (!folder) failure = folder.error.logText();
        // Names follow the pattern currentStyle.broken-<local time stamp>.json, then -2 up to -99
        // when earlier names are taken.
        const std::string base = "currentStyle.broken-" + platform::localTimeText("%Y%m%d-%H%M%S");
        // Stops at the first name written, at the first write error, or after 99 tries.
        for (int number = 1; folder && number < 100 && kept.empty(); ++number) {
            const std::filesystem::path aside =
                defaults_->file().parent_path() /
                ((number == 1 ? base : base + "-" + std::to_string(number)) + ".json");
            std::error_code ec;
            // symlink_status also sees a dangling link, so neither an earlier kept look nor a link
            // is ever written through.
            if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) continue;
            const platform::FileResult written = platform::createExclusive(aside, text);
            // The first write error ends the search, and its reason is logged.
            if (!written) {
                failure = written.error.logText();
                break;
            }
            // A non-empty kept path is what ends the loop and allows the stored look to be
            // removed.
            kept = aside.string();
        }
    }
    if (kept.empty()) {
        // Nowhere to keep it: it stays in the preferences until the next change of the look.
        platform::log(platform::LogLevel::Warning, "settings",
                      "the stored look \u201ccurrentStyle\u201d could not be applied (" + *problem +
                          ") nor kept aside (" + failure + "); the look starts new.");
        return;
    }
    platform::log(platform::LogLevel::Warning, "settings",
                  "the stored look \u201ccurrentStyle\u201d could not be applied (" + *problem +
                      "); it was kept as \u201c" + kept + "\u201d and the look starts new.");
    // Removed only after its copy exists on disk, so the look is never lost.
    defaults_->remove("currentStyle");
}

void AppModel::readStoredSettings() {
    const auto& d = *defaults_;
    // The guide step is only read while the guide is still open; otherwise guideStep_ keeps its
    // initial value.
    if (!storedFlag(d, "guideClosed")) {
        guideStep_ = guideStepFromRawValue(storedInteger(d, "guideStep"));
    }
    makeupEnabled_ = storedFlag(d, "makeupEnabled");
    lipsStrength_ = storedNumber(d, "lipsStrength", 40);
    lipsFeather_ = storedNumber(d, "lipsFeather", 50);
    // The fallbacks are the fields' own initial colours, so a bad stored colour changes nothing.
    lipsColor_ = storedColor(d, "lipsColor", lipsColor_);
    blushStrength_ = storedNumber(d, "blushStrength", 0);
    blushColor_ = storedColor(d, "blushColor", blushColor_);
    browStrength_ = storedNumber(d, "browStrength", 0);
    linerStrength_ = storedNumber(d, "linerStrength", 0);
    wingLength_ = storedNumber(d, "wingLength", 0);
    wingLift_ = storedNumber(d, "wingLift", 50);
    wingWidth_ = storedNumber(d, "wingWidth", 50);
    contourStrength_ = storedNumber(d, "contourStrength", 0);
    // Lashes were once part of the liner: an older store carries only the liner's strength.
    lashStrength_ = storedNumber(d, "lashStrength", storedNumber(d, "linerStrength", 0));

    syphonEnabled_ = storedObjectFlag(d, "syphonEnabled", true);
    // Capped at the engine's maximum; no lower bound is applied here.
    denoiseStrength_ =
        std::min(storedNumber(d, "denoiseStrength", 0), double(QLCameraEngine::maxDenoiseStrength()));
    const std::int64_t bars = storedInteger(d, "cinemaBars");
    // 1 is wide, 2 is scope, and any other stored integer means no bars.
    cinemaBars_ = bars == 1 ? CinemaBars::wide : bars == 2 ? CinemaBars::scope : CinemaBars::off;
    depthOfFieldEnabled_ = storedFlag(d, "depthOfFieldEnabled");
    aperture_ = storedNumber(d, "aperture", 60);
    cinema24Enabled_ = storedFlag(d, "cinema24Enabled");
    shutterAngle_ = storedNumber(d, "shutterAngle", 180);

    const std::int64_t source = storedInteger(d, "textureSource");
    // 1 to 9 are the TextureSource values from Grain to KestanHairDust; anything else means None
    // (0).
    textureSource_ = source >= 1 && source <= 9 ? int(source) : 0;
    if (const auto file = d.stringValue("textureFile")) textureFile_ = QString::fromStdString(*file);
    const std::int64_t blend = storedInteger(d, "textureBlend");
    // The same 0 to 4 range that setTextureBlend accepts.
    textureBlend_ = blend >= 0 && blend <= 4 ? int(blend) : 0;
    textureAmount_ = storedNumber(d, "textureAmount", 50);
    textureScale_ = storedNumber(d, "textureScale", 50);
    textureLoop_ = storedObjectFlag(d, "textureLoop", true);
    onlyFavoriteStyles_ = storedFlag(d, "onlyFavoriteStyles");
    onlyFavoriteTextures_ = storedFlag(d, "onlyFavoriteTextures");
    myTextureFiles_ = storedTexts(d, "myTextureFiles");
}

void AppModel::createEngine(EngineDevice device) {
    // Without a factory the model runs with no engine, and nothing below is set.
    if (!options_.makeEngine) return;
    QLError error;
    engine_ = options_.makeEngine(device, &error);
    if (!engine_) {
        // The engine's description goes through messageText, so it is shown in the interface's
        // language.
        setErrorMessage(tr("Не удалось запустить обработку: %1").arg(messageText(error.description)));
        return;
    }
    // The engine looks up the look's LUT file names in the library's LUT store.
    engine_->setLutDirectory(library_.lutDirectory().string());
    // The engine tells of the loss on its completion thread; the model replaces it on its own.
    engine_->setDeviceLostHandler([self = QPointer(this), lost = std::weak_ptr<QLCameraEngine>(engine_)] {
        post(self, [lost](AppModel& model) { model.replaceLostEngine(lost); });
    });
}

void AppModel::replaceLostEngine(const std::weak_ptr<QLCameraEngine>& lost) {
    // lock() gives null when the reporting engine is gone, and it gives some other engine when
    // this one has already been replaced; both reports are dropped.
    if (!engine_ || lost.lock() != engine_) return;
    // Kept after the engine is dropped, so the status line goes on naming why the card is not
    // used.
    deviceLostReason_ = engine_->deviceFallback();
    platform::log(platform::LogLevel::Warning, "engine",
                  deviceLostReason_.logText() + "; the frames go on on the processor");
    // What waits for an answer of the old engine gets none: it ends now rather than never.
    stopSkinStage();
    // Auto and transfer runs waited on the old engine; they are ended and announced as stopped.
    if (isAutoRunning_) {
        setAutoSummary(std::nullopt);
        setAutoRunning(false, false);
    }
    if (isTransferRunning_) {
        isTransferRunning_ = false;
        transferSummary_.reset();
        emit transferChanged();
    }
    // A snapshot asked for and not yet taken, or taken by a frame the card lost, is taken by the new
    // engine's first frame instead.
    std::filesystem::path snapshotFolder;
    QLCameraEngine::SnapshotCompletion snapshotAnswer;
    // Moves any pending snapshot request out of the old engine, so it outlives that engine.
    const bool snapshotAsked = engine_->takeSnapshotRequest(snapshotFolder, snapshotAnswer);
    // The old engine goes first, so its camera and outputs are free for the new one: the views let
    // go of it, and letting go here stops its camera and drains its queues.
    std::shared_ptr<QLCameraEngine> old = std::move(engine_);
    emit engineChanged();
    old.reset();
    // The processor is chosen directly, so the card that was just lost is not tried again.
    createEngine(EngineDevice::processor);
    if (engine_) {
        // The snapshot request is handed over before the look is pushed, so the new engine's first
        // frame can answer it.
        if (snapshotAsked) engine_->saveSnapshotToDirectory(snapshotFolder, std::move(snapshotAnswer));
        // Everything the old engine was told is told to the new one again: look, settings and
        // camera.
        pushLook();
        pushSettings();
        startSelectedCamera();
    } else if (snapshotAsked) {
        // With no new engine, the waiting caller still receives an answer: a failure.
        QLCameraEngine::answerSnapshotFailure(std::move(snapshotAnswer), nullptr);
    }
    // The second notification announces the new engine, or that there is none.
    emit engineChanged();
}

void AppModel::pushLook() {
    // Without an engine there is no stored look to apply, and refreshValues then returns at once
    // as well.
    if (engine_) applyStoredLook();
    refreshValues();
}

void AppModel::pushSettings() {
    // Each of these helpers checks for the engine itself, so all three are safe to call with none.
    pushOutputAndCinemaSettings();
    pushTexture();
    pushMakeupSettings();
    if (!engine_) return;
    engine_->setCompareEnabled(compare_);
    engine_->setFacePointsEnabled(showFacePoints_);
    engine_->setShowSkinMask(showSkinMask_);
    engine_->setSkinCheckEnabled(skinCheckEnabled_);
    // 2 when zoomed in, else 1.
    engine_->setVectorscopeZoom(vectorscopeZoomed_ ? 2 : 1);
}

QString AppModel::noAccessMessage() {
    // Access to a video device is its file permission, usually granted through the "video" group.
    return tr(
        "Нет доступа к камере: у пользователя нет прав на устройства /dev/video*. Добавьте его в группу "
        "«video» и войдите в систему заново.");
}

AppModel::CameraAccess AppModel::cameraAccessFromDevices(const std::filesystem::path& devices) {
    std::error_code error;
    bool anyNode = false;
    // When the folder cannot be read, the error code ends the loop with no entries, which counts
    // as authorized.
    for (const auto& entry : std::filesystem::directory_iterator(devices, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("video", 0) != 0) continue;
        anyNode = true;
        // One video* node that this process can both read and write is enough. If /dev/video0 is
        // closed and /dev/video1 is open, the answer is authorized.
        if (::access(entry.path().c_str(), R_OK | W_OK) == 0) return CameraAccess::authorized;
    }
    // With no video nodes at all, nothing is denied; the camera list later reports that no camera
    // was found.
    return anyNode ? CameraAccess::denied : CameraAccess::authorized;
}

void AppModel::setErrorMessage(const QString& message) {
    // QString treats null and empty as equal, so nullness is compared too; a switch between
    // QString() and "" still notifies.
    if (errorMessage_ == message && errorMessage_.isNull() == message.isNull()) return;
    errorMessage_ = message;
    emit errorMessageChanged();
}

std::int64_t AppModel::roundedForEngine(double value) {
    // NaN becomes 0 rather than reaching llround.
    if (std::isnan(value)) return 0;
    constexpr double limit = 1e15;
    // The clamp keeps llround inside the int64 range: +inf gives 1e15, 2.5 gives 3, -2.5 gives -3.
    return std::llround(std::clamp(value, -limit, limit));
}

double AppModel::barsRatio(CinemaBars bars) {
    switch (bars) {
    case CinemaBars::wide:
        return kCinemaBarsWide;
    case CinemaBars::scope:
        return kCinemaBarsScope;
    case CinemaBars::off:
        break;
    }
    // No bars: the engine receives a ratio of 0.
    return 0;
}

// ---- start-up and status ----

void AppModel::releaseCamera() {
    // Without an engine there is no camera to release.
    if (!engine_) return;
    engine_->stop();
    // The stop runs on the engine's session queue; the device is closed once it has.
    engine_->waitForQueues();
}

void AppModel::onAppear() {
    // Everything below runs once: the timer, the watcher and the default camera are not set up
    // again on a later appearance.
    if (appeared_) return;
    appeared_ = true;
    if (options_.checksForUpdates) updates_->start();
    pushSettings();

    // A tool already chosen, for example through setActiveTool before the window appeared, is
    // kept.
    if (!activeTool_) {
        std::optional<Tool> start;
        if (const auto stored = defaults_->stringValue("QLStartTool"))
            start = tools::fromId(QString::fromStdString(*stored));
        // A missing or unknown stored tool id falls back to exposure.
        select(start.value_or(Tool::exposure));
    }
    // The camera list is read before the access test, so it is ready whatever the test says.
    refreshCameras();

    // With no device folder given, cameras are only listed again when something else asks for it.
    if (!options_.deviceFolder.isEmpty()) {
        deviceWatcher_ = new QFileSystemWatcher({options_.deviceFolder}, this);
        connect(deviceWatcher_, &QFileSystemWatcher::directoryChanged, this,
                [self = QPointer(this)] { post(self, [](AppModel& model) { model.refreshCameras(); }); });
    }

    statusTimer_ = new QTimer(this);
    statusTimer_->setInterval(options_.statusIntervalMilliseconds);
    connect(statusTimer_, &QTimer::timeout, this,
            [self = QPointer(this)] { post(self, [](AppModel& model) { model.refreshStatus(); }); });
    statusTimer_->start();

    // The options may supply their own access test; otherwise the device folder decides.
    const CameraAccess access = options_.cameraAccess ? options_.cameraAccess() : cameraAccessFromDevices();
    if (access == CameraAccess::authorized)
        chooseDefaultCamera();
    else
        setErrorMessage(noAccessMessage());
}

void AppModel::pushOutputAndCinemaSettings() {
    if (!engine_) return;
    engine_->setSyphonEnabled(syphonEnabled_);
    // Always on: the model offers no switch for it.
    engine_->setSyphonLinearForOBS(true);
    // Each value goes through roundedForEngine, as every slider value does.
    engine_->setDenoiseStrength(roundedForEngine(denoiseStrength_));
    engine_->setAperture(roundedForEngine(aperture_));
    engine_->setDepthOfFieldEnabled(depthOfFieldEnabled_);
    engine_->setShutterAngle(roundedForEngine(shutterAngle_));
    engine_->setCinema24Enabled(cinema24Enabled_);
    engine_->setCinemaBarsRatio(barsRatio(cinemaBars_));
    engine_->setTextureBlend(textureBlend_);
    engine_->setTextureScale(roundedForEngine(textureScale_));
    engine_->setTextureLoop(textureLoop_);
}

void AppModel::pushMakeupSettings() {
    if (!engine_) return;
    engine_->setMakeupEnabled(makeupEnabled_);
    engine_->setLipsStrength(roundedForEngine(lipsStrength_));
    engine_->setLipsFeather(roundedForEngine(lipsFeather_));
    engine_->setLipsColor(engineColor(lipsColor_));
    engine_->setBlushStrength(roundedForEngine(blushStrength_));
    engine_->setBlushColor(engineColor(blushColor_));
    engine_->setBrowStrength(roundedForEngine(browStrength_));
    engine_->setLinerStrength(roundedForEngine(linerStrength_));
    engine_->setLashStrength(roundedForEngine(lashStrength_));
    engine_->setWingLength(roundedForEngine(wingLength_));
    engine_->setWingLift(roundedForEngine(wingLift_));
    engine_->setWingWidth(roundedForEngine(wingWidth_));
    engine_->setContourStrength(roundedForEngine(contourStrength_));
}

void AppModel::reportSettingsWriteFailure() {
    // A refused change or an unusable file is told once; the store's log has every one. Compared as the
    // store words them, so a poll translates nothing until they change.
    const text::Message refusal = defaults_->refusal();
    // Each new refusal is shown once. An empty refusal clears the shown copy, so the same refusal
    // coming back later is shown again.
    if (refusal != shownRefusal_) {
        shownRefusal_ = refusal;
        // An empty refusal leaves the error line as it was; only a new refusal writes to it.
        if (!refusal.empty()) setErrorMessage(tr("Проблема с настройками: %1").arg(messageText(refusal)));
    }
    const text::Message reason = defaults_->writeError();
    // The same reason at every poll is reported once; when the reason changes, including to empty,
    // the shown copy is updated.
    if (reason == shownWriteError_) return;
    shownWriteError_ = reason;
    // The store keeps every change in memory and writes the whole file again on the next one.
    if (!reason.empty()) setErrorMessage(tr("Настройки не сохраняются: %1").arg(messageText(reason)));
}

void AppModel::refreshStatus() {
    // Settings problems are reported even when there is no engine, since the store does not need
    // one.
    reportSettingsWriteFailure();
    if (!engine_) return;
    refreshTextureStatus();
    refreshNetworkNotice();
    // A network camera whose picture is not showing puts its notice in the status line, and the
    // rest of the status is left until pictures arrive.
    if (usesBlackmagicCamera() && !network_->isShowing()) {
        live_.set(&LiveStatus::status_, network_->notice(), &LiveStatus::statusChanged);
        return;
    }
    // A camera that failed gives no frames: its reason stands in the status line instead of the
    // waiting text, and in the error line once, when it is new.
    if (const auto failure = engine_->cameraFailure()) {
        const QString text = cameraFailureText(*failure);
        live_.set(&LiveStatus::status_, text, &LiveStatus::statusChanged);
        // The error line receives a failure only when its text is new; the status line receives it
        // at every poll.
        if (text != shownCameraFailure_) {
            shownCameraFailure_ = text;
            setErrorMessage(text);
        }
        return;
    }
    // Cleared while frames can run, so the same failure coming back later is told again.
    shownCameraFailure_.clear();
    const double rate = engine_->framesPerSecond();
    // Until the first frames arrive, only the waiting text is updated; the other notices keep
    // their last values.
    if (rate == 0) {
        live_.set(&LiveStatus::status_, tr("Ожидание кадров…"), &LiveStatus::statusChanged);
        return;
    }
    refreshComposition();
    const double gpu = engine_->gpuMilliseconds();
    // The timings and the load notices name what does the work: a graphics card, by its name, or the
    // processor, which runs the first frames while a card's kernels are made.
    const bool onGpu = engine_->framesOnGpu();
    // The card by its name without the driver's particulars in brackets ("llvmpipe (LLVM 15.0.6, 256
    // bits)"), which would push the line past the picture; the log has them.
    const auto cardName = [](const std::string& name) {
        const QString full = QString::fromStdString(name);
        const qsizetype bracket = full.indexOf(QStringLiteral(" ("));
        // bracket > 0 keeps a name that begins with " (" whole; "llvmpipe (LLVM 15.0.6, 256 bits)"
        // becomes "llvmpipe".
        return bracket > 0 ? full.left(bracket) : full;
    };
    // A preparing card is only named while frames run on the processor.
    const QString preparing = onGpu ? QString() : cardName(engine_->preparingDevice());
    QString status =
        (onGpu                 ? tr("%1 · %2 к/с · GPU %3 мс · пропущено %4 · %5")
         : preparing.isEmpty() ? tr("%1 · %2 к/с · процессор %3 мс · пропущено %4")
                               : tr("%1 · %2 к/с · процессор %3 мс · пропущено %4 · готовятся ядра для %5"))
            .arg(messageText(engine_->formatDescription()))
            .arg(rate, 0, 'f', 0)
            .arg(gpu, 0, 'f', 2)
            .arg(engine_->droppedFrames());
    // Fills %5 of the graphics-card text; on the processor, preparing is empty unless the third
    // text, which also has a %5, was chosen.
    if (onGpu) status = status.arg(cardName(engine_->device()->name()));
    if (!preparing.isEmpty()) status = status.arg(preparing);
    live_.set(&LiveStatus::status_, status, &LiveStatus::statusChanged);
    // Tells the view whether any Syphon client is taking the frames.
    live_.set(&LiveStatus::syphonConnected_, engine_->syphonHasClients(),
              &LiveStatus::syphonConnectedChanged);
    QStringList outputs;
    for (const text::Message& line : engine_->outputStatus())
        outputs << messageText(line);
    // One output status line per row; no lines gives an empty notice.
    live_.set(&LiveStatus::outputNotice_, outputs.join(QLatin1Char('\n')), &LiveStatus::outputNoticeChanged);

    // Cinema work counts as active whenever any of its three effects is on.
    const bool cinemaActive = denoiseStrength_ > 0 || depthOfFieldEnabled_ || cinema24Enabled_;
    const bool suspended = engine_->cinemaSuspended();
    live_.set(&LiveStatus::cinemaSuspended_, suspended, &LiveStatus::cinemaSuspendedChanged);
    // The load is shown only while cinema work is active and not suspended, and on the device that
    // runs the frames.
    live_.set(&LiveStatus::cinemaLoad_,
              cinemaActive && !suspended
                  ? (onGpu ? tr("Нагрузка: видеокарта %1 мс на кадр, кадр не задерживается")
                           : tr("Нагрузка: процессор %1 мс на кадр, кадр не задерживается"))
                        .arg(engine_->cinemaGpuMilliseconds(), 0, 'f', 1)
                  : QString(),
              &LiveStatus::cinemaLoadChanged);
    QStringList notices;
    // Suspended and reduced are never shown together; the low-power notice can appear beside
    // either.
    if (suspended)
        notices << tr("Кинорежим выключен: компьютер сильно перегрет. Включите снова, когда он остынет.");
    else if (engine_->cinemaReduced())
        notices << tr("Кинорежим ослаблен: компьютер перегрет.");
    if (cinemaActive && engine_->lowPowerMode())
        notices << tr("Включён режим энергосбережения: кинорежим быстро расходует батарею, лучше "
                      "выключить его.");
    live_.set(&LiveStatus::cinemaNotice_, notices.isEmpty() ? QString() : notices.join(QLatin1Char('\n')),
              &LiveStatus::cinemaNoticeChanged);
    // Called after the cinema fields have been set, so it sees this poll's status.
    pollCinemaStatus();

    const bool nearBudget = engine_->gpuNearFrameBudget();
    // A graphics card that was asked for, or found, and failed is named once the load is fine, and so
    // is one lost while frames ran, whose frames a new engine runs on the processor. An engine whose
    // card is lost and not yet replaced runs no more frames: the processor is not named as running them.
    const text::Message fallback = engine_->deviceLost()       ? text::Message()
                                   : deviceLostReason_.empty() ? engine_->deviceFallback()
                                                               : deviceLostReason_;
    QStringList deviceNotices;
    const QLCameraEngine::DeviceSettingProblems& problems = engine_->deviceSettingProblems();
    // A device choice the engine did not recognise is named together with the setting it came
    // from.
    if (!problems.unknownChoice.empty())
        deviceNotices << tr("%1=«%2» не называет устройство (auto, cpu или vulkan): выбрано auto.")
                             .arg(QString::fromStdString(problems.choiceSource),
                                  QString::fromStdString(problems.unknownChoice));
    if (!problems.unreadableValidation.empty())
        deviceNotices << tr("TAVRILO_VULKAN_VALIDATION=«%1» — не значение переключателя (1, true, 0 или "
                            "false): проверка Vulkan выключена.")
                             .arg(QString::fromStdString(problems.unreadableValidation));
    if (problems.validationLayerMissing)
        deviceNotices << tr("Проверка Vulkan не включена: слой проверки не установлен (пакет "
                            "vulkan-validationlayers).");
    if (!fallback.empty())
        deviceNotices
            << tr("Видеокарта не используется (%1): кадры считает процессор.").arg(messageText(fallback));
    // formatNoticeHold_ receives the time of each poll along with the current load notice, or an
    // empty text when the load is fine.
    const QString heldLoad = formatNoticeHold_.update(
        nearBudget, nearBudget ? loadNotice(onGpu, gpu, engine_->framesPerSecond()) : QString(),
        HeldNotice::Clock::now());
    // The load notice comes and goes; what the device settings did not follow stays beside it.
    if (!heldLoad.isEmpty()) deviceNotices.prepend(heldLoad);
    // Each notice is one line; with no notices the line is cleared.
    live_.set(&LiveStatus::formatNotice_,
              deviceNotices.isEmpty() ? QString() : deviceNotices.join(QLatin1Char('\n')),
              &LiveStatus::formatNoticeChanged);
    // The skin, face and skin-stage read-outs are refreshed last, once the frame status is known.
    refreshSkinCheck();
    refreshFaceStatus();
    refreshSkinStatus();
    // Depth and motion status, framing, texture and face read-outs join with their features.
}

QString AppModel::loadNotice(bool onGpu, double milliseconds, double framesPerSecond) {
    // Milliseconds and frames per second are both shown with no decimals: 33.4 ms at 29.97 fps
    // reads "33 мс на кадр при 30 к/с".
    return (onGpu ? tr("Видеокарта не успевает: %1 мс на кадр при %2 к/с. Уменьшите "
                       "разрешение или частоту либо отключите часть эффектов.")
                  : tr("Процессор не успевает: %1 мс на кадр при %2 к/с. Уменьшите "
                       "разрешение или частоту либо отключите часть эффектов."))
        .arg(milliseconds, 0, 'f', 0)
        .arg(framesPerSecond, 0, 'f', 0);
}

QString AppModel::widestLoadNotice() const {
    // Three-digit figures: a frame that takes a second is past any warning worth reading.
    const QString gpu = loadNotice(true, 999, 240);
    const QString processor = loadNotice(false, 999, 240);
    return gpu.size() >= processor.size() ? gpu : processor;
}

// ---- editing ----

void AppModel::refreshNetworkNotice() {
    // Shown only for a network camera whose picture is not showing; cleared in every other case.
    live_.set(&LiveStatus::networkNotice_,
              usesBlackmagicCamera() && !network_->isShowing() ? network_->notice() : QString(),
              &LiveStatus::networkNoticeChanged);
}

double AppModel::value(const QString& key) const {
    const auto found = values_.constFind(key);
    // A key never set reads as its neutral value from SettingDefaults.
    return found != values_.constEnd() ? *found : SettingDefaults::value(key);
}

void AppModel::setValue(double value, const QString& key) {
    // NaN and infinities are dropped here, before anything is stored or sent.
    if (std::isfinite(value)) setValues({{key, value}});
}

void AppModel::setValues(const QList<std::pair<QString, double>>& values) {
    // An empty batch changes nothing and notifies no one.
    if (values.isEmpty()) return;
    // Unless the skin stage is itself writing, a user's edit ends the stage.
    if (!isSkinStageWriting_) stopSkinStage();
    bool correctionChanged = false, styleChanged = false;
    for (const auto& [key, value] : values) {
        // Non-finite values in a batch are skipped one by one; the rest still apply.
        if (!std::isfinite(value)) continue;
        values_[key] = value;
        if (engine_) {
            if (const auto refused = engine_->setSetting(keyText(key), roundedForEngine(value))) {
                // An unknown key or a value the key does not take: the engine's own English, which
                // only a fault of the views' keys can bring here.
                setErrorMessage(QString::fromStdString(*refused));
                // A refused key marks neither group as changed, so it triggers no save.
                continue;
            }
        }
        (StyleKeys::correction().contains(key) ? correctionChanged : styleChanged) = true;
    }
    // One notification for the whole batch, however many keys it holds.
    notifyValuesChanged();
    if (correctionChanged) saveCorrection();
    if (styleChanged) {
        // The look no longer matches a saved style, so the applied style is cleared and the
        // current look is stored.
        setAppliedStyle(std::nullopt);
        saveCurrentStyle();
    }
}

void AppModel::refreshValues() {
    // Without an engine, values_ keeps what the model already had.
    if (!engine_) return;
    for (const QString& key : StyleKeys::all() + StyleKeys::correction())
        if (const auto answer = engine_->valueForSetting(keyText(key))) values_[key] = double(*answer);
    const std::optional<std::string> file = engine_->lutFile();
    lutFile_ = file ? QString::fromStdString(*file) : QString();
    lutNotice_ = messageText(engine_->lutNotice());
    emit lutChanged();
    const QString lutAmount = QStringLiteral("lut.amount");
    if (const auto answer = engine_->valueForSetting(keyText(lutAmount)))
        values_[lutAmount] = double(*answer);
    else
        values_.remove(lutAmount);
    notifyValuesChanged();
}

void AppModel::saveCorrection() {
    // Without a selected camera there is no key to store the correction under.
    if (selectedCameraID_.isEmpty()) return;
    // The stored correction keeps whole numbers, the fraction dropped.
    const auto whole = [this](const char* key) {
        // Truncated toward zero after clamping: 12.9 is stored as 12, and -12.9 as -12.
        return std::int64_t(std::trunc(std::clamp(value(QLatin1String(key)), -1e15, 1e15)));
    };
    Json correction = Json::object();
    for (const char* key : {"exposure", "temperature", "tint"})
        correction[key] = whole(key);
    // Stored per camera under "correction.<camera id>".
    defaults_->set("correction." + keyText(selectedCameraID_), std::move(correction));
}

void AppModel::loadCorrection() {
    stopSkinStage();
    loadAutoUndo();
    // A missing or malformed record sets all three values to 0, and the engine is told so.
    const auto stored = storedIntegerDictionary(*defaults_, "correction." + keyText(selectedCameraID_));
    for (const char* key : {"exposure", "temperature", "tint"}) {
        const std::int64_t value = integerEntry(stored, key);
        values_[QLatin1String(key)] = double(value);
        // The engine's answer is not checked: these keys come from this fixed list.
        if (engine_) engine_->setSetting(key, value);
    }
    notifyValuesChanged();
}

void AppModel::saveCurrentStyle() {
    if (!engine_) return;
    // Stored whole at every change of a look key; applyStoredLook reads it at start and after an
    // engine is replaced.
    defaults_->set("currentStyle", engine_->styleJSONWithName("", "", std::nullopt));
}

void AppModel::setCompare(bool on) {
    compare_ = on;
    // The flag is kept even without an engine and is pushed again by pushSettings.
    if (engine_) engine_->setCompareEnabled(on);
    emit compareChanged();
}

// An empty id means no tool is open.
QString AppModel::activeTool() const { return activeTool_ ? tools::id(*activeTool_) : QString(); }

void AppModel::setActiveTool(const QString& toolId) {
    // An empty id closes the open tool; an unknown id is ignored.
    if (toolId.isEmpty()) {
        if (!activeTool_) return;
        activeTool_.reset();
        emit activeToolChanged();
        return;
    }
    if (const auto tool = tools::fromId(toolId)) select(*tool);
}

void AppModel::setZone(const QString& zoneId) {
    if (const auto zone = zones::fromId(zoneId)) setZone(*zone);
}

void AppModel::setZone(EditZone zone) {
    zone_ = zone;
    emit zoneChanged();
    // When a tool is open, it is chosen again, so its snapshot covers the new zone's keys; a tool
    // the new zone does not offer is closed.
    if (!activeTool_) return;
    if (tools::isAvailable(*activeTool_, zone_)) {
        select(*activeTool_);
    } else {
        activeTool_.reset();
        emit activeToolChanged();
    }
}

void AppModel::select(const QString& toolId) {
    if (const auto tool = tools::fromId(toolId)) select(*tool);
}

void AppModel::select(Tool tool) {
    activeTool_ = tool;
    // The snapshot records the values the tool edits when it opens; cancelTool restores them.
    sessionSnapshot_.clear();
    for (const QString& key : tools::keys(tool, zone_))
        sessionSnapshot_[key] = value(key);
    emit activeToolChanged();
}

void AppModel::cancelTool() {
    // setValue leaves the snapshot alone, so it can be walked directly.
    for (auto entry = sessionSnapshot_.constBegin(); entry != sessionSnapshot_.constEnd(); ++entry)
        if (value(entry.key()) != entry.value()) setValue(entry.value(), entry.key());
    // The tool is closed even when nothing had to be restored.
    if (activeTool_) {
        activeTool_.reset();
        emit activeToolChanged();
    }
}

void AppModel::resetTool() {
    if (!activeTool_) return;
    QStringList keys;
    // An HSL reset covers only the selected channel; other channels keep their values.
    if (*activeTool_ == Tool::hsl) {
        if (const auto channel = HSLChannel::find(selectedChannel())) keys = channel->keys();
    } else {
        keys = tools::keys(*activeTool_, zone_);
    }
    for (const QString& key : keys) {
        const double neutral = SettingDefaults::value(key);
        // Keys already at their neutral value are not written, so they clear no applied style.
        if (value(key) != neutral) setValue(neutral, key);
    }
}

QString AppModel::summary(const QString& toolId) const {
    const auto tool = tools::fromId(toolId);
    return tool ? summary(*tool) : QString();
}

QString AppModel::summary(Tool tool) const {
    const QString separator = QStringLiteral(" · ");
    if (tool == Tool::toning) {
        QStringList labels;
        // Toning lists which halves are in use, not their amounts.
        if (value(QStringLiteral("toning.shadowsAmount")) != 0) labels << tr("тени");
        if (value(QStringLiteral("toning.highlightsAmount")) != 0) labels << tr("света");
        return labels.join(separator);
    }
    if (tool == Tool::hsl) {
        int modified = 0;
        for (const HSLChannel& channel : HSLChannel::all())
            if (isChannelModified(channel.key)) ++modified;
        // Counts changed channels: three changed channels read "3 цв.".
        return modified > 0 ? tr("%1 цв.").arg(modified) : QString();
    }
    const std::vector<ToolSlider> sliders = tools::sliders(tool, zone_);
    if (sliders.empty()) return {};
    // For these tools the first slider is the amount; at 0 the effect is off and the summary is
    // blank, whatever the other sliders say.
    const bool amountGated =
        tool == Tool::vignette || tool == Tool::bloom || tool == Tool::halation || tool == Tool::grain;
    if (amountGated && value(sliders.front().key) == 0) return {};
    QStringList parts;
    for (const ToolSlider& slider : sliders) {
        const double current = value(slider.key);
        // Only sliders away from their neutral value appear, for example "+12 · -3".
        if (current != SettingDefaults::value(slider.key)) parts << signedWholeNumber(current);
    }
    return parts.join(separator);
}

bool AppModel::isZoneModified(const QString& zoneId) const {
    const auto zone = zones::fromId(zoneId);
    return zone && isZoneModified(*zone);
}

bool AppModel::isZoneModified(EditZone zone) const {
    for (const QString& key : zones::keys(zone))
        if (value(key) != SettingDefaults::value(key)) return true;
    return false;
}

// ---- cameras and sources ----

QVariantList AppModel::cameras() const {
    QVariantList list;
    // One map per camera with the four fields the views read.
    for (const QLCameraDevice& camera : cameras_)
        list << QVariantMap{{QStringLiteral("uniqueID"), QString::fromStdString(camera.uniqueID())},
                            {QStringLiteral("name"), QString::fromStdString(camera.name())},
                            {QStringLiteral("isBuiltIn"), camera.isBuiltIn()},
                            {QStringLiteral("isContinuity"), camera.isContinuity()}};
    return list;
}

// Both network ids count as the network camera.
bool AppModel::usesBlackmagicCamera() const { return isNetworkID(selectedCameraID_); }

bool AppModel::previewMirrored() const {
    const std::string selected = keyText(selectedCameraID_);
    // The picture is mirrored for every camera except a file source; a selection missing from the
    // list is mirrored too.
    return std::none_of(cameras_.begin(), cameras_.end(), [&](const QLCameraDevice& camera) {
        return camera.isFile() && camera.uniqueID() == selected;
    });
}

QVariantList AppModel::availableResolutions() const { return integerList(availableResolutions_); }
QVariantList AppModel::availableFrameRates() const { return integerList(availableFrameRates_); }

void AppModel::refreshCameras() {
    const std::string selected = keyText(selectedCameraID_);
    const auto listed = [&selected](const std::vector<QLCameraDevice>& cameras) {
        return std::any_of(cameras.begin(), cameras.end(),
                           [&](const QLCameraDevice& camera) { return camera.uniqueID() == selected; });
    };
    // Computed on the old list, so a camera that has just come back can be told apart from one
    // that was there all along.
    const bool wasListed = listed(cameras_);
    // Without an engine, the list empties.
    cameras_ = engine_ ? engine_->availableCamerasWithContinuity(iPhoneCameraEnabled_)
                       : std::vector<QLCameraDevice>{};
    emit camerasChanged();
    emit previewMirroredChanged();

    // The Continuity placeholder gives way to the first listed Continuity camera; selecting it
    // starts that camera.
    if (selectedCameraID_ == QLatin1String(kContinuityPlaceholderID)) {
        const auto continuity =
            std::find_if(cameras_.begin(), cameras_.end(),
                         [](const QLCameraDevice& camera) { return camera.isContinuity(); });
        if (continuity != cameras_.end()) {
            setSelectedCameraID(QString::fromStdString(continuity->uniqueID()));
            return;
        }
    }
    // A selected camera that was missing from the list and is back is started again; one that was
    // already listed is left running.
    if (!wasListed && !selected.empty() && listed(cameras_)) startSelectedCamera();
}

void AppModel::chooseDefaultCamera() {
    // A built-in camera comes first, then any camera that is not Continuity; a Continuity camera
    // is never chosen by default.
    auto chosen = std::find_if(cameras_.begin(), cameras_.end(),
                               [](const QLCameraDevice& camera) { return camera.isBuiltIn(); });
    if (chosen == cameras_.end())
        chosen = std::find_if(cameras_.begin(), cameras_.end(),
                              [](const QLCameraDevice& camera) { return !camera.isContinuity(); });
    if (chosen == cameras_.end()) {
        setErrorMessage(tr("Камеры не найдены."));
        return;
    }
    setSelectedCameraID(QString::fromStdString(chosen->uniqueID()));
}

void AppModel::setSelectedCameraID(const QString& id) {
    // Choosing the selected camera again does nothing; it does not restart the camera.
    if (id == selectedCameraID_) return;
    selectedCameraID_ = id;
    emit selectedCameraIDChanged();
    emit previewMirroredChanged();
    runSelectionSteps();
    // The preview clears at once, not at the next status poll.
    refreshNetworkNotice();
}

void AppModel::runSelectionSteps() {
    const QString id = selectedCameraID_;
    // The placeholder turns the network source off and Continuity cameras on. If refreshCameras
    // did not swap in a Continuity camera, the engine is stopped while waiting for one.
    if (id == QLatin1String(kContinuityPlaceholderID)) {
        network_->setFrameHandler({});
        network_->close();
        iPhoneCameraEnabled_ = true;
        refreshCameras();
        if (selectedCameraID_ == QLatin1String(kContinuityPlaceholderID) && engine_) engine_->stop();
        return;
    }
    const std::string wanted = keyText(id);
    const bool listedContinuity =
        std::any_of(cameras_.begin(), cameras_.end(), [&](const QLCameraDevice& camera) {
            return camera.uniqueID() == wanted && camera.isContinuity();
        });
    // A listed Continuity camera starts directly, leaving Continuity listing on.
    if (listedContinuity) {
        startSelectedCamera();
        return;
    }
    // Any other choice turns Continuity listing off before the list is read again.
    iPhoneCameraEnabled_ = false;
    refreshCameras();
    // The refresh may already have started a camera that came back into the list; the selection
    // starts it in any case, as a user's pick must.
    startSelectedCamera();
}

void AppModel::startSelectedCamera() {
    // Without an engine or a selection there is nothing to start.
    if (!engine_ || selectedCameraID_.isEmpty()) return;
    if (isNetworkID(selectedCameraID_)) {
        const bool rec709 = selectedCameraID_ == QLatin1String(kNetworkRec709ID);
        engine_->setExternalInputRec709(rec709);
        // Rec.709 input clears the error line; Log input loads the input LUT instead.
        if (rec709)
            setErrorMessage(QString());
        else
            loadInputLUT();
        loadCorrection();
        loadComposition();
        // A network source offers no formats to choose, so both lists are emptied.
        availableResolutions_.clear();
        availableFrameRates_.clear();
        emit cameraFormatChanged();
        engine_->beginExternalCamera();
        std::weak_ptr<QLCameraEngine> weakEngine = engine_;
        // The handler holds the engine weakly, so frames arriving after the engine is replaced are
        // dropped.
        network_->setFrameHandler([weakEngine](const std::shared_ptr<platform::PixelBuffer>& buffer) {
            if (auto engine = weakEngine.lock()) engine->offerExternalFrame(buffer);
        });
        network_->browse();
        // A network source that is not available reports its notice in the error line.
        if (!network_->isAvailable()) setErrorMessage(network_->notice());
        return;
    }
    // Leaving the network camera stops its frames and closes it before a local camera starts.
    if (network_->hasFrameHandler()) {
        network_->setFrameHandler({});
        network_->close();
    }
    loadCorrection();
    loadComposition();
    // The stored format is loaded after correction and composition and sent to the engine before
    // the start.
    loadCameraFormat();
    engine_->setCameraResolution(cameraResolution_);
    engine_->setCameraFrameRate(cameraFrameRate_);
    QLError error;
    // Whatever this start comes to is new to the error line, even the same sentence as before.
    shownCameraFailure_.clear();
    if (engine_->startCameraWithID(keyText(selectedCameraID_), &error)) {
        setErrorMessage(QString());
        return;
    }
    // Recorded as already shown, so the status poll does not report the same failure a second
    // time.
    shownCameraFailure_ = cameraFailureText(QLCameraFailure{false, error.description});
    setErrorMessage(shownCameraFailure_);
}

QString AppModel::cameraFailureText(const QLCameraFailure& failure) {
    const QString reason = messageText(failure.reason);
    // Separates a camera that stopped after running from one that never started.
    return failure.started ? tr("Камера остановилась: %1").arg(reason)
                           : tr("Камера не запустилась: %1").arg(reason);
}

void AppModel::loadCameraFormat() {
    const std::string id = keyText(selectedCameraID_);
    const auto stored = storedIntegerDictionary(*defaults_, "cameraFormat." + id);
    // Without an engine no formats are offered, so both choices become 0.
    availableResolutions_ = engine_ ? engine_->resolutionsForCameraID(id) : std::vector<int>{};
    const std::int64_t resolution = integerEntry(stored, "resolution");
    // A stored resolution is used only when the camera offers it and it fits an int unchanged;
    // otherwise 0.
    cameraResolution_ = contains(availableResolutions_, int(resolution)) && resolution == int(resolution)
                            ? int(resolution)
                            : 0;
    // The offered frame rates depend on the chosen resolution, so they are read after it.
    availableFrameRates_ =
        engine_ ? engine_->frameRatesForCameraID(id, cameraResolution_) : std::vector<int>{};
    const std::int64_t rate = integerEntry(stored, "rate");
    // A stored rate the camera does not offer at that resolution becomes 0.
    cameraFrameRate_ = contains(availableFrameRates_, int(rate)) && rate == int(rate) ? int(rate) : 0;
    emit cameraFormatChanged();
}

void AppModel::setCameraFormat(int resolution, int frameRate) {
    // The same pair changes nothing and does not restart the camera.
    if (resolution == cameraResolution_ && frameRate == cameraFrameRate_) return;
    const std::string id = keyText(selectedCameraID_);
    const std::vector<int> rates =
        engine_ ? engine_->frameRatesForCameraID(id, resolution) : std::vector<int>{};
    cameraResolution_ = resolution;
    // The resolution is taken as given; a frame rate not offered at it becomes 0.
    cameraFrameRate_ = contains(rates, frameRate) ? frameRate : 0;
    // Stored per camera, where loadCameraFormat reads it back on the next start.
    defaults_->set("cameraFormat." + id, Json{{"resolution", cameraResolution_}, {"rate", cameraFrameRate_}});
    emit cameraFormatChanged();
    // The camera restarts so the new format takes effect.
    startSelectedCamera();
}

// ---- view switches ----

void AppModel::setShowFacePoints(bool on) {
    showFacePoints_ = on;
    // The flag is kept without an engine too; pushSettings sends it later.
    if (engine_) engine_->setFacePointsEnabled(on);
    emit viewSwitchesChanged();
}

void AppModel::setShowSkinMask(bool on) {
    showSkinMask_ = on;
    if (engine_) engine_->setShowSkinMask(on);
    emit viewSwitchesChanged();
}

void AppModel::setIsSavingStyle(bool on) {
    // A view-only flag: nothing is stored or sent to the engine.
    isSavingStyle_ = on;
    emit viewSwitchesChanged();
}

// ---- stored settings ----

void AppModel::storeDouble(const char* key, double& field, double value,
                           void (QLCameraEngine::*forward)(std::int64_t)) {
    // NaN and infinities change neither the field nor the store.
    if (!std::isfinite(value)) return;
    field = value;
    // The full double is stored; only the engine gets the rounded whole number.
    defaults_->set(key, value);
    // A null forward stores the setting without telling the engine.
    if (engine_ && forward) (engine_.get()->*forward)(roundedForEngine(value));
    emit storedSettingsChanged();
}

void AppModel::storeFlag(const char* key, bool& field, bool value, void (QLCameraEngine::*forward)(bool)) {
    // Unlike storeDouble, every value is accepted; a null forward only stores.
    field = value;
    defaults_->set(key, value);
    if (engine_ && forward) (engine_.get()->*forward)(value);
    emit storedSettingsChanged();
}

QColor AppModel::qColor(const SrgbColor& color) {
    // Components are narrowed to float for QColor.
    return QColor::fromRgbF(float(color.r), float(color.g), float(color.b));
}

SrgbColor AppModel::srgbColor(const QColor& color) {
    // Any QColor spec, such as HSV, is converted to RGB first.
    const QColor rgb = color.toRgb();
    return SrgbColor{rgb.redF(), rgb.greenF(), rgb.blueF()};
}

void AppModel::storeColor(const char* key, SrgbColor& field, const SrgbColor& color,
                          void (QLCameraEngine::*forward)(std::optional<QLColor>)) {
    // One non-finite component drops the whole colour: field, store and engine all keep the old
    // one.
    if (!std::isfinite(color.r) || !std::isfinite(color.g) || !std::isfinite(color.b)) return;
    field = color;
    // Stored as a three-number array, which storedColor reads back exactly.
    defaults_->set(key, Json::array({color.r, color.g, color.b}));
    if (engine_) (engine_.get()->*forward)(engineColor(field));
    emit storedSettingsChanged();
}

void AppModel::setMakeupEnabled(bool on) {
    // Each setter below pairs a store key with its field and the engine call that forwards it.
    storeFlag("makeupEnabled", makeupEnabled_, on, &QLCameraEngine::setMakeupEnabled);
}
void AppModel::setLipsStrength(double v) {
    storeDouble("lipsStrength", lipsStrength_, v, &QLCameraEngine::setLipsStrength);
}
void AppModel::setLipsFeather(double v) {
    storeDouble("lipsFeather", lipsFeather_, v, &QLCameraEngine::setLipsFeather);
}
void AppModel::setLipsColor(const QColor& c) { setLipsColor(srgbColor(c)); }
void AppModel::setLipsColor(const SrgbColor& c) {
    storeColor("lipsColor", lipsColor_, c, &QLCameraEngine::setLipsColor);
}
void AppModel::setBlushStrength(double v) {
    storeDouble("blushStrength", blushStrength_, v, &QLCameraEngine::setBlushStrength);
}
void AppModel::setBlushColor(const QColor& c) { setBlushColor(srgbColor(c)); }
void AppModel::setBlushColor(const SrgbColor& c) {
    storeColor("blushColor", blushColor_, c, &QLCameraEngine::setBlushColor);
}
void AppModel::setBrowStrength(double v) {
    storeDouble("browStrength", browStrength_, v, &QLCameraEngine::setBrowStrength);
}
void AppModel::setLinerStrength(double v) {
    storeDouble("linerStrength", linerStrength_, v, &QLCameraEngine::setLinerStrength);
}
void AppModel::setWingLength(double v) {
    storeDouble("wingLength", wingLength_, v, &QLCameraEngine::setWingLength);
}
void AppModel::setWingLift(double v) { storeDouble("wingLift", wingLift_, v, &QLCameraEngine::setWingLift); }
void AppModel::setWingWidth(double v) {
    storeDouble("wingWidth", wingWidth_, v, &QLCameraEngine::setWingWidth);
}
void AppModel::setContourStrength(double v) {
    storeDouble("contourStrength", contourStrength_, v, &QLCameraEngine::setContourStrength);
}
void AppModel::setLashStrength(double v) {
    storeDouble("lashStrength", lashStrength_, v, &QLCameraEngine::setLashStrength);
}
void AppModel::setSyphonEnabled(bool on) {
    storeFlag("syphonEnabled", syphonEnabled_, on, &QLCameraEngine::setSyphonEnabled);
}

QUrl AppModel::obsSetupScript() const {
    // Without a resource folder, or without the script in it, the URL is empty and runObsSetup
    // does nothing.
    if (options_.resourcesDirectory.empty()) return {};
    const std::filesystem::path script = options_.resourcesDirectory / "OBS" / "Setup OBS.sh";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(script, ec)) return {};
    return QUrl::fromLocalFile(QString::fromStdString(script.string()));
}

void AppModel::runObsSetup() {
    const QUrl script = obsSetupScript();
    // Only one run at a time; a second request while running is ignored.
    if (script.isEmpty() || obsSetupState_ == QLatin1String("running")) return;
    auto* process = new QProcess(this);
    process->setProgram(QStringLiteral("bash"));
    process->setArguments({script.toLocalFile()});
    process->setProcessChannelMode(QProcess::MergedChannels);
    // Input comes from the null device, so a script that prompts reads end of input instead of
    // waiting.
    process->setStandardInputFile(QProcess::nullDevice());
    // The section shows the outcome; the script need not put up a desktop notification as well.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TAVRILO_SHOWS_OUTCOME"), QStringLiteral("1"));
    process->setProcessEnvironment(environment);

    // The script's last line of output is its message.
    auto said = std::make_shared<QByteArray>();
    connect(process, &QProcess::readyRead, process, [process, said] {
        *said += process->readAll();
        // Only the last 64 KiB of output is kept, which is enough to find the last line: 70000
        // bytes become their final 65536.
        if (said->size() > 65536) *said = said->right(65536);
    });
    const auto lastLine = [said] {
        const QList<QByteArray> lines = said->trimmed().split('\n');
        // The last non-blank line after trimming; no output gives an empty message and the default
        // texts below.
        return QString::fromUtf8(lines.isEmpty() ? QByteArray() : lines.back().trimmed());
    };
    // The timer is the process's child, so it is destroyed with the process.
    auto* bound = new QTimer(process);
    bound->setSingleShot(true);
    connect(bound, &QTimer::timeout, process, [process] {
        // Marked before the kill, so finished can tell an overrun from an ordinary failure.
        process->setProperty("overran", true);
        process->kill();
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        // Only a failed start is handled here; later errors end in finished.
        if (error != QProcess::FailedToStart) return;
        setObsSetup(QStringLiteral("failed"),
                    tr("Не удалось запустить настройку OBS: %1").arg(process->errorString()));
        // A process that never started emits no finished, so it is released here.
        process->deleteLater();
    });
    connect(
        process, &QProcess::finished, this,
        [this, process, said, lastLine](int code, QProcess::ExitStatus status) {
            // deleteLater leaves the process usable until this handler returns.
            process->deleteLater();
            *said += process->readAll();
            const QString message = lastLine();
            // An overrun is reported as such even when the kill left a message.
            if (process->property("overran").toBool())
                return setObsSetup(
                    QStringLiteral("failed"),
                    tr("Настройка OBS не закончилась за %1 с и остановлена.").arg(kObsSetupBoundMs / 1000));
            // Success needs both a normal exit and code 0; the script's last line, when there is
            // one, is shown.
            if (status == QProcess::NormalExit && code == 0)
                return setObsSetup(QStringLiteral("succeeded"),
                                   message.isEmpty() ? tr("OBS настроен.") : message);
            setObsSetup(QStringLiteral("failed"),
                        message.isEmpty() ? tr("Настройка OBS не удалась (код %1).").arg(code) : message);
        });
    // Set before start, so a start failure reported during start overwrites "running" rather than
    // being overwritten by it.
    setObsSetup(QStringLiteral("running"), tr("Настраиваю OBS…"));
    bound->start(kObsSetupBoundMs);
    process->start();
}

void AppModel::setObsSetup(const QString& state, const QString& message) {
    // An unchanged state and message emit nothing.
    if (state == obsSetupState_ && message == obsSetupMessage_) return;
    obsSetupState_ = state;
    obsSetupMessage_ = message;
    emit obsSetupChanged();
}
void AppModel::setDenoiseStrength(double v) {
    storeDouble("denoiseStrength", denoiseStrength_, v, &QLCameraEngine::setDenoiseStrength);
}
void AppModel::setDepthOfFieldEnabled(bool on) {
    storeFlag("depthOfFieldEnabled", depthOfFieldEnabled_, on, &QLCameraEngine::setDepthOfFieldEnabled);
}
void AppModel::setAperture(double v) { storeDouble("aperture", aperture_, v, &QLCameraEngine::setAperture); }
void AppModel::setCinema24Enabled(bool on) {
    storeFlag("cinema24Enabled", cinema24Enabled_, on, &QLCameraEngine::setCinema24Enabled);
}
void AppModel::setShutterAngle(double v) {
    storeDouble("shutterAngle", shutterAngle_, v, &QLCameraEngine::setShutterAngle);
}
void AppModel::setTextureAmount(double v) {
    // The engine keeps 0 while no texture is chosen.
    storeDouble("textureAmount", textureAmount_, v,
                textureSource_ == 0 ? nullptr : &QLCameraEngine::setTextureAmount);
}
void AppModel::setTextureScale(double v) {
    storeDouble("textureScale", textureScale_, v, &QLCameraEngine::setTextureScale);
}
void AppModel::setTextureLoop(bool on) {
    storeFlag("textureLoop", textureLoop_, on, &QLCameraEngine::setTextureLoop);
}
void AppModel::setOnlyFavoriteStyles(bool on) {
    // The style list is filtered by this flag, so it is announced as changed.
    storeFlag("onlyFavoriteStyles", onlyFavoriteStyles_, on, nullptr);
    emit stylesChanged();
}
void AppModel::setOnlyFavoriteTextures(bool on) {
    storeFlag("onlyFavoriteTextures", onlyFavoriteTextures_, on, nullptr);
}

void AppModel::setCinemaBars(int raw) {
    // Only 0 to 2 are taken; the raw number is stored as it is and read back by
    // readStoredSettings.
    if (raw < 0 || raw > 2) return;
    cinemaBars_ = CinemaBars(raw);
    defaults_->set("cinemaBars", raw);
    if (engine_) engine_->setCinemaBarsRatio(barsRatio(cinemaBars_));
    emit storedSettingsChanged();
}

void AppModel::setTextureBlend(int raw) {
    // Values outside 0 to 4 change nothing and are not stored.
    if (raw < 0 || raw > 4) return;
    textureBlend_ = raw;
    defaults_->set("textureBlend", raw);
    if (engine_) engine_->setTextureBlend(raw);
    emit storedSettingsChanged();
}

} // namespace tavrilo
