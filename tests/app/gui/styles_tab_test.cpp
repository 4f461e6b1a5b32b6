// The styles tab and its LUT section as the user drives them: the real views in the sidebar over the
// real model, style library and engine (stand-in kernels) on temporary folders. Only the desktop's
// file panels are replaced, by answers the test gives.
#include "app/gui/view_preferences.h"
#include "app/model/app_model.h"
#include "platform/defaults/user_defaults.h"
#include "platform/video/capture_fake.h"
#include "tests/app/gui/scripted_panels.h"
#include "tests/app/gui/view_test_support.h"
#include "tests/support/app_model_fixture.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tavrilo;
using namespace tavrilo::test;

namespace {

// Builds the text of a complete 2×2×2 cube: the size line, then eight rows with red changing
// fastest, then green, then blue, as the loop nesting gives. Each row is red 0.1 + 0.9·r, green g
// and blue 0.8·b. For example, r=0, g=0, b=0 gives "0.1 0 0" and r=1, g=0, b=1 gives "1 0 0.8".
QByteArray warmCube() {
    QByteArray text = "LUT_3D_SIZE 2\n";
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < 2; ++g)
            for (int r = 0; r < 2; ++r)
                text += QByteArray::number(0.1 + 0.9 * r) + " " + QByteArray::number(g) + " " +
                        QByteArray::number(0.8 * b) + "\n";
    return text;
}

} // namespace

// Each test runs init(), calls show() to build the model and the sidebar over the fresh folder,
// and drives the view only by clicks, keys and invoked QML functions; cleanup() then tears
// everything down so no state carries over to the next test.
class StylesTabTest : public QObject {
    Q_OBJECT

    QQmlEngine engine_;
    // Recreated by freshStore in every init(); every styles, resources, input and output path
    // below is taken inside it.
    std::unique_ptr<QTemporaryDir> folder_;
    // Shared by the model, the preferences and the test itself, so values the test sets before
    // show() are what the views start from, and values the views store can be read back here.
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<ViewPreferences> preferences_;
    std::unique_ptr<QQuickWindow> window_;
    // Each panel opened by the views takes answer as the chosen path, with an empty answer taken
    // as a cancelled panel. proposedNames collects the file names the save panel was offered, and
    // opened counts the open panels.
    ScriptedPanels panels_;
    // Both pointers point into the view tree held by window_; cleanup() clears them together with
    // the window.
    QQuickItem* sidebar_ = nullptr;
    QQuickItem* tab_ = nullptr;

    QString stylesFolder() const { return folder_->filePath("styles"); }
    QString resourcesFolder() const { return folder_->filePath("resources"); }

    // Sets the sidebar tab to styles in the defaults before ViewPreferences is built from them. It
    // returns false at the first piece that is missing, so every test wraps it in QVERIFY.
    bool show() {
        AppModel::Options options = modelOptions(*folder_, defaults_);
        // The device argument is ignored; each engine the model asks for gets its own fake capture
        // system and the shared defaults.
        options.makeEngine = [this](AppModel::EngineDevice, QLError* error) {
            return QLCameraEngine::createWithError(
                standInEngineOptions(std::make_shared<platform::FakeCaptureSystem>(), defaults_), error);
        };
        model_ = std::make_unique<AppModel>(std::move(options));
        defaults_->set("sidebarTab", "styles");
        preferences_ = std::make_unique<ViewPreferences>(defaults_);
        window_ = std::make_unique<QQuickWindow>();
        sidebar_ = qobject_cast<QQuickItem*>(createView(
            engine_, "qrc:/tavrilo/qml/Sidebar.qml",
            {{"model", objectValue(model_.get())}, {"preferences", objectValue(preferences_.get())}}));
        if (!sidebar_) return false;
        // Matches the size given to showInWindow, so the sidebar fills the window that the clicks
        // are sent to.
        sidebar_->setSize(QSize(270, 1400));
        if (!showInWindow(sidebar_, *window_, QSize(270, 1400))) return false;
        tab_ = child(sidebar_, "stylesTab");
        if (!tab_) return false;
        // The tab and its LUT section both get the same panels_, so an answer set before any
        // import or export click is used by whichever of them opens the panel.
        tab_->setProperty("panels", objectValue(&panels_));
        child(tab_, "lutSection")->setProperty("panels", objectValue(&panels_));
        return true;
    }

    // The rows of a group as the user reads them, in order.
    QStringList rowsOf(const char* group) {
        QStringList names;
        QQuickItem* box = child(tab_, group);
        // A group that is missing or hidden reads as an empty list, so a hidden group compares
        // equal to QStringList().
        if (!box || !box->isVisible()) return names;
        for (QQuickItem* row : itemsNamed(box, "styleRow"))
            names << child(row, "styleName")->property("text").toString();
        return names;
    }

