// The main window as a keyboard user meets it, and the feedback of the styles tab's jobs: key events
// through Main.qml over the real model, style library and engine (stand-in kernels, no camera) on
// temporary folders. Only the desktop's file panels are replaced, by answers the test gives. Set
// TAVRILO_VIEW_SCREENSHOTS to a folder to keep pictures of the focus mark.
#include "app/gui/view_preferences.h"
#include "app/model/app_model.h"
#include "app/model/network_monitor.h"
#include "platform/defaults/user_defaults.h"
#include "platform/video/capture_fake.h"
#include "tests/app/gui/scripted_panels.h"
#include "tests/app/gui/view_test_support.h"
#include "tests/support/app_model_fixture.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tavrilo;
using namespace tavrilo::test;

namespace {

QByteArray identityCube() {
    QByteArray text = "LUT_3D_SIZE 2\n";
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < 2; ++g)
            for (int r = 0; r < 2; ++r)
                text +=
                    QByteArray::number(r) + " " + QByteArray::number(g) + " " + QByteArray::number(b) + "\n";
    return text;
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder_;
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<ViewPreferences> preferences_;
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QQuickWindow> window_;
    ScriptedPanels panels_;

    QQuickItem* root() { return window_->contentItem(); }
    QQuickItem* item(const char* name) { return child(root(), name); }
    QQuickItem* focused() { return window_->activeFocusItem(); }

    // The main window at 1280 × 800 on the tab `tab`, over a model with two standard styles and
    // `myStyles` styles of the user's; with `network`, that network source.
    bool openWindow(const char* tab, int myStyles = 0,
                    std::shared_ptr<NetworkCameraSource> network = nullptr) {
        writeFile(folder_->filePath("resources/Styles/Standard.json"),
                  styleText({}, R"({"saturation": 20})"));
        writeFile(folder_->filePath("resources/Styles/Kino303.json"), styleText({}, R"({"contrast": 15})"));
        for (int i = 1; i <= myStyles; ++i)
            writeFile(folder_->filePath(QStringLiteral("styles/mine%1.json").arg(i, 2, 10, QLatin1Char('0'))),
                      styleText(QStringLiteral("Мой стиль %1").arg(i, 2, 10, QLatin1Char('0'))));
        defaults_->set("guideClosed", true);
        // No standard style put on at the first start, which would come at an unknown moment.
        defaults_->set("standardStyleInstalled", true);
        defaults_->set("sidebarTab", tab);
        AppModel::Options options = modelOptions(*folder_, defaults_);
        options.network = std::move(network);
        options.makeEngine = [this](AppModel::EngineDevice, QLError* error) {
            return QLCameraEngine::createWithError(
                standInEngineOptions(std::make_shared<platform::FakeCaptureSystem>(), defaults_), error);
        };
        model_ = std::make_unique<AppModel>(std::move(options));
        preferences_ = std::make_unique<ViewPreferences>(defaults_);
        engine_ = std::make_unique<QQmlEngine>();
        window_ = createMainWindow(*engine_, model_.get(), preferences_.get());
        if (!window_) return false;
        window_->resize(1280, 800);
        window_->requestActivate();
        if (!QTest::qWaitForWindowExposed(window_.get(), kDeadlineMs)) return false;
        if (!QQuickTest::qWaitForPolish(window_.get(), kDeadlineMs)) return false;
        if (QQuickItem* styles = child(root(), "stylesTab")) {
            styles->setProperty("panels", objectValue(&panels_));
            child(styles, "lutSection")->setProperty("panels", objectValue(&panels_));
        }
        return true;
    }

    void press(QQuickWindow& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&window, Qt::Key(key), modifiers);
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { press(*window_, key, modifiers); }

    // Puts the keyboard focus on `target` as Tab would.
    static void tabTo(QQuickItem* target) {
        QVERIFY(target);
        target->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(target->hasActiveFocus());
    }

