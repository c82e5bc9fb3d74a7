/*
 * Picks the song to put forward and words its audio quality as one line, without keeping any
 * state.
 */
#include "Model/Music/App/FeaturedSong.h"

#include "Core/Localization/Localization.h"

namespace FeaturedSong {

std::optional<Track> choose(const std::optional<Track> &current, const QList<Track> &library)
{
    if (current)
        return current;
    if (library.isEmpty())
        return std::nullopt;
    return library.constFirst();
}

QString qualityLine(const std::optional<AudioQuality> &quality)
{
    if (!quality)
        return QString();
    QString label = quality->codec;
    // The lossless labels go through localisation; a lossy file's codec name is shown as it
    // stands.
    if (quality->lossless)
        label = L(quality->sampleRate > 48000 ? QStringLiteral("Hi-Res Lossless") : QStringLiteral("Lossless"));
    return label + QStringLiteral(" · ") + quality->detail();
}

} // namespace FeaturedSong
