// Any bytes as "MusicLibrary.json": the reader gives all or nothing, and what it gives is
// written and read back unchanged.
#include "Model/Music/Library/Sources/MusicLibraryFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<MusicLibraryFile::Stored> stored = MusicLibraryFile::decode(bytes)) {
        if (MusicLibraryFile::decode(MusicLibraryFile::encode(*stored)) != stored)
            std::abort();
    }
    return 0;
}
