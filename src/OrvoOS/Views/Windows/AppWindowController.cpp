/*
 * Mirrors one window's record from the window table and turns pointer gestures into changes to it.
 * Table signals lead to reload, which refreshes the copied state, the live frame and the focus;
 * the controller's own signals then drive updateAppearance. A drag runs beginDrag, updateDrag,
 * then endDrag or cancelDrag, with its offset kept apart from the frame and m_pending holding the
 * move still owed. A resize is drawn through the live frame and stored by endResize. Both gestures
 * feed interacting, which is reported to the work scheduler under the window's key.
 */
#include "Views/Windows/AppWindowController.h"

#include "Core/DesktopSpace/DesktopSpace.h"
#include "Core/Properties/AssignChanged.h"
#include "Kit/Controls/NoWindowDragAreas.h"
#include "Kit/WindowChrome/WindowChrome.h"
#include "Model/SystemState/SystemState.h"
#include "Core/WorkScheduler/WorkScheduler.h"
#include "Views/Windows/WindowEffects.h"

#include <cmath>

AppWindowController::AppWindowController(QObject *parent)
    : QObject(parent), m_appearance(new WindowAppearance(this)), m_titleBar(new TitleBarSlots(this))
{
    // Each of these signals announces an input of the appearance geometry, so one slot rebuilds it
    // whole. In reload, stateChanged comes before the live frame is recomputed; if the frame
    // changes, liveFrameChanged runs the slot again with the new one.
    for (auto signal : {&AppWindowController::windowKeyChanged, &AppWindowController::stateChanged,
                        &AppWindowController::liveFrameChanged, &AppWindowController::dragOffsetChanged,
                        &AppWindowController::dockChanged})
        connect(this, signal, this, &AppWindowController::updateAppearance);
}

AppWindowController::~AppWindowController()
{
    // Ends an interaction that is still reported, so that the scheduler is not left with a window
    // that no longer exists.
    reportInteraction(false);
}

void AppWindowController::setSystem(SystemState *system)
{
    if (m_system == system)
        return;
    if (m_system) {
        disconnect(&m_system->windows(), nullptr, this, nullptr);
        disconnect(&m_system->dock(), nullptr, this, nullptr);
    }
    m_system = system;
    if (system) {
        const WindowTable *windows = &system->windows();
        connect(windows, &WindowTable::windowsChanged, this, &AppWindowController::reload);
        // The signal names one window by its string key, so changes to other windows do not reload
        // this one.
        connect(windows, &WindowTable::windowChanged, this, [this](const QString &key) {
            if (m_key && key == m_key->toString())
                reload();
        });
        connect(windows, &WindowTable::zOrderChanged, this, &AppWindowController::updateFocus);
        connect(windows, &WindowTable::desktopActiveChanged, this, &AppWindowController::updateFocus);
        connect(windows, &WindowTable::desktopSizeUpdated, this, &AppWindowController::updateLiveFrame);
        connect(&system->dock(), &DockStore::dockIconFramesChanged, this, &AppWindowController::dockChanged);
        connect(&system->preferences(), &Preferences::reduceMotionChanged, this, &AppWindowController::updateAppearance);
        // Connected after updateLiveFrame on the same signal, and Qt calls slots in connection
        // order, so the live frame is already current here. The call is needed even when that
        // frame stays the same, because the appear origin scales with the desktop.
        connect(windows, &WindowTable::desktopSizeUpdated, this, &AppWindowController::updateAppearance);
    }
    Q_EMIT systemChanged();
    reload();
}

void AppWindowController::setWindowKey(const QString &key)
{
    const auto parsed = WindowKey::fromString(key);
    if (parsed == m_key)
        return;
    // Has to come before the key is replaced: the report carries m_key, so afterwards it would
    // name the new window and leave the old one marked as interacting.
    reportInteraction(false);
    m_key = parsed;
    Q_EMIT windowKeyChanged();
    reload();
}

void AppWindowController::setChrome(WindowChrome *chrome)
{
    if (m_chrome == chrome)
        return;
    if (m_chrome)
        disconnect(m_chrome, nullptr, this, nullptr);
    m_chrome = chrome;
    Q_EMIT chromeChanged();
    m_titleBar->setChrome(chrome);
}

QString AppWindowController::dockApp() const
{
    return m_key ? AppIDs::rawValue(m_key->owner()) : QString();
}

qreal AppWindowController::titleBarHeight() const
{
    return m_key ? WindowFrameGeometry::titleBarHeight(*m_key) : 43;
}

