/*
 * Turns a view's offset, visibility and content into calls on the PageScroll it is given. Setters
 * keep their values at once, but nothing is passed on until the component is complete and the view
 * is on screen; componentComplete() and cameOnScreen() then catch up.
 */
#include "Kit/Pages/ReportScroll.h"

#include "Core/Properties/AssignChanged.h"

ReportScroll::ReportScroll(QObject *parent) : QObject(parent) {}

void ReportScroll::setPageScroll(PageScroll *pageScroll)
{
    if (!assignChanged(m_pageScroll, pageScroll))
        return;
    Q_EMIT pageScrollChanged();
    handContent();
}

void ReportScroll::setOffset(qreal offset)
{
    // The 1 is added because qFuzzyCompare does not work against 0, the resting offset.
    if (qFuzzyCompare(1 + m_offset, 1 + offset))
        return;
    m_offset = offset;
    Q_EMIT offsetChanged();
    const bool beyond = PageScroll::isScrolled(offset);
    // A move from 10 to 14 crosses the line and goes on; one from 14 to 30 stops here.
    if (!assignChanged(m_beyond, beyond))
        return;
    if (m_complete && m_onScreen && m_pageScroll)
        m_pageScroll->setScrolled(beyond, true);
}

void ReportScroll::setOnScreen(bool onScreen)
{
    if (!assignChanged(m_onScreen, onScreen))
        return;
    Q_EMIT onScreenChanged();
    if (onScreen && m_complete)
        cameOnScreen();
}

void ReportScroll::setContent(QQuickItem *content)
{
    if (!assignChanged(m_content, content))
        return;
    Q_EMIT contentChanged();
    handContent();
}

void ReportScroll::componentComplete()
{
    m_complete = true;
    if (m_onScreen)
        cameOnScreen();
}

void ReportScroll::cameOnScreen()
{
    if (m_pageScroll)
        m_pageScroll->setScrolled(false, false);
    handContent();
}

// Only the page on screen lends its content: a shared state belongs to the page that shows.
void ReportScroll::handContent()
{
    if (m_complete && m_onScreen && m_pageScroll)
        m_pageScroll->setContent(m_content);
}

#include "moc_ReportScroll.cpp"
