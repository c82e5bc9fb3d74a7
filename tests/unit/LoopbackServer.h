/*
 * Collects each connection's bytes up to the blank line that ends the request head, parses that
 * head, records it in requests and writes out what the handler returns. Everything runs on socket
 * signals, so a test has to let the event loop run for an answer to come. The server listens from
 * its constructor on, which makes port and origin usable at once. The signal handlers hold its
 * address, so it must stay where it was built.
 */
#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for tests, over TLS when given a certificate. Each request
// is answered by the test's handler and the connection closed; a streamed answer sends zeros of a
// declared length as the client takes them, until the client goes.

#include <QHostAddress>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <memory>

struct LoopbackRequest
{
    QByteArray method;
    QByteArray path;
    // Keyed by lower-cased name; when a header is repeated, the last value stands.
    QHash<QByteArray, QByteArray> headers;
};

struct LoopbackResponse
{
    int status = 200;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // When above zero, body is ignored and that many zero bytes are streamed; below zero, the
    // body goes without a length and the connection stays open until the client goes (an event
    // stream).
    qint64 streamedBytes = 0;
};

class LoopbackServer
{
public:
    using Handler = std::function<LoopbackResponse(const LoopbackRequest &)>;

    // Plain HTTP without a certificate.
    explicit LoopbackServer(Handler handler, const QSslCertificate &certificate = QSslCertificate(),
                            const QSslKey &key = QSslKey())
        : m_handler(std::move(handler))
    {
        if (!certificate.isNull()) {
            auto *server = new QSslServer;
            QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
            configuration.setLocalCertificate(certificate);
            configuration.setPrivateKey(key);
            // The client is not asked for a certificate of its own.
            configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
            server->setSslConfiguration(configuration);
            m_server.reset(server);
            QObject::connect(server, &QSslServer::startedEncryptionHandshake, server, [] {});
        } else {
            m_server = std::make_unique<QTcpServer>();
        }
        // This signal comes once a connection is in the queue, which for a QSslServer is after the
        // TLS handshake, so accept finds sockets ready for plain reads and writes.
        QObject::connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, m_server.get(), [this] { accept(); });
        // With no port given the system picks a free one, which port() reports.
        m_server->listen(QHostAddress::LocalHost);
    }

    quint16 port() const { return m_server->serverPort(); }
    QByteArray origin(const QByteArray &host = "127.0.0.1") const
    {
        return (m_tls() ? "https://" : "http://") + host + ':' + QByteArray::number(port());
    }
    QList<LoopbackRequest> requests;

private:
    bool m_tls() const { return dynamic_cast<QSslServer *>(m_server.get()) != nullptr; }

    void accept()
    {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            // The head may arrive in several pieces; the buffer is shared with the slot below and
            // lives as long as that connection does.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                // Bytes after the first head, such as a request body, reach this slot too and must
                // not cause a second answer.
                if (end < 0 || socket->property("answered").toBool())
                    return;
                socket->setProperty("answered", true);
                answer(socket, parse(buffer->left(end)));
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    static LoopbackRequest parse(const QByteArray &head)
    {
        LoopbackRequest request;
        // Splitting at the line feed leaves a carriage return on each line, which trimmed()
        // removes. "GET /a?b=1 HTTP/1.1" gives the method "GET" and the path "/a?b=1"; missing
        // words come out empty.
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines.at(i).indexOf(':');
            if (colon > 0)
                request.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
        }
        return request;
    }

    void answer(QTcpSocket *socket, const LoopbackRequest &request)
    {
        // Recorded before the handler is called, so the handler already finds its own request last
        // in the list.
        requests.append(request);
        const LoopbackResponse response = m_handler(request);
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " X\r\nConnection: close\r\n";
        const qint64 length = response.streamedBytes > 0 ? response.streamedBytes : response.body.size();
        const bool keepOpen = response.streamedBytes < 0;
        if (!keepOpen)
            head += "Content-Length: " + QByteArray::number(length) + "\r\n";
        for (const auto &[name, value] : response.headers)
            head += name + ": " + value + "\r\n";
        socket->write(head + "\r\n");
        if (keepOpen) {
            socket->write(response.body);
            return;
        }
        if (response.streamedBytes <= 0) {
            socket->write(response.body);
            // Closes only after the bytes still queued have been written.
            socket->disconnectFromHost();
            return;
        }
        // Shared because connect stores a copy of pump: that copy and the direct call below must
        // count down the same number.
        auto left = std::make_shared<qint64>(response.streamedBytes);
        const auto pump = [socket, left] {
            static const QByteArray chunk(64 * 1024, '\0');
            // Tops up the queue only while less than 1 MiB waits, so a huge declared length never
            // sits in memory. A length of 100000 goes as 65536 and then 34464 bytes.
            while (*left > 0 && socket->bytesToWrite() < 1024 * 1024) {
                const qint64 n = std::min<qint64>(*left, chunk.size());
                socket->write(chunk.constData(), n);
                *left -= n;
            }
            if (*left == 0)
                socket->disconnectFromHost();
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, pump);
        // Starts the stream; later rounds come from bytesWritten as queued bytes leave.
        pump();
    }

    Handler m_handler;
    // Declared after the handler and the requests, so it is destroyed first, together with its
    // sockets, whose slots use both.
    std::unique_ptr<QTcpServer> m_server;
};
