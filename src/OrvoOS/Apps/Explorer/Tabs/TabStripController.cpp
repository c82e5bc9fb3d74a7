/*
 * Turns the dragging of a tab chip into a new place in the row or a new window, and publishes
 * where the strip and its chips lie. dragMoved starts and updates the drag, and refreshOrder
 * derives the shown order from the model's order and the drag. The model itself is reordered only
 * after dragEnded, once the chip has settled in its slot. A drag released outside the strip goes
 * to drop instead. A gesture that stops without dragEnded is settled by setDragActive.
 */
#include "Apps/Explorer/Tabs/TabStripController.h"

#include "Apps/Explorer/Tabs/TabMoves.h"
#include "Apps/Explorer/Tabs/TabStripLayout.h"
#include "Core/DesktopSpace/DesktopSpace.h"
#include "Core/Properties/AssignChanged.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/BrowserTab.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/Browser/TabSnapshots.h"
#include "Model/SystemState/SystemState.h"

#include <cmath>

namespace {
// A drag is taken into account at most 60 times a second, and only once the pointer moved more
// than 1.5 points, so a trembling hand changes nothing.
constexpr double kDragIntervalMs = 1000.0 / 60;
constexpr double kDragTremble = 1.5;
// The time a released chip has to reach its slot before the model is reordered.
constexpr qint64 kSettleMs = 180;
// The wait after a gesture stops before a drag still open is settled.
constexpr qint64 kCancelWatchMs = 50;
// A window dragged by its lone tab hangs 20 points above the pointer.
constexpr double kWindowLift = 20;
} // namespace

TabStripController::TabStripController(QObject *parent) : QObject(parent) {}

void TabStripController::setSystem(SystemState *system)
{
    if (!assignChanged(m_system, system))
        return;
    Q_EMIT systemChanged();
    // The frame can be published only once the system, the key and the frame are all known. Each
    // of their setters tries, so they may arrive in any order.
    publishFrame();
}

void TabStripController::setModel(ExplorerModel *model)
{
    if (m_model == model)
        return;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model)
        connect(m_model, &ExplorerModel::tabsChanged, this, &TabStripController::tabsChanged);
    Q_EMIT modelChanged();
    tabsChanged();
}

void TabStripController::setWindowKey(const QString &key)
{
    if (!assignChanged(m_windowKey, key))
        return;
    Q_EMIT windowKeyChanged();
    publishFrame();
}

void TabStripController::setLeadingInset(double inset)
{
    if (qFuzzyCompare(m_leadingInset, inset))
        return;
    m_leadingInset = inset;
    Q_EMIT layoutChanged();
    publishChipsArea();
}

std::optional<WindowKey> TabStripController::key() const
{
    return WindowKey::fromString(m_windowKey);
}

int TabStripController::tabCount() const
{
    return m_model ? m_model->tabCount() : 0;
}

double TabStripController::chipWidth() const
{
    return TabStripLayout::chipWidth(m_stripWidth, m_leadingInset, tabCount());
}

double TabStripController::spacing()
{
    return TabStripLayout::spacing;
}

double TabStripController::rowEnd() const
{
    // Each chip counts with the gap after it, so the end lies one gap past the last chip. With an
    // inset of 70, chips of 120, gaps of 4 and three tabs it is 70 + 124 * 3 = 442.
    return m_leadingInset + (chipWidth() + spacing()) * tabCount();
}

QRectF TabStripController::stripFrame() const
{
    const auto k = key();
    if (!m_system || !k)
        return {};
    // Empty until a frame has been published for this window.
    return m_system->windows().tabStrips().tabStripFrame(*k).value_or(QRectF());
}

QString TabStripController::dragging() const
{
    return m_dragging ? m_dragging->toString(QUuid::WithoutBraces) : QString();
}

BrowserTab *TabStripController::tabWithId(const QUuid &id) const
{
    if (!m_model)
        return nullptr;
    for (BrowserTab *tab : m_model->tabs()) {
        if (tab->id() == id)
            return tab;
    }
    return nullptr;
}

BrowserTab *TabStripController::floatingTab() const
{
    // Null while the drag is outside the strip, when the title is shown through setDraggedTab
    // instead.
    return m_dragging && !m_outside ? tabWithId(*m_dragging) : nullptr;
}

double TabStripController::floatingCenter() const
{
    return TabStripLayout::floatingCenter(m_dragPoint.x(), stripFrame().x(), m_leadingInset, chipWidth(), tabCount());
}

int TabStripController::displayIndex(BrowserTab *tab) const
{
    // Gives -1 for a tab that is not in the shown row.
    return int(m_shown.indexOf(tab));
}

bool TabStripController::isDroppingOutside(BrowserTab *tab) const
{
    return tab && m_droppingOutside == tab->id();
}

int TabStripController::slot(double x) const
{
    return TabStripLayout::slot(x, stripFrame().x(), m_leadingInset, chipWidth(), tabCount());
}

