// The one observable state behind every view. It owns the engine, reads every user setting from the
// shared defaults store at construction and writes each change back, forwards each change of the
// look to the engine, chooses and starts the camera source, and publishes the engine's live
// read-outs through `LiveStatus`.
//
// Confined to the main (Qt event loop) thread; it takes no locks. Timers and device notifications
// reach it only through queued calls that check the model still exists.
#pragma once

#include "app/library/favorites.h"
#include "app/library/makeup_look.h"
#include "app/library/style_library.h"
#include "app/library/texture_item.h"
#include "app/model/held_notice.h"
#include "app/model/live_status.h"
#include "app/model/network_controls.h"
#include "app/model/network_source.h"
#include "app/model/setting_value_source.h"
#include "app/model/tool_catalogue.h"
#include "app/model/update_checker.h"
#include "backends/gpu/camera_engine.h"
#include "backends/gpu/ql_auto_variants.h"
#include "platform/defaults/user_defaults.h"

#include <QColor>
#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QThreadPool>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QFileSystemWatcher;
class QTimer;

namespace tavrilo {

class PictureList;

class AppModel : public SettingValueSource {
    Q_OBJECT
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(tavrilo::LiveStatus* live READ live CONSTANT)
    // The longest load warning the format row can show: the row keeps its room from the start.
    Q_PROPERTY(QString widestLoadNotice READ widestLoadNotice CONSTANT)
    Q_PROPERTY(bool hasEngine READ hasEngine CONSTANT)
    Q_PROPERTY(tavrilo::UpdateChecker* updates READ updates CONSTANT)

    // Editing.
    Q_PROPERTY(bool compare READ compare WRITE setCompare NOTIFY compareChanged)
    Q_PROPERTY(QString activeTool READ activeTool WRITE setActiveTool NOTIFY activeToolChanged)
    Q_PROPERTY(QString zone READ zone WRITE setZone NOTIFY zoneChanged)

    // Cameras and sources.
    Q_PROPERTY(QVariantList cameras READ cameras NOTIFY camerasChanged)
    Q_PROPERTY(bool iPhoneCameraEnabled READ iPhoneCameraEnabled NOTIFY camerasChanged)
    Q_PROPERTY(QString selectedCameraID READ selectedCameraID WRITE setSelectedCameraID NOTIFY
                   selectedCameraIDChanged)
    Q_PROPERTY(bool usesBlackmagicCamera READ usesBlackmagicCamera NOTIFY selectedCameraIDChanged)
    // The preview mirrors a camera, so users see themselves as in a mirror; a file played as a
    // camera shows as it was recorded.
    Q_PROPERTY(bool previewMirrored READ previewMirrored NOTIFY previewMirroredChanged)
    Q_PROPERTY(int cameraResolution READ cameraResolution NOTIFY cameraFormatChanged)
    Q_PROPERTY(int cameraFrameRate READ cameraFrameRate NOTIFY cameraFormatChanged)
    Q_PROPERTY(QVariantList availableResolutions READ availableResolutions NOTIFY cameraFormatChanged)
    Q_PROPERTY(QVariantList availableFrameRates READ availableFrameRates NOTIFY cameraFormatChanged)

    // View switches that are not stored.
    Q_PROPERTY(bool showFacePoints READ showFacePoints WRITE setShowFacePoints NOTIFY viewSwitchesChanged)
    Q_PROPERTY(
        bool skinCheckEnabled READ skinCheckEnabled WRITE setSkinCheckEnabled NOTIFY viewSwitchesChanged)
    Q_PROPERTY(bool showSkinMask READ showSkinMask WRITE setShowSkinMask NOTIFY viewSwitchesChanged)
    Q_PROPERTY(
        bool vectorscopeZoomed READ vectorscopeZoomed WRITE setVectorscopeZoomed NOTIFY viewSwitchesChanged)
    Q_PROPERTY(bool isSavingStyle READ isSavingStyle WRITE setIsSavingStyle NOTIFY viewSwitchesChanged)
    Q_PROPERTY(
        bool asksToAdaptStyle READ asksToAdaptStyle WRITE setAsksToAdaptStyle NOTIFY viewSwitchesChanged)

    // The output LUT of the look as the engine reports it; empty for none.
    Q_PROPERTY(QString lutFile READ lutFile NOTIFY lutChanged)
    Q_PROPERTY(QString lutNotice READ lutNotice NOTIFY lutChanged)

    // Stored settings: each assignment writes the defaults under the property's name and, with an
    // engine, sets the engine's property of the same name.
    Q_PROPERTY(bool makeupEnabled READ makeupEnabled WRITE setMakeupEnabled NOTIFY storedSettingsChanged)
    Q_PROPERTY(double lipsStrength READ lipsStrength WRITE setLipsStrength NOTIFY storedSettingsChanged)
    Q_PROPERTY(double lipsFeather READ lipsFeather WRITE setLipsFeather NOTIFY storedSettingsChanged)
    Q_PROPERTY(QColor lipsColor READ lipsColor WRITE setLipsColor NOTIFY storedSettingsChanged)
    Q_PROPERTY(double blushStrength READ blushStrength WRITE setBlushStrength NOTIFY storedSettingsChanged)
    Q_PROPERTY(QColor blushColor READ blushColor WRITE setBlushColor NOTIFY storedSettingsChanged)
    Q_PROPERTY(double browStrength READ browStrength WRITE setBrowStrength NOTIFY storedSettingsChanged)
    Q_PROPERTY(double linerStrength READ linerStrength WRITE setLinerStrength NOTIFY storedSettingsChanged)
    Q_PROPERTY(double wingLength READ wingLength WRITE setWingLength NOTIFY storedSettingsChanged)
    Q_PROPERTY(double wingLift READ wingLift WRITE setWingLift NOTIFY storedSettingsChanged)
    Q_PROPERTY(double wingWidth READ wingWidth WRITE setWingWidth NOTIFY storedSettingsChanged)
    Q_PROPERTY(
        double contourStrength READ contourStrength WRITE setContourStrength NOTIFY storedSettingsChanged)
    Q_PROPERTY(double lashStrength READ lashStrength WRITE setLashStrength NOTIFY storedSettingsChanged)
    Q_PROPERTY(bool syphonEnabled READ syphonEnabled WRITE setSyphonEnabled NOTIFY storedSettingsChanged)
    Q_PROPERTY(QUrl obsSetupScript READ obsSetupScript CONSTANT)
    // The last run of the OBS set-up script: "" (none yet), "running", "succeeded" or "failed", and
    // what it said.
    Q_PROPERTY(QString obsSetupState READ obsSetupState NOTIFY obsSetupChanged)
    Q_PROPERTY(QString obsSetupMessage READ obsSetupMessage NOTIFY obsSetupChanged)
    Q_PROPERTY(
        double denoiseStrength READ denoiseStrength WRITE setDenoiseStrength NOTIFY storedSettingsChanged)
    Q_PROPERTY(int cinemaBars READ cinemaBars WRITE setCinemaBars NOTIFY storedSettingsChanged)
    Q_PROPERTY(bool depthOfFieldEnabled READ depthOfFieldEnabled WRITE setDepthOfFieldEnabled NOTIFY
                   storedSettingsChanged)
    Q_PROPERTY(double aperture READ aperture WRITE setAperture NOTIFY storedSettingsChanged)
    Q_PROPERTY(
        bool cinema24Enabled READ cinema24Enabled WRITE setCinema24Enabled NOTIFY storedSettingsChanged)
    Q_PROPERTY(double shutterAngle READ shutterAngle WRITE setShutterAngle NOTIFY storedSettingsChanged)
    Q_PROPERTY(int textureSource READ textureSource NOTIFY storedSettingsChanged)
    Q_PROPERTY(QString textureFile READ textureFile NOTIFY storedSettingsChanged)
    Q_PROPERTY(int textureBlend READ textureBlend WRITE setTextureBlend NOTIFY storedSettingsChanged)
    Q_PROPERTY(double textureAmount READ textureAmount WRITE setTextureAmount NOTIFY storedSettingsChanged)
    Q_PROPERTY(double textureScale READ textureScale WRITE setTextureScale NOTIFY storedSettingsChanged)
    Q_PROPERTY(bool textureLoop READ textureLoop WRITE setTextureLoop NOTIFY storedSettingsChanged)
    Q_PROPERTY(bool onlyFavoriteStyles READ onlyFavoriteStyles WRITE setOnlyFavoriteStyles NOTIFY
                   storedSettingsChanged)
    Q_PROPERTY(bool onlyFavoriteTextures READ onlyFavoriteTextures WRITE setOnlyFavoriteTextures NOTIFY
                   storedSettingsChanged)
    Q_PROPERTY(QStringList myTextureFiles READ myTextureFiles NOTIFY storedSettingsChanged)

public:
    // The ids of the sources that are not local cameras.
    static constexpr const char* kContinuityPlaceholderID = "iphone-continuity";
    static constexpr const char* kNetworkLogID = "blackmagic-camera-srt";
    static constexpr const char* kNetworkRec709ID = "blackmagic-camera-rec709";

