#include "Model/Music/Player/MusicPlayer.h"
#include "Model/SystemState/SystemState.h"

#include "RunningSystem.h"
#include "SceneQuery.h"
#include "SteppedAnimationTime.h"
#include "TestMain.h"
#include "WavFile.h"

#include <QPointer>
#include <QTemporaryDir>

#include <functional>

namespace {

using SceneQuery::centreOf;

// Five-second songs of quiet sound in a folder of their own.
struct NowPlayingSongs
{
    QTemporaryDir dir;

    Track song(const QString &id)
    {
        Track track;
        track.id = id;
        track.title = QStringLiteral("Song ") + id;
        track.artist = QStringLiteral("Artist ") + id;
        track.path = dir.filePath(id + QStringLiteral(".wav"));
        writeWav(track.path, 48000, 2, std::vector<float>(48000 * 2 * 5, 0.1f));
        return track;
    }
};

} // namespace

// The song now playing in the menu bar's capsule and dropdown and in Control Center, driven with
// the mouse over the system's own player.
class NowPlayingSceneTest : public QObject
{
    Q_OBJECT

    static void click(RunningSystem &s, QQuickItem *item)
    {
        QVERIFY(item);
        QTRY_VERIFY(RunningSystem::settled(item));
        QTest::mouseClick(s.window, Qt::LeftButton, {}, centreOf(item));
    }

    static QQuickItem *find(QQuickItem *root, const std::function<bool(QQuickItem *)> &match)
    {
        if (match(root))
            return root;
        for (QQuickItem *child : root->childItems()) {
            if (QQuickItem *found = find(child, match))
                return found;
        }
        return nullptr;
    }

