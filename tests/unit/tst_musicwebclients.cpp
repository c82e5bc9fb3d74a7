/*
 * Checks how web lookups are paced, refused and retried, using a clock the tests can move and a
 * loopback server in place of the real services. Callers on other threads block in the rig's one
 * ClockWait, while the test thread calls runUntil until they finish, so minutes of waiting can be
 * checked as exact uptimes. Each client is built on that same wait and has its own gate, with
 * urgent and background callers treated differently. Every test builds the rig first, then the
 * client, then the threads, because each refers to the ones before it and must be destroyed
 * sooner.
 */
#include "Model/Music/Lookup/Web/ClockWait.h"
#include "Model/Music/Lookup/Web/MusicBrainz.h"
#include "Model/Music/Lookup/Web/MusicWebSession.h"
#include "Model/Music/Lookup/Web/RateGate.h"
#include "Model/Music/Lookup/Web/StoreSearch.h"

#include "MusicWebRig.h"
#include "OptionalMetaTypes.h"
#include "TestMain.h"

#include <QJsonObject>

#include <future>
#include <thread>

namespace {

// A thread that takes one token of a gate and notes the clock's time when it got it.
class GateTaker
{
public:
    // The thread starts inside the constructor and captures this, so the object must stay at one
    // address; that is why takers are held by unique_ptr and not directly in the vector.
    GateTaker(RateGate &gate, ClockWait &wait, const Clock &clock, bool urgent)
        : m_wait(wait)
        , m_thread([this, &gate, &clock, urgent] {
            // The result and the time are stored before done is set, so a test that sees done can
            // read both without joining the thread.
            taken = gate.take(urgent);
            at = clock.uptimeMs();
            done = true;
        })
    {
    }
    // A test that failed midway ends the wait rather than hang.
    ~GateTaker()
    {
        // This shuts down the wait shared by the whole rig, not just this taker's part of it, so
        // other takers blocked on it end too.
        if (!done)
            m_wait.shutDown();
        // Joining is needed on every path, since destroying a std::thread that is still joinable
        // terminates the program.
        m_thread.join();
    }

    std::atomic<bool> done = false;
    std::atomic<bool> taken = false;
    // Stays -1 until take() returns, which keeps an unfinished taker distinct from one that got
    // its token at uptime 0.
    std::atomic<qint64> at = -1;

private:
    ClockWait &m_wait;
    // Declared last because members are initialised in order: the thread may write done, taken and
    // at straight away, so they must already exist.
    std::thread m_thread;
};

using GateTakers = std::vector<std::unique_ptr<GateTaker>>;

struct WebClientsRig : MusicWebRig
{
    // Bound to a member of the base class, which is fully built before this reference is set.
    ClockWait &wait = web.wait();
    const MusicWebSession &session = web.session();

    bool runTakers(const GateTakers &takers, qint64 limitMs = 60000)
    {
        // Counts the takers still unfinished. The count is taken anew at each call, so it falls as
        // threads get their tokens, and reaching 0 ends the run.
        const auto running = [&takers] {
            return int(std::count_if(takers.begin(), takers.end(), [](const auto &t) { return !t->done; }));
        };
        return runUntil([&] { return running() == 0; }, running, limitMs);
    }
};

// Each taker starts asking for its token as soon as it is made, so takers added in one call race
// each other and their index says nothing about who is served first.
void addTakers(GateTakers &takers, RateGate &gate, WebClientsRig &rig, bool urgent, int count)
{
    for (int i = 0; i < count; ++i)
        takers.push_back(std::make_unique<GateTaker>(gate, rig.wait, rig.clock, urgent));
}

// When the takers got their tokens, earliest first.
QList<qint64> takenAt(const GateTakers &takers)
{
    QList<qint64> times;
    for (const auto &taker : takers)
        times.append(taker->at);
    // Sorting makes the result independent of which thread won, so tests can compare it with a
    // fixed list.
    std::sort(times.begin(), times.end());
    return times;
}

} // namespace

class TestMusicWebClients : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void backgroundCallersLeaveTheReserve();
    void urgentCallersSpendTheReserve();
    void urgentCallersOvertakeWaitingOnes();
    void anIdleGateHoldsItsBurst();
    void aWallClockSetBackStallsNothing();
    void shutDownEndsAWaitWithoutAToken();
    void storeSearchAnswers_data();
    void storeSearchAnswers();
    void aRefusalSendsNothingForTenMinutes_data();
    void aRefusalSendsNothingForTenMinutes();
    void aWaitingCallerLearnsOfARefusal();
    void musicBrainzRetriesUnavailable_data();
    void musicBrainzRetriesUnavailable();
    void musicBrainzWantsAnObject_data();
    void musicBrainzWantsAnObject();
};

