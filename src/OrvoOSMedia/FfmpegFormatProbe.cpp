/*
 * Reads a file's audio parameters and length without decoding it for playback, and hands them to
 * FormatProbe to be rated. It returns nothing when the file cannot be opened, holds no audio
 * stream or gives no sample rate; an unknown length still gives a result, with 0 seconds.
 */
#include "FfmpegFormatProbe.h"

#include "Platform/HostFs.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <QFileInfo>

#include <cmath>

std::optional<FormatProbe::Result> probeFormat(const QString &path)
{
    if (!HostFs::isRegularFile(path))
        return std::nullopt;
    // "file:" keeps a name with a colon from reading as another protocol.
    const QByteArray url = "file:" + HostFs::encodePath(path);
    AVDictionary *options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", FormatProbe::audioDemuxers(), 0);
    AVFormatContext *format = nullptr;
    const int opened = avformat_open_input(&format, url.constData(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0)
        return std::nullopt;
    std::optional<FormatProbe::Result> result;
    if (avformat_find_stream_info(format, nullptr) >= 0) {
        // No decoder is asked for, so a stream counts even if this FFmpeg build cannot decode it.
        const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (index >= 0) {
            const AVStream *stream = format->streams[index];
            const AVCodecParameters *par = stream->codecpar;
            FormatProbe::Facts facts;
            facts.codec = QString::fromLatin1(avcodec_get_name(par->codec_id));
            facts.extension = QFileInfo(path).suffix().toLower();
            // The raw depth is preferred because the coded one may include padding: 24-bit samples
            // stored in 32 bits count as 24.
            facts.bits = par->bits_per_raw_sample > 0 ? par->bits_per_raw_sample : par->bits_per_coded_sample;
            facts.size = format->pb ? avio_size(format->pb) : 0;
            facts.sampleRate = par->sample_rate;
            double seconds = 0;
            // FFmpeg marks an unknown duration with a large negative number, so the test for more
            // than 0 rejects it as well.
            if (stream->duration > 0 && stream->time_base.den > 0)
                seconds = double(stream->duration) * av_q2d(stream->time_base);
            else if (format->duration > 0)
                seconds = double(format->duration) / AV_TIME_BASE;
            if (!std::isfinite(seconds) || seconds < 0)
                seconds = 0;
            // Derived from the length, not counted: 2.5 s at 44100 Hz give 110250 frames.
            facts.frames = seconds * facts.sampleRate;
            if (par->sample_rate > 0)
                result = FormatProbe::Result{FormatProbe::quality(facts), seconds};
        }
    }
    // Reached by each path on which the open succeeded; a failed open has already freed its
    // context.
    avformat_close_input(&format);
    return result;
}
