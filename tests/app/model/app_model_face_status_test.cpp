// The makeup tab's face-point lines of the status poll, over a real engine fed by a streaming test
// camera and a face source whose figures the test sets.
#include "app/model/app_model.h"
#include "platform/defaults/user_defaults.h"
#include "platform/video/capture_fake.h"
#include "tests/backends/gpu/engine_test_support.h"
#include "tests/engine/perception/perception_fakes.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tavrilo;

namespace {

// Builds one 64×36 camera with a single 420v format at a fixed 30 frames a second; its ID "usb-1"
// is the one startModel selects.
platform::FakeCaptureDevice streamingCamera() {
    platform::FakeCaptureDevice device;
    device.info.uniqueID = "usb-1";
    device.info.name = "Integrated Camera";
    platform::CaptureFormat format;
    format.width = 64;
    format.height = 36;
    format.mediaSubtype = platform::kPixelFormat420v;
    format.frameRateRanges.push_back({30, 30});
    device.info.formats = {format};
    return device;
}

// The expected lines are in Cyrillic, so the literals are read as UTF-8.
QString u8(const char* text) { return QString::fromUtf8(text); }

constexpr int kDeadlineMs = 30000;

// The expected lines trace these figures: 12.34 shows as "12.3 мс", 28.4 as "28 кадр/с", 4.26 as
// "модель 4.3 мс", 0.126 as "0.13 px" and 0.5 as "0.50 px"; the third value, true, is the found
// flag.
const qlet::perception::FaceFigures kFound{12.34, 28.4, true, 4.26, 0.126, 0.5};

} // namespace

// Each test builds one model over a fresh folder and face source, starts streaming, then drives
// the face source's figures and the status poll by hand.
class AppModelFaceStatusTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder_;
    // The test keeps this to set figures and failures, and the engine's tracker factory hands out
    // the same object.
    std::shared_ptr<test::FixedFaceSource> faces_;
    std::unique_ptr<AppModel> model_;

    void startModel(bool personNetwork = false) {
        AppModel::Options options;
        options.defaults = std::make_shared<platform::UserDefaults>();
        options.stylesDirectory = folder_->filePath("styles").toStdString();
        options.resourcesDirectory = folder_->filePath("resources").toStdString();
        options.makeupLooksFile = folder_->filePath("looks.json").toStdString();
        options.cameraAccess = [] { return AppModel::CameraAccess::authorized; };
        options.deviceFolder.clear();
        options.statusIntervalMilliseconds = 3600 * 1000; // the test polls by hand
        // Captures the shared face source by value, so the engine's tracker stays the object the
        // test feeds.
        options.makeEngine = [faces = faces_, personNetwork](AppModel::EngineDevice, QLError* error) {
            QLCameraEngine::Options engine;
            engine.kernels = test::kStandInKernels;
            engine.captureSystem = std::make_shared<platform::FakeCaptureSystem>(
                std::vector<platform::FakeCaptureDevice>{streamingCamera()});
            engine.defaults = std::make_shared<platform::UserDefaults>();
            engine.frameServers = std::make_shared<platform::InProcessFrameServers>();
            engine.thermalState = [] { return 0; };
            engine.lowPowerMode = [] { return false; };
            test::withoutModels(engine);
            engine.makeFaceTracking = [faces] { return faces; };
            // Only with personNetwork does the engine get a person model; without it, the skin
            // test expects the person model to be reported as missing.
            if (personNetwork)
                engine.loadPersonModel = [](tavrilo::text::Message&) {
                    return std::make_unique<test::BrightPersonModel>(
                        std::make_shared<test::BrightPersonModel::Control>());
                };
            return QLCameraEngine::createWithError(engine, error);
        };
        model_ = std::make_unique<AppModel>(std::move(options));
        model_->onAppear();
        model_->setSelectedCameraID(QStringLiteral("usb-1"));
        // Waits until frames flow, so the face source is actually called on analysed frames before
        // any figures are set.
        QTRY_VERIFY_WITH_TIMEOUT(model_->engine()->framesPerSecond() > 0, kDeadlineMs);
    }

    // Lets the face source measure `figures` on the next analysed frame and waits until the engine
    // reports them, then polls once.
    void measureAndPoll(const qlet::perception::FaceFigures& figures) {
        faces_->measureNext(figures);
        // Both the time and the found flag must match, so a new measurement is not mistaken for
        // the previous one. Each call in these tests changes at least one of them.
        QTRY_VERIFY_WITH_TIMEOUT(model_->engine()->facePointsMilliseconds() == figures.milliseconds &&
                                     model_->engine()->facePointsFound() == figures.faceFound,
                                 kDeadlineMs);
        // The status interval is an hour, so the lines change only when the test calls this poll.
        model_->refreshStatus();
    }