void TestMusicWebClients::backgroundCallersLeaveTheReserve()
{
    WebClientsRig rig;
    StoreSearch store(rig.web.wait());
    GateTakers takers;
    // The first three takes leave 5, 4 and 3 tokens. A background caller needs 4 in the gate, so
    // the last one waits although 3 remain.
    addTakers(takers, store.gate(), rig, false, 4);

    QVERIFY(rig.runTakers(takers));

    // Three at once (6 → 3 tokens); the fourth at the first poll after the gate holds 4 again.
    QCOMPARE(takenAt(takers), (QList<qint64>{0, 0, 0, 4050}));
}

void TestMusicWebClients::urgentCallersSpendTheReserve()
{
    WebClientsRig rig;
    StoreSearch store(rig.web.wait());
    // Brings the gate from 6 tokens to 3, the point where a background caller would have to wait.
    for (int i = 0; i < 3; ++i)
        QVERIFY(store.gate().take(false));
    GateTakers takers;
    addTakers(takers, store.gate(), rig, true, 4);

    QVERIFY(rig.runTakers(takers));

    // The three urgent callers take the gate from 3 to 0 at once. The fourth needs a single new
    // token, which takes as long as the background caller's wait from 3 to 4.
    QCOMPARE(takenAt(takers), (QList<qint64>{0, 0, 0, 4050}));
}

void TestMusicWebClients::urgentCallersOvertakeWaitingOnes()
{
    WebClientsRig rig;
    MusicBrainz brainz(rig.web.wait());
    // Empties the one-token gate, so both callers added below have to wait.
    QVERIFY(brainz.gate().take(false));
    GateTakers takers;
    addTakers(takers, brainz.gate(), rig, false, 1);
    // The background caller must already be waiting before the urgent one starts, otherwise the
    // test would not show that the later caller goes first.
    QVERIFY(QTest::qWaitFor([&] { return rig.wait.waiting() == 1; }, OrvoTest::kWaitMs));
    addTakers(takers, brainz.gate(), rig, true, 1);

    QVERIFY(rig.runTakers(takers));

    // Read by index, not through takenAt(), because who got which time is the point: index 1 is
    // the urgent caller, index 0 the background one.
    QCOMPARE(takers[1]->at.load(), qint64(1200));
    // The gate holds one token at most, so what accrued past it by 1200 is lost.
    QCOMPARE(takers[0]->at.load(), qint64(2400));
}

void TestMusicWebClients::anIdleGateHoldsItsBurst()
{
    WebClientsRig rig;
    StoreSearch store(rig.web.wait());
    QVERIFY(store.gate().take(true));
    // An hour would earn far more tokens than the gate may hold. The first take left 5, the refill
    // stops at 6, and the next take leaves 5 again.
    rig.clock.advance(3600 * 1000);
    QVERIFY(store.gate().take(true));
    QCOMPARE(store.gate().tokens(), 5.0);
}

void TestMusicWebClients::aWallClockSetBackStallsNothing()
{
    WebClientsRig rig;
    StoreSearch store(rig.web.wait());
    for (int i = 0; i < 3; ++i)
        QVERIFY(store.gate().take(false));
    // Only the time of day goes back an hour. The expected 4050 is the same as without the change,
    // so refilling must follow uptime; a gate reading the time of day would wait about an hour
    // longer and run past the 5000 ms limit.
    rig.clock.setNow(rig.clock.now().addSecs(-3600));
    GateTakers takers;
    addTakers(takers, store.gate(), rig, false, 1);

    QVERIFY(rig.runTakers(takers, 5000));

    QCOMPARE(takers[0]->at.load(), qint64(4050));
}

void TestMusicWebClients::shutDownEndsAWaitWithoutAToken()
{
    WebClientsRig rig;
    MusicBrainz brainz(rig.web.wait());
    QVERIFY(brainz.gate().take(false));
    GateTakers takers;
    addTakers(takers, brainz.gate(), rig, true, 1);
    // Makes sure shutDown() meets a caller already blocked, not one that has yet to ask.
    QVERIFY(QTest::qWaitFor([&] { return rig.wait.waiting() == 1; }, OrvoTest::kWaitMs));

    rig.wait.shutDown();

    QTRY_VERIFY(takers[0]->done);
    QVERIFY(!takers[0]->taken);
    // After a shutdown even an urgent take returns false at once, so callers must check the result
    // and not assume they hold a token.
    QVERIFY(!brainz.gate().take(true));
}

