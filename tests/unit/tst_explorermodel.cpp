/*
 * Tests the model behind one browser window: its tab strip and selection, closed tabs, private
 * sessions, pop-ups, page activity and find in page. Each test builds a World of fake services,
 * drives one or more models directly and plays the engine's part by calling navigate, a find
 * completion or the page delegate. Results are read from the strip, the selected tab and what the
 * fake pages and the deck recorded. Models use the World's context, so they must not outlive it,
 * and find answers show only after the event loop has run.
 */
#include "Model/Browser/ExplorerFind.h"

#include "BrowserTesting.h"
#include "TestMain.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace BrowserTesting;

// The helpers stay outside the slots section, so that Qt Test does not take them for tests.
class ExplorerModelTest : public QObject
{
    Q_OBJECT

private:
    // A window with tabs titled by letter, the given one selected.
    static ExplorerModel *window(World &world, const QString &letters, QChar selected, bool isPrivate = false)
    {
        // The model gets the world's services as its parent and goes when they do, unless a test
        // deletes it earlier.
        auto *model = new ExplorerModel(world.context(), nullptr, isPrivate, world.services.get());
        // Watches the tabs model through every later insert, move and removal, and reports a
        // broken signal or index as a test failure. It belongs to the model and is deleted with
        // it.
        new QAbstractItemModelTester(model->tabsModel(), QAbstractItemModelTester::FailureReportingMode::QtTest, model);
        // Starts at 1 because a new model already has one tab: "ABC" adds two. Each goes after the
        // last one, which keeps the strip in letter order.
        for (qsizetype i = 1; i < letters.size(); ++i)
            model->newTab(std::nullopt, nullptr, false, model->tabs().last());
        for (qsizetype i = 0; i < letters.size(); ++i) {
            BrowserTab *tab = model->tabs().at(i);
            tab->load(QUrl(QStringLiteral("https://example.org/") + letters.at(i)));
            // The navigate call reports the page as arrived and sets the title, which order() and
            // selected() read back.
            World::page(*tab).navigate(QUrl(QStringLiteral("https://example.org/") + letters.at(i)), letters.at(i));
        }
        model->select(model->tabs().at(letters.indexOf(selected)));
        return model;
    }

    // A start page is written as "_", so a new tab after B in "ABC" gives "AB_C".
    static QString order(ExplorerModel *model)
    {
        QString letters;
        for (BrowserTab *tab : model->tabs())
            letters += tab->isHome() ? QStringLiteral("_") : tab->title();
        return letters;
    }

    // Needs a model with a selected tab, since the result of selectedTab() is dereferenced
    // straight away.
    static QString selected(ExplorerModel *model)
    {
        return model->selectedTab()->isHome() ? QStringLiteral("_") : model->selectedTab()->title();
    }

private Q_SLOTS:
    void aFreshWindowHasOneStartPage()
    {
        World world;
        // Both models are declared after the world, so they are destroyed before the context they
        // use.
        ExplorerModel model(world.context(), nullptr, false);
        QCOMPARE(model.tabCount(), 1);
        QVERIFY(model.selectedTab()->isHome());
        QCOMPARE(model.find()->found(), std::nullopt);
        QVERIFY(model.closed().isEmpty());
        ExplorerModel privateModel(world.context(), nullptr, true);
        QVERIFY(privateModel.privateSession());
        QCOMPARE(privateModel.selectedTab()->privateSession(), privateModel.privateSession());
    }

    void newTabsGoAfterTheSelectedOneOrAtTheEnd_data()
    {
        QTest::addColumn<bool>("append");
        QTest::addColumn<QString>("order");
        QTest::newRow("after the selected") << false << "AB_C";
        QTest::newRow("appended") << true << "ABC_";
    }

    void newTabsGoAfterTheSelectedOneOrAtTheEnd()
    {
        QFETCH(bool, append);
        QFETCH(QString, order);
        World world;
        // The preference does not disturb the setup: window() places each tab after the last one,
        // so the strip starts as "ABC" under either setting.
        world.prefs().tabs()->setAppendNewTabs(append);
        ExplorerModel *model = window(world, "ABC", 'B');
        QSignalSpy focus(model, &ExplorerModel::focusAddressTokenChanged);
        model->newTab();
        // The fetched variable order hides the member function of that name, so the call needs
        // this->.
        QCOMPARE(this->order(model), order);
        QCOMPARE(selected(model), QStringLiteral("_"));
        QCOMPARE(focus.count(), 1);
        // A tab opened with an address must not ask for the address field, so the count stays at
        // 1.
        model->newTabWithURL(QUrl("https://example.org/x"));
        QCOMPARE(focus.count(), 1);
    }