    // `CinemaBars` raw values and the bar ratio each gives the engine.
    enum class CinemaBars { off = 0, wide = 1, scope = 2 };
    static double barsRatio(CinemaBars bars);

    // Whether the user may use the cameras. Linux grants it by device permissions, so "denied" means
    // camera nodes exist and none can be opened.
    enum class CameraAccess { authorized, denied };

    // The device an engine is made for: the one the settings choose, or the processor whatever they
    // say (after the graphics card was lost while frames ran).
    enum class EngineDevice { chosen, processor };
    using EngineMaker = std::function<std::shared_ptr<QLCameraEngine>(EngineDevice, QLError*)>;

    struct Options {
        std::shared_ptr<platform::UserDefaults> defaults; // null: a store in memory
        // Makes the engine; null: the model runs without one, as when creation fails. When the
        // graphics card is lost while frames run, the model makes a new engine on the processor.
        EngineMaker makeEngine;
        std::shared_ptr<NetworkCameraSource> network; // null: UnavailableNetworkSource
        std::filesystem::path stylesDirectory = app::StyleLibrary::standardDirectory();
        std::filesystem::path resourcesDirectory;
        std::optional<std::filesystem::path> makeupLooksFile; // null: the standard file
        std::function<CameraAccess()> cameraAccess;           // null: cameraAccessFromDevices
        // Watched for camera nodes coming and going; empty: no watching.
        QString deviceFolder = QStringLiteral("/dev");
        int statusIntervalMilliseconds = 500;
        // Opens a file or link with the desktop's handler; null: QDesktopServices::openUrl.
        std::function<bool(const QUrl&)> openUrl;
        // Whether the main window's first showing starts the update checks; off for tests and tools.
        bool checksForUpdates = false;
        UpdateChecker::Options updates; // its defaults and opener default to the model's
        // Automatic correction: the skin stage's limit and its pause between steps, and how long the
        // variants stay; tests shorten them.
        int skinStageMilliseconds = 5000;
        int skinStagePauseMilliseconds = 500;
        int variantsMilliseconds = 15000;
        // One step of the skin stage; null: the engine's. Tests answer here without a face.
        std::function<void(QLCameraEngine::SkinStepCompletion)> skinStep;
        // Called on the library's worker before each of its jobs; null: nothing. Tests hold the
        // worker here to see the model go on without it.
        std::function<void()> beforeLibraryWork;
    };

    explicit AppModel(Options options, QObject* parent = nullptr);
    ~AppModel() override;

    // The no-access sentence, translated.
    static QString noAccessMessage();
    // Pictures/"Tavrilo Snapshots", where saveSnapshot writes.
    static std::filesystem::path snapshotsFolder();
    // Writes cut short when the application was killed leave temporary files beside the files they
    // were making: removes the stale ones from every folder the application writes to. For the start,
    // before anything of this process writes.
    static void removeLeftOverTemporaries();
    static CameraAccess cameraAccessFromDevices(const std::filesystem::path& devices = "/dev");

    // The engine; a new one after the graphics card was lost (engineChanged), so whoever draws from
    // it takes it anew then.
    const std::shared_ptr<QLCameraEngine>& engine() const { return engine_; }
    bool hasEngine() const { return bool(engine_); }
    platform::UserDefaults& defaults() const { return *defaults_; }
    const app::StyleLibrary& library() const { return library_; }
    LiveStatus* live() { return &live_; }
    UpdateChecker* updates() { return updates_; }
    QString errorMessage() const { return errorMessage_; }
    QString widestLoadNotice() const;
    void setErrorMessage(const QString& message);
    // The user closed the error sentence.
    Q_INVOKABLE void dismissErrorMessage() { setErrorMessage(QString()); }

    // ---- start-up and status ----
    // Runs once, when the main window is first shown: pushes the stored output, cinema, texture and
    // makeup settings, opens the start tool, lists and chooses the cameras, starts the status poll.
    Q_INVOKABLE void onAppear();
    // One status poll; public so tests drive it without waiting for the timer.
    void refreshStatus();
    // Stops the local camera and closes its device before returning, so that another instance of the
    // application (the restart in another language) can open it; the application quits next.
    void releaseCamera();

    // ---- editing ----
    double value(const QString& key) const override;
    void setValue(double value, const QString& key) override;
    // Several values as setValue writes one each, with one notification and one save: for the
    // analyses' proposals and their undo, which write dozens of keys at once.
    void setValues(const QList<std::pair<QString, double>>& values);
    const QHash<QString, double>& values() const { return values_; }
    bool compare() const { return compare_; }
    void setCompare(bool on);
    QString activeTool() const;
    std::optional<Tool> activeToolValue() const { return activeTool_; }
    // "" closes the open tool (Apply); an unknown id is ignored.
    void setActiveTool(const QString& toolId);
    QString zone() const { return zones::id(zone_); }
    EditZone zoneValue() const { return zone_; }
    void setZone(const QString& zoneId);
    void setZone(EditZone zone);
    Q_INVOKABLE void select(const QString& toolId);
    void select(Tool tool);
    Q_INVOKABLE void cancelTool();
    Q_INVOKABLE void resetTool();
    // The tool button's short summary; empty for none.
    Q_INVOKABLE QString summary(const QString& toolId) const;
    QString summary(Tool tool) const;
    Q_INVOKABLE bool isZoneModified(const QString& zoneId) const;
    bool isZoneModified(EditZone zone) const;
    const QHash<QString, double>& sessionSnapshot() const { return sessionSnapshot_; }

