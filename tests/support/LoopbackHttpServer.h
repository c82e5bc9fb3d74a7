#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QSize>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QThread;
class LoopbackHttpWorker;

// A small HTTP/1.1 server on 127.0.0.1 for network clients under test, on a thread of its own so
// that a test may block while a client waits for it. Over HTTPS its certificate is signed by a CA
// made for the process, which trustTestCA() adds to the process's default TLS configuration and
// to nothing else. Each request is answered as the test scripted it: a route of its method and
// path first, then the answers of its path (one for every request, or a sequence taken in turn,
// the last one repeating), then the fallback; else 404. Answers may be late, dribbled, cut short,
// held until released, a closed socket, a redirect, or a stream of zeros or of nothing that does
// not end; a connection kept open can be dropped later. Every request is logged whole. It checks no credentials and sends no mail.
class LoopbackHttpServer : public QObject
{
    Q_OBJECT

public:
    // httpsSelfSigned shows a certificate for the same addresses that no CA signed.
    enum class Scheme { http, https, httpsSelfSigned };

    struct Answer
    {
        int status = 200;
        QByteArray body = {};
        // Promise this many more bytes than are sent, then close: a truncated transfer.
        qsizetype missingBytes = 0;
        // Keep the request unanswered until release() or the client gives up.
        bool hold = false;
        // Wait this long before the first byte.
        int delayMs = 0;
        // Send the body in pieces of this many bytes, dribbleMs apart.
        int dribbleBytes = 0;
        int dribbleMs = 0;
        // Close the connection without a byte of answer.
        bool close = false;
        // The Location header, for redirects.
        QByteArray location = {};
        QByteArray contentType = "application/json";
        // More header lines, as given.
        QList<std::pair<QByteArray, QByteArray>> headers = {};
        // In place of the body: this many zero bytes, sent as fast as the client takes them.
        qint64 zeros = 0;
        // Send no Content-Length: the body ends when the connection does.
        bool noLength = false;
        // The connection stays open after the body: the bytes promised, or the end of a stream
        // without a length, never come.
        bool keepOpen = false;
    };

    // One request as the server read it; the query decoded as a service would decode a form
    // (so a "+" the client left unescaped reads as a blank), header names in lower case.
    struct Request
    {
        QByteArray method;
        QString path;
        QList<QPair<QString, QString>> query;
        QHash<QByteArray, QByteArray> headers;
        QByteArray body = {};
        // The path and query as sent.
        QByteArray target = {};
        // When it arrived by the time stampWith() gave, else -1.
        qint64 atMs = -1;

        QString queryValue(const QString &name) const;
        // A field of the body read as a form, decoded as the query is.
        QString formValue(const QString &name) const;
    };

    // Answers a request; runs on the thread that made the server, in its event loop.
    using Script = std::function<Answer(const Request &request)>;

    // Makes the process's CA on first use (openssl) and trusts it; false when that failed.
    static bool trustTestCA();

    explicit LoopbackHttpServer(Scheme scheme = Scheme::http, QObject *parent = nullptr);
    ~LoopbackHttpServer() override;

    bool isListening() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    QUrl url(const QString &path) const;
    // The address with nothing after the port, as a service's base.
    QUrl base() const;
    // "https://127.0.0.1:<port>", or the same under another name of this host.
    QByteArray origin(const QByteArray &host = "127.0.0.1") const;

    void answer(const QString &path, const Answer &answer);
    void script(const QString &path, const QList<Answer> &answers);
    void route(const QByteArray &method, const QString &path, const Answer &answer);
    void route(const QByteArray &method, const QString &path, Script script);
    // Every request nothing else answers.
    void fallback(Script script);
    // Each request is logged with the time now() tells as it arrives; asked on the server's thread.
    void stampWith(std::function<qint64()> now);
    // Serves a generated picture of that size (PNG, or the format named) at path; returns its URL.
    QUrl image(const QString &path, const QSize &size, const char *format = "PNG");
    // Answers every held request of that path as it is set now.
    void release(const QString &path);
    // Answers every held request of the route with the answer; later ones are held again.
    void release(const QByteArray &method, const QString &path, const Answer &answer);
    // Drops every connection the path's answers keep open, as a network that fails would.
    void cut(const QString &path);
    // Resets every connection the path's answers keep open: the client reads a reset, not an end.
    void reset(const QString &path);

    // The request targets ("/path?query") in order of arrival.
    QList<QUrl> requests() const;
    QList<Request> log() const;
    QList<Request> requestsTo(const QByteArray &method, const QString &path) const;
    int requestCount(const QString &path) const;
    void clearLog();

private:
    friend class LoopbackHttpWorker;
    struct Route
    {
        std::optional<Answer> answer;
        Script script;
    };

    // Called on the server's thread: the answer for the request, or none when a script on the
    // owner's thread gives it.
    std::optional<Answer> take(const Request &request, Script *script);
    void record(const QUrl &target, const Request &request);

    const Scheme m_scheme;
    std::unique_ptr<QThread> m_thread;
    LoopbackHttpWorker *m_worker = nullptr;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    QHash<QByteArray, Route> m_routes;
    QHash<QString, QList<Answer>> m_scripts;
    Script m_fallback;
    std::function<qint64()> m_now;
    QList<QUrl> m_requests;
    QList<Request> m_log;
};

Q_DECLARE_METATYPE(LoopbackHttpServer::Answer)
