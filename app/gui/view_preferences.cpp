#include "app/gui/view_preferences.h"

#include "app/gui/app_language.h"
#include "app/gui/sidebar_tab.h"

#include <QDebug>
#include <QFile>
#include <QLocale>
#include <QVariantMap>

namespace tavrilo {

namespace {
constexpr const char* kSidebarTab = "sidebarTab";
constexpr const char* kSettingsTab = "settingsTab";

bool isSettingsTab(const QString& value) {
    return value == QLatin1String("general") || value == QLatin1String("about");
}
} // namespace

ViewPreferences::ViewPreferences(std::shared_ptr<platform::UserDefaults> defaults, Relaunch relaunch,
                                 QObject* parent)
    : QObject(parent), defaults_(defaults ? std::move(defaults) : std::make_shared<platform::UserDefaults>()),
      launchLanguage_(app_language::current(*defaults_)), relaunch_(std::move(relaunch)) {}

QString ViewPreferences::sidebarTab() const {
    const auto stored = defaults_->stringValue(kSidebarTab);
    const auto tab = stored ? sidebar_tabs::fromRawValue(QString::fromStdString(*stored)) : std::nullopt;
    return sidebar_tabs::rawValue(tab.value_or(SidebarTab::frame));
}

void ViewPreferences::setSidebarTab(const QString& rawValue) {
    if (!sidebar_tabs::fromRawValue(rawValue)) {
        qWarning() << "no sidebar tab" << rawValue;
        return;
    }
    const QString before = sidebarTab();
    defaults_->set(kSidebarTab, rawValue.toStdString());
    if (sidebarTab() != before) emit sidebarTabChanged();
}

QVariantList ViewPreferences::sidebarTabs() const {
    QVariantList list;
    for (SidebarTab tab : sidebar_tabs::all())
        list.append(QVariantMap{{"id", sidebar_tabs::rawValue(tab)},
                                {"title", sidebar_tabs::title(tab).translated()}});
    return list;
}

QString ViewPreferences::settingsTab() const {
    const auto stored = defaults_->stringValue(kSettingsTab);
    const QString tab = stored ? QString::fromStdString(*stored) : QString();
    return isSettingsTab(tab) ? tab : QStringLiteral("general");
}

void ViewPreferences::setSettingsTab(const QString& rawValue) {
    if (!isSettingsTab(rawValue)) {
        qWarning() << "no settings page" << rawValue;
        return;
    }
    const QString before = settingsTab();
    defaults_->set(kSettingsTab, rawValue.toStdString());
    if (settingsTab() != before) emit settingsTabChanged();
}

QString ViewPreferences::appLanguage() const { return app_language::current(*defaults_); }

void ViewPreferences::setAppLanguage(const QString& code) {
    const QString before = appLanguage();
    app_language::apply(*defaults_, code);
    if (appLanguage() != before) emit appLanguageChanged();
}

QVariantList ViewPreferences::languages() const { return app_language::choices(); }

QString ViewPreferences::creditsHtml() {
    // The interface's language is the default locale's; Russian, the sources' language, has the
    // page without a suffix.
    QFile translated(
        QStringLiteral(":/tavrilo/Credits_%1.html").arg(QLocale::languageToCode(QLocale().language())));
    QFile russian(QStringLiteral(":/tavrilo/Credits.html"));
    for (QFile* file : {&translated, &russian})
        if (file->open(QIODevice::ReadOnly)) return QString::fromUtf8(file->readAll());
    return {};
}

void ViewPreferences::relaunch() {
    app_language::relaunch(*defaults_, relaunch_.release, relaunch_.startInstance);
}

bool ViewPreferences::flag(const QString& key, bool fallback) const {
    return defaults_->boolValue(key.toStdString()).value_or(fallback);
}

void ViewPreferences::setFlag(const QString& key, bool value) { defaults_->set(key.toStdString(), value); }

} // namespace tavrilo
