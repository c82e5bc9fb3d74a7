/*
 * Tour steps that picture the lyrics view in three states, each light and then dark: a word-timed
 * line half lit, the dots of a long gap, and untimed text. The first step builds a stage with its
 * own player and store; later steps reuse it and change just the lyrics, the player's time or the
 * theme. The order therefore matters: the gap steps set neither stage nor lyrics and rely on the
 * timed lyrics the mid-wipe steps left in the store.
 */
#include "SurfaceTourSteps.h"

#include "TourScene.h"

#include "App/SystemServices.h"
#include "Model/Music/Lyrics/LyricsStore.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/HostDisk.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

using namespace TourScene;

namespace {

// Stands in for the player: a time the view reads, held still so that the picture keeps a word
// half lit.
class LyricsTourPlayer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double currentTime MEMBER currentTime)
    Q_PROPERTY(bool isPlaying MEMBER isPlaying CONSTANT)
    Q_PROPERTY(int seekRevision MEMBER seekRevision CONSTANT)

public:
    // The property has no NOTIFY signal, so writing this member re-evaluates no QML binding. A new
    // time is seen when the property is next read.
    double currentTime = 0;
    bool isPlaying = false;
    int seekRevision = 0;

    // Moves the time alone; seekRevision is declared CONSTANT and keeps its 0.
    Q_INVOKABLE void seek(double seconds) { currentTime = seconds; }
};

// Used twice, as the stage's place and size in the window and as the crop of every step here, so
// the picture and the stage cannot drift apart.
const QRectF kLyricsTourFrame(160, 90, 560, 620);

// Both pointers are null until showLyricsStage() runs, and the steps use them without a check. The
// player belongs to the stage once that exists.
LyricsTourPlayer *lyricsPlayer = nullptr;
LyricsStore *lyricsStoreShown = nullptr;
// Clears itself if the stage is destroyed, so showLyricsStage() would then build a new one and
// lyricsShown() would answer false.
QPointer<QQuickItem> lyricsStage;

// The tour fills a store of its own: the view reads whichever store it is given.
LyricsStore &lyricsStore()
{
    // Needs showLyricsStage() to have run first.
    return *lyricsStoreShown;
}

LyricWord lyricsTourWord(const QString &text, double start, double end)
{
    return {text, start, end};
}

// Word-timed lines with translations, a long gap, a duet line and a CJK line.
LyricsStore::Lyrics timedTourLyrics()
{
    // The steps pick their times from these numbers. At 7.9 the second line (6 to 10) is being
    // sung, inside "turning" (7.6 to 8.4), which is 0.3 of 0.8 seconds or about 38 percent
    // through. At 21 no line is being sung.
    LyricsStore::Lyrics lyrics;
    lyrics.trackID = QStringLiteral("tour-song");
    lyrics.leadAgent = QStringLiteral("v1");
    const auto line = [](double start, double end, const QString &text, const QString &translation) {
        LyricLine made;
        made.start = start;
        made.end = end;
        made.text = text;
        // An empty translation leaves the member at its default instead of storing an empty
        // string.
        if (!translation.isEmpty())
            made.translation = translation;
        return made;
    };
    lyrics.lines << line(2, 5.5, QStringLiteral("Morning light along the harbour wall"), QStringLiteral("Morgenlicht an der Hafenmauer"));
    LyricLine sung = line(6, 10, QStringLiteral("Every lantern turning into gold"), QStringLiteral("Jede Laterne wird zu Gold"));
    // Each word starts where the one before it ends, the first at the line's 6 and the last ending
    // at its 10, so no moment of the line falls between two words.
    sung.words = {lyricsTourWord(QStringLiteral("Every"), 6, 6.6), lyricsTourWord(QStringLiteral("lantern"), 6.6, 7.6),
                  lyricsTourWord(QStringLiteral("turning"), 7.6, 8.4), lyricsTourWord(QStringLiteral("into"), 8.4, 8.9),
                  lyricsTourWord(QStringLiteral("gold"), 8.9, 10)};
    // The background words run beside the last two sung words, from 8.4 to 10, so at 7.9 they have
    // not begun.
    sung.background = {lyricsTourWord(QStringLiteral("(into"), 8.4, 9), lyricsTourWord(QStringLiteral("gold)"), 9, 10)};
    lyrics.lines << sung;
    LyricLine duet = line(10.5, 13, QStringLiteral("Call me when the tide comes in"), QStringLiteral("Ruf mich, wenn die Flut kommt"));
    // Differs from the lead agent "v1" set above, which is what makes this line the duet part.
    duet.agent = QStringLiteral("v2");
    lyrics.lines << duet;
    // The line before the gap is as tall as a line gets: background vocals and a translation.
    LyricLine beforeGap = line(13.5, 16, QStringLiteral(u"\u6d77\u98a8\u304c\u50d5\u3092\u547c\u3093\u3067\u3044\u308b"),
                               QStringLiteral("The sea wind is calling me"));
    beforeGap.background = {lyricsTourWord(QStringLiteral(u"(\u547c\u3093\u3067"), 15, 15.5),
                            lyricsTourWord(QStringLiteral(u"\u3044\u308b)"), 15.5, 16)};
    lyrics.lines << beforeGap;
    // Starts 14 seconds after the previous line ends at 16. The gap steps' time of 21 is 5 seconds
    // into that pause.
    lyrics.lines << line(30, 33, QStringLiteral("And we sail before the night"), QString());
    lyrics.lines << line(33.5, 36, QStringLiteral("Nothing left to hold"), QString());
    return lyrics;
}

