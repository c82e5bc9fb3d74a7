#pragma once

#include "Core/Regional/FormatLocale.h"
#include "Model/Music/Lookup/SongInfo.h"

#include <QList>
#include <QString>

// The label and value lines of a song's details panel, in display order.
namespace SongInfoRows {

struct Row
{
    // Localised, except a credit's role, which is shown as found.
    QString label;
    QString value;

    bool operator==(const Row &) const = default;
};

// Album … Country, each only when it has a value.
QList<Row> details(const SongInfo &info, const FormatLocale &locale);
// One row per credit whose names are not empty: the role and the names joined with ", ".
QList<Row> credits(const SongInfo &info);

} // namespace SongInfoRows
