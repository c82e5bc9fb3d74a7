/*
 * Checks the lookup that splits a song's file name into artist and title and finds the song in a
 * store catalogue over HTTP. Similarity, the file name guess, the choice of stores and the reading
 * of one result are called directly. The tests of identify and searchCatalog set the reply of a
 * loopback server first, run the call through MusicWebRig, and then compare the answer or the
 * requests the server logged. Two outcomes must stay apart throughout: Answered without a match
 * means the store replied and nothing fitted, while a default Identification means there was no
 * usable reply or nothing was asked.
 */
#include "Model/Music/Lookup/CatalogText.h"
#include "Model/Music/Lookup/StoreIdentify.h"

#include "LookupMetaTypes.h"
#include "MusicWebRig.h"
#include "OptionalMetaTypes.h"
#include "TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

using MusicLookup::Identification;
using MusicLookup::Match;

// Builds one result in the store's JSON form. An empty album or artwork and a length of zero leave
// their key out altogether, so rows that pass them test a missing field and not an empty one.
QJsonObject storeSong(const QString &title, const QString &artist, const QString &album, double seconds,
                      const QString &artwork = {})
{
    QJsonObject song{{QStringLiteral("trackName"), title}, {QStringLiteral("artistName"), artist}};
    if (!album.isEmpty())
        song.insert(QStringLiteral("collectionName"), album);
    // The store counts in milliseconds while the tests and Match use seconds: 202 becomes 202000.
    if (seconds > 0)
        song.insert(QStringLiteral("trackTimeMillis"), seconds * 1000);
    if (!artwork.isEmpty())
        song.insert(QStringLiteral("artworkUrl100"), artwork);
    return song;
}

// An empty array still gives a well-formed reply with a count of 0, which is different from a body
// that is not JSON.
QByteArray storeBody(const QJsonArray &results)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("resultCount"), results.size()}, {QStringLiteral("results"), results}})
        .toJson(QJsonDocument::Compact);
}

// Builds the Match expected from a storeSong with the same values. The artist appears twice
// because the album artist falls back to the track's artist when a result names none, and
// storeSong never adds one.
Match storeMatch(const QString &title, const QString &artist, const std::optional<QString> &album, double seconds)
{
    Match match{title, artist, album, artist, std::nullopt, std::nullopt};
    // A length of zero stays unset, to mirror the key that storeSong leaves out.
    if (seconds > 0)
        match.length = seconds;
    return match;
}

// Keeps the names in the order the request holds them, so comparing the list also catches an
// extra, missing or moved parameter.
QStringList storeQueryNames(const LoopbackHttpServer::Request &request)
{
    QStringList names;
    for (const auto &item : request.query)
        names.append(item.first);
    return names;
}

} // namespace

class TestStoreIdentify : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void similarity_data();
    void similarity();
    void guess_data();
    void guess();
    void stores_data();
    void stores();
    void identify_data();
    void identify();
    void identifySendsOneQueryPerPart();
    void identifySendsNothingForOnePart_data();
    void identifySendsNothingForOnePart();
    void identifyWithEveryQueryRefused();
    void searchCatalog_data();
    void searchCatalog();
    void searchCatalogAsksOneStore();
    void resultFields_data();
    void resultFields();
};

// The values agree with one minus the edits divided by the longer length: "Hello" and "Helo"
// differ by one letter in five, so 1 - 1/5 = 0.8.
void TestStoreIdentify::similarity_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<double>("similarity");
    QTest::newRow("one letter missing") << QStringLiteral("Hello") << QStringLiteral("Helo") << 0.8;
    // Case, punctuation and full-width forms do not count, so both texts reduce to the same key.
    QTest::newRow("same key") << QStringLiteral("Hello!") << QStringLiteral("ＨＥＬＬＯ") << 1.0;
    // Identical texts still score 0 when no key is left of them; otherwise two titles of pure
    // punctuation would pass as the same song.
    QTest::newRow("empty key") << QStringLiteral("?!") << QStringLiteral("?!") << 0.0;
    QTest::newRow("nothing alike") << QStringLiteral("abc") << QStringLiteral("xyz") << 0.0;
    // Each text has two graphemes and one of them differs, hence 0.5. Counted by code points it
    // would be one missing in three.
    QTest::newRow("a grapheme counts once") << QStringLiteral("कका") << QStringLiteral("कक") << 0.5;
}

void TestStoreIdentify::similarity()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(double, similarity);
    // QCOMPARE allows doubles a relative tolerance, so 0.8 may carry a rounding error, but the
    // rows that expect 0.0 need exactly zero.
    QCOMPARE(MusicLookup::similarity(a, b), similarity);
}

