// The shell's views over the real model: the update banner and the settings window, with the update
// feed served on 127.0.0.1. With TAVRILO_VIEW_SCREENSHOTS naming a folder, the windows are saved there.
#include "app/gui/view_preferences.h"
#include "app/model/app_model.h"
#include "platform/defaults/user_defaults.h"
#include "tests/app/gui/view_test_support.h"
#include "tests/support/app_model_fixture.h"
#include "tests/support/local_http_server.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

using namespace tavrilo;
using tavrilo::test::child;
using tavrilo::test::kDeadlineMs;
using tavrilo::test::LocalHttpServer;

namespace {

// One camera "usb-1" that a single session streams from at a time, as a V4L2 device: while one is
// open another cannot start. It delivers no frames.
class ExclusiveCamera : public platform::CaptureSystem {
public:
    std::vector<platform::CaptureDeviceInfo> devices() override { return {info()}; }
    // Refuses any ID but "usb-1" with the no-camera message, and refuses while any Source is alive
    // with the busy message; otherwise the new Source raises the shared count in its constructor,
    // so the count stays at 1 until that session's source is destroyed.
    platform::CaptureSessionResult openSession(const std::string& uniqueID) override {
        if (uniqueID != "usb-1") return {nullptr, platform::noCameraWithID(uniqueID)};
        if (*open_ > 0) return {nullptr, tavrilo::text::Message("Device or resource busy")};
        // The Source gets its own reference to the counter, so the count can go down even if the
        // ExclusiveCamera is destroyed before the session.
        return {std::make_unique<platform::CaptureSession>(info(), std::make_unique<Source>(open_)), {}};
    }
    // The number of live Sources; the restart test reads it to see whether the engine still holds
    // the camera.
    int openSessions() const { return *open_; }

private:
    // A stream that counts itself in the shared counter from construction to destruction; end()
    // does not lower the count, so a session is released only when its source is destroyed.
    class Source : public platform::CaptureSource {
    public:
        explicit Source(std::shared_ptr<std::atomic<int>> open) : open_(std::move(open)) { ++*open_; }
        ~Source() override { --*open_; }
        bool begin(const platform::CaptureFormat&, double, tavrilo::text::Message&) override { return true; }
        // Sleeps for the whole timeout and returns an empty Next, so the engine's reading loop
        // gets no frames without spinning.
        Next next(std::chrono::milliseconds timeout) override {
            std::this_thread::sleep_for(timeout);
            return {};
        }
        void end() override {}

    private:
        std::shared_ptr<std::atomic<int>> open_;
    };

    // The single device description: one 64×36 format in the 420v pixel format at a fixed 30
    // frames per second.
    static platform::CaptureDeviceInfo info() {
        platform::CaptureDeviceInfo device;
        device.uniqueID = "usb-1";
        device.name = "Integrated Camera";
        platform::CaptureFormat format;
        format.width = 64;
        format.height = 36;
        format.mediaSubtype = platform::kPixelFormat420v;
        format.frameRateRanges = {{30, 30}};
        device.formats = {format};
        return device;
    }

    // Shared with every Source through shared_ptr and atomic, because sources are created and
    // destroyed on the engine's side while the test reads the count.
    std::shared_ptr<std::atomic<int>> open_ = std::make_shared<std::atomic<int>>(0);
};

// The version is spliced into the JSON text unescaped, so it must not contain a quote. With the
// app version set to 1.0 in initTestCase, "1.2" is offered as newer and "1.0" is reported as the
// latest.
QByteArray feed(const char* version) {
    return QByteArray("{\"version\":\"") + version +
           "\",\"url\":\"https://example.org/get\",\"notes\":\"Быстрее запускается, меньше греет "
           "процессор.\"}";
}

} // namespace

