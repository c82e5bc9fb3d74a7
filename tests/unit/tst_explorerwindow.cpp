/*
 * Tests a browser window's view as the meeting point of the window system, the browser's tabs and
 * the preferences: address field, panels, menu, find bar, zoom and the gate that lets the page
 * take input. A test that needs a window builds its own fixture, opens the window through the
 * system state, advances the manual clock and then makes the view by hand. It then acts on one
 * side, such as a tab, a preference or a command, and reads the outcome on another. Address
 * formatting and the page's file request are checked as plain functions, with no window behind
 * them.
 */
#include "Apps/Explorer/Toolbar/AddressDisplay.h"
#include "Apps/Explorer/Window/ExplorerCommands.h"
#include "Apps/Explorer/Window/ExplorerPanels.h"
#include "Apps/Explorer/Window/ExplorerWindow.h"
#include "Apps/Explorer/Window/FindBarFocus.h"
#include "Apps/Explorer/Window/PageFilePanel.h"
#include "Model/Browser/BrowserPrefs.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/BrowserTab.h"
#include "Model/Browser/BrowserWindows.h"
#include "Model/Browser/DownloadsManager.h"
#include "Model/Browser/ExplorerFind.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/HostDisk.h"

#include "ManualClock.h"
#include "SystemParts.h"
#include "TestMain.h"

#include <QSignalSpy>
#include <QUrlQuery>

#include <memory>

namespace {

// The key of the window that windows().open(AppID::explorer) brings up. Further browser windows
// get their own key from openWindow, and several tests rely on the two being told apart.
const WindowKey kExplorer = WindowKey::app(AppID::explorer);

// A system with the browser's services over no engine (every load fails at once), and the views
// of browser windows as the window layer makes them.
struct ExplorerWindowFixture
{
    // The list leaves out browser, disk and main, which take their default initializers. Members
    // are built in the order they are declared, so browser is complete when the body hands its
    // windows to the state.
    ExplorerWindowFixture()
        : clock(QDateTime(QDate(2026, 6, 15), QTime(9, 41)))
        , parts(clock)
        , state(clock, parts.defaults, parts.localization, parts.confirm)
    {
        state.windows().apps().registerWindows(AppID::explorer, browser.windows());
    }

    // The view of a window, come into view.
    std::unique_ptr<ExplorerWindow> view(const WindowKey &key)
    {
        // The properties go in before componentComplete, as when QML creates an object: completion
        // is the point from which the view can count on its system, browser and key. A setter
        // moved below it would test a different start.
        auto window = std::make_unique<ExplorerWindow>();
        window->setSystem(&state);
        window->setBrowser(&browser);
        window->setWindowKey(key.toString());
        window->componentComplete();
        return window;
    }

    // Opens the app's own window. Advancing by zero leaves the time as it is and only gives work
    // that is already due a chance to run.
    void openExplorer()
    {
        state.windows().open(AppID::explorer);
        clock.advance(0);
    }

    // The order of these members matters. parts is built from clock, browser from parts, clock and
    // disk, and state from clock and parts, while main refers into browser. Destruction runs the
    // other way, so state and browser go before the parts they refer to.
    ManualClock clock;
    SystemParts parts;
    HostDisk disk;
    // The history file, the base folder and the Downloads folder all lie under the directory that
    // parts provides, so the services write beside the test's other data.
    BrowserServices browser{{parts.defaults, clock, disk, nullptr, parts.dir.filePath("history.json"), {}, {}, {},
                             parts.dir.path(), parts.dir.filePath("Downloads")}};
    SystemState state;
    // Bound while the fixture is built, so mainModel() must already return a model before any
    // window is open. This is the model behind the kExplorer window; other windows have their own,
    // reached through view->model().
    ExplorerModel &main = *browser.mainModel();
};

// Lists button titles in menu order and skips items of another kind, so separators and the like do
// not disturb a comparison. With enabledOnly set, disabled buttons are left out too, which lets a
// test compare the whole menu with the usable part of it.
QStringList titles(const MenuItems &menu, bool enabledOnly)
{
    QStringList list;
    for (const MenuItem &item : menu.items) {
        if (item.kind == MenuItem::Kind::button && (!enabledOnly || item.enabled))
            list.append(item.title);
    }
    return list;
}

} // namespace