void TestStoreIdentify::guess_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<MusicLookup::FileNameGuess>("guess");
    // The track number 07 and the closing [HD] go. The rest is split at its first dash only, so
    // the second dash stays in the title.
    QTest::newRow("number, artist, dashed title, tag")
        << QStringLiteral("07 - Some Artist - Long Song - Part 2 [HD]")
        << MusicLookup::FileNameGuess{QStringLiteral("Some Artist"), QStringLiteral("Long Song - Part 2")};
    QTest::newRow("a leading bracket group stays") << QStringLiteral("[Intro]")
                                                   << MusicLookup::FileNameGuess{std::nullopt, QStringLiteral("[Intro]")};
    // Four digits are kept as a piece of their own. 1999 becomes the artist and everything after
    // the first dash the title.
    QTest::newRow("a year is no track number") << QStringLiteral("1999 - Some Artist - Song")
                                               << MusicLookup::FileNameGuess{QStringLiteral("1999"), QStringLiteral("Some Artist - Song")};
    // Underscores have to turn into spaces before the split, since the name has no dash between
    // spaces until then.
    QTest::newRow("underscores") << QStringLiteral("Artist_-_Song_Name")
                                 << MusicLookup::FileNameGuess{QStringLiteral("Artist"), QStringLiteral("Song Name")};
    QTest::newRow("no dash") << QStringLiteral("  Song Name ") << MusicLookup::FileNameGuess{std::nullopt, QStringLiteral("Song Name")};
    QTest::newRow("empty pieces dropped") << QStringLiteral("Artist -  - Song")
                                          << MusicLookup::FileNameGuess{QStringLiteral("Artist"), QStringLiteral("Song")};
}

void TestStoreIdentify::guess()
{
    QFETCH(QString, fileName);
    // QTEST reads the expected value from the named column with the type of the actual value, so
    // addColumn has to declare exactly that type.
    QTEST(MusicLookup::guess(fileName), "guess");
}

// The order of the list is part of the result. An unset entry means a query without a country.
// Kana adds JP after the home store unless JP is the home store, and Han without kana gives the
// unset store, then TW and HK, even when the region is CN.
void TestStoreIdentify::stores_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<QString>>("region");
    QTest::addColumn<QList<std::optional<QString>>>("stores");
    const std::optional<QString> none;
    const std::optional<QString> us = QStringLiteral("US");
    const std::optional<QString> jp = QStringLiteral("JP");
    QTest::newRow("kana at home in the US") << QStringLiteral("さくら") << us << QList{us, jp};
    QTest::newRow("Latin in the US") << QStringLiteral("Yesterday") << us << QList{us};
    QTest::newRow("kana at home in Japan") << QStringLiteral("さくら") << jp << QList{jp};
    // The element type is spelled out because the list mixes an optional with plain strings; the
    // lists made of optionals alone can have it deduced.
    QTest::newRow("Han from China") << QStringLiteral("月亮代表我的心") << std::optional<QString>(QStringLiteral("CN"))
                                    << QList<std::optional<QString>>{none, QStringLiteral("TW"), QStringLiteral("HK")};
    QTest::newRow("Han without a region") << QStringLiteral("月亮") << none
                                          << QList<std::optional<QString>>{none, QStringLiteral("TW"), QStringLiteral("HK")};
    QTest::newRow("Hangul") << QStringLiteral("사랑") << std::optional<QString>(QStringLiteral("KR"))
                            << QList<std::optional<QString>>{QStringLiteral("KR")};
    QTest::newRow("kana wins over Han") << QStringLiteral("東京のうた") << us << QList{us, jp};
    // 419 is not a two-letter country code, so the query goes out without a country.
    QTest::newRow("a region of three letters") << QStringLiteral("Song") << std::optional<QString>(QStringLiteral("419"))
                                               << QList{none};
}

void TestStoreIdentify::stores()
{
    QFETCH(QString, text);
    QFETCH(std::optional<QString>, region);
    QTEST(MusicLookup::stores(text, region), "stores");
}

