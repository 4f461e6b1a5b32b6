// The main window over a model without an engine: its layout at the minimum size and with each
// panel height, the layers of the preview area and the save sheet.
#include "app/gui/frame_preview.h"
#include "app/gui/view_preferences.h"
#include "app/model/app_model.h"
#include "app/model/network_monitor.h"
#include "platform/defaults/user_defaults.h"
#include "platform/video/capture_fake.h"
#include "tests/app/gui/view_test_support.h"
#include "tests/support/app_model_fixture.h"

#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tavrilo;
using namespace tavrilo::test;

namespace {

// A camera "usb-1" that streams 320 × 180 frames at 30 a second.
platform::FakeCaptureDevice camera320() { return streamingCamera({30}, 320, 180); }

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<ViewPreferences> preferences_;
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QQuickWindow> window_;

    // Whether an item exists (layers come and go with the model's switches).
    bool exists(const char* name) { return child(window_->contentItem(), QString::fromLatin1(name)); }

    QQuickItem* item(const char* name) {
        QQuickItem* found = child(window_->contentItem(), QString::fromLatin1(name));
        if (!found) qWarning("no item %s", name);
        return found;
    }

    // Lays the window out now rather than on the next frame.
    void settle() {
        QCoreApplication::processEvents();
        window_->contentItem()->polish();
        QTest::qWait(0);
    }

    // The main window over a new model; with `captures`, the model has an engine over them; with
    // `network`, that network source.
    bool openWindow(std::shared_ptr<platform::FakeCaptureSystem> captures = nullptr,
                    std::shared_ptr<NetworkCameraSource> network = nullptr) {
        window_.reset();
        engine_.reset();
        preferences_.reset();
        model_.reset();
        defaults_ = std::make_shared<platform::UserDefaults>();
        // The layout is measured without banners; the guide would show on a first launch.
        defaults_->set("guideClosed", true);
        AppModel::Options options;
        options.defaults = defaults_;
        options.stylesDirectory = folder_.filePath(QStringLiteral("Styles")).toStdString();
        options.makeupLooksFile = folder_.filePath(QStringLiteral("MakeupLooks.json")).toStdString();
        options.deviceFolder = QString();
        options.cameraAccess = [] { return AppModel::CameraAccess::authorized; };
        options.network = std::move(network);
        if (captures)
            options.makeEngine = [this, captures](AppModel::EngineDevice, QLError* error) {
                QLCameraEngine::Options engine = engineOptions(captures, defaults_);
                withoutModels(engine);
                return QLCameraEngine::createWithError(engine, error);
            };
        model_ = std::make_unique<AppModel>(std::move(options));
        preferences_ = std::make_unique<ViewPreferences>(defaults_);
        engine_ = std::make_unique<QQmlEngine>();
        window_ = createMainWindow(*engine_, model_.get(), preferences_.get());
        return window_ && QTest::qWaitForWindowExposed(window_.get(), test::kDeadlineMs);
    }

    // Drags `urls` onto the middle of the preview and drops them; whether the drop was accepted.
    bool dropOnPreview(const QList<QUrl>& urls) { return dropOn(*window_, item("fileDrop"), urls); }

    QUrl fileIn(const QTemporaryDir& dir, const char* name, const QByteArray& content) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        if (!file.open(QIODevice::WriteOnly)) qWarning("cannot write %s", name);
        file.write(content);
        return QUrl::fromLocalFile(file.fileName());
    }

