// A small HTTP or HTTPS server on 127.0.0.1 for tests: every request gets the same canned answer.
// The HTTPS flavour shows a certificate made for the test, which clients must be told to trust.
#pragma once

#include "tests/support/test_certificate.h"

#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace tavrilo::test {

// Answers every request with `response` (raw HTTP bytes); an empty response never answers.
class LocalHttpServer : public QObject {
public:
    explicit LocalHttpServer(bool tls) {
        if (tls) {
            const auto made = tavrilo::test::makeSelfSignedCertificate();
            certificate = QSslCertificate(QByteArray::fromStdString(made.certificatePem));
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            config.setLocalCertificate(certificate);
            config.setPrivateKey(QSslKey(QByteArray::fromStdString(made.privateKeyPem), QSsl::Ec));
            auto* ssl = new QSslServer(this);
            ssl->setSslConfiguration(config);
            server = ssl;
        } else {
            server = new QTcpServer(this);
        }
        connect(server, &QTcpServer::pendingConnectionAvailable, this, &LocalHttpServer::accept);
        // Listening without a port takes a free one chosen by the system, which url() reads back
        // from serverPort().
        if (!server->listen(QHostAddress::LocalHost)) qFatal("cannot listen on 127.0.0.1");
    }

    QString url(const QString& path = QStringLiteral("/update.json")) const {
        return QStringLiteral("%1://127.0.0.1:%2%3")
            .arg(certificate.isNull() ? "http" : "https")
            .arg(server->serverPort())
            .arg(path);
    }

    // Each line of extraHeaders must end in "\r\n", since the blank line follows it directly;
    // answer(404, "no") gives "HTTP/1.1 404 X\r\nContent-Length: 2\r\nConnection:
    // close\r\n\r\nno".
    void answer(int status, const QByteArray& body, const QByteArray& extraHeaders = {}) {
        response = "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: " +
                   QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
    }
    void answerFeed(const QByteArray& feed) { answer(200, feed, "Content-Type: application/json\r\n"); }

    QTcpServer* server = nullptr;
    QSslCertificate certificate;
    QByteArray response;
    int requests = 0;

private:
    void accept() {
        // Drains every waiting connection, since one signal can stand for several.
        while (QTcpSocket* socket = server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // Headers can arrive over several readyRead calls, so the bytes so far are kept on
                // the socket itself.
                socket->setProperty("request", socket->property("request").toByteArray() + socket->readAll());
                // Only the end of the headers is awaited, so a request body is never read; "done"
                // stops one connection from being counted or answered twice.
                if (!socket->property("request").toByteArray().contains("\r\n\r\n") || socket->property("done").toBool())
                    return;
                socket->setProperty("done", true);
                ++requests;
                // The request is still counted, but the socket stays open and silent, so a client
                // sees a server that never replies.
                if (response.isEmpty()) return; // hangs
                socket->write(response);
                socket->disconnectFromHost();
            });
        }
    }
};

} // namespace tavrilo::test
