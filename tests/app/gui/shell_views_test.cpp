// The shell's views over the real model: the update banner and the settings window, with the update
// feed served on 127.0.0.1. With TAVRILO_VIEW_SCREENSHOTS naming a folder, the windows are saved there.
#include "app/gui/qml_types.h"
#include "app/gui/view_preferences.h"
#include "app/model/app_model.h"
#include "platform/defaults/user_defaults.h"
#include "tests/app/gui/view_test_support.h"
#include "tests/support/local_http_server.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tavrilo;
using tavrilo::test::child;
using tavrilo::test::kDeadlineMs;
using tavrilo::test::LocalHttpServer;

namespace {

QByteArray feed(const char* version) {
    return QByteArray("{\"version\":\"") + version +
           "\",\"url\":\"https://example.org/get\",\"notes\":\"Быстрее запускается, меньше греет "
           "процессор.\"}";
}

} // namespace

class ShellViewsTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    std::unique_ptr<LocalHttpServer> server_;
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<ViewPreferences> preferences_;
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QQuickWindow> window_;
    QList<QUrl> opened_;

    QQuickItem* item(const char* name) { return child(window_->contentItem(), name); }

    QQuickWindow* settingsWindow() {
        QMetaObject::invokeMethod(window_.get(), "openSettings");
        auto* settings = qvariant_cast<QQuickWindow*>(window_->property("settingsWindow"));
        return settings && QTest::qWaitForWindowExposed(settings, kDeadlineMs) ? settings : nullptr;
    }

    void runCheck() {
        QSignalSpy finished(model_->updates(), &UpdateChecker::checkFinished);
        model_->updates()->checkNow();
        QVERIFY(finished.wait(kDeadlineMs));
    }

