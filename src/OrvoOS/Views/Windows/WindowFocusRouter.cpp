/*
 * Watches mouse presses on the window that holds this item and decides whether each one closes an
 * overlay, focuses a window or changes nothing. The event filter follows the item from scene to
 * scene and passes the press position to the routing, which tests overlays, menus and the Dock
 * before it looks at windows. The order of these tests decides which of them claims a press.
 */
#include "Views/Windows/WindowFocusRouter.h"

#include "Core/DesktopSpace/DesktopSpace.h"
#include "Core/Properties/AssignChanged.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/SystemState/SystemState.h"

#include <QMouseEvent>
#include <QQuickWindow>

WindowFocusRouter::WindowFocusRouter(QQuickItem *parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

WindowFocusRouter::~WindowFocusRouter()
{
    // Takes the filter off while the router's members still exist.
    watch(nullptr);
}

void WindowFocusRouter::setSystem(SystemState *system)
{
    if (assignChanged(m_system, system))
        Q_EMIT systemChanged();
}

void WindowFocusRouter::setBarMenuShown(bool shown)
{
    if (assignChanged(m_barMenuShown, shown))
        Q_EMIT barMenuShownChanged();
}

ContextMenuCenter *WindowFocusRouter::menus()
{
    return m_givenMenus ? m_givenMenus.data() : m_menus.of(this);
}

void WindowFocusRouter::itemChange(ItemChange change, const ItemChangeData &data)
{
    // The window is null when the item leaves its scene, which removes the filter.
    if (change == ItemSceneChange)
        watch(data.window);
    QQuickItem::itemChange(change, data);
}

void WindowFocusRouter::watch(QQuickWindow *window)
{
    if (m_watched == window)
        return;
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = window;
    if (window)
        window->installEventFilter(this);
}

bool WindowFocusRouter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        route(mapFromScene(mouse->scenePosition()));
    }
    // The press always goes on to its target.
    return false;
}

WindowFocusRouter::Outcome WindowFocusRouter::route(const QPointF &point)
{
    if (!m_system)
        return Outcome::nothing;
    Overlays &overlays = m_system->overlays();
    ContextMenuCenter *menuCenter = menus();
    const bool menuOpen = menuCenter && menuCenter->isOpen();

    // Must come before the general overlay test below, which would end the routing first. Presses
    // in the menu bar or during an open context menu do not dismiss, and without a known panel
    // frame every point below the bar counts as outside.
    if ((overlays.controlCenterOpen() || overlays.widgetsOpen()) && point.y() > DesktopSpace::menuBarHeight
        && !(overlays.overlayPanelFrame() && overlays.overlayPanelFrame()->contains(point)) && !menuOpen) {
        // After the press reached its target, so that what it lands on still acts on it.
        QMetaObject::invokeMethod(
            this, [system = m_system] { if (system) system->overlays().dismissOverlays(); }, Qt::QueuedConnection);
        return Outcome::dismissOverlays;
    }
    // While an overlay or a menu shows no window takes the focus, not even by a press inside it: a
    // window brought forward under a bar menu's row would change the bar's menus under the press.
    if (overlays.controlCenterOpen() || overlays.spotlightOpen() || overlays.widgetsOpen() || menuOpen || m_barMenuShown)
        return Outcome::nothing;
    if (menuCenter && menuCenter->coversOverWindows(point))
        return Outcome::nothing;
    if (const auto dock = m_system->dock().dockArea(); dock && dock->contains(point))
        return Outcome::nothing;

    const WindowTable &windows = m_system->windows();
    // Window frames are in desktop coordinates, unlike the panel and Dock areas tested above with
    // the screen point.
    const QPointF desktopPoint = DesktopSpace::toDesktop(point);
    std::optional<WindowKey> hit;
    const QList<WindowKey> &order = windows.zOrder();
    // Read from the end of the list, so that of overlapping windows the last listed one wins;
    // minimised windows are passed over.
    for (auto it = order.crbegin(); it != order.crend() && !hit; ++it) {
        const auto state = windows.windowState(*it);
        if (state && !state->isMinimized && state->frame.contains(desktopPoint))
            hit = *it;
    }
    if (!hit)
        return Outcome::nothing;
    // While the desktop is active no window counts as focused, so a press on the front window
    // focuses it again.
    const std::optional<WindowKey> focused = windows.desktopActive() ? std::nullopt : windows.frontWindow();
    if (hit == focused)
        return Outcome::nothing;
    m_system->windows().focus(*hit);
    return Outcome::focus;
}

#include "moc_WindowFocusRouter.cpp"
