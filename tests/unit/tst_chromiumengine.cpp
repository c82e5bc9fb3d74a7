/*
 * Checks how browser pages connect to the interface around them: context menus, an engine that has
 * no page, and the register of page items. Menu lists are built with small helpers and flattened
 * to a string by shape(), which makes nested results easy to compare. The menu test calls the
 * page's delegate as a page would, then plays the user through the ShownMenu recorded in World.
 * What it guards is that each request gets exactly one answer, the chosen tag or -1.
 */
#include "BrowserTesting.h"
#include "TestMain.h"

#include <QQuickWindow>

using namespace BrowserTesting;

namespace {

// The kind is left at its default, which shape() writes as a plain title.
ORVOChromiumMenuItem command(const QString &title, qint64 tag, bool enabled = true, bool checked = false)
{
    ORVOChromiumMenuItem item;
    item.title = title;
    item.tag = tag;
    item.enabled = enabled;
    item.checked = checked;
    return item;
}

ORVOChromiumMenuItem separator()
{
    ORVOChromiumMenuItem item;
    item.kind = ORVOChromiumMenuItem::Kind::separator;
    return item;
}

ORVOChromiumMenuItem submenu(const QString &title, QList<ORVOChromiumMenuItem> items)
{
    ORVOChromiumMenuItem item;
    item.kind = ORVOChromiumMenuItem::Kind::submenu;
    item.title = title;
    item.items = items;
    return item;
}

// "-" for a separator, "title>" and its items in brackets for a submenu.
QString shape(const QList<ORVOChromiumMenuItem> &items)
{
    QStringList parts;
    // Recursion covers submenus at any depth; a Share submenu holding Mail reads "Share>[Mail]".
    for (const ORVOChromiumMenuItem &item : items) {
        if (item.kind == ORVOChromiumMenuItem::Kind::separator)
            parts << "-";
        else if (item.kind == ORVOChromiumMenuItem::Kind::submenu)
            parts << item.title + ">[" + shape(item.items) + "]";
        else
            parts << item.title;
    }
    // An empty list gives an empty string, which is what the row with only separators expects.
    return parts.join(' ');
}

} // namespace

class ChromiumEngineTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menusConvertWithoutStraySeparatorsOrEmptySubmenus_data()
    {
        QTest::addColumn<QList<ORVOChromiumMenuItem>>("menu");
        QTest::addColumn<QString>("shape");
        QTest::newRow("leading, doubled and trailing separators")
            << QList{separator(), command("Back", 0), separator(), separator(), command("Reload", 3), separator()}
            << "Back - Reload";
        // Cleaning has to work from the inside out: More holds just a separator, becomes empty
        // once that is removed, and must then go itself.
        QTest::newRow("empty submenu goes") << QList{command("Copy", 5), submenu("More", {separator()}), command("Paste", 6)}
                                            << "Copy Paste";
        QTest::newRow("submenu kept") << QList{submenu("Share", {command("Mail", 40), separator()})} << "Share>[Mail]";
        QTest::newRow("only separators") << QList{separator(), separator()} << "";
    }

    void menusConvertWithoutStraySeparatorsOrEmptySubmenus()
    {
        QFETCH(QList<ORVOChromiumMenuItem>, menu);
        QFETCH(QString, shape);
        // The fetched column hides the function of the same name, hence the leading colons.
        QCOMPARE(::shape(ChromiumEngine::cleanedMenu(menu)), shape);
    }

    void aMenuAnswersOnceWithTheChosenTag()
    {
        World world;
        BrowserTab *tab = world.services->mainModel()->selectedTab();
        FakePage &page = World::page(*tab);
        QList<qint64> answers;
        const auto completion = [&](qint64 tag) { answers << tag; };
        const QList<ORVOChromiumMenuItem> menu{command("Back", 0, false), command("Copy", 5, true, true)};

        // A page in no window gets no menu.
        page.pageDelegate->chromiumMenu(menu, QPointF(1, 1), completion);
        // No events have been processed yet, so the refusal came from within the call itself.
        QCOMPARE(answers, QList<qint64>{-1});
        QVERIFY(world.menus.isEmpty());

        QQuickWindow window;
        QQuickItem *view = tab->pageView();
        view->setParentItem(window.contentItem());
        view->setPosition(QPointF(100, 50));
        answers.clear();
        page.pageDelegate->chromiumMenu(menu, QPointF(10, 20), completion);
        QCOMPARE(world.menus.size(), 1);
        const ShownMenu shown = world.menus.takeFirst();
        // The page gives a point in its own coordinates; with the view at (100, 50), (10, 20)
        // becomes (110, 70) in the window.
        QCOMPARE(shown.point, QPointF(110, 70));
        QVERIFY(!shown.items.at(0).enabled);
        QVERIFY(shown.items.at(1).checked);
        // A choice, then the dismissal posted after it: only the tag counts.
        shown.pick(shown.items.at(1).tag);
        shown.onDismiss();
        QCoreApplication::processEvents();
        QCOMPARE(answers, QList<qint64>{5});

        // Closed without a choice: -1, once.
        answers.clear();
        page.pageDelegate->chromiumMenu(menu, QPointF(0, 0), completion);
        const ShownMenu dismissed = world.menus.takeFirst();
        // Dismissing answers nothing straight away. The -1 waits for the event loop, which leaves
        // time for a choice to take precedence, and a second dismissal must not add another.
        dismissed.onDismiss();
        dismissed.onDismiss();
        QCOMPARE(answers, QList<qint64>{});
        QCoreApplication::processEvents();
        QCOMPARE(answers, QList<qint64>{-1});

        // Nothing usable: cancelled at once.
        answers.clear();
        page.pageDelegate->chromiumMenu({separator()}, QPointF(0, 0), completion);
        QCOMPARE(answers, QList<qint64>{-1});
        // The window is declared after world and so is destroyed first; the view, which belongs to
        // the tab, leaves it beforehand.
        view->setParentItem(nullptr);
    }

    void withoutAPageEveryAnswerIsNeutral()
    {
        World world(false);
        ChromiumEngine engine(ChromiumEngine::Host{}, std::nullopt);
        QVERIFY(!engine.page());
        QVERIFY(engine.view());
        QVERIFY(engine.url().isEmpty());
        QCOMPARE(engine.progress(), 0.0);
        // Both flags start at the value the test does not want, so a callback that never ran would
        // fail it. The checks follow at once, so the answers must come before the calls return.
        bool snapshotAnswered = false;
        engine.snapshot([&](QImage image) { snapshotAnswered = image.isNull(); });
        QVERIFY(snapshotAnswered);
        bool found = true;
        engine.find("x", false, [&](bool answer) { found = answer; });
        QVERIFY(!found);
        engine.setZoom(2.0);
        // The zoom is remembered even though there is no page to apply it to.
        QCOMPARE(engine.zoom(), 2.0);
    }

    void pageItemsAreKnownAsWebPages()
    {
        World world;
        BrowserTab *tab = world.services->mainModel()->selectedTab();
        QQuickItem *pageItem = tab->pageView();
        QQuickItem inner;
        inner.setParentItem(pageItem);
        QQuickItem deeper;
        deeper.setParentItem(&inner);
        QQuickItem sibling;
        BrowserEngines &engines = world.services->engines();
        // The item lies two levels below the page item, so a check of the direct parent alone
        // would not find it.
        QVERIFY(engines.contains(&deeper));
        QVERIFY(!engines.contains(&sibling));
        QVERIFY(engines.all().contains(pageItem));
        // These items live on the stack, so they are detached before closing the tab destroys the
        // page item above them.
        deeper.setParentItem(nullptr);
        inner.setParentItem(nullptr);
        const QPointer<QQuickItem> watched(pageItem);
        const qsizetype registered = engines.all().size();
        world.services->mainModel()->close(tab);
        // Lets pending work finish before checking that the page item is gone.
        World::settle();
        QVERIFY(!watched);
        // The fresh tab's item came, the closed one's went.
        QCOMPARE(engines.all().size(), registered);
        QVERIFY(!engines.all().contains(nullptr));
    }
};

ORVO_TEST_MAIN(ChromiumEngineTest)
#include "tst_chromiumengine.moc"
