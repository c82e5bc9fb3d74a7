/*
 * Loads a small QML window around the picker's content, drives it with mouse and key events, and
 * checks the shown items, the panel's state and the answers its request gave. A test first makes
 * files in its folder, then calls present, which waits until the panel is visible and its listing
 * is done; only then can rows be clicked. The request's callbacks write to delivered and cancels,
 * which the tests read back. Each test gets its own clock, folder and scene, so neither picks nor
 * answers carry over.
 */
#include "App/SystemServices.h"
#include "Core/Localization/Localization.h"
#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/FilePanel/FolderPickerPanel.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FilesViewState.h"
#include "Model/Files/FilePlaces.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/AppPaths.h"

#include "ManualClock.h"
#include "QmlScene.h"
#include "SceneInput.h"
#include "SceneQuery.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

using namespace SceneQuery;

namespace {

// A picker window's content as the window layer makes it, with its window's active state.
const char *kPickerWindow = R"(
import QtQuick
import OrvoOS

Window {
    id: root
    width: 646; height: 414
    visible: true
    property string key: "filePicker:files"
    property bool active: true

    Item {
        anchors.fill: parent
        WindowEnvironment.windowKey: root.key
        WindowEnvironment.windowActive: root.active

        WindowContent {
            anchors.fill: parent
            windowKey: root.key
        }
    }

    ContextMenuOverlay {
        anchors.fill: parent
        z: 30
    }
}
)";

// Makes an empty file; the parent folder must exist. A failed QVERIFY leaves only this helper, so
// the calling test is marked as failed but runs on.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// Gives the point in scene coordinates, which the window's mouse events use: an item of 200 × 24
// is hit at (100, 12) from its own corner. The item must not be null.
QPointF centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

} // namespace

class FilePanelSceneTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ManualClock> clock;
    // The folder every request starts in. QTemporaryDir deletes it with its content on reset.
    std::unique_ptr<QTemporaryDir> dir;
    // Built with the clock's raw pointer, so the clock has to outlive it.
    std::unique_ptr<QmlScene> scene;
    // One entry for each call of the request's done callback, each a list of URLs. Comparing with
    // a list that holds one list therefore checks both the files and that the callback ran exactly
    // once.
    QList<QList<QUrl>> delivered;
    int cancels = 0;

    // Reaches through the scene, so it can be called only between init and the reset in cleanup.
    FolderPickerCenter &center() { return scene->services().folderPicker(); }
    QString path(const QString &name) const { return dir->path() + "/" + name; }

    // Calling this while another request is pending cancels that one and raises cancels by one.
    // The waits return only from this helper when they time out, so a test goes on after a failure
    // here.
    void present(FolderPickerMode mode, bool includeMac = false)
    {
        FolderPickerRequest request;
        request.mode = std::move(mode);
        request.title = "Choose Something";
        request.prompt = "Open";
        request.start = QUrl::fromLocalFile(dir->path());
        request.includeMac = includeMac;
        request.done = [this](const QList<QUrl> &urls) { delivered.append(urls); };
        request.cancelled = [this] { ++cancels; };
        center().present(std::move(request));
        // The sidebar has to be there first, as panel() dereferences the center's pointer; after
        // that the rows still depend on the listing being done.
        QTRY_VERIFY(view());
        QTRY_VERIFY(!center().panel()->loading());
        polish(scene->window->contentItem());
    }

    // Valid only while a request is pending. Each request has its own panel, so a reference must
    // not be kept across present.
    FolderPickerPanel &panel() { return *center().panel(); }
    // The first shown item of that name.
    QQuickItem *shown(const char *name) { return visibleNamed(scene->window->contentItem(), name).value(0); }
    // The sidebar stands for the whole panel: null means that the window shows none.
    QQuickItem *view() { return shown("filePanelSidebar"); }
    QList<QQuickItem *> rows() { return visibleNamed(scene->window->contentItem(), "filePanelRowFill"); }
    // An index past the last row gives null, which click and doubleClick report as a failure
    // instead of crashing.
    QQuickItem *row(int index) { return rows().value(index); }

    void click(QQuickItem *item, Qt::KeyboardModifiers modifiers = {})
    {
        QVERIFY(item);
        QTest::mouseClick(scene->window.get(), Qt::LeftButton, modifiers, centreOf(item).toPoint());
    }

    void doubleClick(QQuickItem *item)
    {
        QVERIFY(item);
        QTest::mouseDClick(scene->window.get(), Qt::LeftButton, {}, centreOf(item).toPoint());
    }

