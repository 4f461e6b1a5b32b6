// The update checker against feed servers on 127.0.0.1 (HTTPS with a certificate made for the test,
// and plain HTTP, which the checker accepts only on that address), with a fake timer and opener.
#include "app/model/update_checker.h"
#include "tests/support/hostile_http_server.h"
#include "tests/support/local_http_server.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using tavrilo::UpdateChecker;
using ManualCheck = UpdateChecker::ManualCheck;
using tavrilo::test::LocalHttpServer;

namespace {

// Each check gets this long to emit checkFinished; aSilentServerTimesOut passes only if the
// checker's own time-out ends a check sooner than 30 s.
constexpr int kDeadlineMs = 30000;

// Builds a feed body by pasting version and notes into the JSON text unescaped, so they must hold
// no quote or backslash. The download link is always the same https page, which
// downloadOpensOnlyTheOfferedHttpsPage expects to be opened.
QByteArray feed(const char* version, const char* notes = "Новое") {
    return QByteArray("{\"version\":\"") + version + "\",\"url\":\"https://example.org/get\",\"notes\":\"" +
           notes + "\"}";
}

// Wires an UpdateChecker to fakes: fresh defaults holding the feed address under QLUpdateURL, and
// callbacks that record announced versions and opened URLs and keep the timer's tick instead of
// starting a timer. The callbacks capture this, so a Harness must stay where it was built for as
// long as its checker lives.
struct Harness {
    // Points the checker at the local server and trusts that server's test certificate.
    explicit Harness(LocalHttpServer& server, QString running = QStringLiteral("1.0"))
        : Harness(server.url(), server.certificate, std::move(running)) {}
    // A null certificate adds no trust, which is how the plain-HTTP hostile server is used.
    Harness(const QString& url, const QSslCertificate& trusted, QString running = QStringLiteral("1.0")) {
        defaults = std::make_shared<tavrilo::platform::UserDefaults>();
        defaults->set("QLUpdateURL", url.toStdString());
        UpdateChecker::Options options;
        options.defaults = defaults;
        options.runningVersion = running;
        // Only the version is kept, so tests compare announcements as an ordered list of version
        // strings.
        options.announce = [this](const UpdateChecker::Available& release) {
            announced.append(release.version);
        };
        // Nothing is scheduled: the tick is stored so runCheck(false) can fire a timer check by
        // hand, and timersStarted shows how many timers the checker asked for.
        options.startRepeatingTimer = [this](std::function<void()> tick) {
            ++timersStarted;
            this->tick = std::move(tick);
        };
        options.openUrl = [this](const QUrl& url) {
            opened.append(url);
            // Reporting success lets download() go ahead as if the page had been opened.
            return true;
        };
        // Without this the HTTPS test servers' certificates are not trusted and every check
        // against them fails.
        if (!trusted.isNull()) options.extraCertificates = {trusted};
        checker = std::make_unique<UpdateChecker>(std::move(options));
    }

    // Runs one check and waits for its end.
    void runCheck(bool manual) {
        // The spy is made before the check starts so a checkFinished emitted early is still
        // counted when wait runs.
        QSignalSpy finished(checker.get(), &UpdateChecker::checkFinished);
        if (manual) {
            checker->checkNow();
        } else {
            // A timer check needs start() to have run first, since only then is tick set; a
            // failing QVERIFY here returns from runCheck alone, though the failure is still
            // recorded.
            QVERIFY(tick);
            tick();
        }
        QVERIFY(finished.wait(kDeadlineMs));
    }

    std::shared_ptr<tavrilo::platform::UserDefaults> defaults;
    std::unique_ptr<UpdateChecker> checker;
    QStringList announced;
    QList<QUrl> opened;
    std::function<void()> tick;
    int timersStarted = 0;
};

} // namespace

