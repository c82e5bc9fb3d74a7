#include "Apps/Music/Lyrics/LyricsViewState.h"
#include "App/SystemServices.h"
#include "Model/Music/Lyrics/LyricsStore.h"
#include "Platform/HostDisk.h"

#include "ManualClock.h"
#include "QmlScene.h"
#include "SceneQuery.h"
#include "TestMain.h"
#include "TestServices.h"
#include "Waits.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// The face of the player the lyrics view reads: a time it polls, the playing flag, the seek count.
class LyricsPlayerFake : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double currentTime MEMBER currentTime)
    Q_PROPERTY(bool isPlaying MEMBER isPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(int seekRevision MEMBER seekRevision NOTIFY seekRevisionChanged)

public:
    double currentTime = 0;
    bool isPlaying = false;
    int seekRevision = 0;
    QList<double> seeks;

    Q_INVOKABLE void seek(double seconds)
    {
        seeks << seconds;
        currentTime = seconds;
        ++seekRevision;
        Q_EMIT seekRevisionChanged();
    }

Q_SIGNALS:
    void isPlayingChanged();
    void seekRevisionChanged();
};

const char *const kLyricsScene = R"(
import QtQuick
import QtQuick.Window
import OrvoOS

Window {
    id: root
    width: 600; height: 500; visible: true
    color: "#202020"
    property LyricsStore store
    property QtObject player
    property alias shown: loader.active
    property alias hidden: budget.minimized
    property bool showTranslation: false
    WindowBudget { id: budget; focused: true }
    Loader {
        id: loader
        objectName: "lyricsLoader"
        anchors.fill: parent
        WindowEnvironment.renderBudget: budget.budget
        sourceComponent: LyricsView {
            objectName: "lyricsView"
            store: root.store
            player: root.player
            showTranslation: root.showTranslation
            writers: ["Ann", "Bo"]
        }
    }
}
)";

QList<LyricLine> lyricsSceneLines(int count, double every = 4, double length = 3)
{
    QList<LyricLine> lines;
    for (int i = 0; i < count; ++i) {
        LyricLine line;
        line.start = i * every;
        line.end = line.start + length;
        line.text = QStringLiteral("Line number %1 of the song").arg(i);
        lines.append(line);
    }
    return lines;
}

} // namespace

class LyricsViewSceneTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ManualClock> clock;
    std::unique_ptr<TestServices> services;
    HostDisk disk;
    std::unique_ptr<LyricsStore> store;
    std::unique_ptr<LyricsPlayerFake> player;
    std::unique_ptr<QmlScene> scene;

    QQuickWindow *window() const { return scene->window.get(); }
    LyricsViewState *lyricsState() const
    {
        return scene->window->findChild<LyricsViewState *>(QStringLiteral("lyricsState"));
    }
    // The column's own rows, read as they are: thousands of rows need no walk of the whole tree.
    QList<QQuickItem *> rows() const
    {
        QList<QQuickItem *> found;
        QQuickItem *column = SceneQuery::named(window()->contentItem(), "lyricsColumn").value(0);
        for (QQuickItem *item : column ? column->childItems() : QList<QQuickItem *>()) {
            if (item->objectName() == QLatin1String("lyricRow") && item->isVisible())
                found << item;
        }
        return found;
    }
    QQuickItem *row(int id) const
    {
        for (QQuickItem *item : rows()) {
            if (item->property("lineId").toInt() == id)
                return item;
        }
        return nullptr;
    }
    QQuickItem *pushed() const { return SceneQuery::visibleNamed(window()->contentItem(), "lyricsPushed").value(0); }
    // The vertical centre of a row in the window.
    double centreOf(QQuickItem *item) const
    {
        return item->mapToScene(QPointF(0, item->height() / 2)).y();
    }

    void load(QList<LyricLine> lines, bool estimated = false)
    {
        store->setLyrics({QStringLiteral("song"), std::move(lines), estimated, std::nullopt, std::nullopt});
    }
    // Lets the view's poll run at the player's time.
    void tick() { clock->advance(LyricsViewState::kPollMs); }
    void wheel(QPoint delta, QPoint pixels = {})
    {
        const QPointF at(300, 250);
        QWheelEvent event(at, window()->mapToGlobal(at), pixels, delta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window(), &event);
    }

