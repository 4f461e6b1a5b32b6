/*
 * Talks to the camera's HTTPS control API to point its livestream at this machine over SRT, and
 * later puts the phone's own choice back. Every call goes through send, which runs one HTTP
 * exchange per request inside a nested event loop. That loop is bounded by a deadline and polled
 * for cancellation, and the exchange is held to the first camera certificate accepted. start saves
 * the camera's active platform selection, selects this application's platform and starts
 * streaming. restore stops the stream and re-selects the saved body, with setSetUp recording each
 * step through onSetUpChanged before the matching request goes out. The decoders turn JSON answers
 * into values or decoding errors.
 */
#include "app/network/blackmagic_stream_control.h"

#include "app/network/http_exchange.h"

#include "platform/log/log.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>
#include <QTimer>

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <cmath>

namespace tavrilo::network {

namespace {

constexpr std::string_view kLogCategory = "BlackmagicCamera";

// The texts of the helpers here; the classes' own texts use their classes' contexts.
QString tr(const char* text) { return QCoreApplication::translate("tavrilo::network", text); }

// Path segments under the API base; send percent-encodes each one and joins them with slashes, so
// kActive becomes livestreams/0/activePlatform.
const QStringList kStream = {"livestreams", "0"};
const QStringList kActive = {"livestreams", "0", "activePlatform"};
const QStringList kStart = {"livestreams", "0", "start"};
const QStringList kStop = {"livestreams", "0", "stop"};

BlackmagicControlError notJSON(const QJsonParseError& error) {
    return BlackmagicControlError::decoding(
        tr("Ответ камеры не читается как JSON: %1").arg(error.errorString()));
}
BlackmagicControlError unexpected(const char* what) {
    return BlackmagicControlError::decoding(tr("В ответе камеры нет ожидаемого поля «%1».").arg(what));
}

// Parses a body that must be a JSON object; a parse error keeps the parser's own message, and any
// other top-level value gets its own decoding error.
ControlResult<QJsonObject> object(const QByteArray& body) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) return notJSON(error);
    if (!document.isObject())
        return BlackmagicControlError::decoding(tr("Ответ камеры не является объектом JSON."));
    return document.object();
}

// Absent or null gives nothing. A present value of another type sets `bad` and yields the empty
// text QJsonValue::toString gives for non-strings, so callers must check `bad` before trusting the
// result.
std::optional<QString> optionalText(const QJsonObject& object, const char* key, bool& bad) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    if (!value.isString()) bad = true;
    return value.toString();
}

