/*
 * Generates a throwaway CA and two server certificates with the openssl command line, once per
 * process, and serves scripted answers over TLS on the loopback address. The constructor settles
 * trust and the TLS configuration before it listens. Each accepted socket goes to serve(), which
 * gathers one request, records it, looks up its route, and then either sends the answer or parks
 * the socket until release(). The work is driven by signals, so the fixture's thread has to run
 * its event loop while a client waits.
 */
#include "LoopbackHttpsFixture.h"

#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTemporaryDir>

#include <memory>

namespace {

// What one generation run produced. A failed run leaves members null or empty, so users test them
// before use.
struct LoopbackHttpsPki
{
    QSslCertificate certificate;
    QSslKey key;
    QList<QSslCertificate> ca;
    QSslCertificate selfSigned;
    QSslKey selfSignedKey;
};

// The keys are read as EC because runOpenssl() is asked for EC keys. A file that cannot be opened
// gives a null key, which the callers catch with isNull().
QSslKey loopbackHttpsKey(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QSslKey(file.readAll(), QSsl::Ec) : QSslKey();
}

// Blocks for up to 30 seconds. A program that does not start, hangs, crashes or exits with a code
// other than 0 counts as failure.
bool runOpenssl(const QString &folder, const QStringList &arguments)
{
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    openssl.start(QStringLiteral("openssl"), arguments);
    return openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
}

const LoopbackHttpsPki &loopbackHttpsPki()
{
    // The static is initialised once, even when threads race for it, so later calls share the same
    // certificates. A failed run is kept too and not tried again.
    static const LoopbackHttpsPki pki = [] {
        LoopbackHttpsPki made;
        // The folder is deleted when the lambda returns, so certificates and keys must be loaded
        // into memory before that.
        QTemporaryDir dir;
        const QString at = dir.path();
        QFile ext(dir.filePath(QStringLiteral("ext.cnf")));
        if (!ext.open(QIODevice::WriteOnly))
            return made;
        // Clients compare the host they dialled with these names, not with the subject. The names
        // come from a file because signing a request with "openssl x509" does not take extensions
        // from the request by default.
        ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n");
        ext.close();
        const QString curve = QStringLiteral("ec_paramgen_curve:prime256v1");
        // The order matters: signing server.csr needs ca.pem and ca.key from the first command.
        // The chain stops at the first failure.
        const bool ok = runOpenssl(at, {"req", "-x509", "-newkey", "ec", "-pkeyopt", curve, "-nodes", "-keyout", "ca.key",
                                        "-out", "ca.pem", "-days", "2", "-subj", "/CN=OrvoOS Account Test CA"})
            && runOpenssl(at, {"req", "-newkey", "ec", "-pkeyopt", curve, "-nodes", "-keyout", "server.key", "-out",
                               "server.csr", "-subj", "/CN=127.0.0.1"})
            && runOpenssl(at, {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                               "-out", "server.pem", "-days", "2", "-extfile", "ext.cnf"})
            && runOpenssl(at, {"req", "-x509", "-newkey", "ec", "-pkeyopt", curve, "-nodes", "-keyout", "self.key",
                               "-out", "self.pem", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                               "subjectAltName=IP:127.0.0.1,DNS:localhost"});
        if (!ok)
            return made;
        // value(0) turns an empty list into a null certificate instead of reading past its end.
        made.certificate = QSslCertificate::fromPath(dir.filePath(QStringLiteral("server.pem"))).value(0);
        made.key = loopbackHttpsKey(dir.filePath(QStringLiteral("server.key")));
        made.ca = QSslCertificate::fromPath(dir.filePath(QStringLiteral("ca.pem")));
        made.selfSigned = QSslCertificate::fromPath(dir.filePath(QStringLiteral("self.pem"))).value(0);
        made.selfSignedKey = loopbackHttpsKey(dir.filePath(QStringLiteral("self.key")));
        return made;
    }();
    return pki;
}

QByteArray reasonFor(int status)
{
    return status == 200 ? "OK" : "Answer";
}

} // namespace

bool LoopbackHttpsFixture::trustTestCA()
{
    // Runs once, so the CA is added to the default configuration a single time however many
    // fixtures are made. The self-signed pair is not checked here; the constructor does that when
    // it is asked for.
    static const bool trusted = [] {
        const LoopbackHttpsPki &pki = loopbackHttpsPki();
        if (pki.certificate.isNull() || pki.key.isNull() || pki.ca.isEmpty())
            return false;
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificates(pki.ca);
        QSslConfiguration::setDefaultConfiguration(configuration);
        return true;
    }();
    return trusted;
}

LoopbackHttpsFixture::LoopbackHttpsFixture(QObject *parent)
    : LoopbackHttpsFixture(Certificate::trusted, parent)
{
}

