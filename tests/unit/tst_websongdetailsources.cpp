/*
 * Checks the song lookups at iTunes, MusicBrainz and Discogs, and the score that rates a candidate
 * against the wanted song. Each lookup test builds a MusicWebRig, registers the server's replies
 * by path, makes the sources from rig.web and runs one lookup through rig.run. It then compares
 * the returned fields and reads the server's log to see how many requests went out and with what
 * query. The replies must be registered before the lookup runs. The tests keep apart two outcomes:
 * no value when a lookup failed, and a value with empty lists when it worked but found nothing
 * usable.
 */
#include "Model/Music/Lookup/Details/WebSongDetailSources.h"

#include "MusicWebRig.h"
#include "OptionalMetaTypes.h"
#include "TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Both ids have the 8-4-4-4-12 hexadecimal form that the MusicBrainz lookup accepts. The same
// constants go into the replies and the paths, so a request for another id would find no prepared
// answer.
const QString kDetailsRecording = QStringLiteral("11111111-2222-4333-8444-555555555555");
const QString kDetailsWork = QStringLiteral("66666666-7777-4888-9999-aaaaaaaaaaaa");

// Turns an object into the body of a reply, in compact form.
QByteArray detailsJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Builds one iTunes result with just the three texts a match is judged by. Tests insert further
// fields where they need them.
QJsonObject detailsSong(const QString &title, const QString &artist, const QString &album)
{
    return {{QStringLiteral("trackName"), title}, {QStringLiteral("artistName"), artist},
            {QStringLiteral("collectionName"), album}};
}

// Builds one MusicBrainz relation: its type is the role and the name sits one level down, in the
// artist object.
QJsonObject detailsRelation(const QString &type, const QString &name)
{
    return {{QStringLiteral("type"), type}, {QStringLiteral("artist"), QJsonObject{{QStringLiteral("name"), name}}}};
}

// Handed to the MusicWebRig constructor to fill in the Discogs key and secret. A rig made without
// it has none, which discogsWithoutItsKeySendsNothing relies on.
void detailsKeys(MusicWebEndpoints &endpoints)
{
    endpoints.discogsKey = QStringLiteral("k3y");
    endpoints.discogsSecret = QStringLiteral("s3cret");
}

} // namespace

// QtTest runs each private slot as a test of its own. A slot whose name ends in _data runs before
// its namesake and fills the table, and the namesake then runs once for each row.
class TestWebSongDetailSources : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matchScore_data();
    void matchScore();
    void itunesStopsAtAPerfectMatch();
    void itunesAsksOnPastACompilation();
    void itunesFailsOnABodyThatIsNoJson();
    void musicBrainzCredits();
    void musicBrainzFailsOnAnyStatusButOk_data();
    void musicBrainzFailsOnAnyStatusButOk();
    void musicBrainzSkipsIdsOfOtherForms();
    void discogsCredits();
    void discogsIdsOnlyAsWholeNumbers_data();
    void discogsIdsOnlyAsWholeNumbers();
    void discogsWithoutItsKeySendsNothing();
    void discogsFailsOnAnErrorAnswer();
};