// A whole decimal integer, with an optional sign, in the signed 64-bit range.
std::optional<std::int64_t> integer(const QString& text) {
    // Only ASCII digits after one optional sign pass, so "1e3", " 12" and "+" are refused before
    // Qt parses; toLongLong then rejects values beyond the 64-bit range.
    if (text.isEmpty()) return std::nullopt;
    int start = (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (start == text.size()) return std::nullopt;
    for (int i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return std::int64_t(value);
}

} // namespace

// --- errors

QString BlackmagicControlError::description() const {
    // Kinds carrying their own message return `text` unchanged; the others build a translated
    // sentence, cameraStatus quoting the camera's raw status word and http its numeric code.
    switch (kind) {
    case Kind::cameraStatus:
        return tr("Камера сообщила статус «%1». Откройте настройки эфира на iPhone.").arg(text);
    case Kind::http:
        return tr("Blackmagic Camera ответила HTTP %1.").arg(code);
    case Kind::cameraAddressUnavailable:
        return tr("Камера обнаружена, но её сетевой адрес недоступен.");
    case Kind::localNetworkDenied:
        return tr(
            "Нет доступа к локальной сети: разрешите Tavrilo связь с камерой в настройках брандмауэра.");
    case Kind::cameraStreaming:
        return tr("На камере уже запущен эфир. Остановите его, чтобы открыть монитор.");
    case Kind::transport:
    case Kind::decoding:
        return text;
    case Kind::cancelled:
        return tr("Операция отменена.");
    }
    // Reached only for a kind value outside the enumerators.
    return text;
}

// --- video modes

std::optional<BlackmagicVideoMode> BlackmagicVideoMode::parse(const QString& name) {
    // Example: "1920x1080p29.97" splits at index 9 into size "1920x1080" and rate "29.97";
    // "p1920x1080p30" gives size "1920x1080" and rate "30"; a name with no p at all gives nothing.
    const int p = name.indexOf('p');
    // The first non-empty piece before a "p" is the size; a leading "p" only drops an empty piece.
    int sizeEnd = p;
    int from = 0;
    while (sizeEnd == from && sizeEnd >= 0) {
        from = sizeEnd + 1;
        sizeEnd = name.indexOf('p', from);
    }
    if (sizeEnd < 0) return std::nullopt;
    const QString size = name.mid(from, sizeEnd - from);
    const QString rate = name.mid(sizeEnd + 1);
    if (rate.isEmpty()) return std::nullopt;
    // Empty pieces are dropped, so "1920xx1080" still yields two sides, while one side or three
    // are refused.
    const QStringList sides = size.split('x', Qt::SkipEmptyParts);
    if (sides.size() != 2) return std::nullopt;
    const auto width = integer(sides[0]), height = integer(sides[1]);
    if (!width || !height || *width <= 0 || *height <= 0) return std::nullopt;
    bool ok = false;
    const double frames = rate.toDouble(&ok);
    if (!ok || !std::isfinite(frames) || frames <= 0) return std::nullopt;
    // The rate is kept as the camera's own text; the parsed number only checks that it is finite
    // and positive.
    return BlackmagicVideoMode{name, *width, *height, rate};
}

// --- trust

bool BlackmagicCameraTrust::selfAnchored(const QByteArray& leafDer) {
    // d2i_X509 advances the pointer it is given, so a separate pointer is used; bytes that do not
    // start with a DER certificate leave the leaf null and the check fails.
    const auto* bytes = reinterpret_cast<const unsigned char*>(leafDer.constData());
    X509* leaf = d2i_X509(nullptr, &bytes, leafDer.size());
    if (!leaf) return false;
    X509_STORE* store = X509_STORE_new();
    X509_STORE_CTX* context = X509_STORE_CTX_new();
    bool passed = false;
    if (store && context && X509_STORE_add_cert(store, leaf) == 1 &&
        X509_STORE_CTX_init(context, store, leaf, nullptr) == 1) {
        // The leaf alone is the anchor; no host name, no purpose beyond the basic checks.
        X509_STORE_CTX_set_flags(context, X509_V_FLAG_PARTIAL_CHAIN);
        // With the leaf placed in the store and partial chains allowed, verification ends at the
        // leaf itself, so a self-signed camera certificate can pass the checks OpenSSL still
        // applies to it, such as its validity period.
        passed = X509_verify_cert(context) == 1;
    }
    // Each OpenSSL object is freed whatever happened above; the free functions accept null for an
    // object that failed to allocate.
    X509_STORE_CTX_free(context);
    X509_STORE_free(store);
    X509_free(leaf);
    return passed;
}

bool BlackmagicCameraTrust::accepts(const QString& host, int port, const QByteArray& leafDer,
                                    bool systemTrusted) {
    // Only the exact host text and port this trust was made for are considered, and an empty leaf
    // never is.
    if (host != address_ || port != int(port_) || leafDer.isEmpty()) return false;
    std::lock_guard guard(lock_);
    // Once a leaf is pinned, later handshakes must present the same DER bytes, whatever the
    // platform's verdict.
    if (certificate_) return *certificate_ == leafDer;
    // The first leaf is pinned only if the platform trusted it or it verifies as its own anchor;
    // holding the lock makes the check and the pin one step for concurrent first handshakes.
    if (!systemTrusted && !selfAnchored(leafDer)) return false;
    certificate_ = leafDer;
    return true;
}

// --- control

const QString BlackmagicStreamControl::kMonitorPlatform = QStringLiteral("Tavrilo Monitor");
const QString BlackmagicStreamControl::kMonitorServer = QStringLiteral("Tavrilo");
// Platform names this application has set up on a phone, the "Mac" ones by earlier versions: a camera
// still holding one of them streams to us and is put back like any other. They are values a phone
// holds, never shown to the user.
const QStringList BlackmagicStreamControl::kLocalMonitorNames = {
    "Tavrilo Monitor", "Tavrilo SRT", "Tavrilo Monitor SRT", "Mac Monitor SRT", "Mac Monitor"};

// The trust is made once per control object and shared, so every request through it is held to the
// same pinned certificate.
BlackmagicStreamControl::BlackmagicStreamControl(QString address, std::uint16_t port)
    : address_(std::move(address)), port_(port),
      baseURL_(QStringLiteral("https://%1:%2/control/api/v1/").arg(address_).arg(port)),
      trust_(std::make_shared<BlackmagicCameraTrust>(address_, port)) {}

BlackmagicStreamControl::~BlackmagicStreamControl() = default;

ControlResult<QByteArray> BlackmagicStreamControl::send(const QString& method, const QStringList& path,
                                                        const std::optional<QByteArray>& body,
                                                        const std::optional<QString>& contentType) {
    if (cancelled_) return BlackmagicControlError::cancelled();
    // The base path is already encoded. Each segment is percent-encoded on its own, so a space in
    // kMonitorPlatform goes out as %20 and a slash inside a segment as %2F rather than a new path
    // level.
    QByteArray encodedPath = baseURL_.path(QUrl::FullyEncoded).toUtf8();
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (i > 0) encodedPath += '/';
        encodedPath += QUrl::toPercentEncoding(path[i]);
    }
    HttpExchange::Request request;
    request.method = method.toLatin1();
    request.url = baseURL_;
    request.url.setPath(QString::fromUtf8(encodedPath), QUrl::StrictMode);
    request.body = body.value_or(QByteArray());
    if (contentType) request.contentType = contentType->toLatin1();
    request.maxBodyBytes = kMaxAnswerBytes;
    // Nothing is kept between requests.
    request.tls.setSslOption(QSsl::SslOptionDisableSessionPersistence, true);
    request.tls.setSslOption(QSsl::SslOptionDisableSessionTickets, true);
    // Each request has its own connection, closed with this call; the whole request, silence
    // included, is bounded by the deadline below.
    HttpExchange exchange(std::move(request));
    QSslSocket& socket = exchange.socket();

    bool refusedCertificate = false;
    bool timedOut = false;
    // The leaf is the first certificate of the peer's chain, falling back to the single peer
    // certificate when no chain is available.
    const auto leafOf = [&socket] {
        const auto chain = socket.peerCertificateChain();
        return chain.isEmpty() ? socket.peerCertificate().toDer() : chain.first().toDer();
    };
    // A self-signed camera certificate fails the platform's evaluation: the trust decides. Only
    // these errors, which name this leaf, are ignored; a refused leaf fails the handshake.
    QObject::connect(&socket, &QSslSocket::sslErrors, &socket, [&](const QList<QSslError>& errors) {
        QByteArray leaf = leafOf();
        // During sslErrors the peer chain can still be empty, so the certificate named by the
        // first error is used as the leaf.
        if (leaf.isEmpty() && !errors.isEmpty()) leaf = errors.first().certificate().toDer();
        // Passing false makes a first-seen leaf prove itself through selfAnchored before it is
        // pinned.
        if (trust_->accepts(address_, port_, leaf, false))
            socket.ignoreSslErrors(errors);
        else
            refusedCertificate = true;
    });
    // Every handshake that got this far, trusted by the platform or by the pin, is held to the pin
    // before the request goes out.
    QObject::connect(&socket, &QSslSocket::encrypted, &socket, [&] {
        // Reached for platform-trusted handshakes as well, so a certificate the system accepts
        // still has to match any pin already taken.
        if (trust_->accepts(address_, port_, leafOf(), true)) return;
        refusedCertificate = true;
        exchange.abort();
    });

    QEventLoop loop;
    // Only the exchange finishing, or an abort from one of the timers, ends the nested loop. The
    // socket, timers and loop are all local, so none of these connections outlives the call.
    exchange.onFinished = [&loop] { loop.quit(); };
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        exchange.abort();
    });
    QTimer cancelWatch;
    // Cancellation is noticed by polling cancelled_ every 25 ms; the abort then finishes the
    // exchange, which quits the loop.
    QObject::connect(&cancelWatch, &QTimer::timeout, &loop, [&] {
        if (cancelled_) exchange.abort();
    });
    deadline.start(kTimeout);
    cancelWatch.start(std::chrono::milliseconds(25));
    exchange.start();
    // exec runs only while the exchange is pending; one that already finished inside start has
    // fired onFinished, and waiting then would last until the deadline.
    if (exchange.outcome() == HttpExchange::Outcome::pending) loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();
    cancelWatch.stop();

    using Outcome = HttpExchange::Outcome;
    // Cancelling, refusing the certificate and hitting the deadline all end by abort, so their
    // flags are checked first to give the specific reason before the outcome checks would report a
    // lost connection.
    if (cancelled_) return BlackmagicControlError::cancelled();
    if (refusedCertificate)
        return BlackmagicControlError::transport(
            tr("Сертификат камеры не принят: он не тот, что она показала при подключении."));
    // An answer cut off at kMaxAnswerBytes is reported with that limit in whole megabytes, the
    // byte count shifted right by 20.
    if (exchange.outcome() == Outcome::oversized)
        return BlackmagicControlError::decoding(
            tr("Ответ камеры больше %1 МБ, так камера не отвечает: чтение прервано.")
                .arg(kMaxAnswerBytes >> 20));
    if (timedOut)
        return BlackmagicControlError::transport(
            tr("Камера не ответила за %1 с.").arg(kTimeout.count() / 1000));
    if (exchange.outcome() == Outcome::malformed)
        return BlackmagicControlError::transport(tr("Ответ камеры не читается как HTTP."));
    if (exchange.outcome() != Outcome::answered)
        return BlackmagicControlError::transport(tr("Нет связи с камерой: %1").arg(exchange.errorText()));
    const int status = exchange.status();
    platform::log(platform::LogLevel::Debug, kLogCategory,
                  QStringLiteral("%1 %2: HTTP %3").arg(method, path.join('/')).arg(status).toStdString());
    // Any status outside 2xx becomes an http error carrying the code; start compares such errors
    // against http(400) and http(404).
    if (status < 200 || status > 299) return BlackmagicControlError::http(status);
    return exchange.body();
}

