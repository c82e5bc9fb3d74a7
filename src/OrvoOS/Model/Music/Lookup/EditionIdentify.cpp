/*
 * Works out which published edition of an album a group of songs is, and writes the result into
 * each song's MusicInfo entry. One MusicBrainz search gives the candidate releases, releasePasses
 * sifts them, and up to ten of the rest have their track lists fetched and scored by editionFit.
 * The entries are touched only after the last request, so a search without an answer leaves them
 * as they were. editionFit compares positions, so the songs are put in track order before it is
 * called.
 */
#include "Model/Music/Lookup/EditionIdentify.h"

#include "Model/Music/Library/Info/MusicInfo.h"
#include "Model/Music/Library/Info/MusicLookup.h"
#include "Model/Music/Library/MusicFiles.h"
#include "Model/Music/Library/Tags/ArtworkFile.h"
#include "Model/Music/Library/Track.h"
#include "Model/Music/Lookup/AlbumCover.h"
#include "Model/Music/Lookup/LookupIds.h"
#include "Model/Music/Lookup/MatchKeys.h"
#include "Model/Music/Lookup/Web/MusicWeb.h"

#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

// Everything is lowered first, so "DELUXE edition" becomes "Deluxe Edition". The first character
// after a blank uses up the word start even when it is a digit or a bracket.
QString capitalisedWords(const QString &text)
{
    QString result = text.toLower();
    bool wordStart = true;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result[i];
        if (c.isSpace()) {
            wordStart = true;
        } else if (wordStart) {
            // The upper-case form can be longer than one character ("ß" gives "SS"), hence a
            // replacement in the text and not an assignment to one position.
            result.replace(i, 1, QString(c).toUpper());
            wordStart = false;
        }
    }
    return result;
}

QString trimmedOfBlanksAndTabs(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == QLatin1Char(' ') || text[start] == QLatin1Char('\t')))
        ++start;
    while (end > start && (text[end - 1] == QLatin1Char(' ') || text[end - 1] == QLatin1Char('\t')))
        --end;
    return text.mid(start, end - start);
}

bool isWhole(const QJsonValue &value)
{
    return value.isDouble() && std::trunc(value.toDouble()) == value.toDouble();
}

// The tests run from the search score to the duplicate check. A release enters `seen` only after
// passing all others, so a rejected one never blocks a later one.
bool releasePasses(const QJsonObject &release, const QString &artistKey, const QString &baseKey, int groupSize,
                   QSet<QString> &seen)
{
    using namespace MusicLookup;
    const QJsonValue score = release.value(QStringLiteral("score"));
    const QJsonValue title = release.value(QStringLiteral("title"));
    const QJsonArray credits = release.value(QStringLiteral("artist-credit")).toArray();
    // Scores are whole numbers, so this asks for at least 80. One credit that is no object rejects
    // the release.
    if (!isWhole(score) || score.toDouble() <= 79 || !title.isString() || credits.isEmpty()
        || !std::all_of(credits.begin(), credits.end(), [](const QJsonValue &c) { return c.isObject(); }))
        return false;
    // Only the first credited artist is compared; containment either way lets "A" fit "A & B".
    const QJsonValue name = credits.first().toObject().value(QStringLiteral("name"));
    if (!name.isString())
        return false;
    const QString nameKey = matchKey(name.toString());
    if (!(nameKey == artistKey || keyContains(nameKey, artistKey) || keyContains(artistKey, nameKey)))
        return false;
    // A missing or fractional count becomes 0, which is below the size of any non-empty group and
    // so rejects the release.
    const QJsonValue count = release.value(QStringLiteral("track-count"));
    const qint64 trackCount = isWhole(count) ? qint64(count.toDouble()) : 0;
    if (trackCount < groupSize || matchKey(baseAlbum(title.toString())) != baseKey)
        return false;
    // Pressings alike in title, note and track count, such as "Album|deluxe edition|14", would
    // give the same edition name, so one stands for them and spares the detail requests.
    const QString identity = title.toString() + QLatin1Char('|') + release.value(QStringLiteral("disambiguation")).toString()
        + QLatin1Char('|') + QString::number(trackCount);
    if (seen.contains(identity))
        return false;
    seen.insert(identity);
    return true;
}

