/*
 * Tests how a folder's tracks are matched with the releases an online music database lists for
 * their album, and what is then recorded. Plain functions build both sides, the tracks and the
 * JSON answers, with agreeing album, artist and lengths, so that a test changes just what it is
 * about. EditionRig joins them to a fake server and a MusicInfo store in a temporary folder: a
 * test sets the answers, identifies the group, then reads the store and the server's request log.
 */
#include "Model/Music/Library/Info/MusicInfo.h"
#include "Model/Music/Library/MusicFiles.h"
#include "Model/Music/Library/Track.h"
#include "Model/Music/Lookup/EditionIdentify.h"

#include "MusicWebRig.h"
#include "TestMain.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace {

QString editionReleaseId(int n)
{
    // Pads n with zeros to twelve digits, so 5 gives eeeeeeee-0000-4000-8000-000000000005, the
    // shape of the ids that name releases.
    return QStringLiteral("eeeeeeee-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

// The default artwork is the placeholder, which leaves room for a cover to be fetched; a test that
// passes a path of its own stands for a folder with real artwork. Ids count from 0 but track
// numbers from 1, so file-0 is track 1.
QList<Track> editionGroup(const QStringList &titles, const QString &artwork = QString::fromUtf16(MusicFiles::kPlaceholderArtwork))
{
    QList<Track> group;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        Track track;
        track.id = QStringLiteral("file-%1").arg(i);
        track.title = titles[i];
        track.artist = QStringLiteral("The Quiet Hours");
        track.album = QStringLiteral("Night Drive");
        track.artwork = artwork;
        track.trackNumber = i + 1;
        track.length = 200;
        group.append(track);
    }
    return group;
}

QJsonObject editionSearchRelease(int n, const QString &disambiguation, int trackCount, int score = 100,
                                 const QString &title = QStringLiteral("Night Drive"))
{
    return {{QStringLiteral("id"), editionReleaseId(n)}, {QStringLiteral("title"), title},
            {QStringLiteral("disambiguation"), disambiguation}, {QStringLiteral("score"), score},
            {QStringLiteral("track-count"), trackCount},
            {QStringLiteral("artist-credit"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("The Quiet Hours")}}}}};
}

QByteArray editionDetails(const QString &disambiguation, const QStringList &titles, double seconds = 200)
{
    QJsonArray tracks;
    // Lengths go out in milliseconds, as the web service gives them, while Track holds seconds:
    // the default 200 becomes 200000 and equals the length editionGroup gives.
    for (const QString &title : titles)
        tracks.append(QJsonObject{{QStringLiteral("title"), title}, {QStringLiteral("length"), seconds * 1000}});
    return QJsonDocument(QJsonObject{{QStringLiteral("title"), QStringLiteral("Night Drive")},
                                     {QStringLiteral("disambiguation"), disambiguation},
                                     {QStringLiteral("media"), QJsonArray{QJsonObject{{QStringLiteral("tracks"), tracks}}}}})
        .toJson(QJsonDocument::Compact);
}

QStringList editionTitles(int count)
{
    QStringList titles;
    for (int i = 0; i < count; ++i)
        titles.append(QStringLiteral("Song %1").arg(QChar(u'A' + i)));
    return titles;
}

struct EditionRig : MusicWebRig
{
    QTemporaryDir folder;
    // Built after folder, whose path it needs, so the order of these two members must stay.
    MusicInfo info{QDir(folder.path()).filePath(QStringLiteral("MusicInfo.json")), clock};

    void search(const QJsonArray &releases)
    {
        server.answer(QStringLiteral("/ws/2/release/"),
                      {200, QJsonDocument(QJsonObject{{QStringLiteral("releases"), releases}}).toJson(QJsonDocument::Compact)});
    }
    void details(int n, const QByteArray &body) { server.answer(QStringLiteral("/ws/2/release/") + editionReleaseId(n), {200, body}); }
    bool identify(const QList<Track> &group)
    {
        return run([&] { return MusicLookup::identifyEdition(call(), info, folder.path(), group); });
    }
    std::optional<QString> edition(const QString &id) const
    {
        // Gives nullopt both for a track without an entry and for an entry without an edition. An
        // edition that is present but empty is a third answer, and the tests for releases that do
        // not fit depend on telling it apart.
        const std::optional<MusicInfoEntry> entry = info[id];
        return entry ? entry->edition : std::nullopt;
    }
};

} // namespace

