// The Explorer window in the running system over the real engine and a loopback server, driven
// with the mouse and the keyboard as a person drives it.

#include "Apps/Explorer/Window/ExplorerPanels.h"
#include "Apps/Explorer/Window/FindBarFocus.h"
#include "Model/Browser/BrowserHistory.h"
#include "Model/Browser/BrowserPrefs.h"
#include "Model/Browser/BrowserWindows.h"
#include "Model/Browser/ExplorerFind.h"
#include "Model/Browser/HistoryEntry.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/Search/SearchResultsModel.h"
#include "Model/Windows/ConfirmCenter.h"

#include "EngineTestMain.h"
#include "ExplorerScene.h"
#include "Waits.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>

#include <algorithm>

namespace {

const QByteArray kPageA = R"html(<html><head><title>A</title></head><body style="margin:0;background:white">
<h1 style="font:40px sans-serif;margin:20px">Loopback page</h1>
<p style="font:20px sans-serif;margin:20px">needle one, needle two, needle three</p>
<img src="/square.svg" width="160" height="160" style="margin:20px"></body></html>)html";
const QByteArray kSquare = "<svg xmlns='http://www.w3.org/2000/svg' width='160' height='160'> <rect width='160' height='160' fill='#2a7de1'/><circle cx='80' cy='80' r='50' fill='#ffcc00'/></svg>";
// A text field clear of the point the tests click to focus the page itself; the title says
// whether it has the focus and what it holds.
const QByteArray kForm = R"html(<html><head><title>form</title></head><body style="margin:0">
<input id="t" style="position:absolute;left:40px;top:120px;width:300px;height:50px;font-size:20px"
 onfocus="document.title = 'v:' + this.value" oninput="document.title = 'v:' + this.value"
 onblur="document.title = 'form'"></body></html>)html";
// Three matches far apart, each beyond the first screen; the title tells how far the page has
// scrolled.
const QByteArray kNeedles = R"html(<html><head><title>needles</title></head><body style="margin:0;font:20px sans-serif"
 onscroll="document.title = 's:' + Math.round(scrollY)"><div style="height:3000px"></div><p>needle one</p>
<div style="height:3000px"></div><p>needle two</p><div style="height:3000px"></div><p>needle three</p>
<div style="height:3000px"></div></body></html>)html";
// A page that pulls the focus into its field and fires key events at itself every millisecond.
const QByteArray kHostile = R"html(<html><head><title>hostile</title></head><body>
<input id="t"><script>const t = document.getElementById('t');
setInterval(() => { t.focus(); window.focus();
  for (const key of ['w', 't', 'l', 'a'])
    t.dispatchEvent(new KeyboardEvent('keydown', {key, ctrlKey: true, bubbles: true})); }, 1);
</script></body></html>)html";
const QByteArray kPageB = "<html><head><title>B</title></head><body>b</body></html>";
// Says something, then asks for a name; the title shows the answer.
const QByteArray kAsking = R"html(<html><head><title>asking</title></head><body><script>
setTimeout(() => { alert('hello'); document.title = 'p:' + prompt('name?'); }, 100);
</script></body></html>)html";
const QByteArray kPageC = "<html><head><title>C</title></head><body>c</body></html>";
// Asks from its first script on and never stops.
const QByteArray kAskingForever = R"html(<html><head><title>forever</title></head><body><script>
for (;;) alert('again');
</script></body></html>)html";

enum class Focus { address, page, pageField };

// The loopback server's pages.
LoopbackHttpServer::Answer serve(const LoopbackHttpServer::Request &request)
{
    LoopbackHttpServer::Answer response;
    response.contentType = "text/html";
    if (request.path == "/a")
        response.body = kPageA;
    else if (request.path == "/square.svg")
        response = {.status = 200, .body = kSquare, .contentType = "image/svg+xml"};
    else if (request.path == "/form")
        response.body = kForm;
    else if (request.path == "/needles")
        response.body = kNeedles;
    else if (request.path == "/hostile")
        response.body = kHostile;
    else if (request.path == "/b")
        response.body = kPageB;
    else if (request.path == "/asking")
        response.body = kAsking;
    else if (request.path == "/c" || request.path == "/d")
        response.body = kPageC;
    else if (request.path == "/asking-forever")
        response.body = kAskingForever;
    else
        response.status = 404;
    return response;
}

} // namespace

