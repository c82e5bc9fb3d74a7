/*
 * Runs OutputSampleRate against fake devices and a clock moved by hand, so waits of up to two
 * seconds take no real time and can be checked to the millisecond. Each table row is a small
 * script that the test interprets word by word; prepare answers through a callback, at once or
 * after the clock has moved. The rows pin a cycle: remember the device's rate, switch for a
 * lossless song above 48 kHz, and go back before a song that needs something else. What is
 * outstanding between these steps is held in adjustment().
 */
#include "Model/Music/Playback/OutputSampleRate.h"

#include "ManualClock.h"
#include "OutputRateDeviceFake.h"
#include "TestMain.h"

#include <QTest>

namespace {

// Joins the rates with spaces so that a whole history compares as one string; an empty list gives
// an empty string.
QString numbers(const QList<double> &list)
{
    QStringList texts;
    for (double v : list)
        texts.append(QString::number(v));
    return texts.join(u' ');
}

} // namespace

class OutputSampleRateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A script of calls and changes to the devices (device 1 at 44100 Hz is the default; a device
    // reports a rate 30 ms after it was set), then each prepare's answer with the milliseconds it
    // took, the rates set on devices 1 and 2, device 1's rate and the switch outstanding.
    //   flac:R / mp3:R  prepare for a lossless / lossy song at R Hz     none  prepare without a song
    //   restore         restore()                                        user:R  device 1 set to R by someone else
    //   default:N       the default device becomes N (none: unreadable)  unreadable / refuse / ignore  device 1 so
    //   wait:N          N ms pass
    void prepareAndRestore_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QString>("setsOn1");
        QTest::addColumn<QString>("setsOn2");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("adjustment");

        QTest::newRow("44.1 kHz never switches") << "flac:44100" << "true@0" << "" << "" << 44100.0 << "-";
        QTest::newRow("48 kHz never switches") << "flac:48000" << "true@0" << "" << "" << 44100.0 << "-";
        QTest::newRow("a lossy song never switches") << "mp3:96000" << "true@0" << "" << "" << 44100.0 << "-";
        QTest::newRow("no song never switches") << "none" << "true@0" << "" << "" << 44100.0 << "-";
        QTest::newRow("96 kHz switches and starts once the device reports it")
            << "flac:96000" << "true@30" << "96000" << "" << 96000.0 << "1:44100>96000";
        // Going back is confirmed like a switch, hence the second 30 ms. Once the device reports
        // 44100 nothing is outstanding.
        QTest::newRow("after 96 kHz a 44.1 kHz song waits for the earlier rate")
            << "flac:96000 flac:44100" << "true@30 true@30" << "96000 44100" << "" << 44100.0 << "-";
        // The device ignores the set back to 44100, so prepare gives up after 2000 ms with false.
        // The adjustment is kept, marked restored, as the device still reports 96000.
        QTest::newRow("a device that never comes back answers false after 2 s")
            << "flac:96000 ignore flac:44100" << "true@30 false@2000" << "96000 44100" << "" << 96000.0
            << "1:44100>96000 restored";
        QTest::newRow("two 96 kHz songs in a row touch the device once")
            << "flac:96000 flac:96000" << "true@30 true@0" << "96000" << "" << 96000.0 << "1:44100>96000";
        // 30 ms to go back and 30 ms to switch make 60. Going back first keeps 44100 as the
        // earlier rate; otherwise 96000 would be remembered and later restored.
        QTest::newRow("96 then 192 kHz goes back first and keeps the first earlier rate")
            << "flac:96000 flac:192000" << "true@30 true@60" << "96000 44100 192000" << "" << 192000.0
            << "1:44100>192000";
        QTest::newRow("a rate the device does not list plays at the device's rate")
            << "flac:352800" << "true@0" << "" << "" << 44100.0 << "-";
        // The device already has the rate, so no adjustment is recorded. That is why the 44.1 kHz
        // song afterwards leaves it at 96000 and starts at once.
        QTest::newRow("a device the user set to the song's rate is left as it is")
            << "user:96000 flac:96000 flac:44100" << "true@0 true@0" << "" << "" << 96000.0 << "-";
        // The device reports 88200 and not the 96000 that was applied, so someone else chose it:
        // restore sets nothing and forgets the switch.
        QTest::newRow("a rate the user set meanwhile stays")
            << "flac:96000 user:88200 restore" << "true@30" << "96000" << "" << 88200.0 << "-";
        // Device 1 needs 30 ms to go back before device 2 takes 30 ms to switch. The rate column
        // is device 1's, hence 44100, while the adjustment now names device 2.
        QTest::newRow("a new default device: the old one goes back, the new one switches")
            << "flac:96000 default:2 flac:96000" << "true@30 true@60" << "96000 44100" << "96000" << 44100.0
            << "2:44100>96000";
        // The answer is prepare's alone; restore gives none. The adjustment stays, marked
        // restored, since nothing waits for the device to confirm.
        QTest::newRow("restoring sets the earlier rate without waiting")
            << "flac:96000 restore" << "true@30" << "96000 44100" << "" << 44100.0 << "1:44100>96000 restored";
        QTest::newRow("restoring again once the device is back sets nothing")
            << "flac:96000 restore wait:50 restore" << "true@30" << "96000 44100" << "" << 44100.0
            << "1:44100>96000 restored";
        QTest::newRow("an unreadable rate is a failed set: nothing switches, the song plays")
            << "unreadable flac:96000" << "true@0" << "" << "" << 44100.0 << "-";
        // The fake lists the refused set among its sets, but the rate does not move and prepare
        // has nothing to wait for.
        QTest::newRow("a refused set plays at the device's rate")
            << "refuse flac:96000" << "true@0" << "96000" << "" << 44100.0 << "-";
        // After 2000 ms without confirmation 44100 is asked for again and the switch is forgotten.
        // The answer is true here, unlike the false given when going back fails, so the song plays
        // at the device's rate.
        QTest::newRow("a switch never confirmed is undone before the song starts")
            << "ignore flac:96000" << "true@2000" << "96000 44100" << "" << 44100.0 << "-";
        QTest::newRow("without an output device nothing switches")
            << "default:0 flac:96000" << "true@0" << "" << "" << 44100.0 << "-";
        QTest::newRow("an unreadable default device switches nothing")
            << "default:none flac:96000" << "true@0" << "" << "" << 44100.0 << "-";
        // Without a reading, restore cannot tell whether the rate is still the one applied, so it
        // sets nothing and the device stays at 96000.
        QTest::newRow("a rate unreadable when restoring drops the switch")
            << "flac:96000 unreadable restore" << "true@30" << "96000" << "" << 96000.0 << "-";
    }

    void prepareAndRestore()
    {
        QFETCH(QString, script);
        QFETCH(QString, answers);
        QFETCH(QString, setsOn1);
        QFETCH(QString, setsOn2);
        QFETCH(double, rate);
        QFETCH(QString, adjustment);

        ManualClock clock;
        OutputRateDeviceFake device(clock);
        device.devices.insert(2, OutputRateDeviceFake::Device());
        OutputSampleRate output(device, clock);
        QStringList given;
        for (const QString &action : script.split(u' ', Qt::SkipEmptyParts)) {
            const QString verb = action.section(u':', 0, 0);
            // Empty for words without a colon, such as restore.
            const QString arg = action.section(u':', 1);
            if (verb == u"flac" || verb == u"mp3" || verb == u"none") {
                std::optional<AudioQuality> quality;
                if (verb != u"none") {
                    quality.emplace();
                    quality->codec = verb.toUpper();
                    quality->lossless = verb == u"flac";
                    quality->sampleRate = arg.toDouble();
                }
                const qint64 asked = clock.uptimeMs();
                std::optional<bool> answer;
                qint64 answeredAt = -1;
                // The callback may run before prepare returns, which is how a row gets @0, so the
                // variables it writes are declared first.
                output.prepare(quality, [&](bool ready) {
                    QVERIFY2(!answer, "answered twice");
                    answer = ready;
                    answeredAt = clock.uptimeMs();
                });
                // Up to 5000 ms in steps of 10, well beyond the 2000 ms after which prepare gives
                // up. The loop is skipped when the answer came at once.
                for (int i = 0; i < 500 && !answer; ++i)
                    clock.advance(10);
                QVERIFY2(answer, qPrintable(QStringLiteral("no answer to ") + action));
                given.append(QString::fromLatin1(*answer ? "true" : "false") + u'@' + QString::number(answeredAt - asked));
            } else if (verb == u"wait") {
                clock.advance(arg.toInt());
            } else if (verb == u"restore") {
                output.restore();
            } else if (verb == u"user") {
                // Written straight to the fake, so it does not appear among the sets the test
                // compares.
                device.device(1).rate = arg.toDouble();
            } else if (verb == u"default") {
                // 0 is a readable answer meaning no device, while nullopt means the default could
                // not be read. The two stay apart.
                device.defaultDevice = arg == u"none" ? std::nullopt : std::optional<quint32>(arg.toUInt());
            } else if (verb == u"unreadable") {
                device.device(1).unreadable = true;
            } else if (verb == u"refuse") {
                device.device(1).refusesSets = true;
            } else if (verb == u"ignore") {
                device.device(1).ignoresSets = true;
            } else {
                // A misspelt word fails the row instead of being passed over.
                QFAIL(qPrintable(QStringLiteral("unknown action ") + action));
            }
        }
        QCOMPARE(given.join(u' '), answers);
        QCOMPARE(numbers(device.device(1).sets), setsOn1);
        QCOMPARE(numbers(device.device(2).sets), setsOn2);
        // Lets a set made by the script's last word take effect: after a final restore the device
        // needs 30 ms to report 44100.
        clock.advance(100);
        // Needed before the next line, which dereferences the rate, and an unreadable device has
        // none to give.
        device.device(1).unreadable = false;
        QCOMPARE(*device.nominalRate(1), rate);
        QString outstanding = QStringLiteral("-");
        if (const auto &a = output.adjustment()) {
            outstanding = QString::number(a->outputDevice) + u':' + QString::number(a->previousRate) + u'>'
                + QString::number(a->appliedRate) + (a->restored ? QStringLiteral(" restored") : QString());
        }
        QCOMPARE(outstanding, adjustment);
    }

    void theNullDeviceLetsEverySongPlay()
    {
        ManualClock clock;
        NullOutputRateDevice device;
        OutputSampleRate output(device, clock);
        std::optional<bool> answer;
        AudioQuality quality;
        quality.codec = QStringLiteral("FLAC");
        quality.lossless = true;
        quality.sampleRate = 192000;
        output.prepare(quality, [&](bool ready) { answer = ready; });
        // The clock has not moved, so the answer must have come inside prepare, even for a 192 kHz
        // lossless song that would switch a real device.
        QCOMPARE(answer, std::optional<bool>(true));
        QVERIFY(!output.adjustment());
    }
};

ORVO_TEST_MAIN(OutputSampleRateTest)
#include "tst_outputsamplerate.moc"
