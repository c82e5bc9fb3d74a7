/*
 * Exercises the photo store against a loopback web server, a clock set by hand and a temporary
 * folder, so requests, waits and files can be counted exactly. cached() answers at once from what
 * is known and may start a fetch in the background; its outcome shows up later in known() and, if
 * a picture was kept, as a file. Server answers must therefore be in place before a name is first
 * asked for. Square and wide photos go through the same steps under separate keys, the wide one
 * prefixed with "wide:", and through separate search services.
 */
#include "Model/Music/Lookup/MatchKeys.h"
#include "Model/Music/Lookup/Photos/ArtistPhotos.h"

#include "MusicWebRig.h"
#include "OptionalMetaTypes.h"
#include "TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>

namespace {

// A PNG padded to exactly `size` bytes; readers stop at its end, so it stays a picture.
QByteArray artistPhotosPicture(qsizetype size)
{
    // The padding is the requested size less the encoded length. A size below the encoded length
    // adds nothing, and the result is then longer than asked for.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QByteArray bytes = buffer.data();
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

QByteArray artistPhotosJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The store over a loopback Deezer and TheAudioDB, with an artwork folder of its own.
struct ArtistPhotosRig : MusicWebRig
{
    // Declared before the store, so that the folder exists when the store takes its path and is
    // removed after the store is gone.
    QTemporaryDir folder;
    ArtistPhotos photos{web, clock, folder.path()};

    ArtistPhotosRig()
        : MusicWebRig([](MusicWebEndpoints &endpoints) { endpoints.audioDBKey = QStringLiteral("123"); })
    {
        // The store reports itself loaded some time after construction. Waiting here lets tests
        // treat an empty index and an empty request log as its settled starting state.
        QVERIFY(QTest::qWaitFor([this] { return photos.isLoaded(); }, OrvoTest::kWaitMs));
    }
    void deezerKnows(const QString &name, const QString &picture)
    {
        // The wrong artist comes first, so a lookup that took the first result without comparing
        // names would go to x.invalid and find no photo. Names are compared by key: "ANN LEE"
        // satisfies a search for "Ann Lee".
        server.answer(QStringLiteral("/search/artist"), {200, artistPhotosJson({{QStringLiteral("data"), QJsonArray{
            QJsonObject{{QStringLiteral("name"), QStringLiteral("Someone Else")}, {QStringLiteral("picture_xl"), QStringLiteral("http://x.invalid/p")}},
            QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("picture_xl"), picture}}}}})});
    }
    // Asks as a view would until the fetch it started has ended.
    std::optional<QString> settle(const QString &name, const QString &prefix = QString())
    {
        const QString key = prefix + MusicLookup::matchKey(name);
        photos.cached(name, prefix);
        // An entry with an earlier date belongs to an earlier fetch, so the date must equal the
        // current test time; this relies on the clock standing still between setNow() calls. A
        // request that fails in transport leaves no entry, and the wait then ends in a text that
        // equals no expected path.
        if (!QTest::qWaitFor([&] { return photos.known().contains(key) && photos.known()[key].checked == clock.now(); },
                             OrvoTest::kWaitMs))
            return QStringLiteral("<no fetch ended>");
        return photos.cached(name, prefix);
    }
};

} // namespace

class TestArtistPhotos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fileNames();
    void index_data();
    void index();
    void pictureSize_data();
    void pictureSize();
    void oneFetchForManyViewsAndAWeekBetweenMisses();
    void noNameNoRequest_data();
    void noNameNoRequest();
    void aDuoIsTriedAsItsFirstName();
    void wideImageTriesTheMembersInTurn();
    void aVanishedFileIsSoughtAgainAfterAWeek();
    void aBurstWaitsItsTurnAtEachService();
    void anUnansweredFetchIsNoMiss_data();
    void anUnansweredFetchIsNoMiss();
};

void TestArtistPhotos::fileNames()
{
    const QString longKey(300, u'a');
    const QString square = ArtistPhotos::fileName(longKey);
    const QString wide = ArtistPhotos::fileName(QStringLiteral("wide:") + longKey);
    // Both kinds begin with "artist-", so the square name is also checked against the wide prefix.
    // Base 36 digits contain no hyphen, which keeps the two apart.
    QVERIFY(square.startsWith(QLatin1String("artist-")) && !square.startsWith(QLatin1String("artist-wide-")));
    QVERIFY(wide.startsWith(QLatin1String("artist-wide-")));
    QVERIFY(square.size() < 40 && wide.size() < 40);
    // Keys that agree in their first 60 characters no longer share a file.
    QVERIFY(ArtistPhotos::fileName(longKey + u'b') != square);
    QCOMPARE(square, QStringLiteral("artist-") + QString::number(MusicLookup::stableHash(longKey), 36) + QStringLiteral(".img"));
}

