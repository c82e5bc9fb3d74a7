/*
 * Finds a song's writers by searching MusicBrainz for works and, failing that, for recordings
 * whose performed work is then read. A search yields only candidates: their score and their title,
 * or artist and length, are checked here, and the ones that pass are fetched by id because the
 * writers are read from the fetched work's relations. Requests go out one after another. A search
 * without an answer ends the whole lookup with nothing, while a failed fetch of one entity only
 * moves on to the next candidate.
 */
#include "Model/Music/Lookup/Songwriters.h"

#include "Model/Music/Lookup/LookupIds.h"
#include "Model/Music/Lookup/MatchKeys.h"
#include "Model/Music/Lookup/Web/MusicWeb.h"

#include <QJsonArray>
#include <QSet>

#include <cmath>

namespace {

// Marks count as part of a word, so a letter followed by a separate combining accent is not cut in
// two.
bool isLetterOrDigit(char32_t c)
{
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

// Passes whole numbers from 85 up; a score that is missing or sent as text fails.
bool goodScore(const QJsonValue &score)
{
    return score.isDouble() && std::trunc(score.toDouble()) == score.toDouble() && score.toDouble() > 84;
}

// Containment counts in both directions, so a credit longer or shorter than the artist's name
// still agrees.
bool agreesWith(const QString &name, const QString &artistKey)
{
    const QString key = MusicLookup::matchKey(name);
    return key == artistKey || MusicLookup::keyContains(key, artistKey) || MusicLookup::keyContains(artistKey, key);
}

// A search of the given entity ("work", "recording"): its top-level object, or nothing.
std::optional<QJsonObject> brainzSearch(const LookupCall &call, const QString &entity, const QString &query, int limit)
{
    const std::optional<QUrl> url = lookupAddress(call.web.endpoints().musicBrainz, QStringLiteral("/ws/2/%1/").arg(entity),
                                                  {{QStringLiteral("query"), query},
                                                   {QStringLiteral("fmt"), QStringLiteral("json")},
                                                   {QStringLiteral("limit"), QString::number(limit)}});
    if (!url)
        return std::nullopt;
    return call.web.brainz().json(*url, call.web.session(), call.urgent, call.cancel);
}

// One entity with its relations; nothing for an id not of the UUID form.
std::optional<QJsonObject> brainzEntity(const LookupCall &call, const QString &entity, const QJsonValue &id,
                                        const QString &include)
{
    if (!id.isString() || !MusicLookup::isMusicBrainzId(id.toString()))
        return std::nullopt;
    std::optional<QUrl> url = MusicWebEndpoints::address(call.web.endpoints().musicBrainz,
                                                         QStringLiteral("/ws/2/%1/%2").arg(entity, id.toString()));
    if (!url)
        return std::nullopt;
    url->setQuery(QStringLiteral("inc=%1&fmt=json").arg(include));
    return call.web.brainz().json(*url, call.web.session(), call.urgent, call.cancel);
}

// A value that is not an array gives an empty list, so callers need no test for a missing field.
QList<QJsonObject> objectsOf(const QJsonValue &array)
{
    QList<QJsonObject> objects;
    for (const QJsonValue &value : array.toArray()) {
        if (value.isObject())
            objects.append(value.toObject());
    }
    return objects;
}

} // namespace

namespace MusicLookup {

QString cleanedWords(const QString &title)
{
    QStringList words;
    // Collected as whole code points, so a letter outside the basic plane is not split into its
    // two UTF-16 halves.
    QList<uint> word;
    const auto flush = [&] {
        if (word.isEmpty())
            return;
        QString text = QString::fromUcs4(reinterpret_cast<const char32_t *>(word.constData()), word.size());
        // Only whole words in capitals are touched: "Now OR Never" becomes "Now or Never", while
        // "ORB" stays as it is.
        if (text == QLatin1String("AND") || text == QLatin1String("OR") || text == QLatin1String("NOT"))
            text = text.toLower();
        words.append(text);
        word.clear();
    };
    for (char32_t c : title.toUcs4()) {
        if (isLetterOrDigit(c))
            word.append(c);
        else
            flush();
    }
    // The last word has no separator behind it to end it, so it is added here.
    flush();
    return words.join(QLatin1Char(' '));
}

QStringList workWriters(const QJsonObject &work)
{
    static const QSet<QString> writerTypes{QStringLiteral("composer"), QStringLiteral("lyricist"), QStringLiteral("writer")};
    QStringList writers;
    for (const QJsonObject &relation : objectsOf(work.value(QStringLiteral("relations")))) {
        const QJsonValue type = relation.value(QStringLiteral("type"));
        if (!type.isString() || !writerTypes.contains(type.toString()))
            continue;
        const QJsonValue name = relation.value(QStringLiteral("artist")).toObject().value(QStringLiteral("name"));
        if (name.isString() && !writers.contains(name.toString()))
            writers.append(name.toString());
    }
    return writers;
}

std::optional<QStringList> songwriters(const LookupCall &call, const QString &title, const QString &artist, double length)
{
    const QString words = cleanedWords(title);
    // The title without its blanks, "Blue Bird" as "BlueBird", is the single term of the last work
    // search and one more accepted title key.
    QString squeezed = words;
    squeezed.remove(QLatin1Char(' '));
    QSet<QString> titleKeys{matchKey(words), matchKey(squeezed)};
    for (const QString &variant : titleVariants(title))
        titleKeys.insert(matchKey(variant));
    const QString artistKey = matchKey(artist);
    struct WorkSearch
    {
        QString query;
        bool checkArtist;
    };
    const QString byArtist = QStringLiteral(" AND artist:") + quotedPhrase(artist);
    // The first two queries name the artist, so the service does that filtering. The last two
    // leave the artist out to reach works filed without the performer, and checkArtist then
    // demands that one of the writers agrees with the artist; otherwise a namesake's writers could
    // be returned.
    const QList<WorkSearch> searches{
        {QStringLiteral("work:") + quotedPhrase(title) + byArtist, false},
        {QStringLiteral("work:(") + words + QLatin1Char(')') + byArtist, false},
        {QStringLiteral("work:") + quotedPhrase(title), true},
        {QStringLiteral("work:") + squeezed, true}};
    for (const WorkSearch &search : searches) {
        // No answer stops here instead of trying the next query, so the caller can tell a lookup
        // that failed from one that found nobody.
        const std::optional<QJsonObject> answer = brainzSearch(call, QStringLiteral("work"), search.query, 5);
        if (!answer)
            return std::nullopt;
        QList<QJsonObject> works;
        for (const QJsonObject &work : objectsOf(answer->value(QStringLiteral("works")))) {
            if (goodScore(work.value(QStringLiteral("score")))
                && titleKeys.contains(matchKey(work.value(QStringLiteral("title")).toString())))
                works.append(work);
        }
        // Each candidate costs a request of its own, so no more than two are fetched per search.
        for (const QJsonObject &found : works.mid(0, 2)) {
            const std::optional<QJsonObject> work = brainzEntity(call, QStringLiteral("work"), found.value(QStringLiteral("id")),
                                                                 QStringLiteral("artist-rels"));
            if (!work)
                continue;
            const QStringList writers = workWriters(*work);
            // A work that names no writer does not settle the matter; the next candidate or a
            // looser search may still do so.
            if (writers.isEmpty())
                continue;
            if (!search.checkArtist
                || std::any_of(writers.cbegin(), writers.cend(), [&](const QString &w) { return agreesWith(w, artistKey); }))
                return writers;
        }
    }
    const std::optional<QJsonObject> answer = brainzSearch(call, QStringLiteral("recording"),
                                                           QStringLiteral("recording:") + quotedPhrase(title) + byArtist, 8);
    if (!answer)
        return std::nullopt;
    QList<QJsonObject> recordings;
    for (const QJsonObject &recording : objectsOf(answer->value(QStringLiteral("recordings")))) {
        // Only the first credited artist is compared. An empty credit array yields an undefined
        // value here, which the isObject test below turns away.
        const QJsonValue credit = recording.value(QStringLiteral("artist-credit")).toArray().first();
        const QJsonValue name = credit.toObject().value(QStringLiteral("name"));
        const QJsonValue millis = recording.value(QStringLiteral("length"));
        // The service gives milliseconds, the caller seconds: for a song of 210 seconds, 215000 is
        // 5 off and passes, 219000 is 9 off and is dropped. When either length is unknown, the
        // test is skipped.
        if (!goodScore(recording.value(QStringLiteral("score"))) || !credit.isObject() || !name.isString()
            || !agreesWith(name.toString(), artistKey)
            || (length > 0 && millis.isDouble() && std::abs(millis.toDouble() / 1000 - length) > 8))
            continue;
        recordings.append(recording);
    }
    for (const QJsonObject &found : recordings.mid(0, 3)) {
        const std::optional<QJsonObject> recording = brainzEntity(call, QStringLiteral("recording"),
                                                                  found.value(QStringLiteral("id")), QStringLiteral("work-rels"));
        if (!recording)
            continue;
        QJsonValue workId;
        // The first performance relation with a string id wins; other relation types are passed
        // over.
        for (const QJsonObject &relation : objectsOf(recording->value(QStringLiteral("relations")))) {
            const QJsonValue id = relation.value(QStringLiteral("work")).toObject().value(QStringLiteral("id"));
            if (relation.value(QStringLiteral("type")).toString() == QLatin1String("performance") && id.isString()) {
                workId = id;
                break;
            }
        }
        if (workId.isUndefined())
            continue;
        // The first work that can be read settles the answer, even when it names no writer. A
        // failed fetch lets the next recording try.
        if (const std::optional<QJsonObject> work = brainzEntity(call, QStringLiteral("work"), workId, QStringLiteral("artist-rels")))
            return workWriters(*work);
    }
    return QStringList();
}

} // namespace MusicLookup