// The expected scores fit a sum: 100 for an equal title, 40 for one that only begins with the
// song's title, 50 for a matching artist, and 60 off for a bracketed version the song's title
// lacks. "Song (Live)" against "Song" thus gives 40 + 50 - 60 = 30.
void TestWebSongDetailSources::matchScore_data()
{
    QTest::addColumn<std::optional<QString>>("candidateTitle");
    QTest::addColumn<QString>("title");
    QTest::addColumn<std::optional<QString>>("candidateArtist");
    QTest::addColumn<int>("score");
    const std::optional<QString> ann = QStringLiteral("Ann Lee");
    QTest::newRow("live version of the song") << std::optional(QStringLiteral("Song (Live)")) << QStringLiteral("Song") << ann << 30;
    // The comparison ignores case, and a version named in the song's own title costs nothing: 100
    // + 50.
    QTest::newRow("the live song itself") << std::optional(QStringLiteral("Song (Live)")) << QStringLiteral("song (live)") << ann << 150;
    QTest::newRow("club mix without bracket") << std::optional(QStringLiteral("Song Club Mix")) << QStringLiteral("Song") << ann << 90;
    QTest::newRow("club mix in brackets") << std::optional(QStringLiteral("Song (Club Mix)")) << QStringLiteral("Song") << ann << 30;
    // The total can fall below zero: another artist costs more than a title that merely contains
    // the song's earns.
    QTest::newRow("title inside, other artist") << std::optional(QStringLiteral("The Song")) << QStringLiteral("Song") << std::optional(QStringLiteral("Bo")) << -30;
    // A missing artist neither adds nor takes away, which leaves the 100 for the title.
    QTest::newRow("no candidate artist") << std::optional(QStringLiteral("Song")) << QStringLiteral("Song") << std::optional<QString>() << 100;
    // Without a title the score is 0, even though the artist matches.
    QTest::newRow("no candidate title") << std::optional<QString>() << QStringLiteral("Song") << ann << 0;
    QTest::newRow("artist contains the song's") << std::optional(QStringLiteral("Song")) << QStringLiteral("Song") << std::optional(QStringLiteral("Ann Lee & Bo")) << 150;
    // Every text begins with the empty string, so the row scores 40 + 50 and not the 100 of an
    // equal title.
    QTest::newRow("empty song title: begins, not contains") << std::optional(QStringLiteral("Song")) << QString() << ann << 90;
}

void TestWebSongDetailSources::matchScore()
{
    QFETCH(std::optional<QString>, candidateTitle);
    QFETCH(QString, title);
    QFETCH(std::optional<QString>, candidateArtist);
    // The wanted artist is "Ann Lee" in every row; only the candidate's artist varies. QTEST
    // compares the result with the row's "score" column.
    QTEST(WebSongDetailSources::matchScore(candidateTitle, title, candidateArtist, QStringLiteral("Ann Lee")), "score");
}

// One result with equal title and artist on an ordinary album ends the search after the first
// country. The extra fields also show how each raw value is converted or dropped.
void TestWebSongDetailSources::itunesStopsAtAPerfectMatch()
{
    MusicWebRig rig;
    QJsonObject song = detailsSong(QStringLiteral("Night Drive"), QStringLiteral("Ann Lee"), QStringLiteral("Roads"));
    // A link with a scheme other than the web's, which must come out as an empty URL.
    song.insert(QStringLiteral("trackViewUrl"), QStringLiteral("javascript:alert(1)"));
    song.insert(QStringLiteral("artworkUrl100"), QStringLiteral("https://img.example/a/100x100bb.jpg"));
    song.insert(QStringLiteral("releaseDate"), QStringLiteral("2012-01-01T08:00:00Z"));
    song.insert(QStringLiteral("trackNumber"), 3);
    // A count has to be a whole number: 8.5 is dropped rather than rounded, while the track number
    // 3 is kept.
    song.insert(QStringLiteral("trackCount"), 8.5);
    // Milliseconds here, seconds in the result: 201500 becomes 201.5.
    song.insert(QStringLiteral("trackTimeMillis"), 201500);
    song.insert(QStringLiteral("trackExplicitness"), QStringLiteral("explicit"));
    rig.server.answer(QStringLiteral("/search"), {200, detailsJson({{QStringLiteral("results"), QJsonArray{song}}})});
    WebSongDetailSources sources(rig.web);

    const std::optional<SongInfo> info = rig.run([&] { return sources.itunes(QStringLiteral("Night Drive"), QStringLiteral("Ann Lee")); });

    QVERIFY(info);
    QCOMPARE(info->album, QStringLiteral("Roads"));
    // The timestamp of the release is cut to its date.
    QCOMPARE(info->releaseDate, QDate(2012, 1, 1));
    QCOMPARE(info->trackNumber, 3);
    QCOMPARE(info->trackCount, std::nullopt);
    QCOMPARE(info->duration, 201.5);
    QVERIFY(info->explicitContent);
    // Only web links are kept: the panel opens them with the host's handler.
    QCOMPARE(info->appleMusicURL, QUrl());
    // The 100x100 in the cover's address is replaced by 600x600 to ask for a larger picture; the
    // rest of the address stays.
    QCOMPARE(info->artworkURL, QUrl(QStringLiteral("https://img.example/a/600x600bb.jpg")));
    const QList<LoopbackHttpServer::Request> log = rig.server.log();
    QCOMPARE(log.size(), 1);
    // The whole query is compared, order included. The term is the artist followed by the title,
    // and the first country asked is "us".
    QCOMPARE(log[0].query, (QList<QPair<QString, QString>>{{QStringLiteral("term"), QStringLiteral("Ann Lee Night Drive")},
                                                           {QStringLiteral("country"), QStringLiteral("us")},
                                                           {QStringLiteral("entity"), QStringLiteral("song")},
                                                           {QStringLiteral("limit"), QStringLiteral("25")}}));
}

