/*
 * Computes window, tile and Dock rectangles from sizes passed in, keeping no state of its own.
 * Most results are in desktop coordinates, whose origin lies below the menu bar. Tiling first
 * takes the work area, then its inset tile area, then the frames of a layout, and finally widens a
 * frame that is too small for its window. Where limits conflict, the one applied last wins, so the
 * nesting of min and max matters throughout.
 */
#include "Model/SystemState/WindowGeometry.h"

#include "Core/DesktopSpace/DesktopSpace.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
struct Sizes {
    QSizeF preferred;
    QSizeF minimum;
};

// A preferred size can be below the minimum, as for settings with 697 against 700, so users of
// both must take the larger, as initialFrame does.
Sizes sizes(AppID app)
{
    switch (app) {
    case AppID::spotlight: return {{697, 450.5}, {640, 420}};
    case AppID::files: return {{731, 459}, {640, 400}};
    case AppID::settings: return {{697, 450.5}, {700, 500}};
    case AppID::music: return {{1024, 680}, {860, 500}};
    case AppID::explorer: return {{765, 493}, {640, 420}};
    case AppID::appStore: return {{697, 450.5}, {700, 480}};
    case AppID::textEdit: return {{731, 510}, {697, 400}};
    }
    return {};
}
}

QSizeF WindowGeometry::preferredSize(AppID app) { return sizes(app).preferred; }
QSizeF WindowGeometry::minimumSize(AppID app) { return sizes(app).minimum; }

// Leaves room for the Dock at the bottom: a desktop 900 high with icons of 64 gives 900 - 100 =
// 800. The height never falls below 200.
QRectF WindowGeometry::workArea(const QSizeF &desktop, double dockIconSize)
{
    const double height = std::max(200.0, desktop.height() - (dockIconSize + 36));
    return QRectF(0, 0, desktop.width(), height);
}

QRectF WindowGeometry::initialFrame(AppID app, const QRectF &workArea, int windowCount)
{
    const Sizes s = sizes(app);
    const double w = workArea.width();
    const double h = workArea.height();
    // The minimum applies first, so on a small desktop the work-area limit wins.
    const double width = std::min(w - 40, std::max(s.preferred.width(), s.minimum.width()));
    const double height = std::min(h - 30, std::max(s.preferred.height(), s.minimum.height()));
    // Each further window is shifted 28 right and down, starting over after six. In a work area of
    // 1440 by 800, files opens at 354.5, 160.5 with a count of 0 or 6, and at 410.5, 216.5 with a
    // count of 2.
    const double offset = (windowCount % 6) * 28.0;
    const double x = (w - width) * 0.5 + offset;
    const double y = std::max((h - height) * 0.5 - 10, 12.0) + offset;
    return QRectF(x, y, width, height);
}

// Keeps a window reachable rather than fully visible: at least 120 of its width stays on the
// desktop, and its top stays at least 60 above the bottom edge. A window 800 wide on a desktop of
// 1440 may have x from -680 to 1320. The minimum of 560 by 380 is applied last and wins on a
// smaller desktop.
QRectF WindowGeometry::clamp(const QRectF &frame, const QSizeF &desktop)
{
    const double width = std::max(560.0, std::min(desktop.width(), frame.width()));
    const double height = std::max(380.0, std::min(desktop.height(), frame.height()));
    const double y = std::max(0.0, std::min(desktop.height() - 60, frame.y()));
    const double x = std::max(120 - width, std::min(desktop.width() - 120, frame.x()));
    return QRectF(x, y, width, height);
}

// Unlike clamp, this keeps the whole frame on the desktop. The size is cut down first, so the
// upper limit for the origin cannot drop below zero.
QRectF WindowGeometry::pickerFrame(const QSizeF &size, const QPointF &origin, const QSizeF &desktop)
{
    const double width = std::min(desktop.width(), size.width());
    const double height = std::min(desktop.height(), size.height());
    const double x = std::min(std::max(origin.x(), 0.0), desktop.width() - width);
    const double y = std::min(std::max(origin.y(), 0.0), desktop.height() - height);
    return QRectF(x, y, width, height);
}

// Starts above the desktop's origin to cover the menu bar; the added height keeps the bottom edge
// at the desktop's own.
QRectF WindowGeometry::fullScreenFrame(const QSizeF &desktop)
{
    return QRectF(0, -DesktopSpace::menuBarHeight, desktop.width(), desktop.height() + DesktopSpace::menuBarHeight);
}

QRectF WindowGeometry::tileArea(const QRectF &workArea, bool margins)
{
    const double m = margins ? 6 : 0;
    return workArea.adjusted(m, m, -m, -m);
}

