/*
 * Opens files through AudioDecoder and checks which ones it accepts, how many samples it yields
 * and where a seek lands. One tone of 48,000 samples, written before the tests run, serves as the
 * source for copies, as the bait that playlists point to and as the reference for seeking. Tests
 * ask for the tone's own rate and channel count, so samples out can be compared one to one with
 * samples in. A decoder is read by calling decodeNext until it returns false.
 */
#include "Platform/Audio/AudioDecoder.h"
#include "Platform/HostFs.h"

#include "TestMain.h"
#include "WavFile.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A second of a 440 Hz tone at 48 kHz, mono.
std::vector<float> tone()
{
    std::vector<float> samples(48000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(0.5 * std::sin(2 * M_PI * 440 * double(i) / 48000));
    return samples;
}

// Uses POSIX calls so that the bytes of the path reach the file system unchanged, even where they
// are not valid text. A short write counts as failure; empty content succeeds and leaves an empty
// file.
bool writeRaw(const QByteArray &path, const QByteArray &content)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    ::close(fd);
    return written;
}

} // namespace

class AudioDecoderTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    // Qt Test runs this once before the other tests, which rely on tone.wav being there.
    void initTestCase()
    {
        QVERIFY(writeWav(m_dir.filePath(QStringLiteral("tone.wav")), 48000, 1, tone()));
    }

    // The host's bytes name the file: a name that is not UTF-8 opens the file of that name.
    void opensFilesByTheHostsBytes_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("plain") << QByteArray("plain.wav");
        QTest::newRow("UTF-8") << QByteArray("K\xc3\xa4nguru.wav");
        // A lone e4 byte would start a longer sequence in UTF-8, so this name cannot be decoded as
        // such.
        QTest::newRow("Latin-1 byte") << QByteArray("K\xe4nguru.wav");
        QTest::newRow("a stray continuation byte") << QByteArray("x\x80y.wav");
    }

    void opensFilesByTheHostsBytes()
    {
        QFETCH(QByteArray, name);
        QFile source(m_dir.filePath(QStringLiteral("tone.wav")));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray raw = QFile::encodeName(m_dir.path()) + '/' + name;
        QVERIFY(writeRaw(raw, source.readAll()));
        // The path has to survive the way to a QString and back to the same bytes, or the decoder
        // would look for another file.
        const QString path = HostFs::decodePath(raw);
        const auto decoder = AudioDecoder::open(path, 48000, 1);
        QVERIFY(decoder);
        std::vector<float> samples;
        // Each call appends to the vector, so the total after the loop is the length of the whole
        // sound.
        while (decoder->decodeNext(samples)) {
        }
        QCOMPARE(samples.size(), size_t(48000));
    }

    // A playlist or script given an audio name opens nothing, not even the sound it names.
    void opensOnlyAudioFormats_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        // tone.wav really lies in the same directory, so a reader that followed the script would
        // succeed and the test would notice.
        QTest::newRow("a concat script") << "list.mp3" << QByteArray("ffconcat version 1.0\nfile tone.wav\n");
        QTest::newRow("an HLS playlist")
            << "list.flac"
            << QByteArray("#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:1.0,\ntone.wav\n#EXT-X-ENDLIST\n");
        QTest::newRow("text") << "notes.flac" << QByteArray("not a sound at all");
        QTest::newRow("nothing") << "empty.wav" << QByteArray();
        // The length is given because the content holds zero bytes, at which the constructor would
        // otherwise stop: 4 + 4 + 8 = 16.
        QTest::newRow("a truncated header") << "cut.wav" << QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16);
    }

    void opensOnlyAudioFormats()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const QString path = m_dir.filePath(name);
        QVERIFY(writeRaw(QFile::encodeName(path), content));
        QVERIFY(!AudioDecoder::open(path, 48000, 1));
    }

    // After a seek the next sample is the one at that frame, whatever the decoder read around it.
    void seeksToTheFrame_data()
    {
        QTest::addColumn<qint64>("frame");
        QTest::newRow("the start") << qint64(0);
        QTest::newRow("a frame mid-packet") << qint64(12345);
        // Leaves exactly one sample to read.
        QTest::newRow("the last frame") << qint64(47999);
    }

    void seeksToTheFrame()
    {
        QFETCH(qint64, frame);
        const auto decoder = AudioDecoder::open(m_dir.filePath(QStringLiteral("tone.wav")), 48000, 1);
        QVERIFY(decoder);
        std::vector<float> whole;
        while (decoder->decodeNext(whole)) {
        }
        // The decoder has already reached its end here, so the seek must also bring it back from
        // there.
        QVERIFY(decoder->seek(frame));
        std::vector<float> rest;
        while (decoder->decodeNext(rest)) {
        }
        // From frame 12345 on, 48000 - 12345 = 35655 samples remain.
        QCOMPARE(rest.size(), whole.size() - size_t(frame));
        // Compared exactly: both runs decode the same data with the same conversion.
        QVERIFY(std::equal(rest.begin(), rest.end(), whole.begin() + long(frame)));
    }
};

ORVO_TEST_MAIN(AudioDecoderTest)
#include "tst_audiodecoder.moc"
