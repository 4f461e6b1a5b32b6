// The application model against an in-memory defaults store: settings read at start, the one entry
// point of every setting change, the open tool, and camera and source selection on fake cameras
// with a real engine.
#include "app/model/app_model.h"
#include "app/model/engine_texts.h"
#include "app/model/held_notice.h"
#include "app/model/preferences_room.h"
#include "platform/files/files.h"
#include "platform/video/capture_fake.h"
#include "platform/video/capture_file.h"
#include "tests/backends/gpu/engine_test_support.h"
#include "tests/platform/video/camera_file_cases.h"
#include "tests/support/app_model_fixture.h"
#include "tests/support/hostile_json.h"
#include "tests/support/no_free_descriptor.h"
#include "tests/support/russian_messages.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

#include <unistd.h>

using namespace tavrilo;
using Json = platform::UserDefaults::Value;

namespace {

// How long a test waits for the engine: reached only when what it waits for never comes.
constexpr int kDeadlineMs = int(std::chrono::milliseconds(test::kEventDeadline).count());

// Builds one capture format that offers every frame rate from 1 up to `maxRate`. For example,
// `captureFormat(1920, 1080, 30)` caps 1080 lines at 30, which is why asking the model for 1080 at
// 60 stores rate 0.
platform::CaptureFormat captureFormat(int width, int height, double maxRate) {
    platform::CaptureFormat format;
    format.width = width;
    format.height = height;
    format.mediaSubtype = platform::kPixelFormat420v;
    // One range starting at 1, so any rate at or below `maxRate` counts as offered for this size
    // and any rate above it does not.
    format.frameRateRanges = {{1, maxRate}};
    return format;
}

// Makes a fake camera whose id is also its shown name. `builtIn` and `continuity` set the two
// flags the default-camera choice reads. Every camera made here offers the same two formats, so
// tests can rely on resolutions {720, 1080}.
platform::FakeCaptureDevice camera(std::string id, bool builtIn = false, bool continuity = false) {
    platform::FakeCaptureDevice device;
    device.info.uniqueID = id;
    device.info.name = id;
    device.info.isBuiltIn = builtIn;
    device.info.isContinuity = continuity;
    // 720 lines up to 60 and 1080 lines up to 30. A stored rate of 60 is therefore offered only by
    // the smaller format.
    device.info.formats = {captureFormat(1280, 720, 60), captureFormat(1920, 1080, 30)};
    return device;
}

// Counts the sessions opened, so a test sees whether a camera was (re)started.
class CountingCaptureSystem : public platform::FakeCaptureSystem {
public:
    using FakeCaptureSystem::FakeCaptureSystem;
    // Counts before handing off to the fake, so a device with an `openError` still adds one.
    // `lastOpened` holds the id even when the open fails.
    platform::CaptureSessionResult openSession(const std::string& uniqueID) override {
        ++opened;
        lastOpened = uniqueID;
        return FakeCaptureSystem::openSession(uniqueID);
    }
    // Read through `load()` by the tests, and compared before and after a step to see whether
    // exactly one restart happened.
    std::atomic<int> opened{0};
    std::string lastOpened;
};

// Records what the model asks of the network source.
class RecordingNetworkSource : public NetworkCameraSource {
public:
    // Counts every hand-over, even when the same source is chosen again. Selecting the log id and
    // then the Rec709 id therefore gives 2.
    void setFrameHandler(FrameHandler handler) override {
        handler_ = std::move(handler);
        ++handlersSet;
    }
    // True only while the stored handler is non-empty. A model that hands over an empty handler
    // makes this false, which the local-camera switch checks.
    bool hasFrameHandler() const override { return bool(handler_); }
    void browse() override { ++browsed; }
    void close() override { ++closed; }
    // Stays false unless a test sets it, so the status line falls back to `notice()` as if no
    // picture had arrived.
    bool isShowing() const override { return showing; }
    QString notice() const override { return QStringLiteral("ищу камеру"); }
    // Always available. The unavailable case is built by resetting the fixture's pointer to null
    // instead.
    bool isAvailable() const override { return true; }

    FrameHandler handler_;
    int handlersSet = 0;
    int browsed = 0;
    int closed = 0;
    bool showing = false;
};

// A model over its own store, style folder and look file; with fake cameras and an engine when asked.
struct Fixture {
    // `withEngine` false gives a model with no engine at all, for tests that only read and write
    // settings. The device list goes to a counting fake, which the default engine maker shares.
    explicit Fixture(std::vector<platform::FakeCaptureDevice> devices = {}, bool withEngine = true) {
        captures = std::make_shared<CountingCaptureSystem>(std::move(devices));
        this->withEngine = withEngine;
    }

    // Builds a fresh `Options` on every call and puts the model in `model`, so stores or access
    // set on the fixture beforehand are what the model sees. A `makeEngine` set by the test takes
    // priority over the default engine over the fake cameras. With neither set, the option keeps
    // whatever `AppModel::Options` starts with.
    AppModel& make() {
        AppModel::Options options;
        options.defaults = defaults;
        options.network = network;
        // Library folder and look file live under the fixture's own temporary folder, so nothing
        // one test writes is read by another.
        options.stylesDirectory = std::filesystem::path(folder.path().toStdString()) / "Styles";
        options.makeupLooksFile = std::filesystem::path(folder.path().toStdString()) / "MakeupLooks.json";
        // Reads `access` each time the model asks, not once at construction, so the value set on
        // the fixture before `make()` is what `onAppear` sees.
        options.cameraAccess = [this] { return access; };
        options.deviceFolder.clear();
        // One hour between the model's own status polls. This keeps that timer out of a test's
        // run, so each test drives `refreshStatus()` itself and counts exactly what it called.
        options.statusIntervalMilliseconds = 3600 * 1000;
        options.resourcesDirectory = resources;
        if (makeEngine) {
            options.makeEngine = makeEngine;
        } else if (withEngine) {
            // Captures `this`, so the fixture must outlive the model. Because `model` is the last
            // member declared, it is destroyed first, before the store, cameras and flags this
            // lambda reaches.
            options.makeEngine = [this](AppModel::EngineDevice, QLError* error) {
                QLCameraEngine::Options engineOptions;
                engineOptions.kernels = test::kStandInKernels;
                engineOptions.captureSystem = captures;
                engineOptions.defaults = defaults;
                // Re-reads `lowPower` on every call, so a test may flip it after the engine
                // exists. The thermal state is held at 0.
                engineOptions.lowPowerMode = [this] { return lowPower.load(); };
                engineOptions.thermalState = [] { return 0; };
                // Each engine gets its own in-process frame servers, nothing shared between
                // fixtures.
                engineOptions.frameServers = std::make_shared<platform::InProcessFrameServers>();
                test::withoutModels(engineOptions);
                return QLCameraEngine::createWithError(engineOptions, error);
            };
        }
        // The new model is constructed before any earlier one is released by the assignment, so
        // two models briefly coexist if `make()` is called twice.
        model = std::make_unique<AppModel>(std::move(options));
        return *model;
    }

    // Removed with everything in it when the fixture is destroyed.
    QTemporaryDir folder;
    std::filesystem::path resources;
    // An in-memory store by default. Tests that need a file replace it with a path-backed store
    // before `make()`, because the model keeps the pointer it was given.
    std::shared_ptr<platform::UserDefaults> defaults = std::make_shared<platform::UserDefaults>();
    std::shared_ptr<CountingCaptureSystem> captures;
    std::shared_ptr<RecordingNetworkSource> network = std::make_shared<RecordingNetworkSource>();
    // Authorized unless a test changes it before `onAppear`.
    AppModel::CameraAccess access = AppModel::CameraAccess::authorized;
    // Atomic because the engine's low-power callback may read it while a test writes it.
    std::atomic<bool> lowPower{false};
    bool withEngine = true;
    // Replaces the engine over the fake cameras.
    AppModel::EngineMaker makeEngine;
    // Owned here so references returned by `make()` stay valid for the fixture's lifetime.
    std::unique_ptr<AppModel> model;
};

// Reads a Qt property by name, so one loop can check several properties without calling each
// getter.
QVariant readProperty(const AppModel& model, const char* name) { return model.property(name); }

// An engine whose only camera is the file camera of `file`.
AppModel::EngineMaker fileEngine(Fixture& fixture, const std::filesystem::path& file) {
    // Captures the fixture by reference for its store, and the path by value. Each engine creation
    // builds a new file capture system over that one file. Low power and thermal state are fixed,
    // so only the file decides what the camera does.
    return [&fixture, file](AppModel::EngineDevice, QLError* error) {
        QLCameraEngine::Options engineOptions;
        engineOptions.kernels = test::kStandInKernels;
        engineOptions.captureSystem = std::make_shared<platform::FileCaptureSystem>(file);
        engineOptions.defaults = fixture.defaults;
        engineOptions.lowPowerMode = [] { return false; };
        engineOptions.thermalState = [] { return 0; };
        engineOptions.frameServers = std::make_shared<platform::InProcessFrameServers>();
        test::withoutModels(engineOptions);
        return QLCameraEngine::createWithError(engineOptions, error);
    };
}

// Prints each channel of the colour to two decimals, so 0.75, 0.2, 0.3 reads "0.75/0.20/0.30".
// Comparisons then ignore the tiny float differences a direct `QColor` compare would trip on.
QString colorText(const QColor& color) {
    return QStringLiteral("%1/%2/%3")
        .arg(color.redF(), 0, 'f', 2)
        .arg(color.greenF(), 0, 'f', 2)
        .arg(color.blueF(), 0, 'f', 2);
}

} // namespace

// The expected messages in the slots are Russian texts. The `RussianMessages` member is built with
// the test object and lasts while every slot runs.
class AppModelTest : public QObject {
    Q_OBJECT

    const test::RussianMessages russian_;

private slots:
    // ---- settings read at start ----

