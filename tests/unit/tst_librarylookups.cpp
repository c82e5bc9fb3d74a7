/*
 * Checks when a song needs a lookup and what a run of lookups does on the web and in the stored
 * entries. Two table tests put songs and entries straight to MusicLookup's rules. The others start
 * a run, an urgent lookup or a details lookup on a rig with a loopback server, wait until the
 * final callback has fired, and then read the callbacks' records, the stored entries and the
 * server's request log. A separate test drives the scheduling of forEach with a semaphore, and the
 * last one checks that public hosts cannot be reached.
 */
#include "Model/Music/Library/Info/MusicInfo.h"
#include "Model/Music/Library/MusicFiles.h"
#include "Model/Music/Library/Track.h"
#include "Model/Music/Lookup/AlbumCover.h"
#include "Model/Music/Lookup/Run/LibraryLookups.h"
#include "Model/Music/Lookup/Run/LookupNeeds.h"
#include "Model/Music/Lookup/Track/TtmlSongCheck.h"
#include "Platform/HostDisk.h"

#include "LyricSearchesFake.h"
#include "MusicWebRig.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSemaphore>
#include <QTemporaryDir>

#include <future>

// Lets the optional entry travel through QVariant, which the test tables use for their columns. It
// has to stand at global scope and ahead of the first use as a column type.
Q_DECLARE_METATYPE(std::optional<MusicInfoEntry>)

namespace {

// Keeps every cached word-timed file.
class KeepEveryTtml final : public TtmlSongCheck
{
public:
    QStringList titles(const QString &) const override { return {}; }
    bool matches(const QString &, const QString &) const override { return true; }
};


// All songs share one artist, so two of them belong to the same album exactly when the album text
// is equal. The title and path come from the id, which keeps them distinct.
Track libraryLookupsSong(const QString &id, const QString &album, bool placeholder, bool ownTags = true)
{
    Track track;
    track.id = id;
    track.path = QStringLiteral("/music/") + id + QStringLiteral(".mp3");
    track.title = QStringLiteral("Song ") + id;
    track.artist = QStringLiteral("The Quiet Hours");
    track.album = album;
    // A song counts as having no picture of its own when its artwork is this placeholder path. Any
    // other path, whether or not a file is there, stands for a real picture.
    track.artwork = placeholder ? QString::fromUtf16(MusicFiles::kPlaceholderArtwork) : QStringLiteral("/music/cover.png");
    track.hasOwnTags = ownTags;
    return track;
}

// The lookups over a loopback web, a cache folder and scripted lyric sources; the user is in the
// US, so one storefront is searched.
struct LibraryLookupsRig : MusicWebRig
{
    // Members are built in the order they are declared and destroyed in reverse. The cache folder
    // must precede info, whose path lies in it, and lookups must stay last because its parts refer
    // to the members above.
    QTemporaryDir cache;
    MusicInfo info{QDir(cache.path()).filePath(QStringLiteral("MusicInfo.json")), clock};
    HostDisk disk;
    LyricSearchesFake lyrics;
    KeepEveryTtml ttml;
    std::atomic<bool> busy = false;
    QList<Track> library;
    // Busy state and library are passed as functions and read when asked for, so a test can still
    // set rig.library or rig.busy after the rig has been built.
    LibraryLookups lookups{LibraryLookups::Parts{
        web, clock, [this]() -> MusicInfo & { return info; }, disk, lyricsFolder(), artworkFolder(), lyrics, ttml,
        [this] { return busy.load(); }, [this] { return library; }, {}}};

    LibraryLookupsRig() { web.setRegion(QStringLiteral("US")); }

    QString lyricsFolder() const { return QDir(cache.path()).filePath(QStringLiteral("Lyrics")); }
    QString artworkFolder() const { return QDir(cache.path()).filePath(QStringLiteral("Artwork")); }
    // A song without a stored entry reads as a default entry, so comparing with MusicInfoEntry{}
    // is how a test shows that nothing was written for it.
    MusicInfoEntry entry(const QString &id) const { return info[id].value_or(MusicInfoEntry{}); }
};

} // namespace

class TestLibraryLookups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void needsLookup_data();
    void needsLookup();
    void needsDetails_data();
    void needsDetails();
    void forEachRunsOneWhileBusyAndFourOnceCalm();
    void aRunGoesFromAlbumsToSongs();
    void aRunOfSongsThatNeedNothingAnswersAtOnce();
    void theUrgentLookupStoresTheAlbumCoverFirst();
    void detailsStampEverySongOfThePlaceholderAlbum();
    void aTestProgramSendsOnlyToLoopback();
};

