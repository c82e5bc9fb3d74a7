/*
 * Tests the menu bar's model: where a dropdown goes, how clicks and hovering open and close it,
 * which app name and titles it shows, and the battery, Wi-Fi and clock readings. The small tests
 * use a fixture with its own clock, system and an empty menu registry, to which a test adds the
 * titles it needs. The later ones start the full services to see what the apps register. A title's
 * frame has to be reported before its dropdown can be placed, and the clock is stepped after a
 * window opens.
 */
#include "App/SystemServices.h"
#include "CChromium/ChromiumRuntime.h"
#include "Core/Assets/ResourceBundle.h"
#include "Core/Localization/Localization.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/BrowserTab.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/Menus/CommandMenuRegistry.h"
#include "Model/Menus/MenuListModel.h"
#include "Model/Menus/MenuItem.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/UserDefaults.h"
#include "Views/MenuBar/MenuBarModel.h"

#include "ManualClock.h"
#include "SystemParts.h"
#include "AppIDMetaType.h"
#include "TestMain.h"
#include "TestServices.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>


namespace {

// Members are built in the order they are declared and each leans on earlier ones: the parts on
// the clock, the system on both. The model comes last and so is destroyed first, while the system
// and registry it points to still exist.
struct MenuBarFixture
{
    // The date and time are fixed so that the clock text can be checked.
    MenuBarFixture()
        : clock(QDateTime(QDate(2026, 6, 15), QTime(15, 4, 10)))
        , parts(clock)
        , system(clock, parts.defaults, parts.localization, parts.confirm)
    {
        // Empty actions keep a restart or shutdown from reaching the machine that runs the test.
        system.setPowerActions([] {}, [] {});
        model.setSystem(&system);
        model.setCommandMenus(&commandMenus);
        model.setBarWidth(1280);
    }
    ManualClock clock;
    SystemParts parts;
    SystemState system;
    // No app of ours registers here.
    CommandMenuRegistry commandMenus;
    MenuBarModel model;
};

} // namespace

class MenuBarTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A left-anchored dropdown starts 6 points before its title, a right-anchored one ends 6
    // points after its item, and both stay 8 points from the bar's edges.
    void dropdownPlacement_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QRectF>("title");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("barWidth");
        QTest::addColumn<qreal>("x");
        // 120 - 6 = 114, well inside the bar, so no limit applies.
        QTest::newRow("left anchored overhangs the title") << "edit" << QRectF(120, 4, 40, 24.5) << 187.0 << 1280.0 << 114.0;
        // 9 - 6 = 3 would lie too near the edge, so the margin of 8 wins.
        QTest::newRow("near the left edge stays 8 in") << "logo" << QRectF(9, 4, 60, 24.5) << 187.0 << 1280.0 << 8.0;
        // The item ends at 1130, so the dropdown ends at 1136 and starts at 1136 - 229.5 = 906.5.
        QTest::newRow("right anchored ends 6 past the item") << "wifi" << QRectF(1100, 4, 30, 24.5) << 229.5 << 1280.0
                                                             << 1136.0 - 229.5;
        // The bar is the host window's width, not a fixed screen: a battery menu at the right end
        // of a 1280-point bar must not run past it.
        QTest::newRow("kept inside a narrow bar") << "battery" << QRectF(1250, 4, 25, 24.5) << 229.5 << 1280.0
                                                  << 1280.0 - 8 - 229.5;
        // 900 - 6 = 894 would put the right edge at 1081, past 980 - 8 = 972, so the dropdown
        // moves left to 785.
        QTest::newRow("app menu far right in a narrow bar") << "appMenu:View" << QRectF(900, 4, 40, 24.5) << 187.0
                                                            << 980.0 << 980.0 - 8 - 187;
    }
    void dropdownPlacement()
    {
        QFETCH(QString, menu);
        QFETCH(QRectF, title);
        QFETCH(qreal, width);
        QFETCH(qreal, barWidth);
        QFETCH(qreal, x);
        MenuBarFixture f;
        f.model.setBarWidth(barWidth);
        // The click opens the menu, and openFrame() then gives the frame reported here, so the
        // report has to come first.
        f.model.reportFrame(menu, title);
        f.model.click(menu);
        QCOMPARE(MenuBarModel::dropdownX(f.model.openFrame(), MenuBarModel::isRightAnchored(menu), width,
                                         f.model.barWidth()),
                 x);
    }

    // One dropdown is open at a time, and it shares the screen with the overlays: opening either
    // kind closes the other.
    void clicksAndHover()
    {
        MenuBarFixture f;
        f.model.reportFrame("logo", QRectF(9, 4, 60, 24.5));
        f.model.reportFrame("wifi", QRectF(1100, 4, 30, 24.5));
        f.model.hover("wifi");
        QCOMPARE(f.model.open(), QString()); // hovering opens nothing while all is closed

        // Opened first so that the click below has something to close.
        f.system.overlays().toggleControlCenter();
        f.model.click("logo");
        QCOMPARE(f.model.open(), "logo");
        QVERIFY(!f.system.overlays().controlCenterOpen());
        // With a menu open, hovering over another title moves the dropdown there without a click.
        f.model.hover("wifi");
        QCOMPARE(f.model.open(), "wifi");
        // A click on the title that is already open closes it.
        f.model.click("wifi");
        QCOMPARE(f.model.open(), QString());

        f.model.click("logo");
        f.model.pressButton("spotlight");
        QCOMPARE(f.model.open(), QString());
        QVERIFY(f.system.overlays().spotlightOpen());
        // The second button replaces the first one's overlay instead of adding to it.
        f.model.pressButton("widgets");
        QVERIFY(f.system.overlays().widgetsOpen() && !f.system.overlays().spotlightOpen());
    }

    void dropdownNeedsItsTitleInTheBar()
    {
        MenuBarFixture f;
        // Counts changes of visibility, to show below that there was one when the menu opened and
        // one when the title left, and no more.
        QSignalSpy shown(&f.model, &MenuBarModel::dropdownShownChanged);
        f.model.reportFrame("appMenu:Go", QRectF(200, 4, 30, 24.5));
        f.model.click("appMenu:Go");
        QVERIFY(f.model.dropdownShown());
        // The front app changed and the title left the bar: nothing is drawn, open stays.
        f.model.withdrawFrame("appMenu:Go");
        QVERIFY(!f.model.dropdownShown());
        QCOMPARE(f.model.open(), "appMenu:Go");
        QCOMPARE(shown.count(), 2);
    }

    void frontAppNamesAndTitles()
    {
        MenuBarFixture f;
        // The titles are registered with empty row builders, which is enough to show them in the
        // bar.
        f.commandMenus.add(AppID::files, {{QStringLiteral("File"), {}}, {QStringLiteral("Edit"), {}}});
        QCOMPARE(f.model.appName(), QString());
        QVERIFY(f.model.menuTitles().isEmpty());
        f.system.windows().open(AppID::files);
        f.clock.advance(0);
        // The model gives the localization key of the name, not the translated text; the view has
        // to translate it.
        QCOMPARE(f.model.appName(), "app.files");
        QCOMPARE(f.model.menuTitles(), (QStringList{"File", "Edit"}));
        // A minimised window does not count as the front app, so the name becomes empty again.
        f.system.windows().minimize(WindowKey::app(AppID::files));
        QCOMPARE(f.model.appName(), QString());
    }

    // What the bar shows comes only from what an app registered: its titles in order, the rows of
    // one title built when asked, and a chosen row's action run after the dropdown closed.
    void showsARegisteredAppsMenusAndRunsTheirActions()
    {
        MenuBarFixture f;
        // Counts how often the rows are built, while the list below records which actions ran and
        // in what state.
        int built = 0;
        QStringList ran;
        f.commandMenus.add(AppID::textEdit,
                           {{QStringLiteral("Edit"), {}},
                            {QStringLiteral("Tools"), [&] {
                                 // The counter rises each time the registry asks for the rows, so
                                 // it shows when they are built, not just that they are.
                                 ++built;
                                 return QList<MenuItem>{
                                     MenuItem::button(QStringLiteral("Sharpen"),
                                                      [&] { ran << (f.model.open().isEmpty() ? "closed" : "open"); }),
                                     MenuItem::button(QStringLiteral("Blur"), [&] { ran << "blur"; }, {.enabled = false})};
                             }}});
        f.system.windows().open(AppID::textEdit);
        f.clock.advance(0);
        QCOMPARE(f.model.menuTitles(), (QStringList{"Edit", "Tools"}));
        // Listing the titles must not build any rows.
        QCOMPARE(built, 0);

        f.model.reportFrame("appMenu:Tools", QRectF(80, 4, 40, 24.5));
        f.model.click("appMenu:Tools");
        // The caller owns the returned model, so it is held in a smart pointer and freed at the
        // end of the test.
        std::unique_ptr<MenuListModel> rows(f.model.menuModel("appMenu:Tools"));
        QVERIFY(rows);
        QCOMPARE(rows->rowCount(), 2);
        // Creating the model builds the rows once, and asking for the row count does not build
        // them again.
        QCOMPARE(built, 1);
        // Row 1 is the disabled one; activating it does nothing.
        rows->activate(1);
        QVERIFY(ran.isEmpty());
        rows->activate(0);
        // The action looked at the model while it ran and found no open menu, so the dropdown
        // closes before the action and not after it.
        QCOMPARE(ran, QStringList{"closed"});
        QCOMPARE(f.model.open(), QString());

        // A title the app shows only to place a shared menu, and one it does not show, have no rows.
        QVERIFY(f.model.items("appMenu:Edit").isEmpty());
        QVERIFY(!f.model.hasRows("appMenu:Format"));
        // Another front app shows none of these.
        f.system.windows().open(AppID::music);
        // Nothing is registered for this app here, so the bar has to drop the previous app's
        // titles and rows.
        f.clock.advance(0);
        QVERIFY(f.model.menuTitles().isEmpty());
        QVERIFY(!f.model.hasRows("appMenu:Tools"));
    }

    // The level is rounded to the nearest quarter. The changes fall at 12.5, 37.5, 62.5 and 87.5,
    // so 87 still shows 75 percent and 88 shows 100.
    void batterySymbols_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("charging");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("88") << 88 << false << "battery.100percent";
        QTest::newRow("87") << 87 << false << "battery.75percent";
        QTest::newRow("63") << 63 << false << "battery.75percent";
        QTest::newRow("62") << 62 << false << "battery.50percent";
        QTest::newRow("38") << 38 << false << "battery.50percent";
        QTest::newRow("37") << 37 << false << "battery.25percent";
        QTest::newRow("13") << 13 << false << "battery.25percent";
        QTest::newRow("12") << 12 << false << "battery.0percent";
        // Charging decides before the level does: even 5 percent shows the full battery with the
        // bolt.
        QTest::newRow("charging") << 5 << true << "battery.100percent.bolt";
    }
    void batterySymbols()
    {
        QFETCH(int, level);
        QFETCH(bool, charging);
        QFETCH(QString, symbol);
        QCOMPARE(MenuBarModel::batterySymbol(level, charging), symbol);
    }

    // The strength is in negative dBm, where a value nearer zero is stronger. Three bars reach
    // down to -55, two to -67, and anything weaker keeps one.
    void wifiSymbols_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("strength");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<int>("bars");
        // The strength of -50 would give three bars, but it is ignored while Wi-Fi is off.
        QTest::newRow("off") << false << -50 << "wifi.slash" << 0;
        // Zero stands for no connection, not for a very strong signal.
        QTest::newRow("on, not connected") << true << 0 << "wifi.exclamationmark" << 0;
        QTest::newRow("-55 is three bars") << true << -55 << "wifi" << 3;
        QTest::newRow("-56 is two bars") << true << -56 << "wifi" << 2;
        QTest::newRow("-67 is two bars") << true << -67 << "wifi" << 2;
        QTest::newRow("-68 is one bar") << true << -68 << "wifi" << 1;
        QTest::newRow("-90 still one bar") << true << -90 << "wifi" << 1;
    }
    void wifiSymbols()
    {
        QFETCH(bool, on);
        QFETCH(int, strength);
        QFETCH(QString, symbol);
        QFETCH(int, bars);
        MenuBarFixture f;
        QCOMPARE(f.model.wifiSymbol(), "wifi.slash"); // no reading yet: no Wi-Fi hardware
        QSignalSpy changed(&f.model, &MenuBarModel::wifiChanged);
        f.model.setWifi(on, strength);
        QCOMPARE(f.model.wifiSymbol(), symbol);
        QCOMPARE(f.model.wifiBars(), bars);
        // The model starts out showing the slash, so a report of "off" changes nothing and sends
        // no signal; the other rows send exactly one.
        QCOMPARE(changed.count(), symbol == u"wifi.slash" ? 0 : 1);
    }

    void clockFollowsTheHourChoice()
    {
        MenuBarFixture f;
        // Region and language are set by hand, so the settings of the machine running the test
        // cannot change the format.
        RegionalSettings us;
        us.region = QStringLiteral("US");
        us.languages = {QStringLiteral("en-US")};
        f.system.preferences().setRegionalChoices(us);
        f.system.preferences().setUse24Hour(true);
        const QString h24 = f.model.clockText();
        f.system.preferences().setUse24Hour(false);
        const QString h12 = f.model.clockText();
        // The 24-hour text ends with the time. The 12-hour text is only searched for it, because a
        // day-period mark may follow.
        QVERIFY2(h24.endsWith("15:04"), qPrintable(h24));
        QVERIFY2(h12.contains("3:04"), qPrintable(h12));
        // Two spaces part the date from the time. The date has to be the same in both forms, and
        // the next check makes sure that the separator occurs once.
        QCOMPARE(h24.section("  ", 0, 0), h12.section("  ", 0, 0));
        QCOMPARE(h24.count("  "), 1);
    }

    // The bar shows the file manager's name beside its File menu: two words wherever the
    // language has two, so the bar never reads one word twice.
    void filesNameReadsApartFromItsFileMenu_data()
    {
        // The rows come from the list of supported languages, so a newly added language is tested
        // without a change here.
        QTest::addColumn<QString>("language");
        for (const QString &code : Localization::supportedCodes())
            QTest::newRow(qPrintable(code)) << code;
    }

    void filesNameReadsApartFromItsFileMenu()
    {
        QFETCH(QString, language);
        MenuBarFixture f;
        f.commandMenus.add(AppID::files, {{QStringLiteral("File"), {}}, {QStringLiteral("Edit"), {}}});
        f.system.windows().open(AppID::files);
        f.clock.advance(0);
        // A separate table set to the row's language. The model gives keys, so one model serves
        // for any language and the table translates.
        Localization tables(ResourceBundle::path());
        tables.apply({language});
        const QString name = tables.L(f.model.appName());
        const QString menu = tables.L(f.model.menuTitles().value(0));
        // In English both the app and its first menu read "File", which is accepted; elsewhere
        // they have to differ.
        if (language.startsWith(u"en"))
            QCOMPARE(name, QStringLiteral("File"));
        else
            QVERIFY2(name != menu, qPrintable(name));
        // With no title at all, the menu text would be empty and so differ from the name; this
        // check rules that out.
        QVERIFY(!menu.isEmpty() && menu != u"app.files");
    }

    void appsRegisterTheirTitles_data()
    {
        // The expected lists are in bar order, so a title that moves fails the test as much as one
        // that is missing.
        QTest::addColumn<AppID>("app");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("File") << AppID::files << QStringList{"File", "Edit", "View", "Go"};
        QTest::newRow("Settings") << AppID::settings << QStringList{"Edit", "View"};
        QTest::newRow("Music") << AppID::music << QStringList{"File", "Edit", "View", "Controls"};
        QTest::newRow("Explorer") << AppID::explorer << QStringList{"File", "Edit", "View", "History"};
        QTest::newRow("Bazaro") << AppID::appStore << QStringList{"Edit", "Store"};
        QTest::newRow("Text Editor") << AppID::textEdit << QStringList{"File", "Edit", "Format"};
    }
    // The system's root registers every app's titles, Explorer's with the browser.
    void appsRegisterTheirTitles()
    {
        QFETCH(AppID, app);
        ManualClock clock;
        // Declared before the services so that it outlives them, as the browser started below uses
        // it.
        ChromiumRuntime noEngine(ChromiumRuntime::Options{});
        TestServices services(&clock);
        services.root().startBrowser(noEngine);
        MenuBarModel model;
        model.setSystem(&services.root().system());
        model.setCommandMenus(&services.root().commandMenus());
        services.root().system().windows().open(app);
        clock.advance(1000);
        QTEST(model.menuTitles(), "titles");
        for (const QString &title : model.menuTitles()) {
            // Edit is left out because its rows come from a shared menu, not from what the app
            // registered. Any other title has to have rows, or it would open an empty dropdown.
            if (title != u"Edit")
                QVERIFY2(model.hasRows("appMenu:" + title), qPrintable(title));
        }
    }

    // Explorer's main window is listed by the page its shown tab holds, as a browser window is.
    void windowMenuNamesExplorersMainWindowByItsPage()
    {
        ManualClock clock;
        // Before the root, which uses it until it goes; without an engine the browser still runs.
        ChromiumRuntime noEngine(ChromiumRuntime::Options{});
        TestServices services(&clock);
        services.root().startBrowser(noEngine);
        MenuBarModel model;
        services.adopt(&model);
        SystemState &system = services.root().system();
        model.setSystem(&system);
        system.windows().open(AppID::explorer);
        clock.advance(1000);
        // The expected text is taken from the tab itself, so the test does not depend on which
        // page a new window opens.
        const BrowserTab *tab = services.root().browser()->mainModel()->selectedTab();
        QStringList titles;
        for (const MenuItem &item : model.items(QStringLiteral("window")))
            titles << item.title;
        // On failure the titles found are printed, joined by bars, to show what was listed
        // instead.
        QVERIFY2(titles.contains("Explorer — " + tab->displayTitle()), qPrintable(titles.join(u'|')));
    }
};

ORVO_TEST_MAIN(MenuBarTest)
#include "tst_menubar.moc"