void TestArtistPhotos::index_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("entries");
    QTest::newRow("one with a path, one without")
        << QByteArray(R"({"annlee":{"path":"\/c\/artist-1.img","checked":787000000.5},"wide:bo":{"checked":1}})") << 2;
    QTest::newRow("not JSON") << QByteArray("{") << 0;
    QTest::newRow("an array") << QByteArray("[]") << 0;
    // Entry "a" is well formed, yet the expected count is 0: one bad entry voids the whole index,
    // and decode() returns nothing rather than a part of it.
    QTest::newRow("an entry without checked") << QByteArray(R"({"a":{"checked":1},"b":{"path":"x"}})") << 0;
    QTest::newRow("a path that is no text") << QByteArray(R"({"a":{"checked":1,"path":5}})") << 0;
    QTest::newRow("a date beyond any clock") << QByteArray(R"({"a":{"checked":1e300}})") << 0;
}

void TestArtistPhotos::index()
{
    QFETCH(QByteArray, bytes);
    const QHash<QString, ArtistPhotos::Known> known = ArtistPhotos::decode(bytes);
    QTEST(int(known.size()), "entries");
    // The round trip must keep fractions of a second and missing paths. Refused input arrives here
    // as an empty index, so that case is covered as well.
    QCOMPARE(ArtistPhotos::decode(ArtistPhotos::encode(known)), known);
    if (!known.isEmpty()) {
        QCOMPARE(known[QStringLiteral("annlee")].path, QStringLiteral("/c/artist-1.img"));
        // Dates are stored as seconds from the start of 2001 in UTC, so 787000000.5 becomes
        // 787000000500 milliseconds.
        QCOMPARE(known[QStringLiteral("annlee")].checked, QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()).addMSecs(787000000500));
        QCOMPARE(known[QStringLiteral("wide:bo")].path, std::nullopt);
    }
}

void TestArtistPhotos::pictureSize_data()
{
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<bool>("kept");
    // One byte separates the first two rows, so a picture must be larger than 1000 bytes. The
    // third is long enough but does not decode, so size alone is not sufficient.
    QTest::newRow("1000 bytes") << artistPhotosPicture(1000) << false;
    QTest::newRow("1001 bytes") << artistPhotosPicture(1001) << true;
    QTest::newRow("2000 bytes that are no picture") << QByteArray(2000, 'x') << false;
}

void TestArtistPhotos::pictureSize()
{
    QFETCH(QByteArray, picture);
    QFETCH(bool, kept);
    ArtistPhotosRig rig;
    rig.server.answer(QStringLiteral("/pic/ann"), {200, picture});
    rig.deezerKnows(QStringLiteral("ANN LEE"), rig.server.url(QStringLiteral("/pic/ann")).toString());

    const std::optional<QString> path = rig.settle(QStringLiteral("Ann Lee"));

    const QString file = QDir(rig.folder.path()).filePath(ArtistPhotos::fileName(QStringLiteral("annlee")));
    // A refused picture is recorded as a miss: the entry exists, which lets settle() finish, but
    // it has no path and no file is left in the folder.
    QCOMPARE(path, kept ? std::optional(file) : std::nullopt);
    QCOMPARE(QFile::exists(file), kept);
    QCOMPARE(rig.server.requestCount(QStringLiteral("/pic/ann")), 1);
}

