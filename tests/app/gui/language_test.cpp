// The interface in each of its languages, over the real model: every text on the main window, each
// sidebar tab with every section open, each tool's editor and the settings window comes from the
// language's catalogue (no English left in the Russian interface), each text fits the control that
// shows it, and Qt's own file dialog speaks the same language. With TAVRILO_VIEW_SCREENSHOTS naming a
// folder, the windows are saved there.
#include "app/gui/app_language.h"
#include "app/gui/qml_types.h"
#include "app/gui/view_preferences.h"
#include "app/model/app_model.h"
#include "platform/defaults/user_defaults.h"
#include "tests/app/gui/view_test_support.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSGRendererInterface>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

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

// The texts Qt's file dialog shows: its labels and buttons. Saved as `picture` when screenshots are
// asked for.
QStringList fileDialogTexts(const QString& picture = QString()) {
    QFileDialog dialog(nullptr, QString(), QDir::tempPath());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.show();
    QCoreApplication::processEvents();
    const QString folder = qEnvironmentVariable("TAVRILO_VIEW_SCREENSHOTS");
    if (!folder.isEmpty() && !picture.isEmpty()) dialog.grab().save(folder + QLatin1Char('/') + picture);
    QStringList texts;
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

} // namespace

class LanguageTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QStringList englishFileDialog_;

private slots:
    void initTestCase() {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        QQuickStyle::setStyle(QStringLiteral("Fusion"));
        registerQmlTypes();
        englishFileDialog_ = fileDialogTexts();
        QVERIFY(englishFileDialog_.contains(QStringLiteral("Cancel")));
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

    void everyTextIsTranslatedAndFits_data() {
        QTest::addColumn<QString>("language");
        for (const char* language : {"ru", "en", "uk", "de", "es", "fr"})
            QTest::newRow(language) << QString::fromLatin1(language);
    }
    void everyTextIsTranslatedAndFits() {
        QFETCH(QString, language);
        app_language::Translations translations(language);
        QCOMPARE(translations.installed().contains(QStringLiteral("tavrilo")),
                 language != QLatin1String("ru"));
        QVERIFY(translations.installed().contains(QStringLiteral("qtbase")));
        const QSet<QString> russianOnly =
            language == QLatin1String("ru") ? QSet<QString>() : sourcesTranslatedAway(language);
        const QSet<QString> latinOfSources = latinWordsOfTheSources();

        auto defaults = std::make_shared<platform::UserDefaults>();
        AppModel::Options options;
        options.defaults = defaults;
        options.stylesDirectory = folder_.filePath(QStringLiteral("Styles")).toStdString();
        options.makeupLooksFile = folder_.filePath(QStringLiteral("MakeupLooks.json")).toStdString();
        options.resourcesDirectory = TAVRILO_RESOURCES_DIR;
        options.deviceFolder = QString();
        options.cameraAccess = [] { return AppModel::CameraAccess::authorized; };
        AppModel model(std::move(options));
        ViewPreferences preferences(defaults);
        // Every section open, so that each of their texts is seen.
        model.setMakeupEnabled(true);
        for (const char* section : {"makeupSectionLooks", "makeupSectionLips", "makeupSectionEyes",
                                    "makeupSectionBrows", "makeupSectionFace"})
            preferences.setFlag(QString::fromLatin1(section), true);
        QQmlEngine engine;
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/tavrilo/qml/Main.qml")));
        std::unique_ptr<QQuickWindow> window(
            qobject_cast<QQuickWindow*>(component.createWithInitialProperties(
                {{QStringLiteral("model"), QVariant::fromValue(&model)},
                 {QStringLiteral("preferences"), QVariant::fromValue(&preferences)}})));
        QVERIFY2(window, qPrintable(component.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(window.get(), kDeadlineMs));
        QMetaObject::invokeMethod(window.get(), "openSettings");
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
            inspect(window.get(), QStringLiteral("main-") + id);
        }
        // The confirmation before depth of field.
        model.setShowsDepthWarning(true);
        inspect(window.get(), QStringLiteral("cinema-confirmation"));
        model.setShowsDepthWarning(false);
        // Each tool's editor under the tool carousel.
        preferences.setSidebarTab(QStringLiteral("frame"));
        for (const QVariant& tool : CatalogueForViews().toolsIn(QStringLiteral("frame"))) {
            model.setActiveTool(tool.toMap().value(QStringLiteral("id")).toString());
            inspect(window.get(), QStringLiteral("tool-") + model.activeTool());
        }
        model.setActiveTool(QString());
        for (const QString& page : {QStringLiteral("general"), QStringLiteral("about")}) {
            preferences.setSettingsTab(page);
            inspect(settings, QStringLiteral("settings-") + page);
        }
        // Qt's own file dialog: none of its English texts left, in Russian too.
        if (language != QLatin1String("en"))
            for (const QString& text : fileDialogTexts(language + QStringLiteral("-file-dialog.png")))
                if (englishFileDialog_.contains(text))
                    faults.append(QStringLiteral("file dialog: \"%1\" in English").arg(text));
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(LanguageTest)
#include "language_test.moc"
