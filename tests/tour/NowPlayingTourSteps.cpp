/*
 * Pictures Music's Now Playing page with a song and lyrics made for it, paused at times chosen for
 * what they show. showNowPlaying is the common start: it cues the song, puts the lyrics in, opens
 * the page and waits for its background. Each step calls it with an appearance and a time, then
 * adds a panel or the narrow stage, and its check decides when the picture is taken. The steps
 * share the player, the lyrics store, Music's window and the narrow stage, and the closing step
 * clears these away.
 */
#include "SurfaceTourSteps.h"

#include "TourScene.h"

#include "WavFile.h"

#include "App/SystemServices.h"
#include "Apps/Music/Background/AMLLBackgroundDriver.h"
#include "Model/Music/App/NowPlayingModel.h"
#include "Model/Music/Lookup/SongInfoStore.h"
#include "Model/Music/Lyrics/LyricsStore.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/SystemState/SystemState.h"

#include <QDir>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>

using namespace TourScene;

namespace {

// A 40-second quiet song with a painted cover, cued at a chosen time so a picture holds still.
Track nowPlayingTourSong()
{
    // The folder has a fixed name and the files are written only when missing, so later runs use
    // them again. A change to the sound or the painted cover shows only after the old files are
    // deleted.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QStringLiteral("/orvo-now-playing-tour");
    QDir().mkpath(folder);
    Track track;
    track.id = QStringLiteral("now-playing-tour");
    track.title = QStringLiteral("Harbour Lights");
    track.artist = QStringLiteral("The Lanterns");
    track.album = QStringLiteral("Ember Roads");
    track.path = folder + QStringLiteral("/harbour.wav");
    track.artwork = folder + QStringLiteral("/harbour.png");
    // The quality is optional and has to be created before its fields can be set. Its sample rate
    // is the one the file is written with below.
    track.audioQuality.emplace();
    track.audioQuality->codec = QStringLiteral("WAV");
    track.audioQuality->lossless = true;
    track.audioQuality->sampleRate = 8000;
    // 8000 samples a second for 40 seconds make 320000 samples in one channel. That outlasts the
    // final lyric line, which ends at 36.
    if (!QFileInfo::exists(track.path))
        writeWav(track.path, 8000, 1, std::vector<float>(8000 * 40, 0.02f));
    if (!QFileInfo::exists(track.artwork)) {
        QImage cover(256, 256, QImage::Format_RGB32);
        QPainter painter(&cover);
        QLinearGradient gradient(0, 0, 256, 256);
        gradient.setColorAt(0, QColor(0xd9, 0x6a, 0x2b));
        gradient.setColorAt(1, QColor(0x3b, 0x2a, 0x7a));
        painter.fillRect(cover.rect(), gradient);
        painter.setBrush(QColor(0xf4, 0xc4, 0x5a));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(170, 90), 48, 48);
        painter.end();
        cover.save(track.artwork);
    }
    return track;
}

