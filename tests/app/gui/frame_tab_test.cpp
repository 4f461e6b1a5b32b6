// The frame tab's framing, before/after and snapshot controls as the user drives them: the real QML
// tab over the application model, with an engine on a streaming test camera or without one.
#include "app/model/app_model.h"
#include "platform/defaults/user_defaults.h"
#include "platform/video/capture_fake.h"
#include "tests/app/gui/view_test_support.h"
#include "tests/support/app_model_fixture.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tavrilo;
using namespace tavrilo::test;

// Drives the frame tab's QML over an AppModel, either with an engine on a FakeCaptureSystem
// listing one streaming camera, or with no engine at all. show builds the model and the tab; with
// an engine it also calls onAppear and selects a camera so frames flow. Status is never refreshed
// by its own timer. Instead, pollAfterFrames waits for the engine to finish frames and then
// refreshes the model's status, which the framing controls read. The snapshot test also redirects
// the pictures folder into the temporary folder through the environment.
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
        AppModel::Options options = modelOptions(*folder_, defaults_);
        // An hour-long interval keeps the timer from refreshing between steps, leaving every
        // refresh to pollAfterFrames.
        options.statusIntervalMilliseconds = 3600 * 1000; // the test polls by hand
        if (withEngine)
            options.makeEngine = [](AppModel::EngineDevice, QLError* error) {
                return QLCameraEngine::createWithError(
                    standInEngineOptions(std::make_shared<platform::FakeCaptureSystem>(
                                             std::vector<platform::FakeCaptureDevice>{streamingCamera()}),
                                         std::make_shared<platform::UserDefaults>()),
                    error);
            };
        model_ = std::make_unique<AppModel>(std::move(options));
        if (withEngine) {
            // The model appears and selects usb-1 before the tab is shown, so the engine is
            // streaming when controls are read.
            model_->onAppear();
            model_->setSelectedCameraID(QStringLiteral("usb-1"));
        }
        // The tab is shown in a 270×900 window; a null item makes show return false.
        tab_ = showView(engine_, window_, "qrc:/tavrilo/qml/FrameTab.qml",
                        {{"model", objectValue(model_.get())}}, QSize(270, 900));
        return tab_ != nullptr;
    }

    void click(const char* name) {
        // On a hidden control this records a failure and returns from click without clicking.
        QVERIFY(shown(name));
        clickOn(*window_, child(tab_, name));
    }

    // Polls the model once frames have moved the engine's framing on.
    void pollAfterFrames() {
        QLCameraEngine& engine = *model_->engine();
        // Waits first for any frame rate, then for the finished count to rise by at least two past
        // the value read. Only then does it refresh the model's status once.
        QTRY_VERIFY_WITH_TIMEOUT(engine.framesPerSecond() > 0, kDeadlineMs);
        const std::uint32_t finished = engine.framesFinished();
        QTRY_VERIFY_WITH_TIMEOUT(engine.framesFinished() > finished + 1, kDeadlineMs);
        model_->refreshStatus();
    }

    bool shown(const char* name) { return isShown(tab_, name); }

