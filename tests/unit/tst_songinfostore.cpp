/*
 * Checks how details for a song are merged from three sources, kept in memory under the track's id
 * and announced when they change. The merge tests call static functions with rows of data; the
 * others drive a store through load and remember, with a fake in place of the real sources. The
 * fake answers on the store's worker while the test waits on the event loop, and its count of
 * calls shows which lookups really ran. Sources are built before the store that asks them, so they
 * outlive it. Qt Test runs each private slot, taking its rows from the slot of the same name
 * ending in _data.
 */
#include "Model/Music/Lookup/SongInfoStore.h"

#include "TestMain.h"

#include <QMutex>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>

#include <atomic>

// Qt Test stores column values by metatype, so the types used with addColumn and QFETCH below have
// to be declared. The macro must stand outside any namespace and ahead of the first use.
Q_DECLARE_METATYPE(std::optional<SongInfo>)
Q_DECLARE_METATYPE(std::optional<SongDetailSources::Credits>)
Q_DECLARE_METATYPE(std::optional<SongDetailSources::DiscogsResult>)
Q_DECLARE_METATYPE(SongInfo)

namespace {

// Answers from a table by title; a title in `held` waits at its first source until released or
// cancelled.
class SongDetailSourcesFake : public SongDetailSources
{
public:
    // Filled before the first load and left alone afterwards, because the worker reads it without
    // a lock.
    QHash<QString, SongInfo> entries;
    QHash<QString, Credits> credits;
    // Written on the worker and read by the test, hence atomic. A full lookup adds 3, one per
    // source; a lookup cancelled while held in itunes adds 1.
    std::atomic<int> asked = 0;
    // Compared once on entry to itunes, so a change affects later lookups and doesn't end a wait
    // already under way.
    QString held;
    QSemaphore release;

    std::optional<SongInfo> itunes(const QString &title, const QString &, const CancelFlag &cancel) override
    {
        // Counted before the wait, so a count of 1 tells the test that the held lookup has reached
        // its first source.
        ++asked;
        if (title == held) {
            // The wait is cut into tries of 20 ms so that the cancel flag is read between them;
            // one blocking acquire would never notice a cancel. A release ends the wait and lets
            // the normal answer through.
            while (!release.tryAcquire(1, 20)) {
                if (cancel->load())
                    return std::nullopt;
            }
        }
        return entries.contains(title) ? std::optional(entries.value(title)) : std::nullopt;
    }
    std::optional<Credits> musicBrainz(const QString &title, const QString &, const CancelFlag &) override
    {
        ++asked;
        return credits.contains(title) ? std::optional(credits.value(title)) : std::nullopt;
    }
    std::optional<DiscogsResult> discogs(const QString &, const QString &, const CancelFlag &) override
    {
        ++asked;
        return std::nullopt;
    }
};

Track songInfoTrack(const QString &title)
{
    Track track;
    // The store finds remembered records by this id, so a test that seeds one must use the same
    // form, such as "file-B" for the title B.
    track.id = QStringLiteral("file-") + title;
    track.title = title;
    track.artist = QStringLiteral("Mira");
    return track;
}

SongInfo songInfoWithAlbum(const QString &title, const QString &album)
{
    SongInfo info;
    info.title = title;
    info.artist = QStringLiteral("Mira");
    info.album = album;
    return info;
}

// A record shown with a credit, to be compared with ones that differ in a single field.
SongInfo songInfoShown()
{
    SongInfo info = songInfoWithAlbum(QStringLiteral("T"), QStringLiteral("Al"));
    info.credits = {SongCredit{QStringLiteral("Mixed By"), {QStringLiteral("Mira")}}};
    return info;
}

} // namespace

