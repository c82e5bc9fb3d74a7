#include "Model/Music/Playback/OutputSampleRate.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Platform/Audio/AudioOutput.h"
#include "Platform/Audio/AudioPlayer.h"
#include "Platform/Audio/OutputRateDevice.h"
#include "Platform/Audio/NullAudioOutput.h"
#include "Platform/UserDefaults.h"

#include "AudioFixtures.h"
#include "AudioPlayerWaits.h"
#include "PrivateSoundServer.h"
#include "TestMain.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kRate = 48000;
// The stretch judged at a time: long enough for a pitch, short against a second.
constexpr size_t kWindow = kRate / 20;

double rms(const std::vector<float> &samples, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(samples[i]) * samples[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

// The ladder seconds heard in a recording from a sample on, in order, each once however long it
// sounded. Only stretches that are mostly tone are judged: the edges of a pause or an underrun of
// a loaded machine leave gaps and clicks, whose low rumble would read as the ladder's first step.
QList<int> secondsHeard(const std::vector<float> &recording, size_t from = 0)
{
    QList<int> seconds;
    for (size_t at = from; at + kWindow <= recording.size(); at += kWindow) {
        if (rms(recording, at, at + kWindow) < 0.2)
            continue;
        const std::vector<float> window(recording.begin() + long(at), recording.begin() + long(at + kWindow));
        const int second = AudioFixtures::secondOfPitch(AudioFixtures::measuredPitch(window, kRate));
        if (second >= 0 && (seconds.isEmpty() || seconds.last() != second))
            seconds.append(second);
    }
    return seconds;
}

QList<int> range(int from, int to)
{
    QList<int> list;
    for (int i = from; i < to; ++i)
        list.append(i);
    return list;
}

} // namespace

// Real sound through a PulseAudio server of the test's own, played by the real QAudioSink and
// recorded from the sink's monitor, judged a twentieth of a second at a time by its pitch.
class RealSoundTest : public QObject
{
    Q_OBJECT

    PrivateSoundServer m_server;
    QTemporaryDir m_dir;
    SystemClock m_clock;
    QString m_ladder;

    // The default output, which must be the server's sink, not the null output.
    AudioOutput::Factory realOutputs()
    {
        return [this] {
            auto output = AudioOutput::create(m_clock);
            if (dynamic_cast<NullAudioOutput *>(output.get()))
                qFatal("the default output is not the sound server's sink");
            return output;
        };
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_server.start(kRate, 2, &error), qPrintable(error));
        // Before anything of Qt's audio starts: its PulseAudio client reads this once.
        qputenv("PULSE_SERVER", m_server.address().toUtf8());
        m_ladder = m_dir.filePath(QStringLiteral("ladder.wav"));
        QVERIFY(AudioFixtures::writeLadder(m_ladder, AudioFixtures::Format::wav,
                                           {.sampleRate = kRate, .channels = 2, .bits = 16, .seconds = 6}));
        QString recording;
        QVERIFY2(m_server.startRecording(&recording), qPrintable(recording));
    }

    void theLadderIsHeardInOrderNoneLostOrRepeated()
    {
        AudioPlayer player(m_clock, realOutputs());
        QVERIFY(OrvoTest::openAndWait(player, m_ladder));
        QSignalSpy finished(&player, &AudioPlayer::finished);
        const size_t from = m_server.recorded().size();
        QVERIFY(player.play());
        QTRY_VERIFY(finished.count() == 1);
        QCOMPARE(secondsHeard(m_server.recorded(), from), range(0, 6));
    }

    void aPauseIsSilentAndPlayingGoesOnFromIt()
    {
        AudioPlayer player(m_clock, realOutputs());
        QVERIFY(OrvoTest::openAndWait(player, m_ladder));
        const size_t from = m_server.recorded().size();
        QVERIFY(player.play());
        QTRY_VERIFY(player.currentTime() > 2.5);
        player.pause();
        const int pausedIn = int(player.currentTime());
        const size_t pausedAt = m_server.recorded().size();
        QTRY_VERIFY(m_server.recorded().size() > pausedAt + kRate);
        const size_t resumedAt = m_server.recorded().size();
        // What was on its way when the pause came has been heard by a fifth of a second.
        QVERIFY2(rms(m_server.recorded(), pausedAt + kRate / 5, resumedAt) < 1e-4,
                 qPrintable(QString::number(rms(m_server.recorded(), pausedAt + kRate / 5, resumedAt))));
        QVERIFY(player.play());
        QSignalSpy finished(&player, &AudioPlayer::finished);
        QTRY_VERIFY(finished.count() == 1);
        QCOMPARE(secondsHeard(m_server.recorded(), from), range(0, 6));
        QCOMPARE(secondsHeard(m_server.recorded(), resumedAt).first(), pausedIn);
    }

    void aRestoredPositionIsHeardFromItsStep()
    {
        UserDefaults defaults(m_dir.filePath(QStringLiteral("defaults.json")), m_clock);
        defaults.set(QLatin1String(MusicPlaybackPosition::kKey), QByteArray(R"({"trackID":"ladder","seconds":4})"));
        NullOutputRateDevice device;
        OutputSampleRate rate(device, m_clock);
        MusicPlayer player(defaults, m_clock, rate, realOutputs());
        Track ladder;
        ladder.id = QStringLiteral("ladder");
        ladder.path = m_ladder;
        player.restorePlayback({ladder});
        QVERIFY(player.hasTrack());
        const size_t from = m_server.recorded().size();
        player.togglePlay();
        QTRY_VERIFY(player.isPlaying());
        QTRY_VERIFY(!player.isPlaying());
        QCOMPARE(secondsHeard(m_server.recorded(), from), range(4, 6));
    }
};

ORVO_TEST_MAIN(RealSoundTest)
#include "tst_realsound.moc"
