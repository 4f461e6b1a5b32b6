// The real application, started headless on empty folders, ends through its normal quit path on
// SIGTERM and SIGINT instead of dying from the signal, and does not wait for a graphics card's
// kernels still being compiled.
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

// A first start on empty folders, with the update check sent to a closed local port instead of the
// internet.
QProcessEnvironment firstStart(const QTemporaryDir& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    environment.insert("XDG_STATE_HOME", home.filePath("state"));
    environment.insert("XDG_CACHE_HOME", home.filePath("cache"));
    environment.insert("TAVRILO_CAMERA_FILE", home.filePath("no such clip.mp4"));
    QDir().mkpath(home.filePath("config/Tavrilo"));
    QFile defaults(home.filePath("config/Tavrilo/defaults.json"));
    if (defaults.open(QIODevice::WriteOnly)) defaults.write("{\"QLUpdateURL\": \"http://127.0.0.1:9/update.json\"}");
    return environment;
}

int filesIn(const QString& folder) {
    return int(QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot).size());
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
        const QProcessEnvironment environment = firstStart(home);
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

    // Quitting while the software graphics device compiles its kernels, with a cold kernel cache,
    // ends once the settings are written rather than after every kernel: the compiles take seconds.
    void quitsWithoutWaitingForTheCardsKernels() {
        QTemporaryDir home;
        QProcessEnvironment environment = firstStart(home);
        environment.insert("TAVRILO_DEVICE", "vulkan");
        const QString kernels = home.filePath("cache/Tavrilo/Kernels");
        QProcess app;
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::MergedChannels);
        app.start(QStringLiteral(TAVRILO_APP_BINARY), {});
        QVERIFY(app.waitForStarted(kDeadlineMs));
        // The first kernel is in the cache, so the card's start is under way and has many more to make.
        QTRY_VERIFY_WITH_TIMEOUT(filesIn(kernels) > 0, kDeadlineMs);
        QVERIFY(catches(app.processId(), SIGTERM));
        ::kill(pid_t(app.processId()), SIGTERM);
        QVERIFY(app.waitForFinished(kDeadlineMs));
        const QByteArray output = app.readAll();
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        QVERIFY2(output.contains("Ending without waiting for the graphics card's kernels."), output.right(2000));
    }
};

QTEST_GUILESS_MAIN(TerminationSignalTest)
#include "termination_signal_test.moc"
