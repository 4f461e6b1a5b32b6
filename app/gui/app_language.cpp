/*
 * Keeps the interface language in the user defaults. apply stores a choice under "appLanguage" and
 * also as a one-element "AppleLanguages" list; current reads the first key back, and atStart reads
 * the second. Each reader gives "" for anything outside the six known codes. shown turns a choice
 * and the system's languages into the code actually displayed. Translations installs that
 * language's catalogues and default locale while it lives, and its destructor undoes both.
 * relaunch flushes the defaults before starting a new instance, so a stored choice takes effect in
 * the next process.
 */
#include "app/gui/app_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>
#include <QTimer>
#include <QVariantMap>

#include <array>

namespace tavrilo::app_language {

namespace {

// One interface language: its code, used both as the stored value and in catalogue file names, and
// its name in its own language.
struct Language {
    const char* code;
    const char* ownName; // shown the same in every interface language
};
// The picker's order after the system entry; isLanguage accepts exactly these six codes, so an
// empty code is never one.
constexpr std::array<Language, 6> kLanguages{{{"ru", "Русский"},
                                              {"en", "English"},
                                              {"uk", "Українська"},
                                              {"de", "Deutsch"},
                                              {"es", "Español"},
                                              {"fr", "Français"}}};

bool isLanguage(const QString& code) {
    for (const auto& language : kLanguages)
        if (code == QLatin1String(language.code)) return true;
    return false;
}

} // namespace

QVariantList choices() {
    // The first entry has an empty code, standing for the system's language, and its title is the
    // only one translated; the others keep their own names.
    QVariantList list{QVariantMap{{"code", QString()},
                                  {"title", QCoreApplication::translate("AppLanguage", "Как в системе")}}};
    for (const auto& language : kLanguages)
        list.append(QVariantMap{{"code", QString::fromLatin1(language.code)},
                                {"title", QString::fromUtf8(language.ownName)}});
    return list;
}

QString current(const platform::UserDefaults& defaults) {
    const auto stored = defaults.stringValue("appLanguage");
    const QString code = stored ? QString::fromStdString(*stored) : QString();
    // A stored code that is not in the list reads as the system's language rather than as an
    // unknown one.
    return isLanguage(code) ? code : QString();
}

void apply(platform::UserDefaults& defaults, const QString& code) {
    // An empty code passes as the system's choice; any other code outside the list leaves both
    // keys as they were.
    if (!code.isEmpty() && !isLanguage(code)) return;
    defaults.set("appLanguage", code.toStdString());
    if (code.isEmpty()) {
        // With the key gone, atStart finds no list and answers the system's language.
        defaults.remove("AppleLanguages");
    } else {
        defaults.set("AppleLanguages", platform::UserDefaults::Value::array({code.toStdString()}));
    }
}

QString atStart(const platform::UserDefaults& defaults) {
    const auto list = defaults.arrayValue("AppleLanguages");
    // A missing key, an empty list or a first element that is not a string all mean the system's
    // language.
    if (!list || list->empty() || !(*list)[0].is_string()) return {};
    const QString code = QString::fromStdString((*list)[0].get<std::string>());
    return isLanguage(code) ? code : QString();
}

QString shown(const QString& chosen, const QStringList& systemLanguages) {
    if (isLanguage(chosen)) return chosen;
    for (const QString& system : systemLanguages) {
        // Keeps only the language part of a tag: "de-DE" and "de_DE" both give "de", so a system
        // listing "pt-BR" then "fr-FR" shows "fr".
        const QString code = system.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
        if (isLanguage(code)) return code;
    }
    // Reached only when neither the choice nor any system language matches.
    return QStringLiteral("ru");
}

Translations::Translations(const QString& language) : previousLocale_(QLocale()) {
    // Dates, numbers and the kinds of files in Qt's dialogs follow the interface's language: the
    // system's locale when it speaks it (its country's formats), else the language's own.
    const QLocale system = QLocale::system();
    // Example: interface "de" on a system locale de_AT keeps Austria's formats; on en_US the
    // default becomes QLocale("de").
    QLocale::setDefault(system.language() == QLocale(language).language() ? system : QLocale(language));
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const std::pair<QString, QString> catalogues[] = {
        {QStringLiteral("tavrilo"), QStringLiteral(":/i18n")},
        // The widgets' file and colour dialogs, and the platform's standard button texts.
        {QStringLiteral("qtbase"), qtFolder},
        // The Quick controls' own texts.
        {QStringLiteral("qtdeclarative"), qtFolder},
    };
    for (const auto& [name, folder] : catalogues) {
        auto translator = std::make_unique<QTranslator>();
        // Looks for name, underscore and language, e.g. "qtbase_de" in Qt's translations folder; a
        // catalogue not found is skipped, so installed() lists only those loaded.
        if (!translator->load(name + QLatin1Char('_') + language, folder)) continue;
        QCoreApplication::installTranslator(translator.get());
        // The vector owns each translator; the application holds only its address until the
        // destructor removes it.
        translators_.push_back(std::move(translator));
        installed_.append(name);
    }
}

Translations::~Translations() {
    for (const auto& translator : translators_)
        QCoreApplication::removeTranslator(translator.get());
    // Restores the default locale that was current when this object was built.
    QLocale::setDefault(previousLocale_);
}

void relaunch(platform::UserDefaults& defaults, const std::function<void()>& release,
              const std::function<bool()>& startInstance) {
    // release runs before the flush and the start, so whatever it frees is free before the new
    // instance tries to open it.
    if (release) release();
    defaults.flush();
    if (startInstance)
        startInstance();
    else
        QProcess::startDetached(QCoreApplication::applicationFilePath(),
                                QCoreApplication::arguments().mid(1));
    // The quit is queued to the event loop, so this call returns to its caller first; it runs
    // whether or not the start succeeded, and startInstance's result is ignored.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::quit(); });
}

} // namespace tavrilo::app_language