// Each test starts in init with a fresh local feed server answering version 1.2, in-memory
// defaults pointing the update check at it, and a main window open. cleanup tears everything down
// in the reverse order it was built.
class ShellViewsTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    // Serves the update feed; QLUpdateURL in the defaults points the model's checker at it.
    std::unique_ptr<LocalHttpServer> server_;
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<ViewPreferences> preferences_;
    // A new QML engine is made with each window, so one test's components don't carry into the
    // next window.
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QQuickWindow> window_;
    // URLs the model was asked to open, recorded in place of the desktop opening them; cleared
    // after each window opens, so only test actions count.
    QList<QUrl> opened_;

    QQuickItem* item(const char* name) { return child(window_->contentItem(), name); }

    // Calls the main window's openSettings, then reads its settingsWindow property; returns null
    // if there is none or it isn't exposed within the deadline, so callers QVERIFY the result.
    QQuickWindow* settingsWindow() {
        QMetaObject::invokeMethod(window_.get(), "openSettings");
        auto* settings = qvariant_cast<QQuickWindow*>(window_->property("settingsWindow"));
        return settings && QTest::qWaitForWindowExposed(settings, kDeadlineMs) ? settings : nullptr;
    }

    // Picks a language in the settings window's list, as the user does.
    static void chooseLanguage(QQuickItem* picker, const QString& code) {
        // Stays -1 if indexOfValue finds no entry for the code or the call fails, which the
        // QVERIFY below catches.
        int index = -1;
        QMetaObject::invokeMethod(picker, "indexOfValue", Q_RETURN_ARG(int, index), Q_ARG(QVariant, code));
        QVERIFY(index >= 0);
        // Setting currentIndex alone is not a user's pick; the activated signal is what a pick
        // emits, so both are done, the index first.
        picker->setProperty("currentIndex", index);
        QMetaObject::invokeMethod(picker, "activated", Q_ARG(int, index));
    }

    // The main window over a new model; with `camera`, the model's engine streams from it.
    void openWindow(ViewPreferences::Relaunch relaunch = {},
                    std::shared_ptr<platform::CaptureSystem> camera = nullptr) {
        // The previous window goes first, then its engine, preferences and model, so no view is
        // left bound to a destroyed model.
        window_.reset();
        engine_.reset();
        preferences_.reset();
        model_.reset();
        AppModel::Options options;
        options.defaults = defaults_;
        // Styles and looks live in the temporary folder, so each run starts without stored ones.
        options.stylesDirectory = folder_.filePath(QStringLiteral("Styles")).toStdString();
        options.makeupLooksFile = folder_.filePath(QStringLiteral("MakeupLooks.json")).toStdString();
        options.deviceFolder = QString();
        // Always authorized, so no permission step stands between the window and the camera.
        options.cameraAccess = [] { return AppModel::CameraAccess::authorized; };
        // Records the URL and reports success, so download buttons can be checked without
        // launching anything.
        options.openUrl = [this](const QUrl& url) {
            opened_.append(url);
            return true;
        };
        // Announcements do nothing, so what the banner shows comes only from the views reading the
        // checker.
        options.updates.announce = [](const UpdateChecker::Available&) {};
        // Without a camera, makeEngine keeps its default from Options.
        if (camera)
            options.makeEngine = [this, camera](AppModel::EngineDevice, QLError* error) {
                return QLCameraEngine::createWithError(test::standInEngineOptions(camera, defaults_), error);
            };
        model_ = std::make_unique<AppModel>(std::move(options));
        // The relaunch hooks are handed to the preferences, so the restart tests can observe
        // release and start in place of a real relaunch.
        preferences_ = std::make_unique<ViewPreferences>(defaults_, std::move(relaunch));
        engine_ = std::make_unique<QQmlEngine>();
        window_ = test::createMainWindow(*engine_, model_.get(), preferences_.get());
        QVERIFY(window_ && QTest::qWaitForWindowExposed(window_.get(), kDeadlineMs));
        opened_.clear();
    }

    // The spy is set up before checkNow, so a finish signalled during the call itself is not
    // missed.
    void runCheck() {
        QSignalSpy finished(model_->updates(), &UpdateChecker::checkFinished);
        model_->updates()->checkNow();
        QVERIFY(finished.wait(kDeadlineMs));
    }