void TestLibraryLookups::needsLookup_data()
{
    QTest::addColumn<Track>("track");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<std::optional<MusicInfoEntry>>("entry");
    QTest::addColumn<bool>("needed");
    // needsLookup() below makes its own ManualClock, so the rows rely on each fresh clock starting
    // at the same instant.
    const QDateTime now = ManualClock().now();
    // This entry is the settled case: checked, at revision 10 and tried a day ago. The next two
    // each change one field of it, so each row shows a single reason for looking again.
    MusicInfoEntry done;
    done.checked = true;
    done.version = 10;
    done.lastTry = now.addDays(-1);
    MusicInfoEntry stale = done;
    // Three days are 3 * 86400 = 259200 seconds; this is one second more, so the last try has
    // expired.
    stale.lastTry = now.addSecs(-259201);
    MusicInfoEntry older = done;
    older.version = 9;
    // Here checked, version and lastTry stay unset. Only the finished lyric fields, together with
    // a fitting file on disk, can make a lookup unnecessary.
    MusicInfoEntry complete;
    complete.wordTried = true;
    complete.writers = QStringList{QStringLiteral("Ann Lee")};
    complete.scriptChecked = true;
    MusicInfoEntry noWriters = complete;
    noWriters.writers = QStringList();
    // Holds the same values as complete. What differs in its row is the .ttml file in place of the
    // .lrc one, and that alone makes a lookup needed.
    MusicInfoEntry ttmlUnchecked = complete;
    const Track song = libraryLookupsSong(QStringLiteral("file-n1"), QStringLiteral("Night Drive"), false);
    Track noFile = song;
    noFile.path.clear();
    const QStringList lrc{QStringLiteral(".lrc")};

    // An empty path rules the song out before anything else counts: it has no entry either, which
    // for a song with a file means a lookup is needed.
    QTest::newRow("no file") << noFile << QStringList() << std::optional<MusicInfoEntry>() << false;
    QTest::newRow("no entry") << song << QStringList() << std::optional<MusicInfoEntry>() << true;
    QTest::newRow("looked up a day ago") << song << QStringList() << std::optional(done) << false;
    QTest::newRow("over three days ago") << song << QStringList() << std::optional(stale) << true;
    QTest::newRow("an older revision") << song << QStringList() << std::optional(older) << true;
    QTest::newRow("lyrics complete, never looked up") << song << lrc << std::optional(complete) << false;
    QTest::newRow("lyrics, no writers known") << song << lrc << std::optional(noWriters) << true;
    QTest::newRow("word-timed file unchecked") << song << QStringList{QStringLiteral(".ttml")} << std::optional(ttmlUnchecked) << true;
    // The entry is the one that sufficed next to an .lrc file. With only a .txt file the answer
    // turns to true, so the kind of file on disk matters as well as the entry.
    QTest::newRow("plain lyrics are not complete") << song << QStringList{QStringLiteral(".txt")} << std::optional(complete) << true;
}

void TestLibraryLookups::needsLookup()
{
    QFETCH(Track, track);
    QFETCH(QStringList, files);
    QFETCH(std::optional<MusicInfoEntry>, entry);
    QTemporaryDir folder;
    // Files are named by song id plus extension, the way the rule finds them in the lyrics folder.
    // All get the same content, so rows differ only by extension. Each QFile is closed at the end
    // of its turn, which puts the text on disk before the rule looks.
    for (const QString &extension : files) {
        QFile file(QDir(folder.path()).filePath(track.id + extension));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[00:01.00]la");
    }
    HostDisk disk;
    QTEST(MusicLookup::needsLookup(track, entry, disk, folder.path(), ManualClock().now()), "needed");
}

void TestLibraryLookups::needsDetails_data()
{
    QTest::addColumn<Track>("track");
    QTest::addColumn<std::optional<MusicInfoEntry>>("entry");
    QTest::addColumn<bool>("needed");
    const QDateTime now = ManualClock().now();
    MusicInfoEntry named;
    named.title = QStringLiteral("Found");
    MusicInfoEntry triedLately;
    // One second short of three days (259200 seconds) still counts as lately, while exactly three
    // days, set below, is due again. The pair pins the limit as inclusive.
    triedLately.coverTry = now.addSecs(-259199);
    MusicInfoEntry triedLongAgo;
    triedLongAgo.coverTry = now.addSecs(-259200);
    const Track pictured = libraryLookupsSong(QStringLiteral("file-d1"), QStringLiteral("Night Drive"), false);
    const Track placeholder = libraryLookupsSong(QStringLiteral("file-d1"), QStringLiteral("Night Drive"), true);
    // The picture is real here, so only the missing tags can ask for details. That is why a found
    // title alone settles this song.
    const Track untagged = libraryLookupsSong(QStringLiteral("file-d1"), QString(), false, false);

    QTest::newRow("own tags and a picture") << pictured << std::optional<MusicInfoEntry>() << false;
    QTest::newRow("no tags, a found title") << untagged << std::optional(named) << false;
    QTest::newRow("no tags, nothing found") << untagged << std::optional<MusicInfoEntry>() << true;
    QTest::newRow("placeholder, cover tried lately") << placeholder << std::optional(triedLately) << false;
    QTest::newRow("placeholder, tried three days ago") << placeholder << std::optional(triedLongAgo) << true;
}

