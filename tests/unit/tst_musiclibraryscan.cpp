#include "Model/Music/Library/Cache/MusicCache.h"
#include "Model/Music/Library/Info/MusicInfo.h"
#include "Model/Music/Library/MusicFiles.h"
#include "Model/Music/Library/Sources/MusicSources.h"
#include "Model/Music/Library/TrackIdentity.h"

#include "AudioFixtures.h"
#include "ManualClock.h"
#include "TaggedFixtures.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using AudioFixtures::Format;
using TaggedFixtures::Item;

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
        const QString shared = m_cache->artwork() + '/' + trackID(at("own/2.flac")) + ".img";
        QCOMPARE(tracks[0].artwork, shared);
        QCOMPARE(tracks[1].artwork, shared);
        QCOMPARE(tracks[2].artwork, shared);
        const QString placeholder = QString::fromUtf16(MusicFiles::kPlaceholderArtwork);
        QCOMPARE(tracks[3].artwork, placeholder);
        QCOMPARE(tracks[4].artwork, placeholder);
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
};

ORVO_TEST_MAIN(MusicLibraryScanTest)
#include "tst_musiclibraryscan.moc"
