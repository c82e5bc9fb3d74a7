/*
 * Paints the ring that ClockFace computes from the item's size and current second. A change of
 * second or colour schedules a repaint; setting the same value again does nothing.
 */
#include "Views/Widgets/ClockRing.h"

#include "Core/Properties/AssignChanged.h"
#include "Views/Widgets/ClockFace.h"

#include <QPainter>

ClockRing::ClockRing(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ClockRing::setSecond(int second)
{
    if (!assignChanged(m_second, second))
        return;
    Q_EMIT secondChanged();
    update();
}

void ClockRing::setColor(const QColor &color)
{
    if (!assignChanged(m_color, color))
        return;
    Q_EMIT colorChanged();
    update();
}

void ClockRing::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    // The round caps reach 0.75 beyond both ends of a tick's line.
    QPen pen(m_color, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    for (const ClockFace::Tick &tick : ClockFace::ticks(size(), m_second)) {
        QColor color = m_color;
        // Multiplied rather than replaced, so a translucent colour stays so: alpha 0.5 with a tick
        // at 0.5 draws at 0.25.
        color.setAlphaF(m_color.alphaF() * tick.opacity);
        pen.setColor(color);
        painter->setPen(pen);
        painter->drawLine(tick.line);
    }
}

#include "moc_ClockRing.cpp"
