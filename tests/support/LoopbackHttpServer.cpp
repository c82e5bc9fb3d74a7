/*
 * Answers HTTP and HTTPS requests on the loopback address from answers set beforehand, and logs
 * what was asked. The server object holds the answers and the log under one mutex; a worker on its
 * own thread owns the sockets, parses each request, records it and then asks take() for the
 * answer. An answer that needs the caller's code is fetched by a queued call to the server
 * object's thread, so that thread must run its event loop. Calls that act on connections block
 * until the worker has carried them out.
 */
#include "LoopbackHttpServer.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>

namespace {

// Plus signs become spaces before the percent decoding, so an encoded plus survives: "a+b%2Bc"
// gives "a b+c".
QString formDecoded(QString text)
{
    text.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrl::fromPercentEncoding(text.toUtf8());
}

// Statuses not listed still get a phrase, so 202 goes out as "202 Answer"; HTTP clients act on the
// number.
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

// Members stay null or empty when a step of making them fails, which is how trustTestCA() notices
// the failure.
struct LoopbackHttpPki
{
    QSslCertificate certificate;
    QSslKey key;
    QList<QSslCertificate> ca;
    // For the same addresses, signed by nobody: no client trusts it.
    QSslCertificate selfSigned;
    QSslKey selfSignedKey;
};

// Gives a null key when the file can't be opened. The algorithm must stay elliptic curve, matching
// the keys the openssl commands generate.
QSslKey loopbackHttpKey(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QSslKey(file.readAll(), QSsl::Ec) : QSslKey();
}

// False when the program can't be started, runs longer than 30 seconds, crashes or exits with an
// error. Relative file names in the arguments are resolved in the given folder.
bool runOpenssl(const QString &folder, const QStringList &arguments)
{
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    openssl.start(QStringLiteral("openssl"), arguments);
    return openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
}

// A CA and a certificate it signed for 127.0.0.1 and localhost, and a self-signed one for the same
// addresses, made once for the process.
const LoopbackHttpPki &loopbackHttpPki()
{
    // A function-local static is initialised once even if threads race for it, so the CA added to
    // the default configuration and the certificate the worker presents come from the same run.
    static const LoopbackHttpPki pki = [] {
        LoopbackHttpPki made;
        QTemporaryDir dir;
        const QString at = dir.path();
        QFile ext(dir.filePath(QStringLiteral("ext.cnf")));
        if (!ext.open(QIODevice::WriteOnly))
            return made;
        ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n");
        ext.close();
        const QString curve = QStringLiteral("ec_paramgen_curve:prime256v1");
        // The order matters: the CA must exist before it can sign, and the server's request before
        // it can be signed. The first failure skips the remaining commands. Keys are written
        // without a passphrase because they are loaded without one.
        const bool ok = runOpenssl(at, {"req", "-x509", "-newkey", "ec", "-pkeyopt", curve, "-nodes", "-keyout", "ca.key",
                                        "-out", "ca.pem", "-days", "2", "-subj", "/CN=OrvoOS Test CA"})
            && runOpenssl(at, {"req", "-newkey", "ec", "-pkeyopt", curve, "-nodes", "-keyout", "server.key", "-out",
                               "server.csr", "-subj", "/CN=127.0.0.1"})
            && runOpenssl(at, {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                               "-out", "server.pem", "-days", "2", "-extfile", "ext.cnf"})
            && runOpenssl(at, {"req", "-x509", "-newkey", "ec", "-pkeyopt", curve, "-nodes", "-keyout", "self.key",
                               "-out", "self.pem", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                               "subjectAltName=IP:127.0.0.1,DNS:localhost"});
        if (!ok)
            return made;
        // Everything is read into memory here, since the temporary folder is deleted when this
        // function returns.
        made.certificate = QSslCertificate::fromPath(dir.filePath(QStringLiteral("server.pem"))).value(0);
        made.key = loopbackHttpKey(dir.filePath(QStringLiteral("server.key")));
        made.ca = QSslCertificate::fromPath(dir.filePath(QStringLiteral("ca.pem")));
        made.selfSigned = QSslCertificate::fromPath(dir.filePath(QStringLiteral("self.pem"))).value(0);
        made.selfSignedKey = loopbackHttpKey(dir.filePath(QStringLiteral("self.key")));
        return made;
    }();
    return pki;
}

} // namespace

