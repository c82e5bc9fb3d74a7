/*
 * Checks the lookup of word-timed lyrics from its small parts up to the whole exchange. The first
 * three tests call pure functions: reading titles out of TTML text, comparing them with a song
 * title, and listing the storefronts to search. The later ones run the lookup against a loopback
 * HTTP server, which hands out prepared search results and lyric files and logs the requests. They
 * judge the lookup by its result and by that log, because a request too many or in the wrong order
 * is also a failure.
 */
#include "Model/Music/Lyrics/Search/TTMLTitles.h"
#include "Model/Music/Lyrics/Search/WebLyricSearches.h"
#include "Model/Music/Lyrics/Search/WordTimedLyrics.h"

#include "MusicWebRig.h"
#include "OptionalMetaTypes.h"
#include "TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace {

// The id is a raw JSON value so that a row can pass a number or a text. A negative length leaves
// trackTimeMillis out altogether, which is how a result of unknown length looks to the lookup.
QJsonObject wordTimedResult(const QJsonValue &id, const QString &name, const QString &artist, double seconds = -1)
{
    QJsonObject result{{u"trackId"_s, id}, {u"trackName"_s, name}, {u"artistName"_s, artist}};
    if (seconds >= 0)
        result.insert(u"trackTimeMillis"_s, seconds * 1000);
    return result;
}

QByteArray wordTimedSearch(const QJsonArray &results)
{
    return QJsonDocument(QJsonObject{{u"resultCount"_s, results.size()}, {u"results"_s, results}}).toJson(QJsonDocument::Compact);
}

// The title goes into the attribute as it is, so a caller must pass it already escaped: "Rock
// &amp;amp; Roll" in the file stands for "Rock & Roll". The ">x<" in the body is what the row for
// malformed files replaces.
QByteArray wordTimedFile(const QString &title)
{
    return (u"<tt xmlns=\"http://www.w3.org/ns/ttml\"><head><metadata><amll:meta key=\"musicName\" value=\""_s + title
            + u"\"/></metadata></head><body><p begin=\"0\" end=\"1\">x</p></body></tt>"_s)
        .toUtf8();
}

// Lists the requests in the order of the server's log. A search gets its country added, as in
// "/search JP", because searches of different storefronts share one path; a request without a
// country is listed by its path alone.
QStringList wordTimedPaths(const LoopbackHttpServer &server)
{
    QStringList paths;
    for (const LoopbackHttpServer::Request &request : server.log()) {
        const QString country = request.queryValue(u"country"_s);
        paths.append(request.path + (country.isEmpty() ? QString() : u" "_s + country));
    }
    return paths;
}

} // namespace

