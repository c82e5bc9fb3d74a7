/*
 * Runs one song's lookup from end to end against a loopback web server and scripted lyric sources,
 * then checks what it leaves behind: the song's record, its lyrics and cover files, and the
 * requests it sent. Each test builds its own rig, scripts the answers and seeds records or files
 * first, calls lookUp() once and only then reads the results. A source left unscripted stands for
 * one that doesn't answer, which the lookup must tell apart from one that answers with nothing.
 * The record, the files and the track are tied together by one shared key.
 */
#include "Model/Music/Library/Info/MusicInfo.h"
#include "Model/Music/Library/MusicFiles.h"
#include "Model/Music/Library/Track.h"
#include "Model/Music/Lookup/AlbumCover.h"
#include "Model/Music/Lookup/Track/TrackLookup.h"
#include "Model/Music/Lookup/Track/TtmlSongCheck.h"

#include "HostFileSystemFake.h"
#include "LyricSearchesFake.h"
#include "MusicWebRig.h"
#include "OptionalMetaTypes.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Serves as the track's id, as its key in MusicInfo and as the start of its file names, so the
// files are called file-tl1.lrc or file-tl1-found.img.
const QString kTrackLookupKey = QStringLiteral("file-tl1");

// Knows the titles of its files by a marker line: "title=<name>".
class TrackLookupTtmlCheck final : public TtmlSongCheck
{
public:
    // The title runs from behind the marker to the next newline, or to the end of the text if
    // there is none. "<tt>title=Other Song\n</tt>" yields "Other Song"; "<tt/>" has no marker and
    // yields an empty list.
    QStringList titles(const QString &ttml) const override
    {
        // The 6 added to this position below is the length of "title="; change both together.
        const qsizetype at = ttml.indexOf(QLatin1String("title="));
        return at < 0 ? QStringList() : QStringList{ttml.mid(at + 6).section(u'\n', 0, 0)};
    }
    // The comparison is exact and case-sensitive, and a document without the marker matches no
    // title.
    bool matches(const QString &ttml, const QString &title) const override { return titles(ttml).contains(title); }
};

// An empty array makes a valid answer without any match, which is not the same as a search that
// gets no answer.
QByteArray trackLookupStoreBody(const QJsonArray &results)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("results"), results}}).toJson(QJsonDocument::Compact);
}

// The artwork address points back at the rig's own server, so fetching the cover shows up in the
// same request log as the search.
QJsonObject trackLookupSong(const QString &title, const QString &artist, const QString &album, const QUrl &artwork)
{
    return {{QStringLiteral("trackName"), title}, {QStringLiteral("artistName"), artist},
            {QStringLiteral("collectionName"), album}, {QStringLiteral("artworkUrl100"), artwork.toString()}};
}

// One song's lookup over a loopback web, a cache folder and scripted lyric sources. The user is
// in the US, so one storefront is searched.
struct TrackLookupRig : MusicWebRig
{
    // Must be declared before info, whose initialiser reads the folder's path. Members are
    // destroyed in reverse order, so the folder is also removed only after info is gone.
    QTemporaryDir cache;
    MusicInfo info{QDir(cache.path()).filePath(QStringLiteral("MusicInfo.json")), clock};
    HostFileSystemFake disk;
    LyricSearchesFake lyrics;
    TrackLookupTtmlCheck ttml;
    FailureNotice notice;
    // Counts how often the lookup called back before it returned; tests expect one call when a
    // match or a cover was applied.
    int earlyCalls = 0;

    TrackLookupRig() { web.setRegion(QStringLiteral("US")); }

