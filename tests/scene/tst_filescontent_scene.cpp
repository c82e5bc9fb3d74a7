/*
 * Works the Files content area with synthetic pointer and key events, against real files in a
 * Documents folder that init() makes afresh for each test. showDocuments() picks a view and waits
 * until the four items are on screen, since clicks and drags are aimed at where they lie. A test
 * then acts and checks the model's selection, its current folder or the disk. settled() has to
 * come between an action that touches files and the check of its result, and drops also need the
 * manual clock advanced first.
 */
#include "App/SystemServices.h"
#include "Core/Qml/EngineServices.h"
#include "Model/Files/FileListModel.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FileOperations.h"
#include "Model/Files/FilesViewState.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/AppPaths.h"

#include "FilesScene.h"
#include "SceneInput.h"
#include "SceneQuery.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>

using namespace SceneQuery;

namespace {

// Creates the file or empties an existing one; its folder has to exist already. It returns nothing
// because QVERIFY leaves a function with a bare return.
void writeFile(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// The name may itself be a path, such as "Box/inner.txt".
QString inDocuments(const QString &name)
{
    return AppPaths::documents().toLocalFile() + "/" + name;
}

QUrl documentsItem(const QString &name)
{
    return QUrl::fromLocalFile(inDocuments(name));
}

// QDir::System also lists links whose target is gone. Hidden files are left out, and a missing
// folder gives an empty list. Sorting makes two listings of the same folder compare equal.
QStringList entries(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    names.sort();
    return names;
}

// What would tell that a window key did something.
enum class Gate { otherAppInFront, textField, dialog };

} // namespace

// The Files window's content area under a real pointer and keyboard.
class FilesContentSceneTest : public FilesScene
{
    Q_OBJECT

public:
    // Drops are carried out on the manual clock.
    FilesContentSceneTest() : FilesScene(Time::manual) {}

private:
    using FilesScene::centreOf;
    // The using declaration above keeps the base overload for items, which this one would
    // otherwise hide. A name that is not on screen gives the point (0, 0), so callers wait for the
    // item first.
    QPointF centreOf(const QString &name)
    {
        QQuickItem *item = itemNamed(name);
        return item ? centreOf(item) : QPointF();
    }

    // Events carry times of their own: a click delayed past the double-click interval is one
    // click, however soon it comes.
    void click(const QString &name, Qt::KeyboardModifiers modifiers = {}, int delay = -1)
    {
        // The default delay of -1 leaves the timing to Qt Test.
        QTest::mouseClick(window, Qt::LeftButton, modifiers, centreOf(name).toPoint(), delay);
    }

    // Sends one key click per character to the window, which passes it to the item with focus, so
    // that has to be in place before. toLatin1() limits the text to Latin-1 characters.
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(window, c.toLatin1());
    }

    // Looked up at each call, so it never holds on to an item from a window that has been closed.
    QQuickItem *area() { return firstNamedItem("filesContentArea"); }
    QQuickItem *firstNamedItem(const char *name) { return qobject_cast<QQuickItem *>(firstNamed(app, name)); }

    // A set, because the selection has no order to compare.
    QSet<QUrl> urls(const QStringList &names)
    {
        QSet<QUrl> set;
        for (const QString &name : names)
            set.insert(documentsItem(name));
        return set;
    }

    ConfirmCenter &confirm() { return m_services.root().confirm(); }
    WindowTable &windows() { return m_services.root().system().windows(); }

    // A window of the app opened (a new one is revealed after a moment) and in front.
    void bringForward(AppID app)
    {
        windows().open(app);
        // This passes the moment before a new window is revealed, so it has to come before the
        // focus is asked for.
        m_clock.advance(1000);
        windows().focus(WindowKey::app(app));
        QTRY_COMPARE(windows().focusedApp(), std::optional<AppID>(app));
    }

