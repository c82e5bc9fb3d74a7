/*
 * Computes the clock's tick ring and its digits as pure functions of size and time. The ring is
 * built by spacing points along a rounded outline, then running a line from each towards the
 * centre until it enters a smaller rounded shape. Each line is paired with an opacity that depends
 * on how far its tick lies ahead of the current second.
 */
#include "Views/Widgets/ClockFace.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ClockFace {

namespace {

struct Piece
{
    bool arc = false;
    QPointF from;
    QPointF to;
    // An arc: its centre and start angle; it turns a quarter clockwise on screen.
    QPointF centre;
    qreal start = 0;
    qreal length = 0;
};

// Measures how far the point lies beyond the corner centres on each axis; negative parts count as
// 0, so along a side only one axis matters. For a 20 by 20 shape with radius 2.5, (9, 0) from the
// centre gives 1.5 and is inside, while (10, 10) gives about 3.54 and is outside.
bool insideRounded(const QPointF &q, const QRectF &rect, qreal radius)
{
    const qreal a = std::abs(q.x() - rect.center().x()) - (rect.width() / 2 - radius);
    const qreal b = std::abs(q.y() - rect.center().y()) - (rect.height() / 2 - radius);
    return std::hypot(std::max(a, 0.0), std::max(b, 0.0)) <= radius;
}

} // namespace

QList<QPointF> perimeterPoints(const QRectF &rect, qreal radius, int count)
{
    if (count <= 0)
        return {};
    // A radius over half the shorter side would make the straight pieces negative in length.
    const qreal r = std::min(radius, std::min(rect.width(), rect.height()) / 2);
    const qreal w = rect.width() - 2 * r;
    const qreal h = rect.height() - 2 * r;
    const qreal q = r * std::numbers::pi / 2;
    const qreal minX = rect.left(), maxX = rect.right(), minY = rect.top(), maxY = rect.bottom();
    const qreal midX = rect.center().x();
    const qreal pi = std::numbers::pi;
    // In clockwise order from the top middle, which is why the top edge is split in two halves.
    // The walk below relies on each piece starting where the one before ends.
    const Piece pieces[] = {
        {false, {midX, minY}, {maxX - r, minY}, {}, 0, w / 2},
        {true, {}, {}, {maxX - r, minY + r}, -pi / 2, q},
        {false, {maxX, minY + r}, {maxX, maxY - r}, {}, 0, h},
        {true, {}, {}, {maxX - r, maxY - r}, 0, q},
        {false, {maxX - r, maxY}, {minX + r, maxY}, {}, 0, w},
        {true, {}, {}, {minX + r, maxY - r}, pi / 2, q},
        {false, {minX, maxY - r}, {minX, minY + r}, {}, 0, h},
        {true, {}, {}, {minX + r, minY + r}, pi, q},
        {false, {minX + r, minY}, {midX, minY}, {}, 0, w / 2},
    };
    qreal total = 0;
    for (const Piece &piece : pieces)
        total += piece.length;

    QList<QPointF> points;
    points.reserve(count);
    for (int i = 0; i < count; ++i) {
        // For a 100 by 100 shape with radius 10 the outline is about 382.83 long. Point 15 of 60
        // has t = 95.71; taking off 40 for the half edge and 15.71 for the arc leaves 40 of the
        // 80-long right side, its middle.
        qreal t = total * i / count;
        QPointF point(midX, minY);
        for (const Piece &piece : pieces) {
            // The small allowance keeps a point that rounding puts just past a joint on the
            // earlier piece; the min below then holds it at that piece's end.
            if (t > piece.length + 0.001) {
                t -= piece.length;
                continue;
            }
            const qreal f = piece.length > 0 ? std::min(t / piece.length, 1.0) : 0;
            if (piece.arc) {
                const qreal angle = piece.start + f * pi / 2;
                point = piece.centre + r * QPointF(std::cos(angle), std::sin(angle));
            } else {
                point = piece.from + (piece.to - piece.from) * f;
            }
            break;
        }
        points.append(point);
    }
    return points;
}

qreal tickOpacity(int i, int second)
{
    // The second modulo brings negative differences into 0 to 59: tick 2 at second 58 gives -56,
    // then 4, and so an opacity of about 0.45.
    const int k = ((i - second) % tickCount + tickCount) % tickCount;
    return k >= 1 && k <= dimmedTicks ? 0.18 + 0.82 * k / dimmedTicks : 1.0;
}

QList<Tick> ticks(const QSizeF &size, int second)
{
    const QRectF outer = QRectF(QPointF(0, 0), size).adjusted(ringInset, ringInset, -ringInset, -ringInset);
    const QRectF inner = outer.adjusted(innerInset, innerInset, -innerInset, -innerInset);
    const QPointF centre(size.width() / 2, size.height() / 2);
    const QList<QPointF> points = perimeterPoints(outer, ringRadius, tickCount);
    QList<Tick> ticks;
    ticks.reserve(points.size());
    for (int i = 0; i < points.size(); ++i) {
        const QPointF p = points[i];
        // At least 1, so a point that falls on the centre doesn't divide by zero.
        const qreal distance = std::max(std::hypot(centre.x() - p.x(), centre.y() - p.y()), 1.0);
        const QPointF towards = (centre - p) / distance;
        // How far the tick reaches: the first point inside the inner shape, found by bisection.
        qreal lo = 0, hi = distance;
        // Keeps lo outside and hi inside the inner shape. It is convex, so the way to its centre
        // crosses the edge once, and 24 halvings narrow the gap to distance / 2^24.
        for (int step = 0; step < 24; ++step) {
            const qreal m = (lo + hi) / 2;
            if (insideRounded(p + towards * m, inner, innerRadius))
                hi = m;
            else
                lo = m;
        }
        ticks.append({QLineF(p, p + towards * hi), tickOpacity(i, second)});
    }
    return ticks;
}

QString timeText(const QTime &time, bool use24Hour)
{
    int hour = time.hour();
    if (!use24Hour) {
        // Hours 0 and 12 both become 12, and 13 becomes 1.
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    return QString::number(hour) + u':' + QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0'));
}

} // namespace ClockFace
