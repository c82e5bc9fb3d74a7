/*
 * Drives the music player and the audio player under it from file to output, and checks the sound
 * frame by frame. The usual fixture song carries its own frame numbers, and the output copies what
 * it is given into a capture, so a test can compare what arrived with the place the player should
 * be at. Two kinds of time run side by side: sound moves as run() advances a manual clock, while
 * files open and songs are analysed on other threads in real time. So a test waits for the sound
 * to start, then runs the clock, then reads the capture. The last tests hold a file's opening
 * behind a semaphore to see what the player does meanwhile.
 */
#include "Model/Menus/MenuItem.h"
#include "Model/Music/Playback/OutputSampleRate.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/Music/Player/PlayerLevels.h"
#include "Platform/Audio/AudioDecoder.h"
#include "Platform/Audio/AudioPlayer.h"
#include "Platform/Audio/NullAudioOutput.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/UserDefaults.h"
#include "Views/Dock/DockMenus.h"

#include "AudioPlayerWaits.h"
#include "ManualClock.h"
#include "OutputRateDeviceFake.h"
#include "SystemParts.h"
#include "TestMain.h"
#include "Waits.h"
#include "WavFile.h"

#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <thread>

namespace {

// The fixture files are written at this rate and the output is made with it, so one frame of a
// file is one captured frame. The frame counts in the tests rest on that.
constexpr int kRate = 48000;
// Frames of the counting fixture repeat their numbers with this period.
constexpr int kPeriod = 32768;

// Every frame says which it is: frame i holds (i mod kPeriod) − kPeriod/2 in 16-bit steps on both
// channels, so a captured frame tells its place and a run of them shows gaps and repeats.
std::vector<float> counting(double seconds, int channels = 2)
{
    // Three seconds give 144000 frames; a fraction of a frame is cut off.
    const auto frames = size_t(seconds * kRate);
    std::vector<float> samples(frames * size_t(channels));
    // Frame 0 holds −16384/32767, frame 16384 holds 0 and frame 32767 holds 16383/32767; frame
    // 32768 starts again at −16384/32767. The values stay within about ±0.5, so a louder level
    // cannot be taken for a counting frame.
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c)
            samples[i * size_t(channels) + size_t(c)] = float(int(i % kPeriod) - kPeriod / 2) / 32767.0f;
    }
    return samples;
}

// The place within the period of a captured counting sample.
int placeOf(float sample)
{
    // Undoes the numbering in counting(): a sample of −0.5 gives −16384 + 16384 = place 0, and 0.0
    // gives place 16384. Rounding takes up small float errors, but a volume below full scales the
    // sample and so moves its place, which is why the tests that read places through a MusicPlayer
    // set its volume to 1.0 first.
    return int(std::lround(sample * 32768.0f)) + kPeriod / 2;
}

// Shared between the test and the output's tap, so the samples can still be read after the output
// that took them is gone.
struct Capture
{
    // The first channel of every frame the output took, as written.
    std::vector<float> samples;
};

// Null outputs on the manual clock that hand what the render wrote to a capture; optionally
// holding, like a real device, some milliseconds of what they took.
class CapturingOutput final : public AudioOutput
{
public:
    // The inner output runs at the fixtures' rate in stereo. The time held is fixed here for the
    // output's whole life.
    CapturingOutput(Clock &clock, std::shared_ptr<Capture> capture, qint64 holdsMs)
        : m_inner(clock, kRate, 2)
        , m_holdsMs(holdsMs)
    {
        // The tap owns a share of the capture, so it stays valid however long the output lives.
        // Samples are interleaved, hence the step of one frame's channels to reach the first
        // channel of each frame.
        m_inner.setTap([capture](const float *samples, qint64 frames, int channels) {
            for (qint64 f = 0; f < frames; ++f)
                capture->samples.push_back(samples[f * channels]);
        });
    }
    int sampleRate() const override { return m_inner.sampleRate(); }
    int channelCount() const override { return m_inner.channelCount(); }
    void start(Render render) override { m_inner.start(std::move(render)); }
    void stop() override { m_inner.stop(); }
    // Answers the same figure at any moment, whatever has been rendered. With 250 at 48000 Hz, the
    // last 12000 frames taken count as not yet heard.
    qint64 pendingMs() const override { return m_holdsMs; }

private:
    NullAudioOutput m_inner;
    qint64 m_holdsMs;
};

// Checks that the captured samples from index from on (count of them, or all) run on from frame
// first without a gap or a repeat; answers how many did, or minus one less the place of the first
// that did not.
qint64 runsOn(const std::vector<float> &samples, size_t from, qint64 first, qint64 count = -1)
{
    // A count larger than what was captured is cut to what is there, so the answer falls short and
    // a comparison with the wanted count fails rather than reading past the end.
    const size_t to = count < 0 ? samples.size() : std::min(samples.size(), from + size_t(count));
    // Counts on in whole frames of the file and is wrapped only for the comparison, so a run may
    // cross several periods. A jump of exactly 32768 frames looks like no jump at all; the tests
    // that also compare the number of frames catch that.
    qint64 expected = first;
    // A mismatch at the very first sample answers −1 and one at the third answers −3, so a failure
    // is negative and can't be mixed up with a run of length zero.
    for (size_t i = from; i < to; ++i, ++expected) {
        if (placeOf(samples[i]) != int(expected % kPeriod))
            return -1 - qint64(i - from);
    }
    // Zero when there was nothing to check, which is why callers ask for more than zero or for an
    // exact count.
    return expected - first;
}

// Holds an opener inside its open until released from the test.
struct SlowOpenGate
{
    // One permit lets one open through, so a player that opens a second file through the same gate
    // needs a second release.
    QSemaphore release;
    // Atomic because the opener sets these flags away from the main thread, while the test polls
    // them from its event loop.
    std::atomic<bool> entered{false};
    std::atomic<bool> left{false};

