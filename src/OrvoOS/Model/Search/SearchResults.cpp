/*
 * Turns one query into the list of rows Search shows. build trims the text, derives a folded key
 * from it, and then asks each source in turn: the calculator, two fixed tables, the library, the
 * address rule and the web search callback. The tables and songs are matched by key, while the
 * other sources get the trimmed text with its case intact. Nothing is kept between calls except
 * the static tables, so the rows depend on the arguments and the interface language.
 */
#include "Model/Search/SearchResults.h"

#include "Core/Localization/Localization.h"
#include "Model/Search/Calculator.h"
#include "Model/Search/WebAddress.h"

using namespace Qt::StringLiterals;

namespace {

// The app value becomes the row's icon and payload and, after "app-", its id. Keywords are
// compared as written, without passing through key, so they must be lower-case and composed here
// or they can fail to match.
struct AppTerms
{
    const char *app;
    const char *name;
    QStringList keywords;
    // The look-up key of the name where it differs from the English name itself.
    const char *key = nullptr;
};

// The window apps in their order, with the names Search shows and the words that find them.
const QList<AppTerms> &appTable()
{
    // Built on the first call and then shared, so the keyword lists are not made again for each
    // query.
    static const QList<AppTerms> table = {
        {"files", "File", {u"file"_s, u"files"_s, u"finder"_s, u"访达"_s, u"文件"_s}, "app.files"},
        {"settings", "Settings", {u"settings"_s, u"predilections"_s, u"preferences"_s, u"设置"_s}},
        {"music", "Music", {u"music"_s, u"音乐"_s, u"bad romance"_s}},
        {"explorer", "Explorer", {u"explorer"_s, u"browser"_s, u"safari"_s, u"web"_s, u"浏览器"_s}},
        {"appStore", "Bazaro", {u"bazaro"_s, u"vendry"_s, u"app store"_s, u"store"_s, u"商店"_s, u"应用"_s}},
        {"textEdit", "Text Editor", {u"textedit"_s, u"text edit"_s, u"editor"_s, u"notes"_s, u"文本编辑"_s, u"文本"_s}},
    };
    return table;
}

// As with the apps, keywords must already be in key form. Since the title is not searched, a page
// can be found only by words listed here: "calderwick id" works because it begins with the keyword
// "calderwick".
struct PageTerms
{
    const char *page;
    const char *title;
    const char *symbol;
    QStringList keywords;
};

// The Settings pages Search offers, in their order; the title is not a term.
const QList<PageTerms> &pageTable()
{
    static const QList<PageTerms> table = {
        {"account", textKey("Calderwick ID"), "person.crop.circle.fill", {u"account"_s, u"calderwick"_s, u"id"_s, u"账号"_s}},
        {"wifi", textKey("Wi-Fi"), "wifi", {u"wifi"_s, u"wi-fi"_s, u"network"_s, u"无线"_s, u"网络"_s}},
        {"general", textKey("General"), "gearshape.fill", {u"general"_s, u"通用"_s}},
        {"dateTime", textKey("Date & Time"), "clock.fill", {u"date"_s, u"time"_s, u"clock"_s, u"时间"_s}},
        {"wallpaper", textKey("Wallpaper"), "photo.fill", {u"wallpaper"_s, u"background"_s, u"壁纸"_s}},
        {"about", textKey("About OrvoOS"), "info.circle.fill", {u"about"_s, u"version"_s, u"关于"_s}},
        {"notifications", textKey("Notifications"), "bell.badge.fill", {u"notification"_s, u"通知"_s}},
        {"sound", textKey("Sound"), "speaker.wave.2.fill", {u"sound"_s, u"volume"_s, u"声音"_s}},
        {"ringtone", textKey("Ringtone"), "music.note", {u"ringtone"_s, u"铃声"_s}},
        {"appearance", textKey("Appearance"), "circle.lefthalf.filled", {u"appearance"_s, u"dark"_s, u"light"_s, u"外观"_s, u"desktop"_s}},
        {"orvoPlus", textKey("orvo +"), "plus.circle.fill", {u"orvo"_s, u"plus"_s, u"subscription"_s}},
        {"softwareUpdate", textKey("Software Update"), "gear.badge", {u"update"_s, u"software"_s, u"version"_s, u"更新"_s}},
    };
    return table;
}

// A term finds the key when either begins with the other.
bool prefixEitherWay(const QString &term, const QString &key)
{
    // Both "set" and "settings panel" find "settings", but "tings" does not. An empty key would
    // match every term, which is why build returns early for an empty query.
    return term.startsWith(key) || key.startsWith(term);
}

bool anyTermMatches(const QStringList &terms, const QString &key)
{
    return std::any_of(terms.cbegin(), terms.cend(), [&key](const QString &term) { return prefixEitherWay(term, key); });
}

} // namespace

