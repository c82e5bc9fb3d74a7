/*
 * Drives a CalderwickID through its public calls against a loopback HTTP server and checks what
 * the user, the stores and the service see. A test sets the server's answers and any kept session,
 * makes the account object, calls it, and lets the QTRY macros run the event loop until the answer
 * has been handled. It then compares the phase and its text, the code step, the stored token and
 * account record, and the requests the server logged. Time comes from the fixture's clock, which
 * tests advance by hand, so waits of a minute or a timeout cost no real time. Where a status code
 * decides the outcome, the cases are rows of a _data function.
 */
#include "AccountApiFixture.h"
#include "TestMain.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>

namespace {

using Answer = LoopbackHttpServer::Answer;

// A complete sign-in answer. Tests compare its token, name and developer flag with what the client
// holds afterwards, so changing a value here means changing those checks.
const QByteArray kCalderwickSuccess
    = R"({"token":"tok-123","account":{"id":"a1","name":"Ada","email":"ada@example.com","developer":true,"seed":false}})";
// Carries no "wait", so a code step begun with it uses the default of 60 seconds before a resend.
// The "ch-9" must come back in the code and resend requests.
const QByteArray kCalderwickChallenge = R"({"challenge":"ch-9","email":"a***@example.com"})";

// One client over the loopback service, with the session the test gives it.
struct CalderwickFixture : AccountApiFixture
{
    // The session is put in place before the object is made, because the object reads it while
    // starting. That reading finishes later, so callers wait for isSignedIn() or isLoaded() before
    // going on.
    CalderwickID &signedIn()
    {
        keepSession(QStringLiteral("tok-123"),
                    R"({"id":"a1","name":"Ada","email":"ada@example.com","developer":false,"seed":false})");
        return makeAccount();
    }
    // Returns while the sign-in request is still under way. Callers must wait for hasCodeStep()
    // before they submit or resend a code, since both do nothing without a step.
    CalderwickID &atCodeStep()
    {
        server.route("POST", "/api/auth/sign-in", Answer{202, kCalderwickChallenge});
        makeAccount();
        account->signIn(QStringLiteral("ada@example.com"), QStringLiteral("pw"));
        return *account;
    }
};

// True for both idle and failed. It is also true before a request starts, so check that the phase
// is working first, or the wait ends at once.
bool settled(const CalderwickID &id)
{
    return id.phase() != CalderwickID::Phase::working;
}

} // namespace

