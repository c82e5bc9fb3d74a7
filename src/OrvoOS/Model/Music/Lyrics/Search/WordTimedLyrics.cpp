/*
 * Finds a song's word-timed TTML in two stages. Store searches, one per storefront, first collect
 * the track ids of results that fit the song; files are then fetched by id until one is usable and
 * names a fitting title. Ids are tried in the order they were found, so the order of the
 * storefronts decides which file wins. Failed requests are told apart from fruitless ones, so that
 * nothing is returned only where a later try could still find lyrics.
 */
#include "Model/Music/Lyrics/Search/WordTimedLyrics.h"

#include "Model/Music/Lookup/CatalogText.h"
#include "Model/Music/Lookup/LookupIds.h"
#include "Model/Music/Lookup/MatchKeys.h"
#include "Model/Music/Lookup/Web/MusicWeb.h"
#include "Model/Music/Lyrics/LyricsParsing.h"
#include "Model/Music/Lyrics/Search/TTMLTitles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringDecoder>

#include <cmath>

namespace {

// In seconds, although the store gives its lengths in milliseconds.
constexpr double kWordTimedLengthSlack = 3.0;
// Bounds the downloads for one song, however many ids the storefronts give.
constexpr qsizetype kWordTimedDownloads = 4;

// Artist and title must both be present and fit; a length rejects a result only when the song's
// and the result's are both known.
bool wordTimedResultFits(const QJsonObject &result, const QString &artist, const QSet<QString> &wantedTitles,
                         double length)
{
    const QJsonValue artistName = result.value(QLatin1String("artistName"));
    const QJsonValue trackName = result.value(QLatin1String("trackName"));
    if (!artistName.isString() || !trackName.isString() || !MusicLookup::artistsAgree(artistName.toString(), artist))
        return false;
    bool titleFits = false;
    for (const QString &variant : MusicLookup::titleVariants(trackName.toString()))
        titleFits = titleFits || wantedTitles.contains(MusicLookup::matchKey(variant));
    if (!titleFits)
        return false;
    const QJsonValue millis = result.value(QLatin1String("trackTimeMillis"));
    // 215400 ms is 215.4 s, which fits a length of 213 (2.4 off) but not one of 212 (3.4 off).
    return length <= 0 || !millis.isDouble() || std::abs(millis.toDouble() / 1000 - length) <= kWordTimedLengthSlack;
}

// The file's text when it is UTF-8 and well-formed TTML; nothing else, so that the next file or
// the line-timed search serves instead.
std::optional<QString> wordTimedText(const QByteArray &body)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(body);
    // The "<tt" test is needed because parseTTML accepts any well-formed XML, even without a
    // single lyric line. Its lines are dropped here, so a duration of 0 will do.
    if (decoder.hasError() || !text.contains(QLatin1String("<tt")) || !LyricsParsing::parseTTML(text, 0))
        return std::nullopt;
    return text;
}

} // namespace

namespace MusicLookup {

QList<std::optional<QString>> wordTimedStores(const QString &title, const QString &artist,
                                              const std::optional<QString> &region)
{
    QList<std::optional<QString>> list = stores(title + artist, region);
    // Two searches of one storefront would spend two of the gate's tokens on one answer.
    const std::optional<QString> us = QStringLiteral("US");
    if (!list.contains(us))
        list.append(us);
    return list;
}

std::optional<LyricSearches::WordTimedAnswer> wordTimedLyrics(const LookupCall &call, const QString &title,
                                                              const QString &artist, double length)
{
    const MusicWebEndpoints &endpoints = call.web.endpoints();
    // Without a database there is nothing to ask: an answer, so the song is not asked about again.
    if (!MusicWebEndpoints::address(endpoints.wordTimedLyrics, QString()))
        return LyricSearches::WordTimedAnswer{true, std::nullopt};
    QSet<QString> wantedTitles;
    for (const QString &variant : titleVariants(title))
        wantedTitles.insert(matchKey(variant));

    // Two flags, because one storefront can answer while another fails.
    bool answered = false;
    bool unanswered = false;
    QStringList candidates;
    for (const std::optional<QString> &store : wordTimedStores(title, artist, call.web.region())) {
        QList<QPair<QString, QString>> items{{QStringLiteral("term"), artist + QLatin1Char(' ') + title},
                                             {QStringLiteral("media"), QStringLiteral("music")},
                                             {QStringLiteral("entity"), QStringLiteral("song")},
                                             {QStringLiteral("limit"), QStringLiteral("15")}};
        // A storefront without a value is searched with no country item.
        if (store)
            items.append({QStringLiteral("country"), *store});
        const std::optional<QUrl> url = lookupAddress(endpoints.storeSearch, QStringLiteral("/search"), items);
        const std::optional<QByteArray> body
            = url ? call.web.store().data(*url, call.web.session(), call.urgent, call.cancel) : std::nullopt;
        // An address that could not be built ends up here too and counts as unanswered.
        if (!body) {
            unanswered = true;
            continue;
        }
        answered = true;
        const QJsonDocument document = QJsonDocument::fromJson(*body);
        for (const QJsonValue &result : document.object().value(QLatin1String("results")).toArray()) {
            if (!result.isObject() || !wordTimedResultFits(result.toObject(), artist, wantedTitles, length))
                continue;
            const std::optional<QString> id = numericId(result.toObject().value(QLatin1String("trackId")));
            // Storefronts can return the same track, and a repeated id would use up one of the few
            // downloads.
            if (id && !candidates.contains(*id))
                candidates.append(*id);
        }
    }
    // If one storefront answered without a match and another failed, the failed one might have had
    // the song, so the result stays open. A candidate from the first is tried regardless of the
    // failure.
    if (!answered || (candidates.isEmpty() && unanswered))
        return std::nullopt;

    for (const QString &id : candidates.mid(0, kWordTimedDownloads)) {
        const std::optional<QUrl> url
            = MusicWebEndpoints::address(endpoints.wordTimedLyrics, QStringLiteral("/am-lyrics/") + id + QStringLiteral(".ttml"));
        const HttpAnswer answer = call.web.session().get(*url, call.cancel);
        // A transport failure ends the whole lookup, even with ids left, while another status or
        // an unusable file only moves on to the next id.
        if (!answer.transportOk)
            return std::nullopt;
        if (answer.status != 200)
            continue;
        const std::optional<QString> text = wordTimedText(answer.body);
        // The store result matched already, but the file's own titles must fit as well; a file
        // that names none passes.
        if (text && ttmlMatches(*text, title))
            return LyricSearches::WordTimedAnswer{true, text};
    }
    return LyricSearches::WordTimedAnswer{true, std::nullopt};
}

} // namespace MusicLookup