    // Everything a window key changes.
    QStringList state()
    {
        // The selection is a set and comes in no fixed order. Sorted, the same selection gives the
        // same string in two snapshots.
        QStringList selected;
        for (const QUrl &url : model().selection())
            selected << url.fileName();
        selected.sort();
        // Flattened to strings, so one comparison covers folder, selection, info panel, directory
        // listing, dialog title and history. The last entry is two digits, back and then forward:
        // "10" means that only going back is possible.
        return {model().current().toLocalFile(), selected.join(','), model().view().info() ? model().view().info()->name : QString(),
                entries(AppPaths::documents().toLocalFile()).join(','), confirm().title(),
                QString::number(model().canGoBack()) + QString::number(model().canGoForward())};
    }

    void showDocuments(FilesViewState::ViewMode mode)
    {
        model().view().setViewMode(mode);
        model().goTo(AppPaths::documents(), false);
        // The folder was made afresh for the test: list it again even when it is shown already.
        model().load();
        QVERIFY(settled());
        // The model can be done before the view has made its items, and a click on a missing one
        // would land at (0, 0).
        QTRY_VERIFY(itemNamed("alpha.txt") && itemNamed("beta.txt") && itemNamed("Box") && itemNamed("gamma.txt"));
        // Gives the items their final places before a test reads coordinates from them.
        polish(app);
    }

private Q_SLOTS:
    void init()
    {
        // Clears away what the test before left behind, such as moved or renamed files. Creating
        // Box then brings Documents back with it, as mkpath() makes the missing parents too.
        QDir(AppPaths::documents().toLocalFile()).removeRecursively();
        QVERIFY(QDir().mkpath(inDocuments("Box")));
        writeFile(inDocuments("alpha.txt"));
        writeFile(inDocuments("beta.txt"));
        writeFile(inDocuments("gamma.txt"));
        // Fixed to none, whatever keys happen to be held down on the machine. The modifiers a test
        // wants travel in its events.
        model().setModifiers([] { return Qt::NoModifier; });
        model().setSelection({});
        // Opened last, so the window starts with the new files and an empty selection.
        QVERIFY(openFiles());
    }

    void cleanup() { closeWindow(); }

    void clicksSelectInBothViews_data()
    {
        QTest::addColumn<FilesViewState::ViewMode>("mode");
        QTest::newRow("icons") << FilesViewState::ViewMode::icons;
        QTest::newRow("list") << FilesViewState::ViewMode::list;
    }

