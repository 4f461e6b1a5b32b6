#pragma once

// A stand-in for the camera app on 127.0.0.1: an HTTPS control server with a self-signed
// certificate made for the test with the openssl command, answering the requests of the control
// client as the camera does, and streaming a generated clip to an SRT listener with the ffmpeg
// command when told to start. It serves from the thread that made it, so a control client on the
// same thread is answered while it waits.

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/types.h>

class QSslServer;
class QTemporaryDir;

namespace tavrilo::network::fixtures {

// A self-signed certificate for 127.0.0.1 and its key.
struct Identity {
    QSslCertificate certificate;
    QSslKey key;
    static Identity make(const QString& commonName);
};

struct Answer {
    Answer(int status = 200, QByteArray body = {}, QList<std::pair<QByteArray, QByteArray>> headers = {},
           bool never = false)
        : status(status), body(std::move(body)), headers(std::move(headers)), never(never) {}
    int status = 200;
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers;
    bool never = false; // the request is read and never answered
};

class FakeCamera {
public:
    explicit FakeCamera(Identity identity = Identity::make("camera"));
    ~FakeCamera();

    std::uint16_t port() const { return port_; }
    // A new certificate from the next connection on, as after reinstalling the app.
    void setIdentity(Identity identity);

    // What the camera holds.
    QString status = "Idle";
    bool started = false;
    QByteArray activePlatform = R"({"platform":"YouTube","server":"Primary","quality":"Streaming High"})";
    std::map<QString, QByteArray> platforms; // name -> platform description
    QString videoFormat = "1920x1080p30";
    QByteArray supportedFormats = R"({"videoFormats":["1280x720p30","1920x1080p30","1920x1080p25"]})";
    // After a stop the status reads "Flushing" this long before "Idle".
    std::chrono::milliseconds flushFor{0};
    // Stream over SRT when started (needs the ffmpeg command with SRT output).
    bool streams = false;

    // Every request as "METHOD path" below /control/api/v1/, in order.
    QStringList requests;
    QList<QByteArray> bodies;
    // Answers that replace the camera's own for "METHOD path", used once each in order, then kept
    // using the last.
    std::map<QString, QList<Answer>> scripted;

    // Ends the stream as if the phone went away mid-stream, without an orderly stop.
    void vanish();
    bool streaming() const;

private:
    Answer answer(const QString& method, const QString& path, const QByteArray& body);
    void startStream();
    void stopStream(bool orderly = true);

    std::unique_ptr<QSslServer> server_;
    std::uint16_t port_ = 0;
    std::optional<std::chrono::steady_clock::time_point> flushingSince_;
    pid_t ffmpeg_ = -1;
};

// Whether the ffmpeg command can call an SRT listener.
bool ffmpegHasSRT();

// 127.0.0.1:4444 as discovery gives a camera's address: the bytes of a sockaddr_in.
inline std::string loopbackAddress() {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(4444);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return std::string(reinterpret_cast<const char*>(&a), sizeof a);
}

} // namespace tavrilo::network::fixtures
