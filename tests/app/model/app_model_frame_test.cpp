// The model's side of automatic framing and snapshots, over a real engine fed by a streaming test
// camera: the camera's framing record, the status read-outs and the snapshot's message.
#include "app/model/app_model.h"
#include "platform/defaults/user_defaults.h"
#include "platform/files/files.h"
#include "platform/video/capture_fake.h"
#include "tests/support/app_model_fixture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>

using namespace tavrilo;
using test::u8;

namespace {

constexpr int kDeadlineMs = 30000;

} // namespace

class AppModelFrameTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder_;
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::unique_ptr<AppModel> model_;
    std::map<QByteArray, QByteArray> savedEnvironment_; // put back after each test

    void setEnvironment(const char* name, const QString& value) {
        savedEnvironment_.try_emplace(name, qgetenv(name));
        qputenv(name, value.toUtf8());
    }

    // Points the XDG Pictures folder at `pictures`, through a configuration folder of the test's own.
    void usePicturesFolder(const QString& pictures) {
        QVERIFY(QDir().mkpath(folder_->filePath("config")));
        QFile dirs(folder_->filePath("config/user-dirs.dirs"));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write(QStringLiteral("XDG_PICTURES_DIR=\"%1\"\n").arg(pictures).toUtf8());
        dirs.close();
        setEnvironment("XDG_CONFIG_HOME", folder_->filePath("config"));
    }

    AppModel& makeModel(bool withEngine = true,
                        std::vector<platform::FakeCaptureDevice> cameras = {test::streamingCamera()}) {
        AppModel::Options options = test::modelOptions(*folder_, defaults_);
        options.statusIntervalMilliseconds = 3600 * 1000; // the test polls by hand
        if (withEngine)
            options.makeEngine = [cameras](AppModel::EngineDevice, QLError* error) {
                return QLCameraEngine::createWithError(
                    test::standInEngineOptions(std::make_shared<platform::FakeCaptureSystem>(cameras),
                                               std::make_shared<platform::UserDefaults>()),
                    error);
            };
        model_ = std::make_unique<AppModel>(std::move(options));
        return *model_;
    }

    // Starts the camera and polls until the engine reports frames, so later polls pass the
    // poll's early exits.
    void startStreaming() {
        model_->onAppear();
        model_->setSelectedCameraID(QStringLiteral("usb-1"));
        QTRY_VERIFY_WITH_TIMEOUT(model_->engine()->framesPerSecond() > 0, kDeadlineMs);
    }

    platform::UserDefaults::Value record() const {
        return defaults_->dictionaryValue("composition.usb-1").value_or(platform::UserDefaults::Value());
    }

    // Sets the engine's framing and waits until a frame has stepped it, then polls once.
    void frameAndPoll(double angle, double zoom, double x, double y) {
        QLCameraEngine& engine = *model_->engine();
        engine.setCompositionAngle(angle, zoom, x, y);
        const std::uint32_t started = engine.framesFinished();
        QTRY_VERIFY_WITH_TIMEOUT(engine.framesFinished() > started + 1, kDeadlineMs);
        model_->refreshStatus();
    }

