// The banners above the preview and the menu commands that go with them, in the main window over
// the real model with an engine and the real network source: the update offer served on
// 127.0.0.1, the first-run guide with its step buttons, the adapt-style question, the help menu's
// restart of the guide and the File menu's video monitor. With TAVRILO_VIEW_SCREENSHOTS naming a
// folder, the window is saved there with all three banners.
#include "app/gui/view_preferences.h"
#include "app/model/app_model.h"
#include "app/model/network_monitor.h"
#include "platform/defaults/user_defaults.h"
#include "platform/video/capture_fake.h"
#include "tests/app/gui/view_test_support.h"
#include "tests/support/app_model_fixture.h"
#include "tests/support/free_udp_port.h"
#include "tests/support/local_http_server.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tavrilo;
using tavrilo::test::child;
using tavrilo::test::kDeadlineMs;

namespace {

using Step = AppModel::GuideStep;

QList<QWindow*> monitorWindows() {
    QList<QWindow*> found;
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->objectName() == QLatin1String("videoMonitorWindow")) found.append(w);
    return found;
}

} // namespace

class BannersTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    std::unique_ptr<test::LocalHttpServer> server_;
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::shared_ptr<SRTMonitor> monitor_;
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<ViewPreferences> preferences_;
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QQuickWindow> window_;

    QQuickItem* item(const char* name) { return child(window_->contentItem(), name); }
    QString text(const char* name) { return item(name)->property("text").toString(); }
    bool shown(const char* name) { return item(name)->isVisible() && item(name)->height() > 0; }
    void click(const char* name) {
        QQuickItem* target = item(name);
        QVERIFY(target && target->isVisible());
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, test::centreOf(target));
    }
    void trigger(const char* menuItem) {
        QObject* found = window_->findChild<QObject*>(QString::fromLatin1(menuItem));
        QVERIFY(found);
        QVERIFY(found->property("enabled").toBool());
        QMetaObject::invokeMethod(found, "triggered");
    }

    // Waits until the window is laid out: a layout places a banner that has just come only when the
    // window is next polished, and polishing the root item alone leaves the nested layouts as they were.
    void settle() {
        QCoreApplication::processEvents();
        QVERIFY(QQuickTest::qWaitForPolish(window_.get(), kDeadlineMs));
    }

    // The main window over a new model on the kept defaults, as a relaunch.
    bool openWindow() {
        window_.reset();
        engine_.reset();
        preferences_.reset();
        model_.reset();
        AppModel::Options options;
        options.defaults = defaults_;
        options.network = monitor_;
        options.stylesDirectory = folder_.filePath(QStringLiteral("Styles")).toStdString();
        options.makeupLooksFile = folder_.filePath(QStringLiteral("MakeupLooks.json")).toStdString();
        options.deviceFolder = QString();
        options.cameraAccess = [] { return AppModel::CameraAccess::authorized; };
        options.updates.announce = [](const UpdateChecker::Available&) {};
        options.makeEngine = [this](AppModel::EngineDevice, QLError* error) {
            // One camera, so the start-up leaves no error of its own.
            return QLCameraEngine::createWithError(
                test::standInEngineOptions(std::make_shared<platform::FakeCaptureSystem>(
                                               std::vector{test::streamingCamera({30}, 320, 180)}),
                                           defaults_),
                error);
        };
        model_ = std::make_unique<AppModel>(std::move(options));
        preferences_ = std::make_unique<ViewPreferences>(defaults_);
        engine_ = std::make_unique<QQmlEngine>();
        window_ = test::createMainWindow(*engine_, model_.get(), preferences_.get());
        if (!window_ || !QTest::qWaitForWindowExposed(window_.get(), kDeadlineMs) || !model_->hasEngine())
            return false;
        return QTest::qWaitFor([this] { return model_->selectedCameraID() == QLatin1String("usb-1"); },
                               kDeadlineMs);
    }

    void openAt(Step step) {
        defaults_->set("guideClosed", false);
        defaults_->set("guideStep", int(step));
        QVERIFY(openWindow());
    }

    void findUpdate() {
        QSignalSpy finished(model_->updates(), &UpdateChecker::checkFinished);
        model_->updates()->checkNow();
        QVERIFY(finished.wait(kDeadlineMs));
        QTRY_VERIFY_WITH_TIMEOUT(model_->updates()->hasAvailable(), kDeadlineMs);
    }

    // Saves two styles and applies the first from the list, which asks to adapt it.
    void applyAStyleFromTheList() {
        model_->saveStyle(QStringLiteral("Warm"));
        model_->saveStyle(QStringLiteral("Cool"));
        QVERIFY(test::libraryDone(*model_));
        QVariant warm;
        for (const QVariant& entry : model_->styleEntries())
            if (entry.toMap().value(QStringLiteral("name")).toString() == QLatin1String("Warm")) warm = entry;
        QVERIFY(warm.isValid());
        model_->toggleStyle(warm);
        QVERIFY(model_->asksToAdaptStyle());
    }

    void screenshot(const QString& name) {
        settle();
        test::saveViewPicture(*window_, name);
    }

