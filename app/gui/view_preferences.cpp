#include "app/gui/view_preferences.h"

#include "app/gui/sidebar_tab.h"

#include <QDebug>
#include <QVariantMap>

namespace tavrilo {

namespace {
constexpr const char* kSidebarTab = "sidebarTab";
}

ViewPreferences::ViewPreferences(std::shared_ptr<platform::UserDefaults> defaults, QObject* parent)
    : QObject(parent),
      defaults_(defaults ? std::move(defaults) : std::make_shared<platform::UserDefaults>()) {}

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

bool ViewPreferences::flag(const QString& key, bool fallback) const {
    return defaults_->boolValue(key.toStdString()).value_or(fallback);
}

void ViewPreferences::setFlag(const QString& key, bool value) { defaults_->set(key.toStdString(), value); }

} // namespace tavrilo
