/*
 * Checks how an album's cover is scored, named, searched for, downloaded and recorded. The look-up
 * tests share one kind of rig: a test first sets the server's answers by path, then calls find(),
 * and last reads the server's log, whose order shows what was asked and when. The cover's file
 * name is made from the album and artist joined together, so coverPath() can tell beforehand where
 * find() will put the picture. The scoring, naming and recording tests call their functions
 * directly and need no server.
 */
#include "Model/Music/Library/Info/MusicInfo.h"
#include "Model/Music/Library/Track.h"
#include "Model/Music/Lookup/AlbumCover.h"
#include "Model/Music/Lookup/MatchKeys.h"

#include "MusicWebRig.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace {

// The id of the group that scores 84 in releaseGroups(); its picture must not be asked for there.
const QString kCoverGroupId = QStringLiteral("0f3c5e1a-7b2d-4c8e-9a6f-1d2e3f4a5b6c");

// One result of the store's search. The tests give an artwork address on the rig's own server that
// ends in 100x100bb.jpg, and expect the request to go to 1000x1000bb.jpg beside it.
QJsonObject coverStoreAlbum(const QString &album, const QString &artist, const QUrl &artwork)
{
    return {{QStringLiteral("collectionName"), album}, {QStringLiteral("artistName"), artist},
            {QStringLiteral("artworkUrl100"), artwork.toString()}};
}

// An empty array still makes a well-formed answer, one that holds no albums; that differs from the
// unreadable body in noReleaseGroupsWithoutLeave().
QByteArray coverStoreBody(const QJsonArray &results)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("results"), results}}).toJson(QJsonDocument::Compact);
}

// One group as the release group search lists it, with the artist's name inside a list of credits.
// The default artist is the one releaseGroups() looks for, so its groups differ only in id, title,
// score and type.
QJsonObject coverGroup(const QString &id, const QString &title, int score, const QString &type,
                       const QString &artist = QStringLiteral("The Quiet Hours"))
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("title"), title}, {QStringLiteral("score"), score},
            {QStringLiteral("primary-type"), type},
            {QStringLiteral("artist-credit"), QJsonArray{QJsonObject{{QStringLiteral("name"), artist}}}}};
}

// A rig with an artwork folder; the user is in the US unless a test says otherwise.
struct AlbumCoverRig : MusicWebRig
{
    // Each rig starts with an empty folder, which is removed with its covers when the rig goes.
    QTemporaryDir folder;
    AlbumCoverRig() { web.setRegion(QStringLiteral("US")); }

    // Runs the look-up to its end and gives the cover's path, or nothing when none was found. The
    // key is the plain album and artist with a bar between, not the folded form of albumKey();
    // coverPath() must join them in the same way, or the two would speak of different files.
    std::optional<QString> find(const QString &album, const QString &artist, bool musicBrainz)
    {
        return run([&] {
            return MusicLookup::albumCover(call(), folder.path(), album, artist, album + QLatin1Char('|') + artist, musicBrainz);
        });
    }
    QString coverPath(const QString &album, const QString &artist) const
    {
        return QDir(folder.path()).filePath(MusicLookup::albumCoverName(album + QLatin1Char('|') + artist));
    }
    // The paths asked so far, in order and with repeats. Queries are left out, so searches for
    // different titles or storefronts all read as /search.
    QStringList paths() const
    {
        QStringList paths;
        for (const auto &request : server.log())
            paths.append(request.path);
        return paths;
    }
};

} // namespace

// A slot that needs a server or a folder makes its own, so no slot depends on answers or files
// left by another.
class TestAlbumCover : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storeAlbumScore_data();
    void storeAlbumScore();
    void keyAndName();
    void searchesEachTitleInEachStorefront();
    void downloadsOnlyTheEarliestBest();
    void anExistingCoverCostsNoRequest();
    void aFileThatIsNoImageIsSearchedAgain();
    void bytesThatAreNoImageAreNotWritten();
    void releaseGroups();
    void noReleaseGroupsWithoutLeave();
    void recordingACoverKeepsTheRestOfTheEntry();
};

