#include "App/SystemServices.h"
#include "Core/Localization/PlaybackTime.h"
#include "Core/Regional/FormatLocale.h"
#include "Core/Localization/Localization.h"
#include "Core/WorkScheduler/RenderBudget.h"

#include "SceneQuery.h"
#include "QmlScene.h"
#include "TestServices.h"
#include "TestMain.h"

#include <QAccessible>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// The face of the music player that the playback views read. `currentTime` does not notify, as
// the real player's does not: a view bound to it would draw a QML warning and fail the test.
class FakePlayer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double duration MEMBER duration NOTIFY durationChanged)
    Q_PROPERTY(double currentTime MEMBER currentTime)
    Q_PROPERTY(bool isPlaying MEMBER isPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(int seekRevision MEMBER seekRevision NOTIFY seekRevisionChanged)
    Q_PROPERTY(bool hasTrack MEMBER hasTrack NOTIFY hasTrackChanged)
    Q_PROPERTY(QString currentTrackId MEMBER currentTrackId NOTIFY currentTrackIdChanged)

public:
    // Tests change the notifying fields through setProperty(), which emits the signal when the
    // value differs. Writing to a field directly changes it silently.
    double duration = 0;
    double currentTime = 0;
    bool isPlaying = false;
    int seekRevision = 0;
    bool hasTrack = false;
    QString currentTrackId;
    // The requested times as they came in, before clamping, so tests can see what a view asked for
    // and how often.
    QList<double> seeks;

    // Records the request, moves the position into the song and then announces it. The revision
    // rises even if the position ends up the same, so a view always hears of a seek. With a length
    // of 200, seek(-2) records -2 and leaves the position at 0.
    Q_INVOKABLE void seek(double seconds)
    {
        seeks << seconds;
        // The upper bound is kept at 0 or more, because std::clamp needs its bounds in order.
        currentTime = std::clamp(seconds, 0.0, std::max(duration, 0.0));
        ++seekRevision;
        Q_EMIT seekRevisionChanged();
    }

    // The position is written first because it has no signal: views that react to the later
    // changes then read the new one. Loading does not count as a seek and leaves the revision
    // alone.
    void load(const QString &id, double length, double at)
    {
        currentTime = at;
        setProperty("currentTrackId", id);
        setProperty("hasTrack", true);
        setProperty("duration", length);
    }

Q_SIGNALS:
    void durationChanged();
    void isPlayingChanged();
    void seekRevisionChanged();
    void hasTrackChanged();
    void currentTrackIdChanged();
};

const char *const kPlaybackScene = R"(
import QtQuick
import QtQuick.Window
import OrvoOS

Window {
    id: root
    width: 360; height: 160; visible: true
    property QtObject player

    MusicPlaybackScrubber { objectName: "regular"; x: 20; y: 10; width: 320; player: root.player }
    MusicPlaybackScrubber { objectName: "compact"; x: 20; y: 50; width: 320; compact: true; player: root.player }
    MusicPlaybackProgress { objectName: "progress"; x: 20; y: 100; width: 320; trackHeight: 5; player: root.player }
}
)";

// The minus sign U+2212 that the remaining time carries, not the hyphen of the keyboard.
const QString kMinus = QStringLiteral("\u2212");

} // namespace

// Every test starts with a fresh player, fresh services and a fresh window, and reaches the views
// through the helpers below by their object names.
class PlaybackSceneTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestServices> services;
    std::unique_ptr<QmlScene> scene;

    QQuickWindow *window() const { return scene->window.get(); }
    std::unique_ptr<FakePlayer> player;

    // Gives the first visible item of that name, or null, so tests can also use it to show that
    // something is absent. Without a second argument it searches the whole window.
    QQuickItem *named(const char *name, QQuickItem *within = nullptr) const
    {
        return SceneQuery::visibleNamed(within ? within : window()->contentItem(), name).value(0);
    }
    QQuickItem *regular() const { return named("regular"); }
    // The item must be visible, as the result of the search is used without a null check.
    QString text(const char *name, QQuickItem *scrubber) const
    {
        return SceneQuery::visibleNamed(scrubber, name).value(0)->property("text").toString();
    }
    // The filled share of the rail from 0 to 1, measured from the drawn widths and not from a
    // property, so it includes any preview of a drag.
    double filled(QQuickItem *scrubber) const
    {
        QQuickItem *rail = named("playbackRail", scrubber);
        return named("railFill", rail)->width() / rail->width();
    }
    // Rounds to whole pixels, so the point can lie slightly off the fraction asked for.
    QPoint onFrame(QQuickItem *scrubber, double fraction) const
    {
        QQuickItem *frame = named("scrubberFrame", scrubber);
        return frame->mapToScene(QPointF(frame->width() * fraction, frame->height() / 2)).toPoint();
    }
    // The reverse of onFrame(). Expected times are computed from the rounded point, since 0.75 of
    // the frame need not fall on a whole pixel.
    double frameFraction(QQuickItem *scrubber, QPoint point) const
    {
        QQuickItem *frame = named("scrubberFrame", scrubber);
        return frame->mapFromScene(point).x() / frame->width();
    }