    // ---- cameras and sources ----
    QVariantList cameras() const;
    const std::vector<QLCameraDevice>& cameraDevices() const { return cameras_; }
    bool iPhoneCameraEnabled() const { return iPhoneCameraEnabled_; }
    QString selectedCameraID() const { return selectedCameraID_; }
    void setSelectedCameraID(const QString& id);
    bool usesBlackmagicCamera() const;
    bool previewMirrored() const;
    int cameraResolution() const { return cameraResolution_; }
    int cameraFrameRate() const { return cameraFrameRate_; }
    QVariantList availableResolutions() const;
    QVariantList availableFrameRates() const;
    Q_INVOKABLE void setCameraFormat(int resolution, int frameRate);
    // Re-lists the local cameras; the device watcher calls it too.
    Q_INVOKABLE void refreshCameras();
    void chooseDefaultCamera();

    // ---- view switches ----
    bool showFacePoints() const { return showFacePoints_; }
    void setShowFacePoints(bool on);
    bool skinCheckEnabled() const { return skinCheckEnabled_; }
    void setSkinCheckEnabled(bool on);
    bool showSkinMask() const { return showSkinMask_; }
    void setShowSkinMask(bool on);
    bool isSavingStyle() const { return isSavingStyle_; }
    void setIsSavingStyle(bool on);

    // ---- skin check and vectorscope (app_model_skin.cpp) ----
    bool vectorscopeZoomed() const { return vectorscopeZoomed_; }
    void setVectorscopeZoomed(bool on);
    // Asks the engine for a new check while the skin check is on; the result lands on live().
    Q_INVOKABLE void refreshSkinCheck();
    // Where each check's result arrives, on the main thread: published on live() (nothing included)
    // while the skin check is on, dropped otherwise.
    void receiveSkinCheck(std::shared_ptr<const QLSkinCheck> result);
    // The scope picture's refresh while the skin check is on; null while it is off.
    const QTimer* scopeTimer() const { return scopeTimer_; }
    static constexpr int kScopeIntervalMilliseconds = 100;
    bool asksToAdaptStyle() const { return asksToAdaptStyle_; }

    QString lutFile() const { return lutFile_; }
    QString lutNotice() const { return lutNotice_; }

    // ---- styles and the output LUT of the look (app_model_styles.cpp) ----
    // A style reaches the views as a map: "url" (the file's path), "name", "isStandard",
    // "preferenceID"; the views hand such maps back to the operations below. The lists are given as
    // variants so that the views get them as values: a list property is read back from the model on
    // every element access, which made a few hundred styles cost a quadratic number of copies.
    Q_PROPERTY(QVariant styles READ styleEntriesValue NOTIFY stylesChanged)
    Q_PROPERTY(QVariant visibleStyles READ visibleStyleEntriesValue NOTIFY stylesChanged)
    Q_PROPERTY(QVariant appliedStyle READ appliedStyleEntry NOTIFY appliedStyleChanged)
    Q_PROPERTY(QVariant favoriteStyles READ favoriteStyleIDsValue NOTIFY stylesChanged)
    Q_PROPERTY(bool canTurnStyleOff READ canTurnStyleOff NOTIFY appliedStyleChanged)
    Q_PROPERTY(QString lutTitle READ lutTitle NOTIFY lutChanged)
    Q_PROPERTY(QString protectedLUTTitle READ protectedLUTTitle NOTIFY lutChanged)
    Q_PROPERTY(double lutDefaultAmount READ lutDefaultAmount NOTIFY lutChanged)
    Q_PROPERTY(int lutMaximumAmount READ lutMaximumAmount NOTIFY lutChanged)
    // What the last import added (a style's file, or the LUT's stored name; the other is empty), kept
    // until the next import or until a style is applied: the styles tab scrolls to it and marks it.
    Q_PROPERTY(QString importedStyle READ importedStyle NOTIFY importedChanged)
    Q_PROPERTY(QString importedLUT READ importedLUT NOTIFY importedChanged)
    // Where the last export wrote, as a sentence; announced again by every export that succeeds.
    Q_PROPERTY(QString exportMessage READ exportMessage NOTIFY exportMessageChanged)
public:
    const std::vector<app::SavedStyle>& styles() const { return styles_; }
    const std::optional<app::SavedStyle>& appliedStyle() const { return appliedStyle_; }
    void setAppliedStyle(std::optional<app::SavedStyle> style);
    const std::optional<app::StyleBefore>& styleBefore() const { return styleBefore_; }
    app::Favorites& favoriteStyles() { return favoriteStyles_; }
    std::vector<app::SavedStyle> visibleStyles() const;
    bool canTurnStyleOff() const { return appliedStyle_ || styleBefore_; }
    QVariantList styleEntries() const;
    QVariantList visibleStyleEntries() const;
    QVariant appliedStyleEntry() const;
    QStringList favoriteStyleIDs() const;
    QVariant styleEntriesValue() const { return styleEntries(); }
    QVariant visibleStyleEntriesValue() const { return visibleStyleEntries(); }
    QVariant favoriteStyleIDsValue() const { return favoriteStyleIDs(); }
    static QVariantMap styleEntry(const app::SavedStyle& style);
    // The listed style a view's map stands for, by its file; nothing when none is listed.
    std::optional<app::SavedStyle> styleOf(const QVariant& entry) const;

    void apply(const app::SavedStyle& style, bool asksToAdapt);
    void toggle(const app::SavedStyle& style);
    Q_INVOKABLE void toggleStyle(const QVariant& style);
    Q_INVOKABLE void turnStyleOff();
    Q_INVOKABLE void resetStyle();
    Q_INVOKABLE void saveStyle(const QString& name);
    Q_INVOKABLE void startStandardStyle();
    // Both run on the library's worker, like the imports and exports below; a removed style's row goes
    // at once, and comes back with the list when the file could not be removed.
    void rename(const app::SavedStyle& style, const QString& name);
    void remove(const app::SavedStyle& style);
    Q_INVOKABLE void renameStyle(const QVariant& style, const QString& name);
    Q_INVOKABLE void deleteStyle(const QVariant& style);
    // Files come as paths or as file URLs, as dialogs and drops give them. Both run on the library's
    // worker (a style may be tens of megabytes) while isLibraryBusy; the list, or the error message
    // saying why nothing was done, follows when it is done. The styles folder is listed there too (at
    // start and after every change of the folder), so the list arrives a moment after the model and
    // after each change; isLibraryBusy until it has.
    Q_INVOKABLE void importStyle(const QString& file);
    Q_INVOKABLE void exportStyle(const QVariant& style, const QString& file);
    Q_PROPERTY(bool isLibraryBusy READ isLibraryBusy NOTIFY libraryBusyChanged)
    bool isLibraryBusy() const { return libraryJobs_ > 0; }
    Q_INVOKABLE void toggleFavoriteStyle(const QVariant& style);
    // A file dropped on the preview: a style is imported, a .cube becomes the look's LUT, a
    // picture or a video becomes the texture. The sidebar tab that shows what took it ("styles" or
    // "cinema"), or empty when nothing did (the error message then says why); a style's import goes
    // on after the answer.
    Q_INVOKABLE QString openDroppedFile(const QString& file);

