#pragma once

#include <QList>

// Stacks the rows of the lyrics column top to bottom and places the stack so that the focus row's
// vertical centre sits `anchor` below the top, moved by the user's `manual` shift (positive moves
// the rows down). The shift stops where the first row's top or the last row's bottom reaches the
// anchor line. Rows may reach beyond the bounds; nothing is clipped here.
namespace LyricsColumnLayout {

// The top of each row, from the top of the bounds. `focus` is the first row marked as focus, or
// -1 when none is (row 0 then counts).
QList<double> tops(const QList<double> &heights, int focus, double spacing, double anchor, double manual);
// The part of `manual` the rows can take (a shift that is not a number counts as none).
double clampedShift(const QList<double> &heights, int focus, double spacing, double manual);

} // namespace LyricsColumnLayout
