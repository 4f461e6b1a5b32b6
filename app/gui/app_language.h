// The interface language: the user's choice, stored at once and applied from the next start.
#pragma once

#include "platform/defaults/user_defaults.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace tavrilo::app_language {

// [{code, title}] in the picker's order; "" is the system's language.
QVariantList choices();

// The stored choice ("appLanguage"); "" when missing or naming no language.
QString current(const platform::UserDefaults& defaults);

// Stores the choice under "appLanguage", and under "AppleLanguages" the one-element list of its code
// that the next start reads (removed for the system's language). An unknown code is ignored.
void apply(platform::UserDefaults& defaults, const QString& code);

// The language the interface starts in: the first entry of "AppleLanguages" when it names one of the
// interface's languages, else "" (the system's).
QString atStart(const platform::UserDefaults& defaults);

// The language the interface shows, as a code of choices(): `chosen` when it names one, else the
// first of the system's languages (QLocale::uiLanguages(), "de-DE" or "de") that has one, else "ru",
// the language of the sources.
QString shown(const QString& chosen, const QStringList& systemLanguages);

// The catalogues of one interface language, installed while the object lives: the application's own
// (none for Russian, the sources' language) and Qt's for its dialogs and standard buttons ("Look in",
// "Cancel"), Russian included; and the language's locale as the default one, for the dates and the
// kinds of files the dialogs show.
class Translations {
public:
    explicit Translations(const QString& language);
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // The catalogue names ("tavrilo", "qtbase", …) found and installed.
    const QStringList& installed() const { return installed_; }

private:
    std::vector<std::unique_ptr<QTranslator>> translators_;
    QStringList installed_;
    QLocale previousLocale_;
};

// Starts a new instance of the application and then quits this one through the normal quit path,
// whether or not the new one started. `release` runs first and lets go of what the new instance
// opens at its start: a V4L2 camera still streaming to this one is busy for it. Then every change
// still waiting in `defaults` is written, so that the new instance reads it. `startInstance` starts
// the new instance; null: this program again, detached, with its arguments.
void relaunch(platform::UserDefaults& defaults, const std::function<void()>& release = {},
              const std::function<bool()>& startInstance = {});

} // namespace tavrilo::app_language