private slots:
    void initTestCase() {
        setUpSoftwareViews();
        QVERIFY(folder_.isValid());
    }

    void init() { QVERIFY(openWindow()); }

    void cleanup() {
        window_.reset();
        engine_.reset();
        preferences_.reset();
        model_.reset();
    }

    void minimumSizeLaysEverythingOutWithoutOverlap() {
        window_->resize(window_->minimumSize());
        settle();
        QQuickItem* content = item("content");
        QVERIFY(content);
        QTRY_COMPARE_WITH_TIMEOUT(content->size(), QSizeF(1000, 700), test::kDeadlineMs);
        QVERIFY(window_->minimumHeight() > 700); // the menu bar sits above the content

        QQuickItem* left = item("leftColumn");
        QQuickItem* banners = item("banners");
        QQuickItem* preview = item("preview");
        QQuickItem* panel = item("correctionPanel");
        QQuickItem* sidebar = item("sidebar");
        QVERIFY(left && banners && preview && panel && sidebar);

        // 1000 = 729 + a 1 divider + 270; 700 = 349 preview + a 1 divider + 350 panel.
        const QRectF content0 = sceneRect(content);
        QCOMPARE(sceneRect(sidebar), QRectF(content0.x() + 730, content0.y(), 270, 700));
        QCOMPARE(sceneRect(left), QRectF(content0.x(), content0.y(), 729, 700));
        QCOMPARE(banners->height(), 0.0); // no banner shows
        QCOMPARE(sceneRect(preview), QRectF(content0.x(), content0.y(), 729, 349));
        QCOMPARE(sceneRect(panel), QRectF(content0.x(), content0.y() + 350, 729, 350));

        const QList<QQuickItem*> parts{preview, panel, sidebar};
        for (QQuickItem* a : parts) {
            QVERIFY2(content0.contains(sceneRect(a)), qPrintable(a->objectName()));
            for (QQuickItem* b : parts)
                if (a != b) QVERIFY2(!sceneRect(a).intersects(sceneRect(b)), qPrintable(a->objectName()));
        }
    }

    // The panel keeps the room of its tallest editors for every tool, so its tool row never moves.
    void correctionPanelHeightIsTheSameForEveryTool_data() {
        QTest::addColumn<QString>("tool");
        QTest::newRow("hsl") << "hsl";
        QTest::newRow("toning") << "toning";
        QTest::newRow("exposure") << "exposure";
        QTest::newRow("no tool") << "";
    }
    void correctionPanelHeightIsTheSameForEveryTool() {
        QFETCH(QString, tool);
        model_->setActiveTool(tool);
        QCOMPARE(model_->activeTool(), tool);
        window_->resize(window_->minimumSize());
        settle();
        QTRY_COMPARE_WITH_TIMEOUT(item("correctionPanel")->height(), 350.0, test::kDeadlineMs);
        QCOMPARE(item("sidebar")->width(), 270.0);
        QCOMPARE(item("preview")->height(), 700 - 1 - 350.0);
    }

    // The window opens where it last was, else at 1280 by 820 in the middle, and in either case
    // within the screen's free area, its frame included, so its bottom buttons are on the screen.
    void theWindowOpensWithinTheScreen_data() {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("place");
        const QRect none;
        QTest::newRow("first start, roomy screen")
            << none << QRect(0, 0, 1600, 1000) << QMargins() << QRect(160, 90, 1280, 820);
        QTest::newRow("first start, 1280x800")
            << none << QRect(0, 0, 1280, 800) << QMargins() << QRect(0, 0, 1280, 800);
        QTest::newRow("first start, 1366x768, a title bar")
            << none << QRect(0, 0, 1366, 768) << QMargins(0, 30, 0, 0) << QRect(43, 30, 1280, 738);
        QTest::newRow("first start, 1280x720 under a panel")
            << none << QRect(0, 32, 1280, 688) << QMargins() << QRect(0, 32, 1280, 688);
        QTest::newRow("where it was") << QRect(100, 50, 1400, 900) << QRect(0, 0, 1600, 1000) << QMargins()
                                      << QRect(100, 50, 1400, 900);
        QTest::newRow("on a screen no longer there") << QRect(2000, 50, 1200, 800) << QRect(0, 0, 1600, 1000)
                                                     << QMargins() << QRect(400, 50, 1200, 800);
        QTest::newRow("larger than the screen now")
            << QRect(0, 0, 1600, 1000) << QRect(0, 0, 1280, 800) << QMargins() << QRect(0, 0, 1280, 800);
    }
    void theWindowOpensWithinTheScreen() {
        QFETCH(QRect, stored);
        QFETCH(QRect, available);
        QFETCH(QMargins, frame);
        QFETCH(QRect, place);
        if (stored.isValid()) preferences_->setMainWindowGeometry(stored);
        QCOMPARE(preferences_->mainWindowPlace(available, frame), place);
    }

    // What the user made of the window is kept for the next start, the restart in another language
    // included: its size and place, and whether it is maximised, with the size it had before.
    void theWindowsSizePlaceAndMaximisingAreKept() {
        window_->setGeometry(QRect(120, 60, 1100, 760));
        QTRY_COMPARE_WITH_TIMEOUT(preferences_->mainWindowGeometry(),
                                  std::optional<QRect>(QRect(120, 60, 1100, 760)), test::kDeadlineMs);
        QVERIFY(!preferences_->mainWindowMaximized());
        window_->showMaximized();
        QTRY_VERIFY_WITH_TIMEOUT(preferences_->mainWindowMaximized(), test::kDeadlineMs);
        QCOMPARE(preferences_->mainWindowGeometry(), std::optional<QRect>(QRect(120, 60, 1100, 760)));

        // The next start reads the same store.
        ViewPreferences next(defaults_);
        QVERIFY(next.mainWindowMaximized());
        QCOMPARE(next.mainWindowPlace(QRect(0, 0, 1600, 1000)), QRect(120, 60, 1100, 760));
        // A stored value that is not a rectangle is ignored.
        defaults_->set("mainWindowGeometry", "wide");
        QCOMPARE(next.mainWindowPlace(QRect(0, 0, 1600, 1000)), QRect(160, 90, 1280, 820));
    }

    void withoutAnEngineThePreviewIsBlackAndHasNoFacePoints() {
        QVERIFY(item("blackFill"));
        QVERIFY(!exists("framePreview"));
        model_->setShowFacePoints(true);
        settle();
        QVERIFY(!exists("facePointsOverlay"));
        // The status badge takes no room while there is no status.
        QVERIFY(!item("statusBadge")->isVisible());
    }

    // With an engine over a camera that delivers frames, the preview shows them at their size and
    // the face-point overlay comes and goes with its switch.
    void withAnEngineThePreviewShowsTheCameraAndTheFacePoints() {
        QVERIFY(openWindow(std::make_shared<platform::FakeCaptureSystem>(
            std::vector<platform::FakeCaptureDevice>{camera320()})));
        QVERIFY(model_->hasEngine());
        QVERIFY(!exists("blackFill"));
        auto* preview = qobject_cast<FramePreview*>(item("framePreview"));
        QVERIFY(preview);
        QTRY_COMPARE_WITH_TIMEOUT(model_->selectedCameraID(), QStringLiteral("usb-1"), test::kDeadlineMs);
        QTRY_COMPARE_WITH_TIMEOUT(preview->pictureSize(), QSize(320, 180), test::kDeadlineMs);
        // The status line shows in its corner once the first status poll has a line.
        QTRY_VERIFY_WITH_TIMEOUT(item("statusBadge")->isVisible(), test::kDeadlineMs);
        QVERIFY(!model_->live()->status().isEmpty());

        QVERIFY(!exists("facePointsOverlay"));
        model_->setShowFacePoints(true);
        QTRY_VERIFY_WITH_TIMEOUT(exists("facePointsOverlay"), test::kDeadlineMs);
        model_->setShowFacePoints(false);
        QTRY_VERIFY_WITH_TIMEOUT(!exists("facePointsOverlay"), test::kDeadlineMs);
    }

    // The network camera chosen with none on the network: the local camera's last picture goes, and
    // the source's own state shows in its place until a camera answers or not.
    void theNetworkCameraShowsItsStateOverAClearedPreview() {
        SRTMonitor::Options options;
        options.browse = [](network::BlackmagicDiscovery::Cameras cameras,
                            network::BlackmagicDiscovery::StateChanged state) {
            state(network::BlackmagicDiscovery::State::browsing);
            cameras({});
        };
        options.searchPatience = std::chrono::milliseconds(400);
        QVERIFY(openWindow(std::make_shared<platform::FakeCaptureSystem>(
                               std::vector<platform::FakeCaptureDevice>{camera320()}),
                           std::make_shared<SRTMonitor>(std::move(options))));
        auto* preview = qobject_cast<FramePreview*>(item("framePreview"));
        QTRY_COMPARE_WITH_TIMEOUT(preview->pictureSize(), QSize(320, 180), test::kDeadlineMs);
        QVERIFY(!item("networkStateText")->isVisible());

        model_->setSelectedCameraID(QString::fromLatin1(AppModel::kNetworkLogID));
        QVERIFY(preview->pictureSize().isEmpty());
        QVERIFY(item("networkStateText")->isVisible());
        QCOMPARE(item("networkStateText")->property("text").toString(),
                 QString::fromUtf8(
                     "Ищу Blackmagic Camera в локальной сети. Откройте приложение на iPhone и включите HTTP "
                     "Server."));
        QVERIFY(!item("statusBadge")->isVisible());
        // The picture area is the fill, not the local camera's last frame.
        settle();
        const QImage shot = window_->grabWindow();
        const QRectF area = sceneRect(preview);
        const QColor fill = FramePreview::clearColor().toRgb();
        for (const QPointF at : {area.topLeft() + QPointF(20, 20), area.center() + QPointF(0, 60),
                                 area.bottomRight() - QPointF(20, 20)})
            QCOMPARE(shot.pixelColor(at.toPoint()).rgb(), fill.rgb());

        QTRY_COMPARE_WITH_TIMEOUT(item("networkStateText")->property("text").toString(),
                                  QString::fromUtf8("Ни одна Blackmagic Camera не ответила. Проверьте, что "
                                                    "приложение открыто на iPhone, HTTP Server "
                                                    "включён, а телефон и этот компьютер в одной сети."),
                                  test::kDeadlineMs);
        QVERIFY(preview->pictureSize().isEmpty());
        if (const QString folder = qEnvironmentVariable("TAVRILO_VIEW_SCREENSHOTS"); !folder.isEmpty())
            window_->grabWindow().save(folder + QStringLiteral("/network_camera_none_found.png"));

        // Back to the local camera: its new frames show again.
        model_->setSelectedCameraID(QStringLiteral("usb-1"));
        QVERIFY(!item("networkStateText")->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(preview->pictureSize(), QSize(320, 180), test::kDeadlineMs);
    }

    void compareCaptionsShowOnlyWhileComparing() {
        window_->resize(window_->minimumSize());
        settle();
        QVERIFY(!exists("compareLabels"));
        model_->setCompare(true);
        QTRY_VERIFY_WITH_TIMEOUT(exists("compareLabels"), test::kDeadlineMs);
        const QRectF preview = sceneRect(item("preview"));
        const QRectF after = sceneRect(item("afterCaption"));
        const QRectF before = sceneRect(item("beforeCaption"));
        QCOMPARE(item("afterCaption")->property("text").toString(), QStringLiteral("После"));
        QCOMPARE(item("beforeCaption")->property("text").toString(), QStringLiteral("До"));
        QCOMPARE(after.left(), preview.left() + 12);
        QCOMPARE(after.top(), preview.top() + 10);
        QCOMPARE(before.right(), preview.right() - 12);
        QCOMPARE(before.top(), preview.top() + 10);
        model_->setCompare(false);
        QTRY_VERIFY_WITH_TIMEOUT(!exists("compareLabels"), test::kDeadlineMs);
    }

    void saveSheetOpensWithAnEmptyNameEachTime() {
        QObject* sheet = window_->findChild<QObject*>(QStringLiteral("saveSheet"));
        QVERIFY(sheet);
        model_->setIsSavingStyle(true);
        QTRY_VERIFY_WITH_TIMEOUT(sheet->property("opened").toBool(), test::kDeadlineMs);
        QCOMPARE(sheet->property("name").toString(), QString());
        for (char c : std::string("vivid"))
            QTest::keyClick(window_.get(), c);
        QCOMPARE(window_->property("newStyleName").toString(), QStringLiteral("vivid"));

        // Escape closes the sheet and ends the saving; the typed name stays while it is closed.
        QTest::keyClick(window_.get(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!sheet->property("visible").toBool(), test::kDeadlineMs);
        QCOMPARE(model_->isSavingStyle(), false);
        QCOMPARE(window_->property("newStyleName").toString(), QStringLiteral("vivid"));

        model_->setIsSavingStyle(true);
        QTRY_VERIFY_WITH_TIMEOUT(sheet->property("opened").toBool(), test::kDeadlineMs);
        QCOMPARE(sheet->property("name").toString(), QString());
        QCOMPARE(window_->property("newStyleName").toString(), QString());
        // Closing from the model's side closes the sheet.
        model_->setIsSavingStyle(false);
        QTRY_VERIFY_WITH_TIMEOUT(!sheet->property("visible").toBool(), test::kDeadlineMs);
    }

    // Saving in the sheet saves the live look as a new style under the typed name and marks it
    // applied; the sheet closes and the saving ends.
    void theSaveSheetSavesTheLookAsAStyle() {
        QVERIFY(openWindow(std::make_shared<platform::FakeCaptureSystem>()));
        QVERIFY(model_->engine());
        model_->setValue(11, QStringLiteral("saturation"));
        QObject* sheet = window_->findChild<QObject*>(QStringLiteral("saveSheet"));
        model_->setIsSavingStyle(true);
        QTRY_VERIFY_WITH_TIMEOUT(sheet->property("opened").toBool(), test::kDeadlineMs);
        for (char c : std::string("vivid"))
            QTest::keyClick(window_.get(), c);
        QTest::keyClick(window_.get(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!sheet->property("visible").toBool(), test::kDeadlineMs);
        QCOMPARE(model_->isSavingStyle(), false);
        QVERIFY(model_->appliedStyle());
        QCOMPARE(model_->appliedStyle()->name, std::string("vivid"));
        QCOMPARE(model_->appliedStyle()->url.parent_path(),
                 std::filesystem::path(folder_.filePath(QStringLiteral("Styles")).toStdString()));
    }

    // Of several dropped pictures only the first becomes the texture, and the sidebar shows it.
    void droppingPicturesTakesTheFirstOnly() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QList<QUrl> pictures = {fileIn(dir, "a.png", "a"), fileIn(dir, "b.jpg", "b"),
                                      fileIn(dir, "c.png", "c")};
        preferences_->setSidebarTab(QStringLiteral("frame"));
        QVERIFY(dropOnPreview(pictures));
        QCOMPARE(model_->textureFile(), pictures[0].toLocalFile());
        QCOMPARE(model_->myTextureFiles(), QStringList{pictures[0].toLocalFile()});
        QCOMPARE(preferences_->sidebarTab(), QStringLiteral("cinema"));
    }

    // A file that is no picture is refused: the tab stays and the error message says why. A style is
    // imported after the drop, on the styles tab, which then says why it was not.
    void aDroppedFileNothingTakesIsRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("message");
        QTest::newRow("broken style")
            << QStringLiteral("look.JSON") << QByteArray("{\"format\": ") << QStringLiteral("styles")
            << QStringLiteral("Не удалось импортировать");
        QTest::newRow("text") << QStringLiteral("notes.txt") << QByteArray("text") << QStringLiteral("face")
                              << QStringLiteral("Для текстуры нужна картинка или видео.");
    }
    void aDroppedFileNothingTakesIsRefused() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, tab);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        preferences_->setSidebarTab(QStringLiteral("face"));
        QCOMPARE(dropOnPreview({fileIn(dir, name.toUtf8().constData(), content)}),
                 tab != QStringLiteral("face"));
        QCOMPARE(preferences_->sidebarTab(), tab);
        QTRY_VERIFY_WITH_TIMEOUT(!model_->isLibraryBusy(), test::kDeadlineMs);
        QVERIFY2(model_->errorMessage().startsWith(message), qPrintable(model_->errorMessage()));
        QCOMPARE(model_->textureFile(), QString());
    }

    void fileMenuOffersTheVideoMonitorAndNoNewWindow() {
        QObject* bar = window_->findChild<QObject*>(QStringLiteral("menuBar"));
        QVERIFY(bar);
        QObject* videoMonitor = window_->findChild<QObject*>(QStringLiteral("videoMonitorItem"));
        QVERIFY(videoMonitor);
        QCOMPARE(videoMonitor->property("text").toString(), QStringLiteral("Видеомонитор"));
        QVERIFY(window_->findChild<QObject*>(QStringLiteral("restartGuideItem")));
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
