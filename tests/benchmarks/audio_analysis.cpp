// Analyses a song file the way the player does (Model/Music/Playback/AudioAnalysis) and, in the
// same run, decodes the same file with nothing but FFmpeg and a float conversion at its own rate:
// the analysis should stay within 1.2 times the bare decode's time. A FLAC file is the measure; a
// WAV of the same sound is reported beside it.
// Run: bin/orvo-benchmark audio_analysis [seconds]
#include "BenchmarkProgram.h"
#include "BenchmarkSupport.h"
#include "AudioFixtures.h"
#include "Model/Music/Playback/AudioAnalysis.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace audio_analysis_benchmark {

namespace {

constexpr int kRuns = 9;

// Decodes the whole file into interleaved floats at its own rate and channel count; the sample
// count, or -1 when the file does not decode.
qint64 bareDecode(const QByteArray &path)
{
    AVFormatContext *format = nullptr;
    if (avformat_open_input(&format, path.constData(), nullptr, nullptr) < 0)
        return -1;
    qint64 samples = -1;
    const AVCodec *codec = nullptr;
    AVCodecContext *context = nullptr;
    SwrContext *converter = nullptr;
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    std::vector<float> out;
    const int stream = avformat_find_stream_info(format, nullptr) < 0
        ? -1 : av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream >= 0 && (context = avcodec_alloc_context3(codec))
        && avcodec_parameters_to_context(context, format->streams[stream]->codecpar) >= 0
        && avcodec_open2(context, codec, nullptr) >= 0
        && swr_alloc_set_opts2(&converter, &context->ch_layout, AV_SAMPLE_FMT_FLT, context->sample_rate,
                               &context->ch_layout, context->sample_fmt, context->sample_rate, 0, nullptr) >= 0
        && swr_init(converter) >= 0) {
        samples = 0;
        const int channels = context->ch_layout.nb_channels;
        const auto drain = [&] {
            while (avcodec_receive_frame(context, frame) == 0) {
                out.resize(size_t(frame->nb_samples) * size_t(channels));
                auto *target = reinterpret_cast<uint8_t *>(out.data());
                const int made = swr_convert(converter, &target, frame->nb_samples,
                                             const_cast<const uint8_t **>(frame->extended_data), frame->nb_samples);
                samples += qint64(std::max(0, made)) * channels;
                av_frame_unref(frame);
            }
        };
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == stream && avcodec_send_packet(context, packet) >= 0)
                drain();
            av_packet_unref(packet);
        }
        avcodec_send_packet(context, nullptr);
        drain();
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&converter);
    avcodec_free_context(&context);
    avformat_close_input(&format);
    return samples;
}

template<typename Work>
double timedMs(Work work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int run(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 240;
    QTemporaryDir dir;
    std::printf("song: %d s, 44100 Hz stereo 16-bit, cores: %d, runs: %d (medians)\n", seconds,
                QThread::idealThreadCount(), kRuns);
    std::printf("          %12s %12s %8s\n", "bare decode", "analysis", "ratio");
    double flacRatio = 0;
    for (const auto format : {AudioFixtures::Format::flac, AudioFixtures::Format::wav}) {
        const QString path = dir.filePath(format == AudioFixtures::Format::flac ? "song.flac" : "song.wav");
        if (!AudioFixtures::writeLadder(path, format, {.sampleRate = 44100, .channels = 2, .bits = 16, .seconds = seconds})) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            return 1;
        }
        const QByteArray raw = "file:" + QFile::encodeName(path);
        const std::atomic<bool> running{false};
        // Taken in turns, so that a change in the machine's load falls on both alike.
        std::vector<double> bareTimes;
        std::vector<double> analysedTimes;
        for (int run = 0; run < kRuns; ++run) {
            bareTimes.push_back(timedMs([&] { bareDecode(raw); }));
            analysedTimes.push_back(timedMs([&] { AudioAnalysis::analyse(path, running); }));
        }
        const double bare = Benchmark::median(bareTimes);
        const double analysed = Benchmark::median(analysedTimes);
        const double ratio = analysed / bare;
        if (format == AudioFixtures::Format::flac)
            flacRatio = ratio;
        std::printf("%-9s %9.1f ms %9.1f ms %7.2f x\n", format == AudioFixtures::Format::flac ? "FLAC" : "WAV", bare,
                    analysed, ratio);
    }
    std::printf("target: FLAC <= 1.20 x\n");
    return flacRatio <= 1.2 ? 0 : 2;
}

} // namespace audio_analysis_benchmark

ORVO_BENCHMARK(audio_analysis)
