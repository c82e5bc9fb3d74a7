#pragma once

#include <QString>
#include <QStringList>

// Whether a word-timed lyrics file belongs to a song, as the word-timed source judges its own
// files. The per-track lookup asks it of a cached file before trusting it. Pure; any thread.
class TtmlSongCheck
{
public:
    virtual ~TtmlSongCheck() = default;
    // The song titles the file names in its metadata, in order, repeats kept.
    virtual QStringList titles(const QString &ttml) const = 0;
    virtual bool matches(const QString &ttml, const QString &title) const = 0;
};
