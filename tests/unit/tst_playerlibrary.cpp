#include "Model/Music/Library/Info/MusicLookups.h"
#include "Model/Music/Library/MusicFiles.h"
#include "Model/Music/Library/MusicLibraryReader.h"
#include "Model/Music/Playback/OutputSampleRate.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/Music/Player/MusicPlayerRef.h"
#include "Model/Music/Player/PlayerLibrary.h"
#include "Platform/Audio/NullAudioOutput.h"
#include "Platform/Audio/OutputRateDevice.h"
#include "Platform/UserDefaults.h"

#include "ManualClock.h"
#include "TestMain.h"
#include "WavFile.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The disk as the test scripts it: every request waits until the test answers it.
class ReaderFake final : public MusicLibraryReader
{
public:
    struct Scan
    {
        CancelFlag cancelled;
        std::function<void(const LibraryScan &)> done;
    };
    struct Read
    {
        QString path;
        CancelFlag cancelled;
        std::function<void(const std::optional<Track> &)> done;
    };

    void scan(const CancelFlag &cancelled, std::function<void(const LibraryScan &)> done) override
    {
        scans.append({cancelled, std::move(done)});
    }
    void read(const QString &path, const CancelFlag &cancelled,
              std::function<void(const std::optional<Track> &)> done) override
    {
        reads.append({path, cancelled, std::move(done)});
    }
    void prune(const CancelFlag &, std::function<void()> done) override
    {
        ++prunes;
        done();
    }

    QList<Scan> scans;
    QList<Read> reads;
    int prunes = 0;
};

// The lookups as the test scripts them: the songs in `needing` need a lookup, those in
// `lackingDetails` their songwriters; every operation waits until the test answers it.
class LookupsFake final : public MusicLookups
{
public:
    struct Run
    {
        QList<Track> tracks;
        CancelFlag cancelled;
        std::function<void(const QString &, bool)> done;
        std::function<void(const QString &)> updated;
        std::function<void(bool)> finished;
    };
    struct Now
    {
        Track track;
        LookupPriority priority;
        std::function<void()> early;
        std::function<void(bool)> finished;
    };
    struct Details
    {
        Track track;
        std::function<void(const QStringList &)> finished;
    };

    bool needsLookup(const Track &track) const override { return needing.contains(track.id); }
    bool needsDetails(const Track &track) const override { return lackingDetails.contains(track.id); }
    void run(const QList<Track> &tracks, const CancelFlag &cancelled, std::function<void(const QString &, bool)> done,
             std::function<void(const QString &)> updated, std::function<void(bool)> finished) override
    {
        runs.append({tracks, cancelled, std::move(done), std::move(updated), std::move(finished)});
    }
    void lookUpNow(const Track &track, LookupPriority priority, const CancelFlag &, std::function<void()> early,
                   std::function<void(bool)> finished) override
    {
        nows.append({track, priority, std::move(early), std::move(finished)});
    }
    void lookUpDetails(const Track &track, const QList<Track> &, const CancelFlag &,
                       std::function<void(const QStringList &)> finished) override
    {
        details.append({track, std::move(finished)});
    }

    QSet<QString> needing;
    QSet<QString> lackingDetails;
    QList<Run> runs;
    QList<Now> nows;
    QList<Details> details;
};

Track song(const QString &id, const QString &album = QString(), const QString &artwork = QString())
{
    Track track;
    track.id = id;
    track.title = id;
    track.album = album;
    track.artwork = artwork.isEmpty() ? QString::fromUtf16(MusicFiles::kPlaceholderArtwork) : artwork;
    track.path = QStringLiteral("/music/") + id + QStringLiteral(".flac");
    return track;
}

QStringList ids(const QList<Track> &tracks)
{
    QStringList list;
    for (const Track &t : tracks)
        list.append(t.id);
    return list;
}

QStringList sorted(const QSet<QString> &set)
{
    QStringList list(set.cbegin(), set.cend());
    list.sort();
    return list;
}

} // namespace

