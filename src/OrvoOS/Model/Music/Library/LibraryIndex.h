#pragma once

#include "Model/Music/Library/Track.h"
#include "Model/Search/SearchResults.h"

#include <QHash>
#include <QList>

// What the player looks a library's songs up by, beside their list: each id's track (the first
// of equal ids) and the songs as Search matches them, in library order. Making it for a large
// library takes tens of milliseconds, so it is made where the songs are read, off the main thread.
struct LibraryIndex
{
    QHash<QString, Track> byID;
    QList<SearchTrack> search;

    static LibraryIndex of(const QList<Track> &tracks);
};
