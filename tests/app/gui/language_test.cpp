// The interface in each of its languages, over the real model: every text on the main window, each
// sidebar tab with every section open, each tool's editor and the settings window comes from the
// language's catalogue (no English left in the Russian interface), each text fits the control that
// shows it, and Qt's own file dialog speaks the same language. With TAVRILO_VIEW_SCREENSHOTS naming a
// folder, the windows are saved there.
#include "app/gui/app_language.h"
#include "app/gui/app_palette.h"
#include "app/gui/file_panels.h"
#include "app/gui/view_preferences.h"
#include "app/model/app_model.h"
#include "backends/gpu/ql_skin_check.h"
#include "platform/defaults/user_defaults.h"
#include "tests/app/gui/view_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QXmlStreamReader>

#include <cmath>
#include <memory>

using namespace tavrilo;
using tavrilo::test::kDeadlineMs;

namespace {

// The Russian source texts whose translation in `language` differs from them.
QSet<QString> sourcesTranslatedAway(const QString& language) {
    QSet<QString> sources;
    QFile file(QStringLiteral(TAVRILO_I18N_DIR "/tavrilo_%1.ts").arg(language));
    if (!file.open(QIODevice::ReadOnly)) return sources;
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("source")) source = xml.readElementText();
        if (xml.name() == QLatin1String("translation")) {
            const QString translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (translation != source) sources.insert(source);
        }
    }
    return sources;
}

bool hasCyrillic(const QString& text) {
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    return cyrillic.match(text).hasMatch();
}

// Every word of the Russian sources written in Latin letters: names (Blackmagic Camera, PipeWire),
// abbreviations (HSL, LUT) and the standard styles' own names. Read from a catalogue's sources.
QSet<QString> latinWordsOfTheSources() {
    QSet<QString> words;
    QFile file(QStringLiteral(TAVRILO_I18N_DIR "/tavrilo_en.ts"));
    if (!file.open(QIODevice::ReadOnly)) return words;
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]+"));
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("source"))
            continue;
        for (auto match = latin.globalMatch(xml.readElementText()); match.hasNext();)
            words.insert(match.next().captured());
    }
    return words;
}

// A text of the Russian interface in English: no Cyrillic, and a word of Latin letters that no
// Russian source text holds ("Look in").
bool readsEnglish(const QString& text, const QSet<QString>& latinOfSources) {
    if (hasCyrillic(text)) return false;
    static const QRegularExpression word(QStringLiteral("[A-Za-z]*[a-z][A-Za-z]*"));
    for (auto match = word.globalMatch(text); match.hasNext();)
        if (!latinOfSources.contains(match.next().captured())) return true;
    return false;
}

// The texts Qt's file dialog shows in `folder`, as Qt shows them or, `asTheApplicationShows`, as the
// application's panels do: its labels, its buttons, and of each entry of its list the kind and the
// date. Saved as `picture` when screenshots are asked for.
// With `faults`, what the dialog cuts at its first size is added there.
QStringList fileDialogTexts(const QString& folder, bool asTheApplicationShows,
                            const QString& picture = QString(), QStringList* faults = nullptr) {
    QFileDialog dialog(nullptr, QString(), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (asTheApplicationShows) speakInterfaceLanguage(dialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    QCoreApplication::processEvents();
    QStringList texts;
    // The list fills in as the folder is read.
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (list &&
        QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) >= 2; }, kDeadlineMs)) {
        const QAbstractItemModel& model = *list->model();
        for (int row = 0; row < model.rowCount(list->rootIndex()); ++row)
            for (int column : {2, 3}) // kind, date
                texts << model.index(row, column, list->rootIndex()).data().toString();
        QCoreApplication::processEvents();
        // What each column needs, through the base class, where it is public.
        const auto* view = static_cast<const QAbstractItemView*>(list);
        for (int column : {1, 2, 3}) // size, kind, date
            if (faults && list->header()->sectionSize(column) < view->sizeHintForColumn(column))
                *faults << QStringLiteral("file dialog: column %1 is cut (%2 of %3 px)")
                               .arg(column)
                               .arg(list->header()->sectionSize(column))
                               .arg(view->sizeHintForColumn(column));
    }
    const QString pictures = qEnvironmentVariable("TAVRILO_VIEW_SCREENSHOTS");
    if (!pictures.isEmpty() && !picture.isEmpty()) dialog.grab().save(pictures + QLatin1Char('/') + picture);
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty()) texts << label->text();
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        if (button->isVisible() && !button->text().isEmpty()) texts << button->text();
    return texts;
}

