// The real application, started headless on empty folders, ends through its normal quit path on
// SIGTERM and SIGINT instead of dying from the signal, and does not wait for a graphics card's
// kernels still being made.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The compiled kernels kept in `folder`, oldest first; a file still being written has another ending.
QStringList keptKernels(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("spirv-*.bin")}, QDir::Files, QDir::Time | QDir::Reversed);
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

    // Quitting while the software graphics device makes its kernels ends the process without waiting
    // for them. One kernel the card needs is a FIFO in the kernel cache: reading it holds that kernel
    // for as long as the test keeps the other end open and writes nothing, so the card's start cannot
    // end before the process does, however fast the machine is.
    void quitsWithoutWaitingForTheCardsKernels() {
        QTemporaryDir home;
        QProcessEnvironment environment = firstStart(home);
        environment.insert("TAVRILO_DEVICE", "vulkan");
        const QString kernels = home.filePath("cache/Tavrilo/Kernels");

        // A first start names the kernels: it quits once it has made two of them.
        {
            QProcess first;
            first.setProcessEnvironment(environment);
            first.setProcessChannelMode(QProcess::ForwardedChannels);
            first.start(QStringLiteral(TAVRILO_APP_BINARY), {});
            QVERIFY(first.waitForStarted(kDeadlineMs));
            QTRY_VERIFY_WITH_TIMEOUT(keptKernels(kernels).size() >= 2, kDeadlineMs);
            QTRY_VERIFY_WITH_TIMEOUT(catches(first.processId(), SIGTERM), kDeadlineMs);
            ::kill(pid_t(first.processId()), SIGTERM);
            QVERIFY(first.waitForFinished(kDeadlineMs));
        }
        const QString held = kernels + QLatin1Char('/') + keptKernels(kernels).constLast();
        QVERIFY(QFile::remove(held));
        QCOMPARE(::mkfifo(QFile::encodeName(held).constData(), 0600), 0);

        QProcess app;
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::MergedChannels);
        app.start(QStringLiteral(TAVRILO_APP_BINARY), {});
        QVERIFY(app.waitForStarted(kDeadlineMs));
        // Opening the FIFO to write succeeds once the process has it open to read: the card's start
        // has come to that kernel and now waits for its bytes.
        int writer = -1;
        QTRY_VERIFY_WITH_TIMEOUT(
            (writer = ::open(QFile::encodeName(held).constData(), O_WRONLY | O_NONBLOCK)) >= 0, kDeadlineMs);
        const auto closeWriter = qScopeGuard([writer] { ::close(writer); });
        QTRY_VERIFY_WITH_TIMEOUT(catches(app.processId(), SIGTERM), kDeadlineMs);
        ::kill(pid_t(app.processId()), SIGTERM);
        QVERIFY2(app.waitForFinished(kDeadlineMs),
                 "the process waited for the kernel it was given no bytes of");
        const QByteArray output = app.readAll();
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        QVERIFY2(output.contains("Ending without waiting for the graphics card's kernels."),
                 output.right(2000));
        // The kernel was never made: the FIFO is still in its place.
        struct stat place {};
        QCOMPARE(::lstat(QFile::encodeName(held).constData(), &place), 0);
        QVERIFY(S_ISFIFO(place.st_mode));
    }
};

QTEST_GUILESS_MAIN(TerminationSignalTest)
#include "termination_signal_test.moc"