    // The now-playing dropdown, open and settled.
    static QQuickItem *openCard(RunningSystem &s)
    {
        QQuickItem *capsule = s.named(QStringLiteral("nowPlayingItem"));
        if (!capsule)
            return nullptr;
        QTest::mouseClick(s.window, Qt::LeftButton, {}, centreOf(capsule));
        QQuickItem *card = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            card = s.named(QStringLiteral("nowPlayingCard"));
            return card && card->isVisible() && RunningSystem::settled(card);
        }, OrvoTest::kWaitMs);
        return shown ? card : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Stepped animation time needs the basic render loop, chosen when the first window shows.
        qputenv("QSG_RENDER_LOOP", "basic");
    }

    // The capsule stands in the bar while a song is loaded, and only then; it fades out as it goes.
    void theCapsuleShowsWhileASongIsLoaded()
    {
        RunningSystem s;
        QVERIFY(s.start());
        NowPlayingSongs songs;
        MusicPlayer &player = s.services.root().music().player();
        QVERIFY(!s.named(QStringLiteral("nowPlayingItem")));

        player.cue(songs.song(QStringLiteral("a")), 0);
        QTRY_VERIFY(s.named(QStringLiteral("nowPlayingItem")));
        QQuickItem *capsule = s.named(QStringLiteral("nowPlayingItem"));
        QTRY_VERIFY(RunningSystem::settled(capsule));
        // Left of the Wi-Fi item, the capsule 100 × 21.5.
        QQuickItem *cover = s.named(QStringLiteral("capsuleCover"));
        QVERIFY(cover);
        QCOMPARE(cover->parentItem()->width(), 100.0);
        QCOMPARE(cover->parentItem()->height(), 21.5);
        QVERIFY(capsule->mapToScene({}).x() < s.named(QStringLiteral("wifiSymbol"))->mapToScene({}).x());

        // It leaves shrinking towards 0.8 as it fades, then goes. Stepped time, so that the fade
        // is seen under way however slow the machine.
        QPointer<QQuickItem> leaving = capsule;
        SteppedAnimationTime time;
        time.install();
        player.stop();
        QVERIFY(time.stepUntil([&] { return !leaving || (leaving->opacity() > 0 && leaving->opacity() < 1); }));
        QVERIFY(leaving);
        QVERIFY(leaving->scale() < 1 && leaving->scale() >= 0.8);
        QVERIFY(time.stepUntil([&] { return !leaving || leaving->opacity() == 0; }));
        time.uninstall();
        QTRY_VERIFY(!s.named(QStringLiteral("nowPlayingItem")));
        QTRY_VERIFY(!leaving);
    }

    // The dropdown's buttons play, pause and skip, and leave the dropdown open.
    void theDropdownPlaysPausesAndSkips()
    {
        RunningSystem s;
        QVERIFY(s.start());
        NowPlayingSongs songs;
        MusicPlayer &player = s.services.root().music().player();
        const Track a = songs.song(QStringLiteral("a"));
        const Track b = songs.song(QStringLiteral("b"));
        const Track c = songs.song(QStringLiteral("c"));
        player.play(b, QList<Track>{a, b, c});
        QTRY_VERIFY(player.isPlaying());
        QTRY_VERIFY(s.named(QStringLiteral("nowPlayingItem")));
        QTRY_VERIFY(RunningSystem::settled(s.named(QStringLiteral("nowPlayingItem"))));

        // Held weakly: a dropdown closed by a song change would leave it dangling.
        QPointer<QQuickItem> card = openCard(s);
        QVERIFY(card);
        QCOMPARE(RunningSystem::named(card, QStringLiteral("cardTitle"))->property("text").toString(), "Song b");
        QCOMPARE(RunningSystem::named(card, QStringLiteral("cardArtist"))->property("text").toString(), "Artist b");
        QCOMPARE(card->width(), 280.0);

        click(s, RunningSystem::named(card, QStringLiteral("cardPlay")));
        QTRY_VERIFY(!player.isPlaying());
        click(s, RunningSystem::named(card, QStringLiteral("cardPlay")));
        QTRY_VERIFY(player.isPlaying());
        click(s, RunningSystem::named(card, QStringLiteral("cardNext")));
        QTRY_COMPARE(player.currentTrackId(), "c");
        QVERIFY(card);
        QTRY_COMPARE(RunningSystem::named(card, QStringLiteral("cardTitle"))->property("text").toString(), "Song c");
        click(s, RunningSystem::named(card, QStringLiteral("cardPrevious")));
        QTRY_COMPARE(player.currentTrackId(), "b");
        QVERIFY(card);
        QCOMPARE(s.named(QStringLiteral("nowPlayingCard")), card.data());
        QVERIFY(card->isVisible());
        // Qt 6.4 crashes tearing down a hovered area inside a shader-drawn panel: leave it first.
        QTest::mouseMove(s.window, QPoint(640, 400));
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY(!s.named(QStringLiteral("nowPlayingCard")));
    }

    // A click on the card's cover and titles opens Music on Now Playing, or brings its window
    // forward there, and closes the dropdown.
    void theCardOpensMusicOnNowPlaying_data()
    {
        QTest::addColumn<bool>("musicOpen");
        QTest::newRow("Music not running") << false;
        QTest::newRow("Music open behind Settings") << true;
    }
    void theCardOpensMusicOnNowPlaying()
    {
        QFETCH(bool, musicOpen);
        RunningSystem s;
        QVERIFY(s.start());
        NowPlayingSongs songs;
        MusicPlayer &player = s.services.root().music().player();
        WindowTable &windows = s.system().windows();
        if (musicOpen) {
            windows.open(AppID::music);
            windows.open(AppID::settings);
            QTRY_COMPARE(windows.focusedApp(), AppID::settings);
        }
        player.cue(songs.song(QStringLiteral("a")), 0);
        QTRY_VERIFY(s.named(QStringLiteral("nowPlayingItem")));
        QTRY_VERIFY(RunningSystem::settled(s.named(QStringLiteral("nowPlayingItem"))));

        QQuickItem *card = openCard(s);
        QVERIFY(card);
        click(s, RunningSystem::named(card, QStringLiteral("nowPlayingHeader")));
        QTRY_COMPARE(s.system().pages().musicPage(), MusicPage::nowPlaying);
        QTRY_COMPARE(windows.focusedApp(), AppID::music);
        QTRY_VERIFY(!s.named(QStringLiteral("nowPlayingCard")));
        QVERIFY(!player.isPlaying());
    }

    // Control Center's row shows the loaded song, plays, pauses and skips without closing, and a
    // click beside its buttons opens Music on Now Playing and closes the panel. Without a song it
    // reads "Not Playing", and play starts the library's first song.
    void controlCenterPlaysTheSongNowPlaying()
    {
        RunningSystem s;
        QVERIFY(s.start());
        NowPlayingSongs songs;
        MusicPlayer &player = s.services.root().music().player();
        const Track a = songs.song(QStringLiteral("a"));
        const Track b = songs.song(QStringLiteral("b"));
        player.setLibrary({a, b});
        s.system().overlays().toggleControlCenter();
        QQuickItem *row = s.named(QStringLiteral("nowPlaying"));
        QVERIFY(row);
        QTRY_COMPARE(s.named(QStringLiteral("controlCenter"))->opacity(), 1.0);
        const auto text = [&](const char *name) {
            return RunningSystem::named(row, QString::fromLatin1(name))->property("text").toString();
        };
        QCOMPARE(text("nowPlayingTitle"), "Not Playing");
        QCOMPARE(text("nowPlayingArtist"), "Tunefleet");

        click(s, RunningSystem::named(row, QStringLiteral("nowPlayingPlay")));
        QTRY_VERIFY(player.isPlaying());
        QCOMPARE(player.currentTrackId(), "a");
        QTRY_COMPARE(text("nowPlayingTitle"), "Song a");
        QCOMPARE(text("nowPlayingArtist"), "Artist a");
        QTRY_COMPARE(RunningSystem::named(row, QStringLiteral("nowPlayingArtwork"))->scale(), 1.0);

        click(s, RunningSystem::named(row, QStringLiteral("nowPlayingNext")));
        QTRY_COMPARE(player.currentTrackId(), "b");
        click(s, RunningSystem::named(row, QStringLiteral("nowPlayingPlay")));
        QTRY_VERIFY(!player.isPlaying());
        QVERIFY(s.system().overlays().controlCenterOpen());

        click(s, RunningSystem::named(row, QStringLiteral("nowPlayingArtwork")));
        QTRY_COMPARE(s.system().pages().musicPage(), MusicPage::nowPlaying);
        QTRY_COMPARE(s.system().windows().focusedApp(), AppID::music);
        QVERIFY(!s.system().overlays().controlCenterOpen());
    }

    // With Music in front, its Controls menu in the bar drives the player.
    void theBarsControlsMenuDrivesThePlayer()
    {
        RunningSystem s;
        QVERIFY(s.start());
        NowPlayingSongs songs;
        MusicPlayer &player = s.services.root().music().player();
        const Track a = songs.song(QStringLiteral("a"));
        const Track b = songs.song(QStringLiteral("b"));
        player.play(a, QList<Track>{a, b});
        QTRY_VERIFY(player.isPlaying());
        s.system().windows().open(AppID::music);
        QTRY_COMPARE(s.system().windows().focusedApp(), AppID::music);

        // The menu's rows are made again as the player's state changes, so a row is found anew
        // until one stands still.
        const auto clickSettled = [&](const std::function<bool(QQuickItem *)> &match) {
            QQuickItem *found = nullptr;
            QTRY_VERIFY(([&] {
                found = NowPlayingSceneTest::find(s.window->contentItem(), match);
                return found && RunningSystem::settled(found);
            }()));
            QTest::mouseClick(s.window, Qt::LeftButton, {}, centreOf(found));
        };
        const auto choose = [&](const QString &title) {
            clickSettled([](QQuickItem *item) { return item->property("menu").toString() == u"appMenu:Controls"; });
            clickSettled([&](QQuickItem *item) {
                return item->objectName() == u"menuRow" && item->property("title").toString() == title
                    && item->width() > 0;
            });
            QTRY_VERIFY(!s.named(QStringLiteral("dropdown")));
        };
        choose(QStringLiteral("Pause"));
        QVERIFY(!player.isPlaying());
        choose(QStringLiteral("Next"));
        QTRY_COMPARE(player.currentTrackId(), "b");
        choose(QStringLiteral("Repeat One"));
        QCOMPARE(player.repeatMode(), MusicPlayer::RepeatMode::one);
    }
};

ORVO_TEST_MAIN(NowPlayingSceneTest)
#include "tst_nowplaying_scene.moc"