private slots:
    void initTestCase() {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        QQuickStyle::setStyle(QStringLiteral("Fusion"));
        registerQmlTypes();
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
    }

    void init() {
        server_ = std::make_unique<LocalHttpServer>(false);
        server_->answerFeed(feed("1.2"));
        defaults_ = std::make_shared<platform::UserDefaults>();
        defaults_->set("QLUpdateURL", server_->url().toStdString());
        defaults_->set("guideClosed", true); // the update banner alone
        AppModel::Options options;
        options.defaults = defaults_;
        options.stylesDirectory = folder_.filePath(QStringLiteral("Styles")).toStdString();
        options.makeupLooksFile = folder_.filePath(QStringLiteral("MakeupLooks.json")).toStdString();
        options.deviceFolder = QString();
        options.cameraAccess = [] { return AppModel::CameraAccess::authorized; };
        options.openUrl = [this](const QUrl& url) {
            opened_.append(url);
            return true;
        };
        options.updates.announce = [](const UpdateChecker::Available&) {};
        model_ = std::make_unique<AppModel>(std::move(options));
        preferences_ = std::make_unique<ViewPreferences>(defaults_);
        engine_ = std::make_unique<QQmlEngine>();
        QQmlComponent component(engine_.get(), QUrl(QStringLiteral("qrc:/tavrilo/qml/Main.qml")));
        QObject* object = component.createWithInitialProperties(
            {{QStringLiteral("model"), QVariant::fromValue(model_.get())},
             {QStringLiteral("preferences"), QVariant::fromValue(preferences_.get())}});
        if (!object) qWarning() << component.errors();
        window_.reset(qobject_cast<QQuickWindow*>(object));
        QVERIFY(window_ && QTest::qWaitForWindowExposed(window_.get(), kDeadlineMs));
        opened_.clear();
    }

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
        QCOMPARE(item("banners")->height(), 0.0);

        runCheck();
        QTRY_VERIFY_WITH_TIMEOUT(banner->isVisible(), kDeadlineMs);
        QCOMPARE(item("updateTitle")->property("text").toString(), QStringLiteral("Вышла новая версия 1.2"));
        QVERIFY(item("updateNotes")->property("text").toString().startsWith(QStringLiteral("Быстрее")));
        QTRY_VERIFY_WITH_TIMEOUT(item("banners")->height() > 0, kDeadlineMs);
        test::saveViewPicture(*window_, QStringLiteral("update-banner"));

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

        const auto choose = [&](const QString& code) {
            int index = -1;
            QMetaObject::invokeMethod(picker, "indexOfValue", Q_RETURN_ARG(int, index),
                                      Q_ARG(QVariant, code));
            QVERIFY(index >= 0);
            picker->setProperty("currentIndex", index);
            QMetaObject::invokeMethod(picker, "activated", Q_ARG(int, index));
        };
        choose(QStringLiteral("de"));
        QCOMPARE(defaults_->stringValue("appLanguage").value_or("?"), std::string("de"));
        QCOMPARE(defaults_->arrayValue("AppleLanguages").value_or(nullptr), nlohmann::json::array({"de"}));
        QTRY_VERIFY_WITH_TIMEOUT(hint->isVisible(), kDeadlineMs);
        test::saveViewPicture(*settings, QStringLiteral("settings-general"));

        choose(QString()); // back to the language this run started with
        QCOMPARE(defaults_->stringValue("appLanguage").value_or("?"), std::string());
        QVERIFY(!defaults_->contains("AppleLanguages"));
        QTRY_VERIFY_WITH_TIMEOUT(!hint->isVisible(), kDeadlineMs);
    }

    // The settings window opens centred over the main window, whole on its screen, tall enough for
    // the language list to open with every language in view.
    void settingsOpenOverTheMainWindowWithTheWholeLanguageList() {
        // The settings window is placed over the main window's geometry as it stands when it opens.
        const QRect first(200, 120, 1100, 760);
        window_->setGeometry(first);
        QTRY_COMPARE_WITH_TIMEOUT(window_->geometry(), first, kDeadlineMs);
        QQuickWindow* settings = settingsWindow();
        QVERIFY(settings);
        const QRect main = window_->geometry(), placed = settings->geometry();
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
        QMetaObject::invokeMethod(popup, "open");
        QTRY_VERIFY_WITH_TIMEOUT(popup->property("opened").toBool(), kDeadlineMs);
        auto* list = qvariant_cast<QQuickItem*>(popup->property("contentItem"));
        QVERIFY(list);
        // Every row in view: the list is as tall as its rows, no scrolling.
        QTRY_VERIFY_WITH_TIMEOUT(list->property("contentHeight").toDouble() > 0, kDeadlineMs);
        QVERIFY2(list->height() + 0.5 >= list->property("contentHeight").toDouble(),
                 qPrintable(QStringLiteral("%1 of %2")
                                .arg(list->height())
                                .arg(list->property("contentHeight").toDouble())));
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
        tabs->setProperty("currentIndex", 1);
        QCOMPARE(preferences_->settingsTab(), QStringLiteral("about"));
        QCOMPARE(ViewPreferences(defaults_).settingsTab(), QStringLiteral("about")); // stored
        QCOMPARE(settings->width(), 460);
        QQuickItem* check = child(settings->contentItem(), "checkButton");
        QQuickItem* result = child(settings->contentItem(), "checkResult");
        QVERIFY(check && result);
        QTRY_VERIFY_WITH_TIMEOUT(check->isVisible() && check->width() > 0, kDeadlineMs);
        QCOMPARE(child(settings->contentItem(), "versionLine")->property("text").toString(),
                 QStringLiteral("Версия 1.0"));
        QTRY_VERIFY_WITH_TIMEOUT(
            child(settings->contentItem(), "credits")->property("text").toString().contains("Qt 6"),
            kDeadlineMs);

        QSignalSpy finished(model_->updates(), &UpdateChecker::checkFinished);
        QTest::mouseClick(settings, Qt::LeftButton, {}, test::centreOf(check));
        QVERIFY(!check->isEnabled()); // no second check while one runs
        QVERIFY(finished.wait(kDeadlineMs));
        QTRY_COMPARE_WITH_TIMEOUT(result->property("text").toString(), QStringLiteral("Вышла версия 1.2"),
                                  kDeadlineMs);
        QVERIFY(check->isEnabled());
        QQuickItem* download = child(settings->contentItem(), "aboutDownloadButton");
        QVERIFY(download->isVisible());
        test::saveViewPicture(*settings, QStringLiteral("settings-about"));

        server_->answer(200, "<html>maintenance</html>");
        runCheck();
        QTRY_COMPARE_WITH_TIMEOUT(result->property("text").toString(),
                                  QStringLiteral("Не удалось проверить, нет связи с сайтом"), kDeadlineMs);
        server_->answerFeed(feed("1.0"));
        runCheck();
        QTRY_COMPARE_WITH_TIMEOUT(result->property("text").toString(), QStringLiteral("Это последняя версия"),
                                  kDeadlineMs);
    }

    void storedPageThatNamesNoneOpensGeneral() {
        defaults_->set("settingsTab", "advanced");
        QCOMPARE(ViewPreferences(defaults_).settingsTab(), QStringLiteral("general"));
        defaults_->set("appLanguage", "xx");
        QCOMPARE(ViewPreferences(defaults_).appLanguage(), QString());
    }
};

QTEST_MAIN(ShellViewsTest)
#include "shell_views_test.moc"
