/*
 * Finds square and wide artist pictures online, stores them as files and remembers the outcome of
 * each search in a JSON index. cached answers at once from memory and, when it has nothing recent,
 * queues a fetch; a pool thread downloads, and finish takes the result back on the object's thread
 * and announces it with knownChanged. The index, the queues and the pending set are used on that
 * thread alone, so they need no lock. A search that found nothing is remembered in the index,
 * while one that got no answer is noted in memory only.
 */
#include "Model/Music/Lookup/Photos/ArtistPhotos.h"

#include "Core/Clock/Clock.h"
#include "Core/WorkScheduler/WorkerResult.h"
#include "Model/Music/Lookup/CatalogText.h"
#include "Model/Music/Lookup/LookupMatch.h"
#include "Model/Music/Lookup/MatchKeys.h"
#include "Model/Music/Lookup/Web/MusicWeb.h"
#include "Platform/WholeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QTimeZone>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace {

// Sets wide pictures apart from square ones in the one index. Match keys hold no colon, so the two
// kinds cannot collide.
const QString kWidePrefix = QStringLiteral("wide:");
// Times in the index are seconds from this moment; another date would shift all stored ones.
const QDateTime kReferenceDate(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
// A picture must be larger than this to count: services answer tiny placeholders.
constexpr qsizetype kSmallestPicture = 1000;
// Decoding a picture may take no more (a 20,000-pixel square would take 1.6 GB).
constexpr int kPictureAllocationMb = 128;

// The name, then its first piece before a ",", "&" or "/" when that differs: "A & B" is tried as A.
QStringList candidateNames(const QString &name)
{
    static const QRegularExpression separators(QStringLiteral("[,&/]"));
    QStringList names{name};
    const QString first = MusicLookup::trimmedOfSpaces(name.section(separators, 0, 0));
    // The whole name stays first, so an artist whose own name holds a separator is still looked up
    // as such. A name that begins with one has an empty first piece, which is left out.
    if (!first.isEmpty() && first != name)
        names.append(first);
    return names;
}

// One GET. A request that failed in transport or timed out leaves the fetch unanswered; an
// address that may not be sent to is no request, and counts as a miss.
HttpAnswer ask(const LookupCall &call, const QUrl &url, bool &unanswered)
{
    if (!MusicWebEndpoints::sendable(url))
        return {};
    HttpAnswer answer = call.web.session().get(url, call.cancel);
    // The flag is only ever raised, so one failed request marks the whole fetch, even if later
    // ones go through. An answer with an error status does not raise it.
    if (!answer.transportOk)
        unanswered = true;
    return answer;
}

// Only a 200 answer of more than 1000 bytes that decodes as a picture within the allocation
// limit is written, atomically; the path once it is on disk.
std::optional<QString> storePicture(const LookupCall &call, const QUrl &url, const QString &path, bool &unanswered)
{
    const HttpAnswer answer = ask(call, url, unanswered);
    if (!answer.transportOk || answer.status != 200 || answer.body.size() <= kSmallestPicture)
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(answer.body);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Must be set before read, which does the allocating.
    reader.setAllocationLimit(kPictureAllocationMb);
    // The decoded picture only serves as proof; what gets written is the body as it came.
    if (reader.read().isNull())
        return std::nullopt;
    QDir().mkpath(QFileInfo(path).path());
    // write returns something that tests true when it failed, and then no path is reported.
    if (WholeFile::write(path, answer.body))
        return std::nullopt;
    return path;
}

// None for a failed request, a status other than 200, broken JSON, or JSON whose top level is no
// object.
std::optional<QJsonObject> answerObject(const HttpAnswer &answer)
{
    if (!answer.transportOk || answer.status != 200)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(answer.body);
    return document.isObject() ? std::optional(document.object()) : std::nullopt;
}

// The first object of the array whose member names the same artist as the candidate.
std::optional<QJsonObject> sameArtist(const QJsonValue &array, const QString &member, const QString &candidate)
{
    if (!array.isArray())
        return std::nullopt;
    const QString key = MusicLookup::matchKey(candidate);
    for (const QJsonValue &item : array.toArray()) {
        // One item that is no object discredits the whole list, so this is checked before any item
        // is compared.
        if (!item.isObject())
            return std::nullopt;
    }
    for (const QJsonValue &item : array.toArray()) {
        // The keys must be equal. Containment, which artistsAgree accepts, would give an artist
        // the picture of another with a longer name.
        if (MusicLookup::matchKey(item.toObject().value(member).toString()) == key)
            return item.toObject();
    }
    return std::nullopt;
}

} // namespace

ArtistPhotos::ArtistPhotos(MusicWeb &web, const Clock &clock, const QString &artworkFolder, QObject *parent)
    : QObject(parent)
    , m_web(web)
    , m_clock(clock)
    , m_folder(artworkFolder)
    , m_writer(QDir(artworkFolder).filePath(QStringLiteral("ArtistPhotos.json")))
{
    // The file is read on another thread, which gets a copy of the path and no access to the
    // object. A file that cannot be opened gives an empty index.
    whenDone(QtConcurrent::run([path = m_writer.path()] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? decode(file.readAll()) : QHash<QString, Known>();
    }), this, [this](const QHash<QString, Known> &known) {
        // A fetch that ended before the file was in keeps its newer entry.
        for (auto it = known.cbegin(); it != known.cend(); ++it) {
            if (!m_known.contains(it.key()))
                m_known.insert(it.key(), it.value());
        }
        // Set even when the index was empty or unreadable. Until then cached starts no fetch, so
        // known pictures are not downloaded again at start.
        m_loaded = true;
        Q_EMIT knownChanged();
    });
}