// Text-showing items: Text, Label, TextEdit and the controls' own `text`.
void collectTexts(QQuickItem* item, QList<QQuickItem*>& found) {
    if (!item->isVisible() || item->opacity() == 0) return;
    const QVariant text = item->property("text");
    if (text.isValid() && text.typeId() == QMetaType::QString && !text.toString().trimmed().isEmpty())
        found.append(item);
    for (QQuickItem* child : item->childItems())
        collectTexts(child, found);
}

// Texts that show what the user or a file wrote (names, release notes) may be shortened with an
// ellipsis; the interface's own texts may not.
const QSet<QString> kShortenedByDesign{QStringLiteral("updateNotes")};

// Names shown as they are in every language: styles' names (the standard ones' included), and the
// credits, which name libraries and their licences.
const QSet<QString> kNamedByTheUser{QStringLiteral("styleName"), QStringLiteral("credits")};
// The HSL sliders' titles are shown as they are in every language, like "HSL" itself.
const QSet<QString> kShownAsTheyAre{QStringLiteral("Hue"), QStringLiteral("Saturation"),
                                    QStringLiteral("Lightness")};

// A text of the interface must show whole: not elided or cut short, and, when it neither wraps nor
// shrinks, as wide as its words, so that its end does not run over the next control.
bool textFits(QQuickItem* item) {
    if (!item->inherits("QQuickText") || kShortenedByDesign.contains(item->objectName())) return true;
    if (item->property("truncated").toBool()) return false;
    if (item->property("wrapMode").toInt() != 0 || item->property("elide").toInt() != 0 ||
        item->property("fontSizeMode").toInt() != 0)
        return true;
    return item->implicitWidth() <= item->width() + 1.0 || item->width() == 0;
}

// ---- layout ----

using tavrilo::test::collectPieces;
using tavrilo::test::nameOf;

// A tile's accessories (the favourite star, the remove button) lie on the tile by design.
bool drawnOnItsTile(const QQuickItem* accessory, const QQuickItem* tile) {
    if (tile->objectName() != QLatin1String("tileButton")) return false;
    for (const QQuickItem* above = accessory->parentItem(); above; above = above->parentItem())
        if (above == tile->parentItem()) return true;
    return false;
}

// The error sentence lies over the foot of the sidebar by design, and the tab scrolls from under it.
bool liesOverTheTab(const QQuickItem* piece) {
    for (const QQuickItem* above = piece; above; above = above->parentItem())
        if (above->objectName() == QLatin1String("errorCard")) return true;
    return false;
}

// What lies outside `area` or on top of another piece, in words; nothing when the layout holds.
QStringList layoutFaults(QQuickItem* root, const QRectF& area) {
    QStringList faults;
    QList<QQuickItem*> pieces;
    collectPieces(root, pieces);
    constexpr double kSlack = 0.5;
    for (QQuickItem* piece : pieces) {
        const QRectF rect = tavrilo::test::sceneRect(piece);
        if (rect.left() < area.left() - kSlack || rect.right() > area.right() + kSlack)
            faults << QStringLiteral("%1 spans x %2..%3 outside %4..%5")
                          .arg(nameOf(piece))
                          .arg(rect.left())
                          .arg(rect.right())
                          .arg(area.left())
                          .arg(area.right());
    }
    for (qsizetype i = 0; i < pieces.size(); ++i)
        for (qsizetype j = i + 1; j < pieces.size(); ++j) {
            if (drawnOnItsTile(pieces[i], pieces[j]) || drawnOnItsTile(pieces[j], pieces[i]) ||
                liesOverTheTab(pieces[i]) != liesOverTheTab(pieces[j]))
                continue;
            const QRectF common =
                tavrilo::test::sceneRect(pieces[i]).intersected(tavrilo::test::sceneRect(pieces[j]));
            if (common.width() > 1 && common.height() > 1)
                faults << QStringLiteral("%1 overlaps %2").arg(nameOf(pieces[i]), nameOf(pieces[j]));
        }
    return faults;
}

// The main window over the real model, without an engine, with every section of the makeup tab open
// so that each of their texts is seen.
struct MainWindow {
    std::shared_ptr<platform::UserDefaults> defaults = std::make_shared<platform::UserDefaults>();
    std::unique_ptr<AppModel> model;
    std::unique_ptr<ViewPreferences> preferences;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QString errors;

