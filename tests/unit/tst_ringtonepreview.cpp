/*
 * Checks that choosing a ringtone stores its name and plays a short preview, with a recorder in
 * place of real sound and a manual clock for the 1.5 s cut-off. A preview ends through a newer
 * choice, the cut-off or the destruction of the pane, and each of these must send one stop for the
 * file. The recorded calls are compared in order, so an extra or misplaced stop is caught as well.
 */
#include "Apps/Settings/Sound/RingtonePreview.h"
#include "Model/SystemState/SystemState.h"

#include "ManualClock.h"
#include "SystemParts.h"
#include "TestMain.h"

#include <memory>

namespace {

// Records what would be played and stopped.
class AlertRecorder final : public AlertPlayer
{
public:
    void play(const QString &file, double volume, double maxSeconds) override
    {
        calls.append(QStringLiteral("play %1 %2 %3").arg(file).arg(volume).arg(maxSeconds));
    }
    void stop(const QString &file) override { calls.append(QStringLiteral("stop ") + file); }

    // Hands over the calls since the last take() and empties the list, so the next check sees new
    // calls only.
    QStringList take() { return std::exchange(calls, {}); }

    QStringList calls;
};

struct RingtonePreviewFixture
{
    ManualClock clock;
    SystemParts parts{clock};
    SystemState system{clock, parts.defaults, parts.localization, parts.confirm};
    AlertRecorder sounds;
    // Held by pointer so that a test can destroy it early. As the last member it is also destroyed
    // first, while the clock, system and sounds it was given still exist.
    std::unique_ptr<RingtonePreview> pane = std::make_unique<RingtonePreview>();

    RingtonePreviewFixture()
    {
        system.preferences().setVolume(0.5);
        pane->setSystem(&system);
        pane->use(clock, sounds);
    }

    QString stored() { return system.preferences().ringtoneRaw(); }
};

} // namespace

class RingtonePreviewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tonesStartWithNone()
    {
        const QStringList tones = RingtonePreview::tones();
        QCOMPARE(tones.size(), 15);
        QCOMPARE(tones.first(), "None");
        QCOMPARE(tones.at(12), "Sonar");
        QCOMPARE(tones.last(), "Submerge");
    }

    // Pong chosen within Sonar's 1.5 s: Sonar stops at once and only Pong's cut-off clears it.
    void newerChoiceTakesOver()
    {
        RingtonePreviewFixture f;
        f.pane->select("Sonar");
        QCOMPARE(f.sounds.take(), QStringList{"play alert-sonar.aiff 0.5 6"});
        QCOMPARE(f.pane->previewing(), "Sonar");
        f.clock.advance(1000);
        f.pane->select("Pong");
        QCOMPARE(f.sounds.take(), (QStringList{"stop alert-sonar.aiff", "play alert-pong.aiff 0.5 6"}));
        QCOMPARE(f.stored(), "Pong");
        // Now at 2000 ms, past Sonar's cut-off at 1500. Pong started at 1000 and runs until 2500.
        f.clock.advance(1000);
        QCOMPARE(f.pane->previewing(), "Pong");
        QVERIFY(f.sounds.take().isEmpty());
        f.clock.advance(500);
        QCOMPARE(f.pane->previewing(), QString());
        QCOMPARE(f.sounds.take(), QStringList{"stop alert-pong.aiff"});
    }

    void noneStopsAndPlaysNothing()
    {
        RingtonePreviewFixture f;
        f.pane->select("Boop");
        f.sounds.take();
        f.pane->select("None");
        QCOMPARE(f.sounds.take(), QStringList{"stop alert-boop.aiff"});
        QCOMPARE(f.stored(), "None");
        QCOMPARE(f.pane->previewing(), QString());
        // Past the cut-off of the stopped preview, which must not send a second stop.
        f.clock.advance(2000);
        QVERIFY(f.sounds.take().isEmpty());
    }

    void sameSoundPlaysAgain()
    {
        RingtonePreviewFixture f;
        f.pane->select("Jump");
        // The first preview has run out by now, so no stop precedes the replay, and choosing the
        // name already stored still plays it.
        f.clock.advance(2000);
        f.sounds.take();
        f.pane->select("Jump");
        QCOMPARE(f.sounds.take(), QStringList{"play alert-jump.aiff 0.5 6"});
        QCOMPARE(f.pane->previewing(), "Jump");
    }

    void leavingStopsThePreview()
    {
        RingtonePreviewFixture f;
        f.pane->select("Crystal");
        f.sounds.take();
        f.pane.reset();
        QCOMPARE(f.sounds.take(), QStringList{"stop alert-crystal.aiff"});
        // A cut-off still pending when the pane was destroyed must not fire afterwards.
        f.clock.advance(2000);
        QVERIFY(f.sounds.take().isEmpty());
    }

    void unknownNameChangesNothing()
    {
        RingtonePreviewFixture f;
        f.pane->select("Klaxon");
        // Nothing was chosen before, so this is the ringtone that fresh preferences hold.
        QCOMPARE(f.stored(), "Boop");
        QVERIFY(f.sounds.take().isEmpty());
    }

    void volumeText_data()
    {
        QTest::addColumn<double>("volume");
        QTest::addColumn<QString>("text");
        // 0.29 * 100 is slightly below 29 in double arithmetic, so truncating gives 28 where
        // rounding would give 29.
        QTest::newRow("truncated, not rounded") << 0.29 << "28%";
        QTest::newRow("silent") << 0.0 << "0%";
        QTest::newRow("full") << 1.0 << "100%";
        // Converting NaN to an integer is undefined in C++, so this input needs a defined result
        // of its own.
        QTest::newRow("no number") << std::nan("") << "0%";
    }
    void volumeText()
    {
        QFETCH(double, volume);
        QFETCH(QString, text);
        QCOMPARE(RingtonePreview::volumeText(volume), text);
    }
};

ORVO_TEST_MAIN(RingtonePreviewTest)
#include "tst_ringtonepreview.moc"