ArtistPhotos::~ArtistPhotos() = default;

QString ArtistPhotos::fileName(const QString &entryKey)
{
    const QString prefix = entryKey.startsWith(kWidePrefix) ? QStringLiteral("artist-wide-") : QStringLiteral("artist-");
    // The hash covers the prefix too. In base 36 it is at most 13 digits and lower-case letters,
    // which suit any file system, and the same key gives the same file, so a newer picture
    // replaces the older.
    return prefix + QString::number(MusicLookup::stableHash(entryKey), 36) + QStringLiteral(".img");
}

// Never waits for the network: a picture not yet here gives none, and knownChanged tells when to
// ask again. The tests go from a usable file, over the two waiting times, to a new fetch.
std::optional<QString> ArtistPhotos::cached(const QString &name, const QString &prefix)
{
    const QString key = MusicLookup::matchKey(name);
    if (!m_loaded || key.isEmpty() || name == QLatin1String("Unknown Artist"))
        return std::nullopt;
    const QString entryKey = prefix + key;
    const auto found = m_known.constFind(entryKey);
    // An entry whose file has gone falls through to the waiting times below, as a miss does.
    if (found != m_known.cend() && found->path && QFile::exists(*found->path))
        return found->path;
    const auto unanswered = m_unanswered.constFind(entryKey);
    // Looked at before the index, because a failed retry leaves the old index entry, and its old
    // time, in place.
    if (unanswered != m_unanswered.cend() && unanswered->secsTo(m_clock.now()) < kUnansweredRetrySeconds)
        return std::nullopt;
    if (found != m_known.cend() && found->checked.secsTo(m_clock.now()) < kRetrySeconds)
        return std::nullopt;
    fetch(name, key, prefix);
    return std::nullopt;
}

// An empty prefix asks for a square picture and any other for a wide one. downloadWide names its
// file with kWidePrefix, so a wide request has to carry that very prefix for its index entry and
// file to agree.
void ArtistPhotos::fetch(const QString &name, const QString &key, const QString &prefix)
{
    const QString entryKey = prefix + key;
    // Covers waiting and running fetches alike, so asking repeatedly for one artist queues a
    // single fetch.
    if (m_pending.contains(entryKey))
        return;
    m_pending.insert(entryKey);
    // Each service has its own queue, so a slow one does not hold up the other.
    ServiceQueue &queue = prefix.isEmpty() ? m_squares : m_wides;
    queue.waiting.append(Waiting{name, key, prefix});
    startWaiting(queue);
}

void ArtistPhotos::startWaiting(ServiceQueue &queue)
{
    while (queue.running < kFetchesAtOnce && !queue.waiting.isEmpty()) {
        const Waiting next = queue.waiting.takeFirst();
        // Counted here and not in the task, so the loop sees the new number at once and cannot
        // start more than kFetchesAtOnce.
        ++queue.running;
        const QPointer self(this);
        MusicWeb &web = m_web;
        m_web.pool().start([self, &web, &queue, folder = m_folder, next] {
            const LookupCall call{web, false, {}};
            const Fetched fetched = next.prefix.isEmpty() ? download(call, folder, next.name, next.key)
                                                          : downloadWide(call, folder, next.name, next.key);
            QMetaObject::invokeMethod(
                self.data(),
                // A QString, not the builder `+` gives: the builder would refer into this task,
                // gone by the time the main thread runs.
                [self, &queue, entryKey = QString(next.prefix + next.key), fetched] {
                    if (self)
                        self->finish(queue, entryKey, fetched);
                },
                Qt::QueuedConnection);
        });
    }
}

void ArtistPhotos::finish(ServiceQueue &queue, const QString &entryKey, const Fetched &fetched)
{
    --queue.running;
    m_pending.remove(entryKey);
    // An answer without a picture is recorded too, with no path, and holds off the next search for
    // kRetrySeconds.
    if (fetched.answered) {
        m_unanswered.remove(entryKey);
        m_known.insert(entryKey, Known{fetched.path, m_clock.now()});
        save();
        Q_EMIT knownChanged();
    } else {
        // The index entry stays untouched and nothing is saved, so a picture known earlier
        // survives a network failure.
        m_unanswered.insert(entryKey, m_clock.now());
    }
    // The place freed above goes to the next in the queue; without this call the rest would wait
    // until another artist is asked for.
    startWaiting(queue);
}

