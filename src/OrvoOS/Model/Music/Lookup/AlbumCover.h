#pragma once

#include <QString>
#include <QUrl>

#include <optional>

class MusicInfo;
struct LookupCall;
struct Track;

// Album covers found online, one file per album in the music cache's artwork folder: the iTunes
// album search over the storefronts and both forms of the title, then, when allowed, MusicBrainz'
// release groups with the Cover Art Archive. Blocking; for lookup threads.
namespace MusicLookup {

// The match key of the base album title, "|", the match key of the album artist (else artist).
QString albumKey(const Track &track);
// "album-" + the stable hash of the key in base 36 + ".img".
QString albumCoverName(const QString &key);

// The cover file's path: an image already there costs no request; else the first image a search
// finds, written whole before its path comes back. Nothing when none was found.
std::optional<QString> albumCover(const LookupCall &call, const QString &artworkFolder, const QString &album,
                                  const QString &artist, const QString &key, bool musicBrainz);
std::optional<QString> albumCover(const LookupCall &call, const QString &artworkFolder, const Track &track,
                                  bool musicBrainz);

// Records a found cover in the song's information entry, changing nothing else of it.
void setArtwork(MusicInfo &info, const QString &path, const QString &key);

// A store result's score for the wanted album: 10 for the same key, 8 for the same base key, 4 to
// 1 for a key that begins with the base key (less the longer it runs on); nothing otherwise.
std::optional<int> storeAlbumScore(const QString &wanted, const QString &found);

// Downloads an image (no rate limit) and writes it atomically at path: only a 200 answer whose
// bytes an image reader knows is written. True once it is on disk.
bool downloadImage(const LookupCall &call, const QUrl &url, const QString &path);

} // namespace MusicLookup
