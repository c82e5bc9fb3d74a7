#pragma once

#include <QList>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTime>

// The clock widget's face: the time in digits inside a ring of 60 ticks laid along a rounded
// square. The tick of the current second is at full strength and the twelve after it, clockwise,
// are dimmed, the next one faintest, so a fading notch goes round once a minute.
namespace ClockFace {

struct Tick
{
    QLineF line;
    qreal opacity = 1;
};

constexpr int tickCount = 60;
constexpr qreal ringInset = 7;
constexpr qreal ringRadius = 9;
constexpr qreal innerInset = 6.5;
constexpr qreal innerRadius = 2.5;
constexpr int dimmedTicks = 12;

// count points spaced evenly along the rounded rectangle's outline, clockwise from the middle of
// its top edge (y grows downwards).
QList<QPointF> perimeterPoints(const QRectF &rect, qreal radius, int count);
// The opacity of tick i while the current second is second.
qreal tickOpacity(int i, int second);
// The ring on a face of that size: each tick runs from its point on the outer ring towards the
// centre, to where it meets the inner rounded rectangle.
QList<Tick> ticks(const QSizeF &size, int second);
// "0:07" on a 24-hour clock, "12:07" on a 12-hour one; no leading zero on the hour, no day period.
QString timeText(const QTime &time, bool use24Hour);

} // namespace ClockFace