    void anEmptyStoreGivesTheDocumentedDefaults() {
        // No engine, so only the values read from the empty store are checked.
        Fixture fixture({}, false);
        AppModel& model = fixture.make();
        QCOMPARE(model.guideStep(), 0);
        QCOMPARE(model.makeupEnabled(), false);
        QCOMPARE(model.lipsStrength(), 40.0);
        QCOMPARE(model.lipsFeather(), 50.0);
        // Colours are compared through `colorText`, so the defaults are pinned to two decimals per
        // channel.
        QCOMPARE(colorText(model.lipsColor()), QStringLiteral("0.75/0.20/0.30"));
        QCOMPARE(colorText(model.blushColor()), QStringLiteral("0.90/0.45/0.45"));
        QCOMPARE(model.wingLift(), 50.0);
        QCOMPARE(model.wingWidth(), 50.0);
        // Each of these properties must read exactly 0. The failing name is printed through
        // `QVERIFY2`.
        for (const char* zero : {"blushStrength", "browStrength", "linerStrength", "wingLength",
                                 "contourStrength", "lashStrength", "denoiseStrength"})
            QVERIFY2(readProperty(model, zero).toDouble() == 0.0, zero);
        QCOMPARE(model.syphonEnabled(), true);
        QCOMPARE(model.cinemaBars(), 0);
        QCOMPARE(model.depthOfFieldEnabled(), false);
        QCOMPARE(model.aperture(), 60.0);
        QCOMPARE(model.cinema24Enabled(), false);
        QCOMPARE(model.shutterAngle(), 180.0);
        QCOMPARE(model.textureSource(), 0);
        QVERIFY(model.textureFile().isEmpty());
        QCOMPARE(model.textureBlend(), 0);
        QCOMPARE(model.textureAmount(), 50.0);
        QCOMPARE(model.textureScale(), 50.0);
        QCOMPARE(model.textureLoop(), true);
        QVERIFY(model.favoriteStyles().ids().empty());
        QVERIFY(model.myTextureFiles().isEmpty());
        // Channel and zone are text properties with non-empty defaults. Tool, error and camera all
        // start empty.
        QCOMPARE(model.selectedChannel(), QStringLiteral("red"));
        QCOMPARE(model.zone(), QStringLiteral("frame"));
        QVERIFY(model.activeTool().isEmpty());
        QVERIFY(model.errorMessage().isEmpty());
        QVERIFY(model.selectedCameraID().isEmpty());
    }

    // Every value here has the right JSON kind and lies in range, so each must come back as
    // stored.
    void storedValuesOfTheRightKindAreTaken() {
        Fixture fixture({}, false);
        auto& d = *fixture.defaults;
        d.set("guideStep", 3);
        d.set("makeupEnabled", true);
        d.set("lipsStrength", 12.5);
        d.set("lipsColor", Json::array({0.1, 0.2, 0.3}));
        d.set("syphonEnabled", false);
        d.set("denoiseStrength", 25);
        d.set("cinemaBars", 2);
        d.set("textureSource", 5);
        d.set("textureFile", "/tmp/grain.mov");
        d.set("textureBlend", 4);
        d.set("textureLoop", false);
        d.set("favoriteStyles", Json::array({"b.json", "a.json"}));
        d.set("onlyFavoriteStyles", true);
        d.set("myTextureFiles", Json::array({"/x.png", "/y.mov"}));
        AppModel& model = fixture.make();
        QCOMPARE(model.guideStep(), 3);
        QCOMPARE(model.makeupEnabled(), true);
        QCOMPARE(model.lipsStrength(), 12.5);
        QCOMPARE(colorText(model.lipsColor()), QStringLiteral("0.10/0.20/0.30"));
        QCOMPARE(model.syphonEnabled(), false);
        QCOMPARE(model.denoiseStrength(), 25.0);
        // Stored 2 is the `scope` case of the bars enum.
        QCOMPARE(model.cinemaBars(), int(AppModel::CinemaBars::scope));
        QCOMPARE(model.textureSource(), 5);
        QCOMPARE(model.textureFile(), QStringLiteral("/tmp/grain.mov"));
        QCOMPARE(model.textureBlend(), 4);
        QCOMPARE(model.textureLoop(), false);
        // Stored in the order b, a; only membership is checked, so the model may hold them in any
        // order.
        QVERIFY(model.favoriteStyles().contains("a.json") && model.favoriteStyles().contains("b.json"));
        QCOMPARE(model.onlyFavoriteStyles(), true);
        QCOMPARE(model.myTextureFiles(), QStringList({"/x.png", "/y.mov"}));
    }