// The trackID has to equal the id of nowPlayingTourSong, as showNowPlaying compares the two.
LyricsStore::Lyrics nowPlayingTourLyrics()
{
    LyricsStore::Lyrics lyrics;
    lyrics.trackID = QStringLiteral("now-playing-tour");
    const auto line = [](double start, double end, const QString &text, const QString &translation) {
        LyricLine made;
        made.start = start;
        made.end = end;
        made.text = text;
        // A line without a translation leaves the field unset, which is not the same as an empty
        // translation.
        if (!translation.isEmpty())
            made.translation = translation;
        return made;
    };
    lyrics.lines << line(2, 5.5, QStringLiteral("Morning light along the harbour wall"), QStringLiteral("Morgenlicht an der Hafenmauer"));
    LyricLine sung = line(6, 10, QStringLiteral("Every lantern turning into gold"), QStringLiteral("Jede Laterne wird zu Gold"));
    // The words follow on without gaps from 6 to 10, like the line itself. At 7.9, the time most
    // steps use, "turning" is 0.3 of its 0.8 seconds in.
    sung.words = {{QStringLiteral("Every"), 6, 6.6}, {QStringLiteral("lantern"), 6.6, 7.6}, {QStringLiteral("turning"), 7.6, 8.4},
                  {QStringLiteral("into"), 8.4, 8.9}, {QStringLiteral("gold"), 8.9, 10}};
    lyrics.lines << sung;
    // The line before the gap is as tall as a line gets: background vocals and a translation.
    LyricLine beforeGap = line(10.5, 13, QStringLiteral("Call me when the tide comes in"), QStringLiteral("Ruf mich, wenn die Flut kommt"));
    beforeGap.background = {{QStringLiteral("(tide"), 12, 12.5}, {QStringLiteral("comes in)"), 12.5, 13}};
    lyrics.lines << beforeGap;
    // Nothing is sung from 13 to 30, a gap of 17 seconds, and the gap steps stop at 20, inside it.
    lyrics.lines << line(30, 33, QStringLiteral("And we sail before the night"), QString());
    lyrics.lines << line(33.5, 36, QStringLiteral("Nothing left to hold"), QString());
    return lyrics;
}

QQuickItem *nowPlayingPage()
{
    return findItem(window, QStringLiteral("nowPlaying"));
}

// The page's background has loaded the cover, faded its newest mesh in and the still cover out.
bool nowPlayingBackgroundIn()
{
    // The driver is looked for inside the page, so without a page there is none and the answer is
    // false.
    QQuickItem *page = nowPlayingPage();
    const auto *driver = page ? page->findChild<AMLLBackgroundDriver *>(QStringLiteral("backgroundDriver")) : nullptr;
    const QQuickItem *still = findItem(window, QStringLiteral("backgroundStill"));
    // The count is tested before the newest mesh is read at index count minus one. Both halves
    // matter: the mesh fully in and the still cover hidden.
    return driver && driver->meshCount() >= 1 && driver->compositeAlpha(driver->meshCount() - 1) >= 1 && still
        && !still->isVisible();
}

bool nowPlayingShows(const QString &objectName, bool dark)
{
    QQuickItem *item = findItem(window, objectName);
    return system().preferences().isDark() == dark && nowPlayingPage() && item && item->isVisible()
        && windowAtRest(window, AppID::music) && Tour::atRest(item);
}

// Without a window for Music the rectangle is empty.
QRectF nowPlayingFrame()
{
    const std::optional<WindowState> state = system().windows().windowState(WindowKey::app(AppID::music));
    return state ? state->frame.translated(0, 32.5).adjusted(-36, -30, 36, 42) : QRectF();
}

// Music open on Now Playing with the tour's song paused at `seconds`, lyrics and translations on.
void showNowPlaying(bool dark, double seconds)
{
    system().preferences().setDark(dark);
    MusicServices &music = services->music();
    const Track song = nowPlayingTourSong();
    // Only the first step has to cue the song. Later ones find it current and just move it to
    // their time.
    if (music.player().currentTrackId() != song.id)
        music.player().cue(song, seconds);
    else
        music.player().seek(seconds);
    // The page reads the song's lyrics files when it first shows it; the tour's lines go in after.
    const bool reads = music.lyrics().trackIDText() != song.id;
    // Whether the page will read lyrics had to be decided above, before setLyrics puts the tour's
    // id into the store. Listening starts before the page opens, so a signal sent while it does is
    // counted.
    QSignalSpy settled(&music.lyrics(), &LyricsStore::settled);
    music.lyrics().setLyrics(nowPlayingTourLyrics());
    music.nowPlaying().setShowLyrics(true);
    music.nowPlaying().setShowTranslation(true);
    system().pages().setMusicPage(MusicPage::nowPlaying);
    system().windows().open(AppID::music);
    Tour::waitFor([] { return nowPlayingPage() != nullptr; });
    if (QQuickItem *page = nowPlayingPage()) {
        // The page keeps its panels between steps. Both are closed here, so a step that wants one
        // has to open it after this call.
        page->setProperty("showQueue", false);
        page->setProperty("showInfo", false);
    }
    // The read that opening the page sets off can replace the lines put in earlier, so they go in
    // a second time once it has finished. When the store already held this song there is no such
    // read, and waiting for it would be in vain.
    if (reads) {
        Tour::waitFor([&settled] { return settled.count() > 0; });
        music.lyrics().setLyrics(nowPlayingTourLyrics());
    }
    // The background fades the cover in from black; the picture shows it in.
    Tour::waitFor(nowPlayingBackgroundIn);
}