// The requests column pins when the search stops. These names have two parts once the leading 01
// is dropped, so a full search takes three queries: the whole name, then each part.
void TestStoreIdentify::identify_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<double>("length");
    QTest::addColumn<QJsonArray>("results");
    QTest::addColumn<Identification>("expected");
    QTest::addColumn<int>("requests");

    const QString file = QStringLiteral("01 - Some Artist - Song Title");
    // The length is 2 s off, which is close enough. With title and artist fitting as well, the
    // first query is enough.
    QTest::newRow("title, artist and length end the search")
        << file << 200.0 << QJsonArray{storeSong(QStringLiteral("Song Title"), QStringLiteral("Some Artist"), QStringLiteral("Album"), 202)}
        << Identification(MusicLookup::Answered{storeMatch(QStringLiteral("Song Title"), QStringLiteral("Some Artist"), QStringLiteral("Album"), 202)})
        << 1;
    // The first part fits the album and not the artist. The song is still the answer, but the
    // remaining queries are sent in case a better one turns up.
    QTest::newRow("title and album only never end it early")
        << QStringLiteral("Great Album - Song Title") << 200.0
        << QJsonArray{storeSong(QStringLiteral("Song Title"), QStringLiteral("Someone Else"), QStringLiteral("Great Album"), 201)}
        << Identification(MusicLookup::Answered{storeMatch(QStringLiteral("Song Title"), QStringLiteral("Someone Else"), QStringLiteral("Great Album"), 201)})
        << 3;
    // 216 against 200 is 16 s off, so the song is dropped although title and artist fit, and all
    // three queries run.
    QTest::newRow("sixteen seconds off is skipped")
        << file << 200.0 << QJsonArray{storeSong(QStringLiteral("Song Title"), QStringLiteral("Some Artist"), QString(), 216)}
        << Identification(MusicLookup::Answered{}) << 3;
    // One name out of a joint credit is enough to fit. Without a length to confirm it the search
    // does not stop early. The QString() for the album makes an optional that holds an empty
    // string, unlike the std::nullopt in the rows of searchCatalog.
    QTest::newRow("one of several credited artists")
        << QStringLiteral("Ann Lee - Duet Song") << 0.0
        << QJsonArray{storeSong(QStringLiteral("Duet Song"), QStringLiteral("Bob Smith & Ann Lee"), QString(), 0)}
        << Identification(MusicLookup::Answered{storeMatch(QStringLiteral("Duet Song"), QStringLiteral("Bob Smith & Ann Lee"), QString(), 0)})
        << 3;
    QTest::newRow("nothing fits") << file << 0.0 << QJsonArray{storeSong(QStringLiteral("Other"), QStringLiteral("Other"), QString(), 0)}
                                  << Identification(MusicLookup::Answered{}) << 3;
    QTest::newRow("not JSON counts as answered") << file << 0.0 << QJsonArray() << Identification(MusicLookup::Answered{}) << 3;
}

void TestStoreIdentify::identify()
{
    QFETCH(QString, fileName);
    QFETCH(double, length);
    QFETCH(QJsonArray, results);
    MusicWebRig rig;
    // An empty results column stands for a body that is not JSON, so a row cannot use it to serve
    // an empty result list.
    rig.server.answer(QStringLiteral("/search"), {200, results.isEmpty() ? QByteArray("<html>") : storeBody(results)});

    const Identification answer = rig.run([&] { return MusicLookup::identify(rig.call(true), fileName, length); });

    QTEST(answer, "expected");
    QTEST(rig.server.requestCount(QStringLiteral("/search")), "requests");
}

// Each " - " separates two parts, and the term for the whole name joins them with spaces. Brackets
// and the colon turn into spaces one for one, which explains the double and trailing spaces in
// "Song  Live  Tokyo ". The slash, ampersand and plus survive; an ampersand sent unencoded would
// have cut the term short.
void TestStoreIdentify::identifySendsOneQueryPerPart()
{
    MusicWebRig rig;
    // The reply has no results, so no match can end the search before the last part is sent.
    rig.server.answer(QStringLiteral("/search"), {200, storeBody({})});

    rig.run([&] { return MusicLookup::identify(rig.call(true), QStringLiteral("1999 - AC/DC & Co + 周杰倫 - Song (Live: Tokyo)"), 0); });

    const QList<LoopbackHttpServer::Request> log = rig.server.log();
    QStringList terms;
    for (const auto &request : log) {
        QCOMPARE(storeQueryNames(request), (QStringList{"term", "media", "entity", "limit"}));
        QCOMPARE(request.queryValue(QStringLiteral("limit")), QStringLiteral("50"));
        terms.append(request.queryValue(QStringLiteral("term")));
    }
    QCOMPARE(terms, (QStringList{QStringLiteral("1999 AC/DC & Co + 周杰倫 Song  Live  Tokyo "), QStringLiteral("1999"),
                                 QStringLiteral("AC/DC & Co + 周杰倫"), QStringLiteral("Song  Live  Tokyo ")}));
}

