#pragma once

#include "Model/Music/Library/FormatProbe.h"
#include "Model/Music/Library/Tags/MetadataView.h"

#include <QString>

#include <optional>

// What the library needs of the music libraries, which live in the media module: a song file's
// format and its tags. Every call may come from any thread, at the same time as others.
class SongFileReader
{
public:
    virtual ~SongFileReader() = default;

    // As FormatProbe::probe.
    virtual std::optional<FormatProbe::Result> probe(const QString &path) = 0;
    // As MetadataView::readFile.
    virtual MetadataView readTags(const QString &path) = 0;

    // The module's reader; the first call opens the module.
    static SongFileReader &instance();

    // The module's entry point that answers instance().
    static constexpr const char *entryName = "orvoSongFileReader";
    using Entry = SongFileReader *();
};