qreal AppWindowController::cornerRadius() const
{
    return m_key ? WindowFrameGeometry::cornerRadius(*m_key, m_state.isFullScreen) : 14;
}

bool AppWindowController::resizable() const
{
    return m_key && WindowFrameGeometry::resizable(*m_key, m_state.isFullScreen);
}

QRectF AppWindowController::dockIconRect() const
{
    if (!m_system || !m_key)
        return {};
    // Subtracting the window's origin gives window coordinates: an icon at x 500 and a window at x
    // 200 give 300.
    return m_system->windows().dockIconRect(m_key->owner()).translated(-m_liveFrame.topLeft());
}

QPointF AppWindowController::dockAnchor() const
{
    if (!m_system || !m_key)
        return {0.5, 1};
    const auto frames = m_system->dock().dockIconFrames();
    const auto it = frames.constFind(m_key->owner());
    return WindowEffects::dockAnchorInWindow(it == frames.constEnd() ? std::nullopt : std::optional(*it),
                                             m_state.frame);
}

void AppWindowController::updateAppearance()
{
    WindowAppearance::Geometry geometry;
    geometry.effect = WindowAppearance::effectFor(isAppWindow(), m_system && m_system->preferences().reduceMotion());
    geometry.size = m_liveFrame.size();
    geometry.cornerRadius = cornerRadius();
    geometry.dockIcon = dockIconRect();
    const QPointF fold = dockAnchor();
    // The unit anchor is scaled to the live size: (0.5, 1) in an 800 by 600 window folds to (400,
    // 600).
    geometry.foldOrigin = QPointF(fold.x() * m_liveFrame.width(), fold.y() * m_liveFrame.height());
    // A browser window grows out of its own centre, any other out of its app's Dock icon; the
    // origin is a unit point of the desktop.
    const QSizeF desktop = m_system ? m_system->windows().desktopSize() : QSizeF();
    QPointF appear(0.5, 1);
    if (m_key && m_key->kind() == WindowKey::Kind::browser) {
        appear = WindowEffects::centreAnchor(m_state.frame, desktop);
    } else if (m_system && m_key) {
        const auto frames = m_system->dock().dockIconFrames();
        const auto it = frames.constFind(m_key->owner());
        appear = WindowEffects::dockAnchor(it == frames.constEnd() ? std::nullopt : std::optional(*it), desktop);
    }
    const QPointF position = m_liveFrame.topLeft() + m_dragOffset;
    // Desktop coordinates become window coordinates, counting the drag offset because the window
    // is drawn there. On a 1000 by 800 desktop (0.5, 1) is (500, 800); with the window drawn at
    // (200, 100) the origin is (300, 700).
    geometry.appearOrigin = QPointF(appear.x() * desktop.width(), appear.y() * desktop.height()) - position;
    m_appearance->setGeometry(geometry);
}

std::optional<WindowKey> AppWindowController::focusedWindow(const SystemState &system)
{
    const WindowTable &windows = system.windows();
    return windows.desktopActive() ? std::nullopt : windows.frontWindow();
}

void AppWindowController::reload()
{
    std::optional<WindowState> state;
    if (m_system && m_key)
        state = m_system->windows().windowState(*m_key);
    const bool exists = state.has_value();
    // When the record is gone the last state stays and only m_exists turns false, so readers of
    // the frame do not drop to an empty rectangle.
    const WindowState next = state.value_or(m_state);
    if (exists != m_exists || !(next == m_state)) {
        m_exists = exists;
        m_state = next;
        Q_EMIT stateChanged();
        Q_EMIT dockChanged();
    }
    // The live frame also depends on the key and the desktop size, and the focus on the key, so
    // both are worked out again even when the state is unchanged.
    updateLiveFrame();
    updateFocus();
}

void AppWindowController::updateFocus()
{
    // The test of m_key matters: two empty optionals compare equal, so without it a controller
    // with no key would count as focused whenever no window is.
    const bool focused = m_system && m_key && focusedWindow(*m_system) == m_key;
    if (assignChanged(m_focused, focused))
        Q_EMIT isFocusedChanged();
}

void AppWindowController::updateLiveFrame()
{
    if (!m_key)
        return;
    const QSizeF desktop = m_system ? m_system->windows().desktopSize() : QSizeF();
    const QRectF frame = WindowFrameGeometry::liveFrame(*m_key, m_state, m_resize, desktop);
    if (exactlyEqual(frame, m_liveFrame))
        return;
    m_liveFrame = frame;
    Q_EMIT liveFrameChanged();
    // dockIconRect is relative to the live frame, so it moves with the frame even while the Dock
    // stands still.
    Q_EMIT dockChanged();
    m_titleBar->setWindowWidth(frame.width());
}