    // When the selected tab closes, its right neighbour takes over, or the left one if it was
    // last. Closing another tab leaves the selection alone.
    void closingMovesTheSelectionAndRemembersTheAddress_data()
    {
        QTest::addColumn<QChar>("selectedBefore");
        QTest::addColumn<QChar>("closed");
        QTest::addColumn<QString>("selectedAfter");
        QTest::newRow("selected middle") << QChar('B') << QChar('B') << "C";
        QTest::newRow("selected last") << QChar('C') << QChar('C') << "B";
        QTest::newRow("not selected") << QChar('A') << QChar('C') << "A";
    }

    void closingMovesTheSelectionAndRemembersTheAddress()
    {
        QFETCH(QChar, selectedBefore);
        QFETCH(QChar, closed);
        QFETCH(QString, selectedAfter);
        World world;
        ExplorerModel *model = window(world, "ABC", selectedBefore);
        // The page is looked up through its tab, so the reference has to be taken before close()
        // removes that tab from the strip.
        FakePage &page = World::page(*model->tabs().at(QString("ABC").indexOf(closed)));
        model->close(model->tabs().at(QString("ABC").indexOf(closed)));
        QVERIFY(page.closed);
        QCOMPARE(selected(model), selectedAfter);
        QCOMPARE(model->closed().size(), 1);
        // The newest closed tab is at the end of the list.
        QCOMPARE(model->closed().last().url, QUrl(QStringLiteral("https://example.org/") + closed));
    }

    void closingTheOnlyTabLeavesAFreshOne()
    {
        World world;
        ExplorerModel *model = window(world, "A", 'A');
        model->close(model->tabs().first());
        QCOMPARE(order(model), QStringLiteral("_"));
        QVERIFY(model->selectedTab()->isHome());
    }

    void reopenBringsBackTheNewestClosedFirst()
    {
        World world;
        ExplorerModel *model = window(world, "ABCD", 'A');
        model->close(model->tabs().at(1));
        // The same index closes a different tab: once B is gone the strip is "ACD" and C stands at
        // 1. The closed list then holds B and C, with C the newest.
        model->close(model->tabs().at(1));
        model->reopenClosed();
        QCOMPARE(World::page(*model->selectedTab()).loads.last(), QUrl("https://example.org/C"));
        // A is still selected, so the reopened tab goes in right after it, at index 1.
        QCOMPARE(model->tabs().at(1), model->selectedTab());
        model->reopenClosed();
        QCOMPARE(World::page(*model->selectedTab()).loads.last(), QUrl("https://example.org/B"));
        QVERIFY(!model->canReopenClosed());
        // Nothing is left to reopen, so this call adds no tab: A, D and the two reopened ones make
        // 4.
        model->reopenClosed();
        QCOMPARE(model->tabCount(), 4);
    }

    void selectionWrapsAndMovesAreLimited()
    {
        World world;
        ExplorerModel *model = window(world, "ABC", 'C');
        // C is the last of three tabs, so one step forward wraps round to A, and one step back
        // from A wraps to C.
        model->selectNext(1);
        QCOMPARE(selected(model), QStringLiteral("A"));
        model->selectNext(-1);
        QCOMPARE(selected(model), QStringLiteral("C"));
        // A target outside the strip is limited to its ends: 99 puts A last, giving "BCA", and -3
        // puts it first again.
        model->move(model->tabs().first(), 99);
        QCOMPARE(order(model), QStringLiteral("BCA"));
        model->move(model->tabs().last(), -3);
        QCOMPARE(order(model), QStringLiteral("ABC"));
        // The selection belongs to the tab and not to its index: C went from index 2 to 1 and back
        // and stayed selected.
        QCOMPARE(selected(model), QStringLiteral("C"));
    }

    void duplicateLandsAfterTheSelectedTab()
    {
        World world;
        ExplorerModel *model = window(world, "ABC", 'A');
        model->duplicate(model->tabs().at(2));
        // C was duplicated while A was selected. The copy stands at index 1, next to the selected
        // tab and not next to its source.
        QCOMPARE(model->tabs().at(1), model->selectedTab());
        QCOMPARE(World::page(*model->selectedTab()).loads.last(), QUrl("https://example.org/C"));
    }

    void aTabMovesBetweenWindowsWithItsPageAndSession()
    {
        World world;
        ExplorerModel *source = window(world, "AB", 'B');
        ExplorerModel *target = window(world, "X", 'X');
        BrowserTab *moved = source->tabs().at(1);
        FakePage &page = World::page(*moved);
        // Detaching hands the tab over without closing its page, unlike close(). B had no right
        // neighbour, so the selection falls back to A.
        source->detach(moved);
        QVERIFY(!page.active);
        QCOMPARE(selected(source), QStringLiteral("A"));
        // The index equals the tab count, 1, which puts B after X. An adopted tab becomes the
        // selected one.
        target->adopt(moved, target->tabCount());
        QCOMPARE(order(target), QStringLiteral("XB"));
        QCOMPARE(target->selectedTab(), moved);
        QCOMPARE(moved->owner(), target);
        QVERIFY(!page.closed);
        // The target window was not visible so far, and a page becomes active only once its window
        // is.
        target->setWindowVisible(true);
        QVERIFY(page.active);

        // Detaching the only tab leaves a fresh one behind.
        ExplorerModel *lone = window(world, "L", 'L');
        BrowserTab *only = lone->tabs().first();
        lone->detach(only);
        QCOMPARE(order(lone), QStringLiteral("_"));
        // A model can be built around a detached tab, which it then selects.
        ExplorerModel torn(world.context(), only, false);
        QCOMPARE(torn.selectedTab(), only);
    }

