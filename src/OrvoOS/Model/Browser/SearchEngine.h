#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The web search services typed searches go to, in the order pickers list them. Raw values are
// what the preferences keep; looking one up is exact and case-sensitive.
enum class SearchEngine { google, bing, duckDuckGo, baidu };

namespace SearchEngines {

QList<SearchEngine> all();
QString rawValue(SearchEngine engine);
std::optional<SearchEngine> fromRaw(const QString &raw);
// The name shown to people: "Google", "Bing", "DuckDuckGo", "Baidu".
QString title(SearchEngine engine);
// The results page for a search text, taken as passed: every character but the unreserved ones
// is percent-encoded as UTF-8, so "&" and "+" stay inside the value.
std::optional<QUrl> url(SearchEngine engine, const QString &query);

} // namespace SearchEngines