    QString lyricsFolder() const { return QDir(cache.path()).filePath(QStringLiteral("Lyrics")); }
    QString artworkFolder() const { return QDir(cache.path()).filePath(QStringLiteral("Artwork")); }
    QString lyricsFile(const QString &extension) const
    {
        return QDir(lyricsFolder()).filePath(kTrackLookupKey + extension);
    }
    // Creates the folder first, because QFile doesn't create missing directories. It writes with
    // QFile rather than through disk, so a failure set on the fake leaves this setup alone. A
    // failed open marks the test as failed but returns from this helper only.
    void writeLyrics(const QString &extension, const QByteArray &text) const
    {
        QDir().mkpath(lyricsFolder());
        QFile file(lyricsFile(extension));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QByteArray readLyrics(const QString &extension) const
    {
        QFile file(lyricsFile(extension));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
    // A song without a record reads as a default entry. An empty field therefore doesn't prove
    // that a record exists.
    MusicInfoEntry entry() const { return info[kTrackLookupKey].value_or(MusicInfoEntry{}); }

    // Returns the lookup's own result. It can be false although the record was stamped, as in
    // stamps(), so tests check the entry separately. The optional early function runs inside the
    // lookup, which lets a test change the record halfway through.
    bool lookUp(const Track &track, bool slow, bool detailsOnly = false,
                const std::function<void()> &early = {})
    {
        const TrackLookupParts parts{info, disk, lyricsFolder(), artworkFolder(), lyrics, ttml, clock, notice.reporter()};
        return run([&] {
            return MusicLookup::lookUp(parts, call(), track, slow, [&] {
                // The count goes up before the caller's function runs. That function is tested
                // first because calling an empty std::function throws.
                ++earlyCalls;
                if (early)
                    early();
            }, detailsOnly);
        });
    }
    // Paths come in the order the server logged them, without their queries. Tests that care only
    // about the first few cut the list with mid().
    QStringList paths() const
    {
        QStringList paths;
        for (const auto &request : server.log())
            paths.append(request.path);
        return paths;
    }
};

// Without own tags the title and artist are mere fillers, so the file name is the only hint at the
// song. With placeholder set, the artwork equals the library's placeholder value and a cover is
// still wanted; otherwise the track already has one.
Track trackLookupSong(bool ownTags, const QString &album, bool placeholder, const QString &fileName = QStringLiteral("Song.mp3"))
{
    Track track;
    track.id = kTrackLookupKey;
    track.path = QStringLiteral("/music/") + fileName;
    track.title = ownTags ? QStringLiteral("Night Drive") : QStringLiteral("Song");
    track.artist = ownTags ? QStringLiteral("The Quiet Hours") : QStringLiteral("Unknown Artist");
    track.album = album;
    track.artwork = placeholder ? QString::fromUtf16(MusicFiles::kPlaceholderArtwork) : QStringLiteral("/music/cover.png");
    track.hasOwnTags = ownTags;
    return track;
}

// One body serves both the work and the recording search: each has answered and found nothing.
const QByteArray kTrackLookupNoWorks = "{\"works\":[],\"recordings\":[]}";

} // namespace

// Qt Test runs a slot once for every row that its _data twin adds. Each run builds a new rig, so
// no record, file or logged request carries over.
class TestTrackLookup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placeholderCover_data();
    void placeholderCover();
    void aRecordedCoverThatIsNoImageIsSoughtAgain();
    void theReversedFileNameIsIdentified();
    void stamps_data();
    void stamps();
    void anotherWritersFieldsSurviveTheRun();
    void detailsOnlyStampsTheCoverTryAlone();
    void aForeignTtmlIsSetAsideAndSoughtAgain();
    void settingATtmlAsideIsKeptWhenNothingAnswers();
    void lyricsFiles_data();
    void lyricsFiles();
    void romanisedLyricsMakeWayForNativeScript();
};

// The track's album is "Night Drive (Deluxe Edition)" in all rows; storeAlbum is what the
// catalogue calls it. The picture "png" stands for a real image, other bytes are served as they
// are, and an empty value leaves the address unanswered.
void TestTrackLookup::placeholderCover_data()
{
    QTest::addColumn<QString>("storeAlbum");
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<bool>("found");
    QTest::newRow("edition note and case differ") << QStringLiteral("NIGHT DRIVE") << QByteArray("png") << true;
    QTest::newRow("another album: nothing fetched") << QStringLiteral("Day Trip") << QByteArray("png") << false;
    QTest::newRow("bytes that are no image") << QStringLiteral("Night Drive") << QByteArray("<html>oops</html>") << false;
    QTest::newRow("404") << QStringLiteral("Night Drive") << QByteArray() << false;
}