    // Opens a song's file only once the test releases it.
    static AudioDecoder::Opener opener(const std::shared_ptr<SlowOpenGate> &gate)
    {
        // The closure holds a share of the gate, so an open that is still blocked keeps its
        // semaphore alive even after the player and the test's own pointer are gone.
        return [gate](const QString &path, int rate, int channels) {
            gate->entered = true;
            // Blocks the thread that opens the file. The flag above is set first, so a test that
            // sees it knows the open has begun and can't finish before the release.
            gate->release.acquire();
            auto decoder = AudioDecoder::open(path, rate, channels);
            // Set after the real open has returned but before the decoder is handed back, so a
            // test that sees it may still have to wait for the player to receive the result.
            gate->left = true;
            return decoder;
        };
    }
};

} // namespace

// QtTest calls the private slots by name: initTestCase() once, init() before every test and every
// data row, and a slot ending in _data to supply the rows of the test it is named after. The
// private members and helpers above the slots are shared by all the tests. The directory lasts for
// the whole run; the clock, the capture and the held time are renewed for each row.
class MusicPlaybackTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<ManualClock> m_clock;
    std::shared_ptr<Capture> m_capture;
    // How many milliseconds the next output claims to hold. A test must set it before its player
    // makes an output, as the value is copied then.
    qint64 m_holdsMs = 0;

    // The factory reads the clock, the capture and the held time when it is called, not when it is
    // built. It refers to this object, so it must not be used after the object is gone.
    AudioOutput::Factory outputs()
    {
        return [this] { return std::make_unique<CapturingOutput>(*m_clock, m_capture, m_holdsMs); };
    }

    // Writes a fixture on first use and gives back the existing file after that. The name alone
    // decides: a name must stand for the same samples in every test, or the later one silently
    // gets the earlier one's sound.
    QString wav(const QString &name, const std::vector<float> &samples, int channels = 2, int bits = 16)
    {
        const QString path = m_dir.filePath(name);
        if (!QFileInfo::exists(path))
            writeWav(path, kRate, channels, samples, bits);
        return path;
    }

    // Time passes on the manual clock in device periods; the decoder, a thread of its own, gets a
    // moment of real time now and then to keep ahead, as it does of a device.
    void run(qint64 ms)
    {
        // Steps of 10 ms with a real sleep of 1 ms in every fifth: run(200) makes 20 steps and 4
        // sleeps. A length that is not a multiple of 10 is rounded up to the next step.
        for (qint64 t = 0; t < ms; t += 10) {
            if (t % 50 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Events are handled after each step, so what a step queues or makes due is acted on
            // before time moves again. One large jump would not give the player that chance.
            m_clock->advance(10);
            QCoreApplication::processEvents();
        }
    }

    // A song's sound reaches the output once its file is open and its opening decoded.
    static bool soundStarts(const MusicPlayer &player)
    {
        // The manual clock stands still here; only real time passes, so waiting uses up none of
        // the song. The player has no audio player until the file is open, hence the null check
        // before asking whether it plays.
        return QTest::qWaitFor([&] { return player.audioPlayer() && player.audioPlayer()->isPlaying(); },
                               OrvoTest::kWaitMs);
    }

    // The rate goes into the track's description only. The file itself stays at 48000 Hz, so a
    // test can have a "96 kHz" song without another fixture.
    static Track song(const QString &id, const QString &path, double rate = kRate)
    {
        Track track;
        track.id = id;
        track.title = id;
        track.path = path;
        // The quality is optional and must exist before its fields can be set.
        track.audioQuality.emplace();
        track.audioQuality->codec = QStringLiteral("WAV");
        track.audioQuality->lossless = true;
        track.audioQuality->sampleRate = rate;
        return track;
    }

private Q_SLOTS:
    // If this fails, QtTest skips the tests, which would have nowhere to write their files.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
    }

    void init()
    {
        // A new clock and capture for each row, so no time or samples carry over. The players are
        // locals of the tests and are gone by now, so none of them still refers to the old clock.
        m_clock = std::make_unique<ManualClock>();
        m_capture = std::make_shared<Capture>();
        m_holdsMs = 0;
    }

    void everyFrameArrivesOnceInOrderThenFinishedOnce()
    {
        AudioPlayer player(*m_clock, outputs());
        QVERIFY(OrvoTest::openAndWait(player, wav(QStringLiteral("count3.wav"), counting(3))));
        QCOMPARE(player.duration(), 3.0);
        QSignalSpy finished(&player, &AudioPlayer::finished);
        QVERIFY(OrvoTest::playAndWait(player));
        // Half a second longer than the song, so the end is reached even if the sound starts a
        // little late.
        run(3500);
        QCOMPARE(finished.count(), 1);
        QVERIFY(!player.isPlaying());
        QCOMPARE(qint64(m_capture->samples.size()), qint64(3 * kRate));
        QCOMPARE(runsOn(m_capture->samples, 0, 0), qint64(3 * kRate));
        QCOMPARE(player.currentTime(), 3.0);
        // More time after the end must not bring a second signal.
        run(500);
        QCOMPARE(finished.count(), 1);
    }

    // Pausing drops what the device still holds, unheard, so playing again starts from the time
    // heard: nothing heard twice, nothing left out.
    void pauseAndResumeNeitherRepeatNorSkip_data()
    {
        QTest::addColumn<qint64>("holdsMs");
        QTest::newRow("a device that holds nothing") << qint64(0);
        QTest::newRow("a device that holds 250 ms") << qint64(250);
    }

    void pauseAndResumeNeitherRepeatNorSkip()
    {
        QFETCH(qint64, holdsMs);
        m_holdsMs = holdsMs;
        AudioPlayer player(*m_clock, outputs());
        QVERIFY(OrvoTest::openAndWait(player, wav(QStringLiteral("count3.wav"), counting(3))));
        QVERIFY(OrvoTest::playAndWait(player));
        run(1000);
        // Everything handed to the output so far, which includes what a holding device has not
        // played yet.
        const qint64 taken = qint64(m_capture->samples.size());
        // At least half a second must have arrived, which also keeps the heard count below
        // positive: 24000 frames less the 12000 held.
        QVERIFY(taken >= kRate / 2);
        player.pause();
        // For a device that holds 250 ms this is 250 × 48000 / 1000 = 12000 frames fewer than were
        // taken. With nothing held the two are equal.
        const qint64 heard = taken - holdsMs * kRate / 1000;
        QCOMPARE(player.currentTime(), double(heard) / kRate);
        // Time goes on while paused, and the output must take no more frames.
        run(500);
        QCOMPARE(qint64(m_capture->samples.size()), taken);
        QVERIFY(OrvoTest::playAndWait(player));
        // At least 12000 frames have been heard, so at most 132000 are left, or 2.75 s. Three
        // seconds therefore reach the end.
        run(3000);
        QCOMPARE(runsOn(m_capture->samples, 0, 0, taken), taken);
        // The capture goes back to the first unheard frame, so the held frames appear in it twice
        // although a listener would hear them once. The second part must then run to the last
        // frame of the file.
        QCOMPARE(runsOn(m_capture->samples, size_t(taken), heard), 3 * kRate - heard);
    }

    void seekLandsOnItsSecond_data()
    {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<double>("to");
        QTest::addColumn<double>("landed");
        QTest::newRow("playing, to 2 s") << true << 2.0 << 2.0;
        QTest::newRow("paused, to 2 s") << false << 2.0 << 2.0;
        QTest::newRow("paused, to 1.25 s") << false << 1.25 << 1.25;
        // Targets outside the song are moved to its nearer end, and one that is not a number
        // counts as the start.
        QTest::newRow("playing, before the start") << true << -4.0 << 0.0;
        QTest::newRow("paused, past the end") << false << 99.0 << 3.0;
        QTest::newRow("playing, not a number") << true << qQNaN() << 0.0;
    }

    void seekLandsOnItsSecond()
    {
        QFETCH(bool, playing);
        QFETCH(double, to);
        QFETCH(double, landed);
        AudioPlayer player(*m_clock, outputs());
        QVERIFY(OrvoTest::openAndWait(player, wav(QStringLiteral("count3.wav"), counting(3))));
        QVERIFY(OrvoTest::playAndWait(player));
        run(500);
        if (!playing)
            player.pause();
        player.seek(to);
        QCOMPARE(player.currentTime(), landed);
        // Taken after the seek, so anything left over from the old place that still reaches the
        // output shows up as a wrong first frame.
        const size_t before = m_capture->samples.size();
        QVERIFY(OrvoTest::playAndWait(player));
        run(200);
        // Landing at 2 s means frame 96000, which is place 30464 in its period. Landing at 3 s
        // means frame 144000, one past the last, so nothing may be captured at all.
        const qint64 frame = std::llround(landed * kRate);
        if (frame < 3 * kRate)
            QVERIFY(runsOn(m_capture->samples, before, frame) > 0);
        else
            QCOMPARE(m_capture->samples.size(), before);
    }

    void metersReadEachChannelInDecibels()
    {
        // Left: a 1 kHz sine of RMS 0.5; right: silence.
        std::vector<float> samples(size_t(kRate) * 2);
        // A sine's RMS is its peak divided by √2, so a peak of 0.707 gives 0.5. Only the even
        // positions are filled; the right channel keeps its zeros.
        for (int i = 0; i < kRate; ++i)
            samples[size_t(i) * 2] = float(0.5 * std::sqrt(2.0) * std::sin(2 * M_PI * 1000 * i / kRate));
        AudioPlayer player(*m_clock, outputs());
        // Written with 32 bits per sample, unlike the counting fixtures.
        QVERIFY(OrvoTest::openAndWait(player, wav(QStringLiteral("sine.wav"), samples, 2, 32)));
        QCOMPARE(player.averagePower(0), AudioPlayer::kSilenceDb);
        QVERIFY(OrvoTest::playAndWait(player));
        run(300);
        // An RMS of 0.5 is 20 × log10(0.5) = −6.02 dB. The half decibel either way allows for
        // where the measured stretch cuts the wave.
        QVERIFY2(std::abs(player.averagePower(0) + 6.02f) < 0.5f, qPrintable(QString::number(player.averagePower(0))));
        QCOMPARE(player.averagePower(1), AudioPlayer::kSilenceDb);
        // Half the volume is 6 dB less.
        player.setVolume(0.5f);
        run(100);
        // The meter reads the sound after the volume: 0.25 RMS is −12.04 dB.
        QVERIFY2(std::abs(player.averagePower(0) + 12.04f) < 0.5f, qPrintable(QString::number(player.averagePower(0))));
        player.pause();
        // Pausing puts the meter back to silence at once, without any time passing.
        QCOMPARE(player.averagePower(0), AudioPlayer::kSilenceDb);
    }

    // A restored song starts at its saved time, clamped to the song.
    void aSavedPositionPlaysFromItsTime_data()
    {
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<bool>("restored");
        QTest::addColumn<double>("from");
        QTest::newRow("5 s") << QByteArray(R"({"trackID":"a","seconds":5})") << true << 5.0;
        QTest::newRow("past the end") << QByteArray(R"({"trackID":"a","seconds":60})") << true << 8.0;
        // A time outside the song is still restored, moved to its nearer end. An unknown song,
        // broken JSON or a time of the wrong type restores nothing.
        QTest::newRow("negative") << QByteArray(R"({"trackID":"a","seconds":-3})") << true << 0.0;
        QTest::newRow("another song") << QByteArray(R"({"trackID":"zz","seconds":5})") << false << 0.0;
        QTest::newRow("garbage") << QByteArray("{\"trackID\":") << false << 0.0;
        QTest::newRow("seconds as text") << QByteArray(R"({"trackID":"a","seconds":"5"})") << false << 0.0;
    }

    void aSavedPositionPlaysFromItsTime()
    {
        QFETCH(QByteArray, saved);
        QFETCH(bool, restored);
        QFETCH(double, from);
        // One file per row, named after the row, so no row finds what another saved.
        UserDefaults defaults(m_dir.filePath(QStringLiteral("defaults-%1.json").arg(QString::fromLatin1(QTest::currentDataTag()))), *m_clock);
        // Stored before the player exists, as if left by an earlier run.
        defaults.set(QLatin1String(MusicPlaybackPosition::kKey), saved);
        NullOutputRateDevice device;
        OutputSampleRate rate(device, *m_clock);
        // The locals are destroyed in reverse order, so the player goes before the rate, the
        // device and the defaults it was given. The other MusicPlayer tests keep the same order.
        MusicPlayer player(defaults, *m_clock, rate, outputs());
        // At full volume the captured samples are the file's own.
        player.setVolume(1.0);
        const Track a = song(QStringLiteral("a"), wav(QStringLiteral("count8.wav"), counting(8)));
        // The saved song comes second and the first has no file behind it, so this passes only if
        // the right song is picked and the other's file isn't needed.
        player.restorePlayback({song(QStringLiteral("b"), a.path + QStringLiteral(".missing")), a});
        QTRY_VERIFY(!player.isLoading());
        QCOMPARE(player.hasTrack(), restored);
        if (!restored) {
            // When nothing is restored the queue stays empty too, although songs were offered.
            QVERIFY(player.playQueue().queue().isEmpty());
            return;
        }
        QCOMPARE(player.currentTrackId(), QStringLiteral("a"));
        QCOMPARE(player.playQueue().queue().size(), 2);
        QCOMPARE(player.playQueue().position(), 1);
        QVERIFY(!player.isPlaying());
        // The time is right while still paused, before any sound.
        QCOMPARE(player.playbackTime(), from);
        // The player counts as playing straight after the call, while the sound itself has to be
        // waited for.
        player.togglePlay();
        QVERIFY(player.isPlaying());
        QVERIFY(soundStarts(player));
        run(100);
        // For 5 s the first captured frame must be 240000, which is place 10624. At 8 s the song
        // is over and there is no frame to compare.
        if (from < 8.0)
            QVERIFY(runsOn(m_capture->samples, 0, std::llround(from * kRate)) > 0);
        // Saved again where it is now.
        player.pause();
        player.rememberPlayback();
        QCOMPARE(player.savedPlayback()->trackID, QStringLiteral("a"));
        QCOMPARE(player.savedPlayback()->seconds, player.playbackTime());
    }

    // The start sequence on a device that switches to a song's rate in 30 ms.
    //   load:R   cue a lossless song at R Hz       resume / pause / stop / end   the player's calls
    //   play     play(_:in:) the loaded song       ignore   the device stops taking sets
    //   wait:N   N ms pass                         refused  the audio player reports a start it
    //                                                       could not make (file unreadable)
    void startSequence_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("played");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<double>("rate");

        // 44100 is also the rate the device is left at whenever it is given back, so this song
        // needs no switch and no wait.
        QTest::newRow("a 44.1 kHz song plays at once") << "load:44100 resume" << true << true << true << 44100.0;
        QTest::newRow("a 96 kHz song plays once the device reports its rate")
            << "load:96000 resume wait:50" << true << true << true << 96000.0;
        // No time passes after resume, so the device has not switched: the song is loaded but not
        // playing, and nothing has played yet.
        QTest::newRow("a 96 kHz song waits for the device") << "load:96000 resume" << false << false << true << 44100.0;
        QTest::newRow("resume twice: the first gives way, the second plays")
            << "load:96000 resume resume wait:200" << true << true << true << 96000.0;
        QTest::newRow("pause while a start waits: the song stays paused")
            << "load:96000 resume pause wait:200" << false << false << true << 44100.0;
        // The first song switches the device to 96 kHz, which then takes no more sets, so the
        // switch back to 44.1 kHz can't happen. Three seconds later the second song is still
        // paused. The session counts as played because of the first song.
        QTest::newRow("a device that does not come back keeps the next song paused")
            << "load:96000 resume wait:50 ignore load:44100 resume wait:3000" << false << true << true << 96000.0;
        QTest::newRow("pausing a 96 kHz song gives the device its rate back")
            << "load:96000 resume wait:50 pause wait:50" << false << true << true << 44100.0;
        QTest::newRow("stop unloads and clears the session")
            << "load:96000 resume wait:50 stop wait:50" << false << false << false << 44100.0;
        QTest::newRow("the end of the queue stops on the song and gives the rate back")
            << "load:96000 resume wait:50 end wait:50" << false << true << true << 44100.0;
        QTest::newRow("a song whose file is gone loads nothing") << "load:0 resume" << false << false << false << 44100.0;
        QTest::newRow("a refused start keeps the song loaded, paused, and gives the rate back")
            << "load:96000 resume wait:50 refused wait:50" << false << true << true << 44100.0;
    }

    void startSequence()
    {
        QFETCH(QString, script);
        QFETCH(bool, playing);
        QFETCH(bool, played);
        QFETCH(bool, loaded);
        QFETCH(double, rate);
        UserDefaults defaults(m_dir.filePath(QStringLiteral("defaults-start.json")), *m_clock);
        OutputRateDeviceFake device(*m_clock);
        OutputSampleRate output(device, *m_clock);
        MusicPlayer player(defaults, *m_clock, output, outputs());
        QSignalSpy failed(&player, &MusicPlayer::loadFailed);
        const QString path = wav(QStringLiteral("count3.wav"), counting(3));
        // The script runs from left to right on one player, and its state is checked once at the
        // end. Only "wait" and "end" move the manual clock.
        for (const QString &action : script.split(u' ', Qt::SkipEmptyParts)) {
            // "load:96000" splits into "load" and "96000"; a word without a colon leaves the
            // argument empty.
            const QString verb = action.section(u':', 0, 0);
            const QString arg = action.section(u':', 1);
            if (verb == u"load") {
                // A rate of 0 marks the song whose file is missing.
                const bool gone = arg == u"0";
                const qsizetype failures = failed.count();
                player.cue(song(arg, gone ? path + QStringLiteral(".gone") : path, arg.toDouble()), 0);
                // Loading ends in real time with the clock standing still, so a load uses up none
                // of the 30 ms the device needs.
                QTRY_VERIFY(!player.isLoading());
                QCOMPARE(failed.count(), failures + (gone ? 1 : 0));
            } else if (verb == u"resume") {
                player.resume();
            } else if (verb == u"pause") {
                player.pause();
            } else if (verb == u"stop") {
                player.stop();
            } else if (verb == u"end") {
                // Leaves 0.1 s of the 3 s song, which the 200 ms below run past. It is the only
                // song, so the queue ends with it.
                player.seek(2.9);
                QVERIFY(soundStarts(player));
                run(200);
            } else if (verb == u"refused") {
                QVERIFY(player.audioPlayer());
                // Emits the audio player's signal from here, so the player's answer to a failed
                // start can be seen without making one fail.
                Q_EMIT player.audioPlayer()->playFailed();
            } else if (verb == u"ignore") {
                device.device(1).ignoresSets = true;
            } else if (verb == u"wait") {
                run(arg.toInt());
            } else {
                // A misspelt action fails the row instead of being skipped.
                QFAIL(qPrintable(QStringLiteral("unknown action ") + action));
            }
        }
        QCOMPARE(player.isPlaying(), playing);
        QCOMPARE(player.hasPlayedInSession(), played);
        QCOMPARE(player.hasTrack(), loaded);
        // The player may already count as playing while its sound is still starting, so the two
        // are brought together by waiting. With no audio player the left side is false, as the
        // unloaded rows expect.
        QTRY_COMPARE(player.audioPlayer() && player.audioPlayer()->isPlaying(), playing);
        QCOMPARE(*device.nominalRate(1), rate);
    }

    void replayingTheLoadedSongRewindsWithoutReloading()
    {
        UserDefaults defaults(m_dir.filePath(QStringLiteral("defaults-replay.json")), *m_clock);
        NullOutputRateDevice device;
        OutputSampleRate output(device, *m_clock);
        MusicPlayer player(defaults, *m_clock, output, outputs());
        const Track a = song(QStringLiteral("a"), wav(QStringLiteral("count3.wav"), counting(3)));
        player.play(a, QList<Track>{a});
        QVERIFY(soundStarts(player));
        run(1000);
        // Kept to compare later: the same pointer after the second play means the song was not
        // opened again.
        AudioPlayer *audio = player.audioPlayer();
        QSignalSpy seeks(&player, &MusicPlayer::seekRevisionChanged);
        player.play(a);
        QCOMPARE(player.audioPlayer(), audio);
        // The rewind is announced as one seek, so whatever follows the position hears of the jump.
        QCOMPARE(seeks.count(), 1);
        QCOMPARE(player.playbackTime(), 0.0);
        QVERIFY(player.isPlaying());
    }

    // Quitting keeps where the song was; forgetting that song drops it, forgetting others does not.
    void quitSavesThePositionAndForgetDropsIt()
    {
        UserDefaults defaults(m_dir.filePath(QStringLiteral("defaults-quit.json")), *m_clock);
        NullOutputRateDevice device;
        OutputSampleRate output(device, *m_clock);
        MusicPlayer player(defaults, *m_clock, output, outputs());
        const QString path = wav(QStringLiteral("count3.wav"), counting(3));
        const Track a = song(QStringLiteral("a"), path);
        const Track b = song(QStringLiteral("b"), path);
        player.play(a, QList<Track>{a, b});
        QVERIFY(soundStarts(player));
        run(1000);
        // Read before quitting, as the player has no song to take a time from afterwards.
        const double heard = player.playbackTime();
        player.quit();
        QVERIFY(!player.hasTrack());
        QVERIFY(!player.isPlaying());
        QVERIFY(!player.hasPlayedInSession());
        // Quitting unloads the song but leaves its place saved and the queue whole; forgetting b
        // below takes the queue from two songs to one.
        QCOMPARE(player.savedPlayback()->trackID, QStringLiteral("a"));
        QCOMPARE(player.savedPlayback()->seconds, heard);
        // Nothing loaded: nothing to save, and the saved position stays.
        player.rememberPlayback();
        QCOMPARE(player.savedPlayback()->seconds, heard);

        player.forget({QStringLiteral("b")});
        QVERIFY(player.savedPlayback());
        QCOMPARE(player.playQueue().queue().size(), 1);
        // The saved place belongs to this song, so it goes along with the queue entry.
        player.forget({QStringLiteral("a")});
        QVERIFY(!player.savedPlayback());
        QVERIFY(player.playQueue().queue().isEmpty());
    }

    // The loudness snapshot: zeros while paused, the meter's pulse without an analysis, the
    // analysis at the playback time with one.
    void musicNowAndBeat()
    {
        UserDefaults defaults(m_dir.filePath(QStringLiteral("defaults-now.json")), *m_clock);
        NullOutputRateDevice device;
        OutputSampleRate output(device, *m_clock);
        MusicPlayer player(defaults, *m_clock, output, outputs());
        // Made after the player it reads, and so destroyed before it.
        PlayerLevels levels(player, *m_clock);
        // A second of silence, then a loud second: the onset is a beat.
        std::vector<float> samples(size_t(kRate) * 2 * 3, 0.0f);
        // Both channels get a 200 Hz tone from 1 s to 2 s; the first and the third second stay at
        // zero.
        for (int i = kRate; i < 2 * kRate; ++i)
            samples[size_t(i) * 2] = samples[size_t(i) * 2 + 1] = float(0.9 * std::sin(2 * M_PI * 200 * i / kRate));
        const Track a = song(QStringLiteral("a"), wav(QStringLiteral("onset.wav"), samples));

        // With no song loaded the snapshot equals an empty one.
        QCOMPARE(levels.musicNow(), MusicNow());
        QSignalSpy started(&player, &MusicPlayer::songStarted);
        player.play(a, QList<Track>{a});
        // The wait ends as the song starts, before the analysis can have come back.
        QVERIFY(started.wait(OrvoTest::kWaitMs));
        QVERIFY(player.isPlaying());
        // The analysis runs on a worker and has not come back yet: the meter answers.
        QVERIFY(!levels.features());
        const MusicNow quiet = levels.musicNow();
        // Without an analysis, energy and high are fixed values and bass is 0.6 of the kick, which
        // follows the meter. The song opens silent, so the kick is close to zero.
        QCOMPARE(quiet.energy, 0.5);
        QCOMPARE(quiet.high, 0.3);
        QVERIFY(quiet.kick < 0.01);
        QCOMPARE(quiet.bass, 0.6 * quiet.kick);
        QVERIFY(soundStarts(player));
        // Ends about 50 ms after the tone begins at 1 s, while the jump in level is still fresh.
        run(1050);
        const double onset = levels.beat();
        QVERIFY2(onset > 0.5, qPrintable(QString::number(onset)));
        // Read again at once: hardly a change.
        QVERIFY(std::abs(levels.beat() - onset) < 0.01);
        // Silent again: the pulse decays.
        run(1000);
        // About 2.05 s into the song, just after the tone has ended.
        QVERIFY(levels.beat() < onset);

        QTRY_VERIFY(levels.features().has_value());
        const MusicNow analysed = levels.musicNow();
        // The clock stands still between the two reads, so both look up the same playback time and
        // can be compared exactly.
        QCOMPARE(analysed, levels.features()->at(player.playbackTime()));
        player.pause();
        QCOMPARE(levels.musicNow(), MusicNow());
        const double paused = levels.beat();
        // Reading has an effect here: while paused, each call takes the pulse to 0.9 of the last
        // one, even though no time passes.
        QCOMPARE(levels.beat(), 0.9 * paused);
    }

    // Songs skipped past are not analysed: the analysis under way gives up and a skipped song's
    // never starts, so the song playing is analysed next.
    void skippedSongsAreNotAnalysed()
    {
        UserDefaults defaults(m_dir.filePath(QStringLiteral("defaults-skips.json")), *m_clock);
        NullOutputRateDevice device;
        OutputSampleRate output(device, *m_clock);
        MusicPlayer player(defaults, *m_clock, output, outputs());
        PlayerLevels levels(player, *m_clock);
        // Shared by the test and the analyser, which runs on another thread: the lock guards the
        // list, and the semaphore keeps the first analysis going until the test lets it end.
        struct Runs
        {
            QMutex lock;
            QStringList paths;
            QSemaphore release;
            std::atomic<bool> firstGaveUp{false};
        };
        auto runs = std::make_shared<Runs>();
        const QString first = wav(QStringLiteral("count1.wav"), counting(1));
        // Stands in for the real analysis: notes the path, then answers with empty features. The
        // answer is still a value, so features() is set once the song playing has been analysed.
        levels.setAnalyser([runs, first](const QString &path, const std::atomic<bool> &cancelled) {
            {
                const QMutexLocker hold(&runs->lock);
                runs->paths.append(path);
            }
            if (path == first) {
                runs->release.acquire();
                // Read only after the release, by which time the player has moved on, so it tells
                // whether the skip reached the analysis under way.
                runs->firstGaveUp = cancelled.load();
            }
            return std::optional<AudioFeatures>(AudioFeatures());
        });
        const auto analysed = [runs] {
            const QMutexLocker hold(&runs->lock);
            return runs->paths;
        };
        // Each song has a file of its own, because the analyser is given paths and not song ids.
        const QList<Track> songs{song(QStringLiteral("a"), first),
                                 song(QStringLiteral("b"), wav(QStringLiteral("count2.wav"), counting(2))),
                                 song(QStringLiteral("c"), wav(QStringLiteral("count3.wav"), counting(3)))};
        QSignalSpy started(&player, &MusicPlayer::songStarted);
        for (const Track &track : songs) {
            player.play(track, songs);
            // Waits until this song has really started, 1, 2 and then 3 signals in all, so the
            // next play skips a started song and not one still opening.
            QVERIFY(QTest::qWaitFor([&] { return started.count() == songs.indexOf(track) + 1; }, OrvoTest::kWaitMs));
            // The first analysis must be under way before the skip. Otherwise it might not start
            // at all, and there would be nothing to give up.
            if (track.id == QStringLiteral("a"))
                QVERIFY(QTest::qWaitFor([&] { return !analysed().isEmpty(); }, OrvoTest::kWaitMs));
        }
        runs->release.release();
        QVERIFY(QTest::qWaitFor([&] { return levels.features().has_value(); }, OrvoTest::kWaitMs));
        // The second song was skipped while the first analysis was blocked, so its path must not
        // be in the list.
        QCOMPARE(analysed(), (QStringList{songs[0].path, songs[2].path}));
        QVERIFY(runs->firstGaveUp.load());
    }

    // A second song asked for before the first is heard is the one that plays, from its start;
    // nothing of the first reaches the output after it was asked for.
    void theLastSongAskedForPlays_data()
    {
        QTest::addColumn<bool>("firstPlaying");
        QTest::newRow("while the first opens") << false;
        QTest::newRow("while the first plays") << true;
    }

    void theLastSongAskedForPlays()
    {
        QFETCH(bool, firstPlaying);
        UserDefaults defaults(m_dir.filePath(QStringLiteral("defaults-last.json")), *m_clock);
        NullOutputRateDevice device;
        OutputSampleRate output(device, *m_clock);
        MusicPlayer player(defaults, *m_clock, output, outputs());
        player.setVolume(1.0);
        // The first song holds one level no counting frame has.
        const Track a = song(QStringLiteral("a"), wav(QStringLiteral("level.wav"), std::vector<float>(size_t(kRate) * 2 * 3, 0.9f)));
        const Track b = song(QStringLiteral("b"), wav(QStringLiteral("count3.wav"), counting(3)));
        QSignalSpy started(&player, &MusicPlayer::songStarted);
        player.play(a, QList<Track>{a, b});
        if (firstPlaying)
            QVERIFY(soundStarts(player));
        // Counted just before the second song is asked for: what the first one played until then
        // is allowed, and anything after it is not.
        const size_t before = m_capture->samples.size();
        player.play(b, QList<Track>{a, b});
        QCOMPARE(player.currentTrackId(), QStringLiteral("b"));
        QVERIFY(soundStarts(player));
        run(500);
        QCOMPARE(player.currentTrackId(), QStringLiteral("b"));
        // A song overtaken while still opening does not count as started, so one signal is
        // expected then and two otherwise.
        QCOMPARE(started.count(), firstPlaying ? 2 : 1);
        QCOMPARE(started.last().first().value<Track>().id, QStringLiteral("b"));
        const auto heard = qint64(m_capture->samples.size() - before);
        // At least 12000 frames, a quarter of a second out of the half second run, so that an
        // almost empty capture can't pass.
        QVERIFY(heard >= kRate / 4);
        QCOMPARE(runsOn(m_capture->samples, before, 0), heard);
    }

    // Moving on from a playing song, the player never reads as paused or empty in between.
    void movingOnWhilePlayingStaysPlaying_data()
    {
        QTest::addColumn<bool>("songEnds");
        QTest::newRow("the song ends") << true;
        QTest::newRow("next is pressed") << false;
    }

    void movingOnWhilePlayingStaysPlaying()
    {
        QFETCH(bool, songEnds);
        UserDefaults defaults(m_dir.filePath(QStringLiteral("defaults-moving.json")), *m_clock);
        NullOutputRateDevice device;
        OutputSampleRate output(device, *m_clock);
        MusicPlayer player(defaults, *m_clock, output, outputs());
        const Track a = song(QStringLiteral("a"), wav(QStringLiteral("count3.wav"), counting(3)));
        // The same file under another id: the player must tell songs apart by id, not by path.
        const Track b = song(QStringLiteral("b"), wav(QStringLiteral("count3.wav"), counting(3)));
        player.play(a, QList<Track>{a, b});
        QVERIFY(soundStarts(player));
        // Both spies are set up once the sound is running, so the first song's own start isn't
        // counted.
        QSignalSpy playing(&player, &MusicPlayer::isPlayingChanged);
        QSignalSpy current(&player, &MusicPlayer::currentChanged);
        if (songEnds) {
            // Only 0.1 s is left, so the song ends by itself soon after.
            player.seek(2.9);
            QVERIFY(soundStarts(player));
            // Runs the clock up to 100 times 50 ms, or 5 s, and stops as soon as the current song
            // changes, so b isn't played through as well.
            for (int i = 0; i < 100 && player.currentTrackId() == a.id; ++i)
                run(50);
        } else {
            player.next();
        }
        QCOMPARE(player.currentTrackId(), b.id);
        QVERIFY(soundStarts(player));
        // Not one change of the playing state: even a short pause between the songs would show as
        // two signals.
        QCOMPARE(playing.count(), 0);
        QCOMPARE(current.count(), 1);
        QVERIFY(player.isPlaying());
    }

    // Two seeks in a row, before the first is heard: the song goes on from the second.
    void twoQuickSeeksLandOnTheLast_data()
    {
        QTest::addColumn<bool>("playing");
        QTest::newRow("while the song opens") << false;
        QTest::newRow("while it plays") << true;
    }

    void twoQuickSeeksLandOnTheLast()
    {
        QFETCH(bool, playing);
        UserDefaults defaults(m_dir.filePath(QStringLiteral("defaults-seeks.json")), *m_clock);
        NullOutputRateDevice device;
        OutputSampleRate output(device, *m_clock);
        MusicPlayer player(defaults, *m_clock, output, outputs());
        player.setVolume(1.0);
        const Track a = song(QStringLiteral("a"), wav(QStringLiteral("count3.wav"), counting(3)));
        player.play(a, QList<Track>{a});
        if (playing)
            QVERIFY(soundStarts(player));
        player.seek(1.0);
        player.seek(2.0);
        // The new time is reported at once, even in the row where the file is still opening.
        QCOMPARE(player.playbackTime(), 2.0);
        const size_t before = m_capture->samples.size();
        QVERIFY(soundStarts(player));
        run(200);
        const auto heard = qint64(m_capture->samples.size() - before);
        QVERIFY(heard >= kRate / 20);
        // Frame 96000 is place 30464, while the first seek's frame 48000 would be place 15232, so
        // sound from the wrong seek shows at the first sample.
        QCOMPARE(runsOn(m_capture->samples, before, 2 * kRate), heard);
    }

    // A song whose file cannot be opened says so, and leaves nothing loaded, so the next plays.
    void aSongThatCannotBeOpenedLeavesNothingLoaded_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("text named .wav") << QByteArray("RIFF, or so it says");
    }

    void aSongThatCannotBeOpenedLeavesNothingLoaded()
    {
        QFETCH(QByteArray, contents);
        // The row's name becomes part of the file name, with its spaces turned into dashes.
        const QString path = m_dir.filePath(QStringLiteral("bad-%1.wav").arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')));
        // The row without contents writes no file, so its path leads nowhere. The other one's file
        // is closed at the end of this block, before the player opens it.
        if (!contents.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        UserDefaults defaults(m_dir.filePath(QStringLiteral("defaults-bad.json")), *m_clock);
        NullOutputRateDevice device;
        OutputSampleRate output(device, *m_clock);
        MusicPlayer player(defaults, *m_clock, output, outputs());
        QSignalSpy failed(&player, &MusicPlayer::loadFailed);
        QSignalSpy started(&player, &MusicPlayer::songStarted);
        const Track bad = song(QStringLiteral("bad"), path);
        const Track good = song(QStringLiteral("good"), wav(QStringLiteral("count3.wav"), counting(3)));
        player.play(bad, QList<Track>{bad, good});
        // This wait counts only signals that come after it begins, so the failure must be reported
        // from the event loop and not from inside play().
        QVERIFY(failed.wait(OrvoTest::kWaitMs));
        QCOMPARE(failed.first().first().value<Track>().id, QStringLiteral("bad"));
        // The good song is next in the queue, but the player does not move on to it by itself.
        QVERIFY(!player.hasTrack());
        QVERIFY(!player.audioPlayer());
        QVERIFY(!player.isLoading());
        QVERIFY(!player.isPlaying());
        QCOMPARE(player.duration(), 0.0);
        QCOMPARE(started.count(), 0);
        QVERIFY(m_capture->samples.empty());

        player.play(good, QList<Track>{bad, good});
        QCOMPARE(player.currentTrackId(), QStringLiteral("good"));
        QVERIFY(soundStarts(player));
        // Still the one failure from before: the good song adds none.
        QCOMPARE(failed.count(), 1);
    }

    // A file that takes long to open holds up nothing: the main thread goes on meanwhile, and the
    // player can go away before the open ends.
    void aSlowOpenLeavesTheMainThreadFree_data()
    {
        QTest::addColumn<bool>("closedMidway");
        QTest::newRow("the file opens at last") << false;
        QTest::newRow("the player goes away meanwhile") << true;
    }

    void aSlowOpenLeavesTheMainThreadFree()
    {
        QFETCH(bool, closedMidway);
        UserDefaults defaults(m_dir.filePath(QStringLiteral("defaults-slow.json")), *m_clock);
        NullOutputRateDevice device;
        OutputSampleRate output(device, *m_clock);
        auto gate = std::make_shared<SlowOpenGate>();
        // Held by pointer so that the test can destroy the player while the open is still blocked.
        auto player = std::make_unique<MusicPlayer>(defaults, *m_clock, output, outputs(), SlowOpenGate::opener(gate));
        player->setVolume(1.0);
        const Track a = song(QStringLiteral("a"), wav(QStringLiteral("count3.wav"), counting(3)));
        int ticks = 0;
        QTimer timer;
        timer.setInterval(5);
        connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
        timer.start();
        player->play(a, QList<Track>{a});
        QVERIFY(QTest::qWaitFor([&] { return gate->entered.load(); }, OrvoTest::kWaitMs));
        // Five more ticks after the open began show that the event loop keeps turning while the
        // opener is blocked.
        const int ticksAtOpen = ticks;
        QVERIFY(QTest::qWaitFor([&] { return ticks >= ticksAtOpen + 5; }, OrvoTest::kWaitMs));
        QVERIFY(player->isLoading());
        QVERIFY(!player->isPlaying());
        // The song counts as the current one from the moment it is asked for, before its file is
        // open.
        QCOMPARE(player->currentTrackId(), QStringLiteral("a"));

        // The open is still blocked here and is released only afterwards, so a destructor that
        // waited for it would hang the test.
        if (closedMidway)
            player.reset();
        gate->release.release();
        QVERIFY(QTest::qWaitFor([&] { return gate->left.load(); }, OrvoTest::kWaitMs));
        if (closedMidway) {
            // The late decoder has no player to go to. The pause gives a stray result time to show
            // itself as sound.
            OrvoTest::expectNothingFor(100);
            QVERIFY(m_capture->samples.empty());
            return;
        }
        QVERIFY(soundStarts(*player));
        run(200);
        QVERIFY(!m_capture->samples.empty());
        // The time spent opening costs nothing of the song: it begins at frame 0.
        QCOMPARE(runsOn(m_capture->samples, 0, 0), qint64(m_capture->samples.size()));
    }

    // Play/Pause while the song's file is still opening acts on the wish to play, not on the
    // silence before the open ends: the first press after play takes it back, the next plays.
    // The Dock's menu names what its row will do.
    void playPauseDuringASlowOpenFollowsTheWishToPlay_data()
    {
        QTest::addColumn<int>("presses");
        QTest::addColumn<bool>("plays");
        // Each press turns the wish round, so an even number of presses leaves it on and an odd
        // number leaves it off.
        QTest::newRow("no press: it plays once open") << 0 << true;
        QTest::newRow("one press: the play is called off") << 1 << false;
        QTest::newRow("two presses: it plays again") << 2 << true;
        QTest::newRow("three presses: called off again") << 3 << false;
    }

    void playPauseDuringASlowOpenFollowsTheWishToPlay()
    {
        QFETCH(int, presses);
        QFETCH(bool, plays);
        UserDefaults defaults(m_dir.filePath(QStringLiteral("defaults-toggle.json")), *m_clock);
        NullOutputRateDevice device;
        OutputSampleRate output(device, *m_clock);
        auto gate = std::make_shared<SlowOpenGate>();
        MusicPlayer player(defaults, *m_clock, output, outputs(), SlowOpenGate::opener(gate));
        const Track a = song(QStringLiteral("a"), wav(QStringLiteral("count3.wav"), counting(3)));
        player.play(a, QList<Track>{a});
        QVERIFY(QTest::qWaitFor([&] { return gate->entered.load(); }, OrvoTest::kWaitMs));
        for (int i = 0; i < presses; ++i)
            player.togglePlay();
        // The gate is still shut, so every press above fell into the opening.
        QVERIFY(player.isLoading());
        SystemParts parts(*m_clock);
        SystemState system(*m_clock, parts.defaults, parts.localization, parts.confirm);
        const QList<MenuItem> menu = DockMenus::appMenu(AppID::music, {.system = system, .music = &player});
        // Built while there is no sound in any row, so the title can only follow the wish: "Pause"
        // when the song is going to play, "Play" when it has been called off.
        QCOMPARE(menu.first().title, plays ? QStringLiteral("Pause") : QStringLiteral("Play"));
        gate->release.release();
        // Loading ends in every row: calling off the play doesn't call off the open, and the song
        // stays loaded.
        QVERIFY(QTest::qWaitFor([&] { return !player.isLoading(); }, OrvoTest::kWaitMs));
        QCOMPARE(player.currentTrackId(), QStringLiteral("a"));
        if (plays) {
            QVERIFY(soundStarts(player));
            QVERIFY(player.isPlaying());
            return;
        }
        run(200);
        QVERIFY(!player.isPlaying());
        // An audio player exists by now, but the output has been given nothing.
        QVERIFY(!player.audioPlayer()->isPlaying());
        QVERIFY(m_capture->samples.empty());
        // The song called off is ready to play, so one more press starts it without a new load.
        player.togglePlay();
        QVERIFY(soundStarts(player));
        QVERIFY(player.isPlaying());
    }
};

// The class is declared in a .cpp file, so its moc output has to be included here as well, after
// the class, for the slots and signals to link.
ORVO_TEST_MAIN(MusicPlaybackTest)
#include "tst_musicplayback.moc"
