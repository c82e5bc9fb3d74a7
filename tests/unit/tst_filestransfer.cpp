/*
 * Runs drops, moves, copies and pastes through FilesModel and its operations on real files, then
 * checks what lies on disk, what is selected and what the confirm service was asked to show. Two
 * places take part: the sandbox, which is the private disk, and a temporary folder that plays the
 * host's disk. init() resets both before each test, so a test writes the files it needs. Transfers
 * are started and finish later, so settle(model) has to come between starting one and checking its
 * result.
 */
#include "TestMain.h"

#include "ClipboardFiles.h"
#include "FilesTesting.h"
#include "Model/Files/FilesViewState.h"
#include "Model/Files/FileOperations.h"
#include "HostFileSystemFake.h"

#include "Platform/AppPaths.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

using namespace FilesTesting;

namespace {

// Builds the address from the name alone, so it fits only items that kept their own name in the
// Trash, as those in these tests do.
QUrl trashed(const QString &name)
{
    return fileUrl(AppPaths::trashFolder().toLocalFile() + "/" + name);
}

} // namespace

class TestFilesTransfer : public QObject
{
    Q_OBJECT

    FilesFixtures::Services m_services;

    // One folder serves the whole run and is deleted with the test object. It lies outside the
    // sandbox, so a transfer between the two counts as going from one disk to another.
    QTemporaryDir m_host;

    QUrl at(const QString &relative) const
    {
        // "@Inner/Notes.txt" becomes Inner/Notes.txt below m_host, and "@" alone m_host itself.
        // Without the mark the path is taken inside the sandbox.
        return fileUrl(relative.startsWith('@') ? m_host.path() + "/" + relative.mid(1) : inSandbox(relative));
    }

private Q_SLOTS:
    void init()
    {
        resetSandbox(m_services.confirm);
        // This removes the folder itself along with its contents, so the next line has to make it
        // again at the same path.
        QDir(m_host.path()).removeRecursively();
        QDir().mkpath(m_host.path());
    }

