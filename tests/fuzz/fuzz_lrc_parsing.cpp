// Any text as an LRC file, and its lines as plain text to estimate: every time is finite, ids
// count from 0, lines keep within their caps, and estimated lines follow each other.
#include "Model/Music/Lyrics/LyricsParsing.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void checkLines(const QList<LyricLine> &lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const LyricLine &line = lines[i];
        if (line.id != i || !std::isfinite(line.start) || !std::isfinite(line.end))
            std::abort();
        if (line.text.size() > LyricsParsing::kMaximumLineCharacters || line.words.size() > LyricsParsing::kMaximumLineWords)
            std::abort();
        for (const LyricWord &word : line.words) {
            if (!std::isfinite(word.start) || !std::isfinite(word.end) || word.text.isEmpty())
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first 8 bytes are the song's duration.
    double duration = 0;
    if (size >= sizeof duration) {
        std::memcpy(&duration, data, sizeof duration);
        data += sizeof duration;
        size -= sizeof duration;
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    checkLines(LyricsParsing::parseLRC(text, duration));
    const QList<LyricLine> estimated = LyricsParsing::estimate(LyricsParsing::splitLines(text), duration, 0);
    checkLines(estimated);
    for (qsizetype i = 1; i < estimated.size(); ++i) {
        if (estimated[i].start != estimated[i - 1].end)
            std::abort();
    }
    return 0;
}
