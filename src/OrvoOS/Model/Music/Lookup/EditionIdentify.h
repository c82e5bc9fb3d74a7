#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

class MusicInfo;
struct LookupCall;
struct Track;

// Which published edition of an album the user's files are: MusicBrainz' official releases of the
// album by its artist, their track lists compared with the group's titles, lengths and positions.
namespace MusicLookup {

// A release's title, then " (Disambiguation In Capitals)" when it has one.
QString editionName(const QJsonObject &release);

struct ReleaseTrack
{
    QString title;
    double length = 0;
};
struct EditionFit
{
    double score = 0;
    int matched = 0;
};
// The group (in track-number order) against a release's tracks: per matched song 1 point, 1 more
// for a length within 3 s, 0.5 more at the same position.
EditionFit editionFit(const QList<Track> &sortedGroup, const QList<ReleaseTrack> &tracks);

// Records the chosen edition (the empty text when none fitted) in every song's entry, and when
// the first song shows the placeholder, the release's cover as their artwork where they have
// none. True when the edition names something other than the album's own title, or a cover was
// stored. Nothing is recorded when the search got no answer. Blocking; for lookup threads.
bool identifyEdition(const LookupCall &call, MusicInfo &info, const QString &artworkFolder, const QList<Track> &group);

} // namespace MusicLookup
