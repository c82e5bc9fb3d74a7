#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>
#include <utility>

class Clock;
class QNetworkAccessManager;

// The requests of the system to the maker's account API, on its base address. Only an https base
// is used: over anything else nothing is sent and the request fails as unreachable. A redirect is
// followed only to the same origin, so a token never leaves it. A body above kMaxBody, or a
// request that outlives its time-out on the clock, is abandoned as unreachable.
class AccountHttp
{
public:
    using Headers = QList<std::pair<QByteArray, QByteArray>>;
    struct Answer
    {
        // An HTTP status arrived; false for a transport error, time-out or oversized body.
        bool reached = false;
        int status = 0;
        QByteArray body;
    };
    using Done = std::function<void(const Answer &answer)>;
    static constexpr qint64 kMaxBody = 1024 * 1024;

    AccountHttp(QNetworkAccessManager &network, Clock &clock, const QUrl &api);

    QUrl api() const { return m_api; }
    // The operation's address: the base with the path appended, its slashes kept.
    QUrl address(const QString &path) const;
    // done runs once on the main thread unless context is gone by then.
    void send(const QByteArray &method, const QString &path, const Headers &headers, const QByteArray &body,
              qint64 timeoutMs, const QObject *context, Done done);

private:
    QNetworkAccessManager &m_network;
    Clock &m_clock;
    QUrl m_api;
};
