#include "Kit/Selection/SelectedRowShape.h"

#include "Kit/Selection/ContinuousCorners.h"

#include <QPainter>

SelectedRowShape::SelectedRowShape(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void SelectedRowShape::setJoinsAbove(bool joins)
{
    if (m_joinsAbove == joins)
        return;
    m_joinsAbove = joins;
    Q_EMIT joinsAboveChanged();
    update();
}

void SelectedRowShape::setJoinsBelow(bool joins)
{
    if (m_joinsBelow == joins)
        return;
    m_joinsBelow = joins;
    Q_EMIT joinsBelowChanged();
    update();
}

void SelectedRowShape::setRadius(qreal radius)
{
    if (qFuzzyCompare(1 + m_radius, 1 + radius))
        return;
    m_radius = radius;
    Q_EMIT radiusChanged();
    update();
}

void SelectedRowShape::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void SelectedRowShape::paint(QPainter *painter)
{
    const qreal top = m_joinsAbove ? 0 : m_radius;
    const qreal bottom = m_joinsBelow ? 0 : m_radius;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(ContinuousCorners::roundedRect(QRectF(0, 0, width(), height()), {top, top, bottom, bottom}),
                      m_color);
}

#include "moc_SelectedRowShape.cpp"
