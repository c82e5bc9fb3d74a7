/*
 * Asks the store's song search about a file name or a known title and picks the result that scores
 * highest, the earlier one on a tie. Both entry points send their query through storeSearch and
 * turn each result into a match, but weigh it differently: identify compares it with the pieces of
 * a file name, searchCatalog with a title and perhaps an artist. Both tell three outcomes apart:
 * nothing when no request was answered, an answer without a match when no result was good enough,
 * and an answer with the match.
 */
#include "Model/Music/Lookup/StoreIdentify.h"

#include "Model/Music/Lookup/CatalogText.h"
#include "Model/Music/Lookup/MatchKeys.h"
#include "Model/Music/Lookup/Web/MusicWeb.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

namespace {

// The score at which identify stops sending queries. An exact title with an agreeing artist makes
// 2.0 and goes on; a length within 3 seconds lifts it to 2.5 and ends the search.
constexpr double kIdentifyEnough = 2.4;

std::optional<QByteArray> storeSearch(const LookupCall &call, const QList<QPair<QString, QString>> &items)
{
    const std::optional<QUrl> url = lookupAddress(call.web.endpoints().storeSearch, QStringLiteral("/search"), items);
    if (!url)
        return std::nullopt;
    return call.web.store().data(*url, call.web.session(), call.urgent, call.cancel);
}

// The names an artist credit holds: split at ",", "&" and "/", then at " and ".
QStringList artistNames(const QString &artist)
{
    static const QRegularExpression separators(QStringLiteral("[,&/]"));
    QStringList names;
    for (const QString &piece : artist.split(separators))
        names.append(piece.split(QStringLiteral(" and ")));
    return names;
}

// The two searches fill the score from scales of their own, so scores compare only within one
// call.
struct ScoredMatch
{
    MusicLookup::Match match;
    double score = 0;
};

// Takes the piece most like the result's title as the title, then looks for the artist or album
// among the other pieces. One of the two must agree, because different songs share a title.
std::optional<double> scoreForIdentify(const MusicLookup::Match &match, const QStringList &parts, double length)
{
    using namespace MusicLookup;
    qsizetype titlePart = -1;
    double best = -1;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const double s = similarity(match.title, parts[i]);
        if (s > best) {
            best = s;
            titlePart = i;
        }
    }
    // This also covers an empty list of pieces: best is still -1, so removeAt is not reached with
    // an index of -1.
    if (best < 0.8)
        return std::nullopt;
    double score = best;
    QStringList rest = parts;
    rest.removeAt(titlePart);
    // The other pieces are joined into one key so that an artist's name split over two of them can
    // still be found.
    const QString restKey = matchKey(rest.join(QString()));
    const QString artistKey = matchKey(match.artist);
    // Very short keys turn up inside unrelated text, so the whole credit needs 2 characters and a
    // single name out of it needs 3.
    bool artistAgrees = artistKey.size() >= 2 && keyContains(restKey, artistKey);
    if (!artistAgrees) {
        const QStringList names = artistNames(match.artist);
        artistAgrees = std::any_of(names.cbegin(), names.cend(), [&](const QString &name) {
            const QString key = matchKey(name);
            return key.size() >= 3 && keyContains(restKey, key);
        });
    }
    const QString album = match.album.value_or(QString());
    const QString albumKey = matchKey(album);
    // A piece agrees when it is much like the album or, from 4 characters up, when the album's key
    // contains it, as with a shortened album name.
    const bool albumAgrees = std::any_of(rest.cbegin(), rest.cend(), [&](const QString &part) {
        const QString key = matchKey(part);
        return similarity(part, album) >= 0.8 || (key.size() >= 4 && keyContains(albumKey, key));
    });
    if (!artistAgrees && !albumAgrees)
        return std::nullopt;
    score += (artistAgrees ? 1.0 : 0) + (albumAgrees ? 0.5 : 0);
    if (length > 0 && match.length) {
        const double d = std::abs(*match.length - length);
        // More than 15 seconds apart rules the result out whatever else agrees; between 3 and 15
        // the length neither helps nor harms.
        if (d > 15)
            return std::nullopt;
        if (d <= 3)
            score += 0.5;
    }
    return score;
}

// Adds title points (4 same key, 3 shared spelling, 2 one inside the other), artist points (3
// same, 1 one inside the other) and length points. The caller asks for at least 4, so a partial
// title with a partial artist, 2 + 1 = 3, passes only when a close length adds 3.
std::optional<int> scoreForCatalog(const MusicLookup::Match &match, const QString &titleKey,
                                   const QSet<QString> &wantedKeys, const QString &artistKey, double length)
{
    using namespace MusicLookup;
    const QString key = matchKey(match.title);
    int score;
    if (key == titleKey) {
        score = 4;
    } else {
        const QStringList spellings = titleVariants(match.title);
        const bool spelled = std::any_of(spellings.cbegin(), spellings.cend(),
                                         [&](const QString &s) { return wantedKeys.contains(matchKey(s)); });
        if (spelled)
            score = 3;
        else if (keyContains(key, titleKey) || keyContains(titleKey, key))
            score = 2;
        else
            return std::nullopt;
    }
    // An empty key means that no artist is known, so the result's artist is neither rewarded nor
    // held against it.
    if (!artistKey.isEmpty()) {
        const QString theirs = matchKey(match.artist);
        if (theirs == artistKey)
            score += 3;
        else if (keyContains(theirs, artistKey) || keyContains(artistKey, theirs))
            score += 1;
        else
            return std::nullopt;
    }
    if (length > 0 && match.length) {
        const double d = std::abs(*match.length - length);
        // A distant length lowers the score without ruling the result out: same title and artist,
        // 4 + 3 - 3 = 4, still pass, while another spelling ends at 3 and fails.
        if (d <= 3)
            score += 3;
        else if (d > 10)
            score -= 3;
    }
    return score;
}

} // namespace