// --- status and decoding

QString BlackmagicStreamControl::Status::normalised() const { return status.trimmed().toLower(); }

BlackmagicControlError BlackmagicStreamControl::Status::error() const {
    const QString word = normalised();
    // A camera already connecting or streaming gets the dedicated message asking to stop its
    // stream; any other word is quoted back to the user as the camera sent it.
    if (word == "streaming" || word == "connecting") return BlackmagicControlError::cameraStreaming();
    return BlackmagicControlError::cameraStatus(status);
}

ControlResult<BlackmagicStreamControl::Status>
BlackmagicStreamControl::Status::decode(const QByteArray& body) {
    auto read = object(body);
    if (!read) return read.error();
    const QJsonValue status = read.value().value("status");
    if (!status.isString()) return unexpected("status");
    return Status{status.toString()};
}

ControlResult<BlackmagicStreamControl::PlatformSelection>
BlackmagicStreamControl::PlatformSelection::decode(const QByteArray& body) {
    auto read = object(body);
    if (!read) return read.error();
    const QJsonObject& o = read.value();
    // platform must be a string, while server and url are optional texts; a wrongly typed optional
    // field fails the whole decode.
    if (!o.value("platform").isString()) return unexpected("platform");
    bool bad = false;
    PlatformSelection selection{o.value("platform").toString(), optionalText(o, "server", bad),
                                optionalText(o, "url", bad)};
    if (bad) return unexpected("server");
    return selection;
}

