#include "Model/Music/Library/LibraryIndex.h"

LibraryIndex LibraryIndex::of(const QList<Track> &tracks)
{
    LibraryIndex index;
    index.byID.reserve(tracks.size());
    // Inserting from the end leaves the first of equal ids.
    for (auto it = tracks.crbegin(); it != tracks.crend(); ++it)
        index.byID.insert(it->id, *it);
    index.search.reserve(tracks.size());
    for (const Track &track : tracks)
        index.search.append(SearchTrack::make(track.id, track.title, track.artist, track.artwork));
    return index;
}
