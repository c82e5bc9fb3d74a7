#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// One song of the music library as Search sees it. titleKey and artistKey are the lower-cased,
// composed forms the matching reads; make them once with SearchTrack::make, not per keystroke.
struct SearchTrack
{
    QString id;
    QString title;
    QString artist;
    QString artwork;
    QString titleKey;
    QString artistKey;

    static SearchTrack make(const QString &id, const QString &title, const QString &artist, const QString &artwork);
};

// Where a web search for a text goes and the name of the engine, or none when the engine gives
// no address. The browser's preferences and search engines answer it (normal windows' engine).
struct WebSearchTarget
{
    QUrl url;
    QString engineTitle;
};
using WebSearch = std::function<std::optional<WebSearchTarget>(const QString &text)>;

// One row of Search, its texts already in the interface language (a song's title and an address
// are shown as they are). What choosing it does is named by kind and payload, so that the list stays
// data: the value text to copy, an app's raw value, a Settings page's raw value, a track id, or
// an address.
struct SearchResult
{
    enum class Kind { calculation, app, settingsPage, song, address, webSearch };
    enum class Icon { app, symbol, artwork };

    QString id;
    QString title;
    QString subtitle;
    Icon iconKind;
    QString icon;
    Kind kind;
    QString payload;

    bool operator==(const SearchResult &) const = default;
};

namespace SearchResults {

// The most characters Search's field takes. A longer text is refused whole with a notice, never
// cut, so a query is always text the user gave. Laying out the field and its rows this long stays
// well within a frame, where 32,767 brackets took over a second.
constexpr qsizetype fieldCapacity = 2048;

// The rows for a query, in the fixed order calculation, apps, Settings pages, songs, address,
// web search; within a group, the group's own order. No ranking. An empty query (after trimming
// spaces and tabs) gives no rows.
QList<SearchResult> build(const QString &query, const QList<SearchTrack> &library, const WebSearch &webSearch);

// Spaces and tabs (not line breaks) off both ends.
QString trimmed(const QString &query);
// The lower-cased, composed form that every term and key is compared in.
QString key(const QString &text);

} // namespace SearchResults
