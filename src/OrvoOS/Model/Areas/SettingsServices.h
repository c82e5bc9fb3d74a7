#pragma once

#include <memory>

class HostFileSystem;
class StorageMeasure;

// Settings: what its panes measure on the host beyond the shared services they read.
class SettingsServices
{
public:
    struct Setup
    {
        HostFileSystem &disk;
    };

    explicit SettingsServices(const Setup &setup);
    ~SettingsServices();
    SettingsServices(const SettingsServices &) = delete;
    SettingsServices &operator=(const SettingsServices &) = delete;

    StorageMeasure &storage() const { return *m_storage; }

private:
    std::unique_ptr<StorageMeasure> m_storage;
};