class ExplorerSceneTest : public ExplorerScene
{
    Q_OBJECT

public:
    using ExplorerScene::ExplorerScene;

private:
    int requestsFor(const QByteArray &path) const
    {
        int count = 0;
        for (const LoopbackHttpServer::Request &r : m_server->log())
            count += r.target == path ? 1 : 0;
        return count;
    }

    // A point of the page area, from its top-left corner.
    QPoint pagePoint(QPointF at) { return inWindow("explorerWebViewHost")->mapToScene(at).toPoint(); }

    // Types the text a key at a time into the focused item.
    void typeText(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(m_window, c.toLatin1());
    }

    bool inHistory(const QUrl &url)
    {
        const QList<HistoryEntry> &entries = browser().history().entries();
        return std::any_of(entries.cbegin(), entries.cend(),
                           [&](const HistoryEntry &entry) { return entry.url == url.toString(); });
    }

    void focusExplorer()
    {
        system().windows().focus(kExplorer.toString());
        QTRY_VERIFY(view() && view()->isFront());
    }

    bool pageHasFocus()
    {
        QQuickItem *focused = m_window->activeFocusItem();
        for (QQuickItem *item = focused; item; item = item->parentItem()) {
            if (item == tab()->pageView())
                return true;
        }
        return false;
    }

    // A shown text item of the window, popups included, holding exactly that text.
    QQuickItem *shownText(const QString &text)
    {
        for (QQuickItem *item : SceneQuery::textsHolding(m_window->contentItem(), text)) {
            if (item->isVisible() && item->property("text").toString() == text)
                return item;
        }
        return nullptr;
    }

    QQuickItem *addressInput()
    {
        return SceneQuery::named(inWindow("explorerAddressField"), QStringLiteral("orvoTextFieldInput")).value(0);
    }

    // Puts the keyboard focus where the test wants it, on the form page of the current tab.
    void focusOn(Focus where)
    {
        focusExplorer();
        switch (where) {
        case Focus::address:
            // A field that was just told to give up the focus does so on a later turn; a click
            // before that would land on a field that is about to let go.
            QTRY_COMPARE(m_window->activeFocusItem() == addressInput(), view()->fieldFocused());
            QTest::mouseClick(m_window, Qt::LeftButton, {}, centre(inWindow("explorerAddressField")));
            QTRY_VERIFY(view()->fieldFocused() && inWindow("explorerAddressField")->hasActiveFocus());
            break;
        case Focus::page:
            QTest::mouseClick(m_window, Qt::LeftButton, {}, pagePoint({500, 300}));
            QTRY_VERIFY(pageHasFocus());
            break;
        case Focus::pageField:
            // A page just loaded or brought back from the background drops input until its
            // renderer has caught up, so click the field until the page says it has the focus.
            // A renderer starved by a loaded machine has been seen to take over 30 s for that,
            // so this one wait allows twice what the others do.
            const QDeadlineTimer deadline(2 * OrvoTest::kWaitMs);
            bool focused = false;
            while (!focused && !deadline.hasExpired()) {
                QTest::mouseClick(m_window, Qt::LeftButton, {}, pagePoint({190, 145}));
                focused = QTest::qWaitFor([&] { return pageHasFocus() && tab()->title().startsWith(QStringLiteral("v:")); }, 500);
            }
            // What the tab showed, for a page that never took the click.
            QVERIFY2(focused, qPrintable(QStringLiteral("title %1, address %2, loading %3, failed %4, page has the focus %5")
                                             .arg(tab()->title(), tab()->address())
                                             .arg(tab()->isLoading()).arg(tab()->hasFailed()).arg(pageHasFocus())));
            break;
        }
    }

private Q_SLOTS:
    void initTestCase() { startExplorer(serve); }

