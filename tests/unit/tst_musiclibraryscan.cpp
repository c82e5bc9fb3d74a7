#include "Model/Music/Library/Cache/MusicCache.h"
#include "Model/Music/Library/FormatProbe.h"
#include "Model/Music/Library/Info/MusicInfo.h"
#include "Model/Music/Library/MusicFiles.h"
#include "Model/Music/Library/MusicLibraryDisk.h"
#include "Model/Music/Library/Sources/MusicSources.h"
#include "Model/Music/Library/Tags/ArtworkFile.h"
#include "Model/Music/Library/Tags/FlacPicture.h"
#include "Model/Music/Library/Tags/MetadataView.h"
#include "Model/Music/Library/TrackIdentity.h"
#include "Platform/Audio/AudioDecoder.h"

#include "AudioFixtures.h"
#include "ManualClock.h"
#include "TaggedFixtures.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using AudioFixtures::Format;
using TaggedFixtures::Item;

namespace {

// Runs work on a thread of its own and answers whether it ended within 30 s, so a reader stuck
// on a pipe fails the test instead of hanging it.
bool endsSoon(std::function<void()> work)
{
    const auto ended = std::make_shared<std::atomic_bool>(false);
    std::thread([work = std::move(work), ended] {
        work();
        ended->store(true);
    }).detach();
    return QTest::qWaitFor([&ended] { return ended->load(); }, 30000);
}

bool makePipe(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// A reader still waiting on the pipe gets its end.
void releasePipe(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
}

} // namespace

// Whole scans over a generated library of two roots.
class MusicLibraryScanTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ManualClock m_clock{QDateTime(QDate(2026, 6, 15), QTime(9, 41), Qt::UTC)};
    std::unique_ptr<MusicSources> m_sources;
    std::unique_ptr<MusicCache> m_cache;
    std::unique_ptr<MusicInfo> m_info;

    QString at(const QString &relative) const { return m_dir.filePath(relative); }

    void song(const QString &relative, Format format, const QList<Item> &items = {})
    {
        QDir().mkpath(QFileInfo(at(relative)).path());
        QVERIFY(AudioFixtures::writeLadder(at(relative), format, {8000, 1, 16, 1}));
        if (!items.isEmpty())
            QVERIFY(TaggedFixtures::tag(at(relative), items));
    }

    QList<Track> scan(const std::function<bool()> &cancelled = [] { return false; })
    {
        return MusicFiles::scan(*m_sources, *m_info, *m_cache, cancelled);
    }

    QStringList titles(const QList<Track> &tracks)
    {
        QStringList out;
        for (const Track &t : tracks)
            out.append(t.title);
        return out;
    }

private Q_SLOTS:
    void init()
    {
        m_info.reset();
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(at("own"));
        m_sources = std::make_unique<MusicSources>(at("MusicLibrary.json"), at("own"));
        m_cache = std::make_unique<MusicCache>(at("cache"), at("support"));
        m_info = std::make_unique<MusicInfo>(m_cache->info(), m_clock);
    }

    void emptyLibraryWritesNothing()
    {
        QVERIFY(scan().isEmpty());
        m_info->waitForWrites();
        QVERIFY(!QFile::exists(m_cache->info()));
    }

    void twoRootsInPathOrder()
    {
        song("own/Album/Track 10.mp3", Format::mp3);
        song("own/Album/Track 2.mp3", Format::mp3);
        song("own/Album/track 3.wav", Format::wav);
        song("added/b.flac", Format::flac);
        song("added/A.flac", Format::flac);
        song("added/not-audio.flac", Format::flac);
        QVERIFY(QFile::resize(at("added/not-audio.flac"), 0));
        m_sources->add({at("added"), at("own/Album")});
        m_sources->remove({at("added/b.flac")});
        const QList<Track> tracks = scan();
        // Sorted as a file browser sorts whole paths; reached twice, listed once; excluded and
        // unreadable files left out.
        QCOMPARE(titles(tracks), (QStringList{"A", "Track 2", "track 3", "Track 10"}));
    }

    void albumsShareTheirCover()
    {
        const QByteArray cover = TaggedFixtures::png(Qt::red);
        song("own/1.flac", Format::flac, {{"vorb/ALBUM", "Blue (Deluxe Edition)"}, {"vorb/ALBUMARTIST", "Band"}});
        song("own/2.flac", Format::flac, {{"vorb/ALBUM", "Blue"}, {"vorb/ALBUMARTIST", "Band"}, {"flac/PICTURE", "3", cover}});
        song("own/3.flac", Format::flac, {{"vorb/ALBUM", "BLUE"}, {"vorb/ARTIST", "Band"}});
        song("own/4.flac", Format::flac, {{"vorb/ALBUM", "Blue"}, {"vorb/ALBUMARTIST", "Other"}});
        song("own/5.flac", Format::flac, {{"vorb/ARTIST", "Band"}});
        const QList<Track> tracks = scan();
        QCOMPARE(tracks.size(), 5);
        const QString shared = ArtworkFile::pathFor(m_cache->artwork(), cover);
        QCOMPARE(tracks[0].artwork, shared);
        QCOMPARE(tracks[1].artwork, shared);
        QCOMPARE(tracks[2].artwork, shared);
        const QString placeholder = QString::fromUtf16(MusicFiles::kPlaceholderArtwork);
        QCOMPARE(tracks[3].artwork, placeholder);
        QCOMPARE(tracks[4].artwork, placeholder);
    }

