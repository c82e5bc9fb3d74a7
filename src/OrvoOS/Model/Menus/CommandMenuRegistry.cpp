/*
 * Keeps a table of menu titles per app and calls a title's function afresh on each request for its
 * rows.
 */
#include "Model/Menus/CommandMenuRegistry.h"

void CommandMenuRegistry::add(AppID app, QList<AppMenuTitle> titles)
{
    m_apps[app] = std::move(titles);
}

QStringList CommandMenuRegistry::titles(AppID app) const
{
    QStringList shown;
    // Looked up with find, since operator[] would add an entry and cannot be used in a const
    // method.
    if (const auto found = m_apps.find(app); found != m_apps.end()) {
        for (const AppMenuTitle &entry : found->second)
            shown << entry.title;
    }
    return shown;
}

QList<MenuItem> CommandMenuRegistry::items(AppID app, const QString &title) const
{
    const auto found = m_apps.find(app);
    if (found == m_apps.end())
        return {};
    for (const AppMenuTitle &entry : found->second) {
        // The first entry with the title wins.
        if (entry.title == title)
            return entry.items ? entry.items() : QList<MenuItem>();
    }
    return {};
}

#include "moc_CommandMenuRegistry.cpp"