LoopbackHttpsFixture::LoopbackHttpsFixture(Certificate certificate, QObject *parent)
    : QObject(parent)
{
    // Leaving early means listen() is never reached, so isListening() stays false and tells the
    // test that setup failed.
    if (!trustTestCA())
        return;
    const LoopbackHttpsPki &pki = loopbackHttpsPki();
    const bool trusted = certificate == Certificate::trusted;
    if (!trusted && (pki.selfSigned.isNull() || pki.selfSignedKey.isNull()))
        return;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(trusted ? pki.certificate : pki.selfSigned);
    configuration.setPrivateKey(trusted ? pki.key : pki.selfSignedKey);
    // Clients are not asked for a certificate of their own.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server.setSslConfiguration(configuration);
    // One signal may stand for several waiting connections, so the loop drains the queue.
    // QSslServer queues QSslSocket objects, which the cast relies on.
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            serve(static_cast<QSslSocket *>(socket));
    });
    // No port is given, so the system picks a free one; origin() reads it back.
    m_server.listen(QHostAddress::LocalHost);
}

QUrl LoopbackHttpsFixture::api() const
{
    return QUrl(QString::fromLatin1(origin() + "/api/"));
}

QByteArray LoopbackHttpsFixture::origin(const QByteArray &host) const
{
    return "https://" + host + ':' + QByteArray::number(m_server.serverPort());
}

void LoopbackHttpsFixture::route(const QByteArray &method, const QByteArray &path, const Answer &answer)
{
    // A fixed answer is wrapped as a script holding its own copy, so serve() has one kind of route
    // to handle.
    route(method, path, [answer](const Request &) { return answer; });
}

void LoopbackHttpsFixture::route(const QByteArray &method, const QByteArray &path, Script script)
{
    // The key is method, blank and path without query, such as "POST /api/auth/sign-in". Setting
    // the same route again replaces the earlier script.
    m_routes.insert(method + ' ' + path, std::move(script));
}

QList<LoopbackHttpsFixture::Request> LoopbackHttpsFixture::requestsTo(const QByteArray &method,
                                                                       const QByteArray &path) const
{
    QList<Request> found;
    for (const Request &request : requests) {
        // path() drops the query, so a request for "/a?x=1" is found under "/a".
        if (request.method == method && request.path() == path)
            found.append(request);
    }
    return found;
}

void LoopbackHttpsFixture::serve(QSslSocket *socket)
{
    // A request may arrive in several pieces; the buffer is shared with the lambda so that it
    // outlives this call and collects them.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        buffer->append(socket->readAll());
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        // Waits for the blank line that ends the headers. One request is served per connection, so
        // bytes after it are ignored.
        if (end < 0 || socket->property("answered").toBool())
            return;
        Request request;
        const QList<QByteArray> lines = buffer->left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            // Splitting at the first colon keeps later ones in the value: "Host: localhost:8080"
            // gives "localhost:8080".
            const qsizetype colon = lines.at(i).indexOf(':');
            if (colon > 0)
                request.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
        }
        // A missing header reads as 0. With the headers ending at 100 and a length of 20, the
        // request is complete at 124 bytes, the 4 being the blank line's characters.
        const qint64 length = request.headers.value("content-length").toLongLong();
        if (buffer->size() < end + 4 + length)
            return;
        request.body = buffer->mid(end + 4, length);
        // Set before the script runs, so that more data arriving while a script spins an event
        // loop cannot answer the request twice.
        socket->setProperty("answered", true);
        requests.append(request);
        const Script script = m_routes.value(request.method + ' ' + request.path());
        const Answer answer = script ? script(request) : Answer{404, "{}", {}, 0, false};
        // The list holds a QPointer, which turns null once a client that gave up has had its
        // socket deleted.
        if (answer.stall)
            m_stalled.append({request.method + ' ' + request.path(), socket});
        else
            send(socket, answer);
    });
}

void LoopbackHttpsFixture::release(const QByteArray &method, const QByteArray &path, const Answer &answer)
{
    const QByteArray key = method + ' ' + path;
    // Walks backwards so that removeAt() does not shift entries still to be visited; the newest
    // stalled request is therefore answered first.
    for (qsizetype i = m_stalled.size() - 1; i >= 0; --i) {
        if (m_stalled.at(i).first != key)
            continue;
        if (m_stalled.at(i).second)
            send(m_stalled.at(i).second, answer);
        m_stalled.removeAt(i);
    }
}

// With the body "{}" and no declared length, it announces 2 bytes and closes once they are
// written. With a declared length of 10, it announces 10, sends 2 and leaves the connection open,
// so the client goes on waiting for the other 8.
void LoopbackHttpsFixture::send(QSslSocket *socket, const Answer &answer)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonFor(answer.status)
        + "\r\nConnection: close\r\nContent-Type: application/json\r\nContent-Length: "
        + QByteArray::number(answer.declaredLength > 0 ? answer.declaredLength : answer.body.size()) + "\r\n";
    for (const auto &[name, value] : answer.headers)
        head += name + ": " + value + "\r\n";
    socket->write(head + "\r\n" + answer.body);
    if (answer.declaredLength <= 0)
        socket->disconnectFromHost();
}
