/*
 * Synthesises sounds whose envelopes can be predicted, runs the analysis over them and compares
 * the result frame by frame. A function of time goes through mono() into samples, the analyse()
 * helper writes these as a WAV file in the shared directory, and the analysis reads that file back
 * into four lists with one value per 10 ms. Other tests cover cancelled runs, unreadable files,
 * false header lengths and the lookup of values at a given time.
 */
#include "Model/Music/Playback/AudioAnalysis.h"
#include "Platform/Audio/AudioDecoder.h"

#include "AudioFixtures.h"
#include "TestMain.h"
#include "WavFile.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

// Divisible by 100, so a frame is exactly 441 samples and frame i starts at i * 10 ms.
constexpr int kRate = 44100;
// One analysis frame: 10 ms.
constexpr int kHop = kRate / 100;

// Mono samples of a length, each made by the function of its time in seconds.
std::vector<float> mono(double seconds, const std::function<float(double)> &at)
{
    // Rounded, not truncated: a product such as 0.11 * 44100 may land just below 4851 in floating
    // point, and one sample less would cost the eleventh frame.
    std::vector<float> samples(size_t(std::llround(seconds * kRate)));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = at(double(i) / kRate);
    return samples;
}

// 10 ms of a 60 Hz tone at each of the times, silence elsewhere.
std::function<float(double)> clicksAt(const std::vector<double> &times)
{
    // The times are captured by copy, so the function stays valid after the caller's list is gone.
    // Each click starts at phase zero and lasts 0.6 of a cycle.
    return [times](double t) {
        for (double start : times) {
            if (t >= start && t < start + 0.01)
                return float(0.9 * std::sin(2 * M_PI * 60 * (t - start)));
        }
        return 0.0f;
    };
}

// The kick list is zero except at onsets, so the indices of its positive values are the kicks, in
// units of 10 ms.
std::vector<qsizetype> kickFrames(const AudioFeatures &features)
{
    std::vector<qsizetype> frames;
    for (size_t i = 0; i < features.kick.size(); ++i) {
        if (features.kick[i] > 0)
            frames.push_back(qsizetype(i));
    }
    return frames;
}

} // namespace

class AudioAnalysisTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Acts as a cancel flag: the analysis goes on while it is false and gives nothing when it is
    // true, as aCancelledAnalysisGivesNothing shows. It stays false here, so the analyses run to
    // their end.
    std::atomic<bool> m_running{false};

    // Samples are interleaved when there is more than one channel. An empty result stands for a
    // failed write as well as for an analysis that gave nothing.
    std::optional<AudioFeatures> analyse(const QString &name, const std::vector<float> &samples, int channels = 1)
    {
        const QString path = m_dir.filePath(name);
        if (!writeWav(path, kRate, channels, samples, 32))
            return std::nullopt;
        return AudioAnalysis::analyse(path, m_running);
    }

