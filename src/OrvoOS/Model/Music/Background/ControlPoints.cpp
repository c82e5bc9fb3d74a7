/*
 * Supplies grids of control points from two places: a random generator and a fixed table of
 * presets. The generator draws its settings, lays out a regular grid, shifts the inner points by
 * jitter and along the slope of a noise field, then hands the list to the smoothing pass. Both
 * sources list points row by row, and the smoothing finds neighbours by row * width + column, so
 * that order must hold. The preset list, built once, is the only state kept between calls;
 * everything else works on its arguments.
 */
#include "Model/Music/Background/ControlPoints.h"

#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

namespace {

// Taking away the floor leaves a fraction from 0 up to 1 for negative products too: −0.25 gives
// −0.25 − (−1) = 0.75. The same pair gives the same value each time, which lets neighbouring cells
// agree on their shared corners.
double noiseHash(double a, double b)
{
    const double h = std::sin(12.9898 * a + 78.233 * b) * 43758.5453;
    return h - std::floor(h);
}

// A draw in lo…hi, hi excluded.
double draw(QRandomGenerator &random, double lo, double hi)
{
    return lo + random.generateDouble() * (hi - lo);
}

// Values x, y, ur, vr, up, vp of every point, row by row from the bottom row.
using PresetRow = std::array<double, 6>;

// The grid place is not in the rows but comes from their position: in a 5 × 5 table, k = 13
// becomes cx 3, cy 2. The number of rows is not compared with width × height, so a row left out
// would shift every later point by one place.
AMLLPreset presetOf(int width, int height, std::initializer_list<PresetRow> rows)
{
    AMLLPreset preset{width, height, {}};
    int k = 0;
    for (const PresetRow &r : rows) {
        preset.conf << AMLLPoint{k % width, k / width, r[0], r[1], r[2], r[3], r[4], r[5]};
        ++k;
    }
    return preset;
}

// Used in one 4 × 4 preset, while the other holds the rounded 0.333333; the two are different
// doubles, so swapping them changes the stored points.
constexpr double third = 1.0 / 3.0;

} // namespace

// Hashes the four corners of the unit cell around the point and blends them by the position inside
// the cell.
double smoothNoise(double x, double y)
{
    // Floor rather than truncation keeps cells in step below zero: −0.3 lies in cell −1 with a
    // fraction of 0.7.
    const double i = std::floor(x);
    const double j = std::floor(y);
    const double fx = x - i;
    const double fy = y - j;
    const double h00 = noiseHash(i, j);
    const double h10 = noiseHash(i + 1, j);
    const double h01 = noiseHash(i, j + 1);
    const double h11 = noiseHash(i + 1, j + 1);
    // These weights have zero slope at 0 and 1, so the slope of the noise does not jump at cell
    // borders. A fraction of 0.25 becomes 0.0625 × 2.5 = 0.15625.
    const double sx = fx * fx * (3 - 2 * fx);
    const double sy = fy * fy * (3 - 2 * fy);
    // The four weights sum to 1 and none is negative, so the result stays between the smallest and
    // the largest corner hash.
    return (1 - sy) * ((1 - sx) * h00 + sx * h10) + sy * ((1 - sx) * h01 + sx * h11);
}

