/*
 * Decodes the best audio stream of a local file into interleaved float samples at the requested
 * rate and channel count. Opening sets up the demuxer, the codec and the resampler in that order,
 * and decodeNext then pulls packets through all three, appending to the caller's buffer until the
 * resampler has been drained. Rewind and seek move the demuxer, flush the codec and rebuild the
 * resampler; a seek also sets a target frame, before which decoded output is thrown away. The
 * packet, the frame and the end flags are shared by these calls.
 */
#include "FfmpegAudioDecoder.h"

#include "Platform/HostFs.h"

#include <QFileInfo>

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace {
// The demuxers of audio files. Playlists, concat scripts and image sequences are left out, since
// they open further files or addresses named inside them.
constexpr const char *kAudioFormats =
    "wav,w64,aiff,flac,mp3,ogg,mov,aac,caf,wv,ape,tta,dsf,asf,matroska,ac3,eac3,dts,au,amr,mpc,mpc8,"
    "truehd,mlp,voc,xwma";
}

std::unique_ptr<AudioDecoder> FfmpegAudioDecoder::open(const QString &path, int sampleRate, int channels)
{
    if (!HostFs::isRegularFile(path))
        return nullptr;
    // Owns whatever has been opened so far, so every early return below releases it through the
    // destructor.
    std::unique_ptr<FfmpegAudioDecoder> d(new FfmpegAudioDecoder);
    d->m_sampleRate = sampleRate;
    d->m_channels = channels;
    // The file protocol named outright, and the only one allowed: a path is never read as another
    // of FFmpeg's protocols, and nothing the file names is opened. The host's bytes name the file.
    const QByteArray file = "file:" + HostFs::encodePath(QFileInfo(path).absoluteFilePath());
    AVDictionary *options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", kAudioFormats, 0);
    const int opened = avformat_open_input(&d->m_format, file.constData(), nullptr, &options);
    // FFmpeg takes out the options it used and leaves the rest in the dictionary, which has to be
    // freed whether or not the open succeeded.
    av_dict_free(&options);
    if (opened < 0)
        return nullptr;
    if (avformat_find_stream_info(d->m_format, nullptr) < 0)
        return nullptr;
    const AVCodec *codec = nullptr;
    d->m_stream = av_find_best_stream(d->m_format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (d->m_stream < 0 || !codec)
        return nullptr;
    d->m_codec = avcodec_alloc_context3(codec);
    if (!d->m_codec
        || avcodec_parameters_to_context(d->m_codec, d->m_format->streams[d->m_stream]->codecpar) < 0
        || avcodec_open2(d->m_codec, codec, nullptr) < 0)
        return nullptr;
    d->m_packet = av_packet_alloc();
    d->m_frame = av_frame_alloc();
    // A rate or channel count of zero or less means the file's own. This has to be settled before
    // setUpConverter, which builds the output format from both.
    if (d->m_sampleRate <= 0)
        d->m_sampleRate = d->m_codec->sample_rate;
    if (d->m_channels <= 0)
        d->m_channels = d->m_codec->ch_layout.nb_channels;
    if (d->m_sampleRate <= 0 || d->m_channels <= 0 || d->m_channels > 64)
        return nullptr;
    if (!d->m_packet || !d->m_frame || !d->setUpConverter())
        return nullptr;
    return d;
}

FfmpegAudioDecoder::~FfmpegAudioDecoder()
{
    // These FFmpeg calls accept a pointer that is still null, so a decoder that failed halfway
    // through open is released the same way.
    swr_free(&m_converter);
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    avcodec_free_context(&m_codec);
    avformat_close_input(&m_format);
}

bool FfmpegAudioDecoder::setUpConverter()
{
    AVChannelLayout in{};
    // The resampler needs a definite layout. A stream that gives only a channel count gets
    // FFmpeg's default for that count, and one without a count is taken as mono.
    if (m_codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || m_codec->ch_layout.nb_channels <= 0)
        av_channel_layout_default(&in, std::max(1, m_codec->ch_layout.nb_channels));
    else if (av_channel_layout_copy(&in, &m_codec->ch_layout) < 0)
        return false;
    AVChannelLayout out{};
    av_channel_layout_default(&out, m_channels);
    const bool mono = in.nb_channels == 1;
    // Rewind and seek come through here again, so the previous converter is released first.
    swr_free(&m_converter);
    const int made = swr_alloc_set_opts2(&m_converter, &out, AV_SAMPLE_FMT_FLT, m_sampleRate, &in,
                                         m_codec->sample_fmt, m_codec->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    if (made < 0 || m_codec->sample_rate <= 0)
        return false;
    // A mono file plays at full level on every side, not 3 dB down as a centre channel would.
    if (mono) {
        // The matrix holds one gain per output channel for the single input, so stereo output gets
        // {1.0, 1.0}. It must be set before swr_init, which would otherwise build its own mix.
        const std::vector<double> everySide(size_t(m_channels), 1.0);
        if (swr_set_matrix(m_converter, everySide.data(), 1) < 0)
            return false;
    }
    return swr_init(m_converter) >= 0;
}

void FfmpegAudioDecoder::convert(const AVFrame *frame, std::vector<float> &out)
{
    // An upper bound, counting what the resampler still holds. The buffer grows to it and is then
    // cut to what was made: with 2 channels, room for 1200 frames and 1115 made, it grows by 2400
    // floats and keeps 2230.
    const int room = swr_get_out_samples(m_converter, frame->nb_samples);
    if (room <= 0)
        return;
    const size_t before = out.size();
    out.resize(before + size_t(room) * size_t(m_channels));
    // The output format is interleaved, so one plane pointer is enough. The input may be planar,
    // and extended_data reaches all its channels, where data stops at eight.
    auto *target = reinterpret_cast<uint8_t *>(out.data() + before);
    const int made = swr_convert(m_converter, &target, room,
                                 const_cast<const uint8_t **>(frame->extended_data), frame->nb_samples);
    out.resize(before + size_t(std::max(0, made)) * size_t(m_channels));
}

bool FfmpegAudioDecoder::drainConverter(std::vector<float> &out)
{
    const size_t before = out.size();
    const int room = swr_get_out_samples(m_converter, 0);
    if (room > 0) {
        out.resize(before + size_t(room) * size_t(m_channels));
        auto *target = reinterpret_cast<uint8_t *>(out.data() + before);
        // A null input tells the resampler to give out the samples it held back for filtering.
        const int made = swr_convert(m_converter, &target, room, nullptr, 0);
        out.resize(before + size_t(std::max(0, made)) * size_t(m_channels));
    }
    return out.size() > before;
}

// Appends the samples of one decoded frame, or the resampler's rest at the end. True can come with
// nothing appended, when the resampler kept the input or the frame lay wholly before the seek
// target. After the end it returns false until a rewind or seek clears m_ended.
bool FfmpegAudioDecoder::decodeNext(std::vector<float> &out)
{
    while (!m_ended) {
        const int received = avcodec_receive_frame(m_codec, m_frame);
        if (received == 0) {
            const size_t before = out.size();
            convert(m_frame, out);
            if (m_target >= 0)
                dropBeforeTarget(m_frame, out, before);
            av_frame_unref(m_frame);
            return true;
        }
        // EAGAIN means the codec wants another packet, which the rest of the loop supplies.
        if (received != AVERROR(EAGAIN)) {
            // The end of the stream, or a decoder that gave up: what the resampler holds is the last.
            m_ended = true;
            return drainConverter(out);
        }
        if (m_inputEnded) {
            m_ended = true;
            return drainConverter(out);
        }
        if (av_read_frame(m_format, m_packet) < 0) {
            // A null packet starts draining: the codec hands out the frames it had delayed and
            // then reports the end. A read error is treated like the end of the file.
            avcodec_send_packet(m_codec, nullptr);
            m_inputEnded = true;
            continue;
        }
        if (m_packet->stream_index == m_stream)
            avcodec_send_packet(m_codec, m_packet); // a damaged packet is skipped
        // Each packet read holds a reference to its data, also those of other streams, such as an
        // embedded picture.
        av_packet_unref(m_packet);
    }
    return false;
}

bool FfmpegAudioDecoder::rewind()
{
    if (av_seek_frame(m_format, m_stream, 0, AVSEEK_FLAG_BACKWARD) < 0
        && avformat_seek_file(m_format, -1, INT64_MIN, 0, 0, 0) < 0)
        return false;
    // Drops frames from the old position and lets a codec that was already draining accept packets
    // again.
    avcodec_flush_buffers(m_codec);
    m_inputEnded = false;
    m_ended = false;
    m_target = -1;
    // A fresh converter drops samples buffered from before the seek.
    return setUpConverter();
}

bool FfmpegAudioDecoder::seek(qint64 frame)
{
    if (frame <= 0)
        return rewind();
    const AVStream *stream = m_format->streams[m_stream];
    const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    // Turns output frames into the stream's ticks. Frame 96000 at 48000 Hz is 2 s, or 2000 ticks
    // of 1/1000 s; with a start time of 25 the seek goes to 2025.
    const int64_t at = start + av_rescale_q(frame, AVRational{1, m_sampleRate}, stream->time_base);
    // Landing before the frame is fine (the samples up to it are dropped), after it is not.
    if (av_seek_frame(m_format, m_stream, at, AVSEEK_FLAG_BACKWARD) < 0
        && avformat_seek_file(m_format, m_stream, INT64_MIN, at, at, 0) < 0)
        return false;
    avcodec_flush_buffers(m_codec);
    m_inputEnded = false;
    m_ended = false;
    m_target = frame;
    return setUpConverter();
}

void FfmpegAudioDecoder::dropBeforeTarget(const AVFrame *frame, std::vector<float> &out, size_t before)
{
    const AVStream *stream = m_format->streams[m_stream];
    const int64_t pts = frame->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) {
        // Without a timestamp the place is unknown: play on from here.
        m_target = -1;
        return;
    }
    const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    const int64_t first = av_rescale_q(pts - start, stream->time_base, AVRational{1, m_sampleRate});
    const size_t made = (out.size() - before) / size_t(m_channels);
    // With the target at 48000, a block of 1024 starting at 47520 loses its first 480 frames. One
    // starting at 46000 is 2000 short, which the clamp limits to the whole 1024. One starting past
    // the target loses nothing.
    const int64_t drop = std::clamp<int64_t>(m_target - first, 0, int64_t(made));
    out.erase(out.begin() + long(before), out.begin() + long(before + size_t(drop) * size_t(m_channels)));
    // Once a block reaches beyond the target, dropping ends; in the example 47520 + 1024 is 48544,
    // while 46000 + 1024 is 47024 and the search goes on.
    if (first + int64_t(made) > m_target)
        m_target = -1;
}

// In seconds. The stream's own length comes first, in its time base: 441000 ticks of 1/44100 s are
// 10 s. The container's length, in microseconds, is the fallback, and 0 means unknown.
double FfmpegAudioDecoder::duration() const
{
    const AVStream *stream = m_format->streams[m_stream];
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        return double(stream->duration) * av_q2d(stream->time_base);
    if (m_format->duration != AV_NOPTS_VALUE && m_format->duration > 0)
        return double(m_format->duration) / AV_TIME_BASE;
    return 0;
}
