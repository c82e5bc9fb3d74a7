/*
 * Plays alert sounds through SoundFX on a null output and a hand-driven clock, so that cut-offs
 * can be checked to the millisecond. A test calls play, waits with QTRY_VERIFY until the player is
 * running, then steps the clock with run and reads the volume and state. The mute variable is
 * unset before each test, because a muted SoundFX makes no player to look at.
 */
#include "Model/Music/SoundFX.h"
#include "Platform/Audio/AudioPlayer.h"
#include "Platform/Audio/NullAudioOutput.h"
#include "Core/Assets/ResourceBundle.h"

#include "ManualClock.h"
#include "TestMain.h"

#include <QScopeGuard>
#include <QSignalSpy>

class SoundFXTest : public QObject
{
    Q_OBJECT

    // Tests run muted; these play through a null output on the test's clock whatever devices the
    // machine has.
    static AudioOutput::Factory nullOutput(Clock &clock)
    {
        // The clock is captured by reference and must outlive the SoundFX; each test declares it
        // first, so it is destroyed last.
        return [&clock] { return std::make_unique<NullAudioOutput>(clock); };
    }

    // Moves the manual clock in device-sized steps so that queued ends of sounds are delivered.
    static void run(ManualClock &clock, qint64 ms)
    {
        // The last step is shortened to make the total exact: 499 ms is 49 steps of 10 and one of
        // 9.
        for (qint64 t = 0; t < ms; t += 10) {
            clock.advance(std::min<qint64>(10, ms - t));
            QCoreApplication::processEvents();
        }
    }

private Q_SLOTS:
    void init() { qunsetenv("ORVO_MUTE"); }

    void muteSilencesEverySound_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("set") << QByteArray("1");
        QTest::newRow("empty") << QByteArray();
    }

    void muteSilencesEverySound()
    {
        QFETCH(QByteArray, value);
        qputenv("ORVO_MUTE", value);
        // Being set is what mutes, even with an empty value. This makes sure that the empty row
        // has not simply removed the variable.
        QVERIFY(qEnvironmentVariableIsSet("ORVO_MUTE"));
        ManualClock clock;
        SoundFX sounds(clock, nullOutput(clock));
        sounds.play("alert-sonar.aiff", 0.7, 4.0);
        QVERIFY(!sounds.player("alert-sonar.aiff"));
        QCOMPARE(clock.pendingCount(), 0);
    }

    void missingAndUndecodableFilesAreSkipped()
    {
        const QString junk = "not-audio.aiff";
        QFile file(ResourceBundle::file("Audio/" + junk));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("FORM but nothing after it");
        file.close();
        // A failing QVERIFY returns from the test early, so a guard is needed to take the junk
        // file out of the bundle's folder in that case too.
        const auto removeJunk = qScopeGuard([&] { file.remove(); });

        ManualClock clock;
        SoundFX sounds(clock, nullOutput(clock));
        for (const QString &name : {QString("no-such-sound.aiff"), junk}) {
            sounds.play(name, 0.7, 4.0);
            QTRY_VERIFY2(!sounds.player(name), qPrintable(name));
            sounds.stop(name);
        }
        QCOMPARE(clock.pendingCount(), 0);
    }

    void playingAgainRestartsTheSamePlayer()
    {
        ManualClock clock;
        SoundFX sounds(clock, nullOutput(clock));
        sounds.play("alert-pong.aiff", 0.7);
        AudioPlayer *player = sounds.player("alert-pong.aiff");
        QVERIFY(player);
        QTRY_VERIFY(player->isPlaying());
        QCOMPARE(player->volume(), 0.7f);
        run(clock, 200);
        QVERIFY(player->framesPlayed() > 0);

        sounds.play("alert-pong.aiff", 0.4);
        QCOMPARE(sounds.player("alert-pong.aiff"), player);
        QCOMPARE(player->framesPlayed(), 0);
        QCOMPARE(player->volume(), 0.4f);
        QTRY_VERIFY(player->isPlaying());

        sounds.stop("alert-pong.aiff");
        QVERIFY(!player->isPlaying());
    }

    void cutOffFadesThenStops()
    {
        ManualClock clock;
        SoundFX sounds(clock, nullOutput(clock));
        sounds.play("alert-sonar.aiff", 0.7, 0.5);
        AudioPlayer *player = sounds.player("alert-sonar.aiff");
        QVERIFY(player);
        QTRY_VERIFY(player->isPlaying());
        // The cut-off is 0.5 s. At 499 ms nothing has changed, at 500 ms the volume reads 0 while
        // the player still runs, and 800 ms later, at 1300 ms, it stops.
        run(clock, 499);
        QCOMPARE(player->volume(), 0.7f);
        run(clock, 1);
        QCOMPARE(player->volume(), 0.0f);
        QVERIFY(player->isPlaying());
        run(clock, 799);
        QVERIFY(player->isPlaying());
        run(clock, 1);
        QVERIFY(!player->isPlaying());
        // The volume stays where the fade left it until the sound is played again.
        run(clock, 1000);
        QCOMPARE(player->volume(), 0.0f);
        sounds.play("alert-sonar.aiff", 0.6);
        QCOMPARE(player->volume(), 0.6f);
    }

    void anEarlierCutOffStillActsOnALaterPlay()
    {
        ManualClock clock;
        SoundFX sounds(clock, nullOutput(clock));
        sounds.play("alert-sonar.aiff", 0.7, 1.0);
        AudioPlayer *player = sounds.player("alert-sonar.aiff");
        QVERIFY(player);
        QTRY_VERIFY(player->isPlaying());
        run(clock, 600);
        // The restart at 600 ms does not cancel the first play's cut-off, which still falls at
        // 1000 ms rather than 1600; the player has stopped by 1800 ms.
        sounds.play("alert-sonar.aiff", 0.7, 1.0);
        QTRY_VERIFY(player->isPlaying());
        run(clock, 399);
        QCOMPARE(player->volume(), 0.7f);
        run(clock, 1);
        QCOMPARE(player->volume(), 0.0f);
        run(clock, 800);
        QVERIFY(!player->isPlaying());
    }

    void aSoundShorterThanItsCutOffEndsByItself()
    {
        ManualClock clock;
        SoundFX sounds(clock, nullOutput(clock));
        sounds.play("alert-pebble.aiff", 0.7, 4.0);
        AudioPlayer *player = sounds.player("alert-pebble.aiff");
        QVERIFY(player);
        QSignalSpy finished(player, &AudioPlayer::finished);
        QTRY_VERIFY(player->isPlaying());
        run(clock, 500);
        QVERIFY(!player->isPlaying());
        QCOMPARE(finished.count(), 1);
        // This brings the total to 4500 ms, past the 4 s cut-off. A sound that has already ended
        // keeps its volume, and no timer is left behind.
        run(clock, 4000);
        QCOMPARE(player->volume(), 0.7f);
        QCOMPARE(clock.pendingCount(), 0);
    }
};

ORVO_TEST_MAIN(SoundFXTest)
#include "tst_soundfx.moc"