// Every test builds its own fixture, so no server log, store or clock carries over from one row or
// test to the next.
class CalderwickIDTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the other tests and skips them all if it fails. Without the
    // trusted test CA the https requests to the loopback server could not succeed.
    void initTestCase() { QVERIFY(LoopbackHttpServer::trustTestCA()); }

    void signInAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("signedIn");
        // Seconds until a new code may be asked for; -1 means the answer must not open a code step
        // at all.
        QTest::addColumn<double>("resendIn");
        const QString noConnection = QStringLiteral("Couldn’t connect to Calderwick ID. Check your internet connection.");
        const QString unavailable = QStringLiteral("Calderwick ID isn’t available right now. Try again later.");
        const QString tooMany = QStringLiteral("Too many attempts. Try again in a minute.");
        QTest::newRow("200 signs in") << 200 << kCalderwickSuccess << QString() << true << -1.0;
        QTest::newRow("200 not JSON") << 200 << QByteArray("<html>") << noConnection << false << -1.0;
        QTest::newRow("200 array") << 200 << QByteArray("[1]") << noConnection << false << -1.0;
        // One field of the wrong type, here "yes" for a boolean, makes the whole answer
        // unreadable. Nothing is taken from the valid fields beside it.
        QTest::newRow("200 account field of another type")
            << 200 << QByteArray(R"({"token":"t","account":{"id":"a","name":"A","email":"e","developer":"yes","seed":false}})")
            << noConnection << false << -1.0;
        // Well-formed JSON with every field present, so only the size of the answer or its token
        // can be the reason it is refused.
        QTest::newRow("200 token of a megabyte")
            << 200 << QByteArray(R"({"token":")" + QByteArray(1000 * 1000, 'x') + R"(","account":{"id":"a","name":"A","email":"e","developer":false,"seed":false}})")
            << noConnection << false << -1.0;
        // In the raw string \r\n are JSON escapes, so the decoded token holds a real line break.
        // The token is later sent in the Authorization header, where a break would start a new
        // header line.
        QTest::newRow("200 token with a line break")
            << 200 << QByteArray(R"({"token":"a\r\nX-Evil: 1","account":{"id":"a","name":"A","email":"e","developer":false,"seed":false}})")
            << noConnection << false << -1.0;
        QTest::newRow("202 without wait") << 202 << kCalderwickChallenge << QString() << false << 60.0;
        // Fractions of a second are kept here: 12.5 becomes a resend time 12500 ms ahead. Only
        // waits shown in a message are rounded up.
        QTest::newRow("202 wait 12.5") << 202 << QByteArray(R"({"challenge":"c","email":"e","wait":12.5})") << QString() << false << 12.5;
        QTest::newRow("202 without email") << 202 << QByteArray(R"({"challenge":"c"})") << noConnection << false << -1.0;
        QTest::newRow("401") << 401 << QByteArray() << QStringLiteral("Your Calderwick ID or password is incorrect.") << false << -1.0;
        QTest::newRow("403 message") << 403 << QByteArray(R"({"message":"This account is locked."})")
                                     << QStringLiteral("This account is locked.") << false << -1.0;
        // The message itself is a valid string, but the number beside it makes the whole body
        // unusable, so the general text is shown. The row above shows the message when it stands
        // alone.
        QTest::newRow("403 holding a number") << 403 << QByteArray(R"({"message":"Locked.","code":7})") << unavailable << false << -1.0;
        QTest::newRow("403 empty") << 403 << QByteArray() << unavailable << false << -1.0;
        // The wait is rounded up, 7.2 to 8, so the user is never told to come back too early.
        QTest::newRow("429 wait 7.2") << 429 << QByteArray(R"({"wait":7.2})")
                                      << QStringLiteral("A code was just sent. You can ask for another in 8 seconds.") << false << -1.0;
        QTest::newRow("429 without wait") << 429 << QByteArray("{}") << tooMany << false << -1.0;
        // A finite JSON number but no usable wait. It is treated like a missing one, as are the
        // negative number and the string in the next rows.
        QTest::newRow("429 wait 1e308") << 429 << QByteArray(R"({"wait":1e308})") << tooMany << false << -1.0;
        QTest::newRow("429 wait -5") << 429 << QByteArray(R"({"wait":-5})") << tooMany << false << -1.0;
        QTest::newRow("429 wait as a string") << 429 << QByteArray(R"({"wait":"10"})") << tooMany << false << -1.0;
        QTest::newRow("503") << 503 << QByteArray() << QStringLiteral("We couldn’t send the verification code. Try again later.") << false << -1.0;
        QTest::newRow("500") << 500 << QByteArray() << unavailable << false << -1.0;
    }

    void signInAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        QFETCH(bool, signedIn);
        QFETCH(double, resendIn);
        CalderwickFixture f;
        f.server.route("POST", "/api/auth/sign-in", Answer{status, body});
        CalderwickID &id = f.makeAccount();
        QSignalSpy toldSync(&id, &CalderwickID::signedIn);
        QSignalSpy ended(&id, &CalderwickID::signInEnded);
        id.signIn(QStringLiteral("ada@example.com"), QStringLiteral("pw"));
        // The phase changes inside signIn() itself, before the event loop runs, so an interface
        // can show progress at once.
        QCOMPARE(id.phase(), CalderwickID::Phase::working);
        QTRY_COMPARE(ended.count(), 1);
        QCOMPARE(id.phaseText(), text);
        // An empty text stands for success in the table. A 202 counts as such too: the phase
        // returns to idle although nobody is signed in yet, and hasCodeStep() tells the two apart.
        QCOMPARE(id.phase(), text.isEmpty() ? CalderwickID::Phase::idle : CalderwickID::Phase::failed);
        QCOMPARE(id.isSignedIn(), signedIn);
        QCOMPARE(toldSync.count(), signedIn ? 1 : 0);
        // Token and account record are stored together or not at all; a 202 or a failure must
        // leave both stores empty.
        QCOMPARE(f.store.token.has_value(), signedIn);
        QCOMPARE(f.defaults.contains(QStringLiteral("calderwickAccount")), signedIn);
        QCOMPARE(id.hasCodeStep(), resendIn >= 0);
        if (resendIn >= 0)
            QCOMPARE(f.clock.now().msecsTo(id.resendAt()), qint64(resendIn * 1000));
        if (signedIn) {
            QCOMPARE(*f.store.token, QStringLiteral("tok-123"));
            QCOMPARE(id.name(), QStringLiteral("Ada"));
            QVERIFY(id.developer());
        }
    }

    // Exactly the headers and body the service is asked with; the password and token reach no log.
    void requestsCarryTheirHeadersAndBodiesAndNoSecretIsLogged()
    {
        // A message handler is a plain function pointer, so the lambda cannot capture anything. A
        // static list is reachable without capture, and it is cleared because it outlives the
        // call.
        static QStringList logged;
        logged.clear();
        // Debug output is off by default for many categories. Turning on Qt's network categories
        // as well brings the library's own lines under the check for secrets.
        QLoggingCategory::setFilterRules(QStringLiteral("orvo.*=true\nqt.network.*=true"));
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
            logged.append(m);
        });
        CalderwickFixture f;
        f.language = QStringLiteral("zh-Hans");
        f.server.route("POST", "/api/auth/sign-in", Answer{200, kCalderwickSuccess});
        f.server.route("GET", "/api/account", Answer{200, R"({"id":"a1","name":"Ada L","email":"e","developer":true,"seed":true})"});
        f.server.route("POST", "/api/auth/sign-out", Answer{200, "{}"});
        CalderwickID &id = f.makeAccount();
        id.signIn(QStringLiteral("ada@example.com"), QStringLiteral("s3cret-pw"));
        // Each step waits for the one before: refresh needs the token that sign-in brings, and the
        // fixed order lets the requests be read from the log as 0, 1 and 2.
        QTRY_VERIFY(id.isSignedIn());
        id.refresh();
        QTRY_COMPARE(id.name(), QStringLiteral("Ada L"));
        id.signOut();
        // The sign-out request goes out after signOut() returns. Waiting for it before restoring
        // the handler keeps its log lines in the list.
        QTRY_COMPARE(f.server.log().size(), 3);
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());

        const LoopbackHttpServer::Request signIn = f.server.log().at(0);
        QCOMPARE(signIn.method, "POST");
        QCOMPARE(signIn.target, "/api/auth/sign-in");
        QCOMPARE(signIn.headers.value("content-type"), "application/json");
        QCOMPARE(signIn.headers.value("accept-language"), "zh-Hans");
        // No token exists before sign-in, so this request must carry no authorization. The two
        // later ones carry the token just received.
        QVERIFY(!signIn.headers.contains("authorization"));
        QVERIFY(!signIn.headers.contains("accept"));
        // The body takes the short "zh", while the accept-language header keeps the full
        // "zh-Hans". The comparison covers the whole object, so an extra field would fail it too.
        QCOMPARE(QJsonDocument::fromJson(signIn.body).object(),
                 (QJsonObject{{"email", "ada@example.com"}, {"password", "s3cret-pw"}, {"lang", "zh"}}));
        const LoopbackHttpServer::Request account = f.server.log().at(1);
        QCOMPARE(account.method + ' ' + account.target, "GET /api/account");
        QCOMPARE(account.headers.value("authorization"), "Bearer tok-123");
        QVERIFY(account.body.isEmpty());
        const LoopbackHttpServer::Request signOut = f.server.log().at(2);
        QCOMPARE(signOut.method + ' ' + signOut.target, "POST /api/auth/sign-out");
        QCOMPARE(signOut.headers.value("authorization"), "Bearer tok-123");
        QVERIFY(signOut.body.isEmpty());
        // With no body to describe, the POST must not claim a content type.
        QVERIFY(!signOut.headers.contains("content-type"));
        for (const QString &line : std::as_const(logged)) {
            QVERIFY2(!line.contains(QLatin1String("s3cret-pw")) && !line.contains(QLatin1String("tok-123")), qPrintable(line));
        }
    }

    void codeAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("stepKept");
        // A successful code also ends the step, so stepKept is false here for a different reason
        // than in the 410 row, where the challenge has expired.
        QTest::newRow("200") << 200 << kCalderwickSuccess << QString() << true << false;
        QTest::newRow("200 unreadable") << 200 << QByteArray("{}")
                                        << QStringLiteral("Couldn’t connect to Calderwick ID. Check your internet connection.") << false << true;
        // A mistyped code can be corrected, so the challenge stays open. The same status on
        // sign-in means a wrong password and has its own text.
        QTest::newRow("401 keeps the step") << 401 << QByteArray()
                                            << QStringLiteral("That code isn’t right. Check the latest email and try again.") << false << true;
        QTest::newRow("410 ends the step") << 410 << QByteArray()
                                           << QStringLiteral("This code has expired. Sign in again to get a new one.") << false << false;
        QTest::newRow("429") << 429 << QByteArray() << QStringLiteral("Too many attempts. Try again later.") << false << true;
        QTest::newRow("500") << 500 << QByteArray() << QStringLiteral("Calderwick ID isn’t available right now. Try again later.") << false << true;
    }

    void codeAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        QFETCH(bool, signedIn);
        QFETCH(bool, stepKept);
        CalderwickFixture f;
        f.server.route("POST", "/api/auth/code", Answer{status, body});
        CalderwickID &id = f.atCodeStep();
        QTRY_VERIFY(id.hasCodeStep());
        id.submitCode(QStringLiteral("123456"));
        QCOMPARE(id.phase(), CalderwickID::Phase::working);
        // Safe to wait on only because the line above has seen the phase as working; an idle phase
        // would already count as settled.
        QTRY_VERIFY(settled(id));
        QCOMPARE(id.phaseText(), text);
        QCOMPARE(id.isSignedIn(), signedIn);
        QCOMPARE(id.hasCodeStep(), stepKept);
        const LoopbackHttpServer::Request sent = f.server.requestsTo("POST", "/api/auth/code").value(0);
        // The challenge is the one from the 202 answer in atCodeStep(), which shows that the
        // client kept it between the two requests.
        QCOMPARE(QJsonDocument::fromJson(sent.body).object(), (QJsonObject{{"challenge", "ch-9"}, {"code", "123456"}}));
    }

    void resendAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("resendIn");
        QTest::addColumn<bool>("stepKept");
        // The step began at 0 s with the default 60 s; the resend is answered 10 s later.
        QTest::newRow("202") << 202 << QByteArray() << QStringLiteral("A new code is on its way.") << 60.0 << true;
        QTest::newRow("202 wait 30") << 202 << QByteArray(R"({"wait":30})") << QStringLiteral("A new code is on its way.") << 30.0 << true;
        // Rounding up applies to the time as well as the text: 7.2 gives 8 seconds in the message
        // and 8000 ms until the next resend.
        QTest::newRow("429 wait 7.2") << 429 << QByteArray(R"({"wait":7.2})")
                                      << QStringLiteral("You can ask for another code in 8 seconds.") << 8.0 << true;
        // Without a usable wait the earlier deadline stands: 60 seconds from the start of the
        // step, less the 10 that have passed, leaves 50.
        QTest::newRow("429 without wait") << 429 << QByteArray() << QStringLiteral("Wait a moment before asking for another code.")
                                          << 50.0 << true;
        QTest::newRow("410") << 410 << QByteArray() << QStringLiteral("This code has expired. Sign in again to get a new one.") << 50.0
                             << false;
        // Only 202 confirms that a code was sent. A plain 200 is reported as a failure and leaves
        // both the step and its deadline as they were.
        QTest::newRow("200 is not sent") << 200 << QByteArray()
                                         << QStringLiteral("We couldn’t send the verification code. Try again later.") << 50.0 << true;
    }

    void resendAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        QFETCH(double, resendIn);
        QFETCH(bool, stepKept);
        CalderwickFixture f;
        f.server.route("POST", "/api/auth/code/resend", Answer{status, body});
        CalderwickID &id = f.atCodeStep();
        QTRY_VERIFY(id.hasCodeStep());
        // Moves the clock between the start of the step and the resend, so a deadline that was set
        // anew (60) can be told from one left alone (50).
        f.clock.advance(10000);
        id.resendCode();
        // Unlike submitCode(), a resend does not put the phase to working, so the wait below has
        // to watch the text instead.
        QCOMPARE(id.phase(), CalderwickID::Phase::idle);
        QTRY_COMPARE(id.phaseText(), text);
        QCOMPARE(f.clock.now().msecsTo(id.resendAt()), qint64(resendIn * 1000));
        QCOMPARE(id.hasCodeStep(), stepKept);
        QCOMPARE(QJsonDocument::fromJson(f.server.requestsTo("POST", "/api/auth/code/resend").value(0).body).object(),
                 (QJsonObject{{"challenge", "ch-9"}, {"lang", "en"}}));
    }

    void withoutACodeStepCodeAndResendDoNothing()
    {
        CalderwickFixture f;
        CalderwickID &id = f.makeAccount();
        // Loading is finished first, so the calls below are ignored for want of a code step and
        // not because the object is still starting.
        QTRY_VERIFY(id.isLoaded());
        id.submitCode(QStringLiteral("123456"));
        id.resendCode();
        QCOMPARE(id.phase(), CalderwickID::Phase::idle);
        QVERIFY(!id.hasCodeStep());
    }

    void refreshAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("signedIn");
        // Differs from the kept session in its name, so a row shows by "Ada" or "Ada B" whether
        // the answer was taken over.
        const QByteArray renamed = R"({"id":"a1","name":"Ada B","email":"e","developer":false,"seed":true})";
        QTest::newRow("200 follows the service") << 200 << renamed << QStringLiteral("Ada B") << true;
        // An incomplete account leaves the known one in place; a bad answer to a refresh does not
        // sign anybody out.
        QTest::newRow("200 malformed") << 200 << QByteArray(R"({"id":"a1"})") << QStringLiteral("Ada") << true;
        // The body is a valid account, yet only a 200 may change the stored one. Of the failures
        // here, 401 alone ends the session.
        QTest::newRow("500 with an account body") << 500 << renamed << QStringLiteral("Ada") << true;
        QTest::newRow("403 with an account body") << 403 << renamed << QStringLiteral("Ada") << true;
        QTest::newRow("401 signs out") << 401 << QByteArray() << QString() << false;
    }

    void refreshAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, name);
        QFETCH(bool, signedIn);
        CalderwickFixture f;
        f.server.route("GET", "/api/account", Answer{status, body});
        CalderwickID &id = f.signedIn();
        QTRY_VERIFY(id.isSignedIn());
        // Created once the session is loaded, so the counts cover only what the refresh causes.
        QSignalSpy toldSync(&id, &CalderwickID::signedOut);
        QSignalSpy named(&id, &CalderwickID::accountStored);
        id.refresh();
        QTRY_COMPARE(f.server.log().size(), 1);
        QTRY_COMPARE(id.name(), name);
        QCOMPARE(id.isSignedIn(), signedIn);
        // A 401 ends the session the one way a sign-out does, sync told.
        QCOMPARE(toldSync.count(), signedIn ? 0 : 1);
        QCOMPARE(f.store.token.has_value(), signedIn);
        QCOMPARE(f.defaults.contains(QStringLiteral("calderwickAccount")), signedIn);
        if (!signedIn)
            QCOMPARE(named.value(0).value(0).toString(), QString());
    }

    void theKeptSessionIsReadAtStart_data()
    {
        QTest::addColumn<bool>("token");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("signedIn");
        const QByteArray whole = R"({"id":"a1","name":"Ada","email":"e","developer":false,"seed":false})";
        QTest::newRow("token and record") << true << whole << true;
        QTest::newRow("record without token") << false << whole << false;
        // All fields are required: without "seed" the record does not count, and the token alone
        // is not enough to be signed in at start.
        QTest::newRow("record lacking seed") << true << QByteArray(R"({"id":"a1","name":"Ada","email":"e","developer":false})") << false;
    }

    void theKeptSessionIsReadAtStart()
    {
        QFETCH(bool, token);
        QFETCH(QByteArray, record);
        QFETCH(bool, signedIn);
        CalderwickFixture f;
        if (token)
            f.store.token = QStringLiteral("tok-1");
        // Token and record must be in the stores before makeAccount(), since the object reads them
        // as it starts.
        f.defaults.set(QStringLiteral("calderwickAccount"), record);
        f.server.route("GET", "/api/account", Answer{200, R"({"id":"a1","name":"Ada","email":"e","developer":false,"seed":false})"});
        CalderwickID &id = f.makeAccount();
        // The session is read after construction, so code that asks right away sees an object that
        // is not loaded yet, and must not take that for signed out.
        QVERIFY(!id.isLoaded());
        QTRY_VERIFY(id.isLoaded());
        QCOMPARE(id.isSignedIn(), signedIn);
        // Nothing is written back at start; a refresh with a valid token signs in again.
        QCOMPARE(f.defaults.dataValue(QStringLiteral("calderwickAccount")), record);
        id.refresh();
        // With a token the service supplies a full account, which repairs even the record lacking
        // a field. Without one, refresh() sends no request at all.
        if (token)
            QTRY_VERIFY(id.isSignedIn());
        else
            QCOMPARE(f.server.log().size(), 0);
    }

    void signOutEndsTheSession_data()
    {
        QTest::addColumn<bool>("token");
        QTest::newRow("with a token") << true;
        QTest::newRow("without a token") << false;
    }

    void signOutEndsTheSession()
    {
        QFETCH(bool, token);
        CalderwickFixture f;
        // The service refuses the sign-out on purpose: the local session has to end whatever it
        // answers.
        f.server.route("POST", "/api/auth/sign-out", Answer{500, {}});
        CalderwickID &id = token ? f.signedIn() : f.makeAccount();
        QTRY_VERIFY(id.isLoaded());
        QSignalSpy toldSync(&id, &CalderwickID::signedOut);
        id.signOut();
        // Checked without waiting, because signOut() clears the session and tells sync before any
        // answer arrives. This holds without a token too, which clears a leftover record.
        QVERIFY(!id.isSignedIn());
        QVERIFY(!id.token());
        QVERIFY(!f.store.token);
        QVERIFY(!f.defaults.contains(QStringLiteral("calderwickAccount")));
        QCOMPARE(toldSync.count(), 1);
        // The service is told only when there is a token to end; otherwise nothing is sent.
        QTRY_COMPARE(f.server.log().size(), token ? 1 : 0);
        QVERIFY(!id.isSignedIn());
    }

    // A late 200 after a newer attempt, or after a sign-out, stores nothing.
    void anOvertakenAnswerChangesNothing_data()
    {
        QTest::addColumn<bool>("signOutFirst");
        QTest::newRow("newer sign-in refused") << false;
        QTest::newRow("signed out meanwhile") << true;
    }

    void anOvertakenAnswerChangesNothing()
    {
        QFETCH(bool, signOutFirst);
        CalderwickFixture f;
        int attempts = 0;
        // The first attempt is held open until release() is called, and later ones get 401 at
        // once. That puts the answers in the opposite order to the requests.
        f.server.route("POST", "/api/auth/sign-in", [&attempts](const LoopbackHttpServer::Request &) {
            return ++attempts == 1 ? Answer{.status = 200, .hold = true} : Answer{401, {}};
        });
        CalderwickID &id = f.makeAccount();
        QSignalSpy ended(&id, &CalderwickID::signInEnded);
        id.signIn(QStringLiteral("ada@example.com"), QStringLiteral("first"));
        // The first request must have reached the server before the next step, or the second could
        // take the held answer.
        QTRY_COMPARE(f.server.log().size(), 1);
        if (signOutFirst) {
            id.signOut();
            // Signing out frees the phase at once, although the held request is still open.
            QCOMPARE(id.phase(), CalderwickID::Phase::idle);
        } else {
            id.signIn(QStringLiteral("ada@example.com"), QStringLiteral("second"));
            QTRY_COMPARE(ended.count(), 1);
            QCOMPARE(id.phaseText(), QStringLiteral("Your Calderwick ID or password is incorrect."));
        }
        f.server.release("POST", "/api/auth/sign-in", Answer{200, kCalderwickSuccess});
        // An overtaken attempt still reports its end, so two sign-ins give two signals and one
        // gives one. Waiting for it makes sure the late 200 was dealt with before the stores are
        // checked.
        QTRY_COMPARE(ended.count(), signOutFirst ? 1 : 2);
        QVERIFY(!id.isSignedIn());
        QVERIFY(!f.store.token);
        // Counts saves, so a token stored and then removed again would show as well.
        QCOMPARE(f.store.saves, 0);
    }

    // The token goes over https only, and never to another origin.
    void theTokenStaysOnTheServicesOrigin()
    {
        CalderwickFixture f;
        // A second server has a port of its own, which makes it another origin even on the same
        // machine.
        LoopbackHttpServer elsewhere{LoopbackHttpServer::Scheme::https};
        f.server.route("GET", "/api/account",
                       Answer{.status = 302, .location = elsewhere.origin("localhost") + "/api/account"});
        CalderwickID &id = f.signedIn();
        QTRY_VERIFY(id.isSignedIn());
        // A refused redirect changes nothing visible in the account, so the end of the request is
        // taken from the network manager itself.
        QSignalSpy answered(&f.network, &QNetworkAccessManager::finished);
        id.refresh();
        QTRY_COMPARE(answered.count(), 1);
        QCOMPARE(f.server.log().size(), 1);
        // The redirect was not followed, not even without the token. The line after shows that the
        // session survives such an answer.
        QVERIFY(elsewhere.log().isEmpty());
        QVERIFY(id.isSignedIn());

        CalderwickFixture plain;
        // Same service and port, but with http as the scheme. The sign-in must fail before
        // anything is sent, so the password never leaves in plain text.
        plain.api = QUrl(QStringLiteral("http://127.0.0.1:%1/api/").arg(plain.server.url("/api/").port()));
        CalderwickID &overHttp = plain.makeAccount();
        QSignalSpy ended(&overHttp, &CalderwickID::signInEnded);
        overHttp.signIn(QStringLiteral("ada@example.com"), QStringLiteral("pw"));
        QTRY_COMPARE(ended.count(), 1);
        QCOMPARE(overHttp.phaseText(), QStringLiteral("Couldn’t connect to Calderwick ID. Check your internet connection."));
        QVERIFY(plain.server.log().isEmpty());
    }

    void stalledOrHugeAnswersFailAsUnreachable_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("stalled") << Answer{.status = 200, .hold = true};
        // Sends 64 KiB and declares the rest of 10 GiB as still to come, on a connection that
        // stays open. The client must give up by itself, as the body never completes.
        QTest::newRow("10 GB declared") << Answer{.status = 200, .body = QByteArray(64 * 1024, 'x'), .missingBytes = 10LL * 1024 * 1024 * 1024 - 64 * 1024, .keepOpen = true};
    }

    void stalledOrHugeAnswersFailAsUnreachable()
    {
        QFETCH(Answer, answer);
        CalderwickFixture f;
        f.server.route("POST", "/api/auth/sign-in", answer);
        CalderwickID &id = f.makeAccount();
        QSignalSpy ended(&id, &CalderwickID::signInEnded);
        id.signIn(QStringLiteral("ada@example.com"), QStringLiteral("pw"));
        QTRY_COMPARE(f.server.log().size(), 1);
        // Advances the clock by the full limit instead of waiting for it. The line above makes
        // sure the request is already under way, so its timeout has something to end.
        f.clock.advance(CalderwickID::kPostTimeoutMs);
        QTRY_COMPARE(ended.count(), 1);
        QCOMPARE(id.phaseText(), QStringLiteral("Couldn’t connect to Calderwick ID. Check your internet connection."));
    }

    void pagesFollowTheInterfaceLanguage()
    {
        CalderwickFixture f;
        CalderwickID &id = f.makeAccount();
        QCOMPARE(id.page(QStringLiteral("account/create")), QUrl(QStringLiteral("https://site.test/account/create")));
        f.language = QStringLiteral("zh-Hans");
        // The language is read on each call, so the same object follows a change made while it
        // runs. "zh-Hans" becomes the path part "zh", and English has none.
        QCOMPARE(id.page(QStringLiteral("account/create")), QUrl(QStringLiteral("https://site.test/zh/account/create")));
    }
};

ORVO_TEST_MAIN(CalderwickIDTest)
#include "tst_calderwickid.moc"
