/*
 * Draws a stored picture of a tab's page, stretched over the whole item, while the tab's snapshots
 * hold one for the present size. Signals from the tab and its snapshots lead to refresh, as does a
 * change of size. It settles m_available and asks for a repaint, and paint draws only while that
 * flag is set.
 */
#include "Apps/Explorer/Page/NavigationPreview.h"

#include "Model/Browser/BrowserTab.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/Browser/TabSnapshots.h"

#include <QPainter>

NavigationPreview::NavigationPreview(QQuickItem *parent) : QQuickPaintedItem(parent) {}

void NavigationPreview::setTab(BrowserTab *tab)
{
    if (m_tab == tab)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_tab = tab;
    if (tab) {
        m_connections.append(connect(&tab->snapshots(), &TabSnapshots::changed, this, &NavigationPreview::refresh));
        for (auto signal :
             {&BrowserTab::zoomChanged, &BrowserTab::waitingForPageChanged, &BrowserTab::showsFavoritesChanged})
            m_connections.append(connect(tab, signal, this, &NavigationPreview::refresh));
    }
    Q_EMIT tabChanged();
    refresh();
}

void NavigationPreview::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A plain move keeps the same picture, so only a new size asks the snapshots again.
    if (newGeometry.size() != oldGeometry.size())
        refresh();
}

void NavigationPreview::refresh()
{
    // m_tab turns null when the tab is destroyed, so the next refresh then finds no preview.
    const bool value = m_tab && m_tab->snapshots().hasNavigationPreview(size());
    if (value != m_available) {
        m_available = value;
        Q_EMIT availableChanged();
    }
    // Repaints even when the flag kept its value, because the picture behind it may have been
    // replaced.
    QQuickPaintedItem::update();
}

void NavigationPreview::paint(QPainter *painter)
{
    if (!m_tab || !m_available)
        return;
    const QImage image = m_tab->snapshots().navigationPreview(size());
    if (!image.isNull())
        painter->drawImage(QRectF(QPointF(0, 0), size()), image);
}

#include "moc_NavigationPreview.cpp"