// A compilation is not good enough to stop at, even with equal title and artist, and a country
// that answers with an error is passed over. The search goes on until the third reply names an
// ordinary album.
void TestWebSongDetailSources::itunesAsksOnPastACompilation()
{
    MusicWebRig rig;
    // The three replies are served in turn, one for each request: a compilation, an error, then
    // the album wanted.
    rig.server.script(QStringLiteral("/search"), {
        {200, detailsJson({{QStringLiteral("results"), QJsonArray{detailsSong(QStringLiteral("Night Drive"), QStringLiteral("Ann Lee"), QStringLiteral("Greatest Hits"))}}})},
        {503, "busy"},
        {200, detailsJson({{QStringLiteral("results"), QJsonArray{detailsSong(QStringLiteral("Night Drive"), QStringLiteral("Ann Lee"), QStringLiteral("Roads"))}}})}});
    WebSongDetailSources sources(rig.web);

    const std::optional<SongInfo> info = rig.run([&] { return sources.itunes(QStringLiteral("Night Drive"), QStringLiteral("Ann Lee")); });

    QVERIFY(info);
    QCOMPARE(info->album, QStringLiteral("Roads"));
    QCOMPARE(rig.server.log().size(), 3);
    // The log counts from zero, so this is the third request, the one that found "Roads". The
    // country changes from request to request while the path stays the same.
    QCOMPARE(rig.server.log()[2].queryValue(QStringLiteral("country")), QStringLiteral("tw"));
}

// A reply with status 200 whose body can't be read as JSON ends the lookup without a value. The
// single request shows that no other country is tried, unlike after the 503 above.
void TestWebSongDetailSources::itunesFailsOnABodyThatIsNoJson()
{
    MusicWebRig rig;
    rig.server.answer(QStringLiteral("/search"), {200, "<html>"});
    WebSongDetailSources sources(rig.web);
    QCOMPARE(rig.run([&] { return sources.itunes(QStringLiteral("Night Drive"), QStringLiteral("Ann Lee")); }).has_value(), false);
    QCOMPARE(rig.server.log().size(), 1);
}

