#pragma once

#include "Platform/Wifi/WifiBackend.h"

#include <QDBusConnection>

class Clock;
class NetworkManagerSecretAgent;

// Wi-Fi through NetworkManager's D-Bus API: power is the WirelessEnabled property (polkit
// decides), a scan is RequestScan followed by a wait for LastScan to move and then the access
// points, a join is AddAndActivateConnection with the access point in a connection of this user
// alone whose password this program's secret agent gives, leaving is the device's Disconnect.
// No NetworkManager on the bus reads as no Wi-Fi hardware.
class NetworkManagerWifi final : public WifiBackend
{
    Q_OBJECT

public:
    struct Timeouts
    {
        // Each D-Bus call.
        int callMs = 5000;
        // The wait for a requested scan to finish; the access points known by then are listed.
        qint64 scanMs = 10000;
        // The wait for a new connection to come up.
        qint64 joinMs = 45000;
    };

    NetworkManagerWifi(const QDBusConnection &bus, Clock &clock, const Timeouts &timeouts);
    NetworkManagerWifi(const QDBusConnection &bus, Clock &clock) : NetworkManagerWifi(bus, clock, Timeouts{}) {}

    void readInterface(QObject *context, std::function<void(std::optional<WifiInterfaceReading>)> reply) override;
    void setPower(bool on, QObject *context, std::function<void(std::optional<QString>)> reply) override;
    void scan(const std::optional<QByteArray> &ssid, QObject *context,
              std::function<void(std::optional<QList<WifiAccessPoint>>)> reply) override;
    void associate(const WifiAccessPoint &accessPoint, const std::optional<QString> &password, QObject *context,
                   std::function<void(std::optional<QString>)> reply) override;
    void disassociate(QObject *context, std::function<void()> reply) override;

    // NetworkManager's signal quality (0 to 100 %) back to the dBm it was made from.
    static int dbmFromStrength(int strength);
    // The security of an access point from its Flags, WpaFlags and RsnFlags.
    static WifiSecurity securityFrom(uint flags, uint wpaFlags, uint rsnFlags);

private:
    struct Call;

    QDBusConnection m_bus;
    Clock &m_clock;
    Timeouts m_timeouts;
    NetworkManagerSecretAgent *m_agent;
};