void TestTrackLookup::placeholderCover()
{
    QFETCH(QString, storeAlbum);
    QFETCH(QByteArray, picture);
    QFETCH(bool, found);
    TrackLookupRig rig;
    const QUrl art = picture == "png" ? rig.server.image(QStringLiteral("/art/cover.png"), QSize(8, 8))
                                      : rig.server.url(QStringLiteral("/art/cover.png"));
    // For an empty picture nothing is scripted here, which gives the 404 of the last row.
    if (!picture.isEmpty() && picture != "png")
        rig.server.answer(QStringLiteral("/art/cover.png"), {200, picture});
    rig.server.answer(QStringLiteral("/search"), {200, trackLookupStoreBody({trackLookupSong(
        QStringLiteral("Night Drive"), QStringLiteral("The Quiet Hours"), storeAlbum, art)})});

    // The track has its own tags and a placeholder cover, so the cover is what the run can change.
    // "NIGHT DRIVE" must match once the bracketed note and the case are ignored; "Day Trip" must
    // not.
    const bool changed = rig.lookUp(trackLookupSong(true, QStringLiteral("Night Drive (Deluxe Edition)"), true), false);

    const QString path = QDir(rig.artworkFolder()).filePath(kTrackLookupKey + QStringLiteral("-found.img"));
    QCOMPARE(changed, found);
    QCOMPARE(rig.earlyCalls, found ? 1 : 0);
    // The recorded path and the file must appear together or not at all: bytes that are no image
    // may leave neither.
    QCOMPARE(rig.entry().artwork, found ? std::optional(path) : std::nullopt);
    QCOMPARE(QFile::exists(path), found);
    // Decided by the album and not by found, because the two rows with a bad or missing picture
    // still have to request it.
    const bool sameAlbum = storeAlbum != QLatin1String("Day Trip");
    // mid() returns a shorter list whole, so expecting a single path also proves that no second
    // request was sent for the other album.
    QCOMPARE(rig.paths().mid(0, 2), sameAlbum ? (QStringList{QStringLiteral("/search"), QStringLiteral("/art/cover.png")})
                                              : QStringList{QStringLiteral("/search")});
    // The artist comes before the title, and the edition note from the album plays no part in the
    // search.
    QCOMPARE(rig.server.log().first().queryValue(QStringLiteral("term")), QStringLiteral("The Quiet Hours Night Drive"));
}

void TestTrackLookup::aRecordedCoverThatIsNoImageIsSoughtAgain()
{
    TrackLookupRig rig;
    const QString stale = QDir(rig.cache.path()).filePath(QStringLiteral("stale.img"));
    QFile file(stale);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    // Writes are buffered; closing puts the bytes on disk before the lookup reads the file.
    file.close();
    // The record names a file that exists, so a check for existence alone would keep it. The
    // lookup has to find out that its content is no image.
    rig.info.update(kTrackLookupKey, [&](MusicInfoEntry &entry) { entry.artwork = stale; });
    const QUrl art = rig.server.image(QStringLiteral("/art/cover.png"), QSize(8, 8));
    rig.server.answer(QStringLiteral("/search"), {200, trackLookupStoreBody({trackLookupSong(
        QStringLiteral("Night Drive"), QStringLiteral("The Quiet Hours"), QStringLiteral("Night Drive"), art)})});

    QVERIFY(rig.lookUp(trackLookupSong(true, QStringLiteral("Night Drive"), true), false));
    // The record must now name the newly fetched file instead of the stale one.
    QCOMPARE(rig.entry().artwork, QDir(rig.artworkFolder()).filePath(kTrackLookupKey + QStringLiteral("-found.img")));
}

