#pragma once

#include "Platform/Wifi/WifiBackend.h"

#include <QMetaObject>
#include <QPointer>

// A Wi-Fi host that answers from what it is given, on the next turn of the event loop as a real
// one would; for tests and the tour. Without an interface it is a host with no Wi-Fi hardware.
// A join succeeds when the password is `password` (any for an open network) and makes that
// access point the current network.
class WifiBackendFake final : public WifiBackend
{
public:
    std::optional<WifiInterfaceReading> interface;
    QList<WifiAccessPoint> accessPoints;
    QString password;

    void readInterface(QObject *context, std::function<void(std::optional<WifiInterfaceReading>)> reply) override
    {
        later(context, [this, reply] { reply(interface); });
    }

    void setPower(bool on, QObject *context, std::function<void(std::optional<QString>)> reply) override
    {
        later(context, [this, on, reply] {
            if (!interface) {
                reply(QStringLiteral("No Wi-Fi interface."));
                return;
            }
            interface->powered = on;
            reply(std::nullopt);
        });
    }

    void scan(const std::optional<QByteArray> &ssid, QObject *context,
              std::function<void(std::optional<QList<WifiAccessPoint>>)> reply) override
    {
        later(context, [this, ssid, reply] {
            if (!interface || !interface->powered) {
                reply(std::nullopt);
                return;
            }
            QList<WifiAccessPoint> found;
            for (const WifiAccessPoint &point : accessPoints) {
                if (!ssid || point.ssid == *ssid)
                    found.append(point);
            }
            reply(found);
        });
    }

    void associate(const WifiAccessPoint &accessPoint, const std::optional<QString> &secret, QObject *context,
                   std::function<void(std::optional<QString>)> reply) override
    {
        later(context, [this, accessPoint, secret, reply] {
            const bool open = accessPoint.security == WifiSecurity::none;
            if (!interface || (!open && secret != password)) {
                reply(QStringLiteral("The Wi-Fi network could not be joined."));
                return;
            }
            interface->ssid = accessPoint.ssid;
            interface->rssi = accessPoint.rssi;
            interface->frequency = accessPoint.frequency;
            interface->security = accessPoint.security;
            reply(std::nullopt);
        });
    }

    void disassociate(QObject *context, std::function<void()> reply) override
    {
        later(context, [this, reply] {
            if (interface) {
                interface->ssid.reset();
                interface->rssi = 0;
            }
            reply();
        });
    }

private:
    static void later(QObject *context, std::function<void()> fn)
    {
        QMetaObject::invokeMethod(context, std::move(fn), Qt::QueuedConnection);
    }
};
