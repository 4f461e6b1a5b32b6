// The network camera's section of the frame tab over the real application model and network source,
// with the fake camera on 127.0.0.1 streaming over SRT. Set TAVRILO_VIEW_SCREENSHOTS to a folder to keep
// pictures of the section as the test sees it.
#include "app/model/app_model.h"
#include "app/model/network_controls.h"
#include "app/model/network_monitor.h"
#include "tests/app/gui/view_test_support.h"
#include "tests/app/network/fake_camera.h"
#include "tests/support/free_udp_port.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tavrilo;
using namespace tavrilo::test;
using namespace tavrilo::network;
using tavrilo::network::fixtures::loopbackAddress;

namespace {

// Builds a discovery entry whose display name and service instance name are the same string, on
// the given interface number, with the last endpoint field left at zero. Two entries that share a
// name can still differ by interface, which is how the picker test keeps two cameras apart.
BlackmagicCamera cameraNamed(const char* name, int interface) {
    return {name, {name, "_http._tcp", "local", interface, 0}};
}

} // namespace

class NetworkControlsTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    // Fake camera on loopback. Its port becomes the monitor's control port, and the tests change
    // its status, started flag and video format to steer or check the connection.
    std::unique_ptr<fixtures::FakeCamera> camera_;
    std::shared_ptr<SRTMonitor> monitor_;
    // Callback handed over by the replaced browse option. Calling it pushes a camera list into the
    // monitor as if discovery had found those cameras. It is only set once init calls
    // monitor_->browse().
    BlackmagicDiscovery::Cameras listCameras_;
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QQuickWindow> window_;
    // Raw pointer to the QML-created tab. cleanup deletes it by hand before the window goes.
    QQuickItem* tab_ = nullptr;

    QQuickItem* item(const char* name) { return child(tab_, name); }
    // Searches every top-level window because the QML view creates the video monitor window and
    // the test does not hold it. Only a visible one counts, so a hidden window with the same name
    // is skipped.
    QQuickWindow* findMonitorWindow() {
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->objectName() == QLatin1String("videoMonitorWindow") && w->isVisible())
                return qobject_cast<QQuickWindow*>(w);
        return nullptr;
    }
    QString text(const char* name) { return item(name)->property("text").toString(); }
    // Checks that the item exists first, so a name the view lacks reads as hidden instead of
    // dereferencing null.
    bool shown(const char* name) { return item(name) && item(name)->isVisible(); }
    // Hands the whole window, not just the tab, to saveViewPicture under the given name.
    void keepShot(const char* name) { saveViewPicture(*window_, QString::fromUtf8(name)); }

