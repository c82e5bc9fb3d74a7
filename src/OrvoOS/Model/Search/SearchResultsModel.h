#pragma once

#include "Model/Search/SearchResults.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The rows of Search for its query field, rebuilt on every change of the query, the library or
// the web search. Choosing a row emits what it asks for; whoever made the model carries it out
// (the pasteboard, the window table, the music player, Explorer's request).
class SearchResultsModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    // The most characters the query field takes.
    Q_PROPERTY(int capacity READ capacity CONSTANT)

public:
    enum Role {
        ResultIdRole = Qt::UserRole + 1,
        TitleRole,
        SubtitleRole,
        // "app", "symbol" or "artwork"; icon is then an app's raw value, a symbol name or an
        // artwork key (an absolute image path or a bundle image name).
        IconKindRole,
        IconRole,
        // "calculation", "app", "settingsPage", "song", "address" or "webSearch".
        KindRole,
    };

    explicit SearchResultsModel(QObject *parent = nullptr);

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    int capacity() const { return int(SearchResults::fieldCapacity); }

    // The music library in library order; Search reads title and artist.
    void setLibrary(const QList<SearchTrack> &library);
    // The normal windows' search engine; without one there is no web row.
    void setWebSearch(WebSearch webSearch);

    const QList<SearchResult> &results() const { return m_results; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Carries out the row: one of the signals below. Rows out of range do nothing.
    Q_INVOKABLE void activate(int row);

Q_SIGNALS:
    void queryChanged();
    void countChanged();
    void copyRequested(const QString &text);
    void appRequested(const QString &app);
    void settingsPageRequested(const QString &page);
    void songRequested(const QString &trackId);
    void addressRequested(const QUrl &address);

private:
    void rebuild();

    QString m_query;
    QList<SearchTrack> m_library;
    WebSearch m_webSearch;
    QList<SearchResult> m_results;
};