private Q_SLOTS:
    // Qt Test runs this before every test and every data row. The format locale is set before the
    // scene is built, so the times do not depend on the machine's settings.
    void init()
    {
        player = std::make_unique<FakePlayer>();
        services = std::make_unique<TestServices>();
        services->root().localization().setFormatLocale(FormatLocale());
        scene = std::make_unique<QmlScene>(kPlaybackScene, services->root());
        QVERIFY(window());
        // The scene is created without a player and gets it here, so the views also have to cope
        // with a null player at first.
        window()->setProperty("player", QVariant::fromValue<QObject *>(player.get()));
        QVERIFY(QTest::qWaitForWindowExposed(window(), OrvoTest::kWaitMs));
    }

    // The scene goes first, because its views still refer to the player and to the services.
    void cleanup()
    {
        scene.reset();
        services.reset();
        player.reset();
    }

    void timesAndRailFollowTheClampedPosition_data()
    {
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("position");
        QTest::addColumn<QString>("elapsed");
        QTest::addColumn<QString>("remaining");
        QTest::addColumn<double>("fill");
        // 65.7 of 200 seconds fills 0.3285 of the rail. The elapsed time drops the fraction to
        // 1:05, and the 134.3 seconds left show as 2:14.
        QTest::newRow("midway") << 200.0 << 65.7 << "1:05" << kMinus + "2:14" << 0.3285;
        QTest::newRow("past the end") << 200.0 << 250.0 << "3:20" << kMinus + "0:00" << 1.0;
        QTest::newRow("before the start") << 200.0 << -4.0 << "0:00" << kMinus + "3:20" << 0.0;
        // A position that is not a number counts as the start, so the whole length remains.
        QTest::newRow("not a number") << 200.0 << std::numeric_limits<double>::quiet_NaN() << "0:00"
                                      << kMinus + "3:20" << 0.0;
        QTest::newRow("no length") << 0.0 << 12.0 << "0:00" << kMinus + "0:00" << 0.0;
    }
    void timesAndRailFollowTheClampedPosition()
    {
        QFETCH(double, duration);
        QFETCH(double, position);
        QFETCH(QString, elapsed);
        QFETCH(QString, remaining);
        QFETCH(double, fill);
        player->load(QStringLiteral("song"), duration, position);
        // Announces a change so that the views read the position again. The player is new for each
        // row, so going from 0 to 1 always emits the signal.
        player->setProperty("seekRevision", 1);
        for (const char *name : {"regular", "compact"}) {
            QQuickItem *scrubber = named(name);
            QCOMPARE(text("elapsedTime", scrubber), elapsed);
            QCOMPARE(text("remainingTime", scrubber), remaining);
            QVERIFY2(std::abs(filled(scrubber) - fill) < 1e-9, qPrintable(QString::number(filled(scrubber))));
        }
    }

    // Before the player knows the length (nothing loaded yet), the times count from the shown
    // song's own length; the player's, once known, wins. Seeking waits for the player's.
    void theSongsOwnLengthServesUntilThePlayerHasOne_data()
    {
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("songLength");
        QTest::addColumn<QString>("remaining");
        // 187 seconds are 3 minutes and 7 seconds. With no position yet, the whole length remains.
        QTest::newRow("nothing loaded") << 0.0 << 187.0 << kMinus + "3:07";
        QTest::newRow("the player's length wins") << 200.0 << 187.0 << kMinus + "3:20";
        QTest::newRow("neither known") << 0.0 << 0.0 << kMinus + "0:00";
    }
    void theSongsOwnLengthServesUntilThePlayerHasOne()
    {
        QFETCH(double, duration);
        QFETCH(double, songLength);
        QFETCH(QString, remaining);
        player->setProperty("duration", duration);
        for (const char *name : {"regular", "compact"}) {
            QQuickItem *scrubber = named(name);
            scrubber->setProperty("songLength", songLength);
            QCOMPARE(text("elapsedTime", scrubber), QStringLiteral("0:00"));
            QCOMPARE(text("remainingTime", scrubber), remaining);
            // The input depends on the player's length alone: in the first row the song's own
            // length is shown but cannot be dragged.
            QCOMPARE(named("scrubberInput", scrubber)->isEnabled(), duration > 0);
        }
    }

    void compactAndRegularSizes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("railHeight");
        QTest::addColumn<int>("digitSize");
        QTest::newRow("regular") << "regular" << 9.0 << 10;
        QTest::newRow("compact") << "compact" << 6.0 << 8;
    }
    // The two forms share the frame's height and differ in the rail and the digits, so the compact
    // one is no harder to hit.
    void compactAndRegularSizes()
    {
        QFETCH(QString, name);
        QFETCH(double, railHeight);
        QFETCH(int, digitSize);
        QQuickItem *scrubber = named(name.toUtf8().constData());
        QCOMPARE(scrubber->height(), 22.0);
        QCOMPARE(named("scrubberFrame", scrubber)->height(), 22.0);
        QCOMPARE(named("playbackRail", scrubber)->height(), railHeight);
        QCOMPARE(named("elapsedTime", scrubber)->property("font").value<QFont>().pixelSize(), digitSize);
        // The input covers the whole frame, taller than the rail.
        QCOMPARE(named("scrubberInput", scrubber)->height(), 22.0);
        QCOMPARE(named("scrubberInput", scrubber)->property("inset").toDouble(), 0.0);
    }

    // While the button is down the scrubber shows a preview of its own, and the player hears of it
    // only once, on release.
    void dragPreviewsAndSeeksOnRelease()
    {
        player->load(QStringLiteral("song"), 200, 50);
        QQuickItem *scrubber = regular();
        const QPoint from = onFrame(scrubber, 0.25);
        const QPoint to = onFrame(scrubber, 0.75);
        QTest::mousePress(window(), Qt::LeftButton, {}, from);
        for (int i = 1; i <= 6; ++i)
            QTest::mouseMove(window(), from + (to - from) * i / 6);
        // Taken from the point the mouse actually reaches, so the comparison with the recorded
        // seek can be exact.
        const double seconds = frameFraction(scrubber, to) * 200;
        QCOMPARE(text("elapsedTime", scrubber), PlaybackTime::format(seconds, FormatLocale()));
        QVERIFY(std::abs(filled(scrubber) - seconds / 200) < 1e-9);
        QVERIFY2(player->seeks.isEmpty(), "a drag does not move playback before release");
        QCOMPARE(player->currentTime, 50.0);

        QTest::mouseRelease(window(), Qt::LeftButton, {}, to);
        QCOMPARE(player->seeks, QList<double>{seconds});
        QVERIFY(scrubber->property("preview").isNull() || !scrubber->property("preview").isValid());
        // The preview is gone, so this time now comes from the player, which the seek has moved.
        // The display must not jump back to 0:50.
        QCOMPARE(text("elapsedTime", scrubber), PlaybackTime::format(seconds, FormatLocale()));

        // A click seeks at once.
        const QPoint middle = onFrame(scrubber, 0.5);
        QTest::mouseClick(window(), Qt::LeftButton, {}, middle);
        QCOMPARE(player->seeks.size(), 2);
        QCOMPARE(player->seeks.last(), frameFraction(scrubber, middle) * 200);
    }

    void cancelledDragDropsThePreview()
    {
        player->load(QStringLiteral("song"), 200, 50);
        QQuickItem *scrubber = regular();
        const QPoint from = onFrame(scrubber, 0.25);
        QTest::mousePress(window(), Qt::LeftButton, {}, from);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(window(), from + QPoint(20 * i, 0));
        QVERIFY(text("elapsedTime", scrubber) != QStringLiteral("0:50"));
        // Taking the mouse grab away is how a drag ends without a release, for instance when
        // another item claims the pointer.
        named("scrubberInput", scrubber)->ungrabMouse();
        QCOMPARE(text("elapsedTime", scrubber), QStringLiteral("0:50"));
        // The button comes up after the drag was cancelled and must not be taken for its end.
        QTest::mouseRelease(window(), Qt::LeftButton, {}, from + QPoint(80, 0));
        QVERIFY(player->seeks.isEmpty());
    }

    // A stream has a position but no length, so a fraction of the frame means no time. The rail
    // stays empty although 30 seconds have played.
    void withoutALengthNothingSeeks()
    {
        player->load(QStringLiteral("stream"), 0, 30);
        QQuickItem *scrubber = regular();
        QTest::mouseClick(window(), Qt::LeftButton, {}, onFrame(scrubber, 0.5));
        QVERIFY(player->seeks.isEmpty());
        QCOMPARE(filled(scrubber), 0.0);
        QVERIFY(!named("scrubberInput", scrubber)->isEnabled());
    }

    void pausedRedrawsOnlyOnASeek()
    {
        player->load(QStringLiteral("song"), 200, 10);
        QQuickItem *scrubber = regular();
        QObject *ticker = scrubber->findChild<QObject *>(QStringLiteral("scrubberTicker"));
        QVERIFY(!ticker->property("running").toBool());
        // A silent write, as with the real player. The paused scrubber must not pick it up merely
        // because the window draws frames.
        player->currentTime = 80;
        QSignalSpy frames(window(), &QQuickWindow::frameSwapped);
        // Waits for three frames to be shown, so the unchanged time below does not come from a
        // window that never redrew.
        for (int i = 0; i < 3; ++i) {
            window()->update();
            QVERIFY(frames.wait());
        }
        QCOMPARE(text("elapsedTime", scrubber), QStringLiteral("0:10"));

        // A seek made elsewhere moves it at once.
        player->seek(90);
        QCOMPARE(text("elapsedTime", scrubber), QStringLiteral("1:30"));

        // Playing, it follows the player on its own, at most 30 times a second.
        player->setProperty("isPlaying", true);
        QVERIFY(ticker->property("running").toBool());
        // 30 times a second means at least 33.3 ms between two updates.
        QCOMPARE(ticker->property("schedule").value<AnimationSchedule>().minimumIntervalMs, 1000.0 / 30);
        player->currentTime = 100;
        // No signal tells of the new position, so only the running ticker can bring it to the
        // display.
        QTRY_COMPARE(text("elapsedTime", scrubber), QStringLiteral("1:40"));
    }

    void accessibleStepsOfFiveSeconds()
    {
        player->load(QStringLiteral("song"), 200, 3);
        // Loading does not announce the position, so a seek to the same place makes the scrubber
        // read it.
        player->seek(3);
        QAccessibleInterface *element = QAccessible::queryAccessibleInterface(regular());
        QVERIFY(element);
        QCOMPARE(element->text(QAccessible::Name), QStringLiteral("Now Playing"));
        element->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
        // 3 - 5 is passed on as -2, and it is the player that clamps it to 0. The next step up
        // therefore starts from 0 and asks for 5.
        QCOMPARE(player->seeks.last(), -2.0);
        QCOMPARE(text("elapsedTime", regular()), QStringLiteral("0:00"));
        element->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
        QCOMPARE(player->seeks.last(), 5.0);
    }

    void progressShowsOnlyAKnownLengthAndStartsAfreshPerSong()
    {
        QQuickItem *progress = named("progress");
        // Nothing is loaded, so no scrubber is visible. The stream of length 0 below does not
        // bring one either.
        QVERIFY(!named("scrubberFrame", progress));
        player->load(QStringLiteral("stream"), 0, 0);
        QVERIFY(!named("scrubberFrame", progress));

        player->load(QStringLiteral("first"), 200, 20);
        // Held weakly, so the test can see this item being destroyed when the song changes.
        QPointer<QQuickItem> frame = named("scrubberFrame", progress);
        QVERIFY(frame);
        QCOMPARE(frame->height(), 12.0);
        QCOMPARE(named("playbackRail", progress)->height(), 5.0);
        QVERIFY(!named("elapsedTime", progress));

        // A drag is under way when the next song starts: the new scrubber knows nothing of it.
        const QPoint from = onFrame(progress, 0.2);
        QTest::mousePress(window(), Qt::LeftButton, {}, from);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(window(), from + QPoint(20 * i, 0));
        // 20 of 200 seconds would fill 0.1, so a fill well away from that shows that the preview
        // is in force.
        QVERIFY(std::abs(filled(progress) - 0.1) > 0.05);
        // 18 of 180 seconds is again 0.1, so the fill expected below can only come from the new
        // song's position and not from a leftover preview.
        player->load(QStringLiteral("second"), 180, 18);
        QTRY_VERIFY(!frame);
        QVERIFY(std::abs(filled(progress) - 0.1) < 1e-9);
        QTest::mouseRelease(window(), Qt::LeftButton, {}, from + QPoint(80, 0));
        // The button was pressed on the first song's scrubber, so its release must not seek in the
        // second song.
        QVERIFY(player->seeks.isEmpty());

        player->setProperty("hasTrack", false);
        QVERIFY(!named("scrubberFrame", progress));
    }
};

ORVO_TEST_MAIN(PlaybackSceneTest)
#include "tst_playback_scene.moc"