LyricsStore::Lyrics untimedTourLyrics()
{
    LyricsStore::Lyrics lyrics;
    lyrics.trackID = QStringLiteral("tour-plain");
    lyrics.estimated = true;
    const QStringList texts{QStringLiteral("Paper boats on a quiet stream"), QStringLiteral("Carry the names we used to know"),
                            QString(), QStringLiteral("Slowly, slowly, down they go")};
    // Gives line i the span from 4i to 4i + 4. The empty text at index 2 still takes its turn,
    // from 8 to 12, so the verse break remains a line of its own.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        LyricLine line;
        line.start = double(i) * 4;
        line.end = line.start + 4;
        line.text = texts[i];
        lyrics.lines << line;
    }
    return lyrics;
}

// The lyrics view alone over a plain dark backing, in the middle of the desktop.
void showLyricsStage()
{
    // The light and the dark mid-wipe steps both call this; the second call keeps the stage,
    // player and store of the first.
    if (lyricsStage)
        return;
    lyricsPlayer = new LyricsTourPlayer;
    // Static because the store is built on this disk and goes on being used after the function
    // returns.
    static HostDisk lyricsDisk;
    lyricsStoreShown = new LyricsStore(lyricsDisk, MusicCache::standard(), lyricsPlayer);
    QQmlComponent component(qmlEngine(window->contentItem()));
    component.setData(R"(
import QtQuick
import OrvoOS
Rectangle {
    objectName: "lyricsTourStage"
    color: "#1c1c1e"
    property alias view: view
    LyricsView {
        id: view
        objectName: "lyricsTourView"
        anchors.fill: parent
        anchors.margins: 28
        showTranslation: true
        writers: ["Mara Quill", "Tomas Reed"]
    }
}
)",
                      QUrl(QStringLiteral("qrc:/tour/LyricsTourStage.qml")));
    auto *stage = qobject_cast<QQuickItem *>(component.create());
    // On a QML error the message is printed and lyricsStage stays null, so lyricsShown() keeps
    // answering false.
    if (!stage) {
        qWarning("%s", qPrintable(component.errorString()));
        return;
    }
    // The stage now destroys the player along with itself.
    lyricsPlayer->setParent(stage);
    // The visual parent is what gets the stage drawn; the high z then puts it over the other items
    // of the window.
    stage->setParentItem(window->contentItem());
    stage->setZ(1e6);
    stage->setPosition(kLyricsTourFrame.topLeft());
    stage->setSize(kLyricsTourFrame.size());
    // The alias on the root reaches the LyricsView inside it. The store and the player are C++
    // objects, so they are handed over here, after creation, and not in the QML text.
    QObject *view = stage->property("view").value<QObject *>();
    view->setProperty("store", QVariant::fromValue<QObject *>(&lyricsStore()));
    view->setProperty("player", QVariant::fromValue<QObject *>(lyricsPlayer));
    lyricsStage = stage;
}

// The view shows the line with that id current, or the gap's dots, or the untimed note.
bool lyricsShown(const std::function<bool(const QQuickItem *)> &matches)
{
    return lyricsStage && findItem(lyricsStage, matches) != nullptr;
}

bool currentLineShown(int id)
{
    // Four things must hold for one row: its name, its id, the lyrics focus and being at rest. A
    // focused row that is still moving does not count yet.
    return lyricsShown([id](const QQuickItem *item) {
        return item->objectName() == u"lyricRow" && item->property("lineId").toInt() == id
               && item->property("lyricsFocus").toBool() && Tour::atRest(item);
    });
}

QRectF lyricsFrame()
{
    return kLyricsTourFrame;
}

} // namespace

QList<Tour::Step> lyricsTourSteps()
{
    // The stage must come first, since the next two lines use the store and the player it creates.
    // The dark step sets the same lyrics and time again.
    const auto midWipe = [](bool dark) {
        return [dark](Tour &) {
            system().preferences().setDark(dark);
            showLyricsStage();
            lyricsStore().setLyrics(timedTourLyrics());
            lyricsPlayer->currentTime = 7.9;
        };
    };
    const auto gap = [](bool dark) {
        return [dark](Tour &) {
            system().preferences().setDark(dark);
            lyricsPlayer->currentTime = 21;
        };
    };
    const auto untimed = [](bool dark) {
        return [dark](Tour &) {
            system().preferences().setDark(dark);
            lyricsStore().setLyrics(untimedTourLyrics());
        };
    };
    // The dots breathe for as long as the gap lasts, so the picture waits for the rows instead.
    const auto gapAtRest = [](bool dark) {
        // Runs while the step list is being built, before the stage exists. That is why it gets a
        // function that fetches the stage later and not the pointer itself, which would still be
        // null.
        return [dark, atRest = lyricsGapAtRest(window, [] { return lyricsStage.data(); })] {
            return system().preferences().isDark() == dark && atRest();
        };
    };
    const auto plain = [] {
        return lyricsShown([](const QQuickItem *item) { return item->objectName() == u"untimedNote" && item->isVisible(); });
    };
    return {
        {.name = "lyrics-mid-wipe", .action = midWipe(false), .shows = [] { return !system().preferences().isDark() && currentLineShown(1); }, .crop = lyricsFrame},
        {.name = "lyrics-mid-wipe-dark", .action = midWipe(true), .shows = [] { return system().preferences().isDark() && currentLineShown(1); }, .crop = lyricsFrame},
        {.name = "lyrics-gap-dots", .action = gap(false), .shows = gapAtRest(false), .settles = false, .crop = lyricsFrame},
        {.name = "lyrics-gap-dots-dark", .action = gap(true), .shows = gapAtRest(true), .settles = false, .crop = lyricsFrame},
        {.name = "lyrics-untimed", .action = untimed(false), .shows = plain, .crop = lyricsFrame},
        {.name = "lyrics-untimed-dark", .action = untimed(true), .shows = plain, .crop = lyricsFrame},
    };
}

#include "LyricsTourSteps.moc"