    // A new window makes none of what it hides until it is first shown: the error and offline
    // pages, the find bar and the start page's form.
    void aNewWindowMakesNoneOfItsHiddenParts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("error page") << "explorerErrorReason";
        QTest::newRow("offline page") << "explorerOfflineHint";
        QTest::newRow("find bar") << "explorerFindField";
        QTest::newRow("favourite form") << "favoritesNameField";
    }

    void aNewWindowMakesNoneOfItsHiddenParts()
    {
        QFETCH(QString, name);
        // The start page's foot, which holds the form, is laid out.
        QTRY_VERIFY(inWindow("favoritesForm"));
        QCOMPARE(SceneQuery::named(app(), name), QList<QQuickItem *>());
    }

    // Typed into the field with Return: an address loads, words search with the chosen engine,
    // a script is a search too and never runs in the page.
    void typedAddressesLoadAndWordsSearch()
    {
        // Ctrl+A with the focus on nothing that edits text selects nothing and ends.
        m_window->contentItem()->forceActiveFocus();
        QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
        focusOn(Focus::address);
        const QString address = QString::fromLatin1(m_server->origin() + "/a");
        QTest::keySequence(m_window, QKeySequence::SelectAll);
        typeText(address);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(tab()) && tab()->title() == QStringLiteral("A"), 30000);
        QVERIFY(!view()->fieldFocused());
        QCOMPARE(view()->field(), QStringLiteral("127.0.0.1"));
        QTRY_VERIFY(inHistory(page("/a")));

        browser().prefs().search()->setSearchEngine(SearchEngine::duckDuckGo);
        for (const QString &typed : {QStringLiteral("loopback words"), QStringLiteral("javascript:document.title='ran'")}) {
            focusOn(Focus::address);
            QTest::keySequence(m_window, QKeySequence::SelectAll);
            typeText(typed);
            QTest::keyClick(m_window, Qt::Key_Return);
            QTRY_COMPARE(QUrl(tab()->address()).host(), QStringLiteral("duckduckgo.com"));
            QVERIFY(tab()->title() != QStringLiteral("ran"));
        }
        browser().prefs().search()->setSearchEngine(SearchEngine::google);
        // The search fails without the internet: the error page shows, and Try Again reloads.
        QTRY_VERIFY_WITH_TIMEOUT(tab()->hasFailed(), 30000);
        QTRY_VERIFY(inWindow("explorerErrorPage")->isVisible());
        load(tab(), "/a");
        QTRY_VERIFY(!inWindow("explorerErrorPage")->isVisible());
    }

    // Every key of the window works with the focus in the address field, in the page and in a
    // text field of the page.
    void keysWorkWhereverTheFocusIs_data()
    {
        QTest::addColumn<Focus>("focus");
        QTest::newRow("address field") << Focus::address;
        QTest::newRow("page") << Focus::page;
        QTest::newRow("text field of the page") << Focus::pageField;
    }

    void keysWorkWhereverTheFocusIs()
    {
        QFETCH(Focus, focus);
        // Two tabs: the first on page A, the second on the form with B behind it and C ahead.
        closeAllButOneTab();
        load(tab(), "/a");
        BrowserTab *first = tab();
        BrowserTab *form = model().newTab(std::nullopt, nullptr, true, nullptr);
        load(form, "/b");
        load(form, "/form");
        load(form, "/c");
        form->back();
        QTRY_VERIFY_WITH_TIMEOUT(loaded(form) && form->address() == page("/form").toString(), 30000);

        struct Key
        {
            const char *name;
            QKeyCombination key;
            std::function<bool()> done;
            std::function<void()> undo = [] {};
            std::function<void()> before = [] {};
        };
        int reloads = 0;
        auto openTab = [&](const QString &address) {
            const auto tabs = model().tabs();
            return std::any_of(tabs.cbegin(), tabs.cend(), [&](BrowserTab *t) { return t->address() == address; });
        };
        const QList<Key> keys = {
            {"new tab", Qt::CTRL | Qt::Key_T, [&] { return model().tabCount() == 3; }, [&] { model().close(tab()); }},
            {"reopen closed tab", Qt::CTRL | Qt::SHIFT | Qt::Key_T,
             [&] { return model().tabCount() == 2 && openTab(page("/a").toString()); },
             [&] { first = model().tabs().constFirst() == form ? model().tabs().at(1) : model().tabs().constFirst(); },
             [&] { model().close(first); }},
            {"focus address", Qt::CTRL | Qt::Key_L, [&] { return view()->fieldFocused(); }, [&] { view()->escape(); }},
            {"find", Qt::CTRL | Qt::Key_F, [&] { return model().find()->visible() && view()->findBar()->focused(); },
             [&] { view()->findBar()->close(); }},
            {"reload", Qt::CTRL | Qt::Key_R, [&] { return requestsFor("/form") > reloads; }},
            {"zoom in", Qt::CTRL | Qt::Key_Equal, [&] { return qFuzzyCompare(form->zoom(), 1.1); },
             [&] { form->setZoom(1); }},
            {"zoom in with plus", Qt::CTRL | Qt::Key_Plus, [&] { return qFuzzyCompare(form->zoom(), 1.1); },
             [&] { form->setZoom(1); }},
            {"zoom in with shifted plus", Qt::CTRL | Qt::SHIFT | Qt::Key_Plus,
             [&] { return qFuzzyCompare(form->zoom(), 1.1); }, [&] { form->setZoom(1); }},
            {"zoom in on the numpad", QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus),
             [&] { return qFuzzyCompare(form->zoom(), 1.1); }, [&] { form->setZoom(1); }},
            {"zoom out", Qt::CTRL | Qt::Key_Minus, [&] { return qFuzzyCompare(form->zoom(), 0.9); },
             [&] { form->setZoom(1); }},
            {"actual size", Qt::CTRL | Qt::Key_0, [&] { return form->zoom() == 1.0; }, [] {},
             [&] { form->setZoom(1.5); }},
            {"next tab", Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight, [&] { return tab() == first; }},
            {"next tab as a brace", Qt::CTRL | Qt::Key_BraceRight, [&] { return tab() == first; }},
            {"previous tab", Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft, [&] { return tab() == first; }},
            {"previous tab as a brace", Qt::CTRL | Qt::Key_BraceLeft, [&] { return tab() == first; }},
            {"back", Qt::CTRL | Qt::Key_BracketLeft,
             [&] { return loaded(form) && form->address() == page("/b").toString(); }, [&] { form->forward(); }},
            {"forward", Qt::CTRL | Qt::Key_BracketRight,
             [&] { return loaded(form) && form->address() == page("/c").toString(); }, [&] { form->back(); }},
            {"settings", Qt::CTRL | Qt::Key_Semicolon,
             [&] { return system().windows().hasWindow(WindowKey::explorerSettings().toString()); },
             [&] { system().windows().close(WindowKey::explorerSettings().toString()); }},
            {"history", Qt::CTRL | Qt::Key_Y, [&] { return view()->panels()->showHistory(); },
             [&] { view()->panels()->setShowHistory(false); }},
            {"private window", Qt::CTRL | Qt::SHIFT | Qt::Key_N,
             [&] { return browser().windows().models().size() == 1; },
             [&] {
                 const QUuid id = browser().windows().models().keys().constFirst();
                 system().windows().close(WindowKey::browser(id).toString());
             }},
            {"downloads", Qt::CTRL | Qt::ALT | Qt::Key_L, [&] { return view()->panels()->showDownloads(); },
             [&] { view()->panels()->setShowDownloads(false); }},
        };
        for (const Key &key : keys) {
            key.before();
            model().select(form);
            QTRY_VERIFY(loaded(form));
            focusOn(focus);
            // A page that never took the focus would only run the keys after it out of time.
            QVERIFY2(!QTest::currentTestFailed(), key.name);
            reloads = requestsFor("/form");
            QTest::keyClick(m_window, key.key.key(), key.key.keyboardModifiers());
            QTRY_VERIFY2_WITH_TIMEOUT(key.done(), key.name, 30000);
            key.undo();
            // Says, when it fails, after which key and where the tab is.
            QTRY_VERIFY2_WITH_TIMEOUT(loaded(form) && form->address() == page("/form").toString(),
                                      qPrintable(QStringLiteral("after %1: %2, loading %3").arg(QString::fromLatin1(key.name),
                                          form->address()).arg(form->isLoading())),
                                      30000);
        }
        focusExplorer();
    }

    // With the focus in a text field of the page, the editing keys are the page's: select all,
    // copy and paste act on the field's text, not on the window or the desktop.
    void editingKeysInAPageFieldGoToThePage()
    {
        closeAllButOneTab();
        load(tab(), "/form");
        focusOn(Focus::pageField);
        typeText(QStringLiteral("abc"));
        QTRY_COMPARE(tab()->title(), QStringLiteral("v:abc"));
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m_window, Qt::Key_C, Qt::ControlModifier);
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("abc"));
        QTest::keyClick(m_window, Qt::Key_End);
        QTest::keyClick(m_window, Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(tab()->title(), QStringLiteral("v:abcabc"));
        // Select all and typing over it: the selection was the field's whole text.
        QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
        typeText(QStringLiteral("x"));
        QTRY_COMPARE(tab()->title(), QStringLiteral("v:x"));
        QVERIFY(view()->isFront());
        focusExplorer();
    }

    void searchOpenedFromTheDockTakesTheKeysFromThePage_data()
    {
        QTest::addColumn<Focus>("focus");
        QTest::newRow("page") << Focus::page;
        QTest::newRow("text field of the page") << Focus::pageField;
    }

    // Clicked in the Dock while the page has the keys, Search takes them into its field, as it
    // does when opened by its key: typing searches and Return runs the first row.
    void searchOpenedFromTheDockTakesTheKeysFromThePage()
    {
        QFETCH(Focus, focus);
        closeAllButOneTab();
        load(tab(), "/form");
        focusOn(focus);
        QQuickItem *icon = SceneQuery::named(m_window->contentItem(), QStringLiteral("dockIcon-spotlight")).value(0);
        QVERIFY(icon);
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre(icon));
        QTRY_VERIFY(system().overlays().spotlightOpen());
        QQuickItem *field = SceneQuery::named(m_window->contentItem(), QStringLiteral("searchField")).value(0);
        QVERIFY(field);
        QQuickItem *input = SceneQuery::named(field, QStringLiteral("orvoTextFieldInput")).value(0);
        QTRY_VERIFY(input && input->hasActiveFocus());
        typeText(QStringLiteral("settings"));
        QTRY_COMPARE(m_services->root().search().query(), QStringLiteral("settings"));
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY(system().windows().hasWindow(WindowKey::app(AppID::settings).toString()));
        QVERIFY(!system().overlays().spotlightOpen());
        QVERIFY(!tab()->title().contains(u's'));
        system().windows().close(WindowKey::app(AppID::settings).toString());
        focusExplorer();
    }

    // A page that keeps pulling the focus and firing key events at itself takes neither the
    // address field's typing nor the window's keys.
    void aPageThatStealsFocusTakesNoKeys()
    {
        closeAllButOneTab();
        load(tab(), "/hostile");
        focusOn(Focus::address);
        OrvoTest::expectNothingFor(300);
        QVERIFY(view()->fieldFocused());
        QTest::keySequence(m_window, QKeySequence::SelectAll);
        typeText(QString::fromLatin1(m_server->origin() + "/b"));
        QCOMPARE(view()->field(), QString::fromLatin1(m_server->origin() + "/b"));
        QTest::keyClick(m_window, Qt::Key_T, Qt::ControlModifier);
        QTRY_COMPARE(model().tabCount(), 2);
        QTest::keyClick(m_window, Qt::Key_W, Qt::ControlModifier);
        QTRY_COMPARE(model().tabCount(), 1);
        QCOMPARE(tab()->title(), QStringLiteral("hostile"));
        focusExplorer();
    }

    // Ctrl+F opens the bar with the focus in its field; what is typed is the query, each change
    // and Return search the page, and the answer shows beside the field. Closing empties the query.
    void findBarSearchesThePage()
    {
        closeAllButOneTab();
        load(tab(), "/needles");
        focusOn(Focus::page);
        QTest::keyClick(m_window, Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(inWindow("explorerFindField")->hasActiveFocus());
        QTRY_VERIFY(inWindow("explorerFindBar")->isVisible());
        // Typed a letter at a time, each change searches, overtaking the search before it; the
        // answer shown is the whole word's, found in any case.
        QQuickItem *result = inWindow("explorerFindResult");
        const auto shown = [&] { return result->isVisible() ? result->property("text").toString() : QString(); };
        typeText(QStringLiteral("NEEDLE"));
        QTRY_COMPARE(model().find()->text(), QStringLiteral("NEEDLE"));
        QTRY_COMPARE(shown(), QStringLiteral("Found"));
        OrvoTest::expectNothingFor(500);
        QCOMPARE(shown(), QStringLiteral("Found"));
        // Return and Next step forward through the matches, each scrolled into view, and Previous
        // steps back to the one before.
        const auto scrolled = [&] {
            const QString title = tab()->title();
            return title.startsWith(QStringLiteral("s:")) ? title.mid(2).toInt() : -1;
        };
        QTRY_VERIFY(scrolled() > 2000);
        const int first = scrolled();
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY(std::abs(scrolled() - first) > 2000);
        const int second = scrolled();
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre(inWindow("explorerFindNext")));
        QTRY_VERIFY(std::abs(scrolled() - second) > 2000);
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre(inWindow("explorerFindPrevious")));
        QTRY_VERIFY(std::abs(scrolled() - second) < 100);
        QCOMPARE(shown(), QStringLiteral("Found"));
        // A letter more that the page does not hold.
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre(inWindow("explorerFindField")));
        QTest::keyClick(m_window, Qt::Key_End);
        typeText(QStringLiteral("s"));
        QTRY_COMPARE(shown(), QStringLiteral("Not found"));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre(inWindow("explorerFindClose")));
        QTRY_VERIFY(!model().find()->visible());
        QCOMPARE(model().find()->text(), QString());
        QVERIFY(!inWindow("explorerFindResult")->isVisible());
    }

    // With the find bar open, Escape in the address field is the field's: it gives up the focus and
    // the bar stays.
    void escapeInTheAddressFieldLeavesTheFindBar()
    {
        closeAllButOneTab();
        load(tab(), "/a");
        focusOn(Focus::page);
        QTest::keyClick(m_window, Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(model().find()->visible());
        focusOn(Focus::address);
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!view()->fieldFocused());
        QVERIFY(model().find()->visible());
        view()->findBar()->close();
    }

    // Ctrl+L and a click into the field select the whole address, so typing replaces it; Ctrl+L
    // selects it again while the field has the focus already.
    void theAddressFieldTakesTheFocusWithTheAddressSelected()
    {
        closeAllButOneTab();
        load(tab(), "/a");
        const auto selected = [&] { return addressInput()->property("selectedText").toString(); };
        focusOn(Focus::page);
        QTest::keyClick(m_window, Qt::Key_L, Qt::ControlModifier);
        QTRY_COMPARE(selected(), tab()->address());
        QTest::keyClick(m_window, Qt::Key_End);
        QCOMPARE(selected(), QString());
        QTest::keyClick(m_window, Qt::Key_L, Qt::ControlModifier);
        QTRY_COMPARE(selected(), tab()->address());
        view()->escape();
        focusOn(Focus::address);
        QTRY_COMPARE(selected(), tab()->address());
        typeText(QStringLiteral("x"));
        QCOMPARE(view()->field(), QStringLiteral("x"));
        view()->escape();
        focusExplorer();
    }

    // A favourite's tip shows its address as it stands, as every text from outside: markup in it
    // neither sizes the tip nor fetches anything.
    void tipsShowTextFromOutsideAsItStands()
    {
        closeAllButOneTab();
        const QString address = QStringLiteral("<img height=850>");
        browser().prefs().setFavorites({Favorite{QUuid::createUuid(), QStringLiteral("Mark"), address}});
        tab()->showFavorites();
        focusExplorer();
        QQuickItem *tile = nullptr;
        QTRY_VERIFY((tile = inWindow("favoriteTile")) && tile->isVisible());
        QTest::mouseMove(m_window, centre(tile));
        QQuickItem *tip = nullptr;
        QTRY_VERIFY((tip = shownText(address)));
        QVERIFY2(tip->property("contentHeight").toReal() < 100, qPrintable(QString::number(tip->property("contentHeight").toReal())));
        QTest::mouseMove(m_window, QPoint(2, m_window->height() - 2));
        browser().prefs().setFavorites({});
    }

    // Ctrl+W closes the selected tab of the Explorer window in front, and the settings window
    // when that is in front, leaving the tabs alone.
    void closeWindowKeyClosesATabOrTheSettingsWindow()
    {
        closeAllButOneTab();
        load(tab(), "/a");
        BrowserTab *second = model().newTab(page("/b"), nullptr, true, nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(second), 30000);
        focusOn(Focus::page);
        QTest::keyClick(m_window, Qt::Key_W, Qt::ControlModifier);
        QTRY_COMPARE(model().tabCount(), 1);
        QVERIFY(system().windows().hasWindow(kExplorer.toString()));

        model().newTab(page("/b"), nullptr, true, nullptr);
        system().windows().openExplorerSettings();
        QTRY_VERIFY(!view()->isFront());
        QTest::keyClick(m_window, Qt::Key_W, Qt::ControlModifier);
        QTRY_VERIFY(!system().windows().hasWindow(WindowKey::explorerSettings().toString()));
        QCOMPARE(model().tabCount(), 2);
        focusExplorer();
    }

    // A private window's pages stay out of the history; the main window's enter it.
    void privateWindowsKeepNoHistory()
    {
        focusOn(Focus::address);
        QTest::keyClick(m_window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE(browser().windows().models().size(), 1);
        const QUuid id = browser().windows().models().keys().constFirst();
        const WindowKey key = WindowKey::browser(id);
        ExplorerModel *privateModel = browser().windows().models().value(id);
        QVERIFY(privateModel->isPrivate());
        QTRY_VERIFY(view(key) && view(key)->isFront());
        QTRY_VERIFY(inWindow("explorerPrivateBadge", key) && inWindow("explorerPrivateBadge", key)->isVisible());

        QTRY_VERIFY(settled(inWindow("explorerAddressField", key)));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre(inWindow("explorerAddressField", key)));
        QTRY_VERIFY(view(key)->fieldFocused());
        typeText(QString::fromLatin1(m_server->origin() + "/d"));
        QTest::keyClick(m_window, Qt::Key_Return);
        BrowserTab *privateTab = privateModel->selectedTab();
        QTRY_VERIFY_WITH_TIMEOUT(loaded(privateTab) && privateTab->title() == QStringLiteral("C"), 30000);
        QVERIFY(!inHistory(page("/d")));

        system().windows().close(key.toString());
        QTRY_VERIFY(browser().windows().models().isEmpty());
        focusExplorer();
        load(tab(), "/d");
        QTRY_VERIFY(inHistory(page("/d")));
    }

    // A right click on the shown page opens the page's own menu; with a panel over the window the
    // page takes no click and shows nothing of its own.
    void rightClicksReachThePage()
    {
        load(tab(), "/a");
        focusExplorer();
        ContextMenuCenter &menus = m_services->root().menus();
        QTest::mouseClick(m_window, Qt::RightButton, {}, pagePoint({500, 400}));
        QTRY_VERIFY(menus.isOpen());
        QStringList titles;
        for (const MenuItem &item : menus.menuItems().items)
            titles.append(item.title);
        QVERIFY2(titles.contains(QStringLiteral("Reload")), qPrintable(titles.join(u',')));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!menus.isOpen());

        view()->panels()->setShowHistory(true);
        QTRY_VERIFY(!view()->pageAcceptsInput());
        QTest::mouseClick(m_window, Qt::RightButton, {}, pagePoint({500, 400}));
        OrvoTest::expectNothingFor(300);
        if (menus.isOpen()) {
            for (const MenuItem &item : menus.menuItems().items)
                QVERIFY(item.title != QStringLiteral("Reload"));
        }
        QTest::keyClick(m_window, Qt::Key_Escape);
        view()->panels()->setShowHistory(false);
    }

    // A page's question shows on the system's card over its own page only, holding the keys of
    // the front window: the chrome above it stays usable.
    void aPagesQuestionShowsOverItsPage()
    {
        closeAllButOneTab();
        focusExplorer();
        tab()->load(page("/asking"));
        QQuickItem *dialog = inWindow("explorerPageDialog");
        QVERIFY(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(SceneQuery::visibleNamed(dialog, QStringLiteral("confirmCard")).size() == 1, 30000);
        QQuickItem *card = SceneQuery::visibleNamed(dialog, QStringLiteral("confirmCard")).first();
        QQuickItem *area = inWindow("explorerPageArea");
        QVERIFY(area->mapRectToScene(QRectF(0, 0, area->width(), area->height()))
                    .contains(card->mapRectToScene(QRectF(0, 0, card->width(), card->height()))));
        QCOMPARE(SceneQuery::firstNamed(card, "confirmMessage")->property("text").toString(), QStringLiteral("hello"));
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_COMPARE(tab()->dialog()->message(), QStringLiteral("name?"));
        // The card that asked before may still be leaving: the field is the shown one's.
        QTRY_VERIFY(SceneQuery::visibleNamed(dialog, QStringLiteral("confirmFieldInput")).size() == 1
                    && SceneQuery::visibleNamed(dialog, QStringLiteral("confirmFieldInput")).first()->hasActiveFocus());
        typeText(QStringLiteral("abc"));
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_COMPARE(tab()->title(), QStringLiteral("p:abc"));

        // While a question shows, the address field still takes a click.
        tab()->reload();
        QTRY_VERIFY_WITH_TIMEOUT(tab()->dialog()->hasRequest(), 30000);
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre(inWindow("explorerAddressField")));
        QTRY_VERIFY(view()->fieldFocused());
        view()->escape();
        // The next page takes the question along.
        load(tab(), "/a");
        QTRY_VERIFY(!tab()->dialog()->hasRequest());
    }

    // A page that asks from its first script on and never stops lets the user go on to another
    // page of its site, typed into the address field.
    void aPageThatKeepsAskingGivesWayToATypedAddress()
    {
        closeAllButOneTab();
        load(tab(), "/b");
        tab()->load(page("/asking-forever"));
        QTRY_VERIFY_WITH_TIMEOUT(tab()->dialog()->hasRequest(), 30000);
        focusOn(Focus::address);
        QTest::keySequence(m_window, QKeySequence::SelectAll);
        typeText(QString::fromLatin1(m_server->origin() + "/c"));
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(tab()) && tab()->title() == QStringLiteral("C"), 30000);
        QVERIFY(!tab()->dialog()->hasRequest());
    }

    // With Explorer open on a page that does not move, the desktop draws nothing.
    void aStaticPageLeavesTheDesktopIdle()
    {
        load(tab(), "/a");
        focusExplorer();
        QTest::mouseMove(m_window, QPoint(2, m_window->height() - 2));
        OrvoTest::waitUntilAtRest(m_window);
        const int frames = OrvoTest::framesOver(m_window, 4000).drawn;
        qInfo("Explorer open on a static page: %d frames in 4 s", frames);
        QVERIFY2(frames <= 2, qPrintable(QString::number(frames)));
    }

    void cleanupTestCase() { stopExplorer(); }
};

ORVO_ENGINE_TEST_MAIN(ExplorerSceneTest)

#include "tst_explorer_scene.moc"
