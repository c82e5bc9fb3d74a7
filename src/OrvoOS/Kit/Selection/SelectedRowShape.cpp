/*
 * Paints the row's fill from four properties. Each setter ignores an unchanged value, otherwise
 * signals and asks for a repaint with update(); paint() reads the properties afresh.
 */
#include "Kit/Selection/SelectedRowShape.h"

#include "Core/Properties/AssignChanged.h"
#include "Kit/Selection/ContinuousCorners.h"

#include <QPainter>

SelectedRowShape::SelectedRowShape(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void SelectedRowShape::setJoinsAbove(bool joins)
{
    if (!assignChanged(m_joinsAbove, joins))
        return;
    Q_EMIT joinsAboveChanged();
    update();
}

void SelectedRowShape::setJoinsBelow(bool joins)
{
    if (!assignChanged(m_joinsBelow, joins))
        return;
    Q_EMIT joinsBelowChanged();
    update();
}

void SelectedRowShape::setRadius(qreal radius)
{
    // Adding 1 keeps the fuzzy comparison usable at radius 0, the default.
    if (qFuzzyCompare(1 + m_radius, 1 + radius))
        return;
    m_radius = radius;
    Q_EMIT radiusChanged();
    update();
}

void SelectedRowShape::setColor(const QColor &color)
{
    if (!assignChanged(m_color, color))
        return;
    Q_EMIT colorChanged();
    update();
}

void SelectedRowShape::paint(QPainter *painter)
{
    const qreal top = m_joinsAbove ? 0 : m_radius;
    const qreal bottom = m_joinsBelow ? 0 : m_radius;
    painter->setRenderHint(QPainter::Antialiasing);
    // Radii run clockwise from the top left: radius 8 joined above gives 0, 0, 8, 8. roundedRect()
    // caps them by the shorter side, so a wide row 24 high gets at most 24 / 2 / 1.52866 = 7.85.
    painter->fillPath(ContinuousCorners::roundedRect(QRectF(0, 0, width(), height()), {top, top, bottom, bottom}),
                      m_color);
}

#include "moc_SelectedRowShape.cpp"
