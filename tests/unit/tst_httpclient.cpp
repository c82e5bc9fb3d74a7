#include "Platform/Http/HttpClient.h"
#include "Platform/Http/DeclaredLength.h"

#include "LoopbackHttpServer.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include <QUrlQuery>

#include <future>
#include <vector>

namespace {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// The client refuses the GUI thread, so every call of a test runs on a thread of its own.
HttpAnswer getOffTheGuiThread(HttpClient &client, const HttpRequest &request, const HttpCancel &cancel = {})
{
    return std::async(std::launch::async, [&] { return client.get(request, cancel); }).get();
}

HttpRequest httpRequestTo(const QUrl &url, qint64 maxBodyBytes = 8 * 1024 * 1024, int timeoutMs = 10000)
{
    HttpRequest request;
    request.url = url;
    request.maxBodyBytes = maxBodyBytes;
    request.timeoutMs = timeoutMs;
    return request;
}

} // namespace

class TestHttpClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answers_data();
    void answers();
    void onlyHttpAndHttpsLeave_data();
    void onlyHttpAndHttpsLeave();
    void sendsHeadersAndTheQueryAsGiven();
    void aRequestBeyondTheHostsConnectionsTimesOutOnlyOnceSent();
    void cancellingEndsAWaitAndTheTransfer();
    void shutDownEndsWaitsAndSendsNothingMore();
    void refusesTheGuiThread();
    void aBodyIsHeldToItsDeclaredLength_data();
    void aBodyIsHeldToItsDeclaredLength();
};

void TestHttpClient::answers_data()
{
    QTest::addColumn<QList<LoopbackHttpServer::Answer>>("script");
    QTest::addColumn<qint64>("maxBodyBytes");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<bool>("transportOk");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // Qt sends a GET once more when its connection closes unanswered.
    QTest::addColumn<int>("sends");

    const qint64 big = 8 * 1024 * 1024;
    LoopbackHttpServer::Answer dribbled{200, "{\"slowly\":\"but surely\"}"};
    dribbled.dribbleBytes = 3;
    dribbled.dribbleMs = 5;
    LoopbackHttpServer::Answer closed;
    closed.close = true;
    LoopbackHttpServer::Answer held{200, "late"};
    held.hold = true;
    LoopbackHttpServer::Answer late{200, "late"};
    late.delayMs = 3000;
    LoopbackHttpServer::Answer toOther{302, {}};
    toOther.location = "/other";
    LoopbackHttpServer::Answer toFile{302, {}};
    toFile.location = "file:///etc/passwd";
    const LoopbackHttpServer::Answer ok{200, "{\"ok\":true}"};

    QTest::newRow("ok") << QList{ok} << big << 10000 << true << 200 << QByteArray("{\"ok\":true}") << 1;
    QTest::newRow("an error status is an answer")
        << QList{LoopbackHttpServer::Answer{503, "busy"}} << big << 10000 << true << 503 << QByteArray("busy") << 1;
    QTest::newRow("not found") << QList<LoopbackHttpServer::Answer>{} << big << 10000 << true << 404
                               << QByteArray("not found") << 1;
    QTest::newRow("truncated") << QList{LoopbackHttpServer::Answer{200, "{\"ok\":", 100}} << big << 10000 << false
                               << 0 << QByteArray() << 1;
    QTest::newRow("closed without an answer") << QList{closed} << big << 10000 << false << 0 << QByteArray() << 2;
    QTest::newRow("dribbled") << QList{dribbled} << big << 10000 << true << 200
                              << QByteArray("{\"slowly\":\"but surely\"}") << 1;
    QTest::newRow("over the bound") << QList{LoopbackHttpServer::Answer{200, QByteArray(5000, 'x')}} << qint64(4096)
                                    << 10000 << false << 0 << QByteArray() << 1;
    QTest::newRow("exactly the bound") << QList{LoopbackHttpServer::Answer{200, QByteArray(4096, 'x')}}
                                       << qint64(4096) << 10000 << true << 200 << QByteArray(4096, 'x') << 1;
    QTest::newRow("never answered") << QList{held} << big << 300 << false << 0 << QByteArray() << 1;
    QTest::newRow("first byte after the time-out") << QList{late} << big << 300 << false << 0 << QByteArray() << 1;
    QTest::newRow("redirect followed") << QList{toOther} << big << 10000 << true << 200 << QByteArray("{\"ok\":true}") << 1;
    QTest::newRow("redirect to another scheme") << QList{toFile} << big << 10000 << false << 0 << QByteArray() << 1;
}