class TestEditionIdentify : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void editionName_data();
    void editionName();
    void editionFit_data();
    void editionFit();
    void picksTheBestFittingRelease();
    void equalScoresGoToTheCommonerName();
    void aShareOfMatchesIsNeeded_data();
    void aShareOfMatchesIsNeeded();
    void noReleaseFits();
    void anUnansweredSearchRecordsNothing();
};

void TestEditionIdentify::editionName_data()
{
    QTest::addColumn<QString>("disambiguation");
    QTest::addColumn<QString>("name");
    QTest::newRow("capitalised") << QStringLiteral("deluxe edition") << QStringLiteral("Night Drive (Deluxe Edition)");
    // Blanks at both ends go, the capitals are lowered, and then each word gets its first letter
    // raised: JAPAN only becomes Japan Only.
    QTest::newRow("upper case lowered") << QStringLiteral("\tJAPAN only ") << QStringLiteral("Night Drive (Japan Only)");
    QTest::newRow("blank") << QStringLiteral(" \t ") << QStringLiteral("Night Drive");
}

void TestEditionIdentify::editionName()
{
    QFETCH(QString, disambiguation);
    QTEST(MusicLookup::editionName({{QStringLiteral("title"), QStringLiteral("Night Drive")},
                                    {QStringLiteral("disambiguation"), disambiguation}}), "name");
}

void TestEditionIdentify::editionFit_data()
{
    QTest::addColumn<QStringList>("releaseTitles");
    QTest::addColumn<double>("score");
    QTest::addColumn<int>("matched");
    // Three tracks earn 7.5, so a full match is worth 2.5. The release's tracks last 201 seconds
    // against the group's 200, and that second costs nothing.
    QTest::newRow("all in place") << editionTitles(3) << 7.5 << 3;
    // Two matches would earn 5.0; the release that lacks Song B ends 0.5 below that.
    QTest::newRow("one missing") << QStringList{QStringLiteral("Song A"), QStringLiteral("Song C")} << 4.5 << 2;
    QTest::newRow("a suffix the variants drop") << QStringList{QStringLiteral("Song A - 2011 Remaster"), QStringLiteral("Song B"), QStringLiteral("Song C")} << 7.5 << 3;
}

void TestEditionIdentify::editionFit()
{
    QFETCH(QStringList, releaseTitles);
    QList<MusicLookup::ReleaseTrack> tracks;
    for (const QString &title : releaseTitles)
        tracks.append({title, 201});
    const MusicLookup::EditionFit fit = MusicLookup::editionFit(editionGroup(editionTitles(3)), tracks);
    QTEST(fit.score, "score");
    QTEST(fit.matched, "matched");
}

void TestEditionIdentify::picksTheBestFittingRelease()
{
    EditionRig rig;
    const QStringList five = editionTitles(5);
    // Release 1 falls out at 79 while release 5 stays at 80, and release 2 lists 4 tracks for a
    // group of 5. Release 6 shares name and track count with release 5, so one of them is enough.
    rig.search({editionSearchRelease(1, QStringLiteral("low score"), 5, 79),
                editionSearchRelease(2, QStringLiteral("too short"), 4),
                editionSearchRelease(3, QStringLiteral("three fit"), 5),
                editionSearchRelease(4, QStringLiteral("twelve"), 7),
                editionSearchRelease(5, QStringLiteral("deluxe"), 5, 80),
                editionSearchRelease(6, QStringLiteral("deluxe"), 5)});
    rig.details(3, editionDetails(QStringLiteral("three fit"), {QStringLiteral("Song A"), QStringLiteral("Song B"), QStringLiteral("Song C"), QStringLiteral("X"), QStringLiteral("Y")}));
    rig.details(4, editionDetails(QStringLiteral("twelve"), five + QStringList{QStringLiteral("Bonus 1"), QStringLiteral("Bonus 2")}));
    rig.details(5, editionDetails(QStringLiteral("deluxe"), five));
    rig.server.image(QStringLiteral("/release/") + editionReleaseId(5) + QStringLiteral("/front-500"), QSize(6, 6));
    const QList<Track> group = editionGroup(five);

    QVERIFY(rig.identify(group));

    // Three of five is too few; the 7-track release loses 1.0 of its 12.5; the duplicate is never asked.
    for (const Track &track : group)
        QCOMPARE(rig.edition(track.id).value_or(QString()), QStringLiteral("Night Drive (Deluxe)"));
    QStringList asked;
    for (const auto &request : rig.server.log())
        asked.append(request.path);
    QCOMPARE(asked, (QStringList{QStringLiteral("/ws/2/release/"), QStringLiteral("/ws/2/release/") + editionReleaseId(3),
                                 QStringLiteral("/ws/2/release/") + editionReleaseId(4), QStringLiteral("/ws/2/release/") + editionReleaseId(5),
                                 QStringLiteral("/release/") + editionReleaseId(5) + QStringLiteral("/front-500")}));
    QCOMPARE(rig.server.log().first().queryValue(QStringLiteral("query")),
             QStringLiteral("release:\"Night Drive\" AND artist:\"The Quiet Hours\" AND status:official"));
    // The group came with placeholder artwork, so the winner's front image is stored under the
    // release id and the entry points to that file.
    const QString cover = QDir(rig.folder.path()).filePath(QStringLiteral("release-") + editionReleaseId(5) + QStringLiteral(".img"));
    QCOMPARE(rig.info[group.first().id]->artwork.value_or(QString()), cover);
    QCOMPARE(QImage(cover).width(), 6);
}

