/*
 * Identifies a song from its file name with MusicBrainz' recording search. identifyOnMusicBrainz
 * splits the name, sends a query for each ordered pair of parts and runs the recordings of an
 * answer through recordingFits; the first that fits becomes a Match in recordingMatch, which takes
 * its album from preferredRelease and its cover address from releaseFrontCover. recordingMatch
 * relies on fields that recordingFits has already checked, so the two must run in that order. Web
 * access, urgency and the cancel flag travel in the LookupCall; nothing is kept between calls.
 */
#include "Model/Music/Lookup/BrainzIdentify.h"

#include "Model/Music/Lookup/CatalogText.h"
#include "Model/Music/Lookup/LookupIds.h"
#include "Model/Music/Lookup/MatchKeys.h"
#include "Model/Music/Lookup/Web/MusicWeb.h"

#include <QSet>

#include <cmath>

namespace {

// Lower is better. The type gives 0 to 3, and a status that is missing or not Official adds 4, so
// the worst official release (3) still comes before the best unofficial one (4). An unofficial
// single ranks 2 + 4 = 6.
int releaseRank(const QJsonObject &release)
{
    const QString type = release.value(QStringLiteral("release-group")).toObject().value(QStringLiteral("primary-type")).toString();
    int rank = 3;
    if (type == QLatin1String("Album"))
        rank = 0;
    else if (type == QLatin1String("EP"))
        rank = 1;
    else if (type == QLatin1String("Single"))
        rank = 2;
    if (release.value(QStringLiteral("status")).toString() != QLatin1String("Official"))
        rank += 4;
    return rank;
}

// A score sent as a string or with a fraction fails this test, which makes recordingFits refuse
// the recording.
bool isWholeNumber(const QJsonValue &value)
{
    return value.isDouble() && std::isfinite(value.toDouble()) && std::trunc(value.toDouble()) == value.toDouble();
}

// Both sides of a title comparison go through this, so two titles agree as soon as one spelling of
// each gives the same match key.
QSet<QString> spellingKeys(const QString &title)
{
    QSet<QString> keys;
    for (const QString &spelling : MusicLookup::titleVariants(title))
        keys.insert(MusicLookup::matchKey(spelling));
    return keys;
}

// Fields of the wrong type refuse the recording instead of being read as empty, except the length,
// which is only compared when both sides know it.
bool recordingFits(const QJsonObject &recording, const QSet<QString> &wantedTitles, const QString &wantedArtist,
                   double length)
{
    using namespace MusicLookup;
    const QJsonValue score = recording.value(QStringLiteral("score"));
    if (!isWholeNumber(score) || score.toDouble() < 85)
        return false;
    const QJsonValue title = recording.value(QStringLiteral("title"));
    if (!title.isString())
        return false;
    // The whole credit list must be objects, because recordingMatch later walks it and takes its
    // first entry without checking again.
    const QJsonArray credits = recording.value(QStringLiteral("artist-credit")).toArray();
    if (credits.isEmpty() || !std::all_of(credits.begin(), credits.end(), [](const QJsonValue &c) { return c.isObject(); }))
        return false;
    const QJsonValue name = credits.first().toObject().value(QStringLiteral("name"));
    if (!name.isString())
        return false;
    if (!spellingKeys(title.toString()).intersects(wantedTitles))
        return false;
    // Only the first credited artist is compared. Either key may contain the other, so a part that
    // names just one of several artists can still fit; an empty key is refused before the
    // containment tests.
    const QString artistKey = matchKey(name.toString());
    if (artistKey.isEmpty()
        || !(artistKey == wantedArtist || keyContains(artistKey, wantedArtist) || keyContains(wantedArtist, artistKey)))
        return false;
    // MusicBrainz gives milliseconds, the caller seconds. For a 200 second file, a recording of
    // 204000 fits (4 apart) and one of 206000 does not (6 apart). A length of 0 or less switches
    // the test off.
    const QJsonValue millis = recording.value(QStringLiteral("length"));
    return !(length > 0 && millis.isDouble() && std::abs(millis.toDouble() / 1000 - length) > 5);
}

// Call this only for a recording that recordingFits accepted: first() needs a credit list that is
// not empty.
MusicLookup::Match recordingMatch(const LookupCall &call, const QJsonObject &recording)
{
    using namespace MusicLookup;
    const QJsonArray credits = recording.value(QStringLiteral("artist-credit")).toArray();
    const QJsonObject first = credits.first().toObject();
    Match match;
    match.title = recording.value(QStringLiteral("title")).toString();
    match.artist = first.value(QStringLiteral("name")).toString();
    match.albumArtist = match.artist;
    // Guests are added to the title unless its key already holds "feat", which would name them
    // twice. Credits A, B and C with the join phrase " feat. " turn "Song" into "Song (feat. B &
    // C)".
    if (credits.size() >= 2 && !matchKey(match.title).contains(QLatin1String("feat"))) {
        QString phrase = trimmedOfSpaces(first.value(QStringLiteral("joinphrase")).toString());
        if (phrase.isEmpty())
            phrase = QStringLiteral("feat.");
        QStringList others;
        for (qsizetype i = 1; i < credits.size(); ++i) {
            const QJsonValue other = credits[i].toObject().value(QStringLiteral("name"));
            if (other.isString())
                others.append(other.toString());
        }
        // Other join phrases, such as "&" or "vs.", leave the title alone, so those further
        // artists do not appear in the match.
        const QString lower = phrase.toLower();
        if (lower.startsWith(QLatin1String("feat")) || lower.startsWith(QLatin1String("ft")))
            match.title += QStringLiteral(" (") + phrase + QLatin1Char(' ') + others.join(QStringLiteral(" & ")) + QLatin1Char(')');
    }
    // Without a release that is an object, the album and the artwork address stay unset; the
    // recording is still a match.
    if (const std::optional<QJsonObject> release = preferredRelease(recording.value(QStringLiteral("releases")).toArray())) {
        const QJsonValue album = release->value(QStringLiteral("title"));
        if (album.isString())
            match.album = album.toString();
        match.artworkURL = releaseFrontCover(call, release->value(QStringLiteral("id")));
    }
    const QJsonValue millis = recording.value(QStringLiteral("length"));
    if (millis.isDouble())
        match.length = millis.toDouble() / 1000;
    return match;
}

} // namespace

