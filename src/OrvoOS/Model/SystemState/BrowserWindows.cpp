/*
 * Opens the window table's browser, Explorer settings and file picker windows, and remembers where
 * each window's tab strip, chips and lone tab lie. A new browser window's model is stored under a
 * fresh key before its state is put in the table, so browserModel() can answer as soon as the
 * window exists. The string overloads parse a key and pass on to the WindowKey ones, dropping a
 * name that doesn't parse; the strip frames they store are what explorerStrip() later searches for
 * a dragged tab.
 */
#include "Model/SystemState/WindowTable.h"

#include "Model/Browser/ExplorerModel.h"
#include "Model/SystemState/DockStore.h"
#include "Model/SystemState/Overlays.h"

namespace {
const Spring kOpenSpring{0.29, 0.84};
// How far above and below a tab strip a dragged tab still lands in it.
constexpr double kStripReach = 24;
}

WindowKey WindowTable::openBrowserWindow(ExplorerModel *model, std::optional<QPointF> point)
{
    m_dock.cancelSwallow();
    insertRunning(AppID::explorer);
    m_overlays.dismissOverlays();
    const QUuid id = QUuid::createUuid();
    const WindowKey key = WindowKey::browser(id);
    // The table becomes the model's parent and so deletes it at the latest when it is destroyed
    // itself.
    model->setParent(this);
    m_browserModels.insert(id, model);
    Q_EMIT browserModelsChanged();

    QRectF frame = WindowGeometry::initialFrame(AppID::explorer, workArea(), int(m_windows.size()));
    // The window is centred under the point with its top 20 above it: a frame 900 wide for the
    // point (1000, 200) starts at (550, 180). For a point at y 10 the top stops at 0.
    if (point)
        frame.moveTo(point->x() - frame.width() * 0.5, std::max(point->y() - 20, 0.0));
    WindowState state;
    state.frame = WindowGeometry::clamp(frame, m_desktopSize);
    setFrameSpring(kOpenSpring);
    putWindow(key, state);
    bringToFront(key);
    return key;
}

ExplorerModel *WindowTable::browserModel(const WindowKey &key, ExplorerModel *main) const
{
    // A browser key whose model is gone, or was never stored, falls back to main as well, so the
    // answer is null only when main or the stored model is.
    if (key.kind() == WindowKey::Kind::browser)
        return m_browserModels.value(key.uuid(), main);
    return main;
}

// Walks the z-order from its end, so where strips overlap the later entry wins. Minimised windows
// and those that have reported no strip are passed over. The frame returned is the strip as
// reported, without the extra reach.
std::optional<std::pair<WindowKey, QRectF>> WindowTable::explorerStrip(const QPointF &point, const WindowKey &excluded) const
{
    for (auto it = m_zOrder.crbegin(); it != m_zOrder.crend(); ++it) {
        if (*it == excluded || it->owner() != AppID::explorer)
            continue;
        const auto state = m_windows.constFind(*it);
        const auto strip = m_tabStripFrames.constFind(*it);
        if (state == m_windows.cend() || state->isMinimized || strip == m_tabStripFrames.cend())
            continue;
        // Only the height grows: a strip from y 100 to 140 takes a tab from 76 up to, but not
        // including, 164.
        const QRectF grown = strip->adjusted(0, -kStripReach, 0, kStripReach);
        // Half-open, so two strips that touch never both claim the point between them.
        if (point.x() >= grown.left() && point.x() < grown.right() && point.y() >= grown.top()
            && point.y() < grown.bottom())
            return std::pair(*it, *strip);
    }
    return std::nullopt;
}

void WindowTable::openExplorerSettings()
{
    m_dock.cancelSwallow();
    insertRunning(AppID::explorer);
    m_overlays.dismissOverlays();
    const WindowKey key = WindowKey::explorerSettings();
    setFrameSpring(kOpenSpring);
    WindowState state;
    // A settings window that is already open keeps its frame, so it comes back where the user left
    // it; only a new one is placed.
    if (const auto existing = windowState(key)) {
        state = *existing;
    } else {
        // On a desktop 1440 wide with a work area 800 high this gives (360, 130). A work area 520
        // high would give y -10, which is held at 10.
        const double x = (m_desktopSize.width() - 720) * 0.5;
        const double y = std::max((workArea().height() - 500) * 0.5 - 20, 10.0);
        state.frame = QRectF(x, y, 720, 500);
    }
    state.isMinimized = false;
    invalidateScheduledReveal(key);
    putWindow(key, state);
    bringToFront(key);
}