private Q_SLOTS:
    void lengthDecidesWhetherThereAreEnvelopes_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("frames");
        // 4410 samples are exactly ten frames and still too few; -1 marks a row that expects no
        // result.
        QTest::newRow("100 ms is too short") << 0.1 << -1;
        QTest::newRow("110 ms gives 11 frames") << 0.11 << 11;
        // 0.1155 s rounds to 5094 samples: 11 * 441 = 4851 fill eleven frames and the remaining
        // 243 are ignored.
        QTest::newRow("a last incomplete frame is dropped") << 0.1155 << 11;
        QTest::newRow("a second") << 1.0 << 100;
    }

    void lengthDecidesWhetherThereAreEnvelopes()
    {
        QFETCH(double, seconds);
        QFETCH(int, frames);
        const auto features = analyse(QStringLiteral("tone.wav"), mono(seconds, [](double t) {
            return float(0.5 * std::sin(2 * M_PI * 440 * t));
        }));
        QCOMPARE(features.has_value(), frames > 0);
        if (!features)
            return;
        // All four lists have the same length, so one frame number is valid in each.
        for (const auto *list : {&features->bass, &features->energy, &features->high, &features->kick})
            QCOMPARE(qsizetype(list->size()), qsizetype(frames));
    }

    void silenceHasZeroEnvelopesAndNoKicks_data()
    {
        QTest::addColumn<int>("channels");
        QTest::newRow("silence") << 1;
        QTest::newRow("stereo channels that cancel out") << 2;
    }

    void silenceHasZeroEnvelopesAndNoKicks()
    {
        QFETCH(int, channels);
        // The vector starts out zeroed, which already is the one-channel case: one second of
        // silence.
        std::vector<float> samples(size_t(kRate) * size_t(channels));
        if (channels == 2) {
            for (size_t i = 0; i < size_t(kRate); ++i) {
                // Each channel alone is a loud 80 Hz tone. Right is the exact negative of left, so
                // only mixing the channels before measuring gives zero.
                samples[i * 2] = float(0.7 * std::sin(2 * M_PI * 80 * double(i) / kRate));
                samples[i * 2 + 1] = -samples[i * 2];
            }
        }
        const auto features = analyse(QStringLiteral("silent.wav"), samples, channels);
        QVERIFY(features);
        // A hundred frames must be there, or the check for zeros below would pass on empty lists.
        QCOMPARE(features->bass.size(), size_t(100));
        // Exactly zero, which also rules out a not-a-number from scaling by a silent file's level
        // of zero.
        for (const auto *list : {&features->bass, &features->energy, &features->high, &features->kick})
            QVERIFY(std::all_of(list->begin(), list->end(), [](float v) { return v == 0.0f; }));
    }

    void kicksAreLowOnsetsAtLeast250MsApart_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<std::vector<double>>("clicks");
        QTest::addColumn<std::vector<qsizetype>>("kicks");
        // 500 ms is beyond the minimum distance, so each click counts: the one at 0.2 s is frame
        // 0.2 / 0.01 = 20.
        QTest::newRow("a click every 500 ms")
            << 5.0 << std::vector<double>{0.2, 0.7, 1.2, 1.7, 2.2, 2.7, 3.2, 3.7, 4.2}
            << std::vector<qsizetype>{20, 70, 120, 170, 220, 270, 320, 370, 420};
        // The click at 0.7 s comes 200 ms after the kick at 0.5 s, inside the 250 ms, and is
        // dropped.
        QTest::newRow("two clicks 200 ms apart: only the first")
            << 2.0 << std::vector<double>{0.5, 0.7} << std::vector<qsizetype>{50};
    }

    void kicksAreLowOnsetsAtLeast250MsApart()
    {
        QFETCH(double, seconds);
        QFETCH(std::vector<double>, clicks);
        QFETCH(std::vector<qsizetype>, kicks);
        const auto features = analyse(QStringLiteral("clicks.wav"), mono(seconds, clicksAt(clicks)));
        QVERIFY(features);
        // Compares whole lists, so a kick too many, one missing or one a frame late all fail.
        QCOMPARE(kickFrames(*features), kicks);
        for (qsizetype frame : kicks)
            QVERIFY(features->kick[size_t(frame)] >= 0.4f && features->kick[size_t(frame)] <= 1.0f);
    }

    void envelopesAreOneAtTheLoudestTwentiethAndAtMostOneAndAHalf()
    {
        // Four quiet seconds, one loud: the loudest 5 % of frames lie in the loud second.
        const auto features = analyse(QStringLiteral("quiet-loud.wav"), mono(5.0, [](double t) {
            // The step falls at frame 400 of 500. The loudest 5 % are 25 frames, and the loud part
            // has 100.
            const double level = t < 4.0 ? 0.05 : 0.8;
            // The low tone feeds the bass and the high one the high envelope; halving their sum
            // keeps it within the level.
            return float(level * (std::sin(2 * M_PI * 100 * t) + std::sin(2 * M_PI * 5000 * t)) / 2);
        }));
        QVERIFY(features);
        // The kick list is left out because it is zero between onsets and so has no steady level
        // to compare.
        for (const auto *list : {&features->bass, &features->energy, &features->high}) {
            QVERIFY(*std::max_element(list->begin(), list->end()) <= 1.5f);
            // Away from the step, where the filters settle.
            QVERIFY(std::all_of(list->begin() + 10, list->begin() + 390, [](float v) { return v < 1.0f; }));
            // Frames 410 to 499 lie in the steady loud second, so they sit at the reference level
            // of about one.
            QVERIFY(std::all_of(list->begin() + 410, list->end(), [](float v) { return v >= 0.99f; }));
        }
    }

    void aCancelledAnalysisGivesNothing()
    {
        // Set before the analysis starts, and local so that m_running stays false for the other
        // tests.
        std::atomic<bool> cancelled{true};
        const QString path = m_dir.filePath(QStringLiteral("cancel.wav"));
        QVERIFY(writeWav(path, kRate, 1, mono(2.0, [](double t) { return float(std::sin(t * 1000)); })));
        QVERIFY(!AudioAnalysis::analyse(path, cancelled));
    }

    void unreadableFilesGiveNothing()
    {
        QFile text(m_dir.filePath(QStringLiteral("text.flac")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("this is not a sound");
        // Closing flushes the text to disk before the analysis opens the file by its path.
        text.close();
        QFile empty(m_dir.filePath(QStringLiteral("empty.wav")));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        for (const QString &path : {text.fileName(), empty.fileName(), m_dir.filePath(QStringLiteral("missing.wav"))})
            QVERIFY2(!AudioAnalysis::analyse(path, m_running), qPrintable(path));
    }

    // A header may claim any length: what is reserved from it is bounded, and the file is
    // analysed as far as it really goes.
    void aHeaderClaimingBillionsOfFramesReservesLittle()
    {
        // 44100 / 441 = 100 frames, and one more.
        QCOMPARE(AudioAnalysis::reservedFrames(kRate, kHop), 101);
        QCOMPARE(AudioAnalysis::reservedFrames(0, kHop), 0);
        QCOMPARE(AudioAnalysis::reservedFrames(-5, kHop), 0);
        // The ceiling is two hours at 100 frames a second, 720,000 frames.
        QCOMPARE(AudioAnalysis::reservedFrames(std::numeric_limits<qint64>::max(), kHop), 2 * 3600 * 100);
        // 2^32 does not fit 32 bits: cut down to an int before the limit is applied, it would
        // become 0.
        QCOMPARE(AudioAnalysis::reservedFrames(qint64(1) << 32, 1), 2 * 3600 * 100);

        // A second of FLAC whose STREAMINFO claims 2^36 − 1 samples, some 400 hours.
        const QString path = m_dir.filePath(QStringLiteral("claims.flac"));
        QVERIFY(AudioFixtures::writeLadder(path, AudioFixtures::Format::flac,
                                           {.sampleRate = kRate, .channels = 1, .bits = 16, .seconds = 1}));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // 4 bytes of marker, 4 of block header and 18 of STREAMINFO, which end just where the
        // sample count does.
        QByteArray head = file.read(26);
        QVERIFY(head.startsWith("fLaC"));
        // The total sample count is the low 36 bits of the 8 bytes at 18.
        head[21] = char(head[21] | 0x0f);
        // Byte 21 keeps its upper half, which belongs to the sample depth. Its lower 4 bits and
        // these 4 whole bytes make up the 36 bits.
        for (int i = 22; i < 26; ++i)
            head[i] = char(0xff);
        // Overwrites the head in place, so the audio after it stays as it was encoded.
        QVERIFY(file.seek(0));
        QCOMPARE(file.write(head), qint64(26));
        file.close();
        // Shows that the forged count is really believed: 2^36 / 44100 is about 1,558,000 seconds,
        // far above 360,000.
        QVERIFY(AudioDecoder::open(path)->duration() > 100 * 3600);
        const auto features = AudioAnalysis::analyse(path, m_running);
        QVERIFY(features);
        QCOMPARE(features->energy.size(), size_t(100));
        // The size only shows what was decoded; the capacity shows how much memory the header's
        // claim obtained.
        QVERIFY(features->energy.capacity() <= size_t(2 * 3600 * 100));
    }

    void featuresAtATime_data()
    {
        QTest::addColumn<double>("time");
        QTest::addColumn<double>("value");
        QTest::newRow("0 reads frame 0") << 0.0 << 0.0;
        // 0.015 / 0.01 = 1.5, so the value is the mean of frames 1 and 2. Since bass equals the
        // frame number, the expected value is the position itself.
        QTest::newRow("15 ms is halfway from frame 1 to 2") << 0.015 << 1.5;
        QTest::newRow("between frames 2 and 3") << 0.0275 << 2.75;
        QTest::newRow("negative reads frame 0") << -3.0 << 0.0;
        // Not-a-number fails every ordered comparison, so it needs to end up at the start and not
        // at an arbitrary index.
        QTest::newRow("not a number reads frame 0") << qQNaN() << 0.0;
        // Frame 4 has no successor to blend with, so its own time already counts as past the end;
        // -1 marks rows that expect zeros.
        QTest::newRow("the last frame's time reads zeros") << 0.04 << -1.0;
        QTest::newRow("later reads zeros") << 7.0 << -1.0;
        // Far outside any integer's range, so the limit has to be applied before the position
        // becomes an index.
        QTest::newRow("a huge time reads zeros") << 1e300 << -1.0;
        QTest::newRow("infinity reads zeros") << qInf() << -1.0;
    }

    void featuresAtATime()
    {
        QFETCH(double, time);
        QFETCH(double, value);
        // Five frames, each envelope its own multiple of the frame number.
        AudioFeatures features{{0, 1, 2, 3, 4}, {0, 2, 4, 6, 8}, {0, 3, 6, 9, 12}, {0, 4, 8, 12, 16}};
        // With a different factor per envelope a mix-up of two fields shows: at 0.015 s the four
        // values are 1.5, 3, 4.5 and 6.
        const MusicNow now = features.at(time);
        if (value < 0) {
            QCOMPARE(now, MusicNow());
            return;
        }
        QCOMPARE(now.bass, value);
        QCOMPARE(now.energy, 2 * value);
        QCOMPARE(now.high, 3 * value);
        QCOMPARE(now.kick, 4 * value);
    }
};

ORVO_TEST_MAIN(AudioAnalysisTest)
#include "tst_audioanalysis.moc"