    QString lutTitle() const;
    QString protectedLUTTitle() const;
    double lutDefaultAmount() const;
    int lutMaximumAmount() const;
    // False when the file did not become the look's LUT (the error message says why).
    Q_INVOKABLE bool importLUT(const QString& file);
    Q_INVOKABLE void removeLUT();
    // An undefined or null style bakes the live look, taken at the call; the table is baked and written
    // on the library's worker.
    Q_INVOKABLE void exportLUT(const QVariant& style, const QString& file);
    void exportLUT(const std::optional<app::SavedStyle>& style, const std::filesystem::path& file);
    QString importedStyle() const { return importedStyle_; }
    QString importedLUT() const { return importedLUT_; }
    QString exportMessage() const { return exportMessage_; }

signals:
    // The list, its order or the favourites; the applied style and the look before it apart, so
    // that applying a style does not rebuild the list's rows.
    void stylesChanged();
    void appliedStyleChanged();
    void libraryBusyChanged();
    void importedChanged();
    void exportMessageChanged();

private:
    // Runs `work(library)` on the library's worker, one job after another, then `done(model, result)`
    // on the model's thread; busy from the start of the first job to the end of the last.
    template <class Work, class Done> void runLibraryWork(Work work, Done done);
    // A change of the styles folder on the library's worker, then its listing, published before `done`
    // runs; it stands for any listing asked before it.
    template <class Work, class Done> void changeLibrary(Work work, Done done);
    void setImported(const QString& style, const QString& lut);
    void announceExport(const std::filesystem::path& file);
    void applyLook(const QLStyleLook& look);
    app::StyleBefore currentStyleBefore() const;
    void setStyleBefore(std::optional<app::StyleBefore> before);
    void setAsksToAdaptStyle(bool on);
    // The texture source and file of the look, stored and sent to the engine.
    void setLookTexture(int source, const QString& file);
    // Lists the styles folder on the library's worker, after the file work asked before, and
    // publishes the list on the model's thread. A listing with a later one asked after it is not
    // published (nor made, when the later one was asked before it began): it would be out of date.
    void reloadStyles();
    void publishStyles(std::vector<app::SavedStyle> listed);
    static std::filesystem::path localPath(const QString& file);
    // The warning that frames take longer than the rate allows, naming what computes them.
    static QString loadNotice(bool onGpu, double milliseconds, double framesPerSecond);

public:
    // ---- end of styles ----
    app::Favorites& favoriteTextures() { return favoriteTextures_; }
    const std::vector<app::MakeupLook>& myLooks() const { return myLooks_; }

    // ---- stored settings ----
    bool makeupEnabled() const { return makeupEnabled_; }
    void setMakeupEnabled(bool on);
    double lipsStrength() const { return lipsStrength_; }
    void setLipsStrength(double value);
    double lipsFeather() const { return lipsFeather_; }
    void setLipsFeather(double value);
    QColor lipsColor() const { return qColor(lipsColor_); }
    const SrgbColor& lipsColorComponents() const { return lipsColor_; }
    void setLipsColor(const QColor& color);
    void setLipsColor(const SrgbColor& color);
    double blushStrength() const { return blushStrength_; }
    void setBlushStrength(double value);
    QColor blushColor() const { return qColor(blushColor_); }
    const SrgbColor& blushColorComponents() const { return blushColor_; }
    void setBlushColor(const QColor& color);
    void setBlushColor(const SrgbColor& color);
    double browStrength() const { return browStrength_; }
    void setBrowStrength(double value);
    double linerStrength() const { return linerStrength_; }
    void setLinerStrength(double value);
    double wingLength() const { return wingLength_; }
    void setWingLength(double value);
    double wingLift() const { return wingLift_; }
    void setWingLift(double value);
    double wingWidth() const { return wingWidth_; }
    void setWingWidth(double value);
    double contourStrength() const { return contourStrength_; }
    void setContourStrength(double value);
    double lashStrength() const { return lashStrength_; }
    void setLashStrength(double value);
    bool syphonEnabled() const { return syphonEnabled_; }
    void setSyphonEnabled(bool on);
    // The OBS set-up script among the resources ("OBS/Setup OBS.sh"); empty when it is not there.
    QUrl obsSetupScript() const;
    // Runs the set-up script with bash (the desktop's handler for a script may be an editor) and
    // reports its outcome through obsSetupState and obsSetupMessage; nothing while a run lasts.
    Q_INVOKABLE void runObsSetup();
    QString obsSetupState() const { return obsSetupState_; }
    QString obsSetupMessage() const { return obsSetupMessage_; }
    // A run that has not ended by then is stopped and counts as failed.
    static constexpr int kObsSetupBoundMs = 60000;
    double denoiseStrength() const { return denoiseStrength_; }
    void setDenoiseStrength(double value);
    int cinemaBars() const { return int(cinemaBars_); }
    void setCinemaBars(int raw);
    bool depthOfFieldEnabled() const { return depthOfFieldEnabled_; }
    void setDepthOfFieldEnabled(bool on);
    double aperture() const { return aperture_; }
    void setAperture(double value);
    bool cinema24Enabled() const { return cinema24Enabled_; }
    void setCinema24Enabled(bool on);
    double shutterAngle() const { return shutterAngle_; }
    void setShutterAngle(double value);
    int textureSource() const { return textureSource_; }
    QString textureFile() const { return textureFile_; }
    int textureBlend() const { return textureBlend_; }
    void setTextureBlend(int raw);
    double textureAmount() const { return textureAmount_; }
    void setTextureAmount(double value);
    double textureScale() const { return textureScale_; }
    void setTextureScale(double value);
    bool textureLoop() const { return textureLoop_; }
    void setTextureLoop(bool on);
    bool onlyFavoriteStyles() const { return onlyFavoriteStyles_; }
    void setOnlyFavoriteStyles(bool on);
    bool onlyFavoriteTextures() const { return onlyFavoriteTextures_; }
    void setOnlyFavoriteTextures(bool on);
    QStringList myTextureFiles() const { return myTextureFiles_; }

