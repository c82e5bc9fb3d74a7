#include "Model/Search/SearchResultsModel.h"

#include "TestMain.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QUrlQuery>

namespace {

// The tracks are picked for their overlaps: "mus" is in the title of t1 and the artist of t2,
// "version" also finds settings pages, and t3 has an accent. Changing a word here can change the
// rows expected for several queries.
const QList<SearchTrack> kLibrary = {
    SearchTrack::make("t1", "Muse of Fire", "Nora Vale", "/art/1.jpg"),
    SearchTrack::make("t2", "Quiet Streets", "The Museums", "album-placeholder"),
    SearchTrack::make("t3", "Café Nocturne", "Eli Park", "album-placeholder"),
    SearchTrack::make("t4", "Versions of Me", "Ada", "album-placeholder"),
};

// The least form of the browser's search engine: one engine, its name and results address.
std::optional<WebSearchTarget> engine(const QString &text)
{
    // The text is percent-encoded before it goes into the query, so characters such as & or # stay
    // part of the value of q.
    QUrl url(QStringLiteral("https://search.test/s"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("q"), QString::fromLatin1(QUrl::toPercentEncoding(text)));
    url.setQuery(query);
    return WebSearchTarget{url, QStringLiteral("Search Test")};
}

// Reduces the rows to their ids, so one comparison covers both which rows there are and their
// order.
QStringList ids(const QList<SearchResult> &results)
{
    QStringList list;
    for (const SearchResult &result : results)
        list.append(result.id);
    return list;
}

} // namespace

class SearchResultsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void groupsAndOrder_data();
    void groupsAndOrder();
    void rowTexts();
    void modelEmitsWhatARowAsks();
};

void SearchResultsTest::groupsAndOrder_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expected");
    // Blank input gives no rows at all, not even the web search that closes the other lists here.
    QTest::newRow("blank") << " \t " << QStringList{};
    QTest::newRow("calculation first") << "2+2" << QStringList{"calc", "web"};
    QTest::newRow("precedence") << "2+3*4" << QStringList{"calc", "web"};
    // A bare number with a dot counts as an address, not as a calculation with nothing to work
    // out.
    QTest::newRow("number with a dot is an address") << "3.14" << QStringList{"url", "web"};
    QTest::newRow("app and songs by title and artist") << "mus" << QStringList{"app-music", "song-t1", "song-t2", "web"};
    // Matching goes both ways: the query may begin with a keyword, as here, or a keyword with the
    // query, as with "mus" above.
    QTest::newRow("key longer than a keyword") << "music player" << QStringList{"app-music", "web"};
    QTest::newRow("name and keyword")
        << "e" << QStringList{"app-explorer", "app-textEdit", "song-t1", "song-t2", "song-t3", "song-t4", "web"};
    QTest::newRow("both pages of a shared keyword") << "version" << QStringList{"page-about", "page-softwareUpdate", "song-t4", "web"};
    QTest::newRow("key begins with a keyword") << "identity" << QStringList{"page-account", "web"};
    QTest::newRow("keyword begins with the key") << "i" << QStringList{"page-account", "song-t1", "song-t2", "song-t3", "song-t4", "web"};
    QTest::newRow("chinese app keyword") << "设置" << QStringList{"app-settings", "web"};
    QTest::newRow("chinese page keyword") << "壁纸" << QStringList{"page-wallpaper", "web"};
    QTest::newRow("any case") << "WI-FI" << QStringList{"page-wifi", "web"};
    QTest::newRow("no such keyword") << "wireless" << QStringList{"web"};
    QTest::newRow("inner space counts") << "text edit" << QStringList{"app-textEdit", "web"};
    QTest::newRow("two inner spaces") << "text  edit" << QStringList{"web"};
    QTest::newRow("no accent folding") << "cafe" << QStringList{"web"};
    // An e followed by a combining acute accent has to match the single é stored in t3. The row
    // before shows that a plain e does not.
    QTest::newRow("decomposed accent") << QString::fromUtf8("cafe\xcc\x81") << QStringList{"song-t3", "web"};
    QTest::newRow("address") << "example.com/x" << QStringList{"url", "web"};
    // It has a host and a path like a web address, but its scheme must keep it from being offered
    // as one. It can still be searched for.
    QTest::newRow("script address") << "javascript://example.com/%0Aalert(1)" << QStringList{"web"};
    QTest::newRow("huge input") << QString(100000, u'(') + "1+1" << QStringList{"web"};
    // The copies of "1+" and the final "10" fill the field: with a capacity of 100, 49 copies make
    // 98 characters and the "10" the last two. An expression of that length must still be worked
    // out.
    QTest::newRow("sum as long as the field takes") << QString("1+").repeated(SearchResults::fieldCapacity / 2 - 1) + "10"
                                                    << QStringList{"calc", "web"};
}

