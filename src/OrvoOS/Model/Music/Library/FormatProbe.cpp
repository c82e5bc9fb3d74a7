#include "Model/Music/Library/FormatProbe.h"

#include "Platform/HostFs.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <QFileInfo>

#include <cmath>
#include <limits>

namespace FormatProbe {

namespace {

// FLAC and ALAC name their depth in a few steps; any other value tells nothing.
std::optional<int> steppedDepth(int bits)
{
    switch (bits) {
    case 16:
    case 20:
    case 24:
    case 32:
        return bits;
    default:
        return std::nullopt;
    }
}

// The whole file spread over the playing time, snapped to steps of 32 kbit/s.
std::optional<int> estimatedBitRate(const Facts &facts)
{
    if (!(facts.sampleRate > 0) || !(facts.frames > 0) || facts.size <= 0)
        return std::nullopt;
    const double seconds = facts.frames / facts.sampleRate;
    if (!std::isfinite(seconds))
        return std::nullopt;
    const double steps = std::round(double(facts.size) * 8 / seconds / 1000 / 32);
    // A duration of a few samples makes any size an absurd rate.
    if (!std::isfinite(steps) || steps > std::numeric_limits<int>::max() / 32)
        return std::nullopt;
    return int(steps) * 32;
}

} // namespace

AudioQuality quality(const Facts &facts)
{
    AudioQuality q;
    q.sampleRate = facts.sampleRate;
    if (facts.codec.startsWith(u"pcm_")) {
        if (facts.extension == u"wav")
            q.codec = QStringLiteral("WAV");
        else if (facts.extension.startsWith(u"aif"))
            q.codec = QStringLiteral("AIFF");
        else if (facts.extension == u"caf")
            q.codec = QStringLiteral("CAF");
        else
            q.codec = QStringLiteral("PCM");
        q.lossless = true;
        if (facts.bits > 0)
            q.bitDepth = facts.bits;
    } else if (facts.codec == u"alac" || facts.codec == u"flac") {
        q.codec = facts.codec.toUpper();
        q.lossless = true;
        q.bitDepth = steppedDepth(facts.bits);
    } else {
        if (facts.codec == u"mp3")
            q.codec = QStringLiteral("MP3");
        else if (facts.codec == u"aac" || facts.codec == u"aac_latm")
            q.codec = QStringLiteral("AAC");
        else
            q.codec = facts.extension.toUpper();
        q.bitRate = estimatedBitRate(facts);
    }
    return q;
}

const char *audioDemuxers()
{
    return "wav,w64,aiff,flac,mov,mp3,aac,ogg,caf";
}

std::optional<Result> probe(const QString &path)
{
    if (!HostFs::isRegularFile(path))
        return std::nullopt;
    // "file:" keeps a name with a colon from reading as another protocol.
    const QByteArray url = "file:" + HostFs::encodePath(path);
    AVDictionary *options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", audioDemuxers(), 0);
    AVFormatContext *format = nullptr;
    const int opened = avformat_open_input(&format, url.constData(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0)
        return std::nullopt;
    std::optional<Result> result;
    if (avformat_find_stream_info(format, nullptr) >= 0) {
        const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (index >= 0) {
            const AVStream *stream = format->streams[index];
            const AVCodecParameters *par = stream->codecpar;
            Facts facts;
            facts.codec = QString::fromLatin1(avcodec_get_name(par->codec_id));
            facts.extension = QFileInfo(path).suffix().toLower();
            facts.bits = par->bits_per_raw_sample > 0 ? par->bits_per_raw_sample : par->bits_per_coded_sample;
            facts.size = format->pb ? avio_size(format->pb) : 0;
            facts.sampleRate = par->sample_rate;
            double seconds = 0;
            if (stream->duration > 0 && stream->time_base.den > 0)
                seconds = double(stream->duration) * av_q2d(stream->time_base);
            else if (format->duration > 0)
                seconds = double(format->duration) / AV_TIME_BASE;
            if (!std::isfinite(seconds) || seconds < 0)
                seconds = 0;
            facts.frames = seconds * facts.sampleRate;
            if (par->sample_rate > 0)
                result = Result{quality(facts), seconds};
        }
    }
    avformat_close_input(&format);
    return result;
}

} // namespace FormatProbe