    // A whole number for the engine: halves away from zero, limited to a range the engine's
    // integers hold (the controls never give more).
    static std::int64_t roundedForEngine(double value);

    // ---- cinema: the confirmation before depth of field or 24 fps, and the panel's engine calls ----
    Q_PROPERTY(bool showsDepthWarning READ showsDepthWarning WRITE setShowsDepthWarning NOTIFY
                   showsDepthWarningChanged)
    Q_PROPERTY(int maxDenoiseStrength READ maxDenoiseStrength CONSTANT)

public:
    // The features that keep the machine busy and are switched on only after the confirmation.
    enum class CinemaFeature { depthOfField = 0, frames24 = 1 };
    Q_ENUM(CinemaFeature)
    // How the views switch depth of field and 24 fps: off at once; on at once only when the user
    // asked not to be asked again, else the feature waits for confirmDepthOfField.
    Q_INVOKABLE void request(AppModel::CinemaFeature feature, bool on);
    // The confirmation's buttons: switches the waiting feature on; `remember` stops the asking.
    Q_INVOKABLE void confirmDepthOfField(bool remember);
    bool showsDepthWarning() const { return showsDepthWarning_; }
    void setShowsDepthWarning(bool shown);
    // The engine's upper limit of noise reduction.
    static int maxDenoiseStrength();
    // "Включить снова": resumes the engine's suspended cinema mode and drops the notice and the
    // suspension at once, before the next status poll reports again.
    Q_INVOKABLE void resumeCinemaMode();

signals:
    void showsDepthWarningChanged();

private:
    // The depth and 24 fps lines of the status poll.
    void pollCinemaStatus();
    std::optional<CinemaFeature> pendingFeature_;
    bool showsDepthWarning_ = false;
    // ---- end of cinema ----
public:
    // ---- film textures (app_model_textures.cpp) ----
    // The texture list as the texture section shows it: maps of "id", "title" (a built-in texture's
    // title), "name" (a file's name without its extension), "isFile", "isMissing", "selected" and
    // "favorite".
    Q_PROPERTY(QVariantList visibleTextures READ visibleTextureList NOTIFY storedSettingsChanged)
    Q_PROPERTY(QStringList textureBlendTitles READ textureBlendTitles CONSTANT)
    Q_PROPERTY(QString textureFileFilter READ textureFileFilter CONSTANT)
    std::vector<app::TextureItem> visibleTextures() const;
    QVariantList visibleTextureList() const;
    static QString textureSourceTitle(app::TextureSource source);
    static QStringList textureBlendTitles();
    bool isSelected(const app::TextureItem& item) const;
    // A tap on a list item: the selected one switches textures off.
    void select(const app::TextureItem& item);
    Q_INVOKABLE void selectTextureItem(const QString& id);
    // A built-in texture with its blend, amount and scale preset; 0 switches textures off.
    Q_INVOKABLE void selectTexture(int source);
    // A picture or video as the texture, added to my textures; anything else is refused with the
    // error message.
    bool useTextureFile(const std::filesystem::path& file);
    // `file` is a path or a file: URL.
    Q_INVOKABLE bool useTextureFile(const QString& file);
    // The open panel's filter: every extension the engine opens as a picture or a video.
    QString textureFileFilter() const;
    void removeFromMyTextures(const app::TextureItem& item);
    Q_INVOKABLE void removeTextureItem(const QString& id);
    Q_INVOKABLE void toggleFavoriteTexture(const QString& id);
    Q_INVOKABLE void restartTexture();

private:
    void setTexture(app::TextureSource source, const std::optional<std::filesystem::path>& file);
    void addToMyTextures(const std::filesystem::path& file);
    void refreshTextureStatus();
    static std::optional<app::TextureItem> textureItem(const QString& id);
    // ---- end of film textures ----

signals:
    // The engine was replaced: the old one is let go of, the new one runs the user's settings.
    void engineChanged();
    void errorMessageChanged();
    void compareChanged();
    void activeToolChanged();
    void zoneChanged();
    void camerasChanged();
    void selectedCameraIDChanged();
    void previewMirroredChanged();
    void cameraFormatChanged();
    void viewSwitchesChanged();
    void storedSettingsChanged();
    void lutChanged();
    void obsSetupChanged();

private:
    void readStoredSettings();
    void createEngine(EngineDevice device);
    // The lost engine's frames go on in a new engine on the processor, with everything the user had
    // set, the same camera and the views following; an engine lost before is not replaced twice.
    void replaceLostEngine(const std::weak_ptr<QLCameraEngine>& lost);
    // Why the graphics card no longer runs the frames, once it was lost; empty before.
    text::Message deviceLostReason_;
    // Runs `work(model)` on the model's (the application's) thread after what is queued there
    // already, and not at all when the model is gone by then. Callable from any thread: the engine's
    // completions, worker jobs and timers all reach the model through it.
    template <class Work> static void post(QPointer<AppModel> self, Work work) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self = std::move(self), work = std::move(work)]() mutable {
                if (self) work(*self);
            },
            Qt::QueuedConnection);
    }
    // Tells the user once when the settings cannot be saved, and again after they could be.
    void reportSettingsWriteFailure();
    // Applies the stored "currentStyle"; one that cannot be applied is logged and kept aside.
    void applyStoredLook();
    void refreshValues();
    void saveCorrection();
    void loadCorrection();
    void saveCurrentStyle();
    void startSelectedCamera();
    void runSelectionSteps();
    void loadCameraFormat();
    // The sentence a camera failure is shown with, in the error line and the status line.
    static QString cameraFailureText(const QLCameraFailure& failure);
    // The stored look into the engine and the values read back from it: at start and into an engine
    // made anew.
    void pushLook();
    // Everything else the user set that the engine keeps (outputs, cinema mode, texture, makeup, the
    // view switches): at the first showing and into an engine made anew. The camera's own settings
    // (correction, framing, format, input LUT) go with its start.
    void pushSettings();
    void pushTexture();
    void pushOutputAndCinemaSettings();
    void pushMakeupSettings();

    void storeDouble(const char* key, double& field, double value,
                     void (QLCameraEngine::*forward)(std::int64_t));
    void storeFlag(const char* key, bool& field, bool value, void (QLCameraEngine::*forward)(bool));
    static QColor qColor(const SrgbColor& color);
    static SrgbColor srgbColor(const QColor& color);
    void storeColor(const char* key, SrgbColor& field, const SrgbColor& color,
                    void (QLCameraEngine::*forward)(std::optional<QLColor>));

    Options options_;
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::shared_ptr<NetworkCameraSource> network_;
    app::StyleLibrary library_;
    LiveStatus live_;
    UpdateChecker* updates_ = nullptr; // child of the model
    app::MakeupLookLibrary lookLibrary_;
    std::shared_ptr<QLCameraEngine> engine_;
    QTimer* statusTimer_ = nullptr;
    QFileSystemWatcher* deviceWatcher_ = nullptr;
    bool appeared_ = false;

    QString errorMessage_;
    // The error sentence of the last failed LUT import, while it may still be shown.
    QString lutImportFailure_;
    // The camera failure the status poll last put in the error line, so it is put there once.
    QString shownCameraFailure_;
    text::Message shownWriteError_; // the settings store's failure last told to the user, as it words it
    text::Message shownRefusal_;    // what the settings store last refused, as it words it

    QHash<QString, double> values_;
    bool compare_ = false;
    std::optional<Tool> activeTool_;
    EditZone zone_ = EditZone::frame;
    QHash<QString, double> sessionSnapshot_;

    std::vector<QLCameraDevice> cameras_;
    bool iPhoneCameraEnabled_ = false;
    QString selectedCameraID_;
    int cameraResolution_ = 0;
    int cameraFrameRate_ = 0;
    std::vector<int> availableResolutions_;
    std::vector<int> availableFrameRates_;

    bool showFacePoints_ = false;
    bool skinCheckEnabled_ = false;
    bool showSkinMask_ = false;
    bool vectorscopeZoomed_ = true; // the engine's own zoom at creation is 2 as well
    QTimer* scopeTimer_ = nullptr;
    void refreshVectorscope();
    void clearVectorscope();
    // The face tab's live line of the skin analysis; part of the status poll.
    void refreshSkinStatus();
    // The network source's state for the preview while it shows no picture.
    void refreshNetworkNotice();
    // The load warning: after the frame time has stayed near its budget for 3 s, and for 6 s after.
    HeldNotice formatNoticeHold_{std::chrono::seconds(3), std::chrono::seconds(6)};
    // Face status: the makeup tab's face-point load and tracker lines; part of the status poll.
    void refreshFaceStatus();
    bool isSavingStyle_ = false;
    bool asksToAdaptStyle_ = false;
    QString lutFile_;
    QString lutNotice_;

    std::vector<app::SavedStyle> styles_;
    // The preference id stored as the applied style at start, marked when the first list arrives
    // unless a style was applied or turned off before.
    std::optional<std::string> startAppliedStyleID_;
    // Counts the listings asked for; shared with the worker's jobs.
    std::shared_ptr<std::atomic<unsigned>> listingRequests_ = std::make_shared<std::atomic<unsigned>>(0);
    int libraryJobs_ = 0;
    // One thread, so the library's file work runs in the order asked; its destructor waits for it.
    QThreadPool libraryWorker_;
    std::optional<app::SavedStyle> appliedStyle_;
    std::optional<app::StyleBefore> styleBefore_;
    QString importedStyle_;
    QString importedLUT_;
    QString exportMessage_;
    app::Favorites favoriteStyles_;
    app::Favorites favoriteTextures_;
    std::vector<app::MakeupLook> myLooks_;

    bool makeupEnabled_ = false;
    double lipsStrength_ = 40;
    double lipsFeather_ = 50;
    SrgbColor lipsColor_{0.75, 0.2, 0.3};
    double blushStrength_ = 0;
    SrgbColor blushColor_{0.9, 0.45, 0.45};
    double browStrength_ = 0;
    double linerStrength_ = 0;
    double wingLength_ = 0;
    double wingLift_ = 50;
    double wingWidth_ = 50;
    double contourStrength_ = 0;
    double lashStrength_ = 0;
    bool syphonEnabled_ = true;
    QString obsSetupState_;
    QString obsSetupMessage_;
    void setObsSetup(const QString& state, const QString& message);
    double denoiseStrength_ = 0;
    CinemaBars cinemaBars_ = CinemaBars::off;
    bool depthOfFieldEnabled_ = false;
    double aperture_ = 60;
    bool cinema24Enabled_ = false;
    double shutterAngle_ = 180;
    int textureSource_ = 0;
    QString textureFile_;
    int textureBlend_ = 0;
    double textureAmount_ = 50;
    double textureScale_ = 50;
    bool textureLoop_ = true;
    bool onlyFavoriteStyles_ = false;
    bool onlyFavoriteTextures_ = false;
    QStringList myTextureFiles_;

    // ---- first-run guide (app_model_guide.cpp) ----
    Q_PROPERTY(int guideStep READ guideStep NOTIFY guideStepChanged)
    Q_PROPERTY(QString guideText READ guideText NOTIFY guideStepChanged)

