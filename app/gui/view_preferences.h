// The preferences that belong to the views rather than to the application model, kept in the
// application's one UserDefaults store. The main window and the sidebar share one instance, so a
// change made by either shows in the other at once.
#pragma once

#include "platform/defaults/user_defaults.h"

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace tavrilo {

class ViewPreferences : public QObject {
    Q_OBJECT
    // The raw value of the sidebar's tab, stored under "sidebarTab"; "frame" when the stored value
    // names no tab.
    Q_PROPERTY(QString sidebarTab READ sidebarTab WRITE setSidebarTab NOTIFY sidebarTabChanged)
    // [{id, title}] of the tabs in picker order: the values `sidebarTab` takes.
    Q_PROPERTY(QVariantList sidebarTabs READ sidebarTabs CONSTANT)
    // The settings window's page, "general" or "about", stored under "settingsTab".
    Q_PROPERTY(QString settingsTab READ settingsTab WRITE setSettingsTab NOTIFY settingsTabChanged)
    // The interface language chosen in the settings ("" for the system's), stored at once; it applies
    // from the next start. `launchLanguage` is the choice this run started with.
    Q_PROPERTY(QString appLanguage READ appLanguage WRITE setAppLanguage NOTIFY appLanguageChanged)
    Q_PROPERTY(QString launchLanguage READ launchLanguage CONSTANT)
    Q_PROPERTY(QVariantList languages READ languages CONSTANT)
    // Whether the main window was maximised when last shown, stored under "mainWindowMaximized".
    Q_PROPERTY(bool mainWindowMaximized READ mainWindowMaximized WRITE setMainWindowMaximized NOTIFY
                   mainWindowChanged)
    // The about page's credits: the application's "Credits.html" in the interface's language, empty
    // when it cannot be read.
    Q_PROPERTY(QString creditsHtml READ creditsHtml CONSTANT)

public:
    // What the restart in another language runs (app_language::relaunch).
    struct Relaunch {
        // Lets go of what the new instance opens at its start (the camera); null: nothing to let go.
        std::function<void()> release;
        // Starts the new instance; null: this program again.
        std::function<bool()> startInstance;
    };

    // Without a store the preferences live in memory.
    explicit ViewPreferences(std::shared_ptr<platform::UserDefaults> defaults, Relaunch relaunch = {},
                             QObject* parent = nullptr);

    QString sidebarTab() const;
    // A value that names no tab is refused with a warning and stores nothing.
    void setSidebarTab(const QString& rawValue);
    QVariantList sidebarTabs() const;
    // A view's stored switch (a section's open state): `fallback` when absent or not a Boolean.
    Q_INVOKABLE bool flag(const QString& key, bool fallback) const;
    Q_INVOKABLE void setFlag(const QString& key, bool value);

    // The main window's inner rectangle when it was last shown unmaximised, stored under
    // "mainWindowGeometry" as [x, y, width, height]; none when absent or not such a list.
    std::optional<QRect> mainWindowGeometry() const;
    // An empty rectangle is refused and stores nothing.
    Q_INVOKABLE void setMainWindowGeometry(const QRect& geometry);
    bool mainWindowMaximized() const;
    void setMainWindowMaximized(bool maximized);
    // Where the main window opens on a screen whose free area is `available`, `frame` being the
    // decoration the window system adds: where it last was, else 1280 by 820 in the middle; in
    // either case moved and cut down as little as it takes to lie inside.
    QRect mainWindowPlace(const QRect& available, const QMargins& frame = {}) const;

    QString settingsTab() const;
    // A value that names no page is refused with a warning and stores nothing.
    void setSettingsTab(const QString& rawValue);

    QString appLanguage() const;
    void setAppLanguage(const QString& code);
    QString launchLanguage() const { return launchLanguage_; }
    QVariantList languages() const;
    // Starts the application again in the chosen language and quits this run.
    Q_INVOKABLE void relaunch();
    static QString creditsHtml();

signals:
    void sidebarTabChanged();
    void settingsTabChanged();
    void appLanguageChanged();
    void mainWindowChanged();

private:
    std::shared_ptr<platform::UserDefaults> defaults_;
    QString launchLanguage_;
    Relaunch relaunch_;
};

} // namespace tavrilo
