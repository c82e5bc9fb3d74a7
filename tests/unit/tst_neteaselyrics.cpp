/*
 * Tests the lyric lookup in its parts and then as a whole. A search answer is reduced to one song
 * id, the id is used to ask for a lyric, and the lyric text is cleaned or turned down. The first
 * tests call the choosing and accepting functions directly with built JSON and text. The later
 * ones run both requests against a loopback server and check what was sent, how many requests were
 * made, and whether a failure means no answer or an answer without text.
 */
#include "Model/Music/Lyrics/Search/NeteaseLyrics.h"

#include "MusicWebRig.h"
#include "TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace {

// The id is a QJsonValue so that rows can pass text or fractions as well as whole numbers. A
// negative length leaves out dt entirely; otherwise seconds become milliseconds, so 200 is written
// as 200000.
QJsonObject neteaseSong(const QJsonValue &id, const QString &name, const QStringList &artists, double seconds = -1)
{
    QJsonArray ar;
    for (const QString &artist : artists)
        ar.append(QJsonObject{{u"name"_s, artist}});
    QJsonObject song{{u"id"_s, id}, {u"name"_s, name}, {u"ar"_s, ar}};
    if (seconds >= 0)
        song.insert(u"dt"_s, seconds * 1000);
    return song;
}

QJsonObject neteaseFound(const QJsonArray &songs)
{
    return {{u"result"_s, QJsonObject{{u"songs"_s, songs}}}};
}

QByteArray neteaseJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Adds a second timed text under tlyric, so a lookup that read the wrong field would return "x"
// and fail the comparison.
QByteArray neteaseLyricJson(const QString &lyric)
{
    return neteaseJson({{u"lrc"_s, QJsonObject{{u"lyric"_s, lyric}}}, {u"tlyric"_s, QJsonObject{{u"lyric"_s, u"[00:01.00]x"_s}}}});
}

const QString kNeteaseLyric = u"[00:01.00]第一行\n[00:05.00]第二行"_s;

} // namespace

