// One HTTP/1.1 request on a connection of its own, with its answer read only up to a cap.
//
// The socket is read on the requesting thread and at most a small buffer ahead of the reader, and
// the reader refuses a body past its cap as soon as its length, a chunk's size or its bytes show it:
// a peer that sends without end costs the cap and a few socket buffers, however busy the machine,
// and no thread of its own.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <utility>

class QSslSocket;

namespace tavrilo::network {

// Reads one HTTP/1.1 answer from its bytes as they arrive: the status line and headers, then a body
// framed by Content-Length, by chunks or by the end of the connection. Interim (1xx) answers are
// skipped. A head, a chunk line or a trailer past its own bound is malformed.
class HttpAnswerReader {
public:
    enum class State { reading, complete, oversized, malformed };

    // The longest status line, header, chunk-size line or trailer line, and the most head bytes.
    static constexpr qsizetype kMaxLineBytes = 8 * 1024;
    static constexpr qsizetype kMaxHeadBytes = 64 * 1024;

    explicit HttpAnswerReader(qint64 maxBodyBytes) : maxBodyBytes_(maxBodyBytes) {}

    // Takes the next bytes of the connection; bytes after a finished answer are ignored.
    State feed(QByteArrayView bytes);
    // The peer closed the connection: a body that runs to the close is complete, anything else cut
    // short is malformed.
    State close();

    State state() const { return state_; }
    int status() const { return status_; }
    // The value of a header by its name in any case; empty when absent.
    QByteArray header(QByteArrayView name) const;
    const QByteArray& body() const { return body_; }

private:
    enum class Part {
        statusLine,
        headers,
        chunkSize,
        chunkData,
        chunkEnd,
        trailers,
        sizedBody,
        bodyToClose,
        done
    };

    bool takeLine(QByteArrayView& bytes, QByteArray& line);
    bool headLine(const QByteArray& line);
    bool startBody();
    bool chunkSizeLine(const QByteArray& line);
    void fail(State state) { state_ = state, part_ = Part::done; }

    const qint64 maxBodyBytes_;
    State state_ = State::reading;
    Part part_ = Part::statusLine;
    QByteArray pending_; // a line not yet ended
    qsizetype headBytes_ = 0;
    int status_ = 0;
    QList<std::pair<QByteArray, QByteArray>> headers_; // lower-cased names
    qint64 left_ = 0;                                  // of the sized body or the current chunk
    QByteArray body_;
};

// One request and its answer, on the thread that starts it. Works with that thread's event loop:
// `onFinished` is called once, when the answer is read, refused or failed, or after abort().
class HttpExchange {
public:
    enum class Outcome { pending, answered, oversized, malformed, failed, aborted };

    struct Request {
        QByteArray method;
        QUrl url; // http or https, host and port; the path and query as they stand
        QByteArray body;
        QByteArray contentType; // empty: none
        qint64 maxBodyBytes = 1 << 20;
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    };

    // How far the socket reads ahead of the reader.
    static constexpr qint64 kSocketBufferBytes = 64 * 1024;

    explicit HttpExchange(Request request);
    ~HttpExchange();
    HttpExchange(const HttpExchange&) = delete;
    HttpExchange& operator=(const HttpExchange&) = delete;

    // The connection, for a caller that checks the peer's certificate (sslErrors, encrypted) before
    // start(). The request goes out once the connection is up, encrypted for https.
    QSslSocket& socket() { return *socket_; }
    void start();
    // Ends the exchange unless it has ended; outcome() is then aborted.
    void abort();

    std::function<void()> onFinished;

    Outcome outcome() const { return outcome_; }
    // The answer's status and body once answered.
    int status() const { return reader_.status(); }
    const QByteArray& body() const { return reader_.body(); }
    // What failed, in the socket's words, when the outcome is failed.
    const QString& errorText() const { return errorText_; }

private:
    void sendRequest();
    void readAnswer();
    void finish(Outcome outcome);

    Request request_;
    std::unique_ptr<QSslSocket> socket_;
    HttpAnswerReader reader_;
    Outcome outcome_ = Outcome::pending;
    QString errorText_;
};

} // namespace tavrilo::network