// Follows the three steps of the lookup: search for a recording, read its relations, then read the
// relations of the work it performs. Producers come from the recording; writers, composers and
// lyricists come from the work.
void TestWebSongDetailSources::musicBrainzCredits()
{
    MusicWebRig rig;
    // The first recording is marked "live" and the second has no such remark. The second is taken
    // although it comes later, and only its id has a prepared reply.
    rig.server.answer(QStringLiteral("/ws/2/recording"), {200, detailsJson({{QStringLiteral("recordings"), QJsonArray{
        QJsonObject{{QStringLiteral("id"), QStringLiteral("99999999-2222-4333-8444-555555555555")}, {QStringLiteral("disambiguation"), QStringLiteral("live")}},
        QJsonObject{{QStringLiteral("id"), kDetailsRecording}}}}})});
    // The producer is listed twice and must appear once. The performance relation carries no
    // artist; it supplies the work's id for the third request.
    rig.server.answer(QStringLiteral("/ws/2/recording/") + kDetailsRecording, {200, detailsJson({{QStringLiteral("relations"), QJsonArray{
        detailsRelation(QStringLiteral("producer"), QStringLiteral("Pat")), detailsRelation(QStringLiteral("producer"), QStringLiteral("Pat")),
        QJsonObject{{QStringLiteral("type"), QStringLiteral("performance")}, {QStringLiteral("work"), QJsonObject{{QStringLiteral("id"), kDetailsWork}}}}}}})});
    // Types are compared with their case: "Lyricist" is not counted, so Cy is left out and only Di
    // remains.
    rig.server.answer(QStringLiteral("/ws/2/work/") + kDetailsWork, {200, detailsJson({{QStringLiteral("relations"), QJsonArray{
        detailsRelation(QStringLiteral("writer"), QStringLiteral("Ann")), detailsRelation(QStringLiteral("composer"), QStringLiteral("Bo")),
        detailsRelation(QStringLiteral("Lyricist"), QStringLiteral("Cy")), detailsRelation(QStringLiteral("lyricist"), QStringLiteral("Di"))}}})});
    WebSongDetailSources sources(rig.web);

    // The title holds quotes and a backslash, the characters that would end or alter a quoted
    // phrase in the search query.
    const auto credits = rig.run([&] { return sources.musicBrainz(QStringLiteral("Say \"Hi\" \\o/"), QStringLiteral("AC/DC")); });

    QVERIFY(credits);
    QCOMPARE(credits->producers, QStringList{QStringLiteral("Pat")});
    QCOMPARE(credits->writers, QStringList{QStringLiteral("Ann")});
    QCOMPARE(credits->composers, QStringList{QStringLiteral("Bo")});
    QCOMPARE(credits->lyricists, QStringList{QStringLiteral("Di")});
    const QList<LoopbackHttpServer::Request> log = rig.server.log();
    QCOMPARE(log.size(), 3);
    QCOMPARE(log[0].query.first(), (QPair<QString, QString>(QStringLiteral("fmt"), QStringLiteral("json"))));
    // Inside the phrase each quote and each backslash gets a backslash before it, while the slash
    // in "AC/DC" stays as it is.
    QCOMPARE(log[0].queryValue(QStringLiteral("query")), QStringLiteral("recording:\"Say \\\"Hi\\\" \\\\o/\" AND artist:\"AC/DC\""));
    QCOMPARE(log[1].queryValue(QStringLiteral("inc")), QStringLiteral("artist-rels+work-rels"));
    QCOMPARE(log[0].headers.value("user-agent"), QByteArray("OrvoOS/1.0"));
    // Two pauses of 1.1 s between the three requests.
    QVERIFY(rig.clock.uptimeMs() >= 2200);
}

void TestWebSongDetailSources::musicBrainzFailsOnAnyStatusButOk_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("slow down") << 503;
    QTest::newRow("not found") << 404;
    QTest::newRow("server error") << 500;
}

// The body is a well-formed empty list, which with status 200 would count as an answer without
// credits. Only the status can make the lookup fail here.
void TestWebSongDetailSources::musicBrainzFailsOnAnyStatusButOk()
{
    QFETCH(int, status);
    MusicWebRig rig;
    rig.server.answer(QStringLiteral("/ws/2/recording"), {status, detailsJson({{QStringLiteral("recordings"), QJsonArray()}})});
    WebSongDetailSources sources(rig.web);
    QCOMPARE(rig.run([&] { return sources.musicBrainz(QStringLiteral("Song"), QStringLiteral("Ann")); }).has_value(), false);
}

// An id becomes part of the next request's path, so one that isn't in the usual form is never
// sent. The search itself worked, hence a value with empty lists and a single request in the log.
void TestWebSongDetailSources::musicBrainzSkipsIdsOfOtherForms()
{
    MusicWebRig rig;
    rig.server.answer(QStringLiteral("/ws/2/recording"), {200, detailsJson({{QStringLiteral("recordings"), QJsonArray{
        QJsonObject{{QStringLiteral("id"), QStringLiteral("../../x?y")}}}}})});
    WebSongDetailSources sources(rig.web);
    const auto credits = rig.run([&] { return sources.musicBrainz(QStringLiteral("Song"), QStringLiteral("Ann")); });
    QVERIFY(credits);
    QVERIFY(credits->producers.isEmpty() && credits->writers.isEmpty());
    QCOMPARE(rig.server.log().size(), 1);
}