    explicit MainWindow(const QTemporaryDir& folder, QSize size = QSize()) {
        AppModel::Options options;
        options.defaults = defaults;
        options.stylesDirectory = folder.filePath(QStringLiteral("Styles")).toStdString();
        options.makeupLooksFile = folder.filePath(QStringLiteral("MakeupLooks.json")).toStdString();
        options.resourcesDirectory = TAVRILO_RESOURCES_DIR;
        options.deviceFolder = QString();
        options.cameraAccess = [] { return AppModel::CameraAccess::authorized; };
        model = std::make_unique<AppModel>(std::move(options));
        preferences = std::make_unique<ViewPreferences>(defaults);
        model->setMakeupEnabled(true);
        for (const char* section : {"makeupSectionLooks", "makeupSectionLips", "makeupSectionEyes",
                                    "makeupSectionBrows", "makeupSectionFace"})
            preferences->setFlag(QString::fromLatin1(section), true);
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/tavrilo/qml/Main.qml")));
        window.reset(qobject_cast<QQuickWindow*>(component.createWithInitialProperties(
            {{QStringLiteral("model"), QVariant::fromValue(model.get())},
             {QStringLiteral("preferences"), QVariant::fromValue(preferences.get())}})));
        errors = component.errorString();
        if (window && size.isValid()) window->resize(size);
    }
};

} // namespace

class LanguageTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QStringList englishFileDialog_;

