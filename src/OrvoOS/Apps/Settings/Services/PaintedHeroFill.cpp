/*
 * Paints a rounded rectangle with a two-colour gradient whose slope follows the glow. Each setter
 * stores its value and, on a change, signals it and schedules a repaint through update().
 */
#include "Apps/Settings/Services/PaintedHeroFill.h"

#include "Core/Properties/AssignChanged.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

PaintedHeroFill::PaintedHeroFill(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void PaintedHeroFill::setGlow(qreal glow)
{
    if (!assignChanged(m_glow, glow))
        return;
    Q_EMIT glowChanged();
    update();
}

void PaintedHeroFill::setCornerRadius(qreal radius)
{
    if (!assignChanged(m_cornerRadius, radius))
        return;
    Q_EMIT cornerRadiusChanged();
    update();
}

void PaintedHeroFill::setStartColor(const QColor &color)
{
    if (!assignChanged(m_startColor, color))
        return;
    Q_EMIT startColorChanged();
    update();
}

void PaintedHeroFill::setEndColor(const QColor &color)
{
    if (!assignChanged(m_endColor, color))
        return;
    Q_EMIT endColorChanged();
    update();
}

void PaintedHeroFill::paint(QPainter *painter)
{
    const qreal w = width();
    const qreal h = height();
    // Glow 0 runs from bottom left to top right, 0.5 straight across, 1 from top left to bottom
    // right. At height 100, glow 0.25 goes from y 75 to y 25.
    QLinearGradient gradient(0, h * (1 - m_glow), w, h * m_glow);
    gradient.setColorAt(0, m_startColor);
    gradient.setColorAt(1, m_endColor);
    // Capped at half the shorter side: 200 by 40 with radius 30 gives 20.
    const qreal radius = std::min({m_cornerRadius, w / 2, h / 2});
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawRoundedRect(QRectF(0, 0, w, h), radius, radius);
}

#include "moc_PaintedHeroFill.cpp"