    QQuickItem* rowNamed(const QString& name) {
        for (QQuickItem* row : itemsNamed(root(), "styleRow"))
            if (child(row, "styleName")->property("text").toString() == name) return row;
        qWarning() << "no row" << name;
        return nullptr;
    }

    // The part of the sidebar's tab area that shows, in the window's coordinates.
    QRectF tabAreaView() {
        auto* flick = qvariant_cast<QQuickItem*>(item("tabArea")->property("contentItem"));
        return sceneRect(flick);
    }

    bool showsInTabArea(QQuickItem* target) {
        const QRectF place = sceneRect(target);
        const QRectF view = tabAreaView();
        return place.top() >= view.top() - 0.5 && place.bottom() <= view.bottom() + 0.5;
    }

    QQuickItem* focusMark() {
        QQuickItem* top = window_->contentItem();
        while (top->parentItem())
            top = top->parentItem();
        return child(top, "focusFrame");
    }

    bool inTabArea(QQuickItem* it) {
        for (QQuickItem* p = it; p; p = p->parentItem())
            if (p == item("tabContent")) return true;
        return false;
    }

    // Presses Tab until the focus comes back to where it first went, checking at each stop that the
    // mark is on it, inside its bounds, and that the sidebar shows it.
    void walk(QList<QQuickItem*>& stops) {
        for (int i = 0; i < 500; ++i) {
            press(Qt::Key_Tab);
            QQuickItem* now = focused();
            QVERIFY2(now && now != root(), "Tab left the controls");
            if (!stops.isEmpty() && now == stops.front()) return;
            QVERIFY2(!stops.contains(now), qPrintable(u8("a second stop on ") + nameOf(now)));
            stops << now;
            QTRY_VERIFY2_WITH_TIMEOUT(
                focusMark() && focusMark()->isVisible() &&
                    sceneRect(now).adjusted(-0.5, -0.5, 0.5, 0.5).contains(sceneRect(focusMark())),
                qPrintable(u8("no mark on ") + nameOf(now)), kDeadlineMs);
            if (inTabArea(now))
                QTRY_VERIFY2_WITH_TIMEOUT(showsInTabArea(now), qPrintable(u8("out of sight: ") + nameOf(now)),
                                          kDeadlineMs);
        }
        QFAIL("Tab never came back to the first stop");
    }

    // Down the tab area, a control beside another after it; left to right along the tool row.
    void checkReadingOrder(const QList<QQuickItem*>& stops) {
        double lastTop = -1;
        double lastLeft = -1;
        for (QQuickItem* stop : stops) {
            if (inTabArea(stop)) {
                const double top = stop->mapToItem(item("tabContent"), QPointF(0, 0)).y();
                QVERIFY2(top + stop->height() > lastTop,
                         qPrintable(u8("above the stop before it: ") + nameOf(stop)));
                lastTop = std::max(lastTop, top);
            }
            if (stop->objectName().startsWith(QStringLiteral("tool_"))) {
                const double left = stop->mapToItem(item("toolRow"), QPointF(0, 0)).x();
                QVERIFY(left > lastLeft);
                lastLeft = left;
            }
        }
    }

private slots:
    void initTestCase() { setUpSoftwareViews(); }

    void init() {
        QVERIFY(freshStore(folder_, defaults_));
        qputenv("XDG_DATA_HOME", folder_->filePath("data").toUtf8());
        panels_.answer.clear();
    }

    void cleanup() {
        window_.reset();
        engine_.reset();
        preferences_.reset();
        model_.reset();
        folder_.reset();
    }