// The gap between tiles equals the outer margin. A work area of 1440 by 800 with margins gives a
// tile area of 1428 by 788 and halves (1428 - 6) / 2 = 711 wide; the right one starts at 723 and
// ends at 1434. The list's order matters, as WindowTiling::tile gives the first frame to the
// window being tiled.
QList<QRectF> WindowGeometry::tileFrames(TileLayout layout, const QRectF &workArea, bool margins)
{
    const double m = margins ? 6 : 0;
    const QRectF t = tileArea(workArea, margins);
    const double halfWidth = (t.width() - m) * 0.5;
    const double halfHeight = (t.height() - m) * 0.5;
    const double rightX = t.x() + halfWidth + m;
    const double lowerY = t.y() + halfHeight + m;
    const QRectF left(t.x(), t.y(), halfWidth, t.height());
    const QRectF right(rightX, t.y(), halfWidth, t.height());
    switch (layout) {
    case TileLayout::left: return {left};
    case TileLayout::right: return {right};
    case TileLayout::top: return {QRectF(t.x(), t.y(), t.width(), halfHeight)};
    case TileLayout::bottom: return {QRectF(t.x(), lowerY, t.width(), halfHeight)};
    case TileLayout::fill: return {t};
    case TileLayout::two: return {left, right};
    case TileLayout::three:
        return {left, QRectF(rightX, t.y(), halfWidth, halfHeight), QRectF(rightX, lowerY, halfWidth, halfHeight)};
    case TileLayout::four:
        return {QRectF(t.x(), t.y(), halfWidth, halfHeight), QRectF(rightX, t.y(), halfWidth, halfHeight),
                QRectF(t.x(), lowerY, halfWidth, halfHeight), QRectF(rightX, lowerY, halfWidth, halfHeight)};
    }
    return {};
}

// Grows a tile away from the edge it rests on. In an area 1000 wide, a right tile from 500 to 1000
// with a minimum of 640 becomes 360 to 1000, while a left tile keeps its left edge and grows to
// the right.
QRectF WindowGeometry::fitTile(const QRectF &tile, const QSizeF &minimum, const QRectF &tileArea)
{
    QRectF fitted = tile;
    if (tile.width() < minimum.width()) {
        fitted.setWidth(minimum.width());
        if (tile.left() > tileArea.left())
            fitted.moveRight(tile.right());
    }
    if (tile.height() < minimum.height()) {
        fitted.setHeight(minimum.height());
        if (tile.top() > tileArea.top())
            fitted.moveBottom(tile.bottom());
    }
    return fitted;
}

QRectF WindowGeometry::dockIconRect(const std::optional<QRectF> &reportedScreenFrame, const QSizeF &desktop)
{
    if (reportedScreenFrame)
        return DesktopSpace::toDesktop(*reportedScreenFrame);
    // Until a frame is reported, a square of 50 stands in, centred and ending 20 above the bottom
    // edge.
    return QRectF(desktop.width() * 0.5 - 25, desktop.height() - 70, 50, 50);
}

std::optional<QRectF> WindowGeometry::dockArea(const QHash<AppID, QRectF> &iconFrames)
{
    if (iconFrames.isEmpty())
        return std::nullopt;
    QRectF united;
    bool first = true;
    for (const QRectF &frame : iconFrames) {
        // QRectF::united ignores empty rectangles; a reported icon always counts.
        if (first) {
            united = frame;
            first = false;
            continue;
        }
        const double left = std::min(united.left(), frame.left());
        const double top = std::min(united.top(), frame.top());
        const double right = std::max(united.right(), frame.right());
        const double bottom = std::max(united.bottom(), frame.bottom());
        united = QRectF(QPointF(left, top), QPointF(right, bottom));
    }
    return united.adjusted(-24, -22, 24, 22);
}

// Finds the insertion position for a drop at x from the nearest icon's centre. With spotlight,
// files, music at 300 and explorer at 360, x = 320 is nearest to music and right of its centre,
// giving 3; x = 290 gives 2.
int WindowGeometry::pinIndex(const QList<AppID> &dockOrder, const QHash<AppID, QRectF> &iconFrames, double x)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    int nearest = -1;
    double nearestDistance = infinity;
    for (int i = 0; i < dockOrder.size(); ++i) {
        const AppID app = dockOrder[i];
        if (app == AppID::spotlight || app == AppID::files)
            continue;
        const auto frame = iconFrames.constFind(app);
        // An icon without a reported frame counts as infinitely far, so one with a frame beats it.
        const double distance = frame == iconFrames.cend() ? infinity : std::abs(frame->center().x() - x);
        // Strictly closer only, so the earlier entry wins a tie.
        if (nearest < 0 || distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    int index = int(dockOrder.size());
    // If no candidate has a frame, the index stays at the end of the order.
    if (nearest >= 0 && nearestDistance != infinity) {
        const double centre = iconFrames.value(dockOrder[nearest]).center().x();
        index = nearest + (x >= centre ? 1 : 0);
    }
    // The lower bound of 2 keeps a drop behind the first two positions.
    return std::max(2, std::min(index, int(dockOrder.size())));
}