private slots:
    void initTestCase() { setUpViews(); }
    void init() { QVERIFY(freshStore(folder_, defaults_)); }
    // The window goes first because the QML holds the model; the folder goes last because
    // modelOptions pointed the model at it.
    void cleanup() {
        window_.reset();
        tab_ = nullptr;
        model_.reset();
        folder_.reset();
    }

    void anUntouchedPictureOffersOnlyFraming() {
        QVERIFY(show(true));
        pollAfterFrames();
        // On an untouched picture only the framing button is offered, with its label, while reset,
        // status and snapshot message stay hidden.
        QVERIFY(shown("composeOnceButton"));
        QCOMPARE(child(tab_, "composeOnceButton")->property("text").toString(),
                 u8("Выровнять и кадрировать"));
        QVERIFY(!shown("resetCompositionButton"));
        QVERIFY(!shown("compositionStatus"));
        QVERIFY(!shown("snapshotMessage"));
    }

    void framingOnceSwitchesFollowingOffFirst() {
        QVERIFY(show(true));
        // Turning following on reaches both the model and the engine.
        click("compositionAutoSwitch");
        QVERIFY(model_->compositionAuto());
        QVERIFY(model_->engine()->compositionAuto());
        // Framing once first switches following off, in the model and on the switch, and then
        // starts a single measurement in the engine.
        click("composeOnceButton");
        QVERIFY(!model_->compositionAuto());
        QVERIFY(!child(tab_, "compositionAutoSwitch")->property("checked").toBool());
        QVERIFY(model_->engine()->compositionMeasuring());
        pollAfterFrames();
        // After frames, the status line shows the measuring message.
        QVERIFY(shown("compositionStatus"));
        QCOMPARE(child(tab_, "compositionStatus")->property("text").toString(), u8("Смотрю на лицо…"));
    }

    void resetIsOfferedWhileThePictureIsFramed() {
        QVERIFY(show(true));
        // Sets an angle of 0.0349 rad, zoom 1.1 and centre 0.5, 0.5. The status rounds these to
        // 2.0° (0.0349 × 180/π ≈ 1.9996) and 1.10×.
        model_->engine()->setCompositionAngle(0.0349, 1.1, 0.5, 0.5);
        pollAfterFrames();
        QVERIFY(shown("resetCompositionButton"));
        QCOMPARE(child(tab_, "compositionStatus")->property("text").toString(),
                 u8("Поворот 2.0°, приближение 1.10×"));
        // Following is switched on first to show that reset turns it off as well.
        model_->setCompositionAuto(true);
        click("resetCompositionButton");
        QVERIFY(!model_->compositionAuto());
        // Reset puts angle 0, zoom 1 and centre 0.5, 0.5 into the engine at once; the button and
        // status hide only after the next poll.
        QCOMPARE(model_->engine()->compositionValues(), (std::array<double, 4>{0, 1, 0.5, 0.5}));
        pollAfterFrames();
        QVERIFY(!shown("resetCompositionButton"));
        QVERIFY(!shown("compositionStatus"));
    }

    void withoutAnEngineTheButtonsOnlySwitchFollowingOff() {
        // With no engine, the framing button only switches following off; nothing is offered for
        // reset and no error is raised.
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
        // The switch mirrors the model's compare both ways: a click sets it, and setting it off in
        // the model unchecks the switch.
        QCOMPARE(child(tab_, "compareSwitch")->property("text").toString(), u8("До / после"));
        click("compareSwitch");
        QVERIFY(model_->compare());
        model_->setCompare(false);
        QVERIFY(!child(tab_, "compareSwitch")->property("checked").toBool());
    }

    void aSnapshotShowsWhereItWent() {
        // A user-dirs.dirs file in a private config folder sets XDG_PICTURES_DIR to a folder
        // inside the temporary folder. XDG_CONFIG_HOME then points at that config folder, so the
        // snapshot lands there. The old value is kept for restoring at the end.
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
        QVERIFY(!shown("snapshotBusy"));
        // Pressed with Space, delivered at once: the files cannot be written before the next turn of
        // the event loop, so the button shows it works from the press until they are.
        QQuickItem* button = child(tab_, "snapshotButton");
        button->forceActiveFocus(Qt::TabFocusReason);
        // Press and release go straight to the window through sendEvent, so both are handled
        // before the loop ends.
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent space(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QCoreApplication::sendEvent(window_.get(), &space);
        }
        QVERIFY(shown("snapshotBusy"));
        QVERIFY(child(tab_, "snapshotBusy")->property("running").toBool());
        // Saves a picture of the window while it shows the busy state.
        saveViewPicture(*window_, QStringLiteral("frame-tab-snapshot-busy"));
        // Once the files are written, the message takes the indicator's place.
        QTRY_VERIFY_WITH_TIMEOUT(shown("snapshotMessage"), kDeadlineMs);
        QVERIFY(!shown("snapshotBusy"));
        const QString text = child(tab_, "snapshotMessage")->property("text").toString();
        // The message names a path in a snapshots folder under the pictures folder set above, and
        // its text can be selected with the mouse.
        QVERIFY2(text.startsWith(u8("Кадр сохранён: ") + pictures + u8("/Tavrilo Snapshots/")),
                 qPrintable(text));
        QVERIFY(child(tab_, "snapshotMessage")->property("selectByMouse").toBool());

        // Restores XDG_CONFIG_HOME, unsetting it if it was not set before.
        if (oldConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);
    }
};

// Creates the application object the QML views need and runs each private slot as a test.
QTEST_MAIN(FrameTabTest)
#include "frame_tab_test.moc"
