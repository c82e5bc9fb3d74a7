#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the Wi-Fi, Network Details and Network panes write, from the Wi-Fi manager's readings and
// the host's interface list.
namespace NetworkTexts {

// The Wi-Fi row's detail. A reading of 0 dBm means not associated.
QString status(bool hasHardware, bool isOn, int rssi, const std::optional<QString> &ssid);
// "-61 dBm (noise -92 dBm)", or "-61 dBm" when the noise is not known (0).
QString signal(int rssi, int noise);
// "—" below channel 1; the band follows the number when named.
QString channel(int channel, const QString &band);
// "—" for no rate; whole megabits otherwise, never rounded up.
QString transmitRate(double megabits);
// The text, or "—" when empty.
QString orDash(const QString &text);

struct InterfaceAddress
{
    QString name;
    int family = 0;
    QString address; // numeric host text; empty when it could not be converted
};
// The IPv4 addresses of wired and wireless interfaces ("en…", "eth…", "wl…"), in list order;
// loopback, tunnels, bridges, virtual links and IPv6 stay out.
QList<std::pair<QString, QString>> addresses(const QList<InterfaceAddress> &interfaces);
// The host's interface list as it is now; empty when it can't be read.
QList<InterfaceAddress> hostInterfaces();
// "IP Address (Wi-Fi)" for the Wi-Fi interface, else "IP Address (name)".
QString addressTitle(const QString &name, const QString &wifiInterface);

} // namespace NetworkTexts

// The same for QML.
class NetworkPaneTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // An empty ssid of an associated network stands for an unknown name.
    Q_INVOKABLE static QString status(bool hasHardware, bool isOn, int rssi, const QString &ssid);
    Q_INVOKABLE static QString signal(int rssi, int noise) { return NetworkTexts::signal(rssi, noise); }
    Q_INVOKABLE static QString channel(int channel, const QString &band) { return NetworkTexts::channel(channel, band); }
    Q_INVOKABLE static QString transmitRate(double megabits) { return NetworkTexts::transmitRate(megabits); }
    Q_INVOKABLE static QString orDash(const QString &text) { return NetworkTexts::orDash(text); }
    Q_INVOKABLE static int bars(int rssi);
    // Rows of {name, title, value} for the host's addresses now.
    Q_INVOKABLE static QVariantList addressRows(const QString &wifiInterface);
};
