#include "Platform/PowerSource.h"

#include "Platform/PowerSourceSysfs.h"
#include "Platform/PowerSourceUPower.h"

#include <QDBusConnection>

#include <memory>

namespace {
PowerSource *g_override = nullptr;
}

PowerSource &PowerSource::shared()
{
    if (g_override)
        return *g_override;
    static PowerSourceSysfs sysfs;
    static const auto host = std::make_unique<PowerSourceUPower>(QDBusConnection::systemBus(), &sysfs);
    return *host;
}

void PowerSource::setShared(PowerSource *source)
{
    g_override = source;
}