void smoothifyControlPoints(QList<AMLLPoint> &points, int width, int height, int iterations,
                           double factor, double change)
{
    // A grid under three points wide or high has no inner point. The size check keeps the index
    // arithmetic below inside the list, and the widened product avoids int overflow.
    if (width < 3 || height < 3 || points.size() != qsizetype(width) * height)
        return;
    // The weights sum to 16, hence the divisions by 16 below.
    static constexpr int kernel[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
    double f = factor;
    for (int pass = 0; pass < iterations; ++pass) {
        // Every point of a pass reads the grid as it stood before the pass.
        const QList<AMLLPoint> old = points;
        // Leaving out the first and last row and column keeps every neighbour index in range.
        // Border points are still read as neighbours, so they pull the inner points towards them.
        for (int r = 1; r < height - 1; ++r) {
            for (int c = 1; c < width - 1; ++c) {
                double sx = 0, sy = 0, sur = 0, svr = 0, sup = 0, svp = 0;
                for (int dr = -1; dr <= 1; ++dr) {
                    for (int dc = -1; dc <= 1; ++dc) {
                        const AMLLPoint &p = old[(r + dr) * width + c + dc];
                        const int k = kernel[dr + 1][dc + 1];
                        sx += k * p.x;
                        sy += k * p.y;
                        sur += k * p.ur;
                        svr += k * p.vr;
                        sup += k * p.up;
                        svp += k * p.vp;
                    }
                }
                const AMLLPoint &o = old[r * width + c];
                AMLLPoint &p = points[r * width + c];
                // f is the share of the blurred value: with an old x of 0.1, a mean of 0.02 and f
                // = 0.25, the new x is 0.005 + 0.075 = 0.08.
                p.x = sx / 16 * f + o.x * (1 - f);
                p.y = sy / 16 * f + o.y * (1 - f);
                p.ur = sur / 16 * f + o.ur * (1 - f);
                p.vr = svr / 16 * f + o.vr * (1 - f);
                p.up = sup / 16 * f + o.up * (1 - f);
                p.vp = svp / 16 * f + o.vp * (1 - f);
                // The grid place is set again from the list position, so it never takes part in
                // the averaging.
                p.cx = c;
                p.cy = r;
            }
        }
        // With a start of 0.25 and a change of −0.08 the passes use 0.25, 0.17, 0.09 and 0.01; the
        // clamp stops a long run from turning negative and pushing points away from the mean.
        f = std::clamp(f + change, 0.0, 1.0);
    }
}

AMLLPreset amllGenerateControlPoints(int width, int height)
{
    // The global generator gives a different grid on each call; pass a seeded generator to the
    // other overload for a repeatable one.
    return amllGenerateControlPoints(width, height, *QRandomGenerator::global());
}

// The order of the draws is part of the result: five settings first, then six values for each
// inner point, row by row. Moving or adding a draw changes the grid that a given seed yields.
AMLLPreset amllGenerateControlPoints(int width, int height, QRandomGenerator &random)
{
    const double v = draw(random, 0.4, 0.6);
    const double m = draw(random, 0.3, 0.6);
    // The draw lies from 3 up to but not including 5, so there are 3 or 4 smoothing passes.
    const int n = int(std::floor(draw(random, 3, 5)));
    const double f = draw(random, 0.2, 0.3);
    const double d = draw(random, -0.1, -0.05);

    AMLLPreset preset{width, height, {}};
    // An empty grid comes back with its sizes and no points, though the five settings have already
    // been drawn.
    if (width <= 0 || height <= 0)
        return preset;
    // Distance between neighbours on the regular grid, 0.5 for five columns. A single column or
    // row would divide by zero.
    const double gx = width == 1 ? 0 : 2.0 / (width - 1);
    const double gy = height == 1 ? 0 : 2.0 / (height - 1);
    preset.conf.reserve(qsizetype(width) * height);
    for (int i = 0; i < height; ++i) {
        for (int j = 0; j < width; ++j) {
            // Maps the columns 0…4 of five to −1, −0.5, 0, 0.5, 1; a lone column sits at −1.
            const double bx = width == 1 ? -1 : double(j) / (width - 1) * 2 - 1;
            const double by = height == 1 ? -1 : double(i) / (height - 1) * 2 - 1;
            AMLLPoint p{j, i, bx, by, 0, 0, 1, 1};
            if (i > 0 && i < height - 1 && j > 0 && j < width - 1) {
                // v is a share of the grid spacing: with v = 0.5 and five columns the jitter is at
                // most 0.25 to either side.
                const double x0 = bx + draw(random, -v * gx, v * gx);
                const double y0 = by + draw(random, -v * gy, v * gy);
                p.ur = draw(random, -60, 60);
                p.vr = draw(random, -60, 60);
                p.up = draw(random, 0.8, 1.2);
                p.vp = draw(random, 0.8, 1.2);
                // The noise is read at the regular place, not the jittered one, so the direction
                // of the push depends on the grid size and place alone; the draws decide its
                // distance.
                const double s = (bx + 1) / 2;
                const double t = (by + 1) / 2;
                // Central differences over a step of 0.002 give the slope of the noise in each
                // direction.
                const double ex = (smoothNoise(s + 0.001, t) - smoothNoise(s - 0.001, t)) / 0.002;
                const double ey = (smoothNoise(s, t + 0.001) - smoothNoise(s, t - 0.001)) / 0.002;
                // Only the direction of the slope is used. Where it is flat, a length of 1 yields
                // no push instead of 0 / 0.
                double length = std::sqrt(ex * ex + ey * ey);
                if (length == 0)
                    length = 1;
                // Distance to the nearest edge, 0.5 at most, turned into a weight that fades the
                // push out towards the border. In a 5 × 5 grid the centre gets 0.5 and a point one
                // step from the edge gets 0.15625.
                const double e = std::clamp(std::min({s, 1 - s, t, 1 - t}), 0.0, 1.0);
                const double k = e * e * (3 - 2 * e);
                // This comes to x0 + 0.8 * k * m * ex / length: the jitter counts in full and the
                // push by four fifths.
                p.x = 0.2 * x0 + 0.8 * (x0 + k * m * ex / length);
                p.y = 0.2 * y0 + 0.8 * (y0 + k * m * ey / length);
            }
            preset.conf << p;
        }
    }
    smoothifyControlPoints(preset.conf, width, height, n, f, d);
    return preset;
}

// The list is built on the first call and lives until the program ends, so the reference can be
// kept. Unlike generated grids, stored ones may rotate or shift border points, as the right column
// of the second preset does.
const QList<AMLLPreset> &amllControlPointPresets()
{
    static const QList<AMLLPreset> presets = {
        presetOf(5, 5, {
            {-1, -1, 0, 0, 1, 1}, {-0.5, -1, 0, 0, 1, 1}, {0, -1, 0, 0, 1, 1}, {0.5, -1, 0, 0, 1, 1}, {1, -1, 0, 0, 1, 1},
            {-1, -0.5, 0, 0, 1, 1}, {-0.54, -0.46, 0, 0, 1, 1}, {0.03, -0.55, 12, 0, 1.1, 0.9}, {0.52, -0.48, 0, 0, 1, 1}, {1, -0.42, 0, 0, 1, 1},
            {-1, 0.04, 0, 0, 1, 1}, {-0.47, 0.06, 0, 0, 1, 1}, {-0.101961, -0.023812, 0, -47, 0.629, 0.849}, {0.49, 0.02, 0, 0, 1, 1}, {1, 0, 0, 0, 1, 1},
            {-1, 0.5, 0, 0, 1, 1}, {-0.51, 0.53, 0, 0, 1, 1}, {0.04, 0.47, 0, 0, 1, 1}, {0.55, 0.5, -30, 0, 1.2, 1}, {1, 0.5, 0, 0, 1, 1},
            {-1, 1, 0, 0, 1, 1}, {-0.5, 1, 0, 0, 1, 1}, {0, 1, 0, 0, 1, 1}, {0.5, 1, 0, 0, 1, 1}, {1, 1, 0, 0, 1, 1},
        }),
        presetOf(4, 4, {
            {-1, -1, 0, 0, 1, 1}, {-0.333333, -1, 0, 0, 1, 1}, {0.333333, -1, 0, 0, 1, 1}, {1, -1, 0, 0, 1, 1},
            {-1, -0.044954, 0, 0, 1, 1}, {-0.240561, -0.224660, 0, 0, 1, 1}, {0.334759, -0.005313, 0, 0, 1, 1}, {0.998992, -0.338298, 8, 0, 0.566, 1.792},
            {-1, 0.333333, 0, 0, 1, 1}, {-0.342550, -0.000028, 0, 0, 1, 1}, {0.332144, 0.198178, 0, 0, 1, 1}, {1, 0.076612, 0, 0, 1, 1},
            {-1, 1, 0, 0, 1, 1}, {-0.333333, 1, 0, 0, 1, 1}, {0.333333, 1, 0, 0, 1, 1}, {1, 1, 0, 0, 1, 1},
        }),
        presetOf(4, 4, {
            {-1, -1, 0, 0, 1, 1}, {-third, -1, 0, 0, 1, 1}, {third, -1, 0, 0, 1, 1}, {1, -1, 0, 0, 1, 1},
            {-1, -0.3, 0, 0, 1, 1}, {-0.28, -0.41, 0, 0, 1, 1}, {0.37, -0.29, 0, 24, 1, 1.3}, {1, -0.36, 0, 0, 1, 1},
            {-1, 0.31, 0, 0, 1, 1}, {-0.39, 0.35, -90, 0, 0.8, 1}, {0.3, 0.28, 0, 0, 1, 1}, {1, 0.4, 0, 0, 1, 1},
            {-1, 1, 0, 0, 1, 1}, {-third, 1, 0, 0, 1, 1}, {third, 1, 0, 0, 1, 1}, {1, 1, 0, 0, 1, 1},
        }),
        presetOf(5, 5, {
            {-1, -1, 0, 0, 1, 1}, {-0.5, -1, 0, 0, 1, 1}, {0, -1, 0, 0, 1, 1}, {0.5, -1, 0, 0, 1, 1}, {1, -1, 0, 0, 1, 1},
            {-1, -0.5, 0, 0, 1, 1}, {-0.45, -0.52, 0, 0, 1, 1}, {0.02, -0.43, 0, 0, 1, 1}, {0.5, -0.55, 0, 0, 1, 1}, {1, -0.5, 0, 0, 1, 1},
            {-1, 0, 0, 0, 1, 1}, {-0.492188, 0.005379, 90, 23, 1, 1.981}, {0.06, -0.04, 0, 0, 1, 1}, {0.47, 0.08, 0, -18, 1, 1}, {1, 0.03, 0, 0, 1, 1},
            {-1, 0.46, 0, 0, 1, 1}, {-0.5, 0.5, 0, 0, 1, 1}, {-0.04, 0.56, 0, 0, 1, 1}, {0.53, 0.47, 0, 0, 1, 1}, {1, 0.5, 0, 0, 1, 1},
            {-1, 1, 0, 0, 1, 1}, {-0.5, 1, 0, 0, 1, 1}, {0, 1, 0, 0, 1, 1}, {0.5, 1, 0, 0, 1, 1}, {1, 1, 0, 0, 1, 1},
        }),
        presetOf(5, 5, {
            {-1, -1, 0, 0, 1, 1}, {-0.5, -1, 0, 0, 1, 1}, {0, -1, 0, 0, 1, 1}, {0.5, -1, 0, 0, 1, 1}, {1, -1, 0, 0, 1, 1},
            {-1, -0.5, 0, 0, 1, 1}, {-0.49, -0.51, 1.2, -0.8, 1.05, 0.97}, {0.01, -0.47, -1.5, 0.6, 0.94, 1.08}, {0.51, -0.5, 0.9, 1.7, 1, 1.02}, {1, -0.5, 0, 0, 1, 1},
            {-1, 0, 0, 0, 1, 1}, {-0.53, 0.02, -0.4, 1.1, 1.12, 0.9}, {0, -0.03, 1.8, -1.3, 0.88, 1.15}, {0.48, 0.01, -1.1, 0.3, 1.03, 0.96}, {1, 0, 0, 0, 1, 1},
            {-1, 0.5, 0, 0, 1, 1}, {-0.5, 0.49, 0.7, -1.6, 0.95, 1.04}, {0.03, 0.52, -0.9, 0.5, 1.1, 0.92}, {0.5, 0.5, 0, 0, 1, 1}, {1, 0.5, 0, 0, 1, 1},
            {-1, 1, 0, 0, 1, 1}, {-0.5, 1, 0, 0, 1, 1}, {0, 1, 0, 0, 1, 1}, {0.5, 1, 0, 0, 1, 1}, {1, 1, 0, 0, 1, 1},
        }),
        presetOf(5, 5, {
            {-1, -1, 0, 0, 1, 1}, {-0.5, -1, 0, 0, 1, 1}, {0, -1, 0, 0, 1, 1}, {0.5, -1, 0, 0, 1, 1}, {1, -1, 0, 0, 1, 1},
            {-1, -0.55, 0, 0, 1, 1}, {-0.46, -0.48, -1.9, 0.4, 1.3, 0.8}, {-0.02, -0.53, 0.5, -1.2, 2.704, 1.1}, {0.54, -0.49, 1.3, 0.2, 0.9, 1}, {1, -0.47, 0, 0, 1, 1},
            {-1, 0.02, 0, 0, 1, 1}, {-0.5, 0.04, 0.8, -0.6, 1, 1.2}, {0.05, 0, -1.4, 1.9, 0.7, 1.3}, {0.5, -0.02, 0.3, -0.9, 1.15, 0.85}, {1, -0.02, 0, 0, 1, 1},
            {-1, 0.51, 0, 0, 1, 1}, {-0.52, 0.5, -0.7, 1, 0.9, 1.1}, {-0.01, 0.47, 1.6, 0.4, 1.2, 0.95}, {0.49, 0.53, -0.2, -1.7, 1, 1}, {1, 0.49, 0, 0, 1, 1},
            {-1, 1, 0, 0, 1, 1}, {-0.5, 1, 0, 0, 1, 1}, {0, 1, 0, 0, 1, 1}, {0.5, 1, 0, 0, 1, 1}, {1, 1, 0, 0, 1, 1},
        }),
    };
    return presets;
}
