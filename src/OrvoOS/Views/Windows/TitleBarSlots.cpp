/*
 * Gathers the widths and the switcher position that make up the title bar's geometry. Every input
 * reports through the same signal, and readers then fetch a freshly built value, so nothing
 * derived is stored.
 */
#include "Views/Windows/TitleBarSlots.h"

#include "Kit/WindowChrome/WindowChrome.h"

TitleBarSlots::TitleBarSlots(QObject *parent)
    : QObject(parent)
{
}

void TitleBarSlots::setSwitcherWidth(qreal width)
{
    // qFuzzyCompare is relative and unreliable against 0, the width of an empty slot, hence the 1
    // added on both sides.
    if (qFuzzyCompare(1 + width, 1 + m_switcherWidth))
        return;
    m_switcherWidth = width;
    Q_EMIT spaceChanged();
}

void TitleBarSlots::setTrailingWidth(qreal width)
{
    if (qFuzzyCompare(1 + width, 1 + m_trailingWidth))
        return;
    m_trailingWidth = width;
    Q_EMIT spaceChanged();
}

void TitleBarSlots::setWindowWidth(qreal width)
{
    if (qFuzzyCompare(width, m_windowWidth))
        return;
    m_windowWidth = width;
    Q_EMIT spaceChanged();
}

void TitleBarSlots::setChrome(WindowChrome *chrome)
{
    // Otherwise a replaced chrome would go on triggering spaceChanged.
    if (m_chrome)
        disconnect(m_chrome, nullptr, this, nullptr);
    m_chrome = chrome;
    if (chrome)
        connect(chrome, &WindowChrome::switchCentreChanged, this, &TitleBarSlots::spaceChanged);
    Q_EMIT spaceChanged();
}

TitleBarSpace TitleBarSlots::space() const
{
    TitleBarSpace space;
    space.windowWidth = m_windowWidth;
    space.switchWidth = m_switcherWidth;
    space.trailingWidth = m_trailingWidth;
    const auto centre = m_chrome ? m_chrome->switchCentre() : std::nullopt;
    space.switchCentre = centre.value_or(m_windowWidth / 2);
    return space;
}

#include "moc_TitleBarSlots.cpp"
