/*
 * Stores the shared scroll state and signals a property when its value changes.
 */
#include "Kit/Pages/PageScroll.h"

#include "Core/Properties/AssignChanged.h"

PageScroll::PageScroll(QObject *parent) : QObject(parent) {}

void PageScroll::setScrolled(bool scrolled, bool animated)
{
    if (m_scrolled == scrolled)
        return;
    // Reached when scrolled is about to flip; a call that repeats the current value has returned,
    // and its animated flag is dropped.
    if (m_animated != animated) {
        m_animated = animated;
        Q_EMIT animatedChanged();
    }
    m_scrolled = scrolled;
    Q_EMIT scrolledChanged();
}

void PageScroll::setContent(QQuickItem *content)
{
    if (assignChanged(m_content, content))
        Q_EMIT contentChanged();
}

#include "moc_PageScroll.cpp"
