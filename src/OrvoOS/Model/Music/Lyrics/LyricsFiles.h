#pragma once

#include <QString>

#include <array>
#include <optional>

class HostFileSystem;

// A track's lyrics files in the Lyrics folder: its key followed by ".ttml", ".lrc" or ".txt". The
// word-timed file comes first, then the line-timed one, then plain text; a ".ttml.rejected" file,
// set aside by the lookup, never counts.
namespace LyricsFiles {

enum class Kind { ttml, lrc, txt };

inline constexpr std::array<Kind, 3> kShownFirst = {Kind::ttml, Kind::lrc, Kind::txt};

QString extension(Kind kind);
QString path(const QString &folder, const QString &key, Kind kind);
QString rejectedPath(const QString &folder, const QString &key);

// Larger lyrics files are not read, and an import of one stores nothing.
inline constexpr qint64 kMaximumBytes = 8 * 1024 * 1024;

// The file's text; none when it is missing, larger than the bound, or not valid UTF-8.
std::optional<QString> readText(const HostFileSystem &files, const QString &path);
// As readText(), for LRC and plain-text files from any editor: a file that starts with a UTF-16 or
// UTF-32 byte-order mark reads in that encoding, and one that is not valid UTF-8 as Latin-1.
std::optional<QString> readAnyText(const HostFileSystem &files, const QString &path);

} // namespace LyricsFiles