// The player's library bookkeeping over a scripted disk and scripted lookups: who scans, which
// results count, and what the lookups' answers do to the library, the queue and the spinners.
class PlayerLibraryTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<UserDefaults> m_defaults;
    NullOutputRateDevice m_device;
    std::unique_ptr<OutputSampleRate> m_rate;
    std::unique_ptr<MusicPlayer> m_player;
    MusicPlayerRef m_ref;
    std::unique_ptr<ReaderFake> m_reader;
    std::unique_ptr<LookupsFake> m_lookups;
    std::unique_ptr<PlayerLibrary> m_library;

    // Registers the player and completes one scan with the tracks.
    void scanned(const QList<Track> &tracks)
    {
        m_ref.shared = m_player.get();
        m_library->rescanLibrary();
        m_reader->scans.last().done({tracks, {}});
    }

private Q_SLOTS:
    void init()
    {
        m_clock = std::make_unique<ManualClock>();
        m_defaults = std::make_unique<UserDefaults>(m_dir.filePath(QStringLiteral("defaults.json")), *m_clock);
        m_rate = std::make_unique<OutputSampleRate>(m_device, *m_clock);
        m_player = std::make_unique<MusicPlayer>(*m_defaults, *m_clock, *m_rate,
                                                 [this] { return std::make_unique<NullAudioOutput>(*m_clock); });
        m_ref.shared = nullptr;
        m_reader = std::make_unique<ReaderFake>();
        m_lookups = std::make_unique<LookupsFake>();
        m_library = std::make_unique<PlayerLibrary>(*m_player, m_ref, *m_reader, *m_lookups);
    }

    void cleanup()
    {
        m_library.reset();
        m_player.reset();
    }

    // Nothing scans before the player was registered, nor after the registered player quit.
    void onlyTheRegisteredPlayerScans()
    {
        m_library->rescanLibrary();
        QVERIFY(m_reader->scans.isEmpty());

        QSignalSpy unregistered(m_library.get(), &PlayerLibrary::unregistered);
        m_ref.shared = m_player.get();
        m_library->rescanLibrary();
        QCOMPARE(m_reader->scans.size(), 1);
        m_player->quit();
        QVERIFY(m_ref.shared.isNull());
        QCOMPARE(unregistered.size(), 1);
        // The scan that was running is dropped.
        QVERIFY(m_reader->scans.first().cancelled->load());
        m_reader->scans.first().done({{song(QStringLiteral("a"))}, {QStringLiteral("/music")}});
        QVERIFY(m_player->library().isEmpty());
        QCOMPARE(m_library->libraryRevision(), 0);
        m_library->rescanLibrary();
        QCOMPARE(m_reader->scans.size(), 1);
    }

    // A second rescan cancels the first: whenever the first answers, only the second's list
    // counts, it is watched once, and the cache is pruned once for the run.
    void aNewerScanDropsTheOlder_data()
    {
        QTest::addColumn<bool>("olderAnswersFirst");
        QTest::newRow("older answers first") << true;
        QTest::newRow("older answers last") << false;
    }

    void aNewerScanDropsTheOlder()
    {
        QFETCH(bool, olderAnswersFirst);
        QSignalSpy watched(m_library.get(), &PlayerLibrary::watchListFound);
        m_ref.shared = m_player.get();
        m_library->rescanLibrary();
        m_library->rescanLibrary();
        QCOMPARE(m_reader->scans.size(), 2);
        QVERIFY(m_reader->scans.at(0).cancelled->load());
        QVERIFY(!m_reader->scans.at(1).cancelled->load());
        const LibraryScan older{{song(QStringLiteral("old"))}, {QStringLiteral("/old")}};
        const LibraryScan newer{{song(QStringLiteral("a")), song(QStringLiteral("b"))}, {QStringLiteral("/music")}};
        if (olderAnswersFirst)
            m_reader->scans.at(0).done(older);
        m_reader->scans.at(1).done(newer);
        if (!olderAnswersFirst)
            m_reader->scans.at(0).done(older);

        QCOMPARE(ids(m_player->library()), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(ids(m_library->libraryForLookup()), ids(m_player->library()));
        QCOMPARE(watched.size(), 1);
        QCOMPARE(watched.first().first().toStringList(), QStringList{QStringLiteral("/music")});
        QCOMPARE(m_library->libraryRevision(), 1);
        QCOMPARE(m_reader->prunes, 1);
        m_library->rescanLibrary();
        m_reader->scans.last().done({{song(QStringLiteral("a"))}, {QStringLiteral("/music")}});
        QCOMPARE(m_library->libraryRevision(), 2);
        QCOMPARE(m_reader->prunes, 1);
    }

    // A rescan that finds the songs as they are tells no view, so none builds its rows again; the
    // folders to watch are still reported, and the first scan counts even when it finds nothing.
    // A re-read always tells: the lookup before it may have written lyrics, which no track holds.
    void whatChangesNothingNotifiesNobody_data()
    {
        QTest::addColumn<bool>("reRead");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("notified");
        QTest::newRow("rescan, alike") << false << QStringLiteral("b") << false;
        QTest::newRow("rescan, a new tag") << false << QStringLiteral("B, tagged") << true;
        QTest::newRow("re-read, alike") << true << QStringLiteral("b") << true;
        QTest::newRow("re-read, a new tag") << true << QStringLiteral("B, tagged") << true;
    }

    void whatChangesNothingNotifiesNobody()
    {
        QFETCH(bool, reRead);
        QFETCH(QString, title);
        QFETCH(bool, notified);
        QSignalSpy revisions(m_library.get(), &PlayerLibrary::libraryRevisionChanged);
        QSignalSpy watched(m_library.get(), &PlayerLibrary::watchListFound);
        scanned({});
        QCOMPARE(revisions.size(), 1);
        const Track a = song(QStringLiteral("a"), QStringLiteral("Blue"), QStringLiteral("/covers/blue.img"));
        const Track b = song(QStringLiteral("b"), QStringLiteral("Blue"), QStringLiteral("/covers/blue.img"));
        scanned({a, b});
        m_player->playNext({b});
        QCOMPARE(revisions.size(), 2);

        Track again = b;
        again.title = title;
        if (reRead) {
            m_library->refresh(QStringLiteral("b"));
            m_reader->reads.last().done(again);
        } else {
            scanned({a, again});
        }
        QCOMPARE(revisions.size(), notified ? 3 : 2);
        QCOMPARE(m_player->library().at(1).title, title);
        QCOMPARE(m_player->playQueue().upNext().at(0).title, title);
        QCOMPARE(watched.size(), reRead ? 2 : 3);
    }

    // A rescan while a song plays keeps it playing and shows its new tags at once; the queue
    // keeps its order and takes the new tracks.
    void aRescanKeepsThePlayingSongAndShowsItsNewTags()
    {
        const QString path = m_dir.filePath(QStringLiteral("tone.wav"));
        QVERIFY(writeWav(path, 48000, 2, std::vector<float>(48000 * 2 * 4, 0.1f)));
        Track a = song(QStringLiteral("a"));
        a.path = path;
        Track b = song(QStringLiteral("b"));
        b.path = path;
        scanned({a, b});
        m_player->play(a, QList<Track>{a, b});
        QTRY_VERIFY(m_player->isPlaying());
        QSignalSpy current(m_player.get(), &MusicPlayer::currentChanged);
        QSignalSpy queue(m_player.get(), &MusicPlayer::queueChanged);

        a.title = QStringLiteral("A, tagged");
        b.title = QStringLiteral("B, tagged");
        m_library->rescanLibrary();
        // The second of two songs with one id loses.
        Track other = a;
        other.title = QStringLiteral("a second copy");
        m_reader->scans.last().done({{b, a, other}, {}});

        QVERIFY(m_player->isPlaying());
        QCOMPARE(m_player->current()->title, QStringLiteral("A, tagged"));
        QVERIFY(current.size() >= 1);
        QVERIFY(queue.size() >= 1);
        QCOMPARE(ids(m_player->playQueue().queue()), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(m_player->playQueue().queue().at(1).title, QStringLiteral("B, tagged"));
    }

    // The scan's answer carries its songs indexed, made where the scan ran: the landing takes that
    // index as it is, for the queue's tracks and for Search, instead of making its own on the main
    // thread. A re-read then puts its song in both.
    void theLandingTakesTheIndexTheScanMade()
    {
        const Track a = song(QStringLiteral("a"));
        const Track b = song(QStringLiteral("b"));
        scanned({a, b});
        m_player->playNext({a});

        LibraryScan scan({a, b}, {});
        QCOMPARE(scan.index.byID.value(QStringLiteral("a")).title, QStringLiteral("a"));
        QCOMPARE(scan.index.search.size(), 2);
        scan.index.byID[QStringLiteral("a")].title = QStringLiteral("as indexed");
        scan.index.search[1].titleKey = QStringLiteral("as indexed");
        m_library->rescanLibrary();
        Track renamed = b;
        renamed.title = QStringLiteral("B, renamed");
        scan.tracks[1] = renamed;
        m_reader->scans.last().done(scan);
        QCOMPARE(m_player->playQueue().upNext().at(0).title, QStringLiteral("as indexed"));
        QCOMPARE(m_library->searchIndex().at(1).titleKey, QStringLiteral("as indexed"));

        Track reRead = b;
        reRead.title = QStringLiteral("B, Re-Read");
        m_library->refresh(QStringLiteral("b"));
        m_reader->reads.last().done(reRead);
        QCOMPARE(m_library->searchIndex().size(), 2);
        QCOMPARE(m_library->searchIndex().at(1).id, QStringLiteral("b"));
        QCOMPARE(m_library->searchIndex().at(1).titleKey, QStringLiteral("b, re-read"));
        QCOMPARE(m_library->searchIndex().at(0).titleKey, QStringLiteral("a"));
    }

    // Batch lookups asked while one runs merge into one follow-up batch over the union of their
    // ids; songs that need no lookup start none and leave the spinners alone.
    void batchLookupsMerge()
    {
        m_lookups->needing = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        scanned({song(QStringLiteral("a")), song(QStringLiteral("b")), song(QStringLiteral("c")),
                 song(QStringLiteral("d"))});

        m_library->lookUpMissingInfo({QStringLiteral("d")});
        QVERIFY(m_lookups->runs.isEmpty());
        QVERIFY(m_library->lookingUp().isEmpty());

        m_library->lookUpMissingInfo({QStringLiteral("a")});
        QCOMPARE(m_lookups->runs.size(), 1);
        QCOMPARE(sorted(m_library->lookingUp()), QStringList{QStringLiteral("a")});
        m_library->lookUpMissingInfo({QStringLiteral("b")});
        m_library->lookUpMissingInfo({QStringLiteral("c"), QStringLiteral("d")});
        QCOMPARE(m_lookups->runs.size(), 1);

        m_lookups->runs.at(0).done(QStringLiteral("a"), false);
        QVERIFY(m_library->lookingUp().isEmpty());
        m_lookups->runs.at(0).finished(false);
        QCOMPARE(m_lookups->runs.size(), 2);
        QCOMPARE(ids(m_lookups->runs.at(1).tracks), (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
        QCOMPARE(sorted(m_library->lookingUp()), (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
        m_lookups->runs.at(1).finished(false);
        QCOMPARE(m_lookups->runs.size(), 2);
        QVERIFY(m_library->lookingUp().isEmpty());
    }

    // A song starting while the batch runs joins the spinners; when the batch ends only the
    // urgent lookups still in flight keep theirs. A batch that says so asks for a rescan.
    void theBatchsEndKeepsTheUrgentSpinners()
    {
        m_lookups->needing = {QStringLiteral("a"), QStringLiteral("b")};
        scanned({song(QStringLiteral("a")), song(QStringLiteral("b"))});
        m_library->lookUpMissingInfo({QStringLiteral("a")});
        m_library->lookUpFirst(song(QStringLiteral("b")), LookupPriority::userInitiated);
        m_library->lookUpFirst(song(QStringLiteral("b")), LookupPriority::utility);
        QCOMPARE(m_lookups->nows.size(), 1);
        QCOMPARE(sorted(m_library->lookingUp()), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));

        m_lookups->runs.at(0).finished(true);
        QCOMPARE(sorted(m_library->lookingUp()), QStringList{QStringLiteral("b")});
        QCOMPARE(m_reader->scans.size(), 2);

        m_lookups->nows.at(0).finished(true);
        QVERIFY(m_library->lookingUp().isEmpty());
        // Found: the song is read again.
        QCOMPARE(m_reader->reads.size(), 1);
        QCOMPARE(m_reader->reads.at(0).path, song(QStringLiteral("b")).path);
        m_library->lookUpFirst(song(QStringLiteral("b")), LookupPriority::utility);
        QCOMPARE(m_lookups->nows.size(), 2);
    }

    // A song read again with the placeholder cover borrows the cover of another song of exactly
    // its album; without an album, or without such a song, it keeps the placeholder.
    void aReReadSongBorrowsItsAlbumsCover_data()
    {
        QTest::addColumn<QString>("album");
        QTest::addColumn<QString>("artwork");
        QTest::newRow("same album") << QStringLiteral("Blue") << QStringLiteral("/covers/blue.img");
        QTest::newRow("no album") << QString() << QString::fromUtf16(MusicFiles::kPlaceholderArtwork);
        QTest::newRow("album differs in case") << QStringLiteral("blue") << QString::fromUtf16(MusicFiles::kPlaceholderArtwork);
    }

    void aReReadSongBorrowsItsAlbumsCover()
    {
        QFETCH(QString, album);
        QFETCH(QString, artwork);
        const Track a = song(QStringLiteral("a"), QStringLiteral("Blue"), QStringLiteral("/covers/blue.img"));
        const Track b = song(QStringLiteral("b"));
        const Track c = song(QStringLiteral("c"), QStringLiteral("Blue"));
        scanned({c, a, b});
        m_player->playNext({b});
        QSignalSpy revisions(m_library.get(), &PlayerLibrary::libraryRevisionChanged);

        m_library->refresh(QStringLiteral("b"));
        QCOMPARE(m_reader->reads.size(), 1);
        Track read = b;
        read.album = album;
        read.title = QStringLiteral("read again");
        m_reader->reads.at(0).done(read);

        QCOMPARE(revisions.size(), 1);
        QCOMPARE(m_player->library().at(2).artwork, artwork);
        QCOMPARE(m_player->library().at(2).title, QStringLiteral("read again"));
        QCOMPARE(m_library->libraryForLookup().at(2).title, QStringLiteral("read again"));
        QCOMPARE(m_player->playQueue().upNext().at(0).title, QStringLiteral("read again"));
    }

    // A song that can't be read again, or whose read comes back after the player quit, keeps its
    // old track everywhere.
    void aFailedOrLateReadChangesNothing_data()
    {
        QTest::addColumn<bool>("quitFirst");
        QTest::addColumn<bool>("readable");
        QTest::newRow("unreadable") << false << false;
        QTest::newRow("after quit") << true << true;
    }

    void aFailedOrLateReadChangesNothing()
    {
        QFETCH(bool, quitFirst);
        QFETCH(bool, readable);
        scanned({song(QStringLiteral("a"))});
        m_library->refresh(QStringLiteral("a"));
        m_library->refresh(QStringLiteral("missing"));
        QCOMPARE(m_reader->reads.size(), 1);
        if (quitFirst)
            m_player->quit();
        Track read = song(QStringLiteral("a"));
        read.title = QStringLiteral("changed");
        m_reader->reads.at(0).done(readable ? std::optional<Track>(read) : std::nullopt);
        QCOMPARE(m_player->library().at(0).title, QStringLiteral("a"));
        QCOMPARE(m_library->libraryRevision(), 1);
    }

    // Songwriter lookups run one at a time in the order asked; a song is asked once per run
    // unless the look-up-again action forgot it.
    void detailsAreAskedOncePerSong()
    {
        m_lookups->lackingDetails = {QStringLiteral("a"), QStringLiteral("b")};
        scanned({song(QStringLiteral("a")), song(QStringLiteral("b"))});
        m_library->wantDetails(song(QStringLiteral("a")));
        m_library->wantDetails(song(QStringLiteral("b")));
        m_library->wantDetails(song(QStringLiteral("a")));
        QCOMPARE(m_lookups->details.size(), 1);
        m_lookups->details.at(0).finished({QStringLiteral("a")});
        QCOMPARE(m_reader->reads.size(), 1);
        QCOMPARE(m_lookups->details.size(), 2);
        QCOMPARE(m_lookups->details.at(1).track.id, QStringLiteral("b"));
        m_lookups->details.at(1).finished({});

        m_library->wantDetails(song(QStringLiteral("a")));
        QCOMPARE(m_lookups->details.size(), 2);
        m_library->lookUpAgain({QStringLiteral("a")});
        m_library->wantDetails(song(QStringLiteral("a")));
        QCOMPARE(m_lookups->details.size(), 3);
    }

    // Quitting drops every lookup's late answers, empties the spinners and stops the details chain.
    void quittingDropsTheLookups()
    {
        m_lookups->needing = {QStringLiteral("a"), QStringLiteral("b")};
        m_lookups->lackingDetails = {QStringLiteral("a"), QStringLiteral("b")};
        scanned({song(QStringLiteral("a")), song(QStringLiteral("b"))});
        m_library->lookUpMissingInfo({QStringLiteral("a")});
        m_library->lookUpFirst(song(QStringLiteral("b")), LookupPriority::utility);
        m_library->wantDetails(song(QStringLiteral("a")));
        m_library->wantDetails(song(QStringLiteral("b")));
        m_player->quit();
        QVERIFY(m_library->lookingUp().isEmpty());
        QVERIFY(m_lookups->runs.at(0).cancelled->load());

        m_lookups->runs.at(0).done(QStringLiteral("a"), true);
        m_lookups->runs.at(0).updated(QStringLiteral("a"));
        m_lookups->runs.at(0).finished(true);
        m_lookups->nows.at(0).early();
        m_lookups->nows.at(0).finished(true);
        m_lookups->details.at(0).finished({QStringLiteral("a")});
        QVERIFY(m_reader->reads.isEmpty());
        QCOMPARE(m_reader->scans.size(), 1);
        QCOMPARE(m_lookups->details.size(), 1);
        QVERIFY(m_library->lookingUp().isEmpty());
    }

    // Starting a song asks for its lookup first, then for the next songs'; Up Next asks for at
    // most three of the songs put there.
    void startingAndQueueingAskForLookups()
    {
        const QString path = m_dir.filePath(QStringLiteral("tone.wav"));
        QVERIFY(writeWav(path, 48000, 2, std::vector<float>(48000 * 2, 0.1f)));
        QList<Track> songs;
        for (const char *id : {"a", "b", "c", "d", "e"}) {
            Track t = song(QString::fromLatin1(id));
            t.path = path;
            songs.append(t);
            m_lookups->needing.insert(t.id);
        }
        scanned(songs);
        m_player->play(songs.at(0), songs);
        QTRY_COMPARE(m_lookups->nows.size(), 4);
        QCOMPARE(m_lookups->nows.at(0).track.id, QStringLiteral("a"));
        QCOMPARE(m_lookups->nows.at(0).priority, LookupPriority::userInitiated);
        QCOMPARE(m_lookups->nows.at(3).track.id, QStringLiteral("d"));
        QCOMPARE(m_lookups->nows.at(3).priority, LookupPriority::utility);

        m_lookups->needing.insert(QStringLiteral("f"));
        m_lookups->needing.insert(QStringLiteral("g"));
        Track f = song(QStringLiteral("f"));
        m_player->playLater({songs.at(4), f, song(QStringLiteral("g")), song(QStringLiteral("h"))});
        QCOMPARE(m_lookups->nows.size(), 7);
        QCOMPARE(m_lookups->nows.at(6).track.id, QStringLiteral("g"));
    }
};

ORVO_TEST_MAIN(PlayerLibraryTest)

#include "tst_playerlibrary.moc"