    // Searches every group of the tab and returns the first row whose visible name matches. On no
    // match it warns and returns null, so the failure shows up in the log.
    QQuickItem* rowNamed(const QString& name) {
        for (QQuickItem* row : itemsNamed(tab_, "styleRow"))
            if (child(row, "styleName")->property("text").toString() == name) return row;
        qWarning() << "no row" << name;
        return nullptr;
    }

    // Clicks the centre of the item in window coordinates. A QVERIFY failure here returns only
    // from this helper, not from the calling test.
    void click(QQuickItem* item, Qt::MouseButton button = Qt::LeftButton) {
        QVERIFY(item);
        QTest::mouseClick(window_.get(), button, {}, centreOf(item));
    }

    bool shows(const char* name) { return isShown(tab_, name); }

private slots:
    void initTestCase() { setUpViews(); }

    // Both standard styles live under resources with known adjustments, saturation 20 and contrast
    // 15, which the tests read back after applying them. XDG_DATA_HOME points into the temporary
    // folder, and the panel script is reset so no answer leaks from the previous test.
    void init() {
        QVERIFY(freshStore(folder_, defaults_));
        qputenv("XDG_DATA_HOME", folder_->filePath("data").toUtf8());
        writeFile(resourcesFolder() + "/Styles/Standard.json", styleText("", R"({"saturation": 20})"));
        writeFile(resourcesFolder() + "/Styles/Kino303.json", styleText("", R"({"contrast": 15})"));
        panels_.answer.clear();
        panels_.proposedNames.clear();
        panels_.opened = 0;
    }

    // The window goes first, then the preferences and the model the views were bound to, and the
    // folder last so the files outlive everything that may still use them.
    void cleanup() {
        window_.reset();
        sidebar_ = tab_ = nullptr;
        preferences_.reset();
        model_.reset();
        folder_.reset();
    }

    void groupsFollowTheFavourites() {
        QVERIFY(show());
        QCOMPARE(rowsOf("group_standard"), (QStringList{u8("Стандартный"), u8("Кино 303")}));
        QCOMPARE(rowsOf("group_favorites"), QStringList());
        QVERIFY(!shows("group_mine"));
        // No user style: the hint about saving one ends the list.
        QVERIFY(shows("myStylesHeading") && shows("myStylesHint"));

        // The star moves a standard style to the favourites, and back to its place.
        click(child(rowNamed(u8("Кино 303")), "favoriteStarButton"));
        // QTRY because the regrouping follows the click asynchronously. The stored favourite is
        // the file name Kino303.json, not the name shown on the row.
        QTRY_COMPARE_WITH_TIMEOUT(rowsOf("group_favorites"), QStringList{u8("Кино 303")}, kDeadlineMs);
        QCOMPARE(rowsOf("group_standard"), QStringList{u8("Стандартный")});
        QCOMPARE(defaults_->value("favoriteStyles")->dump(), std::string(R"(["Kino303.json"])"));
        click(child(rowNamed(u8("Кино 303")), "favoriteStarButton"));
        // Unstarring puts the style back in its original place in the standard group, after
        // Стандартный.
        QTRY_COMPARE_WITH_TIMEOUT(rowsOf("group_standard"), (QStringList{u8("Стандартный"), u8("Кино 303")}),
                                  kDeadlineMs);

        // Only favourites, with none: the hint and no group, and no "Мои стили" hint.
        click(child(tab_, "onlyFavoritesSwitch"));
        QTRY_VERIFY_WITH_TIMEOUT(shows("noFavoritesHint"), kDeadlineMs);
        QVERIFY(!shows("group_standard") && !shows("group_favorites") && !shows("myStylesHint"));
        // The switch is saved in the model as well as shown in the view.
        QVERIFY(model_->onlyFavoriteStyles());
    }

    // A user style that is a favourite appears only in the favourites, so the mine group stays
    // hidden. Its existence alone still removes the hint about saving one.
    void aUserStyleEndsTheHintEvenAsAFavourite() {
        writeFile(stylesFolder() + "/mine.json", styleText("Моё"));
        defaults_->set("favoriteStyles", platform::UserDefaults::Value::array({"mine.json"}));
        QVERIFY(show());
        QCOMPARE(rowsOf("group_favorites"), QStringList{u8("Моё")});
        QVERIFY(!shows("group_mine"));
        QVERIFY(!shows("myStylesHint"));
    }