    // Each row stores one JSON value under `key` before the model exists, reads `property` back,
    // and compares its printed form with `expected`. Most refusals give the documented default.
    // Denoise above its maximum is pulled down to 60 rather than reset to 0. A bad guide step
    // gives -1, not the empty-store default of 0.
    void wronglyTypedOrOutOfRangeValuesGiveTheDefault_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored"); // JSON
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("expected");
        QTest::newRow("number as text") << "lipsStrength"
                                        << R"("55")"
                                        << "lipsStrength"
                                        << "40";
        QTest::newRow("number as list") << "aperture"
                                        << R"([1])"
                                        << "aperture"
                                        << "60";
        // A colour needs exactly three numbers. A fourth makes the whole value fall back, not just
        // the extra one.
        QTest::newRow("four colour numbers") << "lipsColor"
                                             << R"([0.1, 0.2, 0.3, 1])"
                                             << "lipsColor"
                                             << "0.75/0.20/0.30";
        QTest::newRow("colour as texts") << "blushColor"
                                         << R"(["1", "0", "0"])"
                                         << "blushColor"
                                         << "0.90/0.45/0.45";
        // Only the enum's cases are accepted. With 5 stored, the bars read 0.
        QTest::newRow("bars beyond the cases") << "cinemaBars"
                                               << "5"
                                               << "cinemaBars"
                                               << "0";
        // Rows 10 and -1 together show that texture sources outside the accepted range on either
        // side give 0, while 5 (stored in the previous test) is taken.
        QTest::newRow("texture source 10") << "textureSource"
                                           << "10"
                                           << "textureSource"
                                           << "0";
        QTest::newRow("texture source -1") << "textureSource"
                                           << "-1"
                                           << "textureSource"
                                           << "0";
        QTest::newRow("blend 7") << "textureBlend"
                                 << "7"
                                 << "textureBlend"
                                 << "0";
        QTest::newRow("denoise above the engine's maximum") << "denoiseStrength"
                                                            << "80"
                                                            << "denoiseStrength"
                                                            << "60";
        // A flag must be a JSON boolean. The number 0 is not read as false, so the default true
        // remains.
        QTest::newRow("object flag stored as 0") << "textureLoop"
                                                 << "0"
                                                 << "textureLoop"
                                                 << "true";
        QTest::newRow("object flag stored as text") << "syphonEnabled"
                                                    << R"("no")"
                                                    << "syphonEnabled"
                                                    << "true";
        QTest::newRow("guide step 4") << "guideStep"
                                      << "4"
                                      << "guideStep"
                                      << "-1";
        QTest::newRow("guide step -1") << "guideStep"
                                       << "-1"
                                       << "guideStep"
                                       << "-1";
        // One non-text entry refuses the whole list; it prints as "" because the empty list joins
        // to nothing.
        QTest::newRow("texture list with a number") << "myTextureFiles"
                                                    << R"(["/a", 3])"
                                                    << "myTextureFiles"
                                                    << "";
    }

    // One stored key per row, read through the property system so the same code checks numbers,
    // colours, lists and flags.
    void wronglyTypedOrOutOfRangeValuesGiveTheDefault() {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QString, property);
        QFETCH(QString, expected);
        Fixture fixture({}, false);
        const Json value = Json::parse(stored.toStdString());
        // The store must accept the value; otherwise the row would test nothing.
        QVERIFY(fixture.defaults->set(key.toStdString(), value));
        AppModel& model = fixture.make();
        const QVariant read = model.property(property.toUtf8().constData());
        // Chooses the printed form by the variant's type. Numbers go through `QString::number`, so
        // 40.0 prints "40" and matches the rows' plain integers.
        const QString text = read.typeId() == QMetaType::QColor        ? colorText(read.value<QColor>())
                             : read.typeId() == QMetaType::QStringList ? read.toStringList().join(',')
                             : read.typeId() == QMetaType::Bool        ? (read.toBool() ? "true" : "false")
                                                                       : QString::number(read.toDouble());
        QCOMPARE(text, expected);
        // The stored value itself stays until the property is assigned.
        QCOMPARE(*fixture.defaults->value(key.toStdString()), value);
    }

    // Without a stored lash strength, the liner's 30 is used. A stored closed guide overrides the
    // stored step 2 with -1.
    void lashesFallBackToTheLinerAndAClosedGuideStaysClosed() {
        Fixture fixture({}, false);
        fixture.defaults->set("linerStrength", 30);
        fixture.defaults->set("guideClosed", true);
        fixture.defaults->set("guideStep", 2);
        AppModel& model = fixture.make();
        QCOMPARE(model.lashStrength(), 30.0);
        QCOMPARE(model.guideStep(), -1);
    }

    // The store keeps the exact number, while the engine gets a whole number. 12.5 is written as
    // 12.5 and reaches the engine as 13.
    void aStoredSettingIsWrittenUnroundedAndReachesTheEngineRounded() {
        Fixture fixture;
        AppModel& model = fixture.make();
        model.setLipsStrength(12.5);
        QCOMPARE(fixture.defaults->doubleValue("lipsStrength").value(), 12.5);
        QCOMPARE(model.engine()->lipsStrength(), 13);
        // Bars case 1 becomes the engine's ratio 1.85; case 2 gives 2.39 in the start-up test.
        model.setCinemaBars(1);
        QCOMPARE(fixture.defaults->integerValue("cinemaBars").value(), 1);
        QCOMPARE(model.engine()->cinemaBarsRatio(), 1.85);
        // Colours are stored as a three-number array and reach the engine channel by channel
        // unchanged: green 0.25 stays 0.25.
        model.setBlushColor(SrgbColor{0.5, 0.25, 1.0});
        QCOMPARE(*fixture.defaults->arrayValue("blushColor"), Json::array({0.5, 0.25, 1.0}));
        QCOMPARE(model.engine()->blushColor()->green, 0.25);
        model.setOnlyFavoriteTextures(true);
        QCOMPARE(fixture.defaults->boolValue("onlyFavoriteTextures").value(), true);
    }

    // The engine maker fails and fills in the error, so the model must carry on without an engine.
    void engineCreationFailureIsReportedAndTheSettingsStillLoad() {
        Fixture fixture;
        fixture.defaults->set("currentStyle", "{}");
        fixture.defaults->set("aperture", 30);
        // Writes the error through the pointer and returns null; the model's message is its prefix
        // plus this text.
        fixture.makeEngine = [](AppModel::EngineDevice, QLError* error) -> std::shared_ptr<QLCameraEngine> {
            *error = makeEngineError(tavrilo::text::Message::engine("нет устройства"));
            return nullptr;
        };
        AppModel& model = fixture.make();
        QVERIFY(!model.hasEngine());
        QCOMPARE(model.errorMessage(), QStringLiteral("Не удалось запустить обработку: нет устройства"));
        // The stored aperture is still read even though no engine exists.
        QCOMPARE(model.aperture(), 30.0);
        // Settings still change in the model and the store.
        model.setValue(7, QStringLiteral("contrast"));
        QCOMPARE(model.value(QStringLiteral("contrast")), 7.0);
        // With no engine, a look change leaves the stored look exactly as it was.
        QCOMPARE(fixture.defaults->stringValue("currentStyle").value(), std::string("{}"));
    }

    // A stored look that no longer applies starts the look new, but its text is kept in a file beside
    // the preferences before it leaves them; a store without a file keeps it where it is.
    void aStoredLookThatCannotBeAppliedIsKeptAside_data() {
        // `keptText` is what the set-aside file must contain. A JSON string is kept as its bare
        // text, without quotes; a number or dictionary is kept as its JSON.
        QTest::addColumn<QString>("stored"); // JSON of the stored value
        QTest::addColumn<QString>("keptText");
        QTest::newRow("not a style") << R"("not a style")"
                                     << "not a style";
        QTest::newRow("a number") << "5"
                                  << "5";
        QTest::newRow("a dictionary") << R"({"contrast":10})"
                                      << R"({"contrast":10})";
    }
    // Needs a file-backed store: it is the store's folder where the set-aside copy is written.
    void aStoredLookThatCannotBeAppliedIsKeptAside() {
        QFETCH(QString, stored);
        QFETCH(QString, keptText);
        Fixture fixture;
        const std::filesystem::path folder =
            std::filesystem::path(fixture.folder.path().toStdString()) / "prefs";
        fixture.defaults = std::make_shared<platform::UserDefaults>(folder / "defaults.json");
        QVERIFY(fixture.defaults->set("currentStyle", Json::parse(stored.toStdString())));
        AppModel& model = fixture.make();
        // The refused look leaves every key neutral, so contrast reads 0.
        QCOMPARE(model.value(QStringLiteral("contrast")), 0.0);
        QVERIFY(!fixture.defaults->contains("currentStyle"));
        std::vector<std::filesystem::path> aside;
        // Collects every file in the preferences folder whose name starts with the set-aside
        // prefix. `rfind(prefix, 0) == 0` is a starts-with test.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().rfind("currentStyle.broken-", 0) == 0)
                aside.push_back(entry.path());
        // Exactly one copy, with a .json extension, whatever kind of value was refused.
        QCOMPARE(aside.size(), std::size_t(1));
        QCOMPARE(aside.front().extension().string(), std::string(".json"));
        const auto read = platform::readFile(aside.front());
        QVERIFY(read.ok);
        QCOMPARE(QString::fromStdString(std::string(read.bytes.begin(), read.bytes.end())), keptText);

        // An in-memory store has no folder to set anything aside in, so the refused look stays
        // stored as it was.
        Fixture inMemory;
        inMemory.defaults->set("currentStyle", "not a style");
        inMemory.make();
        QCOMPARE(inMemory.defaults->stringValue("currentStyle").value(), std::string("not a style"));
    }

    // What is on disk at the start never keeps the window from showing: a style of a million members
    // in the library and a stored look of a hundred thousand are refused as they are read, and the
    // model is ready in seconds (the bound leaves room for a busy machine under a sanitizer; the
    // unbounded reading never ended).
    void theModelIsReadySoonWhateverStylesAreOnDisk() {
        ::alarm(600); // a reading that never ends fails the test instead of hanging it
        // A style file of a million unknown members in the library, and a stored look of a hundred
        // thousand, both written before the model is made.
        Fixture fixture;
        const std::filesystem::path root = fixture.folder.path().toStdString();
        std::filesystem::create_directories(root / "Styles");
        QVERIFY(platform::atomicWrite(root / "Styles" / "A1B2.json",
                                      test::styleWithUnknownMembers(1'000'000, "Million"))
                    .ok);
        // File-backed so the refused look can be set aside, which is checked after the model is
        // ready.
        fixture.defaults = std::make_shared<platform::UserDefaults>(root / "prefs" / "defaults.json");
        QVERIFY(fixture.defaults->set("currentStyle", test::styleWithUnknownMembers(100'000)));
        QElapsedTimer clock;
        clock.start();
        AppModel& model = fixture.make();
        const qint64 elapsed = clock.elapsed();
        ::alarm(0);
        // Thirty seconds, measured only around `make()`; the alarm was cancelled just before.
        QVERIFY2(elapsed < 30'000, qPrintable(QString::number(elapsed)));
        QVERIFY(test::libraryDone(model));
        // The oversized library file must not appear under its own name.
        for (const auto& style : model.styles())
            QVERIFY(style.name != "Million");
        QCOMPARE(model.value(QStringLiteral("contrast")), 0.0);
        QVERIFY(!fixture.defaults->contains("currentStyle")); // kept aside beside the preferences
        // Importing the same oversized file by hand runs in the library's background work. The
        // test waits until it is idle, then expects the size refusal in the error line.
        model.importStyle(QString::fromStdString((root / "Styles" / "A1B2.json").string()));
        QTRY_VERIFY(!model.isLibraryBusy());
        QCOMPARE(
            model.errorMessage(),
            QStringLiteral("Не удалось импортировать: Стиль слишком большой: в нём больше 20000 элементов"));
    }

    // A change the store refuses is told once in the error line, and so is a preferences file it had
    // to set aside at the start.
    void whatTheSettingsStoreRefusesIsToldOnce() {
        // No engine. The model is made over a file-backed store whose file the store cannot write
        // back.
        Fixture fixture({}, false);
        const std::filesystem::path folder =
            std::filesystem::path(fixture.folder.path().toStdString()) / "prefs";
        // 180 kB as it is, over 16 MiB as the store writes it back.
        std::string deep = "{\"key\": " + std::string(100, '[') + "1";
        for (int i = 0; i < 90000; ++i)
            deep += ",1";
        std::filesystem::create_directories(folder);
        QVERIFY(platform::atomicWrite(folder / "defaults.json", deep + std::string(100, ']') + "}").ok);
        fixture.defaults = std::make_shared<platform::UserDefaults>(folder / "defaults.json");
        AppModel& model = fixture.make();
        // The store's refusal at start is only copied into the error line by a status refresh.
        model.refreshStatus();
        QVERIFY2(model.errorMessage().startsWith(QStringLiteral("Проблема с настройками: ")) &&
                     model.errorMessage().contains(
                         QString::fromUtf8("записанный заново, он был бы больше 16 МиБ")),
                 qPrintable(model.errorMessage()));

        model.setErrorMessage({});
        // A change that is stored leaves the error line empty after the next refresh.
        model.setCinemaBars(1);
        model.refreshStatus();
        QVERIFY(model.errorMessage().isEmpty()); // the change was stored
        // A value alone as long as the file limit must be refused, and the error line names its
        // key.
        QVERIFY(!fixture.defaults->set("notes", std::string(platform::UserDefaults::kMaxFileBytes, 'a')));
        model.refreshStatus();
        QVERIFY2(model.errorMessage().startsWith(QStringLiteral("Проблема с настройками: ")) &&
                     model.errorMessage().contains(QStringLiteral("notes")),
                 qPrintable(model.errorMessage()));
        model.setErrorMessage({});
        // A second refusal for the same key, even with different content, adds nothing to the
        // cleared error line.
        QVERIFY(!fixture.defaults->set("notes", std::string(platform::UserDefaults::kMaxFileBytes, 'b')));
        model.refreshStatus();
        QVERIFY(model.errorMessage().isEmpty()); // once, not on every refusal of the same
    }

    // A preferences file that other keys fill leaves the model's own settings no room: it is set aside
    // at the start, told once, and every setting the user then changes is kept.
    void aFileFilledByOtherKeysIsSetAsideAndTheSettingsAreKept_data() {
        // Both rows leave no room for the model's own keys. The first fills the file with 99,999
        // one-number keys `k0` to `k99998`. The second is one long text: with n = limit - 26
        // letters, the n + 18 written bytes come to limit - 8.
        QTest::addColumn<QByteArray>("content");
        QByteArray keys = "{";
        for (int i = 0; i < 99'999; ++i)
            keys += (i == 0 ? "\"k" : ",\"k") + QByteArray::number(i) + "\":1";
        QTest::newRow("99,999 keys") << keys + "}";
        // {"notes": "<n letters>"} is n + 18 bytes as the store writes it: 8 bytes under the limit.
        QTest::newRow("8 bytes under the limit written back")
            << "{\"notes\":\"" + QByteArray(qsizetype(platform::UserDefaults::kMaxFileBytes) - 26, 'a') +
                   "\"}";
    }
    // The store is given `preferencesRoom()`, and the reread uses the same argument, so both judge
    // the file alike.
    void aFileFilledByOtherKeysIsSetAsideAndTheSettingsAreKept() {
        QFETCH(QByteArray, content);
        Fixture fixture({}, false);
        const std::filesystem::path folder =
            std::filesystem::path(fixture.folder.path().toStdString()) / "prefs";
        std::filesystem::create_directories(folder);
        QVERIFY(platform::atomicWrite(folder / "defaults.json", content.toStdString()).ok);
        fixture.defaults =
            std::make_shared<platform::UserDefaults>(folder / "defaults.json", preferencesRoom());
        AppModel& model = fixture.make();
        // Two changes made after the start must both survive in the file written in place of the
        // set-aside one.
        model.setCinemaBars(2);
        model.setTextureAmount(30);
        model.refreshStatus();
        QVERIFY2(model.errorMessage().startsWith(QStringLiteral("Проблема с настройками: файл «")) &&
                     model.errorMessage().contains(QStringLiteral("отложен как")),
                 qPrintable(model.errorMessage()));
        // Forces the pending write before rereading, so the reread sees the two changes.
        fixture.defaults->flush();
        const platform::UserDefaults reread(folder / "defaults.json", preferencesRoom());
        // The reread file is accepted: nothing refused, and both settings present with their new
        // values.
        QCOMPARE(reread.refusal().logText(), std::string());
        QCOMPARE(reread.integerValue("cinemaBars").value_or(-1), std::int64_t(2));
        QCOMPARE(reread.doubleValue("textureAmount").value_or(-1), 30.0);
    }

    // A preferences file that merely could not be read stays as it is, never written over, and the
    // window says so once; the settings work on in memory.
    void aFileThatCouldNotBeReadIsLeftAndToldOnce() {
        Fixture fixture({}, false);
        const std::filesystem::path folder =
            std::filesystem::path(fixture.folder.path().toStdString()) / "prefs";
        std::filesystem::create_directories(folder);
        const std::string content = "{\"cinemaBars\": 1}";
        QVERIFY(platform::atomicWrite(folder / "defaults.json", content).ok);
        {
            // While this is in scope no file descriptor is free, so the store's construction
            // cannot open the file; descriptors return at the closing brace.
            const test::NoFreeDescriptor noMoreFiles;
            QVERIFY(noMoreFiles);
            fixture.defaults = std::make_shared<platform::UserDefaults>(folder / "defaults.json");
        }
        AppModel& model = fixture.make();
        // The read failure reaches the error line through the first status refresh, naming the
        // full path.
        model.refreshStatus();
        const QString told = model.errorMessage();
        QVERIFY2(told.startsWith(QStringLiteral("Проблема с настройками: файл «%1» не прочитан")
                                     .arg(QString::fromStdString((folder / "defaults.json").string()))),
                 qPrintable(told));
        model.setErrorMessage({});
        // The change still applies in memory after the failed read.
        model.setCinemaBars(2);
        QCOMPARE(model.cinemaBars(), 2);
        // Even a forced flush must leave the unread file alone, and must not raise a new error.
        fixture.defaults->flush();
        model.refreshStatus();
        QVERIFY2(model.errorMessage().isEmpty(), qPrintable(model.errorMessage()));
        const auto read = platform::readFile(folder / "defaults.json");
        QVERIFY(read.ok);
        // Byte-for-byte the file written before the start.
        QCOMPARE(read.bytes, content);
        // Includes hidden files, so any left-over temporary or set-aside copy would also fail this
        // check.
        QCOMPARE(QDir(QString::fromStdString(folder.string())).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("defaults.json")});
    }

    // A store that cannot write says so once in the error line, with the reason; once a change is
    // saved again, a later failure is told again.
    void settingsThatCannotBeSavedAreToldOnce() {
        // The store's path is set before `make()`; the folder itself does not exist yet.
        Fixture fixture({}, false);
        const std::filesystem::path folder =
            std::filesystem::path(fixture.folder.path().toStdString()) / "prefs";
        fixture.defaults = std::make_shared<platform::UserDefaults>(folder / "defaults.json");
        AppModel& model = fixture.make();
        // A file where the preferences' folder should be: every write fails, even for root.
        const auto block = [&] {
            std::filesystem::remove_all(folder);
            QVERIFY(platform::atomicWrite(folder, std::string_view("x")).ok);
        };
        block();
        model.setCinemaBars(1);
        // The store writes later, on its own, so the test forces the write before asking for
        // status.
        fixture.defaults->flush(); // the write happens behind the caller's back
        model.refreshStatus();
        const QString told = model.errorMessage();
        // The message carries the reason, which names the file.
        QVERIFY2(told.startsWith(QStringLiteral("Настройки не сохраняются: ")), qPrintable(told));
        QVERIFY(told.contains(QStringLiteral("defaults.json")));
        model.setErrorMessage({});
        // A second failed save after the error line was cleared stays silent.
        model.setCinemaBars(2);
        fixture.defaults->flush();
        model.refreshStatus();
        QVERIFY(model.errorMessage().isEmpty()); // once, not on every poll

        // Removing the blocking file lets the next change be saved.
        std::filesystem::remove(folder);
        model.setAperture(40);
        fixture.defaults->flush();
        model.refreshStatus();
        // A successful save clears the store's write error, so nothing shows.
        QVERIFY(fixture.defaults->writeError().logText().empty());
        QVERIFY(model.errorMessage().isEmpty());
        // The changes made while nothing could be saved came along with the next one.
        platform::UserDefaults reread(folder / "defaults.json");
        QCOMPARE(reread.integerValue("cinemaBars").value_or(-1), 2);

        // A failure after a successful save is reported again.
        block();
        model.setCinemaBars(0);
        fixture.defaults->flush();
        model.refreshStatus();
        QVERIFY(model.errorMessage().startsWith(QStringLiteral("Настройки не сохраняются: ")));
    }

    // An id the library lists is taken and stays stored; an id it does not list is dropped from
    // the model and from the store.
    void anAppliedStyleIsFoundByItsPreferenceIdAndAStaleOneIsRemoved() {
        {
            Fixture fixture({}, false);
            fixture.defaults->set("appliedStyle", "AmberRoom.json");
            AppModel& model = fixture.make();
            QVERIFY(test::libraryDone(model));
            QVERIFY(model.appliedStyle().has_value());
            QCOMPARE(model.appliedStyle()->preferenceID(), std::string("AmberRoom.json"));
            QCOMPARE(fixture.defaults->stringValue("appliedStyle").value(), std::string("AmberRoom.json"));
        }
        {
            Fixture fixture({}, false);
            fixture.defaults->set("appliedStyle", "Deleted.json");
            AppModel& model = fixture.make();
            // Waits for the library before judging, since the stale id can only be removed once
            // the library is read.
            QVERIFY(test::libraryDone(model));
            QVERIFY(!model.appliedStyle().has_value());
            QVERIFY(!fixture.defaults->contains("appliedStyle"));
        }
    }

    // Two fixtures share one store: the first model writes the look, the second reads it at start
    // and pushes it to its own engine.
    void theStoredLookReachesTheEngineAndIsReadBack() {
        Fixture fixture;
        {
            AppModel& first = fixture.make();
            first.setValue(42, QStringLiteral("contrast"));
        }
        QVERIFY(fixture.defaults->stringValue("currentStyle").has_value());
        Fixture second;
        second.defaults = fixture.defaults;
        AppModel& model = second.make();
        QCOMPARE(model.values().value(QStringLiteral("contrast")), 42.0);
        QCOMPARE(model.engine()->valueForSetting("contrast").value(), 42);
    }

    // The LUT file is set on the engine directly, not through the model. The next `setValue` still
    // stores a look that carries it, with the amount 40.
    void theLookReadBackCarriesTheOutputLutAndItsAmount() {
        Fixture fixture;
        {
            AppModel& first = fixture.make();
            QVERIFY(first.lutFile().isEmpty());
            // The amount has no entry until set, yet reads 100 through `value`.
            QVERIFY(!first.values().contains(QStringLiteral("lut.amount")));
            QCOMPARE(first.value(QStringLiteral("lut.amount")), 100.0);
            QVERIFY(!first.engine()->setLUTFile("Teal Hour.cube").has_value());
            first.setValue(40, QStringLiteral("lut.amount"));
        }
        Fixture second;
        second.defaults = fixture.defaults;
        AppModel& model = second.make();
        QCOMPARE(model.lutFile(), QStringLiteral("Teal Hour.cube"));
        QCOMPARE(model.values().value(QStringLiteral("lut.amount")), 40.0);
    }

    // ---- editing ----

    void aKeyWithoutAnEntryReadsItsNeutralValue() {
        // Keys without an entry read their own neutral value, not a common 0.
        Fixture fixture({}, false);
        AppModel& model = fixture.make();
        QCOMPARE(model.value(QStringLiteral("vignette.size")), 50.0);
        QCOMPARE(model.value(QStringLiteral("skinProtection")), 1.0);
        QCOMPARE(model.value(QStringLiteral("exposure")), 0.0);
    }

    // Shows one number handled three ways. The model keeps 12.6, the engine gets the rounded 13,
    // and the per-camera correction is stored truncated as 12. For -0.5 tint, the engine gets -1
    // and the store 0.
    void setValueKeepsTheNumberSendsItRoundedAndStoresTheCorrectionTruncated() {
        Fixture fixture({camera("cam", true)});
        AppModel& model = fixture.make();
        // The built-in camera is chosen on appear; its id forms the correction key
        // "correction.cam".
        model.onAppear();
        QCOMPARE(model.selectedCameraID(), QStringLiteral("cam"));
        // Put in the store so the next step can show a scene key leaves it untouched.
        fixture.defaults->set("appliedStyle", "keep");
        model.setValue(12.6, QStringLiteral("exposure"));
        QCOMPARE(model.value(QStringLiteral("exposure")), 12.6);
        QCOMPARE(model.engine()->valueForSetting("exposure").value(), 13);
        const auto correction = fixture.defaults->dictionaryValue("correction.cam");
        QVERIFY(correction.has_value());
        QCOMPARE((*correction)["exposure"], Json(12));
        // A scene key leaves the applied style and the stored look alone.
        QVERIFY(fixture.defaults->contains("appliedStyle"));
        QVERIFY(!fixture.defaults->contains("currentStyle"));
        // Rounding goes away from zero at halves (-0.5 to -1), while truncation goes toward zero
        // (-0.5 to 0).
        model.setValue(-0.5, QStringLiteral("tint"));
        QCOMPARE(model.engine()->valueForSetting("tint").value(), -1);
        QCOMPARE((*fixture.defaults->dictionaryValue("correction.cam"))["tint"], Json(0));
    }

    // A look key, unlike a scene key, drops the applied style from the model and the store. It
    // then writes the whole look as JSON text.
    void aLookChangeClearsTheAppliedStyleAndStoresTheLook() {
        Fixture fixture;
        fixture.defaults->set("appliedStyle", "AmberRoom.json");
        AppModel& model = fixture.make();
        QVERIFY(test::libraryDone(model));
        QVERIFY(model.appliedStyle().has_value());
        model.setValue(30, QStringLiteral("contrast"));
        QVERIFY(!model.appliedStyle().has_value());
        QVERIFY(!fixture.defaults->contains("appliedStyle"));
        const auto look = fixture.defaults->stringValue("currentStyle");
        QVERIFY(look.has_value());
        QVERIFY(look->find("\"contrast\"") != std::string::npos);
    }

    // A key the engine refuses. The error line must show the engine's own words, and neither the
    // applied style nor the look may change.
    void aRefusedChangeShowsTheEngineTextAndStoresNothing() {
        Fixture fixture;
        fixture.defaults->set("appliedStyle", "AmberRoom.json");
        AppModel& model = fixture.make();
        QVERIFY(test::libraryDone(model));
        const Json before = *fixture.defaults->value("appliedStyle");
        model.setValue(5, QStringLiteral("contrast."));
        QVERIFY(!model.errorMessage().isEmpty());
        // Asks the engine directly with the same key and value, to get the exact text the model
        // should have shown.
        const auto refused = model.engine()->setSetting("contrast.", 5);
        QCOMPARE(model.errorMessage(), QString::fromStdString(refused.value()));
        QVERIFY(model.appliedStyle().has_value());
        QCOMPARE(*fixture.defaults->value("appliedStyle"), before);
        QVERIFY(!fixture.defaults->contains("currentStyle"));
    }

    // Scene corrections belong to the selected camera. With none selected, the change is kept only
    // in memory, and no key with an empty id appears.
    void withoutACameraTheCorrectionIsNotStoredAndANewCameraStartsNeutral() {
        Fixture fixture({camera("a", true), camera("b")});
        AppModel& model = fixture.make();
        model.setValue(20, QStringLiteral("exposure"));
        QVERIFY(!fixture.defaults->contains("correction."));
        // Choosing camera a starts it with no stored correction, so the 20 set earlier is dropped
        // back to 0.
        model.onAppear();
        QCOMPARE(model.selectedCameraID(), QStringLiteral("a"));
        // Starting a camera without a stored correction puts the three scene keys to 0.
        QCOMPARE(model.value(QStringLiteral("exposure")), 0.0);
        QCOMPARE(model.engine()->valueForSetting("exposure").value(), 0);
        // 15 stored for a; b starts neutral; -7 stored for b; returning to a brings back 15 in the
        // model and the engine.
        model.setValue(15, QStringLiteral("temperature"));
        model.setSelectedCameraID(QStringLiteral("b"));
        QCOMPARE(model.value(QStringLiteral("temperature")), 0.0);
        model.setValue(-7, QStringLiteral("temperature"));
        model.setSelectedCameraID(QStringLiteral("a"));
        QCOMPARE(model.value(QStringLiteral("temperature")), 15.0);
        QCOMPARE(model.engine()->valueForSetting("temperature").value(), 15);
        // A stored correction of another shape counts as absent.
        fixture.defaults->set("correction.b", Json{{"exposure", 1.5}, {"temperature", 3}, {"tint", 2}});
        model.setSelectedCameraID(QStringLiteral("b"));
        QCOMPARE(model.value(QStringLiteral("temperature")), 0.0);
    }

    // Each tool remembers the values from when it opened. Cancel puts back only the open tool's
    // values and closes it. Reset sets them neutral and leaves the tool open.
    void cancelRestoresOnlyTheOpenToolAndResetKeepsItOpen() {
        Fixture fixture({}, false);
        AppModel& model = fixture.make();
        model.select(Tool::contrast);
        model.setValue(30, QStringLiteral("contrast"));
        // Opening exposure closes contrast without undoing it, so contrast keeps 30 after the
        // cancel below.
        model.select(Tool::exposure);
        model.setValue(10, QStringLiteral("exposure"));
        model.cancelTool();
        QVERIFY(model.activeTool().isEmpty());
        QCOMPARE(model.value(QStringLiteral("exposure")), 0.0);
        QCOMPARE(model.value(QStringLiteral("contrast")), 30.0);

        model.select(Tool::contrast);
        model.resetTool();
        QCOMPARE(model.activeTool(), QStringLiteral("contrast"));
        QCOMPARE(model.value(QStringLiteral("contrast")), 0.0);
        // Cancel after a reset returns to the value at opening, 30, not to the reset 0.
        model.cancelTool();
        QCOMPARE(model.value(QStringLiteral("contrast")), 30.0);
    }

    // The snapshot taken on opening the hsl tool holds 24 keys. Reset only neutralises the shown
    // channel's keys.
    void resetOfHslTouchesOnlyTheShownChannel() {
        Fixture fixture({}, false);
        AppModel& model = fixture.make();
        model.setValue(10, QStringLiteral("hsl.red.h"));
        model.setValue(20, QStringLiteral("hsl.green.s"));
        model.select(Tool::hsl);
        QCOMPARE(model.sessionSnapshot().size(), 24);
        model.setSelectedChannel(QStringLiteral("green"));
        model.resetTool();
        QCOMPARE(model.value(QStringLiteral("hsl.green.s")), 0.0);
        QCOMPARE(model.value(QStringLiteral("hsl.red.h")), 10.0);
    }

    // A zone switch keeps the open tool if the new zone offers it, taking a fresh snapshot of that
    // zone's keys. If the zone does not offer the tool, the switch closes it and leaves its value
    // as set.
    void switchingTheZoneReopensAnOfferedToolAndClosesAnother() {
        Fixture fixture({}, false);
        AppModel& model = fixture.make();
        model.select(Tool::exposure);
        model.setZone(EditZone::skin);
        QCOMPARE(model.activeTool(), QStringLiteral("exposure"));
        QCOMPARE(model.sessionSnapshot().keys(), QList<QString>({"zones.skin.exposure"}));
        model.select(Tool::temperature);
        QStringList keys = model.sessionSnapshot().keys();
        keys.sort();
        // The temperature tool covers two keys in the skin zone, temperature and tint; sorted
        // because key order is not part of the check.
        QCOMPARE(keys, QStringList({"zones.skin.temperature", "zones.skin.tint"}));
        model.setZone(EditZone::frame);
        model.select(Tool::contrast);
        model.setValue(12, QStringLiteral("contrast"));
        model.setZone(EditZone::skin);
        QVERIFY(model.activeTool().isEmpty());
        QCOMPARE(model.value(QStringLiteral("contrast")), 12.0);
    }

    // Each row sets the listed values, then reads the tool's summary. Whole numbers round half up
    // with a sign, so 12.5 gives "+13" and -12.4 gives "-12". A value off neutral that rounds to
    // zero still shows "0". Neutral or irrelevant values, such as a vignette size without amount
    // or a toning hue alone, show "".
    void summaries_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QString>("expected");
        QTest::newRow("neutral exposure") << "exposure" << QVariantMap{} << "";
        QTest::newRow("positive rounds half up") << "exposure" << QVariantMap{{"exposure", 12.5}} << "+13";
        QTest::newRow("negative") << "contrast" << QVariantMap{{"contrast", -12.4}} << "-12";
        QTest::newRow("small off-neutral shows 0") << "contrast" << QVariantMap{{"contrast", 0.3}} << "0";
        QTest::newRow("vignette without amount")
            << "vignette" << QVariantMap{{"vignette.amount", 0}, {"vignette.size", 80}} << "";
        QTest::newRow("vignette with amount")
            << "vignette" << QVariantMap{{"vignette.amount", -20}, {"vignette.size", 80}} << "-20 · +80";
        QTest::newRow("toning shadows only")
            << "toning" << QVariantMap{{"toning.shadowsAmount", 10}} << "тени";
        QTest::newRow("toning both, hue ignored") << "toning"
                                                  << QVariantMap{{"toning.shadowsAmount", 10},
                                                                 {"toning.highlightsAmount", 5},
                                                                 {"toning.shadowsHue", 90}}
                                                  << "тени · света";
        QTest::newRow("toning hue alone") << "toning" << QVariantMap{{"toning.shadowsHue", 90}} << "";
        QTest::newRow("three hsl channels")
            << "hsl" << QVariantMap{{"hsl.red.h", 1}, {"hsl.blue.l", -3}, {"hsl.cyan.s", 2}} << "3 цв.";
    }

    // Values are set one by one in the map's key order before the summary is read.
    void summaries() {
        QFETCH(QString, tool);
        QFETCH(QVariantMap, values);
        QFETCH(QString, expected);
        Fixture fixture({}, false);
        AppModel& model = fixture.make();
        for (auto entry = values.constBegin(); entry != values.constEnd(); ++entry)
            model.setValue(entry.value().toDouble(), entry.key());
        QCOMPARE(model.summary(tool), expected);
    }

    // Only keys under "zones.<name>." mark a zone. A plain exposure change does not mark the frame
    // zone.
    void zoneMarks() {
        Fixture fixture({}, false);
        AppModel& model = fixture.make();
        QVERIFY(!model.isZoneModified(QStringLiteral("skin")));
        model.setValue(5, QStringLiteral("zones.rest.exposure"));
        QVERIFY(model.isZoneModified(QStringLiteral("rest")));
        QVERIFY(!model.isZoneModified(QStringLiteral("skin")));
        model.setValue(5, QStringLiteral("exposure"));
        QVERIFY(!model.isZoneModified(QStringLiteral("frame")));
    }

    // The compare flag set on the model must be on in the engine.
    void compareReachesTheEngine() {
        Fixture fixture;
        AppModel& model = fixture.make();
        model.setCompare(true);
        QVERIFY(model.engine()->compareEnabled());
    }

    // ---- start-up ----

    void theStartToolComesFromTheStoreOrIsExposure_data() {
        // The stored start tool is matched exactly, so "Contrast" with a capital is not a tool and
        // exposure opens.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("absent") << QString() << "exposure";
        QTest::newRow("hsl") << "hsl"
                             << "hsl";
        QTest::newRow("not a tool") << "Contrast"
                                    << "exposure";
    }

    // The stored tool opens on `onAppear`, not at construction.
    void theStartToolComesFromTheStoreOrIsExposure() {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        Fixture fixture({}, false);
        if (!stored.isNull()) fixture.defaults->set("QLStartTool", stored.toStdString());
        AppModel& model = fixture.make();
        model.onAppear();
        QCOMPARE(model.activeTool(), expected);
        // The start-up only reads the key.
        if (stored.isNull()) QVERIFY(!fixture.defaults->contains("QLStartTool"));
    }

    // With access denied, the model shows its fixed sentence, chooses no camera, and opens no
    // session.
    void deniedCameraAccessShowsTheSentenceAndChoosesNoCamera() {
        Fixture fixture({camera("cam", true)});
        fixture.access = AppModel::CameraAccess::denied;
        AppModel& model = fixture.make();
        model.onAppear();
        QCOMPARE(model.errorMessage(), AppModel::noAccessMessage());
        QVERIFY(model.selectedCameraID().isEmpty());
        QCOMPARE(fixture.captures->opened.load(), 0);
    }

    // Stored settings, some with fractions, must be in the engine after `onAppear`. Values are
    // rounded on the way: 30.5 to 31, 12.5 to 13, 33.4 to 33.
    void theStartUpPushesTheStoredSettingsToTheEngine() {
        Fixture fixture;
        fixture.defaults->set("denoiseStrength", 12.5);
        fixture.defaults->set("cinemaBars", 2);
        fixture.defaults->set("syphonEnabled", false);
        fixture.defaults->set("lipsStrength", 33.4);
        fixture.defaults->set("textureSource", 2);
        fixture.defaults->set("textureAmount", 30.5);
        AppModel& model = fixture.make();
        model.onAppear();
        QCOMPARE(model.engine()->textureSourceValue(), 2);
        QCOMPARE(model.engine()->textureAmount(), 31);
        QCOMPARE(model.engine()->denoiseStrength(), 13);
        QCOMPARE(model.engine()->cinemaBarsRatio(), 2.39);
        QCOMPARE(model.engine()->syphonEnabled(), false);
        QCOMPARE(model.engine()->lipsStrength(), 33);
    }

    // ---- cameras ----

    void theDefaultCameraIsBuiltInElseTheFirstOtherNeverAPhone_data() {
        // Each entry is "id:flags": b marks built in, c marks a phone; an empty flag part is a
        // plain camera.
        QTest::addColumn<QStringList>("devices"); // id:flags, b = built in, c = phone
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("errorShown");
        QTest::newRow("built-in first") << QStringList{"usb:", "int:b"} << "int" << false;
        QTest::newRow("first non-phone") << QStringList{"usb1:", "usb2:"} << "usb1" << false;
        QTest::newRow("only a phone") << QStringList{"phone:c"} << "" << true;
        QTest::newRow("nothing") << QStringList{} << "" << true;
    }

    // A built-in camera wins even when listed second. Otherwise the first non-phone is taken. A
    // phone alone, or no device, leaves nothing selected and shows the no-camera sentence.
    void theDefaultCameraIsBuiltInElseTheFirstOtherNeverAPhone() {
        QFETCH(QStringList, devices);
        QFETCH(QString, expected);
        QFETCH(bool, errorShown);
        std::vector<platform::FakeCaptureDevice> list;
        for (const QString& entry : devices) {
            // Splits on the colon; every row has one, so parts[1] always exists.
            const QStringList parts = entry.split(':');
            list.push_back(camera(parts[0].toStdString(), parts[1].contains('b'), parts[1].contains('c')));
        }
        Fixture fixture(list);
        AppModel& model = fixture.make();
        model.onAppear();
        QCOMPARE(model.selectedCameraID(), expected);
        if (errorShown)
            QCOMPARE(model.errorMessage(), QStringLiteral("Камеры не найдены."));
        else
            QVERIFY(model.errorMessage().isEmpty());
        // The chosen camera is also the one last opened.
        if (!expected.isEmpty()) QCOMPARE(QString::fromStdString(fixture.captures->lastOpened), expected);
    }

    // A camera shows mirrored, a file played as a camera as it was recorded; the network camera
    // is a camera.
    void thePreviewMirrorsCamerasButNotFiles() {
        // Marked as a file, so the preview is not mirrored while it is chosen.
        platform::FakeCaptureDevice file = camera("file:/clip.mp4");
        file.info.isFile = true;
        Fixture fixture({camera("usb"), file});
        AppModel& model = fixture.make();
        model.onAppear();
        QCOMPARE(model.selectedCameraID(), QStringLiteral("usb"));
        QVERIFY(model.previewMirrored());
        // Counts changes of the mirror flag, which must fire when the file is chosen.
        QSignalSpy changes(&model, &AppModel::previewMirroredChanged);
        model.setSelectedCameraID(QStringLiteral("file:/clip.mp4"));
        QVERIFY(!model.previewMirrored());
        QVERIFY(changes.count() > 0);
        // The network id counts as a camera and is mirrored again.
        model.setSelectedCameraID(QLatin1String(AppModel::kNetworkRec709ID));
        QVERIFY(model.previewMirrored());
    }

    // Phones are hidden from the list until the placeholder id is chosen. It then resolves to the
    // listed phone, which joins the list and is opened. Going back to the built-in camera hides it
    // again.
    void thePhonePlaceholderResolvesToTheListedPhone() {
        Fixture fixture({camera("int", true), camera("phone", false, true)});
        AppModel& model = fixture.make();
        model.onAppear();
        QCOMPARE(model.cameras().size(), 1); // phones are left out until asked for
        model.setSelectedCameraID(QLatin1String(AppModel::kContinuityPlaceholderID));
        QCOMPARE(model.selectedCameraID(), QStringLiteral("phone"));
        QVERIFY(model.iPhoneCameraEnabled());
        QCOMPARE(model.cameras().size(), 2);
        QCOMPARE(fixture.captures->lastOpened, std::string("phone"));
        // Going back to the built-in camera drops the phone from the list.
        model.setSelectedCameraID(QStringLiteral("int"));
        QVERIFY(!model.iPhoneCameraEnabled());
        QCOMPARE(model.cameras().size(), 1);
    }

    // With no phone listed, the placeholder stays selected and opens nothing. Once a phone appears
    // and cameras are refreshed, it is opened once.
    void thePlaceholderWaitsForAPhoneAndStartsItWhenItArrives() {
        Fixture fixture({camera("int", true)});
        AppModel& model = fixture.make();
        model.onAppear();
        model.setSelectedCameraID(QLatin1String(AppModel::kContinuityPlaceholderID));
        QCOMPARE(model.selectedCameraID(), QLatin1String(AppModel::kContinuityPlaceholderID));
        const int opened = fixture.captures->opened.load();
        fixture.captures->setDevices({camera("int", true), camera("phone", false, true)});
        model.refreshCameras();
        QCOMPARE(model.selectedCameraID(), QStringLiteral("phone"));
        QCOMPARE(fixture.captures->opened.load(), opened + 1);
    }

    // A camera that disappears stays selected without a new open. When it returns, one refresh
    // opens it again. Choosing the already selected id opens nothing more.
    void anUnpluggedCameraStaysSelectedAndRestartsWhenBack() {
        Fixture fixture({camera("int", true), camera("usb")});
        AppModel& model = fixture.make();
        model.onAppear();
        model.setSelectedCameraID(QStringLiteral("usb"));
        const int opened = fixture.captures->opened.load();
        fixture.captures->setDevices({camera("int", true)});
        model.refreshCameras();
        QCOMPARE(model.selectedCameraID(), QStringLiteral("usb"));
        QCOMPARE(fixture.captures->opened.load(), opened);
        fixture.captures->setDevices({camera("int", true), camera("usb")});
        model.refreshCameras();
        QCOMPARE(fixture.captures->opened.load(), opened + 1);
        QCOMPARE(fixture.captures->lastOpened, std::string("usb"));
        // Writing the same id again restarts nothing.
        model.setSelectedCameraID(QStringLiteral("usb"));
        QCOMPARE(fixture.captures->opened.load(), opened + 1);
    }

    // A camera that fails to open remains selected, and the error line gives the reason after its
    // prefix.
    void aFailingCameraShowsWhyAndStaysSelected() {
        auto broken = camera("broken", true);
        broken.openError = tavrilo::text::Message("Камера занята");
        Fixture fixture({broken});
        AppModel& model = fixture.make();
        model.onAppear();
        QCOMPARE(model.selectedCameraID(), QStringLiteral("broken"));
        QVERIFY(model.errorMessage().startsWith(QStringLiteral("Камера не запустилась: ")));
    }

    // ---- cameras that fail ----

    void aFileCameraThatCannotPlaySaysWhyOnce_data() {
        // One row per entry in the shared table of unplayable files; the index picks the entry.
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < std::size(test::kBadCameraFiles); ++i)
            QTest::newRow(test::kBadCameraFiles[i].label) << int(i);
    }

    // A file the file camera cannot play must still be chosen. Its reason is shown once in the
    // error line and the status, and logged once.
    void aFileCameraThatCannotPlaySaysWhyOnce() {
        QFETCH(int, index);
        const test::BadCameraFile& bad = test::kBadCameraFiles[index];
        Fixture fixture;
        // Writes the bad file into the fixture's folder and returns its path.
        const std::filesystem::path file = bad.make(fixture.folder.path().toStdString());
        fixture.makeEngine = fileEngine(fixture, file);
        // Captures standard error for the test's duration, to count the log lines.
        test::StderrCapture log;
        AppModel& model = fixture.make();
        model.onAppear();
        // The file camera is chosen, not the no-camera sentence, and its start says why it failed.
        QCOMPARE(model.selectedCameraID(), QString::fromStdString("file:" + file.string()));
        // The file camera's own reason, in the interface's language.
        platform::FileCaptureSystem cameras(file);
        const platform::CaptureSessionResult refused = cameras.openSession("file:" + file.string());
        QCOMPARE(refused.error.logText(), test::badCameraFileReason(bad, file));
        const QString expected = QStringLiteral("Камера не запустилась: ") + messageText(refused.error);
        QCOMPARE(model.errorMessage(), expected);
        // Three more polls keep the same status and add no log line.
        for (int poll = 0; poll < 3; ++poll) {
            model.refreshStatus();
            QCOMPARE(model.live()->status(), expected);
        }
        QCOMPARE(model.errorMessage(), expected);
        QCOMPARE(test::ownLogLines(log.text(), file.string()), 1);
    }

    // A tiny valid file camera must start without any error and report frames.
    void aGoodFileCameraStillPlays() {
        Fixture fixture;
        // 16x16 grey PPM.
        const std::filesystem::path file = fixture.folder.path().toStdString() + "/still.ppm";
        // A binary PPM header for 16 by 16 pixels with maximum 255, then 16 * 16 * 3 = 768 bytes
        // of value 128.
        test::writeBytes(file, "P6\n16 16\n255\n" + std::string(16 * 16 * 3, char(128)));
        fixture.makeEngine = fileEngine(fixture, file);
        AppModel& model = fixture.make();
        model.onAppear();
        QVERIFY(model.errorMessage().isEmpty());
        // Polls until the status shows a frame rate, or the deadline passes.
        QVERIFY(QTest::qWaitFor(
            [&] {
                model.refreshStatus();
                return model.live()->status().contains(QStringLiteral("к/с"));
            },
            kDeadlineMs));
        QVERIFY(model.live()->status().startsWith(QStringLiteral("16×16")));
        QVERIFY(model.errorMessage().isEmpty());
    }

    // The camera opens but refuses to stream. The refusal arrives after `onAppear` returns, so
    // only later polls show it in the status and the error line, and it is logged once.
    void aCameraThatRefusesItsStreamSaysWhyInsteadOfWaiting() {
        auto refusing = camera("cam", true);
        refusing.startError =
            tavrilo::text::Message("capture: cam (/dev/video0) does not stream: Device or resource busy");
        Fixture fixture({refusing});
        test::StderrCapture log;
        AppModel& model = fixture.make();
        model.onAppear();
        QVERIFY(model.errorMessage().isEmpty()); // the start itself returned before the refusal
        const QString expected = QStringLiteral(
            "Камера не запустилась: capture: cam (/dev/video0) does not stream: Device or resource busy");
        QVERIFY(QTest::qWaitFor(
            [&] {
                model.refreshStatus();
                return model.live()->status() == expected;
            },
            kDeadlineMs));
        QCOMPARE(model.errorMessage(), expected);
        for (int poll = 0; poll < 3; ++poll)
            model.refreshStatus();
        QCOMPARE(test::ownLogLines(log.text(), "Device or resource busy"), 1);
    }

    void aCameraThatBreaksSaysSoUntilItStartsAgain() {
        auto unplugged = camera("usb", true);
        // Five frames arrive, then the stream reports the disconnection.
        unplugged.framesBeforeBreak = 5;
        unplugged.streamError = platform::cameraDisconnected();
        Fixture fixture({unplugged});
        test::StderrCapture log;
        AppModel& model = fixture.make();
        model.onAppear();
        // The prefix is the model's; the rest is the disconnection's text in the interface's
        // language.
        const QString expected = QStringLiteral("Камера остановилась: захват: камера отключена");
        QVERIFY(QTest::qWaitFor(
            [&] {
                model.refreshStatus();
                return model.live()->status() == expected;
            },
            kDeadlineMs));
        QCOMPARE(model.errorMessage(), expected);
        // Another message replaces it in the error line; the poll does not put the failure back.
        model.setErrorMessage(QStringLiteral("другое"));
        model.refreshStatus();
        QCOMPARE(model.errorMessage(), QStringLiteral("другое"));
        QCOMPARE(model.live()->status(), expected);
        QCOMPARE(test::ownLogLines(log.text(), "the camera was disconnected"), 1);

        // Plugged in again it starts, and breaking again it says so again in both lines.
        fixture.captures->setDevices({});
        model.refreshCameras();
        fixture.captures->setDevices({unplugged});
        model.refreshCameras();
        QVERIFY(QTest::qWaitFor(
            [&] {
                model.refreshStatus();
                return model.errorMessage() == expected;
            },
            kDeadlineMs));
        QCOMPARE(model.live()->status(), expected);

        // A camera that keeps running lets the failure go from both lines.
        fixture.captures->setDevices({});
        // A replacement with no stream error under the same id clears the error line at once. The
        // status leaves both the failure and the waiting text once frames run.
        model.refreshCameras();
        fixture.captures->setDevices({camera("usb", true)});
        model.refreshCameras();
        QVERIFY(model.errorMessage().isEmpty());
        QVERIFY(QTest::qWaitFor(
            [&] {
                model.refreshStatus();
                return model.live()->status() != expected &&
                       model.live()->status() != QStringLiteral("Ожидание кадров…");
            },
            kDeadlineMs));
        QVERIFY(model.live()->status().contains(QStringLiteral("к/с")));
    }

    // Both network ids share one source. Each selection starts a browse and sets a handler without
    // closing the source. Only the Rec709 id sets the engine's Rec709 input. A local camera clears
    // the handler and closes the source.
    void networkSourcesShareTheSourceAndALocalCameraClosesIt() {
        Fixture fixture({camera("int", true)});
        AppModel& model = fixture.make();
        model.onAppear();
        auto& network = *fixture.network;
        model.setSelectedCameraID(QLatin1String(AppModel::kNetworkLogID));
        QVERIFY(model.usesBlackmagicCamera());
        QVERIFY(network.hasFrameHandler());
        QCOMPARE(network.browsed, 1);
        QVERIFY(!model.engine()->externalInputRec709());
        // The network source offers no resolutions to choose from.
        QVERIFY(model.availableResolutions().isEmpty());
        model.setSelectedCameraID(QLatin1String(AppModel::kNetworkRec709ID));
        QVERIFY(model.engine()->externalInputRec709());
        QCOMPARE(network.browsed, 2);
        QCOMPARE(network.handlersSet, 2);
        QCOMPARE(network.closed, 0);
        QVERIFY(model.errorMessage().isEmpty());
        // The status shows the source's notice while it shows no picture, and nothing else changes.
        model.refreshStatus();
        // With the source showing nothing, the status is its notice.
        QCOMPARE(model.live()->status(), QStringLiteral("ищу камеру"));
        model.setSelectedCameraID(QStringLiteral("int"));
        QVERIFY(!network.hasFrameHandler());
        QCOMPARE(network.closed, 1);
        // With no handler set, another local camera leaves the network source alone.
        model.setSelectedCameraID(QLatin1String(AppModel::kContinuityPlaceholderID));
        const int closed = network.closed;
        model.setSelectedCameraID(QStringLiteral("int"));
        QCOMPARE(network.closed, closed);
    }

    // Without a network source, choosing a network id puts the same sentence in the error line and
    // the status.
    void withoutANetworkSourceSelectingItSaysSo() {
        Fixture fixture({camera("int", true)});
        fixture.network.reset();
        AppModel& model = fixture.make();
        model.setSelectedCameraID(QLatin1String(AppModel::kNetworkRec709ID));
        QCOMPARE(model.errorMessage(), QStringLiteral("Сетевая камера пока недоступна."));
        model.refreshStatus();
        QCOMPARE(model.live()->status(), QStringLiteral("Сетевая камера пока недоступна."));
    }

    // The application's own set-up script, run for real into a temporary home with a stand-in obs
    // command that tells its version: OBS 30 gets a scene collection naming the camera "Tavrilo";
    // an older one, without a loopback device, gets the script's reason and no file.
    void theObsSetupRunsTheScriptAndReportsItsOutcome_data() {
        QTest::addColumn<QByteArray>("obsVersion");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("OBS 30") << QByteArray("30.1.2") << true;
        QTest::newRow("OBS 29") << QByteArray("29.1.3") << false;
    }
    // Runs the real script from the resources folder with HOME, PATH and the config variable
    // pointed at a temporary home. Success writes one scene collection file; failure writes none.
    void theObsSetupRunsTheScriptAndReportsItsOutcome() {
        QFETCH(QByteArray, obsVersion);
        QFETCH(bool, succeeds);
        QTemporaryDir home;
        QVERIFY(QDir().mkpath(home.filePath("bin")));
        QFile obs(home.filePath("bin/obs"));
        QVERIFY(obs.open(QIODevice::WriteOnly));
        // A shell script that only prints a version line, like the real command's version output.
        obs.write("#!/bin/sh\necho 'OBS Studio - " + obsVersion + " (linux)'\n");
        obs.close();
        // Owner read, write and execute, so the script can run from PATH.
        QVERIFY(obs.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // A null result from `qgetenv` marks the config variable as unset, so the guard can unset
        // it again rather than set it empty.
        const QByteArray oldHome = qgetenv("HOME"), oldPath = qgetenv("PATH"),
                         oldConfig = qgetenv("XDG_CONFIG_HOME");
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", oldHome);
            qputenv("PATH", oldPath);
            if (oldConfig.isNull())
                qunsetenv("XDG_CONFIG_HOME");
            else
                qputenv("XDG_CONFIG_HOME", oldConfig);
        });
        qputenv("HOME", home.path().toUtf8());
        qputenv("PATH", home.filePath("bin").toUtf8() + ":" + oldPath);
        // Unset so the script's configuration goes under the temporary home's .config.
        qunsetenv("XDG_CONFIG_HOME");

        Fixture fixture({}, false);
        // The real resources folder, so the model finds the application's own set-up script.
        fixture.resources = platform::resourcesFolder();
        AppModel& model = fixture.make();
        QVERIFY(!model.obsSetupScript().isEmpty());
        model.runObsSetup();
        // The run is started asynchronously: right after the call the state is "running".
        QCOMPARE(model.obsSetupState(), QStringLiteral("running"));
        QTRY_VERIFY_WITH_TIMEOUT(model.obsSetupState() != QLatin1String("running"), kDeadlineMs);
        const QString collection = home.filePath(".config/obs-studio/basic/scenes/Tavrilo.json");
        if (!succeeds) {
            QCOMPARE(model.obsSetupState(), QStringLiteral("failed"));
            QVERIFY2(model.obsSetupMessage().startsWith(QStringLiteral("OBS не настроен: нужен OBS 30")),
                     qPrintable(model.obsSetupMessage()));
            // A failed run leaves no collection file behind.
            QVERIFY(!QFile::exists(collection));
            return;
        }
        QCOMPARE(model.obsSetupState(), QStringLiteral("succeeded"));
        QVERIFY2(model.obsSetupMessage().startsWith(QStringLiteral("OBS настроен")),
                 qPrintable(model.obsSetupMessage()));
        QFile file(collection);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(document["name"].toString(), QStringLiteral("Tavrilo"));
        QCOMPARE(document["current_scene"].toString(), QStringLiteral("Tavrilo"));
        // The scene shows one item, the camera source, which is the PipeWire camera "Tavrilo".
        QString shown;
        QJsonObject camera;
        // Reads the scene's first item name, and takes every non-scene source as the camera
        // source; the last one seen wins.
        for (const QJsonValue source : document["sources"].toArray()) {
            if (source["id"].toString() == QLatin1String("scene"))
                shown = source["settings"]["items"][0]["name"].toString();
            else
                camera = source.toObject();
        }
        QCOMPARE(camera["id"].toString(), QStringLiteral("pipewire-camera-source"));
        QCOMPARE(camera["name"].toString(), shown);
        QVERIFY2(shown.contains(QStringLiteral("Tavrilo")), qPrintable(shown));
        // The scenes folder holds only the new collection, with hidden files counted too.
        QVERIFY(
            QDir(home.filePath(".config/obs-studio/basic/scenes")).entryList(QDir::Hidden | QDir::Files) ==
            QStringList{QStringLiteral("Tavrilo.json")});
    }

    // A stored format is checked field by field. 2160 lines are not offered, so resolution becomes
    // 0, meaning automatic. Rate 60 is offered by the 720 format and is kept.
    void aStoredFormatFallsBackFieldByFieldToAutomatic() {
        Fixture fixture({camera("int", true)});
        fixture.defaults->set("cameraFormat.int", Json{{"resolution", 2160}, {"rate", 60}});
        AppModel& model = fixture.make();
        model.onAppear();
        QCOMPARE(model.availableResolutions(), QVariantList({720, 1080}));
        QCOMPARE(model.cameraResolution(), 0);
        QVERIFY(model.availableFrameRates().contains(60));
        QCOMPARE(model.cameraFrameRate(), 60);
    }

    // Asking for 1080 at 60 keeps the resolution but stores rate 0, since 1080 offers at most 30.
    // The camera restarts once; setting the same stored format again does not restart it.
    void settingTheFormatStoresAnOfferedRateOnlyAndRestartsOnlyOnAChange() {
        Fixture fixture({camera("int", true)});
        AppModel& model = fixture.make();
        model.onAppear();
        const int opened = fixture.captures->opened.load();
        model.setCameraFormat(1080, 60); // 1920x1080 offers at most 30
        QCOMPARE(model.cameraResolution(), 1080);
        QCOMPARE(model.cameraFrameRate(), 0);
        QCOMPARE(*fixture.defaults->dictionaryValue("cameraFormat.int"),
                 (Json{{"resolution", 1080}, {"rate", 0}}));
        QCOMPARE(fixture.captures->opened.load(), opened + 1);
        model.setCameraFormat(1080, 0);
        QCOMPARE(fixture.captures->opened.load(), opened + 1);
    }

    // ---- status ----

    // A device setting the engine cannot follow is named under the camera's format, in the user's
    // language, once frames run; the frames run all the same.
    void deviceSettingsThatCannotBeFollowedAreShownUnderTheFormat() {
        // Each case sets the device variable, the stored device key and the validation variable,
        // or leaves them unset. The status must then carry the given notice.
        struct SettingCase {
            const char* device;     // TAVRILO_DEVICE, null: unset
            const char* stored;     // "QLComputeDevice", null: unset
            const char* validation; // TAVRILO_VULKAN_VALIDATION, null: unset
            QString notice;
        };
        const SettingCase cases[] = {
            {"garbage", nullptr, nullptr,
             QStringLiteral(
                 "TAVRILO_DEVICE=«garbage» не называет устройство (auto, cpu или vulkan): выбрано auto.")},
            {nullptr, "gpu", nullptr,
             QStringLiteral(
                 "QLComputeDevice=«gpu» не называет устройство (auto, cpu или vulkan): выбрано auto.")},
            {"auto", nullptr, "yes please",
             QStringLiteral(
                 "TAVRILO_VULKAN_VALIDATION=«yes please» — не значение переключателя (1, true, 0 или "
                 "false): проверка Vulkan выключена.")},
            {"auto", nullptr, "1",
             QStringLiteral("Проверка Vulkan не включена: слой проверки не установлен (пакет "
                            "vulkan-validationlayers).")},
        };
        // The three variables the cases touch, saved with whether they were set, so the guard can
        // restore each exactly.
        const char* names[] = {"TAVRILO_DEVICE", "TAVRILO_VULKAN_VALIDATION", "VK_LAYER_PATH"};
        QByteArray saved[3];
        // `qgetenv` cannot tell an unset variable from an empty one, so whether each was set is
        // kept apart.
        bool wasSet[3];
        for (int i = 0; i < 3; ++i) {
            wasSet[i] = qEnvironmentVariableIsSet(names[i]);
            saved[i] = qgetenv(names[i]);
        }
        const auto restore = qScopeGuard([&] {
            for (int i = 0; i < 3; ++i)
                wasSet[i] ? qputenv(names[i], saved[i]) : qunsetenv(names[i]);
        });
        // A new fixture and model per case, so each engine reads only that case's settings.
        for (const SettingCase& c : cases) {
            c.device ? qputenv("TAVRILO_DEVICE", c.device) : qunsetenv("TAVRILO_DEVICE");
            c.validation ? qputenv("TAVRILO_VULKAN_VALIDATION", c.validation)
                         : qunsetenv("TAVRILO_VULKAN_VALIDATION");
            // A path with no validation layer, so asking for validation with "1" yields the
            // not-installed notice.
            qputenv("VK_LAYER_PATH", "/nonexistent"); // no validation layer
            Fixture fixture({camera("int", true)});
            if (c.stored) fixture.defaults->set("QLComputeDevice", c.stored);
            // The program's own kernels, so the engine reads the device setting.
            fixture.makeEngine = [&fixture](AppModel::EngineDevice, QLError* error) {
                QLCameraEngine::Options engineOptions;
                engineOptions.captureSystem = fixture.captures;
                engineOptions.defaults = fixture.defaults;
                engineOptions.frameServers = std::make_shared<platform::InProcessFrameServers>();
                test::withoutModels(engineOptions);
                return QLCameraEngine::createWithError(engineOptions, error);
            };
            AppModel& model = fixture.make();
            model.onAppear();
            // The notice is checked only once frames run, showing they run despite it.
            QVERIFY(QTest::qWaitFor(
                [&] {
                    model.refreshStatus();
                    return model.live()->status().contains(QStringLiteral("к/с"));
                },
                kDeadlineMs));
            QCOMPARE(model.live()->formatNotice(), c.notice);
        }
    }

    // Before `onAppear` the status waits for frames. Once they run, it names the processor. The
    // cinema load and low-power notice appear only once a cinema effect is on; here that is
    // denoise, with low power set on the fixture.
    void theStatusWaitsForFramesThenShowsTheFormatLineAndCinemaNotices() {
        Fixture fixture({camera("int", true)});
        fixture.lowPower = true;
        AppModel& model = fixture.make();
        model.refreshStatus();
        QCOMPARE(model.live()->status(), QStringLiteral("Ожидание кадров…"));
        model.onAppear();
        QVERIFY(QTest::qWaitFor(
            [&] {
                model.refreshStatus();
                return model.live()->status().contains(QStringLiteral("к/с"));
            },
            kDeadlineMs));
        // The frames run on the processor's cores, and the status line says so, not "GPU".
        QVERIFY(model.live()->status().contains(QStringLiteral(" · процессор ")));
        QVERIFY(!model.live()->status().contains(QStringLiteral("GPU")));
        // Without a cinema effect neither the load nor the low-power notice shows.
        QVERIFY(model.live()->cinemaLoad().isNull());
        QVERIFY(model.live()->cinemaNotice().isNull());
        model.setDenoiseStrength(10);
        model.refreshStatus();
        // Denoise 10 counts as a cinema effect, so the load line appears with the processor's
        // load.
        QVERIFY(model.live()->cinemaLoad().startsWith(QStringLiteral("Нагрузка: процессор ")));
        QCOMPARE(model.live()->cinemaNotice(),
                 QStringLiteral("Включён режим энергосбережения: кинорежим быстро расходует батарею, лучше "
                                "выключить его."));
    }

    // Two refreshes with nothing new between them emit the status signal once.
    void anUnchangedReadOutIsNotAnnouncedAgain() {
        Fixture fixture;
        AppModel& model = fixture.make();
        QSignalSpy changed(model.live(), &LiveStatus::statusChanged);
        model.refreshStatus();
        model.refreshStatus();
        QCOMPARE(changed.count(), 1);
    }

    // ---- the load warning's timing ----

    // The condition read at each poll (one every 0.5 s, as the status poll runs), and what shows.
    void theLoadWarningWaitsThenHolds_data() {
        // Walks a `HeldNotice` with a 3 s wait and 6 s hold over polls 0.5 s apart. In the second
        // row, the first 8 polls are near, so the warning shows from poll 6 (3.0 s). The last near
        // poll is 7 (3.5 s), so it holds through poll 19 (9.5 s) and is gone at poll 20.
        QTest::addColumn<QString>("holds");
        QTest::addColumn<QString>("shows");
        // Each character is one poll: '#' the frame time is near its budget, '.' it is not; in the
        // result '#' the warning shows, '.' it does not.
        QTest::newRow("a short spike never shows") << "####......"
                                                   << "..........";
        QTest::newRow("shows after 3 s, holds 6 s") << "########............."
                                                    << "......##############.";
        // The first 7 near polls reach 3 s at poll 6. After that, each gap is bridged by the hold,
        // and the last near poll 21 (10.5 s) keeps it shown past the row's end.
        QTest::newRow("hovering at the limit does not blink") << "#######.#.#.#.#.#..#.#......."
                                                              << "......#######################";
        // The gap at poll 5 restarts the wait. Near again from poll 6 (3.0 s), it shows at poll 12
        // (6.0 s).
        QTest::newRow("a gap starts the wait anew") << "#####.########"
                                                    << "............##";
    }

    // Time is synthetic, start plus 500 ms per poll, so the test never sleeps. Each near poll
    // offers the text "<i> ms".
    void theLoadWarningWaitsThenHolds() {
        QFETCH(QString, holds);
        QFETCH(QString, shows);
        QCOMPARE(holds.size(), shows.size());
        HeldNotice notice(std::chrono::seconds(3), std::chrono::seconds(6));
        const auto start = HeldNotice::Clock::now();
        QString seen;
        for (int i = 0; i < holds.size(); ++i) {
            const bool near = holds[i] == '#';
            const QString text = near ? QStringLiteral("%1 ms").arg(i) : QString();
            // Returns a null string while nothing should show; otherwise the text to show.
            const QString shown = notice.update(near, text, start + std::chrono::milliseconds(500 * i));
            seen += shown.isNull() ? '.' : '#';
            // While the condition holds the figures are today's; after it, the last ones stay.
            if (near && !shown.isNull()) QCOMPARE(shown, text);
        }
        QCOMPARE(seen, shows);
    }
};

// Runs all slots under a non-GUI Qt application object.
QTEST_GUILESS_MAIN(AppModelTest)
#include "app_model_test.moc"
