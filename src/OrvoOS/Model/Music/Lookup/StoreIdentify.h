#pragma once

#include "Model/Music/Lookup/LookupMatch.h"

#include <QJsonArray>
#include <QJsonObject>

struct LookupCall;

// Who a song is by, according to the iTunes Search API. Blocking; for lookup threads.
namespace MusicLookup {

// From a file name alone ("Artist - Title" and its parts), no storefront. Nothing is sent for a
// name of fewer than two parts.
Identification identify(const LookupCall &call, const QString &fileName, double length);
// A known title (and artist) in one storefront, for the catalogue's spelling and album.
Identification searchCatalog(const LookupCall &call, const QString &title, const std::optional<QString> &artist,
                             double length, const std::optional<QString> &store);

// One result of the search API as a match; nothing without a string trackName and artistName.
// The album is "" rather than none when emptyAlbum is set.
std::optional<Match> storeResultMatch(const QJsonObject &result, bool emptyAlbum);
// The array "results" of the answer's top-level object, objects only.
QList<QJsonObject> storeResults(const QByteArray &body);

} // namespace MusicLookup