void TestEditionIdentify::equalScoresGoToTheCommonerName()
{
    EditionRig rig;
    // Releases 1 and 2 both fit in full, and release 1 comes first. Release 3 has a search score
    // of 10 and no details here, yet its name makes common occur twice against once for first,
    // which settles the tie.
    rig.search({editionSearchRelease(1, QStringLiteral("first"), 3), editionSearchRelease(2, QStringLiteral("common"), 3),
                editionSearchRelease(3, QStringLiteral("common"), 3, 10)});
    rig.details(1, editionDetails(QStringLiteral("first"), editionTitles(3)));
    rig.details(2, editionDetails(QStringLiteral("common"), editionTitles(3)));
    QVERIFY(rig.identify(editionGroup(editionTitles(3), QStringLiteral("/real/cover.png"))));
    QCOMPARE(rig.edition(QStringLiteral("file-0")).value_or(QString()), QStringLiteral("Night Drive (Common)"));
    QCOMPARE(rig.server.requestCount(QStringLiteral("/release/") + editionReleaseId(2) + QStringLiteral("/front-500")), 0);
}

void TestEditionIdentify::aShareOfMatchesIsNeeded_data()
{
    QTest::addColumn<int>("matching");
    QTest::addColumn<QString>("edition");
    // Four of five, a share of 0.8, is enough; three of five, 0.6, is not, and then an empty
    // edition is recorded.
    QTest::newRow("4 of 5") << 4 << QStringLiteral("Night Drive (Fits)");
    QTest::newRow("3 of 5") << 3 << QString("");
}

void TestEditionIdentify::aShareOfMatchesIsNeeded()
{
    QFETCH(int, matching);
    EditionRig rig;
    rig.search({editionSearchRelease(1, QStringLiteral("fits"), 5)});
    QStringList titles = editionTitles(matching);
    while (titles.size() < 5)
        titles.append(QStringLiteral("Other %1").arg(titles.size()));
    rig.details(1, editionDetails(QStringLiteral("fits"), titles));
    rig.identify(editionGroup(editionTitles(5), QStringLiteral("/real/cover.png")));
    // The word none would show up if nothing had been recorded, so the 3 of 5 row proves that an
    // empty edition was stored.
    QTEST(rig.edition(QStringLiteral("file-4")).value_or(QStringLiteral("none")), "edition");
}

void TestEditionIdentify::noReleaseFits()
{
    EditionRig rig;
    rig.search({editionSearchRelease(1, QString(), 3)});
    rig.details(1, editionDetails(QString(), {QStringLiteral("Other")}));
    QVERIFY(!rig.identify(editionGroup(editionTitles(3))));
    // The answer is false, yet an empty edition is stored. The two requests are the search and the
    // details; no cover is asked for although the artwork is the placeholder.
    QCOMPARE(rig.edition(QStringLiteral("file-2")), std::optional<QString>(QString()));
    QCOMPARE(rig.server.log().size(), 2);
}

void TestEditionIdentify::anUnansweredSearchRecordsNothing()
{
    EditionRig rig;
    rig.server.answer(QStringLiteral("/ws/2/release/"), {503, "{}"});
    QVERIFY(!rig.identify(editionGroup(editionTitles(2))));
    QVERIFY(!rig.info[QStringLiteral("file-0")]);
    // The failing search reaches the server three times before identifying gives up, and no entry
    // is made, so the track stays as unidentified as it was.
    QCOMPARE(rig.server.log().size(), 3);
}

ORVO_TEST_MAIN(TestEditionIdentify)
#include "tst_editionidentify.moc"
