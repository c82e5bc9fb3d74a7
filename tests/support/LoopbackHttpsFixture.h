#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslServer>
#include <QUrl>

#include <functional>

// An HTTPS server on 127.0.0.1 that plays the maker's account API for tests and the tour: each
// route ("POST /api/auth/sign-in") answers as the test scripts it, and every request is recorded
// whole (method, target, headers, body). Its certificate is signed by a CA made for the process,
// which trustTestCA() adds to the process's default TLS configuration, and to nothing else. It
// checks no credentials and sends no mail.
class LoopbackHttpsFixture : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method;
        // The path and query as sent.
        QByteArray target;
        // Names in lower case.
        QHash<QByteArray, QByteArray> headers;
        QByteArray body;
        QByteArray path() const { return target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?')); }
    };
    struct Answer
    {
        Answer() = default;
        Answer(int status, QByteArray body = {}, QList<std::pair<QByteArray, QByteArray>> headers = {},
               qint64 declaredLength = 0, bool stall = false)
            : status(status)
            , body(std::move(body))
            , headers(std::move(headers))
            , declaredLength(declaredLength)
            , stall(stall)
        {
        }

        int status = 200;
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> headers;
        // Declare this length instead of the body's; 0 keeps the body's.
        qint64 declaredLength = 0;
        // Not answered until release(): a stalled service.
        bool stall = false;
    };
    using Script = std::function<Answer(const Request &request)>;

    // Makes the process's CA on first use (openssl) and trusts it; false when that failed.
    static bool trustTestCA();

    // Which certificate the server shows: one the test CA signed, or a self-signed one for the
    // same address that no client trusts.
    enum class Certificate { trusted, selfSigned };

    explicit LoopbackHttpsFixture(QObject *parent = nullptr);
    explicit LoopbackHttpsFixture(Certificate certificate, QObject *parent = nullptr);

    bool isListening() const { return m_server.isListening(); }
    // "https://127.0.0.1:<port>/api/", the account API's base.
    QUrl api() const;
    QByteArray origin(const QByteArray &host = "127.0.0.1") const;
    // Unscripted routes answer 404.
    void route(const QByteArray &method, const QByteArray &path, const Answer &answer);
    void route(const QByteArray &method, const QByteArray &path, Script script);

    // Answers every stalled request of the route.
    void release(const QByteArray &method, const QByteArray &path, const Answer &answer);

    QList<Request> requests;
    QList<Request> requestsTo(const QByteArray &method, const QByteArray &path) const;

private:
    void serve(QSslSocket *socket);
    static void send(QSslSocket *socket, const Answer &answer);

    QSslServer m_server;
    QHash<QByteArray, Script> m_routes;
    QList<std::pair<QByteArray, QPointer<QSslSocket>>> m_stalled;
};