private slots:
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        // The source is made afresh for each test, so figures or a mesh failure set by one test
        // never reach the next.
        faces_ = std::make_shared<test::FixedFaceSource>(std::nullopt);
    }
    void cleanup() {
        // The model goes first, because its engine still uses the face source and the folder's
        // files.
        model_.reset();
        faces_.reset();
        folder_.reset();
    }

    // There is no skin segmentation model: the skin map comes from the person mask by design, which
    // the face tab says calmly; only a missing person model is reported as missing.
    void theSkinLineSaysWhereTheSkinMapComesFrom() {
        // Each pass tears down and rebuilds the fixture, so the two engines share no state. The
        // first cleanup discards the fixture the framework made.
        for (const bool personNetwork : {true, false}) {
            cleanup();
            init();
            startModel(personNetwork);
            QLCameraEngine& engine = *model_->engine();
            // The skin line is read only once the person model has either loaded or reported a
            // failure. Otherwise it could describe a load still in progress.
            QTRY_VERIFY_WITH_TIMEOUT(engine.perception()->personReady() ||
                                         engine.personSegmentationFailure().has_value(),
                                     kDeadlineMs);
            model_->refreshStatus();
            const QString line = model_->live()->skinStatus();
            QVERIFY2(!line.contains(u8("Модель сегментации не найдена")), qPrintable(line));
            if (personNetwork) {
                QVERIFY2(line.endsWith(u8(" · карта кожи — по силуэту человека")), qPrintable(line));
            } else {
                QVERIFY2(
                    line.endsWith(u8(" · сегментация: Модель сегментации человека не найдена в приложении")),
                    qPrintable(line));
            }
        }
    }

    void theLoadLineNeedsMakeupAndAMeasuredTime() {
        startModel();
        AppModel& model = *model_;
        model.setShowFacePoints(true); // keeps the tracker running while makeup is off
        measureAndPoll(kFound);
        // The tracker measures here only because points are shown; with makeup off, no load line
        // is given.
        QVERIFY(model.live()->makeupLoad().isNull());

        model.setMakeupEnabled(true);
        model.refreshStatus();
        QCOMPARE(model.live()->makeupLoad(),
                 u8("Нагрузка: точки лица 12.3 мс на кадр — процессор; кадр ждёт их не дольше 20 мс"));

        // A zero time yields no load line again, even with makeup still on.
        measureAndPoll({0.0, 28.4, false, 0, 0, 0}); // nothing analysed yet
        QVERIFY(model.live()->makeupLoad().isNull());
    }

    void theFacePointsLineSaysFailureFaceOrNoFace() {
        startModel();
        AppModel& model = *model_;
        model.setShowFacePoints(true);

        faces_->setMeshFailure(tavrilo::text::Message("facemesh.onnx: truncated"));
        measureAndPoll(kFound); // the failure outranks a found face
        QCOMPARE(model.live()->facePointsStatus(), u8("MediaPipe: facemesh.onnx: truncated"));

        faces_->setMeshFailure(std::nullopt);
        // The figures are unchanged, so a plain poll suffices; clearing the failure brings back
        // the full measured line.
        model.refreshStatus();
        QCOMPARE(model.live()->facePointsStatus(),
                 u8("MediaPipe 28 кадр/с, 12.3 мс на кадр (модель 4.3 мс) · "
                    "дрожание век и бровей 0.13 px (без сглаживания 0.50 px)"));

        measureAndPoll({9.0, 29.6, false, 4.0, 0.1, 0.2});
        // With no face, only the frame rate is kept: 29.6 rounds to 30.
        QCOMPARE(model.live()->facePointsStatus(), u8("Лицо не найдено · 30 кадр/с"));
    }

    void hiddenFacePointsKeepTheirLastLine() {
        startModel();
        AppModel& model = *model_;
        model.setShowFacePoints(true);
        measureAndPoll(kFound);
        const QString shown = model.live()->facePointsStatus();
        QVERIFY(shown.startsWith(u8("MediaPipe 28 кадр/с")));

        model.setShowFacePoints(false);
        model.setMakeupEnabled(true); // the tracker goes on measuring for makeup
        faces_->setMeshFailure(tavrilo::text::Message("facemesh.onnx: truncated"));
        measureAndPoll({9.0, 29.6, false, 4.0, 0.1, 0.2});
        // The hidden line does not change, even though this poll saw both a failure and no face.
        QCOMPARE(model.live()->facePointsStatus(), shown);
        QVERIFY(!model.live()->makeupLoad().isNull()); // the poll did reach the face lines
    }
};

// Creates the Qt application and runs every private slot, with init before and cleanup after each
// one.
QTEST_MAIN(AppModelFaceStatusTest)
#include "app_model_face_status_test.moc"
