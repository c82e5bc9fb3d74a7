#pragma once

#include "Model/Browser/SearchEngine.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The browser's settings of the Search pane: the search engine, and the one private windows use
// instead when chosen. QML sees engines by raw value ("google"; "" for no private engine).
// Every assignment writes all the browser's keys, also of an equal value; observers hear only of
// a change.
class SearchPrefs : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the browser's settings")
    Q_PROPERTY(QString searchEngine READ searchEngineRaw WRITE setSearchEngineRaw NOTIFY searchEngineChanged)
    Q_PROPERTY(QString privateSearchEngine READ privateSearchEngineRaw WRITE setPrivateSearchEngineRaw NOTIFY privateSearchEngineChanged)
    Q_PROPERTY(QStringList searchEngines READ searchEngineRawValues CONSTANT)

public:
    // save writes every key of the browser's settings.
    SearchPrefs(std::function<void()> save, QObject *parent);

    SearchEngine searchEngine() const { return m_searchEngine; }
    void setSearchEngine(SearchEngine value);
    std::optional<SearchEngine> privateSearchEngine() const { return m_privateSearchEngine; }
    void setPrivateSearchEngine(std::optional<SearchEngine> value);

    // The private search engine in a private window when one is chosen, else the normal one.
    SearchEngine engine(bool forPrivateWindow) const;
    Q_INVOKABLE QString engineTitle(bool forPrivateWindow) const;

    QString searchEngineRaw() const { return SearchEngines::rawValue(m_searchEngine); }
    // A name of no engine is ignored.
    void setSearchEngineRaw(const QString &raw);
    QString privateSearchEngineRaw() const;
    // A name of no engine chooses none.
    void setPrivateSearchEngineRaw(const QString &raw);
    QStringList searchEngineRawValues() const;

Q_SIGNALS:
    void searchEngineChanged();
    void privateSearchEngineChanged();

private:
    friend class BrowserPrefs;

    std::function<void()> m_save;
    SearchEngine m_searchEngine = SearchEngine::google;
    std::optional<SearchEngine> m_privateSearchEngine;
};
