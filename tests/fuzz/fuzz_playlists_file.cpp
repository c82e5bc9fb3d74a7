// Any bytes as "Playlists.json": the reader gives all or nothing, and what it gives is written
// and read back unchanged.
#include "Model/Music/Library/Playlists/Playlist.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<QList<Playlist>> playlists = PlaylistsFile::decode(bytes)) {
        if (PlaylistsFile::decode(PlaylistsFile::encode(*playlists)) != playlists)
            std::abort();
    }
    return 0;
}
