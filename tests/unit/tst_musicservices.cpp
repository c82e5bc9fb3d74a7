#include "Core/Assets/Assets.h"
#include "Core/Localization/Localization.h"
#include "Model/Areas/MusicServices.h"
#include "Model/Music/Library/Cache/MusicCache.h"
#include "Model/Music/Library/TrackIdentity.h"
#include "Model/Music/Library/Watch/MusicFolderWatcher.h"
#include "Model/Music/Lyrics/LyricsStore.h"
#include "Model/Music/Player/MusicPlaybackPosition.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/Music/Player/MusicSession.h"
#include "Model/Music/Player/PlayerLibrary.h"
#include "Platform/Audio/NullAudioOutput.h"
#include "Platform/UserDefaults.h"

#include "ManualClock.h"
#include "OutputRateDeviceFake.h"
#include "TestMain.h"
#include "WavFile.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The music area made alone over a library in a temporary folder, a null sound device and a fake
// output-rate device: it brings the player to life when shown, follows the folders it scanned and
// lets them go when the player quits.
class MusicServicesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<OutputRateDeviceFake> m_device;

    QString path(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<MusicServices> makeArea(const Localization *localization = nullptr)
    {
        const MusicLibraryPaths paths{path(QStringLiteral("support/MusicLibrary.json")), path(QStringLiteral("Music")),
                                      path(QStringLiteral("cache")), path(QStringLiteral("support")),
                                      path(QStringLiteral("support/Playlists.json"))};
        ManualClock &clock = *m_clock;
        return std::make_unique<MusicServices>(MusicServices::Setup{
            clock, *m_defaults, [&clock] { return std::make_unique<NullAudioOutput>(clock); }, paths,
            m_device.get(), nullptr, nullptr, nullptr, nullptr, nullptr, localization});
    }

    QString song(const QString &name)
    {
        const QString file = path(QStringLiteral("Music/") + name);
        writeWav(file, 44100, 2, std::vector<float>(44100 * 2 * 3, 0.1f));
        return file;
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("Music")));
        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("support")));
        m_clock = std::make_unique<ManualClock>();
        m_defaults = std::make_unique<UserDefaults>(path(QStringLiteral("defaults.json")), *m_clock);
        m_device = std::make_unique<OutputRateDeviceFake>(*m_clock);
    }

    // Without a saved position the start registers nothing; Music's window registers the player,
    // whose scan reads the library and watches its folder; a new song there rescans; quitting
    // lets the player and the folder go.
    void shownItScansAndWatchesUntilItQuits()
    {
        song(QStringLiteral("01 One.wav"));
        const auto music = makeArea();
        PlayerLibrary &library = music->library();
        music->session().restoreAtStart();
        QVERIFY(music->ref().shared.isNull());

        music->session().appShown();
        QCOMPARE(music->ref().shared.data(), &music->player());
        QTRY_COMPARE(library.libraryRevision(), 1);
        QCOMPARE(music->player().library().size(), 1);
        QCOMPARE(music->watcher().watching(), QStringList{QDir::cleanPath(path(QStringLiteral("Music")))});

        song(QStringLiteral("02 Two.wav"));
        QTRY_VERIFY((m_clock->advance(100), library.libraryRevision() == 2));
        QCOMPARE(music->player().library().size(), 2);
        QTRY_VERIFY(music->playlists());

        music->player().quit();
        QVERIFY(music->ref().shared.isNull());
        QVERIFY(music->watcher().watching().isEmpty());
        library.rescanLibrary();
        m_clock->advance(2000);
        QCOMPARE(library.libraryRevision(), 2);
    }

    // A position saved at the last quit: the start registers the player and rescans, and the
    // scan's end loads the saved song paused at its time. At the end the position is saved again.
    void aSavedSongComesBackAtStart()
    {
        const QString file = song(QStringLiteral("Saved.wav"));
        m_defaults->set(QLatin1String(MusicPlaybackPosition::kKey),
                        MusicPlaybackPosition{trackID(file), 2.0}.encoded());
        const auto music = makeArea();
        MusicPlayer &player = music->player();
        music->session().restoreAtStart();
        QCOMPARE(music->ref().shared.data(), &player);
        QTRY_VERIFY(player.hasTrack());
        QCOMPARE(player.currentTrackId(), trackID(file));
        QVERIFY(!player.isPlaying());
        QCOMPARE(player.playbackTime(), 2.0);

        player.seek(1.5);
        music->session().willTerminate();
        QCOMPARE(player.savedPlayback()->seconds, 1.5);
    }

    // Lyrics in another language than the interface's can be translated, whichever the interface
    // language is and when it changes.
    void lyricsTranslateIntoTheInterfaceLanguage()
    {
        Localization localization(path(QStringLiteral("bundle")));
        localization.setCode(QStringLiteral("de"));
        const auto music = makeArea(&localization);
        LyricsStore &lyrics = music->lyrics();
        const auto show = [&](const QString &language) {
            LyricLine line;
            line.text = QStringLiteral("Hallo");
            lyrics.setLyrics({QStringLiteral("song"), {line}, false, language, {}});
        };
        show(QStringLiteral("en"));
        QVERIFY(lyrics.canTranslate());
        show(QStringLiteral("de"));
        QVERIFY(!lyrics.canTranslate());

        QSignalSpy changed(&lyrics, &LyricsStore::canTranslateChanged);
        localization.setCode(QStringLiteral("en"));
        QCOMPARE(changed.size(), 1);
        QVERIFY(lyrics.canTranslate());
    }

    // The covers the views read from the cache count as used while the area lives, and only those.
    void readingACachedCoverTouchesIt()
    {
        const QDateTime old = QDateTime::currentDateTime().addDays(-40);
        const auto stale = [old](const QString &file) {
            QFile f(file);
            if (!f.open(QIODevice::ReadWrite))
                return false;
            return f.setFileTime(old, QFileDevice::FileModificationTime);
        };
        const auto touched = [old](const QString &file) {
            return QFileInfo(file).lastModified() > old.addDays(1);
        };
        QString inside;
        const QString outside = path(QStringLiteral("cover.png"));
        {
            const auto music = makeArea();
            inside = music->disk().cache().artwork() + QStringLiteral("/file-1.img");
            QImage cover(4, 4, QImage::Format_RGB32);
            cover.fill(Qt::red);
            QVERIFY(cover.save(inside, "PNG"));
            QVERIFY(cover.save(outside, "PNG"));
            QVERIFY(stale(inside) && stale(outside));
            Assets::image(QString(), inside);
            Assets::image(QString(), outside);
            QVERIFY(touched(inside));
            QVERIFY(!touched(outside));
        }
        Assets::forget(inside);
        QVERIFY(stale(inside));
        Assets::image(QString(), inside);
        QVERIFY(!touched(inside));
    }
};

ORVO_TEST_MAIN(MusicServicesTest)

#include "tst_musicservices.moc"