// Follows the whole Discogs path: a search without results, a second one in other words, the
// chosen master and that master's main release. Genres, styles and the link come from the master;
// labels, country and credits come from the release.
void TestWebSongDetailSources::discogsCredits()
{
    MusicWebRig rig(detailsKeys);
    // Builds one search result. An undefined year leaves the field out altogether, as in the
    // result with id 7.
    const auto master = [](const QString &title, const QJsonValue &year, int id) {
        QJsonObject object{{QStringLiteral("title"), title}, {QStringLiteral("id"), id}};
        if (!year.isUndefined())
            object.insert(QStringLiteral("year"), year);
        return object;
    };
    // The empty first reply leads to the second search. There id 8 must win: 7 has no year, and 9
    // has an earlier one but a title without the artist.
    rig.server.script(QStringLiteral("/database/search"), {
        {200, detailsJson({{QStringLiteral("results"), QJsonArray()}})},
        {200, detailsJson({{QStringLiteral("results"), QJsonArray{
            master(QStringLiteral("Ann Lee - Night Drive"), QJsonValue(), 7),
            master(QStringLiteral("Ann Lee - Night Drive"), QStringLiteral("1999"), 8),
            master(QStringLiteral("Night Drive"), QStringLiteral("1990"), 9)}}})}});
    // The number among the genres is skipped because it isn't text. The main_release value leads
    // to the request for /releases/80.
    rig.server.answer(QStringLiteral("/masters/8"), {200, detailsJson({{QStringLiteral("genres"), QJsonArray{QStringLiteral("Rock"), 5}},
        {QStringLiteral("styles"), QJsonArray{QStringLiteral("Indie")}}, {QStringLiteral("uri"), QStringLiteral("https://discogs.example/master/8")},
        {QStringLiteral("main_release"), 80}})});
    const auto credit = [](const QString &role, const QString &name) {
        return QJsonObject{{QStringLiteral("role"), role}, {QStringLiteral("name"), name}};
    };
    // The label given twice must come out once. Of the two tracks that match the title regardless
    // of case, only the first adds its credits, so Max is expected and Ed is not.
    rig.server.answer(QStringLiteral("/releases/80"), {200, detailsJson({
        {QStringLiteral("labels"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Tide")}}, QJsonObject{{QStringLiteral("name"), QStringLiteral("Tide")}}}},
        {QStringLiteral("country"), QStringLiteral("UK")},
        {QStringLiteral("extraartists"), QJsonArray{credit(QStringLiteral("Mixed By"), QStringLiteral("Jane Doe (2)")), credit(QStringLiteral("Bass"), QStringLiteral("Jo(2)"))}},
        {QStringLiteral("tracklist"), QJsonArray{
            QJsonObject{{QStringLiteral("title"), QStringLiteral("NIGHT DRIVE")}, {QStringLiteral("extraartists"), QJsonArray{credit(QStringLiteral("Mixed By"), QStringLiteral("Max"))}}},
            QJsonObject{{QStringLiteral("title"), QStringLiteral("Night Drive")}, {QStringLiteral("extraartists"), QJsonArray{credit(QStringLiteral("Horns"), QStringLiteral("Ed"))}}}}}})});
    WebSongDetailSources sources(rig.web);

    const auto result = rig.run([&] { return sources.discogs(QStringLiteral("Night Drive"), QStringLiteral("Ann Lee")); });

    QVERIFY(result);
    QCOMPARE(result->genres, QStringList{QStringLiteral("Rock")});
    QCOMPARE(result->styles, QStringList{QStringLiteral("Indie")});
    QCOMPARE(result->url, QUrl(QStringLiteral("https://discogs.example/master/8")));
    QCOMPARE(result->labels, QStringList{QStringLiteral("Tide")});
    QCOMPARE(result->country, QStringLiteral("UK"));
    // Credits with the same role are joined, the release's names before the track's. A number in
    // brackets after a space is cut from a name, so "Jane Doe (2)" loses it, but "Jo(2)" has no
    // space and stays whole.
    QCOMPARE(result->credits, (QList<SongCredit>{{QStringLiteral("Mixed By"), {QStringLiteral("Jane Doe"), QStringLiteral("Max")}},
                                                  {QStringLiteral("Bass"), {QStringLiteral("Jo(2)")}}}));
    const QList<LoopbackHttpServer::Request> log = rig.server.log();
    // Two searches, one master and one release.
    QCOMPARE(log.size(), 4);
    // The second search puts artist and title together in the single free-text field "q".
    QCOMPARE(log[1].queryValue(QStringLiteral("q")), QStringLiteral("Ann Lee Night Drive"));
    // The key and secret go in the authorisation header, never in an address.
    QCOMPARE(log[0].headers.value("authorization"), QByteArray("Discogs key=k3y, secret=s3cret"));
    for (const LoopbackHttpServer::Request &request : log)
        QVERIFY(request.queryValue(QStringLiteral("secret")).isEmpty());
}

// Ids that must not reach a request path: a text, a number with a fraction, and a whole number too
// large to trust as a double. 9007199254740994 is 2^53 + 2; from 2^53 on, neighbouring whole
// numbers can share one double.
void TestWebSongDetailSources::discogsIdsOnlyAsWholeNumbers_data()
{
    QTest::addColumn<QJsonValue>("id");
    QTest::newRow("a path") << QJsonValue(QStringLiteral("../1"));
    QTest::newRow("a fraction") << QJsonValue(85.5);
    QTest::newRow("past 2^53") << QJsonValue(9007199254740994.0);
}

// The title matches the song, so only the id can rule the result out. The lookup still returns a
// value, but no master is fetched and the log stays at the one search.
void TestWebSongDetailSources::discogsIdsOnlyAsWholeNumbers()
{
    QFETCH(QJsonValue, id);
    MusicWebRig rig(detailsKeys);
    rig.server.answer(QStringLiteral("/database/search"), {200, detailsJson({{QStringLiteral("results"), QJsonArray{
        QJsonObject{{QStringLiteral("title"), QStringLiteral("Ann Lee - Night Drive")}, {QStringLiteral("id"), id}}}}})});
    WebSongDetailSources sources(rig.web);
    const auto result = rig.run([&] { return sources.discogs(QStringLiteral("Night Drive"), QStringLiteral("Ann Lee")); });
    QVERIFY(result);
    QVERIFY(result->credits.isEmpty() && result->genres.isEmpty());
    QCOMPARE(rig.server.log().size(), 1);
}

// The rig is built without detailsKeys. The lookup gives no value and doesn't contact the server
// at all.
void TestWebSongDetailSources::discogsWithoutItsKeySendsNothing()
{
    MusicWebRig rig;
    WebSongDetailSources sources(rig.web);
    QCOMPARE(rig.run([&] { return sources.discogs(QStringLiteral("Night Drive"), QStringLiteral("Ann Lee")); }).has_value(), false);
    QCOMPARE(rig.server.log().size(), 0);
}

// A refused search counts as a failure and gives no value, unlike a search that succeeds with an
// empty list.
void TestWebSongDetailSources::discogsFailsOnAnErrorAnswer()
{
    MusicWebRig rig(detailsKeys);
    rig.server.answer(QStringLiteral("/database/search"), {401, detailsJson({{QStringLiteral("message"), QStringLiteral("Invalid consumer key")}})});
    WebSongDetailSources sources(rig.web);
    QCOMPARE(rig.run([&] { return sources.discogs(QStringLiteral("Night Drive"), QStringLiteral("Ann Lee")); }).has_value(), false);
}

ORVO_TEST_MAIN(TestWebSongDetailSources)
#include "tst_websongdetailsources.moc"