void TestLibraryLookups::needsDetails()
{
    QFETCH(Track, track);
    QFETCH(std::optional<MusicInfoEntry>, entry);
    QTEST(MusicLookup::needsDetails(track, entry, ManualClock().now()), "needed");
}

void TestLibraryLookups::forEachRunsOneWhileBusyAndFourOnceCalm()
{
    MusicWebRig rig;
    std::atomic<bool> busy = false;
    QMutex mutex;
    int running = 0;
    QList<int> startedWith;
    QSemaphore release;
    // forEach blocks its caller until the items are done, so it runs on another thread while this
    // one steers it. The state it captures by reference is declared earlier and therefore outlives
    // it.
    auto done = std::async(std::launch::async, [&] {
        LibraryLookups::forEach(rig.web, 12, 6, [&] { return busy.load(); }, {}, [&](int) {
            {
                // The lock covers only the counting. Holding it while waiting on the semaphore
                // would stop other bodies from starting and make started() hang.
                QMutexLocker lock(&mutex);
                startedWith.append(++running);
            }
            release.acquire();
            QMutexLocker lock(&mutex);
            --running;
        });
    });
    const auto started = [&] {
        QMutexLocker lock(&mutex);
        return startedWith.size();
    };
    QVERIFY(QTest::qWaitFor([&] { return started() == 4; }, OrvoTest::kWaitMs));
    // Set only after four bodies are known to be running; set sooner, it would hold back some of
    // the first four.
    busy = true;
    // While busy, a new body starts only once all four have ended.
    release.release(3);
    // No permits left means three bodies have got past their wait. The fourth is still held, so
    // the count of starts must stay at four.
    QVERIFY(QTest::qWaitFor([&] { return release.available() == 0; }, OrvoTest::kWaitMs));
    QCOMPARE(started(), 4);
    release.release(1);
    QVERIFY(QTest::qWaitFor([&] { return started() == 5; }, OrvoTest::kWaitMs));
    busy = false;
    // Ends the single body that ran while busy. Now that it is calm, four start together, which
    // brings the starts from five to nine.
    release.release(1);
    QVERIFY(QTest::qWaitFor([&] { return started() == 9; }, OrvoTest::kWaitMs));
    // Seven permits cover the four bodies running and the three items not yet started: 3 + 1 + 1 +
    // 7 = 12, one for each item.
    release.release(7);
    // Joins the worker, so startedWith can be read below without the mutex.
    done.get();
    QCOMPARE(startedWith.size(), 12);
    // Each number is how many bodies ran at that start: four at once, one alone while busy, then
    // four again. The last three starts are left out, as their counts depend on thread timing.
    QCOMPARE(startedWith.mid(0, 9), (QList<int>{1, 2, 3, 4, 1, 1, 2, 3, 4}));
}

