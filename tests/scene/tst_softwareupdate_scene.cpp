/*
 * Runs the update service against a loopback server and reads the outcome from the QML panes a
 * user would see. Each test calls open(), which fills a service Setup, makes the services on a
 * manual clock and loads one scene; after that it routes answers, clicks controls by name and
 * waits for their text. The server is started before each test and everything is closed after it.
 * Routing the same path again changes what the next check receives, which is how one test goes
 * through several outcomes.
 */
#include "App/SystemServices.h"
#include "Model/Account/CalderwickID.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Update/SoftwareUpdate.h"
#include "Model/Update/UpdateAlert.h"
#include "Platform/UserDefaults.h"

#include "AccountApiScene.h"
#include "ManualClock.h"
#include "TestMain.h"

#include <QQuickItem>

namespace {

using UpdateAnswer = LoopbackHttpServer::Answer;

const char kSoftwareUpdateScene[] = R"(
import QtQuick
import OrvoOS

Window {
    width: 900; height: 760
    visible: true

    SoftwareUpdatePage {
        objectName: "pane"
        width: 640; height: 700
        WindowEnvironment.windowKey: "app:settings"
    }
}
)";

const char kGeneralScene[] = R"(
import QtQuick
import OrvoOS

Window {
    width: 900; height: 760
    visible: true

    GeneralPage {
        width: 640; height: 700
        WindowEnvironment.windowKey: "app:settings"
    }
}
)";

// A newer build whose archive is never checked here: the pane only shows its download.
const char kSoftwareUpdateOffer[] = R"({"available":true,"build":101,"version":"28","url":"%1updates/a.zip","sha256":"%2",)"
                                    R"("size":400000,"signature":"%3"})";

} // namespace

// QObject has to be the first base for moc. AccountApiScene is inherited privately and supplies
// the server, the services and the helpers that click and read the scene.
class SoftwareUpdateSceneTest : public QObject, AccountApiScene
{
    Q_OBJECT

    ManualClock clock;
    // One folder serves the whole run, so files left under updates or state by one test are still
    // there for the next.
    QTemporaryDir dir;

    SoftwareUpdate &update() { return services->root().softwareUpdate(); }

    // The running system is 27.1, build 100, so the offer of build 101 counts as newer. A test
    // that needs another setup passes adjust, which can override any of these values.
    bool open(const char *qml = kSoftwareUpdateScene, const std::function<void(SoftwareUpdate::Setup &)> &adjust = {})
    {
        SoftwareUpdate::Setup setup;
        setup.version = QStringLiteral("27.1");
        setup.build = 100;
        setup.architecture = QStringLiteral("x86_64");
        setup.publicKey = QByteArray(32, 'k');
        setup.updatesDir = dir.filePath("updates");
        setup.stateDir = dir.filePath("state");
        // An empty function tests false and is skipped; a given one must run before makeServices()
        // takes the setup.
        if (adjust)
            adjust(setup);
        makeServices(clock, setup);
        return show(qml);
    }

    // Fills the offer with this server's own address: %1 becomes its /api/ URL, so the archive is
    // at /api/updates/a.zip, the path the tests route or look for in the request log. It needs the
    // server that init() starts.
    QByteArray offer() const
    {
        // The three-argument arg() replaces all the places in one pass, so a percent sign inside
        // one value is not taken for a place of the next.
        return QString::fromUtf8(kSoftwareUpdateOffer)
            .arg(server->url("/api/").toString(), QString(64, u'0'), QString::fromLatin1(QByteArray(64, '\0').toBase64()))
            .toUtf8();
    }

private Q_SLOTS:
    // Runs once before the tests; if it fails, Qt Test runs none of them.
    void initTestCase() { QVERIFY(LoopbackHttpServer::trustTestCA()); }
    void init() { startServer(); }
    void cleanup() { closeAll(); }

    // Check finds a newer build, Update Now offers it, the download shows its size and Cancel
    // brings the offer back.
    void checkOfferDownloadAndCancel()
    {
        QVERIFY(open());
        QCOMPARE(textOf("updateStatusText"), QString());
        server->route("GET", "/api/updates", UpdateAnswer{200, offer()});
        click("updateCheckButton");
        QTRY_COMPARE(textOf("updateStatusText"), QStringLiteral("OrvoOS 28 is available"));
        click("updateNowButton");
        QVERIFY(services->root().updateAlert().isShown());
        // Answering later leaves the offer standing, and the test starts the download itself
        // below.
        services->root().updateAlert().answer(UpdateAlert::Choice::later, true);

        // The held answer keeps the transfer at its start. A finished one could take the bar and
        // the text away before they are read.
        server->route("GET", "/api/updates/a.zip", UpdateAnswer{.status = 200, .hold = true});
        update().download(*update().availableRelease(), false);
        QTRY_VERIFY(shown("updateProgressBar"));
        // Sizes are shown in decimal units: the offer's 400000 bytes read as 400 KB.
        QCOMPARE(textOf("updateStatusText"), QStringLiteral("Downloading update… 0 bytes of 400 KB"));
        click("updateCancelButton");
        QTRY_COMPARE(update().phase(), SoftwareUpdate::Phase::available);
        QTRY_VERIFY(shown("updateNowButton"));
    }