private slots:
    void initTestCase() {
        test::setUpSoftwareViews();
        // The version the feed is compared against, and the one the about page shows as "Версия
        // 1.0".
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
    }

    void init() {
        server_ = std::make_unique<LocalHttpServer>(false);
        server_->answerFeed(feed("1.2"));
        defaults_ = std::make_shared<platform::UserDefaults>();
        defaults_->set("QLUpdateURL", server_->url().toStdString());
        defaults_->set("guideClosed", true); // the update banner alone
        // Every test begins with the main window already shown.
        openWindow();
    }

    // Window before engine before model: views are destroyed while the objects they bind to still
    // exist.
    void cleanup() {
        window_.reset();
        engine_.reset();
        preferences_.reset();
        model_.reset();
        server_.reset();
    }

    void updateBannerOffersTheReleaseUntilPutOff() {
        QQuickItem* banner = item("updateBanner");
        QVERIFY(banner);
        QVERIFY(!banner->isVisible());
        // The banner area takes no height until a release is found.
        QCOMPARE(item("banners")->height(), 0.0);

        runCheck();
        QTRY_VERIFY_WITH_TIMEOUT(banner->isVisible(), kDeadlineMs);
        QCOMPARE(item("updateTitle")->property("text").toString(), QStringLiteral("Вышла новая версия 1.2"));
        QVERIFY(item("updateNotes")->property("text").toString().startsWith(QStringLiteral("Быстрее")));
        QTRY_VERIFY_WITH_TIMEOUT(item("banners")->height() > 0, kDeadlineMs);
        test::saveViewPicture(*window_, QStringLiteral("update-banner"));

        // The download button opens the feed's url through openUrl, which is recorded in opened_.
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, test::centreOf(item("downloadButton")));
        QCOMPARE(opened_, QList<QUrl>{QUrl("https://example.org/get")});
        QVERIFY(banner->isVisible()); // downloading keeps the offer

        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, test::centreOf(item("laterButton")));
        QTRY_VERIFY_WITH_TIMEOUT(!banner->isVisible(), kDeadlineMs);
        QTRY_COMPARE_WITH_TIMEOUT(item("banners")->height(), 0.0, kDeadlineMs);
    }

    void languageChoiceIsStoredAtOnceAndOffersARestart() {
        QQuickWindow* settings = settingsWindow();
        QVERIFY(settings);
        QCOMPARE(settings->width(), 460);
        QQuickItem* picker = child(settings->contentItem(), "languagePicker");
        QQuickItem* hint = child(settings->contentItem(), "restartHint");
        QVERIFY(picker && hint);
        QCOMPARE(picker->property("currentText").toString(), QStringLiteral("Как в системе"));
        QVERIFY(!hint->isVisible());

        chooseLanguage(picker, QStringLiteral("de"));
        // The choice is written at once to both appLanguage and the AppleLanguages array, without
        // waiting for a restart.
        QCOMPARE(defaults_->stringValue("appLanguage").value_or("?"), std::string("de"));
        QCOMPARE(defaults_->arrayValue("AppleLanguages").value_or(nullptr), nlohmann::json::array({"de"}));
        QTRY_VERIFY_WITH_TIMEOUT(hint->isVisible(), kDeadlineMs);
        test::saveViewPicture(*settings, QStringLiteral("settings-general"));

        chooseLanguage(picker, QString()); // back to the language this run started with
        QCOMPARE(defaults_->stringValue("appLanguage").value_or("?"), std::string());
        // Going back removes AppleLanguages entirely, rather than storing an empty array.
        QVERIFY(!defaults_->contains("AppleLanguages"));
        QTRY_VERIFY_WITH_TIMEOUT(!hint->isVisible(), kDeadlineMs);
    }

    // The settings window opens centred over the main window, whole on its screen, tall enough for
    // the language list to open with every language in view.
    void settingsOpenOverTheMainWindowWithTheWholeLanguageList() {
        // The settings window is placed over the main window's geometry as it stands when it opens.
        const QRect first(200, 120, 1100, 760);
        // The window manager may apply a geometry change later, so the test waits for it before
        // the settings window is placed.
        window_->setGeometry(first);
        QTRY_COMPARE_WITH_TIMEOUT(window_->geometry(), first, kDeadlineMs);
        QQuickWindow* settings = settingsWindow();
        QVERIFY(settings);
        const QRect main = window_->geometry(), placed = settings->geometry();
        // One pixel of tolerance on each axis, to allow for halving an odd difference between the
        // two windows' sizes.
        QVERIFY2(std::abs(placed.center().x() - main.center().x()) <= 1 &&
                     std::abs(placed.center().y() - main.center().y()) <= 1,
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(placed.x())
                                .arg(placed.y())
                                .arg(placed.width())
                                .arg(placed.height())));
        QVERIFY(settings->screen()->availableGeometry().contains(placed));

        QQuickItem* picker = child(settings->contentItem(), "languagePicker");
        QVERIFY(picker);
        auto* popup = qvariant_cast<QObject*>(picker->property("popup"));
        QVERIFY(popup);
        // The popup is opened directly, as the list's height is what is measured here.
        QMetaObject::invokeMethod(popup, "open");
        QTRY_VERIFY_WITH_TIMEOUT(popup->property("opened").toBool(), kDeadlineMs);
        auto* list = qvariant_cast<QQuickItem*>(popup->property("contentItem"));
        QVERIFY(list);
        // Every row in view: the list is as tall as its rows, no scrolling.
        QTRY_VERIFY_WITH_TIMEOUT(list->property("contentHeight").toDouble() > 0, kDeadlineMs);
        // Half a pixel of tolerance for fractional heights: a list shorter than its content would
        // need scrolling.
        QVERIFY2(list->height() + 0.5 >= list->property("contentHeight").toDouble(),
                 qPrintable(QStringLiteral("%1 of %2")
                                .arg(list->height())
                                .arg(list->property("contentHeight").toDouble())));
        // Seven entries, including the system-language entry shown as "Как в системе".
        QCOMPARE(picker->property("count").toInt(), 7);
        test::saveViewPicture(*settings, QStringLiteral("settings-language-list"));
        QMetaObject::invokeMethod(popup, "close");

        // Closed and opened again over a moved main window: placed again.
        settings->close();
        const QRect moved(40, 60, 1100, 760);
        window_->setGeometry(moved);
        QTRY_COMPARE_WITH_TIMEOUT(window_->geometry(), moved, kDeadlineMs);
        settings = settingsWindow();
        QVERIFY(settings);
        QCOMPARE(settings->geometry().center(), window_->geometry().center());
    }

    void aboutPageChecksOnRequest() {
        QQuickWindow* settings = settingsWindow();
        QVERIFY(settings);
        QQuickItem* tabs = child(settings->contentItem(), "settingsTabs");
        // Tab index 1 is the about page; it is stored under settingsTab, as a fresh
        // ViewPreferences over the same defaults reads it back.
        tabs->setProperty("currentIndex", 1);
        QCOMPARE(preferences_->settingsTab(), QStringLiteral("about"));
        QCOMPARE(ViewPreferences(defaults_).settingsTab(), QStringLiteral("about")); // stored
        QCOMPARE(settings->width(), 460);
        QQuickItem* check = child(settings->contentItem(), "checkButton");
        QQuickItem* result = child(settings->contentItem(), "checkResult");
        QVERIFY(check && result);
        // Waits until the button is laid out with a width, since clicking the centre of a
        // zero-width item would miss it.
        QTRY_VERIFY_WITH_TIMEOUT(check->isVisible() && check->width() > 0, kDeadlineMs);
        QCOMPARE(child(settings->contentItem(), "versionLine")->property("text").toString(),
                 QStringLiteral("Версия 1.0"));
        QTRY_VERIFY_WITH_TIMEOUT(
            child(settings->contentItem(), "credits")->property("text").toString().contains("Qt 6"),
            kDeadlineMs);

        QSignalSpy finished(model_->updates(), &UpdateChecker::checkFinished);
        QTest::mouseClick(settings, Qt::LeftButton, {}, test::centreOf(check));
        // Disabled right after the click, while the check is still running.
        QVERIFY(!check->isEnabled()); // no second check while one runs
        QVERIFY(finished.wait(kDeadlineMs));
        QTRY_COMPARE_WITH_TIMEOUT(result->property("text").toString(), QStringLiteral("Вышла версия 1.2"),
                                  kDeadlineMs);
        QVERIFY(check->isEnabled());
        QQuickItem* download = child(settings->contentItem(), "aboutDownloadButton");
        QVERIFY(download->isVisible());
        test::saveViewPicture(*settings, QStringLiteral("settings-about"));

        // A page that is not a feed gives the no-connection message; a feed with the running
        // version gives "Это последняя версия".
        server_->answer(200, "<html>maintenance</html>");
        runCheck();
        QTRY_COMPARE_WITH_TIMEOUT(result->property("text").toString(),
                                  QStringLiteral("Не удалось проверить, нет связи с сайтом"), kDeadlineMs);
        server_->answerFeed(feed("1.0"));
        runCheck();
        QTRY_COMPARE_WITH_TIMEOUT(result->property("text").toString(), QStringLiteral("Это последняя версия"),
                                  kDeadlineMs);
    }

    // The restart in another language lets go of the camera before the new instance starts, which
    // opens it at once: on V4L2 a device still streaming here is busy for it.
    void theRestartReleasesTheCameraBeforeTheNewInstanceStarts() {
        // release makes the model let go of the camera; startInstance records how many sessions
        // are open at that moment, so 0 proves the release came first.
        const auto camera = std::make_shared<ExclusiveCamera>();
        int starts = 0;
        int openAtStart = -1;
        ViewPreferences::Relaunch relaunch;
        relaunch.release = [this] { model_->releaseCamera(); };
        relaunch.startInstance = [&] {
            ++starts;
            openAtStart = camera->openSessions();
            return true;
        };
        openWindow(std::move(relaunch), camera);
        // A failed QVERIFY inside openWindow returns only from openWindow, so the test stops here
        // itself.
        if (QTest::currentTestFailed()) return;
        QTRY_COMPARE_WITH_TIMEOUT(camera->openSessions(), 1, kDeadlineMs);
        // A direct open while the engine streams is refused, and being refused it adds no session
        // to the count.
        QVERIFY(!camera->openSession("usb-1").session); // a second instance could not have it now

        QQuickWindow* settings = settingsWindow();
        QVERIFY(settings);
        chooseLanguage(child(settings->contentItem(), "languagePicker"), QStringLiteral("en"));
        QQuickItem* restart = child(settings->contentItem(), "restartButton");
        QTRY_VERIFY_WITH_TIMEOUT(restart->isVisible() && restart->width() > 0, kDeadlineMs);
        QTest::mouseClick(settings, Qt::LeftButton, {}, test::centreOf(restart));
        // Exactly one new instance was started, with no session open at that moment.
        QCOMPARE(starts, 1);
        QCOMPARE(openAtStart, 0);
    }

    // The restart writes the store before the new instance starts: it reads the language just chosen
    // and a change made a moment before the click, which the store had not written yet.
    void theNewInstanceReadsEveryChangeMadeBeforeTheRestart() {
        // This time the store is backed by a file, and startInstance reads it through a separate
        // UserDefaults on the same file, so it sees only what had been written to disk.
        const std::filesystem::path file =
            folder_.filePath(QStringLiteral("prefs/defaults.json")).toStdString();
        defaults_ = std::make_shared<platform::UserDefaults>(file);
        defaults_->set("QLUpdateURL", server_->url().toStdString());
        defaults_->set("guideClosed", true);
        // Both stay empty if startInstance never runs, and the value_or fallbacks "?" and -1 then
        // fail the comparisons.
        std::optional<std::string> language;
        std::optional<std::int64_t> bars;
        ViewPreferences::Relaunch relaunch;
        relaunch.startInstance = [&] {
            const platform::UserDefaults atStart(file);
            language = atStart.stringValue("appLanguage");
            bars = atStart.integerValue("cinemaBars");
            return true;
        };
        openWindow(std::move(relaunch));
        if (QTest::currentTestFailed()) return;
        QQuickWindow* settings = settingsWindow();
        QVERIFY(settings);
        chooseLanguage(child(settings->contentItem(), "languagePicker"), QStringLiteral("en"));
        QQuickItem* restart = child(settings->contentItem(), "restartButton");
        QTRY_VERIFY_WITH_TIMEOUT(restart->isVisible() && restart->width() > 0, kDeadlineMs);
        // Changed just before the click, so the value reaches the file only if the restart writes
        // the store first.
        model_->setCinemaBars(2);
        QTest::mouseClick(settings, Qt::LeftButton, {}, test::centreOf(restart));
        QCOMPARE(language.value_or("?"), std::string("en"));
        QCOMPARE(bars.value_or(-1), std::int64_t(2));
    }

    // The settings window stands on its own: closing the main window while it is open leaves the
    // application running, and closing it afterwards quits.
    void theApplicationQuitsWhenItsLastWindowCloses() {
        QQuickWindow* settings = settingsWindow();
        QVERIFY(settings);
        QVERIFY(QGuiApplication::quitOnLastWindowClosed());
        QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
        // Stays -1 unless the inner callback runs, which the final comparison would catch.
        qsizetype closedWithSettingsOpen = -1;
        // Only a running event loop quits when the last window closes: the test runs one, ended by
        // that quit (or by the deadline, should nothing quit).
        QTimer::singleShot(0, window_.get(), [&] {
            window_->close();
            // Queued on the settings window, so it runs after the main window's close has been
            // handled; a count of 0 there shows closing the main window was not taken as the last
            // window closing.
            QTimer::singleShot(0, settings, [&] {
                closedWithSettingsOpen = lastClosed.count();
                settings->close();
            });
        });
        // Ends the event loop after kDeadlineMs if no last-window quit does; if it has not fired,
        // it is still active afterwards.
        QTimer deadline;
        deadline.setSingleShot(true);
        connect(&deadline, &QTimer::timeout, qApp, &QCoreApplication::quit);
        deadline.start(kDeadlineMs);
        // Returns once some quit ends the loop: the last window closing, or the deadline.
        QCoreApplication::exec();
        QVERIFY(deadline.isActive()); // ended by the last window, not by the deadline
        QCOMPARE(closedWithSettingsOpen, 0);
        QCOMPARE(lastClosed.count(), 1);
    }

    // A stored page name the preferences don't know opens the general page, and an unknown
    // language code reads as empty, the system language.
    void storedPageThatNamesNoneOpensGeneral() {
        defaults_->set("settingsTab", "advanced");
        QCOMPARE(ViewPreferences(defaults_).settingsTab(), QStringLiteral("general"));
        defaults_->set("appLanguage", "xx");
        QCOMPARE(ViewPreferences(defaults_).appLanguage(), QString());
    }
};

QTEST_MAIN(ShellViewsTest)
#include "shell_views_test.moc"
