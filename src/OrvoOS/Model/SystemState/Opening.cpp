/*
 * Builds the starting state of secondary windows, stores it with putWindow, and then brings the
 * window forward. Ordinary windows and the Explorer settings first end a running Dock swallow,
 * mark the owner as running and dismiss the overlays; file pickers skip those steps and take focus
 * directly.
 */
#include "Model/SystemState/WindowTable.h"

#include "Model/SystemState/DockStore.h"
#include "Model/SystemState/Overlays.h"

// Windows other than an app's main one: the windows apps make through their registrations, the
// Explorer settings window and file pickers.

namespace {
const Spring kOpenSpring{0.29, 0.84};
}

void WindowTable::placeWindow(const WindowKey &key, std::optional<QPointF> point)
{
    m_dock.cancelSwallow();
    insertRunning(key.owner());
    m_overlays.dismissOverlays();
    QRectF frame = WindowGeometry::initialFrame(key.owner(), workArea(), int(m_windows.size()));
    // Centres the window on the point with its top 20 above it, but not above 0: for a 400 wide
    // frame, point 300, 10 gives left 100, top 0.
    if (point)
        frame.moveTo(point->x() - frame.width() * 0.5, std::max(point->y() - 20, 0.0));
    WindowState state;
    state.frame = WindowGeometry::clamp(frame, m_desktopSize);
    m_tiling.setFrameSpring(kOpenSpring);
    putWindow(key, state);
    bringToFront(key);
}

void WindowTable::openExplorerSettings()
{
    m_dock.cancelSwallow();
    insertRunning(AppID::explorer);
    m_overlays.dismissOverlays();
    const WindowKey key = WindowKey::explorerSettings();
    m_tiling.setFrameSpring(kOpenSpring);
    WindowState state;
    // An existing settings window keeps its frame and is only restored. A new one is centred,
    // slightly raised: a desktop 1440 wide and a work area 800 high give x 360, y 130.
    if (const auto existing = windowState(key)) {
        state = *existing;
    } else {
        const double x = (m_desktopSize.width() - 720) * 0.5;
        const double y = std::max((workArea().height() - 500) * 0.5 - 20, 10.0);
        state.frame = QRectF(x, y, 720, 500);
    }
    state.isMinimized = false;
    invalidateScheduledReveal(key);
    putWindow(key, state);
    bringToFront(key);
}

void WindowTable::openFilePicker(const WindowKey &key, bool saving)
{
    const QSizeF size(646, saving ? 414 : 374);
    const QRectF area = workArea();
    // 323 is half the picker's width of 646, so the two must change together.
    const QPointF origin(area.center().x() - 323, area.center().y() - size.height() * 0.5);
    WindowState state;
    state.frame = WindowGeometry::pickerFrame(size, origin, m_desktopSize);
    state.pickerSize = size;
    putWindow(key, state);
    focus(key);
}