    void clicksSelectInBothViews()
    {
        QFETCH(FilesViewState::ViewMode, mode);
        showDocuments(mode);
        click("alpha.txt");
        QCOMPARE(model().selection(), urls({"alpha.txt"}));
        click("gamma.txt", Qt::ControlModifier);
        QCOMPARE(model().selection(), urls({"alpha.txt", "gamma.txt"}));
        // Shift selects from the item clicked last, gamma.txt, and replaces what was selected. The
        // items lie in the order alpha, beta, Box, gamma, so the range is Box and gamma.txt;
        // starting from alpha.txt it would have been alpha, beta and Box.
        click("Box", Qt::ShiftModifier);
        QCOMPARE(model().selection(), urls({"Box", "gamma.txt"}));
        // The next click on the same item comes after the double-click interval.
        click("gamma.txt", Qt::ControlModifier, QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        // The second Ctrl click on gamma.txt takes it out of the selection again and leaves Box
        // alone.
        QCOMPARE(model().selection(), urls({"Box"}));

        // A click on empty space clears the selection.
        const QPointF empty = area()->mapToScene(QPointF(area()->width() - 40, area()->height() - 40));
        QTest::mouseClick(window, Qt::LeftButton, {}, empty.toPoint());
        QVERIFY(model().selection().isEmpty());
    }

    void aSelectedCellShowsItsTileAndPill()
    {
        showDocuments(FilesViewState::ViewMode::icons);
        click("beta.txt");
        // The pill may take a moment to fade in, so its full opacity is waited for. Every cell has
        // a pill; in an unselected one it is merely transparent, which is why the check below
        // finds an item and reads an alpha of 0.
        QTRY_VERIFY(qFuzzyCompare(firstNamed(itemNamed("beta.txt"), "filesCellNamePill")->property("color").value<QColor>().alphaF(), 1));
        QCOMPARE(firstNamed(itemNamed("alpha.txt"), "filesCellNamePill")->property("color").value<QColor>().alpha(), 0);
    }

    void doubleClickOpensTheItem()
    {
        showDocuments(FilesViewState::ViewMode::icons);
        QTest::mouseDClick(window, Qt::LeftButton, {}, centreOf("Box").toPoint());
        // Read without waiting: the current folder changes while the double click is handled. The
        // step into Box also enters the history.
        QCOMPARE(model().current(), documentsItem("Box"));
        // The first click of the pair selected it.
        QVERIFY(model().canGoBack());
    }

    void theMarqueeSelectsInBothViews_data()
    {
        QTest::addColumn<FilesViewState::ViewMode>("mode");
        QTest::newRow("icons") << FilesViewState::ViewMode::icons;
        QTest::newRow("list") << FilesViewState::ViewMode::list;
    }

    void theMarqueeSelectsInBothViews()
    {
        QFETCH(FilesViewState::ViewMode, mode);
        showDocuments(mode);
        // Selected beforehand and also under the marquee: it must come out still selected, not
        // toggled off.
        model().setSelection(urls({"gamma.txt"}));
        // From empty space below the items up across the middle two.
        const QPointF from = area()->mapToScene(QPointF(area()->width() - 30, area()->height() - 30));
        // The midpoint between beta.txt and Box: the marquee takes in Box and gamma.txt, which lie
        // on the near side, and leaves out alpha.txt and beta.txt in both views.
        const QPointF to = (centreOf("beta.txt") + centreOf("Box")) / 2;
        SceneInput::drag(window, from, to);
        QCOMPARE(model().selection(), urls({"Box", "gamma.txt"}));

        // With Ctrl held the selection it started from stays.
        model().setSelection(urls({"alpha.txt"}));
        QTest::mousePress(window, Qt::LeftButton, Qt::ControlModifier, from.toPoint());
        // Moves in eight equal steps, the last of them exactly on the centre of Box, so that the
        // marquee sees a drag and not a jump.
        for (int i = 1; i <= 8; ++i)
            QTest::mouseMove(window, (from + (centreOf("Box") - from) * i / 8).toPoint());
        QTest::mouseRelease(window, Qt::LeftButton, Qt::ControlModifier, centreOf("Box").toPoint());
        // Checked one by one, since the marquee may also cross gamma.txt on its way to Box, and
        // that is left open.
        QVERIFY(model().selection().contains(documentsItem("alpha.txt")));
        QVERIFY(model().selection().contains(documentsItem("Box")));
    }

    void aFileDraggedOntoAFolderMovesIntoIt_data()
    {
        QTest::addColumn<FilesViewState::ViewMode>("mode");
        QTest::newRow("onto a cell") << FilesViewState::ViewMode::icons;
        QTest::newRow("onto a row") << FilesViewState::ViewMode::list;
    }

    void aFileDraggedOntoAFolderMovesIntoIt()
    {
        QFETCH(FilesViewState::ViewMode, mode);
        showDocuments(mode);
        SceneInput::drag(window, centreOf("alpha.txt"), centreOf("Box"));
        // The drop is taken at once; the file goes 0.26 s later.
        QVERIFY(QFile::exists(inDocuments("alpha.txt")));
        // The clock comes before settled(): until the delay has passed, no move has been started
        // that could be waited for.
        m_clock.advance(260);
        QVERIFY(settled());
        // Both ends are checked, because a copy would leave the file in its old place as well.
        QVERIFY(QFile::exists(inDocuments("Box/alpha.txt")));
        QVERIFY(!QFile::exists(inDocuments("alpha.txt")));
        m_clock.advance(130);
    }

    void renameInPlace()
    {
        showDocuments(FilesViewState::ViewMode::icons);
        // Starts the rename through the view state, without the clicks or menu that would lead to
        // it.
        model().view().setRenaming(documentsItem("beta.txt"));
        // The input appears and takes focus some time later, and keys typed before that would go
        // elsewhere.
        QTRY_VERIFY(window->activeFocusItem() && window->activeFocusItem()->objectName() == "inlineRenameInput");
        // The name without its extension is selected: typing replaces it.
        type("delta");
        // Return commits "delta" in place of "beta". The extension was not part of the selected
        // text, so the file becomes delta.txt.
        QTest::keyClick(window, Qt::Key_Return);
        QVERIFY(settled());
        QVERIFY(QFile::exists(inDocuments("delta.txt")));
        QVERIFY(!QFile::exists(inDocuments("beta.txt")));
        QCOMPARE(model().view().renaming(), QUrl());
        // Committed once: a second commit of the gone name would be told as a failed rename.
        QVERIFY(!confirm().hasRequest());
        QTRY_VERIFY(itemNamed("delta.txt"));

        // Escape leaves the name alone.
        model().view().setRenaming(documentsItem("gamma.txt"));
        QTRY_VERIFY(window->activeFocusItem() && window->activeFocusItem()->objectName() == "inlineRenameInput");
        // The typed text is thrown away: the old file has to be there still, and no file with the
        // new name.
        type("omega");
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(settled());
        QCOMPARE(model().view().renaming(), QUrl());
        QVERIFY(QFile::exists(inDocuments("gamma.txt")));
        QVERIFY(!QFile::exists(inDocuments("omega.txt")));
    }

    void thePathBarShowsAndTakesFiles()
    {
        // Written before Files goes to Box, so the first listing already has it.
        writeFile(inDocuments("Box/inner.txt"));
        model().view().setViewMode(FilesViewState::ViewMode::icons);
        model().goTo(documentsItem("Box"), false);
        QVERIFY(settled());
        QTRY_VERIFY(itemNamed("inner.txt"));
        polish(app);
        QCOMPARE(texts(visibleNamed(app, "filesPathName")), (QStringList{"OrvoOS HD", "Documents", "Box"}));

        // A folder in the path bar takes a drop as a folder in the view does, after the same 260
        // ms. Here the file moves one level up, out of the folder shown.
        SceneInput::drag(window, centreOf("inner.txt"), centreOf(pathComponent(app, "Documents")));
        m_clock.advance(260);
        QVERIFY(settled());
        QVERIFY(QFile::exists(inDocuments("inner.txt")));
        QVERIFY(!QFile::exists(inDocuments("Box/inner.txt")));
        m_clock.advance(130);

        // The first component stands for the sandbox root, and going there can be undone with
        // Back.
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(pathComponent(app, "OrvoOS HD")).toPoint());
        QCOMPARE(model().current(), AppPaths::sandboxRoot());
        QVERIFY(model().canGoBack());
    }

