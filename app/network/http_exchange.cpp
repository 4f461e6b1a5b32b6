/*
 * Parses one HTTP/1.1 answer incrementally and drives a single request over its own socket.
 * HttpAnswerReader is a state machine over Part: feed() splits incoming bytes into lines for the
 * status line, headers, chunk sizes and trailers, and copies body bytes straight into body_. Each
 * line, the whole head and the body are checked against their caps as the bytes arrive.
 * HttpExchange connects, writes the request once the connection or TLS handshake is up, and pumps
 * socket bytes into the reader one buffer at a time. It maps the reader's state and the socket's
 * signals onto a single Outcome through finish().
 */
#include "app/network/http_exchange.h"

#include <QSslSocket>

#include <algorithm>

namespace tavrilo::network {

namespace {

// Strips spaces and tabs at both ends without copying; an all-blank view comes back empty.
QByteArrayView trimmed(QByteArrayView text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text = text.sliced(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.chop(1);
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A header name: letters, digits and the token punctuation, nothing else.
bool isToken(QByteArrayView name) {
    static constexpr std::string_view kPunctuation = "!#$%&'*+-.^_`|~";
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               kPunctuation.find(c) != std::string_view::npos;
    });
}

// A decimal length of at most 15 digits (no sign, no space), or -1.
qint64 decimalLength(QByteArrayView text) {
    // More than 15 digits is refused, so the sum stays well inside qint64 (999999999999999 is the
    // largest accepted); a sign, a blank or empty text gives -1.
    if (text.empty() || text.size() > 15) return -1;
    qint64 value = 0;
    for (char c : text) {
        if (!isDigit(c)) return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A hexadecimal chunk size of at most 15 digits, or -1.
qint64 hexadecimalLength(QByteArrayView text) {
    // Fifteen hex digits reach at most 2^60 - 1, so the value cannot overflow qint64; any other
    // character gives -1. Example: "1a" gives 1*16 + 10 = 26.
    if (text.empty() || text.size() > 15) return -1;
    qint64 value = 0;
    for (char c : text) {
        int digit = isDigit(c)               ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

// --- the answer

QByteArray HttpAnswerReader::header(QByteArrayView name) const {
    // Names are stored lower-cased, so the wanted name is lowered once and compared exactly; two
    // headers with values a and b come back as "a, b".
    const QByteArray wanted = name.toByteArray().toLower();
    QByteArray value;
    for (const auto& [key, text] : headers_) {
        if (key != wanted) continue;
        // Repeated headers read as one list.
        if (!value.isEmpty()) value += ", ";
        value += text;
    }
    return value;
}

// Appends bytes up to and including the next LF to pending_. Returns true with the line, CR LF or
// a bare LF removed, only when the line ended. Returns false when the bytes ran out or a bound
// failed; in the second case part_ is left at done.
bool HttpAnswerReader::takeLine(QByteArrayView& bytes, QByteArray& line) {
    const bool head = part_ == Part::statusLine || part_ == Part::headers || part_ == Part::trailers;
    const qsizetype end = bytes.indexOf('\n');
    const qsizetype taken = end < 0 ? bytes.size() : end + 1;
    // Only status, header and trailer lines count toward the head total; chunk-size lines are
    // bounded by the line limit alone.
    if (head) headBytes_ += taken;
    // The + 2 lets a line of exactly kMaxLineBytes still carry its CR LF.
    if (pending_.size() + taken > kMaxLineBytes + 2 || headBytes_ > kMaxHeadBytes) {
        fail(State::malformed);
        return false;
    }
    pending_ += bytes.first(taken);
    bytes = bytes.sliced(taken);
    if (end < 0) return false;
    line = std::move(pending_);
    pending_.clear();
    line.chop(1);
    if (line.endsWith('\r')) line.chop(1);
    return true;
}

bool HttpAnswerReader::headLine(const QByteArray& line) {
    if (part_ == Part::statusLine) {
        // HTTP/1.x, one space, a status from 100 to 599, then a space and the reason or nothing.
        if (line.size() < 12 || !line.startsWith("HTTP/1.") || !isDigit(line[7]) || line[8] != ' ' ||
            !isDigit(line[9]) || !isDigit(line[10]) || !isDigit(line[11]) ||
            (line.size() > 12 && line[12] != ' '))
            return false;
        // Three digits were checked above, so "HTTP/1.1 404 Not Found" gives 4*100 + 0*10 + 4 =
        // 404; 000 to 099 and 600 to 999 are refused next.
        status_ = (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
        if (status_ < 100 || status_ > 599) return false;
        // Headers of an interim 1xx answer are dropped here when the following status line
        // arrives.
        headers_.clear();
        part_ = Part::headers;
        return true;
    }
    // A blank line either ends the trailers, completing the answer, or ends the headers, where
    // startBody() chooses the framing.
    if (line.isEmpty())
        return part_ == Part::trailers ? (state_ = State::complete, part_ = Part::done, true) : startBody();
    // Trailers are read and dropped; a folded line is not taken (it is obsolete).
    const qsizetype colon = line.indexOf(':');
    // A missing or leading colon, or a name with spaces or other non-token bytes, makes the line
    // malformed; the value is kept trimmed of spaces and tabs.
    if (colon <= 0 || !isToken(QByteArrayView(line).first(colon))) return false;
    if (part_ == Part::headers)
        headers_.append(
            {line.first(colon).toLower(), trimmed(QByteArrayView(line).sliced(colon + 1)).toByteArray()});
    return true;
}

bool HttpAnswerReader::startBody() {
    if (status_ >= 100 && status_ <= 199) {
        // An interim answer (continue, early hints): the real one follows. A switch of protocols was
        // not asked for.
        if (status_ == 101) return false;
        // Going back to statusLine lets the next status line replace status_ and clear the interim
        // headers.
        part_ = Part::statusLine;
        return true;
    }
    // These statuses carry no body, so the answer is complete at the blank line whatever the
    // headers say.
    if (status_ == 204 || status_ == 304) {
        state_ = State::complete, part_ = Part::done;
        return true;
    }
    // Transfer-Encoding is consulted before Content-Length. For "gzip, chunked" the text after the
    // last comma is "chunked"; with no comma, lastIndexOf gives -1 and the whole value is used.
    const QByteArray coding = header("transfer-encoding");
    if (!coding.isEmpty()) {
        // Chunked when it is the last coding; any other runs to the close.
        const QByteArray last =
            trimmed(QByteArrayView(coding).sliced(coding.lastIndexOf(',') + 1)).toByteArray();
        part_ = last.compare("chunked", Qt::CaseInsensitive) == 0 ? Part::chunkSize : Part::bodyToClose;
        return true;
    }
    const QByteArray lengths = header("content-length");
    if (lengths.isEmpty()) {
        part_ = Part::bodyToClose;
        return true;
    }
    // Repeated lengths must agree.
    qint64 length = -1;
    // Example: "10, 10" gives 10, while "10, 12" or "10, x" makes the head malformed.
    for (const QByteArray& one : lengths.split(',')) {
        const qint64 value = decimalLength(trimmed(one));
        if (value < 0 || (length >= 0 && value != length)) return false;
        length = value;
    }
    // The body is refused before any of it is read. Returning true after fail() keeps the
    // oversized state, since false would have feed() overwrite it with malformed.
    if (length > maxBodyBytes_) {
        fail(State::oversized);
        return true;
    }
    left_ = length;
    // A zero length completes the answer at once, without waiting for more bytes.
    if (left_ == 0)
        state_ = State::complete, part_ = Part::done;
    else
        part_ = Part::sizedBody;
    return true;
}

bool HttpAnswerReader::chunkSizeLine(const QByteArray& line) {
    QByteArrayView size = line;
    // Chunk extensions after ';' are ignored; "1A;name=x" announces 26 bytes of chunk data.
    if (const qsizetype extension = size.indexOf(';'); extension >= 0) size = size.first(extension);
    const qint64 length = hexadecimalLength(trimmed(size));
    if (length < 0) return false;
    // A zero size marks the last chunk; trailer lines and a blank line still follow before the
    // answer is complete.
    if (length == 0) {
        part_ = Part::trailers;
        return true;
    }
    // The body so far plus the announced chunk is checked before any of that chunk's data is read.
    if (body_.size() + length > maxBodyBytes_) {
        fail(State::oversized);
        return true;
    }
    left_ = length;
    part_ = Part::chunkData;
    return true;
}

HttpAnswerReader::State HttpAnswerReader::feed(QByteArrayView bytes) {
    // Runs until every byte is used or the answer is finished or refused; any bytes left over at
    // that point are dropped.
    while (!bytes.empty() && part_ != Part::done) {
        switch (part_) {
        case Part::sizedBody:
        case Part::chunkData: {
            // Body bytes are copied without line splitting, only as many as the length or chunk
            // still needs; the rest of the view feeds the next part.
            const qsizetype taken = qsizetype(std::min<qint64>(left_, bytes.size()));
            body_ += bytes.first(taken);
            bytes = bytes.sliced(taken);
            left_ -= taken;
            if (left_ > 0) break;
            // Chunk data is followed by a CR LF, which chunkEnd expects as an empty line.
            if (part_ == Part::chunkData)
                part_ = Part::chunkEnd;
            else
                state_ = State::complete, part_ = Part::done;
            break;
        }
        case Part::bodyToClose:
            // Without framing, the cap is checked on every read, so a peer that never closes is
            // stopped at maxBodyBytes_.
            if (body_.size() + bytes.size() > maxBodyBytes_) {
                fail(State::oversized);
                break;
            }
            body_ += bytes;
            bytes = {};
            break;
        default: {
            QByteArray line;
            // False means either the line is incomplete, with every byte consumed, or a bound
            // failed and part_ is done; in both cases the loop ends.
            if (!takeLine(bytes, line)) break;
            bool understood = false;
            switch (part_) {
            case Part::chunkSize:
                understood = chunkSizeLine(line);
                break;
            case Part::chunkEnd:
                // Anything but an empty line right after the data means the chunk size was wrong.
                understood = line.isEmpty();
                part_ = Part::chunkSize;
                break;
            default:
                understood = headLine(line);
                break;
            }
            if (!understood) fail(State::malformed);
            break;
        }
        }
    }
    return state_;
}

HttpAnswerReader::State HttpAnswerReader::close() {
    // Only an unframed body may end with the connection. A sized body, a chunk stream or a head
    // cut short is malformed, and an answer that has already finished keeps its state.
    if (part_ == Part::bodyToClose)
        state_ = State::complete, part_ = Part::done;
    else if (part_ != Part::done)
        fail(State::malformed);
    return state_;
}

// --- the exchange

HttpExchange::HttpExchange(Request request)
    : request_(std::move(request)), socket_(std::make_unique<QSslSocket>()), reader_(request_.maxBodyBytes) {
    // The decrypted and the raw buffers alike: Qt stops reading the connection once this much waits.
    socket_->setReadBufferSize(kSocketBufferBytes);
}

HttpExchange::~HttpExchange() {
    // Closing the socket may still signal; nothing of this exchange hears it any more.
    QObject::disconnect(socket_.get(), nullptr, nullptr, nullptr);
    // abort() drops the connection at once, discarding any unsent and unread bytes.
    socket_->abort();
}

void HttpExchange::start() {
    QSslSocket* socket = socket_.get();
    // Each handler uses the socket as its context, so every connection ends with the socket.
    QObject::connect(socket, &QSslSocket::readyRead, socket, [this] { readAnswer(); });
    QObject::connect(socket, &QSslSocket::errorOccurred, socket, [this](QAbstractSocket::SocketError error) {
        // A close is read to its end in disconnected.
        if (error == QAbstractSocket::RemoteHostClosedError || outcome_ != Outcome::pending) return;
        // Reached only while pending, so onFinished fires once even when the socket reports
        // several errors.
        errorText_ = socket_->errorString();
        finish(Outcome::failed);
    });
    QObject::connect(socket, &QSslSocket::disconnected, socket, [this] {
        // Bytes still buffered are read first, so an answer whose last bytes arrived along with
        // the close can still complete.
        readAnswer();
        if (outcome_ != Outcome::pending) return;
        // close() turns a body that runs to the close into complete; anything else unfinished
        // becomes malformed.
        finish(reader_.close() == HttpAnswerReader::State::complete ? Outcome::answered : Outcome::malformed);
    });
    const QString host = request_.url.host();
    if (request_.url.scheme() == QLatin1String("https")) {
        socket->setSslConfiguration(request_.tls);
        // For https the request waits for the encrypted signal. Nothing is written before the
        // handshake, so any certificate checks the caller attached to socket() have passed first.
        QObject::connect(socket, &QSslSocket::encrypted, socket, [this] { sendRequest(); });
        socket->connectToHostEncrypted(host, quint16(request_.url.port(443)));
    } else {
        QObject::connect(socket, &QSslSocket::connected, socket, [this] { sendRequest(); });
        socket->connectToHost(host, quint16(request_.url.port(80)));
    }
}

void HttpExchange::abort() {
    if (outcome_ == Outcome::pending) finish(Outcome::aborted);
}

void HttpExchange::sendRequest() {
    if (outcome_ != Outcome::pending) return;
    const QUrl& url = request_.url;
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty()) target = "/";
    if (url.hasQuery()) target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    // An IPv6 literal is bracketed so its colons are not read as the port separator, as in
    // [fe80::1]:4444.
    if (host.contains(':')) host = '[' + host + ']';
    // Connection: close makes the peer end the connection after its answer, which bodies without
    // framing need, and it matches the one request per connection.
    QByteArray head = request_.method + ' ' + target + " HTTP/1.1\r\nHost: " + host + ':' +
                      QByteArray::number(url.port(url.scheme() == QLatin1String("https") ? 443 : 80)) +
                      "\r\nConnection: close\r\n";
    if (!request_.contentType.isEmpty()) head += "Content-Type: " + request_.contentType + "\r\n";
    // A non-GET always states its length, with Content-Length: 0 for an empty body; a GET states
    // it only when it has a body.
    if (!request_.body.isEmpty() || request_.method != "GET")
        head += "Content-Length: " + QByteArray::number(request_.body.size()) + "\r\n";
    socket_->write(head + "\r\n" + request_.body);
}

void HttpExchange::readAnswer() {
    while (outcome_ == Outcome::pending && socket_->bytesAvailable() > 0) {
        // Each read takes at most one socket buffer, and the loop stops as soon as finish() has
        // moved the outcome off pending.
        switch (reader_.feed(socket_->read(kSocketBufferBytes))) {
        case HttpAnswerReader::State::reading:
            break;
        case HttpAnswerReader::State::complete:
            finish(Outcome::answered);
            break;
        case HttpAnswerReader::State::oversized:
            finish(Outcome::oversized);
            break;
        case HttpAnswerReader::State::malformed:
            finish(Outcome::malformed);
            break;
        }
    }
}

void HttpExchange::finish(Outcome outcome) {
    // outcome_ is set before abort() so that any signal the abort may raise finds the exchange
    // ended and returns.
    outcome_ = outcome;
    // One request a connection: whatever else comes is not read.
    socket_->abort();
    if (onFinished) onFinished();
}

} // namespace tavrilo::network
