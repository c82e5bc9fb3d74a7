/*
 * Puts the Now Playing page alone in a window and drives it with real input events, while fake
 * player and home objects supply its data and record what it asks for. Each test gets fresh
 * objects from init(), fills the fakes or the lyrics store, and calls show(), which hands them to
 * the page. The page's timed behaviour runs on a manual clock, so tests move time on instead of
 * waiting for it. The import test differs: it gives the page the real lyrics store and home model
 * and sets the properties itself.
 */
#include "App/SystemServices.h"
#include "Apps/Music/Lyrics/LyricsViewState.h"
#include "Model/Areas/MusicServices.h"
#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/Music/App/MusicHomeModel.h"
#include "Model/Music/App/NowPlayingModel.h"
#include "Model/Music/Lyrics/LyricsStore.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Platform/HostDisk.h"

#include "ManualClock.h"
#include "QmlScene.h"
#include "SceneQuery.h"
#include "TestMain.h"
#include "TestServices.h"
#include "WavFile.h"

#include <QFile>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <memory>

namespace {

// The player's face the Now Playing page reads and drives, with what it was asked to do.
class NowPlayingPlayerFake : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double currentTime MEMBER currentTime)
    Q_PROPERTY(double duration MEMBER duration NOTIFY durationChanged)
    Q_PROPERTY(bool isPlaying MEMBER isPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(int seekRevision MEMBER seekRevision NOTIFY seekRevisionChanged)
    Q_PROPERTY(bool shuffle MEMBER shuffle NOTIFY queueChanged)
    Q_PROPERTY(int repeatMode MEMBER repeatMode NOTIFY queueChanged)
    Q_PROPERTY(QVariantList upNext MEMBER upNext NOTIFY queueChanged)
    Q_PROPERTY(QVariantList upcoming MEMBER upcoming NOTIFY queueChanged)

public:
    // Has no notify signal, so a write alone tells QML bindings nothing. Tests follow a write with
    // a seek or a step of the clock.
    double currentTime = 0;
    // In seconds. The expected numbers below build on it: half is 100, and 150 leaves 50.
    double duration = 200;
    bool isPlaying = false;
    int seekRevision = 0;
    bool shuffle = false;
    int repeatMode = 0;
    QVariantList upNext;
    QVariantList upcoming;
    // Calls are logged in order, so a test can check the count as well as the values.
    QList<double> seeks;
    QList<int> skips;
    QList<int> removals;

    // The position is stored before the signal goes out, so whoever reads currentTime in answer to
    // it gets the new value.
    Q_INVOKABLE void seek(double seconds)
    {
        seeks << seconds;
        currentTime = seconds;
        ++seekRevision;
        Q_EMIT seekRevisionChanged();
    }
    // This and the removal below only log the index. The queue stays as the test set it, so rows
    // do not move or vanish after a click.
    Q_INVOKABLE void skipTo(int index) { skips << index; }
    Q_INVOKABLE void removeFromUpNext(int index) { removals << index; }
    Q_INVOKABLE void clearUpNext() {}
    Q_INVOKABLE void previous() {}
    Q_INVOKABLE void next() {}

Q_SIGNALS:
    void durationChanged();
    void isPlayingChanged();
    void seekRevisionChanged();
    void queueChanged();
};

// Home's face: the song the page shows.
class NowPlayingHomeFake : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantMap featured MEMBER featured CONSTANT)
    Q_PROPERTY(bool hasFeatured READ hasFeatured CONSTANT)

public:
    // The ID must equal the one loadLyrics() gives its lyrics, which ties those lyrics to the
    // shown song.
    QVariantMap featured{{QStringLiteral("id"), QStringLiteral("song")},
                         {QStringLiteral("title"), QStringLiteral("The Song")},
                         {QStringLiteral("artist"), QStringLiteral("The Artist")},
                         {QStringLiteral("album"), QStringLiteral("The Album")}};
    bool hasFeatured() const { return true; }
};

// The page is created only once player is set, so store and home must be assigned before it;
// otherwise the page would start with null for them.
const char *const kNowPlayingScene = R"(
import QtQuick
import OrvoOS

Window {
    id: root
    width: 1000; height: 700; visible: true
    property QtObject player
    property QtObject home
    property LyricsStore store
    Loader {
        anchors.fill: parent
        active: root.player !== null
        sourceComponent: NowPlaying {
            player: root.player
            home: root.home
            store: root.store
        }
    }
}
)";

