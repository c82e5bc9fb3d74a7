#pragma once

#include "Core/Clock/Clock.h"
#include "Model/Files/FilesModel.h"
#include "Model/Tags/TagStore.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/UserDefaults.h"

#include <QTemporaryDir>

// What a files model outside the program is handed: the clock given (the system's without one), a
// defaults file of its own, the tag list and the confirm centre.
struct FilesModelServices
{
    explicit FilesModelServices(Clock *given = nullptr)
        : clock(given ? *given : systemClock)
        , defaults(dir.filePath(QStringLiteral("defaults.json")), clock)
        , tags(defaults)
    {
    }

    operator FilesModel::Services() { return {clock, defaults, tags, confirm}; }

    QTemporaryDir dir;
    SystemClock systemClock;
    Clock &clock;
    UserDefaults defaults;
    TagStore tags;
    ConfirmCenter confirm;
};