void TestLibraryLookups::aRunGoesFromAlbumsToSongs()
{
    LibraryLookupsRig rig;
    const QUrl art = rig.server.image(QStringLiteral("/art/night.png"), QSize(8, 8));
    // Every /search request gets this same answer, whatever it asks for. It names only "Night
    // Drive", so the album "Day Trip" finds no cover and must go on to the later steps.
    rig.server.answer(QStringLiteral("/search"), {200, QJsonDocument(QJsonObject{{QStringLiteral("results"), QJsonArray{QJsonObject{
        {QStringLiteral("collectionName"), QStringLiteral("Night Drive")}, {QStringLiteral("artistName"), QStringLiteral("The Quiet Hours")},
        {QStringLiteral("artworkUrl100"), art.toString()}}}}}).toJson(QJsonDocument::Compact)});
    rig.lyrics.setLyrics(LyricSearches::LyricsAnswer{});
    rig.lyrics.setWordTimed(LyricSearches::WordTimedAnswer{});
    const QList<Track> songs{libraryLookupsSong(QStringLiteral("file-a1"), QStringLiteral("Night Drive"), true),
                             libraryLookupsSong(QStringLiteral("file-a2"), QStringLiteral("Night Drive"), true),
                             libraryLookupsSong(QStringLiteral("file-a3"), QStringLiteral("Night Drive"), true),
                             libraryLookupsSong(QStringLiteral("file-b1"), QStringLiteral("Day Trip"), true),
                             libraryLookupsSong(QStringLiteral("file-c1"), QString(), false)};
    rig.library = songs;

    QStringList updated;
    QList<QPair<QString, bool>> done;
    std::optional<bool> finished;
    // The callbacks write to locals by reference, so the test has to wait for the finished one
    // before it reads them.
    rig.lookups.run(songs, makeCancelFlag(), [&](const QString &id, bool found) { done.append({id, found}); },
                    [&](const QString &id) { updated.append(id); }, [&](bool changed) { finished = changed; });
    QVERIFY(rig.runUntil([&] { return finished.has_value(); }, [] { return 1; }));

    QCOMPARE(finished, true);
    // Sorted because the order in which songs report is not what is being tested.
    updated.sort();
    QCOMPARE(updated, (QStringList{QStringLiteral("file-a1"), QStringLiteral("file-a2"), QStringLiteral("file-a3")}));
    QCOMPARE(done.size(), 5);
    // The file name derives from the album's key, so any song of the album gives the same path.
    // The third song is checked to show that the cover reached the whole album.
    const QString cover = QDir(rig.artworkFolder()).filePath(MusicLookup::albumCoverName(MusicLookup::albumKey(songs[0])));
    QCOMPARE(rig.entry(QStringLiteral("file-a3")).artwork, cover);
    QCOMPARE(rig.entry(QStringLiteral("file-b1")).artwork, std::nullopt);
    // The slow pass stamped every song it looked up again.
    QCOMPARE(rig.entry(QStringLiteral("file-c1")).version, std::optional(10));

    // Album covers, then the songs, then the album's edition, the second cover try (the store,
    // then MusicBrainz) for the album still without one, and the slow pass: writers, and the
    // store again for the songs that have their own identification step.
    QStringList order;
    // Turns the log into step names: a store search is named by its entity, and a path such as
    // /ws/2/release by its fourth section, "release". Other requests, such as the image download,
    // are skipped.
    for (const LoopbackHttpServer::Request &request : rig.server.log()) {
        QString step = request.path;
        if (step == QLatin1String("/search"))
            step = QStringLiteral("search ") + request.queryValue(QStringLiteral("entity"));
        else if (step.startsWith(QLatin1String("/ws/2/")))
            step = step.section(u'/', 3, 3);
        else
            continue;
        // Neighbouring equal steps become one, since their number depends on how many songs or
        // albums there are. A name that appears twice in the result therefore had another step in
        // between.
        if (order.isEmpty() || order.last() != step)
            order.append(step);
    }
    QCOMPARE(order, (QStringList{QStringLiteral("search album"), QStringLiteral("search song"), QStringLiteral("release"),
                                 QStringLiteral("search album"), QStringLiteral("release-group"), QStringLiteral("work"),
                                 QStringLiteral("search song"), QStringLiteral("work"), QStringLiteral("search song"),
                                 QStringLiteral("work")}));
}

void TestLibraryLookups::aRunOfSongsThatNeedNothingAnswersAtOnce()
{
    LibraryLookupsRig rig;
    const Track song = libraryLookupsSong(QStringLiteral("file-x1"), QStringLiteral("Night Drive"), false);
    // Gives the song a current revision and a try made just now. With its own tags and picture
    // too, no rule asks for anything, so the run must end without a request.
    rig.info.update(song.id, [&](MusicInfoEntry &entry) {
        entry.checked = true;
        entry.version = 10;
        entry.lastTry = rig.clock.now();
    });
    std::optional<bool> finished;
    int calls = 0;
    rig.lookups.run({song}, makeCancelFlag(), [&](const QString &, bool) { ++calls; }, [&](const QString &) { ++calls; },
                    [&](bool changed) { finished = changed; });
    QVERIFY(QTest::qWaitFor([&] { return finished.has_value(); }, OrvoTest::kWaitMs));
    // False means nothing changed. The finished callback still has to come, or a caller waiting
    // for the end of the run would wait forever.
    QCOMPARE(finished, false);
    QCOMPARE(calls, 0);
    QCOMPARE(rig.server.log().size(), 0);
}

