// The real application, started headless on empty folders, ends through its normal quit path on
// SIGTERM and SIGINT instead of dying from the signal.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

constexpr int kDeadlineMs = 60000;

// Whether the process has installed a handler for `signal` (its caught-signals mask in /proc).
bool catches(qint64 pid, int signal) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("SigCgt:")) continue;
        bool ok = false;
        const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
        return ok && (mask & (1ULL << (signal - 1)));
    }
    return false;
}

} // namespace

class TerminationSignalTest : public QObject {
    Q_OBJECT

private slots:
    void quitsCleanly_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void quitsCleanly() {
        QFETCH(int, signal);
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        environment.insert("XDG_DATA_HOME", home.filePath("data"));
        environment.insert("XDG_STATE_HOME", home.filePath("state"));
        environment.insert("TAVRILO_CAMERA_FILE", home.filePath("no such clip.mp4"));
        // The update check goes to a closed local port instead of the internet.
        QVERIFY(QDir().mkpath(home.filePath("config/Tavrilo")));
        QFile defaults(home.filePath("config/Tavrilo/defaults.json"));
        QVERIFY(defaults.open(QIODevice::WriteOnly));
        defaults.write("{\"QLUpdateURL\": \"http://127.0.0.1:9/update.json\"}");
        defaults.close();
        QProcess app;
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::ForwardedChannels);
        app.start(QStringLiteral(TAVRILO_APP_BINARY), {});
        QVERIFY(app.waitForStarted(kDeadlineMs));
        QTRY_VERIFY_WITH_TIMEOUT(catches(app.processId(), signal), kDeadlineMs);
        ::kill(pid_t(app.processId()), signal);
        QVERIFY(app.waitForFinished(kDeadlineMs));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TerminationSignalTest)
#include "termination_signal_test.moc"
