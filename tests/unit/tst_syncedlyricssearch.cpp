/*
 * Tests the lyrics lookup at two levels. The pure helpers, duration rounding and record picking,
 * are called directly with built JSON. The whole search runs against a loopback server that hands
 * out canned answers and logs what it was asked. Slots ending in _data fill the rows for the slot
 * of the same name, with expected values in the last columns. The small builders at the top make
 * the server bodies, while the request log and the search result are flattened to strings so that
 * one compare covers order, parameters and outcome.
 */
#include "Model/Music/Lyrics/Search/SyncedLyricsSearch.h"

#include "MusicWebRig.h"
#include "TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace {

// 20 romanised words: Japanese written in Latin letters.
const QString kSyncedRomanised = u"[00:01.00]kimi no koe ga kikoeru yo sora no mukou made todoke kono omoi wo "
                                 "ima sugu ni tsutaetai kara mou ichido dake"_s;
const QString kSyncedNative = u"[00:01.00]君の声が聞こえる"_s;
const QString kSyncedEnglish = u"[00:01.00]Hello there"_s;

// Null and empty differ here: a null string leaves its key out of the record, while an empty one
// such as u""_s is not null and goes in as "". A negative duration leaves that key out too, so
// syncedRecord(u"a"_s) gives a record with only syncedLyrics.
QJsonObject syncedRecord(const QString &synced, double duration = -1, const QString &plain = {},
                         const QString &artist = {})
{
    QJsonObject record;
    if (!synced.isNull())
        record.insert(u"syncedLyrics"_s, synced);
    if (!plain.isNull())
        record.insert(u"plainLyrics"_s, plain);
    if (duration >= 0)
        record.insert(u"duration"_s, duration);
    if (!artist.isNull())
        record.insert(u"artistName"_s, artist);
    return record;
}

// QJsonDocument has no constructor for a bare QJsonValue, hence the choice between array and
// object. A value that is neither goes through toObject(), which gives an empty object, so the
// body would be "{}".
QByteArray syncedJson(const QJsonValue &value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// Nests the text as lrc.lyric, the form served for /api/song/lyric. An empty or untagged text can
// be passed to act as a song without usable timed lyrics.
QByteArray syncedNetease(const QString &lyric)
{
    return syncedJson(QJsonObject{{u"lrc"_s, QJsonObject{{u"lyric"_s, lyric}}}});
}

const QByteArray kSyncedNeteaseSong = syncedJson(QJsonObject{
    {u"result"_s, QJsonObject{{u"songs"_s, QJsonArray{QJsonObject{{u"id"_s, 3}, {u"name"_s, u"Song"_s}}}}}}});

// "path key=value&key=value" for each request, in order.
QStringList syncedRequests(const LoopbackHttpServer &server)
{
    // Names and values are joined without escaping, so an "&" inside a value looks just like a
    // separator. The expected strings in requestOrder_data are written the same way and rely on
    // the query already being decoded in the server log.
    QStringList requests;
    for (const LoopbackHttpServer::Request &request : server.log()) {
        QStringList items;
        for (const auto &[name, value] : request.query)
            items.append(name + u'=' + value);
        requests.append(request.path + u' ' + items.join(u'&'));
    }
    return requests;
}

using SyncedResult = std::optional<LyricSearches::LyricsAnswer>;

// Keeps three outcomes apart: "absent" is no answer at all, "nothing" is an answer that holds no
// lyrics, and otherwise the text follows its kind, as in "plain plain words". The outer optional
// must be tested first, since the second test reads through it.
QString syncedResultText(const SyncedResult &result)
{
    if (!result)
        return u"absent"_s;
    if (!result->lyrics)
        return u"nothing"_s;
    return (result->lyrics->synced ? u"synced "_s : u"plain "_s) + result->lyrics->text;
}

} // namespace

