#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// Requests for the touch icons of favourite sites. Each private session has a network of its own,
// with its own cookies and no cache, made on its first request and dropped when the session ends;
// normal browsing shares one. So a private window's icons never carry or leave cookies outside
// its session, nor the other way round.
class TouchIcons : public QObject
{
    Q_OBJECT

public:
    // The icon's address for a site key: the host of a favourite, or its address text.
    using AddressOf = std::function<QUrl(const QString &siteKey)>;

    explicit TouchIcons(QObject *parent = nullptr);
    ~TouchIcons() override;

    // "https://" + key + "/apple-touch-icon.png"; invalid when that is no valid address.
    static QUrl address(const QString &siteKey);
    // Tests point the requests at a server of their own.
    void setAddressOf(AddressOf addressOf) { m_addressOf = std::move(addressOf); }

    // The request for a site's icon in the session's network (none: normal browsing); null when
    // the key makes no valid address. The caller reads the reply and deletes it; a reply still
    // running when its session ends is aborted.
    QNetworkReply *request(const QString &siteKey, const std::optional<QUuid> &session);
    void endSession(const QUuid &session);

private:
    QNetworkAccessManager &network(const std::optional<QUuid> &session);

    AddressOf m_addressOf = &TouchIcons::address;
    std::unique_ptr<QNetworkAccessManager> m_normal;
    QHash<QUuid, QNetworkAccessManager *> m_private;
};