    void theWindowKeysActOnlyWhileFilesIsInFront_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("job");
        // Two modifiers joined with | already have the column's flags type. A single one is an
        // enum value and has to be converted, since a row's values must match the column types
        // exactly.
        QTest::newRow("new folder") << int(Qt::Key_N) << (Qt::ControlModifier | Qt::ShiftModifier) << "new folder";
        QTest::newRow("enclosing folder") << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::ControlModifier) << "up";
        QTest::newRow("back") << int(Qt::Key_BracketLeft) << Qt::KeyboardModifiers(Qt::ControlModifier) << "back";
        QTest::newRow("forward") << int(Qt::Key_BracketRight) << Qt::KeyboardModifiers(Qt::ControlModifier) << "forward";
        QTest::newRow("open") << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::ControlModifier) << "open";
        QTest::newRow("show original") << int(Qt::Key_R) << Qt::KeyboardModifiers(Qt::ControlModifier) << "original";
        QTest::newRow("get info") << int(Qt::Key_I) << Qt::KeyboardModifiers(Qt::ControlModifier) << "info";
    }

    void theWindowKeysActOnlyWhileFilesIsInFront()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, job);
        // With the link Documents holds five entries, so a new folder makes six. It is made before
        // the folder is listed, so that it is on show when it gets selected.
        QVERIFY(QFile::link(inDocuments("Box"), inDocuments("link")));
        showDocuments(FilesViewState::ViewMode::icons);
        bringForward(AppID::files);
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window, OrvoTest::kWaitMs));
        // A request left open would hold the keys back in every round and stand in the snapshot.
        confirm().setRequest(std::nullopt);
        // Gives the key somewhere to go: a visit to Box makes Back possible, and going back from
        // there makes Forward possible.
        if (job == "back" || job == "forward") {
            model().goTo(documentsItem("Box"), true);
            if (job == "forward")
                model().back();
            QVERIFY(settled());
        }
        if (job == "info")
            model().setSelection(urls({"alpha.txt"}));
        if (job == "open")
            model().setSelection(urls({"Box"}));
        if (job == "original")
            model().setSelection(urls({"link"}));

        // Taken after the preparation, when the key has everything it needs to work, so that a
        // gate is the one thing that can stop it.
        const QStringList before = state();
        // Each round puts one obstacle up, presses the key, compares with the snapshot and takes
        // the obstacle down again, so the rounds do not mix.
        for (const Gate gate : {Gate::otherAppInFront, Gate::textField, Gate::dialog}) {
            if (gate == Gate::otherAppInFront)
                bringForward(AppID::textEdit);
            if (gate == Gate::textField) {
                QTest::mouseClick(window, Qt::LeftButton, {},
                                  centreOf(qobject_cast<QQuickItem *>(firstNamed(app, "filesSearch"))).toPoint());
                QTRY_VERIFY(window->activeFocusItem() && window->activeFocusItem()->inherits("QQuickTextInput"));
            }
            if (gate == Gate::dialog) {
                ConfirmRequest request;
                request.title = "Waiting";
                confirm().setRequest(request);
            }
            QTest::keyClick(window, Qt::Key(key), modifiers);
            // Gives file work that the key might wrongly have started the time to show up in the
            // snapshot.
            QVERIFY(settled());
            // Removed before the comparison, since the snapshot includes the dialog's title and
            // "Waiting" would count as a change.
            if (gate == Gate::dialog)
                confirm().setRequest(std::nullopt);
            QCOMPARE(state(), before);
            if (gate == Gate::otherAppInFront)
                bringForward(AppID::files);
            // Without this the search field would keep the focus and hold back the keys that
            // follow.
            if (gate == Gate::textField)
                window->activeFocusItem()->setFocus(false);
        }

        // The same key with no gate in the way. That it works now shows that the quiet rounds were
        // due to the gates and not to a key that does nothing.
        QTest::keyClick(window, Qt::Key(key), modifiers);
        QVERIFY(settled());
        // For "original" the folder is Documents before and after, as the link and Box both lie
        // there. What proves that job is the selection moving from the link to Box.
        if (job == "new folder")
            QCOMPARE(entries(AppPaths::documents().toLocalFile()).size(), 6);
        else if (job == "up")
            QCOMPARE(model().current(), AppPaths::sandboxRoot());
        else if (job == "back" || job == "original")
            QCOMPARE(model().current(), AppPaths::documents());
        else if (job == "forward" || job == "open")
            QCOMPARE(model().current(), documentsItem("Box"));
        else if (job == "info")
            QCOMPARE(model().view().info()->name, QString("alpha.txt"));
        // Where an alias leads is read on a worker.
        if (job == "original")
            QTRY_COMPARE(model().selection(), urls({"Box"}));
        // The request is cleared in case the key itself brought up a dialog.
        confirm().setRequest(std::nullopt);
    }
};

ORVO_TEST_MAIN(FilesContentSceneTest)
#include "tst_filescontent_scene.moc"
