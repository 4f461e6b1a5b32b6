// The cinema tab and the main window's confirmation as the user drives them: the real QML views over
// the application model on one in-memory store, with an engine over a fake streaming camera where the
// live read-outs are checked.
#include "app/gui/view_preferences.h"
#include "app/model/app_model.h"
#include "platform/defaults/user_defaults.h"
#include "platform/publish/frame_server.h"
#include "platform/video/capture_fake.h"
#include "tests/app/gui/view_test_support.h"
#include "tests/support/app_model_fixture.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>

using namespace tavrilo;
using namespace tavrilo::test;

// A Qt Test fixture. `init` gives each test a fresh store and a zero thermal state. A test then
// builds the model, either through `show` or first through `makeModel`, and `cleanup` drops
// everything in an order where the window, and the views it owns, go before the model and
// preferences they are bound to.
class CinemaSectionTest : public QObject {
    Q_OBJECT

    QQmlEngine engine_;
    // Filled by `freshStore` in `init` before every test, so values stored by one test never reach
    // the next.
    std::unique_ptr<QTemporaryDir> folder_;
    std::shared_ptr<platform::UserDefaults> defaults_;
    // Null unless a test assigns it before `makeModel`; only `liveLinesFollowTheEngine` does, so
    // the other tests run the views over a model without an engine.
    std::shared_ptr<platform::FakeCaptureSystem> captures_; // set: the model has an engine
    // Read through the engine's `thermalState` callback on each query, so a test changes the
    // machine's heat by storing a new value here (3 suspends the cinema features, 0 lets them
    // resume). It is atomic because the engine may read it from its own thread.
    std::atomic<int> thermal_{0};
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<ViewPreferences> preferences_;
    std::unique_ptr<QQuickWindow> window_;
    // Both point into QML objects owned elsewhere; `cleanup` nulls them once the window that holds
    // them is gone.
    QQuickItem* root_ = nullptr;
    QObject* confirmation_ = nullptr;

    // Builds the model over this test's folder and defaults. When `captures_` is set, the engine
    // factory captures `this`, so the engine reads `captures_` and `thermal_` as they are when it
    // is created and later. `refreshCameras` runs at once so that a camera can be selected right
    // after.
    AppModel& makeModel() {
        AppModel::Options options = modelOptions(*folder_, defaults_);
        if (captures_)
            options.makeEngine = [this](AppModel::EngineDevice, QLError* error) {
                QLCameraEngine::Options engine = standInEngineOptions(captures_, defaults_);
                engine.thermalState = [this] { return thermal_.load(); };
                return QLCameraEngine::createWithError(engine, error);
            };
        model_ = std::make_unique<AppModel>(std::move(options));
        model_->refreshCameras();
        return *model_;
    }

    // The sidebar on its cinema tab and, beside it, the main window's confirmation.
    bool show() {
        // A test that already called `makeModel` (to start the engine before the views exist)
        // keeps its model here.
        if (!model_) makeModel();
        preferences_ = std::make_unique<ViewPreferences>(defaults_);
        // Set before the sidebar is created, so it opens on the cinema tab rather than switching
        // to it.
        preferences_->setSidebarTab(QStringLiteral("cinema"));
        window_ = std::make_unique<QQuickWindow>();
        root_ = qobject_cast<QQuickItem*>(createView(
            engine_, "qrc:/tavrilo/qml/Sidebar.qml",
            {{"model", objectValue(model_.get())}, {"preferences", objectValue(preferences_.get())}}));
        if (!root_) return false;
        root_->setSize(QSize(270, 900));
        confirmation_ = createView(engine_, "qrc:/tavrilo/qml/CinemaConfirmation.qml",
                                   {{"model", objectValue(model_.get())}});
        if (!confirmation_) return false;
        // `setParent` hands the confirmation to the window for deletion, and the QML `parent`
        // property attaches the popup to the window's scene so it can open there.
        confirmation_->setParent(window_.get());
        confirmation_->setProperty("parent", QVariant::fromValue(window_->contentItem()));
        return showInWindow(root_, *window_, QSize(600, 900)); // the confirmation is wider than the sidebar
    }

