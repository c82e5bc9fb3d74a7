#pragma once

#include "Platform/PowerSource.h"

#include <QString>

// Reads the kernel's power-supply class: the first system-scope battery, and whether any mains or
// USB supply is online. Capacities come as energy (µWh) or charge (µAh), else as a percentage.
// A battery's attributes can take the firmware a while to answer, so reads run on a worker.
class PowerSourceSysfs final : public PowerSource
{
public:
    explicit PowerSourceSysfs(const QString &root = QStringLiteral("/sys/class/power_supply"));

    void readInternalBattery(QObject *context, Reply reply) override;
    // The same reading, made on the calling thread.
    std::optional<PowerSourceReading> internalBattery() const { return read(m_root); }

private:
    static std::optional<PowerSourceReading> read(const QString &root);

    QString m_root;
};
