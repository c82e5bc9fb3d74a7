/*
 * Drives the account pane with clicks and keys against a local HTTP server and checks both what
 * the pane shows and what the server was sent. Each test sets the server's answers with route,
 * builds the system and scene through open, then acts and waits with the QTRY macros, as answers
 * and animations arrive through the event loop. The clock moves only when a test advances it, so
 * the countdown is exact. Routes for requests sent on showing the pane must be set before open.
 */
#include "App/SystemServices.h"
#include "Model/Account/CalderwickID.h"
#include "Model/Account/CloudSync.h"
#include "Model/Windows/PanelCenter.h"
#include "Platform/UserDefaults.h"

#include "AccountApiScene.h"
#include "ManualClock.h"
#include "SceneQuery.h"
#include "TestMain.h"

#include <QClipboard>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>

using namespace SceneQuery;

namespace {

using AccountAnswer = LoopbackHttpServer::Answer;

// The pane and the panel layer share one window, so a test reaches the sign-in panel and the pane
// behind it in the same scene.
const char kAccountScene[] = R"(
import QtQuick
import OrvoOS

Window {
    width: 900; height: 760
    visible: true

    AccountPage {
        objectName: "pane"
        width: 640; height: 700
        WindowEnvironment.windowKey: "app:settings"
    }
    PanelLayer { anchors.fill: parent; z: 20 }
}
)";

// Serves twice: as the server's answer to a right code, and as the source of the stored account in
// open, which takes only the inner "account" object.
const QByteArray kAccountSceneSuccess
    = R"({"token":"tok-scene","account":{"id":"a1","name":"Ada Lovelace","email":"ada@example.com","developer":true,"seed":true}})";

} // namespace

class AccountSceneTest : public QObject, AccountApiScene
{
    Q_OBJECT

    ManualClock clock{QDateTime(QDate(2026, 6, 15), QTime(21, 41))};

    CalderwickID &account() { return services->root().account(); }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(window(), key, modifiers);
    }

    // Builds the services, shows the scene and waits until the account is loaded. For a signed-in
    // start, the token and the saved account go in after makeServices, which provides the stores,
    // and before show, so the pane finds them there.
    bool open(bool signedIn)
    {
        makeServices(clock);
        if (signedIn) {
            services->sessionStore.token = QStringLiteral("tok-scene");
            services->root().defaults().set(QStringLiteral("calderwickAccount"),
                                            QJsonDocument(QJsonDocument::fromJson(kAccountSceneSuccess).object().value("account").toObject())
                                                .toJson(QJsonDocument::Compact));
        }
        return show(kAccountScene) && QTest::qWaitFor([this] { return account().isLoaded(); }, OrvoTest::kWaitMs);
    }

