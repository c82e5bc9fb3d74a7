#include "Model/Areas/MusicServices.h"
#include "Model/Music/App/NowPlayingModel.h"
#include "Model/Music/Lyrics/LyricsStore.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/Music/Player/MusicSession.h"
#include "Model/Music/Player/PlayerLibrary.h"
#include "Model/SystemState/PageRequests.h"
#include "Platform/Audio/NullAudioOutput.h"
#include "Platform/UserDefaults.h"

#include "ManualClock.h"
#include "OutputRateDeviceFake.h"
#include "TestMain.h"
#include "WavFile.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Now Playing's state over the music area made alone, with two songs in its Music folder: the
// side switches kept in the defaults, lyrics loads that follow the shown song while the page is
// on screen, the play button and the "…" menu.
class NowPlayingModelTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<OutputRateDeviceFake> m_device;
    std::unique_ptr<MusicServices> m_music;

    QString path(const QString &name) const { return m_dir->filePath(name); }
    NowPlayingModel &model() const { return m_music->nowPlaying(); }
    MusicPlayer &player() const { return m_music->player(); }

    static QStringList titles(const QList<MenuItem> &items)
    {
        QStringList lines;
        for (const MenuItem &item : items)
            lines << (item.kind == MenuItem::Kind::separator ? QStringLiteral("-") : item.title);
        return lines;
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("Music")));
        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("support")));
        for (const QString &name : {QStringLiteral("01 One.wav"), QStringLiteral("02 Two.wav")})
            QVERIFY(writeWav(path(QStringLiteral("Music/") + name), 44100, 2, std::vector<float>(44100 * 2 * 3, 0.1f)));
        m_clock = std::make_unique<ManualClock>();
        m_defaults = std::make_unique<UserDefaults>(path(QStringLiteral("defaults.json")), *m_clock);
        m_device = std::make_unique<OutputRateDeviceFake>(*m_clock);
        const MusicLibraryPaths paths{path(QStringLiteral("support/MusicLibrary.json")), path(QStringLiteral("Music")),
                                      path(QStringLiteral("cache")), path(QStringLiteral("support")),
                                      path(QStringLiteral("support/Playlists.json"))};
        ManualClock &clock = *m_clock;
        m_music = std::make_unique<MusicServices>(MusicServices::Setup{
            clock, *m_defaults, [&clock] { return std::make_unique<NullAudioOutput>(clock); }, paths, m_device.get(),
            nullptr});
        m_music->session().appShown();
        QTRY_COMPARE(player().library().size(), 2);
        QTRY_VERIFY(m_music->playlists());
    }

    void cleanup()
    {
        m_music.reset();
    }

    // Lyrics are wanted and translations not until the user says otherwise; both are kept, and a
    // change made elsewhere (the View menu) reaches the page.
    void theSideSwitchesAreKept()
    {
        QVERIFY(model().showLyrics());
        QVERIFY(!model().showTranslation());
        QSignalSpy lyrics(&model(), &NowPlayingModel::showLyricsChanged);
        model().setShowLyrics(false);
        model().setShowTranslation(true);
        QCOMPARE(m_defaults->boolValue(QStringLiteral("music.showLyrics")), false);
        QCOMPARE(m_defaults->boolValue(QStringLiteral("lyrics.translation")), true);
        m_defaults->set(QStringLiteral("music.showLyrics"), true);
        QCOMPARE(lyrics.count(), 2);
        QVERIFY(model().showLyrics());
    }

    // Lyrics load for the shown song only while the page is on screen, and again for a new song.
    void lyricsFollowTheShownSongOnScreen()
    {
        LyricsStore &store = m_music->lyrics();
        const QString first = player().library().first().id;
        QVERIFY(!store.trackID());
        model().setActive(true);
        QTRY_COMPARE(store.trackIDText(), first);

        const Track second = player().library().at(1);
        player().play(second);
        QTRY_COMPARE(store.trackIDText(), second.id);

        model().setActive(false);
        player().play(player().library().first());
        QCOMPARE(store.trackID(), second.id);
    }

    // With nothing loaded the play button starts the shown song; then it toggles.
    void playStartsTheShownSongThenToggles()
    {
        QVERIFY(!player().hasTrack());
        model().playOrPause();
        QCOMPARE(player().currentTrackId(), player().library().first().id);
        QTRY_VERIFY(player().isPlaying());
        model().playOrPause();
        QVERIFY(!player().isPlaying());
    }

    void repeatCyclesOffAllOneOff()
    {
        using Mode = MusicPlayer::RepeatMode;
        QList<Mode> seen;
        for (int i = 0; i < 3; ++i) {
            model().cycleRepeat();
            seen << player().repeatMode();
        }
        QCOMPARE(seen, (QList<Mode>{Mode::all, Mode::one, Mode::off}));
    }

    // The lyrics file goes to the store for the shown song and switches lyrics on; the panel
    // matches lyrics files by their extensions and remembers its folder.
    void importingLyricsSwitchesThemOn()
    {
        model().setShowLyrics(false);
        QFile lrc(path(QStringLiteral("song.lrc")));
        QVERIFY(lrc.open(QIODevice::WriteOnly));
        lrc.write("[00:01.00]Imported line\n");
        lrc.close();
        model().importFile(lrc.fileName());
        QVERIFY(model().showLyrics());
        const LyricsStore &store = m_music->lyrics();
        QTRY_COMPARE(store.trackIDText(), player().library().first().id);
        QTRY_COMPARE(store.lineTexts(), QStringList{QStringLiteral("Imported line")});

        const FolderPickerRequest request = model().lyricsRequest(*m_defaults, [](const QUrl &) {});
        QCOMPARE(request.mode.kind, FolderPickerMode::Kind::file);
        QCOMPARE(request.mode.types, (QStringList{"*.lrc", "*.ttml", "*.txt"}));
        QCOMPARE(request.rememberKey, QStringLiteral("music.lyrics"));
        QCOMPARE(request.prompt, QStringLiteral("Import"));
        QVERIFY(request.title.contains(player().library().first().title));
        QVERIFY(request.start.path().endsWith(QStringLiteral("/Downloads")));
    }

    // The "…" menu names the favourite's state, and ends with the estimated-timing note only while
    // the lyrics' timing is estimated.
    void theSongMenu()
    {
        PageRequests &pages = *new PageRequests(*m_clock, this);
        QCOMPARE(titles(model().songMenu(&pages, nullptr).items),
                 (QStringList{"Go to Library", "Add to Favourites", "-", "Add Music…", "-", "Song Info…",
                              "Import Lyrics…"}));
        model().setFavourite(true);
        QVERIFY(model().favourite());
        QCOMPARE(titles(model().songMenu(&pages, nullptr).items).at(1), QStringLiteral("Remove from Favourites"));

        LyricsStore::Lyrics estimated;
        estimated.trackID = player().library().first().id;
        estimated.lines = {LyricLine{}};
        estimated.estimated = true;
        m_music->lyrics().setLyrics(estimated);
        const QList<MenuItem> menu = model().songMenu(&pages, nullptr).items;
        QCOMPARE(menu.last().title, QStringLiteral("Lyric timing is estimated"));
        QVERIFY(!menu.last().enabled);

        QSignalSpy opened(&model(), &NowPlayingModel::songInfoOpened);
        for (const MenuItem &item : menu) {
            if (item.title == QStringLiteral("Song Info…"))
                item.action();
        }
        QCOMPARE(opened.count(), 1);
    }
};

ORVO_TEST_MAIN(NowPlayingModelTest)
#include "tst_nowplayingmodel.moc"
