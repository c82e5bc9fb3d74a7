/*
 * Encodes a mono signal to AAC with FFmpeg and stores it in an MPEG-4 container. Setup goes in a
 * fixed order: container, codec, stream, output file, header. The signal is then cut into frames
 * for the encoder, which is drained before the trailer is written. A failing step returns false at
 * once, and the output file is opened only after the encoder has been set up.
 */
#include "M4aWriter.h"

#include "Platform/Audio/AudioEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cstdio>

bool writeM4a(const std::string &path, const synth::Signal &signal)
{
    AudioEncoder e;
    if (avformat_alloc_output_context2(&e.format, nullptr, "ipod", path.c_str()) < 0)
        return false;
    // Bit-exact output keeps the generated files identical from build to build.
    e.format->flags |= AVFMT_FLAG_BITEXACT;
    const AVCodec *aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!aac || !(e.codec = avcodec_alloc_context3(aac)))
        return false;
    e.codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    e.codec->sample_rate = synth::kSampleRate;
    e.codec->bit_rate = 128000;
    e.codec->time_base = {1, synth::kSampleRate};
    e.codec->flags |= AV_CODEC_FLAG_BITEXACT;
    av_channel_layout_default(&e.codec->ch_layout, 1);
    // Has to be set before the codec opens: such a container keeps the codec configuration in its
    // header, not in the packets.
    if (e.format->oformat->flags & AVFMT_GLOBALHEADER)
        e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(e.codec, aac, nullptr) < 0)
        return false;

    e.stream = avformat_new_stream(e.format, nullptr);
    // Copied after avcodec_open2, which fills in the configuration that the header needs.
    if (!e.stream || avcodec_parameters_from_context(e.stream->codecpar, e.codec) < 0)
        return false;
    e.stream->time_base = e.codec->time_base;
    if (avio_open(&e.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0)
        return false;
    if (avformat_write_header(e.format, nullptr) < 0)
        return false;

    e.packet = av_packet_alloc();
    e.frame = av_frame_alloc();
    if (!e.packet || !e.frame)
        return false;
    const int frameSize = e.codec->frame_size > 0 ? e.codec->frame_size : 1024;
    const bool smallLast = aac->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME;
    for (std::size_t at = 0; at < signal.size(); at += std::size_t(frameSize)) {
        const int available = int(std::min<std::size_t>(std::size_t(frameSize), signal.size() - at));
        // Unref clears the frame's fields along with its buffer, so they are set again on each
        // pass, before av_frame_get_buffer reads them. A fresh buffer matters because the encoder
        // may still hold the previous one.
        av_frame_unref(e.frame);
        e.frame->format = e.codec->sample_fmt;
        e.frame->sample_rate = e.codec->sample_rate;
        // With 1024-sample frames, 2500 samples make frames of 1024, 1024 and 452. An encoder that
        // cannot take a short last frame gets it padded with zeros to 1024.
        e.frame->nb_samples = smallLast ? available : frameSize;
        if (av_channel_layout_copy(&e.frame->ch_layout, &e.codec->ch_layout) < 0
            || av_frame_get_buffer(e.frame, 0) < 0)
            return false;
        auto *samples = reinterpret_cast<float *>(e.frame->data[0]);
        for (int i = 0; i < e.frame->nb_samples; ++i)
            samples[i] = i < available ? float(signal[at + std::size_t(i)]) : 0.0f;
        // The time base is one sample, so the timestamp is simply the sample index.
        e.frame->pts = std::int64_t(at);
        if (!e.send(e.frame))
            return false;
    }
    // A null frame is FFmpeg's end-of-stream mark. Samples the encoder still holds back have to
    // reach the file before the trailer.
    if (!e.send(nullptr))
        return false;
    return av_write_trailer(e.format) == 0;
}
