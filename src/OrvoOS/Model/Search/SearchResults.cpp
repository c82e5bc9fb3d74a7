#include "Model/Search/SearchResults.h"

#include "Core/Localization/Localization.h"
#include "Model/Search/Calculator.h"
#include "Model/Search/WebAddress.h"

namespace {

struct AppTerms
{
    const char *app;
    const char *name;
    QStringList keywords;
};

// The window apps in their order, with the names Search shows and the words that find them.
const QList<AppTerms> &appTable()
{
    static const QList<AppTerms> table = {
        {"files", "File", {"file", "files", "finder", "访达", "文件"}},
        {"settings", "Settings", {"settings", "predilections", "preferences", "设置"}},
        {"music", "Music", {"music", "音乐", "bad romance"}},
        {"explorer", "Explorer", {"explorer", "browser", "safari", "web", "浏览器"}},
        {"appStore", "Bazaro", {"bazaro", "vendry", "app store", "store", "商店", "应用"}},
        {"textEdit", "Text Editor", {"textedit", "text edit", "editor", "notes", "文本编辑", "文本"}},
    };
    return table;
}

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
        {"account", "Calderwick ID", "person.crop.circle.fill", {"account", "calderwick", "id", "账号"}},
        {"wifi", "Wi-Fi", "wifi", {"wifi", "wi-fi", "network", "无线", "网络"}},
        {"general", "General", "gearshape.fill", {"general", "通用"}},
        {"dateTime", "Date & Time", "clock.fill", {"date", "time", "clock", "时间"}},
        {"wallpaper", "Wallpaper", "photo.fill", {"wallpaper", "background", "壁纸"}},
        {"about", "About OrvoOS", "info.circle.fill", {"about", "version", "关于"}},
        {"notifications", "Notifications", "bell.badge.fill", {"notification", "通知"}},
        {"sound", "Sound", "speaker.wave.2.fill", {"sound", "volume", "声音"}},
        {"ringtone", "Ringtone", "music.note", {"ringtone", "铃声"}},
        {"appearance", "Appearance", "circle.lefthalf.filled", {"appearance", "dark", "light", "外观", "desktop"}},
        {"orvoPlus", "orvo +", "plus.circle.fill", {"orvo", "plus", "subscription"}},
        {"softwareUpdate", "Software Update", "gear.badge", {"update", "software", "version", "更新"}},
    };
    return table;
}

// A term finds the key when either begins with the other.
bool prefixEitherWay(const QString &term, const QString &key)
{
    return term.startsWith(key) || key.startsWith(term);
}

bool anyTermMatches(const QStringList &terms, const QString &key)
{
    return std::any_of(terms.cbegin(), terms.cend(), [&key](const QString &term) { return prefixEitherWay(term, key); });
}

} // namespace

SearchTrack SearchTrack::make(const QString &id, const QString &title, const QString &artist, const QString &artwork)
{
    return {id, title, artist, artwork, SearchResults::key(title), SearchResults::key(artist)};
}

namespace SearchResults {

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
    const QString k = key(text);
    using Kind = SearchResult::Kind;
    using Icon = SearchResult::Icon;

    if (const std::optional<double> value = Calculator::evaluate(text)) {
        const QString shown = Calculator::format(*value);
        rows.append({QStringLiteral("calc"), QStringLiteral("= ") + shown,
                     QStringLiteral("Calculator · press Return to copy"), Icon::symbol,
                     QStringLiteral("equal.square.fill"), Kind::calculation, shown});
    }

    for (const AppTerms &app : appTable()) {
        const QString name = QString::fromUtf8(app.name);
        QStringList terms{key(name), key(L(name))};
        terms.append(app.keywords);
        if (!anyTermMatches(terms, k))
            continue;
        const QString raw = QString::fromUtf8(app.app);
        rows.append({QStringLiteral("app-") + raw, L(name), QStringLiteral("Application"), Icon::app, raw, Kind::app, raw});
    }

    for (const PageTerms &page : pageTable()) {
        if (!anyTermMatches(page.keywords, k))
            continue;
        const QString raw = QString::fromUtf8(page.page);
        rows.append({QStringLiteral("page-") + raw, QString::fromUtf8(page.title), QStringLiteral("Settings"),
                     Icon::symbol, QString::fromUtf8(page.symbol), Kind::settingsPage, raw});
    }

    for (const SearchTrack &track : library) {
        if (!track.titleKey.contains(k) && !track.artistKey.contains(k))
            continue;
        rows.append({QStringLiteral("song-") + track.id, track.title, QStringLiteral("Song · ") + track.artist,
                     Icon::artwork, track.artwork, Kind::song, track.id});
    }

    if (const std::optional<QUrl> url = WebAddress::urlIfLooksLikeOne(text)) {
        const QString address = url->toString(QUrl::FullyEncoded);
        rows.append({QStringLiteral("url"), address, QStringLiteral("Open in Explorer"), Icon::symbol,
                     QStringLiteral("safari.fill"), Kind::address, address});
    }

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
