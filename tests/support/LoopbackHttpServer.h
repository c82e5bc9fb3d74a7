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

#include <memory>

class QThread;
class LoopbackHttpWorker;

// A small HTTP/1.1 server on 127.0.0.1 for network clients under test, on a thread of its own so
// that a test may block while a client waits for it. Each path answers as the test scripted it:
// one answer for every request, or a sequence of answers taken in turn (the last one repeats).
// Answers may be late, dribbled, truncated, held until released, a closed socket or a redirect.
// Every request is logged whole. Unscripted paths answer 404.
class LoopbackHttpServer : public QObject
{
    Q_OBJECT

public:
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

        QString queryValue(const QString &name) const;
    };

    explicit LoopbackHttpServer(QObject *parent = nullptr);
    ~LoopbackHttpServer() override;

    QUrl url(const QString &path) const;
    // The address with nothing after the port, as a service's base.
    QUrl base() const;
    void answer(const QString &path, const Answer &answer);
    void script(const QString &path, const QList<Answer> &answers);
    // Serves a generated picture of that size (PNG, or the format named) at path; returns its URL.
    QUrl image(const QString &path, const QSize &size, const char *format = "PNG");
    // Answers every held request of that path as it is set now.
    void release(const QString &path);

    // The request targets ("/path?query") in order of arrival.
    QList<QUrl> requests() const;
    QList<Request> log() const;
    int requestCount(const QString &path) const;
    void clearLog();

private:
    friend class LoopbackHttpWorker;
    // Called on the server's thread: the answer for the next request of that path.
    Answer take(const QString &path);
    void record(const QUrl &target, const Request &request);

    std::unique_ptr<QThread> m_thread;
    LoopbackHttpWorker *m_worker = nullptr;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    QHash<QString, QList<Answer>> m_scripts;
    QList<QUrl> m_requests;
    QList<Request> m_log;
};

Q_DECLARE_METATYPE(LoopbackHttpServer::Answer)
