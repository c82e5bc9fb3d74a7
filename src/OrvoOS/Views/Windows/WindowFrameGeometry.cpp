/*
 * Holds the rules for a window's frame: its limits, its size during a resize, and the zones where
 * a press drags, resizes or snaps it. The functions keep no state and depend only on their
 * arguments, with the window's key choosing most exceptions. Pointer positions come in screen
 * coordinates and window frames in desktop coordinates, so a y value is converted before it is
 * compared with a frame.
 */
#include "Views/Windows/WindowFrameGeometry.h"

#include "Core/DesktopSpace/DesktopSpace.h"
#include "Model/SystemState/WindowGeometry.h"

#include <algorithm>

namespace {

// A corner answers true to one horizontal and one vertical test, so it changes both dimensions in
// apply().
bool movesRight(ResizeEdge e) { return e == ResizeEdge::right || e == ResizeEdge::topRight || e == ResizeEdge::bottomRight; }
bool movesLeft(ResizeEdge e) { return e == ResizeEdge::left || e == ResizeEdge::topLeft || e == ResizeEdge::bottomLeft; }
bool movesBottom(ResizeEdge e) { return e == ResizeEdge::bottom || e == ResizeEdge::bottomLeft || e == ResizeEdge::bottomRight; }
bool movesTop(ResizeEdge e) { return e == ResizeEdge::top || e == ResizeEdge::topLeft || e == ResizeEdge::topRight; }

} // namespace

QList<ResizeEdge> WindowFrameGeometry::allEdges()
{
    return {ResizeEdge::left, ResizeEdge::right, ResizeEdge::top, ResizeEdge::bottom,
            ResizeEdge::topLeft, ResizeEdge::topRight, ResizeEdge::bottomLeft, ResizeEdge::bottomRight};
}

QRectF WindowFrameGeometry::apply(ResizeEdge edge, const QSizeF &t, const QRectF &r, const QSizeF &m)
{
    qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    if (movesRight(edge)) {
        w = std::max(m.width(), r.width() + t.width());
    } else if (movesLeft(edge)) {
        w = std::max(m.width(), r.width() - t.width());
        // Derived from the limited width, so the right edge stays put. A frame at x 100, 800 wide,
        // dragged right by 300 with a minimum of 640 becomes 640 wide at x 260, and its right edge
        // is still 900.
        x = r.right() - w;
    }
    if (movesBottom(edge)) {
        h = std::max(m.height(), r.height() + t.height());
    } else if (movesTop(edge)) {
        h = std::max(m.height(), r.height() - t.height());
        // Likewise the bottom edge stays fixed once the height reaches its minimum.
        y = r.bottom() - h;
    }
    return {x, y, w, h};
}

QSizeF WindowFrameGeometry::minimumSize(const WindowKey &key)
{
    switch (key.kind()) {
    case WindowKey::Kind::app:
    case WindowKey::Kind::filePicker:
        return WindowGeometry::minimumSize(key.owner());
    case WindowKey::Kind::browser:
    case WindowKey::Kind::explorerSettings:
        break;
    }
    return {640, 420};
}

qreal WindowFrameGeometry::titleBarHeight(const WindowKey &key)
{
    // An explorer app window counts as a tab strip window just like a browser window.
    const bool tabStrip = key.kind() == WindowKey::Kind::browser
        || (key.kind() == WindowKey::Kind::app && key.owner() == AppID::explorer);
    return tabStrip ? 42 : 43;
}

qreal WindowFrameGeometry::cornerRadius(const WindowKey &key, bool fullScreen)
{
    // Tested first, so the file picker keeps its radius even when fullScreen is set.
    if (key.kind() == WindowKey::Kind::filePicker)
        return 12.5;
    return fullScreen ? 0 : 14;
}

bool WindowFrameGeometry::resizable(const WindowKey &key, bool fullScreen)
{
    return !fullScreen && key.kind() != WindowKey::Kind::explorerSettings
        && key.kind() != WindowKey::Kind::filePicker;
}