    // Songs that each carry the same picture, in any format, keep it in one file; another picture
    // has a file of its own.
    void onePictureIsKeptOnce()
    {
        const QByteArray red = TaggedFixtures::png(Qt::red);
        const QByteArray blue = TaggedFixtures::png(Qt::blue);
        song("own/1.flac", Format::flac, {{"vorb/ALBUM", "Blue"}, {"flac/PICTURE", "3", red}});
        song("own/2.flac", Format::flac, {{"vorb/ALBUM", "Blue"}, {"flac/PICTURE", "3", red}});
        song("own/3.mp3", Format::mp3, {{"id3/TALB", "Other"}, {"id3/APIC", {}, red}});
        song("own/4.mp3", Format::mp3, {{"id3/TALB", "Green"}, {"id3/APIC", {}, blue}});
        const QList<Track> tracks = scan();
        QCOMPARE(tracks.size(), 4);
        const QString redFile = ArtworkFile::pathFor(m_cache->artwork(), red);
        const QString blueFile = ArtworkFile::pathFor(m_cache->artwork(), blue);
        QCOMPARE(tracks[0].artwork, redFile);
        QCOMPARE(tracks[1].artwork, redFile);
        QCOMPARE(tracks[2].artwork, redFile);
        QCOMPARE(tracks[3].artwork, blueFile);
        // What songs share is held once, however many songs there are.
        QVERIFY(tracks[1].artwork.isSharedWith(tracks[0].artwork));
        QVERIFY(tracks[2].artwork.isSharedWith(tracks[0].artwork));
        QVERIFY(tracks[1].album.isSharedWith(tracks[0].album));
        QVERIFY(tracks[3].artist.isSharedWith(tracks[0].artist));
        QStringList kept = QDir(m_cache->artwork()).entryList(QDir::Files);
        kept.sort();
        QStringList expected{QFileInfo(redFile).fileName(), QFileInfo(blueFile).fileName()};
        expected.sort();
        QCOMPARE(kept, expected);
    }