public:
    // The four steps in the order they are shown; the raw values are what "guideStep" stores.
    // `auto_` is the automatic correction step (`auto` is a keyword).
    enum class GuideStep { auto_ = 0, check = 1, fix = 2, save = 3 };
    Q_ENUM(GuideStep)
    static constexpr int kGuideStepCount = 4;
    // No step for a raw value outside 0..3.
    static std::optional<GuideStep> guideStepFromRawValue(std::int64_t rawValue);
    // The step's hint, translated.
    static QString guideStepText(GuideStep step);

    // Nothing while the guide is closed.
    std::optional<GuideStep> currentGuideStep() const { return guideStep_; }
    // The raw value of the shown step; -1 while the guide is closed.
    int guideStep() const { return guideStep_ ? int(*guideStep_) : -1; }
    QString guideText() const { return guideStep_ ? guideStepText(*guideStep_) : QString(); }
    // Moves the guide on from `step`, closing it after the last; a step that is not the one shown
    // changes nothing, so the guide only goes forward one step per finished action.
    Q_INVOKABLE void finishGuideStep(AppModel::GuideStep step);
    // Shows the guide again from its first step.
    Q_INVOKABLE void restartGuide();
    // Closes the guide until it is restarted, across launches too.
    Q_INVOKABLE void closeGuide();

signals:
    void guideStepChanged();

private:
    void setGuideStep(std::optional<GuideStep> step);
    std::optional<GuideStep> guideStep_;
    // ---- end of first-run guide ----
    // ---- automatic framing and snapshots ----
    Q_PROPERTY(
        bool compositionAuto READ compositionAuto WRITE setCompositionAuto NOTIFY compositionAutoChanged)
    Q_PROPERTY(QString snapshotMessage READ snapshotMessage NOTIFY snapshotMessageChanged)
    // From the request until the engine has written the files or said why not.
    Q_PROPERTY(bool isSavingSnapshot READ isSavingSnapshot NOTIFY isSavingSnapshotChanged)

public:
    // The continuous framing mode of the current camera, kept in the camera's record.
    bool compositionAuto() const { return compositionAuto_; }
    void setCompositionAuto(bool on);
    // The composition section's buttons: the continuous mode goes off first, then the engine measures
    // the face once, or returns to the untouched picture.
    Q_INVOKABLE void composeOnce();
    Q_INVOKABLE void resetComposition();
    // Saves the next frame's pictures and settings under Pictures/"Tavrilo Snapshots".
    Q_INVOKABLE void saveSnapshot();
    QString snapshotMessage() const { return snapshotMessage_; }
    bool isSavingSnapshot() const { return isSavingSnapshot_; }

signals:
    void compositionAutoChanged();
    void snapshotMessageChanged();
    void isSavingSnapshotChanged();

