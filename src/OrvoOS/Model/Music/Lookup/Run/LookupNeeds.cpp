/*
 * Decides from a song's tags, its cached entry and its saved lyrics files whether an online lookup
 * is due, without sending a request itself. A song that lacks nothing is turned away first; for
 * the rest, the time of the last try decides.
 */
#include "Model/Music/Lookup/Run/LookupNeeds.h"

#include "Model/Music/Library/MusicFiles.h"
#include "Model/Music/Library/Track.h"
#include "Model/Music/Lyrics/LyricTextChecks.h"

namespace {

bool olderThanRetry(const std::optional<QDateTime> &stamp, const QDateTime &now)
{
    // No stamp counts as old. A difference of exactly kRetrySeconds is still too recent.
    return !stamp || stamp->secsTo(now) > MusicLookup::kRetrySeconds;
}

bool lyricsComplete(const Track &track, const std::optional<MusicInfoEntry> &entry, const HostFileSystem &files,
                    const QString &folder)
{
    using namespace MusicLookup;
    const bool wordLyrics = hasWordLyrics(files, folder, track.id);
    // Missing word lyrics are accepted once they have been searched for.
    if (!wordLyrics && !(entry && entry->wordTried == true))
        return false;
    if (track.writers.isEmpty() && !(entry && entry->writers && !entry->writers->isEmpty()))
        return false;
    if (wordLyrics && !(entry && entry->ttmlChecked == true))
        return false;
    // Spares reading the saved lyrics when their script was already checked.
    if (entry && entry->scriptChecked == true)
        return true;
    return !savedLyricsAreLatinOnly(files, folder, track.id);
}

} // namespace

namespace MusicLookup {

bool needsLookup(const Track &track, const std::optional<MusicInfoEntry> &entry, const HostFileSystem &files,
                 const QString &lyricsFolder, const QDateTime &now)
{
    if (track.path.isEmpty())
        return false;
    if (track.artwork != QStringView(MusicFiles::kPlaceholderArtwork) && !track.album.isEmpty() && track.hasOwnTags
        && hasSyncedLyrics(files, lyricsFolder, track.id) && lyricsComplete(track, entry, files, lyricsFolder))
        return false;
    // The wait applies only to checked entries of version 10 or later; a version 9 entry is due
    // even if tried a minute ago.
    if (entry && entry->checked && entry->version && *entry->version >= 10)
        return olderThanRetry(entry->lastTry, now);
    return true;
}

bool needsDetails(const Track &track, const std::optional<MusicInfoEntry> &entry, const QDateTime &now)
{
    if (track.path.isEmpty())
        return false;
    if (track.artwork != QStringView(MusicFiles::kPlaceholderArtwork)) {
        if (track.hasOwnTags || (entry && entry->title))
            return false;
    }
    // Without a cover stamp the details are due at once.
    const bool triedLately = entry && entry->coverTry && entry->coverTry->secsTo(now) < kRetrySeconds;
    return !triedLately;
}

} // namespace MusicLookup