    // A cover an earlier scan kept, still carried by a song, is marked as used by the next scan,
    // so the cache's pruning of files unused for 30 days passes it by.
    void aCoverStillCarriedOutlivesThePruning()
    {
        const QByteArray cover = TaggedFixtures::png(Qt::red);
        song("own/1.flac", Format::flac, {{"vorb/ALBUM", "Blue"}, {"flac/PICTURE", "3", cover}});
        const QString kept = scan().value(0).artwork;
        QCOMPARE(kept, ArtworkFile::pathFor(m_cache->artwork(), cover));
        {
            QFile file(kept);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(m_clock.now().addDays(-40), QFileDevice::FileModificationTime));
        }
        QCOMPARE(scan().value(0).artwork, kept);
        m_cache->prune(m_clock, *m_info, [] { return false; });
        QVERIFY(QFile::exists(kept));
    }

    void usedStampsAreWrittenOnceADay()
    {
        song("own/a.mp3", Format::mp3);
        song("own/b.mp3", Format::mp3);
        m_info->set(trackID(at("own/a.mp3")), {});
        m_info->waitForWrites();
        QVERIFY(QFile::remove(m_cache->info()));

        scan();
        m_info->waitForWrites();
        QVERIFY(QFile::remove(m_cache->info()));
        QCOMPARE((*m_info)[trackID(at("own/a.mp3"))]->used, m_clock.now());
        QVERIFY(!(*m_info)[trackID(at("own/b.mp3"))]);

        m_clock.advance(23 * 3600 * 1000);
        scan();
        m_info->waitForWrites();
        QVERIFY(!QFile::exists(m_cache->info()));

        m_clock.advance(3600 * 1000);
        scan();
        m_info->waitForWrites();
        QVERIFY(QFile::exists(m_cache->info()));
    }

    void cancelledScanReadsNoFurther()
    {
        song("own/a.mp3", Format::mp3);
        song("own/b.mp3", Format::mp3);
        song("own/c.mp3", Format::mp3);
        int asked = 0;
        QVERIFY(scan([&asked] { return ++asked > 1; }).isEmpty());
        QCOMPARE(asked, 2);
    }

    void fileVanishingMidScanIsLeftOut()
    {
        song("own/a.mp3", Format::mp3);
        song("own/b.mp3", Format::mp3);
        song("own/c.mp3", Format::mp3);
        // Asked before each file: the walk has listed b, which goes before it is read.
        const QList<Track> tracks = scan([this] { return QFile::remove(at("own/b.mp3")) && false; });
        QCOMPARE(titles(tracks), (QStringList{"a", "c"}));
    }

    void loopsAndLockedFoldersDoNoHarm()
    {
        song("own/a.mp3", Format::mp3);
        QVERIFY(QFile::link(at("own"), at("own/loop")));
        QVERIFY(QFile::link(at("own/gone.mp3"), at("own/dangling.mp3")));
        QDir().mkpath(at("own/locked"));
        QFile::setPermissions(at("own/locked"), QFileDevice::Permissions());
        const QList<Track> tracks = scan();
        QFile::setPermissions(at("own/locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(titles(tracks), QStringList{"a"});
    }

    // Pipes named like songs, links to devices and a pipe added as a source of its own are no
    // songs: opening a pipe waits for a writer, and /dev/zero reads without end. A link to a
    // regular file is one.
    void onlyRegularFilesAreSongs()
    {
        song("own/a.mp3", Format::mp3);
        song("elsewhere/b.flac", Format::flac);
        QVERIFY(makePipe(at("own/pipe.mp3")));
        QVERIFY(makePipe(at("added.flac")));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), at("own/zero-link.mp3")));
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), at("own/null.wav")));
        QVERIFY(QFile::link(at("elsewhere/b.flac"), at("own/link.flac")));
        m_sources->add({at("added.flac")});
        const auto found = std::make_shared<QList<Track>>();
        const bool ended = endsSoon([this, found] { *found = scan(); });
        releasePipe(at("own/pipe.mp3"));
        releasePipe(at("added.flac"));
        QVERIFY(ended);
        QCOMPARE(titles(*found), (QStringList{"a", "link"}));
    }

    // Every reader of song files refuses what is not a regular file before it opens it.
    void readersOpenOnlyRegularFiles_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("pipe") << QString();
        QTest::newRow("link to /dev/zero") << QStringLiteral("/dev/zero");
        QTest::newRow("link to /dev/null") << QStringLiteral("/dev/null");
    }

    void readersOpenOnlyRegularFiles()
    {
        QFETCH(QString, target);
        const QString path = at("own/song.flac");
        QVERIFY(target.isEmpty() ? makePipe(path) : QFile::link(target, path));
        const auto opened = std::make_shared<QStringList>();
        const bool ended = endsSoon([path, opened] {
            if (FormatProbe::probe(path))
                opened->append(QStringLiteral("probe"));
            if (AudioDecoder::open(path))
                opened->append(QStringLiteral("decoder"));
            if (!MetadataView::readFile(path).full.isEmpty())
                opened->append(QStringLiteral("tags"));
            if (FlacPicture::inFile(path))
                opened->append(QStringLiteral("picture"));
        });
        for (int i = 0; i < 4; ++i)
            releasePipe(path);
        QVERIFY(ended);
        QCOMPARE(*opened, QStringList());
    }

    void damagedStateFilesReadAsEmpty()
    {
        song("own/a.mp3", Format::mp3);
        for (const QString &path : {at("MusicLibrary.json"), m_cache->info()}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("\x00\x01garbage{{", 10);
        }
        m_info = std::make_unique<MusicInfo>(m_cache->info(), m_clock);
        QCOMPARE(titles(scan()), QStringList{"a"});
    }

    // The disk's end waits a bounded time for work stuck on the disk (here: the sources' file is
    // a pipe with a writer that writes nothing), and that work, let go later, touches nothing
    // that went.
    void aStuckScanDoesNotHoldTheEnd()
    {
        QTemporaryDir dir;
        const QString sourcesFile = dir.filePath(QStringLiteral("MusicLibrary.json"));
        QVERIFY(makePipe(sourcesFile));
        const MusicLibraryPaths paths{sourcesFile, dir.filePath(QStringLiteral("own")), dir.filePath(QStringLiteral("cache")),
                                      dir.filePath(QStringLiteral("support")), dir.filePath(QStringLiteral("Playlists.json"))};
        auto disk = std::make_unique<MusicLibraryDisk>(paths, m_clock);
        bool answered = false;
        disk->scan(makeCancelFlag(), [&answered](const LibraryScan &) { answered = true; });
        // A writer opens without waiting only once the scan has the pipe open for reading.
        int writer = -1;
        QTRY_VERIFY_WITH_TIMEOUT(
            (writer = ::open(QFile::encodeName(sourcesFile).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) >= 0, 30000);
        disk.reset();
        ::close(writer);
        QVERIFY(!answered);
    }
};

ORVO_TEST_MAIN(MusicLibraryScanTest)
#include "tst_musiclibraryscan.moc"
