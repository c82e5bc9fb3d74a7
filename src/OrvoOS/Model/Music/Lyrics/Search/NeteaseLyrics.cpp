/*
 * Looks up a song's time-tagged lyrics in two requests: a search, whose results are checked
 * against title, artist and length, then the lyric of the first song that fits. Matching goes
 * through normalised keys, so spelling variants of a title can still meet. The lyric text is
 * stripped of credit lines and refused when it is no use as synchronised lyrics. The result
 * separates a failed search from one that found nothing usable.
 */
#include "Model/Music/Lyrics/Search/NeteaseLyrics.h"

#include "Model/Music/Lookup/LookupIds.h"
#include "Model/Music/Lookup/MatchKeys.h"
#include "Model/Music/Lookup/Web/MusicWeb.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace {

// The service answers browsers only.
constexpr QByteArrayView kNeteaseBrowserAgent =
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 "
    "Safari/605.1.15";
constexpr int kNeteaseTimeoutMs = 12000;
// In seconds, allowed either way between the wanted length and the song's.
constexpr double kNeteaseLengthSlack = 8.0;

// A 200 answer's body as a JSON object; nothing for anything else.
std::optional<QJsonObject> neteaseFetch(const LookupCall &call, const std::optional<QUrl> &url)
{
    if (!url)
        return std::nullopt;
    MusicWebSession session = call.web.session();
    session.timeoutMs = kNeteaseTimeoutMs;
    // The Referer is the endpoint's own origin: path, query and fragment are dropped and a single
    // slash is added.
    QUrl origin = call.web.endpoints().netease.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    const QByteArray referer = origin.toEncoded() + '/';
    const HttpAnswer answer
        = session.get(*url, call.cancel, {{"Referer", referer}, {"User-Agent", kNeteaseBrowserAgent.toByteArray()}});
    if (!answer.transportOk || answer.status != 200)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(answer.body);
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

// One key for each variant of the title. A song fits when any of its own variants has a key in
// this set, so the two full titles needn't be equal.
QSet<QString> neteaseTitleKeys(const QString &title)
{
    QSet<QString> keys;
    for (const QString &variant : MusicLookup::titleVariants(title))
        keys.insert(MusicLookup::matchKey(variant));
    return keys;
}

// The artist's pieces between ",", "&", "/" and ";" whose keys have two characters or more:
// single initials would agree with almost anyone.
QStringList neteaseWantedArtists(const QString &artist)
{
    static const QRegularExpression separators(QStringLiteral("[,&/;]"));
    QStringList wanted;
    for (const QString &piece : artist.split(separators)) {
        // Counted in code points, so a character outside the basic plane, two units in a QString,
        // still counts as one.
        if (MusicLookup::matchKey(piece).toUcs4().size() >= 2)
            wanted.append(piece);
    }
    return wanted;
}

bool neteaseSongFits(const QJsonObject &song, const QSet<QString> &wantedTitles, const QStringList &wantedArtists,
                     double length)
{
    const QJsonValue name = song.value(QLatin1String("name"));
    if (!name.isString())
        return false;
    bool titleFits = false;
    for (const QString &variant : MusicLookup::titleVariants(name.toString()))
        titleFits = titleFits || wantedTitles.contains(MusicLookup::matchKey(variant));
    if (!titleFits)
        return false;
    // With no usable artist piece the title and length decide alone. Otherwise one agreement
    // between any song artist and any wanted piece is enough, and a song that lists no artists is
    // refused.
    if (!wantedArtists.isEmpty()) {
        bool artistFits = false;
        for (const QJsonValue &songArtist : song.value(QLatin1String("ar")).toArray()) {
            const QJsonValue artistName = songArtist.toObject().value(QLatin1String("name"));
            if (!artistName.isString())
                continue;
            for (const QString &wanted : wantedArtists)
                artistFits = artistFits || MusicLookup::artistsAgree(artistName.toString(), wanted);
        }
        if (!artistFits)
            return false;
    }
    const QJsonValue duration = song.value(QLatin1String("dt"));
    // The song's length is in milliseconds, the wanted one in seconds: 215500 against 208 differs
    // by 7.5 and fits, against 207 by 8.5 and doesn't. A length that is unknown on either side
    // rules nothing out.
    return length <= 0 || !duration.isDouble() || std::abs(duration.toDouble() / 1000 - length) <= kNeteaseLengthSlack;
}

} // namespace

