#pragma once

// The three pulsing dots that stand for lyrics being loaded: each rises from `dim` to `bright` and
// back over the first `glow` of its cycle, then rests; each follows the previous by `phaseStep` of
// a cycle.
struct WaitingDotsStyle
{
    double period = 2.4;
    double phaseStep = 1.0 / 3;
    double glow = 0.55;
    double dim = 0.22;
    double bright = 0.85;
    double diameter = 12;
    double spacing = 10;

    // Opacity of dot `index` at `seconds` on the wall clock; 0.5 under Reduce Motion.
    double opacity(int index, double seconds, bool reduceMotion) const;
};
