#pragma once

#include "Model/Music/Lookup/Track/TtmlSongCheck.h"

#include <QString>
#include <QStringList>

// Whether a word-timed TTML file belongs to a song, by the titles its metadata names. Pure and
// safe on any thread.
namespace MusicLookup {

// The values of every key="musicName" attribute pair in order, duplicates and empty ones kept,
// with the five XML entities decoded.
QStringList ttmlTitles(const QString &ttml);
// A title variant of one of the file's titles has the match key of a variant of the song's
// title; a file that names no title belongs to every song.
bool ttmlMatches(const QString &ttml, const QString &title);

} // namespace MusicLookup

// The per-track lookup's check of a cached word-timed file, by the titles it names.
class TtmlTitleCheck final : public TtmlSongCheck
{
public:
    QStringList titles(const QString &ttml) const override { return MusicLookup::ttmlTitles(ttml); }
    bool matches(const QString &ttml, const QString &title) const override
    {
        return MusicLookup::ttmlMatches(ttml, title);
    }
};
