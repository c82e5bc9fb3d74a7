#include "Platform/Audio/AudioDecoder.h"

#include <QFileInfo>

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

std::unique_ptr<AudioDecoder> AudioDecoder::open(const QString &path, int sampleRate, int channels)
{
    std::unique_ptr<AudioDecoder> d(new AudioDecoder);
    d->m_sampleRate = sampleRate;
    d->m_channels = channels;
    // The file protocol named outright: a path is never read as another of FFmpeg's protocols.
    const QByteArray file = "file:" + QFileInfo(path).absoluteFilePath().toUtf8();
    if (avformat_open_input(&d->m_format, file.constData(), nullptr, nullptr) < 0)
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
    if (!d->m_packet || !d->m_frame || !d->setUpConverter())
        return nullptr;
    return d;
}

AudioDecoder::~AudioDecoder()
{
    swr_free(&m_converter);
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    avcodec_free_context(&m_codec);
    avformat_close_input(&m_format);
}

bool AudioDecoder::setUpConverter()
{
    AVChannelLayout in{};
    if (m_codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || m_codec->ch_layout.nb_channels <= 0)
        av_channel_layout_default(&in, std::max(1, m_codec->ch_layout.nb_channels));
    else if (av_channel_layout_copy(&in, &m_codec->ch_layout) < 0)
        return false;
    AVChannelLayout out{};
    av_channel_layout_default(&out, m_channels);
    const bool mono = in.nb_channels == 1;
    swr_free(&m_converter);
    const int made = swr_alloc_set_opts2(&m_converter, &out, AV_SAMPLE_FMT_FLT, m_sampleRate, &in,
                                         m_codec->sample_fmt, m_codec->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    if (made < 0 || m_codec->sample_rate <= 0)
        return false;
    // A mono file plays at full level on every side, not 3 dB down as a centre channel would.
    if (mono) {
        const std::vector<double> everySide(size_t(m_channels), 1.0);
        if (swr_set_matrix(m_converter, everySide.data(), 1) < 0)
            return false;
    }
    return swr_init(m_converter) >= 0;
}

void AudioDecoder::convert(const AVFrame *frame, std::vector<float> &out)
{
    const int room = swr_get_out_samples(m_converter, frame->nb_samples);
    if (room <= 0)
        return;
    const size_t before = out.size();
    out.resize(before + size_t(room) * size_t(m_channels));
    auto *target = reinterpret_cast<uint8_t *>(out.data() + before);
    const int made = swr_convert(m_converter, &target, room,
                                 const_cast<const uint8_t **>(frame->extended_data), frame->nb_samples);
    out.resize(before + size_t(std::max(0, made)) * size_t(m_channels));
}

bool AudioDecoder::drainConverter(std::vector<float> &out)
{
    const size_t before = out.size();
    const int room = swr_get_out_samples(m_converter, 0);
    if (room > 0) {
        out.resize(before + size_t(room) * size_t(m_channels));
        auto *target = reinterpret_cast<uint8_t *>(out.data() + before);
        const int made = swr_convert(m_converter, &target, room, nullptr, 0);
        out.resize(before + size_t(std::max(0, made)) * size_t(m_channels));
    }
    return out.size() > before;
}

bool AudioDecoder::decodeNext(std::vector<float> &out)
{
    while (!m_ended) {
        const int received = avcodec_receive_frame(m_codec, m_frame);
        if (received == 0) {
            convert(m_frame, out);
            av_frame_unref(m_frame);
            return true;
        }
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
            avcodec_send_packet(m_codec, nullptr);
            m_inputEnded = true;
            continue;
        }
        if (m_packet->stream_index == m_stream)
            avcodec_send_packet(m_codec, m_packet); // a damaged packet is skipped
        av_packet_unref(m_packet);
    }
    return false;
}

bool AudioDecoder::rewind()
{
    if (av_seek_frame(m_format, m_stream, 0, AVSEEK_FLAG_BACKWARD) < 0
        && avformat_seek_file(m_format, -1, INT64_MIN, 0, 0, 0) < 0)
        return false;
    avcodec_flush_buffers(m_codec);
    m_inputEnded = false;
    m_ended = false;
    // A fresh converter drops samples buffered from before the seek.
    return setUpConverter();
}
