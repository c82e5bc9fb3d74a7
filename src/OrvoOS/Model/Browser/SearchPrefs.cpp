/*
 * Holds the normal and the optional private engine. The raw-string setters translate names for QML
 * and pass on to the typed setters, which store, signal and save.
 */
#include "Model/Browser/SearchPrefs.h"

#include "Core/Properties/AssignChanged.h"

SearchPrefs::SearchPrefs(std::function<void()> save, QObject *parent) : QObject(parent), m_save(std::move(save)) {}

void SearchPrefs::setSearchEngine(SearchEngine value)
{
    if (assignChanged(m_searchEngine, value))
        Q_EMIT searchEngineChanged();
    m_save();
}

void SearchPrefs::setPrivateSearchEngine(std::optional<SearchEngine> value)
{
    if (assignChanged(m_privateSearchEngine, value))
        Q_EMIT privateSearchEngineChanged();
    m_save();
}

SearchEngine SearchPrefs::engine(bool forPrivateWindow) const
{
    // With google as the normal engine and bing as the private one, true gives bing and false
    // gives google.
    if (forPrivateWindow && m_privateSearchEngine)
        return *m_privateSearchEngine;
    return m_searchEngine;
}

QString SearchPrefs::engineTitle(bool forPrivateWindow) const
{
    return SearchEngines::title(engine(forPrivateWindow));
}

void SearchPrefs::setSearchEngineRaw(const QString &raw)
{
    // An unknown name never reaches the typed setter, so nothing is signalled or saved.
    if (const auto engine = SearchEngines::fromRaw(raw))
        setSearchEngine(*engine);
}

QString SearchPrefs::privateSearchEngineRaw() const
{
    return m_privateSearchEngine ? SearchEngines::rawValue(*m_privateSearchEngine) : QString();
}

void SearchPrefs::setPrivateSearchEngineRaw(const QString &raw)
{
    // An unknown name arrives as nullopt, which clears an earlier private choice and still saves.
    setPrivateSearchEngine(SearchEngines::fromRaw(raw));
}

QStringList SearchPrefs::searchEngineRawValues() const
{
    QStringList raw;
    for (SearchEngine engine : SearchEngines::all())
        raw.append(SearchEngines::rawValue(engine));
    return raw;
}

#include "moc_SearchPrefs.cpp"
