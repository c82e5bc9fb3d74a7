#pragma once

#include "Model/Music/Lookup/LookupMatch.h"

#include <QJsonArray>
#include <QJsonObject>

struct LookupCall;

namespace MusicLookup {

// Who a song is by, according to MusicBrainz' recording search: every reading of the file name's
// parts as a title by an artist, until a well-scored recording fits. Blocking; for lookup threads.
// Nothing is sent for a name of fewer than two parts.
Identification identifyOnMusicBrainz(const LookupCall &call, const QString &fileName, double length);

// The release to show of a recording's releases: albums before EPs before singles before
// anything else, official ones first; the earlier on a tie. Nothing for no releases.
std::optional<QJsonObject> preferredRelease(const QJsonArray &releases);
// The Cover Art Archive's 500-pixel front image of a release, for an id of the UUID form only.
std::optional<QUrl> releaseFrontCover(const LookupCall &call, const QJsonValue &releaseId);

} // namespace MusicLookup