    void clickingAppliesAndClickingAgainTurnsOff() {
        QVERIFY(show());
        // "Выключить стиль" keeps its place, only enabled while a style can be turned off, so the
        // rows never move under the pointer: a second click lands on the row the first one chose.
        const auto offEnabled = [this] { return child(tab_, "turnStyleOffButton")->isEnabled(); };
        QVERIFY(shows("turnStyleOffButton"));
        QVERIFY(!offEnabled());
        QQuickItem* row = rowNamed(u8("Кино 303"));
        // Recorded so the row can be shown to stay put once the off button becomes enabled and
        // again after it is disabled.
        const QPointF rowPlace = sceneRect(row).topLeft();
        click(child(row, "styleButton"));
        QTRY_VERIFY_WITH_TIMEOUT(child(row, "appliedMark")->isVisible(), kDeadlineMs);
        // 15 is the contrast written to Kino303.json in init().
        QCOMPARE(model_->value(QStringLiteral("contrast")), 15.0);
        QTRY_VERIFY_WITH_TIMEOUT(offEnabled(), kDeadlineMs);
        QCOMPARE(sceneRect(row).topLeft(), rowPlace);
        QVERIFY(!child(rowNamed(u8("Стандартный")), "appliedMark")->isVisible());

        // Another row applies that style instead.
        click(child(rowNamed(u8("Стандартный")), "styleButton"));
        QTRY_VERIFY_WITH_TIMEOUT(child(rowNamed(u8("Стандартный")), "appliedMark")->isVisible(), kDeadlineMs);
        QVERIFY(!child(row, "appliedMark")->isVisible());
        QCOMPARE(model_->value(QStringLiteral("saturation")), 20.0);

        click(child(rowNamed(u8("Стандартный")), "styleButton"));
        // Clicking the applied row again clears the applied style, and saturation drops from 20
        // back to 0.
        QTRY_VERIFY_WITH_TIMEOUT(!model_->appliedStyle(), kDeadlineMs);
        QCOMPARE(model_->value(QStringLiteral("saturation")), 0.0);
        QTRY_VERIFY_WITH_TIMEOUT(!offEnabled(), kDeadlineMs);
        QVERIFY(shows("turnStyleOffButton"));
        QCOMPARE(sceneRect(row).topLeft(), rowPlace);
    }

    // A failed LUT import is said over the tab, which stays where it was, until it is no longer true:
    // a later import succeeds, a style replaces the look, or the user closes it. Another sentence that
    // has replaced it stays through all of these but the closing.
    void aFailedLUTImportIsSaidUntilItIsNoLongerTrue_data() {
        // The one column names the way the failure message ends: by a later successful import, by
        // applying a style, or by closing the card.
        QTest::addColumn<QString>("ending");
        QTest::newRow("a later import") << "import";
        QTest::newRow("a style applied") << "style";
        QTest::newRow("closed") << "close";
    }
    void aFailedLUTImportIsSaidUntilItIsNoLongerTrue() {
        QFETCH(QString, ending);
        QVERIFY(show());
        // The error card belongs to the sidebar, not to the tab, so it is looked up from the
        // sidebar.
        QQuickItem* card = child(sidebar_, "errorCard");
        QQuickItem* firstRow = child(tab_, "importStyleButton");
        QVERIFY(card && firstRow);
        const QPointF rowPlace = sceneRect(firstRow).topLeft();
        // Declares a size of 2 but has one row where eight are needed, so its import fails.
        writeFile(folder_->filePath("in/broken.cube"), "LUT_3D_SIZE 2\n0 0 0\n");
        writeFile(folder_->filePath("in/Плёнка.cube"), warmCube());
        const auto importLUT = [&](const char* name) {
            panels_.answer = folder_->filePath(QStringLiteral("in/") + u8(name));
            click(child(tab_, "importLUTButton"));
        };

        importLUT("broken.cube");
        QTRY_VERIFY_WITH_TIMEOUT(card->isVisible(), kDeadlineMs);
        const QString failure = child(card, "errorLine")->property("text").toString();
        QVERIFY2(failure.startsWith(u8("LUT не импортирован: ")), qPrintable(failure));
        // Waits for layout polish so the position check sees the layout with the card shown,
        // proving the card does not push the tab's rows.
        QVERIFY(QQuickTest::qWaitForPolish(window_.get(), kDeadlineMs));
        QCOMPARE(sceneRect(firstRow).topLeft(), rowPlace);

        if (ending == "import") {
            importLUT("Плёнка.cube");
            QTRY_VERIFY_WITH_TIMEOUT(shows("lutRow"), kDeadlineMs);
        } else if (ending == "style") {
            click(child(rowNamed(u8("Кино 303")), "styleButton"));
            QTRY_VERIFY_WITH_TIMEOUT(model_->appliedStyle(), kDeadlineMs);
        } else {
            click(child(card, "dismissErrorButton"));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!card->isVisible(), kDeadlineMs);
        // The model's message is cleared, not just the card hidden.
        QCOMPARE(model_->errorMessage(), QString());

        // The LUT's failure replaced by a sentence about something else, which the LUT's ending
        // does not make untrue.
        importLUT("broken.cube");
        QTRY_VERIFY_WITH_TIMEOUT(card->isVisible(), kDeadlineMs);
        // Replaces the LUT failure with an unrelated message. Then the same ending is repeated,
        // and only closing the card may clear this message.
        model_->setErrorMessage(u8("Камеры не найдены."));
        if (ending == "import")
            importLUT("Плёнка.cube");
        else if (ending == "style")
            click(child(rowNamed(u8("Стандартный")), "styleButton"));
        else
            click(child(card, "dismissErrorButton"));
        // One pass of the event loop instead of QTRY, since in two of the three cases the expected
        // outcome is that nothing changes.
        QCoreApplication::processEvents();
        QCOMPARE(model_->errorMessage(), ending == "close" ? QString() : u8("Камеры не найдены."));
    }