private:
    // Restores the camera's framing record on a camera start; watches, stores and describes the
    // engine's framing on each status poll that sees frames.
    void loadComposition();
    void refreshComposition();
    void saveComposition();
    std::string compositionKey() const;

    bool compositionAuto_ = false;
    std::vector<double> storedComposition_; // the framing last written to or read from the record
    QString snapshotMessage_;
    bool isSavingSnapshot_ = false;
    // ---- makeup looks ----
    // For the views: looks as [{id, name}] (built-in names are catalogue keys), the ids of the looks
    // the live makeup equals, and whether a look can be undone.
    Q_PROPERTY(QVariantList builtInLooks READ builtInLooks CONSTANT)
    Q_PROPERTY(QVariantList userLooks READ userLooks NOTIFY storedSettingsChanged)
    Q_PROPERTY(QStringList wornLooks READ wornLooks NOTIFY storedSettingsChanged)
    Q_PROPERTY(bool hasLookBefore READ hasLookBefore NOTIFY storedSettingsChanged)

public:
    // The live makeup as a look with a fresh id: strengths rounded halves away from zero.
    app::MakeupLook currentLook(const std::string& name) const;
    // Keeps the live makeup for one undo, turns makeup on and writes the look's values.
    void apply(const app::MakeupLook& look);
    Q_INVOKABLE void undoLook();
    void saveLook(const std::string& name);
    // The first look with that id takes the name; no such look: nothing changes, nothing is written.
    void rename(const app::MakeupLook& look, const std::string& name);
    void deleteLook(const app::MakeupLook& look);
    void storeLooks();
    const std::optional<app::MakeupLook>& lookBefore() const { return lookBefore_; }
    // Whether makeup is on and the live values equal the look's.
    bool isWorn(const app::MakeupLook& look) const;

    QVariantList builtInLooks() const;
    QVariantList userLooks() const;
    QStringList wornLooks() const;
    bool hasLookBefore() const { return lookBefore_.has_value(); }
    // By id, among the built-in looks and the user's; an unknown id does nothing.
    Q_INVOKABLE void applyLook(const QString& id);
    Q_INVOKABLE void saveLookNamed(const QString& name);
    Q_INVOKABLE void renameLook(const QString& id, const QString& name);
    Q_INVOKABLE void deleteLookWithID(const QString& id);

private:
    void write(const app::MakeupLook& look);
    std::optional<app::MakeupLook> lookBefore_;
    // ---- end of makeup looks ----
    // ---- automatic correction and skin stage (app_model_auto.cpp) ----
    Q_PROPERTY(bool isAutoRunning READ isAutoRunning NOTIFY autoRunningChanged)
    Q_PROPERTY(bool isSkinStageRunning READ isSkinStageRunning NOTIFY autoRunningChanged)
    Q_PROPERTY(QString autoSummary READ autoSummary NOTIFY autoSummaryChanged)
    // Null while no row is offered; else a map of "key", "values" (whole numbers), "titles" (in the
    // interface's language) and "images" (a PictureList of the engine's previews).
    Q_PROPERTY(QVariant autoVariants READ autoVariantsValue NOTIFY autoVariantsChanged)
    Q_PROPERTY(int selectedVariant READ selectedVariant NOTIFY autoVariantsChanged)
    Q_PROPERTY(QVariantMap valuesBeforeAuto READ valuesBeforeAutoMap NOTIFY autoUndoChanged)
    Q_PROPERTY(bool canUndoAutoBalance READ canUndoAutoBalance NOTIFY autoUndoChanged)

public:
    // The white-balance keys that "Вернуть баланс белого" restores, in the order it restores them.
    static const QStringList& autoBalanceKeys();

    bool isAutoRunning() const { return isAutoRunning_; }
    bool isSkinStageRunning() const { return isSkinStageRunning_; }
    QString autoSummary() const { return autoSummary_.value_or(QString()); }
    bool hasAutoSummary() const { return autoSummary_.has_value(); }
    const std::shared_ptr<const QLAutoVariants>& autoVariants() const { return autoVariants_; }
    QVariant autoVariantsValue() const { return autoVariantsView_; }
    int selectedVariant() const { return selectedVariant_; }
    const QHash<QString, double>& valuesBeforeAuto() const { return valuesBeforeAuto_; }
    QVariantMap valuesBeforeAutoMap() const;
    bool canUndoAutoBalance() const;
    // The variants' hiding timer; null while none runs.
    const QTimer* variantsTimer() const { return variantsTimer_; }

    // Analyses a few seconds of frames, applies the proposal, then runs the skin stage; ignored
    // without an engine or while a correction runs.
    Q_INVOKABLE void runAuto();
    Q_INVOKABLE void applyVariant(int index);
    Q_INVOKABLE void dismissVariants();
    Q_INVOKABLE void undoAuto();
    Q_INVOKABLE void undoAutoBalance();

signals:
    void autoRunningChanged();
    void autoSummaryChanged();
    void autoVariantsChanged();
    void autoUndoChanged();

private:
    struct SkinStage {
        std::chrono::steady_clock::time_point deadline;
        std::shared_ptr<const QLAutoVariants> variants;
        bool changed = false;
        int doneCount = 0;
        int missCount = 0;
    };

    void receiveAuto(const std::map<std::string, std::int64_t>& values, const QString& summary,
                     std::shared_ptr<const QLAutoVariants> variants);
    void runSkinStage(std::shared_ptr<const QLAutoVariants> variants);
    // One answer of the skin step, then the next step after a pause; `stage` is the stage that asked,
    // so the answers of a stopped stage change nothing.
    void nextSkinStep(std::uint64_t stage);
    void receiveSkinStep(std::uint64_t stage, std::optional<std::map<std::string, std::int64_t>> changes,
                         bool done);
    void afterSkinPause(std::uint64_t stage);
    void finishSkinStage(const QString& outcome);
    void writeSkinStep(const std::map<std::string, std::int64_t>& changes);
    void showVariants(std::shared_ptr<const QLAutoVariants> variants);
    void setAutoVariantsView();
    void stopSkinStage();
    void setAutoRunning(bool autoRunning, bool skinStageRunning);
    void setAutoSummary(std::optional<QString> summary);
    void saveAutoUndo();
    void loadAutoUndo();
    // Keeps only the per-camera correction keys, after a style replaced the rest of the look.
    void forgetAutoUndoOfStyleKeys();
    void lookReplacedByStyle();
    // A failed LUT import is said until the user closes it or a later import or an applied style
    // makes it untrue.
    void failLUTImport(const text::Message& reason);
    void forgetLUTImportFailure();
    std::string autoUndoKey() const;

    bool isAutoRunning_ = false;
    bool isSkinStageRunning_ = false;
    // True only while the stage writes its own step, so that setValue does not stop it.
    bool isSkinStageWriting_ = false;
    std::optional<QString> autoSummary_;
    std::optional<QString> summaryBeforeSkinStage_;
    QString autoCameraID_; // the camera the running analysis measures
    std::shared_ptr<const QLAutoVariants> autoVariants_;
    QVariant autoVariantsView_;
    PictureList* autoVariantPictures_ = nullptr; // a child of the model
    int selectedVariant_ = 1;
    QTimer* variantsTimer_ = nullptr;
    QHash<QString, double> valuesBeforeAuto_;
    std::optional<SkinStage> skinStage_;
    // Grows with each stage started or stopped; a late answer or pause of an older one is dropped.
    std::uint64_t skinStageNumber_ = 0;
    // ---- end of automatic correction ----
    // --- network camera: its controls and the Log source's input LUT
    Q_PROPERTY(tavrilo::NetworkCameraControls* networkControls READ networkControls CONSTANT)
    Q_PROPERTY(QString inputLogProfile READ inputLogProfile NOTIFY inputLUTChanged)
    Q_PROPERTY(QVariantList inputLogProfiles READ inputLogProfiles CONSTANT)
    Q_PROPERTY(QString inputLogGuidance READ inputLogGuidance NOTIFY inputLUTChanged)
    Q_PROPERTY(QString inputLogOfficialSource READ inputLogOfficialSource NOTIFY inputLUTChanged)
    Q_PROPERTY(QString inputLogLUTPack READ inputLogLUTPack NOTIFY inputLUTChanged)
    Q_PROPERTY(QString inputLUTFile READ inputLUTFile NOTIFY inputLUTChanged)
    Q_PROPERTY(QString inputLUTTitle READ inputLUTTitle NOTIFY inputLUTChanged)
    Q_PROPERTY(double inputLUTGamma READ inputLUTGamma NOTIFY inputLUTChanged)
    Q_PROPERTY(QVariantList inputLUTChoices READ inputLUTChoices NOTIFY inputLUTChanged)
    Q_PROPERTY(QString inputLUTNotice READ inputLUTNotice NOTIFY inputLUTChanged)