// Owns the listening socket and the connections, on the server's thread.
class LoopbackHttpWorker : public QObject
{
public:
    explicit LoopbackHttpWorker(LoopbackHttpServer &owner) : m_owner(owner) {}

    // Runs on the worker's thread so that the listening socket and its connections belong to that
    // thread. No port is passed, so the system picks a free one; the result is that port, or 0
    // when listening fails.
    quint16 listen(LoopbackHttpServer::Scheme scheme)
    {
        if (scheme != LoopbackHttpServer::Scheme::http) {
            auto *server = new QSslServer(this);
            const LoopbackHttpPki &pki = loopbackHttpPki();
            const bool trusted = scheme == LoopbackHttpServer::Scheme::https;
            QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
            // The https scheme presents the certificate signed by the test CA; the other TLS
            // scheme presents the self-signed one, which trustTestCA() does not add to the known
            // CAs.
            configuration.setLocalCertificate(trusted ? pki.certificate : pki.selfSigned);
            configuration.setPrivateKey(trusted ? pki.key : pki.selfSignedKey);
            // Clients are not asked for a certificate of their own.
            configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
            server->setSslConfiguration(configuration);
            m_server = server;
        } else {
            m_server = new QTcpServer(this);
        }
        if (!m_server->listen(QHostAddress::LocalHost))
            return 0;
        // A TLS connection is pending only once its handshake is done.
        connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket *socket = m_server->nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
                // The socket deletes itself once disconnected. Lists and delayed calls that
                // outlive this function therefore hold it through QPointer, which turns null.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        return m_server->serverPort();
    }

    // Held requests of the path (and method, when given) answered with the answer, or with what
    // the path answers now.
    void release(const QByteArray &method, const QString &path, const std::optional<LoopbackHttpServer::Answer> &given)
    {
        // Walking backwards keeps the remaining indexes valid as entries are removed. It also
        // means the newest held request is answered first, and takes the first of several scripted
        // answers.
        for (qsizetype i = m_held.size() - 1; i >= 0; --i) {
            const Held &held = m_held.at(i);
            if (!matches(held.request, method, path))
                continue;
            // Copies, because removing the entry would leave the reference to it dangling.
            const QPointer<QTcpSocket> socket = held.socket;
            const LoopbackHttpServer::Request request = held.request;
            m_held.removeAt(i);
            LoopbackHttpServer::Script script;
            std::optional<LoopbackHttpServer::Answer> answer = given;
            if (!answer)
                answer = m_owner.take(request, &script);
            if (!answer) {
                askOwner(socket, request, script, true);
                continue;
            }
            // A scripted answer may itself say hold; without clearing that here, the request would
            // not be let go.
            answer->hold = false;
            if (socket)
                send(socket, request, *answer);
        }
        // A request already logged may still be with the test's script; once its answer says
        // hold, it is released as if it had been held now.
        for (const Held &asking : std::as_const(m_asking)) {
            // One matching request is enough to note the release; answerLater() applies it when
            // that request's answer turns out to be a hold.
            if (matches(asking.request, method, path)) {
                m_lateReleases.append({method, path, given});
                break;
            }
        }
    }

