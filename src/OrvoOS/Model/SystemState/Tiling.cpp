#include "SystemState.h"

#include "WindowGeometry.h"

namespace {

// A cell of the work area in unit coordinates.
struct Cell {
    double x, y, w, h;
};

QList<Cell> cellsOf(TileLayout layout)
{
    switch (layout) {
    case TileLayout::left: return {{0, 0, 0.5, 1}};
    case TileLayout::right: return {{0.5, 0, 0.5, 1}};
    case TileLayout::top: return {{0, 0, 1, 0.5}};
    case TileLayout::bottom: return {{0, 0.5, 1, 0.5}};
    case TileLayout::fill: return {{0, 0, 1, 1}};
    case TileLayout::two: return {{0, 0, 0.5, 1}, {0.5, 0, 0.5, 1}};
    case TileLayout::three: return {{0, 0, 0.5, 1}, {0.5, 0, 0.5, 0.5}, {0.5, 0.5, 0.5, 0.5}};
    case TileLayout::four:
        return {{0, 0, 0.5, 0.5}, {0.5, 0, 0.5, 0.5}, {0, 0.5, 0.5, 0.5}, {0.5, 0.5, 0.5, 0.5}};
    }
    return {};
}

// The cell's frame inside the area; the margin is also the gap between neighbouring cells.
QRectF cellFrame(const Cell &cell, const QRectF &area, double margin)
{
    const QRectF inner = area.adjusted(margin, margin, -margin, -margin);
    double x = inner.left() + inner.width() * cell.x;
    double y = inner.top() + inner.height() * cell.y;
    double w = inner.width() * cell.w;
    double h = inner.height() * cell.h;
    if (cell.x > 0) {
        x += margin / 2;
        w -= margin / 2;
    }
    if (cell.x + cell.w < 1)
        w -= margin / 2;
    if (cell.y > 0) {
        y += margin / 2;
        h -= margin / 2;
    }
    if (cell.y + cell.h < 1)
        h -= margin / 2;
    return {x, y, w, h};
}

} // namespace

void SystemState::tile(const WindowKey &key, TileLayout layout)
{
    if (key.kind() == WindowKey::Kind::filePicker || !m_windows.contains(key))
        return;
    QList<WindowKey> placed{key};
    for (auto it = m_zOrder.crbegin(); it != m_zOrder.crend(); ++it) {
        const auto state = m_windows.constFind(*it);
        if (*it != key && state != m_windows.cend() && !state->isMinimized
            && it->kind() != WindowKey::Kind::filePicker)
            placed << *it;
    }
    const QList<Cell> cells = cellsOf(layout);
    const double margin = m_tileMargins ? 6 : 0;
    for (int i = 0; i < cells.size() && i < placed.size(); ++i) {
        WindowState state = m_windows.value(placed[i]);
        if (!state.tiledFrom)
            state.tiledFrom = state.isFullScreen && state.restoreFrame ? *state.restoreFrame : state.frame;
        state.isFullScreen = false;
        state.restoreFrame.reset();
        state.frame = cellFrame(cells[i], workArea(), margin);
        putWindow(placed[i], state);
    }
}

void SystemState::snap(const WindowKey &key, SnapZone zone)
{
    if (key.kind() == WindowKey::Kind::filePicker)
        return;
    switch (zone) {
    case SnapZone::left: tile(key, TileLayout::left); break;
    case SnapZone::right: tile(key, TileLayout::right); break;
    case SnapZone::full:
        if (const auto state = windowState(key); state && !state->isFullScreen)
            toggleZoom(key);
        break;
    }
}

void SystemState::untile(const WindowKey &key, double pointerX, double fraction)
{
    auto state = windowState(key);
    if (!state || !state->tiledFrom)
        return;
    const QSizeF size = state->tiledFrom->size();
    state->frame = QRectF(QPointF(pointerX - fraction * size.width(), state->frame.top()), size);
    state->tiledFrom.reset();
    putWindow(key, *state);
}

void SystemState::toggleZoom(const WindowKey &key)
{
    auto state = windowState(key);
    if (key.kind() == WindowKey::Kind::filePicker || !state)
        return;
    if (state->isFullScreen) {
        state->isFullScreen = false;
        if (state->restoreFrame)
            state->frame = *state->restoreFrame;
        state->restoreFrame.reset();
    } else {
        state->restoreFrame = state->frame;
        state->isFullScreen = true;
        state->frame = WindowGeometry::fullScreenFrame(m_desktopSize);
    }
    putWindow(key, *state);
    bringToFront(key);
}

QRectF SystemState::snapFrame(SnapZone zone) const
{
    const double margin = m_tileMargins ? 6 : 0;
    switch (zone) {
    case SnapZone::left: return cellFrame(cellsOf(TileLayout::left).first(), workArea(), margin);
    case SnapZone::right: return cellFrame(cellsOf(TileLayout::right).first(), workArea(), margin);
    case SnapZone::full: return WindowGeometry::fullScreenFrame(m_desktopSize).adjusted(0, WindowGeometry::menuBarHeight, 0, 0);
    }
    return {};
}

QRectF SystemState::snapFrame(const QString &zone) const
{
    if (zone == QLatin1String("full"))
        return snapFrame(SnapZone::full);
    if (zone == QLatin1String("left"))
        return snapFrame(SnapZone::left);
    if (zone == QLatin1String("right"))
        return snapFrame(SnapZone::right);
    return {};
}

std::optional<QRectF> SystemState::tabChipsArea(const WindowKey &key) const
{
    const auto it = m_tabChipsArea.constFind(key);
    return it == m_tabChipsArea.cend() ? std::nullopt : std::optional(*it);
}
