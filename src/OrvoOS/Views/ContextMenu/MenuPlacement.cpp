/*
 * Computes menu positions from plain sizes and points, keeping no state. A menu is placed in area
 * coordinates, a submenu relative to its list.
 */
#include "Views/ContextMenu/MenuPlacement.h"

#include <algorithm>

namespace {

constexpr qreal kGap = 2;
constexpr qreal kEdge = 4;
constexpr qreal kTop = 28;
// The panel's inner margin, so a submenu's first row lines up with the row that opened it.
constexpr qreal kPanelInset = 4;

} // namespace

MenuPlacement *MenuPlacement::create(QQmlEngine *, QJSEngine *)
{
    return new MenuPlacement;
}

// In a 1000 by 800 area, a 200 by 300 menu opened at (900, 700) would end at (1102, 1002), so it
// flips to (698, 398).
QPointF MenuPlacement::clamped(QPointF point, QSizeF menu, QSizeF area)
{
    qreal x = point.x() + kGap;
    if (area.width() - kEdge < x + menu.width())
        x = std::max(point.x() - menu.width() - kGap, kEdge);
    qreal y = point.y() + kGap;
    if (area.height() - kEdge < y + menu.height()) {
        y = point.y() - menu.height() - kGap;
        // No room above either: the menu slides up from the bottom edge instead, but no higher
        // than kTop.
        if (y < kTop)
            y = std::max(area.height() - kEdge - menu.height(), kTop);
    }
    return {x, y};
}

qreal MenuPlacement::maxHeight(qreal areaHeight)
{
    // An area 800 high allows 764; below 156 the floor of 120 holds.
    return std::max(areaHeight - kTop - 8, 120.0);
}

QPointF MenuPlacement::subPlace(const QRectF &row, qreal listWidth, QSizeF submenu, QPointF origin, QSizeF area)
{
    qreal x = listWidth + kGap;
    if (area.width() != 0 && origin.x() + x + submenu.width() > area.width() - kEdge)
        x = -kGap - submenu.width();
    qreal y = row.top() - kPanelInset;
    if (area.height() > 0 && origin.y() + y + submenu.height() > area.height() - kEdge)
        y = std::max(area.height() - kEdge - submenu.height() - origin.y(), kTop - origin.y());
    return {x, y};
}

#include "moc_MenuPlacement.cpp"
