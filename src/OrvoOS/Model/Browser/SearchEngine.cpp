/*
 * Answers lookups about the search engines from one constant table, scanned by enum value or by
 * raw name. A new engine needs an enum value and a row in that table.
 */
#include "Model/Browser/SearchEngine.h"

namespace SearchEngines {

namespace {

struct Endpoint
{
    SearchEngine engine;
    const char *raw;
    const char *title;
    const char *base;
    const char *key;
};

// Row order is the order all() returns.
constexpr Endpoint kEndpoints[] = {
    {SearchEngine::google, "google", "Google", "https://www.google.com/search", "q"},
    {SearchEngine::bing, "bing", "Bing", "https://www.bing.com/search", "q"},
    {SearchEngine::duckDuckGo, "duckDuckGo", "DuckDuckGo", "https://duckduckgo.com/", "q"},
    {SearchEngine::baidu, "baidu", "Baidu", "https://www.baidu.com/s", "wd"},
};

const Endpoint &endpoint(SearchEngine engine)
{
    for (const Endpoint &e : kEndpoints) {
        if (e.engine == engine)
            return e;
    }
    // Reached for an enum value without a row, which then gets the first row's name and address,
    // so the table must not be empty.
    return kEndpoints[0];
}

} // namespace

QList<SearchEngine> all()
{
    QList<SearchEngine> engines;
    for (const Endpoint &e : kEndpoints)
        engines.append(e.engine);
    return engines;
}

QString rawValue(SearchEngine engine)
{
    return QString::fromLatin1(endpoint(engine).raw);
}

std::optional<SearchEngine> fromRaw(const QString &raw)
{
    for (const Endpoint &e : kEndpoints) {
        if (raw == QLatin1String(e.raw))
            return e.engine;
    }
    return std::nullopt;
}

QString title(SearchEngine engine)
{
    return QString::fromLatin1(endpoint(engine).title);
}

std::optional<QUrl> url(SearchEngine engine, const QString &query)
{
    const Endpoint &e = endpoint(engine);
    // The query is encoded here and the whole is parsed as encoded text below, so nothing is
    // escaped twice: "a&b" for Baidu ends in "?wd=a%26b".
    const QByteArray text = QByteArray(e.base) + '?' + e.key + '=' + QUrl::toPercentEncoding(query);
    const QUrl result = QUrl::fromEncoded(text, QUrl::StrictMode);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

} // namespace SearchEngines