void setPageFlag(const char *flag, bool on)
{
    if (QQuickItem *page = nowPlayingPage())
        page->setProperty(flag, on);
}

// Ids count from zero, so 1 is the second line. The row has to have the focus and to have stopped
// scrolling.
bool currentLyricShown(int id)
{
    return findItem(window->contentItem(), [id](const QQuickItem *item) {
               return item->objectName() == u"lyricRow" && item->property("lineId").toInt() == id
                   && item->property("lyricsFocus").toBool() && item->isVisible() && Tour::atRest(item);
           }) != nullptr;
}

// Music's window is never narrower than 560 points, so the narrow page stands alone on the desktop.
const QRectF kNarrowFrame(200, 80, 460, 600);
// Turns null when the stage is deleted, which lets showNarrowStage make it again and the closing
// step check that it is gone.
QPointer<QQuickItem> g_narrowStage;

void showNarrowStage()
{
    // The dark step finds the stage from the light one and keeps it.
    if (g_narrowStage)
        return;
    QQmlComponent component(qmlEngine(window->contentItem()));
    component.setData("import OrvoOS\nNowPlaying { objectName: \"nowPlayingNarrow\" }",
                      QUrl(QStringLiteral("qrc:/tour/NowPlayingNarrow.qml")));
    auto *stage = qobject_cast<QQuickItem *>(component.create());
    // A failure is written to the log with the QML errors. The pointer stays null, so the step's
    // check does not hold.
    if (!stage) {
        qWarning("%s", qPrintable(component.errorString()));
        return;
    }
    // Only the visual parent is set, so the stage belongs to nobody and the closing step has to
    // delete it. The large z puts it above its siblings in the window.
    stage->setParentItem(window->contentItem());
    stage->setZ(1e6);
    stage->setPosition(kNarrowFrame.topLeft());
    stage->setSize(kNarrowFrame.size());
    g_narrowStage = stage;
}

} // namespace

