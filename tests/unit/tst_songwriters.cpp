/*
 * Runs the lookup of a song's writers against a loopback web server and checks both the result and
 * the requests that arrive. The lookup searches works, falls back on recordings, and follows a
 * matching id to a page whose relations name the writers. Each network test sets up the replies
 * before it runs the lookup. An answered search that leads nowhere gives an empty list, while an
 * unanswered one gives an empty optional, and the tests keep the two apart.
 */
#include "Model/Music/Lookup/Songwriters.h"

#include "MusicWebRig.h"
#include "TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The ids have the form of a UUID because the lookup follows no id of the other forms tried in
// idsOfOtherFormsAreNotAsked.
const QString kWritersWorkA = QStringLiteral("aaaaaaaa-0000-4000-8000-000000000001");
const QString kWritersWorkB = QStringLiteral("bbbbbbbb-0000-4000-8000-000000000002");
const QString kWritersRecording = QStringLiteral("cccccccc-0000-4000-8000-000000000003");

QByteArray writersJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The default score of 100 is high enough to be accepted, so a test passes a score only where it
// matters.
QJsonObject writersFound(const QString &id, const QString &title, double score = 100)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("title"), title}, {QStringLiteral("score"), score}};
}

QJsonObject writersRelation(const QString &type, const QString &name)
{
    return {{QStringLiteral("type"), type}, {QStringLiteral("artist"), QJsonObject{{QStringLiteral("name"), name}}}};
}

QJsonObject writersWork(const QJsonArray &relations)
{
    return {{QStringLiteral("relations"), relations}};
}

// An answered search without hits, which sends the lookup on to its next query; a 500 reply ends
// it instead.
const QByteArray kWritersNoWorks = "{\"works\":[]}";

} // namespace

class TestSongwriters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanedWords_data();
    void cleanedWords();
    void workWriters();
    void firstSearchFindsTheWork();
    void aNamesakeWorkNeedsTheArtist();
    void throughARecordingsPerformance();
    void anUnansweredSearchIsNoAnswer();
    void idsOfOtherFormsAreNotAsked();
};

void TestSongwriters::cleanedWords_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("words");
    QTest::newRow("punctuation") << QStringLiteral("Don't Stop (Live)!") << QStringLiteral("Don t Stop Live");
    // In capitals these words are operators of the search syntax; in lower case they are searched
    // for like other words.
    QTest::newRow("operators stay words") << QStringLiteral("Rock AND Roll OR NOT") << QStringLiteral("Rock and Roll or not");
    QTest::newRow("search syntax") << QStringLiteral("a:b \"c\" \\ d*") << QStringLiteral("a b c d");
    QTest::newRow("other scripts") << QStringLiteral("愛與誠・さくら") << QStringLiteral("愛與誠 さくら");
}

void TestSongwriters::cleanedWords()
{
    QFETCH(QString, title);
    QTEST(MusicLookup::cleanedWords(title), "words");
}

void TestSongwriters::workWriters()
{
    // Ann and Bob come out in order of first mention. Pat drops out for the type producer, Cy
    // because types are matched by case, and the entry with the number 5 because it has no artist
    // name. The second Ann is a duplicate, but ann stays, as names are compared by case too.
    const QJsonObject work = writersWork({writersRelation(QStringLiteral("composer"), QStringLiteral("Ann")),
                                          writersRelation(QStringLiteral("producer"), QStringLiteral("Pat")),
                                          writersRelation(QStringLiteral("lyricist"), QStringLiteral("Bob")),
                                          writersRelation(QStringLiteral("lyricist"), QStringLiteral("Ann")),
                                          writersRelation(QStringLiteral("Writer"), QStringLiteral("Cy")),
                                          QJsonObject{{QStringLiteral("type"), QStringLiteral("writer")}, {QStringLiteral("artist"), 5}},
                                          writersRelation(QStringLiteral("writer"), QStringLiteral("ann"))});
    QCOMPARE(MusicLookup::workWriters(work), (QStringList{QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("ann")}));
}