namespace MusicLookup {

QList<QJsonObject> storeResults(const QByteArray &body)
{
    // A body that does not parse ends as an empty list with no error, so the callers count it as
    // an answer without results.
    const QJsonValue results = QJsonDocument::fromJson(body).object().value(QStringLiteral("results"));
    QList<QJsonObject> objects;
    for (const QJsonValue &result : results.toArray()) {
        if (result.isObject())
            objects.append(result.toObject());
    }
    return objects;
}

std::optional<Match> storeResultMatch(const QJsonObject &result, bool emptyAlbum)
{
    const QJsonValue title = result.value(QStringLiteral("trackName"));
    const QJsonValue artist = result.value(QStringLiteral("artistName"));
    if (!title.isString() || !artist.isString())
        return std::nullopt;
    Match match;
    match.title = title.toString();
    match.artist = artist.toString();
    const QJsonValue album = result.value(QStringLiteral("collectionName"));
    if (album.isString())
        match.album = album.toString();
    else if (emptyAlbum)
        match.album = QString();
    const QJsonValue albumArtist = result.value(QStringLiteral("collectionArtistName"));
    match.albumArtist = albumArtist.isString() ? albumArtist.toString() : match.artist;
    const QJsonValue artwork = result.value(QStringLiteral("artworkUrl100"));
    // The address itself names the picture's size, so swapping that piece asks for a larger cover;
    // an address without it is kept as it stands.
    if (artwork.isString())
        match.artworkURL = webAddress(artwork.toString().replace(QStringLiteral("100x100bb"), QStringLiteral("1000x1000bb")));
    const QJsonValue millis = result.value(QStringLiteral("trackTimeMillis"));
    // Converted to seconds, the unit of the lengths it is compared with: 215000 becomes 215.
    if (millis.isDouble())
        match.length = millis.toDouble() / 1000;
    return match;
}

Identification identify(const LookupCall &call, const QString &fileName, double length)
{
    const QStringList parts = fileNameParts(fileName);
    if (parts.size() < 2)
        return std::nullopt;
    // For the pieces A and B the queries are "A B", "A" and "B", so the most telling one goes
    // first. The best result is kept across them.
    QStringList queries{parts.join(QLatin1Char(' '))};
    queries.append(parts);
    static const QRegularExpression brackets(QStringLiteral(R"([\(\)\[\]:])"));
    std::optional<ScoredMatch> best;
    QSet<QString> seen;
    bool answered = false;
    for (const QString &query : std::as_const(queries)) {
        const std::optional<QByteArray> body = storeSearch(call, {{QStringLiteral("term"), QString(query).replace(brackets, QStringLiteral(" "))},
                                                                  {QStringLiteral("media"), QStringLiteral("music")},
                                                                  {QStringLiteral("entity"), QStringLiteral("song")},
                                                                  {QStringLiteral("limit"), QStringLiteral("50")}});
        // One failed query does not end the search; nothing is returned only when they all fail.
        if (!body)
            continue;
        answered = true;
        for (const QJsonObject &result : storeResults(*body)) {
            const std::optional<Match> match = storeResultMatch(result, true);
            if (!match)
                continue;
            // The album can be read without a test because storeResultMatch was asked for an empty
            // one in place of none. The separator keeps "ab" with "c" apart from "a" with "bc".
            const QString identity = match->title + QChar(0x1f) + match->artist + QChar(0x1f) + *match->album;
            if (seen.contains(identity))
                continue;
            seen.insert(identity);
            const std::optional<double> score = scoreForIdentify(*match, parts, length);
            if (score && (!best || *score > best->score))
                best = ScoredMatch{*match, *score};
        }
        // Tested after all results of a query are scored, so a better one further down the same
        // answer is not missed.
        if (best && best->score >= kIdentifyEnough)
            return Answered{best->match};
    }
    if (!answered)
        return std::nullopt;
    return Answered{best ? std::optional<Match>(best->match) : std::nullopt};
}

Identification searchCatalog(const LookupCall &call, const QString &title, const std::optional<QString> &artist,
                             double length, const std::optional<QString> &store)
{
    QList<QPair<QString, QString>> items{
        {QStringLiteral("term"), artist ? *artist + QLatin1Char(' ') + title : title},
        {QStringLiteral("media"), QStringLiteral("music")},
        {QStringLiteral("entity"), QStringLiteral("song")},
        {QStringLiteral("limit"), QStringLiteral("15")}};
    // Without a storefront the parameter is left out, and the service uses its default.
    if (store)
        items.append({QStringLiteral("country"), *store});
    const std::optional<QByteArray> body = storeSearch(call, items);
    if (!body)
        return std::nullopt;
    const QString titleKey = matchKey(title);
    const QString artistKey = artist ? matchKey(*artist) : QString();
    QSet<QString> wantedKeys;
    for (const QString &spelling : titleVariants(title))
        wantedKeys.insert(matchKey(spelling));
    std::optional<ScoredMatch> best;
    for (const QJsonObject &result : storeResults(*body)) {
        const std::optional<Match> match = storeResultMatch(result, false);
        if (!match)
            continue;
        const std::optional<int> score = scoreForCatalog(*match, titleKey, wantedKeys, artistKey, length);
        if (score && *score >= 4 && (!best || *score > best->score))
            best = ScoredMatch{*match, double(*score)};
    }
    return Answered{best ? std::optional<Match>(best->match) : std::nullopt};
}

} // namespace MusicLookup
