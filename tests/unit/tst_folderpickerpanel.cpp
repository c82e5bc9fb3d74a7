/*
 * Drives a FolderPickerPanel over real files in a temporary folder and checks what it lists,
 * selects, renames and delivers. A typical test lays out its files, builds a panel, calls show()
 * and waits until loading() is false before it reads rows, because listings arrive later from a
 * worker. Results are read from the panel's state or from signal spies set up before the step they
 * observe. Where a step should change nothing, several tests call drained() first, so that a late
 * answer would still be seen. Two tests replace the host disk with a fake that holds its reads,
 * which makes a slow or hanging disk repeatable.
 */
#include "Platform/AppPaths.h"
#include "Platform/HostDisk.h"
#include "Model/FilePanel/FolderPickerPanel.h"
#include "Model/Files/FilesModel.h"
#include "Core/Localization/Localization.h"

#include "FilesFixtures.h"
#include "HostFileSystemFake.h"
#include "LateRelease.h"
#include "TestMain.h"
#include "Waits.h"
#include "TemporaryLanguage.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QThread>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <thread>

using FilesFixtures::folderIn;
using FilesFixtures::touch;

namespace {

QUrl at(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

// Builds a panel on the real host disk; it is not shown yet, so a test can attach its spies before
// show(). The regional settings come from a callback that returns a default-constructed value.
// Without a fallback argument the request carries an empty URL.
std::unique_ptr<FolderPickerPanel> panelFor(FolderPickerMode mode, const QUrl &start, bool foldersToo = false,
    const QUrl &fallback = {})
{
    FolderPickerRequest request;
    request.mode = std::move(mode);
    request.title = "Choose";
    request.prompt = "Open";
    request.start = start;
    request.fallback = fallback;
    request.foldersToo = foldersToo;
    return std::make_unique<FolderPickerPanel>(request, std::make_shared<HostDisk>(), [] { return RegionalSettings{}; });
}

// Runs the event loop until the panel stops loading, and returns false if time runs out. It
// returns true at once when nothing is loading, so it belongs after show() or go(), which start a
// listing.
bool listed(FolderPickerPanel &panel)
{
    return QTest::qWaitFor([&] { return !panel.loading(); }, OrvoTest::kWaitMs);
}

// Every piece of work the panel started has run and its answer has been handled.
void drained()
{
    // The pool is emptied first, because the work posts its answers to this thread as it ends.
    // Several rounds of events follow, since handling one answer can post another. The pool is
    // waited for once only, so work started by an answer is not covered.
    QThreadPool::globalInstance()->waitForDone();
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

QStringList names(const QList<FileItem> &items)
{
    return FilesFixtures::names(items);
}

// Gives the row to pass to click() and doubleClick(), or -1 if no shown item has that name. The
// row holds only for the present listing, so look it up again after a change of folder or a
// rename.
int rowNamed(FolderPickerPanel &panel, const QString &name)
{
    const QList<FileItem> &rows = panel.shown();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).name == name)
            return i;
    }
    return -1;
}

} // namespace

class FolderPickerPanelTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    // Absolute path of an item in the running test's folder. The folder is a new one for each
    // test, so a path must not be kept from one test to the next.
    QString path(const QString &relative) const { return dir->path() + "/" + relative; }

