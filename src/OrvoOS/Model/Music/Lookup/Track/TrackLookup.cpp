/*
 * Runs the online lookup of one song: it settles which song this is, then seeks its cover, lyrics
 * and writers, and stores what it learned. The order of the numbered steps matters, because the
 * title and artist settled by identification feed the later searches. The steps share a local copy
 * of the song's entry, saved once after a match and again at the end, and a tally that tells a run
 * which got no answers from one that did. The result says whether anything was applied or written,
 * while the stamps serve to decide when the song is looked up again.
 */
#include "Model/Music/Lookup/Track/TrackLookup.h"

#include "Core/Clock/Clock.h"
#include "Model/Music/Library/Info/MusicInfo.h"
#include "Model/Music/Library/Info/MusicLookup.h"
#include "Model/Music/Library/MusicFiles.h"
#include "Model/Music/Library/Tags/ArtworkFile.h"
#include "Model/Music/Library/Track.h"
#include "Model/Music/Lookup/AlbumCover.h"
#include "Model/Music/Lookup/BrainzIdentify.h"
#include "Model/Music/Lookup/CatalogText.h"
#include "Model/Music/Lookup/LyricSearches.h"
#include "Model/Music/Lookup/MatchKeys.h"
#include "Model/Music/Lookup/Songwriters.h"
#include "Model/Music/Lookup/StoreIdentify.h"
#include "Model/Music/Lookup/Track/TtmlSongCheck.h"
#include "Model/Music/Lookup/Web/MusicWeb.h"
#include "Model/Music/Lyrics/LyricTextChecks.h"
#include "Model/Music/Lyrics/LyricsFiles.h"
#include "Platform/HostFileSystem.h"

#include <QDir>
#include <QFileInfo>

#include <future>

namespace {

using namespace MusicLookup;

// One bit per field, so the fields set since the last save fit in one number. A new field needs a
// bit here and a copy line in save; without that line its value stays in the run's copy and is not
// stored.
enum EntryField : unsigned {
    kTitle = 1u << 0,
    kArtist = 1u << 1,
    kAlbum = 1u << 2,
    kAlbumArtist = 1u << 3,
    kArtwork = 1u << 4,
    kCoverTry = 1u << 5,
    kTtmlChecked = 1u << 6,
    kWordTried = 1u << 7,
    kScriptChecked = 1u << 8,
    kLyrics = 1u << 9,
    kWriters = 1u << 10,
    kChecked = 1u << 11,
    kVersion = 1u << 12,
    kLastTry = 1u << 13,
};

// Written into the entry as its version at the end of a run that really looked.
constexpr int kLookupRevision = 10;

// The run's copy of the song's entry and the fields it set since its last save. A save hands the
// cache only those, so a cover or edition stored meanwhile by another writer stays.
struct RunEntry
{
    MusicInfoEntry entry;
    unsigned dirty = 0;

    template<typename T>
    void set(std::optional<T> MusicInfoEntry::*member, std::optional<T> value, EntryField field)
    {
        // The field is marked even when the value is none, so a save can also clear a stored
        // value, as step 8 does with wordTried.
        entry.*member = std::move(value);
        dirty |= field;
    }

    void save(MusicInfo &info, const QString &key)
    {
        const MusicInfoEntry mine = entry;
        // Emptied as it is read, so the next save hands over only what is set after this one.
        const unsigned fields = std::exchange(dirty, 0u);
        info.update(key, [&mine, fields](MusicInfoEntry &stored) {
            const auto copy = [&](auto MusicInfoEntry::*member, EntryField field) {
                if (fields & field)
                    stored.*member = mine.*member;
            };
            copy(&MusicInfoEntry::title, kTitle);
            copy(&MusicInfoEntry::artist, kArtist);
            copy(&MusicInfoEntry::album, kAlbum);
            copy(&MusicInfoEntry::albumArtist, kAlbumArtist);
            copy(&MusicInfoEntry::artwork, kArtwork);
            copy(&MusicInfoEntry::coverTry, kCoverTry);
            copy(&MusicInfoEntry::ttmlChecked, kTtmlChecked);
            copy(&MusicInfoEntry::wordTried, kWordTried);
            copy(&MusicInfoEntry::scriptChecked, kScriptChecked);
            copy(&MusicInfoEntry::lyrics, kLyrics);
            copy(&MusicInfoEntry::writers, kWriters);
            copy(&MusicInfoEntry::checked, kChecked);
            copy(&MusicInfoEntry::version, kVersion);
            copy(&MusicInfoEntry::lastTry, kLastTry);
        });
    }
};

// Counts the searches a run sent and those that got an answer: a run whose every search went
// unanswered (offline, cancelled) learned nothing, whatever the song's own tags say.
struct SearchTally
{
    int started = 0;
    int answered = 0;

