// The interface in each of its languages, over the real model: every text on the main window, each
// sidebar tab and the settings window comes from the language's catalogue, and each text fits the
// control that shows it. With TAVRILO_VIEW_SCREENSHOTS naming a folder, the windows are saved there.
#include "app/gui/qml_types.h"
#include "app/gui/view_preferences.h"
#include "app/model/app_model.h"
#include "platform/defaults/user_defaults.h"
#include "tests/app/gui/view_test_support.h"

#include <QFile>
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
#include <QTranslator>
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

private slots:
    void initTestCase() {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        QQuickStyle::setStyle(QStringLiteral("Fusion"));
        registerQmlTypes();
    }

    void everyTextIsTranslatedAndFits_data() {
        QTest::addColumn<QString>("language");
        for (const char* language : {"ru", "en", "uk", "de", "es", "fr"})
            QTest::newRow(language) << QString::fromLatin1(language);
    }
    void everyTextIsTranslatedAndFits() {
        QFETCH(QString, language);
        QTranslator translator;
        if (language != QLatin1String("ru")) {
            QVERIFY(translator.load(QStringLiteral(":/i18n/tavrilo_%1.qm").arg(language)));
            QCoreApplication::installTranslator(&translator);
        }
        const QSet<QString> russianOnly = language == QLatin1String("ru") ? QSet<QString>() : sourcesTranslatedAway(language);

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
        QQmlEngine engine;
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/tavrilo/qml/Main.qml")));
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.createWithInitialProperties(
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
            collectTexts(shown->contentItem(), items);
            for (QQuickItem* item : items) {
                const QString text = item->property("text").toString();
                const QString name = item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className())
                                                                  : item->objectName();
                const bool untranslated = language != QLatin1String("ru") &&
                                          (russianOnly.contains(text) || (language != QLatin1String("uk") && hasCyrillic(text)));
                if (untranslated) faults.append(QStringLiteral("%1, %2: untranslated \"%3\"").arg(where, name, text));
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
        for (const QString& page : {QStringLiteral("general"), QStringLiteral("about")}) {
            preferences.setSettingsTab(page);
            inspect(settings, QStringLiteral("settings-") + page);
        }
        QCoreApplication::removeTranslator(&translator);
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(LanguageTest)
#include "language_test.moc"