private Q_SLOTS:
    // Runs once before the tests. init() puts its temporary folder inside the documents folder,
    // and some tests look for the standard folders by name or location, so they have to exist
    // first. mkpath() also succeeds for a folder that is already there.
    void initTestCase()
    {
        for (const QUrl &folder : {AppPaths::documents(), AppPaths::desktop(), AppPaths::downloads(),
                 AppPaths::music(), AppPaths::pictures(), AppPaths::movies(), AppPaths::trashFolder()})
            QVERIFY(QDir().mkpath(folder.toLocalFile()));
    }

    // A new folder for each test keeps the exact name lists and row counts below free of another
    // test's files.
    void init()
    {
        dir = folderIn(AppPaths::documents());
        QVERIFY(dir->isValid());
    }

    // Destroying the QTemporaryDir removes the folder with its contents, also after a failed test.
    void cleanup() { dir.reset(); }

    // The expected order ignores case and compares numbers by value: "file 2" comes before "File
    // 10". Plain character order would put "File 10" first, as a capital F sorts before a small
    // one and 1 before 2.
    void listsNamesInFinderOrderLeavingOutHiddenItemsAndTheTrash()
    {
        QVERIFY(QDir().mkpath(path("Alpha")));
        touch(path("File 10"));
        touch(path("file 2"));
        touch(path(".hidden"));
        auto panel = panelFor(FolderPickerMode::files({}), at(dir->path()));
        // Attached before show(), because the signal is sent during that call: its count is
        // checked with no wait in between.
        QSignalSpy shownFolder(panel.get(), &FolderPickerPanel::shownFolderChanged);
        panel->show();
        QCOMPARE(shownFolder.size(), 1);
        QCOMPARE(shownFolder.first().first().toUrl(), at(dir->path()));
        QVERIFY(listed(*panel));
        QCOMPARE(names(panel->entries()), (QStringList{"Alpha", "file 2", "File 10"}));
        // Row 0 is the folder Alpha, which shows dashes in place of a size; row 1 is the empty
        // "file 2".
        QCOMPARE(panel->rows()->data(panel->rows()->index(0), PickerEntryList::SizeTextRole).toString(), "--");
        QCOMPARE(panel->rows()->data(panel->rows()->index(1), PickerEntryList::SizeTextRole).toString(), "0 bytes");

        panel->go(AppPaths::sandboxRoot());
        QVERIFY(listed(*panel));
        // Finding Documents first makes sure that the loop below has entries to check. The trash
        // is compared by location, so a translated name could not hide it.
        QVERIFY(names(panel->entries()).contains("Documents"));
        for (const FileItem &item : panel->entries())
            QVERIFY(item.url != AppPaths::trashFolder());
    }

    // A slow disk keeps its listing on a worker: the panel says it is loading and the main thread
    // goes on until the names arrive.
    void aSlowDiskIsListedOffTheMainThread()
    {
        touch(path("Letter"));
        auto disk = std::make_shared<HostFileSystemFake>();
        // Held before the panel exists, so that its very first read already waits.
        disk->hold();
        // A failing QVERIFY leaves the function at once, and the worker would then stay stuck in
        // its read. On the normal path release() simply runs a second time.
        auto release = qScopeGuard([&] { disk->release(); });
        FolderPickerRequest request;
        request.mode = FolderPickerMode::files({});
        request.start = at(dir->path());
        FolderPickerPanel panel(request, disk, [] { return RegionalSettings{}; });
        panel.show();
        OrvoTest::expectNothingFor(100);
        QVERIFY(panel.loading());
        QVERIFY(panel.entries().isEmpty());
        disk->release();
        QVERIFY(listed(panel));
        QCOMPARE(names(panel.entries()), QStringList{"Letter"});
        // Lets the work end while the panel and the disk still exist.
        drained();
    }

    // A panel that goes while its listing waits on a disk that hangs goes at once: the listing
    // holds the disk itself, not the panel, and lets it go once the disk answers.
    void aPanelGoesWithoutWaitingForItsListing()
    {
        auto disk = std::make_shared<HostFileSystemFake>();
        // Both counts are taken inside the block and compared after it, so that a failing
        // comparison can't leave the test while the disk is still held.
        int heldWhenGone = 0;
        long holdersWhenGone = 0;
        {
            const LateRelease release(*disk);
            {
                FolderPickerRequest request;
                request.mode = FolderPickerMode::files({});
                request.start = at(dir->path());
                FolderPickerPanel panel(request, disk, [] { return RegionalSettings{}; });
                panel.show();
                // The worker must be inside the read before the panel goes; otherwise no listing
                // would be waiting and the test would prove nothing.
                QTRY_COMPARE(disk->heldReads(), 1);
            }
            heldWhenGone = disk->heldReads();
            // The test's own pointer is one holder. A count above 1 here, with the panel and its
            // request gone, means that the waiting listing keeps the disk alive. After the release
            // the count has to fall back to 1.
            holdersWhenGone = disk.use_count();
        }
        QCOMPARE(heldWhenGone, 1);
        QVERIFY(holdersWhenGone > 1);
        QTRY_COMPARE(disk.use_count(), 1L);
    }

    // Standard folders show under their place's name in the interface language; a name a user gave
    // is shown as it is, even when it is also a text of the interface.
    void namesAreShownAsTheyAreAndPlacesByLocation()
    {
        // Both words get a translation, so that an item left untranslated is left so because of
        // where it is and not for want of a text.
        const TemporaryLanguage language("\"Documents\" = \"Dokumente\";\n\"Report\" = \"Bericht\";\n");
        QVERIFY(language.isValid());

        QVERIFY(QDir().mkpath(path("Documents")));
        touch(path("Report"));
        auto panel = panelFor(FolderPickerMode::folder(), at(dir->path()));
        panel->show();
        QVERIFY(listed(*panel));
        // This Documents is a user's folder that only shares its name with the standard one, so it
        // keeps its name. In the sandbox root below, the real one reads "Dokumente".
        QCOMPARE(names(panel->entries()), (QStringList{"Documents", "Report"}));

        panel->go(AppPaths::sandboxRoot());
        QVERIFY(listed(*panel));
        QVERIFY(names(panel->entries()).contains("Dokumente"));
        QVERIFY(!names(panel->entries()).contains("Documents"));
        QCOMPARE(panel->places().at(1).toMap().value("title").toString(), "Dokumente");
        panel->go(AppPaths::documents());
        // Read straight after go(), with no wait: the name of the current folder comes from its
        // location and not from the new listing.
        QCOMPARE(panel->currentName(), "Dokumente");
    }

    // Entries tell their kind as the host describes their type; "Document" only for a file whose
    // name gives no known type.
    void kindsAreTheHostsDescriptions()
    {
        // The files are empty, so their kinds can only come from their names: two have a known
        // suffix and "notes" has none.
        QVERIFY(QDir().mkpath(path("Alpha")));
        for (const char *name : {"photo.png", "paper.pdf", "notes"})
            touch(path(QString::fromLatin1(name)));
        auto panel = panelFor(FolderPickerMode::folder(), at(dir->path()));
        panel->show();
        QVERIFY(listed(*panel));
        QStringList kinds;
        for (const FileItem &item : panel->entries())
            kinds << item.name + ": " + item.kind;
        QCOMPARE(kinds, (QStringList{"Alpha: Folder", "notes: Document", "paper.pdf: PDF document", "photo.png: PNG image"}));
    }

    void historyStepsBackAndForward()
    {
        QVERIFY(QDir().mkpath(path("Sub")));
        auto panel = panelFor(FolderPickerMode::folder(), at(dir->path()));
        panel->show();
        QVERIFY(!panel->canGoBack() && !panel->canGoForward());

        // A trailing slash still means the folder already shown, so this adds no step to the
        // history.
        panel->go(at(dir->path() + "/"));
        QVERIFY(!panel->canGoBack());
        // The panel doesn't go to this folder and current() stays as it was. Nor does the attempt
        // count as a step: after the move to Sub, back() holds the first folder alone.
        panel->go(at("/usr"));
        QCOMPARE(panel->current(), at(dir->path()));

        panel->go(at(path("Sub")));
        QCOMPARE(panel->back(), QList<QUrl>{at(dir->path())});
        QVERIFY(!panel->canGoForward());
        // Going back moves the folder just left to the forward list: back goes from one entry to
        // none, and forward becomes Sub. goForward() reverses this.
        panel->goBack();
        QCOMPARE(panel->current(), at(dir->path()));
        QCOMPARE(panel->forward(), QList<QUrl>{at(path("Sub"))});
        panel->goForward();
        QCOMPARE(panel->current(), at(path("Sub")));
        QVERIFY(panel->canGoBack() && !panel->canGoForward());
    }

    void aStartThatIsNoFolderFallsBack_data()
    {
        QTest::addColumn<bool>("startIsFile");
        // In this row nothing is created at the start path, so it is missing; in the next one a
        // plain file stands there.
        QTest::newRow("gone") << false;
        QTest::newRow("now a file") << true;
    }

    void aStartThatIsNoFolderFallsBack()
    {
        QFETCH(bool, startIsFile);
        if (startIsFile)
            touch(path("Remembered"));
        QVERIFY(QDir().mkpath(path("Fallback")));
        touch(path("Fallback/inside.txt"));
        auto panel = panelFor(FolderPickerMode::folder(), at(path("Remembered")), false, at(path("Fallback")));
        // The last signal is the one compared below, since the panel may announce the remembered
        // folder before it learns that it can't be shown.
        QSignalSpy shownFolder(panel.get(), &FolderPickerPanel::shownFolderChanged);
        panel->show();
        QVERIFY(listed(*panel));
        QCOMPARE(panel->current(), at(path("Fallback")));
        QCOMPARE(shownFolder.last().first().toUrl(), at(path("Fallback")));
        QCOMPARE(names(panel->entries()), QStringList{"inside.txt"});
        // Falling back is no step of the user's, so there is no way back to the start that failed.
        QVERIFY(!panel->canGoBack());
    }

    // The new folder is selected and its name edited only once a listing holds it.
    void newFolderTakesTheNextFreeNameAndIsRenamedOnceListed()
    {
        // With the plain name and number 2 both taken, the next free name is "untitled folder 3".
        QVERIFY(QDir().mkpath(path("untitled folder")));
        QVERIFY(QDir().mkpath(path("untitled folder 2")));
        auto panel = panelFor(FolderPickerMode::folder(), at(dir->path()));
        panel->show();
        QVERIFY(listed(*panel));
        // rowNamed() gives -1 or a row from 0 up, so -2 can't match it and a handler that did not
        // run is noticed.
        int rowWhenRenamed = -2;
        int rowWhenSelected = -2;
        // The handlers record the row at the moment of the signal. Had a signal come before the
        // listing held the folder, the recorded row would differ from the one found afterwards.
        connect(panel.get(), &FolderPickerPanel::renamingChanged, this,
            [&] { rowWhenRenamed = panel->rows()->indexOf(panel->renaming()); });
        connect(panel.get(), &FolderPickerPanel::selectionChanged, this,
            [&] { rowWhenSelected = panel->rows()->indexOf(panel->selected()); });

        panel->createFolder();
        // The folder is made in the background, so straight after the call no name is being edited
        // yet.
        QCOMPARE(panel->renaming(), QUrl());
        QTRY_COMPARE(panel->renaming(), at(path("untitled folder 3")));
        QVERIFY(QFileInfo(path("untitled folder 3")).isDir());
        QCOMPARE(panel->selected(), at(path("untitled folder 3")));
        QCOMPARE(rowWhenRenamed, rowNamed(*panel, "untitled folder 3"));
        QCOMPARE(rowWhenSelected, rowWhenRenamed);

        panel->rename(panel->renaming(), "Projects");
        // The editing ends at once, while the selection moves to the new name only when the rename
        // has been done and listed. That is why the next check polls.
        QCOMPARE(panel->renaming(), QUrl());
        QTRY_COMPARE(panel->selected(), at(path("Projects")));
        QVERIFY(QFileInfo(path("Projects")).isDir());
        QCOMPARE(rowWhenSelected, rowNamed(*panel, "Projects"));
    }

    void renamingNeverReplacesAndIgnoresNamesThatChangeNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("an existing name") << "taken.txt";
        QTest::newRow("the same name") << "old.txt";
        // A slash would make the typed text a path into another folder. The two rows after it name
        // folders that exist everywhere, so they can't be used as new names either.
        QTest::newRow("a slash") << "a/b";
        QTest::newRow("the folder itself") << ".";
        QTest::newRow("its parent") << "..";
    }

    void renamingNeverReplacesAndIgnoresNamesThatChangeNothing()
    {
        QFETCH(QString, typed);
        touch(path("old.txt"));
        touch(path("taken.txt"));
        auto panel = panelFor(FolderPickerMode::file({}), at(dir->path()));
        panel->show();
        QVERIFY(listed(*panel));
        panel->click(rowNamed(*panel, "old.txt"));
        panel->rename(at(path("old.txt")), typed);
        // No signal says that nothing happened, so the work is run to its end before the disk is
        // read.
        drained();
        // Two files with their old names show that nothing was renamed and that "taken.txt" was
        // not replaced.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), (QStringList{"old.txt", "taken.txt"}));
        QCOMPARE(panel->selected(), at(path("old.txt")));
    }

    // A folder whose names are hostile lists off the main thread, completely, without a crash.
    void hostileNamesListOffTheMainThread()
    {
        touch(path("line\nbreak.txt"));
        touch(path("-rf"));
        // The bytes ff and fe can't occur in UTF-8. The name is built as bytes and opened with the
        // POSIX call, because a QString could not carry it to the disk unchanged.
        const QByteArray invalid = QFile::encodeName(dir->path()) + "/bad\xff\xfe.txt";
        const int fd = ::open(invalid.constData(), O_CREAT | O_WRONLY, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
        // QDir cannot remove a name that is not UTF-8, so the temporary folder would stay behind.
        const auto unlinkInvalid = qScopeGuard([&] { ::unlink(invalid.constData()); });
        QVERIFY(QFile::link(path("nowhere"), path("dangling")));
        QVERIFY(QFile::link(path("loop-b"), path("loop-a")));
        QVERIFY(QFile::link(path("loop-a"), path("loop-b")));
        QVERIFY(QDir().mkpath(path("many")));
        for (int i = 0; i < 10000; ++i)
            touch(path(QStringLiteral("many/entry %1.txt").arg(i)));

        auto panel = panelFor(FolderPickerMode::file({"text/plain"}), at(dir->path()));
        panel->show();
        QVERIFY(listed(*panel));
        // Seven entries: the name with a line break, "-rf", the invalid name, the dangling link,
        // both loop links and the folder "many". The text type given to the mode doesn't remove
        // entries from the listing.
        QCOMPARE(panel->entries().size(), 7);
        QVERIFY(names(panel->entries()).contains("line\nbreak.txt"));
        QVERIFY(names(panel->entries()).contains("-rf"));
        // A link is a file of its own here, even one that leads nowhere or in a circle.
        const FileItem dangling = panel->shown().at(rowNamed(*panel, "dangling"));
        QVERIFY(!dangling.isDirectory);

        panel->go(at(path("many")));
        // go() empties the rows before the new listing arrives, so a click in between can't hit a
        // row of the folder just left.
        QVERIFY(panel->loading());
        QCOMPARE(panel->rows()->rowCount(), 0);
        QVERIFY(listed(*panel));
        QCOMPARE(panel->rows()->rowCount(), 10000);
        // Numbers in names count by value, so row 2 is entry 2. In character order it would be
        // "entry 10.txt".
        QCOMPARE(panel->shown().at(2).name, "entry 2.txt");
    }

    void aFolderThatVanishesShowsNothingAndTheFolderModeStillAnswers()
    {
        QVERIFY(QDir().mkpath(path("Shown")));
        touch(path("Shown/a.txt"));
        auto panel = panelFor(FolderPickerMode::folder(), at(path("Shown")));
        panel->show();
        QVERIFY(listed(*panel));
        QCOMPARE(panel->entries().size(), 1);

        // Removed behind the panel's back: it still has the folder as its current one when
        // createFolder() is called.
        QVERIFY(QDir(path("Shown")).removeRecursively());
        panel->createFolder();
        drained();
        QCOMPARE(panel->renaming(), QUrl());
        // Creating a folder must not bring the missing parent back.
        QVERIFY(!QFileInfo::exists(path("Shown")));

        // Leaving and coming back makes the panel list the vanished folder afresh.
        panel->go(at(dir->path()));
        QVERIFY(listed(*panel));
        panel->goBack();
        QVERIFY(listed(*panel));
        QCOMPARE(panel->entries().size(), 0);
        // The caller that uses the folder finds it gone and says so itself.
        QCOMPARE(panel->choices(), std::optional<QList<QUrl>>(QList<QUrl>{at(path("Shown"))}));
    }

    // In each row, "opens" is the folder that is current afterwards, empty if the panel stays
    // where it is. "delivers" holds the names handed over, empty if the panel must not finish.
    void doubleClicks_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("opens");
        QTest::addColumn<QStringList>("delivers");

        QTest::newRow("folder mode, a folder: opens it") << "folder" << "Sub" << "Sub" << QStringList{};
        QTest::newRow("folder mode, a file: nothing") << "folder" << "a.txt" << "" << QStringList{};
        QTest::newRow("file mode, a folder: opens it") << "file" << "Sub" << "Sub" << QStringList{};
        QTest::newRow("file mode, a file of its type") << "file" << "a.txt" << "" << QStringList{"a.txt"};
        QTest::newRow("file mode, another type: nothing") << "file" << "b.png" << "" << QStringList{};
        QTest::newRow("files mode: just the file clicked") << "files" << "b.png" << "" << QStringList{"b.png"};
        QTest::newRow("save mode, a file: nothing") << "save" << "a.txt" << "" << QStringList{};
    }

    void doubleClicks()
    {
        QFETCH(QString, mode);
        QFETCH(QString, row);
        QFETCH(QString, opens);
        QFETCH(QStringList, delivers);
        QVERIFY(QDir().mkpath(path("Sub")));
        touch(path("a.txt"));
        touch(path("b.png"));
        // Only the file mode is limited to a type. The empty list of the files mode sets no limit,
        // which is why it delivers "b.png" and the file mode doesn't.
        const FolderPickerMode panelMode = mode == "file" ? FolderPickerMode::file({"text/plain"})
                                         : mode == "files" ? FolderPickerMode::files({})
                                         : mode == "save" ? FolderPickerMode::save("x")
                                                          : FolderPickerMode::folder();
        auto panel = panelFor(panelMode, at(dir->path()));
        panel->show();
        QVERIFY(listed(*panel));
        QSignalSpy finished(panel.get(), &FolderPickerPanel::finishRequested);
        // Picks another file first, to show that the double click delivers its own file alone and
        // not the earlier selection with it.
        if (mode == "files")
            panel->click(rowNamed(*panel, "a.txt"));
        // The first click of a double click selects, as a single click does.
        panel->click(rowNamed(*panel, row));
        panel->doubleClick(rowNamed(*panel, row));

        QCOMPARE(panel->current(), at(opens.isEmpty() ? dir->path() : path(opens)));
        if (delivers.isEmpty()) {
            QCOMPARE(finished.size(), 0);
        } else {
            QCOMPARE(finished.size(), 1);
            QList<QUrl> expected;
            for (const QString &name : delivers)
                expected.append(at(path(name)));
            QCOMPARE(finished.first().first().value<QList<QUrl>>(), expected);
        }
    }

    // A save to a name that is taken is never delivered straight away.
    void savingAsksWhenTheNameIsTaken_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("delivered");
        QTest::addColumn<bool>("folder");
        QTest::newRow("a free name") << "New.txt" << true << false;
        QTest::newRow("a file's name") << "Existing.txt" << false << false;
        // A check that follows links would find nothing here and call the name free, though the
        // link itself already has it.
        QTest::newRow("a link to nowhere") << "dangling" << false << false;
        QTest::newRow("a folder's name") << "Sub" << false << true;
    }

    void savingAsksWhenTheNameIsTaken()
    {
        QFETCH(QString, name);
        QFETCH(bool, delivered);
        QFETCH(bool, folder);
        touch(path("Existing.txt"));
        QVERIFY(QFile::link(path("nowhere"), path("dangling")));
        QVERIFY(QDir().mkpath(path("Sub")));
        auto panel = panelFor(FolderPickerMode::save(name), at(dir->path()));
        panel->show();
        // Checked before the listing is waited for: the name can be typed at once, even if the
        // folder is slow.
        QVERIFY(panel->saveNameFocused());
        QVERIFY(listed(*panel));
        QSignalSpy finished(panel.get(), &FolderPickerPanel::finishRequested);
        QSignalSpy taken(panel.get(), &FolderPickerPanel::targetTaken);
        // The second call comes while the first is still being answered. Together they may lead to
        // one outcome only, so the two counts below must add up to 1.
        panel->accept();
        panel->accept();
        drained();
        QCOMPARE(finished.size() + taken.size(), 1);
        if (delivered) {
            QCOMPARE(finished.first().first().value<QList<QUrl>>(), QList<QUrl>{at(path(name))});
        } else {
            QCOMPARE(taken.first().at(0).toUrl(), at(path(name)));
            QCOMPARE(taken.first().at(1).toBool(), folder);
        }
    }

    void marqueePicksBuiltRowsInModeFilesOnly()
    {
        for (const char *name : {"a.txt", "b.txt", "c.txt", "d.txt"})
            touch(path(name));
        auto panel = panelFor(FolderPickerMode::files({}), at(dir->path()));
        panel->show();
        QVERIFY(listed(*panel));
        // Rows as the list lays them out, scrolled down by 22: row 0 is 22 above the top.
        const QList<FileItem> rows = panel->shown();
        for (int i = 0; i < rows.size(); ++i)
            panel->marquee()->reportRowFrame(rows[i].url, QRectF(0, 22 * i, 400, 22));
        // A point's place in the list is its place in the view plus this origin, so a y of 5 in
        // the view is 27 in the list. The shift of -7 across changes nothing here, as the rows are
        // 400 wide.
        panel->marquee()->setListOrigin(QPointF(-7, 22));

        panel->click(3);
        // The rectangle reaches from 27 to 52 in the list and so meets row 1 (22 to 44) and row 2
        // (44 to 66). With Control held, row 3, clicked before, stays picked.
        panel->marquee()->drag(QPointF(20, 5), QPointF(30, 30), Qt::ControlModifier);
        QVERIFY(panel->marquee()->shown());
        QCOMPARE(panel->selection().picked, (QSet<QUrl>{rows[1].url, rows[2].url, rows[3].url}));
        QCOMPARE(panel->selected(), rows[2].url);

        // The same drag, drawn smaller, covers 27 to 32 and meets row 1 only. Row 2 drops out
        // while row 3 stays, so each step is worked out from the selection before the drag and not
        // from the previous step.
        panel->marquee()->drag(QPointF(20, 5), QPointF(30, 10), Qt::ControlModifier);
        QCOMPARE(panel->selection().picked, (QSet<QUrl>{rows[1].url, rows[3].url}));
        panel->marquee()->end();
        QVERIFY(!panel->marquee()->shown());
        // last() keeps the final rectangle after the end, in the coordinates of the view: from
        // (20, 5), 10 wide and 5 high.
        QCOMPARE(panel->marquee()->last(), QRectF(20, 5, 10, 5));

        // Without Control the marquee replaces what was picked. From 52 to 57 in the list it meets
        // row 2 alone.
        panel->marquee()->drag(QPointF(20, 30), QPointF(25, 35));
        QCOMPARE(panel->selection().picked, QSet<QUrl>{rows[2].url});
        panel->marquee()->end();

        auto single = panelFor(FolderPickerMode::file({}), at(dir->path()));
        single->show();
        QVERIFY(listed(*single));
        // The frame lies under the drag below, so a marquee that did work in this mode would
        // select the row.
        single->marquee()->reportRowFrame(single->shown().at(0).url, QRectF(0, 0, 400, 22));
        single->marquee()->drag(QPointF(20, 5), QPointF(30, 30));
        QVERIFY(!single->marquee()->shown());
        QCOMPARE(single->selected(), QUrl());
    }

    // A new selection redraws the rows whose look changed and their neighbours, nothing more.
    void selectingSignalsOnlyTheRowsAround()
    {
        for (int i = 0; i < 20; ++i)
            touch(path(QStringLiteral("f%1.txt").arg(i, 2, 10, QLatin1Char('0'))));
        auto panel = panelFor(FolderPickerMode::file({}), at(dir->path()));
        // Attached before show(), so that it also checks the model's signals while the rows
        // arrive.
        QAbstractItemModelTester tester(panel->rows());
        panel->show();
        QVERIFY(listed(*panel));
        // Created after the listing, so that only changes caused by the clicks are counted.
        QSignalSpy changed(panel->rows(), &QAbstractItemModel::dataChanged);
        panel->click(5);
        // Nothing was selected before, so there is one range: row 5 with its neighbours, 4 to 6.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 4);
        QCOMPARE(changed.first().at(1).toModelIndex().row(), 6);
        changed.clear();
        panel->click(10);
        // Now row 5 loses its look and row 10 gains it, which gives two separate ranges. The
        // second is that of the new row, 9 to 11.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.at(1).at(0).toModelIndex().row(), 9);
        QCOMPARE(changed.at(1).at(1).toModelIndex().row(), 11);
        QVERIFY(panel->rows()->isOn(10));
        QVERIFY(!panel->rows()->isOn(5));
    }
};

ORVO_TEST_MAIN(FolderPickerPanelTest)
#include "tst_folderpickerpanel.moc"