    // Hands its argument straight back, so a search is counted where it is made. The reference may
    // be to a temporary, so callers must copy or use the result within the same statement. Only an
    // unset answer counts as unanswered; a set one that found nothing counts as answered.
    template<typename Answer>
    const Answer &count(const Answer &answer)
    {
        ++started;
        if (answer)
            ++answered;
        return answer;
    }
    // A run that sent no search at all is not counted as unanswered.
    bool allUnanswered() const { return started > 0 && answered == 0; }
};

// The storefronts in turn until one has a match; (answered, none) when some answered without one.
Identification storePass(const LookupCall &call, const QString &title, const std::optional<QString> &artist,
                         const QString &query, double length)
{
    bool answered = false;
    for (const std::optional<QString> &store : stores(query, call.web.region())) {
        Identification answer = searchCatalog(call, title, artist, length, store);
        // A storefront that fails does not end the pass. If the first fails and the second answers
        // without a match, the outcome is an answer without a match; nothing is returned only when
        // none answered.
        if (!answer)
            continue;
        if (answer->match)
            return answer;
        answered = true;
    }
    return answered ? Identification(Answered{}) : std::nullopt;
}

// Asks the checker about each candidate title first, then turns the test round and looks for the
// file's own titles inside the song's file name. The second way accepts a name with further words
// around the title.
bool belongsToSong(const TtmlSongCheck &check, const QString &ttml, const QStringList &candidates,
                   const QString &fileName)
{
    for (const QString &candidate : candidates) {
        if (check.matches(ttml, candidate))
            return true;
    }
    const QString fileKey = matchKey(fileName);
    for (const QString &title : check.titles(ttml)) {
        for (const QString &variant : titleVariants(title)) {
            if (keyContains(fileKey, matchKey(variant)))
                return true;
        }
    }
    return false;
}

// A search run beside the caller's own on the lookup pool; the caller lends its thread while it
// waits, so a small pool never deadlocks.
template<typename Result>
class Beside
{
public:
    Beside(LookupPool &pool, bool wanted, std::function<Result()> search)
    {
        if (!wanted)
            return;
        // Shared with the task, so the promise lives until its value is set even if this object
        // goes first.
        auto promise = std::make_shared<std::promise<Result>>();
        m_future = promise->get_future();
        pool.start([promise, search = std::move(search)] { promise->set_value(search()); });
    }
    bool started() const { return m_future.valid(); }
    Result take()
    {
        // A search that was not wanted gives an empty result, and so does a second take, because
        // get leaves the future invalid.
        if (!m_future.valid())
            return Result();
        LookupPool::TaskWaitScope lent;
        return m_future.get();
    }

private:
    std::future<Result> m_future;
};

} // namespace