void TestArtistPhotos::oneFetchForManyViewsAndAWeekBetweenMisses()
{
    ArtistPhotosRig rig;
    // An empty list is a complete answer that names nobody, so it is recorded as a miss, unlike a
    // request that breaks off.
    rig.server.answer(QStringLiteral("/search/artist"), {200, artistPhotosJson({{QStringLiteral("data"), QJsonArray()}})});
    QSignalSpy changed(&rig.photos, &ArtistPhotos::knownChanged);
    // The loop does not return to the event loop, so the five asks come before the first fetch can
    // end. They have to share it, or five searches would be sent.
    for (int view = 0; view < 5; ++view)
        QCOMPARE(rig.photos.cached(QStringLiteral("Ann Lee"), QString()), std::nullopt);
    QVERIFY(QTest::qWaitFor([&] { return changed.size() == 1; }, OrvoTest::kWaitMs));
    QCOMPARE(rig.server.requestCount(QStringLiteral("/search/artist")), 1);

    // One second before the retry time the miss still holds. The other spelling has the same key,
    // "annlee", and so finds the same entry. The next step reaches the retry time exactly, which
    // is enough for a new search.
    rig.clock.setNow(rig.clock.now().addSecs(ArtistPhotos::kRetrySeconds - 1));
    rig.photos.cached(QStringLiteral("ann  lee!"), QString());
    QCOMPARE(rig.server.requestCount(QStringLiteral("/search/artist")), 1);

    rig.clock.setNow(rig.clock.now().addSecs(1));
    rig.photos.cached(QStringLiteral("Ann Lee"), QString());
    rig.photos.cached(QStringLiteral("Ann Lee"), QString());
    QVERIFY(QTest::qWaitFor([&] { return changed.size() == 2; }, OrvoTest::kWaitMs));
    QCOMPARE(rig.server.requestCount(QStringLiteral("/search/artist")), 2);
    // The index on disk holds the miss.
    QVERIFY(QTest::qWaitFor([&] {
        // The file may be written after the signal, so it is read afresh on each poll. Comparing
        // with the current time rules out the index written after the first miss.
        QFile file(QDir(rig.folder.path()).filePath(QStringLiteral("ArtistPhotos.json")));
        return file.open(QIODevice::ReadOnly) && ArtistPhotos::decode(file.readAll()).value(QStringLiteral("annlee")).checked == rig.clock.now();
    }, OrvoTest::kWaitMs));
}

void TestArtistPhotos::noNameNoRequest_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("unknown artist") << QStringLiteral("Unknown Artist");
    QTest::newRow("no letters or digits") << QStringLiteral("?! …");
}

void TestArtistPhotos::noNameNoRequest()
{
    QFETCH(QString, name);
    ArtistPhotosRig rig;
    QCOMPARE(rig.photos.cached(name, QString()), std::nullopt);
    QCOMPARE(rig.photos.cached(name, QStringLiteral("wide:")), std::nullopt);
    // A name that can't be looked up is not stored as a miss either, so it leaves no trace in the
    // index or at the services.
    QVERIFY(rig.photos.known().isEmpty());
    QCOMPARE(rig.server.log().size(), 0);
}

void TestArtistPhotos::aDuoIsTriedAsItsFirstName()
{
    ArtistPhotosRig rig;
    rig.server.answer(QStringLiteral("/pic/ann"), {200, artistPhotosPicture(1500)});
    // The placeholder address is passed over, then the first name alone is found.
    rig.server.script(QStringLiteral("/search/artist"), {
        {200, artistPhotosJson({{QStringLiteral("data"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Ann Lee & Bo")},
            {QStringLiteral("picture_xl"), rig.server.url(QStringLiteral("/images/artist//1000x1000.jpg")).toString()}}}}})},
        {200, artistPhotosJson({{QStringLiteral("data"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Ann Lee")},
            {QStringLiteral("picture_xl"), rig.server.url(QStringLiteral("/pic/ann")).toString()}}}}})}});

    // settle() waits for an entry under the full name as asked, although the shorter name is the
    // one that finds the picture.
    QVERIFY(rig.settle(QStringLiteral("Ann Lee & Bo")));

    const QList<LoopbackHttpServer::Request> log = rig.server.log();
    QCOMPARE(log.size(), 3);
    QCOMPARE(log[0].queryValue(QStringLiteral("q")), QStringLiteral("Ann Lee & Bo"));
    QCOMPARE(log[0].queryValue(QStringLiteral("limit")), QStringLiteral("5"));
    QCOMPARE(log[1].queryValue(QStringLiteral("q")), QStringLiteral("Ann Lee"));
    QCOMPARE(log[2].path, QStringLiteral("/pic/ann"));
}

