/*
 * Checks how SystemState's windows work together with the browser's own services. The fixture
 * registers the browser windows for explorer, after which openWindow() turns a model into a window
 * key, and that key leads back to the frame, the tab strip and the model shown. Frames are
 * compared with exact numbers that follow from a work area of 1280 x 692. The remaining tests
 * cover explorer's settings window, file pickers and the dragged tab.
 */
#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/BrowserWindows.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/HostDisk.h"
#include "Platform/UserDefaults.h"

#include "ManualClock.h"
#include "SystemParts.h"
#include "TestMain.h"

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {
const WindowKey kExplorer = WindowKey::app(AppID::explorer);
const WindowKey kFiles = WindowKey::app(AppID::files);

// The order of the members matters: browser and state are built from those above them, and state
// is destroyed before browser, whose windows are registered with it.
struct SystemStateBrowserFixture
{
    QTemporaryDir dir;
    ManualClock clock;
    SystemParts parts{clock};
    UserDefaults &defaults = parts.defaults;
    HostDisk disk;
    BrowserServices browser{{defaults, clock, disk, nullptr, dir.filePath("history.json"), {}, {}, {}}};
    SystemState state{clock, parts.defaults, parts.localization, parts.confirm};

    SystemStateBrowserFixture() { state.windows().apps().registerWindows(AppID::explorer, browser.windows()); }
    // Dereferences without a check, so the key has to belong to an open window.
    WindowState window(const WindowKey &key) const { return *state.windows().windowState(key); }
    ExplorerModel *model(bool isPrivate = false) { return browser.newWindowModel(isPrivate); }
    // value() throws when no window came of the call, so a test cannot go on with an empty key.
    // Without a point the window is cascaded.
    WindowKey open(ExplorerModel *model, std::optional<QPointF> point = std::nullopt)
    {
        return state.windows().apps().openWindow(AppID::explorer, {.model = model}, point).value();
    }
    ExplorerModel *shown(const WindowKey &key, ExplorerModel *main) const
    {
        return BrowserWindows::shownModel(state.windows(), key, main);
    }
};

// Compares field by field, so a failure names the coordinate. A failed QCOMPARE returns from this
// helper only; the calling test is marked as failed but runs on.
void compareRect(const QRectF &actual, const QRectF &expected)
{
    QCOMPARE(actual.x(), expected.x());
    QCOMPARE(actual.y(), expected.y());
    QCOMPARE(actual.width(), expected.width());
    QCOMPARE(actual.height(), expected.height());
}
}

class SystemStateBrowserTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void browserWindowsCascadeOrOpenUnderTheDroppedTab()
    {
        SystemStateBrowserFixture f;
        // x is (1280 - 765) / 2 = 257.5, and y lies 10 above the centred (692 - 493) / 2 = 99.5.
        // With one window open the second is shifted by 28 both ways.
        const WindowKey first = f.open(f.model());
        const WindowKey second = f.open(f.model());
        // Explorer's initial frame in the 1280 x 692 work area, cascaded by the windows open then.
        compareRect(f.window(first).frame, QRectF(257.5, 89.5, 765, 493));
        compareRect(f.window(second).frame, QRectF(285.5, 117.5, 765, 493));
        // Unlike a window from open(), this one is visible at once, without a turn of the clock.
        QVERIFY(!f.window(second).isMinimized);
        QVERIFY(f.state.windows().runningApps().contains(AppID::explorer));
        QCOMPARE(f.state.windows().zOrder().last(), second);

        // Centred on the drop, 20 above it but never above the desktop; more than 120 points
        // stay on the desktop, so the fit accepts the window hanging off the left edge.
        const WindowKey dropped = f.open(f.model(), QPointF(100, 10));
        compareRect(f.window(dropped).frame, QRectF(-282.5, 0, 765, 493));
    }

    void eachWindowShowsItsOwnModel()
    {
        SystemStateBrowserFixture f;
        ExplorerModel &main = *f.browser.mainModel();
        auto *extra = f.model(true);
        const WindowKey key = f.open(extra);
        QCOMPARE(f.shown(key, &main), extra);
        QCOMPARE(f.shown(kExplorer, &main), &main);
        QCOMPARE(f.shown(WindowKey::explorerSettings(), &main), &main);
        // A key that no window has falls back to the main model, just as the main and the settings
        // window do.
        QCOMPARE(f.shown(WindowKey::browser(QUuid::createUuid()), &main), &main);

        // The model is let go at once, without waiting for a fold. The main model is not counted
        // in models(), so the list is empty although it still exists.
        f.state.windows().close(key);
        QCOMPARE(f.shown(key, &main), &main);
        QVERIFY(f.browser.windows().models().isEmpty());
    }

    void theTabStripUnderAPoint()
    {
        SystemStateBrowserFixture f;
        f.state.windows().open(AppID::explorer);
        f.state.windows().open(AppID::files);
        // Lets the pending reveals run: a minimized window offers no strip, so the main window
        // would not be found.
        f.clock.advance(0);
        const WindowKey browser = f.open(f.model());
        const QRectF mainStrip(100, 100, 400, 30);
        const QRectF browserStrip(600, 300, 400, 30);
        f.state.windows().tabStrips().setTabStripFrame(kExplorer, mainStrip);
        f.state.windows().tabStrips().setTabStripFrame(browser, browserStrip);
        // Files lies in front of the main window's strip; it never hides a strip.
        f.state.windows().moveWindow(kFiles, QRectF(50, 50, 700, 500));
        f.state.windows().focus(kFiles);

        const auto at = [&](double x, double y, const WindowKey &excluded) {
            const auto found = f.state.windows().tabStrips().explorerStrip(QPointF(x, y), excluded);
            return found ? std::optional<WindowKey>(found->first) : std::nullopt;
        };
        QCOMPARE(at(200, 110, browser), std::optional<WindowKey>(kExplorer));
        // The strip covers y 100 to 130 and catches points up to 24 above or below it: 76 and
        // 153.5 hit, 75.5 misses. There is no such margin sideways, so x = 90 misses a strip that
        // starts at 100.
        QCOMPARE(at(200, 100 - 24, browser), std::optional<WindowKey>(kExplorer));
        QCOMPARE(at(200, 130 + 23.5, browser), std::optional<WindowKey>(kExplorer));
        QCOMPARE(at(200, 100 - 24.5, browser), std::nullopt);
        QCOMPARE(at(90, 110, browser), std::nullopt);
        // The excluded window is passed over even when the point lies within its strip.
        QCOMPARE(at(200, 110, kExplorer), std::nullopt);
        // 290 is 10 above the browser strip and so within its margin. The result pairs the
        // window's key with the frame of its strip.
        const auto found = f.state.windows().tabStrips().explorerStrip(QPointF(700, 290), kExplorer);
        QVERIFY(found);
        compareRect(found->second, browserStrip);

        f.state.windows().minimize(browser);
        QCOMPARE(at(700, 310, kExplorer), std::nullopt);

        // This overload takes the key as text and answers with a map. Text that is no key excludes
        // nothing, so the main window is still found.
        const QVariantMap qml = f.state.windows().tabStrips().explorerStrip(QPointF(200, 110), QString("nonsense"));
        QCOMPARE(qml.value("key").toString(), QString("app:explorer"));
    }

    void settingsWindowOpensOnceAndComesBackInPlace()
    {
        SystemStateBrowserFixture f;
        f.state.windows().openExplorerSettings();
        const WindowKey key = WindowKey::explorerSettings();
        // x is (1280 - 720) / 2 = 280, and y lies 20 above the centred (692 - 500) / 2 = 96.
        compareRect(f.window(key).frame, QRectF(280, 76, 720, 500));
        QVERIFY(f.state.windows().runningApps().contains(AppID::explorer));

        f.state.windows().moveWindow(key, QRectF(10, 20, 720, 500));
        f.state.windows().minimize(key);
        f.state.windows().open(AppID::files);
        // The minimized window is raised where it was left instead of being placed anew, so the
        // count of windows stays at two.
        f.state.windows().openExplorerSettings();
        QVERIFY(!f.window(key).isMinimized);
        compareRect(f.window(key).frame, QRectF(10, 20, 720, 500));
        QCOMPARE(f.state.windows().zOrder().last(), key);
        QCOMPARE(f.state.windows().states().size(), 2);

        // On a low desktop it keeps 10 points from the top.
        f.state.windows().close(key);
        f.state.windows().desktopSizeChanged(QSizeF(1280, 500));
        f.state.windows().openExplorerSettings();
        QCOMPARE(f.window(key).frame.y(), 10.0);
    }

    void pickersOpenCentredInTheWorkArea()
    {
        SystemStateBrowserFixture f;
        const WindowKey picker = WindowKey::filePicker(AppID::files);
        f.state.windows().openFilePicker(picker, false);
        // Pickers are centred exactly: (1280 - 646) / 2 = 317 and (692 - 374) / 2 = 159.
        compareRect(f.window(picker).frame, QRectF(317, 159, 646, 374));
        QCOMPARE(f.state.windows().zOrder().last(), picker);
        // The same key with true gives a picker 40 taller, and the open one is centred again: (692
        // - 414) / 2 = 139.
        f.state.windows().openFilePicker(picker, true);
        compareRect(f.window(picker).frame, QRectF(317, 139, 646, 414));
    }

    void anEqualDraggedTabNotifiesNobody()
    {
        SystemStateBrowserFixture f;
        QSignalSpy spy(&f.state.pages(), &PageRequests::draggedTabChanged);
        f.state.pages().setDraggedTab(DraggedTab{"Docs", QPointF(3, 4)});
        f.state.pages().setDraggedTab(DraggedTab{"Docs", QPointF(3, 4)});
        f.state.pages().setDraggedTab(DraggedTab{"Docs", QPointF(3, 5)});
        f.state.pages().clearDraggedTab();
        // The first tab, the moved point and the clearing each notify once; the repeated tab does
        // not.
        QCOMPARE(spy.count(), 3);
    }
};

ORVO_TEST_MAIN(SystemStateBrowserTest)
#include "tst_systemstatebrowser.moc"
