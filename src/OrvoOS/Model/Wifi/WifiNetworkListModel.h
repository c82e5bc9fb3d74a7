#pragma once

#include "Platform/Wifi/WifiBackend.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// One network of a scan: the strongest access point seen under its name.
struct WifiNetwork
{
    QByteArray ssid;
    int rssi = 0;
    int channel = 0;
    QString band;
    WifiSecurity security = WifiSecurity::unknown;
    // The access point a join goes to.
    QString accessPoint;

    // No password is asked for an open network, nor for an enhanced open one.
    bool secure() const
    {
        return security != WifiSecurity::none && security != WifiSecurity::owe && security != WifiSecurity::oweTransition;
    }
    // The name for the views, and the id they hand back to join: the SSID's bytes in hex, since
    // two names may show alike.
    QString name() const;
    QString id() const { return QString::fromLatin1(ssid.toHex()); }
    bool operator==(const WifiNetwork &) const = default;
};

namespace WifiNetworks {

// One record per SSID (the strongest; the first seen on equal strength), none without a name,
// sorted strongest first, stably.
QList<WifiNetwork> fromScan(const QList<WifiAccessPoint> &accessPoints);

} // namespace WifiNetworks

// Networks as rows for the network list, in the manager's order (strongest first).
class WifiNetworkListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the Wi-Fi manager")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        NetworkIdRole = Qt::UserRole + 1,
        NameRole,
        RssiRole,
        // By the other-network thresholds.
        BarsRole,
        SecureRole,
        BandRole,
        ChannelRole,
        // "5 GHz · Secured", "Open".
        DetailRole,
        SecurityNameRole,
    };

    using QAbstractListModel::QAbstractListModel;

    const QList<WifiNetwork> &networks() const { return m_networks; }
    // Signals only when the list differs, and then the smallest change it can name.
    void setNetworks(const QList<WifiNetwork> &networks);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<WifiNetwork> m_networks;
};