    // "@" marks a place on the host's disk.
    void acceptingDrops_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("into a folder") << QStringList{"Projects/a.txt"} << "Documents" << true;
        // Accepted does not mean moved: droppingOntoItsOwnFolder() shows that such a drop leaves
        // the file where it is unless Alt is held.
        QTest::newRow("onto the folder it is in") << QStringList{"Projects/a.txt"} << "Projects" << true;
        QTest::newRow("onto the Trash") << QStringList{"Projects/a.txt"} << "Trash" << true;
        QTest::newRow("into a folder in the Trash") << QStringList{"Projects/a.txt"} << "Trash/Old" << false;
        QTest::newRow("onto Applications") << QStringList{"Projects/a.txt"} << "Applications" << false;
        QTest::newRow("a folder onto itself") << QStringList{"Projects"} << "Projects" << false;
        QTest::newRow("into its own sub-folder") << QStringList{"Projects"} << "Projects/Sub" << false;
        // One item that may go is enough. Projects cannot enter its own sub-folder, but Notes.txt
        // can, so the drop as a whole is accepted.
        QTest::newRow("with another item") << QStringList{"Projects", "Notes.txt"} << "Projects/Sub" << true;
        QTest::newRow("protected places only") << QStringList{"Documents", "Trash", "/usr"} << "Projects" << false;
        // "Projects 2" begins with the text "Projects" without lying inside it, so the check for a
        // parent has to compare whole path parts.
        QTest::newRow("a prefix is not a parent") << QStringList{"Projects"} << "Projects 2" << true;
        QTest::newRow("onto the host") << QStringList{"Projects/a.txt"} << "@" << true;
    }

    void acceptingDrops()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, folder);
        QFETCH(bool, accepted);
        QList<QUrl> urls;
        // Paths such as "/usr" are used as they are, because at() would place them inside the
        // sandbox.
        for (const QString &item : items)
            urls.append(item.startsWith('/') ? fileUrl(item) : at(item));
        FilesModel model(FilesModel::Lister{}, m_services);
        // The question comes first because drop() may start a transfer. Both have to give the same
        // answer, so that what is offered during a drag is what happens on release.
        QCOMPARE(model.operations().canDrop(urls, at(folder)), accepted);
        QCOMPARE(model.drop(urls, at(folder)), accepted);
    }

    void aFolderThatIsNoFileTakesNothing()
    {
        write(inSandbox("Projects/a.txt"));
        FilesModel model(FilesModel::Lister{}, m_services);
        const QUrl app = FileItem::appAddress(AppID::music);
        QVERIFY(!model.operations().canDrop({at("Projects/a.txt")}, app));
        // transfer() is called directly, without canDrop(), so it has to turn down the app's
        // address by itself and leave the file in place.
        model.operations().transfer({at("Projects/a.txt")}, app, false);
        QVERIFY(settle(model));
        QCOMPARE(entries(inSandbox("Projects")), QStringList{"a.txt"});
    }

    void droppingOntoItsOwnFolder()
    {
        write(inSandbox("Projects/Notes.txt"), "n");
        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(at("Projects"));
        QVERIFY(settle(model));
        // Selecting something unrelated first makes the empty selection below meaningful: the drop
        // has replaced it, though no item arrived.
        model.setSelection({fileUrl("/elsewhere")});
        bool option = false;
        // The model asks this function for the modifiers, and the lambda holds option by
        // reference, so setting it later turns the next drop into a copy.
        model.setModifiers([&] { return option ? Qt::AltModifier : Qt::NoModifier; });

        QVERIFY(model.drop({at("Projects/Notes.txt")}, at("Projects")));
        QVERIFY(settle(model));
        QCOMPARE(entries(inSandbox("Projects")), QStringList{"Notes.txt"});
        QVERIFY(model.selection().isEmpty());

        option = true;
        QVERIFY(model.drop({at("Projects/Notes.txt")}, at("Projects")));
        QVERIFY(settle(model));
        // A copy beside its original is named "Notes copy.txt", unlike an item arriving from
        // another folder, which becomes "Notes 2.txt" when its name is taken.
        QCOMPARE(entries(inSandbox("Projects")), QStringList({"Notes copy.txt", "Notes.txt"}));
        QCOMPARE(model.selection(), QSet<QUrl>{at("Projects/Notes copy.txt")});
    }

    void draggingOneSelectedItemDragsTheSelection()
    {
        for (const char *name : {"a", "b", "c", "d"})
            write(inSandbox(QString("Projects/") + name));
        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(at("Projects"));
        QVERIFY(settle(model));
        model.setSelection({at("Projects/a"), at("Projects/b"), at("Projects/c")});
        // Only b is passed, but b belongs to the selection, so a, b and c all move. d was not
        // selected and stays.
        QVERIFY(model.drop({at("Projects/b")}, at("Documents")));
        QVERIFY(settle(model));
        QCOMPARE(entries(inSandbox("Projects")), QStringList{"d"});
        QCOMPARE(entries(inSandbox("Documents")), QStringList({"a", "b", "c"}));
        // Another folder is shown: the selection is left alone.
        QCOMPARE(model.selection().size(), 3);
    }

    // Documents already holds a Notes.txt, so an arriving one becomes "Notes 2.txt"; at the top of
    // the host the name is free and kept. Crossing between the disks leaves the original in place
    // even when copy is false.
    void movingOrCopying_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("copy");
        QTest::addColumn<QString>("arrived");
        QTest::addColumn<bool>("originalStays");
        QTest::newRow("move on the private disk") << "Projects/Notes.txt" << "Documents" << false << "Documents/Notes 2.txt" << false;
        QTest::newRow("copy on the private disk") << "Projects/Notes.txt" << "Documents" << true << "Documents/Notes 2.txt" << true;
        QTest::newRow("move from the host is a copy") << "@Notes.txt" << "Documents" << false << "Documents/Notes 2.txt" << true;
        QTest::newRow("move to the host is a copy") << "Projects/Notes.txt" << "@" << false << "@Notes.txt" << true;
        QTest::newRow("move on the host") << "@Inner/Notes.txt" << "@" << false << "@Notes.txt" << false;
        QTest::newRow("a whole folder") << "Projects" << "Documents" << false << "Documents/Projects/Notes.txt" << false;
    }

    void movingOrCopying()
    {
        QFETCH(QString, item);
        QFETCH(QString, folder);
        QFETCH(bool, copy);
        QFETCH(QString, arrived);
        QFETCH(bool, originalStays);
        write(inSandbox("Projects/Notes.txt"), "notes");
        write(m_host.path() + "/Notes.txt", "notes");
        write(m_host.path() + "/Inner/Notes.txt", "notes");
        write(inSandbox("Documents/Notes.txt"), "namesake");
        // This file would be a namesake at the target and change the expected name. The rows that
        // go to the host take their item from Projects or Inner instead.
        if (folder == "@")
            QFile::remove(m_host.path() + "/Notes.txt");
        FilesModel model(FilesModel::Lister{}, m_services);
        // The target is the folder shown, which is why the arrived item ends up selected. With
        // another folder shown the selection would be left alone.
        model.goTo(at(folder));
        QVERIFY(settle(model));
        model.operations().transfer({at(item)}, at(folder), copy);
        QVERIFY(settle(model));
        QVERIFY(QFileInfo::exists(at(arrived).toLocalFile()));
        QCOMPARE(QFileInfo::exists(at(item).toLocalFile()), originalStays);
        // For the whole folder, "arrived" names a file inside it to prove that the contents came
        // along, while the selection holds the folder itself.
        QCOMPARE(model.selection(), QSet<QUrl>{arrived.endsWith("Projects/Notes.txt") ? at("Documents/Projects") : at(arrived)});
        // A taken name is settled by choosing a new one, without asking the user.
        QVERIFY(!m_services.confirm.request());
    }

    // A folder reached through a link is still the folder: an item is never put inside itself,
    // and a protected place is not moved under another name.
    void linksDoNotDisguisePlaces_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("copy");
        QTest::newRow("copy into its own inside") << "Projects" << "@into Projects" << true;
        QTest::newRow("move into its own inside") << "Projects" << "@into Projects" << false;
        QTest::newRow("Documents by another path") << "@disk/Documents" << "Projects" << false;
        QTest::newRow("the Trash by another path") << "@disk/Trash" << "Projects" << false;
    }

    void linksDoNotDisguisePlaces()
    {
        QFETCH(QString, item);
        QFETCH(QString, folder);
        QFETCH(bool, copy);
        write(inSandbox("Projects/Sub/a.txt"), "a");
        write(inSandbox("Documents/Letter.txt"), "l");
        // Through this link the target is really Projects/Sub, so putting Projects there would
        // place it inside itself, although the two paths have nothing in common as text.
        QVERIFY(QFile::link(inSandbox("Projects/Sub"), m_host.path() + "/into Projects"));
        // Makes the whole private disk reachable from the host, so "@disk/Documents" and
        // "@disk/Trash" are the protected places under other paths.
        QVERIFY(QFile::link(AppPaths::sandboxRoot().toLocalFile(), m_host.path() + "/disk"));
        FilesModel model(FilesModel::Lister{}, m_services);
        model.operations().transfer({at(item)}, at(folder), copy);
        QVERIFY(settle(model));
        // The outcome is the same in each row: the folders hold what they held before, and no
        // message is shown.
        QCOMPARE(entries(inSandbox("Projects")), QStringList{"Sub"});
        QCOMPARE(entries(inSandbox("Projects/Sub")), QStringList{"a.txt"});
        QCOMPARE(entries(inSandbox("Documents")), QStringList{"Letter.txt"});
        QVERIFY(QFileInfo(AppPaths::trashFolder().toLocalFile()).isDir());
        QVERIFY(!m_services.confirm.request());
    }

    void leavingTheTrash()
    {
        write(inSandbox("Projects/a.txt"), "a");
        write(inSandbox("Projects/b.txt"), "b");
        FilesModel model(FilesModel::Lister{}, m_services);
        model.operations().trash({at("Projects/a.txt"), at("Projects/b.txt")});
        QVERIFY(settle(model));
        QCOMPARE(model.operations().trashCount(), 2);

        // A copy keeps the way back; a move forgets it.
        model.operations().transfer({trashed("a.txt")}, at("Documents"), true);
        // Started without waiting for the copy before it; the one settle() below covers both.
        model.operations().transfer({trashed("b.txt")}, at("Documents"), false);
        QVERIFY(settle(model));
        // The origins are keyed by the item's name in the Trash. b.txt has left, so its entry must
        // go, while a.txt is still there and can be put back.
        QCOMPARE(model.operations().trashOrigins().keys(), QStringList{"a.txt"});
        QCOMPARE(entries(AppPaths::trashFolder().toLocalFile()), QStringList{"a.txt"});
        QCOMPARE(entries(inSandbox("Documents")), QStringList({"a.txt", "b.txt"}));
        QCOMPARE(model.operations().trashCount(), 1);
    }

    void droppingOntoTheTrashAsksToTrash()
    {
        write(inSandbox("Documents/a.txt"));
        write(inSandbox("Trash/old.txt"));
        FilesModel model(FilesModel::Lister{}, m_services);
        // Alt turns a drop into a copy elsewhere. Here it is held to show that the Trash asks its
        // question regardless.
        model.setModifiers([] { return Qt::AltModifier; });
        QVERIFY(model.drop({at("Documents/a.txt")}, AppPaths::trashFolder()));
        QVERIFY(settle(model));
        QCOMPARE(told(m_services.confirm).title, QString("Move “a.txt” to the Trash?"));
        // An item that is already in the Trash cannot be trashed again, so the same drop asks
        // about deleting it for good.
        QVERIFY(model.drop({trashed("old.txt")}, AppPaths::trashFolder()));
        QVERIFY(settle(model));
        QCOMPARE(told(m_services.confirm).title, QString("Delete “old.txt” immediately?"));
        // The drop only asked, and nobody agreed, so the file is still in its place.
        QVERIFY(QFileInfo::exists(inSandbox("Documents/a.txt")));
    }

    void aFailedItemIsReportedAndTheRestArrive()
    {
        write(inSandbox("Projects/a.txt"));
        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(at("Documents"));
        // gone.txt was never written and comes first, so a.txt arrives only if the transfer goes
        // on after a failure.
        model.operations().transfer({at("Projects/gone.txt"), at("Projects/a.txt")}, at("Documents"), false);
        QVERIFY(settle(model));
        QCOMPARE(told(m_services.confirm).title, QString("The operation can’t be completed"));
        QVERIFY(!told(m_services.confirm).message.isEmpty());
        QCOMPARE(model.selection(), QSet<QUrl>{at("Documents/a.txt")});
    }

    void aFullDiskStopsTheCopyAndLeavesTheSourceWhole()
    {
        HostFileSystemFake disk;
        // Uses services of its own, built on the fake disk instead of the shared ones. The fake is
        // declared before them and so outlives them.
        FilesFixtures::Services services(nullptr, &disk);
        write(m_host.path() + "/a.txt", QByteArray(100, 'a'));
        write(m_host.path() + "/b.txt", QByteArray(100, 'b'));
        // 150 bytes hold the first file of 100 but leave 50 for the second, so a.txt arrives and
        // b.txt runs out of space.
        disk.setFreeSpace(150);
        FilesModel model(FilesModel::Lister{}, services);
        model.goTo(at("Documents"));
        model.operations().transfer({at("@a.txt"), at("@b.txt")}, at("Documents"), false);
        QVERIFY(settle(model));
        // b.txt must not appear here even in part: a copy that was cut short leaves nothing behind
        // in the target.
        QCOMPARE(entries(inSandbox("Documents")), QStringList{"a.txt"});
        QFile source(m_host.path() + "/b.txt");
        QVERIFY(source.open(QIODevice::ReadOnly));
        QCOMPARE(source.readAll(), QByteArray(100, 'b'));
        QCOMPARE(told(services.confirm).title, QString("The operation can’t be completed"));
        // The message is the system's own text for a full disk, so the user learns the cause and
        // not only that something failed.
        QCOMPARE(told(services.confirm).message, qt_error_string(ENOSPC));
        QCOMPARE(model.selection(), QSet<QUrl>{at("Documents/a.txt")});
    }

    void copyAndPaste()
    {
        write(inSandbox("Projects/a.txt"), "a");
        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(at("Documents"));
        QVERIFY(settle(model));

        // Only the file reaches the clipboard; the app entry is left out because it is no file on
        // disk.
        model.operations().copy({at("Projects/a.txt"), FileItem::appAddress(AppID::music)});
        QCOMPARE(ClipboardFiles::read(), QList<QUrl>{at("Projects/a.txt")});
        // Only app entries: the pasteboard keeps what it had.
        model.operations().copy({FileItem::appAddress(AppID::music)});
        QCOMPARE(ClipboardFiles::read(), QList<QUrl>{at("Projects/a.txt")});

        QVERIFY(model.canPaste());
        // With false the paste copies, so the original in Projects is still there for the move
        // that follows.
        model.paste(false);
        QVERIFY(settle(model));
        QCOMPARE(model.selection(), QSet<QUrl>{at("Documents/a.txt")});
        QVERIFY(QFileInfo::exists(at("Projects/a.txt").toLocalFile()));

        // Move Item Here.
        model.goTo(at("Music"));
        // The clipboard still names Projects/a.txt, since pasting did not empty it. With true the
        // same paste moves the file, and the original is gone.
        model.paste(true);
        QVERIFY(settle(model));
        QCOMPARE(model.selection(), QSet<QUrl>{at("Music/a.txt")});
        QVERIFY(!QFileInfo::exists(at("Projects/a.txt").toLocalFile()));

        for (const QUrl &place : {AppPaths::trashFolder(), AppPaths::applications()}) {
            model.goTo(place);
            QVERIFY(!model.canPaste());
            model.paste(false);
            // Calling paste() although canPaste() said no must not start anything, so there is no
            // operation left to wait for.
            QVERIFY(!model.operations().operationsPending());
        }
        QVERIFY(entries(AppPaths::trashFolder().toLocalFile()).isEmpty());

        // Text on the pasteboard is no file.
        model.goTo(at("Documents"));
        // Replaces the copied file with plain text. Text that looks like a path is not taken for a
        // file.
        QGuiApplication::clipboard()->setText("/etc/passwd");
        QVERIFY(!model.canPaste());
    }

    void selectAllSelectsWhatIsShown()
    {
        for (const char *name : {"Report.txt", "notes", "REPORT old"})
            write(inSandbox(QString("Projects/") + name));
        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(at("Projects"));
        QVERIFY(settle(model));
        model.view().setSelectionAnchor(at("Projects/notes"));
        model.selectAll();
        QCOMPARE(model.selection().size(), 3);
        model.setSearch("report");
        // Runs at once after the search text is set, so it works on the listing filtered by that
        // text. Case is ignored: both reports are taken, and notes drops out of the earlier
        // selection.
        model.selectAll();
        QCOMPARE(model.selection(), QSet<QUrl>({at("Projects/Report.txt"), at("Projects/REPORT old")}));
        // The anchor stays on notes although that item is no longer selected or shown, because
        // selectAll() changes the selection alone.
        QCOMPARE(model.view().selectionAnchor(), at("Projects/notes"));
    }
};

ORVO_TEST_MAIN(TestFilesTransfer)
#include "tst_filestransfer.moc"