// The counts in the row names are of letters beyond the wanted title, without the space: "Blue
// Moon" has 4 more than "Blue". The longer the rest, the lower the score: 4 more gives 4, 8 more
// gives 3 and 24 more gives 1.
void TestAlbumCover::storeAlbumScore_data()
{
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QString>("found");
    QTest::addColumn<int>("score");
    QTest::newRow("same key") << QStringLiteral("Blue") << QStringLiteral("BLUE!") << 10;
    QTest::newRow("same base") << QStringLiteral("Blue") << QStringLiteral("Blue (Deluxe)") << 8;
    QTest::newRow("begins with, 4 more") << QStringLiteral("Blue") << QStringLiteral("Blue Moon") << 4;
    QTest::newRow("begins with, 8 more") << QStringLiteral("Blue") << QStringLiteral("Blue abcdefgh") << 3;
    QTest::newRow("begins with, 24 more") << QStringLiteral("Blue") << QStringLiteral("Blue abcdefghijklmnopqrstuvwx") << 1;
    QTest::newRow("another album") << QStringLiteral("Blue") << QStringLiteral("Red") << 0;
}

// The score is optional, and value_or(0) turns a missing one into 0, so the row for another album
// passes whether the function gives 0 or nothing.
void TestAlbumCover::storeAlbumScore()
{
    QFETCH(QString, wanted);
    QFETCH(QString, found);
    QTEST(MusicLookup::storeAlbumScore(wanted, found).value_or(0), "score");
}

// The key drops case, spaces and the bracketed part of the title. An album artist, once set, takes
// the place of the track's artist, so the songs of a compilation share one key.
void TestAlbumCover::keyAndName()
{
    Track track;
    track.album = QStringLiteral("Blue Skies (Remastered)");
    track.artist = QStringLiteral("The Quiet Hours");
    QCOMPARE(MusicLookup::albumKey(track), QStringLiteral("blueskies|thequiethours"));
    track.albumArtist = QStringLiteral("Various");
    QCOMPARE(MusicLookup::albumKey(track), QStringLiteral("blueskies|various"));
    // The number is written in base 36, which makes the whole name "album-3t3a.img". Covers are
    // found again by this name, so a change to it would leave those already saved unused.
    QCOMPARE(MusicLookup::albumCoverName(QStringLiteral("a")), QStringLiteral("album-") + QString::number(177670, 36) + QStringLiteral(".img"));
}

// With no albums in any answer the look-up goes through everything it can try: the full title and
// then the title without its bracketed part, first in the user's own storefront and then in the
// Japanese one.
void TestAlbumCover::searchesEachTitleInEachStorefront()
{
    AlbumCoverRig rig;
    rig.server.answer(QStringLiteral("/search"), {200, coverStoreBody({})});

    QVERIFY(!rig.find(QStringLiteral("さくら (Deluxe Edition)"), QStringLiteral("The Quiet Hours"), false));

    QStringList asked;
    for (const auto &request : rig.server.log())
        asked.append(request.queryValue(QStringLiteral("term")) + QLatin1Char('@') + request.queryValue(QStringLiteral("country")));
    // The order counts too: both titles are asked in one storefront before the next storefront is
    // tried.
    QCOMPARE(asked, (QStringList{QStringLiteral("The Quiet Hours さくら (Deluxe Edition)@US"), QStringLiteral("The Quiet Hours さくら@US"),
                                 QStringLiteral("The Quiet Hours さくら (Deluxe Edition)@JP"), QStringLiteral("The Quiet Hours さくら@JP")}));
    QCOMPARE(rig.server.log().first().queryValue(QStringLiteral("entity")), QStringLiteral("album"));
    QCOMPARE(rig.server.log().first().queryValue(QStringLiteral("limit")), QStringLiteral("25"));
}

