/*
 * Checks the generated audio files by decoding them straight through FFmpeg, so that the fixtures
 * are judged independently of the program's own decoder. A ladder is a sound in which each second
 * has its own pitch: writeLadder encodes it, decode() turns the file back into mono samples, and
 * measuredPitch with secondOfPitch tell which second a stretch came from. That round trip shows
 * for each format that the codec, the rate and the order of the content are right.
 */
#include "AudioFixtures.h"
#include "TestMain.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include <QFile>
#include <QTemporaryDir>

#include <memory>

using AudioFixtures::Format;

namespace {

// What the file states about itself, next to the samples it yields. A bit depth of 0 means the
// codec states none.
struct Decoded
{
    QByteArray codec;
    int sampleRate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<float> mono;
};

// Decodes a whole file to mono floats at its own rate, the way any reader of it would.
std::optional<Decoded> decode(const QString &path)
{
    AVFormatContext *format = nullptr;
    if (avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return std::nullopt;
    // FFmpeg's close and free functions take the address of a pointer, hence the small lambdas,
    // which pass that of their own copy. The guards release everything on each early return below.
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext *)> formatGuard(
        format, [](AVFormatContext *f) { avformat_close_input(&f); });
    if (avformat_find_stream_info(format, nullptr) < 0)
        return std::nullopt;
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0)
        return std::nullopt;
    const AVCodecParameters *par = format->streams[index]->codecpar;
    const AVCodec *codec = avcodec_find_decoder(par->codec_id);
    AVCodecContext *context = avcodec_alloc_context3(codec);
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext *)> contextGuard(
        context, [](AVCodecContext *c) { avcodec_free_context(&c); });
    // Allocating a context is allowed without a codec, so a missing decoder is caught only here,
    // before the context is used.
    if (!codec || avcodec_parameters_to_context(context, par) < 0 || avcodec_open2(context, codec, nullptr) < 0)
        return std::nullopt;

    Decoded out;
    out.codec = avcodec_get_name(par->codec_id);
    out.sampleRate = par->sample_rate;
    out.channels = par->ch_layout.nb_channels;
    // Codecs fill in one field or the other and may leave the rest 0, so the larger is the stated
    // depth: 24 and 0 give 24.
    out.bits = std::max(par->bits_per_raw_sample, par->bits_per_coded_sample);

    SwrContext *swr = nullptr;
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    AVChannelLayout layout = context->ch_layout;
    // The rate is the same on both sides, so only the sample format and the channels are converted
    // and the number of frames is kept.
    if (swr_alloc_set_opts2(&swr, &mono, AV_SAMPLE_FMT_FLT, par->sample_rate, &layout,
                            AVSampleFormat(par->format), par->sample_rate, 0, nullptr) < 0
        || swr_init(swr) < 0) {
        // Initialising may fail after the allocation succeeded; freeing also accepts a null
        // context.
        swr_free(&swr);
        return std::nullopt;
    }
    std::unique_ptr<SwrContext, void (*)(SwrContext *)> swrGuard(swr, [](SwrContext *s) { swr_free(&s); });
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    // Takes every frame the decoder has ready. The loop ends when the decoder wants another
    // packet, and equally at the end of the stream or on an error.
    auto drain = [&] {
        while (avcodec_receive_frame(context, frame) == 0) {
            // An upper bound: the vector grows by it, then shrinks to what was really made. With
            // room for 1056 and 1024 made, the 32 unused samples are cut off again; a failed
            // conversion adds none.
            const int room = swr_get_out_samples(swr, frame->nb_samples);
            const std::size_t at = out.mono.size();
            out.mono.resize(at + std::size_t(room));
            // Taken after the resize, which may have moved the samples elsewhere.
            uint8_t *target = reinterpret_cast<uint8_t *>(out.mono.data() + at);
            const int made = swr_convert(swr, &target, room, const_cast<const uint8_t **>(frame->extended_data),
                                         frame->nb_samples);
            out.mono.resize(at + std::size_t(std::max(made, 0)));
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        // Packets of other streams, such as an embedded picture, are passed over.
        if (packet->stream_index == index && avcodec_send_packet(context, packet) >= 0)
            drain();
        // Needed for each packet read, skipped ones included, because the next read reuses the
        // same packet object.
        av_packet_unref(packet);
    }
    // A null packet tells the decoder that the input is over, so it hands out the frames it still
    // holds back. Without it the end of the ladder could be missing.
    avcodec_send_packet(context, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    return out;
}

} // namespace

class AudioFixturesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pitchesAndSecondsMapBothWays()
    {
        for (int second = 0; second < 48; ++second)
            QCOMPARE(AudioFixtures::secondOfPitch(AudioFixtures::ladderPitch(second)), second);
        // A quarter tone off still names its step; a pitch between the steps' reach names none.
        QCOMPARE(AudioFixtures::secondOfPitch(AudioFixtures::ladderPitch(7) * std::pow(2.0, 0.4 / 12)), 7);
        // 0.0 is also what measuredPitch gives for silence, so a silent stretch is never taken for
        // second 0.
        QCOMPARE(AudioFixtures::secondOfPitch(100.0), -1);
        QCOMPARE(AudioFixtures::secondOfPitch(0.0), -1);
        QCOMPARE(AudioFixtures::secondOfPitch(std::nan("")), -1);
    }

    void everyFormatDecodesToItsLadder_data()
    {
        QTest::addColumn<Format>("format");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("bits");
        QTest::addColumn<QByteArray>("codec");
        QTest::addColumn<QByteArray>("header");
        // 0 means that the depth is not compared, as for the lossy formats, which have no fixed
        // one.
        QTest::addColumn<int>("expectedBits");

        QTest::newRow("wav 16") << Format::wav << 44100 << 16 << QByteArray("pcm_s16le") << QByteArray("RIFF") << 16;
        QTest::newRow("wav 24 at 96k") << Format::wav << 96000 << 24 << QByteArray("pcm_s24le") << QByteArray("RIFF") << 24;
        // AIFF stores its samples big-endian and WAV little-endian, which is why the codec names
        // differ.
        QTest::newRow("aiff 16") << Format::aiff << 44100 << 16 << QByteArray("pcm_s16be") << QByteArray("AIFF") << 16;
        QTest::newRow("aiff 24 at 48k") << Format::aiff << 48000 << 24 << QByteArray("pcm_s24be") << QByteArray("AIFF") << 24;
        // The codec is the same as for AIFF; only the form type in the header tells the two apart.
        QTest::newRow("aifc 16") << Format::aifc << 44100 << 16 << QByteArray("pcm_s16be") << QByteArray("AIFC") << 16;
        QTest::newRow("aifc 24") << Format::aifc << 44100 << 24 << QByteArray("pcm_s24be") << QByteArray("AIFC") << 24;
        QTest::newRow("flac 16") << Format::flac << 44100 << 16 << QByteArray("flac") << QByteArray("fLaC") << 16;
        QTest::newRow("flac 24 at 96k") << Format::flac << 96000 << 24 << QByteArray("flac") << QByteArray("fLaC") << 24;
        QTest::newRow("flac 24 at 192k") << Format::flac << 192000 << 24 << QByteArray("flac") << QByteArray("fLaC") << 24;
        // ALAC and AAC share the MP4 container, so here the header is equal and the codec name
        // makes the difference.
        QTest::newRow("alac 16") << Format::alac << 44100 << 16 << QByteArray("alac") << QByteArray("ftyp") << 16;
        QTest::newRow("alac 24 at 96k") << Format::alac << 96000 << 24 << QByteArray("alac") << QByteArray("ftyp") << 24;
        QTest::newRow("aac") << Format::aac << 44100 << 16 << QByteArray("aac") << QByteArray("ftyp") << 0;
        QTest::newRow("aac at 48k") << Format::aac << 48000 << 16 << QByteArray("aac") << QByteArray("ftyp") << 0;
        QTest::newRow("mp3") << Format::mp3 << 44100 << 16 << QByteArray("mp3") << QByteArray("ID3") << 0;
        QTest::newRow("ogg") << Format::ogg << 44100 << 16 << QByteArray("vorbis") << QByteArray("OggS") << 0;
    }

    void everyFormatDecodesToItsLadder()
    {
        QFETCH(Format, format);
        QFETCH(int, rate);
        QFETCH(int, bits);
        QFETCH(QByteArray, codec);
        QFETCH(QByteArray, header);
        QFETCH(int, expectedBits);

        QTemporaryDir dir;
        // The name has no extension, so the format must be recognised from the content alone.
        const QString path = dir.filePath("ladder");
        const AudioFixtures::Ladder ladder{rate, 2, bits, 4};
        QVERIFY(AudioFixtures::writeLadder(path, format, ladder));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Twelve bytes reach each marker: RIFF stands at 0, ftyp at 4, and AIFF or AIFC at 8.
        QVERIFY2(file.read(12).contains(header), qPrintable(QString::fromLatin1(header)));

        const std::optional<Decoded> decoded = decode(path);
        QVERIFY(decoded);
        QCOMPARE(decoded->codec, codec);
        QCOMPARE(decoded->sampleRate, rate);
        QCOMPARE(decoded->channels, 2);
        if (expectedBits)
            QCOMPARE(decoded->bits, expectedBits);
        // Lossy encoders pad the start and the end by a few thousand samples at most.
        const auto frames = qint64(decoded->mono.size());
        // At 44100 Hz the four seconds allow 176,400 up to 184,591 frames. The lower limit also
        // keeps the windows below inside the samples.
        QVERIFY2(frames >= qint64(rate) * ladder.seconds && frames < qint64(rate) * ladder.seconds + 8192,
                 qPrintable(QString::number(frames)));
        // The middle half of each second holds that second's step, whatever the codec's delay.
        for (int second = 0; second < ladder.seconds; ++second) {
            // For second 2 at 44100 Hz the window runs from 88200 + 11025 = 99225 to 121275. The
            // margin of a quarter second is wider than the 8192 frames of padding allowed above,
            // so a delayed step still fills its window.
            const auto from = decoded->mono.begin() + qint64(rate) * second + rate / 4;
            const std::vector<float> window(from, from + rate / 2);
            QCOMPARE(AudioFixtures::secondOfPitch(AudioFixtures::measuredPitch(window, rate)), second);
        }
    }

    void ratesAnEncoderCannotTakeFail()
    {
        QTemporaryDir dir;
        // MP3 goes no higher than 48 kHz. The writer has to report failure and not quietly choose
        // another rate, since tests count on the rate they asked for.
        QVERIFY(!AudioFixtures::writeLadder(dir.filePath("high.mp3"), Format::mp3, {96000, 2, 16, 1}));
        // A rate of zero is refused even for plain WAV, where no encoder sets a limit.
        QVERIFY(!AudioFixtures::writeLadder(dir.filePath("none"), Format::wav, {0, 2, 16, 1}));
    }

    void silenceHasNoPitch()
    {
        QCOMPARE(AudioFixtures::measuredPitch(std::vector<float>(4410, 0.0f), 44100), 0.0);
        // An empty window, with no samples to measure, gives the same 0.0 as silence.
        QCOMPARE(AudioFixtures::measuredPitch({}, 44100), 0.0);
    }
};

ORVO_TEST_MAIN(AudioFixturesTest)
#include "tst_audiofixtures.moc"