// Qt Test runs the private slots in turn and calls a slot's _data partner first to fill the table
// that QFETCH reads. The class has no fields, so no test leaves state behind for the next.
class ExplorerWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addressesShowTheirHostUnlessTheFullAddressIsAsked_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("full");
        QTest::addColumn<QString>("shown");
        const QString page = QStringLiteral("https://www.example.org:8443/path/a?q=1#top");
        QTest::newRow("host without www") << page << false << "example.org";
        QTest::newRow("full address") << page << true << page;
        QTest::newRow("www only at the start") << "http://shop.www.example.org/" << false << "shop.www.example.org";
        QTest::newRow("www as a word") << "https://wwwexample.org/" << false << "wwwexample.org";
        QTest::newRow("start page") << "" << false << "";
        // Text without a host has no short form and is shown unchanged, so a script or an
        // unfinished entry stays visible for what it is.
        QTest::newRow("no host") << "about:blank" << false << "about:blank";
        QTest::newRow("script") << "javascript:alert(1)" << false << "javascript:alert(1)";
        QTest::newRow("loopback") << "http://127.0.0.1:8080/a" << false << "127.0.0.1";
        QTest::newRow("not an address") << "two words" << false << "two words";
    }

    void addressesShowTheirHostUnlessTheFullAddressIsAsked()
    {
        QFETCH(QString, address);
        QFETCH(bool, full);
        QFETCH(QString, shown);
        QCOMPARE(AddressDisplay::displayed(address, full), shown);
    }

    // The full form must not be cut: 24 characters up to the first slash plus 100000 more have to
    // come back as 100024.
    void aHugeAddressShowsItsHost()
    {
        const QString address = QStringLiteral("https://www.example.org/") + QString(100000, QLatin1Char('a'));
        QCOMPARE(AddressDisplay::displayed(address, false), QStringLiteral("example.org"));
        QCOMPARE(AddressDisplay::displayed(address, true).size(), address.size());
    }

    void zoomAndPageMark()
    {
        QCOMPARE(AddressDisplay::zoomPercent(1.25), 125);
        QCOMPARE(AddressDisplay::zoomPercent(1.1), 110);
        QCOMPARE(AddressDisplay::zoomPercent(0.3), 30);
        // 12.5 percent becomes 13, so the value is rounded, not truncated.
        QCOMPARE(AddressDisplay::zoomPercent(0.125), 13);
        // The first argument outranks the scheme: with true even an https address gets the
        // magnifying glass. With false, https shows the lock and http the globe.
        QCOMPARE(AddressDisplay::pageMark(true, QStringLiteral("https://a.org")), QStringLiteral("magnifyingglass"));
        QCOMPARE(AddressDisplay::pageMark(false, QStringLiteral("https://a.org")), QStringLiteral("lock.fill"));
        QCOMPARE(AddressDisplay::pageMark(false, QStringLiteral("http://a.org")), QStringLiteral("globe"));
    }

    // A request is one waiting address in the shared page state. The view that takes it resets it
    // to an empty QUrl, and that is how the test tells a request that was taken from one still
    // waiting.
    void requestsOpenInTheExplorerWindowOnly()
    {
        ExplorerWindowFixture f;
        const QUrl first(QStringLiteral("https://example.org/one"));
        const QUrl second(QStringLiteral("https://example.org/two"));
        // A further browser window leaves the request waiting.
        const WindowKey other = f.state.windows().apps().openWindow(AppID::explorer, {.isPrivate = false}).value();
        f.clock.advance(1000);
        f.state.pages().setExplorerRequest(first);
        const auto otherView = f.view(other);
        QCOMPARE(f.state.pages().explorerRequest(), first);

        // The Explorer window takes it as it comes into view: its start page loads it, and the
        // field shows the address in its short form.
        f.openExplorer();
        const auto view = f.view(kExplorer);
        QCOMPARE(f.state.pages().explorerRequest(), QUrl());
        QCOMPARE(f.main.tabCount(), 1);
        QCOMPARE(f.main.selectedTab()->address(), first.toString());
        QCOMPARE(view->field(), QStringLiteral("example.org"));

        // Off the start page a new tab opens after the current one, selected.
        f.main.newTab(std::nullopt, nullptr, false, nullptr);
        // Going back to the first of two tabs separates "after the current one" from "at the end":
        // the request's tab has to land at index 1, not 2.
        f.main.select(f.main.tabs().first());
        f.state.pages().setExplorerRequest(second);
        QCOMPARE(f.main.tabCount(), 3);
        QCOMPARE(f.main.tabs().at(1)->address(), second.toString());
        QCOMPARE(f.main.selectedTab(), f.main.tabs().at(1));
        // A request taken in view leaves its whole address in the field.
        QCOMPARE(view->field(), second.toString());

        // The same address again opens again; with links in the current tab no tab is added.
        f.browser.prefs().tabs()->setExternalLinks(ExternalLinks::currentTab);
        // Taking a request empties it, so setting the same address is a change again. The tab
        // count stays at 3 because the selected tab is reused.
        f.state.pages().setExplorerRequest(second);
        QCOMPARE(f.main.tabCount(), 3);
        QCOMPARE(f.state.pages().explorerRequest(), QUrl());
    }

    // A tab made with the window's own command has to carry the model's session. A fresh private
    // session would also pass the isPrivate check, so the session ids are compared as well.
    void privateWindowsTakeNewTabsInTheirSession()
    {
        ExplorerWindowFixture f;
        const WindowKey key = f.state.windows().apps().openWindow(AppID::explorer, {.isPrivate = true}).value();
        f.clock.advance(1000);
        const auto view = f.view(key);
        QVERIFY(view->isPrivate());
        QVERIFY(view->dark());
        view->commands()->newTab();
        QCOMPARE(view->model()->tabCount(), 2);
        QVERIFY(view->model()->tabs().at(1)->isPrivate());
        QCOMPARE(view->model()->tabs().at(1)->privateSession(), view->model()->privateSession());
    }

    void thePageTakesInputOnlyWhenNothingCoversIt()
    {
        ExplorerWindowFixture f;
        f.openExplorer();
        const auto view = f.view(kExplorer);
        QVERIFY(view->isFront());
        QVERIFY(view->pageAcceptsInput());
        // The spy starts after the first checks, so it counts only the changes the covers below
        // cause.
        QSignalSpy gate(view.get(), &ExplorerWindow::pageAcceptsInputChanged);

        // Each entry puts one cover over the page when called with true and takes it away with
        // false, so the loop can treat overlays, a tab drag, panels and other windows alike.
        const QList<std::pair<const char *, std::function<void(bool)>>> covers = {
            {"spotlight", [&](bool on) { f.state.overlays().setSpotlightOpen(on); }},
            {"control center", [&](bool on) { f.state.overlays().setControlCenterOpen(on); }},
            {"tab drag", [&](bool on) { f.state.pages().setTabDragging(on); }},
            {"history", [&](bool on) { view->panels()->setShowHistory(on); }},
            {"downloads", [&](bool on) { view->panels()->setShowDownloads(on); }},
            {"another window", [&](bool on) {
                 // Focus moves to another app's window and back. Unlike the other covers this one
                 // goes through the window system, so the clock is advanced in both directions
                 // before the gate is read.
                 if (on)
                     f.state.windows().open(AppID::files);
                 else
                     f.state.windows().focus(kExplorer.toString());
                 f.clock.advance(1000);
             }},
        };
        // One cover at a time: the gate has to close and open again within each round, so a cover
        // that leaves something behind fails under its own name.
        for (const auto &[name, cover] : covers) {
            cover(true);
            QVERIFY2(!view->pageAcceptsInput(), name);
            cover(false);
            QVERIFY2(view->pageAcceptsInput(), name);
        }
        // Six covers give exactly 12 signals. An extra one would mean that the gate flickered on
        // the way, or was announced without having changed.
        QCOMPARE(gate.count(), 2 * int(covers.size()));
    }

    // The visibility flag belongs to the model, which outlives the view. Minimising has to clear
    // it while the view still exists, and destroying the view has to clear it as well.
    void minimisingStopsThePagesAndRestoringStartsThem()
    {
        ExplorerWindowFixture f;
        f.openExplorer();
        auto view = f.view(kExplorer);
        QVERIFY(f.main.windowIsVisible());
        f.state.windows().minimize(kExplorer.toString());
        f.clock.advance(2000);
        QVERIFY(view->isMinimized());
        QVERIFY(!f.main.windowIsVisible());
        QVERIFY(!view->pageAcceptsInput());
        // Opening the app while its window is minimised brings that window back, which makes the
        // pages visible again.
        f.state.windows().open(AppID::explorer);
        f.clock.advance(2000);
        QVERIFY(f.main.windowIsVisible());
        // The view goes away: its pages stop.
        view.reset();
        QVERIFY(!f.main.windowIsVisible());
    }

    // A page's file choice asks the file panel in its mode; uploads may browse the computer's
    // disk, saves stay on the private disk; the answer reaches the page once.
    void aPagesFileChoiceAsksTheFilePanel_data()
    {
        QTest::addColumn<FileChoice::Mode>("mode");
        QTest::addColumn<FolderPickerMode::Kind>("kind");
        QTest::addColumn<bool>("includeMac");
        QTest::addColumn<QString>("remembered");
        QTest::newRow("a file") << FileChoice::Mode::file << FolderPickerMode::Kind::file << true << "explorer.upload";
        QTest::newRow("files") << FileChoice::Mode::files << FolderPickerMode::Kind::files << true << "explorer.upload";
        QTest::newRow("a folder") << FileChoice::Mode::folder << FolderPickerMode::Kind::folder << true << "explorer.upload";
        QTest::newRow("a save") << FileChoice::Mode::save << FolderPickerMode::Kind::save << false << "explorer.save";
    }

    void aPagesFileChoiceAsksTheFilePanel()
    {
        QFETCH(FileChoice::Mode, mode);
        QList<QStringList> answers;
        FileChoice choice;
        choice.mode = mode;
        choice.types = {"image/png"};
        choice.suggestedName = "page.txt";
        // Each call adds one list, so the number of entries in answers shows how often the page
        // was answered, not just with what.
        choice.answer = [&answers](const QStringList &paths) { answers.append(paths); };
        const FolderPickerRequest request = pageFilePanel(choice);
        QCOMPARE(request.id, choice.id);
        QTEST(request.mode.kind, "kind");
        QTEST(request.includeMac, "includeMac");
        QTEST(request.rememberKey.value_or(QString()), "remembered");
        // The page's types narrow the panel only where files are picked. For a folder or a save
        // the same image/png is dropped and the list is empty.
        QCOMPARE(request.mode.types, mode == FileChoice::Mode::file || mode == FileChoice::Mode::files
                                         ? QStringList{"image/png"} : QStringList{});
        // Only local files reach the page, as plain paths: the https address is filtered out. The
        // cancel that follows finds the choice already answered and adds nothing, so answers ends
        // with one list holding one path.
        request.done({QUrl::fromLocalFile("/tmp/a.png"), QUrl("https://example.org/b.png")});
        request.cancelled();
        QCOMPARE(answers, QList<QStringList>{QStringList{"/tmp/a.png"}});
    }

    // Opening one panel closes the other within the same toggle. With history open, one
    // toggleDownloads swaps the panels and a second closes downloads.
    void panelsNeverBothOpen()
    {
        ExplorerWindowFixture f;
        f.openExplorer();
        const auto view = f.view(kExplorer);
        view->panels()->toggleHistory();
        QVERIFY(view->panels()->showHistory());
        view->panels()->toggleDownloads();
        QVERIFY(view->panels()->showDownloads());
        QVERIFY(!view->panels()->showHistory());
        view->panels()->toggleDownloads();
        QVERIFY(!view->panels()->showDownloads());
    }

    void aNewDownloadOpensThePanelOfTheFrontWindowOnly()
    {
        ExplorerWindowFixture f;
        f.openExplorer();
        const auto front = f.view(kExplorer);
        const WindowKey key = f.state.windows().apps().openWindow(AppID::explorer, {.isPrivate = false}).value();
        f.clock.advance(1000);
        const auto behind = f.view(key);
        // The window opened last would otherwise be in front, so focus goes back to the app's own
        // window before the download starts.
        f.state.windows().focus(kExplorer.toString());
        f.clock.advance(1000);
        QVERIFY(front->isFront());

        f.browser.prefs().setShowDownloadsOnStart(true);
        DownloadItem *item = f.browser.downloads().begin(QStringLiteral("a.txt"), [] {});
        QVERIFY(front->panels()->showDownloads());
        QVERIFY(!behind->panels()->showDownloads());

        // Clearing downloads opens nothing.
        front->panels()->setShowDownloads(false);
        // The download is cancelled first so that there is a finished entry to clear. The
        // preference is still on here, so the panel stays shut because the list shrank, not
        // because opening is switched off.
        f.browser.downloads().cancel(item);
        f.browser.downloads().clearFinished();
        QVERIFY(!front->panels()->showDownloads());

        f.browser.prefs().setShowDownloadsOnStart(false);
        f.browser.downloads().begin(QStringLiteral("b.txt"), [] {});
        QVERIFY(!front->panels()->showDownloads());
    }

    void theFieldFollowsTheTabAndItsFocus()
    {
        ExplorerWindowFixture f;
        f.openExplorer();
        const auto view = f.view(kExplorer);
        BrowserTab *tab = f.main.selectedTab();
        // The tab takes the address as soon as the load starts, so the field can be checked at
        // once even though the load itself fails.
        tab->load(QUrl(QStringLiteral("https://www.example.org/a?b=1")));
        QCOMPARE(view->field(), QStringLiteral("example.org"));

        // Editing starts from the whole address; what was typed goes with the focus.
        view->setFieldFocused(true);
        QCOMPARE(view->field(), QStringLiteral("https://www.example.org/a?b=1"));
        view->setField(QStringLiteral("typed"));
        // Escape drops the typed text and gives the field back to the tab, which brings back the
        // short form, not the whole address shown while editing.
        view->escape();
        QCOMPARE(view->field(), QStringLiteral("example.org"));

        // The preference reaches a field that is already on screen, without a new load or a change
        // of focus.
        f.browser.prefs().setShowFullAddress(true);
        QCOMPARE(view->field(), QStringLiteral("https://www.example.org/a?b=1"));
        f.browser.prefs().setShowFullAddress(false);

        // A new tab empties the field and asks for the focus.
        view->commands()->newTab();
        QCOMPARE(view->field(), QString());
        QVERIFY(view->fieldFocused());
    }

    // The first row also shows the tidying of an entry: the spaces around it go and https is added
    // to an address without a scheme.
    void typedEntriesLoadOrSearchButNeverRunInThePage_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("address") << " example.org/a " << "https://example.org/a";
        QTest::newRow("words") << "two words" << "";
        // This script address has a part that reads as a host, so a check for a host alone would
        // take it for a page address. The scheme has to decide, and the text becomes a search.
        QTest::newRow("script with a host") << "javascript://example.org/%0Aalert(1)" << "";
        QTest::newRow("script") << "javascript:alert(document.domain)" << "";
        QTest::newRow("data with a host") << "data://example.org/text/html,x" << "";
    }

    // An empty loaded address means a search for the typed text with the default engine.
    void typedEntriesLoadOrSearchButNeverRunInThePage()
    {
        QFETCH(QString, typed);
        QFETCH(QString, loaded);
        ExplorerWindowFixture f;
        f.openExplorer();
        const auto view = f.view(kExplorer);
        view->setFieldFocused(true);
        view->setField(typed);
        view->submit();
        const QUrl url(f.main.selectedTab()->address());
        if (loaded.isEmpty()) {
            QCOMPARE(url.host(), QStringLiteral("www.google.com"));
            // The search must carry the text exactly as typed. The script row contains %0A, whose
            // percent sign has to be encoded in the query so that decoding gives back the same
            // characters and not a line break.
            QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), typed);
        } else {
            QCOMPARE(url.toString(), loaded);
        }
        // Submitting gives up the focus in both cases, whether the entry was loaded or searched
        // for.
        QVERIFY(!view->fieldFocused());
    }

    void chosenAddressesOpenOnlyWhatStoredAddressesMay_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://example.org/a" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(document.domain)" << false;
        QTest::newRow("data") << "data:text/html,<script>alert(1)</script>" << false;
    }

    // A favourite or history entry chosen in the window is stored text: a script in it never runs.
    void chosenAddressesOpenOnlyWhatStoredAddressesMay()
    {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        ExplorerWindowFixture f;
        f.openExplorer();
        const auto view = f.view(kExplorer);
        BrowserTab *tab = f.main.selectedTab();
        view->commands()->openAddress(QUrl(address));
        // A refused address leaves the tab alone: it keeps its own address and remains the start
        // page. In contrast to a typed entry, it is not turned into a search either.
        QCOMPARE(tab->address() == address, opens);
        QCOMPARE(tab->isHome(), !opens);
    }

    // A run of letters without a dot or scheme counts as words, so it is searched for. The query
    // has to hold all 100000 characters, while the field shows just the short form of the search
    // page.
    void aHugeEntryBecomesOneSearch()
    {
        ExplorerWindowFixture f;
        f.openExplorer();
        const auto view = f.view(kExplorer);
        view->setFieldFocused(true);
        view->setField(QString(100000, QLatin1Char('a')));
        view->submit();
        const QUrl url(f.main.selectedTab()->address());
        QCOMPARE(url.host(), QStringLiteral("www.google.com"));
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("q")).size(), 100000);
        QCOMPARE(view->field(), QStringLiteral("google.com"));
    }

    void theMenuEnablesWhatTheTabAllows()
    {
        ExplorerWindowFixture f;
        f.openExplorer();
        const auto view = f.view(kExplorer);
        const QStringList all = {"Zoom In", "Zoom Out", "Actual Size", "New Tab", "New Private Window",
                                 "Reopen Closed Tab", "Duplicate Tab", "Copy Link", "explorer.home", "History",
                                 "Downloads", "Explorer Settings\u2026"};
        QCOMPARE(titles(view->menu(), false), all);
        // On the start page with nothing closed yet, three of the twelve buttons are off: Reopen
        // Closed Tab, Duplicate Tab and Copy Link.
        QCOMPARE(titles(view->menu(), true),
                 QStringList({"Zoom In", "Zoom Out", "Actual Size", "New Tab", "New Private Window", "explorer.home",
                              "History", "Downloads", "Explorer Settings\u2026"}));
        // On a page; without an engine a closed tab leaves no address to reopen.
        f.main.selectedTab()->load(QUrl(QStringLiteral("https://example.org/")));
        view->commands()->newTab();
        f.main.selectedTab()->load(QUrl(QStringLiteral("https://example.org/other")));
        // Closing the second tab leaves the first page selected, so duplicating it and copying its
        // link are possible now.
        f.main.close(f.main.selectedTab());
        QStringList onPage = all;
        onPage.removeOne(QStringLiteral("Reopen Closed Tab"));
        QCOMPARE(titles(view->menu(), true), onPage);
    }

    // Thirty further steps are far more than the range needs, so the zoom has to stay put at 3.0
    // and, after a return to actual size, at 0.3. QCOMPARE allows doubles only a tiny relative
    // difference, so a step that overshoots an end fails.
    void zoomStepsStopAtTheEnds()
    {
        ExplorerWindowFixture f;
        f.openExplorer();
        const auto view = f.view(kExplorer);
        BrowserTab *tab = f.main.selectedTab();
        view->commands()->zoomIn();
        QCOMPARE(tab->zoom(), 1.1);
        for (int i = 0; i < 30; ++i)
            view->commands()->zoomIn();
        QCOMPARE(tab->zoom(), 3.0);
        view->commands()->actualSize();
        for (int i = 0; i < 30; ++i)
            view->commands()->zoomOut();
        QCOMPARE(tab->zoom(), 0.3);
    }

    // The query and visibility live in the model's find object, the focus in the view's bar.
    // Toggling only hides the bar, so the text is there when it comes back; closing hides it and
    // clears the text.
    void theFindBarKeepsItsQueryUnlessClosed()
    {
        ExplorerWindowFixture f;
        f.openExplorer();
        const auto view = f.view(kExplorer);
        view->findBar()->show();
        QVERIFY(f.main.find()->visible());
        QVERIFY(view->findBar()->focused());
        f.main.find()->setText(QStringLiteral("needle"));
        view->findBar()->toggle();
        QVERIFY(!f.main.find()->visible());
        view->findBar()->toggle();
        QCOMPARE(f.main.find()->text(), QStringLiteral("needle"));
        view->findBar()->close();
        QVERIFY(!f.main.find()->visible());
        QCOMPARE(f.main.find()->text(), QString());
    }
};

// The test class is defined in a source file, so the moc output has to be included after it.
// Without that include the code behind Q_OBJECT would be missing.
ORVO_TEST_MAIN(ExplorerWindowTest)
#include "tst_explorerwindow.moc"
