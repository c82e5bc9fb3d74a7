#pragma once

#include "Core/Clock/Clock.h"
#include "Model/Files/FileOperations.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FilesViewState.h"
#include "Model/Tags/TagStore.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/Clipboard/GeneralPasteboard.h"
#include "Platform/HostDisk.h"
#include "Platform/UserDefaults.h"

#include <QTemporaryDir>

#include <memory>
#include <vector>

// What a files model outside the program is handed: the clock given (the system's without one), a
// defaults file of its own, the tag list, the confirm centre, the disk given (the host's without
// one), the host's pasteboard, and file operations and view state of its own, made afresh for
// each model as the program makes them once.
struct FilesModelServices
{
    explicit FilesModelServices(Clock *given = nullptr, HostFileSystem *givenDisk = nullptr)
        : clock(given ? *given : systemClock)
        , defaults(dir.filePath(QStringLiteral("defaults.json")), clock)
        , tags(defaults)
        , disk(givenDisk ? *givenDisk : hostDisk)
    {
    }

    operator FileOperations::Services() { return {tags, confirm, disk, pasteboard}; }

    operator FilesModel::Services()
    {
        operations.push_back(std::make_unique<FileOperations>(FileOperations::Services(*this)));
        views.push_back(std::make_unique<FilesViewState>(defaults));
        return {clock, *operations.back(), *views.back()};
    }

    QTemporaryDir dir;
    SystemClock systemClock;
    HostDisk hostDisk;
    Clock &clock;
    UserDefaults defaults;
    TagStore tags;
    ConfirmCenter confirm;
    HostFileSystem &disk;
    HostPasteboard pasteboard;
    std::vector<std::unique_ptr<FileOperations>> operations;
    std::vector<std::unique_ptr<FilesViewState>> views;
};
