/*
 * Keeps the current rows of Search and presents them to QML as a flat list. Each setter stores its
 * input and calls rebuild, which computes the whole list again and resets the model only if a row
 * differs. activate goes the other way, turning a row's kind and payload into one signal.
 */
#include "Model/Search/SearchResultsModel.h"

#include "Core/Properties/AssignChanged.h"

namespace {

QString iconKindName(SearchResult::Icon icon)
{
    switch (icon) {
    case SearchResult::Icon::app: return QStringLiteral("app");
    case SearchResult::Icon::symbol: return QStringLiteral("symbol");
    case SearchResult::Icon::artwork: return QStringLiteral("artwork");
    }
    // Reached only for a value outside the enum; without a default case, compilers can warn when a
    // new enumerator is not handled.
    return {};
}

QString kindName(SearchResult::Kind kind)
{
    switch (kind) {
    case SearchResult::Kind::calculation: return QStringLiteral("calculation");
    case SearchResult::Kind::app: return QStringLiteral("app");
    case SearchResult::Kind::settingsPage: return QStringLiteral("settingsPage");
    case SearchResult::Kind::song: return QStringLiteral("song");
    case SearchResult::Kind::address: return QStringLiteral("address");
    case SearchResult::Kind::webSearch: return QStringLiteral("webSearch");
    }
    return {};
}

} // namespace

SearchResultsModel::SearchResultsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void SearchResultsModel::setQuery(const QString &query)
{
    if (!assignChanged(m_query, query))
        return;
    // Done before the signal, so whoever handles queryChanged already sees the rows of the new
    // query.
    rebuild();
    Q_EMIT queryChanged();
}

void SearchResultsModel::setLibrary(const QList<SearchTrack> &library)
{
    m_library = library;
    rebuild();
}

void SearchResultsModel::setWebSearch(WebSearch webSearch)
{
    m_webSearch = std::move(webSearch);
    rebuild();
}

void SearchResultsModel::rebuild()
{
    QList<SearchResult> results = SearchResults::build(m_query, m_library, m_webSearch);
    // The comparison covers all fields, payload included. Equal rows cause no reset, so views keep
    // their state.
    if (results == m_results)
        return;
    // Taken before the move below replaces the old rows, to tell whether the count changed.
    const int before = int(m_results.size());
    // Every keystroke may change any row, and the panel selects the first row afresh anyway.
    beginResetModel();
    m_results = std::move(results);
    endResetModel();
    if (before != m_results.size())
        Q_EMIT countChanged();
}

int SearchResultsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_results.size());
}

QVariant SearchResultsModel::data(const QModelIndex &index, int role) const
{
    // Guards the indexing below against stale or foreign indexes.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SearchResult &result = m_results[index.row()];
    // The payload has no role; it leaves the model through activate.
    switch (role) {
    case ResultIdRole: return result.id;
    case TitleRole: return result.title;
    case SubtitleRole: return result.subtitle;
    case IconKindRole: return iconKindName(result.iconKind);
    case IconRole: return result.icon;
    case KindRole: return kindName(result.kind);
    }
    return {};
}

QHash<int, QByteArray> SearchResultsModel::roleNames() const
{
    return {{ResultIdRole, "resultId"}, {TitleRole, "title"},   {SubtitleRole, "subtitle"},
            {IconKindRole, "iconKind"}, {IconRole, "icon"},      {KindRole, "kind"}};
}

void SearchResultsModel::activate(int row)
{
    if (row < 0 || row >= m_results.size())
        return;
    // A copy, because a receiver may change the query during the signal, and rebuild would then
    // replace the row a reference points to.
    const SearchResult result = m_results[row];
    switch (result.kind) {
    case SearchResult::Kind::calculation: Q_EMIT copyRequested(result.payload); break;
    case SearchResult::Kind::app: Q_EMIT appRequested(result.payload); break;
    case SearchResult::Kind::settingsPage: Q_EMIT settingsPageRequested(result.payload); break;
    case SearchResult::Kind::song: Q_EMIT songRequested(result.payload); break;
    case SearchResult::Kind::address:
    case SearchResult::Kind::webSearch: Q_EMIT addressRequested(QUrl(result.payload, QUrl::StrictMode)); break;
    }
}

#include "moc_SearchResultsModel.cpp"
