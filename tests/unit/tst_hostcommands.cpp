/*
 * Checks the rows, shortcuts and actions of HostCommands against a SystemState driven by a manual
 * clock. Each test builds its own HostCommandsFixture, opens apps or triggers actions, and moves
 * the clock on before it looks at results that come later, such as a window's closing. A counter
 * per model stands in for browser tabs, and another counts relaunches. Two tests send real key
 * presses to a QML window with a focused text field; the others trigger actions or emit a
 * shortcut's signal directly, which needs no active window.
 */
#include "App/HostCommands.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/BrowserWindows.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/AppLifecycle.h"
#include "Platform/HostDisk.h"
#include "Platform/UserDefaults.h"

#include "ManualClock.h"
#include "SystemParts.h"
#include "TestMain.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QShortcut>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>

#include <memory>

namespace {
using Action = HostCommands::Action;

const WindowKey kFiles = WindowKey::app(AppID::files);
const WindowKey kMusic = WindowKey::app(AppID::music);
const WindowKey kExplorer = WindowKey::app(AppID::explorer);

// Members are built in the order they are declared, and each leans on earlier ones: parts on
// clock, browser on parts, clock and disk, and commands on state and mainExplorer. Moving one
// above what it uses would hand over an object that isn't built yet.
struct HostCommandsFixture
{
    HostCommandsFixture()
        : clock(QDateTime(QDate(2026, 6, 15), QTime(9, 41)))
        , parts(clock)
        , state(clock, parts.defaults, parts.localization, parts.confirm)
        , commands(state, &mainExplorer)
    {
        // Only the first action is counted; the restart test reads the count to see when the
        // relaunch comes.
        state.setPowerActions([this] { ++relaunches; }, [] {});
        state.windows().apps().registerWindows(AppID::explorer, browser.windows());
        // A browser model's tab count stands in for its tabs: two or more lose one, else nothing.
        commands.setTabCloser([this](ExplorerModel *model) {
            // Each call is recorded, also one that closes nothing, so that a test can show the
            // closer wasn't asked at all.
            closerCalls.append(model);
            // A model with no entry yet gets a count of 0 here, so a browser window whose tabs a
            // test never set has none to lose.
            int &count = tabs[model];
            if (count < 2)
                return false;
            // From 3 tabs two calls return true and leave 2, then 1; the third returns false, and
            // the command then closes the window itself.
            --count;
            return true;
        });
    }
    void open(AppID app)
    {
        // Advancing by zero gives work that is due at once its turn without moving the time on.
        state.windows().open(app);
        clock.advance(0);
    }
    bool isOpen(const WindowKey &key) const { return state.windows().states().contains(key); }
    // A key that has no window reads as a default-made state, so a false answer alone doesn't show
    // that the window is open.
    bool isMinimized(const WindowKey &key) const { return state.windows().states().value(key).isMinimized; }
    // An active window, carrying the commands' shortcuts, whose one item is a focused text field
    // holding "hello"; null when it cannot be made or made active.
    QQuickWindow *showTextField()
    {
        if (!qml)
            qml = std::make_unique<QQmlEngine>();
        QQmlComponent component(qml.get());
        component.setData("import QtQuick\n"
                          "Window { width: 200; height: 80; visible: true\n"
                          "  TextInput { objectName: 'field'; anchors.fill: parent; text: 'hello'; focus: true } }",
                          QUrl());
        fieldRoot.reset(component.create());
        // A failed create leaves the root null, and the cast of null is null as well, so one check
        // covers both a QML error and a root that is not a window.
        auto *window = qobject_cast<QQuickWindow *>(fieldRoot.get());
        if (!window) {
            qWarning("%s", qPrintable(component.errorString()));
            return nullptr;
        }
        commands.mountShortcuts(window);
        window->requestActivate();
        // The wait is bounded: where the window never becomes active the caller gets null and
        // fails its own check, instead of sending keys to a window that can't take them.
        return QTest::qWaitForWindowActive(window, OrvoTest::kWaitMs) ? window : nullptr;
    }

