/*
 * Shows the clipboard panel in a small window, feeds the history through the application's
 * clipboard and checks the rows and what clicks on them do. A copy enters the history when poll
 * looks at the clipboard, so the tests poll after each copy instead of waiting for a timer. The
 * open state changes in the history object at once, while the panel fades after it; tests
 * therefore check panelOpen directly but wait for opacity and visibility.
 */
#include "App/SystemServices.h"
#include "Model/Clipboard/ClipboardHistory.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/AppPaths.h"

#include "ClipboardFiles.h"
#include "QmlScene.h"
#include "SceneQuery.h"
#include "TestMain.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>

namespace {

// The panel fills the whole window, so clicks beside its visible box still reach its backdrop. The
// click at (20, 560) below depends on this size.
const char kClipboardPanelScene[] = R"(
import QtQuick
import OrvoOS
Window {
    width: 800
    height: 600
    visible: true
    ClipboardPanel { anchors.fill: parent }
}
)";

using SceneQuery::centreOf;

} // namespace

// The clipboard panel over the real X clipboard: what it lists, and what its clicks do.
class ClipboardPanelSceneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        scene = std::make_unique<QmlScene>(kClipboardPanelScene);
        QVERIFY(scene->ready());
        // The system clipboard outlives a scene, so a new history could pick up what an earlier
        // test copied. Row counts below rely on starting from none.
        history().clear();
    }
    void cleanup() { scene.reset(); }

    void emptyHistoryShowsItsStateAndStillCloses()
    {
        history().setPanelOpen(true);
        QQuickItem *panel = scene->named("clipboardPanel");
        // Full opacity means that the fade has ended, so the button is clicked on a panel that is
        // completely open.
        QTRY_COMPARE(panel->opacity(), 1.0);
        QVERIFY(scene->named("clipboardEmpty")->isVisible());
        QVERIFY(!scene->named("clipboardClear")->isEnabled());

        QTest::mouseClick(scene->window.get(), Qt::LeftButton, {}, centreOf(scene->named("clipboardClose")));
        QVERIFY(!history().panelOpen());
        QTRY_VERIFY(!panel->isVisible());

        // The backdrop beside the panel closes it too.
        history().setPanelOpen(true);
        QTRY_COMPARE(panel->opacity(), 1.0);
        QTest::mouseClick(scene->window.get(), Qt::LeftButton, {}, QPoint(20, 560));
        QVERIFY(!history().panelOpen());
    }

    // Rows come newest first with their titles; a click puts the entry back and closes the panel;
    // Clear empties the list.
    void rowsRestoreAndClear()
    {
        // The spaces and the line break are there on purpose: the row title shows them collapsed,
        // the character count includes them (2 + 10 + 1 + 11 + 1 = 25), and restoring must bring
        // them back unchanged.
        copyText(QStringLiteral("  first line\nsecond line "));
        const QUrl a = QUrl::fromLocalFile(AppPaths::documents().toLocalFile() + QStringLiteral("/a.txt"));
        const QUrl b = QUrl::fromLocalFile(AppPaths::documents().toLocalFile() + QStringLiteral("/b.txt"));
        const QUrl c = QUrl::fromLocalFile(AppPaths::documents().toLocalFile() + QStringLiteral("/c.txt"));
        ClipboardFiles::write({a, b, c});
        // Needed before the next copy. The clipboard holds one content at a time, so "latest"
        // would replace the files before the history had seen them.
        history().poll();
        copyText(QStringLiteral("latest"));
        // Three files copied together make one entry, hence three rows and not five.
        QCOMPARE(history().rowCount(), 3);

        history().setPanelOpen(true);
        QTRY_COMPARE(scene->named("clipboardPanel")->opacity(), 1.0);
        QQuickItem *list = scene->named("clipboardList");
        SceneQuery::polish(list);
        // The list creates its rows as it is laid out, so their number is awaited before they are
        // fetched by index.
        QTRY_COMPARE(SceneQuery::visibleNamed(list, QStringLiteral("clipboardRow")).size(), 3);
        const QList<QQuickItem *> rows = SceneQuery::visibleNamed(list, QStringLiteral("clipboardRow"));
        QCOMPARE(rows[0]->property("title").toString(), QStringLiteral("latest"));
        QCOMPARE(rows[1]->property("title").toString(), QStringLiteral("3 items"));
        QVERIFY(rows[1]->property("subtitle").toString().startsWith(QStringLiteral("Files · ")));
        QCOMPARE(rows[2]->property("title").toString(), QStringLiteral("first line second line"));
        QVERIFY(rows[2]->property("subtitle").toString().startsWith(QStringLiteral("25 characters · ")));
        QVERIFY(!scene->named("clipboardEmpty")->isVisible());

        // Paste Here is offered for files only while Files is in front; nothing is in front here.
        QTest::mouseMove(scene->window.get(), centreOf(rows[1]));
        // The row's buttons appear under the pointer. Waiting for Remove first gives the next
        // check its meaning, since before the hover Paste Here would be hidden in any case.
        QTRY_VERIFY(SceneQuery::firstNamed(rows[1], "clipboardRemove")->isVisible());
        QVERIFY(!SceneQuery::firstNamed(rows[1], "clipboardPasteHere")->isVisible());

        QTest::mouseClick(scene->window.get(), Qt::LeftButton, {}, centreOf(rows[2]) - QPoint(100, 0));
        QVERIFY(!history().panelOpen());
        // The clipboard gets the original text, not the collapsed title shown in the row.
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("  first line\nsecond line "));
        // The restored text comes back to the top as the latest copy; a clear before that look
        // would see it return.
        QTRY_COMPARE(history().data(history().index(0), ClipboardHistory::TitleRole).toString(),
                     QStringLiteral("first line second line"));

        history().setPanelOpen(true);
        QTRY_COMPARE(scene->named("clipboardPanel")->opacity(), 1.0);
        QTest::mouseClick(scene->window.get(), Qt::LeftButton, {}, centreOf(scene->named("clipboardClear")));
        QCOMPARE(history().rowCount(), 0);
        QTRY_VERIFY(scene->named("clipboardEmpty")->isVisible());
    }

    void theRemoveButtonRemovesItsRowOnly()
    {
        copyText(QStringLiteral("keep"));
        copyText(QStringLiteral("drop"));
        history().setPanelOpen(true);
        QQuickItem *list = scene->named("clipboardList");
        QTRY_COMPARE(SceneQuery::visibleNamed(list, QStringLiteral("clipboardRow")).size(), 2);
        // Newest first, so this is the row of "drop".
        QQuickItem *row = SceneQuery::visibleNamed(list, QStringLiteral("clipboardRow")).constFirst();
        QTest::mouseMove(scene->window.get(), centreOf(row));
        // Found while it may still be hidden; the wait below is for the hover to show it.
        QQuickItem *remove = SceneQuery::firstNamed(row, "clipboardRemove");
        QTRY_VERIFY(remove->isVisible());
        QTest::mouseClick(scene->window.get(), Qt::LeftButton, {}, centreOf(remove));
        QCOMPARE(history().rowCount(), 1);
        QCOMPARE(history().data(history().index(0), ClipboardHistory::TextRole).toString(), QStringLiteral("keep"));
        // Removing an entry leaves the panel open, unlike a click on the row itself, which
        // restores the entry and closes it.
        QVERIFY(history().panelOpen());
    }

    // Forty entries scroll inside the panel's 380 points.
    void aLongHistoryScrollsInsideThePanel()
    {
        // Each text is different, so that no copy can be taken for a repeat of an earlier one.
        for (int i = 0; i < 40; ++i)
            copyText(QStringLiteral("entry %1").arg(i));
        history().setPanelOpen(true);
        QQuickItem *list = scene->named("clipboardList");
        QTRY_COMPARE(list->height(), 380.0);
        // The list stops at its height while its content goes on beyond it, and that difference is
        // what can be scrolled.
        QVERIFY(list->property("contentHeight").toReal() > 380);
    }

private:
    // Belongs to the current scene's services, so every test has its own history, and it cannot be
    // used after cleanup.
    ClipboardHistory &history() { return scene->services().clipboard(); }
    void copyText(const QString &text)
    {
        QGuiApplication::clipboard()->setText(text);
        // Looks at the clipboard right away, so that two copies in a row become two entries and
        // the second does not hide the first.
        history().poll();
    }

    std::unique_ptr<QmlScene> scene;
};

ORVO_TEST_MAIN(ClipboardPanelSceneTest)
#include "tst_clipboardpanel_scene.moc"
