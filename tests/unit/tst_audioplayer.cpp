#include "Platform/Audio/AudioDecoder.h"
#include "Platform/Audio/AudioPlayer.h"
#include "Platform/Audio/GainRamp.h"
#include "Platform/Audio/NullAudioOutput.h"
#include "Core/Assets/ResourceBundle.h"

#include "AudioFixtures.h"
#include "AudioPlayerWaits.h"
#include "ManualClock.h"
#include "TestMain.h"
#include "Waits.h"
#include "WavFile.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

#include <atomic>
#include <cmath>

namespace {

// Frame count from the COMM chunk of an AIFF file.
qint64 aiffFrames(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = file.readAll();
    const qsizetype comm = data.indexOf("COMM");
    if (comm < 0)
        return -1;
    const auto *p = reinterpret_cast<const uchar *>(data.constData() + comm + 10);
    return qint64(p[0]) << 24 | qint64(p[1]) << 16 | qint64(p[2]) << 8 | qint64(p[3]);
}

// Everything a null output was given, in order, as the first channel of each frame.
struct Capture {
    std::vector<float> samples;
};

NullAudioOutput::Tap tapInto(const std::shared_ptr<Capture> &capture)
{
    return [capture](const float *samples, qint64 frames, int channels) {
        for (qint64 f = 0; f < frames; ++f)
            capture->samples.push_back(samples[f * channels]);
    };
}

// A device that, like a real one, still holds a quarter second of what it took when asked.
class LaggingOutput final : public AudioOutput
{
public:
    LaggingOutput(Clock &clock, const std::shared_ptr<Capture> &capture) : m_inner(clock)
    {
        m_inner.setTap(tapInto(capture));
    }
    int sampleRate() const override { return m_inner.sampleRate(); }
    int channelCount() const override { return m_inner.channelCount(); }
    void start(Render render) override { m_inner.start(std::move(render)); }
    void stop() override { m_inner.stop(); }
    qint64 pendingMs() const override { return 250; }

private:
    NullAudioOutput m_inner;
};

} // namespace

class AudioPlayerTest : public QObject
{
    Q_OBJECT

    SystemClock m_clock;
    std::shared_ptr<Capture> m_capture;

    // Null outputs on the clock that hand what they take to the capture.
    AudioOutput::Factory capturing(Clock &clock) const
    {
        return [&clock, capture = m_capture] {
            auto output = std::make_unique<NullAudioOutput>(clock, 48000, 2);
            output->setTap(tapInto(capture));
            return output;
        };
    }

private Q_SLOTS:
    void init()
    {
        m_capture = std::make_shared<Capture>();
    }

    void gainRampMovesLinearlyToItsTarget_data()
    {
        QTest::addColumn<float>("start");
        QTest::addColumn<float>("target");
        QTest::addColumn<qint64>("frames");
        QTest::addColumn<QList<float>>("gains");
        QTest::newRow("fade out") << 1.0f << 0.0f << qint64(4) << QList<float>{0.75f, 0.5f, 0.25f, 0, 0, 0};
        QTest::newRow("fade in") << 0.0f << 1.0f << qint64(2) << QList<float>{0.5f, 1, 1};
        QTest::newRow("at once") << 1.0f << 0.3f << qint64(0) << QList<float>{0.3f, 0.3f};
    }

    void gainRampMovesLinearlyToItsTarget()
    {
        QFETCH(float, start);
        QFETCH(float, target);
        QFETCH(qint64, frames);
        QFETCH(QList<float>, gains);
        GainRamp ramp(start);
        ramp.rampTo(target, frames);
        std::vector<float> samples(size_t(gains.size() * 2), 1.0f);
        ramp.apply(samples.data(), gains.size(), 2);
        for (qsizetype i = 0; i < gains.size(); ++i) {
            QCOMPARE(samples[size_t(i * 2)], gains[i]);
            QCOMPARE(samples[size_t(i * 2 + 1)], gains[i]);
        }
        QCOMPARE(ramp.current(), target);
        QVERIFY(!ramp.isRamping());
    }

