/*
 * Fetches details of a known song, by title and artist, from the iTunes store search, MusicBrainz
 * and Discogs. Each source searches first, picks one candidate, and the latter two then follow ids
 * from answer to answer; itunes and discogs choose by matchScore. The requests go through the
 * shared MusicWeb, whose gate and wait space out the MusicBrainz ones. In musicBrainz and discogs
 * an empty optional means that a request failed or was not possible, while an empty result means
 * that the service answered without anything usable.
 */
#include "Model/Music/Lookup/Details/WebSongDetailSources.h"

#include "Model/Music/Lookup/LookupIds.h"
#include "Model/Music/Lookup/LookupMatch.h"
#include "Model/Music/Lookup/Web/MusicWeb.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <cmath>

namespace {

// Asked in this order; itunes stops early at a full match, so later storefronts often cost no
// request.
const QStringList kStorefronts{QStringLiteral("us"), QStringLiteral("cn"), QStringLiteral("tw")};
// Compared with lowercased album names by containment, so entries must be lower case.
const QStringList kCompilationWords{QStringLiteral("hits"),       QStringLiteral("best of"),  QStringLiteral("collection"),
                                    QStringLiteral("greatest"),   QStringLiteral("halloween"), QStringLiteral("now that"),
                                    QStringLiteral("essentials"), QStringLiteral("playlist"),  QStringLiteral("anthology"),
                                    QStringLiteral("various")};
// Also lower case and matched by containment. The bracket in "mix)" limits it to a mix named at
// the end of a bracket, as in "(Club Mix)".
const QStringList kVersionWords{QStringLiteral("remix"),   QStringLiteral("live"),         QStringLiteral("acoustic"),
                                QStringLiteral("karaoke"), QStringLiteral("instrumental"), QStringLiteral("tribal"),
                                QStringLiteral("version"), QStringLiteral("edit"),         QStringLiteral("mix)"),
                                QStringLiteral("cover"),   QStringLiteral("demo")};
const QByteArray kDetailsAgent = "OrvoOS/1.0";
constexpr int kDetailsTimeoutMs = 60000;
// Slightly more than a second, to stay within MusicBrainz' limit of one request a second.
constexpr qint64 kBrainzPauseMs = 1100;

// A null flag means that the call cannot be cancelled.
bool cancelled(const CancelFlag &cancel)
{
    return cancel && cancel->load();
}

// Containment in which the empty text is found nowhere.
bool holds(const QString &text, const QString &part)
{
    return !part.isEmpty() && text.contains(part);
}

// A missing field and one of another type both give nothing; an empty string is still a value.
std::optional<QString> text(const QJsonObject &object, const QString &name)
{
    const QJsonValue value = object.value(name);
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

// A whole JSON number that an int holds.
std::optional<int> whole(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // Infinity and NaN are refused here too. The range test must come before the cast, since
    // converting a double that int cannot hold is undefined.
    const double number = value.toDouble();
    if (std::trunc(number) != number || std::abs(number) > 2147483647.0)
        return std::nullopt;
    return int(number);
}

// Anything but an array gives an empty list, so callers can loop without checking; entries that
// are not objects are dropped and the order is kept.
QList<QJsonObject> objects(const QJsonValue &value)
{
    QList<QJsonObject> list;
    for (const QJsonValue &item : value.toArray()) {
        if (item.isObject())
            list.append(item.toObject());
    }
    return list;
}

void appendOnce(QStringList &names, const QString &name)
{
    if (!names.contains(name))
        names.append(name);
}

// Nothing means a failed request or a body that is not JSON. Valid JSON of another kind, such as
// an array, becomes an empty object, so callers see an answer without data instead of a failure.
std::optional<QJsonObject> jsonObject(const HttpAnswer &answer)
{
    if (!answer.transportOk || answer.status != 200)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(answer.body, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return document.isObject() ? document.object() : QJsonObject();
}

// Discogs numbers artists who share a name; the pattern strips that ending, so "Nova (2)" is
// listed as "Nova". Entries without both a role and a name are skipped.
void appendCredits(QList<QPair<QString, QString>> &pairs, const QJsonValue &artists)
{
    static const QRegularExpression disambiguation(QStringLiteral("\\s\\(\\d+\\)$"));
    for (const QJsonObject &artist : objects(artists)) {
        const std::optional<QString> role = text(artist, QStringLiteral("role"));
        const std::optional<QString> name = text(artist, QStringLiteral("name"));
        if (role && name)
            pairs.append({*role, QString(*name).remove(disambiguation)});
    }
}

} // namespace

WebSongDetailSources::WebSongDetailSources(MusicWeb &web)
    : m_web(web)
{
}

// The title gives 100 when equal, 40 as a beginning, 20 when contained, else 0; the artist adds or
// takes 50. Wanting "Echo" by "Nova", the candidate "Echo" by "Nova" scores 150 and "Echo (Live)"
// by "Nova" scores 40 - 60 + 50 = 30. Case is ignored.
int WebSongDetailSources::matchScore(const std::optional<QString> &candidateTitle, const QString &title,
                                     const std::optional<QString> &candidateArtist, const QString &artist)
{
    if (!candidateTitle)
        return 0;
    const QString c = candidateTitle->toLower();
    const QString t = title.toLower();
    int score = c == t ? 100 : c.startsWith(t) ? 40 : holds(c, t) ? 20 : 0;
    // A version word counts only if the wanted title lacks it, so a search for a remix does not
    // punish remixes. The break keeps the penalty at 60 however many words are found.
    for (const QString &word : kVersionWords) {
        if (c.contains(word) && !t.contains(word)) {
            score -= 60;
            break;
        }
    }
    // An unknown artist neither helps nor harms the candidate.
    if (!candidateArtist)
        return score;
    const QString ca = candidateArtist->toLower();
    const QString a = artist.toLower();
    // Either name may contain the other, so "Nova" agrees with "Nova & Lux" both ways round.
    return score + (holds(ca, a) || holds(a, ca) ? 50 : -50);
}

// The best candidate is carried over from storefront to storefront. Nothing is returned alike for
// a cancelled search, a failed one and one without a good enough match.
std::optional<SongInfo> WebSongDetailSources::itunes(const QString &title, const QString &artist, const CancelFlag &cancel)
{
    std::optional<QJsonObject> best;
    int bestScore = 0;
    for (const QString &country : kStorefronts) {
        if (cancelled(cancel))
            return std::nullopt;
        const std::optional<QUrl> url = lookupAddress(m_web.endpoints().storeSearch, QStringLiteral("/search"),
                                                      {{QStringLiteral("term"), artist + u' ' + title},
                                                       {QStringLiteral("country"), country},
                                                       {QStringLiteral("entity"), QStringLiteral("song")},
                                                       {QStringLiteral("limit"), QStringLiteral("25")}});
        if (!url)
            continue;
        const std::optional<QByteArray> body = m_web.store().data(*url, m_web.session(), false, cancel);
        // A storefront that does not answer is skipped, whereas an answer that is not JSON, below,
        // ends the whole search.
        if (!body)
            continue;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(*body, &error);
        if (error.error != QJsonParseError::NoError)
            return std::nullopt;
        for (const QJsonObject &candidate : objects(document.object().value(QStringLiteral("results")))) {
            int score = matchScore(text(candidate, QStringLiteral("trackName")), title,
                                   text(candidate, QStringLiteral("artistName")), artist);
            // Compilations lose 30, so the song's own album wins over a hits collection with the
            // same title and artist: 150 against 120.
            const QString album = text(candidate, QStringLiteral("collectionName")).value_or(QString()).toLower();
            if (std::any_of(kCompilationWords.cbegin(), kCompilationWords.cend(),
                            [&album](const QString &word) { return album.contains(word); }))
                score -= 30;
            // Only a higher score replaces the best, so on a tie the earlier storefront and the
            // earlier result stay.
            if (!best || score > bestScore) {
                best = candidate;
                bestScore = score;
            }
        }
        // 150 is the highest score possible, equal title and fitting artist outside a compilation,
        // so further storefronts could not improve on it.
        if (best && bestScore > 149)
            break;
    }
    // At least 100 is needed. An exact title on a compilation passes with 120; a title that merely
    // begins with the wanted one reaches 40 + 50 = 90 and fails, as does an exact title by another
    // artist with 50.
    if (!best || bestScore <= 99)
        return std::nullopt;
    SongInfo info;
    info.title = text(*best, QStringLiteral("trackName")).value_or(title);
    info.artist = text(*best, QStringLiteral("artistName")).value_or(artist);
    info.album = text(*best, QStringLiteral("collectionName"));
    info.genre = text(*best, QStringLiteral("primaryGenreName"));
    if (const std::optional<QString> released = text(*best, QStringLiteral("releaseDate"))) {
        // The day is taken in UTC, so a time stamp ending in Z gives the same date in every time
        // zone. Text that does not parse leaves the date unset.
        const QDateTime date = QDateTime::fromString(*released, Qt::ISODate);
        if (date.isValid())
            info.releaseDate = date.toUTC().date();
    }
    info.trackNumber = whole(best->value(QStringLiteral("trackNumber")));
    info.trackCount = whole(best->value(QStringLiteral("trackCount")));
    const QJsonValue millis = best->value(QStringLiteral("trackTimeMillis"));
    if (millis.isDouble() && std::isfinite(millis.toDouble()))
        info.duration = millis.toDouble() / 1000;
    info.explicitContent = text(*best, QStringLiteral("trackExplicitness")) == QLatin1String("explicit");
    // Links the panel opens with the host's handler: web addresses only.
    if (const std::optional<QString> page = text(*best, QStringLiteral("trackViewUrl")))
        info.appleMusicURL = MusicLookup::webAddress(*page).value_or(QUrl());
    // The store names the image size within the address, so swapping that piece of text asks for
    // the larger picture. An address without "100x100" is used as it is.
    if (const std::optional<QString> artwork = text(*best, QStringLiteral("artworkUrl100")))
        info.artworkURL = MusicLookup::webAddress(QString(*artwork).replace(QStringLiteral("100x100"), QStringLiteral("600x600"))).value_or(QUrl());
    return info;
}

// The conditions run from left to right: a bad address or a cancelled call returns before the gate
// is asked, and so uses up no turn there.
std::optional<QJsonObject> WebSongDetailSources::mb(const QString &path, const QList<QPair<QString, QString>> &items,
                                                    const CancelFlag &cancel)
{
    QList<QPair<QString, QString>> query{{QStringLiteral("fmt"), QStringLiteral("json")}};
    query.append(items);
    const std::optional<QUrl> url = lookupAddress(m_web.endpoints().musicBrainz, QStringLiteral("/ws/2/") + path, query);
    // The service's one request a second holds for these requests too.
    if (!url || cancelled(cancel) || !m_web.brainz().gate().take(false))
        return std::nullopt;
    const MusicWebSession session{m_web.http(), kDetailsAgent, kDetailsTimeoutMs};
    return jsonObject(session.get(*url, cancel));
}

std::optional<QJsonObject> WebSongDetailSources::discogsGet(const QString &path, const QList<QPair<QString, QString>> &items,
                                                            const CancelFlag &cancel)
{
    // Without both credentials no request is sent, and discogs then returns nothing.
    const MusicWebEndpoints &endpoints = m_web.endpoints();
    if (endpoints.discogsKey.isEmpty() || endpoints.discogsSecret.isEmpty())
        return std::nullopt;
    const std::optional<QUrl> url = lookupAddress(endpoints.discogs, QLatin1Char('/') + path, items);
    if (!url)
        return std::nullopt;
    // The key and secret travel in the service's authorisation header, never in the address.
    const QByteArray authorization
        = "Discogs key=" + endpoints.discogsKey.toUtf8() + ", secret=" + endpoints.discogsSecret.toUtf8();
    const MusicWebSession session{m_web.http(), kDetailsAgent, kDetailsTimeoutMs};
    return jsonObject(session.get(*url, cancel, {{"Authorization", authorization}}));
}

// Needs up to three requests in a row: search for the recording, read its relations for producers
// and the work, read the work for its authors. If a later request or a pause fails, nothing is
// returned, even when producers were already found, so a partial result is not taken for a
// complete one.
std::optional<SongDetailSources::Credits> WebSongDetailSources::musicBrainz(const QString &title, const QString &artist,
                                                                          const CancelFlag &cancel)
{
    using MusicLookup::quotedPhrase;
    const std::optional<QJsonObject> search = mb(
        QStringLiteral("recording"),
        {{QStringLiteral("query"), QStringLiteral("recording:") + quotedPhrase(title) + QStringLiteral(" AND artist:") + quotedPhrase(artist)},
         {QStringLiteral("limit"), QStringLiteral("10")}},
        cancel);
    if (!search)
        return std::nullopt;
    const QList<QJsonObject> recordings = objects(search->value(QStringLiteral("recordings")));
    if (recordings.isEmpty())
        return Credits{};
    // Prefers the first recording without a disambiguation note, as such notes mark special
    // variants; if all have one, the first recording is taken.
    const auto plain = std::find_if(recordings.cbegin(), recordings.cend(), [](const QJsonObject &recording) {
        return text(recording, QStringLiteral("disambiguation")).value_or(QString()).isEmpty();
    });
    const QJsonObject recording = plain != recordings.cend() ? *plain : recordings.first();
    const QString recordingId = text(recording, QStringLiteral("id")).value_or(QString());
    // The id goes into the path of the next request, so one that is not of the MusicBrainz form
    // ends here with empty credits.
    if (!MusicLookup::isMusicBrainzId(recordingId))
        return Credits{};
    // Pauses between the requests; a wait that does not run to its end, like a failed request,
    // gives nothing.
    if (!m_web.wait().waitFor(kBrainzPauseMs, cancel))
        return std::nullopt;
    const std::optional<QJsonObject> details
        = mb(QStringLiteral("recording/") + recordingId, {{QStringLiteral("inc"), QStringLiteral("artist-rels+work-rels")}}, cancel);
    if (!details)
        return std::nullopt;
    Credits credits;
    const QList<QJsonObject> relations = objects(details->value(QStringLiteral("relations")));
    // A relation without a type compares unequal and is skipped. A producer linked more than once
    // is listed once.
    for (const QJsonObject &relation : relations) {
        if (text(relation, QStringLiteral("type")) != QLatin1String("producer"))
            continue;
        if (const std::optional<QString> name = text(relation.value(QStringLiteral("artist")).toObject(), QStringLiteral("name")))
            appendOnce(credits.producers, *name);
    }
    // The performance relation links a recording to the work performed, which carries the authors.
    // Only the first one is followed.
    const auto performance = std::find_if(relations.cbegin(), relations.cend(), [](const QJsonObject &relation) {
        return text(relation, QStringLiteral("type")) == QLatin1String("performance");
    });
    const QString workId = performance == relations.cend()
        ? QString()
        : text(performance->value(QStringLiteral("work")).toObject(), QStringLiteral("id")).value_or(QString());
    // Without a usable work the producers alone are a valid result.
    if (!MusicLookup::isMusicBrainzId(workId))
        return credits;
    if (!m_web.wait().waitFor(kBrainzPauseMs, cancel))
        return std::nullopt;
    const std::optional<QJsonObject> work = mb(QStringLiteral("work/") + workId, {{QStringLiteral("inc"), QStringLiteral("artist-rels")}}, cancel);
    if (!work)
        return std::nullopt;
    // Relations of other types are ignored. A person can appear under several roles, since
    // duplicates are removed within each list only.
    for (const QJsonObject &relation : objects(work->value(QStringLiteral("relations")))) {
        const std::optional<QString> type = text(relation, QStringLiteral("type"));
        const std::optional<QString> name = text(relation.value(QStringLiteral("artist")).toObject(), QStringLiteral("name"));
        if (!type || !name)
            continue;
        if (*type == QLatin1String("writer"))
            appendOnce(credits.writers, *name);
        else if (*type == QLatin1String("composer"))
            appendOnce(credits.composers, *name);
        else if (*type == QLatin1String("lyricist"))
            appendOnce(credits.lyricists, *name);
    }
    return credits;
}

// Goes from search to master to main release, with up to four requests. Genres, styles and the
// link come from the master; labels, country and credits from the release. A request that fails on
// the way drops everything collected so far.
std::optional<SongDetailSources::DiscogsResult> WebSongDetailSources::discogs(const QString &title, const QString &artist,
                                                                              const CancelFlag &cancel)
{
    const QString masterType = QStringLiteral("master");
    std::optional<QJsonObject> search = discogsGet(
        QStringLiteral("database/search"),
        {{QStringLiteral("artist"), artist}, {QStringLiteral("track"), title}, {QStringLiteral("type"), masterType},
         {QStringLiteral("per_page"), QStringLiteral("25")}},
        cancel);
    if (!search)
        return std::nullopt;
    QList<QJsonObject> candidates = objects(search->value(QStringLiteral("results")));
    // The search by artist and track fields comes first; only when it finds no master is the same
    // wish sent as free text.
    if (candidates.isEmpty()) {
        search = discogsGet(QStringLiteral("database/search"),
                            {{QStringLiteral("q"), artist + u' ' + title}, {QStringLiteral("type"), masterType},
                             {QStringLiteral("per_page"), QStringLiteral("25")}},
                            cancel);
        if (!search)
            return std::nullopt;
        candidates = objects(search->value(QStringLiteral("results")));
        if (candidates.isEmpty())
            return DiscogsResult{};
    }
    std::optional<QJsonObject> chosen;
    int chosenScore = 0;
    QString chosenYear;
    for (const QJsonObject &candidate : std::as_const(candidates)) {
        const QString full = text(candidate, QStringLiteral("title")).value_or(QString());
        // Search results carry artist and title in one text. The split is at the first " - ",
        // three characters long: "Nova - Echo - Live" gives "Nova" and "Echo - Live". Without a
        // dash the artist is unknown and does not affect the score.
        const qsizetype dash = full.indexOf(QLatin1String(" - "));
        const std::optional<QString> candidateArtist = dash < 0 ? std::nullopt : std::optional(full.left(dash));
        const QString candidateTitle = dash < 0 ? full : full.mid(dash + 3);
        const int score = matchScore(candidateTitle, title, candidateArtist, artist);
        // Years are compared as text, which orders four-digit years correctly; "9999" puts a
        // result without a year behind the dated ones.
        const QString year = text(candidate, QStringLiteral("year")).value_or(QStringLiteral("9999"));
        // On equal scores the earlier year wins, so an original goes before a later reissue. There
        // is no minimum score: the first candidate is always taken, which also makes chosen safe
        // to read after the loop, as candidates is not empty here.
        if (!chosen || score > chosenScore || (score == chosenScore && year < chosenYear)) {
            chosen = candidate;
            chosenScore = score;
            chosenYear = year;
        }
    }
    const std::optional<QString> masterId = MusicLookup::numericId(chosen->value(QStringLiteral("id")));
    if (!masterId)
        return DiscogsResult{};
    const std::optional<QJsonObject> master = discogsGet(QStringLiteral("masters/") + *masterId, {}, cancel);
    if (!master)
        return std::nullopt;
    DiscogsResult result;
    for (const QJsonValue &genre : master->value(QStringLiteral("genres")).toArray()) {
        if (genre.isString())
            result.genres.append(genre.toString());
    }
    for (const QJsonValue &style : master->value(QStringLiteral("styles")).toArray()) {
        if (style.isString())
            result.styles.append(style.toString());
    }
    if (const std::optional<QString> page = text(*master, QStringLiteral("uri")))
        result.url = MusicLookup::webAddress(*page).value_or(QUrl());
    // A master without a usable main release still gives its genres, styles and link.
    const std::optional<QString> releaseId = MusicLookup::numericId(master->value(QStringLiteral("main_release")));
    if (!releaseId)
        return result;
    const std::optional<QJsonObject> release = discogsGet(QStringLiteral("releases/") + *releaseId, {}, cancel);
    if (!release)
        return std::nullopt;
    // A label that the release lists several times appears once.
    for (const QJsonObject &label : objects(release->value(QStringLiteral("labels")))) {
        if (const std::optional<QString> name = text(label, QStringLiteral("name")))
            appendOnce(result.labels, *name);
    }
    result.country = text(*release, QStringLiteral("country"));
    // Credits for the whole release come first, then those of the track whose title equals the
    // wanted one apart from case. Without such a track the release credits stand alone.
    QList<QPair<QString, QString>> pairs;
    appendCredits(pairs, release->value(QStringLiteral("extraartists")));
    const QList<QJsonObject> tracks = objects(release->value(QStringLiteral("tracklist")));
    const auto track = std::find_if(tracks.cbegin(), tracks.cend(), [&title](const QJsonObject &track) {
        return text(track, QStringLiteral("title")).value_or(QString()).compare(title, Qt::CaseInsensitive) == 0;
    });
    if (track != tracks.cend())
        appendCredits(pairs, track->value(QStringLiteral("extraartists")));
    // Groups the pairs by role in order of first appearance. A release credit Producer: Nova and
    // the track credits Producer: Lux and Producer: Nova become one entry with Nova, Lux. Roles
    // are compared as written, so "Producer" and "Co-producer" stay apart.
    for (const auto &[role, name] : std::as_const(pairs)) {
        const auto group = std::find_if(result.credits.begin(), result.credits.end(),
                                         [&role](const SongCredit &credit) { return credit.role == role; });
        if (group == result.credits.end())
            result.credits.append(SongCredit{role, {name}});
        else
            appendOnce(group->names, name);
    }
    return result;
}
