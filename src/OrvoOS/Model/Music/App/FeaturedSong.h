#pragma once

#include "Model/Music/Library/AudioQuality.h"
#include "Model/Music/Library/Track.h"

#include <QList>

#include <optional>

// Which song Music's Home page and sidebar card put forward, and how its sound quality reads.
namespace FeaturedSong {

// The loaded song, else the library's first; none for an empty library with nothing loaded.
std::optional<Track> choose(const std::optional<Track> &current, const QList<Track> &library);

// "Hi-Res Lossless" above 48 kHz, "Lossless" for other lossless files, the codec for lossy ones,
// then " · " and the quality's detail; empty without a quality.
QString qualityLine(const std::optional<AudioQuality> &quality);

} // namespace FeaturedSong