ControlResult<BlackmagicStreamControl::Platform>
BlackmagicStreamControl::Platform::decode(const QByteArray& body) {
    auto read = object(body);
    if (!read) return read.error();
    const QJsonValue servers = read.value().value("servers");
    if (!servers.isArray()) return unexpected("servers");
    Platform platform;
    // Each server entry must be an object with a string url; one bad entry fails the whole list
    // instead of being skipped.
    for (const QJsonValue& entry : servers.toArray()) {
        if (!entry.isObject() || !entry.toObject().value("url").isString()) return unexpected("url");
        bool bad = false;
        platform.servers.push_back(
            {optionalText(entry.toObject(), "server", bad), entry.toObject().value("url").toString()});
        if (bad) return unexpected("server");
    }
    return platform;
}

ControlResult<BlackmagicStreamControl::Status> BlackmagicStreamControl::status() {
    auto body = send("GET", kStream);
    if (!body) return body.error();
    return Status::decode(body.value());
}

ControlResult<bool> BlackmagicStreamControl::startedFlag() {
    auto body = send("GET", kStart);
    if (!body) return body.error();
    return decodeStartedFlag(body.value());
}

ControlResult<bool> BlackmagicStreamControl::decodeStartedFlag(const QByteArray& body) {
    QJsonParseError error{};
    // A top-level scalar is valid JSON; wrapped so that older readers take it too.
    const QJsonDocument document = QJsonDocument::fromJson("[" + body + "]", &error);
    if (error.error != QJsonParseError::NoError) return notJSON(error);
    const QJsonArray array = document.array();
    if (array.size() != 1 || !array.first().isBool())
        return BlackmagicControlError::decoding(tr("Камера ответила не «true» и не «false»."));
    return array.first().toBool();
}