void TabStripController::tabsChanged()
{
    // The number of tabs decides both the chips' width and the area they cover, so the area is
    // published anew with every change.
    publishChipsArea();
    refreshOrder();
    Q_EMIT layoutChanged();
}

void TabStripController::refreshOrder()
{
    QList<BrowserTab *> shown;
    if (m_model) {
        const QList<BrowserTab *> &tabs = m_model->tabs();
        std::optional<int> dragged;
        // A drag outside the strip counts as no drag here, so the row falls back to the model's
        // order.
        if (m_dragging && !m_outside) {
            if (BrowserTab *tab = tabWithId(*m_dragging))
                dragged = int(tabs.indexOf(tab));
        }
        const QList<int> rows = TabStripLayout::shownOrder(int(tabs.size()), dragged, m_dragTarget);
        shown.reserve(rows.size());
        for (int row : rows)
            shown.append(tabs.at(row));
    }
    if (!assignChanged(m_shown, shown))
        return;
    ++m_orderRevision;
    Q_EMIT orderChanged();
}

void TabStripController::updateFrame(const QRectF &frame)
{
    m_frame = frame;
    // Compared with the last width taken, not the last one seen, so small steps add up: from 600,
    // a width of 600.4 is ignored, but 600.8 after it is 0.8 away and taken.
    if (std::abs(frame.width() - m_stripWidth) > 0.5) {
        m_stripWidth = frame.width();
        Q_EMIT layoutChanged();
    }
    publishFrame();
}

void TabStripController::publishFrame()
{
    const auto k = key();
    if (!m_system || !k || !m_frame)
        return;
    TabStripFrames &strips = m_system->windows().tabStrips();
    // Written only when no frame is stored or the stored one differs, so repeated layouts leave
    // the table alone.
    if (!strips.tabStripFrame(*k) || !TabStripLayout::sameFrame(*m_frame, stripFrame()))
        strips.setTabStripFrame(*k, *m_frame);
    publishChipsArea();
}

void TabStripController::publishChipsArea()
{
    const auto k = key();
    if (!m_system || !k)
        return;
    TabStripFrames &strips = m_system->windows().tabStrips();
    // No area means there are no chips to report, and an old entry must go, or dragMoved would
    // still test points against it.
    const auto area = TabStripLayout::chipsArea(stripFrame(), m_leadingInset, chipWidth(), tabCount());
    if (!area)
        strips.removeTabChipsArea(*k);
    else if (strips.tabChipsArea(*k) != area)
        strips.setTabChipsArea(*k, *area);
}

void TabStripController::setOutside(bool outside)
{
    if (!assignChanged(m_outside, outside))
        return;
    // Crossing the edge takes the dragged tab out of the order or puts it back, even when its
    // target slot stays the same.
    refreshOrder();
}

void TabStripController::dragMoved(BrowserTab *tab, const QPointF &point)
{
    const auto k = key();
    Clock *clock = m_clock.of(this);
    if (!tab || !m_model || !m_system || !k || !clock || m_model->tabs().indexOf(tab) < 0)
        return;
    // One drag at a time: another chip's gesture waits until this one is settled.
    if (m_dragging && *m_dragging != tab->id())
        return;

    if (!m_dragging) {
        tab->snapshots().take();
        if (tab->id() != m_model->selectedID())
            m_model->select(tab);
        // The target starts at the tab's own place, so picking a chip up does not yet move it in
        // the row.
        m_dragTarget = int(m_model->tabs().indexOf(tab));
        m_dragging = tab->id();
        m_dragPoint = point;
        m_settling = false;
        m_system->pages().setTabDragging(true);
        refreshOrder();
        Q_EMIT dragChanged();
    }

    const qint64 now = clock->uptimeMs();
    // Distance is the sum of both axes: 1 across and 0.4 down make 1.4 and are ignored, 1 and 1
    // make 2 and pass. It is measured from the last accepted point, so a slow drag still gets
    // through. The call that starts a drag measures 0 and ends here.
    const double moved = std::abs(point.x() - m_dragPoint.x()) + std::abs(point.y() - m_dragPoint.y());
    // The interval is about 16.7 ms, so an update 16 ms after the last accepted one is dropped and
    // one after 17 ms is taken.
    if ((m_lastUpdateMs && double(now - *m_lastUpdateMs) <= kDragIntervalMs) || moved <= kDragTremble)
        return;
    m_lastUpdateMs = now;
    m_dragPoint = point;

    const TabStripFrames &strips = m_system->windows().tabStrips();
    // Being over another Explorer window's strip is passed on to isInside, because strips of
    // overlapping windows can cover the same point.
    const bool overAnother = strips.explorerStrip(point, *k).has_value();
    const bool inside = TabStripLayout::isInside(point, strips.tabChipsArea(*k), stripFrame(), overAnother);
    setOutside(!inside);
    if (inside) {
        // Back inside the strip, the title that followed the pointer is taken away.
        if (m_system->pages().draggedTab())
            m_system->pages().clearDraggedTab();
        const int target = slot(point.x());
        if (target != m_dragTarget) {
            m_dragTarget = target;
            refreshOrder();
        }
    } else {
        m_system->pages().setDraggedTab(tab->displayTitle(), point);
    }
    Q_EMIT dragChanged();
}