// By storeAlbumScore() "Blue Moon" gets 4 and "Blue (Deluxe)" 8, and "Blue [Remaster]" must not
// beat the latter, which comes first. The exact title by "Someone Else" is passed over because of
// its artist, while "The Quiet Hours & Friends" still counts as a match.
void TestAlbumCover::downloadsOnlyTheEarliestBest()
{
    AlbumCoverRig rig;
    // Both candidates' pictures are served, so the choice of the first cannot come from a failed
    // download of the second. They exist only in the large size, though the results name the small
    // one.
    rig.server.image(QStringLiteral("/img/first/1000x1000bb.jpg"), QSize(8, 8));
    rig.server.image(QStringLiteral("/img/second/1000x1000bb.jpg"), QSize(8, 8));
    rig.server.answer(QStringLiteral("/search"), {200, coverStoreBody({
        coverStoreAlbum(QStringLiteral("Blue Moon"), QStringLiteral("The Quiet Hours"), rig.server.url(QStringLiteral("/img/moon/100x100bb.jpg"))),
        coverStoreAlbum(QStringLiteral("Blue (Deluxe)"), QStringLiteral("The Quiet Hours & Friends"), rig.server.url(QStringLiteral("/img/first/100x100bb.jpg"))),
        coverStoreAlbum(QStringLiteral("Blue [Remaster]"), QStringLiteral("The Quiet Hours"), rig.server.url(QStringLiteral("/img/second/100x100bb.jpg"))),
        coverStoreAlbum(QStringLiteral("Blue"), QStringLiteral("Someone Else"), rig.server.url(QStringLiteral("/img/other/100x100bb.jpg")))})});

    const std::optional<QString> cover = rig.find(QStringLiteral("Blue"), QStringLiteral("The Quiet Hours"), false);

    QCOMPARE(cover.value_or(QString()), rig.coverPath(QStringLiteral("Blue"), QStringLiteral("The Quiet Hours")));
    QCOMPARE(rig.paths(), (QStringList{QStringLiteral("/search"), QStringLiteral("/img/first/1000x1000bb.jpg")}));
    // The path can be read here because an empty result would have failed the comparison above and
    // left the test.
    QFile file(*cover);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The first bytes are checked because neither the .jpg of the address nor the .img of the file
    // name tells the format.
    QVERIFY(file.readAll().startsWith("\x89PNG"));
}

// Release groups are allowed here, so the empty log shows that a readable picture in the folder
// keeps both sources from being asked.
void TestAlbumCover::anExistingCoverCostsNoRequest()
{
    AlbumCoverRig rig;
    QImage(4, 4, QImage::Format_RGB32).save(rig.coverPath(QStringLiteral("Blue"), QStringLiteral("X")), "PNG");
    QCOMPARE(rig.find(QStringLiteral("Blue"), QStringLiteral("X"), true).value_or(QString()), rig.coverPath(QStringLiteral("Blue"), QStringLiteral("X")));
    QVERIFY(rig.server.log().isEmpty());
}

// A file in the cover's place is not enough; it must load as a picture. Otherwise the search runs
// again and the new picture replaces the file at the same path, which the width of 8 from the
// served image proves.
void TestAlbumCover::aFileThatIsNoImageIsSearchedAgain()
{
    AlbumCoverRig rig;
    const QString path = rig.coverPath(QStringLiteral("Blue"), QStringLiteral("X"));
    QFile damaged(path);
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("<html>not a picture</html>");
    // Closing flushes the bytes, so the look-up finds the damaged file complete on disk.
    damaged.close();
    rig.server.image(QStringLiteral("/img/b/1000x1000bb.jpg"), QSize(8, 8));
    rig.server.answer(QStringLiteral("/search"), {200, coverStoreBody({
        coverStoreAlbum(QStringLiteral("Blue"), QStringLiteral("X"), rig.server.url(QStringLiteral("/img/b/100x100bb.jpg")))})});

    QCOMPARE(rig.find(QStringLiteral("Blue"), QStringLiteral("X"), false).value_or(QString()), path);
    QCOMPARE(rig.server.requestCount(QStringLiteral("/img/b/1000x1000bb.jpg")), 1);
    QVERIFY(QImage(path).width() == 8);
}

// Status 200 does not make a body a cover. The one search answer serves both titles tried, "Blue
// (Deluxe)" and "Blue", so the same bad picture is fetched once for each.
void TestAlbumCover::bytesThatAreNoImageAreNotWritten()
{
    AlbumCoverRig rig;
    rig.server.answer(QStringLiteral("/img/b/1000x1000bb.jpg"), {200, "<html>an error page</html>"});
    rig.server.answer(QStringLiteral("/search"), {200, coverStoreBody({
        coverStoreAlbum(QStringLiteral("Blue (Deluxe)"), QStringLiteral("X"), rig.server.url(QStringLiteral("/img/b/100x100bb.jpg")))})});

    QVERIFY(!rig.find(QStringLiteral("Blue (Deluxe)"), QStringLiteral("X"), false));
    // Both titles were tried, each downloading its best; nothing was left behind.
    QCOMPARE(rig.server.requestCount(QStringLiteral("/img/b/1000x1000bb.jpg")), 2);
    QVERIFY(!QFile::exists(rig.coverPath(QStringLiteral("Blue (Deluxe)"), QStringLiteral("X"))));
}