// The two scripted answers are handed out in order. Read as "artist - title", the name gives the
// term "Tidal Glass Mira Holt" and an empty result; swapped, it gives "Mira Holt Tidal Glass" and
// the song. One fixed answer couldn't show that the second try took place.
void TestTrackLookup::theReversedFileNameIsIdentified()
{
    TrackLookupRig rig;
    // The name reads "artist - title", but the song is "Tidal Glass" by "Mira Holt".
    rig.server.script(QStringLiteral("/search"), {
        {200, trackLookupStoreBody({})},
        {200, trackLookupStoreBody({trackLookupSong(QStringLiteral("Tidal Glass"), QStringLiteral("Mira Holt"),
                                                    QStringLiteral("Shoreline"), rig.server.url(QStringLiteral("/art/gone.jpg")))})}});

    // No own tags and an empty album: title, artist and album can only come from the catalogue's
    // match.
    const bool changed = rig.lookUp(trackLookupSong(false, QString(), true, QStringLiteral("Tidal Glass - Mira Holt.mp3")), false);

    QVERIFY(changed);
    // The early call comes for an identified song even when no cover was obtained.
    QCOMPARE(rig.earlyCalls, 1);
    const MusicInfoEntry entry = rig.entry();
    QCOMPARE(entry.title, QStringLiteral("Tidal Glass"));
    QCOMPARE(entry.artist, QStringLiteral("Mira Holt"));
    QCOMPARE(entry.album, QStringLiteral("Shoreline"));
    // The scripted result names no album artist, so the song's artist fills the field.
    QCOMPARE(entry.albumArtist, QStringLiteral("Mira Holt"));
    // The picture answered 404: the match stays applied without a cover.
    QCOMPARE(entry.artwork, std::nullopt);
    const QList<LoopbackHttpServer::Request> log = rig.server.log();
    QCOMPARE(rig.paths().mid(0, 3), (QStringList{QStringLiteral("/search"), QStringLiteral("/search"), QStringLiteral("/art/gone.jpg")}));
    QCOMPARE(log[0].queryValue(QStringLiteral("term")), QStringLiteral("Tidal Glass Mira Holt"));
    QCOMPARE(log[1].queryValue(QStringLiteral("term")), QStringLiteral("Mira Holt Tidal Glass"));
    // The lyric searches ask with the identified song.
    QVERIFY(rig.lyrics.asked().contains(QStringLiteral("lyrics:Tidal Glass|Mira Holt|Shoreline")));
}

// Tells apart what a finished run may record. A version is written only when the searches were
// answered and the writers are settled. For writers, no value means not known yet, while an empty
// list means searched and none found.
void TestTrackLookup::stamps_data()
{
    QTest::addColumn<bool>("slow");
    QTest::addColumn<bool>("sourcesAnswer");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<std::optional<int>>("version");
    QTest::addColumn<std::optional<QStringList>>("writers");
    QTest::newRow("quick pass, writers unknown: no revision") << false << true << true << std::optional<int>() << std::optional<QStringList>();
    QTest::newRow("slow pass: writers searched, revision") << true << true << true << std::optional(10) << std::optional(QStringList());
    // The song's own tags name it, but nothing any search sent was answered.
    QTest::newRow("offline, own tags and album: no revision") << true << false << true << std::optional<int>() << std::optional<QStringList>();
}

void TestTrackLookup::stamps()
{
    QFETCH(bool, slow);
    QFETCH(bool, sourcesAnswer);
    TrackLookupRig rig;
    // Default-constructed answers count as answered with nothing found, which is why these rows
    // expect wordTried to be set. In the offline row nothing is scripted at all.
    if (sourcesAnswer) {
        rig.lyrics.setLyrics(LyricSearches::LyricsAnswer{});
        rig.lyrics.setWordTimed(LyricSearches::WordTimedAnswer{});
        rig.server.answer(QStringLiteral("/ws/2/work/"), {200, kTrackLookupNoWorks});
        rig.server.answer(QStringLiteral("/ws/2/recording/"), {200, kTrackLookupNoWorks});
    }

    // The track already has its tags, album and cover, and no lyrics turn up. The result is
    // therefore false even though the stamps below are written.
    QCOMPARE(rig.lookUp(trackLookupSong(true, QStringLiteral("Night Drive"), false), slow), false);

    const MusicInfoEntry entry = rig.entry();
    QTEST(entry.checked, "checked");
    QTEST(entry.version, "version");
    QTEST(entry.writers, "writers");
    // An exact comparison works because the lookup was given this same clock. The offline row gets
    // the time too.
    QCOMPARE(entry.lastTry, std::optional(rig.clock.now()));
    // An unanswered word-timed search leaves the field empty instead of false, so the record shows
    // that the try is still owed.
    QCOMPARE(entry.wordTried, sourcesAnswer ? std::optional(true) : std::nullopt);
}