class UpdateCheckerTest : public QObject {
    Q_OBJECT

private slots:
    void sourceAcceptsOnlyHttpsOrLoopbackHttp_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("used");
        QTest::newRow("https any host") << "https://updates.example.net:8443/feed.json" << true;
        QTest::newRow("http loopback with port") << "http://127.0.0.1:8080/x.json" << true;
        QTest::newRow("http localhost") << "http://localhost:8080/x.json" << false;
        QTest::newRow("http other host") << "http://example.org/update.json" << false;
        QTest::newRow("other scheme") << "ftp://127.0.0.1/update.json" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("not a url") << "::not a url::" << false;
        QTest::newRow("empty") << "" << false;
    }
    void sourceAcceptsOnlyHttpsOrLoopbackHttp() {
        QFETCH(QString, stored);
        QFETCH(bool, used);
        UpdateChecker::Options options;
        options.defaults = std::make_shared<tavrilo::platform::UserDefaults>();
        options.defaults->set("QLUpdateURL", stored.toStdString());
        const UpdateChecker checker(options);
        // A refused stored value falls back to the built-in address, which the two checks after it
        // require to be https ending in /update.json.
        QCOMPARE(checker.source(), used ? QUrl(stored) : UpdateChecker::address());
        QCOMPARE(UpdateChecker::address().scheme(), QStringLiteral("https"));
        QCOMPARE(UpdateChecker::address().path(), QStringLiteral("/update.json"));
    }

    // Running 1.0 against a 1.2 feed: the release is found, announced and remembered under
    // notifiedUpdateVersion; a repeat of 1.2 changes nothing, and 1.3 is published and announced
    // in turn, so availableChanged fires twice across three checks.
    void newerReleaseIsOfferedAndAnnouncedOnce() {
        LocalHttpServer server(true);
        server.answerFeed(feed("1.2"));
        Harness h(server);
        QSignalSpy offered(h.checker.get(), &UpdateChecker::availableChanged);
        h.runCheck(true);
        QCOMPARE(h.checker->manualCheck(), ManualCheck::found);
        QVERIFY(h.checker->hasAvailable());
        QCOMPARE(h.checker->available()->version, QStringLiteral("1.2"));
        QCOMPARE(h.checker->available()->notes, QStringLiteral("Новое"));
        QCOMPARE(h.checker->available()->url, QUrl("https://example.org/get"));
        QCOMPARE(h.announced, QStringList{"1.2"});
        // value_or turns a missing key into an empty string, so this also fails when nothing was
        // stored.
        QCOMPARE(h.defaults->stringValue("notifiedUpdateVersion").value_or(""), std::string("1.2"));

        h.runCheck(true); // the same release: nothing new published or announced
        QCOMPARE(offered.count(), 1);
        QCOMPARE(h.announced, QStringList{"1.2"});

        server.answerFeed(feed("1.3"));
        h.runCheck(true);
        QCOMPARE(offered.count(), 2);
        QCOMPARE(h.announced, (QStringList{"1.2", "1.3"}));
    }

    // Announcing depends on notifiedUpdateVersion: with 1.2 already stored the release is still
    // found and offered, but the announce callback is never called.
    void anAnnouncedVersionIsNeverAnnouncedAgain() {
        LocalHttpServer server(false);
        server.answerFeed(feed("1.2"));
        Harness h(server);
        h.defaults->set("notifiedUpdateVersion", "1.2"); // e.g. announced while notifications were refused
        h.runCheck(true);
        QCOMPARE(h.checker->manualCheck(), ManualCheck::found);
        QVERIFY(h.announced.isEmpty());
    }

    // Each row sets the answer to a second manual check and its expected outcome. A running
    // version such as "1.0 beta" that cannot be compared makes even 2.0 count as up to date; a
    // body of about 300 000 spaces before valid JSON fails, as do a 20-byte cut, a version with a
    // suffix, an http download link and any status other than 200.
    void outcomesOfAManualCheck_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("running");
        QTest::addColumn<ManualCheck>("outcome");
        QTest::newRow("same version") << 200 << feed("1.0") << "1.0" << ManualCheck::upToDate;
        QTest::newRow("older version") << 200 << feed("0.9") << "1.0" << ManualCheck::upToDate;
        QTest::newRow("running version not a version")
            << 200 << feed("2.0") << "1.0 beta" << ManualCheck::upToDate;
        QTest::newRow("plain text") << 200 << QByteArray("version 2.0 is out") << "1.0"
                                    << ManualCheck::failed;
        QTest::newRow("html error page") << 200 << QByteArray("<html><body>Service Unavailable</body></html>")
                                         << "1.0" << ManualCheck::failed;
        QTest::newRow("truncated") << 200 << feed("2.0").left(20) << "1.0" << ManualCheck::failed;
        QTest::newRow("malformed version") << 200 << feed("2.0-beta") << "1.0" << ManualCheck::failed;
        QTest::newRow("unsafe link") << 200
                                     << QByteArray("{\"version\":\"2.0\",\"url\":\"http://example.org\"}")
                                     << "1.0" << ManualCheck::failed;
        QTest::newRow("huge") << 200 << QByteArray(300000, ' ') + feed("2.0") << "1.0" << ManualCheck::failed;
        QTest::newRow("not found") << 404 << feed("2.0") << "1.0" << ManualCheck::failed;
        QTest::newRow("server error") << 500 << QByteArray() << "1.0" << ManualCheck::failed;
    }
    void outcomesOfAManualCheck() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, running);
        QFETCH(ManualCheck, outcome);
        LocalHttpServer server(true);
        server.answerFeed(feed("1.5"));
        Harness h(server, running);
        // A "1.0 beta" run would find nothing in the 1.5 feed, so only 1.0 runs get a first offer;
        // in the "same version" row, for example, the second answer is up to date, yet 1.5 is
        // still available afterwards.
        if (running == QLatin1String("1.0")) {
            h.runCheck(true); // a release found earlier stays offered whatever later checks say
            QVERIFY(h.checker->hasAvailable());
        }
        // The same server now gives the row's status and body to the second check.
        server.answer(status, body);
        h.runCheck(true);
        QCOMPARE(h.checker->manualCheck(), outcome);
        QCOMPARE(h.checker->hasAvailable(), running == QLatin1String("1.0"));
    }

    // A 302 pointing to a second server that offers 9.0: the check must fail without following it,
    // which elsewhere.requests staying 0 proves, and no release is offered.
    void aRedirectIsNotFollowed() {
        LocalHttpServer elsewhere(true);
        elsewhere.answerFeed(feed("9.0"));
        LocalHttpServer server(true);
        server.answer(302, {}, "Location: " + elsewhere.url().toUtf8() + "\r\n");
        Harness h(server);
        h.runCheck(true);
        QCOMPARE(h.checker->manualCheck(), ManualCheck::failed);
        QCOMPARE(elsewhere.requests, 0);
        QVERIFY(!h.checker->hasAvailable());
    }

    // The checker is rebuilt on the same defaults, hence the same feed address, but trusts only
    // another test server's certificate, so the TLS handshake with the real feed server fails.
    void anUntrustedCertificateFails() {
        LocalHttpServer server(true);
        server.answerFeed(feed("2.0"));
        Harness h(server);
        LocalHttpServer other(true); // trust another test certificate than the one the server shows
        UpdateChecker::Options options;
        options.defaults = h.defaults;
        options.runningVersion = QStringLiteral("1.0");
        options.announce = [](const UpdateChecker::Available&) {};
        options.extraCertificates = {other.certificate};
        // The replacement has no timer or opener callbacks and its announce does nothing, so
        // h.announced is no longer filled.
        h.checker = std::make_unique<UpdateChecker>(options);
        h.runCheck(true);
        QCOMPARE(h.checker->manualCheck(), ManualCheck::failed);
        QVERIFY(!h.checker->hasAvailable());
    }

    // A server that sends without end, plain HTTP on 127.0.0.1: the check fails at the cap and the
    // socket is not read much past it.
    void anEndlessFeedIsRefusedAtTheCap_data() {
        // false serves one very large body, true an endless stream of chunks.
        QTest::addColumn<bool>("chunked");
        QTest::newRow("10 GB body") << false;
        QTest::newRow("endless chunked body") << true;
    }
    void anEndlessFeedIsRefusedAtTheCap() {
        QFETCH(bool, chunked);
        using tavrilo::test::HostileHttpServer;
        constexpr qint64 kMiB = 1 << 20;
        HostileHttpServer server(false, chunked ? HostileHttpServer::Body::endlessChunks
                                                : HostileHttpServer::Body::huge);
        Harness h(server.url(QStringLiteral("/update.json")), QSslCertificate());
        // Memory growth is measured from here; the memory bound below is checked only when
        // peak.usable() reports a reading.
        const tavrilo::test::PeakMemory peak;
        h.runCheck(true);
        QCOMPARE(h.checker->manualCheck(), ManualCheck::failed);
        QVERIFY(!h.checker->hasAvailable());
        qInfo("peak memory grew by %.1f MiB; the server wrote %.1f MiB", double(peak.growth()) / kMiB,
              double(server.sent) / kMiB);
        if (peak.usable()) QVERIFY2(peak.growth() < 16 * kMiB, "memory stays near the cap");
        // server.sent counts what the server managed to write; it stays under 32 MiB only if the
        // checker stops reading soon after its cap, leaving the rest in the socket buffers.
        QVERIFY2(server.sent < 32 * kMiB, "the socket is not read on past the cap");
    }

    // The server is given no answer, so the check can end only through the checker's own time-out,
    // which therefore has to be shorter than kDeadlineMs.
    void aSilentServerTimesOut() {
        LocalHttpServer server(false);
        Harness h(server); // the server never answers
        h.runCheck(true);
        QCOMPARE(h.checker->manualCheck(), ManualCheck::failed);
    }

    // Two start() calls must give one immediate check and one timer, and a timer check sets
    // hasAvailable but leaves manualCheck idle. After dismiss(), a timer check against the same
    // 1.2 feed keeps the offer hidden, while a manual check shows it again and asks for no second
    // timer.
    void scheduleAndDismissal() {
        LocalHttpServer server(false);
        server.answerFeed(feed("1.2"));
        Harness h(server);
        QSignalSpy finished(h.checker.get(), &UpdateChecker::checkFinished);
        h.checker->start();
        h.checker->start();
        QVERIFY(finished.wait(kDeadlineMs));
        // The extra wait gives a second request, if the duplicate start sent one, time to reach
        // the server before requests is counted.
        QTest::qWait(100);
        QCOMPARE(server.requests, 1); // one check at once, one timer
        QCOMPARE(h.timersStarted, 1);
        QCOMPARE(h.checker->manualCheck(), ManualCheck::idle); // timer checks never touch it
        QVERIFY(h.checker->hasAvailable());

        h.checker->dismiss();
        QVERIFY(!h.checker->hasAvailable());
        h.runCheck(false); // the six-hour tick
        QCOMPARE(server.requests, 2);
        QVERIFY(!h.checker->hasAvailable()); // put off for this run
        h.runCheck(true);                    // the user's check forgets the dismissal
        QVERIFY(h.checker->hasAvailable());
        QCOMPARE(h.checker->manualCheck(), ManualCheck::found);
        QCOMPARE(h.timersStarted, 1);
    }

    // download() does nothing while no release is offered, then opens the feed's https link
    // through the opener and keeps the offer.
    void downloadOpensOnlyTheOfferedHttpsPage() {
        LocalHttpServer server(false);
        server.answerFeed(feed("1.2"));
        Harness h(server);
        h.checker->download();
        QVERIFY(h.opened.isEmpty());
        h.runCheck(true);
        h.checker->download();
        QCOMPARE(h.opened, QList<QUrl>{QUrl("https://example.org/get")});
        QVERIFY(h.checker->hasAvailable()); // the offer stays

        QList<QUrl> opened;
        const auto opener = [&](const QUrl& url) {
            opened.append(url);
            return true;
        };
        // The static open refuses http, file and javascript links before calling the opener, which
        // opened staying empty confirms.
        QVERIFY(!UpdateChecker::open(QUrl("http://example.org"), opener));
        QVERIFY(!UpdateChecker::open(QUrl("file:///etc/passwd"), opener));
        QVERIFY(!UpdateChecker::open(QUrl("javascript:alert(1)"), opener));
        QVERIFY(opened.isEmpty());
    }
};

// Runs the slots in order under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(UpdateCheckerTest)
#include "update_checker_test.moc"