QRectF WindowFrameGeometry::liveFrame(const WindowKey &key, const WindowState &state,
                                      const std::optional<std::pair<ResizeEdge, QSizeF>> &resize,
                                      const QSizeF &desktop)
{
    QRectF r = state.frame;
    // The picker's stored frame is final: neither a resize nor a minimum applies to it.
    if (key.kind() == WindowKey::Kind::filePicker)
        return r;
    const QSizeF minimum = minimumSize(key);
    if (resize)
        r = apply(resize->first, resize->second, r, minimum);
    if (!state.isFullScreen && desktop.width() > 0) {
        // Widens a stored frame that is too small, but never beyond what the desktop requires:
        // with a minimum of 640 on a 500 wide desktop the floor is 500. Position is kept, so
        // growth goes right and down.
        r.setWidth(std::max(r.width(), std::min(desktop.width(), minimum.width())));
        r.setHeight(std::max(r.height(), std::min(desktop.height(), minimum.height())));
    }
    return r;
}

bool WindowFrameGeometry::isTitleBar(const QPointF &p, const QRectF &f, qreal titleBarHeight,
                                     const std::optional<QRectF> &tabChips, bool onNoDragControl)
{
    const qreal ly = DesktopSpace::toDesktop(p).y() - f.top();
    const qreal lx = p.x() - f.left();
    // The lower bound belongs to the bar and the upper does not: with a height of 43, 42.9 is
    // inside and 43 is outside.
    if (ly < 0 || ly >= titleBarHeight)
        return false;
    // Leaves a strip at both sides; in an 800 wide window only positions between 7 and 793 pass.
    if (lx <= 7 || lx >= f.width() - 7)
        return false;
    if (lx < 80 && ly < 32)
        return false;
    // The chips are compared with the unconverted point, so their rectangle must be in screen
    // coordinates.
    if (tabChips && tabChips->contains(p))
        return false;
    return !onNoDragControl;
}

bool WindowFrameGeometry::canDragFromTitleBar(const QPointF &p, const QRectF &f, bool fullScreen, bool onTitleBar)
{
    // The top 7 units belong to the title bar but start no drag; the top resize handle reaches 6
    // units down.
    return !fullScreen && onTitleBar && DesktopSpace::toDesktop(p).y() - f.top() >= 7;
}

std::optional<SnapZone> WindowFrameGeometry::snapZone(const QPointF &p, const WindowKey &key, qreal desktopWidth)
{
    if (key.kind() == WindowKey::Kind::filePicker)
        return std::nullopt;
    // Tested before the sides, so a pointer in a top corner gives the full zone rather than a
    // half.
    if (p.y() <= DesktopSpace::menuBarHeight)
        return SnapZone::full;
    if (p.x() <= 3)
        return SnapZone::left;
    // On a 1440 wide desktop this starts at x 1437.
    if (p.x() >= desktopWidth - 3)
        return SnapZone::right;
    return std::nullopt;
}

QRectF WindowFrameGeometry::handleRect(ResizeEdge edge, const QSizeF &size)
{
    const qreal w = size.width(), h = size.height();
    auto centred = [](qreal cx, qreal cy, qreal width, qreal height) {
        return QRectF(cx - width / 2, cy - height / 2, width, height);
    };
    // Side handles stop 16 short of each corner: for a height of 600 they run from 16 to 584. In a
    // window smaller than 32 they shrink to nothing instead of turning negative.
    const qreal side = std::max(h - 32, 0.0);
    const qreal across = std::max(w - 32, 0.0);
    switch (edge) {
    // Centred 2 inside the edge, so the 8 wide strip covers -2 to 6 and can also be grabbed just
    // outside the window.
    case ResizeEdge::left: return centred(2, h / 2, 8, side);
    case ResizeEdge::right: return centred(w - 2, h / 2, 8, side);
    case ResizeEdge::top: return centred(w / 2, 2, across, 8);
    case ResizeEdge::bottom: return centred(w / 2, h - 2, across, 8);
    // Corner squares reach from 6 outside the window to 10 inside it.
    case ResizeEdge::topLeft: return centred(2, 2, 16, 16);
    case ResizeEdge::topRight: return centred(w - 2, 2, 16, 16);
    case ResizeEdge::bottomLeft: return centred(2, h - 2, 16, 16);
    case ResizeEdge::bottomRight: return centred(w - 2, h - 2, 16, 16);
    }
    return {};
}
