/*
 * Turns raw Wi-Fi readings and the computer's network interfaces into the texts of the network
 * pane. Addresses pass through three steps: hostInterfaces() reads them from the system,
 * addresses() picks the ones to show, and addressRows() adds titles and packs them for QML. The
 * functions keep no state, so each call reads the interfaces afresh.
 */
#include "Apps/Settings/Network/NetworkTexts.h"

#include "Core/Localization/Localization.h"
#include "Model/Wifi/WifiNames.h"

#include <QVariantMap>

#include <cmath>

#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

using namespace Qt::StringLiterals;

namespace NetworkTexts {

QString status(bool hasHardware, bool isOn, int rssi, const std::optional<QString> &ssid)
{
    // The order matters: each test assumes the ones before it passed, and the network name counts
    // only once there is a signal.
    if (!hasHardware)
        return L(u"No Wi-Fi hardware on this computer"_s);
    if (!isOn)
        return L(u"Off"_s);
    if (rssi == 0)
        return L(u"Not connected"_s);
    if (ssid)
        return LF(u"Connected to %@"_s, {*ssid});
    return L(u"Connected to a network"_s);
}

QString signal(int rssi, int noise)
{
    // A noise of 0 is taken as no reading, and the signal stands alone.
    if (noise == 0)
        return QString::number(rssi) + u" dBm"_s;
    return LF(u"%@ dBm (noise %@ dBm)"_s, {QString::number(rssi), QString::number(noise)});
}

QString channel(int channel, const QString &band)
{
    if (channel < 1)
        return u"—"_s;
    const QString number = QString::number(channel);
    // For example, 36 with the band "5 GHz" gives "36 · 5 GHz".
    return band.isEmpty() ? number : number + u" · "_s + band;
}

QString transmitRate(double megabits)
{
    // Written as a negation so that NaN, which fails every comparison, gets the dash too.
    if (!(megabits > 0))
        return u"—"_s;
    // The cap keeps huge or infinite rates within what qint64 can hold. Fractions are cut off, not
    // rounded: 866.7 gives "866 Mbps".
    return QString::number(qint64(std::trunc(std::min(megabits, 1e15)))) + u" Mbps"_s;
}

QString orDash(const QString &text)
{
    return text.isEmpty() ? u"—"_s : text;
}

QList<std::pair<QString, QString>> addresses(const QList<InterfaceAddress> &interfaces)
{
    QList<std::pair<QString, QString>> pairs;
    for (const InterfaceAddress &entry : interfaces) {
        if (entry.family != AF_INET || entry.address.isEmpty())
            continue;
        // Keeps names as wired and wireless interfaces usually have them, which leaves out
        // loopback such as "lo".
        if (!entry.name.startsWith(u"en"_s) && !entry.name.startsWith(u"eth"_s) && !entry.name.startsWith(u"wl"_s))
            continue;
        pairs.append({entry.name, entry.address});
    }
    return pairs;
}

QList<InterfaceAddress> hostInterfaces()
{
    ifaddrs *list = nullptr;
    if (::getifaddrs(&list) != 0)
        return {};
    QList<InterfaceAddress> interfaces;
    for (ifaddrs *entry = list; entry; entry = entry->ifa_next) {
        // getifaddrs may list an interface that has no address.
        if (!entry->ifa_addr || !entry->ifa_name)
            continue;
        InterfaceAddress item;
        // A copy, since the name is freed together with the list.
        item.name = QString::fromLocal8Bit(entry->ifa_name);
        item.family = entry->ifa_addr->sa_family;
        // Only IPv4 addresses are converted: their length is known for certain.
        if (item.family == AF_INET) {
            char host[NI_MAXHOST];
            // NI_NUMERICHOST gives the digits without a name lookup. On failure the address stays
            // empty, and addresses() skips the entry.
            if (::getnameinfo(entry->ifa_addr, sizeof(sockaddr_in), host, sizeof host, nullptr, 0, NI_NUMERICHOST) == 0)
                item.address = QString::fromLatin1(host);
        }
        interfaces.append(item);
    }
    ::freeifaddrs(list);
    return interfaces;
}

QString addressTitle(const QString &name, const QString &wifiInterface)
{
    // An empty Wi-Fi interface name matches nothing, so the title then names the interface, as in
    // "IP Address (en0)".
    if (!wifiInterface.isEmpty() && name == wifiInterface)
        return L(u"IP Address (Wi-Fi)"_s);
    return L(u"IP Address"_s) + u" ("_s + name + u')';
}

} // namespace NetworkTexts

QString NetworkPaneTexts::status(bool hasHardware, bool isOn, int rssi, const QString &ssid)
{
    // QML passes an empty string for an unknown name; it becomes no value, so the text does not
    // end in a blank name.
    return NetworkTexts::status(hasHardware, isOn, rssi, ssid.isEmpty() ? std::nullopt : std::optional<QString>(ssid));
}

int NetworkPaneTexts::bars(int rssi)
{
    return WifiNames::barsForCurrent(rssi);
}

QVariantList NetworkPaneTexts::addressRows(const QString &wifiInterface)
{
    QVariantList rows;
    // An interface with two IPv4 addresses gives two rows with the same title.
    for (const auto &[name, address] : NetworkTexts::addresses(NetworkTexts::hostInterfaces())) {
        rows.append(QVariantMap{{u"name"_s, name},
                                {u"title"_s, NetworkTexts::addressTitle(name, wifiInterface)},
                                {u"value"_s, address}});
    }
    return rows;
}

#include "moc_NetworkTexts.cpp"
