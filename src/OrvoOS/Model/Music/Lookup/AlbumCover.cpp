/*
 * Finds a cover for an album on the web and keeps it as a file named after the album. albumCover()
 * answers from the kept file when it can, then asks the music store, then, if allowed, MusicBrainz
 * and the Cover Art Archive. Both searches compare normalised keys, rank what fits and pass the
 * choice to downloadImage(), which alone writes the file. A failed request, match or download
 * moves the search on to its next candidate, and none is returned once all have failed. The calls
 * wait for the network.
 */
#include "Model/Music/Lookup/AlbumCover.h"

#include "Model/Music/Library/Info/MusicInfo.h"
#include "Model/Music/Library/Info/MusicLookup.h"
#include "Model/Music/Library/Tags/ArtworkFile.h"
#include "Model/Music/Library/Track.h"
#include "Model/Music/Lookup/CatalogText.h"
#include "Model/Music/Lookup/LookupIds.h"
#include "Model/Music/Lookup/LookupMatch.h"
#include "Model/Music/Lookup/MatchKeys.h"
#include "Model/Music/Lookup/StoreIdentify.h"
#include "Model/Music/Lookup/Web/MusicWeb.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace {

// Asks both ways round, so it doesn't matter which of the two names is the longer one.
bool keysAgree(const QString &a, const QString &b)
{
    return a == b || MusicLookup::keyContains(a, b) || MusicLookup::keyContains(b, a);
}

std::optional<QString> coverFromStore(const LookupCall &call, const QString &album, const QString &artist,
                                      const QString &path)
{
    using namespace MusicLookup;
    const QString base = baseAlbum(album);
    // The full title is searched first in each store, and the base title only if it differs and
    // the full one brought no cover.
    QStringList titles{album};
    if (base != album)
        titles.append(base);
    const QString artistKey = matchKey(artist);
    for (const std::optional<QString> &store : stores(album + artist, call.web.region())) {
        for (const QString &title : std::as_const(titles)) {
            QList<QPair<QString, QString>> items{{QStringLiteral("term"), artist + QLatin1Char(' ') + title},
                                                 {QStringLiteral("media"), QStringLiteral("music")},
                                                 {QStringLiteral("entity"), QStringLiteral("album")},
                                                 {QStringLiteral("limit"), QStringLiteral("25")}};
            // An entry without a value in the list of stores means a search with no country given.
            if (store)
                items.append({QStringLiteral("country"), *store});
            const std::optional<QUrl> url = lookupAddress(call.web.endpoints().storeSearch, QStringLiteral("/search"), items);
            if (!url)
                continue;
            const std::optional<QByteArray> body = call.web.store().data(*url, call.web.session(), call.urgent, call.cancel);
            if (!body)
                continue;
            std::optional<QString> bestAddress;
            // The lowest score storeAlbumScore() gives is 1, so a result with any score beats this
            // start. Only a higher score replaces the best, so the earlier of two equal results
            // stays.
            int bestScore = 0;
            for (const QJsonObject &result : storeResults(*body)) {
                const QJsonValue collection = result.value(QStringLiteral("collectionName"));
                const QJsonValue resultArtist = result.value(QStringLiteral("artistName"));
                const QJsonValue artwork = result.value(QStringLiteral("artworkUrl100"));
                if (!collection.isString() || !resultArtist.isString() || !artwork.isString()
                    || !keysAgree(matchKey(resultArtist.toString()), artistKey))
                    continue;
                // Scored against the album as asked for, even when the base title was searched, so
                // the exact edition still wins.
                const std::optional<int> score = storeAlbumScore(album, collection.toString());
                if (score && *score > bestScore) {
                    bestScore = *score;
                    // The answer gives a 100-pixel thumbnail; the size is part of its address, so
                    // changing it asks for a larger picture. An address without that text is used
                    // as it is.
                    bestAddress = artwork.toString().replace(QStringLiteral("100x100bb"), QStringLiteral("1000x1000bb"));
                }
            }
            if (!bestAddress)
                continue;
            const std::optional<QUrl> address = webAddress(*bestAddress);
            // Only the best result is downloaded. If that fails, the search goes on with the next
            // title or store, not with the second-best result.
            if (address && downloadImage(call, *address, path))
                return path;
        }
    }
    return std::nullopt;
}