private Q_SLOTS:
    void init()
    {
        clock = std::make_unique<ManualClock>();
        services = std::make_unique<TestServices>(clock.get());
        store = std::make_unique<LyricsStore>(disk, MusicCache::standard());
        player = std::make_unique<LyricsPlayerFake>();
        scene = std::make_unique<QmlScene>(kLyricsScene, services->root());
        window()->setProperty("store", QVariant::fromValue<QObject *>(store.get()));
        window()->setProperty("player", QVariant::fromValue<QObject *>(player.get()));
        QVERIFY(QTest::qWaitForWindowExposed(window(), OrvoTest::kWaitMs));
    }

    void cleanup()
    {
        scene.reset();
        services.reset();
        store.reset();
        player.reset();
        clock.reset();
    }

    // The line being sung sits at 35% of the height; the current line follows the time.
    void followsTheSong()
    {
        load(lyricsSceneLines(20));
        player->currentTime = 8.5;
        tick();
        QCOMPARE(lyricsState()->current(), 2);
        QTRY_VERIFY(row(2) && std::abs(centreOf(row(2)) - 500 * 0.35) < 1);
        QTRY_COMPARE(row(2)->property("opacity").toDouble(), 1.0);
        player->currentTime = 13;
        tick();
        QCOMPARE(lyricsState()->current(), 3);
        QTRY_VERIFY(std::abs(centreOf(row(3)) - 500 * 0.35) < 1);
        QTRY_COMPARE(row(2)->property("opacity").toDouble(), 0.42);
    }

    // A wheel notch moves the lyrics 12 points, a trackpad point 1; 3 s after the last they return.
    void wheelPushesAndTheLyricsReturn()
    {
        load(lyricsSceneLines(20));
        player->currentTime = 20;
        tick();
        QTest::mouseMove(window(), QPoint(300, 250));
        const double resting = pushed()->y();
        wheel({0, 120});
        QCOMPARE(lyricsState()->userOffset(), 12.0);
        QTRY_COMPARE(pushed()->y(), resting + 12);
        clock->advance(2000);
        wheel({0, 1}, {0, 1});
        QCOMPARE(lyricsState()->userOffset(), 13.0);
        clock->advance(LyricsViewState::kReturnMs - 1);
        QCOMPARE(lyricsState()->userOffset(), 13.0);
        clock->advance(1);
        QCOMPARE(lyricsState()->userOffset(), 0.0);
        QTRY_COMPARE(pushed()->y(), resting);
    }

    void dragPushesFromTheCurrentOffset()
    {
        load(lyricsSceneLines(20));
        player->currentTime = 20;
        tick();
        QTest::mousePress(window(), Qt::LeftButton, {}, QPoint(300, 200));
        for (int y = 205; y <= 250; y += 5)
            QTest::mouseMove(window(), QPoint(300, y));
        QTest::mouseRelease(window(), Qt::LeftButton, {}, QPoint(300, 250));
        const double first = lyricsState()->userOffset();
        QVERIFY2(first > 30 && first <= 50, qPrintable(QString::number(first)));
        QVERIFY2(player->seeks.isEmpty(), "a drag is no click");
        clock->advance(2000);
        QTest::mousePress(window(), Qt::LeftButton, {}, QPoint(300, 250));
        for (int y = 245; y >= 230; y -= 5)
            QTest::mouseMove(window(), QPoint(300, y));
        QTest::mouseRelease(window(), Qt::LeftButton, {}, QPoint(300, 230));
        QVERIFY(lyricsState()->userOffset() < first);
        clock->advance(2000);
        QVERIFY2(lyricsState()->userOffset() != 0, "the second drag restarted the wait");
        clock->advance(1000);
        QCOMPARE(lyricsState()->userOffset(), 0.0);
    }

    // A click on a line seeks to its start and springs the lyrics back at once.
    void clickSeeksToTheLine()
    {
        load(lyricsSceneLines(20));
        player->currentTime = 8.5;
        tick();
        QTRY_VERIFY(row(3) && std::abs(centreOf(row(2)) - 175) < 1);
        wheel({0, 120});
        QVERIFY(lyricsState()->userOffset() != 0);
        QQuickItem *target = row(3);
        const QPoint at = target->mapToScene(QPointF(40, target->height() / 2)).toPoint();
        QTest::mouseClick(window(), Qt::LeftButton, {}, at);
        QCOMPARE(player->seeks, QList<double>{12});
        QCOMPARE(lyricsState()->userOffset(), 0.0);
        QCOMPARE(lyricsState()->secondsSinceJump(), 0.0);
        clock->advance(LyricsViewState::kReturnMs);
        QCOMPARE(player->seeks, QList<double>{12});
    }

    // The wait for the return belongs to the view: a view that goes away takes it along.
    void theReturnWaitDiesWithTheView()
    {
        load(lyricsSceneLines(20));
        tick();
        QTest::mouseMove(window(), QPoint(300, 250));
        LyricsViewState *state = lyricsState();
        const int owned = clock->pendingCount(state);
        const int all = clock->pendingCount();
        wheel({0, 120});
        QCOMPARE(clock->pendingCount(state), owned + 1);
        QCOMPARE(clock->pendingCount(), all + 1);
        window()->setProperty("shown", false);
        QTRY_VERIFY(!lyricsState());
        // Runs nothing of the view that went.
        clock->advance(LyricsViewState::kReturnMs * 2);
    }

    // A hidden or minimised window runs no clock.
    void noClockWhileHidden()
    {
        load(lyricsSceneLines(20));
        tick();
        QVERIFY(clock->pendingCount(lyricsState()) > 0);
        window()->setProperty("hidden", true);
        player->currentTime = 30;
        clock->advance(1000);
        QCOMPARE(lyricsState()->current(), 0);
        QCOMPARE(clock->pendingCount(lyricsState()), 0);
        window()->setProperty("hidden", false);
        QTRY_COMPARE(lyricsState()->current(), 7);
    }

    // Rows caught mid-move when the render budget falls to 0 stop where they were going.
    void nothingDrawsAtBudgetZero()
    {
        load(lyricsSceneLines(20));
        player->isPlaying = true;
        Q_EMIT player->isPlayingChanged();
        player->currentTime = 4.5;
        tick();
        OrvoTest::waitUntilAtRest(window());
        player->currentTime = 8.5;
        tick();
        QCOMPARE(lyricsState()->current(), 2);
        window()->setProperty("hidden", true);
        // A frame already on its way as the window hid may still come (late on a loaded machine);
        // after it nothing draws for a second and a half.
        const OrvoTest::FrameWork work = OrvoTest::firstIdleStretch(window(), 1500);
        QCOMPARE(work.prepared, 0);
        QCOMPARE(work.drawn, 0);
        QTRY_VERIFY(std::abs(centreOf(row(2)) - 175) < 1);
    }

    // In a long gap the dots stand at the anchor in place of the next line.
    void dotsFillALongGap()
    {
        QList<LyricLine> lines = lyricsSceneLines(3, 20, 2);
        load(lines);
        player->currentTime = 10;
        tick();
        QVERIFY(lyricsState()->inGap());
        QQuickItem *dots = SceneQuery::visibleNamed(window()->contentItem(), "interludeRow").value(0);
        QVERIFY(dots);
        QTRY_VERIFY(std::abs(centreOf(dots) - 175) < 1);
        player->currentTime = 20;
        tick();
        QVERIFY(!lyricsState()->inGap());
        QTRY_VERIFY(std::abs(centreOf(row(1)) - 175) < 1);
    }

    // The dots keep the column's spacing from the line above them (the current one), however
    // tall that line is: background vocals and a translation under it included.
    void dotsKeepTheirSpaceUnderATallLine()
    {
        QList<LyricLine> lines = lyricsSceneLines(3, 20, 2);
        lines[0].background = {{QStringLiteral("(echo"), 0, 1}, {QStringLiteral("back)"), 1, 2}};
        lines[0].translation = QStringLiteral("Die Zeile darunter");
        window()->setProperty("showTranslation", true);
        load(lines);
        player->currentTime = 10;
        tick();
        QVERIFY(lyricsState()->inGap());
        QQuickItem *dots = SceneQuery::visibleNamed(window()->contentItem(), "interludeRow").value(0);
        QVERIFY(dots);
        QTRY_VERIFY(std::abs(centreOf(dots) - 175) < 1);
        QQuickItem *translation = SceneQuery::visibleNamed(row(0), "lineTranslation").value(0);
        QVERIFY(translation && SceneQuery::visibleNamed(row(0), "backgroundWords").value(0));
        const double spacing = SceneQuery::named(window()->contentItem(), "lyricsColumn").value(0)->property("spacing").toDouble();
        const auto below = [&] {
            return dots->mapToScene(QPointF(0, 0)).y() - translation->mapToScene(QPointF(0, translation->height())).y();
        };
        QTRY_VERIFY2(below() >= spacing - 1, qPrintable(QStringLiteral("%1 below the line").arg(below())));
    }

    // Translations are shown as stored, never read as markup or looked up.
    void translationsShowAsStored()
    {
        QList<LyricLine> lines = lyricsSceneLines(3);
        lines[1].translation = QStringLiteral("<b>Done</b>");
        load(lines);
        player->currentTime = 4.5;
        tick();
        QVERIFY(SceneQuery::visibleNamed(window()->contentItem(), "lineTranslation").isEmpty());
        window()->setProperty("showTranslation", true);
        QQuickItem *shown = SceneQuery::visibleNamed(row(1), "lineTranslation").value(0);
        QVERIFY(shown);
        QCOMPARE(shown->property("text").toString(), QStringLiteral("<b>Done</b>"));
        QCOMPARE(shown->property("textFormat").toInt(), int(Qt::PlainText));
    }

    // Estimated lyrics are plain text under a note; empty lines keep their height.
    void estimatedLyricsAreUntimed()
    {
        QList<LyricLine> lines = lyricsSceneLines(3);
        lines[1].text.clear();
        load(lines, true);
        QTRY_VERIFY(!SceneQuery::visibleNamed(window()->contentItem(), "untimedNote").isEmpty());
        const QList<QQuickItem *> texts = SceneQuery::visibleNamed(window()->contentItem(), "untimedLine");
        QCOMPARE(texts.size(), 3);
        QCOMPARE(texts[1]->height(), texts[0]->height());
        QVERIFY(rows().isEmpty());
        tick();
        QCOMPARE(clock->pendingCount(lyricsState()), 0);
        store->setSync(true, 9);
        QTRY_VERIFY(!rows().isEmpty());
        tick();
        QCOMPARE(lyricsState()->current(), 2);
    }

    // Thousands of untimed lines show at once: only the lines in sight have items, and scrolling
    // reaches the last.
    void longUntimedLyricsShowAtOnce()
    {
        const auto shownLines = [this] { return SceneQuery::visibleNamed(window()->contentItem(), "untimedLine"); };
        QElapsedTimer timer;
        timer.start();
        load(lyricsSceneLines(5000), true);
        QTRY_VERIFY(!shownLines().isEmpty());
        qInfo("5,000 untimed lines shown in %lld ms", timer.elapsed());
        QVERIFY2(shownLines().size() < 100, qPrintable(QString::number(shownLines().size())));
        QQuickItem *list = SceneQuery::named(window()->contentItem(), "untimedLyrics").value(0);
        QVERIFY(list);
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        const auto lastShown = [&] {
            const QList<QQuickItem *> texts = shownLines();
            return std::any_of(texts.cbegin(), texts.cend(), [](QQuickItem *text) {
                return text->property("text").toString() == QLatin1String("Line number 4999 of the song");
            });
        };
        QTRY_VERIFY(lastShown());
        QVERIFY(shownLines().size() < 100);
    }

    // A line keeps its rows as it becomes current: the still text wraps where the word flow of
    // the current line does, for words of many lengths, a word wider than the line and CJK text.
    void aLineKeepsItsRowsAsItBecomesCurrent()
    {
        QList<LyricLine> lines;
        quint32 seed = 7;
        const auto next = [&seed](int below) {
            seed = seed * 1664525u + 1013904223u;
            return int((seed >> 8) % quint32(below));
        };
        for (int i = 0; i < 40; ++i) {
            QStringList words;
            for (int w = 0, count = 1 + next(24); w < count; ++w)
                words << QString(1 + next(9), QChar(u'a' + next(26)));
            LyricLine line;
            line.start = i * 4;
            line.end = line.start + 3;
            line.text = words.join(QLatin1Char(' '));
            lines << line;
        }
        lines[5].text = QStringLiteral("a wordwithoutanybreakwiderthanthelineitstandsin and more");
        lines[6].text = QStringLiteral("海风が僕を呼んでいる夜明けまで歌い続けよう遠くの灯りが見えるまで");
        load(lines);
        QQmlComponent component(&scene->engine);
        component.setData("import OrvoOS\nLyricLineView { width: 360; fontSize: 25.5 }", QUrl());
        for (int i = 0; i < lines.size(); ++i) {
            const QVariantMap line = lyricsState()->line(i);
            std::unique_ptr<QObject> made(component.createWithInitialProperties({{"line", line}, {"progress", 0.5}}));
            auto *view = qobject_cast<QQuickItem *>(made.get());
            QVERIFY2(view, qPrintable(component.errorString()));
            view->setParentItem(window()->contentItem());
            const double still = view->height();
            QQuickItem *stillText = SceneQuery::named(view, "mainWords").value(0)->childItems().value(0);
            QVERIFY(stillText);
            const int rows = stillText->property("lineCount").toInt();
            view->setProperty("active", true);
            QQuickItem *words = SceneQuery::named(view, "mainWords").value(0);
            QTRY_VERIFY(words->childItems().value(0) && words->childItems().value(0)->property("lineSpacing").isValid());
            // Rows are 2 points further apart in the flow; a row more or less would be 30.
            QTRY_VERIFY2(std::abs(view->height() - still - 2 * (rows - 1)) < 1,
                         qPrintable(QStringLiteral("line %1: %2 against %3 (%4)")
                                        .arg(i).arg(still).arg(view->height()).arg(lines[i].text)));
        }
    }

    // Thousands of lines with odd times, and a line of 2,000 words, load and follow the song, with
    // rows made only near the current line.
    void oddLyricsLoad()
    {
        QList<LyricLine> lines = lyricsSceneLines(5000);
        for (int i = 0; i < lines.size(); i += 9)
            lines[i].start = std::numeric_limits<double>::quiet_NaN();
        for (int i = 1; i < lines.size(); i += 13)
            std::swap(lines[i].start, lines[i - 1].start);
        QStringList words;
        for (int i = 0; i < 2000; ++i)
            words << QStringLiteral("word%1").arg(i);
        lines[3].text = words.join(QLatin1Char(' '));
        lines[3].end = std::numeric_limits<double>::infinity();
        QElapsedTimer timer;
        timer.start();
        load(lines);
        player->currentTime = 13;
        player->isPlaying = true;
        Q_EMIT player->isPlayingChanged();
        tick();
        QTRY_VERIFY(row(3) && std::abs(centreOf(row(3)) - 175) < 2);
        qInfo("5,000 lines with a 2,000-word line shown in %lld ms", timer.elapsed());
        // Rows are made only near the current line, and follow it.
        QVERIFY(rows().size() < 100);
        player->currentTime = 4001 * 4 + 1;
        tick();
        QTRY_VERIFY(row(4001) && std::abs(centreOf(row(4001)) - 175) < 2);
        QVERIFY(rows().size() < 100);
        QVERIFY(!row(3));
        player->currentTime = std::numeric_limits<double>::quiet_NaN();
        tick();
        QCOMPARE(lyricsState()->current(), -1);
    }
};

ORVO_TEST_MAIN(LyricsViewSceneTest)

#include "tst_lyricsview_scene.moc"
