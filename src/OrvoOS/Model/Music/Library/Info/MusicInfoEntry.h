#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// What the online lookup learned about one song, kept under the song's id in MusicInfo.
struct MusicInfoEntry
{
    std::optional<QString> title;
    std::optional<QString> artist;
    std::optional<QString> album;
    std::optional<QString> albumArtist;
    // A found cover's path.
    std::optional<QString> artwork;
    bool checked = false;
    std::optional<int> version;
    // "synced", "plain" or absent.
    std::optional<QString> lyrics;
    std::optional<QDateTime> lastTry;
    // Absent: never found; empty: looked up without result.
    std::optional<QStringList> writers;
    // The found edition's album title; empty: searched, nothing matched.
    std::optional<QString> edition;
    // When a scan last saw the song, kept to within a day.
    std::optional<QDateTime> used;
    std::optional<QDateTime> coverTry;
    std::optional<bool> wordTried;
    std::optional<bool> ttmlChecked;
    std::optional<bool> scriptChecked;

    bool operator==(const MusicInfoEntry &) const = default;
};

using MusicInfoTable = QHash<QString, MusicInfoEntry>;

// "MusicInfo.json": one object from song id to entry; dates as seconds since 2001-01-01 UTC;
// compact, with slashes escaped. Reading is all or nothing: anything that doesn't decode (not
// JSON, a wrong type, an entry without "checked") gives none. Members nobody knows are dropped.
namespace MusicInfoFile {

std::optional<MusicInfoTable> decode(const QByteArray &bytes);
QByteArray encode(const MusicInfoTable &table);

} // namespace MusicInfoFile