ControlResult<BlackmagicStreamControl::PlatformSelection> BlackmagicStreamControl::activePlatform() {
    auto body = send("GET", kActive);
    if (!body) return body.error();
    return PlatformSelection::decode(body.value());
}

ControlResult<Done> BlackmagicStreamControl::pause(std::chrono::milliseconds duration) {
    QEventLoop loop;
    // Waits for `duration` while still serving events, polling cancelled_ every 25 ms so that a
    // cancelled pause ends early with a cancelled error.
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    QTimer cancelWatch;
    QObject::connect(&cancelWatch, &QTimer::timeout, &loop, [this, &loop] {
        if (cancelled_) loop.quit();
    });
    cancelWatch.start(std::chrono::milliseconds(25));
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (cancelled_) return BlackmagicControlError::cancelled();
    return Done{};
}

// --- set-up and restore

QString BlackmagicStreamControl::srtURL(const QString& macAddress, std::uint16_t port) {
    return QStringLiteral("srt://%1:%2").arg(macAddress).arg(port);
}

bool BlackmagicStreamControl::isSRT(const QString& url, const QString& host) {
    const QUrl parsed(url, QUrl::StrictMode);
    return parsed.isValid() && parsed.scheme().toLower() == "srt" && parsed.host() == host &&
           parsed.port() != -1;
}

// The service name must stay equal to kMonitorPlatform's text and the profile name to the
// "quality" value start selects, since start refers to the uploaded platform by those names.
QString BlackmagicStreamControl::profile(const QString& srtURL) {
    return QStringList{
        R"(<?xml version="1.0" encoding="UTF-8"?>)",
        "<streaming><service><name>Tavrilo Monitor</name>",
        "<servers><server><name>" + kMonitorServer + "</name><url>" + srtURL + "</url></server></servers>",
        "<profiles><profile><name>Monitor</name><low-latency/>",
        R"(<config resolution="1080p" fps="30"><bitrate>8000000</bitrate><audio-bitrate>128000</audio-bitrate></config>)",
        "</profile></profiles></service></streaming>"}
        .join('\n');
}