// Makes a song as the map the page reads: queueSong(2) has the ID q2 and the title Queued 2.
QVariantMap queueSong(int i)
{
    return {{QStringLiteral("id"), QStringLiteral("q%1").arg(i)},
            {QStringLiteral("title"), QStringLiteral("Queued %1").arg(i)},
            {QStringLiteral("artist"), QStringLiteral("Someone")}};
}

} // namespace

// The Now Playing page with real mouse and wheel over a fake player: the scrubber seeks once per
// drag, the lyrics take the wheel and come back, a click on a line seeks, Up Next's rows skip and
// remove, and lyrics are imported through the file panel.
class NowPlayingScreenSceneTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<TestServices> m_services;
    // One disk serves all the tests. It is declared before m_store, which is built on it, and so
    // outlives it.
    HostDisk m_disk;
    std::unique_ptr<LyricsStore> m_store;
    std::unique_ptr<NowPlayingPlayerFake> m_player;
    std::unique_ptr<NowPlayingHomeFake> m_home;
    std::unique_ptr<QmlScene> m_scene;

    QQuickWindow *window() const { return m_scene->window.get(); }
    // The first visible item of that name, or null.
    QQuickItem *shown(const char *name) const
    {
        return SceneQuery::visibleNamed(window()->contentItem(), QString::fromLatin1(name)).value(0);
    }
    QList<QQuickItem *> allShown(const char *name) const
    {
        return SceneQuery::visibleNamed(window()->contentItem(), QString::fromLatin1(name));
    }
    NowPlayingModel &model() const { return m_services->root().music().nowPlaying(); }
    // Sets player last, because that assignment is what makes the Loader build the page.
    void show()
    {
        window()->setProperty("store", QVariant::fromValue<QObject *>(m_store.get()));
        window()->setProperty("home", QVariant::fromValue<QObject *>(m_home.get()));
        window()->setProperty("player", QVariant::fromValue<QObject *>(m_player.get()));
        QTRY_VERIFY(shown("nowPlaying"));
    }
    // Waits until the item has stopped moving, so the centre worked out for the click is still
    // right when the press arrives. A null item fails the test here.
    void click(QQuickItem *item)
    {
        QVERIFY(item);
        QTRY_VERIFY(SceneQuery::settled(item));
        QTest::mouseClick(window(), Qt::LeftButton, {}, SceneQuery::centreOf(item));
    }
    void loadLyrics(int count)
    {
        QList<LyricLine> lines;
        for (int i = 0; i < count; ++i) {
            LyricLine line;
            line.start = i * 4;
            line.end = line.start + 3;
            line.text = QStringLiteral("Line number %1 of the song").arg(i);
            lines.append(line);
        }
        m_store->setLyrics({QStringLiteral("song"), lines, false, std::nullopt, std::nullopt});
    }