namespace MusicLookup {

std::optional<QJsonObject> preferredRelease(const QJsonArray &releases)
{
    std::optional<QJsonObject> best;
    int bestRank = 0;
    for (const QJsonValue &value : releases) {
        if (!value.isObject())
            continue;
        const int rank = releaseRank(value.toObject());
        // Strictly less, so that the earlier release stays on a tie.
        if (!best || rank < bestRank) {
            best = value.toObject();
            bestRank = rank;
        }
    }
    return best;
}

std::optional<QUrl> releaseFrontCover(const LookupCall &call, const QJsonValue &releaseId)
{
    // The id becomes part of the address path, so its form is checked first. This only builds the
    // address; no request is sent here.
    if (!releaseId.isString() || !isMusicBrainzId(releaseId.toString()))
        return std::nullopt;
    return lookupAddress(call.web.endpoints().coverArtArchive,
                         QStringLiteral("/release/") + releaseId.toString() + QStringLiteral("/front-500"));
}

Identification identifyOnMusicBrainz(const LookupCall &call, const QString &fileName, double length)
{
    const FileNameGuess guessed = guess(fileName);
    if (!guessed.artist)
        return std::nullopt;
    // The artist part and each piece of the title are candidates for both roles. "A - B - C" gives
    // three candidates and so up to six queries, starting with title A by artist B.
    QStringList candidates{*guessed.artist};
    for (const QString &piece : guessed.title.split(QStringLiteral(" - "))) {
        const QString trimmed = trimmedOfSpaces(piece);
        if (!trimmed.isEmpty())
            candidates.append(trimmed);
    }
    bool answered = false;
    for (qsizetype t = 0; t < candidates.size(); ++t) {
        for (qsizetype a = 0; a < candidates.size(); ++a) {
            if (a == t)
                continue;
            const QString &title = candidates[t];
            const QString &artist = candidates[a];
            // The query carries only the last title variant, while wantedTitles below holds the
            // keys of all of them. constLast needs titleVariants to return at least one entry.
            const QString queryTitle = titleVariants(title).constLast();
            const QString query = QStringLiteral("recording:") + quotedPhrase(queryTitle) + QStringLiteral(" AND artist:")
                + quotedPhrase(artist);
            const std::optional<QUrl> url = lookupAddress(call.web.endpoints().musicBrainz, QStringLiteral("/ws/2/recording/"),
                                                          {{QStringLiteral("query"), query},
                                                           {QStringLiteral("fmt"), QStringLiteral("json")},
                                                           {QStringLiteral("limit"), QStringLiteral("10")}});
            if (!url)
                continue;
            const std::optional<QJsonObject> answer = call.web.brainz().json(*url, call.web.session(), call.urgent, call.cancel);
            // A request without an answer does not end the search; the next pair is still tried.
            if (!answer)
                continue;
            answered = true;
            const QSet<QString> wantedTitles = spellingKeys(title);
            const QString wantedArtist = matchKey(artist);
            for (const QJsonValue &recording : answer->value(QStringLiteral("recordings")).toArray()) {
                if (recording.isObject() && recordingFits(recording.toObject(), wantedTitles, wantedArtist, length))
                    return Answered{recordingMatch(call, recording.toObject())};
            }
        }
    }
    // No answer at all gives nothing, which callers can tell from an Answered without a match: the
    // service replied, but no recording fitted.
    if (!answered)
        return std::nullopt;
    return Answered{};
}

} // namespace MusicLookup