void TestHttpClient::answers()
{
    QFETCH(QList<LoopbackHttpServer::Answer>, script);
    QFETCH(qint64, maxBodyBytes);
    QFETCH(int, timeoutMs);
    LoopbackHttpServer server;
    if (!script.isEmpty())
        server.script(QStringLiteral("/answer"), script);
    server.answer(QStringLiteral("/other"), {200, "{\"ok\":true}"});
    HttpClient client;

    const HttpAnswer answer = getOffTheGuiThread(client, httpRequestTo(server.url(QStringLiteral("/answer")), maxBodyBytes, timeoutMs));

    QTEST(answer.transportOk, "transportOk");
    if (answer.transportOk) {
        QTEST(answer.status, "status");
        QTEST(answer.body, "body");
    }
    QTEST(server.requestCount(QStringLiteral("/answer")), "sends");
}

void TestHttpClient::onlyHttpAndHttpsLeave_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::newRow("file") << QUrl(QStringLiteral("file:///etc/hostname"));
    QTest::newRow("data") << QUrl(QStringLiteral("data:text/plain,hello"));
    QTest::newRow("qrc") << QUrl(QStringLiteral("qrc:/OrvoOS/qmldir"));
    QTest::newRow("ftp") << QUrl(QStringLiteral("ftp://127.0.0.1/x"));
    QTest::newRow("no scheme") << QUrl(QStringLiteral("/etc/hostname"));
}

void TestHttpClient::onlyHttpAndHttpsLeave()
{
    QFETCH(QUrl, url);
    HttpClient client;
    const HttpAnswer answer = getOffTheGuiThread(client, httpRequestTo(url));
    QVERIFY(!answer.transportOk);
    QVERIFY(answer.body.isEmpty());
}

void TestHttpClient::sendsHeadersAndTheQueryAsGiven()
{
    LoopbackHttpServer server;
    server.answer(QStringLiteral("/search"), {200, "{}"});
    HttpClient client;
    QUrl url = server.url(QStringLiteral("/search"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("term"), QStringLiteral("Simon %26 Garfunkel %2B more 周杰伦"));
    url.setQuery(query);
    HttpRequest request = httpRequestTo(url);
    request.headers = {{"User-Agent", "OrvoOS-Music/1.0 ( https://example.invalid )"}, {"Accept", "application/json"}};

    QVERIFY(getOffTheGuiThread(client, request).transportOk);

    const QList<LoopbackHttpServer::Request> log = server.log();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0].method, QByteArray("GET"));
    QCOMPARE(log[0].path, QStringLiteral("/search"));
    QCOMPARE(log[0].queryValue(QStringLiteral("term")), QStringLiteral("Simon & Garfunkel + more 周杰伦"));
    QCOMPARE(log[0].headers.value("user-agent"), QByteArray("OrvoOS-Music/1.0 ( https://example.invalid )"));
    QCOMPARE(log[0].headers.value("accept"), QByteArray("application/json"));
    QVERIFY(!log[0].headers.contains("cookie"));
}

// Six slow answers take every connection to the host for twice the time-out, yet keep their data
// coming; a seventh request waits for a connection, and its time-out runs only once it is sent.
void TestHttpClient::aRequestBeyondTheHostsConnectionsTimesOutOnlyOnceSent()
{
    constexpr int timeoutMs = 1000;
    LoopbackHttpServer server;
    LoopbackHttpServer::Answer slow{200, QByteArray(20, 'x')};
    slow.dribbleBytes = 1;
    slow.dribbleMs = 100;
    server.answer(QStringLiteral("/slow"), slow);
    server.answer(QStringLiteral("/quick"), {200, "{}"});
    HttpClient client;
    std::vector<std::future<HttpAnswer>> slowCalls;
    for (int call = 0; call < 6; ++call) {
        slowCalls.push_back(std::async(std::launch::async, [&] {
            return client.get(httpRequestTo(server.url(QStringLiteral("/slow")), 1024, timeoutMs));
        }));
    }
    QTRY_COMPARE_WITH_TIMEOUT(server.requestCount(QStringLiteral("/slow")), 6, OrvoTest::kWaitMs);

    const HttpAnswer queued = getOffTheGuiThread(client, httpRequestTo(server.url(QStringLiteral("/quick")), 1024, timeoutMs));

    QVERIFY(queued.transportOk);
    QCOMPARE(queued.body, QByteArray("{}"));
    for (std::future<HttpAnswer> &call : slowCalls)
        QVERIFY(call.get().transportOk);
}