private slots:
    void init() { QVERIFY(test::freshStore(folder_, defaults_)); }
    void cleanup() {
        model_.reset();
        folder_.reset();
        for (const auto& [name, value] : savedEnvironment_) {
            if (value.isNull())
                qunsetenv(name.constData());
            else
                qputenv(name.constData(), value);
        }
        savedEnvironment_.clear();
    }

    // A camera's stored framing comes back when it starts; a broken record resets the engine and
    // is written back whole.
    void theCameraRecordIsRestored_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("autoOn");
        QTest::addColumn<QList<double>>("shown");
        using V = platform::UserDefaults::Value;
        QTest::newRow("four numbers, auto")
            << QVariant::fromValue(V{{"auto", true}, {"view", {0.03, 1.2, 0.45, 0.55}}}) << true
            << QList<double>{0.03, 1.2, 0.45, 0.55};
        QTest::newRow("three numbers") << QVariant::fromValue(V{{"auto", false}, {"view", {0.03, 1.2, 0.45}}})
                                       << false << QList<double>{0, 1, 0.5, 0.5};
        QTest::newRow("text for a number, auto not a flag")
            << QVariant::fromValue(V{{"auto", 1}, {"view", {0.03, "1.2", 0.45, 0.55}}}) << false
            << QList<double>{0, 1, 0.5, 0.5};
        QTest::newRow("no record") << QVariant() << false << QList<double>{0, 1, 0.5, 0.5};
    }
    void theCameraRecordIsRestored() {
        QFETCH(QVariant, stored);
        QFETCH(bool, autoOn);
        QFETCH(QList<double>, shown);
        if (stored.isValid())
            defaults_->set("composition.usb-1", stored.value<platform::UserDefaults::Value>());
        makeModel();
        model_->setSelectedCameraID(QStringLiteral("usb-1"));
        QCOMPARE(model_->compositionAuto(), autoOn);
        QCOMPARE(model_->engine()->compositionAuto(), autoOn);
        const std::array<double, 4> values = model_->engine()->compositionValues();
        for (int i = 0; i < 4; ++i)
            QVERIFY2(std::fabs(values[std::size_t(i)] - shown[i]) < 1e-6, qPrintable(QString::number(i)));
        const auto written = record();
        QCOMPARE(written["auto"], platform::UserDefaults::Value(autoOn));
        QCOMPARE(written["view"].size(), std::size_t(4));
        QVERIFY(std::fabs(written["view"][1].get<double>() - shown[1]) < 1e-6);
    }

    void theStatusDescribesTheFraming_data() {
        QTest::addColumn<QList<double>>("view");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("changed");
        QTest::newRow("turned and zoomed")
            << QList<double>{0.0349, 1.1, 0.5, 0.5} << u8("Поворот 2.0°, приближение 1.10×") << true;
        QTest::newRow("within the tolerances")
            << QList<double>{0.0004, 1.001, 0.5005, 0.5} << QString() << false;
        QTest::newRow("moved only") << QList<double>{0, 1.2, 0.45, 0.5}
                                    << u8("Поворот 0.0°, приближение 1.20×") << true;
    }
    void theStatusDescribesTheFraming() {
        QFETCH(QList<double>, view);
        QFETCH(QString, status);
        QFETCH(bool, changed);
        makeModel();
        startStreaming();
        frameAndPoll(view[0], view[1], view[2], view[3]);
        QCOMPARE(model_->live()->compositionStatus(), status);
        QCOMPARE(model_->live()->compositionChanged(), changed);
    }

    // A framing that creeps by 0.001 a poll is stored once it is more than 0.002 from the stored one.
    void aCreepingFramingIsStoredOnTheThirdPoll() {
        makeModel();
        startStreaming();
        frameAndPoll(0, 1.2, 0.5, 0.5);
        QCOMPARE(record()["view"][1].get<double>(), double(1.2f));
        // The engine keeps floats: 0.502f is 0.0019999 from 0.5, 0.503f is 0.0030000 from it.
        QList<double> stored;
        for (double x : {0.501, 0.502, 0.503}) {
            frameAndPoll(0, 1.2, x, 0.5);
            stored.append(record()["view"][2].get<double>());
        }
        QCOMPARE(stored, (QList<double>{0.5, 0.5, double(0.503f)}));
    }

    void switchingTheModeOnStoresTheRecordAtOnce() {
        makeModel();
        model_->setSelectedCameraID(QStringLiteral("usb-1"));
        model_->engine()->setCompositionAngle(0.02, 1.3, 0.5, 0.5);
        model_->setCompositionAuto(true);
        QVERIFY(model_->engine()->compositionAuto());
        QCOMPARE(record()["auto"], platform::UserDefaults::Value(true));
        QCOMPARE(record()["view"][1].get<double>(), double(1.3f));
    }

    void framingOnceWithoutAFaceTellsTheUser() {
        makeModel();
        startStreaming();
        model_->setCompositionAuto(true);
        model_->composeOnce();
        QVERIFY(!model_->compositionAuto());
        model_->refreshStatus();
        QCOMPARE(model_->live()->compositionStatus(), u8("Смотрю на лицо…"));
        // Three seconds of frames without a face.
        QTRY_VERIFY_WITH_TIMEOUT((model_->refreshStatus(), !model_->engine()->compositionMeasuring()),
                                 kDeadlineMs);
        model_->refreshStatus();
        QCOMPARE(model_->live()->compositionStatus(),
                 u8("Лицо не найдено: сядьте в кадр и нажмите ещё раз."));
    }

    void withoutAnEngineOnlyTheFlagChanges() {
        makeModel(false);
        model_->setCompositionAuto(true);
        QVERIFY(model_->compositionAuto());
        model_->composeOnce();
        QVERIFY(!model_->compositionAuto());
        model_->saveSnapshot();
        QCOMPARE(model_->snapshotMessage(), QString());
        QCOMPARE(model_->errorMessage(), QString());
    }

    // The snapshot lands in the XDG Pictures folder and the message names its files; a folder that
    // cannot be made gives the error line instead. A second click before a frame took the first is
    // answered too, not left waiting.
    void aSnapshotIsSavedUnderPictures_data() {
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<int>("clicks");
        QTest::newRow("saved") << false << 1;
        QTest::newRow("clicked twice") << false << 2;
        QTest::newRow("a file stands where the folder goes") << true << 1;
    }
    void aSnapshotIsSavedUnderPictures() {
        QFETCH(bool, blocked);
        QFETCH(int, clicks);
        const QString pictures = folder_->filePath("Bilder");
        QVERIFY(QDir().mkpath(pictures));
        usePicturesFolder(pictures);
        const QString target = pictures + u8("/Tavrilo Snapshots");
        if (blocked) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }

        makeModel();
        startStreaming();
        QSignalSpy message(model_.get(), &AppModel::snapshotMessageChanged);
        QSignalSpy error(model_.get(), &AppModel::errorMessageChanged);
        const QString before = QString::fromStdString(platform::localTimeText("%Y-%m-%d %H.%M.%S"));
        for (int i = 0; i < clicks; ++i)
            model_->saveSnapshot();
        if (blocked) {
            QTRY_VERIFY_WITH_TIMEOUT(model_->errorMessage().startsWith(u8("Кадр не сохранён: ")),
                                     kDeadlineMs);
            QVERIFY(model_->errorMessage().contains(u8("Tavrilo Snapshots")));
            QCOMPARE(model_->snapshotMessage(), QString());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(message.count(), clicks, kDeadlineMs);
            QCOMPARE(error.count(), 0);
            const QString text = model_->snapshotMessage();
            QVERIFY2(text.startsWith(u8("Кадр сохранён: ") + target + "/") && text.endsWith("-*.png"),
                     qPrintable(text));
            const QString base = text.mid(int(u8("Кадр сохранён: ").size())).chopped(int(strlen("-*.png")));
            QVERIFY(QFileInfo(base).fileName() >= before);
            for (const char* suffix : {"-input.png", "-output.png", "-mask.png", "-settings.txt"})
                QVERIFY2(QFile::exists(base + suffix), suffix);
        }
    }

    // A snapshot asked for while no frames come (the camera stopped) waits, unanswered and
    // unwritten, and the first frame of the camera chosen next saves it.
    void aSnapshotWithoutFramesIsSavedByTheNextCamerasFrame() {
        const QString pictures = folder_->filePath("Pictures");
        QVERIFY(QDir().mkpath(pictures));
        usePicturesFolder(pictures);
        platform::FakeCaptureDevice second = test::streamingCamera();
        second.info.uniqueID = "usb-2";
        second.info.name = "Second Camera";
        makeModel(true, {test::streamingCamera(), second});
        startStreaming();
        QLCameraEngine& engine = *model_->engine();
        engine.stop();
        engine.waitForQueues(); // no frame is on its way to the engine any more
        const std::uint32_t finished = engine.framesFinished();
        QSignalSpy message(model_.get(), &AppModel::snapshotMessageChanged);
        model_->saveSnapshot();
        engine.waitForQueues();
        QCoreApplication::processEvents();
        QCOMPARE(engine.framesFinished(), finished);
        QCOMPARE(message.count(), 0);
        QVERIFY(!QDir(pictures + u8("/Tavrilo Snapshots")).exists());

        model_->setSelectedCameraID(QStringLiteral("usb-2"));
        QTRY_COMPARE_WITH_TIMEOUT(message.count(), 1, kDeadlineMs);
        QVERIFY2(model_->snapshotMessage().startsWith(u8("Кадр сохранён: ") + pictures),
                 qPrintable(model_->snapshotMessage()));
        QCOMPARE(QDir(pictures + u8("/Tavrilo Snapshots")).entryList(QDir::Files).size(), 4);
    }

    // A snapshot cut short by a kill leaves its temporaries in the snapshots folder; the start-up
    // clean-up removes them there as in the other folders, and leaves finished snapshots alone.
    void staleSnapshotTemporariesAreRemovedAtStart() {
        const QString pictures = folder_->filePath("Pictures");
        usePicturesFolder(pictures);
        setEnvironment("XDG_DATA_HOME", folder_->filePath("data"));

        const std::filesystem::path snapshots = AppModel::snapshotsFolder();
        QCOMPARE(QString::fromStdString(snapshots.string()), pictures + u8("/Tavrilo Snapshots"));
        std::filesystem::create_directories(snapshots);
        const std::filesystem::path stale = snapshots / ".2026-01-02 10.00.00-input.png.tmp-a1B2c3";
        const std::filesystem::path kept = snapshots / "2026-01-02 10.00.00-input.png";
        for (const auto& path : {stale, kept}) {
            QVERIFY(platform::atomicWrite(path, std::string_view("png")));
            std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                                       std::chrono::minutes(5));
        }
        AppModel::removeLeftOverTemporaries();
        QVERIFY(!std::filesystem::exists(stale));
        QVERIFY(std::filesystem::exists(kept));
    }
};

QTEST_MAIN(AppModelFrameTest)
#include "app_model_frame_test.moc"
