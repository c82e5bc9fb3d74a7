// Any text as a TTML document: every time is finite, ids count from 0, and no line is empty.
#include "Model/Music/Lyrics/LyricsParsing.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<LyricLine> lines = LyricsParsing::parseTTML(text, 0);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const LyricLine &line = lines[i];
        if (line.id != i || line.text.isEmpty() || !std::isfinite(line.start) || !std::isfinite(line.end))
            std::abort();
        for (const QList<LyricWord> *words : {&line.words, &line.background}) {
            for (const LyricWord &word : *words) {
                if (!std::isfinite(word.start) || !std::isfinite(word.end))
                    std::abort();
            }
        }
    }
    return 0;
}
