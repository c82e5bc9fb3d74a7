#pragma once

#include "Core/Clock/Clock.h"
#include "Model/Files/FilesModel.h"
#include "Model/Tags/TagStore.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/HostDisk.h"
#include "Platform/UserDefaults.h"

#include <QTemporaryDir>

// What a files model outside the program is handed: the clock given (the system's without one), a
// defaults file of its own, the tag list, the confirm centre and the disk given (the host's
// without one).
struct FilesModelServices
{
    explicit FilesModelServices(Clock *given = nullptr, HostFileSystem *givenDisk = nullptr)
        : clock(given ? *given : systemClock)
        , defaults(dir.filePath(QStringLiteral("defaults.json")), clock)
        , tags(defaults)
        , disk(givenDisk ? *givenDisk : hostDisk)
    {
    }

    operator FilesModel::Services() { return {clock, defaults, tags, confirm, disk}; }

    QTemporaryDir dir;
    SystemClock systemClock;
    HostDisk hostDisk;
    Clock &clock;
    UserDefaults defaults;
    TagStore tags;
    ConfirmCenter confirm;
    HostFileSystem &disk;
};