void TestHttpClient::cancellingEndsAWaitAndTheTransfer()
{
    LoopbackHttpServer server;
    LoopbackHttpServer::Answer held{200, "late"};
    held.hold = true;
    server.answer(QStringLiteral("/held"), held);
    HttpClient client;
    const HttpCancel cancel = std::make_shared<std::atomic<bool>>(false);
    auto call = std::async(std::launch::async, [&] {
        return client.get(httpRequestTo(server.url(QStringLiteral("/held"))), cancel);
    });
    QTRY_COMPARE(server.requestCount(QStringLiteral("/held")), 1);

    QElapsedTimer ended;
    ended.start();
    cancel->store(true);
    QVERIFY(!call.get().transportOk);
    QCOMPARE_LT(ended.elapsed(), 2000);
}

void TestHttpClient::shutDownEndsWaitsAndSendsNothingMore()
{
    LoopbackHttpServer server;
    LoopbackHttpServer::Answer held{200, "late"};
    held.hold = true;
    server.answer(QStringLiteral("/held"), held);
    server.answer(QStringLiteral("/after"), {200, "{}"});
    HttpClient client;
    auto call = std::async(std::launch::async, [&] { return client.get(httpRequestTo(server.url(QStringLiteral("/held")))); });
    QTRY_COMPARE(server.requestCount(QStringLiteral("/held")), 1);

    client.shutDown();

    QVERIFY(!call.get().transportOk);
    QVERIFY(!getOffTheGuiThread(client, httpRequestTo(server.url(QStringLiteral("/after")))).transportOk);
    QCOMPARE(server.requestCount(QStringLiteral("/after")), 0);
}

void TestHttpClient::refusesTheGuiThread()
{
    LoopbackHttpServer server;
    server.answer(QStringLiteral("/gui"), {200, "{}"});
    HttpClient client;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("GUI thread")));
    QVERIFY(!client.get(httpRequestTo(server.url(QStringLiteral("/gui")))).transportOk);
    QCOMPARE(server.requestCount(QStringLiteral("/gui")), 0);
}

ORVO_TEST_MAIN(TestHttpClient)
#include "tst_httpclient.moc"

void TestHttpClient::aBodyIsHeldToItsDeclaredLength_data()
{
    QTest::addColumn<HeaderList>("headers");
    QTest::addColumn<qint64>("bodyBytes");
    QTest::addColumn<bool>("short");

    QTest::newRow("whole") << HeaderList{{"Content-Length", "8"}} << qint64(8) << false;
    // The server closed after 8 of 58 bytes and Qt finished the reply without an error.
    QTest::newRow("cut short") << HeaderList{{"Content-Type", "application/json"}, {"content-length", "58"}} << qint64(8)
                               << true;
    QTest::newRow("no length") << HeaderList{{"Content-Type", "text/plain"}} << qint64(8) << false;
    QTest::newRow("chunked") << HeaderList{{"Content-Length", "58"}, {"Transfer-Encoding", "chunked"}} << qint64(8)
                             << false;
    QTest::newRow("encoded") << HeaderList{{"Content-Encoding", "gzip"}, {"Content-Length", "58"}} << qint64(8) << false;
    QTest::newRow("not a number") << HeaderList{{"Content-Length", "lots"}} << qint64(8) << false;
}

void TestHttpClient::aBodyIsHeldToItsDeclaredLength()
{
    QFETCH(HeaderList, headers);
    QFETCH(qint64, bodyBytes);
    QTEST(bodyShorterThanDeclared(headers, bodyBytes), "short");
}