bool AppWindowController::isTitleBar(const QPointF &p) const
{
    if (!m_system || !m_key)
        return false;
    const NoWindowDragAreas *noDrag = m_noDragAreas.of(this);
    return WindowFrameGeometry::isTitleBar(p, m_state.frame, titleBarHeight(), m_system->windows().tabStrips().tabChipsArea(*m_key),
                                           noDrag && noDrag->contains(p));
}

bool AppWindowController::canDragWindow(const QPointF &p) const
{
    if (!m_key)
        return false;
    const QRectF &f = m_state.frame;
    if (isPicker()) {
        // The panel's drag areas are asked in window coordinates, so the screen point goes to the
        // desktop first and then to the frame's origin. Without a chrome a picker cannot be
        // dragged.
        const QPointF local = DesktopSpace::toDesktop(p) - f.topLeft();
        return m_chrome && m_chrome->panelDragAreaContains(local);
    }
    return WindowFrameGeometry::canDragFromTitleBar(p, f, m_state.isFullScreen, isTitleBar(p));
}

bool AppWindowController::beginDrag(const QPointF &start)
{
    // After a cancel whose fallback has not run yet, m_pending still holds a move, and the next
    // drag is then accepted without a hit test.
    m_dragAccepted = m_pending.has_value() || canDragWindow(start);
    return m_dragAccepted;
}

void AppWindowController::updateDrag(const QPointF &start, const QPointF &current)
{
    if (!m_dragAccepted || !m_system || !m_key)
        return;
    const QPointF t = current - start;
    setDragging(true);
    setDragOffset(t);
    // Read from the table at each update, because an earlier update may have untiled the window
    // and changed its frame.
    const auto record = m_system->windows().windowState(*m_key);
    if (!record)
        return;
    // Replaced, not added up: t is the whole way from the start point.
    m_pending = QSizeF(t.x(), t.y());
    // Small movements leave the window tiled: (3, 5) is about 5.8 long and does nothing, (5, 5) is
    // about 7.1 and untiles.
    if (record->tiledFrom && std::hypot(t.x(), t.y()) > 6) {
        // Give the window back its untiled size with the grabbed point kept under the pointer.
        const qreal fraction = (start.x() - record->frame.left()) / std::max(record->frame.width(), 1.0);
        // The fraction tells where along the width the window was grabbed: x 300 in a frame from
        // 100 to 900 gives 200 / 800 = 0.25. The lower bound of 1 keeps a frame without width from
        // dividing by zero.
        m_system->windows().tiling().untile(*m_key, start.x(), fraction);
    }
    const auto zone = WindowFrameGeometry::snapZone(current, *m_key, m_system->windows().desktopSize().width());
    if (zone != m_system->windows().tiling().snapZone())
        m_system->windows().tiling().setSnapZone(zone);
}

void AppWindowController::endDrag(const QPointF &start, const QPointF &current)
{
    if (!m_dragAccepted)
        return;
    m_dragAccepted = false;
    setDragOffset({});
    setDragging(false);
    // Only updateDrag sets m_pending; without it there is no move to store, and neither the frame
    // nor the focus is touched.
    if (!m_pending || !m_system || !m_key)
        return;
    m_pending.reset();
    m_fallback.cancel();
    // Copied before clearSnapZone empties it, since the branches below still need it.
    const auto zone = m_system->windows().tiling().snapZone();
    clearSnapZone();
    // Measured to the final point, as m_pending may stem from an earlier one.
    const QPointF t = current - start;
    if (zone == SnapZone::full) {
        // Zooming keeps the pre-drag frame to return to; the translation is dropped.
        m_system->windows().tiling().snap(*m_key, SnapZone::full);
    } else {
        // Moved first, so that tiling remembers the moved frame.
        commitMove(QSizeF(t.x(), t.y()));
        if (zone)
            m_system->windows().tiling().snap(*m_key, *zone);
    }
    m_system->windows().focus(*m_key);
}

void AppWindowController::cancelDrag()
{
    m_dragAccepted = false;
    setDragOffset({});
    setDragging(false);
    if (!m_pending)
        return;
    // The end of the gesture may still arrive; only a drag that never ends commits here.
    m_fallback.cancel();
    Clock *clock = m_clock.of(this);
    if (!clock)
        return;
    m_fallback = clock->after(0, this, [this] {
        // The move may be applied only once, so a pending value that is already taken ends the
        // fallback here.
        if (!m_pending)
            return;
        // Copied out so that m_pending is empty before commitMove changes the table.
        const QSizeF pending = *m_pending;
        m_pending.reset();
        clearSnapZone();
        commitMove(pending);
    });
}