void TestArtistPhotos::wideImageTriesTheMembersInTurn()
{
    ArtistPhotosRig rig;
    rig.server.answer(QStringLiteral("/fanart2"), {200, artistPhotosPicture(3000)});
    // The "123" in the path is the key set by the rig. No picture is set up for /fanart, so the
    // fetch has to go on to /fanart2. The file: address must not end up as the stored path.
    rig.server.answer(QStringLiteral("/api/v1/json/123/search.php"), {200, artistPhotosJson({{QStringLiteral("artists"), QJsonArray{QJsonObject{
        {QStringLiteral("strArtist"), QStringLiteral("Ann Lee")},
        {QStringLiteral("strArtistFanart"), rig.server.url(QStringLiteral("/fanart")).toString()},
        {QStringLiteral("strArtistFanart2"), rig.server.url(QStringLiteral("/fanart2")).toString()},
        {QStringLiteral("strArtistWideThumb"), QStringLiteral("file:///etc/passwd")}}}}})});

    const std::optional<QString> path = rig.settle(QStringLiteral("Ann Lee"), QStringLiteral("wide:"));

    QCOMPARE(path, QDir(rig.folder.path()).filePath(ArtistPhotos::fileName(QStringLiteral("wide:annlee"))));
    QStringList paths;
    for (const auto &request : rig.server.log())
        paths.append(request.path);
    // The exact list fixes the order too: after a picture fails, the next address comes from the
    // same answer, without a second search.
    QCOMPARE(paths, (QStringList{QStringLiteral("/api/v1/json/123/search.php"), QStringLiteral("/fanart"), QStringLiteral("/fanart2")}));
    QCOMPARE(rig.server.log().first().queryValue(QStringLiteral("s")), QStringLiteral("Ann Lee"));
}

void TestArtistPhotos::aVanishedFileIsSoughtAgainAfterAWeek()
{
    ArtistPhotosRig rig;
    rig.server.answer(QStringLiteral("/pic/ann"), {200, artistPhotosPicture(1500)});
    rig.deezerKnows(QStringLiteral("Ann Lee"), rig.server.url(QStringLiteral("/pic/ann")).toString());
    const std::optional<QString> path = rig.settle(QStringLiteral("Ann Lee"));
    QVERIFY(path);
    QVERIFY(QFile::remove(*path));

    // The entry still names a photo, but cached() does not hand out a path whose file is gone. The
    // entry keeps its date, so the lost file waits out the same retry time as a miss.
    QCOMPARE(rig.photos.cached(QStringLiteral("Ann Lee"), QString()), std::nullopt);
    QCOMPARE(rig.server.requestCount(QStringLiteral("/search/artist")), 1);
    rig.clock.setNow(rig.clock.now().addSecs(ArtistPhotos::kRetrySeconds));
    QCOMPARE(rig.settle(QStringLiteral("Ann Lee")), path);
    QCOMPARE(rig.server.requestCount(QStringLiteral("/search/artist")), 2);
}

// A screenful of new artists: each service runs a few fetches and queues the rest, and every
// fetch ends in its turn, its entry no longer pending, however many end at once.
void TestArtistPhotos::aBurstWaitsItsTurnAtEachService()
{
    ArtistPhotosRig rig;
    const QString wideSearch = QStringLiteral("/api/v1/json/123/search.php");
    // Held answers keep the first fetches open. Otherwise a quick one could end and let the next
    // start before the running ones are counted.
    LoopbackHttpServer::Answer held{200, artistPhotosJson({{QStringLiteral("data"), QJsonArray()}})};
    held.hold = true;
    rig.server.answer(QStringLiteral("/search/artist"), held);
    held.body = artistPhotosJson({{QStringLiteral("artists"), QJsonArray()}});
    rig.server.answer(wideSearch, held);
    constexpr int artists = 30;
    for (int artist = 0; artist < artists; ++artist) {
        const QString name = QStringLiteral("Artist %1").arg(artist);
        rig.photos.cached(name, QString());
        rig.photos.cached(name, QStringLiteral("wide:"));
    }

    // Thirty artists in two kinds make 60 asks under different keys, yet each service may run
    // kFetchesAtOnce of them. The pool shows what was started, the log what reached the server.
    QCOMPARE(rig.web.pool().runningTasks(), 2 * ArtistPhotos::kFetchesAtOnce);
    QTRY_COMPARE_WITH_TIMEOUT(rig.server.log().size(), 2 * ArtistPhotos::kFetchesAtOnce, OrvoTest::kWaitMs);
    held.hold = false;
    // Order matters: the body is still the "artists" answer here, and it is changed to the "data"
    // answer before it goes to the other service.
    rig.server.answer(wideSearch, held);
    held.body = artistPhotosJson({{QStringLiteral("data"), QJsonArray()}});
    rig.server.answer(QStringLiteral("/search/artist"), held);
    // Released as long as any is held: a request that arrived as the answers changed may have
    // been held after an earlier release. Every queued fetch then takes its turn and ends.
    const auto anyFetching = [&] {
        for (int artist = 0; artist < artists; ++artist) {
            const QString key = MusicLookup::matchKey(QStringLiteral("Artist %1").arg(artist));
            if (rig.photos.isFetching(key) || rig.photos.isFetching(QStringLiteral("wide:") + key))
                return true;
        }
        return false;
    };
    // The comma expression releases both services on each poll and takes its value from
    // !anyFetching(). The outer parentheses stop its commas from splitting the macro's arguments.
    QTRY_VERIFY_WITH_TIMEOUT((rig.server.release(wideSearch), rig.server.release(QStringLiteral("/search/artist")),
                              !anyFetching()),
                             OrvoTest::kWaitMs);
    QCOMPARE_GE(rig.server.requestCount(QStringLiteral("/search/artist")), artists);
    QCOMPARE_GE(rig.server.requestCount(wideSearch), artists);
}

