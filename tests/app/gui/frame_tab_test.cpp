// The frame tab's framing, before/after and snapshot controls as the user drives them: the real QML
// tab over the application model, with an engine on a streaming test camera or without one.
#include "app/gui/qml_types.h"
#include "app/model/app_model.h"
#include "platform/defaults/user_defaults.h"
#include "platform/video/capture_fake.h"
#include "tests/app/gui/view_test_support.h"
#include "tests/backends/gpu/engine_test_support.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tavrilo;
using namespace tavrilo::test;

namespace {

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

QString u8(const char* text) { return QString::fromUtf8(text); }

} // namespace

class FrameTabTest : public QObject {
    Q_OBJECT

    QQmlEngine engine_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<QQuickWindow> window_;
    QQuickItem* tab_ = nullptr;

    // The model, with an engine whose camera streams once selected, and the tab over it.
    bool show(bool withEngine) {
        AppModel::Options options;
        options.defaults = defaults_;
        options.stylesDirectory = folder_->filePath("styles").toStdString();
        options.resourcesDirectory = folder_->filePath("resources").toStdString();
        options.makeupLooksFile = folder_->filePath("looks.json").toStdString();
        options.cameraAccess = [] { return AppModel::CameraAccess::authorized; };
        options.deviceFolder.clear();
        options.statusIntervalMilliseconds = 3600 * 1000; // the test polls by hand
        if (withEngine)
            options.makeEngine = [](QLError* error) {
                QLCameraEngine::Options engine;
                engine.kernels = kStandInKernels;
                engine.captureSystem = std::make_shared<platform::FakeCaptureSystem>(
                    std::vector<platform::FakeCaptureDevice>{streamingCamera()});
                engine.defaults = std::make_shared<platform::UserDefaults>();
                engine.frameServers = std::make_shared<platform::InProcessFrameServers>();
                engine.thermalState = [] { return 0; };
                engine.lowPowerMode = [] { return false; };
                withoutModels(engine);
                return QLCameraEngine::createWithError(engine, error);
            };
        model_ = std::make_unique<AppModel>(std::move(options));
        if (withEngine) {
            model_->onAppear();
            model_->setSelectedCameraID(QStringLiteral("usb-1"));
        }
        QQmlComponent component(&engine_, QUrl(QStringLiteral("qrc:/tavrilo/qml/FrameTab.qml")));
        QObject* object = component.createWithInitialProperties(
            {{"model", QVariant::fromValue(static_cast<QObject*>(model_.get()))}});
        if (!object) {
            qWarning() << component.errors();
            return false;
        }
        window_ = std::make_unique<QQuickWindow>();
        tab_ = qobject_cast<QQuickItem*>(object);
        tab_->setParent(window_.get());
        tab_->setParentItem(window_->contentItem());
        tab_->setWidth(270);
        window_->resize(270, 900);
        window_->show();
        return QTest::qWaitForWindowExposed(window_.get(), kDeadlineMs);
    }

    void click(const char* name) {
        QQuickItem* item = child(tab_, name);
        QVERIFY(item && item->isVisible());
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, centreOf(item));
    }

    // Polls the model once frames have moved the engine's framing on.
    void pollAfterFrames() {
        QLCameraEngine& engine = *model_->engine();
        QTRY_VERIFY_WITH_TIMEOUT(engine.framesPerSecond() > 0, kDeadlineMs);
        const std::uint32_t finished = engine.framesFinished();
        QTRY_VERIFY_WITH_TIMEOUT(engine.framesFinished() > finished + 1, kDeadlineMs);
        model_->refreshStatus();
    }

    bool shown(const char* name) {
        QQuickItem* item = child(tab_, name);
        return item && item->isVisible();
    }

