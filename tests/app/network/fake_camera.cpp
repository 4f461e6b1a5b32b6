#include "fake_camera.h"

#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QUrl>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

// Passed to posix_spawnp so ffmpeg inherits the test's environment, including PATH.
extern char** environ;

namespace tavrilo::network::fixtures {

Identity Identity::make(const QString& commonName) {
    QTemporaryDir folder;
    const QString key = folder.filePath("key.pem"), certificate = folder.filePath("certificate.pem");
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                              "-nodes", "-keyout", key, "-out", certificate, "-days", "2", "-subj",
                              "/CN=" + commonName, "-addext", "subjectAltName=IP:127.0.0.1"});
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        throw std::runtime_error("openssl could not make a certificate");
    QFile keyFile(key), certificateFile(certificate);
    keyFile.open(QIODevice::ReadOnly);
    certificateFile.open(QIODevice::ReadOnly);
    return {QSslCertificate(certificateFile.readAll(), QSsl::Pem),
            QSslKey(keyFile.readAll(), QSsl::Ec, QSsl::Pem)};
}

// Looks in ffmpeg's protocol list for a line reading exactly "  srt", indented two spaces; for
// output such as "Output:\n  file\n  srt\n" the search matches.
bool ffmpegHasSRT() {
    FILE* pipe = popen("ffmpeg -hide_banner -protocols 2>/dev/null", "r");
    if (!pipe) return false;
    std::string text;
    char chunk[512];
    while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe))
        text.append(chunk, n);
    pclose(pipe);
    return text.find("\n  srt\n") != std::string::npos;
}

namespace {

// VerifyNone: the server asks clients for no certificate of their own.
QSslConfiguration serverConfiguration(const Identity& identity) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(identity.certificate);
    tls.setPrivateKey(identity.key);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    return tls;
}

// The reason phrase is only text; any status not listed here gets "Status".
QByteArray reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

} // namespace

// Port 0 lets the system choose a free port, which is read back after listen succeeds.
FakeCamera::FakeCamera(Identity identity) : server_(std::make_unique<QSslServer>()) {
    server_->setSslConfiguration(serverConfiguration(identity));
    server_->setHandshakeTimeout(30000);
    if (!server_->listen(QHostAddress("127.0.0.1"), 0)) throw std::runtime_error("the camera cannot listen");
    port_ = server_->serverPort();
    // Drains every pending connection each time the signal fires.
    QObject::connect(server_.get(), &QTcpServer::pendingConnectionAvailable, server_.get(), [this] {
        while (QTcpSocket* socket = server_->nextPendingConnection()) {
            // One buffer per connection, shared with the readyRead slot, so bytes from several
            // reads add up until a request is complete.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                *buffer += socket->readAll();
                // Waits for the blank line that ends the headers.
                const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
                if (headerEnd < 0) return;
                const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
                qsizetype length = 0;
                // Header names compare case-insensitively, and mid(15) skips the 15 characters of
                // "content-length:"; without the header the body length stays 0.
                for (const QByteArray& line : lines)
                    if (line.toLower().startsWith("content-length:"))
                        length = line.mid(15).trimmed().toLongLong();
                // With the headers ending at offset 40 and a length of 10, at least 40 + 4 + 10 =
                // 54 bytes are needed before the request is handled.
                if (buffer->size() < headerEnd + 4 + length) return;
                const QList<QByteArray> request = lines.first().trimmed().split(' ');
                const QByteArray body = buffer->mid(headerEnd + 4, length);
                buffer->clear();
                const QString method = QString::fromLatin1(request.value(0));
                QString path = QUrl::fromPercentEncoding(request.value(1));
                // Strips the API prefix so requests read like "GET livestreams/0", the form used
                // by answer() and the scripted map.
                path.remove(QRegularExpression("^/control/api/v1/"));
                const Answer a = answer(method, path, body);
                // The request has been recorded, but the socket stays open with no reply, so a
                // client waits until its own timeout.
                if (a.never) return;
                QByteArray response =
                    "HTTP/1.1 " + QByteArray::number(a.status) + " " + reason(a.status) + "\r\n";
                for (const auto& [name, value] : a.headers)
                    response += name + ": " + value + "\r\n";
                // Content-Length always comes from the body; Connection: close matches the
                // disconnect that follows the write.
                response +=
                    "Content-Length: " + QByteArray::number(a.body.size()) + "\r\nConnection: close\r\n\r\n";
                socket->write(response + a.body);
                socket->disconnectFromHost();
            });
        }
    });
}

