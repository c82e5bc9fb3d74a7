/*
 * Opens the Files app's window and checks that its sidebar, toolbar and content area follow the
 * model, and that clicks and keys in them change it. The model outlives each window, so init
 * resets the view state and the folder before it opens one, and cleanup closes it. Changing the
 * folder takes effect at once while its listing comes later, so tests wait for the listing before
 * they read names or counts. The files in Documents are made once and shared, so a test must not
 * leave others behind.
 */
#include "App/SystemServices.h"
#include "Apps/Files/FilesSidebar.h"
#include "Core/Qml/EngineServices.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FilesViewState.h"
#include "Model/Files/FilePlaces.h"
#include "Platform/AppPaths.h"

#include "FilesScene.h"
#include "SceneQuery.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>

using namespace SceneQuery;

namespace {

// Replaces an existing file. A failed QVERIFY returns only from this helper, not from its caller.
void writeFile(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

class FilesAppTest : public FilesScene
{
    Q_OBJECT

public:
    // The search waits for a pause in the typing on the wall clock.
    FilesAppTest() : FilesScene(Time::wall) {}

private:
    // To be called after the step that starts a listing; when none is running it returns at once.
    // On a timeout the test is marked as failed but runs on.
    void waitForListing()
    {
        QTRY_VERIFY(!model().loading());
    }

    // Titles from top to bottom, without the places that are hidden.
    QStringList rowTitles() { return texts(visibleNamed(app, "sidebarRowTitle")); }

    // The title must match in full. Gives null when there is no such visible row, so a result that
    // is used directly must be known to exist.
    QQuickItem *row(const QString &title)
    {
        for (QQuickItem *row : visibleNamed(app, "sidebarRow")) {
            if (texts(visibleNamed(row, "sidebarRowTitle")) == QStringList{title})
                return row;
        }
        return nullptr;
    }

    // Returns a list and not one title, so that a test can also prove that nothing is marked, or
    // no second row.
    QStringList selectedRows()
    {
        QStringList titles;
        for (QQuickItem *row : visibleNamed(app, "sidebarRow")) {
            if (!visibleNamed(row, "sidebarSelection").isEmpty())
                titles << texts(visibleNamed(row, "sidebarRowTitle"));
        }
        return titles;
    }

    // The names the content area shows; in icon view the grid's cells, else the list's rows.
    QStringList shownNames()
    {
        return texts(visibleNamed(app, model().view().viewMode() == FilesViewState::ViewMode::icons ? "filesCellName"
                                                                                         : "filesRowName"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The root's model has made the private disk in the test's own home.
        const QString documents = AppPaths::documents().toLocalFile();
        // These are the three visible entries that the tests count on; the dot file made last must
        // show up in neither names nor counts.
        writeFile(documents + "/alpha.txt");
        writeFile(documents + "/beta notes.md");
        QVERIFY(QDir(documents).mkpath("Letters"));
        writeFile(documents + "/.hidden");
    }

    void init()
    {
        // Undoes what an earlier test may have left in the shared view state, such as the hidden
        // Documents row or the list view.
        model().view().setHiddenPlaces({});
        model().view().setViewMode(FilesViewState::ViewMode::icons);
        model().goTo(AppPaths::home(), false);
        waitForListing();
        QVERIFY(openFiles());
    }

    void cleanup() { closeWindow(); }

    void sidebarListsFavoritesLocationsAndTags()
    {
        QCOMPARE(texts(visibleNamed(app, "sidebarHeader")), (QStringList{"Favorites", "Locations", "Tags"}));
        // Six favorites, three locations and the first three tags make twelve rows; the tags after
        // them are not checked.
        QCOMPARE(rowTitles().mid(0, 12),
                 (QStringList{"Applications", "Desktop", "Documents", "Downloads", "Music", "Pictures", "OrvoOS HD",
                              FilePlaces::displayName(AppPaths::macDisk()), "Trash", "Red", "Orange", "Yellow"}));
        // init went to the private disk's root, which is the folder of this row.
        QCOMPARE(selectedRows(), QStringList{"OrvoOS HD"});

        // Folder rows take drops into their folder; the virtual Applications row takes none.
        QCOMPARE(row("Trash")->property("dropFolder").toUrl(), AppPaths::trashFolder());
        QCOMPARE(row("Applications")->property("dropFolder").toUrl(), QUrl());
    }

    // A window opening on icons makes only what it shows: no list, no group heading left empty, no
    // drop light before a drag comes.
    void aNewWindowMakesOnlyWhatItShows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("list") << "filesList";
        QTest::newRow("drop light") << "folderDropHighlight";
    }

    void aNewWindowMakesOnlyWhatItShows()
    {
        QFETCH(QString, name);
        // Shows that the window has content, so that the empty result below does not come from an
        // empty scene.
        QVERIFY(!visibleNamed(app, "sidebarRow").isEmpty());
        // named also finds hidden items, so an empty list means that the item was not created at
        // all.
        QCOMPARE(named(app, name), QList<QQuickItem *>());
        // Equal lists mean that no heading exists without being visible.
        QCOMPARE(named(app, "sidebarHeader"), visibleNamed(app, "sidebarHeader"));
    }

    void clickingARowShowsItsFolder()
    {
        click(row("Documents"));
        QCOMPARE(model().current(), AppPaths::documents());
        QVERIFY(model().canGoBack());
        waitForListing();
        QCOMPARE(selectedRows(), QStringList{"Documents"});
        // The order ignores case and mixes folders with files: "Letters" follows "beta notes.md"
        // although capitals sort first by character code.
        QTRY_COMPARE(shownNames(), (QStringList{"alpha.txt", "beta notes.md", "Letters"}));

        model().view().setViewMode(FilesViewState::ViewMode::list);
        QTRY_COMPARE(shownNames(), (QStringList{"alpha.txt", "beta notes.md", "Letters"}));
        QCOMPARE(visibleNamed(app, "filesIconGrid").size(), 0);
    }

    void subFoldersAndHiddenRowsHighlightNothing()
    {
        // The parent's row is not marked for a folder inside it. No wait is needed, as the marking
        // follows the current folder and not the listing.
        model().goTo(QUrl::fromLocalFile(AppPaths::documents().toLocalFile() + "/Letters"));
        QCOMPARE(selectedRows(), QStringList());

        model().goTo(AppPaths::documents());
        QCOMPARE(selectedRows(), QStringList{"Documents"});
        // Hiding a place removes only its row; the window stays in that folder with nothing
        // marked.
        model().view().setHiddenPlaces({AppPaths::documents().toLocalFile()});
        QVERIFY(!rowTitles().contains("Documents"));
        QCOMPARE(model().current(), AppPaths::documents());
        QCOMPARE(selectedRows(), QStringList());
    }

    void emptyFolderAndUnreadableFolderSayWhy()
    {
        click(row("Downloads"));
        waitForListing();
        QCOMPARE(texts(visibleNamed(app, "filesEmptyText")), QStringList{"This folder is empty"});

        // The path does not exist, so the listing ends with an error, and the error view must
        // replace the text for an empty folder.
        model().goTo(QUrl::fromLocalFile(AppPaths::documents().toLocalFile() + "/missing"));
        waitForListing();
        QVERIFY(!model().error().isEmpty());
        QCOMPARE(visibleNamed(app, "filesEmptyText").size(), 0);
        QCOMPARE(visibleNamed(app, "filesErrorView").size(), 1);
        // A sentence of ours, then the system's own message as it stands.
        QCOMPARE(texts(visibleNamed(app, "filesErrorReason")),
                 QStringList{"The folder may have been moved, or you may not have permission to open it."});
        QCOMPARE(texts(visibleNamed(app, "filesErrorMessage")), QStringList{model().error()});
    }

    // Closing the window ends its search: the walk stops, and the next window starts without it.
    void aSearchEndsWithItsWindow()
    {
        model().setSearch("alpha");
        delete app;
        // The item is gone, and cleanup still calls closeWindow, so the pointer must not dangle.
        app = nullptr;
        QVERIFY(model().search().isEmpty());
    }

    void theToolbarFollowsTheFolder()
    {
        QQuickItem *back = qobject_cast<QQuickItem *>(firstNamed(app, "filesBack"));
        QQuickItem *forward = qobject_cast<QQuickItem *>(firstNamed(app, "filesForward"));
        // The model's history can hold steps from earlier tests, so the button is compared with
        // the model and not with a fixed value.
        QCOMPARE(back->isEnabled(), model().canGoBack());
        click(row("Documents"));
        waitForListing();
        QCOMPARE(texts(visibleNamed(app, "filesTitle")), QStringList{"Documents"});
        // alpha.txt, beta notes.md and Letters; the hidden file is not counted.
        QCOMPARE(texts(visibleNamed(app, "filesCount")), QStringList{"3 items"});
        QVERIFY(back->isEnabled());
        QVERIFY(!forward->isEnabled());
        click(back);
        waitForListing();
        QCOMPARE(model().current(), AppPaths::home());
        QVERIFY(forward->isEnabled());

        click(visibleNamed(app, "segment1").value(0));
        QCOMPARE(model().view().viewMode(), FilesViewState::ViewMode::list);

        click(qobject_cast<QQuickItem *>(firstNamed(app, "filesSearch")));
        // QByteArray gives the five letters only; looping over the bare literal would also send
        // its closing null character.
        for (const char c : QByteArray("alpha"))
            QTest::keyClick(window, c);
        // The model has the text at once, but the result count appears only after the pause in
        // typing, hence the retry below.
        QCOMPARE(model().search(), QString("alpha"));
        QTRY_COMPARE(texts(visibleNamed(app, "filesCount")), QStringList{"1 found on OrvoOS HD"});
        QTest::keyClick(window, Qt::Key_Escape);
        QCOMPARE(model().search(), QString());
    }

    void trashBarShowsOnlyInTheTrashItself()
    {
        QCOMPARE(visibleNamed(app, "filesTrashBar").size(), 0);
        click(row("Trash"));
        waitForListing();
        QCOMPARE(visibleNamed(app, "filesTrashBar").size(), 1);
        QCOMPARE(visibleNamed(app, "filesEmptyTrashButton").first()->isEnabled(), false);

        const QString trash = AppPaths::trashFolder().toLocalFile();
        // Made directly on disk, so load() below asks for a new listing. The Trash then holds one
        // item, old.
        QVERIFY(QDir(trash).mkpath("old/inner"));
        model().load();
        waitForListing();
        QTRY_COMPARE(visibleNamed(app, "filesEmptyTrashButton").first()->isEnabled(), true);
        // A search that shows none of the Trash's items leaves them there to empty.
        model().setSearch("nothing is called this");
        // Having a value tells a finished search without matches from one that has not answered
        // yet.
        QTRY_VERIFY(model().searchResults().has_value());
        QCOMPARE(model().visibleItemsModel()->rowCount(), 0);
        QCOMPARE(visibleNamed(app, "filesEmptyTrashButton").first()->isEnabled(), true);
        model().setSearch("");

        // Inside a folder of the Trash the bar is gone, even though that folder lies in the Trash.
        model().goTo(QUrl::fromLocalFile(trash + "/old"));
        QCOMPARE(visibleNamed(app, "filesTrashBar").size(), 0);
        // Leaves the Trash empty again, which the check for a disabled button at the start relies
        // on.
        QVERIFY(QDir(trash + "/old").removeRecursively());
    }
};

ORVO_TEST_MAIN(FilesAppTest)
#include "tst_filesapp.moc"