// Records what restore needs, and start calls it before the matching request is sent, so
// onSetUpChanged reports the state even when that request's answer never arrives.
void BlackmagicStreamControl::setSetUp(std::optional<QByteArray> previous, bool attemptedStart) {
    previous_ = std::move(previous);
    attemptedStart_ = attemptedStart;
    if (onSetUpChanged) onSetUpChanged();
}

// Takes a selection body and start flag from outside; going through setSetUp means onSetUpChanged
// fires just as for a set-up made by start.
void BlackmagicStreamControl::adoptSetUp(QByteArray previous, bool attemptedStart) {
    setSetUp(std::move(previous), attemptedStart);
}

ControlResult<Done> BlackmagicStreamControl::start(const QString& macAddress, std::uint16_t port) {
    if (cancelled_) return BlackmagicControlError::cancelled();
    auto initial = status();
    if (!initial) return initial.error();
    platform::log(platform::LogLevel::Info, kLogCategory,
                  "Initial livestream status: " + initial.value().status.toStdString());
    if (auto prepared = prepareCamera(initial.value(), macAddress); !prepared) return prepared.error();
    if (cancelled_) return BlackmagicControlError::cancelled();

    const QString url = srtURL(macAddress, port);
    bool upload = true;
    // upload stays true only if no listed server already has this exact SRT URL. A 400 or 404
    // answer means the platform is not on the camera yet; any other failure ends start.
    auto description = send("GET", {"livestreams", "platforms", kMonitorPlatform});
    if (description) {
        auto platform = Platform::decode(description.value());
        if (!platform) return platform.error();
        for (const auto& server : platform.value().servers)
            upload = upload && server.url != url;
    } else if (description.error() != BlackmagicControlError::http(400) &&
               description.error() != BlackmagicControlError::http(404)) {
        return description.error();
    }
    if (upload) {
        if (cancelled_) return BlackmagicControlError::cancelled();
        // The profile carries the SRT URL built from macAddress and port, so a changed address or
        // port leads to a fresh upload.
        auto uploaded = send("PUT", {"livestreams", "customPlatforms", "TavriloMonitor.xml"},
                             profile(url).toUtf8(), QStringLiteral("application/xml"));
        if (!uploaded) return uploaded.error();
    }

    // Status is read again after the possible upload, so a stream started meanwhile stops the
    // set-up before the selection is changed.
    auto again = status();
    if (!again) return again.error();
    if (auto idle = requireIdle(again.value()); !idle) return idle.error();
    // The raw body is kept rather than the decoded selection, so restore can PUT back exactly what
    // the camera reported; decoding here only rejects an unreadable answer before anything
    // changes.
    auto saved = send("GET", kActive);
    if (!saved) return saved.error();
    if (auto selection = PlatformSelection::decode(saved.value()); !selection) return selection.error();
    const QByteArray body =
        QJsonDocument(
            QJsonObject{{"platform", kMonitorPlatform}, {"server", kMonitorServer}, {"quality", "Monitor"}})
            .toJson(QJsonDocument::Compact);
    if (cancelled_) return BlackmagicControlError::cancelled();
    // The saved selection is recorded before the selection PUT, and the start flag before the
    // start request, so a failure or cancellation at any later point still leaves restore what it
    // needs.
    setSetUp(saved.value(), false);
    if (auto selected = send("PUT", kActive, body, QStringLiteral("application/json")); !selected)
        return selected.error();
    if (cancelled_) return BlackmagicControlError::cancelled();
    setSetUp(previous_, true);
    if (auto started = send("PUT", kStart); !started) return started.error();
    return Done{};
}