    // These look only under the sidebar, not under the confirmation.
    QQuickItem* item(const char* name) { return child(root_, name); }
    QString text(const char* name) { return item(name)->property("text").toString(); }
    bool shown(const char* name) { return isShown(root_, name); }

    void click(const char* name) { clickOn(*window_, item(name)); }

    // A button of the confirmation, which lives in the window's overlay.
    void answer(const char* button) {
        // Climbs from the content item to the scene's topmost item, because the confirmation's
        // buttons sit in the overlay, outside the content item.
        QQuickItem* top = window_->contentItem();
        while (top->parentItem())
            top = top->parentItem();
        QQuickItem* target = child(top, button);
        QVERIFY(target);
        clickOn(*window_, target);
        // Waits for the popup to close, so the caller's checks see the model after the answer has
        // been handled.
        QTRY_VERIFY_WITH_TIMEOUT(!confirmation_->property("visible").toBool(), test::kDeadlineMs);
    }

    // Moves a slider with the keyboard, as the user does.
    void press(const char* slider, Qt::Key key, int times = 1) {
        // Focus goes to the slider first so the key clicks move it. Each press moves one step: one
        // unit for noise and aperture, and 10° for the shutter, by the traces below.
        item(slider)->forceActiveFocus();
        for (int i = 0; i < times; ++i)
            QTest::keyClick(window_.get(), key);
    }

private slots:
    void initTestCase() { setUpViews(); }

    void init() {
        // New folder and defaults for each test; `thermal_` returns to 0 in case the last test
        // left it raised.
        QVERIFY(freshStore(folder_, defaults_));
        thermal_.store(0);
    }

    // The window goes first so its views die before the model they are bound to; `captures_` is
    // reset so the next test has no engine unless it makes one.
    void cleanup() {
        window_.reset();
        root_ = nullptr;
        confirmation_ = nullptr;
        preferences_.reset();
        model_.reset();
        captures_.reset();
        folder_.reset();
    }

    // Worked path: the slider starts at 0 and reads "выкл.". Three presses give 3, and the limit
    // note appears. Seventy more would reach 73, but the slider stops at its `to` of 60, which is
    // also stored. Seventy presses left clamp at 0, and the note hides again.
    void noiseReductionShowsOffThenItsValueAndTheLimit() {
        QVERIFY(show());
        QCOMPARE(text("denoiseValue"), u8("выкл."));
        QVERIFY(!shown("denoiseLimit"));
        QCOMPARE(item("denoiseSlider")->property("to").toDouble(), 60.0);
        press("denoiseSlider", Qt::Key_Right, 3);
        QCOMPARE(model_->denoiseStrength(), 3.0);
        QCOMPARE(text("denoiseValue"), u8("3"));
        QVERIFY(shown("denoiseLimit"));
        QCOMPARE(text("denoiseLimit"),
                 u8("Пока ограничено значением 60: при большей силе кожа на движении может смазываться."));
        press("denoiseSlider", Qt::Key_Right, 70);
        QCOMPARE(model_->denoiseStrength(), 60.0); // the slider stops at the engine's limit
        QCOMPARE(defaults_->doubleValue("denoiseStrength").value_or(-1), 60.0);
        press("denoiseSlider", Qt::Key_Left, 70);
        QCOMPARE(text("denoiseValue"), u8("выкл."));
        QVERIFY(!shown("denoiseLimit"));
    }

