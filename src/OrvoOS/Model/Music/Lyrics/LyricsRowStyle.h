#pragma once

#include <QString>

#include <optional>

// How one row of the synchronised lyrics column looks, from the view's state: the size of type,
// which row is centred, and each line's scale, blur and opacity by its distance from the focus.
namespace LyricsRowStyle {

// Points of type for a view `width` points wide: 4.5% of it, within 21…34.
double fontSize(double width);

struct State
{
    int current = -1;
    bool inGap = false;
    bool scrolled = false; // the user has pushed the lyrics away (offset not 0)
    bool syncing = false;
    bool reduceMotion = false;
};

struct Line
{
    bool active = false;
    bool trailing = false;
    bool focus = false; // carries the column's focus mark
    double scale = 1;
    double blur = 0;
    double opacity = 1;
    bool showsTime = false;

    friend bool operator==(const Line &, const Line &) = default;
};

// Lines of another agent than the lead go to the trailing side; without a lead every line leads.
Line line(int id, const State &state, const std::optional<QString> &agent, const std::optional<QString> &leadAgent);

// The row before which the waiting dots stand, -1 for none.
int dotsLine(const State &state);

// The line's progress: for the active line the time into it over 85% of its length (at least
// 0.6 s, at most 6 s), within 0…1; lines before the current one are done, later ones not begun.
double progress(int id, int current, double time, double start, double end);

// Seconds a row waits before gliding to its new place: a wave down from the focus, none above it
// and none within 0.8 s of a jump.
double staggerDelay(int id, int focus, double secondsSinceJump);

} // namespace LyricsRowStyle