namespace MusicLookup {

std::optional<QString> neteaseChosenId(const QJsonObject &answer, const QString &title, const QString &artist,
                                       double length)
{
    const QSet<QString> wantedTitles = neteaseTitleKeys(title);
    const QStringList wantedArtists = neteaseWantedArtists(artist);
    // A missing or misshapen "result" or "songs" reads as an empty list and ends in no id. The
    // service's order decides between several fitting songs.
    for (const QJsonValue &song : answer.value(QLatin1String("result")).toObject().value(QLatin1String("songs")).toArray()) {
        // Only the first fitting song is tried.
        if (song.isObject() && neteaseSongFits(song.toObject(), wantedTitles, wantedArtists, length))
            return numericId(song.toObject().value(QLatin1String("id")));
    }
    return std::nullopt;
}

std::optional<QString> neteaseAcceptedLyric(const QString &lyric)
{
    // A credit line starts with one or more bracketed tags, then a credit word directly followed
    // by a colon, plain or full-width. "[00:01.00]作曲 : X" is dropped, while "[00:20.00]Lyrics of
    // love" stays, having no colon after the word.
    static const QRegularExpression credit(
        QStringLiteral("^\\s*(?:\\[[^\\]]*\\])+\\s*(?:作词|作詞|作曲|编曲|編曲|制作人|監製|监制|词|曲|Lyricist|Lyrics|"
                       "Composer|Arranger|Producer)\\s*[:：]"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression textAfterTag(QStringLiteral("\\]\\s*\\S"),
                                                 QRegularExpression::UseUnicodePropertiesOption);
    QStringList kept;
    for (const QString &line : lyric.split(QLatin1Char('\n'))) {
        if (!credit.match(line).hasMatch())
            kept.append(line);
    }
    // Tested after the credits are gone, so a lyric made of credit lines alone leaves no bracket
    // and is refused.
    const QString text = kept.join(QLatin1Char('\n'));
    // "纯音乐" is how the service marks an instrumental track.
    if (!text.contains(QLatin1Char('[')) || text.contains(QStringLiteral("纯音乐")) || !textAfterTag.match(text).hasMatch())
        return std::nullopt;
    return text;
}

// Returns nothing only when the search request itself fails. No fitting song gives a default
// NeteaseAnswer, and so does a lyric request that fails or brings no text.
std::optional<NeteaseAnswer> neteaseLyrics(const LookupCall &call, const QString &title, const QString &artist,
                                           double length)
{
    const QUrl base = call.web.endpoints().netease;
    // The service gets title and artist as one phrase; without an artist the title goes alone,
    // with no trailing space.
    const QString words = artist.isEmpty() ? title : title + QLatin1Char(' ') + artist;
    const std::optional<QJsonObject> found = neteaseFetch(
        call, lookupAddress(base, QStringLiteral("/api/cloudsearch/pc"),
                            {{QStringLiteral("s"), words}, {QStringLiteral("type"), QStringLiteral("1")},
                             {QStringLiteral("limit"), QStringLiteral("10")}}));
    if (!found)
        return std::nullopt;
    const std::optional<QString> id = neteaseChosenId(*found, title, artist, length);
    if (!id)
        return NeteaseAnswer{};
    const std::optional<QJsonObject> lyric = neteaseFetch(
        call, lookupAddress(base, QStringLiteral("/api/song/lyric"),
                            {{QStringLiteral("id"), *id}, {QStringLiteral("lv"), QStringLiteral("1")},
                             {QStringLiteral("tv"), QStringLiteral("-1")}}));
    // A failed request and an answer without "lrc" both end as a value that isn't a string, so one
    // check covers them.
    const QJsonValue text = lyric ? lyric->value(QLatin1String("lrc")).toObject().value(QLatin1String("lyric")) : QJsonValue();
    if (!text.isString())
        return NeteaseAnswer{};
    // The first member is true even when the text was refused, which leaves the second empty: the
    // song was found, but its lyric is of no use.
    return NeteaseAnswer{true, neteaseAcceptedLyric(text.toString())};
}

} // namespace MusicLookup
