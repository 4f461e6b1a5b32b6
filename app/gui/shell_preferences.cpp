/*
 * Keeps the shell's view state in a shared user-defaults store. The sidebar tab is stored only as
 * one of five raw texts and read back as "frame" when the stored value is missing or unknown; the
 * settings flag is only read.
 */
#include "app/gui/shell_preferences.h"

#include <QDebug>

namespace tavrilo {

namespace {

constexpr const char* kSidebarTab = "sidebarTab";
constexpr const char* kOpenSettings = "QLOpenSettings";

} // namespace

// With no store given the object makes its own, so defaults_ is never null.
ShellPreferences::ShellPreferences(std::shared_ptr<platform::UserDefaults> defaults, QObject* parent)
    : QObject(parent),
      defaults_(defaults ? std::move(defaults) : std::make_shared<platform::UserDefaults>()) {}

bool ShellPreferences::isSidebarTab(const QString& tab) {
    return tab == QLatin1String("frame") || tab == QLatin1String("face") || tab == QLatin1String("makeup") ||
           tab == QLatin1String("cinema") || tab == QLatin1String("styles");
}

QString ShellPreferences::sidebarTab() const {
    const auto stored = defaults_->stringValue(kSidebarTab);
    const QString tab = stored ? QString::fromStdString(*stored) : QString();
    return isSidebarTab(tab) ? tab : QStringLiteral("frame");
}

void ShellPreferences::setSidebarTab(const QString& tab) {
    if (!isSidebarTab(tab)) {
        qWarning() << "not a sidebar tab:" << tab;
        return;
    }
    // Compared with the effective tab, so choosing "frame" while nothing is stored writes nothing
    // and emits no change.
    if (tab == sidebarTab()) return;
    defaults_->set(kSidebarTab, tab.toStdString());
    emit sidebarTabChanged();
}

bool ShellPreferences::opensSettingsWithMainWindow() const {
    return defaults_->boolValue(kOpenSettings).value_or(false);
}

} // namespace tavrilo
