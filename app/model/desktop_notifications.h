// Desktop notifications through the freedesktop notification service on D-Bus. Without a session bus
// or a notification service nothing is shown and nothing complains: a notification is a courtesy.
#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QUrl>

#include <functional>

namespace tavrilo {

class DesktopNotifications : public QObject {
    Q_OBJECT

public:
    // `openUrl` opens the address of a clicked notification; null: UpdateChecker::open's default.
    explicit DesktopNotifications(QDBusConnection bus, std::function<bool(const QUrl&)> openUrl = {},
                                  QObject* parent = nullptr);

    // The notifications on the session bus, made on first use and owned by the application object.
    static DesktopNotifications& shared();

    // Shows one notification at once. A later one with the same identifier replaces it. A click on it
    // opens `url` when that is an https address.
    void post(const QString& identifier, const QString& title, const QString& body, const QUrl& url);

signals:
    // The service's id for a shown notification; for tests.
    void shown(uint id);

private slots:
    void onActionInvoked(uint id, const QString& action);
    void onClosed(uint id, uint reason);

private:
    QDBusConnection bus_;
    std::function<bool(const QUrl&)> openUrl_;
    QHash<uint, QUrl> links_;             // shown notification → its address
    QHash<QString, uint> idsByIdentifier_; // our identifier → the service's id, for replacing
};

} // namespace tavrilo
