/*
 * Asks lrclib and then NetEase for one song's lyrics and returns the best text found. For each
 * title variant the exact lookups run before the searches, and each lrclib request goes through
 * lrclibGet, which also notes in LrclibFindings whether the server was reached. The first synced
 * text that does not look romanised ends the whole search, while romanised and plain texts are
 * only kept there as fallbacks. NetEase is asked once lrclib's variants are used up, and the
 * fallbacks are weighed against its answer.
 */
#include "Model/Music/Lyrics/Search/SyncedLyricsSearch.h"

#include "Model/Music/Lookup/MatchKeys.h"
#include "Model/Music/Lookup/Web/MusicWeb.h"
#include "Model/Music/Lyrics/LyricTextChecks.h"
#include "Model/Music/Lyrics/Search/NeteaseLyrics.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace {

// Both slacks are in seconds. For a song of 200 s, a record of 207 s can still give its synced
// text but not its plain one, as 7 is within 8 but not within 5.
constexpr double kLrclibSyncedSlack = 8.0;
constexpr double kLrclibPlainSlack = 5.0;

QString lrclibText(const QJsonObject &record, QLatin1String member)
{
    // A missing or null member becomes an empty string, which the callers take as no text.
    const QJsonValue value = record.value(member);
    return value.isString() ? value.toString() : QString();
}

// Length unknown, no duration, or a duration within slack of it.
bool lrclibLengthFits(const QJsonObject &record, double length, double slack)
{
    const QJsonValue duration = record.value(QLatin1String("duration"));
    return length <= 0 || !duration.isDouble() || std::abs(duration.toDouble() - length) <= slack;
}

double lrclibDistance(const QJsonObject &record, double length)
{
    // A record without a numeric duration gets distance 0 and so sorts level with an exact match.
    const QJsonValue duration = record.value(QLatin1String("duration"));
    return duration.isDouble() ? std::abs(duration.toDouble() - length) : 0;
}

// What one search keeps while it goes through lrclib's answers.
struct LrclibFindings
{
    // Shared by all requests of one search and never reset: a single HTTP answer is enough to tell
    // a song without lyrics from a server that could not be asked.
    bool reached = false;
    std::optional<QString> romanised;
    std::optional<QString> plain;
};

// The parsed body of a 200 answer; nothing for a failed request, which counts as reached unless
// it failed in transport.
std::optional<QJsonDocument> lrclibGet(const LookupCall &call, const QString &path,
                                       const QList<QPair<QString, QString>> &items, LrclibFindings &findings)
{
    const std::optional<QUrl> url = lookupAddress(call.web.endpoints().lrclib, path, items);
    if (!url)
        return std::nullopt;
    const HttpAnswer answer = call.web.session().get(*url, call.cancel);
    if (!answer.transportOk)
        return std::nullopt;
    // Set before the status and the JSON are checked, so a 404 or an unreadable body counts too.
    // An address that could not be built returns earlier and leaves it as it was.
    findings.reached = true;
    if (answer.status != 200)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(answer.body, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return document;
}

} // namespace

