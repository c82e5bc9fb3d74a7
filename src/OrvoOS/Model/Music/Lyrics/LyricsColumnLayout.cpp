/*
 * Places the column in two steps shared by both functions. columnExtent() stacks the rows from 0
 * and finds the focus row's centre, then shiftWithin() bounds the user's shift against it.
 */
#include "Model/Music/Lyrics/LyricsColumnLayout.h"

#include <algorithm>
#include <cmath>

namespace {

struct ColumnExtent
{
    double centre = 0; // the focus row's centre from the top of the stack
    double content = 0;
};

ColumnExtent columnExtent(const QList<double> &heights, int focus, double spacing, QList<double> *offsets)
{
    double sum = 0;
    ColumnExtent extent;
    // A focus outside the list, -1 included, falls back to row 0.
    const qsizetype f = focus >= 0 && focus < heights.size() ? focus : 0;
    for (qsizetype i = 0; i < heights.size(); ++i) {
        if (offsets)
            offsets->append(sum);
        if (i == f)
            extent.centre = sum + heights[i] / 2;
        sum += heights[i] + spacing;
    }
    // Drops the gap after the last row; an empty list would otherwise come out negative.
    extent.content = std::max(sum - spacing, 0.0);
    return extent;
}

double shiftWithin(const ColumnExtent &extent, double manual)
{
    const double wanted = std::isnan(manual) ? 0 : manual;
    // Heights 20, 40, 20 with spacing 10 and focus 1 give centre 50 and content 100, so the shift
    // stays within -50…50.
    return std::min(std::max(wanted, extent.centre - extent.content), extent.centre);
}

} // namespace

QList<double> LyricsColumnLayout::tops(const QList<double> &heights, int focus, double spacing, double anchor,
                                       double manual)
{
    QList<double> offsets;
    offsets.reserve(heights.size());
    const ColumnExtent extent = columnExtent(heights, focus, spacing, &offsets);
    const double top = anchor - extent.centre + shiftWithin(extent, manual);
    for (double &offset : offsets)
        offset += top;
    return offsets;
}

double LyricsColumnLayout::clampedShift(const QList<double> &heights, int focus, double spacing, double manual)
{
    if (heights.isEmpty())
        return 0;
    return shiftWithin(columnExtent(heights, focus, spacing, nullptr), manual);
}
