#include "LoopbackHttpServer.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

namespace {

QString formDecoded(QString text)
{
    text.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrl::fromPercentEncoding(text.toUtf8());
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 503: return "Service Unavailable";
    default: return "Answer";
    }
}

} // namespace

// Owns the listening socket and the connections, on the server's thread.
class LoopbackHttpWorker : public QObject
{
public:
    explicit LoopbackHttpWorker(LoopbackHttpServer &owner) : m_owner(owner) {}

    quint16 listen()
    {
        m_server = new QTcpServer(this);
        m_server->listen(QHostAddress::LocalHost);
        connect(m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server->nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        return m_server->serverPort();
    }

    void release(const QString &path)
    {
        for (qsizetype i = m_held.size() - 1; i >= 0; --i) {
            if (m_held[i].first != path)
                continue;
            LoopbackHttpServer::Answer answer = m_owner.take(path);
            answer.hold = false;
            if (m_held[i].second)
                send(m_held[i].second, answer);
            m_held.removeAt(i);
        }
    }

private:
    void serve(QTcpSocket *socket)
    {
        // One request per connection: every answer closes it.
        if (socket->property("served").toBool())
            return;
        QByteArray data = socket->property("partial").toByteArray() + socket->readAll();
        const qsizetype headEnd = data.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            socket->setProperty("partial", data);
            return;
        }
        const QList<QByteArray> lines = data.left(headEnd).split('\n');
        LoopbackHttpServer::Request request;
        qsizetype bodyLength = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            request.headers.insert(name, line.mid(colon + 1).trimmed());
            if (name == "content-length")
                bodyLength = line.mid(colon + 1).trimmed().toLongLong();
        }
        if (data.size() - headEnd - 4 < bodyLength) {
            socket->setProperty("partial", data);
            return;
        }
        socket->setProperty("served", true);
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.body = data.mid(headEnd + 4, bodyLength);
        const QUrl target(QString::fromLatin1(requestLine.value(1)));
        request.path = target.path();
        for (const QString &item : target.query(QUrl::FullyEncoded).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            const qsizetype equals = item.indexOf(QLatin1Char('='));
            request.query.append({formDecoded(item.left(equals)), equals < 0 ? QString() : formDecoded(item.mid(equals + 1))});
        }
        m_owner.record(target, request);
        const LoopbackHttpServer::Answer answer = m_owner.take(request.path);
        if (answer.hold) {
            m_held.append({request.path, socket});
            return;
        }
        QPointer<QTcpSocket> guarded(socket);
        if (answer.delayMs > 0)
            QTimer::singleShot(answer.delayMs, this, [this, guarded, answer] {
                if (guarded)
                    send(guarded, answer);
            });
        else
            send(socket, answer);
    }

    void send(QTcpSocket *socket, const LoopbackHttpServer::Answer &answer)
    {
        if (answer.close) {
            socket->abort();
            return;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status)
            + "\r\nContent-Type: " + answer.contentType + "\r\nConnection: close\r\nContent-Length: "
            + QByteArray::number(answer.body.size() + answer.missingBytes) + "\r\n";
        if (!answer.location.isEmpty())
            head += "Location: " + answer.location + "\r\n";
        socket->write(head + "\r\n");
        if (answer.dribbleBytes <= 0) {
            socket->write(answer.body);
            socket->disconnectFromHost();
            return;
        }
        dribble(socket, answer, 0);
    }

    void dribble(QPointer<QTcpSocket> socket, const LoopbackHttpServer::Answer &answer, qsizetype sent)
    {
        if (!socket)
            return;
        socket->write(answer.body.mid(sent, answer.dribbleBytes));
        socket->flush();
        const qsizetype next = sent + answer.dribbleBytes;
        if (next >= answer.body.size()) {
            socket->disconnectFromHost();
            return;
        }
        QTimer::singleShot(answer.dribbleMs, this, [this, socket, answer, next] { dribble(socket, answer, next); });
    }

    LoopbackHttpServer &m_owner;
    QTcpServer *m_server = nullptr;
    QList<QPair<QString, QPointer<QTcpSocket>>> m_held;
};

QString LoopbackHttpServer::Request::queryValue(const QString &name) const
{
    for (const auto &[key, value] : query) {
        if (key == name)
            return value;
    }
    return {};
}

LoopbackHttpServer::LoopbackHttpServer(QObject *parent)
    : QObject(parent)
    , m_thread(std::make_unique<QThread>())
    , m_worker(new LoopbackHttpWorker(*this))
{
    m_thread->setObjectName(QStringLiteral("LoopbackHttpServer"));
    m_worker->moveToThread(m_thread.get());
    connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
    QMetaObject::invokeMethod(m_worker, [this] { m_port = m_worker->listen(); }, Qt::BlockingQueuedConnection);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    m_thread->quit();
    m_thread->wait();
}

QUrl LoopbackHttpServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
}

QUrl LoopbackHttpServer::base() const
{
    return url(QString());
}

void LoopbackHttpServer::answer(const QString &path, const Answer &answer)
{
    script(path, {answer});
}

void LoopbackHttpServer::script(const QString &path, const QList<Answer> &answers)
{
    QMutexLocker lock(&m_mutex);
    m_scripts.insert(path, answers);
}

QUrl LoopbackHttpServer::image(const QString &path, const QSize &size, const char *format)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(0x3a, 0x7b, 0xd5));
    QPainter(&picture).fillRect(QRect(QPoint(0, 0), size / 2), QColor(0xf2, 0xa1, 0x3c));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    Answer served{200, buffer.data()};
    served.contentType = "image/" + QByteArray(format).toLower();
    answer(path, served);
    return url(path);
}

void LoopbackHttpServer::release(const QString &path)
{
    QMetaObject::invokeMethod(m_worker, [this, path] { m_worker->release(path); }, Qt::BlockingQueuedConnection);
}

LoopbackHttpServer::Answer LoopbackHttpServer::take(const QString &path)
{
    QMutexLocker lock(&m_mutex);
    auto script = m_scripts.find(path);
    if (script == m_scripts.end() || script->isEmpty())
        return Answer{404, "not found"};
    return script->size() > 1 ? script->takeFirst() : script->first();
}

void LoopbackHttpServer::record(const QUrl &target, const Request &request)
{
    QMutexLocker lock(&m_mutex);
    m_requests.append(target);
    m_log.append(request);
}

QList<QUrl> LoopbackHttpServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

QList<LoopbackHttpServer::Request> LoopbackHttpServer::log() const
{
    QMutexLocker lock(&m_mutex);
    return m_log;
}

int LoopbackHttpServer::requestCount(const QString &path) const
{
    QMutexLocker lock(&m_mutex);
    return int(std::count_if(m_requests.cbegin(), m_requests.cend(), [&path](const QUrl &url) { return url.path() == path; }));
}

void LoopbackHttpServer::clearLog()
{
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
    m_log.clear();
}
