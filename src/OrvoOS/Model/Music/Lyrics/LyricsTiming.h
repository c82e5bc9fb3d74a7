#pragma once

#include "Model/Music/Lyrics/LyricLine.h"

#include <QList>

#include <optional>

// Which line of synchronised lyrics is being sung, and the instrumental gaps between lines.
namespace LyricsTiming {

// An interlude: from and to in seconds; intro for the gap before the first line.
struct Gap
{
    double from = 0;
    double to = 0;
    bool intro = false;

    friend bool operator==(const Gap &, const Gap &) = default;
};

// Sync mode names the line itself; otherwise the current line is the last one (in list order)
// whose start is at or before `time`, -1 when none has begun. Lines are not assumed ordered;
// a start that is not a number never begins.
int currentIndex(const QList<LyricLine> &lines, double time, bool syncing, int syncIndex);

// The gap after line `index` (-1: before the first line): from 85% into the line, at most 6 s
// after its start, to the next line's start, when that is 5 s or more; before the first line when
// it starts at 5 s or later. None in sync mode, without lines, and after the last line.
std::optional<Gap> gapSpan(const QList<LyricLine> &lines, int index, bool syncing);

// Whether `time` lies inside that gap.
bool inGap(const std::optional<Gap> &gap, double time);

} // namespace LyricsTiming
