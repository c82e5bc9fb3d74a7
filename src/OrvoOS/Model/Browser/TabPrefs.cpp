/*
 * Stores the two tab settings, signalling before saving, and translates the link choice between
 * its enum and the names QML uses.
 */
#include "Model/Browser/TabPrefs.h"

#include "Core/Properties/AssignChanged.h"

TabPrefs::TabPrefs(std::function<void()> save, QObject *parent) : QObject(parent), m_save(std::move(save)) {}

void TabPrefs::setAppendNewTabs(bool value)
{
    if (assignChanged(m_appendNewTabs, value))
        Q_EMIT appendNewTabsChanged();
    m_save();
}

void TabPrefs::setExternalLinks(ExternalLinks value)
{
    if (assignChanged(m_externalLinks, value))
        Q_EMIT externalLinksChanged();
    m_save();
}

QString TabPrefs::externalLinksRaw() const
{
    // These two names must stay the same as those externalLinksFromRaw() compares with, or a value
    // read here could not be set again.
    return m_externalLinks == ExternalLinks::currentTab ? QStringLiteral("currentTab") : QStringLiteral("newTab");
}

void TabPrefs::setExternalLinksRaw(const QString &raw)
{
    // An unknown name stops here, without a signal or a save.
    if (const auto value = externalLinksFromRaw(raw))
        setExternalLinks(*value);
}

std::optional<ExternalLinks> TabPrefs::externalLinksFromRaw(const QString &raw)
{
    if (raw == QLatin1String("currentTab"))
        return ExternalLinks::currentTab;
    if (raw == QLatin1String("newTab"))
        return ExternalLinks::newTab;
    return std::nullopt;
}

#include "moc_TabPrefs.cpp"