QList<Tour::Step> nowPlayingTourSteps()
{
    // Each of these functions builds one step for either appearance, so the light and dark
    // pictures differ in nothing else.
    const auto lyrics = [](bool dark) {
        return Tour::Step{
            .name = dark ? QStringLiteral("now-playing-lyrics-dark") : QStringLiteral("now-playing-lyrics"),
            // A word of the second line half sung, translations under the lines.
            .action = [dark](Tour &) { showNowPlaying(dark, 7.9); },
            .shows = [dark] { return system().preferences().isDark() == dark && currentLyricShown(1); },
            .settles = false,
            .crop = nowPlayingFrame,
        };
    };
    const auto gap = [](bool dark) {
        return Tour::Step{
            .name = dark ? QStringLiteral("now-playing-gap-dark") : QStringLiteral("now-playing-gap"),
            .action = [dark](Tour &) { showNowPlaying(dark, 20); },
            .shows = [dark, atRest = lyricsGapAtRest(window, nowPlayingPage)] {
                // The check for the gap is made once with the step and kept in it, so the same one
                // is asked each time.
                return system().preferences().isDark() == dark && atRest();
            },
            .settles = false,
            .crop = nowPlayingFrame,
        };
    };
    const auto upNext = [](bool dark) {
        return Tour::Step{
            .name = dark ? QStringLiteral("now-playing-up-next-dark") : QStringLiteral("now-playing-up-next"),
            .action = [dark](Tour &) {
                showNowPlaying(dark, 7.9);
                MusicPlayer &player = services->music().player();
                // Filled once: the dark step finds the songs already queued and does not add them
                // again.
                if (player.playQueue().upNext().isEmpty()) {
                    QList<Track> queued;
                    for (const QString &title : {QStringLiteral("Copper Sky"), QStringLiteral("Slow Harbour"),
                                                 QStringLiteral("Paper Boats")}) {
                        Track track = nowPlayingTourSong();
                        // The copies share the tour song's sound and cover. Only the id and the
                        // title differ, so the queue sees three separate songs.
                        track.id = title;
                        track.title = title;
                        queued << track;
                    }
                    player.playLater(queued);
                }
                // This comes after showNowPlaying, which has just closed the panel.
                setPageFlag("showQueue", true);
            },
            .shows = [dark] { return nowPlayingShows(QStringLiteral("upNextPanel"), dark); },
            .settles = false,
            .crop = nowPlayingFrame,
        };
    };
    const auto details = [](bool dark) {
        return Tour::Step{
            .name = dark ? QStringLiteral("now-playing-details-dark") : QStringLiteral("now-playing-details"),
            .action = [dark](Tour &) {
                showNowPlaying(dark, 7.9);
                SongInfo info;
                info.album = QStringLiteral("Ember Roads");
                info.genre = QStringLiteral("Ambient");
                info.releaseDate = QDate(2024, 3, 8);
                info.writers = {QStringLiteral("Mira Holt")};
                // The details are stored under the song's id before they are loaded, so the load
                // has them at hand.
                services->music().songInfo().remember(QStringLiteral("now-playing-tour"), info);
                services->music().songInfo().load(nowPlayingTourSong());
                setPageFlag("showInfo", true);
            },
            .shows = [dark] { return nowPlayingShows(QStringLiteral("songInfoCard"), dark); },
            .settles = false,
            .crop = nowPlayingFrame,
        };
    };
    const auto narrow = [](bool dark) {
        return Tour::Step{
            .name = dark ? QStringLiteral("now-playing-narrow-dark") : QStringLiteral("now-playing-narrow"),
            .action = [dark](Tour &) {
                showNowPlaying(dark, 7.9);
                // The window served to bring up the song and its lyrics. The narrow page shows the
                // same player and lyrics, so it can stand without it.
                system().windows().close(WindowKey::app(AppID::music));
                showNarrowStage();
                Tour::pause(3000);
            },
            .shows = [dark] {
                if (!g_narrowStage || system().preferences().isDark() != dark)
                    return false;
                // The controls have to exist and be hidden, which tells that the page has taken on
                // its narrow layout.
                QQuickItem *controls = findItem(g_narrowStage, [](const QQuickItem *item) {
                    return item->objectName() == u"nowPlayingControls";
                });
                // Any line with the focus will do, once it has stopped moving.
                QQuickItem *lyrics = findItem(g_narrowStage, [](const QQuickItem *item) {
                    return item->objectName() == u"lyricRow" && item->property("lyricsFocus").toBool();
                });
                return controls && !controls->isVisible() && lyrics && Tour::atRest(lyrics);
            },
            .settles = false,
            .crop = [] { return kNarrowFrame; },
        };
    };
    return {
        lyrics(false), lyrics(true), gap(false), gap(true), upNext(false), upNext(true),
        details(false), details(true), narrow(false), narrow(true),
        {
            .name = "now-playing-closed",
            .action = [](Tour &) {
                // Deleting clears the pointer, which the check below relies on; with no stage made
                // it does nothing.
                delete g_narrowStage.data();
                services->music().player().stop();
                system().preferences().setDark(false);
                system().pages().setMusicPage(MusicPage::home);
                system().windows().close(WindowKey::app(AppID::music));
            },
            .shows = [] { return !g_narrowStage && windowFolded(window, AppID::music); },
        },
    };
}