private slots:
    void initTestCase() {
        test::setUpSoftwareViews();
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
        QVERIFY(folder_.isValid());
    }

    void init() {
        server_ = std::make_unique<test::LocalHttpServer>(false);
        server_->answerFeed(
            "{\"version\":\"1.2\",\"url\":\"https://example.org/get\",\"notes\":\"Меньше греет.\"}");
        defaults_ = std::make_shared<platform::UserDefaults>();
        defaults_->set("QLUpdateURL", server_->url().toStdString());
        SRTMonitor::Options options;
        options.restoreFile = folder_.filePath(QStringLiteral("camera-restore.json")).toStdString();
        options.listenPort = test::freeUdpPort();
        // No camera is ever found: the monitor window only needs to open.
        options.browse = [](network::BlackmagicDiscovery::Cameras,
                            network::BlackmagicDiscovery::StateChanged state) {
            state(network::BlackmagicDiscovery::State::browsing);
        };
        monitor_ = std::make_shared<SRTMonitor>(std::move(options));
        std::filesystem::remove_all(folder_.filePath(QStringLiteral("Styles")).toStdString());
    }

    void cleanup() {
        window_.reset();
        engine_.reset();
        preferences_.reset();
        model_.reset();
        if (monitor_) monitor_->closeAndWait(std::chrono::seconds(30));
        monitor_.reset();
        server_.reset();
    }

    // With an update found, the guide at its check step and the adapt question pending, all three
    // show above the preview in the order update, guide, adapt-style; each takes its room away when
    // it goes.
    void allThreeBannersStackInOrder() {
        openAt(Step::check);
        findUpdate();
        applyAStyleFromTheList();
        settle();
        QQuickItem* update = item("updateBanner");
        QQuickItem* guide = item("guideBanner");
        QQuickItem* adapt = item("adaptStyleBanner");
        QQuickItem* banners = item("banners");
        QQuickItem* preview = item("preview");
        QTRY_VERIFY_WITH_TIMEOUT(shown("updateBanner") && shown("guideBanner") && shown("adaptStyleBanner"),
                                 kDeadlineMs);
        QCOMPARE(text("guideCounter"), QStringLiteral("Шаг 2 из 4"));
        screenshot(QStringLiteral("banners-all-three"));

        const QRectF u = test::sceneRect(update), g = test::sceneRect(guide), a = test::sceneRect(adapt);
        QCOMPARE(g.top(), u.bottom());
        QCOMPARE(a.top(), g.bottom());
        QCOMPARE(test::sceneRect(preview).top(), a.bottom());
        QCOMPARE(banners->height(), u.height() + g.height() + a.height());
        for (const QRectF& r : {u, g, a})
            QCOMPARE(r.width(), test::sceneRect(preview).width());

        click("laterButton");
        QTRY_VERIFY_WITH_TIMEOUT(!update->isVisible(), kDeadlineMs);
        QTRY_COMPARE_WITH_TIMEOUT(test::sceneRect(guide).top(), test::sceneRect(banners).top(), kDeadlineMs);
        click("adaptStyleNoButton");
        QTRY_VERIFY_WITH_TIMEOUT(!adapt->isVisible(), kDeadlineMs);
        QVERIFY(!model_->asksToAdaptStyle());
        click("guideCloseButton");
        QTRY_COMPARE_WITH_TIMEOUT(banners->height(), 0.0, kDeadlineMs);
        QCOMPARE(test::sceneRect(preview).top(), test::sceneRect(banners).top());
    }

    void theGuideBannerShowsTheStepAndItsButton_data() {
        QTest::addColumn<Step>("step");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("prominent");
        QTest::newRow("auto") << Step::auto_ << "Шаг 1 из 4"
                              << "Авто" << true;
        QTest::newRow("check") << Step::check << "Шаг 2 из 4"
                               << "Проверить кожу" << true;
        QTest::newRow("fix") << Step::fix << "Шаг 3 из 4"
                             << "Открыть проверку" << false;
        QTest::newRow("save") << Step::save << "Шаг 4 из 4"
                              << "Сохранить стиль" << true;
    }
    void theGuideBannerShowsTheStepAndItsButton() {
        QFETCH(Step, step);
        QFETCH(QString, counter);
        QFETCH(QString, action);
        QFETCH(bool, prominent);
        openAt(step);
        QVERIFY(shown("guideBanner"));
        QCOMPARE(text("guideCounter"), counter);
        QCOMPARE(text("guideText"), AppModel::guideStepText(step));
        QCOMPARE(text("guideActionButton"), action);
        QCOMPARE(item("guideActionButton")->property("highlighted").toBool(), prominent);
        QCOMPARE(text("guideDoneButton"), QStringLiteral("Понятно"));
    }

    // Each step's button: where the sidebar goes, the skin check, the automatic correction, the save
    // sheet and the guide's step afterwards.
    void eachStepButtonDoesItsStep_data() {
        QTest::addColumn<Step>("step");
        QTest::addColumn<bool>("skinCheckBefore");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<bool>("skinCheckAfter");
        QTest::addColumn<bool>("saving");
        QTest::addColumn<int>("guideAfter");
        QTest::newRow("auto") << Step::auto_ << false << "frame" << false << false << 1;
        QTest::newRow("check") << Step::check << false << "face" << true << false << 2;
        QTest::newRow("fix") << Step::fix << false << "face" << true << false << 2;
        QTest::newRow("fix, check already on") << Step::fix << true << "face" << true << false << 2;
        QTest::newRow("save") << Step::save << false << "styles" << false << true << 3;
    }
    void eachStepButtonDoesItsStep() {
        QFETCH(Step, step);
        QFETCH(bool, skinCheckBefore);
        QFETCH(QString, tab);
        QFETCH(bool, skinCheckAfter);
        QFETCH(bool, saving);
        QFETCH(int, guideAfter);
        defaults_->set("sidebarTab", "styles");
        openAt(step);
        model_->setSkinCheckEnabled(skinCheckBefore);
        QCOMPARE(preferences_->sidebarTab(), QStringLiteral("styles"));
        click("guideActionButton");
        QCOMPARE(preferences_->sidebarTab(), tab);
        QCOMPARE(model_->skinCheckEnabled(), skinCheckAfter);
        QCOMPARE(model_->isSavingStyle(), saving);
        QCOMPARE(model_->guideStep(), guideAfter);
        QCOMPARE(model_->isAutoRunning(), step == Step::auto_);
        QCOMPARE(model_->errorMessage(), QString());
    }

    // "Понятно" walks through the four steps and ends the guide after the last, for good.
    void understoodWalksThroughTheStepsAndEndsTheGuide() {
        openAt(Step::auto_);
        for (const char* counter : {"Шаг 1 из 4", "Шаг 2 из 4", "Шаг 3 из 4", "Шаг 4 из 4"}) {
            QTRY_COMPARE_WITH_TIMEOUT(text("guideCounter"), QString::fromUtf8(counter), kDeadlineMs);
            click("guideDoneButton");
        }
        QTRY_VERIFY_WITH_TIMEOUT(!item("guideBanner")->isVisible(), kDeadlineMs);
        QCOMPARE(defaults_->boolValue("guideClosed"), std::optional<bool>(true));
        QVERIFY(openWindow());
        QVERIFY(!item("guideBanner")->isVisible());
    }

    // The last step's button opens the save sheet with an empty name; saving there ends the guide.
    void savingFromTheLastStepEndsTheGuide() {
        openAt(Step::save);
        click("guideActionButton");
        QObject* sheet = window_->findChild<QObject*>(QStringLiteral("saveSheet"));
        QTRY_VERIFY_WITH_TIMEOUT(sheet->property("opened").toBool(), kDeadlineMs);
        QCOMPARE(sheet->property("name").toString(), QString());
        for (char c : std::string("mine"))
            QTest::keyClick(window_.get(), c);
        QTest::keyClick(window_.get(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!item("guideBanner")->isVisible(), kDeadlineMs);
        QVERIFY(model_->appliedStyle());
        QCOMPARE(model_->appliedStyle()->name, std::string("mine"));
        QCOMPARE(model_->guideStep(), -1);
    }

    // The guide also moves on when the step's work is done elsewhere: the face tab's skin check.
    void theGuideFollowsTheSkinCheckSwitchedElsewhere() {
        openAt(Step::check);
        model_->setSkinCheckEnabled(true);
        QTRY_COMPARE_WITH_TIMEOUT(text("guideCounter"), QStringLiteral("Шаг 3 из 4"), kDeadlineMs);
        QCOMPARE(text("guideActionButton"), QStringLiteral("Открыть проверку"));
    }

    // The cross hides the guide across relaunches; the help menu's command brings it back at step 1.
    void theCloseButtonHidesTheGuideUntilTheHelpMenuRestartsIt() {
        openAt(Step::fix);
        QCOMPARE(item("guideCloseButton")->property("helpText").toString(),
                 QStringLiteral("Скрыть подсказки. Вернуть их можно в меню «Справка»."));
        click("guideCloseButton");
        QTRY_VERIFY_WITH_TIMEOUT(!item("guideBanner")->isVisible(), kDeadlineMs);
        QCOMPARE(defaults_->boolValue("guideClosed"), std::optional<bool>(true));

        QVERIFY(openWindow());
        QVERIFY(!item("guideBanner")->isVisible());
        QCOMPARE(item("banners")->height(), 0.0);
        QObject* restart = window_->findChild<QObject*>(QStringLiteral("restartGuideItem"));
        QCOMPARE(restart->property("text").toString(), QStringLiteral("Показать подсказки"));
        trigger("restartGuideItem");
        QTRY_VERIFY_WITH_TIMEOUT(shown("guideBanner"), kDeadlineMs);
        QCOMPARE(text("guideCounter"), QStringLiteral("Шаг 1 из 4"));

        QVERIFY(openWindow());
        QVERIFY(shown("guideBanner"));
    }

    // "Нет" drops the question; "Адаптировать" leads to the frame tab and starts the automatic
    // correction, which drops the question too.
    void theAdaptBannerAnswers() {
        defaults_->set("guideClosed", true);
        QVERIFY(openWindow());
        QVERIFY(!item("adaptStyleBanner")->isVisible());
        applyAStyleFromTheList();
        QTRY_VERIFY_WITH_TIMEOUT(shown("adaptStyleBanner"), kDeadlineMs);
        QCOMPARE(text("adaptStyleText"), QStringLiteral("Адаптировать настройки под вашу камеру и свет?"));
        QVERIFY(item("adaptStyleButton")->property("highlighted").toBool());
        QVERIFY(!item("adaptStyleNoButton")->property("highlighted").toBool());
        click("adaptStyleNoButton");
        QTRY_VERIFY_WITH_TIMEOUT(!item("adaptStyleBanner")->isVisible(), kDeadlineMs);
        QVERIFY(!model_->asksToAdaptStyle());
        QVERIFY(!model_->isAutoRunning());
        QTRY_COMPARE_WITH_TIMEOUT(item("banners")->height(), 0.0, kDeadlineMs);

        applyAStyleFromTheList();
        QTRY_VERIFY_WITH_TIMEOUT(shown("adaptStyleBanner"), kDeadlineMs);
        preferences_->setSidebarTab(QStringLiteral("styles"));
        click("adaptStyleButton");
        QCOMPARE(preferences_->sidebarTab(), QStringLiteral("frame"));
        QVERIFY(model_->isAutoRunning());
        QVERIFY(!model_->asksToAdaptStyle());
        QTRY_VERIFY_WITH_TIMEOUT(!item("adaptStyleBanner")->isVisible(), kDeadlineMs);
        QCOMPARE(model_->errorMessage(), QString());
    }

    // The File menu's "Видеомонитор" opens the one monitor window; the frame tab's button brings
    // the same window back.
    void theFileMenuOpensTheOneVideoMonitor() {
        defaults_->set("guideClosed", true);
        QVERIFY(openWindow());
        QVERIFY(monitorWindows().isEmpty());
        QObject* menuItem = window_->findChild<QObject*>(QStringLiteral("videoMonitorItem"));
        QCOMPARE(menuItem->property("text").toString(), QStringLiteral("Видеомонитор"));
        trigger("videoMonitorItem");
        QTRY_COMPARE_WITH_TIMEOUT(monitorWindows().size(), 1, kDeadlineMs);
        QWindow* monitor = monitorWindows().front();
        QVERIFY(QTest::qWaitForWindowExposed(monitor, kDeadlineMs));
        QCOMPARE(monitor->title(), QStringLiteral("Видеомонитор"));

        monitor->close();
        QTRY_VERIFY_WITH_TIMEOUT(!monitor->isVisible(), kDeadlineMs);
        trigger("videoMonitorItem");
        QTRY_VERIFY_WITH_TIMEOUT(monitor->isVisible(), kDeadlineMs);
        preferences_->setSidebarTab(QStringLiteral("frame"));
        settle();
        QQuickItem* button = item("videoMonitorButton");
        QVERIFY(button);
        QMetaObject::invokeMethod(button, "clicked");
        QCOMPARE(monitorWindows(), QList<QWindow*>{monitor});
        QVERIFY(monitor->isVisible());
    }
};

QTEST_MAIN(BannersTest)
#include "banners_test.moc"