    void unreadableFilesDoNotOpen()
    {
        QTemporaryDir dir;
        QFile text(dir.filePath("notes.aiff"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a sound at all");
        text.close();
        for (const QString &path : {dir.filePath("missing.aiff"), text.fileName()}) {
            AudioPlayer player(m_clock, capturing(m_clock));
            QVERIFY2(!OrvoTest::openAndWait(player, path), qPrintable(path));
            QVERIFY(!player.isOpen());
            player.playFromStart();
            QVERIFY(!player.isPlaying());
        }
    }

    void playsEveryFrameOfAFileThenFinishes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("short") << "alert-pebble.aiff";
        QTest::newRow("long") << "alert-sonar.aiff";
    }

    void playsEveryFrameOfAFileThenFinishes()
    {
        QFETCH(QString, file);
        const QString path = ResourceBundle::file("Audio/" + file);
        const qint64 frames = aiffFrames(path);
        QVERIFY(frames > 0);

        // The real clock: the null output takes samples in real time while the file decodes.
        AudioPlayer player(m_clock, capturing(m_clock));
        QVERIFY(OrvoTest::openAndWait(player, path));
        QSignalSpy finished(&player, &AudioPlayer::finished);
        player.setVolume(0.5f);
        player.playFromStart();
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(!player.isPlaying());
        QCOMPARE(player.framesPlayed(), frames);
        QCOMPARE(qint64(m_capture->samples.size()), frames);
        // Sounds are made to peak at -6 dBFS; half volume takes them to about -12 dBFS.
        float peak = 0;
        for (float s : m_capture->samples)
            peak = std::max(peak, std::abs(s));
        QVERIFY2(std::abs(20 * std::log10(peak) + 12) < 0.5, qPrintable(QString::number(peak)));
        // The output stops asking once the sound has ended.
        OrvoTest::expectNothingFor(50);
        QCOMPARE(qint64(m_capture->samples.size()), frames);
    }

    void restartAndStopDropTheEarlierRun()
    {
        AudioPlayer player(m_clock, capturing(m_clock));
        const QString path = ResourceBundle::file("Audio/alert-pong.aiff");
        QVERIFY(OrvoTest::openAndWait(player, path));
        const qint64 frames = aiffFrames(path);
        QSignalSpy finished(&player, &AudioPlayer::finished);
        player.playFromStart();
        QTRY_VERIFY(player.framesPlayed() > 4800);

        player.playFromStart();
        QCOMPARE(player.framesPlayed(), 0);
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(!player.isPlaying());
        QCOMPARE(player.framesPlayed(), frames);

        player.playFromStart();
        QTRY_VERIFY(player.framesPlayed() > 0);
        player.stop();
        QVERIFY(!player.isPlaying());
        const qint64 stoppedAt = player.framesPlayed();
        OrvoTest::expectNothingFor(700);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(player.framesPlayed(), stoppedAt);
    }

    void fadeSilencesWhatFollowsIt()
    {
        AudioPlayer player(m_clock, capturing(m_clock));
        QVERIFY(OrvoTest::openAndWait(player, ResourceBundle::file("Audio/alert-sonumi.aiff")));
        player.playFromStart();
        QTRY_VERIFY(player.framesPlayed() > 4800);
        const qint64 fadeStart = player.framesPlayed();
        player.setVolume(0.0f, 0.1);
        QCOMPARE(player.volume(), 0.0f);
        QTRY_VERIFY(!player.isPlaying());

        // Against the file itself: untouched before the fade, scaled by a falling line across it,
        // silent after it.
        std::vector<float> file;
        auto decoder = AudioDecoder::open(ResourceBundle::file("Audio/alert-sonumi.aiff"), 48000, 1);
        QVERIFY(decoder);
        while (decoder->decodeNext(file)) {
        }
        const auto &samples = m_capture->samples;
        QCOMPARE(samples.size(), file.size());
        const auto start = size_t(fadeStart);
        const size_t length = 4800;
        for (size_t i = 0; i < samples.size(); ++i) {
            const float gain = i < start ? 1.0f : std::max(0.0f, 1.0f - float(i - start + 1) / length);
            QVERIFY2(std::abs(samples[i] - file[i] * gain) < 1e-4f, qPrintable(QString::number(i)));
        }
    }

    // Decoding a song goes on as long as it plays, mostly asleep on a full ring (here the output,
    // on a clock that stands still, takes nothing): it has a thread of its own, so the shared
    // pool's short jobs never wait behind it (the pool has one thread, as on a one-core machine).
    void decodingLeavesTheSharedPoolFree()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.wav"));
        QVERIFY(writeWav(path, 48000, 2, std::vector<float>(48000 * 2 * 10, 0.1f)));
        ManualClock clock;
        AudioPlayer player(clock, capturing(clock));
        QVERIFY(OrvoTest::openAndWait(player, path));
        QThreadPool *shared = QThreadPool::globalInstance();
        const int threads = shared->maxThreadCount();
        shared->setMaxThreadCount(1);
        const auto restore = qScopeGuard([&] {
            player.stop();
            shared->setMaxThreadCount(threads);
        });
        QVERIFY(OrvoTest::playAndWait(player));
        const auto ran = std::make_shared<std::atomic_bool>(false);
        shared->start([ran] { ran->store(true); });
        QTRY_VERIFY_WITH_TIMEOUT(ran->load(), 30000);
    }