// The edition is written from inside the early callback, after the lookup has started. Had the
// lookup saved a copy of the record taken at its start, the edition would be lost; it has to
// change only its own fields in the current record.
void TestTrackLookup::anotherWritersFieldsSurviveTheRun()
{
    TrackLookupRig rig;
    const QUrl art = rig.server.image(QStringLiteral("/art/cover.png"), QSize(8, 8));
    rig.server.answer(QStringLiteral("/search"), {200, trackLookupStoreBody({trackLookupSong(
        QStringLiteral("Night Drive"), QStringLiteral("The Quiet Hours"), QStringLiteral("Night Drive"), art)})});
    rig.lyrics.setLyrics(LyricSearches::LyricsAnswer{});

    // An edition pass records the edition while this song's lookup is under way.
    rig.lookUp(trackLookupSong(true, QStringLiteral("Night Drive"), true), false, false, [&] {
        rig.info.update(kTrackLookupKey, [](MusicInfoEntry &entry) { entry.edition = QStringLiteral("Night Drive (Live)"); });
    });

    const MusicInfoEntry entry = rig.entry();
    QCOMPARE(entry.edition, QStringLiteral("Night Drive (Live)"));
    // Shows that the lookup did write its own fields. Without this, the edition would also survive
    // a run that stored nothing.
    QVERIFY(entry.artwork);
    QVERIFY(entry.checked);
}

// The whole entry is compared, so any stamp besides coverTry fails the test. A lyric answer is
// ready, yet the empty list of questions shows that this mode never asks for it.
void TestTrackLookup::detailsOnlyStampsTheCoverTryAlone()
{
    TrackLookupRig rig;
    rig.lyrics.setLyrics(LyricSearches::LyricsAnswer{});

    QCOMPARE(rig.lookUp(trackLookupSong(false, QString(), true, QStringLiteral("Mira Holt - Tidal Glass.mp3")), false, true), false);

    MusicInfoEntry expected;
    expected.coverTry = rig.clock.now();
    QCOMPARE(rig.entry(), expected);
    QCOMPARE(rig.lyrics.asked(), QStringList());
}

// The stored file names another song. An older rejected file already occupies the name it has to
// move to, and wordTried claims that the word-timed search is done; neither may stop the file from
// being replaced.
void TestTrackLookup::aForeignTtmlIsSetAsideAndSoughtAgain()
{
    TrackLookupRig rig;
    rig.writeLyrics(QStringLiteral(".ttml"), "<tt>title=Other Song\n</tt>");
    rig.writeLyrics(QStringLiteral(".ttml.rejected"), "older");
    rig.info.update(kTrackLookupKey, [](MusicInfoEntry &entry) { entry.wordTried = true; });
    // This document carries the track's own title, so it passes the check that the stored one
    // fails.
    rig.lyrics.setWordTimed(LyricSearches::WordTimedAnswer{true, QStringLiteral("<tt>title=Night Drive\n</tt>")});
    rig.lyrics.setLyrics(LyricSearches::LyricsAnswer{});

    QVERIFY(rig.lookUp(trackLookupSong(true, QStringLiteral("Night Drive"), false), false));

    // The newly rejected text has taken the place of "older".
    QCOMPARE(rig.readLyrics(QStringLiteral(".ttml.rejected")), QByteArray("<tt>title=Other Song\n</tt>"));
    QCOMPARE(rig.readLyrics(QStringLiteral(".ttml")), QByteArray("<tt>title=Night Drive\n</tt>"));
    QVERIFY(rig.lyrics.asked().contains(QStringLiteral("word:Night Drive|The Quiet Hours")));
    const MusicInfoEntry entry = rig.entry();
    QCOMPARE(entry.ttmlChecked, true);
    QCOMPARE(entry.wordTried, true);
    // Word-timed lyrics are recorded under the same kind as line-timed ones.
    QCOMPARE(entry.lyrics, QStringLiteral("synced"));
}