    void theContextMenuOffersWhatTheStyleAllows() {
        writeFile(stylesFolder() + "/mine.json", styleText("Моё"));
        QVERIFY(show());
        // The menu is found with findChild on QObject because it need not be a QQuickItem among
        // the tab's visual children.
        QObject* menu = tab_->findChild<QObject*>(QStringLiteral("styleMenu"));
        QVERIFY(menu);
        const auto shown = [&](const char* name) {
            auto* item = menu->findChild<QQuickItem*>(QString::fromLatin1(name));
            return item && item->isVisible();
        };
        click(child(rowNamed(u8("Стандартный")), "styleButton"), Qt::RightButton);
        QTRY_VERIFY_WITH_TIMEOUT(menu->property("opened").toBool(), kDeadlineMs);
        // A standard style can be exported as a style or as a LUT but cannot be renamed or
        // deleted.
        QVERIFY(shown("exportItem") && shown("exportLUTItem"));
        QVERIFY(!shown("renameItem") && !shown("deleteItem"));
        // Escape closes the menu; the test waits for it to be hidden before opening it on another
        // row.
        QTest::keyClick(window_.get(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!menu->property("visible").toBool(), kDeadlineMs);

        click(child(rowNamed(u8("Моё")), "styleButton"), Qt::RightButton);
        QTRY_VERIFY_WITH_TIMEOUT(menu->property("opened").toBool(), kDeadlineMs);
        QVERIFY(shown("renameItem") && shown("deleteItem"));
        // Rename: the sidebar's sheet opens with the style's name.
        QMetaObject::invokeMethod(menu->findChild<QObject*>(QStringLiteral("renameItem")), "triggered");
        QCOMPARE(sidebar_->property("newName").toString(), u8("Моё"));
        QCOMPARE(sidebar_->property("renaming").toMap().value("url").toString(),
                 stylesFolder() + "/mine.json");
    }

    void exportsGoThroughTheSavePanel() {
        writeFile(stylesFolder() + "/mine.json", styleText("Моё"));
        QVERIFY(show());
        const QString target = folder_->filePath("out/Моё.json");
        QDir().mkpath(folder_->filePath("out"));
        panels_.answer = target;
        // back() is the user style here, as the Моё.json proposal checked below confirms.
        QVariant style = AppModel::styleEntry(model_->styles().back());
        QMetaObject::invokeMethod(tab_, "exportStyle", Q_ARG(QVariant, style));
        // The proposed name is the style's shown name plus .json, not its file name mine.json.
        QCOMPARE(panels_.proposedNames, QStringList{u8("Моё.json")});
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(target), kDeadlineMs);

        // The look's LUT with no style and none applied is proposed as "Tavrilo.cube".
        panels_.answer = folder_->filePath("out/look.cube");
        // An empty QVariant means no style; with none applied either, the proposal falls back to
        // Tavrilo.cube.
        QMetaObject::invokeMethod(tab_, "exportLUT", Q_ARG(QVariant, QVariant()));
        QCOMPARE(panels_.proposedNames.back(), u8("Tavrilo.cube"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder_->filePath("out/look.cube")), kDeadlineMs);

        // A cancelled panel does nothing.
        panels_.answer.clear();
        QMetaObject::invokeMethod(tab_, "exportLUT", Q_ARG(QVariant, style));
        QCOMPARE(panels_.proposedNames.back(), u8("Моё.cube"));
        QCOMPARE(model_->errorMessage(), QString());
    }