    // Switching on asks until the user chooses not to be asked; switching off never asks; the
    // switch shows the model's state throughout.
    void theSwitchesAskBeforeTurningOn() {
        QVERIFY(show());
        QVERIFY(!shown("apertureItems"));
        QVERIFY(!shown("shutterItems"));

        // The first click only raises the warning: the model stays off, and the switch, bound to
        // the model, stays unchecked.
        click("depthSwitch");
        QVERIFY(model_->showsDepthWarning());
        QTRY_VERIFY_WITH_TIMEOUT(confirmation_->property("opened").toBool(), test::kDeadlineMs);
        QVERIFY(!model_->depthOfFieldEnabled());
        QVERIFY(!item("depthSwitch")->property("checked").toBool());
        answer("cancelButton");
        QVERIFY(!model_->showsDepthWarning());
        QVERIFY(!model_->depthOfFieldEnabled());
        QVERIFY(!item("depthSwitch")->property("checked").toBool());

        click("depthSwitch");
        QTRY_VERIFY_WITH_TIMEOUT(confirmation_->property("opened").toBool(), test::kDeadlineMs);
        answer("confirmButton");
        QVERIFY(model_->depthOfFieldEnabled());
        QVERIFY(item("depthSwitch")->property("checked").toBool());
        QVERIFY(shown("apertureItems"));
        QCOMPARE(text("apertureValue"), u8("60"));
        // A plain confirm does not store the acceptance.
        QVERIFY(!defaults_->boolValue("depthWarningAccepted").value_or(false));

        click("depthSwitch"); // off: at once
        QVERIFY(!model_->showsDepthWarning());
        QVERIFY(!model_->depthOfFieldEnabled());
        QVERIFY(!shown("apertureItems"));

        // The 24-frame switch is guarded by the same stored acceptance as depth of field.
        click("frames24Switch"); // asks again: the acceptance was not remembered
        QTRY_VERIFY_WITH_TIMEOUT(confirmation_->property("opened").toBool(), test::kDeadlineMs);
        QVERIFY(!model_->cinema24Enabled());
        answer("confirmRememberButton");
        QVERIFY(model_->cinema24Enabled());
        // Confirming turns on only the switch that raised the warning.
        QVERIFY(!model_->depthOfFieldEnabled()); // the waiting feature only
        QVERIFY(defaults_->boolValue("depthWarningAccepted").value_or(false));
        QVERIFY(shown("shutterItems"));
        QCOMPARE(text("shutterValue"), u8("180°"));

        click("depthSwitch"); // remembered: no more asking
        QVERIFY(!model_->showsDepthWarning());
        QVERIFY(model_->depthOfFieldEnabled());
        QCOMPARE(defaults_->boolValue("depthOfFieldEnabled"), std::optional<bool>(true));
    }

    void slidersMoveInTheirStepsWithinTheirRanges() {
        // Pre-accepted, so both switches turn on at the click without a confirmation.
        defaults_->set("depthWarningAccepted", true);
        QVERIFY(show());
        click("depthSwitch");
        click("frames24Switch");
        QVERIFY(shown("apertureItems") && shown("shutterItems"));
        // Shutter trace: 180 + 2×10 = 200. Twenty steps left clamp at 90. From 90, twenty steps
        // right would reach 290, but it clamps at 270.
        press("shutterSlider", Qt::Key_Right, 2);
        QCOMPARE(model_->shutterAngle(), 200.0);
        QCOMPARE(text("shutterValue"), u8("200°"));
        press("shutterSlider", Qt::Key_Left, 20);
        QCOMPARE(model_->shutterAngle(), 90.0);
        press("shutterSlider", Qt::Key_Right, 20);
        QCOMPARE(text("shutterValue"), u8("270°"));
        // Aperture trace: 60 − 3 = 57. Fifty steps right would reach 107, but it clamps at 100.
        press("apertureSlider", Qt::Key_Left, 3);
        QCOMPARE(model_->aperture(), 57.0);
        QCOMPARE(text("apertureValue"), u8("57"));
        press("apertureSlider", Qt::Key_Right, 50);
        QCOMPARE(model_->aperture(), 100.0);
        // A stored half value reads to the nearest whole number, halves away from zero.
        model_->setAperture(59.5);
        QCOMPARE(text("apertureValue"), u8("60"));
        QCOMPARE(defaults_->doubleValue("aperture").value_or(0), 59.5);
    }

