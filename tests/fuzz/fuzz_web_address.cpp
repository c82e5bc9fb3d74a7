// Any text: an address the rule gives has a loadable scheme other than file and a host with a
// dot, and holds no space.
#include "Model/Search/WebAddress.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<QUrl> url = WebAddress::urlIfLooksLikeOne(text)) {
        if (!WebAddress::hasLoadableScheme(*url) || url->isLocalFile() || !url->host().contains(u'.')
            || text.contains(u' '))
            std::abort();
    }
    return 0;
}