// Stops any ffmpeg child, so none outlives the camera.
FakeCamera::~FakeCamera() { stopStream(); }

// The server's configuration changes for connections accepted afterwards; open ones keep their
// handshake.
void FakeCamera::setIdentity(Identity identity) {
    server_->setSslConfiguration(serverConfiguration(identity));
}

// Every request is logged, scripted ones included, before the reply is chosen.
Answer FakeCamera::answer(const QString& method, const QString& path, const QByteArray& body) {
    const QString request = method + " " + path;
    requests.push_back(request);
    bodies.push_back(body);
    // An empty list falls through to the built-in answers. With two scripted answers A and B, the
    // first request gets A and pops it, and every later one gets B.
    if (auto found = scripted.find(request); found != scripted.end() && !found->second.isEmpty()) {
        Answer a = found->second.first();
        if (found->second.size() > 1) found->second.pop_front();
        return a;
    }
    // Objects serialise directly; any other value is wrapped in a one-element array, whose
    // brackets are then cut, so true becomes "[true]" and then "true".
    const auto json = [](const QJsonValue& value) {
        return value.isObject()
                   ? QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)
                   : QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    };
    // The flush ends lazily: the first request after flushFor has passed sees "Idle".
    if (flushingSince_ && std::chrono::steady_clock::now() - *flushingSince_ >= flushFor) {
        flushingSince_.reset();
        status = "Idle";
    }
    if (request == "GET livestreams/0") return {200, json(QJsonObject{{"status", status}, {"bitrate", 0}})};
    if (request == "GET livestreams/0/activePlatform") return {200, activePlatform};
    if (request == "PUT livestreams/0/activePlatform") {
        activePlatform = body;
        return {204};
    }
    if (request == "GET livestreams/0/start") return {200, json(started)};
    // The status becomes "Streaming" and 204 is returned even when startStream runs nothing,
    // because streams is off or the platform is unknown.
    if (request == "PUT livestreams/0/start") {
        started = true;
        status = "Streaming";
        startStream();
        return {204};
    }
    if (request == "PUT livestreams/0/stop") {
        stopStream();
        started = false;
        // With flushFor at zero the status goes straight to "Idle" and no flush is timed.
        status = flushFor.count() > 0 ? "Flushing" : "Idle";
        if (flushFor.count() > 0) flushingSince_ = std::chrono::steady_clock::now();
        return {204};
    }
    // "livestreams/platforms/" is 22 characters long, so mid(22) leaves the platform name; an
    // unknown name gets 404 with a JSON error.
    if (method == "GET" && path.startsWith("livestreams/platforms/")) {
        auto found = platforms.find(path.mid(22));
        if (found == platforms.end()) return {404, R"({"error":"unknown platform"})"};
        return {200, found->second};
    }
    // Takes the first <name> and a later <url> from the XML body and stores them as a platform
    // with one server named "Tavrilo", the shape startStream reads the URL from; a body without
    // both gets 400.
    if (request == "PUT livestreams/customPlatforms/TavriloMonitor.xml") {
        const auto match = QRegularExpression("<name>([^<]*)</name>.*<url>([^<]*)</url>",
                                              QRegularExpression::DotMatchesEverythingOption)
                               .match(QString::fromUtf8(body));
        if (!match.hasMatch()) return {400};
        platforms[match.captured(1)] = json(
            QJsonObject{{"servers", QJsonArray{QJsonObject{{"server", "Tavrilo"}, {"url", match.captured(2)}}}}});
        return {204};
    }
    if (request == "GET system/supportedVideoFormats") return {200, supportedFormats};
    if (request == "GET system/videoFormat") return {200, json(QJsonObject{{"name", videoFormat}})};
    // Accepted only when the name appears in supportedFormats' videoFormats array: "1280x720p30"
    // is taken, while "640x480p30" gets 400 and leaves videoFormat as it was.
    if (request == "PUT system/videoFormat") {
        const QString name = QJsonDocument::fromJson(body).object().value("name").toString();
        if (!QJsonDocument::fromJson(supportedFormats)
                 .object()
                 .value("videoFormats")
                 .toArray()
                 .contains(name))
            return {400};
        videoFormat = name;
        return {204};
    }
    return {404};
}