void TestMusicWebClients::storeSearchAnswers_data()
{
    QTest::addColumn<LoopbackHttpServer::Answer>("answer");
    QTest::addColumn<std::optional<QByteArray>>("expected");
    // Qt sends a GET once more when its connection closes unanswered.
    QTest::addColumn<int>("sends");

    LoopbackHttpServer::Answer closed;
    closed.close = true;
    QTest::newRow("ok") << LoopbackHttpServer::Answer{200, "{\"resultCount\":0}"}
                        << std::optional<QByteArray>("{\"resultCount\":0}") << 1;
    QTest::newRow("server error") << LoopbackHttpServer::Answer{500, "oops"} << std::optional<QByteArray>() << 1;
    QTest::newRow("unavailable is not retried") << LoopbackHttpServer::Answer{503, "busy"} << std::optional<QByteArray>() << 1;
    // The body is 8 bytes beside the 50 given with it. An answer cut short must yield nothing, not
    // the part that arrived.
    QTest::newRow("truncated") << LoopbackHttpServer::Answer{200, "{\"result", 50} << std::optional<QByteArray>() << 1;
    QTest::newRow("closed") << closed << std::optional<QByteArray>() << 2;
}

void TestMusicWebClients::storeSearchAnswers()
{
    QFETCH(LoopbackHttpServer::Answer, answer);
    WebClientsRig rig;
    StoreSearch store(rig.web.wait());
    rig.server.answer(QStringLiteral("/search"), answer);

    const auto body = rig.run([&] { return store.data(rig.server.url(QStringLiteral("/search")), rig.session, false); });

    QTEST(body, "expected");
    const QList<LoopbackHttpServer::Request> log = rig.server.log();
    // Checked before log[0] is read, as a failed check returns from the test and so protects the
    // index.
    QTEST(int(log.size()), "sends");
    QCOMPARE(log[0].headers.value("user-agent"), QByteArray("OrvoOS-Music/1.0 ( https://example.invalid )"));
    // None of these failures, 500 and 503 included, may put the client into its refusing state.
    QVERIFY(!store.refusing());
}

void TestMusicWebClients::aRefusalSendsNothingForTenMinutes_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("too many requests") << 429;
    QTest::newRow("forbidden") << 403;
}

void TestMusicWebClients::aRefusalSendsNothingForTenMinutes()
{
    QFETCH(int, status);
    WebClientsRig rig;
    StoreSearch store(rig.web.wait());
    const QUrl url = rig.server.url(QStringLiteral("/search"));
    // The second answer is a success, so a request sent too early would return data and fail the
    // test.
    rig.server.script(QStringLiteral("/search"), {{status, "{}"}, {200, "{}"}});

    QVERIFY(!rig.run([&] { return store.data(url, rig.session, true); }));
    QVERIFY(store.refusing());
    const double tokens = store.gate().tokens();

    // One millisecond before the end the call must still fail without reaching the server, so the
    // request count stays at 1.
    rig.clock.advance(StoreSearch::refusalMs - 1);
    QVERIFY(!rig.run([&] { return store.data(url, rig.session, true); }));
    QCOMPARE(rig.server.requestCount(QStringLiteral("/search")), 1);
    QCOMPARE(store.gate().tokens(), tokens);

    // The refusal ends exactly when refusalMs have passed, and the next call goes out with nothing
    // having to reset the client.
    rig.clock.advance(1);
    QVERIFY(!store.refusing());
    QCOMPARE(rig.run([&] { return store.data(url, rig.session, true); }), std::optional<QByteArray>("{}"));
    QCOMPARE(rig.server.requestCount(QStringLiteral("/search")), 2);
}

