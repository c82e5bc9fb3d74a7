/*
 * Keeps one rectangle per reporting object in the order the reports came, and sorts them only when
 * they are read. Because areas() works out each reporter's place in the item tree anew, a
 * reordered tree shows in the next call, though no signal announces it. setArea() and the handler
 * it attaches to a reporter's destruction are what alter the list, and both emit changed().
 * Readers skip an entry whose reporter is already gone.
 */
#include "Kit/WindowChrome/PanelDragAreas.h"

#include "Core/Properties/AssignChanged.h"

#include <QQuickItem>

#include <algorithm>

namespace {

// The item's place in its tree: the index of each ancestor among its siblings, from the root
// down. Comparing two paths gives document order; an object that is no item has an empty path.
QList<qsizetype> treePath(const QObject *object)
{
    // The second child of the root's first child gets {0, 1}, which sorts after its parent {0} and
    // before the parent's next sibling {1}. The root itself has no parent and gets an empty path.
    QList<qsizetype> path;
    for (auto *item = qobject_cast<const QQuickItem *>(object); item && item->parentItem();
         item = item->parentItem())
        path.prepend(item->parentItem()->childItems().indexOf(item));
    return path;
}

} // namespace

PanelDragAreas::PanelDragAreas(QObject *parent) : QObject(parent) {}

QList<QRectF> PanelDragAreas::areas() const
{
    std::vector<std::pair<QList<qsizetype>, QRectF>> ordered;
    for (const Report &r : m_reports) {
        if (r.reporter)
            ordered.emplace_back(treePath(r.reporter), r.area);
    }
    // Stable, so reporters with equal paths, such as several that are no items, keep the order of
    // their reports.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<QRectF> result;
    for (const auto &entry : ordered)
        result << entry.second;
    return result;
}

void PanelDragAreas::setArea(QObject *reporter, const QRectF &area)
{
    if (!reporter)
        return;
    auto it = std::find_if(m_reports.begin(), m_reports.end(),
                           [&](const Report &r) { return r.reporter == reporter; });
    if (area.isEmpty()) {
        if (it == m_reports.end())
            return;
        m_reports.erase(it);
        // A later report from the same object connects again, so leaving this connection would
        // pile up handlers.
        disconnect(reporter, &QObject::destroyed, this, nullptr);
    } else if (it != m_reports.end()) {
        if (!assignChanged(it->area, area))
            return;
    } else {
        m_reports.push_back({reporter, area});
        connect(reporter, &QObject::destroyed, this, [this] {
            std::erase_if(m_reports, [](const Report &r) { return !r.reporter; });
            Q_EMIT changed();
        });
    }
    Q_EMIT changed();
}

bool PanelDragAreas::contains(const QPointF &windowPoint) const
{
    return std::any_of(m_reports.begin(), m_reports.end(),
                       [&](const Report &r) { return r.reporter && r.area.contains(windowPoint); });
}

#include "moc_PanelDragAreas.cpp"