public:
    // Null when the network source is not the application's own (a test's stand-in).
    NetworkCameraControls* networkControls();
    QString inputLogProfile() const;
    // {value: raw value, text: title} for each profile, in order.
    QVariantList inputLogProfiles() const;
    QString inputLogGuidance() const;
    QString inputLogOfficialSource() const;
    QString inputLogLUTPack() const;
    QString inputLUTFile() const { return inputLUTFile_; }
    QString inputLUTTitle() const;
    double inputLUTGamma() const { return inputLUTGamma_; }
    // {value: file name, text: title} for each LUT offered to the custom profile.
    QVariantList inputLUTChoices() const;
    QString inputLUTNotice() const { return inputLUTNotice_.value_or(QString()); }
    Q_INVOKABLE void refreshInputLUTChoices();
    Q_INVOKABLE void setInputLogProfile(const QString& rawValue);
    // An invalid gamma keeps the current one.
    Q_INVOKABLE void setInputLUT(const QString& file, const QVariant& gamma = QVariant());
    Q_INVOKABLE void importInputLUT(const QString& path);
    // Moves the look's output LUT (one from the LUT folder, not a built-in look) to the camera
    // input under the custom profile; when it does not load there, the look keeps it.
    Q_INVOKABLE void useLookLUTAsInput();
    // The stored profile with its LUT, when the Log source starts.
    void loadInputLUT();

signals:
    void inputLUTChanged();

private:
    QString inputLUTKey() const;
    std::unique_ptr<NetworkCameraControls> networkControls_;
    int inputLogProfile_ = 0; // an InputLogProfile
    QString inputLUTFile_;
    double inputLUTGamma_ = 2.4;
    QStringList inputLUTChoices_;
    std::optional<QString> inputLUTNotice_;
    // ---- style transfer (app_model_transfer.cpp) ----
    Q_PROPERTY(bool isTransferRunning READ isTransferRunning NOTIFY transferChanged)
    // The picked reference picture, read at a size the section shows; a null image for none.
    Q_PROPERTY(QImage referenceImage READ referenceImage NOTIFY referenceImageChanged)
    Q_PROPERTY(bool hasReferenceImage READ hasReferenceImage NOTIFY referenceImageChanged)
    // Progress, result or failure of the transfer; empty for none.
    Q_PROPERTY(QString transferSummary READ transferSummary NOTIFY transferChanged)
    Q_PROPERTY(bool canUndoTransfer READ canUndoTransfer NOTIFY transferChanged)
    // Percent of the proposal applied; not stored, so every launch starts at 75.
    Q_PROPERTY(double transferStrength READ transferStrength WRITE setTransferStrength NOTIFY
                   transferStrengthChanged)

public:
    // The reference picture is read to fit this box, in pixels: the section shows it at most 90
    // points high and a column wide, at twice the density.
    static constexpr int kReferencePictureWidth = 512;
    static constexpr int kReferencePictureHeight = 180;

    bool isTransferRunning() const { return isTransferRunning_; }
    QImage referenceImage() const { return referenceImage_; }
    bool hasReferenceImage() const { return !referenceImage_.isNull(); }
    QString transferSummary() const { return transferSummary_.value_or(QString()); }
    bool canUndoTransfer() const { return canUndoTransfer_; }
    double transferStrength() const { return transferStrength_; }
    // A different strength applies the proposal anew; the same one does nothing.
    void setTransferStrength(double strength);
    // The proposal at full strength, and the values its keys had before the first transfer since the
    // last undo.
    const QHash<QString, double>& transferFull() const { return transferFull_; }
    const QHash<QString, double>& valuesBeforeTransfer() const { return valuesBeforeTransfer_; }

    // Starts a transfer from the picture at `file`, a path or a file: URL. Nothing without an engine
    // or while a transfer runs.
    Q_INVOKABLE void transferStyle(const QString& file);
    void transferStyle(const std::filesystem::path& file);
    // Puts back the values from before the first transfer and forgets the transfer.
    Q_INVOKABLE void undoTransfer();
    // Where the engine's answer arrives, on the main thread: a proposal with its summary and
    // thumbnail, or an error.
    void receiveTransfer(std::optional<std::map<std::string, std::int64_t>> values,
                         std::optional<tavrilo::text::Message> summary, std::optional<std::string> thumbnail,
                         std::optional<tavrilo::text::Message> error);

signals:
    void transferChanged();
    void referenceImageChanged();
    void transferStrengthChanged();

private:
    void applyTransferStrength();
    // Drops the proposal, its undo record, the summary and the picture; no value changes.
    void forgetTransfer();
    // Reads the picture off the main thread and publishes it, unless a later read or an undo came
    // first.
    void readReferenceImage(const std::filesystem::path& file);
    void setReferenceImage(const QImage& image);

    bool isTransferRunning_ = false;
    QImage referenceImage_;
    std::uint64_t referenceRead_ = 0; // the read whose picture is still wanted
    std::optional<QString> transferSummary_;
    bool canUndoTransfer_ = false;
    double transferStrength_ = 75;
    QHash<QString, double> transferFull_;
    QHash<QString, double> valuesBeforeTransfer_;
    // ---- end of style transfer ----
};

} // namespace tavrilo