// With a single part there is no artist to tell from the title. "Artist - " belongs here too, as
// its empty second piece does not count.
void TestStoreIdentify::identifySendsNothingForOnePart_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("no dash") << QStringLiteral("Song Name");
    QTest::newRow("only a bracket group") << QStringLiteral("[Intro]");
    QTest::newRow("a dash and nothing after") << QStringLiteral("Artist - ");
}

void TestStoreIdentify::identifySendsNothingForOnePart()
{
    QFETCH(QString, fileName);
    MusicWebRig rig;
    // The result is the default Identification and not Answered, because no store was asked. The
    // log shows that no request of any kind left.
    QCOMPARE(rig.run([&] { return MusicLookup::identify(rig.call(true), fileName, 0); }), Identification());
    QVERIFY(rig.server.log().isEmpty());
}

void TestStoreIdentify::identifyWithEveryQueryRefused()
{
    MusicWebRig rig;
    // The body is valid JSON, so it is the status 429 that makes the query fail.
    rig.server.answer(QStringLiteral("/search"), {429, "{}"});
    QCOMPARE(rig.run([&] { return MusicLookup::identify(rig.call(true), QStringLiteral("Artist - Song"), 0); }), Identification());
    // The refusal stops the other queries before they leave.
    QCOMPARE(rig.server.requestCount(QStringLiteral("/search")), 1);
}

// The title asked for is "Song Title" in every row; searchCatalog passes it as a fixed argument.
void TestStoreIdentify::searchCatalog_data()
{
    QTest::addColumn<std::optional<QString>>("artist");
    QTest::addColumn<double>("length");
    QTest::addColumn<QJsonArray>("results");
    QTest::addColumn<Identification>("expected");

    const std::optional<QString> noArtist;
    const QJsonArray containing{storeSong(QStringLiteral("Song Title Extended"), QStringLiteral("X"), QString(), 180)};
    // The titles are compared without case and punctuation, but the match keeps the store's own
    // spelling.
    QTest::newRow("no artist, same title") << noArtist << 0.0
        << QJsonArray{storeSong(QStringLiteral("song title!"), QStringLiteral("X"), QString(), 0)}
        << Identification(MusicLookup::Answered{storeMatch(QStringLiteral("song title!"), QStringLiteral("X"), std::nullopt, 0)});
    // Without an artist, a title that merely contains the one asked for is too weak. The next row
    // adds a length of 178 against 180, and that tips it.
    QTest::newRow("no artist, containing title") << noArtist << 0.0 << containing << Identification(MusicLookup::Answered{});
    QTest::newRow("no artist, containing title, same length") << noArtist << 178.0 << containing
        << Identification(MusicLookup::Answered{storeMatch(QStringLiteral("Song Title Extended"), QStringLiteral("X"), std::nullopt, 180)});
    // The same 16 s that rule a song out in identify do not do so here when title and artist fit
    // exactly.
    QTest::newRow("perfect but 16 s off is kept") << std::optional<QString>(QStringLiteral("Some Artist")) << 200.0
        << QJsonArray{storeSong(QStringLiteral("Song Title"), QStringLiteral("Some Artist"), QStringLiteral("A"), 216)}
        << Identification(MusicLookup::Answered{storeMatch(QStringLiteral("Song Title"), QStringLiteral("Some Artist"), QStringLiteral("A"), 216)});
    QTest::newRow("another artist is rejected") << std::optional<QString>(QStringLiteral("Some Artist")) << 0.0
        << QJsonArray{storeSong(QStringLiteral("Song Title"), QStringLiteral("Nobody"), QString(), 0)}
        << Identification(MusicLookup::Answered{});
    // Both results would pass, so the better score has to win over the order of the reply.
    QTest::newRow("a closer match wins over an earlier one") << std::optional<QString>(QStringLiteral("Some Artist")) << 0.0
        << QJsonArray{storeSong(QStringLiteral("Song Title (Live)"), QStringLiteral("Some Artist & Band"), QString(), 0),
                      storeSong(QStringLiteral("Song Title"), QStringLiteral("Some Artist"), QString(), 0)}
        << Identification(MusicLookup::Answered{storeMatch(QStringLiteral("Song Title"), QStringLiteral("Some Artist"), std::nullopt, 0)});
    // Equal scores must not replace the match already held, which leaves the store's own ranking
    // to decide.
    QTest::newRow("ties keep the earlier") << noArtist << 0.0
        << QJsonArray{storeSong(QStringLiteral("Song Title"), QStringLiteral("First"), QString(), 0),
                      storeSong(QStringLiteral("Song Title"), QStringLiteral("Second"), QString(), 0)}
        << Identification(MusicLookup::Answered{storeMatch(QStringLiteral("Song Title"), QStringLiteral("First"), std::nullopt, 0)});
}

