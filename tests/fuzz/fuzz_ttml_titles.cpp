// Any text as a downloaded TTML file and any first line as a song title: the titles read never
// crash, and a file always belongs to each title it names.
#include "Model/Music/Lyrics/Search/TTMLTitles.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype lineEnd = input.indexOf(QLatin1Char('\n'));
    const QString title = lineEnd < 0 ? QString() : input.left(lineEnd);
    const QString ttml = input.mid(lineEnd + 1);
    MusicLookup::ttmlMatches(ttml, title);
    for (const QString &named : MusicLookup::ttmlTitles(ttml)) {
        if (!MusicLookup::ttmlMatches(ttml, named))
            std::abort();
    }
    return 0;
}
