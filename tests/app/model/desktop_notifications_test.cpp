// Desktop notifications against a fake notification service on a private D-Bus session bus that the
// test starts, so the user's own desktop never sees them.
#include "app/model/desktop_notifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

using tavrilo::DesktopNotifications;

namespace {

// Every wait in these tests uses this bound. A missing daemon or a lost signal can stall a run for
// at most this long, and a passing wait returns as soon as its event arrives.
constexpr int kDeadlineMs = 30000;

// The notification service's side: records each Notify call and answers with a new id.
class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // Holds one recorded Notify request with only the arguments the tests check. The icon, hints
    // and timeout are dropped.
    struct Call {
        QString app;
        uint replaces;
        QString summary;
        QString body;
        QStringList actions;
    };
    // Requests are kept in arrival order, so calls[0] and calls[1] match the first and second
    // posts.
    QList<Call> calls;

public slots:
    // Notify is exported as a D-Bus method because the object is registered with ExportAllSlots.
    // The unnamed parameters keep the full Notify signature so the call resolves, but their values
    // are ignored.
    uint Notify(const QString& app, uint replaces, const QString&, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap&, int) {
        calls.append({app, replaces, summary, body, actions});
        // A non-zero replaces id is echoed back unchanged. Otherwise the id is the call count plus
        // 40: the first call gets 41, and a third, new call gets 43.
        return replaces ? replaces : uint(calls.size() + 40);
    }
};

} // namespace

// Each test opens its own named connections to the private bus started in initTestCase.
class DesktopNotificationsTest : public QObject {
    Q_OBJECT

private:
    QProcess daemon_;
    // This is the bus address the daemon prints on its first line of output. It stays empty until
    // initTestCase reads it.
    QString address_;

    // Qt returns the existing connection for a repeated name. So the service side and the client
    // side use different names to get separate connections.
    QDBusConnection connect(const QString& name) { return QDBusConnection::connectToBus(address_, name); }

    // Plays the service's part of a click. It sends ActionInvoked with the id and the "default"
    // action key over the service's own connection.
    void invokeAction(QDBusConnection& serviceBus, uint id) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                         QStringLiteral("org.freedesktop.Notifications"),
                                                         QStringLiteral("ActionInvoked"));
        signal << id << QStringLiteral("default");
        QVERIFY(serviceBus.send(signal));
    }

private slots:
    void initTestCase() {
        // With --nofork the daemon stays the direct child, so terminate reaches it. With
        // --print-address it writes the bus address for the readLine below.
        daemon_.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address"});
        // On a machine that cannot start dbus-daemon, the whole case is skipped rather than
        // failed.
        if (!daemon_.waitForStarted(kDeadlineMs)) QSKIP("dbus-daemon cannot be started here");
        QVERIFY(daemon_.waitForReadyRead(kDeadlineMs));
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        QVERIFY(!address_.isEmpty());
    }
    void cleanupTestCase() {
        daemon_.terminate();
        daemon_.waitForFinished(kDeadlineMs);
    }

    void postsToTheServiceAndOpensTheLinkOfAClickedNotification() {
        // The service takes the well-known name before the client exists, so the first post has a
        // receiver.
        QDBusConnection serviceBus = connect(QStringLiteral("service"));
        FakeNotificationService service;
        QVERIFY(serviceBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                                          QDBusConnection::ExportAllSlots));
        QVERIFY(serviceBus.registerService(QStringLiteral("org.freedesktop.Notifications")));

        QList<QUrl> opened;
        DesktopNotifications notifications(connect(QStringLiteral("client")), [&](const QUrl& url) {
            opened.append(url);
            return true;
        });
        // Each emission carries the id returned by the service as its first argument.
        QSignalSpy shown(&notifications, &DesktopNotifications::shown);
        notifications.post("update-1.2", "Вышла новая версия Tavrilo 1.2", "Быстрее", QUrl("https://example.org/get"));
        QVERIFY(shown.wait(kDeadlineMs));
        QCOMPARE(service.calls.size(), 1);
        QCOMPARE(service.calls[0].summary, QStringLiteral("Вышла новая версия Tavrilo 1.2"));
        QCOMPARE(service.calls[0].body, QStringLiteral("Быстрее"));
        QVERIFY(service.calls[0].actions.contains(QStringLiteral("default")));
        const uint id = shown.at(0).at(0).toUInt();

        // An id 1000 above the real one matches nothing this client posted. Only the second signal
        // may open the link, and exactly one URL must arrive.
        invokeAction(serviceBus, id + 1000); // someone else's notification: ignored
        invokeAction(serviceBus, id);
        QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, kDeadlineMs);
        QCOMPARE(opened[0], QUrl("https://example.org/get"));

        // The same identifier replaces the notification shown before.
        notifications.post("update-1.2", "again", "", QUrl("https://example.org/get"));
        // The same "update-1.2" identifier must send the earlier id as replaces.
        QVERIFY(shown.wait(kDeadlineMs));
        QCOMPARE(service.calls[1].replaces, id);

        // A plain-http link is never opened, even from a click.
        notifications.post("update-1.3", "t", "", QUrl("http://example.org/get"));
        QVERIFY(shown.wait(kDeadlineMs));
        invokeAction(serviceBus, shown.last().at(0).toUInt());
        // A refusal emits nothing to wait on, so a fixed 200 ms pause lets the signal be handled
        // before the count is checked.
        QTest::qWait(200);
        QCOMPARE(opened.size(), 1);
        // Releasing the name leaves later tests on the same bus with no service.
        serviceBus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    }

    void withoutAServiceNothingIsShownAndNothingFails() {
        DesktopNotifications notifications(connect(QStringLiteral("lonely")));
        QSignalSpy shown(&notifications, &DesktopNotifications::shown);
        notifications.post("update-1.2", "t", "b", QUrl("https://example.org"));
        QVERIFY(!shown.wait(500));

        // This connection name was never connected, and post must return quietly.
        DesktopNotifications noBus(QDBusConnection(QStringLiteral("never connected")));
        noBus.post("update-1.2", "t", "b", QUrl("https://example.org"));
    }
};

// QTEST_GUILESS_MAIN runs a QCoreApplication, whose event loop delivers the D-Bus replies and
// signals that the spies wait on.
QTEST_GUILESS_MAIN(DesktopNotificationsTest)
#include "desktop_notifications_test.moc"