private slots:
    void initTestCase() {
        test::setUpSoftwareViews();
        // A folder and a picture to list, dated now.
        QVERIFY(QDir(folder_.path()).mkpath(QStringLiteral("dialog/Снимки")));
        QImage(4, 4, QImage::Format_RGB32).save(folder_.filePath(QStringLiteral("dialog/кадр.png")));
        englishFileDialog_ = fileDialogTexts(folder_.filePath(QStringLiteral("dialog")), false);
        QVERIFY(englishFileDialog_.contains(QStringLiteral("Cancel")));
        QVERIFY(englishFileDialog_.contains(QStringLiteral("Folder")));
        QVERIFY(englishFileDialog_.contains(QStringLiteral("PNG image")));
    }

    // The interface's language is the chosen one, else the system's first that has a catalogue,
    // else Russian, the sources' own; Qt's dialogs follow it, Russian included.
    void theInterfaceLanguageAndQtsTextsFollowIt_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("system");
        QTest::addColumn<QString>("language");
        QTest::newRow("chosen") << "de" << QStringList{"fr-FR"} << "de";
        QTest::newRow("system") << "" << QStringList{"fr-FR", "de-DE"} << "fr";
        QTest::newRow("second of the system's") << "" << QStringList{"pt-BR", "uk-UA"} << "uk";
        QTest::newRow("none of ours") << "" << QStringList{"pt-BR", "C"} << "ru";
        QTest::newRow("unknown choice") << "xx" << QStringList{"en-US"} << "en";
    }
    void theInterfaceLanguageAndQtsTextsFollowIt() {
        QFETCH(QString, chosen);
        QFETCH(QStringList, system);
        QFETCH(QString, language);
        QCOMPARE(app_language::shown(chosen, system), language);
    }

    // Every tab in every language fits the sidebar's column at the window's first size and at
    // 1280 by 800: no control or text reaches past the column or lies on another, with the controls
    // that come and go shown (the skin check with a proposal, the framing's reset, the transfer's
    // undo, the load warning).
    void everyTabFitsTheSidebar_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        for (const char* language : {"ru", "en", "uk", "de", "es", "fr"}) {
            QTest::addRow("%s, first size", language) << QString::fromLatin1(language) << QSize();
            QTest::addRow("%s, 1280x800", language) << QString::fromLatin1(language) << QSize(1280, 800);
        }
    }
    void everyTabFitsTheSidebar() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        app_language::Translations translations(language);
        MainWindow app(folder_, size);
        QVERIFY2(app.window, qPrintable(app.errors));
        QVERIFY(QTest::qWaitForWindowExposed(app.window.get(), kDeadlineMs));
        qlet::skin::SkinCheck check;
        check.hueOffset = -20;
        check.chromaRatio = 1.8f;
        check.clippedShare = 0.2f;
        check.hueZone = 2;
        check.chromaZone = 2;
        check.tintHint = -6;
        check.onSkinZone = true;
        app.model->setSkinCheckEnabled(true);
        app.model->receiveSkinCheck(std::make_shared<const QLSkinCheck>(check));

        QQuickItem* sidebar = tavrilo::test::child(app.window->contentItem(), "sidebar");
        QVERIFY(sidebar);
        QStringList faults;
        for (const QVariant& tab : app.preferences->sidebarTabs()) {
            const QString id = tab.toMap().value(QStringLiteral("id")).toString();
            app.preferences->setSidebarTab(id);
            QVERIFY(QQuickTest::qWaitForPolish(app.window.get(), kDeadlineMs));
            // What the model shows only in some states, shown here by hand.
            for (const char* name : {"resetCompositionButton", "undoTransferButton"})
                for (QQuickItem* item : tavrilo::test::itemsNamed(sidebar, QString::fromLatin1(name)))
                    item->setVisible(true);
            for (QQuickItem* notice : tavrilo::test::itemsNamed(sidebar, QStringLiteral("formatNotice")))
                notice->setProperty("text", app.model->widestLoadNotice());
            // Wrapped texts take their height once their width is known: a layout may take a few
            // passes to settle.
            for (int pass = 0; pass < 4; ++pass) {
                QVERIFY(QQuickTest::qWaitForPolish(app.window.get(), kDeadlineMs));
                QCoreApplication::processEvents();
            }
            QQuickItem* content = tavrilo::test::child(sidebar, "tabContent");
            QVERIFY(content);
            // The tab titles show at their full size.
            for (const QVariant& title : app.preferences->sidebarTabs()) {
                const QString name =
                    QStringLiteral("tab_") + title.toMap().value(QStringLiteral("id")).toString();
                auto* label =
                    qvariant_cast<QQuickItem*>(tavrilo::test::child(sidebar, name)->property("contentItem"));
                if (label->implicitWidth() > label->width() + 0.5)
                    faults << QStringLiteral("%1: \"%2\" shrinks to fit (%3 of %4 px)")
                                  .arg(name, label->property("text").toString())
                                  .arg(label->width())
                                  .arg(label->implicitWidth());
            }
            const QRectF column = tavrilo::test::sceneRect(content);
            for (const QString& fault :
                 layoutFaults(sidebar, tavrilo::test::sceneRect(sidebar)) + layoutFaults(content, column))
                faults << id + QStringLiteral(": ") + fault;
            if (QQuickItem* shown = qvariant_cast<QQuickItem*>(content->property("item")))
                if (std::abs(shown->width() - column.width()) > 0.5 || std::abs(shown->x()) > 0.5)
                    faults << QStringLiteral("%1: the tab is %2 wide at x %3 in a column %4 wide")
                                  .arg(id)
                                  .arg(shown->width())
                                  .arg(shown->x())
                                  .arg(column.width());
            tavrilo::test::saveViewPicture(
                *app.window, QStringLiteral("layout-%1-%2-%3").arg(language, id).arg(app.window->height()));
        }
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void everyTextIsTranslatedAndFits_data() {
        QTest::addColumn<QString>("language");
        for (const char* language : {"ru", "en", "uk", "de", "es", "fr"})
            QTest::newRow(language) << QString::fromLatin1(language);
    }
    void everyTextIsTranslatedAndFits() {
        QFETCH(QString, language);
        app_language::Translations translations(language);
        // Russian too: its catalogue holds the messages written in English below the interface.
        QVERIFY(translations.installed().contains(QStringLiteral("tavrilo")));
        QVERIFY(translations.installed().contains(QStringLiteral("qtbase")));
        const QSet<QString> russianOnly =
            language == QLatin1String("ru") ? QSet<QString>() : sourcesTranslatedAway(language);
        const QSet<QString> latinOfSources = latinWordsOfTheSources();

        MainWindow app(folder_);
        QVERIFY2(app.window, qPrintable(app.errors));
        AppModel& model = *app.model;
        ViewPreferences& preferences = *app.preferences;
        QQuickWindow* const window = app.window.get();
        QVERIFY(QTest::qWaitForWindowExposed(window, kDeadlineMs));
        QMetaObject::invokeMethod(window, "openSettings");
        auto* settings = qvariant_cast<QQuickWindow*>(window->property("settingsWindow"));
        QVERIFY(settings && QTest::qWaitForWindowExposed(settings, kDeadlineMs));

        QStringList faults;
        const auto inspect = [&](QQuickWindow* shown, const QString& where) {
            QCoreApplication::processEvents();
            QTest::qWait(50);
            QList<QQuickItem*> items;
            // From the root item, so that open pop-ups (in the overlay beside the content) count too.
            QQuickItem* top = shown->contentItem();
            while (top->parentItem())
                top = top->parentItem();
            collectTexts(top, items);
            for (QQuickItem* item : items) {
                const QString text = item->property("text").toString();
                const QString name = item->objectName().isEmpty()
                                         ? QString::fromLatin1(item->metaObject()->className())
                                         : item->objectName();
                const bool untranslated = language == QLatin1String("ru")
                                              ? !kNamedByTheUser.contains(name) &&
                                                    !kShownAsTheyAre.contains(text) &&
                                                    readsEnglish(text, latinOfSources)
                                              : russianOnly.contains(text) ||
                                                    (language != QLatin1String("uk") && hasCyrillic(text));
                if (untranslated)
                    faults.append(QStringLiteral("%1, %2: untranslated \"%3\"").arg(where, name, text));
                // French guillemets hold their words with no-break spaces: « Tavrilo » never parts.
                if (text.contains(QStringLiteral("« ")) || text.contains(QStringLiteral(" »")))
                    faults.append(QStringLiteral("%1, %2: a guillemet may part from its word in \"%3\"")
                                      .arg(where, name, text));
                if (!textFits(item))
                    faults.append(QStringLiteral("%1, %2: \"%3\" does not fit (%4 of %5 px)")
                                      .arg(where, name, text)
                                      .arg(item->implicitWidth())
                                      .arg(item->width()));
            }
            const QString folder = qEnvironmentVariable("TAVRILO_VIEW_SCREENSHOTS");
            if (!folder.isEmpty())
                shown->grabWindow().save(QStringLiteral("%1/%2-%3.png").arg(folder, language, where));
        };
        for (const QVariant& tab : preferences.sidebarTabs()) {
            const QString id = tab.toMap().value(QStringLiteral("id")).toString();
            preferences.setSidebarTab(id);
            inspect(window, QStringLiteral("main-") + id);
        }
        // The confirmation before depth of field.
        model.setShowsDepthWarning(true);
        inspect(window, QStringLiteral("cinema-confirmation"));
        model.setShowsDepthWarning(false);
        // Each tool's editor under the tool carousel.
        preferences.setSidebarTab(QStringLiteral("frame"));
        for (const QVariant& tool : CatalogueForViews().toolsIn(QStringLiteral("frame"))) {
            model.setActiveTool(tool.toMap().value(QStringLiteral("id")).toString());
            inspect(window, QStringLiteral("tool-") + model.activeTool());
        }
        model.setActiveTool(QString());
        for (const QString& page : {QStringLiteral("general"), QStringLiteral("about")}) {
            preferences.setSettingsTab(page);
            inspect(settings, QStringLiteral("settings-") + page);
        }
        // The update check's results, the longest in each language, whole within the fixed-width window.
        QQuickItem* result = tavrilo::test::child(settings->contentItem(), "checkResult");
        QVERIFY(result);
        for (const char* said : {"Не удалось проверить, нет связи с сайтом", "Это последняя версия"}) {
            result->setProperty("text", QCoreApplication::translate("SettingsWindow", said));
            inspect(settings, QStringLiteral("settings-check-result"));
            if (tavrilo::test::sceneRect(result).right() > settings->width() + 0.5)
                faults << QStringLiteral("settings: \"%1\" runs past the window's edge")
                              .arg(result->property("text").toString());
        }
        // The credits name libraries as they are; their sentences are in the interface's language.
        QFile english(QStringLiteral(":/tavrilo/Credits_en.html"));
        QVERIFY(english.open(QIODevice::ReadOnly));
        const QString credits = ViewPreferences::creditsHtml();
        if ((language == QLatin1String("en")) != (credits == QString::fromUtf8(english.readAll())) ||
            (language == QLatin1String("ru") || language == QLatin1String("uk")) != hasCyrillic(credits))
            faults.append(QStringLiteral("the credits are not in the interface's language"));
        // Qt's own file dialog, as dark as the main window as the application sets it: none of its
        // English texts left, in Russian too.
        QApplication::setPalette(paletteOfWindow(*window));
        const QPalette dialogs = QFileDialog().palette();
        if (dialogs.color(QPalette::Window).lightness() > 64 ||
            dialogs.color(QPalette::WindowText).lightness() < 192 ||
            dialogs.color(QPalette::Base).lightness() > 64)
            faults.append(QStringLiteral("Qt's dialogs are not dark"));
        if (language != QLatin1String("en"))
            for (const QString& text :
                 fileDialogTexts(folder_.filePath(QStringLiteral("dialog")), true,
                                 language + QStringLiteral("-file-dialog.png"), &faults))
                if (englishFileDialog_.contains(text))
                    faults.append(QStringLiteral("file dialog: \"%1\" in English").arg(text));
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(LanguageTest)
#include "language_test.moc"
