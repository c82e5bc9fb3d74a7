/*
 * Keeps a tab's page item inside this viewport and its opacity and visibility in step with the two
 * flags. Each setter stores its value, signals and runs apply, which does nothing until the
 * component is complete and the tab has a page, so the properties may be set in any order.
 */
#include "Apps/Explorer/Page/WebViewHost.h"

#include "Core/Properties/AssignChanged.h"
#include "Model/Browser/BrowserTab.h"
#include "Model/Browser/ExplorerModel.h"

WebViewHost::WebViewHost(QQuickItem *parent) : NativeViewport(parent) {}

WebViewHost::~WebViewHost()
{
    dismantle();
}

void WebViewHost::setTab(BrowserTab *tab)
{
    if (m_tab == tab)
        return;
    dismantle();
    m_tab = tab;
    Q_EMIT tabChanged();
    apply();
}

void WebViewHost::setObscured(bool value)
{
    if (!assignChanged(m_obscured, value))
        return;
    Q_EMIT obscuredChanged();
    apply();
}

void WebViewHost::setHidden(bool value)
{
    if (!assignChanged(m_hidden, value))
        return;
    Q_EMIT hiddenChanged();
    apply();
}

void WebViewHost::componentComplete()
{
    NativeViewport::componentComplete();
    apply();
}

void WebViewHost::apply()
{
    if (!isComponentComplete() || !m_tab)
        return;
    QQuickItem *page = m_tab->pageView();
    if (!page)
        return;
    // Read before setVisible below changes it: the layout is restored only when a page that was
    // not visible is revealed.
    const bool wasHidden = !page->isVisible();
    const qreal alpha = m_obscured ? 0 : 1;
    if (page->opacity() != alpha)
        page->setOpacity(alpha);
    const bool hide = m_obscured || m_hidden;
    if (page->isVisible() == hide)
        page->setVisible(!hide);
    show(page);
    if (!hide && wasHidden)
        restoreContentLayout();
}

// The page item leaves the window; its engine keeps it for the next host of its tab.
void WebViewHost::dismantle()
{
    // Works on a copy, since taking a child out alters the item's own list during the loop.
    const auto children = childItems();
    for (QQuickItem *child : children)
        child->setParentItem(nullptr);
}

#include "moc_WebViewHost.cpp"