void TestArtistPhotos::anUnansweredFetchIsNoMiss_data()
{
    QTest::addColumn<LoopbackHttpServer::Answer>("search");
    QTest::addColumn<LoopbackHttpServer::Answer>("picture");
    LoopbackHttpServer::Answer closed;
    closed.close = true;
    LoopbackHttpServer::Answer cutShort{200, artistPhotosPicture(1500)};
    cutShort.missingBytes = 500;
    QTest::newRow("the search closed unanswered") << closed << LoopbackHttpServer::Answer{200, artistPhotosPicture(1500)};
    QTest::newRow("the picture cut short") << LoopbackHttpServer::Answer{} << cutShort;
}

// A request that fails in transport proves nothing about the artist: nothing is recorded, and the
// photo is sought again once the short wait has passed.
void TestArtistPhotos::anUnansweredFetchIsNoMiss()
{
    QFETCH(LoopbackHttpServer::Answer, search);
    QFETCH(LoopbackHttpServer::Answer, picture);
    ArtistPhotosRig rig;
    rig.server.answer(QStringLiteral("/pic/ann"), picture);
    // The other row carries a default search answer that is not used: the search succeeds there,
    // and the failure comes from the picture.
    if (search.close)
        rig.server.answer(QStringLiteral("/search/artist"), search);
    else
        rig.deezerKnows(QStringLiteral("Ann Lee"), rig.server.url(QStringLiteral("/pic/ann")).toString());
    QSignalSpy changed(&rig.photos, &ArtistPhotos::knownChanged);

    QCOMPARE(rig.photos.cached(QStringLiteral("Ann Lee"), QString()), std::nullopt);
    // A fetch counts as under way by the time cached() returns. Without this check, the wait below
    // could pass because nothing had begun.
    QVERIFY(rig.photos.isFetching(QStringLiteral("annlee")));
    QTRY_VERIFY_WITH_TIMEOUT(!rig.photos.isFetching(QStringLiteral("annlee")), OrvoTest::kWaitMs);
    QVERIFY(!rig.photos.known().contains(QStringLiteral("annlee")));
    QCOMPARE(changed.size(), 0);

    // This wait is separate from kRetrySeconds. One second early nothing may start, and
    // isFetching() can tell at once because a new fetch would already be marked.
    rig.clock.setNow(rig.clock.now().addSecs(ArtistPhotos::kUnansweredRetrySeconds - 1));
    rig.photos.cached(QStringLiteral("Ann Lee"), QString());
    QVERIFY(!rig.photos.isFetching(QStringLiteral("annlee")));

    rig.clock.setNow(rig.clock.now().addSecs(1));
    rig.server.answer(QStringLiteral("/pic/ann"), {200, artistPhotosPicture(1500)});
    rig.deezerKnows(QStringLiteral("Ann Lee"), rig.server.url(QStringLiteral("/pic/ann")).toString());
    QCOMPARE(rig.settle(QStringLiteral("Ann Lee")),
             QDir(rig.folder.path()).filePath(ArtistPhotos::fileName(QStringLiteral("annlee"))));
}

ORVO_TEST_MAIN(TestArtistPhotos)
#include "tst_artistphotos.moc"
