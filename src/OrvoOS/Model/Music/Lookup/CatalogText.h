#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The text rules the catalogue identifications share. Pure, safe on any thread.
namespace MusicLookup {

// 1 - edit distance / longer length, over the user-perceived characters of the two match keys;
// 0 when either key is empty.
double similarity(const QString &a, const QString &b);

struct FileNameGuess
{
    std::optional<QString> artist;
    QString title;

    bool operator==(const FileNameGuess &) const = default;
};
// "07 - Artist - Title [HD]" → Artist, Title. A bracket group at the very start is kept.
FileNameGuess guess(const QString &fileName);
// The parts of a file name as identify() splits it: underscores made blanks, a trailing bracket
// group (wherever it starts) and a leading track number removed, split at " - ", trimmed, empty
// parts dropped.
QStringList fileNameParts(const QString &fileName);

// The storefronts worth searching for a text: the home region first (none for no region, one not
// of two letters, or "CN"), then those of its script (kana: JP; Hangul: KR; Han: TW, HK) without
// a repeat of the home region. Never empty.
QList<std::optional<QString>> stores(const QString &text, const std::optional<QString> &region);

// Trimmed of blanks and tabs (the Unicode space separators), never of line breaks.
QString trimmedOfSpaces(const QString &text);

} // namespace MusicLookup