// Follows activePlatform's "platform" name into platforms, then takes the first server's url. The
// default names YouTube, which platforms does not hold unless a test adds it, so nothing streams
// until a known platform is selected.
void FakeCamera::startStream() {
    if (!streams) return;
    stopStream();
    // The active platform names the server to stream to; ours lists it in its description.
    const QJsonObject selection = QJsonDocument::fromJson(activePlatform).object();
    auto found = platforms.find(selection.value("platform").toString());
    if (found == platforms.end()) return;
    const QString url = QJsonDocument::fromJson(found->second)
                            .object()
                            .value("servers")
                            .toArray()
                            .first()
                            .toObject()
                            .value("url")
                            .toString();
    // "1920x1080p30" yields width 1920, height 1080 and rate 30 for the generated source; a format
    // not of this shape starts no stream.
    const QRegularExpressionMatch mode = QRegularExpression("^(\\d+)x(\\d+)p([\\d.]+)$").match(videoFormat);
    if (!mode.hasMatch()) return;
    // -re paces output at real time, -g 15 puts a keyframe every 15 frames, and mode=caller makes
    // ffmpeg connect to the listener at the platform URL.
    std::vector<std::string> args = {
        "ffmpeg",
        "-hide_banner",
        "-loglevel",
        "error",
        "-nostdin",
        "-re",
        "-f",
        "lavfi",
        "-i",
        ("testsrc=size=" + mode.captured(1) + "x" + mode.captured(2) + ":rate=" + mode.captured(3))
            .toStdString(),
        "-c:v",
        "libx264",
        "-preset",
        "ultrafast",
        "-tune",
        "zerolatency",
        "-g",
        "15",
        "-pix_fmt",
        "yuv420p",
        "-f",
        "mpegts",
        (url + "?mode=caller").toStdString()};
    // The pointers point into args, which outlives the spawn call.
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // If the spawn fails, ffmpeg_ stays -1 and streaming() reports false.
    if (posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ) == 0) ffmpeg_ = pid;
}

// Polls up to 200 times, 25 ms apart, so about 5 s, for the child to exit; if it is still running
// it gets SIGKILL and a blocking wait, so the process is always reaped.
void FakeCamera::stopStream(bool orderly) {
    if (ffmpeg_ < 0) return;
    // An orderly stop closes the SRT connection, as the app does; a phone that vanishes does not.
    kill(ffmpeg_, orderly ? SIGTERM : SIGKILL);
    int status = 0;
    for (int i = 0; i < 200 && waitpid(ffmpeg_, &status, WNOHANG) == 0; ++i)
        usleep(25000);
    if (waitpid(ffmpeg_, &status, WNOHANG) == 0) {
        kill(ffmpeg_, SIGKILL);
        waitpid(ffmpeg_, &status, 0);
    }
    ffmpeg_ = -1;
}

// Closing the server stops it accepting new connections, so later control requests cannot connect.
void FakeCamera::vanish() {
    stopStream(false);
    server_->close();
}

// True from a successful spawn until stopStream reaps the child.
bool FakeCamera::streaming() const { return ffmpeg_ >= 0; }

} // namespace tavrilo::network::fixtures