void TestStoreIdentify::searchCatalog()
{
    QFETCH(std::optional<QString>, artist);
    QFETCH(double, length);
    QFETCH(QJsonArray, results);
    MusicWebRig rig;
    rig.server.answer(QStringLiteral("/search"), {200, storeBody(results)});
    const Identification answer = rig.run([&] {
        return MusicLookup::searchCatalog(rig.call(true), QStringLiteral("Song Title"), artist, length, std::nullopt);
    });
    QTEST(answer, "expected");
}

void TestStoreIdentify::searchCatalogAsksOneStore()
{
    MusicWebRig rig;
    // The replies are given out in order: the first call gets a JSON array where an object is
    // expected, which still counts as answered, and the second gets a 500, which does not.
    rig.server.script(QStringLiteral("/search"), {{200, "[]"}, {500, "{}"}});
    const auto ask = [&](const std::optional<QString> &store) {
        return rig.run([&] {
            return MusicLookup::searchCatalog(rig.call(true), QStringLiteral("Rock & Roll \"Live\""),
                                              QStringLiteral("AC/DC"), 0, store);
        });
    };

    QCOMPARE(ask(QStringLiteral("JP")), Identification(MusicLookup::Answered{}));
    QCOMPARE(ask(std::nullopt), Identification());

    const QList<LoopbackHttpServer::Request> log = rig.server.log();
    // The count comes first because the indexing below needs both entries.
    QCOMPARE(log.size(), 2);
    // The country is sent only when a store is given. The term is the artist followed by the title
    // with its quotes and ampersand intact, and the limit is 15 where identify asks for 50.
    QCOMPARE(storeQueryNames(log[0]), (QStringList{"term", "media", "entity", "limit", "country"}));
    QCOMPARE(log[0].queryValue(QStringLiteral("term")), QStringLiteral("AC/DC Rock & Roll \"Live\""));
    QCOMPARE(log[0].queryValue(QStringLiteral("limit")), QStringLiteral("15"));
    QCOMPARE(log[0].queryValue(QStringLiteral("country")), QStringLiteral("JP"));
    QCOMPARE(storeQueryNames(log[1]), (QStringList{"term", "media", "entity", "limit"}));
}

void TestStoreIdentify::resultFields_data()
{
    QTest::addColumn<QJsonObject>("result");
    QTest::addColumn<std::optional<Match>>("match");
    QJsonObject full = storeSong(QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("Al"), 61.5,
                                 QStringLiteral("https://img.example/x/100x100bb.jpg"));
    // The album's own artist takes the place of the track's artist in the fourth field.
    full.insert(QStringLiteral("collectionArtistName"), QStringLiteral("Various"));
    // The artwork address is rewritten from 100x100 to 1000x1000, and 61500 ms come back as 61.5 s
    // with the fraction kept.
    QTest::newRow("every field") << full
        << std::optional<Match>(Match{QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("Al"), QStringLiteral("Various"),
                                      QUrl(QStringLiteral("https://img.example/x/1000x1000bb.jpg")), 61.5});
    // Artwork with a file scheme is dropped, but the rest of the result is still used.
    QTest::newRow("artwork of another scheme")
        << storeSong(QStringLiteral("T"), QStringLiteral("A"), QString(), 0, QStringLiteral("file:///etc/100x100bb.jpg"))
        << std::optional<Match>(Match{QStringLiteral("T"), QStringLiteral("A"), std::nullopt, QStringLiteral("A"), std::nullopt, std::nullopt});
    // A title of the wrong type is treated as missing, and without a title there is no match at
    // all.
    QTest::newRow("a number for a title") << QJsonObject{{QStringLiteral("trackName"), 5}, {QStringLiteral("artistName"), QStringLiteral("A")}}
                                          << std::optional<Match>();
    // The text "1000" is not converted to a number. Only the length is lost.
    QTest::newRow("a text for the length")
        << QJsonObject{{QStringLiteral("trackName"), QStringLiteral("T")}, {QStringLiteral("artistName"), QStringLiteral("A")},
                       {QStringLiteral("trackTimeMillis"), QStringLiteral("1000")}}
        << std::optional<Match>(Match{QStringLiteral("T"), QStringLiteral("A"), std::nullopt, QStringLiteral("A"), std::nullopt, std::nullopt});
}

void TestStoreIdentify::resultFields()
{
    QFETCH(QJsonObject, result);
    QTEST(MusicLookup::storeResultMatch(result, false), "match");
}

ORVO_TEST_MAIN(TestStoreIdentify)
#include "tst_storeidentify.moc"
