/*
 * Sends icon requests through a network manager chosen by session: one shared by normal browsing,
 * and one per private session kept in a hash until endSession() takes it out.
 */
#include "Model/Browser/TouchIcons.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

TouchIcons::TouchIcons(QObject *parent)
    : QObject(parent)
{
}

// Defined here because the unique_ptr member needs the complete QNetworkAccessManager type, which
// the header only forward-declares.
TouchIcons::~TouchIcons() = default;

QUrl TouchIcons::address(const QString &siteKey)
{
    QUrl url(QStringLiteral("https://") + siteKey + QStringLiteral("/apple-touch-icon.png"), QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() ? url : QUrl();
}

QNetworkReply *TouchIcons::request(const QString &siteKey, const std::optional<QUuid> &session)
{
    const QUrl url = m_addressOf(siteKey);
    if (!url.isValid())
        return nullptr;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
    request.setTransferTimeout(30000);
    return network(session).get(request);
}

void TouchIcons::endSession(const QUuid &session)
{
    // Taken out of the hash before the aborts, whose finished handlers run at once; a request made
    // from one gets a new manager. A session that made no request has nothing to drop.
    if (QNetworkAccessManager *network = m_private.take(session)) {
        const QList<QNetworkReply *> replies = network->findChildren<QNetworkReply *>();
        for (QNetworkReply *reply : replies) {
            if (reply->isRunning())
                reply->abort();
        }
        network->deleteLater();
    }
}

QNetworkAccessManager &TouchIcons::network(const std::optional<QUuid> &session)
{
    if (!session) {
        if (!m_normal)
            m_normal = std::make_unique<QNetworkAccessManager>();
        return *m_normal;
    }
    // A first use inserts a null pointer, and the reference lets the line below fill that slot.
    QNetworkAccessManager *&network = m_private[*session];
    if (!network)
        network = new QNetworkAccessManager(this);
    return *network;
}

#include "moc_TouchIcons.cpp"
