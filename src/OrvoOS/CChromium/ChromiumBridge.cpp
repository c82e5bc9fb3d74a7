/*
 * Keeps a list of the pages handed out and joins each to an engine page, either as it is made or,
 * for pages made earlier, once the runtime arrives.
 */
#include "CChromium/ChromiumBridge.h"

#include "CChromium/BridgedPage.h"

#include <ORVOChromium.h>

ChromiumBridge::ChromiumBridge(std::function<void()> pageFinished) : m_pageFinished(std::move(pageFinished)) {}

ORVOChromiumPage *ChromiumBridge::makePageForPrivateSession(const QString &session)
{
    // The callback holds its own reference to the list, so a page deleted after the bridge can
    // still take itself out.
    auto *page = new BridgedPage(session, m_pageFinished, [pages = m_pages](BridgedPage *gone) { pages->removeOne(gone); });
    m_pages->append(page);
    if (m_engine)
        page->attach(m_engine->makePageForPrivateSession(session));
    return page;
}

void ChromiumBridge::attach(ORVOChromiumRuntime *engine)
{
    m_engine = engine;
    for (BridgedPage *page : std::as_const(*m_pages)) {
        if (!page->isClosed())
            page->attach(m_engine->makePageForPrivateSession(page->session()));
    }
}

ORVOChromiumPage *ChromiumBridge::pageShowing(const ORVOChromiumPage *enginePage) const
{
    if (!enginePage)
        return nullptr;
    for (BridgedPage *page : std::as_const(*m_pages)) {
        if (page->enginePage() == enginePage)
            return page;
    }
    return nullptr;
}