std::optional<QString> coverFromReleaseGroups(const LookupCall &call, const QString &album, const QString &artist,
                                              const QString &path)
{
    using namespace MusicLookup;
    const QString base = baseAlbum(album);
    const std::optional<QUrl> url = lookupAddress(
        call.web.endpoints().musicBrainz, QStringLiteral("/ws/2/release-group/"),
        {{QStringLiteral("query"), QStringLiteral("releasegroup:") + quotedPhrase(base) + QStringLiteral(" AND artist:") + quotedPhrase(artist)},
         {QStringLiteral("fmt"), QStringLiteral("json")},
         {QStringLiteral("limit"), QStringLiteral("10")}});
    if (!url)
        return std::nullopt;
    const std::optional<QJsonObject> answer = call.web.brainz().json(*url, call.web.session(), call.urgent, call.cancel);
    if (!answer)
        return std::nullopt;
    const QString baseKey = matchKey(base);
    const QString artistKey = matchKey(artist);
    struct RankedGroup
    {
        QJsonObject group;
        int rank;
    };
    QList<RankedGroup> groups;
    for (const QJsonValue &value : answer->value(QStringLiteral("release-groups")).toArray()) {
        const QJsonObject group = value.toObject();
        const QJsonValue title = group.value(QStringLiteral("title"));
        const QJsonValue score = group.value(QStringLiteral("score"));
        const QJsonArray credits = group.value(QStringLiteral("artist-credit")).toArray();
        // Only whole scores from 85 up pass, and a group whose credits are empty or malformed is
        // left out, since the first credit is read below.
        if (!title.isString() || !score.isDouble() || std::trunc(score.toDouble()) != score.toDouble()
            || score.toDouble() <= 84 || credits.isEmpty()
            || !std::all_of(credits.begin(), credits.end(), [](const QJsonValue &c) { return c.isObject(); }))
            continue;
        const QJsonValue name = credits.first().toObject().value(QStringLiteral("name"));
        const QString titleKey = matchKey(title.toString());
        // The first credited artist alone is compared. For the title keyContains() is asked one
        // way round only, unlike in keysAgree(), so this test is the stricter one.
        if (!name.isString() || !keysAgree(matchKey(name.toString()), artistKey)
            || !(titleKey == baseKey || keyContains(titleKey, baseKey)))
            continue;
        const QString type = group.value(QStringLiteral("primary-type")).toString();
        // Type weighs more than title: an album or EP with the exact title ranks 0, with a merely
        // containing title 1; another type ranks 2 or 3. An "Album" that only contains the title
        // thus goes before an exact "Single".
        const int rank = (type == QLatin1String("Album") || type == QLatin1String("EP") ? 0 : 2) + (titleKey == baseKey ? 0 : 1);
        groups.append({group, rank});
    }
    // The stable sort keeps the service's own order among groups of equal rank.
    std::stable_sort(groups.begin(), groups.end(), [](const RankedGroup &a, const RankedGroup &b) { return a.rank < b.rank; });
    // At most three groups are tried, which bounds the downloads; one with an unusable id takes up
    // a place too.
    for (const RankedGroup &ranked : groups.mid(0, 3)) {
        const QJsonValue id = ranked.group.value(QStringLiteral("id"));
        // The id becomes part of the address path, so it must have the form of an id first.
        if (!id.isString() || !isMusicBrainzId(id.toString()))
            continue;
        const std::optional<QUrl> image = lookupAddress(call.web.endpoints().coverArtArchive,
                                                        QStringLiteral("/release-group/") + id.toString() + QStringLiteral("/front-500"));
        if (image && downloadImage(call, *image, path))
            return path;
    }
    return std::nullopt;
}

} // namespace

namespace MusicLookup {

// Editions with the same base title share a key, and so one cover. The album artist is preferred
// because the songs of a compilation differ in their artist and would otherwise each get a key of
// their own.
QString albumKey(const Track &track)
{
    return matchKey(baseAlbum(track.album)) + QLatin1Char('|')
        + matchKey(track.albumArtist.isEmpty() ? track.artist : track.albumArtist);
}

// Named by the album's key and not by the picture's bytes as in ArtworkFile::pathFor(), so that
// albumCover() can look for the file before it has a picture.
QString albumCoverName(const QString &key)
{
    return QStringLiteral("album-") + QString::number(stableHash(key), 36) + QStringLiteral(".img");
}

std::optional<int> storeAlbumScore(const QString &wanted, const QString &found)
{
    const QString wantedKey = matchKey(wanted);
    const QString wantedBase = matchKey(baseAlbum(wanted));
    const QString foundKey = matchKey(found);
    if (wantedKey == foundKey)
        return 10;
    if (wantedBase == matchKey(baseAlbum(found)))
        return 8;
    if (foundKey.startsWith(wantedBase)) {
        // Each eight further characters cost a point, up to three: a base of 10 characters found
        // in a key of 27 is 17 longer, 17 / 8 is 2, and the score is 2. A longer title thus scores
        // 1 to 4, below the 8 for an equal base title.
        const qsizetype longer = foundKey.size() - wantedBase.size();
        return 4 - int(std::min<qsizetype>(longer / 8, 3));
    }
    return std::nullopt;
}

void setArtwork(MusicInfo &info, const QString &path, const QString &key)
{
    info.update(key, [&path](MusicInfoEntry &entry) { entry.artwork = path; });
}

bool downloadImage(const LookupCall &call, const QUrl &url, const QString &path)
{
    const HttpAnswer answer = call.web.session().get(url, call.cancel);
    // A status of 200 does not prove that a picture came: store() refuses bytes that don't decode
    // as one, so an error page sent with 200 gives false and leaves the disk unchanged.
    return answer.transportOk && answer.status == 200 && !answer.body.isEmpty() && ArtworkFile::store(path, answer.body);
}

std::optional<QString> albumCover(const LookupCall &call, const QString &artworkFolder, const QString &album,
                                  const QString &artist, const QString &key, bool musicBrainz)
{
    QDir().mkpath(artworkFolder);
    const QString path = QDir(artworkFolder).filePath(albumCoverName(key));
    // A usable file ends the search before any request is made; an unusable one is fetched again
    // under the same name.
    if (ArtworkFile::usable(path))
        return path;
    if (std::optional<QString> found = coverFromStore(call, album, artist, path))
        return found;
    if (!musicBrainz)
        return std::nullopt;
    return coverFromReleaseGroups(call, album, artist, path);
}

// Uses the album artist under the same condition as albumKey(), so the artist searched for is the
// one the file name stands for.
std::optional<QString> albumCover(const LookupCall &call, const QString &artworkFolder, const Track &track,
                                  bool musicBrainz)
{
    return albumCover(call, artworkFolder, track.album, track.albumArtist.isEmpty() ? track.artist : track.albumArtist,
                      albumKey(track), musicBrainz);
}

} // namespace MusicLookup
