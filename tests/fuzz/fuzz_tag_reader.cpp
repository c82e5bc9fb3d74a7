// Any bytes as a song file, read by the tag reader through TagLib's in-memory stream: it ends,
// and every item it gives is named in one of the spaces the track reader asks.
#include "TagLibTags.h"

#include <taglib/tbytevectorstream.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TagLib::ByteVectorStream stream(TagLib::ByteVector(reinterpret_cast<const char *>(data), unsigned(size)));
    const MetadataView view = readTags(stream);
    for (const MetadataView::Item &item : view.full) {
        if (!item.key.startsWith(u"vorb/") && !item.key.startsWith(u"itsk/") && !item.key.startsWith(u"id3/"))
            std::abort();
    }
    return 0;
}
