// Any bytes as a FLAC file's start: the picture walk ends, never reads outside its blocks, and a
// picture it gives lies inside the input.
#include "Model/Music/Library/Tags/FlacPicture.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<QByteArray> picture = FlacPicture::inBytes(bytes)) {
        if (picture->isEmpty() || !bytes.contains(*picture))
            std::abort();
    }
    return 0;
}