void SearchResultsTest::groupsAndOrder()
{
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    QCOMPARE(ids(SearchResults::build(query, kLibrary, engine)), expected);
}

void SearchResultsTest::rowTexts()
{
    // The blanks around the query are gone from the web row's title. The payload is the bare
    // result for copying, while the title puts an equals sign before it.
    const QList<SearchResult> rows = SearchResults::build(QStringLiteral(" 10 ÷ 4\t"), kLibrary, engine);
    QCOMPARE(rows.first().title, QStringLiteral("= 2.5"));
    QCOMPARE(rows.first().subtitle, QStringLiteral("Calculator · press Return to copy"));
    QCOMPARE(rows.first().payload, QStringLiteral("2.5"));
    QCOMPARE(rows.last().title, QStringLiteral("Search the web for “10 ÷ 4”"));
    QCOMPARE(rows.last().subtitle, QStringLiteral("Search Test"));

    const QList<SearchResult> song = SearchResults::build(QStringLiteral("museums"), kLibrary, engine);
    QCOMPARE(song.first().title, QStringLiteral("Quiet Streets"));
    QCOMPARE(song.first().subtitle, QStringLiteral("Song · The Museums"));
    QCOMPARE(song.first().iconKind, SearchResult::Icon::artwork);

    // Without a search engine there is no web row, so the address is the only one. The host is put
    // in lower case and https is added.
    const QList<SearchResult> address = SearchResults::build(QStringLiteral("Example.com"), {}, {});
    QCOMPARE(address.size(), 1);
    QCOMPARE(address.first().title, QStringLiteral("https://example.com"));
    QCOMPARE(address.first().subtitle, QStringLiteral("Open in Explorer"));

    const QList<SearchResult> app = SearchResults::build(QStringLiteral("fil"), {}, {});
    QCOMPARE(app.first().title, QStringLiteral("File"));
    QCOMPARE(app.first().subtitle, QStringLiteral("Application"));
    QCOMPARE(app.first().icon, QStringLiteral("files"));
}

void SearchResultsTest::modelEmitsWhatARowAsks()
{
    SearchResultsModel model;
    // Watches the model through the whole test and reports a failure if its signals and its rows
    // disagree.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setLibrary(kLibrary);
    model.setWebSearch(engine);
    QSignalSpy copy(&model, &SearchResultsModel::copyRequested);
    QSignalSpy app(&model, &SearchResultsModel::appRequested);
    QSignalSpy page(&model, &SearchResultsModel::settingsPageRequested);
    QSignalSpy song(&model, &SearchResultsModel::songRequested);
    QSignalSpy address(&model, &SearchResultsModel::addressRequested);

    model.setQuery(QStringLiteral("2+3*4"));
    QCOMPARE(model.index(0).data(SearchResultsModel::TitleRole).toString(), QStringLiteral("= 14"));
    model.activate(0);
    QCOMPARE(copy.takeFirst().first().toString(), QStringLiteral("14"));
    // The web search row asks for its address through the same signal as a typed address.
    model.activate(1);
    QCOMPARE(address.takeFirst().first().toUrl().host(), QStringLiteral("search.test"));

    model.setQuery(QStringLiteral("version"));
    QCOMPARE(model.index(0).data(SearchResultsModel::KindRole).toString(), QStringLiteral("settingsPage"));
    model.activate(0);
    QCOMPARE(page.takeFirst().first().toString(), QStringLiteral("about"));
    // Row 2 is the song, after the two settings pages that share the keyword. The signals carry
    // the plain ids, "about" and "t4", without the prefixes used in the row ids.
    model.activate(2);
    QCOMPARE(song.takeFirst().first().toString(), QStringLiteral("t4"));

    model.setQuery(QStringLiteral("browser"));
    model.activate(0);
    QCOMPARE(app.takeFirst().first().toString(), QStringLiteral("explorer"));
    model.setQuery(QStringLiteral("example.org"));
    model.activate(0);
    QCOMPARE(address.takeFirst().first().toUrl(), QUrl(QStringLiteral("https://example.org")));
    // Rows outside the list, on either side, must be ignored. Each earlier signal was taken out of
    // its spy, so a total of 0 also shows that no activation emitted more than the one signal
    // expected.
    model.activate(99);
    model.activate(-1);
    QCOMPARE(copy.size() + app.size() + page.size() + song.size() + address.size(), 0);
}

ORVO_TEST_MAIN(SearchResultsTest)
#include "tst_searchresults.moc"