    void importThroughTheOpenPanelListsTheStyle() {
        QVERIFY(show());
        writeFile(folder_->filePath("in/trip.json"), styleText("Поездка"));
        panels_.answer = folder_->filePath("in/trip.json");
        click(child(tab_, "importStyleButton"));
        // Exactly one open panel per click.
        QCOMPARE(panels_.opened, 1);
        QTRY_COMPARE_WITH_TIMEOUT(rowsOf("group_mine"), QStringList{u8("Поездка")}, kDeadlineMs);

        // Not a style: the sidebar's error line says so and the list stays.
        writeFile(folder_->filePath("in/bad.json"), "[1, 2]");
        panels_.answer = folder_->filePath("in/bad.json");
        click(child(tab_, "importStyleButton"));
        QTRY_VERIFY_WITH_TIMEOUT(child(sidebar_, "errorLine")->isVisible(), kDeadlineMs);
        QVERIFY(child(sidebar_, "errorLine")
                    ->property("text")
                    .toString()
                    .startsWith(u8("Не удалось импортировать: ")));
        // The failed import leaves the already imported style in place.
        QCOMPARE(rowsOf("group_mine"), QStringList{u8("Поездка")});
    }

    void theLUTSectionFollowsTheLook() {
        QVERIFY(show());
        // With no LUT in the look, only the export button shows.
        QVERIFY(!shows("lutRow") && !shows("lutAmountSlider") && !shows("lutNotice"));
        QVERIFY(shows("exportLookButton"));

        writeFile(folder_->filePath("in/Плёнка.cube"), warmCube());
        panels_.answer = folder_->filePath("in/Плёнка.cube");
        click(child(tab_, "importLUTButton"));
        QTRY_VERIFY_WITH_TIMEOUT(shows("lutRow"), kDeadlineMs);
        // The title is the file name without its .cube extension.
        QCOMPARE(child(tab_, "lutTitle")->property("text").toString(), u8("Плёнка"));
        QVERIFY(shows("lutAmountSlider"));
        // A fresh import starts at full amount, 100, which is also the slider's default.
        QCOMPARE(child(tab_, "lutAmountSlider")->property("value").toDouble(), 100.0);
        QCOMPARE(child(tab_, "lutAmountSlider")->property("defaultValue").toDouble(), 100.0);

        click(child(tab_, "removeLUTButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!shows("lutRow"), kDeadlineMs);
        QVERIFY(!shows("lutAmountSlider"));
    }

    void aLUTThatFailsToLoadShowsItsNoticeAndNoSlider() {
        // The style names a LUT file that is never written, at amount 80.
        writeFile(stylesFolder() + "/lost.json",
                  styleText("Lost", R"({"lut": {"file": "Gone-1a2b3c4d.cube", "amount": 80}})"));
        QVERIFY(show());
        click(child(rowNamed(u8("Lost")), "styleButton"));
        QTRY_VERIFY_WITH_TIMEOUT(shows("lutNotice"), kDeadlineMs);
        // The notice names the missing file, and the row stays shown, but with no slider since
        // there is nothing to mix.
        QVERIFY(child(tab_, "lutNotice")->property("text").toString().contains(u8("Gone-1a2b3c4d.cube")));
        QVERIFY(shows("lutRow"));
        QVERIFY(!shows("lutAmountSlider"));
    }

    // The preview depends only on the file's name.
    void previewColoursFollowTheFileName() {
        // A user style with the same file name as the standard resource style but a different
        // shown name. Equal colours for both rows show that the name on screen plays no part.
        writeFile(stylesFolder() + "/Standard.json", styleText("Копия"));
        writeFile(stylesFolder() + "/other.json", styleText("Другой"));
        QVERIFY(show());
        const auto colours = [&](const char* name) {
            QStringList names;
            for (const QVariant& colour : rowNamed(u8(name))->property("colors").toList())
                names << colour.value<QColor>().name(QColor::HexArgb);
            return names;
        };
        QCOMPARE(colours("Копия"), colours("Стандартный"));
        QCOMPARE(colours("Копия").size(), 2);
        // The exact colours are pinned, so any change to how they are derived fails here.
        QCOMPARE(colours("Кино 303"), (QStringList{"#ff5e5ce6", "#ffbf5af2", "#ffff9f0a"}));
        QCOMPARE(colours("Другой").size(), 2);
        QVERIFY(colours("Другой") != colours("Копия"));
    }
};

// Creates the application and runs every private slot as a test. The moc include is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(StylesTabTest)
#include "styles_tab_test.moc"
