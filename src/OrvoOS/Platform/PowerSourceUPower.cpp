#include "Platform/PowerSourceUPower.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QVariantMap>

#include <cmath>

namespace {

const QString kService = QStringLiteral("org.freedesktop.UPower");
const QString kPath = QStringLiteral("/org/freedesktop/UPower");
const QString kDeviceInterface = QStringLiteral("org.freedesktop.UPower.Device");
constexpr int kTimeoutMs = 500;

// UPower's device kinds and states, from its D-Bus interface.
constexpr uint kTypeBattery = 2;
constexpr uint kStateCharging = 1;
constexpr uint kStateFullyCharged = 4;
constexpr uint kStatePendingCharge = 5;

QVariantMap properties(const QString &path, const QString &interface)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, path,
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    call << interface;
    const QDBusReply<QVariantMap> reply = QDBusConnection::systemBus().call(call, QDBus::Block, kTimeoutMs);
    return reply.isValid() ? reply.value() : QVariantMap();
}

} // namespace

bool PowerSourceUPower::isAvailable()
{
    const QDBusConnection bus = QDBusConnection::systemBus();
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(kService).value();
}

std::optional<PowerSourceReading> PowerSourceUPower::internalBattery() const
{
    const QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService,
                                                             QStringLiteral("EnumerateDevices"));
    const QDBusReply<QList<QDBusObjectPath>> devices = QDBusConnection::systemBus().call(call, QDBus::Block, kTimeoutMs);
    if (!devices.isValid())
        return std::nullopt;
    for (const QDBusObjectPath &device : devices.value()) {
        const QVariantMap p = properties(device.path(), kDeviceInterface);
        if (p.value(QStringLiteral("Type")).toUInt() != kTypeBattery
            || !p.value(QStringLiteral("PowerSupply")).toBool()
            || !p.value(QStringLiteral("IsPresent")).toBool())
            continue;
        PowerSourceReading reading;
        const double full = p.value(QStringLiteral("EnergyFull")).toDouble();
        if (full > 0) {
            // Watt-hours to milliwatt-hours, so the integer capacities keep their precision.
            reading.currentCapacity = int(std::lround(p.value(QStringLiteral("Energy")).toDouble() * 1000));
            reading.maxCapacity = int(std::lround(full * 1000));
        } else if (p.contains(QStringLiteral("Percentage"))) {
            reading.currentCapacity = int(std::lround(p.value(QStringLiteral("Percentage")).toDouble()));
            reading.maxCapacity = 100;
        }
        const uint state = p.value(QStringLiteral("State")).toUInt();
        reading.isCharging = state == kStateCharging;
        const QVariant onBattery = properties(kPath, kService).value(QStringLiteral("OnBattery"));
        reading.onACPower = state == kStateFullyCharged || state == kStatePendingCharge
            || (onBattery.isValid() && !onBattery.toBool());
        return reading;
    }
    return std::nullopt;
}
