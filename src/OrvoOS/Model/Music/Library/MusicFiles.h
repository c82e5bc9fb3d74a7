#pragma once

#include "Model/Music/Library/Track.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class MusicCache;
class MusicInfo;
class MusicSources;

// Reading song files into tracks. Every call blocks on the disk: run it on a worker.
namespace MusicFiles {

// The lower-case extensions that count as songs.
const QSet<QString> &extensions();

// The name of the placeholder cover, and the artist no source names.
inline constexpr char16_t kPlaceholderArtwork[] = u"album-placeholder";
inline constexpr char16_t kUnknownArtist[] = u"Unknown Artist";

// One file as a track: its format from the probe, its tags, what the information cache adds, and
// its cover, extracted once into the cache's artwork folder. None when the probe rejects it.
std::optional<Track> track(const QString &path, const MusicInfo &info, const MusicCache &cache);

// The whole library in path order (as a file browser sorts), read one file after another;
// albums share the cover one of their songs has; the found songs are stamped as used. Empty,
// with the files left unread, once cancelled answers true (it is asked before each file).
QList<Track> scan(MusicSources &sources, MusicInfo &info, const MusicCache &cache,
                  const std::function<bool()> &cancelled);

// Songs leaving the library: their cached lyrics and covers go, and their information entries.
void forget(const QSet<QString> &ids, const MusicCache &cache, MusicInfo &info);

} // namespace MusicFiles
