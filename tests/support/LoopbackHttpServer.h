#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A small HTTP/1.1 server on 127.0.0.1 for network clients under test: each path answers as
// the test set it (status, body, a truncated body, or no answer at all until released), and
// every request is recorded.
class LoopbackHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        // Promise this many more bytes than are sent, then close: a truncated transfer.
        qsizetype missingBytes = 0;
        // Keep the request unanswered until release() or the client gives up.
        bool hold = false;
    };

    explicit LoopbackHttpServer(QObject *parent = nullptr);

    QUrl url(const QString &path) const;
    void answer(const QString &path, const Answer &answer) { m_answers.insert(path, answer); }
    // Answers every held request of that path as it is set now.
    void release(const QString &path);
    // The request targets ("/path?query") in order of arrival.
    const QList<QUrl> &requests() const { return m_requests; }
    int requestCount(const QString &path) const;

private:
    void serve(QTcpSocket *socket);
    void send(QTcpSocket *socket, const Answer &answer);

    QTcpServer m_server;
    QHash<QString, Answer> m_answers;
    QList<QUrl> m_requests;
    QList<QPair<QString, QPointer<QTcpSocket>>> m_held;
};
