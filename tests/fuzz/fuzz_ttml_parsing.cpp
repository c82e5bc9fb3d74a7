// Any text as a TTML document: every time is finite, ids count from 0, no line is empty and
// lines keep within their caps.
#include "Model/Music/Lyrics/LyricsParsing.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<LyricLine> lines = LyricsParsing::parseTTML(text, 0).value_or(QList<LyricLine>());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const LyricLine &line = lines[i];
        if (line.id != i || line.text.isEmpty() || !std::isfinite(line.start) || !std::isfinite(line.end))
            std::abort();
        if (line.text.size() > LyricsParsing::kMaximumLineCharacters || line.words.size() > LyricsParsing::kMaximumLineWords
            || line.background.size() > LyricsParsing::kMaximumLineWords)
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
