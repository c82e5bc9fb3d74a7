/*
 * Tests a browser tab against a fake engine. A test gives the tab a command and looks at what its
 * FakePage received, then plays the engine's part by calling navigate() or the page's delegate,
 * and checks the state the tab shows. That state moves between the start page, a load in progress,
 * a finished page and a failure, and much of the code checks which late or unexpected engine
 * events may change it. Page dialogs, file choosers, page previews and the turning of typed text
 * into addresses are covered as well.
 */
#include "BrowserTesting.h"
#include "TestMain.h"

#include "Model/Browser/PageQuestions.h"
#include "Model/Browser/TabSnapshots.h"
#include "Model/Windows/ConfirmCenter.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QThreadPool>

#include <cmath>
#include <limits>

using namespace BrowserTesting;

class BrowserTabTest : public QObject
{
    Q_OBJECT

private:
    // The tab belongs to the main window's model, so the pointer must not be used once that tab
    // has been closed. Tests that need a private tab, or a tab made at a certain moment, build a
    // BrowserTab themselves.
    static BrowserTab *tabIn(World &world)
    {
        return world.services->mainModel()->selectedTab();
    }

private Q_SLOTS:
    void aNewTabShowsTheStartPageAtTheLimitedDefaultZoom_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("zoom");
        QTest::newRow("default") << 1.0 << 1.0;
        // The stored default is only limited, not rounded: 1.25 stays 1.25 here, while
        // setZoom(1.25) in the next test gives 1.3.
        QTest::newRow("not a tenth") << 1.25 << 1.25;
        QTest::newRow("zero") << 0.0 << 0.3;
        QTest::newRow("fifty") << 50.0 << 3.0;
    }

    void aNewTabShowsTheStartPageAtTheLimitedDefaultZoom()
    {
        QFETCH(double, stored);
        QFETCH(double, zoom);
        World world;
        world.defaults->set(QStringLiteral("browser.zoom"), stored);
        // World's preferences already exist when the key is written, so they have to read the
        // store again. The tab must be made after that, since it takes its zoom from them when it
        // is built.
        world.prefs().reload();
        BrowserTab tab(world.context(), nullptr, std::nullopt);
        QVERIFY(tab.isHome());
        QVERIFY(tab.showsFavorites());
        QCOMPARE(tab.displayTitle(), QStringLiteral("New Tab"));
        QCOMPARE(tab.zoom(), zoom);
        QCOMPARE(World::page(tab).zoomFactor, zoom);
    }

    void zoomIsRoundedToATenthAndLimited_data()
    {
        QTest::addColumn<double>("asked");
        QTest::addColumn<double>("zoom");
        // To the nearest tenth, 1.25 is 12.5 tenths, which rounds up to 13 and gives 1.3. In the
        // same way 3.04 is 30.4 tenths and gives 3.0, so that row never needs the limit.
        QTest::newRow("1.25") << 1.25 << 1.3;
        QTest::newRow("0.1") << 0.1 << 0.3;
        QTest::newRow("3.04") << 3.04 << 3.0;
        QTest::newRow("4") << 4.0 << 3.0;
        QTest::newRow("not a number") << std::nan("") << 1.0;
        // Infinity does not end at the upper limit of 3.0. Like a value that is not a number, it
        // gives the neutral 1.0.
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 1.0;
    }

    void zoomIsRoundedToATenthAndLimited()
    {
        QFETCH(double, asked);
        QFETCH(double, zoom);
        World world;
        BrowserTab tab(world.context(), nullptr, std::nullopt);
        tab.setZoom(asked);
        QCOMPARE(tab.zoom(), zoom);
        QCOMPARE(World::page(tab).zoomFactor, zoom);
    }

    void loadingFromTheStartPageKeepsItUntilThePageFinishes()
    {
        World world;
        BrowserTab *tab = tabIn(world);
        FakePage &page = World::page(*tab);
        tab->load(QUrl("https://example.org/a"));
        QCOMPARE(page.loads, (QList<QUrl>{QUrl("https://example.org/a")}));
        // Leaving the start page has two stages. The tab stops being home as soon as the load is
        // asked for, but goes on showing the favourites until the page has finished, so no blank
        // page appears in between.
        QVERIFY(!tab->isHome());
        QVERIFY(tab->showsFavorites());
        QVERIFY(tab->isLoading());
        QCOMPARE(tab->address(), QStringLiteral("https://example.org/a"));
        // The first load of the process starts the engine.
        QCOMPARE(world.deck().starts, 1);
        page.navigate(QUrl("https://example.org/a"), "A");
        QVERIFY(!tab->showsFavorites());
        QVERIFY(!tab->isLoading());
        QCOMPARE(tab->displayTitle(), QStringLiteral("A"));
        // The visit is recorded once the page has arrived, and only one entry exists although the
        // tab was both loading and loaded.
        QCOMPARE(world.services->history().entries().size(), 1);

        // Stop while leaving the start page returns to it; from a page it keeps the page.
        tab->showFavorites();
        tab->load(QUrl("https://example.org/b"));
        tab->stop();
        QVERIFY(tab->isHome());
        QVERIFY(tab->address().isEmpty());
        // The page behind the start page was kept, so forward leads back to it. This puts the tab
        // on a page again for the second half, where stop must not return to the start page.
        tab->forward();
        QVERIFY(!tab->isHome());
        tab->load(QUrl("https://example.org/c"));
        tab->stop();
        QVERIFY(!tab->isHome());
        QVERIFY(!tab->waitingForPage());
    }

    // A navigation that ends with no page of its own (a download, a stop) ends the loading and
    // leaves the tab on its page.
    void aNavigationThatStopsEndsTheLoading()
    {
        World world;
        BrowserTab *tab = tabIn(world);
        FakePage &page = World::page(*tab);
        tab->load(QUrl("https://example.org/a"));
        page.navigate(QUrl("https://example.org/a"), "A");
        // No navigate() follows for this address. The engine only reports that the navigation
        // stopped, which must count neither as a page nor as a failure, so the title of the first
        // page stays.
        tab->load(QUrl("https://example.org/file.zip"));
        QVERIFY(tab->isLoading());
        page.pageDelegate->chromiumNavigationStopped();
        QVERIFY(!tab->isLoading());
        QVERIFY(!tab->hasFailed());
        QCOMPARE(tab->displayTitle(), QStringLiteral("A"));
    }

    // A page's questions show one at a time in its tab; one still open when the user moves the tab
    // on, or when the tab goes, is answered as refused. One the new page asks as it loads stays
    // when it has loaded.
    void aPagesQuestionsShowOneAtATime()
    {
        World world;
        BrowserTab *tab = tabIn(world);
        FakePage &page = World::page(*tab);
        tab->load(QUrl("https://example.org:8443/a"));
        page.navigate(QUrl("https://example.org:8443/a"), "A");
        ConfirmCenter &dialog = *tab->dialog();
        // Collects each answer in the order in which it is given, as accepted or not plus the
        // entered text. The callbacks hold a reference to this list and the last one runs only
        // when the tab goes, so the tab has to be closed while the list still exists.
        QList<std::pair<bool, QString>> answers;
        const auto ask = [&](ORVOChromiumDialogKind kind, const QString &message, const QString &text = QString()) {
            page.pageDelegate->chromiumDialog(kind, message, text, [&answers](bool accepted, const QString &entered) {
                answers.append({accepted, entered});
            });
        };
        using Answers = QList<std::pair<bool, QString>>;

        ask(ORVOChromiumDialogKind::prompt, "Name?", "start");
        // The site is named with its port, as 8443 is not the default port for https.
        QCOMPARE(dialog.title(), QStringLiteral("example.org:8443 says"));
        QCOMPARE(dialog.message(), QStringLiteral("Name?"));
        QCOMPARE(dialog.card().value("field").toString(), QStringLiteral("start"));
        // A second question does not queue behind the open one. It is refused at once, so its
        // answer comes first in the list although it was asked last, and the prompt stays on show.
        ask(ORVOChromiumDialogKind::alert, "Again!");
        QCOMPARE(answers, (Answers{{false, QString()}}));
        QCOMPARE(dialog.message(), QStringLiteral("Name?"));
        dialog.answer(true, "typed");
        QCOMPARE(answers.last(), (std::pair<bool, QString>{true, "typed"}));
        QVERIFY(!dialog.hasRequest());

        ask(ORVOChromiumDialogKind::confirm, "Sure?");
        // The user moves the tab on with a question still open. It has to be answered as refused,
        // because the page is waiting for its callback.
        tab->reload();
        QCOMPARE(answers.last(), (std::pair<bool, QString>{false, QString()}));
        QVERIFY(!dialog.hasRequest());

        ask(ORVOChromiumDialogKind::beforeUnload, QString());
        QCOMPARE(dialog.title(), QStringLiteral("Leave this page?"));
        dialog.answer(true);
        QCOMPARE(answers.last(), (std::pair<bool, QString>{true, QString()}));
        // This question is asked while the reload is still under way, so it belongs to the page
        // that is arriving. The navigation that completes next must not refuse it.
        ask(ORVOChromiumDialogKind::alert, "Loading");
        page.navigate(QUrl("https://example.org:8443/a"), "A");
        QCOMPARE(dialog.message(), QStringLiteral("Loading"));
        // Four answers so far: the refused alert, the typed prompt, the refused confirm and the
        // accepted leave question. "Loading" is still open and becomes the fifth when the tab
        // closes.
        QCOMPARE(answers.size(), 4);

        world.services->mainModel()->close(tab);
        World::settle();
        QCOMPARE(answers.size(), 5);
        QCOMPARE(answers.last(), (std::pair<bool, QString>{false, QString()}));
    }

    // A page's file chooser opens the file panel of the tab's window; one at a time, and one still
    // open goes with the tab.
    void aFileChooserOpensTheWindowsFilePanel()
    {
        World world;
        BrowserTab *tab = tabIn(world);
        FakePage &page = World::page(*tab);
        ExplorerModel &model = *world.services->mainModel();
        QList<QStringList> chosen;
        const auto choose = [&](ORVOChromiumFileChooserMode mode) {
            page.pageDelegate->chromiumFileChooser(mode, {".png"}, QString(),
                                                   [&chosen](const QStringList &paths) { chosen.append(paths); });
        };
        // No window has offered a file panel yet, so the page gets an empty list straight away and
        // is not left waiting.
        choose(ORVOChromiumFileChooserMode::open);
        QCOMPARE(chosen, QList<QStringList>{QStringList()});

        QList<FileChoice> shown;
        QList<QUuid> withdrawn;
        // The host is a pair of functions: one shows a choice, the other withdraws it by its id.
        // The tab can thus take back a panel that it opened but does not own.
        model.setFilePanelHost({[&](FileChoice choice) { shown.append(std::move(choice)); },
                                [&](const QUuid &id) { withdrawn.append(id); }});
        choose(ORVOChromiumFileChooserMode::openMultiple);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().mode, FileChoice::Mode::files);
        QCOMPARE(shown.first().types, QStringList{"image/png"});
        // A panel is already open, so no second one is shown and this request is answered at once.
        // That makes two answers: the one without a host and this one.
        choose(ORVOChromiumFileChooserMode::open);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(chosen.size(), 2);
        shown.first().answer({"/tmp/a.png", "/tmp/b.png"});
        QCOMPARE(chosen.last(), (QStringList{"/tmp/a.png", "/tmp/b.png"}));

        // The earlier choice has been answered, so a new panel may open. It is left open on
        // purpose, for the closing tab to withdraw by the id it was shown with.
        choose(ORVOChromiumFileChooserMode::folder);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.last().mode, FileChoice::Mode::folder);
        model.close(tab);
        World::settle();
        QCOMPARE(withdrawn, QList<QUuid>{shown.last().id});
    }

    void aPagesQuestionsReadAsTheSystemAsks_data()
    {
        QTest::addColumn<int>("kind");
        // The kind is carried as a plain number and turned back into the enum when the question is
        // built.
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("destructive");
        QTest::addColumn<bool>("field");
        using Kind = PageQuestion::Kind;
        // An empty second title stands for a dialog with no second button, since an alert can only
        // be acknowledged.
        QTest::newRow("alert") << int(Kind::alert) << "example.org" << "example.org says" << "OK" << "" << false << false;
        QTest::newRow("confirm") << int(Kind::confirm) << "example.org" << "example.org says" << "OK" << "Cancel" << false
                                 << false;
        QTest::newRow("prompt") << int(Kind::prompt) << "example.org" << "example.org says" << "OK" << "Cancel" << false
                                << true;
        QTest::newRow("a page without a host") << int(Kind::alert) << "" << "This page says" << "OK" << "" << false << false;
        // Of these rows only leaving a page is marked destructive.
        QTest::newRow("leave") << int(Kind::leave) << "example.org" << "Leave this page?" << "Leave" << "Cancel" << true
                               << false;
        // The quoted word is the question's own first text, "said", which the test passes in. For
        // a download it becomes part of the title, whereas the other rows build the title from the
        // site or use a fixed one.
        QTest::newRow("download") << int(Kind::download) << "example.org" << "Download “said”?" << "Download" << "Cancel"
                                  << false << false;
    }

    void aPagesQuestionsReadAsTheSystemAsks()
    {
        QFETCH(int, kind);
        QFETCH(QString, site);
        QFETCH(QString, title);
        QFETCH(QString, confirm);
        QFETCH(QString, second);
        QFETCH(bool, destructive);
        QFETCH(bool, field);
        const ConfirmRequest request =
            PageQuestions::dialog({PageQuestion::Kind(kind), QStringLiteral("said"), QStringLiteral("text"), {}}, site);
        QCOMPARE(request.title, title);
        QCOMPARE(request.confirm, confirm);
        QCOMPARE(request.secondButtonTitle(), second);
        QCOMPARE(request.destructive(), destructive);
        QCOMPARE(request.field.has_value(), field);
        QVERIFY(request.showsAppIcon());
        QCOMPARE(request.appIcon(), QStringLiteral("explorer"));
    }

    void aFileChoosersTypesBecomeThePanelsTypes_data()
    {
        QTest::addColumn<QStringList>("accepted");
        QTest::addColumn<QStringList>("types");
        QTest::newRow("names stay") << QStringList{"text/plain"} << QStringList{"text/plain"};
        QTest::newRow("families stay, in lower case") << QStringList{"IMAGE/*"} << QStringList{"image/*"};
        QTest::newRow("endings name their types") << QStringList{".PNG", ".pdf"} << QStringList{"image/png", "application/pdf"};
        // What names no type is left out: an ending with no known type, a blank, and "text", which
        // has neither a leading dot nor a slash. An empty result is allowed.
        QTest::newRow("unknown endings and blanks go") << QStringList{".no-such-ending", " ", "text"} << QStringList{};
        // The ending is turned into its type before duplicates are removed, so ".png" and
        // "image/png" count as the same entry.
        QTest::newRow("each type once") << QStringList{"image/png", ".png"} << QStringList{"image/png"};
    }

    void aFileChoosersTypesBecomeThePanelsTypes()
    {
        QFETCH(QStringList, accepted);
        QFETCH(QStringList, types);
        QCOMPARE(PageQuestions::fileTypes(accepted), types);
    }

    void theStartPageIgnoresThePageBehindIt()
    {
        World world;
        BrowserTab *tab = tabIn(world);
        FakePage &page = World::page(*tab);
        tab->load(QUrl("https://example.org/a"));
        page.navigate(QUrl("https://example.org/a"), "A");
        tab->showFavorites();
        // The page behind the start page goes on by itself and then fails. Neither event may
        // change the tab while the start page is shown, or the user would be pulled away from it
        // or see an error for a page that is out of sight.
        page.navigate(QUrl("https://example.org/b"), "B");
        page.pageDelegate->chromiumNavigationFailed("boom");
        QVERIFY(tab->isHome());
        QVERIFY(!tab->hasFailed());
        QVERIFY(tab->address().isEmpty());
        QVERIFY(!tab->waitingForPage());
    }

    void failuresShowAndCommandsClearThem()
    {
        World world;
        BrowserTab *tab = tabIn(world);
        FakePage &page = World::page(*tab);
        tab->load(QUrl("https://example.org/a"));
        page.pageDelegate->chromiumNavigationFailed(QStringLiteral("net::ERR_CONNECTION_REFUSED"));
        QCOMPARE(tab->failed(), std::optional<QString>("net::ERR_CONNECTION_REFUSED"));
        QVERIFY(!tab->waitingForPage());
        // The page never committed, so reload loads the address again.
        tab->reload();
        QVERIFY(!tab->hasFailed());
        // The second entry in loads together with no reload shows the difference: the engine has
        // no finished page to reload, so the tab must send the address again.
        QCOMPARE(page.loads.size(), 2);
        QCOMPARE(page.reloads, 0);
    }

    void withoutAnEngineEveryLoadFailsSayingSo()
    {
        // A world made without an engine. The tab still has a page view and an engine object that
        // answers with empty text, so callers need no null check for this case.
        World world(false);
        BrowserTab *tab = tabIn(world);
        tab->load(QUrl("https://example.org/"));
        QCOMPARE(tab->failed(), std::optional<QString>(ChromiumRuntime::notInstalled));
        QVERIFY(!tab->isLoading());
        QVERIFY(tab->pageView());
        QCOMPARE(tab->engine().title(), QString());
    }

    void aFailedStartFailsEveryLoadSayingSo()
    {
        World world;
        // Must be set before the first load, because that load is what starts the engine.
        world.deck().startAnswer = false;
        BrowserTab *tab = tabIn(world);
        tab->load(QUrl("https://example.org/"));
        tab->reload();
        QCOMPARE(tab->failed(), std::optional<QString>(ChromiumRuntime::cannotStart));
        QCOMPARE(World::page(*tab).loads.size(), 0);
        // One start for two attempts: the failure is remembered, and the reload repeats the
        // message without trying the engine again.
        QCOMPARE(world.deck().starts, 1);
    }

    void submitTrimsAndSearchesWithTheTabsEngine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isPrivate");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("blank") << " \t " << false << "";
        QTest::newRow("address") << "  example.org/x\t" << false << "https://example.org/x";
        QTest::newRow("search") << "two words" << false << "https://www.google.com/search?q=two%20words";
        QTest::newRow("private search") << "two words" << true << "https://duckduckgo.com/?q=two%20words";
        // Only the ends of the text are trimmed. The break inside stays and is sent as %0A.
        QTest::newRow("line break kept") << "a\nb" << false << "https://www.google.com/search?q=a%0Ab";
        // The same rule as Search's: only web addresses with a dotted host load.
        QTest::newRow("port and path") << "example.org:8080/a" << false << "https://example.org:8080/a";
        QTest::newRow("ip") << "10.0.0.1:80" << false << "https://10.0.0.1:80";
        // Without a dot in the host the text counts as a search, even with a port after it.
        QTest::newRow("single label") << "localhost:8080" << false << "https://www.google.com/search?q=localhost%3A8080";
        QTest::newRow("another scheme") << "ftp://files.example.org" << false
                                        << "https://www.google.com/search?q=ftp%3A%2F%2Ffiles.example.org";
        QTest::newRow("file without a host") << "file:///tmp/a.b" << false
                                             << "https://www.google.com/search?q=file%3A%2F%2F%2Ftmp%2Fa.b";
        QTest::newRow("file with a host") << "file://127.0.0.1/etc/passwd" << false
                                          << "https://www.google.com/search?q=file%3A%2F%2F127.0.0.1%2Fetc%2Fpasswd";
        QTest::newRow("program resource") << "qrc://x.y/Webdeck/PageView.qml" << false
                                          << "https://www.google.com/search?q=qrc%3A%2F%2Fx.y%2FWebdeck%2FPageView.qml";
        // The text is searched for exactly as typed. The percent sign in "%0A" is therefore
        // encoded itself, which gives %250A.
        QTest::newRow("script with a host") << "javascript://example.org/%0Aalert(1)" << false
                                            << "https://www.google.com/search?q=javascript%3A%2F%2Fexample.org%2F%250Aalert%281%29";
        QTest::newRow("data with a host") << "data://example.org/text/html,<b>x</b>" << false
                                          << "https://www.google.com/search?q=data%3A%2F%2Fexample.org%2Ftext%2Fhtml%2C%3Cb%3Ex%3C%2Fb%3E";
    }

    void submitTrimsAndSearchesWithTheTabsEngine()
    {
        QFETCH(QString, text);
        QFETCH(bool, isPrivate);
        QFETCH(QString, loaded);
        World world;
        // The private engine differs from the normal one, so the address shows which of the two a
        // tab used. The id given to the tab below is what makes it private.
        world.prefs().search()->setPrivateSearchEngine(SearchEngine::duckDuckGo);
        BrowserTab tab(world.context(), nullptr, isPrivate ? std::optional(QUuid::createUuid()) : std::nullopt);
        tab.submit(text);
        const QList<QUrl> loads = World::page(tab).loads;
        // A blank entry loads nothing, and an empty list is compared as an empty string.
        QCOMPARE(loads.isEmpty() ? QString() : loads.last().toString(QUrl::FullyEncoded), loaded);
    }

    void backUsesHistoryThenTheHomepageThenTheStartPage()
    {
        World world;
        BrowserTab *tab = tabIn(world);
        FakePage &page = World::page(*tab);
        tab->load(QUrl("https://example.org/a"));
        page.navigate(QUrl("https://example.org/a"), "A");
        // Makes the fake page report that it has earlier pages. While that is so, back goes to the
        // engine; once it is false, the homepage is tried next.
        page.back = true;
        tab->back();
        QCOMPARE(page.backs, 1);
        page.back = false;
        world.prefs().setHomePage(" example.com ");
        tab->back();
        QCOMPARE(page.loads.last(), QUrl("https://example.com"));
        // A homepage of another scheme is never opened from storage.
        world.prefs().setHomePage("javascript://x/%0Aalert(1)");
        // The homepage load has to arrive before back is pressed again. With no earlier page and
        // no usable homepage, only the start page is left.
        page.navigate(QUrl("https://example.com"), "E");
        tab->back();
        QVERIFY(tab->isHome());
    }

    void previewsAreShownOnlyAtTheirSizeAndZoom()
    {
        World world;
        BrowserTab *tab = tabIn(world);
        FakePage &page = World::page(*tab);
        // A preview is tied to the size of the view, 800 by 600, and not to the size of the image.
        // That is why a picture of 8 by 6 can stand for it below.
        tab->pageView()->setSize(QSizeF(800, 600));
        tab->load(QUrl("https://example.org/a"));
        page.navigate(QUrl("https://example.org/a"), "A");
        // The page has finished, yet no picture was asked for, because the view is not in a window
        // until the next step.
        QCOMPARE(page.snapshots.size(), 0);
        // The engine gives no snapshot while its view is in no window.
        QQuickWindow window;
        tab->pageView()->setParentItem(window.contentItem());
        tab->snapshots().take();
        QCOMPARE(page.snapshots.size(), 1);
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        // Plays the engine's answer by calling the callback that the snapshot request left behind.
        page.snapshots.takeFirst()(image);
        // Kept compressed: the same picture, near enough.
        QTRY_VERIFY(!tab->snapshots().current().isNull());
        QCOMPARE(tab->snapshots().current().size(), image.size());
        // Compression may shift the colour a little, so the test asks for a strong red and not for
        // the exact value.
        QVERIFY(qRed(tab->snapshots().current().pixel(4, 3)) > 200);

        tab->load(QUrl("https://example.org/b"));
        QCOMPARE(tab->snapshots().navigationPreview(QSizeF(800, 600)).size(), image.size());
        // One pixel of difference in width is enough to hide the preview, as the picture would no
        // longer fit the page.
        QVERIFY(tab->snapshots().navigationPreview(QSizeF(801, 600)).isNull());
        tab->setZoom(1.5);
        QVERIFY(tab->snapshots().navigationPreview(QSizeF(800, 600)).isNull());
        // The other zoom hid the preview but did not discard it, so going back to 1.0 makes it
        // usable again.
        tab->setZoom(1.0);
        // A second start while pending keeps the first preview.
        page.pageDelegate->chromiumNavigationStarted();
        QCOMPARE(tab->snapshots().navigationPreview(QSizeF(800, 600)).size(), image.size());
        // The window was declared after World and is destroyed before it, so the tab's view has to
        // be taken out of the window first.
        tab->pageView()->setParentItem(nullptr);
    }

    void aLateOrMovedSnapshotIsDropped()
    {
        World world;
        // Preview jobs now wait in world.previews until the test runs them, which lets it change
        // the page between any two stages.
        world.holdPreviews = true;
        BrowserTab *tab = tabIn(world);
        FakePage &page = World::page(*tab);
        QQuickWindow window;
        tab->pageView()->setParentItem(window.contentItem());
        tab->load(QUrl("https://example.org/a"));
        page.navigate(QUrl("https://example.org/a"), "A");
        QCOMPARE(world.previews.size(), 1);
        // The page moved on before the paced job ran: no capture at all.
        page.url = QUrl("https://example.org/b");
        world.previews.takeFirst()();
        QCOMPARE(page.snapshots.size(), 0);

        page.url = QUrl("https://example.org/a");
        tab->snapshots().take();
        world.previews.takeFirst()();
        QCOMPARE(page.snapshots.size(), 1);
        // A navigation began before the answer came, or before it was stored.
        tab->load(QUrl("https://example.org/c"));
        // The picture was requested for page a, but the tab is already on its way to c. Keeping it
        // would show the wrong page as a preview.
        page.snapshots.takeFirst()(QImage(4, 4, QImage::Format_RGB32));
        QVERIFY(tab->snapshots().current().isNull());
        page.navigate(QUrl("https://example.org/c"), "C");
        world.previews.takeFirst()();
        page.snapshots.takeFirst()(QImage(4, 4, QImage::Format_RGB32));
        // Here the engine's answer came in time and the new load begins only afterwards, while the
        // picture may still be on its way into storage. It has to be checked again at the point of
        // storing.
        tab->load(QUrl("https://example.org/d"));
        // Waits for the worker and then delivers what it posted. Without both steps the picture
        // might be missing merely because it had not arrived yet, and the check would prove
        // nothing.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QVERIFY(tab->snapshots().current().isNull());
        tab->pageView()->setParentItem(nullptr);
    }

    void privateTabsRecordNoHistory()
    {
        World world;
        BrowserTab tab(world.context(), nullptr, QUuid::createUuid());
        tab.load(QUrl("https://example.org/"));
        // The page finishes as it would in a normal tab, which is the moment when a visit is
        // otherwise recorded.
        World::page(tab).navigate(QUrl("https://example.org/"), "Secret");
        QVERIFY(world.services->history().entries().isEmpty());
    }

    void engineChangesNeverWriteAnEmptyAddressOrBadProgress()
    {
        World world;
        BrowserTab *tab = tabIn(world);
        FakePage &page = World::page(*tab);
        tab->load(QUrl("https://example.org/a"));
        QSignalSpy address(tab, &BrowserTab::addressChanged);
        // The engine reports a change while it has no address to give. The tab keeps the last
        // address and sends no signal, so the address field does not go blank.
        page.url = QUrl();
        page.pageProgress = std::nan("");
        page.pageDelegate->chromiumPageChanged();
        QCOMPARE(tab->address(), QStringLiteral("https://example.org/a"));
        QCOMPARE(address.count(), 0);
        QCOMPARE(tab->progress(), 0.0);
        // Progress is kept between 0 and 1: a value of 7 becomes 1.0, and the value that is not a
        // number became 0.0 above.
        page.pageProgress = 7;
        page.pageDelegate->chromiumPageChanged();
        QCOMPARE(tab->progress(), 1.0);
    }

    // Only http, https and about reach the engine. A stored address with another scheme
    // opens nothing; one from elsewhere in the system shows the error page at once, where the
    // engine would leave the tab loading on a blank page or show the program's own files.
    void onlyLoadableSchemesReachTheEngine_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("loads");
        QTest::newRow("https") << "https://example.org/" << true;
        QTest::newRow("http") << "http://example.org/" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("about") << "about:blank" << true;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("data") << "data:text/html,<b>x</b>" << false;
        QTest::newRow("chrome") << "chrome://settings" << false;
        QTest::newRow("ftp") << "ftp://files.example.org/" << false;
        QTest::newRow("program resource") << "qrc:/Webdeck/PageView.qml" << false;
        QTest::newRow("program resource with a host") << "qrc://x.y/Webdeck/PageView.qml" << false;
    }

    void onlyLoadableSchemesReachTheEngine()
    {
        QFETCH(QString, address);
        QFETCH(bool, loads);
        World world;
        BrowserTab *tab = tabIn(world);
        // The result tells the caller whether the address was accepted; a refused one must not
        // reach the page at all.
        QCOMPARE(tab->loadStored(address), loads);
        QCOMPARE(World::page(*tab).loads.size(), loads ? 1 : 0);
        tab->load(QUrl(address));
        // Counts both calls, the stored one and this one, so an accepted address gives two loads
        // and a refused one none.
        QCOMPARE(World::page(*tab).loads.size(), loads ? 2 : 0);
        QCOMPARE(tab->isLoading(), loads);
        // A refused address counts as failed with an empty message, which is not the same as no
        // failure: hasFailed() depends on the value being there, not on its text.
        QCOMPARE(tab->failed(), loads ? std::nullopt : std::optional<QString>(QString()));
        // Holds for refused addresses too, since load() then leaves the start page for the error
        // page.
        QVERIFY(!tab->isHome());
    }
};

ORVO_TEST_MAIN(BrowserTabTest)
#include "tst_browsertab.moc"