private slots:
    void initTestCase() { setUpViews(); }

    // Runs before each test function and builds a fresh fake camera, monitor, model and view, so
    // no connection state carries over between tests.
    void init() {
        camera_ = std::make_unique<fixtures::FakeCamera>();
        camera_->streams = true;
        camera_->videoFormat = "320x240p25";
        // The current format 320x240p25 is one of three supported ones. Its resolution has two
        // rates and the other resolution has one, which the streaming test depends on.
        camera_->supportedFormats = R"({"videoFormats":["480x272p30","320x240p25","320x240p30"]})";
        SRTMonitor::Options options;
        // folder_ lives as long as the test object, so this restore file and the styles and looks
        // paths are shared by every test function.
        options.restoreFile = folder_.filePath("camera-restore.json").toStdString();
        options.listenPort = freeUdpPort();
        options.controlPort = camera_->port();
        // Replaces real discovery. It stores the callback and reports the browsing state at once,
        // so each test decides when cameras appear and which ones.
        options.browse = [this](BlackmagicDiscovery::Cameras cameras,
                                BlackmagicDiscovery::StateChanged state) {
            listCameras_ = std::move(cameras);
            state(BlackmagicDiscovery::State::browsing);
        };
        options.resolve = [](const BlackmagicEndpoint&, BlackmagicDiscovery::Resolved done) {
            done(std::vector<std::string>{loopbackAddress()});
        };
        monitor_ = std::make_shared<SRTMonitor>(std::move(options));
        AppModel::Options modelOptions;
        modelOptions.network = monitor_;
        modelOptions.stylesDirectory = folder_.filePath("styles").toStdString();
        modelOptions.makeupLooksFile = folder_.filePath("looks.json").toStdString();
        model_ = std::make_unique<AppModel>(std::move(modelOptions));
        // Selects the Log network source. The first test expects the Log controls to be shown from
        // the start.
        model_->setSelectedCameraID(QString::fromLatin1(AppModel::kNetworkLogID));

        engine_ = std::make_unique<QQmlEngine>();
        window_ = std::make_unique<QQuickWindow>();
        window_->resize(300, 640);
        QQmlComponent component(engine_.get(), QUrl(QStringLiteral("qrc:/tavrilo/qml/FrameTab.qml")));
        // Passes the model as the tab's initial property. If creation fails, QVERIFY2 reports the
        // component's error text and init returns early.
        QObject* made = component.createWithInitialProperties({{"model", QVariant::fromValue(model_.get())}});
        QVERIFY2(made, qPrintable(component.errorString()));
        tab_ = qobject_cast<QQuickItem*>(made);
        // The tab is 280 wide at x=10 inside a 300-wide window, leaving a 10 px margin on each
        // side.
        tab_->setParentItem(window_->contentItem());
        tab_->setWidth(280);
        tab_->setX(10);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // A frame handler that does nothing, so the monitor has somewhere to deliver frames.
        // theMonitorWindowShowsTheStreamAsSent replaces it with an empty one.
        monitor_->setFrameHandler([](const auto&) {});
        // Browsing starts last, after the window is exposed. This is what assigns listCameras_, so
        // the tests call it only after init.
        monitor_->browse();
    }

    void cleanup() {
        // Closes the source and waits up to 30 s before anything is destroyed. Teardown then runs
        // in reverse order: the tab that holds the model pointer goes before the model, and the
        // monitor goes before the fake camera it controls.
        if (monitor_) monitor_->closeAndWait(std::chrono::seconds(30));
        delete tab_;
        tab_ = nullptr;
        window_.reset();
        engine_.reset();
        model_.reset();
        monitor_.reset();
        camera_.reset();
    }

    void beforeAConnectionItSaysWhatToDo() {
        QVERIFY(shown("networkInstructions"));
        QCOMPARE(text("networkStatusLine"),
                 QString::fromUtf8("Ищу Blackmagic Camera в локальной сети. Откройте приложение на iPhone и "
                                   "включите HTTP Server."));
        QVERIFY(!shown("networkConnectionButton"));
        QVERIFY(!shown("networkCameraPicker"));
        QVERIFY(shown("networkModesPlaceholder"));
        // The Log source develops its picture; the Rec.709 one needs nothing.
        QVERIFY(shown("inputLogControls"));
        QCOMPARE(item("inputLogProfilePicker")->property("currentText").toString(),
                 QString::fromUtf8("Свой LUT"));
        QCOMPARE(item("inputLUTPicker")->property("currentText").toString(),
                 QString::fromUtf8("Без входного LUT"));
        QVERIFY(!shown("inputLUTGammaPicker"));
        QVERIFY(!shown("inputLogOfficialLink"));
        keepShot("network_controls_log");
        model_->setSelectedCameraID(QString::fromLatin1(AppModel::kNetworkRec709ID));
        QVERIFY(!shown("inputLogControls"));
        QVERIFY(shown("networkStatusLine"));
        model_->setSelectedCameraID(QString::fromLatin1(AppModel::kNetworkLogID));
        QVERIFY(shown("inputLogControls"));

        // Two phones and none preferred: the user picks one.
        listCameras_({cameraNamed("iPhone 2", 1), cameraNamed("iPhone 10", 1)});
        // Polled, because a new camera list reaches the view some time after the callback runs.
        QTRY_VERIFY_WITH_TIMEOUT(shown("networkCameraPicker"), kDeadlineMs);
        // The first row is a prompt, and the cameras follow in the order they were listed, so
        // "iPhone 2" comes before "iPhone 10".
        QCOMPARE(rowTitles(item("networkCameraPicker")),
                 (QStringList{QString::fromUtf8("Выберите камеру"), "iPhone 2", "iPhone 10"}));
        keepShot("network_controls_choose");
    }

    void aStreamingCameraShowsItsFormatAndModes() {
        listCameras_({cameraNamed("iPhone Studio", 1)});
        // With exactly one camera listed and none chosen, the monitor connects on its own.
        QTRY_VERIFY_WITH_TIMEOUT(monitor_->isShowing() && shown("networkVideoModes"), kDeadlineMs);
        QTRY_COMPARE_WITH_TIMEOUT(text("networkStatusLine"), QString::fromUtf8("H.264 · 8 бит"), kDeadlineMs);
        QCOMPARE(text("networkConnectionButton"), QString::fromUtf8("Отключить камеру"));
        QVERIFY(!shown("networkModesPlaceholder"));
        // Each resolution is listed once with a multiplication sign. The order differs from the
        // camera's own list, which starts with 480x272.
        QCOMPARE(rowTitles(item("networkResolutionPicker")),
                 (QStringList{QString::fromUtf8("320×240"), QString::fromUtf8("480×272")}));
        QCOMPARE(item("networkResolutionPicker")->property("currentText").toString(),
                 QString::fromUtf8("320×240"));
        // Only the current resolution's rates are shown: 320x240 has p25 and p30.
        QCOMPARE(rowTitles(item("networkFrameRatePicker")), (QStringList{"25 fps", "30 fps"}));
        QCOMPARE(item("networkFrameRatePicker")->property("currentText").toString(),
                 QStringLiteral("25 fps"));
        keepShot("network_controls_streaming");

        // A resolution without the current rate takes its first mode.
        model_->networkControls()->chooseResolution(QString::fromUtf8("480×272"));
        QTRY_COMPARE_WITH_TIMEOUT(item("networkResolutionPicker")->property("currentText").toString(),
                                  QString::fromUtf8("480×272"), kDeadlineMs);
        QCOMPARE(camera_->videoFormat, QStringLiteral("480x272p30"));
        QCOMPARE(rowTitles(item("networkFrameRatePicker")), QStringList{"30 fps"});

        // The user's own disconnection puts the camera back and leaves the source ready.
        QMetaObject::invokeMethod(item("networkConnectionButton"), "clicked");
        QTRY_COMPARE_WITH_TIMEOUT(monitor_->status(), SRTMonitor::Status::ready, kDeadlineMs);
        QCOMPARE(text("networkStatusLine"), QString::fromUtf8("Выберите Blackmagic Camera."));
        QVERIFY(!shown("networkConnectionButton"));
        QVERIFY(shown("networkModesPlaceholder"));
        QVERIFY(!camera_->started);
    }

    void theMonitorWindowShowsTheStreamAsSent() {
        // The engine does not take the pictures: the window shows them.
        monitor_->setFrameHandler({});
        // Closing the source first means any new connection has to come from opening the window.
        monitor_->close();
        QMetaObject::invokeMethod(item("videoMonitorButton"), "clicked");
        QQuickWindow* monitorWindow = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((monitorWindow = qobject_cast<QQuickWindow*>(
                                      engine_->rootContext() ? findMonitorWindow() : nullptr)) != nullptr,
                                 kDeadlineMs);
        QVERIFY(QTest::qWaitForWindowExposed(monitorWindow));
        QCOMPARE(monitorWindow->title(), QString::fromUtf8("Видеомонитор"));
        // Opening it started discovery: the one camera listed is connected on its own.
        listCameras_({cameraNamed("iPhone Studio", 1)});
        QQuickItem* root = monitorWindow->contentItem();
        QQuickItem* picture = child(root, "monitorPicture");
        QTRY_VERIFY_WITH_TIMEOUT(picture->property("hasPicture").toBool(), kDeadlineMs);
        QTRY_VERIFY_WITH_TIMEOUT(!child(root, "monitorOverlay")->isVisible(), kDeadlineMs);
        QCOMPARE(child(root, "monitorFormat")->property("text").toString(),
                 QString::fromUtf8("H.264 · 8 бит"));
        QCOMPARE(child(root, "monitorDecoderDepth")->property("text").toString(),
                 QString::fromUtf8("Декодер · 8 бит"));
        QCOMPARE(child(root, "monitorConnectionButton")->property("text").toString(),
                 QString::fromUtf8("Отключить камеру"));
        // The picture is the stream's: the test pattern's colours, not black.
        QTest::qWait(300);
        const QImage shot = monitorWindow->grabWindow();
        const QRectF area = sceneRect(picture);
        int coloured = 0;
        // Samples the middle row every 8 px, keeping 4 px in from each edge, and counts strongly
        // saturated, not-dark pixels. For a picture spanning x=0..100, that samples x=4,12,…,92,
        // twelve points in all.
        for (int x = int(area.left()) + 4; x < int(area.right()) - 4; x += 8) {
            const QColor c = shot.pixelColor(x, int(area.center().y()));
            coloured += c.saturation() > 100 && c.value() > 60;
        }
        // On failure the message shows how many samples were coloured.
        QVERIFY2(coloured > 10, qPrintable(QString::number(coloured)));
        if (const QString folder = qEnvironmentVariable("TAVRILO_VIEW_SCREENSHOTS"); !folder.isEmpty())
            shot.save(folder + QStringLiteral("/video_monitor_streaming.png"));

        // Closing the window closes the source, which the engine does not use, and puts the camera back.
        monitorWindow->close();
        QTRY_COMPARE_WITH_TIMEOUT(monitor_->status(), SRTMonitor::Status::ready, kDeadlineMs);
        QVERIFY(monitor_->cameras().empty());
        QVERIFY(!camera_->started);
    }

    void thePickerChoosesByCameraNotByRow() {
        // Interfaces 1 and 2 give the two phones different keys.
        listCameras_({cameraNamed("iPhone 2", 1), cameraNamed("iPhone 10", 2)});
        QTRY_VERIFY_WITH_TIMEOUT(shown("networkCameraPicker"), kDeadlineMs);
        QQuickItem* picker = item("networkCameraPicker");
        // A modelChanged signal from the picker would mean its rows were rebuilt.
        QSignalSpy rebuilt(picker, SIGNAL(modelChanged()));
        // The source's state changes many times a second while it searches: the rows stay put.
        for (int i = 0; i < 3; ++i)
            emit monitor_->changed();
        QCOMPARE(rebuilt.count(), 0);

        // A camera that left is ignored when its row is chosen late.
        const QString leaving = NetworkCameraControls::cameraKey(cameraNamed("iPhone 10", 2));
        listCameras_({cameraNamed("iPhone 2", 1), cameraNamed("iPhone 3", 1)});
        QTRY_COMPARE_WITH_TIMEOUT(rowTitles(picker),
                                  (QStringList{QString::fromUtf8("Выберите камеру"), "iPhone 2", "iPhone 3"}),
                                  kDeadlineMs);
        // Choosing a key that matches no listed camera connects nothing.
        model_->networkControls()->chooseCamera(leaving);
        QVERIFY(!monitor_->activeCamera());

        // A row connects the camera it shows, found by its endpoint.
        QMetaObject::invokeMethod(picker, "activated", Q_ARG(int, 2));
        QVERIFY(monitor_->activeCamera());
        QCOMPARE(monitor_->activeCamera()->name, QStringLiteral("iPhone 3"));
    }

    void aFailedConnectionOffersARetry() {
        // The fake camera claims to be streaming already, which makes the connection attempt end
        // in the failed state.
        camera_->status = "Streaming";
        camera_->started = true;
        listCameras_({cameraNamed("iPhone Studio", 1)});
        QTRY_COMPARE_WITH_TIMEOUT(monitor_->status(), SRTMonitor::Status::failed, kDeadlineMs);
        QVERIFY(text("networkStatusLine")
                    .startsWith(QString::fromUtf8("Не удалось подключить Blackmagic Camera")));
        QCOMPARE(text("networkConnectionButton"), QString::fromUtf8("Повторить подключение"));
        keepShot("network_controls_failed");
        // Putting the camera back to idle lets the retry succeed.
        camera_->status = "Idle";
        camera_->started = false;
        QMetaObject::invokeMethod(item("networkConnectionButton"), "clicked");
        QTRY_VERIFY_WITH_TIMEOUT(monitor_->isShowing(), kDeadlineMs);
    }
};

// Creates the application object that the windows and QGuiApplication::topLevelWindows need, then
// runs each private slot as a test.
QTEST_MAIN(NetworkControlsTest)
#include "network_controls_test.moc"
