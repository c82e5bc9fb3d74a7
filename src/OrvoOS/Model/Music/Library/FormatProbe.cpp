#include "Model/Music/Library/FormatProbe.h"

#include "Model/Music/Library/SongFileReader.h"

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
    return SongFileReader::instance().probe(path);
}

} // namespace FormatProbe