    // The private session is shared by the pages that use it, whichever window they are in. The
    // test takes those pages away one after another and checks that the session ends with the
    // last, and just once.
    void aPrivateSessionEndsOnlyWithItsLastPage()
    {
        World world;
        auto *privateWindow = window(world, "AB", 'A', true);
        const QUuid session = *privateWindow->privateSession();
        const QString text = ChromiumRuntime::sessionText(session);
        // One tab torn off into its own window keeps the session there.
        BrowserTab *torn = privateWindow->tabs().at(1);
        privateWindow->detach(torn);
        // The model is built with isPrivate false, yet takes over the session of the tab it is
        // given.
        auto *tornWindow = new ExplorerModel(world.context(), torn, false);
        QCOMPARE(tornWindow->privateSession(), session);
        // And one moved into a normal window.
        auto *normalWindow = window(world, "N", 'N');
        BrowserTab *moved = privateWindow->tabs().at(0);
        privateWindow->detach(moved);
        normalWindow->adopt(moved, 1);

        // Two pages still hold the session at this point, one in the torn-off window and one in
        // the normal window.
        delete privateWindow;
        // Settling before the deck is read makes sure that an ending reported late would not be
        // missed.
        World::settle();
        QVERIFY(!world.deck().endedSessions.contains(text));
        QVERIFY(!World::page(*torn).closed);
        delete tornWindow;
        World::settle();
        // The tab moved into the normal window is now enough to keep the session alive.
        QVERIFY(!world.deck().endedSessions.contains(text));

        // The adopted private tab still records nothing and its pop-ups stay private.
        moved->load(QUrl("https://example.org/private"));
        World::page(*moved).navigate(QUrl("https://example.org/private"), "P");
        for (const HistoryEntry &entry : world.services->history().entries())
            QVERIFY(entry.url != QStringLiteral("https://example.org/private"));
        ORVOChromiumPage *popup = World::page(*moved).pageDelegate->chromiumPopupWithUserGesture(true);
        QVERIFY(popup);
        QCOMPARE(static_cast<FakePage *>(popup)->session, text);
        // The pop-up's tab is selected in a window that is not private, so its session comes from
        // the page that opened it.
        QCOMPARE(normalWindow->selectedTab()->privateSession(), session);

        // The pop-up shares the session, so both tabs have to go. The count of 1 shows that it
        // ended once and not once per page.
        normalWindow->close(normalWindow->selectedTab());
        normalWindow->close(moved);
        World::settle();
        QCOMPARE(world.deck().endedSessions.count(text), 1);
    }

    // Blocking refuses a pop-up only when no user gesture led to it. With blocking off, a script
    // may open one on its own.
    void popUpsFollowThePreferenceAndTheGesture_data()
    {
        QTest::addColumn<bool>("block");
        QTest::addColumn<bool>("gesture");
        QTest::addColumn<bool>("opens");
        QTest::newRow("click, blocking") << true << true << true;
        QTest::newRow("script, blocking") << true << false << false;
        QTest::newRow("script, allowed") << false << false << true;
    }

    void popUpsFollowThePreferenceAndTheGesture()
    {
        QFETCH(bool, block);
        QFETCH(bool, gesture);
        QFETCH(bool, opens);
        World world;
        world.prefs().privacy()->setBlockPopups(block);
        ExplorerModel *model = window(world, "A", 'A');
        ORVOChromiumPage *popup = World::page(*model->tabs().first()).pageDelegate->chromiumPopupWithUserGesture(gesture);
        // A refused pop-up is answered with null and adds no tab.
        QCOMPARE(popup != nullptr, opens);
        QCOMPARE(model->tabCount(), opens ? 2 : 1);
        if (opens) {
            // The start page stays up until the pop-up's first page finishes.
            BrowserTab *tab = model->selectedTab();
            QVERIFY(!tab->isHome());
            QVERIFY(tab->showsFavorites());
            static_cast<FakePage *>(popup)->navigate(QUrl("https://example.org/pop"), "Pop");
            QVERIFY(!tab->showsFavorites());
        }
        // A tab in no window refuses.
        BrowserTab loose(world.context(), nullptr, std::nullopt);
        QVERIFY(!World::page(loose).pageDelegate->chromiumPopupWithUserGesture(true));
    }