void TabStripController::dragEnded(BrowserTab *tab, const QPointF &point)
{
    if (!tab || !m_system || !m_dragging || *m_dragging != tab->id())
        return;
    // The last accepted dragMoved decides between inside and outside; the release point only
    // places the window.
    const bool wasOutside = m_outside;
    m_system->pages().clearDraggedTab();
    if (!wasOutside) {
        finishInside(tab);
        return;
    }
    // The drag is ended before drop, which can change the tabs and so run refreshOrder again; the
    // order must no longer depend on this drag by then.
    m_dragging.reset();
    m_outside = false;
    refreshOrder();
    m_system->pages().setTabDragging(false);
    Q_EMIT dragChanged();
    // Set only while drop runs, so isDroppingOutside is true for this tab just as it leaves the
    // row.
    m_droppingOutside = tab->id();
    drop(tab, point);
    m_droppingOutside.reset();
}

void TabStripController::finishInside(BrowserTab *tab)
{
    const int target = m_dragTarget;
    setOutside(false);
    m_system->pages().clearDraggedTab();
    // floatingCenter reads m_dragPoint, so putting the slot's centre there sends the floating chip
    // to its place.
    m_dragPoint.setX(TabStripLayout::slotCenter(target, stripFrame().x(), m_leadingInset, chipWidth()));
    m_settling = true;
    Q_EMIT dragChanged();

    const QUuid id = tab->id();
    // The tab may be closed while the chip settles. The identity, kept apart from the pointer,
    // still lets the drag be ended then.
    const QPointer<BrowserTab> settled(tab);
    const auto commit = [this, id, settled, target] {
        // dragEnded and the watch in setDragActive can both schedule a commit for one drag; once
        // the first has cleared m_dragging, the other stops here.
        if (m_dragging != id)
            return;
        // The row already shows this order, so nothing moves.
        if (m_model && settled)
            m_model->move(settled, target);
        m_dragging.reset();
        m_settling = false;
        refreshOrder();
        Q_EMIT dragChanged();
        if (m_system)
            m_system->pages().setTabDragging(false);
    };
    // Without a clock nothing would call commit later, so the drag is ended at once.
    if (Clock *clock = m_clock.of(this))
        clock->after(kSettleMs, this, commit);
    else
        commit();
}

void TabStripController::drop(BrowserTab *tab, const QPointF &point)
{
    const auto k = key();
    if (!m_model || !m_system || !k)
        return;
    WindowTable &windows = m_system->windows();
    if (m_model->tabCount() < 2) {
        // The other tabs went away during the drag: the window follows the pointer instead.
        const auto state = windows.windowState(*k);
        // The window itself may have closed during the drag, and then there is nothing to move.
        if (!state)
            return;
        const QSizeF size = state->frame.size();
        // The window is centred across the pointer: 800 wide and dropped at 500, it starts at 100.
        // The top is held at 0 or below it on the screen, however high the pointer is.
        windows.moveWindow(*k, QRectF(point.x() - size.width() / 2,
                                      std::max(point.y() - DesktopSpace::menuBarHeight - kWindowLift, 0.0),
                                      size.width(), size.height()));
        return;
    }
    // openInNewWindow takes window-frame coordinates, so the pointer's position is converted
    // first.
    TabMoves::openInNewWindow({*m_system, *m_model, *k, mainModel()}, tab,
                              DesktopSpace::toDesktop(point));
}

void TabStripController::setDragActive(bool active)
{
    if (!assignChanged(m_dragActive, active))
        return;
    // Only a gesture that has just stopped with its tab still in the model needs watching.
    if (active || !m_dragging || !tabWithId(*m_dragging))
        return;
    const QUuid id = *m_dragging;
    // A cancelled gesture brings no dragEnded and would leave the chip floating. The short wait
    // lets a late dragEnded act first: one outside the strip clears m_dragging, and the watch then
    // does nothing. Otherwise the tab settles at its last target in the row, even if the pointer
    // was outside.
    const auto watch = [this, id] {
        if (m_dragging != id)
            return;
        if (BrowserTab *tab = tabWithId(id))
            finishInside(tab);
    };
    if (Clock *clock = m_clock.of(this))
        clock->after(kCancelWatchMs, this, watch);
}

void TabStripController::newTab()
{
    if (m_model)
        m_model->newTab();
}

ExplorerModel *TabStripController::mainModel()
{
    BrowserServices *browser = m_browser.of(this);
    // Null when there are no browser services, which TabMoves accepts as a window without a main
    // model.
    return browser ? browser->mainModel() : nullptr;
}

MenuItems TabStripController::chipMenu(BrowserTab *tab)
{
    const auto k = key();
    if (!m_system || !m_model || !k)
        return {};
    return MenuItems{TabMoves::chipMenu({*m_system, *m_model, *k, mainModel()}, tab)};
}

#include "moc_TabStripController.cpp"
