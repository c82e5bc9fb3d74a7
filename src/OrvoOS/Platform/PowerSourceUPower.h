#pragma once

#include "Platform/PowerSource.h"

#include <QDBusConnection>

// Reads the host's battery from the UPower daemon: a chain of asynchronous D-Bus calls (the
// device list, each device until the first system battery, then whether the host runs on
// battery), each bounded by a short timeout. When UPower is not on the bus, or there is no bus,
// the fallback answers instead.
class PowerSourceUPower final : public PowerSource
{
public:
    explicit PowerSourceUPower(const QDBusConnection &bus, PowerSource *fallback = nullptr);

    void readInternalBattery(QObject *context, Reply reply) override;

private:
    QDBusConnection m_bus;
    PowerSource *m_fallback;
};
