// The preferences that belong to the views rather than to the application model, kept in the
// application's one UserDefaults store. The main window and the sidebar share one instance, so a
// change made by either shows in the other at once.
#pragma once

#include "platform/defaults/user_defaults.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <memory>

namespace tavrilo {

class ViewPreferences : public QObject {
    Q_OBJECT
    // The raw value of the sidebar's tab, stored under "sidebarTab"; "frame" when the stored value
    // names no tab.
    Q_PROPERTY(QString sidebarTab READ sidebarTab WRITE setSidebarTab NOTIFY sidebarTabChanged)
    // [{id, title}] of the tabs in picker order: the values `sidebarTab` takes.
    Q_PROPERTY(QVariantList sidebarTabs READ sidebarTabs CONSTANT)

public:
    // Without a store the preferences live in memory.
    explicit ViewPreferences(std::shared_ptr<platform::UserDefaults> defaults, QObject* parent = nullptr);

    QString sidebarTab() const;
    // A value that names no tab is refused with a warning and stores nothing.
    void setSidebarTab(const QString& rawValue);
    QVariantList sidebarTabs() const;
    // A view's stored switch (a section's open state): `fallback` when absent or not a Boolean.
    Q_INVOKABLE bool flag(const QString& key, bool fallback) const;
    Q_INVOKABLE void setFlag(const QString& key, bool value);

signals:
    void sidebarTabChanged();

private:
    std::shared_ptr<platform::UserDefaults> defaults_;
};

} // namespace tavrilo