ControlResult<Done> BlackmagicStreamControl::prepareCamera(const Status& status, const QString& macAddress) {
    const QString word = status.normalised();
    // A flushing camera is waited out; an interrupted one is reset only when its active platform
    // is one of ours pointing at this machine, and otherwise its status is reported.
    if (word == "flushing") return waitForIdle();
    if (word == "interrupted") {
        auto local = isLocalMonitor(macAddress);
        if (!local) return local.error();
        if (!local.value()) return status.error();
        if (cancelled_) return BlackmagicControlError::cancelled();
        if (auto stopped = send("PUT", kStop); !stopped) return stopped.error();
        platform::log(platform::LogLevel::Info, kLogCategory, "Reset an interrupted local monitor stream");
        return waitForIdle();
    }
    return requireIdle(status);
}

ControlResult<Done> BlackmagicStreamControl::requireIdle(const Status& status) {
    const QString word = status.normalised();
    if (word == "idle") return Done{};
    // Any other word, such as interrupted or one not listed here, is judged by the start flag: a
    // camera still set to start counts as busy.
    if (word == "connecting" || word == "streaming" || word == "flushing") return status.error();
    auto started = startedFlag();
    if (!started) return started.error();
    if (started.value()) return status.error();
    return Done{};
}

ControlResult<Done> BlackmagicStreamControl::waitForIdle() {
    QElapsedTimer clock;
    clock.start();
    // Polls status every kIdlePoll, for at most kIdleWait, while the camera is flushing or
    // interrupted. An interrupted camera whose start flag is false counts as idle at once, and
    // running out of time reports the last status as the error.
    while (true) {
        auto current = status();
        if (!current) return current.error();
        const QString word = current.value().normalised();
        if (word == "interrupted") {
            auto started = startedFlag();
            if (!started) return started.error();
            if (!started.value()) return Done{};
        }
        // Any other word is settled by requireIdle, so a camera that moved straight on to
        // streaming still fails.
        if (word != "flushing" && word != "interrupted") return requireIdle(current.value());
        if (std::chrono::milliseconds(clock.elapsed()) >= kIdleWait) return current.value().error();
        if (auto slept = pause(kIdlePoll); !slept) return slept.error();
    }
}

ControlResult<bool> BlackmagicStreamControl::isLocalMonitor(const QString& macAddress) {
    auto selection = activePlatform();
    if (!selection) return selection.error();
    const PlatformSelection& chosen = selection.value();
    // Only a platform named in kLocalMonitorNames can be ours; a selection with its own url is
    // judged by that url alone.
    if (!kLocalMonitorNames.contains(chosen.platform)) return false;
    if (chosen.url) return isSRT(*chosen.url, macAddress);
    auto body = send("GET", {"livestreams", "platforms", chosen.platform});
    if (!body) return body.error();
    auto platform = Platform::decode(body.value());
    if (!platform) return platform.error();
    const auto& servers = platform.value().servers;
    for (const auto& server : servers) {
        const bool considered = server.server ? (chosen.server && *chosen.server == *server.server)
                                              : (!chosen.server || servers.size() == 1);
        if (considered && isSRT(server.url, macAddress)) return true;
    }
    return false;
}

ControlResult<Done> BlackmagicStreamControl::restore() {
    // Without a saved selection there is nothing to put back, and the call succeeds without
    // contacting the camera.
    if (!previous_) return Done{};
    auto selection = activePlatform();
    if (!selection) return selection.error();
    if (selection.value().platform != kMonitorPlatform) {
        // The user chose another platform on the phone meanwhile: theirs stays.
        setSetUp(std::nullopt, false);
        return Done{};
    }
    // The stream is stopped only if start got as far as requesting it, and only while the camera
    // is not already idle.
    if (attemptedStart_) {
        auto current = status();
        if (!current) return current.error();
        if (current.value().normalised() != "idle") {
            if (auto stopped = send("PUT", kStop); !stopped) return stopped.error();
            if (auto idle = waitForIdle(); !idle) return idle.error();
        }
    }
    // The saved body is sent back verbatim; the record is cleared only after the camera accepts
    // it, so a failed restore can be tried again.
    if (auto put = send("PUT", kActive, *previous_, QStringLiteral("application/json")); !put)
        return put.error();
    setSetUp(std::nullopt, false);
    return Done{};
}