    // The button must stay in reach after the 503, because the second click shows that a failure
    // does not block the next check.
    void aFailedCheckShowsItsMessageAndChecksAgain()
    {
        QVERIFY(open());
        server->route("GET", "/api/updates", UpdateAnswer{503});
        click("updateCheckButton");
        QTRY_COMPARE(textOf("updateStatusText"), QStringLiteral("Couldn’t check for updates. Check your internet connection."));
        QVERIFY(shown("updateCheckButton"));
        server->route("GET", "/api/updates", UpdateAnswer{200, R"({"available":false})"});
        click("updateCheckButton");
        QTRY_COMPARE(textOf("updateStatusText"), QStringLiteral("OrvoOS is up to date"));
    }

    // Installed where the user can't replace it, the update is refused before anything is fetched,
    // and the pane says why and offers Check again.
    void aFolderTheUserCantReplaceIsToldInThePane()
    {
        const QString installed = dir.filePath("opt/OrvoOS");
        QVERIFY(QDir().mkpath(installed));
        QFile bundle(installed + "/bundle.json");
        QVERIFY(bundle.open(QIODevice::WriteOnly));
        bundle.close();
        // canReplace refuses every path, so the outcome does not depend on the real permissions of
        // whoever runs the tests.
        QVERIFY(open(kSoftwareUpdateScene, [&installed](SoftwareUpdate::Setup &setup) {
            setup.installDir = installed;
            setup.canReplace = [](const QString &) { return false; };
        }));
        server->route("GET", "/api/updates", UpdateAnswer{200, offer()});
        click("updateCheckButton");
        // The check alone raises the alert here; nothing clicks Update Now.
        QTRY_VERIFY(services->root().updateAlert().isShown());
        services->root().updateAlert().answer(UpdateAlert::Choice::install, true);
        QTRY_COMPARE(textOf("updateStatusText"),
                     "The update can’t be installed because you don’t have permission to replace “" + installed + "”.");
        QVERIFY(shown("updateCheckButton"));
        QVERIFY(server->requestsTo("GET", "/api/updates/a.zip").isEmpty());
    }

    // The General pane's row says where the service stands: nothing before it knows, then what
    // each check found.
    void theGeneralRowFollowsTheService()
    {
        QVERIFY(open(kGeneralScene));
        QQuickItem *row = shown("generalSoftwareUpdate");
        QVERIFY(row);
        // Looks the label up on every call, so the waits below read its current text.
        const auto detail = [row] { return row->findChild<QQuickItem *>("navRowDetail")->property("text").toString(); };
        QCOMPARE(detail(), QString());
        // The three answers lead to three different texts, so no wait below can be met by what the
        // check before it left.
        server->route("GET", "/api/updates", UpdateAnswer{200, R"({"available":false})"});
        update().check(true);
        QTRY_COMPARE(detail(), QStringLiteral("Up to date"));
        server->route("GET", "/api/updates", UpdateAnswer{200, offer()});
        update().check(true);
        QTRY_COMPARE(detail(), QStringLiteral("OrvoOS 28 is available"));
        server->route("GET", "/api/updates", UpdateAnswer{503});
        update().check(true);
        QTRY_COMPARE(detail(), QStringLiteral("Couldn’t check for updates. Check your internet connection."));
    }

    void automaticSwitch()
    {
        QVERIFY(open());
        QVERIFY(update().automatic());
        click("automaticUpdatesSwitch");
        QTRY_VERIFY(!update().automatic());
        // Read once, without waiting: the stored default must already be written when automatic()
        // turns false.
        QCOMPARE(services->root().defaults().boolValue("autoUpdate"), false);
    }

    // Signed out, the sheet offers the release channel alone and a way to sign in, which closes
    // it and shows the account pane; Return presses Done.
    void betaSheet()
    {
        QVERIFY(open());
        QCOMPARE(textOf("betaChannelName"), QStringLiteral("Off"));
        click("betaInfoButton");
        QTRY_VERIFY(shown("betaDoneButton"));
        QCOMPARE(textOf("betaAccountLine"), QStringLiteral("Not signed in to Calderwick ID"));
        QCOMPARE(textOf("betaAccountButton"), QStringLiteral("Sign In with Calderwick ID…"));
        QCOMPARE(shown("betaChannelPicker")->property("options").toStringList(), QStringList{"off"});
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(!shown("betaDoneButton"));
        // Return closed the sheet, so it is opened again to try the other way out.
        click("betaInfoButton");
        click("betaAccountButton");
        QTRY_VERIFY(!shown("betaDoneButton"));
        // The scene holds only the Software Update page, so the move to the account pane is read
        // from the requested settings page.
        QCOMPARE(services->root().system().pages().settingsPage(), SettingsPage::account);
    }
};

ORVO_TEST_MAIN(SoftwareUpdateSceneTest)
#include "tst_softwareupdate_scene.moc"