    void aPageThatClosesItselfClosesItsTab()
    {
        World world;
        ExplorerModel *model = window(world, "AB", 'B');
        // The delegate call is how a page tells its tab that it has closed itself.
        World::page(*model->tabs().at(1)).pageDelegate->chromiumPageClosed();
        QCOMPARE(order(model), QStringLiteral("A"));
    }

    // A page is active when its window is visible, its tab is selected and the start page does not
    // cover it. The test changes the first and the last of these in turn.
    void onlyTheSelectedPageOfAVisibleWindowIsActive()
    {
        World world;
        ExplorerModel *model = window(world, "AB", 'B');
        FakePage &a = World::page(*model->tabs().at(0));
        FakePage &b = World::page(*model->tabs().at(1));
        QVERIFY(!a.active && !b.active);
        model->setWindowVisible(true);
        QVERIFY(!a.active && b.active);
        // The tab stays selected, but the start page now covers its page. Going forward returns to
        // the page and makes it active again.
        model->selectedTab()->showFavorites();
        QVERIFY(!b.active);
        model->selectedTab()->forward();
        QVERIFY(b.active);
        model->setWindowVisible(false);
        QVERIFY(!a.active && !b.active);
    }

    void findAnswersOnALaterTurn()
    {
        World world;
        ExplorerModel *model = window(world, "A", 'A');
        FakePage &page = World::page(*model->selectedTab());
        model->find()->setText("needle");
        model->find()->search(false);
        QCOMPARE(page.finds.size(), 1);
        // The completion does not set the result at once. It arrives on a later turn of the event
        // loop, so found() is still empty until events are processed.
        page.finds.first().completion(true);
        QCOMPARE(model->find()->found(), std::nullopt);
        QCoreApplication::processEvents();
        QCOMPARE(model->find()->found(), std::optional<bool>(true));
        // Emptying the search clears the page's highlights.
        model->find()->setText(QString());
        // Setting an empty text sends a search with that empty text to the page and, as checked
        // below, drops the earlier answer.
        QCOMPARE(page.finds.size(), 2);
        QCOMPARE(page.finds.last().text, QString());
        model->find()->search(true);
        QCOMPARE(model->find()->found(), std::nullopt);

        // An answer after the window has gone is dropped.
        model->find()->setText("x");
        model->find()->search(false);
        // The completion is copied, because deleting the model may take the page and its list of
        // searches with it.
        auto late = page.finds.last().completion;
        delete model;
        late(true);
        // No comparison follows: the test passes if the late answer and this turn run without
        // touching the deleted model.
        QCoreApplication::processEvents();
    }

    // An answer about the page of a tab no longer selected says nothing about the one shown now,
    // whether it came after the switch or was still on its way.
    void anAnswerAboutAnotherTabIsDropped_data()
    {
        QTest::addColumn<bool>("answeredBeforeTheSwitch");
        QTest::newRow("answered after the switch") << false;
        QTest::newRow("on its way at the switch") << true;
    }

    // In both cases the switch to B happens before events are processed. An answer given before it
    // is therefore still queued, and has to be checked against the selected tab on delivery.
    void anAnswerAboutAnotherTabIsDropped()
    {
        QFETCH(bool, answeredBeforeTheSwitch);
        World world;
        ExplorerModel *model = window(world, "AB", 'A');
        FakePage &a = World::page(*model->selectedTab());
        model->find()->setText("needle");
        model->find()->search(false);
        if (answeredBeforeTheSwitch)
            a.finds.last().completion(true);
        model->select(model->tabs().at(1));
        if (!answeredBeforeTheSwitch)
            a.finds.last().completion(true);
        QCoreApplication::processEvents();
        QCOMPARE(model->find()->found(), std::nullopt);
    }

    void shutDownAllClosesEveryPageAndKeepsTheClosedStack()
    {
        World world;
        ExplorerModel *model = window(world, "AB", 'A');
        // Puts one entry on the closed stack before the shutdown, so the test can tell whether the
        // shutdown clears the stack or adds to it.
        model->close(model->tabs().at(1));
        model->find()->setVisible(true);
        FakePage &a = World::page(*model->tabs().at(0));
        model->shutDownAll();
        QVERIFY(a.closed);
        QCOMPARE(order(model), QStringLiteral("_"));
        QVERIFY(!model->find()->visible());
        // Still only B: the page of A was closed by the shutdown, but A is not added to what can
        // be reopened.
        QCOMPARE(model->closed().size(), 1);
    }
};

// The test class is declared in a source file, so the generated moc code has to be included at the
// end, after the class.
ORVO_TEST_MAIN(ExplorerModelTest)
#include "tst_explorermodel.moc"
