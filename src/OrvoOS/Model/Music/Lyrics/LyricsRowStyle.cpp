/*
 * Computes a lyrics row's look and timing from plain values, without keeping state. A `current` of
 * -1, before the first line, makes row 0 the focus without making it active.
 */
#include "Model/Music/Lyrics/LyricsRowStyle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

double LyricsRowStyle::fontSize(double width)
{
    if (std::isnan(width))
        return 21;
    return std::min(std::max(width * 0.045, 21.0), 34.0);
}

LyricsRowStyle::Line LyricsRowStyle::line(int id, const State &state, const std::optional<QString> &agent,
                                          const std::optional<QString> &leadAgent)
{
    const int focus = std::max(state.current, 0);
    Line style;
    style.active = id == state.current;
    style.trailing = agent && leadAgent && *agent != *leadAgent;
    style.focus = id == focus && !state.inGap;
    style.showsTime = state.scrolled;
    // Rows above the focus count one further than rows below: with focus 5, row 6 blurs by 1.6 and
    // row 4 by 2.4.
    const int distance = id >= focus ? id - focus : focus - id + 1;
    if (style.active)
        return style;
    style.scale = state.reduceMotion ? 1 : 0.82;
    style.blur = !state.syncing && !state.scrolled && !state.reduceMotion ? std::min((distance + 1) * 0.8, 5.0) : 0;
    if (state.scrolled)
        style.opacity = 0.6;
    else
        style.opacity = std::abs(id - focus) <= 9 ? 0.42 : 0;
    return style;
}

int LyricsRowStyle::dotsLine(const State &state)
{
    // In a gap before the first line `current` is -1, which puts the dots before row 0.
    return state.inGap ? state.current + 1 : -1;
}

double LyricsRowStyle::progress(int id, int current, double time, double start, double end)
{
    if (id != current)
        return id < current ? 1 : 0;
    // A line from 10 to 14 s fills over 3.4 s, so it is half done at 11.7.
    const double span = std::max(0.6, std::min(0.85 * (end - start), 6.0));
    const double value = (time - start) / span;
    if (std::isnan(value))
        return 0;
    return std::clamp(value, 0.0, 1.0);
}

double LyricsRowStyle::staggerDelay(int id, int focus, double secondsSinceJump)
{
    // Written as a negation so that NaN gives no delay either.
    if (!(secondsSinceJump >= 0.8) || id < focus)
        return 0;
    const double ratio = 1 / 1.05;
    // Sum of a geometric series: the first row below the focus waits 0.05 s, the second about
    // 0.098, and no row reaches 1.05.
    return 0.05 * (1 - std::pow(ratio, id - focus)) / (1 - ratio);
}