// Moving the file aside has to be recorded at once and not with the final stamps, which this run
// never reaches. Otherwise wordTried would stay true for a file that is gone.
void TestTrackLookup::settingATtmlAsideIsKeptWhenNothingAnswers()
{
    TrackLookupRig rig;
    rig.writeLyrics(QStringLiteral(".ttml"), "<tt>title=Other Song\n</tt>");
    rig.info.update(kTrackLookupKey, [](MusicInfoEntry &entry) { entry.wordTried = true; });

    // No catalogue and no lyric source answers.
    QCOMPARE(rig.lookUp(trackLookupSong(false, QString(), false, QStringLiteral("Mira Holt - Tidal Glass.mp3")), true), false);

    // The lookup returned false although this file was moved and the record changed, so false
    // doesn't mean that nothing was written.
    QCOMPARE(rig.readLyrics(QStringLiteral(".ttml")), QByteArray("<none>"));
    const MusicInfoEntry entry = rig.entry();
    QCOMPARE(entry.wordTried, std::nullopt);
    QCOMPARE(entry.ttmlChecked, true);
    // Only the file name hints at the song and no catalogue confirmed it, so the run counts
    // neither as a check nor as a try.
    QCOMPARE(entry.checked, false);
    QCOMPARE(entry.lastTry, std::nullopt);
}

// Before lists the files present at the start by extension; a leading "!" creates no file but
// makes writing that one fail. The next three columns are what the sources find, with empty for
// nothing. After lists the files left, kind is the record's lyrics field, changed is the lookup's
// result and told is whether the user was notified.
void TestTrackLookup::lyricsFiles_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("wordTimed");
    QTest::addColumn<QString>("lineTimed");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("told");
    // The old .txt goes and no .lrc is written, although line-timed lyrics were found as well.
    QTest::newRow("word and line found: only the word-timed file")
        << QStringList{QStringLiteral(".txt")} << QStringLiteral("<tt/>") << QStringLiteral("[00:01]a") << QString()
        << QStringList{QStringLiteral(".ttml")} << QStringLiteral("synced") << true << false;
    QTest::newRow("plain text never replaces a file")
        << QStringList{QStringLiteral(".txt")} << QString() << QString() << QStringLiteral("new words")
        << QStringList{QStringLiteral(".txt")} << QStringLiteral("plain") << false << false;
    QTest::newRow("plain text for a song without lyrics")
        << QStringList() << QString() << QString() << QStringLiteral("new words")
        << QStringList{QStringLiteral(".txt")} << QStringLiteral("plain") << true << false;
    QTest::newRow("line-timed replaces plain")
        << QStringList{QStringLiteral(".txt")} << QString() << QStringLiteral("[00:01]a") << QString()
        << QStringList{QStringLiteral(".lrc")} << QStringLiteral("synced") << true << false;
    // The old file stays until its replacement is written, so a failed write leaves it; nothing
    // changed, and the user hears of it.
    QTest::newRow("the plain file stays when the new one can't be written")
        << QStringList{QStringLiteral(".txt"), QStringLiteral("!.lrc")} << QString() << QStringLiteral("[00:01]a") << QString()
        << QStringList{QStringLiteral(".txt")} << QStringLiteral("plain") << false << true;
    QTest::newRow("a word-timed file that can't be written leaves the rest")
        << QStringList{QStringLiteral(".txt"), QStringLiteral("!.ttml")} << QStringLiteral("<tt/>") << QString() << QString()
        << QStringList{QStringLiteral(".txt")} << QStringLiteral("plain") << false << true;
    // With no file written, the record must not claim any lyrics, so kind stays empty.
    QTest::newRow("plain text that can't be written")
        << QStringList{QStringLiteral("!.txt")} << QString() << QString() << QStringLiteral("new words")
        << QStringList() << QString() << false << true;
}