void TestSongwriters::firstSearchFindsTheWork()
{
    MusicWebRig rig;
    // Work B has the exact title but scores only 84; work A scores 100 and differs in case and
    // quotes. Only A's page is given a writer, so the result Ann shows that A was chosen.
    rig.server.answer(QStringLiteral("/ws/2/work/"), {200, writersJson({{QStringLiteral("works"), QJsonArray{
        writersFound(kWritersWorkB, QStringLiteral("Song \"Title\""), 84), writersFound(kWritersWorkA, QStringLiteral("SONG TITLE"))}}})});
    rig.server.answer(QStringLiteral("/ws/2/work/") + kWritersWorkA, {200, writersJson(writersWork({writersRelation(QStringLiteral("composer"), QStringLiteral("Ann"))}))});

    const auto writers = rig.run([&] { return MusicLookup::songwriters(rig.call(), QStringLiteral("Song \"Title\""), QStringLiteral("AC\\DC"), 0); });

    QCOMPARE(writers, std::optional<QStringList>(QStringList{QStringLiteral("Ann")}));
    const QList<LoopbackHttpServer::Request> log = rig.server.log();
    QCOMPARE(log.size(), 2);
    // Inside a quoted phrase, a quote or backslash from the title or artist needs a backslash in
    // front, or it would end or alter the phrase.
    QCOMPARE(log[0].queryValue(QStringLiteral("query")), QStringLiteral("work:\"Song \\\"Title\\\"\" AND artist:\"AC\\\\DC\""));
    QCOMPARE(log[0].queryValue(QStringLiteral("limit")), QStringLiteral("5"));
    QCOMPARE(log[1].queryValue(QStringLiteral("inc")), QStringLiteral("artist-rels"));
}

void TestSongwriters::aNamesakeWorkNeedsTheArtist()
{
    MusicWebRig rig;
    const QByteArray namesake = writersJson({{QStringLiteral("works"), QJsonArray{writersFound(kWritersWorkA, QStringLiteral("Song"))}}});
    // One reply per search, in order: nothing for the two queries that name the artist, then the
    // namesake for the two that do not.
    rig.server.script(QStringLiteral("/ws/2/work/"), {{200, kWritersNoWorks}, {200, kWritersNoWorks}, {200, namesake}, {200, namesake}});
    // The title fits, but a work found without the artist in the query counts only if the artist
    // is among its writers.
    rig.server.answer(QStringLiteral("/ws/2/work/") + kWritersWorkA, {200, writersJson(writersWork({writersRelation(QStringLiteral("writer"), QStringLiteral("Someone Else"))}))});
    rig.server.answer(QStringLiteral("/ws/2/recording/"), {200, "{\"recordings\":[]}"});

    QCOMPARE(rig.run([&] { return MusicLookup::songwriters(rig.call(), QStringLiteral("Song"), QStringLiteral("Ann Lee"), 0); }),
             std::optional<QStringList>(QStringList()));
    QStringList searches;
    for (const auto &request : rig.server.log()) {
        if (request.path == QLatin1String("/ws/2/work/"))
            searches.append(request.queryValue(QStringLiteral("query")));
    }
    // The queries go from strict to loose: the title as a phrase and then as words, first with the
    // artist and then without.
    QCOMPARE(searches, (QStringList{QStringLiteral("work:\"Song\" AND artist:\"Ann Lee\""), QStringLiteral("work:(Song) AND artist:\"Ann Lee\""),
                                    QStringLiteral("work:\"Song\""), QStringLiteral("work:Song")}));

    rig.server.clearLog();
    // The same namesake is now written by Ann Lee, so the third search settles the lookup and no
    // fourth reply is needed.
    rig.server.script(QStringLiteral("/ws/2/work/"), {{200, kWritersNoWorks}, {200, kWritersNoWorks}, {200, namesake}});
    rig.server.answer(QStringLiteral("/ws/2/work/") + kWritersWorkA, {200, writersJson(writersWork({writersRelation(QStringLiteral("writer"), QStringLiteral("Ann Lee"))}))});
    QCOMPARE(rig.run([&] { return MusicLookup::songwriters(rig.call(), QStringLiteral("Song"), QStringLiteral("Ann Lee"), 0); }),
             std::optional<QStringList>(QStringList{QStringLiteral("Ann Lee")}));
}

