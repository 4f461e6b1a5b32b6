#pragma once

// A private Avahi daemon for discovery's end-to-end test: a D-Bus system bus of the test's own, made
// this process's system bus, and on it avahi-daemon in a network and mount namespace of its own, so
// that it sees only its own loopback and keeps its files in its own /run. Neither the machine's
// network nor a daemon or bus of the machine is touched. The daemon needs root for its namespaces.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

namespace tavrilo::network::fixtures {

class PrivateAvahi {
public:
    static constexpr int kDeadlineMs = 30000;

    PrivateAvahi() {
        if (const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS")) previousAddress_ = address;
        std::error_code error;
        std::filesystem::create_directories(folder(), error);
        valid_ = !error;
    }
    ~PrivateAvahi() {
        stopDaemon();
        stop(bus_);
        std::error_code error;
        std::filesystem::remove_all(folder(), error);
        if (previousAddress_)
            ::setenv("DBUS_SYSTEM_BUS_ADDRESS", previousAddress_->constData(), 1);
        else
            ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    }
    PrivateAvahi(const PrivateAvahi&) = delete;
    PrivateAvahi& operator=(const PrivateAvahi&) = delete;

    // Starts the bus and makes it the system bus of this process and of what it starts; why it
    // cannot, or nothing.
    std::optional<QString> startBus() {
        if (!valid_) return QStringLiteral("no temporary folder");
        if (auto missing = lacking({"dbus-daemon"})) return missing;
        const QString socket = filePath("bus");
        if (!write("bus.conf", QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <listen>unix:path=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
  </policy>
</busconfig>
)")
                                   .arg(socket)))
            return QStringLiteral("cannot write the bus configuration");
        bus_.start("dbus-daemon",
                   {"--config-file=" + filePath("bus.conf"), "--nofork", "--nopidfile", "--print-address"});
        // The address is printed once the bus listens.
        if (!bus_.waitForStarted(kDeadlineMs) || !bus_.waitForReadyRead(kDeadlineMs))
            return QStringLiteral("dbus-daemon does not start: ") +
                   QString::fromLocal8Bit(bus_.readAllStandardError());
        ::setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + socket).toLocal8Bit().constData(), 1);
        return std::nullopt;
    }

    // Starts the daemon on the bus and waits until it serves; why it cannot, or nothing.
    std::optional<QString> startDaemon() {
        if (::geteuid() != 0) return QStringLiteral("the daemon's own network namespace needs root");
        if (auto missing = lacking({"avahi-daemon", "avahi-publish", "unshare", "ip", "mount"}))
            return missing;
        if (!write("avahi-daemon.conf",
                   QStringLiteral("[server]\nuse-ipv4=yes\nuse-ipv6=no\nallow-interfaces=lo\n"
                                  "[wide-area]\nenable-wide-area=no\n"
                                  "[publish]\npublish-hinfo=no\npublish-workstation=no\n")))
            return QStringLiteral("cannot write the daemon's configuration");
        daemon_.setProcessChannelMode(QProcess::MergedChannels);
        daemon_.start("unshare",
                      {"--net", "--mount", "--propagation", "private", "sh", "-c",
                       "mount -t tmpfs tmpfs /run && mkdir -p /run/avahi-daemon && ip link set lo up && "
                       "exec avahi-daemon --no-drop-root --no-chroot --no-rlimits --debug -f \"$0\"",
                       filePath("avahi-daemon.conf")});
        if (!daemon_.waitForStarted(kDeadlineMs)) return QStringLiteral("unshare does not start");
        while (!log_.contains("Server startup complete")) {
            if (!daemon_.waitForReadyRead(kDeadlineMs)) {
                log_ += daemon_.readAll();
                stopDaemon();
                return QStringLiteral("the private avahi-daemon did not come up: ") +
                       QString::fromLocal8Bit(log_);
            }
            log_ += daemon_.readAll();
        }
        return std::nullopt;
    }

    // Ends the daemon as a crash would; the bus stays.
    void stopDaemon() { stop(daemon_); }

private:
    // One folder for the process: the D-Bus library reads the system bus address only once, so a
    // bus started again (a repeated test) must listen where the first one did.
    static std::filesystem::path folder() {
        return std::filesystem::temp_directory_path() / ("tavrilo-avahi-" + std::to_string(::getpid()));
    }
    static QString filePath(const char* name) { return QString::fromStdString((folder() / name).string()); }

    static std::optional<QString> lacking(std::initializer_list<const char*> programs) {
        for (const char* program : programs)
            if (QStandardPaths::findExecutable(program).isEmpty())
                return QStringLiteral("%1 is not installed (scripts/setup.sh installs it)").arg(program);
        return std::nullopt;
    }

    bool write(const char* name, const QString& text) {
        QFile file(filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
    }

    static void stop(QProcess& process) {
        if (process.state() == QProcess::NotRunning) return;
        process.kill();
        process.waitForFinished(kDeadlineMs);
    }

    bool valid_ = false;
    QProcess bus_;
    QProcess daemon_;
    QByteArray log_;
    std::optional<QByteArray> previousAddress_;
};

} // namespace tavrilo::network::fixtures