ArtistPhotos::Fetched ArtistPhotos::download(const LookupCall &call, const QString &folder, const QString &name,
                                             const QString &key)
{
    // Named by the full name's key whichever candidate succeeds: a picture found as "A" is stored
    // for "A & B".
    const QString path = QDir(folder).filePath(fileName(key));
    bool unanswered = false;
    for (const QString &candidate : candidateNames(name)) {
        const std::optional<QUrl> url = lookupAddress(call.web.endpoints().deezer, QStringLiteral("/search/artist"),
                                                      {{QStringLiteral("q"), candidate}, {QStringLiteral("limit"), QStringLiteral("5")}});
        if (!url)
            return {};
        const std::optional<QJsonObject> answer = answerObject(ask(call, *url, unanswered));
        // The next candidate may still succeed; whether this request failed or merely missed is
        // kept in `unanswered`.
        if (!answer)
            continue;
        const std::optional<QJsonObject> artist = sameArtist(answer->value(QStringLiteral("data")), QStringLiteral("name"), candidate);
        if (!artist)
            continue;
        const QString picture = artist->value(QStringLiteral("picture_xl")).toString();
        // "/artist//" is Deezer's address of its own placeholder.
        if (picture.contains(QLatin1String("/artist//")))
            continue;
        const std::optional<QUrl> address = MusicLookup::webAddress(picture);
        if (!address)
            continue;
        if (std::optional<QString> stored = storePicture(call, *address, path, unanswered))
            return {stored, true};
    }
    // A miss is final only if each request got through. If "A & B" times out and "A" is not found,
    // the fetch counts as unanswered and may be tried again after kUnansweredRetrySeconds.
    return {std::nullopt, !unanswered};
}

ArtistPhotos::Fetched ArtistPhotos::downloadWide(const LookupCall &call, const QString &folder, const QString &name,
                                                 const QString &key)
{
    const QString apiKey = call.web.endpoints().audioDBKey;
    // The key names a path segment: digits only.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(apiKey).hasMatch())
        return {};
    const QString path = QDir(folder).filePath(fileName(kWidePrefix + key));
    bool unanswered = false;
    for (const QString &candidate : candidateNames(name)) {
        const std::optional<QUrl> url = lookupAddress(call.web.endpoints().audioDB,
                                                      QStringLiteral("/api/v1/json/") + apiKey + QStringLiteral("/search.php"),
                                                      {{QStringLiteral("s"), candidate}});
        if (!url)
            return {};
        const std::optional<QJsonObject> answer = answerObject(ask(call, *url, unanswered));
        if (!answer)
            continue;
        const std::optional<QJsonObject> artist = sameArtist(answer->value(QStringLiteral("artists")), QStringLiteral("strArtist"), candidate);
        if (!artist)
            continue;
        // In order of preference; the first that can be stored ends the search, so a broken fanart
        // address falls back to the next member.
        for (const char *member : {"strArtistFanart", "strArtistFanart2", "strArtistWideThumb"}) {
            const QString picture = artist->value(QLatin1String(member)).toString();
            const std::optional<QUrl> address = picture.isEmpty() ? std::nullopt : MusicLookup::webAddress(picture);
            if (!address)
                continue;
            if (std::optional<QString> stored = storePicture(call, *address, path, unanswered))
                return {stored, true};
        }
    }
    return {std::nullopt, !unanswered};
}

// All or nothing: one malformed entry empties the whole index, and the pictures are then looked up
// afresh.
QHash<QString, ArtistPhotos::Known> ArtistPhotos::decode(const QByteArray &bytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return {};
    QHash<QString, Known> known;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        const QJsonValue checked = entry.value(QStringLiteral("checked"));
        const QJsonValue path = entry.value(QStringLiteral("path"));
        // 1e11 seconds are about 3,000 years, so the milliseconds computed below fit a qint64 with
        // ease.
        if (!it.value().isObject() || !checked.isDouble() || !(std::abs(checked.toDouble()) < 1e11)
            || !(path.isUndefined() || path.isString()))
            return {};
        // An entry {"checked": 86400} reads as a miss checked on 2 January 2001 at 00:00 UTC.
        // Rounding undoes the small error a fraction of a second may pick up as a double.
        known.insert(it.key(), Known{path.isString() ? std::optional(path.toString()) : std::nullopt,
                                     kReferenceDate.addMSecs(qint64(std::llround(checked.toDouble() * 1000)))});
    }
    return known;
}

QByteArray ArtistPhotos::encode(const QHash<QString, Known> &known)
{
    QJsonObject object;
    for (auto it = known.cbegin(); it != known.cend(); ++it) {
        // Keeps milliseconds as a fraction: 1500 ms are written as 1.5, which decode turns back
        // into 1500.
        QJsonObject entry{{QStringLiteral("checked"), double(kReferenceDate.msecsTo(it->checked)) / 1000}};
        // Left out for a miss, since decode accepts a missing path but not a null one.
        if (it->path)
            entry.insert(QStringLiteral("path"), *it->path);
        object.insert(it.key(), entry);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The task holds its own copy of the index, so finish may change m_known while the copy is
// encoded. QHash shares its data until one side changes, which keeps the copy cheap.
void ArtistPhotos::save()
{
    // Encoded by the writer, off the interface thread: the index grows with every artist.
    m_writer.post([known = m_known] { return encode(known); });
}