private Q_SLOTS:
    // If this fails, Qt Test runs none of the test functions.
    void initTestCase() { QVERIFY(LoopbackHttpServer::trustTestCA()); }
    void init() { startServer(); }
    // Runs after a failed test as well, so the next one doesn't inherit its scene.
    void cleanup() { closeAll(); }

    // Tab, a wrong password, the code pasted with a dash and a space, and the pane signed in.
    void signingInWithTheKeyboard()
    {
        QVERIFY(open(false));
        QCOMPARE(textOf("accountName"), QStringLiteral("Not Signed In"));
        QCOMPARE(textOf("accountSubtitle"), QStringLiteral("Sign in your Calderwick ID"));
        QVERIFY(!shown("syncCard"));
        click("signInButton");
        QTRY_VERIFY(shown("signInPanel"));
        QCOMPARE(textOf("storeNote").endsWith(QLatin1String("in a private file on this computer.")), true);

        // The leading space is deliberate: the field keeps it, while the request below carries the
        // address without it.
        scene->type(" ada@example.com");
        key(Qt::Key_Tab);
        QTRY_VERIFY(shown("passwordField"));
        // Moving on from the e-mail sends nothing; the first request comes with the password.
        QVERIFY(server->log().isEmpty());
        server->route("POST", "/api/auth/sign-in", AccountAnswer{401, {}});
        // The field can be visible before it takes keys, and text typed too early would miss it.
        QTRY_VERIFY(shown("passwordField")->property("editing").toBool());
        scene->type("wrong");
        key(Qt::Key_Return);
        QTRY_COMPARE(textOf("signInMessage"), QStringLiteral("Your Calderwick ID or password is incorrect."));
        // A refusal empties the password but leaves the e-mail as it was typed.
        QCOMPARE(shown("passwordField")->property("text").toString(), QString());
        QCOMPARE(shown("emailField")->property("text").toString(), QStringLiteral(" ada@example.com"));
        QCOMPARE(QJsonDocument::fromJson(server->log().constFirst().body).object().value("email").toString(),
                 QStringLiteral("ada@example.com"));

        // The same path now answers 202 with a challenge, which leads to the code step instead of
        // a signed-in account.
        server->route("POST", "/api/auth/sign-in", AccountAnswer{202, R"({"challenge":"ch-1","email":"a***@example.com"})"});
        server->route("POST", "/api/auth/code", AccountAnswer{200, kAccountSceneSuccess});
        click("passwordField");
        QVERIFY(shown("passwordField")->property("editing").toBool());
        scene->type("right");
        key(Qt::Key_Return);
        QTRY_VERIFY(shown("codeForm"));
        QCOMPARE(textOf("signInTitle"), QStringLiteral("Two-Factor Authentication"));
        // The e-mail form leaves, and the code form takes the keys once it has moved in.
        QTRY_VERIFY(!shown("emailForm"));
        QVERIFY(settled(shown("codeForm")));
        QTRY_VERIFY(shown("codeInput")->hasActiveFocus());
        // Eight digits with separators: the dash and space are dropped and the first six digits
        // kept, so "12-34 5678" is sent as "123456".
        QGuiApplication::clipboard()->setText(QStringLiteral("12-34 5678"));
        key(Qt::Key_V, Qt::ControlModifier);
        // No Return is pressed: pasting a full code submits it.
        QTRY_VERIFY(account().isSignedIn());
        QCOMPARE(QJsonDocument::fromJson(server->requestsTo("POST", "/api/auth/code").value(0).body).object().value("code").toString(),
                 QStringLiteral("123456"));
        QTRY_VERIFY(!services->root().panels().hasPanel());
        QTRY_COMPARE(textOf("accountName"), QStringLiteral("Ada Lovelace"));
        // The account's developer and seed flags give "Developer" and "Beta".
        QCOMPARE(textOf("accountSubtitle"), QStringLiteral("Calderwick ID · Developer · Beta"));
        QVERIFY(shown("syncCard"));
    }

    // The countdown shows 60, counts down as time passes, and Back keeps the e-mail.
    void theCodeStepCountsDownAndBackKeepsTheEmail()
    {
        QVERIFY(open(false));
        server->route("POST", "/api/auth/sign-in", AccountAnswer{202, R"({"challenge":"ch-1","email":"a***@example.com"})"});
        click("signInButton");
        QTRY_VERIFY(shown("emailField"));
        scene->type("ada@example.com");
        key(Qt::Key_Return);
        QTRY_VERIFY(shown("passwordField"));
        QTRY_VERIFY(shown("passwordField")->property("editing").toBool());
        scene->type("pw");
        key(Qt::Key_Return);
        QTRY_VERIFY(shown("resendLink"));
        QQuickItem *label = firstNamed(shown("resendLink"), "linkLabel");
        QCOMPARE(label->property("text").toString(), QStringLiteral("Didn’t get a code? Send a new one (60)"));
        QVERIFY(!shown("resendLink")->isEnabled());
        // Half a second of the 60 is left and shows as 1, so the count rounds up. The next 500 ms
        // reach zero, which removes the number and enables the link.
        clock.advance(59500);
        QTRY_COMPARE(label->property("text").toString(), QStringLiteral("Didn’t get a code? Send a new one (1)"));
        clock.advance(500);
        QTRY_COMPARE(label->property("text").toString(), QStringLiteral("Didn’t get a code? Send a new one"));
        QVERIFY(shown("resendLink")->isEnabled());

        click("backButton");
        QTRY_VERIFY(shown("emailForm"));
        QCOMPARE(shown("emailField")->property("text").toString(), QStringLiteral("ada@example.com"));
        QVERIFY(shown("passwordField"));
        // Back keeps the e-mail but clears the password and drops the code step, so signing in
        // starts over from the password.
        QCOMPARE(shown("passwordField")->property("text").toString(), QString());
        QVERIFY(!account().hasCodeStep());
        QCOMPARE(textOf("signInTitle"), QStringLiteral("Sign in with your Calderwick ID"));
        // Once the code form has left, the password field takes a click and keys again.
        QTRY_VERIFY(!shown("codeForm"));
        click("passwordField");
        QTRY_VERIFY(shown("passwordField")->property("editing").toBool());
        scene->type("pw");
        QCOMPARE(shown("passwordField")->property("text").toString(), QStringLiteral("pw"));
    }

    void signOutAndSyncNow()
    {
        // Name and flags differ from the account open stores, so the new name on the pane can only
        // come from the server. With both flags false, the subtitle is the e-mail.
        server->route("GET", "/api/account", AccountAnswer{200, R"({"id":"a1","name":"Ada L.","email":"ada@example.com","developer":false,"seed":false})"});
        server->route("GET", "/api/sync", AccountAnswer{200, R"({"data":{},"updated":4})"});
        server->route("PUT", "/api/sync", AccountAnswer{200, R"({"updated":5})"});
        QVERIFY(open(true));
        // Showing the pane re-read the account.
        QTRY_COMPARE(textOf("accountName"), QStringLiteral("Ada L."));
        QCOMPARE(textOf("accountSubtitle"), QStringLiteral("ada@example.com"));
        click("syncNowButton");
        // The request is logged before its answer is handled, so the phase is awaited separately.
        QTRY_COMPARE(server->requestsTo("PUT", "/api/sync").size(), 1);
        QTRY_COMPARE(services->root().sync().phase(), CloudSync::Phase::synced);
        QTRY_VERIFY(!textsHolding(shown("syncCard"), QStringLiteral("Last synced ")).isEmpty());
        click("signOutButton");
        QTRY_COMPARE(textOf("accountName"), QStringLiteral("Not Signed In"));
        QVERIFY(!shown("syncCard"));
        // Signing out also removes the token from the session store, beyond what the pane shows.
        QVERIFY(!services->sessionStore.token);
    }
};

ORVO_TEST_MAIN(AccountSceneTest)
#include "tst_account_scene.moc"
