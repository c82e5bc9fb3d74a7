/*
 * Sends one request to a path under the account API and reports the outcome through a single
 * callback. A refused address, an abort for time or size, and a failed connection all end in a
 * default Answer; a response from the server, whatever its status, comes back with its code and
 * body. Both the timeout and the size limit abort the reply, so they finish through the same
 * handler as a normal end.
 */
#include "Model/Account/AccountHttp.h"

#include "Core/Clock/Clock.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <memory>

AccountHttp::AccountHttp(QNetworkAccessManager &network, Clock &clock, const QUrl &api)
    : m_network(network)
    , m_clock(clock)
    , m_api(api)
{
}

QUrl AccountHttp::address(const QString &path) const
{
    // With a base path of /v1/, "users" gives /v1/users while "/users" replaces the base path.
    return m_api.resolved(QUrl(path));
}

void AccountHttp::send(const QByteArray &method, const QString &path, const Headers &headers, const QByteArray &body,
                       qint64 timeoutMs, const QObject *context, Done done)
{
    QPointer<const QObject> alive(context);
    const QUrl url = address(path);
    if (url.scheme() != QLatin1String("https") || !url.isValid()) {
        // Queued, so the callback does not run before send() has returned.
        QMetaObject::invokeMethod(
            const_cast<QObject *>(context), [done] { done(Answer{}); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    // A null body is left out except for PUT and POST; an empty but non-null one is still passed.
    QNetworkReply *reply = body.isNull() && method != "PUT" && method != "POST"
        ? m_network.sendCustomRequest(request, method)
        : m_network.sendCustomRequest(request, method, body);
    auto oversized = std::make_shared<bool>(false);
    // The total is -1 while the length is unknown, so the bytes received are checked as well.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, oversized](qint64 received, qint64 total) {
        if (received > kMaxBody || total > kMaxBody) {
            *oversized = true;
            reply->abort();
        }
    });
    m_clock.after(timeoutMs, reply, [reply] { reply->abort(); });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, oversized, alive, done] {
        reply->deleteLater();
        Answer answer;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // The status may have arrived before an abort, so its presence alone does not prove a
        // complete answer.
        if (status.isValid() && !*oversized && reply->error() != QNetworkReply::OperationCanceledError) {
            answer.reached = true;
            answer.status = status.toInt();
            // One byte beyond the limit tells a body that just fits from one that is too long.
            answer.body = reply->read(kMaxBody + 1);
            if (answer.body.size() > kMaxBody)
                answer = Answer{};
        }
        // The reply can outlive the context, whose callback is then dropped.
        if (alive)
            done(answer);
    });
}
