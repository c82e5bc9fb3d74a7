#pragma once

#include <QList>

class QRandomGenerator;

// One control point of a background configuration: its grid place, its position in the square
// −1…1 (y upward), the rotations of its two tangents in degrees and their length factors (1 = the
// grid spacing).
struct AMLLPoint
{
    int cx = 0;
    int cy = 0;
    double x = 0;
    double y = 0;
    double ur = 0;
    double vr = 0;
    double up = 1;
    double vp = 1;

    bool operator==(const AMLLPoint &) const = default;
};

// A configuration of width × height points, listed row by row from the bottom row; consumers place
// points by cx and cy, not by list order.
struct AMLLPreset
{
    int width = 0;
    int height = 0;
    QList<AMLLPoint> conf;
};

// Smooth value noise in 0…1, continuous everywhere; at integer x and y it is the lattice hash.
double smoothNoise(double x, double y);

// Blurs the inner points of a width × height grid with a 3 × 3 binomial kernel, blending each pass
// by a factor that starts at factor and moves by change after every pass (kept within 0…1).
// Border points never move; a list that does not hold exactly width × height points is left as is.
void smoothifyControlPoints(QList<AMLLPoint> &points, int width, int height, int iterations,
                           double factor, double change);

// A new random configuration: border points on the regular grid, inner points jittered, rotated,
// pushed along a noise field and smoothed. Draws from random (the system source by default).
AMLLPreset amllGenerateControlPoints(int width, int height);
AMLLPreset amllGenerateControlPoints(int width, int height, QRandomGenerator &random);

// The six stored configurations: 5 × 5, 4 × 4, 4 × 4, then three of 5 × 5.
const QList<AMLLPreset> &amllControlPointPresets();
