#include "Platform/PowerSource.h"

#include "Platform/PowerSourceSysfs.h"
#include "Platform/PowerSourceUPower.h"

#include <memory>

namespace {
PowerSource *g_override = nullptr;
}

PowerSource &PowerSource::shared()
{
    if (g_override)
        return *g_override;
    static const std::unique_ptr<PowerSource> host = []() -> std::unique_ptr<PowerSource> {
        if (PowerSourceUPower::isAvailable())
            return std::make_unique<PowerSourceUPower>();
        return std::make_unique<PowerSourceSysfs>();
    }();
    return *host;
}

void PowerSource::setShared(PowerSource *source)
{
    g_override = source;
}
