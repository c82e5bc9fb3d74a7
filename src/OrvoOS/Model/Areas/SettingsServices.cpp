/*
 * Builds the one measurer that Settings uses, over the host's disk and the standard folders.
 */
#include "Model/Areas/SettingsServices.h"

#include "Model/Settings/StorageMeasure.h"

SettingsServices::SettingsServices(const Setup &setup)
    : m_storage(std::make_unique<StorageMeasure>(setup.disk, StorageMeasure::standardFolders()))
{
}

SettingsServices::~SettingsServices() = default;