void TestTrackLookup::lyricsFiles()
{
    QFETCH(QStringList, before);
    QFETCH(QString, wordTimed);
    QFETCH(QString, lineTimed);
    QFETCH(QString, plain);
    TrackLookupRig rig;
    QSignalSpy heard(&rig.notice, &FailureNotice::told);
    for (const QString &extension : before) {
        // The "!" is cut off to get the real extension, and writing that file then fails as on a
        // full disk.
        if (extension.startsWith(u'!'))
            rig.disk.fail(rig.lyricsFile(extension.mid(1)), ENOSPC);
        else
            rig.writeLyrics(extension, "old words");
    }
    // With the writers known beforehand, a quick pass can reach the version checked below. In
    // stamps() the quick pass with unknown writers records none.
    rig.info.update(kTrackLookupKey, [](MusicInfoEntry &entry) { entry.writers = QStringList{QStringLiteral("Ann Lee")}; });
    // The source answers in each row; an empty column means that it answered without lyrics.
    rig.lyrics.setWordTimed(LyricSearches::WordTimedAnswer{true, wordTimed.isEmpty() ? std::nullopt : std::optional(wordTimed)});
    // The flag marks the text as timed. Line-timed text wins if a row gives both, since the source
    // returns one result.
    std::optional<LyricSearches::Lyrics> found;
    if (!lineTimed.isEmpty())
        found = LyricSearches::Lyrics{lineTimed, true};
    else if (!plain.isEmpty())
        found = LyricSearches::Lyrics{plain, false};
    rig.lyrics.setLyrics(LyricSearches::LyricsAnswer{true, found});

    QTEST(rig.lookUp(trackLookupSong(true, QStringLiteral("Night Drive"), false), false), "changed");

    // Lists whatever is in the folder, directories included, so a leftover beside the lyrics fails
    // the comparison. Sorting by name keeps the order stable, and a folder that was never created
    // gives an empty list.
    QStringList after;
    for (const QString &name : QDir(rig.lyricsFolder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        after.append(name.mid(kTrackLookupKey.size()));
    QTEST(after, "after");
    QTEST(rig.entry().lyrics.value_or(QString()), "kind");
    // The name alone can't show that plain text was left in place, so the content is checked too.
    if (!plain.isEmpty() && before.contains(QStringLiteral(".txt")))
        QCOMPARE(rig.readLyrics(QStringLiteral(".txt")), QByteArray("old words"));
    // A failed write doesn't hold the version back: it depends on the searches being answered.
    QCOMPARE(rig.entry().version, std::optional(10));
    // Delivers the events posted to the notice, so that the spy has heard it before the check.
    QCoreApplication::sendPostedEvents(&rig.notice);
    QTEST(!heard.isEmpty(), "told");
}

// The stored lyrics are timed, so timing alone gives no reason to replace them. What differs is
// the script: Japanese words in Latin letters give way to the same line in Japanese.
void TestTrackLookup::romanisedLyricsMakeWayForNativeScript()
{
    TrackLookupRig rig;
    QByteArray romanised;
    // Yields the times 00:00.00 to 00:07.00. The fixed "0" before the digit keeps them well formed
    // only while the count stays at ten or below.
    for (int i = 0; i < 8; ++i)
        romanised += "[00:0" + QByteArray::number(i) + ".00]kimi no namae wo yonde mitai yo\n";
    rig.writeLyrics(QStringLiteral(".lrc"), romanised);
    // The writers and the ttml check are settled in advance, which leaves the script as the thing
    // under test.
    rig.info.update(kTrackLookupKey, [](MusicInfoEntry &entry) {
        entry.writers = QStringList{QStringLiteral("Ann Lee")};
        entry.ttmlChecked = true;
    });
    const QString native = QStringLiteral("[00:01.00]君の名前を呼んでみたいよ");
    rig.lyrics.setLyrics(LyricSearches::LyricsAnswer{true, LyricSearches::Lyrics{native, true}});

    QVERIFY(rig.lookUp(trackLookupSong(true, QStringLiteral("Night Drive"), false), false));

    QCOMPARE(QString::fromUtf8(rig.readLyrics(QStringLiteral(".lrc"))), native);
    // Records that the script was examined.
    QCOMPARE(rig.entry().scriptChecked, true);
}

// The test class is declared in a .cpp file, so its .moc file has to be included at the end of
// this same file.
ORVO_TEST_MAIN(TestTrackLookup)
#include "tst_tracklookup.moc"
