// The client of the camera app's HTTPS control interface: one per connection to a camera. It sends
// every request of the system to the camera, trusts the camera's certificate on first use, sets the
// camera up to stream to our SRT listener and puts its previous choice back, and reads and changes
// its video mode.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

class QSslCertificate;

namespace tavrilo::network {

class BlackmagicControlError {
    // Named as the translation catalogues know the texts.
    Q_DECLARE_TR_FUNCTIONS(tavrilo::network::BlackmagicControlError)
public:
    enum class Kind {
        cameraStatus,
        http,
        cameraAddressUnavailable,
        localNetworkDenied,
        cameraStreaming,
        // Failures the network layer reports: time-out, refused certificate, unreachable host.
        transport,
        // An answer that does not read as the request expects.
        decoding,
        // The operation was cancelled; never shown to the user.
        cancelled,
    };

    static BlackmagicControlError cameraStatus(QString status) {
        return {Kind::cameraStatus, std::move(status), 0};
    }
    static BlackmagicControlError http(int code) { return {Kind::http, {}, code}; }
    static BlackmagicControlError cameraAddressUnavailable() {
        return {Kind::cameraAddressUnavailable, {}, 0};
    }
    static BlackmagicControlError cameraStreaming() { return {Kind::cameraStreaming, {}, 0}; }
    static BlackmagicControlError transport(QString detail) {
        return {Kind::transport, std::move(detail), 0};
    }
    static BlackmagicControlError decoding(QString detail) { return {Kind::decoding, std::move(detail), 0}; }
    static BlackmagicControlError cancelled() { return {Kind::cancelled, {}, 0}; }

    Kind kind = Kind::transport;
    QString text; // cameraStatus: the status as received; transport, decoding: what went wrong
    int code = 0; // http
    // What the user is shown.
    QString description() const;
    bool operator==(const BlackmagicControlError&) const = default;
};

// A value or the error that took its place.
template <class T> class ControlResult {
public:
    ControlResult(T value) : value_(std::move(value)) {}
    ControlResult(BlackmagicControlError error) : error_(std::move(error)) {}
    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return *value_; }
    T& value() { return *value_; }
    const BlackmagicControlError& error() const { return *error_; }

private:
    std::optional<T> value_;
    std::optional<BlackmagicControlError> error_;
};
struct Done {};

// One of the camera's video formats, named like 1920x1080p30.
struct BlackmagicVideoMode {
    QString name;
    std::int64_t width = 0;
    std::int64_t height = 0;
    QString frameRate; // as the camera writes it: 30, 29.97

    static std::optional<BlackmagicVideoMode> parse(const QString& name);
    bool operator==(const BlackmagicVideoMode&) const = default;
};

// The leaf certificate a control trusts: pinned at the first accepted handshake, then only a byte
// for byte identical leaf is accepted. Safe from any thread.
class BlackmagicCameraTrust {
public:
    BlackmagicCameraTrust(QString address, std::uint16_t port) : address_(std::move(address)), port_(port) {}
    // The handshake verdict for a leaf presented by host:port; `systemTrusted` tells whether the
    // platform's own evaluation accepted the chain (with the host name).
    bool accepts(const QString& host, int port, const QByteArray& leafDer, bool systemTrusted);
    // Whether a leaf passes a basic X.509 evaluation with itself as the only anchor (no host name),
    // as a self-signed certificate within its validity period does.
    static bool selfAnchored(const QByteArray& leafDer);

private:
    const QString address_;
    const std::uint16_t port_;
    std::mutex lock_;
    std::optional<QByteArray> certificate_;
};

// Works on the thread that calls it: each request runs a local event loop until its answer, its
// time-out or a cancellation, so the control is meant for a worker thread (or a test's thread that
// also serves the answers). Only cancel() may be called from another thread.
class BlackmagicStreamControl {
    Q_DECLARE_TR_FUNCTIONS(tavrilo::network::BlackmagicStreamControl)
public:
    static constexpr std::uint16_t kControlPort = 4444;
    static constexpr std::chrono::milliseconds kTimeout{4000};
    static constexpr std::chrono::seconds kIdleWait{3};
    static constexpr std::chrono::milliseconds kIdlePoll{250};
    // The largest answer read: the camera's documents are a few kilobytes, so anything near this is
    // not the camera, and reading stops there.
    static constexpr qint64 kMaxAnswerBytes = 1 << 20;

