#include "Platform/PowerSource.h"

#include "Platform/PowerSourceSysfs.h"
#include "Platform/PowerSourceUPower.h"

namespace {

// UPower over the system bus, answered from /sys/class/power_supply when UPower is not there.
class HostPowerSource final : public PowerSource
{
public:
    void readInternalBattery(QObject *context, Reply reply) override
    {
        m_upower.readInternalBattery(context, std::move(reply));
    }

private:
    PowerSourceSysfs m_sysfs;
    PowerSourceUPower m_upower{QDBusConnection::systemBus(), &m_sysfs};
};

} // namespace

std::unique_ptr<PowerSource> PowerSource::host()
{
    return std::make_unique<HostPowerSource>();
}
