// The shell's own stored view state in the application's one user-defaults store: the sidebar's
// tab, which the sidebar's tab picker, the banners and the main window share (one object, so a
// write by any of them reaches all at once), and whether the settings window opens with the main
// window.
#pragma once

#include "platform/defaults/user_defaults.h"

#include <QObject>
#include <QString>

#include <memory>

namespace tavrilo {

class ShellPreferences : public QObject {
    Q_OBJECT
    // "frame", "face", "makeup", "cinema" or "styles"; "frame" when nothing usable is stored.
    Q_PROPERTY(QString sidebarTab READ sidebarTab WRITE setSidebarTab NOTIFY sidebarTabChanged)
    // The user default "QLOpenSettings" (absent: false). The application never writes it.
    Q_PROPERTY(bool opensSettingsWithMainWindow READ opensSettingsWithMainWindow CONSTANT)

public:
    explicit ShellPreferences(std::shared_ptr<platform::UserDefaults> defaults, QObject* parent = nullptr);

    QString sidebarTab() const;
    // An unknown tab name is not stored.
    void setSidebarTab(const QString& tab);
    bool opensSettingsWithMainWindow() const;

    static bool isSidebarTab(const QString& tab);

signals:
    void sidebarTabChanged();

private:
    std::shared_ptr<platform::UserDefaults> defaults_;
};

} // namespace tavrilo
