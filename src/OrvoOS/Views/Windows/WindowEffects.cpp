/*
 * Supplies the arithmetic behind window animations as stateless functions: opacity, anchor points
 * in unit coordinates, and the interpolated flight between a Dock icon and a window. Sizes that
 * would be divided by are guarded first, with a fallback anchor or a minimum of 1.
 */
#include "Views/Windows/WindowEffects.h"

#include "Core/DesktopSpace/DesktopSpace.h"

#include <algorithm>

qreal WindowEffects::launchOpacity(qreal p)
{
    // Full opacity comes early, from p of about 0.56.
    return std::min(1.8 * p, 1.0);
}

QPointF WindowEffects::centreAnchor(const QRectF &frame, const QSizeF &desktop)
{
    if (desktop.width() <= 0 || desktop.height() <= 0)
        return {0.5, 0.5};
    return {frame.center().x() / desktop.width(), frame.center().y() / desktop.height()};
}

QPointF WindowEffects::dockAnchor(const std::optional<QRectF> &icon, const QSizeF &desktop)
{
    if (!icon || desktop.width() <= 0 || desktop.height() <= 0)
        return {0.5, 1};
    // The icon is in screen coordinates, so its y is converted before it is divided by the
    // desktop's height.
    return {icon->center().x() / desktop.width(), DesktopSpace::toDesktop(icon->center()).y() / desktop.height()};
}

QPointF WindowEffects::dockAnchorInWindow(const std::optional<QRectF> &icon, const QRectF &frame)
{
    if (!icon || frame.width() <= 0 || frame.height() <= 0)
        return {0.5, 1};
    return {(icon->center().x() - frame.left()) / frame.width(),
            (DesktopSpace::toDesktop(icon->center()).y() - frame.top()) / frame.height()};
}

FlowZoomGeometry::Frame FlowZoomGeometry::compute(qreal t, const QRectF &s, const QSizeF &size,
                                                  qreal sourceCorner, qreal corner)
{
    const qreal e = std::max(size.width(), 1.0);
    const qreal f = std::max(size.height(), 1.0);
    Frame r;
    r.width = std::max(s.width() + t * (e - s.width()), 1.0);
    r.height = std::max(s.height() + t * (f - s.height()), 1.0);
    r.x = s.left() * (1 - t);
    r.y = s.top() * (1 - t);
    r.scale = r.width / e;
    r.maskWidth = e;
    // The mask is scaled along with the window, so it is divided by the scale here. An 800 by 600
    // window and a 64 by 64 icon at t 0.5 give 432 by 332 on screen, scale 0.54 and a mask height
    // of about 615.
    r.maskHeight = r.height / r.scale;
    // The radius moves from the icon's to the window's, each relative to its shorter side.
    const qreal sourceMin = std::min(s.width(), s.height());
    const qreal r0 = sourceMin >= 1 ? sourceCorner / sourceMin : sourceCorner;
    const qreal r1 = corner / std::min(e, f);
    const qreal c = std::clamp(t, 0.0, 1.0);
    r.maskRadius = std::max(std::min(r.width, r.height) * (r0 + c * (r1 - r0)) / r.scale, 0.0);
    r.looseMaskOpacity = std::clamp((t - 0.7) / 0.3, 0.0, 1.0);
    r.contentOpacity = std::min(2.5 * t, 1.0);
    r.iconOpacity = std::max(1 - 2.2 * t, 0.0);
    r.iconSide = std::min(r.maskHeight, e);
    // Content is opaque from t 0.4 and the icon is gone by about 0.46.
    r.visible = t >= 0.01;
    return r;
}
