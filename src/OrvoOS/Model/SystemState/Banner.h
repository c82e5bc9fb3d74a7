#pragma once

#include "Model/AppID.h"
#include "Model/SystemState/Pages.h"

#include <QUuid>

#include <optional>

// A notification banner. A click opens Settings at `opens` when present, else the app.
struct Banner
{
    QUuid id;
    AppID app = AppID::files;
    QString title;
    QString message;
    std::optional<SettingsPage> opens;

    friend bool operator==(const Banner &, const Banner &) = default;
};
