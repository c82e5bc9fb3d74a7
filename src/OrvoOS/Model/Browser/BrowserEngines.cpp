/*
 * Keeps weak pointers to the page items, so an item may be destroyed without telling this list.
 * Dead entries are dropped when the list is next added to or read out.
 */
#include "Model/Browser/BrowserEngines.h"

BrowserEngines::BrowserEngines(QObject *parent) : QObject(parent) {}

void BrowserEngines::registerView(QQuickItem *view)
{
    if (!view)
        return;
    m_views.removeIf([](const QPointer<QQuickItem> &p) { return p.isNull(); });
    m_views.append(view);
}

bool BrowserEngines::contains(QQuickItem *item) const
{
    // Walks up the item's parents; a null item gives false.
    for (QQuickItem *at = item; at; at = at->parentItem()) {
        for (const QPointer<QQuickItem> &view : m_views) {
            if (view == at)
                return true;
        }
    }
    return false;
}

QList<QQuickItem *> BrowserEngines::all() const
{
    m_views.removeIf([](const QPointer<QQuickItem> &p) { return p.isNull(); });
    QList<QQuickItem *> views;
    for (const QPointer<QQuickItem> &view : m_views)
        views.append(view.data());
    return views;
}

#include "moc_BrowserEngines.cpp"
