/*
 * Shows desktop notifications through the freedesktop Notifications service on D-Bus, and turns a
 * click on one into opening the address given with it. The constructor subscribes to the service's
 * ActionInvoked and NotificationClosed signals. post sends Notify asynchronously; when the reply
 * arrives it records the service's id under the caller's identifier, for replacing, and the
 * address under that id. onActionInvoked opens the address recorded for a clicked id, and onClosed
 * forgets it. Without a connected bus, nothing is subscribed or sent.
 */
#include "app/model/desktop_notifications.h"

#include "app/model/update_checker.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>

namespace tavrilo {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

} // namespace

DesktopNotifications::DesktopNotifications(QDBusConnection bus, std::function<bool(const QUrl&)> openUrl,
                                           QObject* parent)
    : QObject(parent), bus_(std::move(bus)), openUrl_(std::move(openUrl)) {
    if (!bus_.isConnected()) return;
    bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                 SLOT(onActionInvoked(uint, QString)));
    bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                 SLOT(onClosed(uint, uint)));
}

// The QPointer lets a fresh instance be made if the application object has deleted the old one.
// This shared instance has an empty openUrl.
DesktopNotifications& DesktopNotifications::shared() {
    static QPointer<DesktopNotifications> instance;
    if (!instance) instance = new DesktopNotifications(QDBusConnection::sessionBus(), {}, QCoreApplication::instance());
    return *instance;
}

void DesktopNotifications::post(const QString& identifier, const QString& title, const QString& body,
                                const QUrl& url) {
    if (!bus_.isConnected()) return;
    // Notify's arguments in order are: application name, id to replace (0 for a new notification),
    // icon, summary, body, actions as name/label pairs, hints, and expiry timeout, where -1 leaves
    // the timeout to the server.
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("tavrilo")},
                            {QStringLiteral("sound-name"), QStringLiteral("message-new-instant")}};
    // The "default" action is a click on the notification itself.
    call << QCoreApplication::applicationName() << idsByIdentifier_.value(identifier, 0u)
         << QStringLiteral("tavrilo") << title << body << QStringList{QStringLiteral("default"), title}
         << hints << int(-1);
    // The guard lets the reply handler see that the object was deleted while the call was pending.
    QPointer<DesktopNotifications> self(this);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [self, identifier, url](QDBusPendingCallWatcher* w) {
        // deleteLater comes before any early return, so the watcher is freed on every path.
        w->deleteLater();
        const QDBusPendingReply<uint> reply = *w;
        // No service, or one that failed: the notification is simply not shown.
        if (!self || reply.isError()) return;
        const uint id = reply.value();
        // A replacing notification overwrites the identifier's id. An earlier id's address stays
        // in links_ until onClosed removes it.
        self->idsByIdentifier_.insert(identifier, id);
        self->links_.insert(id, url);
        emit self->shown(id);
    });
}

void DesktopNotifications::onActionInvoked(uint id, const QString&) {
    // Any answer to the notification counts as opening it; its action name is not looked at.
    const auto link = links_.constFind(id);
    if (link == links_.cend()) return;
    UpdateChecker::open(*link, openUrl_);
}

// The close reason is ignored; any close forgets the address.
void DesktopNotifications::onClosed(uint id, uint) { links_.remove(id); }

} // namespace tavrilo