    void theBarsPickerListsThreeRowsAndStoresTheChoice() {
        QVERIFY(show());
        QQuickItem* picker = item("barsPicker");
        QStringList rows;
        for (int i = 0; i < picker->property("count").toInt(); ++i) {
            QString title;
            // Each row's title is read through the picker's `textAt`, as shown to the user.
            QMetaObject::invokeMethod(picker, "textAt", Q_RETURN_ARG(QString, title), Q_ARG(int, i));
            rows << title;
        }
        QCOMPARE(rows, (QStringList{u8("Без рамок"), u8("1.85:1"), u8("2.39:1")}));
        QCOMPARE(picker->property("currentText").toString(), u8("Без рамок"));
        // Invoking `activated` stands for the user choosing row 2. The reverse direction is
        // checked after: setting the model changes the picker's `currentText`.
        QMetaObject::invokeMethod(picker, "activated", Q_ARG(int, 2));
        QCOMPARE(model_->cinemaBars(), 2);
        QCOMPARE(defaults_->integerValue("cinemaBars").value_or(-1), 2);
        model_->setCinemaBars(1);
        QCOMPARE(picker->property("currentText").toString(), u8("1.85:1"));
    }

    // Over a real engine and a streaming camera that cannot film at 24: the status poll writes the
    // engine's lines; a thermal suspension brings the notice and the button, which clears both at once.
    void liveLinesFollowTheEngine() {
        // One fake camera that streams only at 30 frames per second, so asking for 24 must fail.
        captures_ = std::make_shared<platform::FakeCaptureSystem>(
            std::vector<platform::FakeCaptureDevice>{streamingCamera({30})});
        defaults_->set("depthWarningAccepted", true);
        // The model is made here rather than in `show`, so that `onAppear` and the camera
        // selection happen on a model with an engine before the views bind to it.
        makeModel().onAppear();
        model_->setSelectedCameraID(QStringLiteral("usb-1"));
        QVERIFY(show());
        click("frames24Switch");
        QTRY_COMPARE_WITH_TIMEOUT(text("motionStatus"), u8("Эта камера не снимает 24 кадра в секунду"),
                                  test::kDeadlineMs);
        QVERIFY(shown("motionStatus"));
        QTRY_VERIFY_WITH_TIMEOUT(text("cinemaLoad").startsWith(u8("Нагрузка: процессор ")),
                                 test::kDeadlineMs);
        // Depth of field without person segmentation: the depth line says why.
        click("depthSwitch");
        QTRY_VERIFY_WITH_TIMEOUT(text("depthStatus").startsWith(u8("Глубина недоступна: ")),
                                 test::kDeadlineMs);
        QVERIFY(!shown("resumeButton"));

        // The engine sees this on its next thermal query; the status poll then brings the
        // suspension to the view.
        thermal_.store(3);
        QTRY_VERIFY_WITH_TIMEOUT(shown("resumeButton"), test::kDeadlineMs);
        QCOMPARE(text("cinemaNotice"),
                 u8("Кинорежим выключен: компьютер сильно перегрет. Включите снова, когда он остынет."));
        QVERIFY(!shown("depthStatus"));          // no depth line while suspended
        QCOMPARE(text("cinemaLoad"), QString()); // its room stays, empty
        // Cooled before resuming, so the next poll does not suspend again.
        thermal_.store(0);
        // Resuming clears the notice and the button at once; both are checked without waiting for
        // a poll.
        click("resumeButton");
        QVERIFY(!shown("resumeButton"));
        QVERIFY(!shown("cinemaNotice"));
        QVERIFY(!model_->live()->cinemaSuspended());
        QTRY_VERIFY_WITH_TIMEOUT(text("depthStatus").startsWith(u8("Глубина недоступна: ")),
                                 test::kDeadlineMs);
    }
};

// `QTEST_MAIN` supplies `main`. The moc include is needed because the `Q_OBJECT` class is declared
// in this .cpp file.
QTEST_MAIN(CinemaSectionTest)
#include "cinema_section_test.moc"