void TestMusicWebClients::aWaitingCallerLearnsOfARefusal()
{
    WebClientsRig rig;
    StoreSearch store(rig.web.wait());
    rig.server.answer(QStringLiteral("/search"), {429, "{}"});
    const QUrl url = rig.server.url(QStringLiteral("/search"));
    // Leaves 3 tokens, so the background call below blocks at the gate while the urgent one can
    // still go ahead.
    for (int i = 0; i < 3; ++i)
        QVERIFY(store.gate().take(false));
    auto waiting = std::async(std::launch::async, [&] { return store.data(url, rig.session, false); });
    QVERIFY(QTest::qWaitFor([&] { return rig.wait.waiting() == 1; }, OrvoTest::kWaitMs));

    // The urgent call needs no wait, so get() can block this thread without the clock being moved.
    // Its 429 starts the refusal while the other caller is still waiting.
    QVERIFY(!std::async(std::launch::async, [&] { return store.data(url, rig.session, true); }).get());
    QVERIFY(store.refusing());
    QVERIFY(rig.runUntil([&] { return waiting.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                         [] { return 1; }));

    QVERIFY(!waiting.get());
    // The waiting caller had passed any check made before its wait, so a count of 1 shows that the
    // refusal is looked at again before sending.
    QCOMPARE(rig.server.requestCount(QStringLiteral("/search")), 1);
}

void TestMusicWebClients::musicBrainzRetriesUnavailable_data()
{
    QTest::addColumn<QList<int>>("statuses");
    QTest::addColumn<bool>("found");
    QTest::addColumn<qint64>("endsAt");
    // The third request goes out at 6000, after the waits for two 503 answers. In the next row the
    // third 503 costs another 6000 before the client gives up at 12000.
    QTest::newRow("503, 503, 200") << QList{503, 503, 200} << true << qint64(6000);
    QTest::newRow("503 three times") << QList{503, 503, 503} << false << qint64(12000);
    QTest::newRow("404 is not retried") << QList{404, 200} << false << qint64(0);
}

void TestMusicWebClients::musicBrainzRetriesUnavailable()
{
    QFETCH(QList<int>, statuses);
    QFETCH(bool, found);
    WebClientsRig rig;
    MusicBrainz brainz(rig.web.wait());
    QList<LoopbackHttpServer::Answer> script;
    // Every status carries the same valid body, so a 404 or 503 can only be turned down by its
    // status.
    for (int status : statuses)
        script.append({status, "{\"recordings\":[]}"});
    // An extra answer that no row should reach; it lets one request too many show up in the count
    // below.
    script.append({200, "{\"never\":\"asked\"}"});
    rig.server.script(QStringLiteral("/ws/2/recording"), script);

    const auto object = rig.run([&] {
        return brainz.json(rig.server.url(QStringLiteral("/ws/2/recording")), rig.session, false);
    });

    QCOMPARE(object.has_value(), found);
    if (found)
        QCOMPARE(object->value(QStringLiteral("recordings")).isArray(), true);
    QTEST(rig.clock.uptimeMs(), "endsAt");
    // When found, every listed status was used. Otherwise three 503 answers give min(3, 3) = 3,
    // and the 404 row gives min(2, 1) = 1.
    const int sent = found ? int(statuses.size()) : std::min(int(statuses.size()), statuses.first() == 503 ? 3 : 1);
    QCOMPARE(rig.server.requestCount(QStringLiteral("/ws/2/recording")), sent);
}

void TestMusicWebClients::musicBrainzWantsAnObject_data()
{
    QTest::addColumn<QByteArray>("body");
    // Valid JSON, but with an array at the top, which is turned down like a body that does not
    // parse.
    QTest::newRow("array") << QByteArray("[{\"id\":1}]");
    QTest::newRow("not JSON") << QByteArray("<html>maintenance</html>");
    QTest::newRow("a number") << QByteArray("85.5");
    QTest::newRow("empty") << QByteArray();
}

void TestMusicWebClients::musicBrainzWantsAnObject()
{
    QFETCH(QByteArray, body);
    WebClientsRig rig;
    MusicBrainz brainz(rig.web.wait());
    rig.server.answer(QStringLiteral("/ws/2/release"), {200, body});
    QVERIFY(!rig.run([&] { return brainz.json(rig.server.url(QStringLiteral("/ws/2/release")), rig.session, false); }));
    // A 200 with an unusable body is final: unlike a 503 it is not asked for again.
    QCOMPARE(rig.server.requestCount(QStringLiteral("/ws/2/release")), 1);
}

// The moc file is included below because a Q_OBJECT class declared in a .cpp needs its generated
// code in the same file.
ORVO_TEST_MAIN(TestMusicWebClients)
#include "tst_musicwebclients.moc"
