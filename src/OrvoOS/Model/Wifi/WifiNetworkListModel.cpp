/*
 * Turns the access points of a Wi-Fi scan into one record per network name and serves the records
 * to QML as list rows. fromScan merges and orders; setNetworks stores a list and signals the
 * change; data works out the shown texts and bars from the stored record on each read. The model
 * keeps the order it is given, so rows are strongest first only when the list came through
 * fromScan.
 */
#include "Model/Wifi/WifiNetworkListModel.h"

#include "Model/Wifi/WifiNames.h"

QString WifiNetwork::name() const
{
    return WifiNames::displayName(ssid);
}

namespace WifiNetworks {

QList<WifiNetwork> fromScan(const QList<WifiAccessPoint> &accessPoints)
{
    QList<WifiNetwork> kept;
    // Position in kept of each SSID. The positions hold because nothing is removed or moved until
    // the loop has ended.
    QHash<QByteArray, qsizetype> at;
    for (const WifiAccessPoint &point : accessPoints) {
        if (point.ssid.isEmpty())
            continue;
        const WifiNetwork network{point.ssid, point.rssi, WifiNames::channel(point.frequency),
                                  WifiNames::band(point.frequency), point.security, point.id};
        const auto found = at.constFind(point.ssid);
        if (found == at.constEnd()) {
            at.insert(point.ssid, kept.size());
            kept.append(network);
        } else if (kept[*found].rssi < network.rssi) {
            // The whole record is replaced, so band, channel and security stay those of the access
            // point a join goes to. With -70, -50 and -50 under one name, the second replaces the
            // first and the third changes nothing.
            kept[*found] = network;
        }
    }
    std::stable_sort(kept.begin(), kept.end(), [](const WifiNetwork &a, const WifiNetwork &b) { return a.rssi > b.rssi; });
    return kept;
}

} // namespace WifiNetworks

void WifiNetworkListModel::setNetworks(const QList<WifiNetwork> &networks)
{
    if (networks == m_networks)
        return;
    const qsizetype before = m_networks.size();
    if (networks.size() == before) {
        // Same length: the rows stay, their values change (a refreshed scan).
        m_networks = networks;
        // Two empty lists are equal and have returned above, so there is at least one row and the
        // last index is valid.
        Q_EMIT dataChanged(index(0), index(int(before) - 1));
        return;
    }
    beginResetModel();
    m_networks = networks;
    endResetModel();
    Q_EMIT countChanged();
}

int WifiNetworkListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_networks.size());
}

QVariant WifiNetworkListModel::data(const QModelIndex &index, int role) const
{
    // Also refuses a row past the end or an index of another model, which keeps the list access
    // below in bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const WifiNetwork &network = m_networks[index.row()];
    switch (role) {
    case NetworkIdRole: return network.id();
    case NameRole: return network.name();
    case RssiRole: return network.rssi;
    case BarsRole: return WifiNames::barsForOther(network.rssi);
    case SecureRole: return network.secure();
    case BandRole: return network.band;
    case ChannelRole: return network.channel;
    case DetailRole: return WifiNames::detail(network.band, network.secure());
    case SecurityNameRole: return WifiNames::securityName(network.security);
    }
    return {};
}

QHash<int, QByteArray> WifiNetworkListModel::roleNames() const
{
    return {{NetworkIdRole, "networkId"}, {NameRole, "name"},     {RssiRole, "rssi"},
            {BarsRole, "bars"},           {SecureRole, "secure"}, {BandRole, "band"},
            {ChannelRole, "channel"},     {DetailRole, "detail"}, {SecurityNameRole, "securityName"}};
}

#include "moc_WifiNetworkListModel.cpp"