    // The answer of GET livestreams/0.
    struct Status {
        QString status;
        // Trimmed and lower-cased.
        QString normalised() const;
        // What tells the user about this status.
        BlackmagicControlError error() const;
        static ControlResult<Status> decode(const QByteArray& body);
    };
    // The answer of GET livestreams/0/activePlatform.
    struct PlatformSelection {
        QString platform;
        std::optional<QString> server;
        std::optional<QString> url;
        static ControlResult<PlatformSelection> decode(const QByteArray& body);
    };
    // The answer of GET livestreams/platforms/<name>.
    struct Platform {
        struct Server {
            std::optional<QString> server;
            QString url;
        };
        std::vector<Server> servers;
        static ControlResult<Platform> decode(const QByteArray& body);
    };

    // The answers of GET livestreams/0/start, system/supportedVideoFormats and system/videoFormat.
    static ControlResult<bool> decodeStartedFlag(const QByteArray& body);
    static ControlResult<std::vector<BlackmagicVideoMode>> decodeVideoModes(const QByteArray& body);
    static ControlResult<std::optional<BlackmagicVideoMode>> decodeCurrentVideoMode(const QByteArray& body);

    static const QString kMonitorPlatform; // "Tavrilo Monitor"
    // The one server of that platform, as the phone lists it: this computer.
    static const QString kMonitorServer; // "Tavrilo"
    static const QStringList kLocalMonitorNames;

    explicit BlackmagicStreamControl(QString address, std::uint16_t port = kControlPort);
    ~BlackmagicStreamControl();
    BlackmagicStreamControl(const BlackmagicStreamControl&) = delete;
    BlackmagicStreamControl& operator=(const BlackmagicStreamControl&) = delete;

    const QString& address() const { return address_; }
    const QUrl& baseURL() const { return baseURL_; }

    // The one request primitive: the body of a 2xx answer, or the error. An answer larger than
    // kMaxAnswerBytes is refused (decoding) without reading the rest of it.
    ControlResult<QByteArray> send(const QString& method, const QStringList& path,
                                   const std::optional<QByteArray>& body = std::nullopt,
                                   const std::optional<QString>& contentType = std::nullopt);
    ControlResult<Status> status();

    // Makes the camera stream to srt://macAddress:port over the system's own platform, saving its
    // choice first.
    ControlResult<Done> start(const QString& macAddress, std::uint16_t port);
    // Puts the saved choice back when this control changed it.
    ControlResult<Done> restore();
    bool needsRestore() const { return previous_.has_value(); }

    ControlResult<std::vector<BlackmagicVideoMode>> videoModes();
    ControlResult<std::optional<BlackmagicVideoMode>> currentVideoMode();
    ControlResult<Done> setVideoMode(const BlackmagicVideoMode& mode);

    // Cancels what runs and what follows: a request in flight is aborted and every request fails
    // with `cancelled` until clearCancel(). Any thread.
    void cancel() { cancelled_ = true; }
    void clearCancel() { cancelled_ = false; }
    bool isCancelled() const { return cancelled_; }

    // The set-up state, for keeping it on disk while the camera needs its choice back.
    const std::optional<QByteArray>& previous() const { return previous_; }
    bool attemptedStart() const { return attemptedStart_; }
    // Takes the state a killed run left behind, so that restore() puts the camera back.
    void adoptSetUp(QByteArray previous, bool attemptedStart);
    // Told after every change of the set-up state.
    std::function<void()> onSetUpChanged;

    static QString srtURL(const QString& macAddress, std::uint16_t port);
    static bool isSRT(const QString& url, const QString& host);
    static QString profile(const QString& srtURL);

private:
    ControlResult<Done> prepareCamera(const Status& status, const QString& macAddress);
    ControlResult<Done> requireIdle(const Status& status);
    ControlResult<Done> waitForIdle();
    ControlResult<bool> isLocalMonitor(const QString& macAddress);
    ControlResult<bool> startedFlag();
    ControlResult<PlatformSelection> activePlatform();
    ControlResult<Done> pause(std::chrono::milliseconds duration);
    void setSetUp(std::optional<QByteArray> previous, bool attemptedStart);

    const QString address_;
    const std::uint16_t port_;
    const QUrl baseURL_;
    std::shared_ptr<BlackmagicCameraTrust> trust_;
    std::optional<QByteArray> previous_;
    bool attemptedStart_ = false;
    std::atomic<bool> cancelled_ = false;
};

} // namespace tavrilo::network
