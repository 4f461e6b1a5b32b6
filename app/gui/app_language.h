// The interface language: the user's choice, stored at once and applied from the next start.
#pragma once

#include "platform/defaults/user_defaults.h"

#include <QString>
#include <QVariantList>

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

// Starts a new instance of the application and then quits this one through the normal quit path,
// whether or not the new one started.
void relaunch();

} // namespace tavrilo::app_language
