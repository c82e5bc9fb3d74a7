#include "Platform/PowerSource.h"

#include "Platform/PowerSourceSysfs.h"
#include "Platform/PowerSourceUPower.h"

std::unique_ptr<PowerSource> PowerSource::host()
{
    if (PowerSourceUPower::isAvailable())
        return std::make_unique<PowerSourceUPower>();
    return std::make_unique<PowerSourceSysfs>();
}