void WindowTable::setBrowserModelMaker(std::function<ExplorerModel *(bool isPrivate)> maker)
{
    m_browserModelMaker = std::move(maker);
}

QString WindowTable::openNewBrowserWindow(bool isPrivate)
{
    // Without a maker, or when it makes no model, nothing opens and the key returned is an empty
    // string.
    ExplorerModel *model = m_browserModelMaker ? m_browserModelMaker(isPrivate) : nullptr;
    return model ? openBrowserWindow(model, std::nullopt).toString() : QString();
}

QString WindowTable::openNewBrowserWindow(bool isPrivate, const QPointF &point)
{
    ExplorerModel *model = m_browserModelMaker ? m_browserModelMaker(isPrivate) : nullptr;
    return model ? openBrowserWindow(model, point).toString() : QString();
}

QVariantMap WindowTable::explorerStrip(const QPointF &point, const QString &excluded) const
{
    const auto key = WindowKey::fromString(excluded);
    // A name of no window excludes nothing: a Files picker is never an Explorer window.
    const auto found = explorerStrip(point, key.value_or(WindowKey::filePicker(AppID::files)));
    if (!found)
        return {};
    return {{QStringLiteral("key"), found->first.toString()}, {QStringLiteral("frame"), found->second}};
}

void WindowTable::setTabStripFrame(const QString &key, const QRectF &frame)
{
    if (const auto k = WindowKey::fromString(key))
        setTabStripFrame(*k, frame);
}

void WindowTable::setTabChipsArea(const QString &key, const QRectF &frame)
{
    if (const auto k = WindowKey::fromString(key))
        setTabChipsArea(*k, frame);
}

void WindowTable::setLoneTabArea(const QString &key, const QRectF &frame)
{
    if (const auto k = WindowKey::fromString(key))
        setLoneTabArea(*k, frame);
}

void WindowTable::openFilePicker(const WindowKey &key, bool saving)
{
    // The save panel is 40 higher than the open panel. The 323 below is half of 646 and must
    // follow the width: in a work area of 1440 by 800 at (0, 0), an open panel starts at (397,
    // 213).
    const QSizeF size(646, saving ? 414 : 374);
    const QRectF area = workArea();
    const QPointF origin(area.center().x() - 323, area.center().y() - size.height() * 0.5);
    WindowState state;
    state.frame = WindowGeometry::pickerFrame(size, origin, m_desktopSize);
    state.pickerSize = size;
    putWindow(key, state);
    focus(key);
}

void WindowTable::setTabStripFrame(const WindowKey &key, const QRectF &frame)
{
    // Each report replaces the one before, so a strip that moves must be reported again or dragged
    // tabs are matched against its old place.
    m_tabStripFrames.insert(key, frame);
}

void WindowTable::setTabChipsArea(const WindowKey &key, const QRectF &frame)
{
    m_tabChipsArea.insert(key, frame);
}

void WindowTable::setLoneTabArea(const WindowKey &key, const QRectF &frame)
{
    m_loneTabArea.insert(key, frame);
}

std::optional<QRectF> WindowTable::tabChipsArea(const WindowKey &key) const
{
    const auto it = m_tabChipsArea.constFind(key);
    // None means no area is stored for the window, which differs from an empty rectangle that was
    // reported.
    return it == m_tabChipsArea.cend() ? std::nullopt : std::optional(*it);
}

std::optional<QRectF> WindowTable::tabStripFrame(const WindowKey &key) const
{
    const auto it = m_tabStripFrames.constFind(key);
    return it == m_tabStripFrames.cend() ? std::nullopt : std::optional(*it);
}

void WindowTable::removeTabChipsArea(const WindowKey &key)
{
    m_tabChipsArea.remove(key);
}