void TestSongwriters::throughARecordingsPerformance()
{
    MusicWebRig rig;
    rig.server.answer(QStringLiteral("/ws/2/work/"), {200, kWritersNoWorks});
    // The wanted length is 200 s and these are in milliseconds, so 208000 is 8 s off and still
    // accepted. Both hits share one id, so a single request for it shows that just one of them was
    // followed.
    rig.server.answer(QStringLiteral("/ws/2/recording/"), {200, writersJson({{QStringLiteral("recordings"), QJsonArray{
        QJsonObject{{QStringLiteral("id"), kWritersRecording}, {QStringLiteral("score"), 90}, {QStringLiteral("length"), 209000},
                    {QStringLiteral("artist-credit"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Ann Lee")}}}}},
        QJsonObject{{QStringLiteral("id"), kWritersRecording}, {QStringLiteral("score"), 90}, {QStringLiteral("length"), 208000},
                    {QStringLiteral("artist-credit"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Ann Lee")}}}}}}}})});
    rig.server.answer(QStringLiteral("/ws/2/recording/") + kWritersRecording, {200, writersJson({{QStringLiteral("relations"), QJsonArray{
        QJsonObject{{QStringLiteral("type"), QStringLiteral("performance")}, {QStringLiteral("work"), QJsonObject{{QStringLiteral("id"), kWritersWorkB}}}}}}})});
    rig.server.answer(QStringLiteral("/ws/2/work/") + kWritersWorkB, {200, writersJson(writersWork({}))});

    QCOMPARE(rig.run([&] { return MusicLookup::songwriters(rig.call(), QStringLiteral("Song"), QStringLiteral("Ann Lee"), 200); }),
             std::optional<QStringList>(QStringList()));
    // The first recording is 9 s off; the second's work credits nobody, which is the answer.
    QCOMPARE(rig.server.requestCount(QStringLiteral("/ws/2/recording/") + kWritersRecording), 1);
    QCOMPARE(rig.server.requestCount(QStringLiteral("/ws/2/work/") + kWritersWorkB), 1);
    // Entries 0 to 3 are the four work searches without hits, which makes entry 4 the recording
    // search.
    QCOMPARE(rig.server.log()[4].queryValue(QStringLiteral("limit")), QStringLiteral("8"));
}

void TestSongwriters::anUnansweredSearchIsNoAnswer()
{
    MusicWebRig rig;
    // The second query meets a server error. Whether a work exists is then unknown, so the result
    // must be an empty optional, and the log shows that nothing more is asked.
    rig.server.script(QStringLiteral("/ws/2/work/"), {{200, kWritersNoWorks}, {500, "{}"}});
    QCOMPARE(rig.run([&] { return MusicLookup::songwriters(rig.call(), QStringLiteral("Song"), QStringLiteral("Ann"), 0); }),
             std::optional<QStringList>());
    QCOMPARE(rig.server.log().size(), 2);
}

void TestSongwriters::idsOfOtherFormsAreNotAsked()
{
    MusicWebRig rig;
    // Title and score both fit, so only the form of the id can rule these hits out. Appended to a
    // path, the first would change which page is requested.
    rig.server.answer(QStringLiteral("/ws/2/work/"), {200, writersJson({{QStringLiteral("works"), QJsonArray{
        writersFound(QStringLiteral("../../x?inc=y"), QStringLiteral("Song")), writersFound(QStringLiteral("12"), QStringLiteral("Song"))}}})});
    rig.server.answer(QStringLiteral("/ws/2/recording/"), {200, "{\"recordings\":[]}"});
    QCOMPARE(rig.run([&] { return MusicLookup::songwriters(rig.call(), QStringLiteral("Song"), QStringLiteral("Ann"), 0); }),
             std::optional<QStringList>(QStringList()));
    for (const auto &request : rig.server.log())
        QVERIFY2(request.path == QLatin1String("/ws/2/work/") || request.path == QLatin1String("/ws/2/recording/"), qPrintable(request.path));
}

ORVO_TEST_MAIN(TestSongwriters)
#include "tst_songwriters.moc"
