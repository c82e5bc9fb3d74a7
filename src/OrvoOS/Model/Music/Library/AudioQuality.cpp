/*
 * Puts a song file's format into one line of text, lossless and lossy files each in their own
 * order, and takes the format itself from FormatProbe.
 */
#include "Model/Music/Library/AudioQuality.h"

#include "Model/Music/Library/FormatProbe.h"

#include <cmath>

namespace {

// 48000 gives "48 kHz" and 44100 gives "44.1 kHz". The size check comes first because converting a
// double that doesn't fit into qint64 is undefined.
QString rateText(double sampleRate)
{
    // A rate no integer of kilohertz can hold (or not a number at all) still reads as something.
    if (!std::isfinite(sampleRate) || std::abs(sampleRate) >= 1e15)
        return QStringLiteral("? kHz");
    if (std::fmod(sampleRate, 1000.0) == 0)
        return QString::number(qint64(sampleRate / 1000)) + QStringLiteral(" kHz");
    return QString::asprintf("%.1f kHz", sampleRate / 1000);
}

} // namespace

QString AudioQuality::detail() const
{
    if (lossless) {
        QString text;
        // An unknown depth or bit rate is left out, its unit with it.
        if (bitDepth)
            text = QString::number(*bitDepth) + QStringLiteral("-bit / ");
        return text + rateText(sampleRate) + u' ' + codec;
    }
    QString text = codec;
    if (bitRate)
        text += u' ' + QString::number(*bitRate) + QStringLiteral(" kbps");
    return text + QStringLiteral(" \u00b7 ") + rateText(sampleRate);
}

std::optional<AudioQuality> AudioQuality::probe(const QString &path)
{
    if (std::optional<FormatProbe::Result> result = FormatProbe::probe(path))
        return result->quality;
    return std::nullopt;
}
