// A server on 127.0.0.1 that answers every request with a body that does not end: a declared 10 GB
// body or an endless chunked one, fed as fast as the client takes it. For tests that a client stops
// reading at its cap. It serves from the thread that made it and bounds itself: it stops after
// `maxBytes` or when the client goes away. Also: the process's peak memory, to measure what a
// request cost.
#pragma once

#include "tests/support/test_certificate.h"

#include <QFile>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdint>

namespace tavrilo::test {

class HostileHttpServer : public QObject {
public:
    enum class Body { huge, endlessChunks };

    HostileHttpServer(bool tls, Body body) : body_(body) {
        if (tls) {
            const auto made = makeSelfSignedCertificate();
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            config.setLocalCertificate(QSslCertificate(QByteArray::fromStdString(made.certificatePem)));
            config.setPrivateKey(QSslKey(QByteArray::fromStdString(made.privateKeyPem), QSsl::Ec));
            auto* ssl = new QSslServer(this);
            ssl->setSslConfiguration(config);
            server_ = ssl;
        } else {
            server_ = new QTcpServer(this);
        }
        connect(server_, &QTcpServer::pendingConnectionAvailable, this, &HostileHttpServer::accept);
        if (!server_->listen(QHostAddress::LocalHost)) qFatal("cannot listen on 127.0.0.1");
    }

    std::uint16_t port() const { return server_->serverPort(); }
    QString url(const QString& path) const {
        return QStringLiteral("%1://127.0.0.1:%2%3")
            .arg(qobject_cast<QSslServer*>(server_) ? "https" : "http")
            .arg(port())
            .arg(path);
    }

    // Body bytes written to the sockets so far.
    qint64 sent = 0;
    // The server stops feeding after this much, whatever the client does.
    qint64 maxBytes = qint64(1) << 30;

private:
    static constexpr qint64 kPiece = 64 * 1024;
    static constexpr qint64 kQueued = 256 * 1024;

    void accept() {
        while (QTcpSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
                socket->setProperty("request", request);
                if (!request.contains("\r\n\r\n") || socket->property("answering").toBool()) return;
                socket->setProperty("answering", true);
                socket->write(body_ == Body::huge
                                  ? QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                               "Content-Length: 10000000000\r\n\r\n")
                                  : QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                               "Transfer-Encoding: chunked\r\n\r\n"));
                feed(socket);
            });
            connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] { feed(socket); });
            if (auto* tls = qobject_cast<QSslSocket*>(socket))
                connect(tls, &QSslSocket::encryptedBytesWritten, tls, [this, tls] { feed(tls); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    // Keeps a little queued: a client that stops reading stops the server too.
    void feed(QTcpSocket* socket) {
        if (!socket->property("answering").toBool()) return;
        static const QByteArray piece(kPiece, ' ');
        static const QByteArray chunk = QByteArray::number(kPiece, 16) + "\r\n" + piece + "\r\n";
        // A TLS socket encrypts at once: what waits is in its encrypted buffer.
        auto* tls = qobject_cast<QSslSocket*>(socket);
        const auto queued = [socket, tls] {
            return socket->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0);
        };
        while (socket->state() == QAbstractSocket::ConnectedState && queued() < kQueued && sent < maxBytes) {
            socket->write(body_ == Body::huge ? piece : chunk);
            sent += kPiece;
        }
        if (sent >= maxBytes) socket->disconnectFromHost();
    }

    Body body_;
    QTcpServer* server_ = nullptr;
};

// The process's resident memory and its peak since the last reset, in bytes, from /proc/self.
class PeakMemory {
public:
    // Starts a measurement: the kernel's high-water mark is reset to the current size.
    PeakMemory() {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        resetWorked_ = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
        clear.close();
        start_ = read("VmRSS:");
    }
    // Whether the kernel took the reset; without it the peak is the process's whole-life peak.
    bool usable() const { return resetWorked_ && start_ > 0; }
    // How far the peak rose above the size at the start.
    qint64 growth() const { return read("VmHWM:") - start_; }

    static qint64 read(const char* field) {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly)) return -1;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(field))
                return line.mid(int(qstrlen(field))).trimmed().split(' ').front().toLongLong() * 1024;
        return -1;
    }

private:
    bool resetWorked_ = false;
    qint64 start_ = 0;
};

} // namespace tavrilo::test