    // Taking the path's list out also forgets it, so a second call finds only connections opened
    // since. Entries whose client has already left are null and skipped.
    void cut(const QString &path, bool reset)
    {
        for (const QPointer<QTcpSocket> &socket : m_open.take(path)) {
            if (!socket)
                continue;
            // Lingering for no time turns the close into a reset.
            const linger none{1, 0};
            // Must come before abort(), which closes the descriptor the option is set on.
            if (reset)
                ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &none, sizeof none);
            socket->abort();
        }
    }

    // Second half of askOwner(), back on the worker's thread with the answer the script gave. The
    // request leaves the asking list first, so that a release running below does not count it as
    // still being asked.
    void answerLater(QPointer<QTcpSocket> socket, const LoopbackHttpServer::Request &request,
                     const LoopbackHttpServer::Answer &answer, bool released)
    {
        if (!released)
            m_asking.removeIf([&](const Held &asking) { return asking.socket == socket && asking.request.path == request.path; });
        if (!socket)
            return;
        // A held answer is put on the held list here, where the late release below can find it.
        proceed(socket, request, answer);
        if (!answer.hold)
            return;
        for (qsizetype i = 0; i < m_lateReleases.size(); ++i) {
            const LateRelease late = m_lateReleases.at(i);
            if (!matches(request, late.method, late.path))
                continue;
            // Released again, it stays late for requests of the route still being asked.
            m_lateReleases.removeAt(i);
            // The entry was removed just before, since release() may append the same one again
            // while other matching requests are still being asked. Returning at once avoids going
            // on through a list that has changed.
            release(late.method, late.path, late.given);
            return;
        }
    }