// The tracks of all media go into one list, so positions run on: after a first disc of 10 tracks,
// the second disc starts at index 10.
QList<MusicLookup::ReleaseTrack> releaseTracks(const QJsonObject &details)
{
    QList<MusicLookup::ReleaseTrack> tracks;
    for (const QJsonValue &medium : details.value(QStringLiteral("media")).toArray()) {
        for (const QJsonValue &track : medium.toObject().value(QStringLiteral("tracks")).toArray()) {
            if (!track.isObject())
                continue;
            // Lengths come in milliseconds: 215000 gives 215 s. A missing one becomes 0, which
            // editionFit takes as unknown.
            const QJsonValue length = track.toObject().value(QStringLiteral("length"));
            tracks.append({track.toObject().value(QStringLiteral("title")).toString(),
                           length.isDouble() ? length.toDouble() / 1000 : 0});
        }
    }
    return tracks;
}

} // namespace

namespace MusicLookup {

QString editionName(const QJsonObject &release)
{
    const QString title = release.value(QStringLiteral("title")).toString();
    const QString note = trimmedOfBlanksAndTabs(release.value(QStringLiteral("disambiguation")).toString());
    return note.isEmpty() ? title : title + QStringLiteral(" (") + capitalisedWords(note) + QLatin1Char(')');
}

EditionFit editionFit(const QList<Track> &sortedGroup, const QList<ReleaseTrack> &tracks)
{
    QList<QString> trackKeys;
    QList<QString> reducedKeys;
    for (const ReleaseTrack &track : tracks) {
        trackKeys.append(matchKey(track.title));
        // The last variant is the most reduced one, and titleVariants returns at least the title
        // itself, so constLast has something to return.
        reducedKeys.append(matchKey(titleVariants(track.title).constLast()));
    }
    EditionFit fit;
    for (qsizetype i = 0; i < sortedGroup.size(); ++i) {
        const Track &song = sortedGroup[i];
        QSet<QString> wanted;
        // A song fits by any of its variants, against the track's full or most reduced key: "Song
        // (Live)" also looks for "song" and so finds a track called "Song".
        for (const QString &variant : titleVariants(song.title))
            wanted.insert(matchKey(variant));
        for (qsizetype j = 0; j < tracks.size(); ++j) {
            if (!wanted.contains(trackKeys[j]) && !wanted.contains(reducedKeys[j]))
                continue;
            ++fit.matched;
            fit.score += 1;
            if (song.length > 0 && tracks[j].length > 0 && std::abs(song.length - tracks[j].length) <= 3)
                fit.score += 1;
            if (i == j)
                fit.score += 0.5;
            // The first fitting track settles the song, so `matched` never exceeds the number of
            // songs. Ten songs that all fit in title, length and position score 25.
            break;
        }
    }
    return fit;
}

bool identifyEdition(const LookupCall &call, MusicInfo &info, const QString &artworkFolder, const QList<Track> &group)
{
    if (group.isEmpty())
        return false;
    const Track &first = group.first();
    // The album artist comes first because a single song's artist may be a guest on the album.
    const QString artist = first.albumArtist.isEmpty() ? first.artist : first.albumArtist;
    const QString base = baseAlbum(first.album);
    const std::optional<QUrl> url = lookupAddress(
        call.web.endpoints().musicBrainz, QStringLiteral("/ws/2/release/"),
        {{QStringLiteral("query"), QStringLiteral("release:") + quotedPhrase(base) + QStringLiteral(" AND artist:")
                                       + quotedPhrase(artist) + QStringLiteral(" AND status:official")},
         {QStringLiteral("fmt"), QStringLiteral("json")},
         {QStringLiteral("limit"), QStringLiteral("40")}});
    if (!url)
        return false;
    const std::optional<QJsonObject> answer = call.web.brainz().json(*url, call.web.session(), call.urgent, call.cancel);
    if (!answer)
        return false;
    const QString artistKey = matchKey(artist);
    const QString baseKey = matchKey(base);
    const QJsonArray releases = answer->value(QStringLiteral("releases")).toArray();
    QList<QJsonObject> passed;
    QSet<QString> seen;
    QHash<QString, int> nameCounts;
    for (const QJsonValue &value : releases) {
        if (!value.isObject())
            continue;
        const QJsonObject release = value.toObject();
        // Counted before the filter, so releases that fail it still show how common an edition
        // name is; that count breaks ties below.
        ++nameCounts[matchKey(editionName(release))];
        if (releasePasses(release, artistKey, baseKey, int(group.size()), seen))
            passed.append(release);
    }
    // A sorted copy: `first` goes on referring to the caller's own first song, and songs with
    // equal track numbers keep their order.
    QList<Track> sorted = group;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Track &a, const Track &b) { return a.trackNumber < b.trackNumber; });

    struct Best
    {
        QString name;
        QString id;
        double score;
    };
    std::optional<Best> best;
    // Each candidate costs one more request through the MusicBrainz gate, hence the limit of ten.
    for (const QJsonObject &release : passed.mid(0, 10)) {
        // The id becomes part of a request path and of the cover's file name, so another form is
        // skipped.
        const QJsonValue id = release.value(QStringLiteral("id"));
        if (!id.isString() || !isMusicBrainzId(id.toString()))
            continue;
        std::optional<QUrl> detailsUrl = MusicWebEndpoints::address(call.web.endpoints().musicBrainz,
                                                                    QStringLiteral("/ws/2/release/") + id.toString());
        if (!detailsUrl)
            continue;
        detailsUrl->setQuery(QStringLiteral("inc=recordings&fmt=json"));
        const std::optional<QJsonObject> details = call.web.brainz().json(*detailsUrl, call.web.session(), call.urgent, call.cancel);
        if (!details)
            continue;
        const QList<ReleaseTrack> tracks = releaseTracks(*details);
        if (tracks.isEmpty())
            continue;
        EditionFit fit = editionFit(sorted, tracks);
        // At least 80 % of the songs must match: 8 of 10 pass and 7 do not, while a group of 3
        // needs all 3.
        if (double(group.size()) * 0.8 > double(fit.matched))
            continue;
        QJsonObject named = *details;
        // Without a title of its own the release takes the album's base name, so that editionName
        // does not begin with an empty text.
        if (!named.value(QStringLiteral("title")).isString())
            named.insert(QStringLiteral("title"), base);
        const QString name = editionName(named);
        // Each track the group lacks costs half a point, so ten perfect songs score 25 against a
        // 10-track release but 23 against one of 14 tracks.
        if (tracks.size() > group.size())
            fit.score -= 0.5 * double(tracks.size() - group.size());
        // Scores move in steps of 0.5, so a difference within 0.01 means equal. Equal scores go to
        // the name seen more often in the search, and then to the earlier release.
        if (!best || fit.score > best->score + 0.01
            || (std::abs(fit.score - best->score) <= 0.01
                && nameCounts.value(matchKey(name)) > nameCounts.value(matchKey(best->name))))
            best = Best{name, id.toString(), fit.score};
    }

    std::optional<QString> cover;
    if (best && first.artwork == QString::fromUtf16(MusicFiles::kPlaceholderArtwork)) {
        QDir().mkpath(artworkFolder);
        // Named by the release, so songs of the same edition share one file.
        const QString path = QDir(artworkFolder).filePath(QStringLiteral("release-") + best->id + QStringLiteral(".img"));
        const std::optional<QUrl> image = lookupAddress(call.web.endpoints().coverArtArchive,
                                                        QStringLiteral("/release/") + best->id + QStringLiteral("/front-500"));
        if (image && downloadImage(call, *image, path))
            cover = path;
    }
    const QString edition = best ? best->name : QString();
    for (const Track &track : group) {
        // A recorded cover whose file went or holds no image counts as none.
        const std::optional<MusicInfoEntry> before = info[track.id];
        const std::optional<QString> had = before ? before->artwork : std::nullopt;
        // Whether the recorded file is usable is found out here, before the update, so that the
        // update itself only compares and assigns.
        const bool replace = cover && (!had || !ArtworkFile::usable(*had));
        info.update(track.id, [&](MusicInfoEntry &entry) {
            entry.edition = edition;
            // The entry may have changed since it was read above; a cover recorded in the meantime
            // is kept.
            if (replace && entry.artwork == had)
                entry.artwork = cover;
        });
    }
    // Compared by key, so an album already called "Album (Deluxe Edition)" gives false for that
    // edition, while plain "Album" gives true.
    return cover || (best && matchKey(best->name) != matchKey(first.album));
}

} // namespace MusicLookup