private Q_SLOTS:
    void init()
    {
        // The order follows the dependencies: the services take a pointer to the clock, and the
        // scene needs the services' root.
        m_clock = std::make_unique<ManualClock>();
        m_services = std::make_unique<TestServices>(m_clock.get());
        m_store = std::make_unique<LyricsStore>(m_disk, MusicCache::standard());
        m_player = std::make_unique<NowPlayingPlayerFake>();
        m_home = std::make_unique<NowPlayingHomeFake>();
        // Set before the scene is built, so the page opens with its lyrics column.
        model().setShowLyrics(true);
        m_scene = std::make_unique<QmlScene>(kNowPlayingScene, m_services->root());
        QVERIFY(QTest::qWaitForWindowExposed(window(), OrvoTest::kWaitMs));
    }

    void cleanup()
    {
        // The scene goes first because its page still refers to the objects below, and the clock
        // goes last because the services hold a pointer to it.
        m_scene.reset();
        m_services.reset();
        m_store.reset();
        m_player.reset();
        m_home.reset();
        m_clock.reset();
    }

    // Dragging the scrubber previews the position; the song seeks once, where the drag ended.
    void aScrubberDragSeeksOnce()
    {
        show();
        QQuickItem *scrubber = shown("nowPlayingScrubber");
        QVERIFY(scrubber);
        QTRY_VERIFY(SceneQuery::settled(scrubber));
        // The drag starts 10 points inside the left edge, halfway down.
        const QPointF left = scrubber->mapToScene(QPointF(10, scrubber->height() / 2));
        const double y = left.y();
        QTest::mousePress(window(), Qt::LeftButton, {}, left.toPoint());
        // Moves in steps of 10 points, like a hand would, so the page sees a drag under way and
        // not one jump.
        for (double x = left.x() + 10; x <= left.x() + scrubber->width() / 2; x += 10)
            QTest::mouseMove(window(), QPointF(x, y).toPoint());
        QVERIFY2(m_player->seeks.isEmpty(), "a drag under way only previews");
        // The fake's position is still 0 here, so any other time in the label can only come from
        // the drag.
        const QString previewed = shown("nowPlayingElapsed")->property("text").toString();
        QVERIFY(previewed != QStringLiteral("0:00"));
        QTest::mouseRelease(window(), Qt::LeftButton, {}, QPointF(left.x() + scrubber->width() / 2, y).toPoint());
        QCOMPARE(m_player->seeks.size(), 1);
        // The drag ends 10 points past the middle. Half of 200 s is 100, and the 10 s of tolerance
        // allow for that offset.
        QVERIFY2(std::abs(m_player->seeks.first() - 100) < 10, qPrintable(QString::number(m_player->seeks.first())));
        // The times follow the player again.
        m_player->currentTime = 150;
        // The seek raises the signal that makes the page read the position again: 150 s shows as
        // 2:30, and the remaining 200 - 150 = 50 s as -0:50.
        m_player->seek(150);
        QTRY_COMPARE(shown("nowPlayingElapsed")->property("text").toString(), QStringLiteral("2:30"));
        QCOMPARE(shown("nowPlayingRemaining")->property("text").toString(), QStringLiteral("-0:50"));
    }

    // A notch of the wheel moves the lyrics 12 points; 3 s later they return; a click on a line
    // seeks to its start.
    void theLyricsTakeTheWheelAndClicks()
    {
        loadLyrics(20);
        show();
        QTRY_VERIFY(shown("nowPlayingLyricsView"));
        LyricsViewState *state = window()->findChild<LyricsViewState *>(QStringLiteral("lyricsState"));
        QVERIFY(state);
        m_player->currentTime = 8.5;
        m_clock->advance(LyricsViewState::kPollMs);
        QCOMPARE(state->current(), 2);

        QQuickItem *column = shown("nowPlayingLyrics");
        const QPointF at = column->mapToScene(QPointF(column->width() / 2, column->height() / 2));
        QTest::mouseMove(window(), at.toPoint());
        // An angle delta of 120 is one notch of an ordinary wheel. sendEvent delivers at once, so
        // the offset can be compared without waiting.
        QWheelEvent wheel(at, window()->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window(), &wheel);
        QCOMPARE(state->userOffset(), 12.0);
        // Only the manual clock moves, so the return takes no real time. The offset must be back
        // at 0 before the row's resting place is measured below.
        m_clock->advance(LyricsViewState::kReturnMs);
        QCOMPARE(state->userOffset(), 0.0);

        // Finds a row by its line ID, so the order of the items in the scene does not matter. Null
        // if that line has no visible row.
        const auto lyricRow = [this](int id) -> QQuickItem * {
            for (QQuickItem *row : allShown("lyricRow")) {
                if (row->property("lineId").toInt() == id)
                    return row;
            }
            return nullptr;
        };
        // The current line rests 35 % down the column, which starts 47.5 points down the page.
        const double anchor = 47.5 + (700 - 95) * 0.35;
        // The middle of the row is compared, to within a point, and polled because the row may
        // still be on its way.
        QTRY_VERIFY(lyricRow(2) && std::abs(lyricRow(2)->mapToScene(QPointF(0, lyricRow(2)->height() / 2)).y() - anchor) < 1);
        QQuickItem *line = lyricRow(3);
        QVERIFY(line);
        QTest::mouseClick(window(), Qt::LeftButton, {}, line->mapToScene(QPointF(40, line->height() / 2)).toPoint());
        QCOMPARE(m_player->seeks, QList<double>{12});
    }

    // Up Next: the queued songs with their remove buttons, the heading, then the play order; a
    // click on a row skips to its place in the upcoming list.
    void upNextRowsSkipAndRemove()
    {
        m_player->upNext = {queueSong(0)};
        // The play order includes the queued song at its head, so the page has to leave it out of
        // the second list: 4 upcoming less 1 queued gives 3 rows.
        m_player->upcoming = {queueSong(0), queueSong(1), queueSong(2), queueSong(3)};
        show();
        click(shown("upNextButton"));
        QTRY_VERIFY(shown("upNextPanel"));
        QTRY_COMPARE(allShown("queuedRow").size(), 1);
        QCOMPARE(allShown("upcomingRow").size(), 3);
        QCOMPARE(shown("upNextListHeading")->property("text").toString(), QStringLiteral("Next from the List"));
        // Up Next takes the place of the lyrics in the side column.
        QTRY_VERIFY(!shown("nowPlayingLyrics"));

        // The second row below the heading is Queued 2. Its index in the upcoming list is 2, since
        // the queued song counts as 0; the row's own index of 1 would skip to the wrong song.
        QQuickItem *second = allShown("upcomingRow").at(1)->findChild<QQuickItem *>(QStringLiteral("queueRowButton"));
        click(second);
        QCOMPARE(m_player->skips, QList<int>{2});
        click(shown("removeFromUpNext"));
        QCOMPARE(m_player->removals, QList<int>{0});

        // The lyrics button leaves Up Next and flips lyrics: the side column closes altogether.
        click(shown("lyricsButton"));
        QTRY_VERIFY(!shown("upNextPanel"));
        QVERIFY(!model().showLyrics());
        // init() switched lyrics on, so this click switches them off. With no side column the
        // controls, 420 wide, are centred in the 1000 point window at x = 290.
        QTRY_COMPARE(shown("nowPlayingControls")->x(), (1000.0 - 420) / 2);
    }

    // Without lyrics the page offers to import a file; the panel takes .lrc and .ttml files by
    // their names, and the chosen file goes to the store for the shown song, lyrics switched on.
    void importLyricsThroughTheFilePanel()
    {
        QTemporaryDir dir;
        const QString wav = dir.filePath(QStringLiteral("song.wav"));
        // One second of stereo sound: 48000 frames of two samples each.
        QVERIFY(writeWav(wav, 48000, 2, std::vector<float>(48000 * 2, 0.1f)));
        Track track;
        track.id = QStringLiteral("real");
        track.title = QStringLiteral("Real Song");
        track.path = wav;
        // The track is cued in the real player, since the real home model and store used here do
        // not know the fake one.
        m_services->root().music().player().cue(track, 0);
        // Assigned by hand in the same order as in show(), with player last; show() itself would
        // pass in the fakes.
        window()->setProperty("store", QVariant::fromValue<QObject *>(&m_services->root().music().lyrics()));
        window()->setProperty("home", QVariant::fromValue<QObject *>(&m_services->root().music().home()));
        window()->setProperty("player", QVariant::fromValue<QObject *>(m_player.get()));
        QTRY_VERIFY(shown("noLyrics"));
        QCOMPARE(shown("lyricsButton")->property("help").toString(),
                 QStringLiteral("No lyrics for this song yet: import a .lrc, .ttml or .txt file"));

        FolderPickerCenter &picker = m_services->root().folderPicker();
        // Raises the button's signal directly, without the mouse, as only the request that follows
        // matters here.
        QVERIFY(QMetaObject::invokeMethod(shown("importLyricsButton"), "clicked"));
        QTRY_VERIFY(picker.request().has_value());
        QCOMPARE(picker.request()->title, QStringLiteral("Choose lyrics for “Real Song” (.lrc, .ttml or .txt)"));
        QCOMPARE(picker.request()->mode.types, (QStringList{"*.lrc", "*.ttml", "*.txt"}));
        // Switched off after the request is open, so the later check shows that finishing the
        // import turns lyrics on again.
        model().setShowLyrics(false);
        const QString file = dir.filePath(QStringLiteral("words.lrc"));
        QFile lrc(file);
        QVERIFY(lrc.open(QIODevice::WriteOnly));
        lrc.write("[00:00.50]Imported words\n");
        // Closing flushes the text, which must be on disk before the picker hands over the file.
        lrc.close();
        // Stands in for the user's choice in the panel. Lyrics are on as soon as this returns,
        // while the store's contents are polled because they may arrive later.
        picker.finish(QList<QUrl>{QUrl::fromLocalFile(file)});
        QVERIFY(model().showLyrics());
        const LyricsStore &store = m_services->root().music().lyrics();
        QTRY_COMPARE(store.trackIDText(), QStringLiteral("real"));
        QTRY_COMPARE(store.lineTexts(), QStringList{QStringLiteral("Imported words")});
    }
};

ORVO_TEST_MAIN(NowPlayingScreenSceneTest)
#include "tst_nowplayingscreen_scene.moc"
