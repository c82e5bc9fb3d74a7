#include "LoopbackHttpServer.h"

LoopbackHttpServer::LoopbackHttpServer(QObject *parent)
    : QObject(parent)
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QUrl LoopbackHttpServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

int LoopbackHttpServer::requestCount(const QString &path) const
{
    return int(std::count_if(m_requests.cbegin(), m_requests.cend(), [&path](const QUrl &url) { return url.path() == path; }));
}

void LoopbackHttpServer::serve(QTcpSocket *socket)
{
    // One request per connection is all the clients here send before an answer.
    if (!socket->property("head").toByteArray().isEmpty())
        return;
    QByteArray head = socket->property("partial").toByteArray() + socket->readAll();
    if (!head.contains("\r\n\r\n")) {
        socket->setProperty("partial", head);
        return;
    }
    socket->setProperty("head", head);
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    const QUrl target(QString::fromLatin1(requestLine.value(1)));
    m_requests.append(target);
    const Answer answer = m_answers.value(target.path(), Answer{404, "not found"});
    if (answer.hold) {
        m_held.append({target.path(), socket});
        return;
    }
    send(socket, answer);
}

void LoopbackHttpServer::release(const QString &path)
{
    for (qsizetype i = m_held.size() - 1; i >= 0; --i) {
        if (m_held[i].first != path)
            continue;
        Answer answer = m_answers.value(path);
        answer.hold = false;
        if (m_held[i].second)
            send(m_held[i].second, answer);
        m_held.removeAt(i);
    }
}

void LoopbackHttpServer::send(QTcpSocket *socket, const Answer &answer)
{
    QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status) + " Answer\r\n"
        + "Content-Type: application/json\r\nConnection: close\r\nContent-Length: "
        + QByteArray::number(answer.body.size() + answer.missingBytes) + "\r\n\r\n" + answer.body;
    socket->write(response);
    socket->disconnectFromHost();
}