// Word-timed TTML lyrics: the titles a file names, the storefronts searched, the candidates tried.
class WordTimedLyricsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void titles_data()
    {
        QTest::addColumn<QString>("ttml");
        QTest::addColumn<QStringList>("titles");
        // The last entity proves that decoding happens once: "&amp;amp;lt;" becomes "&amp;lt;" and
        // must not go on to become "<".
        QTest::newRow("entities") << u"<x key=\"musicName\" value=\"Rock &amp; Roll &apos;n&apos; &quot;more&quot; &lt;3 &amp;lt;\"/>"_s
                                  << QStringList{u"Rock & Roll 'n' \"more\" <3 &lt;"_s};
        QTest::newRow("in order, duplicates and empty kept")
            << u"key=\"musicName\" value=\"B\" key=\"musicName\" value=\"\" key=\"musicName\" value=\"B\""_s
            << QStringList{u"B"_s, QString(), u"B"_s};
        // Two reasons for an empty list in one text: the first pair has another key, and the
        // second has two spaces before value, which the reader does not accept as a title entry.
        QTest::newRow("other keys") << u"key=\"artists\" value=\"A\" key=\"musicName\"  value=\"B\""_s << QStringList();
    }
    void titles()
    {
        QFETCH(QString, ttml);
        QTEST(MusicLookup::ttmlTitles(ttml), "titles");
    }

    void matches_data()
    {
        QTest::addColumn<QString>("ttml");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("matches");
        // A file that names no title cannot contradict the song, so it is accepted.
        QTest::newRow("no title named") << u"<tt><body/></tt>"_s << u"Anything"_s << true;
        // The file's title is unescaped before the comparison, and case does not count.
        QTest::newRow("same title") << QString::fromUtf8(wordTimedFile(u"Rock &amp; Roll"_s)) << u"rock & roll"_s << true;
        QTest::newRow("other title") << QString::fromUtf8(wordTimedFile(u"Other"_s)) << u"Song"_s << false;
        QTest::newRow("traditional and simplified") << QString::fromUtf8(wordTimedFile(u"愛與誠"_s)) << u"爱与诚"_s << true;
        QTest::newRow("featured artist") << QString::fromUtf8(wordTimedFile(u"Song (feat. Bob)"_s)) << u"Song"_s << true;
        // Two whole files joined give a text with two title entries, "Other" and "Lied". One that
        // fits is enough, wherever it stands.
        QTest::newRow("a translated title among others")
            << QString::fromUtf8(wordTimedFile(u"Other"_s) + wordTimedFile(u"Lied"_s)) << u"Lied"_s << true;
    }
    void matches()
    {
        QFETCH(QString, ttml);
        QFETCH(QString, title);
        QTEST(MusicLookup::ttmlMatches(ttml, title), "matches");
    }

    void stores_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<std::optional<QString>>("region");
        QTest::addColumn<QList<std::optional<QString>>>("stores");
        const std::optional<QString> none;
        // The US is searched after the home storefront, and here they are the same, so it must
        // appear once.
        QTest::newRow("US once") << u"Song"_s << std::optional(u"US"_s) << QList<std::optional<QString>>{u"US"_s};
        // An absent entry is a storefront of its own in the list: without a region the lookup
        // still makes two searches, as the test of searches counts.
        QTest::newRow("no region") << u"Song"_s << none << QList<std::optional<QString>>{none, u"US"_s};
        QTest::newRow("kana at home") << u"さくら"_s << std::optional(u"JP"_s) << QList<std::optional<QString>>{u"JP"_s, u"US"_s};
        // Kana in the title adds JP even when the listener is elsewhere, but after the US here,
        // since the US is home.
        QTest::newRow("kana in the US") << u"さくら"_s << std::optional(u"US"_s)
                                        << QList<std::optional<QString>>{u"US"_s, u"JP"_s};
        // CN itself is not in the list. An absent storefront takes its place, and the Han title
        // brings in TW and HK before the closing US.
        QTest::newRow("Han from China") << u"爱"_s << std::optional(u"CN"_s)
                                        << QList<std::optional<QString>>{none, u"TW"_s, u"HK"_s, u"US"_s};
    }
    void stores()
    {
        QFETCH(QString, title);
        QFETCH(std::optional<QString>, region);
        QTEST(MusicLookup::wordTimedStores(title, u"Ann"_s, region), "stores");
    }

    // Follows one lookup through both storefronts: results are merged, unsuitable ones dropped,
    // and the files of the rest tried until one fits.
    void candidatesAcrossStores()
    {
        MusicWebRig rig;
        rig.web.setRegion(u"JP"_s);
        // Both storefronts name 11; 13 is 3.001 s long, 14 another artist, 15 another song, the
        // largest whole number past 2^53 and a text are no ids.
        rig.server.script(u"/search"_s, {{200, wordTimedSearch({wordTimedResult(11, u"さくら & 桜"_s, u"Ann"_s, 203),
                                                                wordTimedResult(12, u"さくら & 桜 (feat. Bob)"_s, u"Ann Lee"_s),
                                                                wordTimedResult(13, u"さくら & 桜"_s, u"Ann"_s, 203.001),
                                                                wordTimedResult(14, u"さくら & 桜"_s, u"Cy"_s),
                                                                wordTimedResult(15, u"Other"_s, u"Ann"_s),
                                                                wordTimedResult(9007199254740993.0, u"さくら & 桜"_s, u"Ann"_s),
                                                                wordTimedResult(u"../16"_s, u"さくら & 桜"_s, u"Ann"_s)})},
                                          {200, wordTimedSearch({wordTimedResult(11, u"さくら & 桜"_s, u"Ann"_s)})}});
        rig.server.answer(u"/am-lyrics/11.ttml"_s, {404, "Not Found"});
        rig.server.answer(u"/am-lyrics/12.ttml"_s, {200, wordTimedFile(u"さくら &amp; 桜"_s)});

        // The song is 200 s long. Track 11 at 203 s is exactly 3 s off and stays, while 13 at
        // 203.001 s is just over and goes. Track 12 has no length and is not dropped for that.
        const auto result = rig.run([&] { return MusicLookup::wordTimedLyrics(rig.call(), u"さくら & 桜"_s, u"Ann"_s, 200); });

        QVERIFY(result && result->answered);
        QCOMPARE(result->ttml, std::optional(QString::fromUtf8(wordTimedFile(u"さくら &amp; 桜"_s))));
        // Both searches finish before the first download, and 11 is fetched once although both
        // storefronts returned it. Its 404 moves the lookup on to 12; none of the dropped tracks
        // appears here.
        QCOMPARE(wordTimedPaths(rig.server), (QStringList{u"/search JP"_s, u"/search US"_s, u"/am-lyrics/11.ttml"_s,
                                                          u"/am-lyrics/12.ttml"_s}));
        // The first request is the search in JP. Only its first four parameters are compared, so
        // what follows them is left open. The artist comes before the title in the term, and the
        // ampersand must arrive as part of the value, not split the query.
        const LoopbackHttpServer::Request search = rig.server.log().first();
        QCOMPARE(search.query.mid(0, 4), (QList<QPair<QString, QString>>{{u"term"_s, u"Ann さくら & 桜"_s}, {u"media"_s, u"music"_s},
                                                                        {u"entity"_s, u"song"_s}, {u"limit"_s, u"15"_s}}));
        // The last request is the file download, so this checks that the lyric database too is
        // told who is asking.
        QVERIFY(rig.server.log().last().headers.value("user-agent").startsWith("OrvoOS-Music/1.0"));
    }

    void downloads_data()
    {
        QTest::addColumn<QList<LoopbackHttpServer::Answer>>("files");
        QTest::addColumn<QString>("result"); // absent, nothing, or the accepted file's title
        QTest::addColumn<int>("downloads");

        using Answer = LoopbackHttpServer::Answer;
        // As the only answer of its row it serves all five files, and its title never fits, so the
        // lookup runs into its limit of four.
        const Answer other{200, wordTimedFile(u"Other"_s)};
        QTest::newRow("only four of five tried") << QList{other} << u"nothing"_s << 4;
        QTest::newRow("missing, then the song") << QList{Answer{404, "x"}, Answer{200, wordTimedFile(u"Song"_s)}} << u"Song"_s << 2;
        // The second answer would fit, but must not be asked for: unlike a 404, a broken transfer
        // ends the lookup without a result.
        QTest::newRow("transport failure ends it") << QList{Answer{200, "<tt>", 50}, Answer{200, wordTimedFile(u"Song"_s)}}
                                                   << u"absent"_s << 1;
        QTest::newRow("an error page is skipped")
            << QList{Answer{200, "<html>Rate limited</html>"}, Answer{200, wordTimedFile(u"Song"_s)}} << u"Song"_s << 2;
        // The bytes FF and FE cannot occur in UTF-8, so the file is refused before its text
        // counts.
        QTest::newRow("not UTF-8 is skipped")
            << QList{Answer{200, "<tt>\xff\xfe"}, Answer{200, wordTimedFile(u"Song"_s)}} << u"Song"_s << 2;
        // The title entry fits, so only the bare ampersand in the body can be the reason for
        // refusing the first file.
        QTest::newRow("not well-formed is skipped")
            << QList{Answer{200, wordTimedFile(u"Song"_s).replace(">x<", ">Rock & roll<")}, Answer{200, wordTimedFile(u"Song"_s)}}
            << u"Song"_s << 2;
        // Qt sends a GET once more when the connection closes without an answer.
        QTest::newRow("closed") << QList{Answer{.close = true}} << u"absent"_s << 2;
        // A redirect may not lead to a local file. It ends the lookup like a transport failure,
        // after one request.
        QTest::newRow("redirected to a file") << QList{Answer{.status = 302, .location = "file:///etc/hostname"}} << u"absent"_s << 1;
    }
    void downloads()
    {
        QFETCH(QList<LoopbackHttpServer::Answer>, files);
        MusicWebRig rig;
        rig.web.setRegion(u"US"_s);
        QJsonArray results;
        // Five equal songs that differ only in id are five candidates, one more than the lookup
        // will try.
        for (int id = 1; id <= 5; ++id)
            results.append(wordTimedResult(id, u"Song"_s, u"Ann"_s));
        rig.server.answer(u"/search"_s, {200, wordTimedSearch(results)});
        QList<LoopbackHttpServer::Answer> answers = files;
        // Answers are given out in order of id and the last one is repeated. With a 404 and a
        // song, file 1 is missing and files 2 to 5 all hold the song.
        for (int id = 1; id <= 5; ++id)
            rig.server.answer(u"/am-lyrics/%1.ttml"_s.arg(id), answers.size() > 1 ? answers.takeFirst() : answers.first());

        const auto result = rig.run([&] { return MusicLookup::wordTimedLyrics(rig.call(), u"Song"_s, u"Ann"_s, 0); });

        // Folds the three outcomes into one word for the table: no result at all, a result without
        // a file, or the title of the accepted file.
        QString text = u"absent"_s;
        if (result)
            text = result->ttml ? MusicLookup::ttmlTitles(*result->ttml).value(0) : u"nothing"_s;
        QTEST(text, "result");
        // The region is US, so exactly one search is sent; the rest of the log is downloads.
        QTEST(int(rig.server.log().size()) - 1, "downloads");
        QCOMPARE(rig.server.requestCount(u"/am-lyrics/5.ttml"_s), 0);
    }

    void searches_data()
    {
        QTest::addColumn<QList<LoopbackHttpServer::Answer>>("searches");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("requests");

        using Answer = LoopbackHttpServer::Answer;
        const Answer found{200, wordTimedSearch({wordTimedResult(1, u"Song"_s, u"Ann"_s)})};
        const Answer none{200, wordTimedSearch({})};
        QTest::newRow("none answered") << QList{Answer{503, "{}"}} << u"Ann"_s << u"absent"_s << 2;
        // A 429 stops the lookup at once, whereas the 503 above still lets the second storefront
        // be asked.
        QTest::newRow("refused: the second is not sent") << QList{Answer{429, "{}"}} << u"Ann"_s << u"absent"_s << 1;
        // Two searches and one download make three requests. The failed search does not matter
        // once the other has found the song.
        QTest::newRow("found despite an unanswered one") << QList{Answer{500, "{}"}, found} << u"Ann"_s << u"Song"_s << 3;
        // One storefront answered with nothing and the other broke off, so the lookup may not
        // claim that the song has no lyrics.
        QTest::newRow("nothing found, one unanswered") << QList{none, Answer{200, "{\"results\":", 50}} << u"Ann"_s << u"absent"_s << 2;
        QTest::newRow("nothing found") << QList{none} << u"Ann"_s << u"nothing"_s << 2;
        QTest::newRow("not JSON counts as answered") << QList{Answer{200, "<html>"}} << u"Ann"_s << u"nothing"_s << 2;
        // Valid JSON with results as an object, then with an array at the top: each is read as an
        // answer that holds no songs.
        QTest::newRow("wrong shapes") << QList{Answer{200, "{\"results\":{\"trackId\":1}}"},
                                               Answer{200, "[{\"trackId\":1,\"trackName\":\"Song\",\"artistName\":\"Ann\"}]"}}
                                      << u"Ann"_s << u"nothing"_s << 2;
        // An artist of "?!" has an empty key, as the empty artist has, so track 2 fits and "Ann"
        // does not. Trying track 1 as well would raise the count from three to four.
        QTest::newRow("empty artist meets only empty keys")
            << QList{Answer{200, wordTimedSearch({wordTimedResult(1, u"Song"_s, u"Ann"_s), wordTimedResult(2, u"Song"_s, u"?!"_s)})}}
            << QString() << u"Song"_s << 3;
    }
    void searches()
    {
        QFETCH(QList<LoopbackHttpServer::Answer>, searches);
        QFETCH(QString, artist);
        MusicWebRig rig;
        // Without a region two storefronts are searched, which is the base of the request counts
        // in the table.
        rig.web.setRegion(std::nullopt);
        rig.server.script(u"/search"_s, searches);
        rig.server.answer(u"/am-lyrics/2.ttml"_s, {200, wordTimedFile(u"Song"_s)});
        // In the row with the empty artist, track 1 gets a file with the wrong title, so accepting
        // it by mistake could not pass for the right song.
        if (artist.isEmpty())
            rig.server.answer(u"/am-lyrics/1.ttml"_s, {200, wordTimedFile(u"Wrong"_s)});
        else
            rig.server.answer(u"/am-lyrics/1.ttml"_s, {200, wordTimedFile(u"Song"_s)});

        const auto result = rig.run([&] { return MusicLookup::wordTimedLyrics(rig.call(), u"Song"_s, artist, 0); });

        QString text = u"absent"_s;
        if (result)
            text = result->ttml ? MusicLookup::ttmlTitles(*result->ttml).value(0) : u"nothing"_s;
        QTEST(text, "result");
        QTEST(int(rig.server.log().size()), "requests");
    }

    // What the per-track lookup calls: both searches reach their services through the interface.
    void webSearchesThroughTheInterface()
    {
        MusicWebRig rig;
        rig.web.setRegion(u"US"_s);
        rig.server.answer(u"/search"_s, {200, wordTimedSearch({wordTimedResult(1, u"Song"_s, u"Ann"_s)})});
        rig.server.answer(u"/am-lyrics/1.ttml"_s, {200, wordTimedFile(u"Song"_s)});
        // The line-timed search has its own path, so the answers of the two services cannot be
        // confused.
        rig.server.answer(u"/api/search"_s, {200, "[{\"syncedLyrics\":\"[00:01.00]Hi\"}]"});
        WebLyricSearches web;
        // Calling through the base type checks the overrides, not just the functions behind them.
        LyricSearches &searches = web;

        const auto words = rig.run([&] { return searches.wordTimedLyrics(rig.call(), u"Song"_s, u"Ann"_s, 0); });
        const auto lines = rig.run([&] { return searches.searchLyrics(rig.call(), u"Song"_s, u"Ann"_s, {}, 0); });

        QVERIFY(words && words->ttml);
        QVERIFY(lines && lines->lyrics);
        QCOMPARE(lines->lyrics->text, u"[00:01.00]Hi"_s);
        QVERIFY(lines->lyrics->synced);
    }

    // A database that is not set is an answer of nothing, so the song is not searched again.
    void noDatabaseSendsNothing()
    {
        MusicWebRig rig;
        MusicWebEndpoints endpoints = rig.web.endpoints();
        // Only the lyric database is cleared. The search address still leads to the loopback
        // server, so a search sent in vain would show in its log.
        endpoints.wordTimedLyrics = QUrl();
        MusicWeb web(rig.clock, endpoints);
        // The call is put together by hand because it must carry the changed web object instead of
        // the rig's own.
        const auto result = rig.run([&] { return MusicLookup::wordTimedLyrics(LookupCall{web, false, {}}, u"Song"_s, u"Ann"_s, 0); });
        QVERIFY(result && result->answered);
        QVERIFY(!result->ttml);
        QVERIFY(rig.server.log().isEmpty());
    }
};

ORVO_TEST_MAIN(WordTimedLyricsTest)

#include "tst_wordtimedlyrics.moc"