private:
    // Used both for requests waiting on a release and for those whose script has yet to answer.
    struct Held
    {
        LoopbackHttpServer::Request request;
        QPointer<QTcpSocket> socket;
    };
    // A release that arrived while a matching request was still with its script, kept with its
    // arguments so it can be repeated.
    struct LateRelease
    {
        QByteArray method;
        QString path;
        std::optional<LoopbackHttpServer::Answer> given;
    };

    // An empty method matches any method, which is what release() with only a path relies on. The
    // query plays no part.
    static bool matches(const LoopbackHttpServer::Request &request, const QByteArray &method, const QString &path)
    {
        return request.path == path && (method.isEmpty() || request.method == method);
    }

    // Runs each time bytes arrive. Until the head and the whole announced body are there, the
    // bytes are kept on the socket and parsed again from the start on the next call.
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
            // Header names are stored in lower case, so look them up that way, as "content-length"
            // is just below.
            const QByteArray name = line.left(colon).trimmed().toLower();
            request.headers.insert(name, line.mid(colon + 1).trimmed());
            if (name == "content-length")
                bodyLength = line.mid(colon + 1).trimmed().toLongLong();
        }
        // The 4 is the blank line's "\r\n\r\n". With the head ending at 100 and a length of 20,
        // parsing waits until 124 bytes have arrived.
        if (data.size() - headEnd - 4 < bodyLength) {
            socket->setProperty("partial", data);
            return;
        }
        socket->setProperty("served", true);
        socket->setProperty("partial", QVariant());
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        request.body = data.mid(headEnd + 4, bodyLength);
        const QUrl target(QString::fromLatin1(request.target));
        request.path = target.path();
        // The query is split while still encoded, so an encoded "&" or "=" inside a value does not
        // cut it. An item without "=" keeps its whole text as the name and gets a null value.
        for (const QString &item : target.query(QUrl::FullyEncoded).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            const qsizetype equals = item.indexOf(QLatin1Char('='));
            request.query.append({formDecoded(item.left(equals)), equals < 0 ? QString() : formDecoded(item.mid(equals + 1))});
        }
        // Logged before an answer is chosen, so requests that are held, delayed or cut off count
        // too.
        m_owner.record(target, request);
        LoopbackHttpServer::Script script;
        if (const std::optional<LoopbackHttpServer::Answer> answer = m_owner.take(request, &script)) {
            proceed(socket, request, *answer);
            return;
        }
        askOwner(socket, request, script, false);
    }

    // The test's own code runs on its own thread; the answer comes back here. A request released
    // from its hold is not held again.
    void askOwner(const QPointer<QTcpSocket> &socket, const LoopbackHttpServer::Request &request,
                  const LoopbackHttpServer::Script &script, bool released)
    {
        // Lets release() see that this request is still undecided. A request already released is
        // left out, as its answer can no longer be held.
        if (!released)
            m_asking.append({request, socket});
        // Both calls are queued, so the worker goes on serving other connections meanwhile. The
        // script runs without the server's mutex held and may therefore call the server's own
        // methods.
        QMetaObject::invokeMethod(
            &m_owner,
            [worker = this, script, request, socket, released] {
                LoopbackHttpServer::Answer answer = script(request);
                answer.hold = answer.hold && !released;
                QMetaObject::invokeMethod(
                    worker, [worker, socket, request, answer, released] { worker->answerLater(socket, request, answer, released); },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }

    // A hold wins over a delay: the request is parked and the answer dropped, since release()
    // supplies or looks up another.
    void proceed(QTcpSocket *socket, const LoopbackHttpServer::Request &request, const LoopbackHttpServer::Answer &answer)
    {
        if (answer.hold) {
            m_held.append({request, socket});
            return;
        }
        // The client may disconnect during the delay, which deletes the socket.
        QPointer<QTcpSocket> guarded(socket);
        if (answer.delayMs > 0)
            QTimer::singleShot(answer.delayMs, this, [this, guarded, request, answer] {
                if (guarded)
                    send(guarded, request, answer);
            });
        else
            send(socket, request, answer);
    }

    // Writes the head, then the body in one of three ways: generated zeros, small timed pieces, or
    // all at once.
    void send(QTcpSocket *socket, const LoopbackHttpServer::Request &request, const LoopbackHttpServer::Answer &answer)
    {
        if (answer.keepOpen)
            m_open[request.path].append(socket);
        // Drops the connection without sending a single byte of an answer.
        if (answer.close) {
            socket->abort();
            return;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status)
            + "\r\nContent-Type: " + answer.contentType + "\r\nConnection: close\r\n";
        // The announced length can exceed what is sent: a body of 10 bytes with 5 missing
        // announces 15 and closes after 10, like a broken download. Without a length, the closing
        // connection marks the end.
        if (!answer.noLength)
            head += "Content-Length: "
                + QByteArray::number(answer.zeros > 0 ? answer.zeros : answer.body.size() + answer.missingBytes) + "\r\n";
        if (!answer.location.isEmpty())
            head += "Location: " + answer.location + "\r\n";
        for (const auto &[name, value] : answer.headers)
            head += name + ": " + value + "\r\n";
        socket->write(head + "\r\n");
        if (answer.zeros > 0) {
            streamZeros(socket, answer.zeros);
            return;
        }
        if (answer.dribbleBytes > 0) {
            dribble(socket, answer, 0);
            return;
        }
        socket->write(answer.body);
        // disconnectFromHost() sends what is still queued before closing, unlike abort(). A
        // connection kept open stays until cut(), reset() or the client ends it.
        if (!answer.keepOpen)
            socket->disconnectFromHost();
    }

    // Zeros as the client takes them, never more than a megabyte waiting.
    void streamZeros(QTcpSocket *socket, qint64 count)
    {
        // Shared because the pump runs again on every bytesWritten, long after this function has
        // returned. For 100000 zeros it writes 65536, then 34464, then closes.
        auto left = std::make_shared<qint64>(count);
        const auto pump = [socket, left] {
            static const QByteArray chunk(64 * 1024, '\0');
            while (*left > 0 && socket->bytesToWrite() < 1024 * 1024) {
                const qint64 n = std::min<qint64>(*left, chunk.size());
                socket->write(chunk.constData(), n);
                *left -= n;
            }
            if (*left == 0)
                socket->disconnectFromHost();
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, pump);
        pump();
    }

    // Sends one piece and schedules the next. A body of 10 bytes in pieces of 4 goes out as 4, 4
    // and 2; the next offset, 12, is past the end, so the connection closes.
    void dribble(QPointer<QTcpSocket> socket, const LoopbackHttpServer::Answer &answer, qsizetype sent)
    {
        if (!socket)
            return;
        socket->write(answer.body.mid(sent, answer.dribbleBytes));
        // Pushes the piece out now, so that it isn't merged with the one after it.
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
    QList<Held> m_held;
    QList<Held> m_asking;
    QList<LateRelease> m_lateReleases;
    // Connections whose answer keeps them open, by path.
    QHash<QString, QList<QPointer<QTcpSocket>>> m_open;
};

// Reads the body as a URL-encoded form and returns the first match. A name that is absent and one
// without "=" both give a null string.
QString LoopbackHttpServer::Request::formValue(const QString &name) const
{
    for (const QByteArray &item : body.split('&')) {
        const qsizetype equals = item.indexOf('=');
        if (formDecoded(QString::fromUtf8(item.left(equals))) == name)
            return equals < 0 ? QString() : formDecoded(QString::fromUtf8(item.mid(equals + 1)));
    }
    return {};
}

QString LoopbackHttpServer::Request::queryValue(const QString &name) const
{
    for (const auto &[key, value] : query) {
        if (key == name)
            return value;
    }
    return {};
}

// Adds the test CA to the process-wide default TLS configuration, once, and returns the same
// result on later calls. Configurations a client copied before the first call don't have the CA.
bool LoopbackHttpServer::trustTestCA()
{
    static const bool trusted = [] {
        const LoopbackHttpPki &pki = loopbackHttpPki();
        if (pki.certificate.isNull() || pki.key.isNull() || pki.ca.isEmpty())
            return false;
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificates(pki.ca);
        QSslConfiguration::setDefaultConfiguration(configuration);
        return true;
    }();
    return trusted;
}

LoopbackHttpServer::LoopbackHttpServer(Scheme scheme, QObject *parent)
    : QObject(parent)
    , m_scheme(scheme)
    , m_thread(std::make_unique<QThread>())
    , m_worker(new LoopbackHttpWorker(*this))
{
    // Without certificates the thread is not started and nothing listens; the destructor handles
    // that state separately.
    if (scheme != Scheme::http && !trustTestCA())
        return;
    m_thread->setObjectName(QStringLiteral("LoopbackHttpServer"));
    // Possible only because the worker was created without a parent. From here on, its sockets are
    // touched on that thread alone.
    m_worker->moveToThread(m_thread.get());
    connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
    // Blocks until the worker listens, so the port is set before the constructor returns.
    QMetaObject::invokeMethod(m_worker, [this, scheme] { m_port = m_worker->listen(scheme); }, Qt::BlockingQueuedConnection);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // A running thread deletes the worker through its finished signal, and wait() lets that happen
    // before the members go. A thread that was not started emits no such signal, so the worker is
    // deleted directly.
    if (m_thread->isRunning()) {
        m_thread->quit();
        m_thread->wait();
    } else {
        delete m_worker;
    }
}

QUrl LoopbackHttpServer::url(const QString &path) const
{
    return QUrl(QString::fromLatin1(origin()) + path);
}

QUrl LoopbackHttpServer::base() const
{
    return url(QString());
}

QByteArray LoopbackHttpServer::origin(const QByteArray &host) const
{
    return (m_scheme == Scheme::http ? "http://" : "https://") + host + ':' + QByteArray::number(m_port);
}

void LoopbackHttpServer::answer(const QString &path, const Answer &answer)
{
    script(path, {answer});
}

// Replaces the path's earlier answers, for any method. They are used in order and the last one
// repeats: with 503 then 200, the first request gets 503 and those after it 200.
void LoopbackHttpServer::script(const QString &path, const QList<Answer> &answers)
{
    QMutexLocker lock(&m_mutex);
    m_scripts.insert(path, answers);
}

// The key is the method, a space and the path without a query, as in "GET /feed". Exactly one of
// the route's two parts is filled, and take() tells by that whether to answer or to run a script.
void LoopbackHttpServer::route(const QByteArray &method, const QString &path, const Answer &answer)
{
    QMutexLocker lock(&m_mutex);
    m_routes.insert(method + ' ' + path.toUtf8(), Route{answer, {}});
}

void LoopbackHttpServer::route(const QByteArray &method, const QString &path, Script script)
{
    QMutexLocker lock(&m_mutex);
    m_routes.insert(method + ' ' + path.toUtf8(), Route{std::nullopt, std::move(script)});
}

void LoopbackHttpServer::fallback(Script script)
{
    QMutexLocker lock(&m_mutex);
    m_fallback = std::move(script);
}

QUrl LoopbackHttpServer::image(const QString &path, const QSize &size, const char *format)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(0x3a, 0x7b, 0xd5));
    // The temporary painter is destroyed at the end of the statement, which finishes the drawing
    // before the image is saved. A 64 by 64 picture gets a 32 by 32 block in its top left corner.
    QPainter(&picture).fillRect(QRect(QPoint(0, 0), size / 2), QColor(0xf2, 0xa1, 0x3c));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    Answer served{200, buffer.data()};
    served.contentType = "image/" + QByteArray(format).toLower();
    answer(path, served);
    return url(path);
}

// Blocks until the worker is done, so it must not be called on the worker's thread. Answers that
// need a script arrive later, once this thread's event loop runs.
void LoopbackHttpServer::release(const QString &path)
{
    QMetaObject::invokeMethod(m_worker, [this, path] { m_worker->release({}, path, std::nullopt); },
                              Qt::BlockingQueuedConnection);
}

void LoopbackHttpServer::release(const QByteArray &method, const QString &path, const Answer &answer)
{
    QMetaObject::invokeMethod(m_worker, [this, method, path, answer] { m_worker->release(method, path, answer); },
                              Qt::BlockingQueuedConnection);
}

void LoopbackHttpServer::cut(const QString &path)
{
    QMetaObject::invokeMethod(m_worker, [this, path] { m_worker->cut(path, false); }, Qt::BlockingQueuedConnection);
}

void LoopbackHttpServer::reset(const QString &path)
{
    QMetaObject::invokeMethod(m_worker, [this, path] { m_worker->cut(path, true); }, Qt::BlockingQueuedConnection);
}

// Looks for a route of the method and path first, then the path's scripted answers, then the
// fallback, and otherwise gives 404. An empty result means the caller must run the function copied
// into script, after the lock is released.
std::optional<LoopbackHttpServer::Answer> LoopbackHttpServer::take(const Request &request, Script *script)
{
    QMutexLocker lock(&m_mutex);
    const auto route = m_routes.constFind(request.method + ' ' + request.path.toUtf8());
    if (route != m_routes.cend()) {
        if (route->answer)
            return route->answer;
        *script = route->script;
        return std::nullopt;
    }
    auto answers = m_scripts.find(request.path);
    // The last answer is returned without being removed, which is what makes it repeat.
    if (answers != m_scripts.end() && !answers->isEmpty())
        return answers->size() > 1 ? answers->takeFirst() : answers->first();
    if (m_fallback) {
        *script = m_fallback;
        return std::nullopt;
    }
    return Answer{404, "not found"};
}

void LoopbackHttpServer::stampWith(std::function<qint64()> now)
{
    QMutexLocker lock(&m_mutex);
    m_now = std::move(now);
}

// Called on the worker's thread. The clock, when set, runs there too and with the mutex held;
// without one the request's time is left as it was.
void LoopbackHttpServer::record(const QUrl &target, const Request &request)
{
    QMutexLocker lock(&m_mutex);
    m_requests.append(target);
    m_log.append(request);
    if (m_now)
        m_log.last().atMs = m_now();
}

// Returns a copy, since the worker may append to the list as soon as the lock is released.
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

QList<LoopbackHttpServer::Request> LoopbackHttpServer::requestsTo(const QByteArray &method, const QString &path) const
{
    QMutexLocker lock(&m_mutex);
    QList<Request> found;
    for (const Request &request : m_log) {
        if (request.method == method && request.path == path)
            found.append(request);
    }
    return found;
}

// Compares paths only, so requests with other methods or queries count as well; requestsTo() tells
// methods apart.
int LoopbackHttpServer::requestCount(const QString &path) const
{
    QMutexLocker lock(&m_mutex);
    return int(std::count_if(m_requests.cbegin(), m_requests.cend(), [&path](const QUrl &url) { return url.path() == path; }));
}

// Forgets only what was logged: answers, routes and held requests stay as they are.
void LoopbackHttpServer::clearLog()
{
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
    m_log.clear();
}