// lrclib, then NetEase: what is asked in which order, and which lyrics win.
class SyncedLyricsSearchTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void duration_data()
    {
        QTest::addColumn<double>("length");
        QTest::addColumn<QString>("sent");
        // The length in seconds is sent as a whole number, and a half goes up: 201.5 becomes "202"
        // while 201.4 becomes "201".
        QTest::newRow("half up") << 201.5 << u"202"_s;
        QTest::newRow("below half") << 201.4 << u"201"_s;
        QTest::newRow("whole") << 180.0 << u"180"_s;
    }
    void duration()
    {
        QFETCH(double, length);
        QTEST(MusicLookup::lrclibDuration(length), "sent");
    }

    void pick_data()
    {
        QTest::addColumn<QJsonArray>("records");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<double>("length");
        QTest::addColumn<QString>("synced");
        QTest::addColumn<QString>("romanised");
        QTest::addColumn<QString>("plain");

        // The limit for synced text includes its end: 208 − 200 is exactly 8.0 and still counts,
        // while the 208.01 of the next row does not.
        QTest::newRow("8.0 s away is a candidate") << QJsonArray{syncedRecord(u"a"_s, 208)} << QString() << 200.0 << u"a"_s
                                                   << QString() << QString();
        QTest::newRow("8.01 s away is not") << QJsonArray{syncedRecord(u"a"_s, 208.01)} << QString() << 200.0 << QString()
                                            << QString() << QString();
        // Plain text has a tighter limit than synced text, 5.0 s in either direction. This row
        // lies 5 below the length, the next one 5.01 above it.
        QTest::newRow("plain 5.0 s away") << QJsonArray{syncedRecord({}, 195, u"p"_s)} << QString() << 200.0 << QString()
                                          << QString() << u"p"_s;
        QTest::newRow("plain 5.01 s away") << QJsonArray{syncedRecord({}, 205.01, u"p"_s)} << QString() << 200.0 << QString()
                                           << QString() << QString();
        // The nearer record comes second in the array, so taking the first match would fail: the
        // distances are 3 and 1.
        QTest::newRow("closest first") << QJsonArray{syncedRecord(u"far"_s, 203), syncedRecord(u"near"_s, 201)} << QString()
                                       << 200.0 << u"near"_s << QString() << QString();
        // A record without a duration is not dropped, and it even beats one that is only 0.5 s
        // away.
        QTest::newRow("no duration sorts first") << QJsonArray{syncedRecord(u"near"_s, 200.5), syncedRecord(u"none"_s)}
                                                 << QString() << 200.0 << u"none"_s << QString() << QString();
        // A length of 0 means unknown and turns the distance test off, otherwise 999 would be far
        // out of range.
        QTest::newRow("length unknown: any duration") << QJsonArray{syncedRecord(u"a"_s, 999)} << QString() << 0.0
                                                      << u"a"_s << QString() << QString();
        // Script outranks distance: the romanised record matches exactly and the native one is 3 s
        // off, yet the native one wins. The romanised result then stays unset, so it is filled
        // only when no native text was found.
        QTest::newRow("romanised skipped for native")
            << QJsonArray{syncedRecord(kSyncedRomanised, 200), syncedRecord(kSyncedNative, 203)} << QString() << 200.0
            << kSyncedNative << QString() << QString();
        QTest::newRow("all romanised: the closest kept")
            << QJsonArray{syncedRecord(kSyncedRomanised + u" far"_s, 204), syncedRecord(kSyncedRomanised, 201)} << QString()
            << 200.0 << QString() << kSyncedRomanised << QString();
        // Both records are 200 s long, so only their order can decide between the plain texts. The
        // empty synced text must not count as a find, or it would come back as the synced pick.
        QTest::newRow("plain in server order, synced empty ignored")
            << QJsonArray{syncedRecord(u""_s, 200, u"first"_s), syncedRecord({}, 200, u"second"_s)} << QString() << 200.0
            << QString() << QString() << u"first"_s;
        QTest::newRow("other artist left out")
            << QJsonArray{syncedRecord(u"a"_s, -1, {}, u"Bob"_s), syncedRecord(u"b"_s, -1, {}, u"Ann Lee"_s)} << u"Ann Lee"_s
            << 0.0 << u"b"_s << QString() << QString();
        QTest::newRow("no artist name kept") << QJsonArray{syncedRecord(u"a"_s)} << u"Ann Lee"_s << 0.0 << u"a"_s << QString()
                                             << QString();
        // Artist names are compared by a reduced key, not letter for letter: the slash drops out,
        // so "AC/DC" agrees with "ACDC". The next row shows full-width letters folding to their
        // ordinary forms.
        QTest::newRow("slash between letters") << QJsonArray{syncedRecord(u"a"_s, -1, {}, u"ACDC"_s)} << u"AC/DC"_s << 0.0
                                               << u"a"_s << QString() << QString();
        QTest::newRow("full-width letters") << QJsonArray{syncedRecord(u"a"_s, -1, {}, u"ＡＢＣ"_s)} << u"ABC"_s << 0.0
                                            << u"a"_s << QString() << QString();
        // "?" and "!!" both reduce to nothing and so agree. An empty key must not act as a
        // wildcard, or the first record, by "Ann", would win.
        QTest::newRow("empty key agrees with empty key only")
            << QJsonArray{syncedRecord(u"a"_s, -1, {}, u"Ann"_s), syncedRecord(u"b"_s, -1, {}, u"!!"_s)} << u"?"_s << 0.0
            << u"b"_s << QString() << QString();
        // Array items that are not objects, a number as lyrics and a string as duration have to
        // yield no pick instead of a wrong one.
        QTest::newRow("wrong shapes") << QJsonArray{5, u"x"_s, QJsonObject{{u"syncedLyrics"_s, 85.5}, {u"duration"_s, u"200"_s}}}
                                      << QString() << 200.0 << QString() << QString() << QString();
    }
    void pick()
    {
        QFETCH(QJsonArray, records);
        QFETCH(QString, artist);
        QFETCH(double, length);
        QFETCH(QString, synced);
        QFETCH(QString, romanised);
        QFETCH(QString, plain);
        // Turns a null column back into an unset optional. An empty but non-null pick would
        // therefore still fail the compare.
        const auto optional = [](const QString &text) { return text.isNull() ? std::nullopt : std::optional(text); };
        // The parentheses around the braced value are needed: without them the macro would split
        // its arguments at the commas inside the braces.
        QCOMPARE(MusicLookup::lrclibPick(records, artist, length),
                 (MusicLookup::LrclibSearchPick{optional(synced), optional(romanised), optional(plain)}));
    }

    void requestOrder_data()
    {
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("album");
        QTest::addColumn<double>("length");
        QTest::addColumn<QStringList>("requests");

        const QString s = u"/api/search "_s;
        const QString g = u"/api/get "_s;
        // Without an artist /api/get is never asked, even with album and length known, and the
        // free-text q search is left out as well. What remains is one search per title form, the
        // full title first and then the one without the "feat." part.
        QTest::newRow("unknown artist") << QString() << u"Album"_s << 201.5
                                        << QStringList{s + u"track_name=Song + 1 & 2 (feat. 李)"_s, s + u"track_name=Song + 1 & 2"_s};
        // /api/get needs a length too, so only searches remain. Each title form is tried by
        // separate fields first, then as one q text with the artist in front.
        QTest::newRow("length unknown")
            << u"Ann"_s << QString() << 0.0
            << QStringList{s + u"track_name=Song + 1 & 2 (feat. 李)&artist_name=Ann"_s, s + u"q=Ann Song + 1 & 2 (feat. 李)"_s,
                           s + u"track_name=Song + 1 & 2&artist_name=Ann"_s, s + u"q=Ann Song + 1 & 2"_s};
        // The longest chain, 2 title forms × 4 requests: exact lookup with album, exact lookup
        // without it, field search, free text. All four are used up for the full title before the
        // shorter one is tried.
        QTest::newRow("album known")
            << u"Ann"_s << u"Al & Bum"_s << 201.5
            << QStringList{g + u"track_name=Song + 1 & 2 (feat. 李)&artist_name=Ann&duration=202&album_name=Al & Bum"_s,
                           g + u"track_name=Song + 1 & 2 (feat. 李)&artist_name=Ann&duration=202"_s,
                           s + u"track_name=Song + 1 & 2 (feat. 李)&artist_name=Ann"_s, s + u"q=Ann Song + 1 & 2 (feat. 李)"_s,
                           g + u"track_name=Song + 1 & 2&artist_name=Ann&duration=202&album_name=Al & Bum"_s,
                           g + u"track_name=Song + 1 & 2&artist_name=Ann&duration=202"_s,
                           s + u"track_name=Song + 1 & 2&artist_name=Ann"_s, s + u"q=Ann Song + 1 & 2"_s};
        QTest::newRow("album unknown")
            << u"Ann"_s << QString() << 201.4
            << QStringList{g + u"track_name=Song + 1 & 2 (feat. 李)&artist_name=Ann&duration=201"_s,
                           s + u"track_name=Song + 1 & 2 (feat. 李)&artist_name=Ann"_s, s + u"q=Ann Song + 1 & 2 (feat. 李)"_s,
                           g + u"track_name=Song + 1 & 2&artist_name=Ann&duration=201"_s,
                           s + u"track_name=Song + 1 & 2&artist_name=Ann"_s, s + u"q=Ann Song + 1 & 2"_s};
    }
    void requestOrder()
    {
        QFETCH(QString, artist);
        QFETCH(QString, album);
        QFETCH(double, length);
        QFETCH(QStringList, requests);
        MusicWebRig rig;
        rig.server.answer(u"/api/search"_s, {200, "[]"});
        // Each lrclib answer is a miss, so the search cannot stop early and has to walk through
        // the full list of requests.
        rig.server.answer(u"/api/get"_s, {404, "{\"message\":\"not found\"}"});
        rig.server.answer(u"/api/cloudsearch/pc"_s, {200, "{}"});

        const QString title = u"Song + 1 & 2 (feat. 李)"_s;
        const auto result = rig.run([&] { return MusicLookup::searchLyrics(rig.call(), title, artist, album, length); });

        QCOMPARE(syncedResultText(result), u"nothing"_s);
        QStringList sent = syncedRequests(rig.server);
        // The last request has to be the one to NetEase. takeLast() also removes it, which must
        // happen before the compare, as the expected lists hold lrclib requests only.
        QVERIFY(sent.takeLast().startsWith(u"/api/cloudsearch/pc "_s));
        QCOMPARE(sent, requests);
        // NetEase gets the full title, "feat." part included, with the artist behind it, the
        // reverse of the order in the lrclib q text.
        QCOMPARE(rig.server.log().last().queryValue(u"s"_s), artist.isEmpty() ? title : title + u" "_s + artist);
        // The slice stops before the NetEase request, so these header rules are checked for lrclib
        // alone.
        for (const LoopbackHttpServer::Request &request : rig.server.log().mid(0, requests.size())) {
            QVERIFY(request.headers.value("user-agent").startsWith("OrvoOS-Music/1.0"));
            QVERIFY(!request.headers.contains("referer"));
        }
    }

    void firstNativeTextEndsTheSearch()
    {
        MusicWebRig rig;
        // The record says 500 s against a wanted 200, far beyond the 8 s limit of the search pick.
        // It is accepted all the same, so that limit does not apply to an /api/get answer.
        rig.server.answer(u"/api/get"_s, {200, syncedJson(syncedRecord(kSyncedNative, 500))});
        const auto result = rig.run([&] { return MusicLookup::searchLyrics(rig.call(), u"Song"_s, u"Ann"_s, {}, 200); });
        QCOMPARE(syncedResultText(result), u"synced "_s + kSyncedNative);
        QCOMPARE(rig.server.log().size(), 1);
    }

    void decision_data()
    {
        QTest::addColumn<QList<LoopbackHttpServer::Answer>>("lrclib");
        QTest::addColumn<QList<LoopbackHttpServer::Answer>>("neteaseSearch");
        QTest::addColumn<QByteArray>("neteaseLyric");
        QTest::addColumn<QString>("result");

        using Answer = LoopbackHttpServer::Answer;
        const Answer romanised{200, syncedJson(QJsonArray{syncedRecord(kSyncedRomanised, 200)})};
        // The added " two" makes it possible to tell which of the two lrclib searches supplied the
        // text.
        const Answer alsoRomanised{200, syncedJson(QJsonArray{syncedRecord(kSyncedRomanised + u" two"_s, 200)})};
        const Answer plainOnly{200, syncedJson(QJsonArray{syncedRecord({}, 200, u"plain words"_s)})};
        const Answer found{200, kSyncedNeteaseSong};
        const Answer closed{.close = true};
        const QList<Answer> nothing{{200, "[]"}};
        // A romanised lrclib text is only kept in reserve: NetEase is still asked, and its native
        // text wins.
        QTest::newRow("romanised lrclib, native NetEase")
            << QList{romanised} << QList{found} << syncedNetease(kSyncedNative) << u"synced "_s + kSyncedNative;
        QTest::newRow("both romanised: the first lrclib text")
            << QList{romanised, alsoRomanised} << QList{found} << syncedNetease(kSyncedRomanised + u" netease"_s)
            << u"synced "_s + kSyncedRomanised;
        QTest::newRow("NetEase without lrclib") << nothing << QList{found} << syncedNetease(kSyncedEnglish)
                                                << u"synced "_s + kSyncedEnglish;
        // Text without time tags is no synced find, so the search falls back on the reserved
        // lrclib text.
        QTest::newRow("romanised lrclib, NetEase nothing")
            << QList{romanised} << QList{found} << syncedNetease(u"no tags"_s) << u"synced "_s + kSyncedRomanised;
        QTest::newRow("plain only") << QList{plainOnly} << QList{Answer{200, "{}"}} << QByteArray()
                                    << u"plain plain words"_s;
        // A 404 is a real answer saying there are no lyrics, so the result is "nothing" and not
        // "absent".
        QTest::newRow("404 everywhere, no NetEase song")
            << QList{Answer{404, "{}"}} << QList{Answer{200, "{}"}} << QByteArray() << u"nothing"_s;
        // One service that responds is enough for "nothing", even when its body is not JSON. The
        // next row has the same outcome with the roles swapped.
        QTest::newRow("lrclib unparsable, NetEase down")
            << QList{Answer{200, "<html>"}} << QList{closed} << QByteArray() << u"nothing"_s;
        QTest::newRow("lrclib down, NetEase without song") << QList{closed} << QList{Answer{200, "{}"}} << QByteArray()
                                                           << u"nothing"_s;
        QTest::newRow("no network") << QList{closed} << QList{closed} << QByteArray() << u"absent"_s;
        // A 503 counts like a dropped connection, unlike a 404: neither service has given an
        // answer, so the result is "absent".
        QTest::newRow("lrclib down, NetEase 503") << QList{closed} << QList{Answer{503, "{}"}} << QByteArray()
                                                  << u"absent"_s;
        // Neither redirect may be followed. The data: target would deliver "{}", which elsewhere
        // leads to "nothing", so "absent" shows that it was not read.
        QTest::newRow("redirects elsewhere")
            << QList{Answer{.status = 301, .location = "ftp://127.0.0.1/x"}}
            << QList{Answer{.status = 302, .location = "data:application/json,{}"}} << QByteArray() << u"absent"_s;
        // The lrclib body would win with native text if it were accepted. Being 5 bytes short it
        // has to be thrown away whole, and NetEase supplies the lyrics.
        QTest::newRow("slow, then truncated")
            << QList{Answer{.status = 200, .body = syncedJson(QJsonArray{syncedRecord(kSyncedNative)}), .missingBytes = 5,
                            .dribbleBytes = 4, .dribbleMs = 1}}
            << QList{found} << syncedNetease(kSyncedEnglish) << u"synced "_s + kSyncedEnglish;
    }
    void decision()
    {
        QFETCH(QList<LoopbackHttpServer::Answer>, lrclib);
        QFETCH(QList<LoopbackHttpServer::Answer>, neteaseSearch);
        QFETCH(QByteArray, neteaseLyric);
        MusicWebRig rig;
        rig.server.script(u"/api/search"_s, lrclib);
        rig.server.script(u"/api/cloudsearch/pc"_s, neteaseSearch);
        // Set for each row, but it matters only where the NetEase search finds a song. Rows
        // without one pass an empty body.
        rig.server.answer(u"/api/song/lyric"_s, {200, neteaseLyric});

        // Two title variants, so two lrclib searches.
        const auto result = rig.run([&] { return MusicLookup::searchLyrics(rig.call(), u"Song (feat. Bob)"_s, {}, {}, 200); });

        QTEST(syncedResultText(result), "result");
        // The artist is empty in this test, so the exact lookup must stay unused although the
        // length is known.
        QCOMPARE(rig.server.requestCount(u"/api/get"_s), 0);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included below,
// after the class is complete.
ORVO_TEST_MAIN(SyncedLyricsSearchTest)

#include "tst_syncedlyricssearch.moc"
