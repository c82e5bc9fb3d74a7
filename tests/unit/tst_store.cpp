/*
 * Checks the store's model on two levels: fixed rules that turn an update phase, a pair of
 * versions or a site address into what is shown, and an AppStore object whose links act on a
 * shared SystemState. The rule tests are data driven: Qt Test runs the _data method, then the
 * method of the same name once for each row. The tests with a store create TestServices first,
 * call the store, and read the effect from the windows and pages of the same SystemState or from
 * the store itself.
 */
#include "App/SystemServices.h"
#include "Model/Store/AppStore.h"
#include "Model/Store/StoreCatalog.h"
#include "Model/Store/StoreUpdateStatus.h"
#include "Model/SystemState/SystemState.h"

#include "TestMain.h"
#include "TestServices.h"

#include <QSignalSpy>

using Phase = ExplorerUpdate::Phase;
using StoreVersion = StoreUpdateStatus::Version;
using OptionalStoreVersion = std::optional<StoreVersion>;
// Makes the optional a metatype, so it can serve as a test column. The macro specialises a Qt
// template and has to stay at global scope.
Q_DECLARE_METATYPE(OptionalStoreVersion)

class StoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The sidebar's order is the pages' order; Applications lists only three of the apps.
    void pagesAndApplications()
    {
        QList<StorePage> order;
        for (const StoreCatalog::PageEntry &entry : StoreCatalog::pages())
            order.append(entry.page);
        // Comparing whole lists makes an added, missing or moved page fail too.
        QCOMPARE(order, (QList<StorePage>{StorePage::applications, StorePage::games, StorePage::developer,
                                          StorePage::updates}));
        QCOMPARE(StoreCatalog::applications(), (QList<AppID>{AppID::music, AppID::explorer, AppID::textEdit}));
        // Every app has its texts, the store's own name among them.
        for (AppID app : AppIDs::allCases())
            QVERIFY(!StoreCatalog::appText(app).name.isEmpty() && !StoreCatalog::appText(app).line.isEmpty());
        QCOMPARE(StoreCatalog::appText(AppID::appStore).name, QStringLiteral("Bazaro"));
    }

    // Text, symbol and action are pinned together for each phase. Install is expected only for
    // available and restart only for pendingRestart; the other six rows expect open.
    void statusByPhase_data()
    {
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<AppStore::EngineAction>("action");
        const QString pending = QStringLiteral("arrow.down.circle");
        const QString done = QStringLiteral("checkmark.circle.fill");
        QTest::newRow("idle") << Phase::idle << "Updates" << pending << AppStore::EngineAction::open;
        // The ellipsis is one character, read as UTF-8. Three dots would not compare equal.
        QTest::newRow("checking") << Phase::checking << "Checking for updates…" << "arrow.triangle.2.circlepath"
                                  << AppStore::EngineAction::open;
        QTest::newRow("current") << Phase::current << "All apps are up to date" << done << AppStore::EngineAction::open;
        QTest::newRow("available") << Phase::available << "Updates" << pending << AppStore::EngineAction::install;
        QTest::newRow("downloading") << Phase::downloading << "Downloading update…" << pending
                                     << AppStore::EngineAction::open;
        QTest::newRow("installing") << Phase::installing << "Installing update…" << pending
                                    << AppStore::EngineAction::open;
        QTest::newRow("pendingRestart") << Phase::pendingRestart << "Installed" << done << AppStore::EngineAction::restart;
        QTest::newRow("failed shows its message") << Phase::failed << "The update can't be installed."
                                                  << "exclamationmark.circle" << AppStore::EngineAction::open;
    }

    void statusByPhase()
    {
        QFETCH(Phase, phase);
        QFETCH(QString, text);
        QFETCH(QString, symbol);
        QFETCH(AppStore::EngineAction, action);
        // The failure message is passed for every phase, so the rows other than failed also prove
        // that it stays out of their text. The failed row's text has to repeat this literal.
        QCOMPARE(StoreUpdateStatus::status(phase, QStringLiteral("The update can't be installed.")),
                 (StoreUpdateStatus::Status{text, symbol}));
        QCOMPARE(AppStore::actionFor(phase), action);
    }

    // The offered version is shown only while the phase is available; the other rows show the
    // running one. With 2.0 offered and 1.0 running, pendingRestart still gives 1.0. The last row
    // has an offer but no running engine and expects nothing, so the offer is no fallback.
    void versionLine_data()
    {
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<OptionalStoreVersion>("offered");
        QTest::addColumn<OptionalStoreVersion>("running");
        QTest::addColumn<OptionalStoreVersion>("shown");
        const OptionalStoreVersion offered = StoreVersion{QStringLiteral("2.0"), 2};
        const OptionalStoreVersion running = StoreVersion{QStringLiteral("1.0"), 1};
        QTest::newRow("available shows the offer") << Phase::available << offered << running << offered;
        QTest::newRow("available, no engine running") << Phase::available << offered << OptionalStoreVersion()
                                                       << offered;
        QTest::newRow("installed shows the running engine") << Phase::pendingRestart << offered << running << running;
        QTest::newRow("failed shows the running engine") << Phase::failed << OptionalStoreVersion() << running
                                                         << running;
        QTest::newRow("no engine, no line") << Phase::idle << OptionalStoreVersion() << OptionalStoreVersion()
                                            << OptionalStoreVersion();
        QTest::newRow("current, no engine") << Phase::current << offered << OptionalStoreVersion()
                                            << OptionalStoreVersion();
    }

    void versionLine()
    {
        QFETCH(Phase, phase);
        QFETCH(OptionalStoreVersion, offered);
        QFETCH(OptionalStoreVersion, running);
        QFETCH(OptionalStoreVersion, shown);
        QCOMPARE(StoreUpdateStatus::version(phase, offered, running), shown);
    }

    void developerSite_data()
    {
        QTest::addColumn<QUrl>("site");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QUrl>("root");
        QTest::newRow("the site") << QUrl("https://calderwick.dev/") << "calderwick.dev" << QUrl("https://calderwick.dev/");
        // The root keeps the scheme and port 8443 but drops path, query and fragment, while the
        // host comes without the port.
        QTest::newRow("a page of it opens its root")
            << QUrl("https://dev.example.org:8443/zh/join?x=1#top") << "dev.example.org"
            << QUrl("https://dev.example.org:8443/");
        QTest::newRow("no address") << QUrl() << "" << QUrl();
        // A file address is a valid URL without a host, so it has to give no root either.
        QTest::newRow("no host") << QUrl("file:///tmp/site") << "" << QUrl();
    }

    void developerSite()
    {
        QFETCH(QUrl, site);
        QFETCH(QString, host);
        QFETCH(QUrl, root);
        QCOMPARE(StoreCatalog::developerHost(site), host);
        // An absent root becomes an empty URL here, which lets the rows state "no root" as QUrl().
        QCOMPARE(StoreCatalog::developerRoot(site).value_or(QUrl()), root);
    }

    // The links open the app they name, with the page it should show.
    void linksOpenTheirApps()
    {
        TestServices services;
        SystemState &system = services.root().system();
        // The store works on the SystemState owned by services, so services is declared first and
        // destroyed last. The site has a path, which shows below that its root is opened and not
        // the page itself.
        AppStore store({system, QUrl("https://dev.example.org/join")});

        store.open(QStringLiteral("music"));
        QVERIFY(system.windows().isOpen(AppID::music));

        store.openDeveloperSite();
        QCOMPARE(system.pages().explorerRequest(), QUrl("https://dev.example.org/"));
        QVERIFY(system.windows().isOpen(AppID::explorer));

        store.openSoftwareUpdate();
        // Polls while events are processed, so the page may be set after openSoftwareUpdate has
        // returned.
        QTRY_COMPARE(system.pages().settingsPage(), SettingsPage::softwareUpdate);
        QVERIFY(system.windows().isOpen(AppID::settings));
    }

    void aSiteThatIsNoAddressOpensNothing()
    {
        TestServices services;
        SystemState &system = services.root().system();
        // QUrl reads this text as a relative path, not as an empty URL, so the lack of a host is
        // what has to stop the store.
        AppStore store({system, QUrl(QStringLiteral("not an address"))});
        store.openDeveloperSite();
        QVERIFY(system.pages().explorerRequest().isEmpty());
        QVERIFY(!system.windows().isOpen(AppID::explorer));
    }

    // Before the browser starts there is no updater: idle, no version, and Check does nothing.
    void withoutAnUpdater()
    {
        TestServices services;
        AppStore &store = services.root().store();
        // The spy has to be connected before check and install are called, or a signal they send
        // would go uncounted.
        QSignalSpy changes(&store, &AppStore::updateChanged);
        QCOMPARE(store.statusText(), QStringLiteral("Updates"));
        QCOMPARE(store.statusSymbol(), QStringLiteral("arrow.down.circle"));
        QVERIFY(store.versionLine().isEmpty());
        QCOMPARE(store.engineAction(), AppStore::EngineAction::open);
        store.check();
        store.install();
        QCOMPARE(changes.count(), 0);
    }
};

// The moc include that follows is needed because a Q_OBJECT class is defined in a .cpp file.
ORVO_TEST_MAIN(StoreTest)
#include "tst_store.moc"