// The NetEase source: which song it picks, which lyric it accepts, and what it sends.
class NeteaseLyricsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choice_data()
    {
        QTest::addColumn<QJsonArray>("songs");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<double>("length");
        QTest::addColumn<QString>("chosen");

        const QJsonArray plain{neteaseSong(7, u"Song"_s, {u"Ann Lee"_s}, 200)};
        QTest::newRow("fits") << plain << u"Song"_s << u"Ann Lee"_s << 200.0 << u"7"_s;
        QTest::newRow("other title") << plain << u"Other"_s << u"Ann Lee"_s << 200.0 << QString();
        QTest::newRow("other artist") << plain << u"Song"_s << u"Bob Ray"_s << 200.0 << QString();
        // Without an artist to compare, title and length alone decide.
        QTest::newRow("unknown artist, no artist test") << plain << u"Song"_s << QString() << 200.0 << u"7"_s;
        // Names of one letter are too short to compare, so "A & B" leaves nothing to test and the
        // song is taken.
        QTest::newRow("single letters, no artist test") << plain << u"Song"_s << u"A & B"_s << 200.0 << u"7"_s;
        // The artist text is split into names, and one match among them is enough.
        QTest::newRow("either of two names") << plain << u"Song"_s << u"Bob Ray, Ann Lee"_s << 200.0 << u"7"_s;
        QTest::newRow("no artists fails the artist test")
            << QJsonArray{neteaseSong(7, u"Song"_s, {}, 200)} << u"Song"_s << u"Ann Lee"_s << 200.0 << QString();
        // The song lasts 200 s against 192 s, a difference of exactly 8 s, which still fits. The
        // next row, 208.001 against 200, is just past the limit.
        QTest::newRow("8.0 s longer") << plain << u"Song"_s << u"Ann Lee"_s << 192.0 << u"7"_s;
        QTest::newRow("8.001 s longer")
            << QJsonArray{neteaseSong(7, u"Song"_s, {u"Ann Lee"_s}, 208.001)} << u"Song"_s << u"Ann Lee"_s << 200.0 << QString();
        // A length of 0 means unknown and turns the length test off; taken as a real length it
        // would be 200 s away and fail.
        QTest::newRow("length unknown") << plain << u"Song"_s << u"Ann Lee"_s << 0.0 << u"7"_s;
        // Traditional and simplified characters must compare as equal, although the two titles
        // share no code point.
        QTest::newRow("traditional title")
            << QJsonArray{neteaseSong(7, u"愛與誠"_s, {u"歌手"_s})} << u"爱与诚"_s << u"歌手"_s << 0.0 << u"7"_s;
        QTest::newRow("featured artist")
            << QJsonArray{neteaseSong(7, u"Song (feat. Bob)"_s, {u"Ann Lee"_s})} << u"Song"_s << u"Ann Lee"_s << 0.0 << u"7"_s;
        // Songs 7 and 8 both fit and the earlier one wins. The entry holding only an id is passed
        // over without ending the search.
        QTest::newRow("first fitting song")
            << QJsonArray{neteaseSong(5, u"Other"_s, {u"Ann Lee"_s}), QJsonObject{{u"id"_s, 6}},
                          neteaseSong(7, u"Song"_s, {u"Ann Lee"_s}), neteaseSong(8, u"Song"_s, {u"Ann Lee"_s})}
            << u"Song"_s << u"Ann Lee"_s << 0.0 << u"7"_s;
        // The number cannot be held exactly by a double and becomes 9007199254740992, one past the
        // largest id accepted. The song is chosen before its id is checked, so song 8 is not tried
        // instead.
        QTest::newRow("id too large, no second try")
            << QJsonArray{neteaseSong(9007199254740993.0, u"Song"_s, {u"Ann Lee"_s}), neteaseSong(8, u"Song"_s, {u"Ann Lee"_s})}
            << u"Song"_s << u"Ann Lee"_s << 0.0 << QString();
        // Only JSON numbers count as ids. This text would change the meaning of an address if it
        // were put into one.
        QTest::newRow("id as text") << QJsonArray{neteaseSong(u"../7?"_s, u"Song"_s, {u"Ann Lee"_s})} << u"Song"_s
                                    << u"Ann Lee"_s << 0.0 << QString();
        QTest::newRow("fractional id") << QJsonArray{neteaseSong(85.5, u"Song"_s, {u"Ann Lee"_s})} << u"Song"_s
                                       << u"Ann Lee"_s << 0.0 << QString();
        // This is 2^53 - 1, up to which a double holds every whole number exactly. It must come
        // out with all its digits, not in exponent form.
        QTest::newRow("largest id") << QJsonArray{neteaseSong(9007199254740991.0, u"Song"_s, {u"Ann Lee"_s})} << u"Song"_s
                                    << u"Ann Lee"_s << 0.0 << u"9007199254740991"_s;
    }
    void choice()
    {
        QFETCH(QJsonArray, songs);
        QFETCH(QString, title);
        QFETCH(QString, artist);
        QFETCH(double, length);
        QFETCH(QString, chosen);
        // An empty chosen column stands for no choice at all, since a chosen id is never an empty
        // string.
        QCOMPARE(MusicLookup::neteaseChosenId(neteaseFound(songs), title, artist, length),
                 chosen.isEmpty() ? std::nullopt : std::optional<QString>(chosen));
    }

    void wrongShapesChooseNothing()
    {
        // The shapes go one level deeper each time: no result, a result that is an array, songs
        // that is an object, and songs whose entries are not objects.
        for (const QJsonObject &answer : {QJsonObject(), QJsonObject{{u"result"_s, QJsonArray{1}}},
                                          QJsonObject{{u"result"_s, QJsonObject{{u"songs"_s, QJsonObject()}}}},
                                          neteaseFound({u"Song"_s, 5, QJsonArray()})})
            QCOMPARE(MusicLookup::neteaseChosenId(answer, u"Song"_s, QString(), 0), std::nullopt);
    }

    void lyric_data()
    {
        QTest::addColumn<QString>("lyric");
        QTest::addColumn<QString>("accepted");

        QTest::newRow("timed") << kNeteaseLyric << kNeteaseLyric;
        // Credits are dropped only from the start: with a space before the colon, in capitals,
        // behind two time tags, or with a full-width colon. Once a sung line has come, a line that
        // looks like a credit stays.
        QTest::newRow("credit lines")
            << u"[00:00.00] 作词 : Ann\n[00:00.50]COMPOSER: Bob\n[00:00.80][00:00.90]编曲：Cy\n[00:01.00]第一行\n作曲: Dee"_s
            << u"[00:01.00]第一行\n作曲: Dee"_s;
        QTest::newRow("instrumental") << u"[00:00.00]纯音乐，请欣赏"_s << QString();
        QTest::newRow("untimed") << u"第一行\n第二行"_s << QString();
        // Lines made up only of information tags pass unchanged, while the row above, with no tags
        // at all, is turned down.
        QTest::newRow("tags only") << u"[ar:Ann]\n[ti:Song]"_s << u"[ar:Ann]\n[ti:Song]"_s;
        // Spaces after a time tag do not count as text.
        QTest::newRow("one tag, nothing after") << u"[00:01.00]  "_s << QString();
        // Removing the credits leaves nothing, which counts as having no lyric.
        QTest::newRow("only credits") << u"[00:00.00]作词 : Ann"_s << QString();
    }
    void lyric()
    {
        QFETCH(QString, lyric);
        QFETCH(QString, accepted);
        QCOMPARE(MusicLookup::neteaseAcceptedLyric(lyric),
                 accepted.isEmpty() ? std::nullopt : std::optional<QString>(accepted));
    }

    void searchThenLyric()
    {
        MusicWebRig rig;
        // The song carries the traditional title while the call below uses the simplified one, and
        // its id is the largest allowed, so both must survive the whole path.
        rig.server.answer(u"/api/cloudsearch/pc"_s,
                          {200, neteaseJson(neteaseFound({neteaseSong(9007199254740991.0, u"愛 & Love + 1"_s, {u"Ann Lee"_s})}))});
        rig.server.answer(u"/api/song/lyric"_s, {200, neteaseLyricJson(u"[00:00.00]作词 : Ann\n"_s + kNeteaseLyric)});

        const auto answer = rig.run([&] { return MusicLookup::neteaseLyrics(rig.call(), u"爱 & Love + 1"_s, u"Ann Lee"_s, 0); });

        QCOMPARE(answer, std::optional(MusicLookup::NeteaseAnswer{true, kNeteaseLyric}));
        const QList<LoopbackHttpServer::Request> log = rig.server.log();
        QCOMPARE(log.size(), 2);
        // The search sends the caller's own spelling followed by the artist. The & and + come back
        // intact only if they were escaped in the address.
        QCOMPARE(log[0].query, (QList<QPair<QString, QString>>{{u"s"_s, u"爱 & Love + 1 Ann Lee"_s}, {u"type"_s, u"1"_s}, {u"limit"_s, u"10"_s}}));
        QCOMPARE(log[1].path, u"/api/song/lyric"_s);
        QCOMPARE(log[1].query, (QList<QPair<QString, QString>>{{u"id"_s, u"9007199254740991"_s}, {u"lv"_s, u"1"_s}, {u"tv"_s, u"-1"_s}}));
        for (const LoopbackHttpServer::Request &request : log) {
            QCOMPARE(request.headers.value("referer"), rig.server.base().toEncoded() + '/');
            // These requests carry a browser's user agent, and the application's own name must not
            // appear in it.
            QVERIFY(request.headers.value("user-agent").startsWith("Mozilla/5.0 (Macintosh;"));
            QVERIFY(!request.headers.value("user-agent").contains("OrvoOS"));
        }
    }

    void answers_data()
    {
        QTest::addColumn<QList<LoopbackHttpServer::Answer>>("search");
        QTest::addColumn<QList<LoopbackHttpServer::Answer>>("lyric");
        QTest::addColumn<int>("result"); // 0 absent, 1 answered without text, 2 with text
        QTest::addColumn<int>("requests");

        const QByteArray found = neteaseJson(neteaseFound({neteaseSong(7, u"Song"_s, {u"Ann"_s})}));
        const LoopbackHttpServer::Answer good{200, found};
        const LoopbackHttpServer::Answer lyric{200, neteaseLyricJson(kNeteaseLyric)};
        QTest::newRow("found") << QList{good} << QList{lyric} << 2 << 2;
        // The body would fit, so it is the status that makes the search fail. A failed search
        // gives no answer, and the lyric is not requested.
        QTest::newRow("search 503") << QList{LoopbackHttpServer::Answer{503, found}} << QList{lyric} << 0 << 1;
        QTest::newRow("search not JSON") << QList{LoopbackHttpServer::Answer{200, "<html>"}} << QList{lyric} << 0 << 1;
        QTest::newRow("search an array") << QList{LoopbackHttpServer::Answer{200, "[]"}} << QList{lyric} << 0 << 1;
        QTest::newRow("search truncated")
            << QList{LoopbackHttpServer::Answer{200, found.left(10), 40}} << QList{lyric} << 0 << 1;
        // Qt sends a GET once more when the connection closes without an answer.
        QTest::newRow("search refused by a closed socket")
            << QList{LoopbackHttpServer::Answer{.close = true}} << QList{lyric} << 0 << 2;
        // The redirect to a file address must not be followed; the lookup ends after its one
        // request.
        QTest::newRow("search redirected to a file")
            << QList{LoopbackHttpServer::Answer{.status = 302, .location = "file:///etc/passwd"}} << QList{lyric} << 0 << 1;
        // A search that works but finds nothing counts as answered, in contrast to the failed
        // searches above, and there is no id to ask a lyric for.
        QTest::newRow("no matching song")
            << QList{LoopbackHttpServer::Answer{200, neteaseJson(neteaseFound({}))}} << QList{lyric} << 1 << 1;
        // Once a song has been found, a failing lyric request still gives an answer, only without
        // text.
        QTest::newRow("lyric 404") << QList{good} << QList{LoopbackHttpServer::Answer{404, "{}"}} << 1 << 2;
        QTest::newRow("lyric not an object") << QList{good} << QList{LoopbackHttpServer::Answer{200, "[1]"}} << 1 << 2;
        QTest::newRow("lyric a number") << QList{good}
                                        << QList{LoopbackHttpServer::Answer{200, "{\"lrc\":{\"lyric\":85.5}}"}} << 1 << 2;
        QTest::newRow("lyric instrumental")
            << QList{good} << QList{LoopbackHttpServer::Answer{200, neteaseLyricJson(u"[00:00.00]纯音乐"_s)}} << 1 << 2;
    }
    void answers()
    {
        QFETCH(QList<LoopbackHttpServer::Answer>, search);
        QFETCH(QList<LoopbackHttpServer::Answer>, lyric);
        QFETCH(int, result);
        MusicWebRig rig;
        rig.server.script(u"/api/cloudsearch/pc"_s, search);
        // The lyric answer is set up in every row, so a request that should not have been made
        // would be served and show in the count.
        rig.server.script(u"/api/song/lyric"_s, lyric);

        const auto answer = rig.run([&] { return MusicLookup::neteaseLyrics(rig.call(), u"Song"_s, u"Ann"_s, 0); });

        QCOMPARE(answer.has_value(), result > 0);
        // The text may be looked at only when there is an answer; result 0 has already been
        // checked by the line before.
        if (answer)
            QCOMPARE(answer->text.has_value(), result == 2);
        QTEST(int(rig.server.log().size()), "requests");
    }
};

ORVO_TEST_MAIN(NeteaseLyricsTest)

#include "tst_neteaselyrics.moc"