    // One FLAC frame can hold more sound than the player buffers ahead: the start still plays,
    // and every sample of the file is heard once, in order.
    void aFrameLongerThanTheBufferPlaysWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("one-frame.flac"));
        // Two frames of three seconds each, past the player's two seconds ahead.
        const AudioFixtures::Ladder ladder{.sampleRate = 8000, .channels = 2, .seconds = 6, .frameSize = 24000};
        QVERIFY(AudioFixtures::writeLadder(path, AudioFixtures::Format::flac, ladder));
        ManualClock clock;
        AudioPlayer player(clock, capturing(clock));
        QVERIFY(OrvoTest::openAndWait(player, path));
        QSignalSpy finished(&player, &AudioPlayer::finished);
        player.playFromStart();
        QVERIFY(QTest::qWaitFor([&] { return player.isPlaying(); }, OrvoTest::kWaitMs));
        QVERIFY(QTest::qWaitFor([&] {
            clock.advance(10);
            return finished.count() == 1;
        }, OrvoTest::kWaitMs));
        const qint64 frames = 6 * 48000;
        QVERIFY2(std::abs(player.framesPlayed() - frames) < 48, qPrintable(QString::number(player.framesPlayed())));
        // In order: each second carries its own pitch.
        for (int second = 0; second < 6; ++second) {
            const auto from = m_capture->samples.begin() + second * 48000 + 12000;
            const std::vector<float> middle(from, from + 24000);
            QCOMPARE(AudioFixtures::secondOfPitch(AudioFixtures::measuredPitch(middle, 48000)), second);
        }
    }

    void waitsForWhatTheDeviceStillHolds()
    {
        ManualClock clock;
        auto run = [&clock](qint64 ms) {
            for (qint64 t = 0; t < ms; t += 10) {
                clock.advance(10);
                QCoreApplication::processEvents();
            }
        };
        AudioPlayer player(clock,
                           [&clock, capture = m_capture] { return std::make_unique<LaggingOutput>(clock, capture); });
        // Short enough to be decoded whole before it starts, so the manual clock alone drives it.
        QVERIFY(OrvoTest::openAndWait(player, ResourceBundle::file("Audio/alert-pebble.aiff")));
        QSignalSpy finished(&player, &AudioPlayer::finished);
        player.playFromStart();
        QTRY_VERIFY(player.isPlaying());
        run(300);
        QCOMPARE(player.framesPlayed(), qint64(0.28 * 48000));
        QVERIFY(player.isPlaying());
        run(250);
        QVERIFY(!player.isPlaying());
        QCOMPARE(finished.count(), 1);

        // A fade ends, as heard, on time: the ramp leaves out what the device holds.
        m_capture->samples.clear();
        player.playFromStart();
        QTRY_VERIFY(player.isPlaying());
        run(50);
        const auto fadeStart = size_t(player.framesPlayed());
        player.setVolume(0.0f, 0.3);
        run(300);
        const auto &samples = m_capture->samples;
        QVERIFY(samples.size() > fadeStart + 2400);
        QVERIFY(std::any_of(samples.begin() + long(fadeStart) - 480, samples.begin() + long(fadeStart),
                            [](float s) { return s != 0.0f; }));
        QVERIFY(std::all_of(samples.begin() + long(fadeStart) + 2400, samples.end(),
                            [](float s) { return s == 0.0f; }));
    }
};

ORVO_TEST_MAIN(AudioPlayerTest)
#include "tst_audioplayer.moc"
