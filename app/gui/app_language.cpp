#include "app/gui/app_language.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>
#include <QVariantMap>

#include <array>

namespace tavrilo::app_language {

namespace {

struct Language {
    const char* code;
    const char* ownName; // shown the same in every interface language
};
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
    return isLanguage(code) ? code : QString();
}

void apply(platform::UserDefaults& defaults, const QString& code) {
    if (!code.isEmpty() && !isLanguage(code)) return;
    defaults.set("appLanguage", code.toStdString());
    if (code.isEmpty()) {
        defaults.remove("AppleLanguages");
    } else {
        defaults.set("AppleLanguages", platform::UserDefaults::Value::array({code.toStdString()}));
    }
}

QString atStart(const platform::UserDefaults& defaults) {
    const auto list = defaults.arrayValue("AppleLanguages");
    if (!list || list->empty() || !(*list)[0].is_string()) return {};
    const QString code = QString::fromStdString((*list)[0].get<std::string>());
    return isLanguage(code) ? code : QString();
}

void relaunch() {
    QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::quit(); });
}

} // namespace tavrilo::app_language