void TestLibraryLookups::theUrgentLookupStoresTheAlbumCoverFirst()
{
    LibraryLookupsRig rig;
    const QUrl art = rig.server.image(QStringLiteral("/art/night.png"), QSize(8, 8));
    rig.server.answer(QStringLiteral("/search"), {200, QJsonDocument(QJsonObject{{QStringLiteral("results"), QJsonArray{QJsonObject{
        {QStringLiteral("collectionName"), QStringLiteral("Night Drive")}, {QStringLiteral("artistName"), QStringLiteral("The Quiet Hours")},
        {QStringLiteral("artworkUrl100"), art.toString()}}}}}).toJson(QJsonDocument::Compact)});
    const Track song = libraryLookupsSong(QStringLiteral("file-u1"), QStringLiteral("Night Drive"), true);
    int early = 0;
    std::optional<bool> finished;
    rig.lookups.lookUpNow(song, LookupPriority::userInitiated, makeCancelFlag(), [&] { ++early; },
                          [&](bool found) { finished = found; });
    QVERIFY(rig.runUntil([&] { return finished.has_value(); }, [] { return 1; }));

    QCOMPARE(finished, true);
    // The early callback fires once, separately from the final one, so a caller can show the cover
    // before the rest of the lookup is done.
    QCOMPARE(early, 1);
    QCOMPARE(rig.server.log().first().queryValue(QStringLiteral("entity")), QStringLiteral("album"));
    QVERIFY(rig.entry(song.id).artwork);
}

void TestLibraryLookups::detailsStampEverySongOfThePlaceholderAlbum()
{
    LibraryLookupsRig rig;
    const Track song = libraryLookupsSong(QStringLiteral("file-p1"), QStringLiteral("Night Drive"), true);
    // It has no tags of its own but carries the same album text, so it belongs to the album of the
    // song that is looked up.
    Track untagged = libraryLookupsSong(QStringLiteral("file-p2"), QStringLiteral("Night Drive"), true, false);
    const Track other = libraryLookupsSong(QStringLiteral("file-p3"), QStringLiteral("Day Trip"), true);
    const QUrl art = rig.server.image(QStringLiteral("/art/night.png"), QSize(8, 8));
    rig.server.answer(QStringLiteral("/search"), {200, QJsonDocument(QJsonObject{{QStringLiteral("results"), QJsonArray{QJsonObject{
        {QStringLiteral("collectionName"), QStringLiteral("Night Drive")}, {QStringLiteral("artistName"), QStringLiteral("The Quiet Hours")},
        {QStringLiteral("artworkUrl100"), art.toString()}}}}}).toJson(QJsonDocument::Compact)});
    std::optional<QStringList> changed;
    rig.lookups.lookUpDetails(song, {song, untagged, other}, makeCancelFlag(), [&](const QStringList &ids) { changed = ids; });
    QVERIFY(rig.runUntil([&] { return changed.has_value(); }, [] { return 1; }));

    // The lookup was asked for one song, yet the ids of both songs of its album come back, the
    // requested one first. "Day Trip" was passed in too and is left out.
    QCOMPARE(changed, (QStringList{song.id, untagged.id}));
    // The try is stamped on the album's other song as well, which keeps that song from asking for
    // the same cover again within three days. The manual clock allows an exact comparison.
    QCOMPARE(rig.entry(untagged.id).coverTry, rig.clock.now());
    QVERIFY(rig.entry(untagged.id).artwork);
    QCOMPARE(rig.entry(other.id), MusicInfoEntry{});
}

void TestLibraryLookups::aTestProgramSendsOnlyToLoopback()
{
    // The public hosts a root makes by default are no address in a test program.
    const MusicWebEndpoints standard = MusicWebEndpoints::standard();
    QCOMPARE(MusicWebEndpoints::address(standard.storeSearch, QStringLiteral("/search")), std::nullopt);
    QCOMPARE(MusicWebEndpoints::address(standard.musicBrainz, QStringLiteral("/ws/2/")), std::nullopt);
    MusicWebRig rig;
    // The loopback server's own address must pass, otherwise the other tests could not send
    // anything.
    QVERIFY(MusicWebEndpoints::sendable(rig.server.url(QStringLiteral("/x"))));
    // Nor is an address an answer hands over.
    const HttpAnswer answer = rig.run([&] { return rig.web.session().get(QUrl(QStringLiteral("https://example.com/cover.jpg"))); });
    // This address did not go through address(), so the refusal has to happen in the session when
    // the request is sent.
    QVERIFY(!answer.transportOk);
}

ORVO_TEST_MAIN(TestLibraryLookups)
#include "tst_librarylookups.moc"