private slots:
    void initTestCase() {
        QQuickStyle::setStyle(QStringLiteral("Fusion"));
        registerQmlTypes();
    }
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        defaults_ = std::make_shared<platform::UserDefaults>();
    }
    void cleanup() {
        window_.reset();
        tab_ = nullptr;
        model_.reset();
        folder_.reset();
    }

    void anUntouchedPictureOffersOnlyFraming() {
        QVERIFY(show(true));
        pollAfterFrames();
        QVERIFY(shown("composeOnceButton"));
        QCOMPARE(child(tab_, "composeOnceButton")->property("text").toString(),
                 u8("Выровнять и кадрировать"));
        QVERIFY(!shown("resetCompositionButton"));
        QVERIFY(!shown("compositionStatus"));
        QVERIFY(!shown("snapshotMessage"));
    }

    void framingOnceSwitchesFollowingOffFirst() {
        QVERIFY(show(true));
        click("compositionAutoSwitch");
        QVERIFY(model_->compositionAuto());
        QVERIFY(model_->engine()->compositionAuto());
        click("composeOnceButton");
        QVERIFY(!model_->compositionAuto());
        QVERIFY(!child(tab_, "compositionAutoSwitch")->property("checked").toBool());
        QVERIFY(model_->engine()->compositionMeasuring());
        pollAfterFrames();
        QVERIFY(shown("compositionStatus"));
        QCOMPARE(child(tab_, "compositionStatus")->property("text").toString(), u8("Смотрю на лицо…"));
    }

    void resetIsOfferedWhileThePictureIsFramed() {
        QVERIFY(show(true));
        model_->engine()->setCompositionAngle(0.0349, 1.1, 0.5, 0.5);
        pollAfterFrames();
        QVERIFY(shown("resetCompositionButton"));
        QCOMPARE(child(tab_, "compositionStatus")->property("text").toString(),
                 u8("Поворот 2.0°, приближение 1.10×"));
        model_->setCompositionAuto(true);
        click("resetCompositionButton");
        QVERIFY(!model_->compositionAuto());
        QCOMPARE(model_->engine()->compositionValues(), (std::array<double, 4>{0, 1, 0.5, 0.5}));
        pollAfterFrames();
        QVERIFY(!shown("resetCompositionButton"));
        QVERIFY(!shown("compositionStatus"));
    }

    void withoutAnEngineTheButtonsOnlySwitchFollowingOff() {
        QVERIFY(show(false));
        click("compositionAutoSwitch");
        QVERIFY(model_->compositionAuto());
        click("composeOnceButton");
        QVERIFY(!model_->compositionAuto());
        QVERIFY(!child(tab_, "compositionAutoSwitch")->property("checked").toBool());
        QVERIFY(!shown("resetCompositionButton"));
        QCOMPARE(model_->errorMessage(), QString());
    }

    void theBeforeAfterSwitchIsTheModelsCompare() {
        QVERIFY(show(false));
        QCOMPARE(child(tab_, "compareSwitch")->property("text").toString(), u8("До / после"));
        click("compareSwitch");
        QVERIFY(model_->compare());
        model_->setCompare(false);
        QVERIFY(!child(tab_, "compareSwitch")->property("checked").toBool());
    }

    void aSnapshotShowsWhereItWent() {
        const QString pictures = folder_->filePath("Pictures");
        QVERIFY(QDir().mkpath(folder_->filePath("config")));
        QFile dirs(folder_->filePath("config/user-dirs.dirs"));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write(QStringLiteral("XDG_PICTURES_DIR=\"%1\"\n").arg(pictures).toUtf8());
        dirs.close();
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", folder_->filePath("config").toUtf8());

        QVERIFY(show(true));
        QVERIFY(!shown("snapshotMessage"));
        QCOMPARE(child(tab_, "snapshotButton")->property("text").toString(), u8("Сохранить кадр"));
        click("snapshotButton");
        QTRY_VERIFY_WITH_TIMEOUT(shown("snapshotMessage"), kDeadlineMs);
        const QString text = child(tab_, "snapshotMessage")->property("text").toString();
        QVERIFY2(text.startsWith(u8("Кадр сохранён: ") + pictures + u8("/Tavrilo Snapshots/")),
                 qPrintable(text));
        QVERIFY(child(tab_, "snapshotMessage")->property("selectByMouse").toBool());

        if (oldConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);
    }
};

QTEST_MAIN(FrameTabTest)
#include "frame_tab_test.moc"
