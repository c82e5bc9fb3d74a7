/*
 * Gathers what the window's content reports and tells the frame when the combined result changes.
 * Views, coverers and moving items sit in lists of guarded pointers, with each setter first
 * dropping the reporter's old entry and then adding the new one. When a reporter is destroyed, a
 * handler clears out the entries whose guards have become null. Drag areas are left to
 * PanelDragAreas, whose signal is passed on.
 */
#include "Kit/WindowChrome/WindowChrome.h"

#include "Core/Properties/AssignChanged.h"

#include <algorithm>

WindowChrome::WindowChrome(QObject *parent) : QObject(parent)
{
    connect(&m_dragAreas, &PanelDragAreas::changed, this, &WindowChrome::panelDragAreasChanged);
}

void WindowChrome::setSwitchCentre(std::optional<qreal> centre)
{
    // Two empty values are equal, and the numbers are compared only when both exist.
    const bool same = centre.has_value() == m_switchCentre.has_value()
        && (!centre || qFuzzyCompare(1 + *centre, 1 + *m_switchCentre));
    if (same)
        return;
    m_switchCentre = centre;
    Q_EMIT switchCentreChanged();
}

QVariant WindowChrome::switchCentreValue() const
{
    return m_switchCentre ? QVariant(*m_switchCentre) : QVariant();
}

void WindowChrome::setSwitchCentreValue(const QVariant &value)
{
    // Undefined, null or anything that does not convert to a number clears the centre; a plain 0
    // is kept as a real position.
    bool ok = false;
    const qreal centre = value.toReal(&ok);
    setSwitchCentre(value.isValid() && !value.isNull() && ok ? std::optional<qreal>(centre) : std::nullopt);
}

QQmlComponent *WindowChrome::lastComponent(const std::vector<Report> &reports)
{
    // Searched from the newest report back. An entry whose component has been destroyed is passed
    // over, so an earlier view shows again.
    for (auto it = reports.rbegin(); it != reports.rend(); ++it) {
        if (it->reporter && it->component)
            return it->component;
    }
    return nullptr;
}

QQmlComponent *WindowChrome::switcher() const { return lastComponent(m_switchers); }
QQmlComponent *WindowChrome::trailing() const { return lastComponent(m_trailings); }

// The list must be a member of this object, because the destruction handler keeps a reference to
// it. The signal is passed in so that both slots share this code.
void WindowChrome::setReport(std::vector<Report> &reports, QObject *reporter, QQmlComponent *component,
                             void (WindowChrome::*changed)())
{
    if (!reporter)
        return;
    // Taken before the list is edited, so that a report that leaves the same view on top emits
    // nothing.
    QQmlComponent *before = lastComponent(reports);
    const bool known = std::any_of(reports.begin(), reports.end(),
                                   [&](const Report &r) { return r.reporter == reporter; });
    // The old entry is removed rather than updated: a reporter that reports again moves to the end
    // and wins over the others.
    std::erase_if(reports, [&](const Report &r) { return !r.reporter || r.reporter == reporter; });
    if (component) {
        reports.push_back({reporter, component});
        // A reporter that goes away takes its view with it.
        if (!known) {
            // The guard is already cleared when this runs, so the change cannot be compared.
            connect(reporter, &QObject::destroyed, this, [this, &reports, changed] {
                std::erase_if(reports, [](const Report &r) { return !r.reporter; });
                // Emitted even when the departed view was not the one on top, so a listener may
                // read the same component again.
                Q_EMIT(this->*changed)();
            });
        }
    }
    if (before != lastComponent(reports))
        Q_EMIT(this->*changed)();
}

void WindowChrome::setSwitcher(QObject *reporter, QQmlComponent *component)
{
    setReport(m_switchers, reporter, component, &WindowChrome::switcherChanged);
}

void WindowChrome::setTrailing(QObject *reporter, QQmlComponent *component)
{
    setReport(m_trailings, reporter, component, &WindowChrome::trailingChanged);
}

void WindowChrome::setSpace(QQuickItem *space)
{
    if (assignChanged(m_space, space))
        Q_EMIT spaceChanged();
}

bool WindowChrome::covered() const
{
    return std::any_of(m_coverers.begin(), m_coverers.end(), [](const QPointer<QObject> &c) { return !c.isNull(); });
}

void WindowChrome::setCovering(QObject *reporter, bool covers)
{
    if (!reporter)
        return;
    const bool before = covered();
    // Removing first keeps one entry per reporter, however often it says that it covers.
    std::erase_if(m_coverers, [&](const QPointer<QObject> &c) { return !c || c == reporter; });
    if (covers) {
        // Qt can recognise a duplicate connection only for a member function, not for a lambda,
        // which is why the cleanup is a method of its own.
        m_coverers.emplace_back(reporter);
        // A reporter that goes away uncovers the window.
        connect(reporter, &QObject::destroyed, this, &WindowChrome::dropGoneCoverers, Qt::UniqueConnection);
    }
    if (before != covered())
        Q_EMIT coveredChanged();
}

void WindowChrome::dropGoneCoverers()
{
    // The guard is already cleared when this runs. A cleared guard was covering, so the window
    // was covered; it changes only when no other reporter covers it.
    if (std::erase_if(m_coverers, [](const QPointer<QObject> &c) { return !c; }) > 0 && !covered())
        Q_EMIT coveredChanged();
}

QVariantList WindowChrome::movingItems() const
{
    QVariantList items;
    for (const QPointer<QQuickItem> &item : m_movers) {
        if (item)
            items.append(QVariant::fromValue(item.data()));
    }
    return items;
}

void WindowChrome::setMoving(QQuickItem *item, bool moving)
{
    if (!item)
        return;
    const bool known = std::any_of(m_movers.begin(), m_movers.end(), [&](const QPointer<QQuickItem> &m) { return m == item; });
    // Repeating the current state is silent; past this point the list surely changes, so the
    // signal needs no comparison.
    if (known == moving)
        return;
    std::erase_if(m_movers, [&](const QPointer<QQuickItem> &m) { return !m || m == item; });
    if (moving) {
        m_movers.emplace_back(item);
        connect(item, &QObject::destroyed, this, &WindowChrome::dropGoneMovers, Qt::UniqueConnection);
    }
    Q_EMIT movingItemsChanged();
}

void WindowChrome::dropGoneMovers()
{
    // The connection outlives a withdrawal, so this can run for an item no longer listed; the
    // count keeps that silent.
    if (std::erase_if(m_movers, [](const QPointer<QQuickItem> &m) { return !m; }) > 0)
        Q_EMIT movingItemsChanged();
}

#include "moc_WindowChrome.cpp"
