#pragma once

#include "CChromium/ExplorerUpdate.h"

#include <QString>

#include <optional>

// What the store's Updates page shows for the engine updater's phase; texts come looked up.
namespace StoreUpdateStatus {

struct Status
{
    QString text;
    QString symbol;

    friend bool operator==(const Status &, const Status &) = default;
};

struct Version
{
    QString version;
    int build = 0;

    friend bool operator==(const Version &, const Version &) = default;
};

// A failure shows its own message, a localisation key.
Status status(ExplorerUpdate::Phase phase, const QString &failureMessage);
// The version offered while a release is available, else the running engine's, else none.
std::optional<Version> version(ExplorerUpdate::Phase phase, const std::optional<Version> &offered,
                               const std::optional<Version> &running);

} // namespace StoreUpdateStatus