// The store refuses with 429, and the look-up turns to the release groups after that single
// search, without trying the store with the shorter title.
void TestAlbumCover::releaseGroups()
{
    AlbumCoverRig rig;
    rig.server.answer(QStringLiteral("/search"), {429, "{}"});
    const QString single = QStringLiteral("11111111-1111-1111-1111-111111111111");
    const QString albumContaining = QStringLiteral("22222222-2222-2222-2222-222222222222");
    // The album at 84 is not asked for its picture although its title fits exactly, while the one
    // at 85 is. The id that is no UUID must never become part of a path. The album at 85 goes
    // before the single at 100, so type outweighs score here.
    rig.server.answer(QStringLiteral("/ws/2/release-group/"), {200, QJsonDocument(QJsonObject{{QStringLiteral("release-groups"), QJsonArray{
        coverGroup(kCoverGroupId, QStringLiteral("Blue \"Skies\""), 84, QStringLiteral("Album")),
        coverGroup(single, QStringLiteral("Blue \"Skies\""), 100, QStringLiteral("Single")),
        coverGroup(QStringLiteral("../../escape"), QStringLiteral("Blue \"Skies\""), 100, QStringLiteral("Album")),
        coverGroup(albumContaining, QStringLiteral("Blue \"Skies\" Live at Home"), 85, QStringLiteral("Album"))}}}).toJson()});
    // The album's missing picture makes the look-up go on to the single, whose picture becomes the
    // cover.
    rig.server.answer(QStringLiteral("/release-group/") + albumContaining + QStringLiteral("/front-500"), {404, "{}"});
    rig.server.image(QStringLiteral("/release-group/") + single + QStringLiteral("/front-500"), QSize(8, 8));

    QCOMPARE(rig.find(QStringLiteral("Blue \"Skies\" (Deluxe)"), QStringLiteral("The Quiet Hours"), true).value_or(QString()),
             rig.coverPath(QStringLiteral("Blue \"Skies\" (Deluxe)"), QStringLiteral("The Quiet Hours")));

    QCOMPARE(rig.paths(), (QStringList{QStringLiteral("/search"), QStringLiteral("/ws/2/release-group/"),
                                       QStringLiteral("/release-group/") + albumContaining + QStringLiteral("/front-500"),
                                       QStringLiteral("/release-group/") + single + QStringLiteral("/front-500")}));
    // The second request is the group search. It uses the title without "(Deluxe)", and the quotes
    // within the title are escaped so that they don't end the quoted phrase.
    QCOMPARE(rig.server.log()[1].queryValue(QStringLiteral("query")),
             QStringLiteral("releasegroup:\"Blue \\\"Skies\\\"\" AND artist:\"The Quiet Hours\""));
}

void TestAlbumCover::noReleaseGroupsWithoutLeave()
{
    AlbumCoverRig rig;
    rig.server.answer(QStringLiteral("/search"), {200, "not json"});
    QVERIFY(!rig.find(QStringLiteral("Blue"), QStringLiteral("X"), false));
    QCOMPARE(rig.paths(), QStringList{QStringLiteral("/search")});
}

// Only the artwork may change: "file-a" keeps its title, version and checked mark, and "file-new",
// which had no entry, gets one with defaults in the other fields.
void TestAlbumCover::recordingACoverKeepsTheRestOfTheEntry()
{
    QTemporaryDir folder;
    ManualClock clock;
    MusicInfo info(QDir(folder.path()).filePath(QStringLiteral("MusicInfo.json")), clock);
    MusicInfoEntry entry;
    entry.title = QStringLiteral("Found Title");
    entry.version = 10;
    entry.checked = true;
    info.set(QStringLiteral("file-a"), entry);

    MusicLookup::setArtwork(info, QStringLiteral("/covers/album-x.img"), QStringLiteral("file-a"));
    MusicLookup::setArtwork(info, QStringLiteral("/covers/album-y.img"), QStringLiteral("file-new"));

    entry.artwork = QStringLiteral("/covers/album-x.img");
    QCOMPARE(info[QStringLiteral("file-a")], std::optional<MusicInfoEntry>(entry));
    MusicInfoEntry blank;
    blank.artwork = QStringLiteral("/covers/album-y.img");
    QCOMPARE(info[QStringLiteral("file-new")], std::optional<MusicInfoEntry>(blank));
    // The second MusicInfo reads the same file, so the writes must be finished before it is made.
    info.waitForWrites();
    MusicInfo reread(info.filePath(), clock);
    QCOMPARE(reread[QStringLiteral("file-a")], std::optional<MusicInfoEntry>(entry));
}

ORVO_TEST_MAIN(TestAlbumCover)
#include "tst_albumcover.moc"