namespace MusicLookup {

// The name depends on the key alone, so a song's later cover is sent to the same path as its
// earlier one.
QString foundArtworkName(const QString &key)
{
    return key + QStringLiteral("-found.img");
}

// With detailsOnly the run ends after step 7; with slow it may also seek the writers. The early
// callback is called at most once, and only after the match has been saved, so what it reads is
// already stored.
bool lookUp(const TrackLookupParts &parts, const LookupCall &call, const Track &track, bool slow,
            const std::function<void()> &early, bool detailsOnly)
{
    const QString key = track.id;
    const QString placeholder = QString::fromUtf16(MusicFiles::kPlaceholderArtwork);
    HostFileSystem &files = parts.files;
    const QString &lyricsFolder = parts.lyricsFolder;

    // 1. The entry, the file name and what it suggests.
    RunEntry run{parts.info[key].value_or(MusicInfoEntry{})};
    // Only the last suffix is cut off, so "01. Song.mp3" gives "01. Song" and not "01".
    const QString fileName = track.path.isEmpty() ? track.title : QFileInfo(track.path).completeBaseName();
    const FileNameGuess guessed = guess(fileName);
    bool changed = false;
    bool answered = false;
    SearchTally tally;

    const auto downloadCover = [&](const QUrl &url) {
        QDir().mkpath(parts.artworkFolder);
        const QString path = QDir(parts.artworkFolder).filePath(foundArtworkName(key));
        // Recorded only once the picture is on disk, so the entry never names a missing file.
        if (!downloadImage(call, url, path))
            return false;
        run.set(&MusicInfoEntry::artwork, std::optional<QString>(path), kArtwork);
        return true;
    };

    // 2. Where identification starts.
    QString currentTitle;
    std::optional<QString> currentArtist;
    Identification identification;
    bool coverWritten = false;
    if (track.hasOwnTags) {
        currentTitle = track.title;
        currentArtist = track.artist;
        // A song with its own tags and an album needs no identification. An answer without a match
        // says so and steers the run into step 3 instead of step 4.
        if (!track.album.isEmpty())
            identification = Answered{};
    } else {
        currentTitle = guessed.title;
        // "Unknown Artist" is a filler that would spoil the search, so the file name's guess
        // stands in for it, which may be none.
        currentArtist = track.artist == QLatin1String("Unknown Artist") ? guessed.artist
                                                                         : std::optional<QString>(track.artist);
    }

    // 3. A placeholder song with a known album: only its cover is sought.
    if (identification) {
        // A cover found earlier that is still usable spares the request.
        const bool hasCover = run.entry.artwork && ArtworkFile::usable(*run.entry.artwork);
        if (track.artwork == placeholder && !hasCover) {
            // The same title and artist can match on another release with another picture, so the
            // cover is taken only when both albums give the same key.
            const Identification cover
                = tally.count(storePass(call, track.title, track.artist, track.title + track.artist, track.length));
            if (cover && cover->match && cover->match->artworkURL
                && matchKey(baseAlbum(cover->match->album.value_or(QString()))) == matchKey(baseAlbum(track.album)))
                coverWritten = downloadCover(*cover->match->artworkURL);
        }
    } else {
        // 4. Identification, from the tags or the file name.
        const QString query = currentTitle + currentArtist.value_or(QString());
        identification = tally.count(storePass(call, currentTitle, currentArtist, query, track.length));
        if (!track.hasOwnTags) {
            const auto noMatch = [&identification] { return !identification || !identification->match; };
            // File names also come as "Title - Artist", so the guess is tried the other way round.
            // A match swaps the title and artist for the later searches too; without one, both
            // stay as guessed.
            if (noMatch() && guessed.artist) {
                const Identification reversed = tally.count(storePass(
                    call, *guessed.artist, guessed.title, *guessed.artist + guessed.title, track.length));
                if (reversed && reversed->match) {
                    identification = reversed;
                    currentTitle = *guessed.artist;
                    currentArtist = guessed.title;
                }
            }
            // A match is taken over with its title and artist. An answer without one only turns an
            // unanswered identification into an answered one, and no answer leaves everything as
            // it was.
            const auto adopt = [&](const Identification &answer) {
                if (!answer)
                    return;
                if (answer->match) {
                    identification = answer;
                    currentTitle = answer->match->title;
                    currentArtist = answer->match->artist;
                } else if (!identification) {
                    identification = Answered{};
                }
            };
            // Each further service is asked only while there is still no match, so a good early
            // answer saves the remaining requests.
            if (noMatch())
                adopt(tally.count(identify(call, fileName, track.length)));
            if (noMatch())
                adopt(tally.count(identifyOnMusicBrainz(call, fileName, track.length)));
        }
    }

    // 5. Applying the match.
    bool applied = false;
    if (identification) {
        // This is also set for a song whose tags already gave the album, although no request may
        // have been answered. The tally is kept apart for that reason, and holdRevision relies on
        // it.
        answered = true;
        if (identification->match) {
            const Match &match = *identification->match;
            // The song's own tags win: the catalogue's title and artist are stored only for a song
            // without them, and its album only where the song has none.
            if (!track.hasOwnTags) {
                run.set(&MusicInfoEntry::title, std::optional<QString>(match.title), kTitle);
                run.set(&MusicInfoEntry::artist, std::optional<QString>(match.artist), kArtist);
            }
            if (track.album.isEmpty()) {
                run.set(&MusicInfoEntry::album, match.album, kAlbum);
                run.set(&MusicInfoEntry::albumArtist, match.albumArtist, kAlbumArtist);
            }
            // The download stands first because a flag already set would otherwise short-circuit
            // it.
            if (track.artwork == placeholder && match.artworkURL)
                coverWritten = downloadCover(*match.artworkURL) || coverWritten;
            applied = true;
        }
    }

    // 6. What the song shows changed: save it and let the caller refresh it now.
    if (applied || coverWritten) {
        run.save(parts.info, key);
        if (early)
            early();
        changed = true;
        answered = true;
    }

    // 7. The details lookup ends here.
    if (detailsOnly) {
        // Stamped even when nothing was found or answered, so a song without a cover waits out the
        // retry time before it is asked about again.
        run.set(&MusicInfoEntry::coverTry, std::optional<QDateTime>(parts.clock.now()), kCoverTry);
        run.save(parts.info, key);
        return changed;
    }

    // The entry's values go first, as they come from this run's match or an earlier one; the tag
    // or the guess serves only where the entry has none.
    const QString searchTitle = run.entry.title.value_or(currentTitle);
    const std::optional<QString> searchArtist = run.entry.artist ? run.entry.artist : currentArtist;
    const std::optional<QString> searchAlbum
        = run.entry.album ? run.entry.album : (track.album.isEmpty() ? std::nullopt : std::optional(track.album));
    const QString ttmlPath = LyricsFiles::path(lyricsFolder, key, LyricsFiles::Kind::ttml);
    const QString lrcPath = LyricsFiles::path(lyricsFolder, key, LyricsFiles::Kind::lrc);
    const QString txtPath = LyricsFiles::path(lyricsFolder, key, LyricsFiles::Kind::txt);

    // 8. A cached word-timed file is checked once against the song.
    bool setAside = false;
    // The flag is optional, so comparing with true takes in both none and false.
    if (run.entry.ttmlChecked != true) {
        if (const std::optional<QString> ttml = LyricsFiles::readText(files, ttmlPath)) {
            // Every name the song may go by is offered, the guessed artist included, because the
            // two halves of the file name may be the wrong way round.
            QStringList candidates;
            for (const std::optional<QString> &candidate :
                 {run.entry.title, std::optional(currentTitle), std::optional(track.title), std::optional(guessed.title),
                  guessed.artist, std::optional(fileName)}) {
                if (candidate)
                    candidates.append(*candidate);
            }
            if (!belongsToSong(parts.ttml, *ttml, candidates, fileName)) {
                const QString rejected = LyricsFiles::rejectedPath(lyricsFolder, key);
                // An earlier reject is cleared away first, so that its name is free for this file.
                files.remove(rejected);
                files.rename(ttmlPath, rejected);
                // Cleared so that step 10 of this same run can search for word-timed lyrics again.
                run.set(&MusicInfoEntry::wordTried, std::optional<bool>(), kWordTried);
                setAside = true;
            }
            run.set(&MusicInfoEntry::ttmlChecked, std::optional(true), kTtmlChecked);
        }
    }

    // 9. Romanised lyrics: once more for the song's own script.
    if (run.entry.scriptChecked != true && savedLyricsAreLatinOnly(files, lyricsFolder, key)) {
        const std::optional<LyricSearches::LyricsAnswer> native = tally.count(parts.lyrics.searchLyrics(
            call, searchTitle, searchArtist.value_or(QString()), searchAlbum.value_or(QString()), track.length));
        // Any answer settles the question, so a song really written in Latin letters is not
        // searched for on this account again.
        if (native && native->answered) {
            answered = true;
            run.set(&MusicInfoEntry::scriptChecked, std::optional(true), kScriptChecked);
        }
        // Another Latin text would gain nothing, and plain text would bring no line times, so only
        // timed lyrics in another script are written.
        if (native && native->lyrics && native->lyrics->synced && hasNativeScript(native->lyrics->text)) {
            const std::optional<QString> error = files.writeWhole(lrcPath, native->lyrics->text.toUtf8());
            parts.lyricsWritten(error);
            changed = changed || !error;
        }
    }

    // 10. The three searches, side by side; their answers are taken in a fixed order.
    const bool artistKnown = searchArtist.has_value();
    // The folder is asked afresh here, after step 8 may have moved the word-timed file away.
    const bool wordWanted = !hasWordLyrics(files, lyricsFolder, key) && artistKnown && run.entry.wordTried != true;
    const bool lyricsWanted = !hasSyncedLyrics(files, lyricsFolder, key);
    // An empty stored list counts as not known, so a later slow run asks for the writers again.
    const bool writersWanted = slow && track.writers.isEmpty() && (!run.entry.writers || run.entry.writers->isEmpty())
        && artistKnown;
    const QString artist = searchArtist.value_or(QString());
    // Both searches capture locals of this function by reference, so each one that was started
    // must be taken before the function returns. A new early return between here and step 13 would
    // break that.
    Beside<std::optional<LyricSearches::WordTimedAnswer>> wordSearch(call.web.pool(), wordWanted, [&] {
        return parts.lyrics.wordTimedLyrics(call, searchTitle, artist, track.length);
    });
    Beside<std::optional<QStringList>> writersSearch(call.web.pool(), writersWanted, [&] {
        return songwriters(call, searchTitle, artist, track.length);
    });
    std::optional<LyricSearches::LyricsAnswer> lyrics;
    // This search runs on the calling thread while the other two may run on the pool.
    if (lyricsWanted)
        lyrics = tally.count(parts.lyrics.searchLyrics(call, searchTitle, artist, searchAlbum.value_or(QString()),
                                                       track.length));

    // 11. Word-timed lyrics take the place of any other file, once they are written.
    if (wordSearch.started()) {
        const std::optional<LyricSearches::WordTimedAnswer> word = tally.count(wordSearch.take());
        if (word) {
            answered = answered || word->answered;
            if (word->ttml) {
                files.makeFolders(lyricsFolder);
                const std::optional<QString> error = files.writeWhole(ttmlPath, word->ttml->toUtf8());
                parts.lyricsWritten(error);
                if (!error) {
                    files.remove(lrcPath);
                    files.remove(txtPath);
                    changed = true;
                }
            }
            // A set result can still say that nothing was answered; the flag then stays as it was,
            // and a later run asks again.
            if (word->answered)
                run.set(&MusicInfoEntry::wordTried, std::optional(true), kWordTried);
        }
    }

    // 12. Line-timed or plain lyrics; plain text never replaces a lyrics file.
    if (lyrics && lyrics->answered) {
        answered = true;
        // Tested again because step 11 may have written a file since lyricsWanted was worked out.
        if (lyrics->lyrics && !hasSyncedLyrics(files, lyricsFolder, key)) {
            if (lyrics->lyrics->synced) {
                files.makeFolders(lyricsFolder);
                const std::optional<QString> error = files.writeWhole(lrcPath, lyrics->lyrics->text.toUtf8());
                parts.lyricsWritten(error);
                if (!error) {
                    files.remove(txtPath);
                    changed = true;
                }
            } else if (!hasLyrics(files, lyricsFolder, key)) {
                files.makeFolders(lyricsFolder);
                const std::optional<QString> error = files.writeWhole(txtPath, lyrics->lyrics->text.toUtf8());
                parts.lyricsWritten(error);
                changed = changed || !error;
            }
        }
        // Read back from the folder and not from the answer, so a failed write is not recorded as
        // lyrics the song has.
        const std::optional<QString> kind = hasSyncedLyrics(files, lyricsFolder, key) ? std::optional(QStringLiteral("synced"))
            : hasLyrics(files, lyricsFolder, key)                                       ? std::optional(QStringLiteral("plain"))
                                                                                        : std::nullopt;
        run.set(&MusicInfoEntry::lyrics, kind, kLyrics);
    }

    // 13. The writers and the stamp.
    const std::optional<QStringList> writers = writersSearch.started() ? tally.count(writersSearch.take()) : std::nullopt;
    // An empty list is stored as well: it says that the searches ran and named nobody. It also
    // counts as an answer, so the run goes on to its stamps even if nothing else answered.
    if (writers) {
        run.set(&MusicInfoEntry::writers, writers, kWriters);
        if (!writers->isEmpty())
            changed = true;
    } else if (!answered) {
        // Nothing answered: the stamps stay for a later run, but a file set aside must not leave
        // the word-timed search switched off for good.
        if (setAside)
            run.save(parts.info, key);
        return changed;
    }
    // Set without the helper, so its bit must be raised by hand or the save would leave it out.
    run.entry.checked = true;
    run.dirty |= kChecked;
    // A refusing store that changed nothing, or a run whose every search went unanswered, has not
    // really looked: the revision stays so that the song is looked up again.
    const bool holdRevision = (call.web.store().refusing() && !changed) || tally.allUnanswered();
    // A run that is not slow has not sought the writers. Unless they are already known, the
    // version is left for a slow run to set.
    const bool revisionDue = slow || !track.writers.isEmpty() || run.entry.writers.has_value();
    if (revisionDue && !holdRevision)
        run.set(&MusicInfoEntry::version, std::optional(kLookupRevision), kVersion);
    // Stamped even when the revision is held back, so the time of this try is known either way.
    run.set(&MusicInfoEntry::lastTry, std::optional<QDateTime>(parts.clock.now()), kLastTry);
    run.save(parts.info, key);
    return changed;
}

} // namespace MusicLookup