// Song details looked up once per song, in order, with only the newest lookup shown.
class SongInfoStoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void merge_data()
    {
        QTest::addColumn<std::optional<SongInfo>>("itunes");
        QTest::addColumn<std::optional<SongDetailSources::Credits>>("credits");
        QTest::addColumn<std::optional<SongDetailSources::DiscogsResult>>("discogs");
        // Title, artist, genre and writers joined with slashes. A missing genre or an empty list
        // of writers leaves its place empty, as in "Tide/Mira//Cy".
        QTest::addColumn<QString>("summary");
        QTest::addColumn<bool>("details");
        // The title differs from the "Tide" that merge is asked about, so the row using this entry
        // also shows that the entry's own title wins.
        SongInfo jazz = songInfoWithAlbum(QStringLiteral("Tide (Live)"), QStringLiteral("Ferries"));
        jazz.genre = QStringLiteral("Jazz");
        SongDetailSources::DiscogsResult discogs;
        // The order matters: without an entry's genre, merge must take "Rock", the first one.
        discogs.genres = QStringList{"Rock", "Pop"};
        discogs.labels = QStringList{"Label"};
        SongDetailSources::Credits writer;
        writer.writers = QStringList{"Cy"};
        SongDetailSources::Credits producer;
        producer.producers = QStringList{"Po"};
        QTest::newRow("nothing answered") << std::optional<SongInfo>() << std::optional<SongDetailSources::Credits>()
                                          << std::optional<SongDetailSources::DiscogsResult>() << "Tide/Mira//" << false;
        QTest::newRow("no entry, a writer: the song's own names")
            << std::optional<SongInfo>() << std::optional(writer) << std::optional<SongDetailSources::DiscogsResult>()
            << "Tide/Mira//Cy" << true;
        // Two sources answer in the row below, yet what they bring doesn't count, so the outcome
        // equals that of no answer at all.
        SongDetailSources::DiscogsResult labelsOnly;
        labelsOnly.labels = QStringList{"Label"};
        labelsOnly.country = QStringLiteral("UK");
        QTest::newRow("only producers and labels are no details")
            << std::optional<SongInfo>() << std::optional(producer) << std::optional(labelsOnly) << "Tide/Mira//"
            << false;
        QTest::newRow("no entry, Discogs genres: the first")
            << std::optional<SongInfo>() << std::optional<SongDetailSources::Credits>() << std::optional(discogs)
            << "Tide/Mira/Rock/" << true;
        QTest::newRow("the entry's genre before Discogs'")
            << std::optional(jazz) << std::optional<SongDetailSources::Credits>() << std::optional(discogs)
            << "Tide (Live)/Mira/Jazz/" << true;
    }
    void merge()
    {
        QFETCH(std::optional<SongInfo>, itunes);
        QFETCH(std::optional<SongDetailSources::Credits>, credits);
        QFETCH(std::optional<SongDetailSources::DiscogsResult>, discogs);
        QFETCH(QString, summary);
        QFETCH(bool, details);
        const SongInfo info = SongInfoStore::merge(QStringLiteral("Tide"), QStringLiteral("Mira"), itunes, credits, discogs);
        QCOMPARE(QStringList({info.title, info.artist, info.genre.value_or(QString()), info.writers.join(u',')}).join(u'/'),
                 summary);
        QCOMPARE(SongInfoStore::hasDetails(info), details);
    }

    void detailsOnlyFromTheCountingLists()
    {
        // The fields set before the first check are too little even together. They stay set for
        // the second check, so the composer alone turns the answer.
        SongInfo info;
        info.lyricists = QStringList{"L"};
        info.producers = QStringList{"P"};
        info.labels = QStringList{"Label"};
        info.country = QStringLiteral("UK");
        info.styles = QStringList{"Dub"};
        QVERIFY(!SongInfoStore::hasDetails(info));
        info.composers = QStringList{"C"};
        QVERIFY(SongInfoStore::hasDetails(info));
    }

    // Found details are answered from memory at once; a failure is asked again in full.
    void foundOnceFailedAgain()
    {
        SongDetailSourcesFake sources;
        sources.entries.insert(QStringLiteral("Tide"), songInfoWithAlbum(QStringLiteral("Tide"), QStringLiteral("Ferries")));
        SongInfoStore store(sources);
        store.load(songInfoTrack(QStringLiteral("Tide")));
        // load returns while the lookup is still running; the waiting comparison below keeps the
        // event loop going until the result is shown.
        QCOMPARE(store.state(), SongInfoStore::State::loading);
        QTRY_COMPARE(store.state(), SongInfoStore::State::loaded);
        QCOMPARE(store.info().album, std::optional(QStringLiteral("Ferries")));
        // The entry found by the first source doesn't stop the other two from being asked.
        QCOMPARE(sources.asked.load(), 3);
        // No table holds this title, so all three sources come back empty and the lookup ends as
        // failed.
        store.load(songInfoTrack(QStringLiteral("Gone")));
        QTRY_COMPARE(store.state(), SongInfoStore::State::failed);
        QCOMPARE(store.message(), QStringLiteral("No details found for this song."));
        store.load(songInfoTrack(QStringLiteral("Tide")));
        // Compared without waiting, since a remembered song must be loaded by the time load
        // returns. The count stays at 6: 3 for the first Tide and 3 for Gone.
        QCOMPARE(store.state(), SongInfoStore::State::loaded);
        QCOMPARE(sources.asked.load(), 6);
        store.load(songInfoTrack(QStringLiteral("Gone")));
        QTRY_COMPARE(store.state(), SongInfoStore::State::failed);
        QCOMPARE(sources.asked.load(), 9);
    }

    // A newer load cancels the older lookup: the newer song's details come without waiting for the
    // older song's requests, and the older song shows and keeps nothing.
    void onlyTheNewestLookupIsShown_data()
    {
        QTest::addColumn<bool>("secondCached");
        QTest::newRow("another lookup") << false;
        QTest::newRow("a song already known") << true;
    }
    void onlyTheNewestLookupIsShown()
    {
        QFETCH(bool, secondCached);
        SongDetailSourcesFake sources;
        sources.entries.insert(QStringLiteral("A"), songInfoWithAlbum(QStringLiteral("A"), QStringLiteral("Album A")));
        sources.entries.insert(QStringLiteral("B"), songInfoWithAlbum(QStringLiteral("B"), QStringLiteral("Album B")));
        sources.held = QStringLiteral("A");
        // Locals are destroyed in reverse order: the guard below releases the wait first, then the
        // store goes, then the sources. With the guard ahead of the store, the release would come
        // too late to help.
        SongInfoStore store(sources);
        // A held lookup that was never cancelled must not keep the store's worker for ever.
        const auto releaseAtEnd = qScopeGuard([&sources] { sources.release.release(); });
        if (secondCached)
            store.remember(QStringLiteral("file-B"), songInfoWithAlbum(QStringLiteral("B"), QStringLiteral("Album B")));
        store.load(songInfoTrack(QStringLiteral("A")));
        // Waits until the worker is inside A's first source. Loading B sooner could cancel A
        // before it asked anything, and the counts below would not hold.
        QTRY_COMPARE_WITH_TIMEOUT(sources.asked.load(), 1, OrvoTest::kWaitMs);
        // Set up after A has begun loading, so only changes that follow the load of B are counted.
        QSignalSpy changed(&store, &SongInfoStore::stateChanged);
        store.load(songInfoTrack(QStringLiteral("B")));

        QTRY_COMPARE_WITH_TIMEOUT(store.state(), SongInfoStore::State::loaded, OrvoTest::kWaitMs);
        QCOMPARE(store.info().album, std::optional(QStringLiteral("Album B")));
        // A stops after its first source, which gives 1. B adds 3 when it has to be looked up,
        // making 4, and nothing when it was remembered.
        QTRY_COMPARE_WITH_TIMEOUT(sources.asked.load(), secondCached ? 1 : 4, OrvoTest::kWaitMs);
        // The one signal is for B's details. Going from loading A to loading B reports nothing,
        // and a result from A's cancelled lookup would raise the count.
        QCOMPARE(changed.size(), 1);
        // A new lookup of A won't be held. Its state must start at loading, because a record left
        // by the cancelled lookup would make it loaded at once.
        sources.held.clear();
        store.load(songInfoTrack(QStringLiteral("A")));
        QCOMPARE(store.state(), SongInfoStore::State::loading);
    }

    // A record that differs from the one shown in any field is shown anew; the same one is not.
    void anyDifferenceNotifies_data()
    {
        QTest::addColumn<SongInfo>("second");
        QTest::addColumn<int>("notices");
        // Each changed row copies this record and alters one field, so a comparison that skipped
        // the field would give 0 notices instead of 1.
        const SongInfo first = songInfoShown();
        SongInfo genre = first;
        genre.genre = QStringLiteral("Rock");
        SongInfo released = first;
        released.releaseDate = QDate(2001, 2, 3);
        SongInfo link = first;
        link.discogsURL = QUrl(QStringLiteral("https://discogs.example/r/1"));
        SongInfo creditNames = first;
        // Only the names inside the credit differ, so the comparison has to reach into the nested
        // list.
        creditNames.credits = {SongCredit{QStringLiteral("Mixed By"), {QStringLiteral("Other")}}};
        QTest::newRow("the same record") << first << 0;
        QTest::newRow("another genre") << genre << 1;
        QTest::newRow("another date") << released << 1;
        QTest::newRow("another link") << link << 1;
        QTest::newRow("other names in a credit") << creditNames << 1;
    }
    void anyDifferenceNotifies()
    {
        QFETCH(SongInfo, second);
        NoSongDetailSources sources;
        SongInfoStore store(sources);
        // Both records are seeded by hand, so each load is answered from memory and the signals
        // can be counted without waiting.
        store.remember(QStringLiteral("file-T"), songInfoShown());
        store.load(songInfoTrack(QStringLiteral("T")));
        // Created after T is shown, so T's own change isn't counted. U has another id, yet the row
        // with the same record expects 0: the content decides, not the id.
        QSignalSpy changed(&store, &SongInfoStore::stateChanged);
        store.remember(QStringLiteral("file-U"), second);
        store.load(songInfoTrack(QStringLiteral("U")));
        QTEST(int(changed.size()), "notices");
        QCOMPARE(store.info(), second);
    }
};

// The moc output is included below because the class with Q_OBJECT is declared in a source file,
// not in a header.
ORVO_TEST_MAIN(SongInfoStoreTest)

#include "tst_songinfostore.moc"
