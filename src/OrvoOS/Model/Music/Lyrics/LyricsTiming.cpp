/*
 * Finds the line sung at a moment and, from that line's index, the long pause around it. The
 * functions keep no state, so one result feeds the next: an index into gapSpan, its gap into
 * inGap.
 */
#include "Model/Music/Lyrics/LyricsTiming.h"

#include <algorithm>

int LyricsTiming::currentIndex(const QList<LyricLine> &lines, double time, bool syncing, int syncIndex)
{
    const int count = int(lines.size());
    if (syncing)
        return count > 0 ? std::min(syncIndex, count - 1) : std::min(syncIndex, 0);
    // Scanned from the end, so the first hit is the last in list order: starts 0, 5, 3 at time 4
    // give index 2.
    for (int i = count - 1; i >= 0; --i) {
        if (lines[i].start <= time)
            return i;
    }
    return -1;
}

std::optional<LyricsTiming::Gap> LyricsTiming::gapSpan(const QList<LyricLine> &lines, int index, bool syncing)
{
    if (syncing || lines.isEmpty())
        return std::nullopt;
    if (index < 0) {
        const double first = lines.first().start;
        if (first >= 5)
            return Gap{0, first, true};
        return std::nullopt;
    }
    if (index + 1 >= lines.size())
        return std::nullopt;
    const LyricLine &line = lines[index];
    // A line from 10 to 20 counts as sung until 16, as 6 is less than 8.5; one from 10 to 14 until
    // 13.4.
    const double from = line.start + std::min((line.end - line.start) * 0.85, 6.0);
    const double next = lines[index + 1].start;
    if (next - from >= 5)
        return Gap{from, next, false};
    return std::nullopt;
}

bool LyricsTiming::inGap(const std::optional<Gap> &gap, double time)
{
    return gap && gap->from <= time && time < gap->to;
}
