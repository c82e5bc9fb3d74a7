/*
 * Drives CloudSync against a loopback HTTP service, from the first pull through debounced pushes
 * to a sign-out. A case sets the stored defaults and the service's routes, then builds the sync
 * and calls start(), which pulls; later changes to the defaults lead to a push. Two kinds of time
 * are in play: the debounce moves only when the test advances the clock, while requests and
 * answers need the event loop, hence the QTRY waits. The stored syncBase links the exchanges, as
 * it decides whether a pulled copy is newer and is sent along with each push.
 */
#include "Model/Account/CloudSync.h"

#include "AccountApiFixture.h"
#include "TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

namespace {

using SyncAnswer = LoopbackHttpServer::Answer;

// Sync for a signed-in account over the loopback service, its owners' reloads counted.
struct CloudSyncFixture : AccountApiFixture
{
    // Null until make() runs. As a member of the derived struct it is destroyed before the base's
    // clock, defaults and account, from which its services were built.
    std::unique_ptr<CloudSync> sync;
    int reloads = 0;

    // The session is stored before the account is made, so that the account can find it when it
    // loads. Both signals are connected before the caller can call start(), so a later sign-in or
    // sign-out reaches the sync.
    CloudSync &make(bool signedIn = true)
    {
        if (signedIn)
            keepSession(QStringLiteral("tok-s"), R"({"id":"a","name":"Ada","email":"e","developer":false,"seed":false})");
        CalderwickID &id = makeAccount();
        sync = std::make_unique<CloudSync>(CloudSync::Services{clock, defaults, id, [this] { ++reloads; }, {}});
        QObject::connect(&id, &CalderwickID::signedIn, sync.get(), &CloudSync::signedIn);
        QObject::connect(&id, &CalderwickID::signedOut, sync.get(), &CloudSync::signedOut);
        return *sync;
    }
    // Started and settled on a service that holds the same copy as this installation.
    CloudSync &settled()
    {
        // Base 5 equals the service's updated value of 5, so the pull applies nothing and uploads
        // nothing. A test's next change is then the only cause of a push.
        defaults.set(QStringLiteral("syncBase"), 5.0);
        server.route("GET", "/api/sync", SyncAnswer{200, R"({"data":{},"updated":5})"});
        make().start();
        // QVERIFY would return without a value on failure, which a function returning a reference
        // can't do, so a sync that never settles ends the whole run here.
        if (!QTest::qWaitFor([this] { return sync->phase() == CloudSync::Phase::synced; }, OrvoTest::kWaitMs))
            qFatal("sync did not settle");
        return *sync;
    }
    QList<LoopbackHttpServer::Request> puts() const { return server.requestsTo("PUT", "/api/sync"); }
};

// Wraps bytes the way binary values travel in the JSON, as an object whose $data key holds Base64:
// the two bytes {} become {"$data":"e30="}.
QByteArray syncData(const QByteArray &json)
{
    return R"({"$data":")" + json.toBase64() + R"("})";
}

// The phase off counts as settled too, so a caller that expects an exchange has to rule it out or
// check the phase afterwards.
bool syncSettled(const CloudSync &sync)
{
    return sync.phase() != CloudSync::Phase::syncing;
}

} // namespace

// Lets the test tables carry a phase as a column. The macro has to stand at global scope, outside
// the unnamed namespace above.
Q_DECLARE_METATYPE(CloudSync::Phase)

class CloudSyncTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Has to come before the first request to the loopback server. If it fails, Qt Test runs none
    // of the cases.
    void initTestCase() { QVERIFY(LoopbackHttpServer::trustTestCA()); }

    // The base column is the value expected at the end: 5 is taken from the pulled copy, 7 from
    // the PUT answer that pullAnswers() sets up, and 2 is the local base left alone after a
    // failure.
    void pullAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<double>("localBase");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<bool>("pushed");
        QTest::addColumn<double>("base");
        QTest::addColumn<CloudSync::Phase>("phase");
        // The same body serves three rows: against base 0 its updated value of 5 is newer and is
        // applied, against base 5 it is already known, and with status 500 it must be ignored.
        const QByteArray dark = R"({"data":{"isDark":true},"updated":5})";
        QTest::newRow("newer copy applied") << 200 << dark << 0.0 << true << false << 5.0 << CloudSync::Phase::synced;
        QTest::newRow("same copy as ours") << 200 << dark << 5.0 << false << false << 5.0 << CloudSync::Phase::synced;
        QTest::newRow("data null uploads") << 200 << QByteArray(R"({"data":null,"updated":3})") << 0.0 << false << true << 7.0
                                           << CloudSync::Phase::synced;
        QTest::newRow("updated 0 uploads") << 200 << QByteArray(R"({"data":{"isDark":true},"updated":0})") << 0.0 << false << true
                                           << 7.0 << CloudSync::Phase::synced;
        // Valid JSON that is no object is treated like a service without a copy, so the local
        // values go up. Text that isn't JSON is a failure instead and uploads nothing.
        QTest::newRow("an array counts as empty") << 200 << QByteArray("[1,2]") << 0.0 << false << true << 7.0 << CloudSync::Phase::synced;
        QTest::newRow("500") << 500 << dark << 2.0 << false << false << 2.0 << CloudSync::Phase::failed;
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << 2.0 << false << false << 2.0 << CloudSync::Phase::failed;
    }

    void pullAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(double, localBase);
        QFETCH(bool, applied);
        QFETCH(bool, pushed);
        QFETCH(double, base);
        QFETCH(CloudSync::Phase, phase);
        CloudSyncFixture f;
        // A localBase of 0 leaves the key absent, as on an installation that has never synced.
        if (localBase > 0)
            f.defaults.set(QStringLiteral("syncBase"), localBase);
        // Starts as the opposite of what the service sends, so true afterwards can only come from
        // the pull. That lets the applied column double as the expected value.
        f.defaults.set(QStringLiteral("isDark"), false);
        f.server.route("GET", "/api/sync", SyncAnswer{status, body});
        f.server.route("PUT", "/api/sync", SyncAnswer{200, R"({"updated":7})"});
        CloudSync &sync = f.make();
        sync.start();
        // Without the second condition the wait could end at once, in the off phase, before the
        // pull has begun.
        QTRY_VERIFY(syncSettled(sync) && sync.phase() != CloudSync::Phase::off);
        QCOMPARE(sync.phase(), phase);
        QCOMPARE(f.defaults.boolValue(QStringLiteral("isDark")), std::optional<bool>(applied));
        QCOMPARE(f.reloads, applied ? 1 : 0);
        QCOMPARE(f.puts().size(), pushed ? 1 : 0);
        QCOMPARE(sync.base(), base);
        if (phase == CloudSync::Phase::failed)
            QCOMPARE(sync.failure(), QStringLiteral("Couldn’t sync. OrvoOS will try again later."));
        if (base > 0)
            QCOMPARE(f.defaults.doubleValue(QStringLiteral("syncBase")), std::optional<double>(base));
        // What was applied is not sent back.
        f.clock.advance(CloudSync::kDebounceMs * 2);
        QCOMPARE(f.puts().size(), pushed ? 1 : 0);
    }

    // Every row starts from base 5, left by settled(), and from a local change of isDark to true.
    // The base moves only when the answer names a new one (9 or 11); otherwise it stays at 5. Only
    // the 409 row replaces the local value, by the copy in its body.
    void pushAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<double>("base");
        QTest::addColumn<bool>("darkAfter");
        QTest::addColumn<QString>("failure");
        QTest::newRow("200") << 200 << QByteArray(R"({"updated":9})") << 9.0 << true << QString();
        QTest::newRow("200 without updated") << 200 << QByteArray() << 5.0 << true << QString();
        QTest::newRow("409 the service's copy wins") << 409 << QByteArray(R"({"data":{"isDark":false},"updated":11})") << 11.0 << false
                                                     << QString();
        QTest::newRow("413") << 413 << QByteArray() << 5.0 << true
                             << QStringLiteral("Your bookmarks and settings are too large to sync (256 KB at most).");
        // A 401 is reported like a passing failure; the isSignedIn() check at the end of
        // pushAnswers() holds for this row too.
        QTest::newRow("401 keeps the session") << 401 << QByteArray() << 5.0 << true
                                               << QStringLiteral("Couldn’t sync. OrvoOS will try again later.");
    }

    void pushAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(double, base);
        QFETCH(bool, darkAfter);
        QFETCH(QString, failure);
        CloudSyncFixture f;
        f.server.route("PUT", "/api/sync", SyncAnswer{status, body});
        CloudSync &sync = f.settled();
        f.defaults.set(QStringLiteral("isDark"), true);
        f.clock.advance(CloudSync::kDebounceMs);
        // The phase changes within advance() itself, so it can be compared directly. The answer
        // needs the event loop and is waited for below.
        QCOMPARE(sync.phase(), CloudSync::Phase::syncing);
        QTRY_VERIFY(syncSettled(sync));
        QCOMPARE(sync.failure(), failure);
        QCOMPARE(sync.phase(), failure.isEmpty() ? CloudSync::Phase::synced : CloudSync::Phase::failed);
        QCOMPARE(sync.base(), base);
        QCOMPARE(f.defaults.boolValue(QStringLiteral("isDark")), std::optional<bool>(darkAfter));
        QVERIFY(f.account->isSignedIn());
        // The losing values are not pushed again.
        f.clock.advance(CloudSync::kDebounceMs * 2);
        QCOMPARE(f.puts().size(), 1);
    }

    // A received value is stored only in the form its owner reads it; anything else keeps ours.
    void applyTakesOnlyValuesOfTheKeysForm_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QVariant>("stored");
        // An invalid QVariant marks the rows whose received value is refused; the test then
        // expects its own local value to be still there.
        const QVariant local;
        QTest::newRow("boolean") << "isDark" << QByteArray("true") << QVariant(true);
        QTest::newRow("boolean as a string") << "isDark" << QByteArray(R"("yes")") << local;
        QTest::newRow("null keeps the key") << "isDark" << QByteArray("null") << local;
        QTest::newRow("real") << "volume" << QByteArray("0.25") << QVariant(0.25);
        QTest::newRow("real as text") << "volume" << QByteArray(R"("loud")") << local;
        QTest::newRow("integer") << "fixedWallpaper" << QByteArray("3") << QVariant(qint64(3));
        QTest::newRow("integer with a fraction") << "fixedWallpaper" << QByteArray("2.5") << local;
        // One more than the largest qint64, 9223372036854775807. The value is refused, not clamped
        // or wrapped.
        QTest::newRow("integer of 2^63") << "fixedWallpaper" << QByteArray("9223372036854775808") << local;
        QTest::newRow("string array") << "dockOrder" << QByteArray(R"(["files","music"])") << QVariant(QVariantList{"files", "music"});
        QTest::newRow("array holding a number") << "dockOrder" << QByteArray(R"(["files",1])") << local;
        QTest::newRow("data") << "regional" << syncData(R"({"use24Hour":true})") << QVariant(QByteArray(R"({"use24Hour":true})"));
        QTest::newRow("data not Base64") << "regional" << QByteArray(R"({"$data":"**not base64**"})") << local;
        // Good Base64 and good JSON, but an array where regional holds an object. The next row
        // shows browser.favorites accepting an array.
        QTest::newRow("data of another shape") << "regional" << syncData("[1]") << local;
        QTest::newRow("favourites") << "browser.favorites" << syncData("[]") << QVariant(QByteArray("[]"));
        QTest::newRow("data as a plain object") << "browser.favorites" << QByteArray(R"({"a":1})") << local;
    }

    void applyTakesOnlyValuesOfTheKeysForm()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, value);
        QFETCH(QVariant, stored);
        CloudSyncFixture f;
        // A local value of the right type for the key, different from what each row sends, so that
        // a kept value can be told from a stored one.
        const QVariant mine = key == QLatin1String("isDark") ? QVariant(false)
            : key == QLatin1String("volume")                  ? QVariant(0.75)
            : key == QLatin1String("fixedWallpaper")          ? QVariant(qint64(1))
            : key == QLatin1String("dockOrder")               ? QVariant(QVariantList{"mine"})
                                                              : QVariant(QByteArray("{}"));
        f.defaults.set(key, mine);
        // No base is stored, so updated 4 counts as newer and the copy is applied. The extra
        // window.x is a key outside the synced list and must not reach the defaults.
        f.server.route("GET", "/api/sync",
                       SyncAnswer{200, R"({"updated":4,"data":{")" + key.toUtf8() + R"(":)" + value + R"(,"window.x":3}})"});
        CloudSync &sync = f.make();
        sync.start();
        // A refused value does not fail the exchange: the sync still ends as synced.
        QTRY_COMPARE(sync.phase(), CloudSync::Phase::synced);
        QCOMPARE(f.defaults.value(key), stored.isValid() ? stored : mine);
        QVERIFY(!f.defaults.contains(QStringLiteral("window.x")));
    }

    void twoChangesThreeSecondsApartPushOnce()
    {
        CloudSyncFixture f;
        f.server.route("PUT", "/api/sync", SyncAnswer{200, R"({"updated":6})"});
        // Stored before the sync starts and not touched again. It appears in the body below
        // because a push carries the synced values as a whole, not just the changed ones.
        f.defaults.set(QStringLiteral("regional"), QByteArray("{}"));
        f.settled();
        f.defaults.set(QStringLiteral("isDark"), true);
        f.clock.advance(3000);
        f.defaults.set(QStringLiteral("volume"), 0.5);
        // The second change restarts the wait. A push counted from the first change would have
        // gone out 3000 ms before the debounce after the second one ends, so still having none
        // here shows the restart.
        f.clock.advance(CloudSync::kDebounceMs - 1);
        QVERIFY(f.puts().isEmpty());
        f.clock.advance(1);
        QTRY_COMPARE(f.puts().size(), 1);
        const LoopbackHttpServer::Request put = f.puts().constFirst();
        QCOMPARE(put.headers.value("authorization"), "Bearer tok-s");
        QCOMPARE(put.headers.value("content-type"), "application/json");
        // The body names the base it builds on, 5 from settled(), and carries the bytes {} as
        // Base64. The stored syncBase key itself is not among the data.
        QCOMPARE(QJsonDocument::fromJson(put.body).object(),
                 (QJsonObject{{"base", 5},
                              {"data", QJsonObject{{"isDark", true}, {"volume", 0.5}, {"regional", QJsonObject{{"$data", "e30="}}}}}}));
        const LoopbackHttpServer::Request get = f.server.requestsTo("GET", "/api/sync").constFirst();
        QCOMPARE(get.headers.value("authorization"), "Bearer tok-s");
        // A GET has no body, so it declares no content type.
        QVERIFY(!get.headers.contains("content-type"));
    }

    void aChangeOutsideTheListPushesOnlyBeforeAnExchange_data()
    {
        QTest::addColumn<bool>("exchanged");
        QTest::newRow("after an exchange") << true;
        QTest::newRow("before any exchange") << false;
    }

    void aChangeOutsideTheListPushesOnlyBeforeAnExchange()
    {
        QFETCH(bool, exchanged);
        CloudSyncFixture f;
        f.server.route("PUT", "/api/sync", SyncAnswer{200, R"({"updated":6})"});
        // Holding the answer keeps the first exchange open while the change is made. Released or
        // immediate answers would turn this row into the other one.
        f.server.route("GET", "/api/sync",
                       exchanged ? SyncAnswer{200, R"({"data":{"isDark":true},"updated":5})"} : SyncAnswer{.status = 200, .hold = true});
        CloudSync &sync = f.make();
        sync.start();
        // A held pull can't reach synced, so that row waits until the server has logged the
        // request.
        if (exchanged)
            QTRY_COMPARE(sync.phase(), CloudSync::Phase::synced);
        else
            QTRY_COMPARE(f.server.log().size(), 1);
        f.defaults.set(QStringLiteral("window.position"), 12.0);
        f.clock.advance(CloudSync::kDebounceMs);
        if (exchanged) {
            // A push would be under way at once.
            QCOMPARE(sync.phase(), CloudSync::Phase::synced);
        } else {
            QTRY_COMPARE(f.puts().size(), 1);
        }
    }

    void nobodySignedInSyncsNothing()
    {
        CloudSyncFixture f;
        CloudSync &sync = f.make(false);
        sync.start();
        // Waits for the account to load, so that off is the result for an account known to be
        // signed out and not just the state before loading.
        QTRY_VERIFY(f.account->isLoaded());
        QCOMPARE(sync.phase(), CloudSync::Phase::off);
        f.defaults.set(QStringLiteral("isDark"), true);
        f.clock.advance(CloudSync::kDebounceMs);
        // Calls push() directly, past the debounce, which must send nothing either. The empty log
        // below covers pulls as well as pushes.
        sync.push();
        QCOMPARE(sync.phase(), CloudSync::Phase::off);
        QVERIFY(f.server.log().isEmpty());
    }

    // A pull answered after a sign-out applies nothing; the sign-out forgot the base.
    void anAnswerFromBeforeASignOutChangesNothing()
    {
        CloudSyncFixture f;
        // Gives the sign-out a stored base to forget; without it the check below would pass on an
        // absent key.
        f.defaults.set(QStringLiteral("syncBase"), 3.0);
        f.server.route("GET", "/api/sync", SyncAnswer{.status = 200, .hold = true});
        CloudSync &sync = f.make();
        sync.start();
        QTRY_COMPARE(f.server.log().size(), 1);
        // Created after the pull was sent and before the sign-out, so it sees both replies finish.
        // Without waiting for them, the last checks could pass merely because the late answer had
        // not arrived yet.
        QSignalSpy answered(&f.network, &QNetworkAccessManager::finished);
        f.account->signOut();
        QCOMPARE(sync.phase(), CloudSync::Phase::off);
        QVERIFY(!f.defaults.contains(QStringLiteral("syncBase")));
        f.server.release("GET", "/api/sync", SyncAnswer{200, R"({"data":{"isDark":true},"updated":9})"});
        // The sign-out's own request and the pull's answer.
        QTRY_COMPARE(answered.count(), 2);
        QCOMPARE(sync.phase(), CloudSync::Phase::off);
        QVERIFY(!f.defaults.contains(QStringLiteral("isDark")));
        QCOMPARE(sync.base(), 0.0);
    }
};

ORVO_TEST_MAIN(CloudSyncTest)
#include "tst_cloudsync.moc"