// --- video modes

ControlResult<std::vector<BlackmagicVideoMode>> BlackmagicStreamControl::videoModes() {
    auto body = send("GET", {"system", "supportedVideoFormats"});
    if (!body) return body.error();
    return decodeVideoModes(body.value());
}

ControlResult<std::vector<BlackmagicVideoMode>>
BlackmagicStreamControl::decodeVideoModes(const QByteArray& body) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) return notJSON(error);
    // A top-level value that is not an object is read as an empty object, which ends in an empty
    // list rather than an error.
    const QJsonObject o = document.isObject() ? document.object() : QJsonObject();
    std::vector<BlackmagicVideoMode> modes;
    const QJsonValue names = o.value("videoFormats");
    bool allTexts = names.isArray();
    for (const QJsonValue& v : names.toArray())
        allTexts = allTexts && v.isString();
    // videoFormats wins whenever it is an array of strings, even an empty one, and then formats is
    // never looked at; names that parse refuses are dropped.
    if (allTexts) {
        for (const QJsonValue& v : names.toArray())
            if (auto mode = BlackmagicVideoMode::parse(v.toString())) modes.push_back(*mode);
        return modes;
    }
    const QJsonValue formats = o.value("formats");
    bool allObjects = formats.isArray();
    for (const QJsonValue& v : formats.toArray())
        allObjects = allObjects && v.isObject();
    // formats is used only when every element is an object; elements without a string name are
    // skipped.
    if (!allObjects) return modes;
    for (const QJsonValue& v : formats.toArray()) {
        const QJsonValue name = v.toObject().value("name");
        if (name.isString())
            if (auto mode = BlackmagicVideoMode::parse(name.toString())) modes.push_back(*mode);
    }
    return modes;
}

ControlResult<std::optional<BlackmagicVideoMode>> BlackmagicStreamControl::currentVideoMode() {
    auto body = send("GET", {"system", "videoFormat"});
    if (!body) return body.error();
    return decodeCurrentVideoMode(body.value());
}

ControlResult<std::optional<BlackmagicVideoMode>>
BlackmagicStreamControl::decodeCurrentVideoMode(const QByteArray& body) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) return notJSON(error);
    // QJsonDocument::object gives an empty object for a non-object document, so name is then
    // undefined. A missing name and one parse refuses both give an empty mode rather than an
    // error.
    const QJsonValue name = document.object().value("name");
    if (!document.isObject() || !name.isString()) return std::optional<BlackmagicVideoMode>();
    return BlackmagicVideoMode::parse(name.toString());
}

ControlResult<Done> BlackmagicStreamControl::setVideoMode(const BlackmagicVideoMode& mode) {
    // The active selection is read before anything changes; the format is switched only while this
    // control's own platform is selected.
    auto answer = send("GET", kActive);
    if (!answer) return answer.error();
    if (!needsRestore()) return BlackmagicControlError::cameraStreaming();
    auto selection = PlatformSelection::decode(answer.value());
    if (!selection) return selection.error();
    if (selection.value().platform != kMonitorPlatform) return BlackmagicControlError::cameraStreaming();
    // The stream must be stopped and the camera idle before the format request. A refused format
    // is followed by one attempt to start again, whose result is not reported, and the format's
    // error is returned.
    if (auto stopped = send("PUT", kStop); !stopped) return stopped.error();
    if (auto idle = waitForIdle(); !idle) return idle.error();
    const QByteArray body = QJsonDocument(QJsonObject{{"name", mode.name}}).toJson(QJsonDocument::Compact);
    if (auto set = send("PUT", {"system", "videoFormat"}, body, QStringLiteral("application/json")); !set) {
        send("PUT", kStart);
        return set.error();
    }
    if (auto started = send("PUT", kStart); !started) return started.error();
    return Done{};
}

} // namespace tavrilo::network
