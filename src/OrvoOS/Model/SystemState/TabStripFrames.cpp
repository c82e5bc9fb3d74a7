/*
 * Keeps the tab strip and chip rectangles reported for windows and finds which Explorer strip lies
 * under a dragged tab. The rectangles sit in two hashes keyed by window, while stacking order and
 * minimised state are read from the window table at each lookup. A strip therefore has to be
 * reported before it can be hit, and its entry stays until it is replaced, forgotten or cleared.
 */
#include "Model/SystemState/TabStripFrames.h"

#include "Model/SystemState/WindowTable.h"

namespace {
// How far above and below a tab strip a dragged tab still lands in it.
constexpr double kStripReach = 24;

// Hands out a copy, so a later insert or removal in the hash cannot leave the caller with a
// dangling reference.
std::optional<QRectF> found(const QHash<WindowKey, QRectF> &frames, const WindowKey &key)
{
    const auto it = frames.constFind(key);
    return it == frames.cend() ? std::nullopt : std::optional(*it);
}
}

TabStripFrames::TabStripFrames(const WindowTable &table, QObject *parent)
    : QObject(parent)
    , m_table(table)
{
}

std::optional<QRectF> TabStripFrames::tabStripFrame(const WindowKey &key) const
{
    return found(m_tabStripFrames, key);
}

void TabStripFrames::setTabStripFrame(const WindowKey &key, const QRectF &frame)
{
    m_tabStripFrames.insert(key, frame);
}

std::optional<QRectF> TabStripFrames::tabChipsArea(const WindowKey &key) const
{
    return found(m_tabChipsArea, key);
}

void TabStripFrames::setTabChipsArea(const WindowKey &key, const QRectF &frame)
{
    m_tabChipsArea.insert(key, frame);
}

void TabStripFrames::removeTabChipsArea(const WindowKey &key)
{
    m_tabChipsArea.remove(key);
}

std::optional<std::pair<WindowKey, QRectF>> TabStripFrames::explorerStrip(const QPointF &point, const WindowKey &excluded) const
{
    const QList<WindowKey> &order = m_table.zOrder();
    const QHash<WindowKey, WindowState> &windows = m_table.states();
    // The front-most window is last in the order, so the walk runs backwards and the first hit is
    // the one on top.
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        if (*it == excluded || it->owner() != AppID::explorer)
            continue;
        const auto state = windows.constFind(*it);
        const auto strip = m_tabStripFrames.constFind(*it);
        if (state == windows.cend() || state->isMinimized || strip == m_tabStripFrames.cend())
            continue;
        // Only the vertical reach grows: a strip from y 100 to 140 takes points from 76 up to, but
        // not including, 164, while x must lie within the strip itself.
        const QRectF grown = strip->adjusted(0, -kStripReach, 0, kStripReach);
        // Half-open, so two strips that touch never both claim the point between them.
        if (point.x() >= grown.left() && point.x() < grown.right() && point.y() >= grown.top()
            && point.y() < grown.bottom())
            return std::pair(*it, *strip);
    }
    return std::nullopt;
}

QVariantMap TabStripFrames::explorerStrip(const QPointF &point, const QString &excluded) const
{
    const auto key = WindowKey::fromString(excluded);
    // A name of no window excludes nothing: a Files picker is never an Explorer window.
    const auto strip = explorerStrip(point, key.value_or(WindowKey::filePicker(AppID::files)));
    if (!strip)
        return {};
    return {{QStringLiteral("key"), strip->first.toString()}, {QStringLiteral("frame"), strip->second}};
}

// Both hashes must drop the key together, or a window opened later under an equal key would start
// with the old rectangles.
void TabStripFrames::forget(const WindowKey &key)
{
    m_tabStripFrames.remove(key);
    m_tabChipsArea.remove(key);
}

void TabStripFrames::clear()
{
    m_tabStripFrames.clear();
    m_tabChipsArea.clear();
}

#include "moc_TabStripFrames.cpp"
