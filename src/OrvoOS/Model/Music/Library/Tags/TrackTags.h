#pragma once

#include "Model/Music/Library/FormatProbe.h"
#include "Model/Music/Library/Info/MusicInfoEntry.h"
#include "Model/Music/Library/Tags/ArtworkFile.h"
#include "Model/Music/Library/Tags/MetadataView.h"
#include "Model/Music/Library/Track.h"

// A song file's track from what was read of it: its probe, its tags and its information entry.
// Each field falls back in a fixed order: the file's own tag, the entry, then the file name or a
// placeholder. The cover comes from the tags (or, for FLAC, its PICTURE blocks), kept on the
// shelf once for every song that carries the same picture.
namespace TrackTags {

Track track(const QString &path, const QString &id, const FormatProbe::Result &probe, const MetadataView &view,
            const std::optional<MusicInfoEntry> &entry, ArtworkFile::Shelf &covers);

// "5/12" is 5, "/12" is 12, "5 /12", "x" and nothing are 0.
qint64 number(const std::optional<QString> &text);
// Trims tabs and space separators (not line breaks) at both ends.
QString trimmed(const QString &text);

} // namespace TrackTags