    ManualClock clock;
    SystemParts parts;
    HostDisk disk;
    BrowserServices browser{{parts.defaults, clock, disk, nullptr, parts.dir.filePath("history.json"), {}, {}, {}}};
    SystemState state;
    // A reference into browser, so it holds only as long as browser does; its address is also the
    // key of the main window's count in tabs.
    ExplorerModel &mainExplorer = *browser.mainModel();
    HostCommands commands;
    QHash<ExplorerModel *, int> tabs;
    QList<ExplorerModel *> closerCalls;
    int relaunches = 0;
    // Declared before fieldRoot so that it is destroyed after it: the objects made from QML must
    // go before their engine.
    std::unique_ptr<QQmlEngine> qml;
    std::unique_ptr<QObject> fieldRoot;
};

// Flattens each row to one string, so that a single comparison covers order, title, shortcut and
// grouping. A row with a separator above it starts with a bar, as in "| Duplicate Ctrl+D".
QStringList rows(const QList<HostCommands::Item> &items)
{
    QStringList list;
    for (const HostCommands::Item &item : items)
        list.append((item.separatorBefore ? "| " : "") + item.titleKey + " " + item.shortcutText());
    return list;
}
} // namespace

class HostCommandsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tablesHoldTheirRowsInOrder()
    {
        HostCommandsFixture f;
        QCOMPARE(rows(f.commands.editItems()),
                 QStringList({"Cut Ctrl+X", "Copy Ctrl+C", "Paste Ctrl+V", "Move Item Here Ctrl+Alt+V",
                              "Select All Ctrl+A", "Move to Trash Ctrl+Backspace", "| Duplicate Ctrl+D",
                              "Make Alias Ctrl+Super+A", "| Show Clipboard Ctrl+Shift+V"}));
        // No app is open here, so Ctrl+1 and Ctrl+2 stand for Music and Explorer; with Files in
        // front they become its layouts.
        QCOMPARE(rows(f.commands.systemItems()),
                 QStringList({"Search Ctrl+K", "Control Center Ctrl+Alt+C", "| Settings\u2026 Ctrl+,",
                              "Music Ctrl+1", "Explorer Ctrl+2", "Bazaro Ctrl+3", "| Close Window Ctrl+W",
                              "Minimize Window Ctrl+M", "Show Desktop Ctrl+Alt+D", "| Restart OrvoOS Ctrl+Alt+R",
                              "Quit OrvoOS Ctrl+Q"}));
        QCOMPARE(f.commands.menuTitle(), "OrvoOS");
        // The host's New command is gone: nothing answers Ctrl+N.
        for (const HostCommands::Item &item : f.commands.editItems() + f.commands.systemItems())
            QVERIFY(item.shortcut != QKeySequence(Qt::CTRL | Qt::Key_N));
    }

    void numberRowsFollowTheFocusedApp()
    {
        HostCommandsFixture f;
        QSignalSpy changed(&f.commands, &HostCommands::itemsChanged);
        int layouts = 0;
        // Only the icon layout gets a handler, which leaves the list layout to show what a row
        // without one does.
        f.commands.setHandler(Action::filesAsIcons, [&layouts] { ++layouts; });

        f.open(AppID::files);
        QVERIFY(changed.count() >= 1);
        // Rows 3 and 4 are the ones on Ctrl+1 and Ctrl+2, after Search, Control Center and
        // Settings.
        QCOMPARE(f.commands.systemItems()[3].titleKey, "as Icons");
        QCOMPARE(f.commands.systemItems()[4].titleKey, "as List");
        // Its layout handler is missing: the row is listed but does nothing.
        QVERIFY(!f.commands.isEnabled(Action::filesAsList));

        QWindow window;
        f.commands.mountShortcuts(&window);
        // Finds a shortcut by its keys, as the row behind Ctrl+1 or Ctrl+2 changes with the app in
        // front.
        const auto shortcutFor = [&](const QKeySequence &keys) -> QShortcut * {
            for (QShortcut *shortcut : f.commands.shortcuts())
                if (shortcut->key() == keys)
                    return shortcut;
            return nullptr;
        };
        QShortcut *one = shortcutFor(QKeySequence(Qt::CTRL | Qt::Key_1));
        QShortcut *two = shortcutFor(QKeySequence(Qt::CTRL | Qt::Key_2));
        QVERIFY(one && two);
        QVERIFY(one->isEnabled());
        QVERIFY(!two->isEnabled());
        Q_EMIT one->activated();
        QCOMPARE(layouts, 1);
        QVERIFY(!f.isOpen(kMusic));

        // The shortcuts found above stay in use: a change of the front app must give the same
        // objects new actions and a new enabled state, without mounting them again.
        f.open(AppID::music);
        QCOMPARE(f.commands.systemItems()[3].titleKey, "Music");
        QCOMPARE(f.commands.systemItems()[4].titleKey, "Explorer");
        QVERIFY(two->isEnabled());
        Q_EMIT two->activated();
        f.clock.advance(0);
        QVERIFY(f.isOpen(kExplorer));
        QCOMPARE(layouts, 1);
    }

    void shortcutsAreApplicationWideAndLeaveUnhandledKeysAlone()
    {
        HostCommandsFixture f;
        QWindow window;
        f.commands.mountShortcuts(&window);
        QList<QKeySequence> editKeys;
        for (const HostCommands::Item &item : f.commands.editItems())
            editKeys.append(item.shortcut);
        QList<QKeySequence> keys;
        for (QShortcut *shortcut : f.commands.shortcuts()) {
            QCOMPARE(shortcut->context(), Qt::ApplicationShortcut);
            // Two enabled shortcuts on the same keys are ambiguous to Qt, which then emits
            // activated for neither, so each key may occur once.
            QVERIFY2(!keys.contains(shortcut->key()), qPrintable(shortcut->key().toString()));
            keys.append(shortcut->key());
            // Edit keys and Quit stay with the focused item until the wiring hands in their actions.
            const bool wired = !editKeys.contains(shortcut->key()) && shortcut->key() != QKeySequence(Qt::CTRL | Qt::Key_Q);
            QCOMPARE(shortcut->isEnabled(), wired);
        }
        // Nine edit rows and eleven system rows, each with a shortcut of its own.
        QCOMPARE(keys.size(), 9 + 11);

        int copies = 0;
        // The handler comes after mounting, so this also checks that a shortcut already in place
        // is enabled by it.
        f.commands.setHandler(Action::copy, [&copies] { ++copies; });
        for (QShortcut *shortcut : f.commands.shortcuts()) {
            if (shortcut->key() == QKeySequence(Qt::CTRL | Qt::Key_C)) {
                QVERIFY(shortcut->isEnabled());
                Q_EMIT shortcut->activated();
            }
            if (shortcut->key() == QKeySequence(Qt::CTRL | Qt::Key_K))
                Q_EMIT shortcut->activated();
        }
        QCOMPARE(copies, 1);
        QVERIFY(f.state.overlays().spotlightOpen());
    }

    // Real key presses: a focused text field keeps its own editing keys, elsewhere the rows run.
    void focusedTextFieldTakesItsEditingKeysFirst()
    {
        HostCommandsFixture f;
        int selectAlls = 0;
        f.commands.setHandler(Action::selectAll, [&selectAlls] { ++selectAlls; });
        QQuickWindow *window = f.showTextField();
        QVERIFY(window);
        auto *field = window->findChild<QQuickItem *>("field");
        QVERIFY(field && field->hasActiveFocus());

        // The text field claims Ctrl+A before Qt matches shortcuts, so its text is selected and
        // the count stays at 0.
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(field->property("selectedText").toString(), "hello");
        QCOMPARE(selectAlls, 0);

        // Only the focus changes; the window stays active, so the same key now finds no taker
        // before the shortcut.
        field->setFocus(false);
        QVERIFY(!field->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(selectAlls, 1);
        QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
        QVERIFY(f.state.overlays().spotlightOpen());
    }

    // Ctrl+Q ends the program the way every quit does: through the lifecycle, which waits for the
    // engine and saves before it exits.
    void ctrlQQuitsThroughTheLifecycle()
    {
        HostCommandsFixture f;
        AppLifecycle lifecycle(f.clock, f.parts.defaults);
        QStringList events;
        lifecycle.setExit([&events] { events << "exit"; });
        connect(&lifecycle, &AppLifecycle::willTerminate, &lifecycle, [&events] { events << "willTerminate"; });
        // Without this handler the Quit shortcut is disabled and the key press below would do
        // nothing.
        f.commands.setHandler(Action::quit, [&lifecycle] { lifecycle.requestQuit(); });
        QQuickWindow *window = f.showTextField();
        QVERIFY(window);

        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
        // Quitting has begun within the key press itself, while the exit is only checked once the
        // clock has let waiting work run.
        QVERIFY(lifecycle.isQuitting());
        f.clock.advance(0);
        QCOMPARE(events, (QStringList{"willTerminate", "exit"}));
    }

    void closeAndMinimizeActOnTheFrontWindow()
    {
        HostCommandsFixture f;
        // Nothing open, then only a minimised window: both commands do nothing.
        f.commands.trigger(Action::closeWindow);
        f.commands.trigger(Action::minimizeWindow);
        f.open(AppID::files);
        f.state.windows().minimize(kFiles);
        f.clock.advance(0);
        f.commands.trigger(Action::closeWindow);
        f.commands.trigger(Action::minimizeWindow);
        // Time enough for a wrongly started close or minimize to show in the states checked next.
        f.clock.advance(1000);
        QVERIFY(f.isOpen(kFiles));
        QVERIFY(f.isMinimized(kFiles));

        // Opening Files again brings its minimized window back, and Music then opens in front of
        // it. Minimizing Music leaves Files as the front window, so the close that follows must
        // hit Files and not the minimized Music.
        f.open(AppID::files);
        f.open(AppID::music);
        f.commands.trigger(Action::minimizeWindow);
        f.clock.advance(1000);
        QVERIFY(f.isMinimized(kMusic));
        QVERIFY(!f.isMinimized(kFiles));
        f.commands.trigger(Action::closeWindow);
        f.clock.advance(1000);
        QVERIFY(!f.isOpen(kFiles));
        QVERIFY(f.isOpen(kMusic));
        // No browser window was open, so the tab closer must not have been asked.
        QVERIFY(f.closerCalls.isEmpty());
    }

    void closeWindowClosesABrowserTabBeforeTheWindow()
    {
        HostCommandsFixture f;
        f.open(AppID::explorer);
        // Three tabs take three commands: 3 to 2, 2 to 1, and then the window, as its last tab
        // can't be closed alone.
        f.tabs[&f.mainExplorer] = 3;
        f.commands.trigger(Action::closeWindow);
        QCOMPARE(f.tabs[&f.mainExplorer], 2);
        f.commands.trigger(Action::closeWindow);
        f.clock.advance(1000);
        QCOMPARE(f.tabs[&f.mainExplorer], 1);
        QVERIFY(f.isOpen(kExplorer));
        f.commands.trigger(Action::closeWindow);
        f.clock.advance(1000);
        QVERIFY(!f.isOpen(kExplorer));

        // A further browser window closes its own tabs.
        auto *other = f.browser.newWindowModel(false);
        const WindowKey browser = f.state.windows().apps().openWindow(AppID::explorer, {.model = other}).value();
        f.clock.advance(1000);
        f.tabs[other] = 2;
        f.commands.trigger(Action::closeWindow);
        QCOMPARE(f.tabs[other], 1);
        QVERIFY(f.isOpen(browser));

        // The settings window in front closes itself, whatever the main window holds.
        f.state.windows().openExplorerSettings();
        f.clock.advance(1000);
        f.tabs[&f.mainExplorer] = 2;
        // Kept so that the check at the end catches even a call to the closer that closed nothing.
        const qsizetype closerCalls = f.closerCalls.size();
        f.commands.trigger(Action::closeWindow);
        f.clock.advance(1000);
        QVERIFY(!f.isOpen(WindowKey::explorerSettings()));
        QCOMPARE(f.tabs[&f.mainExplorer], 2);
        QCOMPARE(f.closerCalls.size(), closerCalls);
    }

    void systemRowsReachTheStore()
    {
        HostCommandsFixture f;
        f.commands.trigger(Action::controlCenter);
        QVERIFY(f.state.overlays().controlCenterOpen());
        f.commands.trigger(Action::settings);
        f.commands.trigger(Action::openStore);
        f.clock.advance(1000);
        QVERIFY(f.isOpen(WindowKey::app(AppID::settings)));
        QVERIFY(f.isOpen(WindowKey::app(AppID::appStore)));

        f.commands.trigger(Action::showDesktop);
        f.clock.advance(1000);
        QVERIFY(f.isMinimized(WindowKey::app(AppID::settings)));
        QVERIFY(f.isMinimized(WindowKey::app(AppID::appStore)));

        f.commands.trigger(Action::restart);
        QCOMPARE(f.state.phase(), SystemState::Phase::off);
        QVERIFY(f.state.windows().states().isEmpty());
        // The relaunch is due 1200 after the restart: still absent at 1199, there one step later.
        // The phase and the windows, by contrast, change at once.
        f.clock.advance(1199);
        QCOMPARE(f.relaunches, 0);
        f.clock.advance(1);
        QCOMPARE(f.relaunches, 1);
    }
};

ORVO_TEST_MAIN(HostCommandsTest)
#include "tst_hostcommands.moc"