    // Tab goes through every control once, in reading order, scrolling the sidebar to each and
    // marking it inside its bounds; Shift+Tab goes back the same way.
    void tabWalksEveryControlInReadingOrderAndBack() {
        QVERIFY(openWindow("styles", 30));
        QTRY_VERIFY_WITH_TIMEOUT(model_->activeTool().length() > 0, kDeadlineMs);
        QQuickItem* tabContent = item("tabContent");
        QList<QQuickItem*> stops;
        walk(stops);
        if (QTest::currentTestFailed()) return;
        QVERIFY(focused() == stops.front());
        checkReadingOrder(stops);
        if (QTest::currentTestFailed()) return;

        // Every kind of control the mouse reaches is a stop: the tool buttons, the five tabs, the
        // editor's sliders, each style row with its star, the styles tab's buttons.
        const auto isStop = [&](QQuickItem* it) { return stops.contains(it); };
        for (const char* tool : {"tool_exposure", "tool_contrast", "tool_hsl"})
            QVERIFY2(isStop(item(tool)), tool);
        for (const char* tab : {"tab_frame", "tab_face", "tab_makeup", "tab_cinema", "tab_styles"})
            QVERIFY2(isStop(item(tab)), tab);
        for (QQuickItem* track : itemsNamed(item("correctionPanel"), "track"))
            QVERIFY(isStop(track));
        const QList<QQuickItem*> rows = itemsNamed(tabContent, "styleRow");
        QCOMPARE(rows.size(), 32);
        for (QQuickItem* row : rows) {
            const int at = int(stops.indexOf(row));
            QVERIFY2(at >= 0, qPrintable(child(row, "styleName")->property("text").toString()));
            QCOMPARE(stops.value(at + 1), child(row, "favoriteStarButton"));
        }
        // Only controls: a scrolling area is no stop of its own.
        QVERIFY(!isStop(item("toolCarousel")));
        for (const char* button : {"importStyleButton", "importLUTButton", "exportLookButton",
                                   "saveStyleButton", "resetStyleButton", "settingsButton"})
            QVERIFY2(isStop(item(button)), button);

        // Shift+Tab retraces the way.
        for (qsizetype i = stops.size() - 1; i >= 0; --i) {
            press(Qt::Key_Tab, Qt::ShiftModifier);
            QCOMPARE(nameOf(focused()), nameOf(stops[i]));
            QVERIFY(focused() == stops[i]);
        }
        saveViewPicture(*window_, QStringLiteral("keyboard-walk-end"));
    }

    // The other tabs: every stop marked and in sight, in reading order, every slider among them.
    void everyTabIsWalkedInSight_data() {
        QTest::addColumn<QString>("tab");
        for (const char* tab : {"frame", "face", "makeup", "cinema"})
            QTest::newRow(tab) << QString::fromLatin1(tab);
    }
    void everyTabIsWalkedInSight() {
        QFETCH(QString, tab);
        QVERIFY(openWindow(tab.toLatin1().constData()));
        QList<QQuickItem*> stops;
        walk(stops);
        if (QTest::currentTestFailed()) return;
        checkReadingOrder(stops);
        for (QQuickItem* track : itemsNamed(item("tabContent"), "track"))
            if (track->isVisible() && track->isEnabled()) QVERIFY(stops.contains(track));
        saveViewPicture(*window_, QStringLiteral("keyboard-walk-") + tab);
    }