namespace MusicLookup {

QString lrclibDuration(double length)
{
    // 215.5 is sent as "216".
    return QString::number(qint64(std::round(length)));
}

// Filters by artist once, then picks timed and untimed text in separate passes, because they
// differ in slack and in order: timed text goes by closeness, untimed text by the server's order.
LrclibSearchPick lrclibPick(const QJsonArray &records, const QString &artist, double length)
{
    QList<QJsonObject> kept;
    for (const QJsonValue &value : records) {
        if (!value.isObject())
            continue;
        const QJsonValue name = value.toObject().value(QLatin1String("artistName"));
        // A record that names no artist is kept, since nothing in it contradicts the wanted one.
        if (artist.isEmpty() || !name.isString() || artistsAgree(name.toString(), artist))
            kept.append(value.toObject());
    }
    QList<QJsonObject> candidates;
    for (const QJsonObject &record : std::as_const(kept)) {
        if (!lrclibText(record, QLatin1String("syncedLyrics")).isEmpty()
            && lrclibLengthFits(record, length, kLrclibSyncedSlack))
            candidates.append(record);
    }
    // Stable, so that equally distant records keep the server's order: for a length of 200,
    // durations 206, 198 and 202 become 198, 202, 206.
    std::stable_sort(candidates.begin(), candidates.end(), [length](const QJsonObject &a, const QJsonObject &b) {
        return lrclibDistance(a, length) < lrclibDistance(b, length);
    });
    LrclibSearchPick pick;
    for (const QJsonObject &record : std::as_const(candidates)) {
        const QString text = lrclibText(record, QLatin1String("syncedLyrics"));
        if (!looksRomanised(text)) {
            pick.synced = text;
            break;
        }
    }
    // With no synced pick every candidate looked romanised, so the first one is the closest of
    // them.
    if (!pick.synced && !candidates.isEmpty())
        pick.romanised = lrclibText(candidates.first(), QLatin1String("syncedLyrics"));
    // Goes through kept, not candidates, so a record without timed text can still give its plain
    // text.
    for (const QJsonObject &record : std::as_const(kept)) {
        const QString text = lrclibText(record, QLatin1String("plainLyrics"));
        if (!text.isEmpty() && lrclibLengthFits(record, length, kLrclibPlainSlack)) {
            pick.plain = text;
            break;
        }
    }
    return pick;
}

std::optional<LyricSearches::LyricsAnswer> searchLyrics(const LookupCall &call, const QString &title,
                                                        const QString &artist, const QString &album, double length)
{
    using Answer = LyricSearches::LyricsAnswer;
    const auto synced = [](const QString &text) { return Answer{true, LyricSearches::Lyrics{text, true}}; };
    LrclibFindings findings;
    // The first non-empty text stays, so exact lookups outrank searches and earlier title variants
    // outrank later ones.
    const auto keep = [](std::optional<QString> &kept, const std::optional<QString> &text) {
        if (!kept && text && !text->isEmpty())
            kept = text;
    };
    for (const QString &variant : titleVariants(title)) {
        // The exact lookup sends artist and duration, so with either unknown only the searches
        // below are made.
        if (!artist.isEmpty() && length > 0) {
            QList<QPair<QString, QString>> exact{{QStringLiteral("track_name"), variant},
                                                 {QStringLiteral("artist_name"), artist},
                                                 {QStringLiteral("duration"), lrclibDuration(length)}};
            QList<QList<QPair<QString, QString>>> lookups;
            // The narrower lookup with the album goes first; the one without it follows unless the
            // first already gave a synced text that is not romanised.
            if (!album.isEmpty())
                lookups.append(exact + QList<QPair<QString, QString>>{{QStringLiteral("album_name"), album}});
            lookups.append(exact);
            for (const auto &items : std::as_const(lookups)) {
                const std::optional<QJsonDocument> record = lrclibGet(call, QStringLiteral("/api/get"), items, findings);
                if (!record || !record->isObject())
                    continue;
                const QString text = lrclibText(record->object(), QLatin1String("syncedLyrics"));
                if (!text.isEmpty() && !looksRomanised(text))
                    return synced(text);
                // The text is empty or romanised here, and keep drops an empty one.
                keep(findings.romanised, text);
                keep(findings.plain, lrclibText(record->object(), QLatin1String("plainLyrics")));
            }
        }
        QList<QList<QPair<QString, QString>>> searches;
        if (artist.isEmpty()) {
            searches.append({{QStringLiteral("track_name"), variant}});
        } else {
            searches.append({{QStringLiteral("track_name"), variant}, {QStringLiteral("artist_name"), artist}});
            searches.append({{QStringLiteral("q"), artist + QLatin1Char(' ') + variant}});
        }
        for (const auto &items : std::as_const(searches)) {
            const std::optional<QJsonDocument> records = lrclibGet(call, QStringLiteral("/api/search"), items, findings);
            if (!records || !records->isArray())
                continue;
            const LrclibSearchPick pick = lrclibPick(records->array(), artist, length);
            if (pick.synced)
                return synced(*pick.synced);
            keep(findings.romanised, pick.romanised);
            keep(findings.plain, pick.plain);
        }
    }

    const std::optional<NeteaseAnswer> netease = neteaseLyrics(call, title, artist, length);
    if (netease && netease->text) {
        // When both sources offer only romanised text, lrclib's is preferred.
        if (findings.romanised && looksRomanised(*netease->text))
            return synced(*findings.romanised);
        return synced(*netease->text);
    }
    // Nothing is returned only if neither source answered. If lrclib failed in transport but
    // NetEase answered without a text, the result is an answer without lyrics.
    if (!findings.reached && !(netease && netease->answered))
        return std::nullopt;
    if (findings.romanised)
        return synced(*findings.romanised);
    if (findings.plain)
        return Answer{true, LyricSearches::Lyrics{*findings.plain, false}};
    return Answer{true, std::nullopt};
}

} // namespace MusicLookup
