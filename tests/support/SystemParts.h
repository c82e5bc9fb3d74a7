#pragma once

#include "Core/Assets/ResourceBundle.h"
#include "Core/Localization/Localization.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/UserDefaults.h"

#include <QTemporaryDir>

class Clock;

// What a system state is handed besides its clock, for tests that build their own: a defaults
// file in a temporary folder, a string table over the bundle and a confirm centre.
struct SystemParts
{
    explicit SystemParts(Clock &clock) : defaults(dir.filePath(QStringLiteral("defaults.json")), clock) {}

    QTemporaryDir dir;
    UserDefaults defaults;
    Localization localization{ResourceBundle::path()};
    ConfirmCenter confirm;
};