    // The mark shows the keyboard's focus only: a click focuses without one, and no control moves or
    // changes its size for it.
    void theFocusMarkLiesInsideAndOnlyForTheKeyboard() {
        QVERIFY(openWindow("styles", 3));
        QQuickItem* tool = item("tool_contrast");
        QQuickItem* row = rowNamed(u8("Кино 303"));
        QVERIFY(tool && row);
        const QRectF toolPlace = sceneRect(tool), rowPlace = sceneRect(row);

        clickOn(*window_, tool);
        QTRY_COMPARE_WITH_TIMEOUT(model_->activeTool(), QStringLiteral("contrast"), kDeadlineMs);
        QTest::qWait(50);
        QVERIFY(!focusMark() || !focusMark()->isVisible());

        // The same button reached by the keyboard.
        QVERIFY(tool->hasActiveFocus());
        press(Qt::Key_Tab);
        press(Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(tool->hasActiveFocus());
        QTRY_VERIFY_WITH_TIMEOUT(focusMark() && focusMark()->isVisible(), kDeadlineMs);
        QTRY_COMPARE_WITH_TIMEOUT(sceneRect(focusMark()), sceneRect(tool), kDeadlineMs);
        saveViewPicture(*window_, QStringLiteral("keyboard-mark-tool"));
        tabTo(row);
        QTRY_COMPARE_WITH_TIMEOUT(sceneRect(focusMark()), sceneRect(row), kDeadlineMs);
        saveViewPicture(*window_, QStringLiteral("keyboard-mark-row"));
        tabTo(item("tab_cinema"));
        QTRY_COMPARE_WITH_TIMEOUT(sceneRect(focusMark()), sceneRect(item("tab_cinema")), kDeadlineMs);
        saveViewPicture(*window_, QStringLiteral("keyboard-mark-tab"));
        QCOMPARE(sceneRect(tool).size(), toolPlace.size());
        QCOMPARE(sceneRect(row).size(), rowPlace.size());
    }

    // Return, Enter and Space do what a click does on whatever has the focus.
    void returnEnterAndSpacePressWhatHasTheFocus() {
        QVERIFY(openWindow("styles"));

        QQuickItem* row = rowNamed(u8("Кино 303"));
        tabTo(row);
        press(Qt::Key_Return);
        QCOMPARE(model_->value(QStringLiteral("contrast")), 15.0);
        QVERIFY(model_->appliedStyle() && model_->appliedStyle()->url.filename() == "Kino303.json");
        press(Qt::Key_Space);
        QVERIFY(!model_->appliedStyle());
        press(Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(model_->appliedStyle());

        QQuickItem* star = child(row, "favoriteStarButton");
        tabTo(star);
        press(Qt::Key_Space);
        QCOMPARE(model_->favoriteStyleIDs(), QStringList{QStringLiteral("Kino303.json")});
        // The row moved to the favourites; the focus went with it.
        QTRY_COMPARE_WITH_TIMEOUT(focused(), child(rowNamed(u8("Кино 303")), "favoriteStarButton"),
                                  kDeadlineMs);
        press(Qt::Key_Return);
        QCOMPARE(model_->favoriteStyleIDs(), QStringList());

        struct ToolCase {
            const char* button;
            int key;
            const char* tool;
        };
        for (const ToolCase& c : {ToolCase{"tool_contrast", Qt::Key_Return, "contrast"},
                                  ToolCase{"tool_saturation", Qt::Key_Enter, "saturation"},
                                  ToolCase{"tool_exposure", Qt::Key_Space, "exposure"}}) {
            tabTo(item(c.button));
            press(c.key);
            QCOMPARE(model_->activeTool(), QString::fromLatin1(c.tool));
        }

        // The editors' swatches: an HSL channel shown with Space, a toning hue chosen with Return.
        tabTo(item("tool_hsl"));
        press(Qt::Key_Return);
        QQuickItem* green = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((green = item("swatch_green")) != nullptr, kDeadlineMs);
        tabTo(child(green, "swatchButton"));
        press(Qt::Key_Space);
        QCOMPARE(model_->property("selectedChannel").toString(), QStringLiteral("green"));
        tabTo(item("tool_toning"));
        press(Qt::Key_Return);
        QQuickItem* hue = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((hue = item("swatch_toning.shadowsHue_120")) != nullptr, kDeadlineMs);
        tabTo(hue);
        press(Qt::Key_Return);
        QCOMPARE(model_->value(QStringLiteral("toning.shadowsHue")), 120.0);
        QCOMPARE(model_->value(QStringLiteral("toning.shadowsAmount")), 30.0);

        // A plain button: "Выключить стиль" with Return.
        model_->toggleStyle(AppModel::styleEntry(*model_->appliedStyle()));
        QVERIFY(!model_->appliedStyle());
        tabTo(rowNamed(u8("Стандартный")));
        press(Qt::Key_Return);
        QCOMPARE(model_->value(QStringLiteral("saturation")), 20.0);
        tabTo(item("turnStyleOffButton"));
        press(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!model_->appliedStyle(), kDeadlineMs);
        QCOMPARE(model_->value(QStringLiteral("saturation")), 0.0);
    }

    // The arrows step a slider by one, the page keys by a tenth of its range, Home and End go to
    // its ends: on the editor's gradient sliders and on the controls library's sliders alike.
    void arrowsAndPageKeysStepSliders() {
        QVERIFY(openWindow("cinema"));
        tabTo(item("tool_contrast"));
        press(Qt::Key_Return);
        QCOMPARE(model_->activeTool(), QStringLiteral("contrast"));
        QQuickItem* track = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((track = child(item("correctionPanel"), "track")) != nullptr, kDeadlineMs);
        const auto contrast = [this] { return model_->value(QStringLiteral("contrast")); };
        QCOMPARE(contrast(), 0.0);
        // Contrast runs from -100 to 100: a page is 20.
        struct Step {
            int key;
            double expected;
        };
        tabTo(track);
        for (const Step& s : {Step{Qt::Key_Right, 1}, Step{Qt::Key_Up, 2}, Step{Qt::Key_Left, 1},
                              Step{Qt::Key_Down, 0}, Step{Qt::Key_PageUp, 20}, Step{Qt::Key_PageUp, 40},
                              Step{Qt::Key_PageDown, 20}, Step{Qt::Key_End, 100}, Step{Qt::Key_Right, 100},
                              Step{Qt::Key_Home, -100}, Step{Qt::Key_PageDown, -100}}) {
            press(s.key);
            QCOMPARE(contrast(), s.expected);
        }

        QQuickItem* denoise = item("denoiseSlider");
        QVERIFY(denoise);
        const int top = model_->maxDenoiseStrength();
        QVERIFY(top >= 10);
        const double page = std::round(top / 10.0);
        tabTo(denoise);
        press(Qt::Key_Right);
        QCOMPARE(model_->denoiseStrength(), 1.0);
        press(Qt::Key_PageUp);
        QCOMPARE(model_->denoiseStrength(), 1 + page);
        press(Qt::Key_PageDown);
        QCOMPARE(model_->denoiseStrength(), 1.0);
        press(Qt::Key_End);
        QCOMPARE(model_->denoiseStrength(), double(top));
        press(Qt::Key_Home);
        QCOMPARE(model_->denoiseStrength(), 0.0);
    }

    // Escape closes the settings window and the video monitor, each opened from the keyboard; the
    // main window stays.
    void escapeClosesTheSecondaryWindows() {
        SRTMonitor::Options networkOptions;
        networkOptions.restoreFile = (std::filesystem::path(folder_->path().toStdString()) / "restore.json");
        networkOptions.listenPort = 0;
        networkOptions.browse = [](network::BlackmagicDiscovery::Cameras,
                                   network::BlackmagicDiscovery::StateChanged state) {
            state(network::BlackmagicDiscovery::State::browsing);
        };
        networkOptions.resolve = [](const network::BlackmagicEndpoint&,
                                    network::BlackmagicDiscovery::Resolved) {};
        QVERIFY(openWindow("frame", 0, std::make_shared<SRTMonitor>(std::move(networkOptions))));

        tabTo(item("settingsButton"));
        press(Qt::Key_Return);
        auto* settings = qvariant_cast<QQuickWindow*>(window_->property("settingsWindow"));
        QVERIFY(settings);
        QVERIFY(QTest::qWaitForWindowExposed(settings, kDeadlineMs));
        QVERIFY(settings->isVisible());
        // Tab works there too, with its own mark.
        press(*settings, Qt::Key_Tab);
        press(*settings, Qt::Key_Tab);
        QVERIFY(settings->activeFocusItem() && settings->activeFocusItem() != settings->contentItem());
        saveViewPicture(*settings, QStringLiteral("keyboard-settings"));
        press(*settings, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!settings->isVisible(), kDeadlineMs);

        tabTo(item("videoMonitorButton"));
        press(Qt::Key_Return);
        QQuickWindow* monitor = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((monitor =
                                      [] {
                                          for (QWindow* w : QGuiApplication::topLevelWindows())
                                              if (w->objectName() == QStringLiteral("videoMonitorWindow") &&
                                                  w->isVisible())
                                                  return qobject_cast<QQuickWindow*>(w);
                                          return static_cast<QQuickWindow*>(nullptr);
                                      }()) != nullptr,
                                 kDeadlineMs);
        QVERIFY(QTest::qWaitForWindowExposed(monitor, kDeadlineMs));
        press(*monitor, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!monitor->isVisible(), kDeadlineMs);

        press(Qt::Key_Escape);
        QVERIFY(window_->isVisible());
    }

    // An import scrolls its new row (or the LUT) into view and marks it until a style is applied.
    void anImportIsScrolledToAndMarked() {
        QVERIFY(openWindow("styles", 30));
        const QString file = folder_->filePath("import/Привезённый.json");
        writeFile(file, styleText(u8("Привезённый")));
        panels_.answer = file;
        tabTo(item("importStyleButton"));
        press(Qt::Key_Return);
        QQuickItem* row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((row = rowNamed(u8("Привезённый"))) != nullptr, kDeadlineMs);
        QTRY_VERIFY_WITH_TIMEOUT(showsInTabArea(row), kDeadlineMs);
        QVERIFY(child(row, "importedMark")->isVisible());
        for (QQuickItem* other : itemsNamed(item("tabContent"), "styleRow"))
            if (other != row) QVERIFY(!child(other, "importedMark")->isVisible());
        saveViewPicture(*window_, QStringLiteral("import-style"));

        // Back at the top, then a LUT: the section comes into view with its LUT marked.
        tabTo(rowNamed(u8("Стандартный")));
        QTRY_VERIFY_WITH_TIMEOUT(showsInTabArea(rowNamed(u8("Стандартный"))), kDeadlineMs);
        const QString cube = folder_->filePath("import/Flat.cube");
        writeFile(cube, identityCube());
        panels_.answer = cube;
        tabTo(item("importLUTButton"));
        QTRY_VERIFY_WITH_TIMEOUT(showsInTabArea(item("importLUTButton")), kDeadlineMs);
        item("tabArea")->property("contentItem").value<QObject*>()->setProperty("contentY", 0);
        QTRY_VERIFY_WITH_TIMEOUT(!showsInTabArea(item("lutRow")), kDeadlineMs);
        press(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(item("lutRow")->isVisible(), kDeadlineMs);
        QTRY_VERIFY_WITH_TIMEOUT(showsInTabArea(item("lutRow")), kDeadlineMs);
        QVERIFY(child(item("lutRow"), "importedMark")->isVisible());
        QVERIFY(!child(row, "importedMark")->isVisible());
        saveViewPicture(*window_, QStringLiteral("import-lut"));

        // Applying a style is the next step: nothing stays marked.
        tabTo(rowNamed(u8("Кино 303")));
        press(Qt::Key_Return);
        QVERIFY(!child(item("lutRow"), "importedMark")->isVisible() || !item("lutRow")->isVisible());
        QVERIFY(!child(row, "importedMark")->isVisible());
    }

    // A style dropped on the picture opens the styles tab at its new row, marked.
    void aDroppedStyleOpensTheTabAtItsRow() {
        QVERIFY(openWindow("frame", 30));
        const QString file = folder_->filePath(u8("import/Брошенный.json"));
        writeFile(file, styleText(u8("Брошенный")));
        QVERIFY(dropOn(*window_, item("fileDrop"), {QUrl::fromLocalFile(file)}));
        QQuickItem* row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((row = rowNamed(u8("Брошенный"))) != nullptr, kDeadlineMs);
        QTRY_VERIFY_WITH_TIMEOUT(showsInTabArea(row), kDeadlineMs);
        QVERIFY(child(row, "importedMark")->isVisible());
    }

    // An export says where it wrote; the row's menu opens from the keyboard under its row, with
    // "Удалить…" in the destructive colour.
    void anExportSaysWhereItWrote() {
        QVERIFY(openWindow("styles", 1));
        QQuickItem* note = item("exportNote");
        QVERIFY(note && !note->isVisible());

        QQuickItem* row = rowNamed(u8("Мой стиль 01"));
        tabTo(row);
        press(Qt::Key_Menu);
        QObject* menu = item("stylesTab")->findChild<QObject*>(QStringLiteral("styleMenu"));
        QVERIFY(menu);
        QTRY_VERIFY_WITH_TIMEOUT(menu->property("opened").toBool(), kDeadlineMs);
        QQuickItem* deleteItem = nullptr;
        QQuickItem* exportItem = nullptr;
        QQuickItem* top = window_->contentItem();
        while (top->parentItem())
            top = top->parentItem();
        deleteItem = child(top, "deleteItem");
        exportItem = child(top, "exportItem");
        QVERIFY(deleteItem && exportItem);
        QVERIFY(sceneRect(exportItem).top() >= sceneRect(row).bottom() - 0.5);
        auto* deleteLabel = qvariant_cast<QQuickItem*>(deleteItem->property("contentItem"));
        QVERIFY(deleteLabel);
        QCOMPARE(deleteLabel->property("color").value<QColor>(), QColor(QStringLiteral("#ff453a")));

        const QString styleTarget = folder_->filePath(u8("out/Мой стиль.json"));
        QDir().mkpath(folder_->filePath("out"));
        panels_.answer = styleTarget;
        // Down to "Экспортировать…", past "Переименовать…".
        for (int i = 0; i < 4 && focused() != exportItem; ++i)
            press(Qt::Key_Down);
        QCOMPARE(focused(), exportItem);
        press(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(styleTarget), kDeadlineMs);
        QTRY_VERIFY_WITH_TIMEOUT(note->isVisible(), kDeadlineMs);
        QCOMPARE(child(note, "exportNoteText")->property("text").toString(),
                 u8("Файл сохранён: ") + styleTarget);
        saveViewPicture(*window_, QStringLiteral("export-note"));

        const QString cubeTarget = folder_->filePath("out/look.cube");
        panels_.answer = cubeTarget;
        tabTo(item("exportLookButton"));
        press(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(cubeTarget), kDeadlineMs);
        QTRY_COMPARE_WITH_TIMEOUT(child(note, "exportNoteText")->property("text").toString(),
                                  u8("Файл сохранён: ") + cubeTarget, kDeadlineMs);
        QVERIFY(note->isVisible());
    }

    // A row's tip adds only what the row cuts: a long name, not one that shows whole.
    void aRowTipOnlyForACutName() {
        const QString longName = u8("Очень длинное название стиля, которое в строку не помещается");
        writeFile(folder_->filePath("styles/long.json"), styleText(longName));
        QVERIFY(openWindow("styles"));
        QObject* tip = item("stylesTab")->findChild<QObject*>(QStringLiteral("rowTip"));
        QVERIFY(tip);
        QQuickItem* longRow = rowNamed(longName);
        QVERIFY(longRow && child(longRow, "styleName")->property("truncated").toBool());
        // Two moves: the first one only tells the window where the pointer is.
        QTest::mouseMove(window_.get(), centreOf(child(longRow, "styleName")));
        QTest::mouseMove(window_.get(), centreOf(child(longRow, "styleName")) + QPoint(1, 0));
        QTRY_VERIFY_WITH_TIMEOUT(tip->property("visible").toBool(), kDeadlineMs);
        QCOMPARE(tip->property("text").toString(), longName);

        QQuickItem* shortRow = rowNamed(u8("Кино 303"));
        QVERIFY(!child(shortRow, "styleName")->property("truncated").toBool());
        QTest::mouseMove(window_.get(), centreOf(child(shortRow, "styleName")));
        QTRY_VERIFY_WITH_TIMEOUT(!tip->property("visible").toBool(), kDeadlineMs);
        QTest::qWait(1000); // longer than the tip's delay
        QVERIFY(!tip->property("visible").toBool());
    }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