private Q_SLOTS:
    // QTemporaryDir does not create missing parents, so Documents must exist before init makes a
    // folder in it.
    void initTestCase() { QVERIFY(QDir().mkpath(AppPaths::documents().toLocalFile())); }

    void init()
    {
        clock = std::make_unique<ManualClock>();
        // The X's become random characters, so the folder's name differs from run to run and tests
        // have to ask dir for it.
        dir = std::make_unique<QTemporaryDir>(AppPaths::documents().toLocalFile() + "/panel-XXXXXX");
        delivered.clear();
        cancels = 0;
        scene = std::make_unique<QmlScene>(kPickerWindow, clock.get());
        // Both power actions become functions that do nothing, so triggering one has no effect
        // outside the test.
        scene->services().system().setPowerActions([] {}, [] {});
        QVERIFY(scene->active());
    }

    // The order matters: finish() needs the scene's services, the scene must go before the clock
    // it points to, and the folder goes last, when no panel shows it any more.
    void cleanup()
    {
        center().finish();
        scene.reset();
        clock.reset();
        dir.reset();
    }

    // A picker window shows the panel of the pending request only while the request's key is its
    // own, and every request gets a fresh panel.
    void aPickerWindowShowsOnlyItsOwnPendingPanel()
    {
        QVERIFY(!view());
        present(FolderPickerMode::folder());
        QQuickItem *first = view();
        QVERIFY(first);
        QCOMPARE(texts(visibleNamed(scene->window->contentItem(), "filePanelTitle")), QStringList{"Choose Something"});
        // Marks the first panel, so that an empty search after the next present proves that the
        // panel is a new one.
        panel().setSearch("abc");

        present(FolderPickerMode::folder());
        QCOMPARE(cancels, 1);
        QTRY_VERIFY(view() && view() != first);
        QCOMPARE(panel().search(), QString());

        // The request stays pending while the key differs; setting the key back brings its panel
        // back without a new request.
        scene->window->setProperty("key", "filePicker:music");
        QTRY_VERIFY(!view());
        scene->window->setProperty("key", "filePicker:files");
        QTRY_VERIFY(view());
        center().finish();
        QTRY_VERIFY(!view());
    }

    void rowsStripeAndPickedRunsJoin()
    {
        for (const char *name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"})
            touch(path(name));
        // The empty list of types filters nothing out, so all five files are rows 0 to 4, in order
        // of name.
        present(FolderPickerMode::files({}));
        QCOMPARE(rows().size(), 5);
        // Stripes lie on the odd rows: row 0 is fully transparent, row 1 has a fill of its own.
        QCOMPARE(row(0)->property("color").value<QColor>().alpha(), 0);
        QVERIFY(row(1)->property("color").value<QColor>().alpha() > 0);

        // A plain click starts the selection and each Control-click adds to it, which gives the
        // run of rows 1 to 3.
        click(row(1));
        click(row(2), Qt::ControlModifier);
        click(row(3), Qt::ControlModifier);
        const auto joins = [&](int i) {
            return std::make_pair(row(i)->property("joinsAbove").toBool(), row(i)->property("joinsBelow").toBool());
        };
        // Only the inner edges of the run join: row 1 downwards, row 2 both ways, row 3 upwards.
        // Row 0 touches the run but is not picked, so it joins nothing.
        QCOMPARE(joins(1), std::make_pair(false, true));
        QCOMPARE(joins(2), std::make_pair(true, true));
        QCOMPARE(joins(3), std::make_pair(true, false));
        QCOMPARE(joins(0), std::make_pair(false, false));
        // A picked striped row shows the accent; its neighbours keep their own fill.
        const QColor accent = row(1)->property("color").value<QColor>();
        QCOMPARE(accent, row(2)->property("color").value<QColor>());
        QVERIFY(accent.blue() > 200 && accent.red() < 50);
        QCOMPARE(row(4)->property("color").value<QColor>().alpha(), 0);

        // Control-click on a picked row takes it out again. Rows 1 and 3 stay picked but are no
        // longer neighbours in a run, so neither joins.
        click(row(2), Qt::ControlModifier);
        QCOMPARE(joins(1), std::make_pair(false, false));
        QCOMPARE(joins(3), std::make_pair(false, false));

        // A click below the last row clears the selection.
        QQuickItem *list = shown("filePanelList");
        // Ten pixels above the list's lower edge, which five rows do not reach.
        const QPointF below = list->mapToScene(QPointF(list->width() / 2, list->height() - 10));
        QTest::mouseClick(scene->window.get(), Qt::LeftButton, {}, below.toPoint());
        QVERIFY(panel().selection().picked.isEmpty());
        QCOMPARE(panel().selected(), QUrl());
    }

    void theMarqueePicksTheRowsItCrossesInModeFilesOnly()
    {
        for (const char *name : {"a.txt", "b.txt", "c.txt", "d.txt"})
            touch(path(name));
        present(FolderPickerMode::files({}));
        // Hidden until a drag shows it.
        QQuickItem *marquee = named(scene->window->contentItem(), "filePanelMarquee").value(0);
        QVERIFY(marquee);
        // Taken during the drag, because the marquee is hidden again once the button is up.
        bool shownMidway = false;
        // The drag runs from row 0 to row 2, so it crosses a.txt, b.txt and c.txt. All three are
        // picked, and the last one reached, c.txt, becomes the selected file.
        SceneInput::drag(scene->window.get(), centreOf(row(0)) + QPointF(-100, 0), centreOf(row(2)) + QPointF(-60, 0), -1, -1,
            [&] { shownMidway = marquee->property("shown").toBool(); });
        QVERIFY(shownMidway);
        QVERIFY(!panel().marquee()->shown());
        QCOMPARE(panel().selection().picked.size(), 3);
        QCOMPARE(panel().selected(), QUrl::fromLocalFile(path("c.txt")));

        center().finish();
        present(FolderPickerMode::file({}));
        // The same drag in single-file mode. shownMidway is still true from the first drag, so the
        // check below passes only if the callback runs and finds no marquee.
        SceneInput::drag(scene->window.get(), centreOf(row(0)), centreOf(row(2)), -1, -1,
            [&] {
                // Looked up again because the new request made a new panel; the first panel's item
                // must not be used.
                QQuickItem *other = shown("filePanelMarquee");
                shownMidway = other && other->property("shown").toBool();
            });
        QVERIFY(!shownMidway);
        QCOMPARE(panel().selected(), QUrl());
    }

    void aDoubleClickOpensAFolderOrChoosesAFile()
    {
        QVERIFY(QDir(dir->path()).mkpath("Sub"));
        touch(path("Sub/inside.txt"));
        touch(path("note.txt"));
        present(FolderPickerMode::file({"text/plain"}));
        // Rows sort by name with folders among the files, so note.txt is row 0 and Sub is row 1.
        // The type filter does not hide folders.
        doubleClick(row(1));
        QTRY_COMPARE(panel().current(), QUrl::fromLocalFile(path("Sub")));
        QTRY_COMPARE(rows().size(), 1);
        QVERIFY(shown("filePanelBack")->isEnabled());
        QVERIFY(!shown("filePanelForward")->isEnabled());
        click(shown("filePanelBack"));
        QTRY_COMPARE(rows().size(), 2);
        QVERIFY(shown("filePanelForward")->isEnabled());

        doubleClick(row(0));
        QCOMPARE(delivered, QList<QList<QUrl>>{{QUrl::fromLocalFile(path("note.txt"))}});
        QTRY_VERIFY(!view());
    }

    // Return and Escape act on the panel only while its window is the focused one.
    void returnAndEscapeActOnlyInTheActiveWindow()
    {
        touch(path("note.txt"));
        present(FolderPickerMode::folder());
        scene->window->setProperty("active", false);
        QTest::keyClick(scene->window.get(), Qt::Key_Return);
        QTest::keyClick(scene->window.get(), Qt::Key_Escape);
        QVERIFY(center().request());
        // Neither number can be negative, so a sum of 0 proves that no callback ran.
        QCOMPARE(cancels + delivered.size(), 0);

        scene->window->setProperty("active", true);
        QTest::keyClick(scene->window.get(), Qt::Key_Return);
        // Nothing is selected, so Return chooses the folder the panel shows.
        QCOMPARE(delivered, QList<QList<QUrl>>{{QUrl::fromLocalFile(dir->path())}});

        present(FolderPickerMode::folder());
        QTest::keyClick(scene->window.get(), Qt::Key_Escape);
        QCOMPARE(cancels, 1);
        QVERIFY(!center().request());
    }

    void newFolderIsNamedInPlace()
    {
        present(FolderPickerMode::folder());
        click(shown("filePanelNewFolder"));
        QTRY_VERIFY(shown("filePanelRenameField"));
        QQuickItem *input = shown("inlineRenameInput");
        QTRY_VERIFY(input->hasActiveFocus());
        QCOMPARE(input->property("text").toString(), "untitled folder");
        // The field owns Return: the panel stays open.
        QTest::keyClick(scene->window.get(), Qt::Key_A, Qt::ControlModifier);
        scene->type("Plans");
        QTest::keyClick(scene->window.get(), Qt::Key_Return);
        QTRY_VERIFY(QFileInfo(path("Plans")).isDir());
        // The request is still pending, so Return ended the naming without confirming the panel.
        QVERIFY(center().request());
        QTRY_COMPARE(texts(visibleNamed(scene->window->contentItem(), "filePanelRowName")), QStringList{"Plans"});

        click(shown("filePanelNewFolder"));
        QTRY_VERIFY(shown("filePanelRenameField"));
        QTRY_VERIFY(shown("inlineRenameInput")->hasActiveFocus());
        // Escape drops the typed text but not the folder, which was already made on disk and keeps
        // its default name.
        scene->type("x");
        QTest::keyClick(scene->window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!shown("filePanelRenameField"));
        QVERIFY(center().request());
        QCOMPARE(texts(visibleNamed(scene->window->contentItem(), "filePanelRowName")),
            (QStringList{"Plans", "untitled folder"}));
    }

    void sidebarListsPlacesAndDisksAndMarksOnlyTheShownFolder_data()
    {
        QTest::addColumn<bool>("includeMac");
        QTest::newRow("the private disk only") << false;
        QTest::newRow("with the host disk") << true;
    }

    void sidebarListsPlacesAndDisksAndMarksOnlyTheShownFolder()
    {
        QFETCH(bool, includeMac);
        present(FolderPickerMode::folder(), includeMac);
        QQuickItem *root = scene->window->contentItem();
        QCOMPARE(texts(visibleNamed(root, "filePanelSectionTitle")), (QStringList{"Favorites", "Locations"}));
        QStringList locations{"OrvoOS HD"};
        // The host disk's name depends on the machine, so it is asked for and not written out.
        if (includeMac)
            locations.append(FilePlaces::displayName(AppPaths::macDisk()));
        QStringList titles;
        for (QQuickItem *location : visibleNamed(root, "filePanelLocation"))
            titles << location->property("title").toString();
        QCOMPARE(titles, locations);

        // Inside a folder of Documents no row is marked; in Documents itself its row is.
        QCOMPARE(visibleNamed(root, "filePanelSideSelection").size(), 0);
        // Index 1 is the Documents row, the second of the favorites.
        click(visibleNamed(root, "filePanelPlace").at(1));
        QCOMPARE(panel().current(), AppPaths::documents());
        QCOMPARE(visibleNamed(root, "filePanelSideSelection").size(), 1);
    }

    void searchFiltersAsItIsTypedAndEscapeClearsIt()
    {
        for (const char *name : {"Report.pdf", "notes.txt", "reply.txt"})
            touch(path(name));
        present(FolderPickerMode::folder());
        click(shown("filePanelSearch"));
        scene->type("REP");
        // Matching ignores case, so REP finds both names. So does the order: "repl" comes before
        // "repo", while a case-sensitive sort would put the capital R first.
        QCOMPARE(texts(visibleNamed(scene->window->contentItem(), "filePanelRowName")), (QStringList{"reply.txt", "Report.pdf"}));
        QTest::keyClick(scene->window.get(), Qt::Key_Escape);
        QCOMPARE(panel().search(), QString());
        // The first Escape is used up by the search field; the request is not cancelled.
        QVERIFY(center().request());
        QCOMPARE(rows().size(), 3);
    }

    void saveModeFocusesTheNameAndDeliversNothingBlank()
    {
        present(FolderPickerMode::save("Untitled.txt"));
        QQuickItem *name = shown("filePanelSaveName");
        QTRY_VERIFY(name->hasActiveFocus());
        QQuickItem *confirm = shown("filePanelDefault");
        QVERIFY(confirm->isEnabled());
        QTest::keyClick(scene->window.get(), Qt::Key_A, Qt::ControlModifier);
        // Select all and Space leave a single blank as the name, which disables the button and
        // makes Return do nothing.
        QTest::keyClick(scene->window.get(), Qt::Key_Space);
        QVERIFY(!confirm->isEnabled());
        QTest::keyClick(scene->window.get(), Qt::Key_Return);
        QVERIFY(center().request());
        QCOMPARE(delivered.size(), 0);

        // Typed after the blank, the name is " a/b". The blank is dropped and the slash, which
        // would point into another folder, becomes a dash: a-b.
        scene->type("a/b");
        QTest::keyClick(scene->window.get(), Qt::Key_Return);
        QTRY_COMPARE(delivered, QList<QList<QUrl>>{{QUrl::fromLocalFile(path("a-b"))}});
    }

    // The pop-up names folders as the disk does: a standard folder in the interface's language, a
    // folder the user named as it is, even when its name is also a text of the interface.
    void theFolderPopUpListsTheRootFirst()
    {
        QTemporaryDir language;
        QFile table(language.path() + "/Localizable.strings");
        QVERIFY(table.open(QIODevice::WriteOnly));
        // Both words get a translation, but only Documents may use it. "Unter" in the list would
        // mean that the user's own folder was translated.
        table.write("\"Documents\" = \"Dokumente\";\n\"Sub\" = \"Unter\";\n");
        table.close();
        Localization &localization = scene->services().localization();
        const QString before = localization.bundle();
        localization.setBundle(language.path());
        // Runs on an early return from a failed check too, and before language deletes the folder
        // the bundle points to.
        const auto restore = qScopeGuard([&] { localization.setBundle(before); });

        QVERIFY(QDir(dir->path()).mkpath("Sub"));
        present(FolderPickerMode::folder());
        panel().go(QUrl::fromLocalFile(path("Sub")));
        QTRY_COMPARE(shown("filePanelFolderName")->property("text").toString(), "Sub");
        click(shown("filePanelFolderPopUp"));
        QTRY_VERIFY(!visibleNamed(scene->window->contentItem(), "rowTitle").isEmpty());
        const QStringList titles = texts(visibleNamed(scene->window->contentItem(), "rowTitle"));
        // Closed before the comparison, so that a failure does not leave the menu open; the titles
        // are already copied.
        scene->services().menus().close();
        // The path from the disk's root down to the shown folder, with the test's own folder
        // between Documents and Sub.
        QCOMPARE(titles, (QStringList{"OrvoOS HD", "Dokumente", QDir(dir->path()).dirName(), "Sub"}));
    }
};

ORVO_TEST_MAIN(FilePanelSceneTest)
#include "tst_filepanel_scene.moc"