void AppWindowController::doubleClick(const QPointF &point)
{
    if (m_system && m_key && isTitleBar(point))
        m_system->windows().tiling().toggleZoom(*m_key);
}

QList<QRectF> AppWindowController::handleRects() const
{
    QList<QRectF> rects;
    for (ResizeEdge edge : WindowFrameGeometry::allEdges())
        rects << WindowFrameGeometry::handleRect(edge, m_liveFrame.size());
    return rects;
}

void AppWindowController::updateResize(int edge, const QSizeF &translation)
{
    const auto edges = WindowFrameGeometry::allEdges();
    if (edge < 0 || edge >= edges.size() || !resizable())
        return;
    // The translation is the total since the grab, so each call replaces the last and the stored
    // frame is left alone until endResize.
    setResize(std::pair(edges[edge], translation));
}

void AppWindowController::endResize(int edge, const QSizeF &translation)
{
    const auto edges = WindowFrameGeometry::allEdges();
    // Noted before m_resize is emptied, so that an end arriving after cancelResize does not write
    // to the table.
    const bool running = m_resize.has_value();
    // Cleared ahead of the checks, so that a bad index or a missing window cannot leave
    // interacting true.
    setResize(std::nullopt);
    if (!running || edge < 0 || edge >= edges.size() || !m_system || !m_key)
        return;
    // Starts from the stored frame, which does not contain the translation yet.
    const QRectF frame = WindowFrameGeometry::apply(edges[edge], translation, m_state.frame,
                                                    WindowFrameGeometry::minimumSize(*m_key));
    m_system->windows().moveWindow(*m_key, frame);
    m_system->windows().focus(*m_key);
}

void AppWindowController::cancelResize()
{
    setResize(std::nullopt);
}

void AppWindowController::close()
{
    if (m_system && m_key)
        m_system->windows().close(*m_key);
}

void AppWindowController::minimize()
{
    if (m_system && m_key)
        m_system->windows().minimize(*m_key);
}

void AppWindowController::toggleZoom()
{
    if (m_system && m_key)
        m_system->windows().tiling().toggleZoom(*m_key);
}

void AppWindowController::tile(const QString &layout)
{
    if (m_system && m_key)
        m_system->windows().tiling().tile(m_key->toString(), layout);
}

void AppWindowController::setDragOffset(const QPointF &offset)
{
    if (assignChanged(m_dragOffset, offset))
        Q_EMIT dragOffsetChanged();
}

void AppWindowController::setDragging(bool dragging)
{
    if (dragging == m_dragging)
        return;
    const bool before = interacting();
    m_dragging = dragging;
    // A drag and a resize share one interacting state, so only a change of the combined value is
    // reported, not each change of either part.
    if (before != interacting()) {
        reportInteraction(interacting());
        Q_EMIT interactingChanged();
    }
}

void AppWindowController::setResize(const std::optional<std::pair<ResizeEdge, QSizeF>> &resize)
{
    const bool before = interacting();
    m_resize = resize;
    // Updated before interactingChanged goes out, so that its listeners already see the matching
    // frame.
    updateLiveFrame();
    if (before != interacting()) {
        reportInteraction(interacting());
        Q_EMIT interactingChanged();
    }
}

void AppWindowController::commitMove(const QSizeF &t)
{
    // The record, not the frame drawn: the table may have changed during the drag (untiling).
    if (!m_system || !m_key)
        return;
    // A window closed during the drag has no record, and its move is dropped.
    const auto record = m_system->windows().windowState(*m_key);
    if (record)
        m_system->windows().moveWindow(*m_key, record->frame.translated(t.width(), t.height()));
}

void AppWindowController::clearSnapZone()
{
    if (m_system && m_system->windows().tiling().snapZone())
        m_system->windows().tiling().setSnapZone(std::nullopt);
}

void AppWindowController::reportInteraction(bool interacting)
{
    // Background work and previews slow down while a window is moved or resized.
    if (interacting == m_reportedInteraction || !m_key)
        return;
    // Remembered so that a start and its end reach the scheduler once each; an end with no start
    // before it returns above.
    m_reportedInteraction = interacting;
    if (WorkScheduler *scheduler = m_scheduler.of(this))
        scheduler->setInteraction(interacting, m_key->toString());
}

#include "moc_AppWindowController.cpp"
