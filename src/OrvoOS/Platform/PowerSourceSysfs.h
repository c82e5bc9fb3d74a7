#pragma once

#include "Platform/PowerSource.h"

#include <QString>

// Reads the kernel's power-supply class: the first system-scope battery, and whether any mains or
// USB supply is online. Capacities come as energy (µWh) or charge (µAh), else as a percentage.
class PowerSourceSysfs final : public PowerSource
{
public:
    explicit PowerSourceSysfs(const QString &root = QStringLiteral("/sys/class/power_supply"));

    std::optional<PowerSourceReading> internalBattery() const override;

private:
    QString m_root;
};