// Prepares the keys that build searches. A track filled in by hand with empty keys would never be
// found, because a non-empty query is not contained in an empty text.
SearchTrack SearchTrack::make(const QString &id, const QString &title, const QString &artist, const QString &artwork)
{
    return {id, title, artist, artwork, SearchResults::key(title), SearchResults::key(artist)};
}

namespace SearchResults {

// For text made only of blanks, start runs up to end, the second loop does nothing and the result
// is empty.
QString trimmed(const QString &query)
{
    qsizetype start = 0;
    qsizetype end = query.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(query[start]))
        ++start;
    while (end > start && blank(query[end - 1]))
        --end;
    return query.mid(start, end - start);
}

QString key(const QString &text)
{
    // Canonical equivalence: composed and decomposed spellings compare equal; nothing else folds.
    return text.toLower().normalized(QString::NormalizationForm_C);
}

QList<SearchResult> build(const QString &query, const QList<SearchTrack> &library, const WebSearch &webSearch)
{
    QList<SearchResult> rows;
    const QString text = trimmed(query);
    if (text.isEmpty())
        return rows;
    // Only for comparing; the calculator, the address rule and the web search below take text, and
    // the web row shows it as typed.
    const QString k = key(text);
    using Kind = SearchResult::Kind;
    using Icon = SearchResult::Icon;

    if (const std::optional<double> value = Calculator::evaluate(text)) {
        const QString shown = Calculator::format(*value);
        // The title carries the sign and the payload does not: "2*2" shows "= 4" but copies "4".
        rows.append({QStringLiteral("calc"), QStringLiteral("= ") + shown,
                     L(QStringLiteral("Calculator · press Return to copy")), Icon::symbol,
                     QStringLiteral("equal.square.fill"), Kind::calculation, shown});
    }

    for (const AppTerms &app : appTable()) {
        const QString english = QString::fromUtf8(app.name);
        const QString name = L(app.key ? QString::fromUtf8(app.key) : english);
        // Both names are terms, so the English one finds the app under any interface language.
        // They pass through key because, unlike the keywords, they contain capitals.
        QStringList terms{key(english), key(name)};
        terms.append(app.keywords);
        if (!anyTermMatches(terms, k))
            continue;
        const QString raw = QString::fromUtf8(app.app);
        rows.append({QStringLiteral("app-") + raw, name, L(QStringLiteral("Application")), Icon::app, raw, Kind::app, raw});
    }

    for (const PageTerms &page : pageTable()) {
        if (!anyTermMatches(page.keywords, k))
            continue;
        const QString raw = QString::fromUtf8(page.page);
        rows.append({QStringLiteral("page-") + raw, L(QString::fromUtf8(page.title)), L(QStringLiteral("Settings")),
                     Icon::symbol, QString::fromUtf8(page.symbol), Kind::settingsPage, raw});
    }

    for (const SearchTrack &track : library) {
        // Songs match anywhere inside title or artist, not just at the beginning, so "man" finds
        // "Woman".
        if (!track.titleKey.contains(k) && !track.artistKey.contains(k))
            continue;
        rows.append({QStringLiteral("song-") + track.id, track.title, LF(QStringLiteral("Song · %@"), {track.artist}),
                     Icon::artwork, track.artwork, Kind::song, track.id});
    }

    if (const std::optional<QUrl> url = WebAddress::urlIfLooksLikeOne(text)) {
        // The encoded form serves as both title and payload, so the row shows exactly the address
        // that choosing it opens.
        const QString address = url->toString(QUrl::FullyEncoded);
        rows.append({QStringLiteral("url"), address, L(QStringLiteral("Open in Explorer")), Icon::symbol,
                     QStringLiteral("safari.fill"), Kind::address, address});
    }

    // An empty std::function throws when called, so it is tested first; the optional inside covers
    // an engine that gives no address.
    if (webSearch) {
        if (const std::optional<WebSearchTarget> target = webSearch(text)) {
            rows.append({QStringLiteral("web"), LF(QStringLiteral("Search the web for “%@”"), {text}),
                         target->engineTitle, Icon::symbol, QStringLiteral("globe"), Kind::webSearch,
                         target->url.toString(QUrl::FullyEncoded)});
        }
    }
    return rows;
}

} // namespace SearchResults
