#include "TestMain.h"

#include "ClipboardFiles.h"
#include "FilesTesting.h"
#include "HostFileSystemFake.h"
#include "LateRelease.h"
#include "Model/Files/FileOperations.h"

#include "Platform/AppPaths.h"
#include "Platform/HostFs.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace FilesTesting;

namespace {

const QString kTrashSound = QStringLiteral("trash.m4a");
const QString kEmptySound = QStringLiteral("empty-trash.m4a");

// Whether the model asked for the sound.
bool played(const QSignalSpy &sounds, const QString &sound)
{
    // The spy keeps one argument list per emission, and the sound's name is the first argument.
    // Other sounds are passed over, and a spy that caught nothing gives false.
    return std::any_of(sounds.begin(), sounds.end(), [&](const QList<QVariant> &call) { return call.at(0) == sound; });
}

// The Trash of the host's desktop, apart from the system's own that trashed() points into. Items
// land in its "files" subfolder, as in the freedesktop.org layout. init() removes this folder
// whole, so the generic data location has to be one set up for tests.
QString hostTrash()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";
}

// Only builds a path in the system's own Trash: the item needn't exist, and the name may lead into
// a trashed folder, as "Old/Notes.txt" does.
QString trashed(const QString &name)
{
    return AppPaths::trashFolder().toLocalFile() + "/" + name;
}

// A missing or unreadable index gives an empty array, which differs from the "{}" of a saved
// record with no items, so comparing with "{}" also proves that the file is there.
QByteArray indexFile()
{
    QFile file(AppPaths::trashIndexPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Call it before making the model that is to read the record. A failed QVERIFY in here marks the
// test as failed but returns only from this helper, so the test itself runs on.
void writeIndex(const QByteArray &json)
{
    QDir().mkpath(QFileInfo(AppPaths::trashIndexPath()).path());
    QFile file(AppPaths::trashIndexPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(json);
}

// Keeps a file from being deleted, even by root, while it lives: the file system's immutable flag.
class Immutable
{
public:
    // Setting the flag may be refused, for want of privilege or by the file system, so whoever
    // makes one has to test it as a bool before counting on the file to stay.
    explicit Immutable(const QString &path) : m_path(QFile::encodeName(path)) { m_set = flag(true); }
    ~Immutable()
    {
        // Undoes only what the constructor did. A file left immutable would outlast the test and
        // couldn't be removed when the Trash is next cleared.
        if (m_set)
            flag(false);
    }
    explicit operator bool() const { return m_set; }

private:
    // Reads the inode's flags, changes the one bit and writes them back, so the others stay as
    // they were. If the file can't be opened or its flags can't be read, nothing is written: the
    // zero in flags would otherwise clear them all.
    bool flag(bool on)
    {
        // Read-only is enough for both ioctls and is needed to clear the flag again, since an
        // immutable file can't be opened for writing.
        const int fd = ::open(m_path.constData(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (fd >= 0)
            ::close(fd);
        return done;
    }

    QByteArray m_path;
    bool m_set = false;
};

// Title of the notices about failures. It has the curly apostrophe, as do the messages beginning
// with an item's name, while "You can't undo this action." has the straight one; the comparisons
// are exact, so the two must not be mixed.
const QString kCantComplete = QStringLiteral("The operation can’t be completed");

} // namespace

// Qt Test makes one object for the whole run and calls init() before each test function, and again
// before each row of its _data function. The members therefore outlive single tests.
class TestFilesTrash : public QObject
{
    Q_OBJECT

    FilesFixtures::Services m_services;
    // Stands for a folder on the host's disk, outside the private one. init() doesn't empty it, so
    // a file that a test leaves here is still present for the next.
    QTemporaryDir m_host;

private Q_SLOTS:
    void init()
    {
        resetSandbox(m_services.confirm);
        // aHostTrashThatRefusesIsTold() leaves a link here, dangling once its target is gone.
        // isSymLink() sees it even so, while removeRecursively() takes a folder that doesn't exist
        // as done and would leave the link for the tests that follow.
        if (QFileInfo(hostTrash()).isSymLink())
            QFile::remove(hostTrash());
        QDir(hostTrash()).removeRecursively();
    }

    // Which throws ask first, and how; every one ends with the items in the right Trash.
    void trashing_data()
    {
        QTest::addColumn<QStringList>("items"); // "@" marks an item on the host's disk
        // An empty title means that no question may appear and that the items go to the Trash at
        // once.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("one in Documents") << QStringList{"Documents/Notes.txt"} << "Move “Notes.txt” to the Trash?"
                                          << "It's in Documents, one of OrvoOS's important folders. You can put it back later.";
        // The question names the important folder, however deep the item lies in it.
        QTest::newRow("deep in Documents") << QStringList{"Documents/Holiday Plans/Shopping.txt"}
                                           << "Move “Shopping.txt” to the Trash?"
                                           << "It's in Documents, one of OrvoOS's important folders. You can put it back later.";
        // One item in an important folder is enough for the question. The title counts both items,
        // though the message speaks only of the folder that one of them lies in.
        QTest::newRow("deep below Pictures, first")
            << QStringList{"Pictures/Trip/a.png", "Projects/b.txt"} << "Move 2 items to the Trash?"
            << "They're in Pictures, one of OrvoOS's important folders. You can put them back later.";
        QTest::newRow("one below an important folder, not first")
            << QStringList{"Projects/a.txt", "Music/b.mp3"} << "Move 2 items to the Trash?"
            << "They're in Music, one of OrvoOS's important folders. You can put them back later.";
        QTest::newRow("at the root") << QStringList{"Notes.txt"} << "" << "";
        QTest::newRow("in a folder of the user") << QStringList{"Projects/Notes.txt", "Projects/Old"} << "" << "";
        QTest::newRow("one on the host") << QStringList{"@Notes.txt"} << "Move “Notes.txt” to the Trash?"
                                         << "It's on your computer and will go to your computer's Trash. You can put it back from there.";
        QTest::newRow("two on the host")
            << QStringList{"@a.txt", "@b.txt"} << "Move 2 items to the Trash?"
            << "They're on your computer and will go to your computer's Trash. You can put them back from there.";
    }

    // Asks for the throw, answers the question if the row expects one, then checks where the items
    // went, what was recorded and what is still selected. Items on the host must leave the
    // system's own records untouched.
    void trashing()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QList<QUrl> urls;
        for (const QString &item : items) {
            // "@a.txt" becomes a.txt in the host folder, with mid(1) dropping the mark; anything
            // else is a path below the private disk's root.
            const QString path = item.startsWith('@') ? m_host.path() + "/" + item.mid(1) : inSandbox(item);
            write(path, item.toUtf8());
            urls.append(fileUrl(path));
        }
        // Selected along with the thrown items but not thrown, to show that only those that went
        // leave the selection. It needs no file on disk.
        const QUrl other = fileUrl(inSandbox("Documents/Other.txt"));
        FilesModel model(FilesModel::Lister{}, m_services);
        QSignalSpy sounds(&model.operations(), &FileOperations::soundRequested);
        QVERIFY(settle(model));
        model.setSelection(QSet<QUrl>(urls.begin(), urls.end()) + QSet<QUrl>{other});
        // Attached after the first settle(), so that only changes made by the throw are counted,
        // not those of the model's first reading.
        QSignalSpy counted(&model.operations(), &FileOperations::trashCountChanged);

        model.operations().requestTrash(urls);
        QVERIFY(settle(model));
        if (!title.isEmpty()) {
            QCOMPARE(told(m_services.confirm).title, title);
            QCOMPARE(told(m_services.confirm).message, message);
            QCOMPARE(told(m_services.confirm).confirm, QString("Move to Trash"));
            QCOMPARE(told(m_services.confirm).icon, QString("trash"));
            QVERIFY(told(m_services.confirm).cancellable && !told(m_services.confirm).secondTitle);
            confirm(m_services.confirm);
        } else {
            QVERIFY(!m_services.confirm.request());
        }
        QVERIFY(settle(model));

        // The way back expected for each item, from its name in the Trash to its full former path.
        // Host items get no entry, so for a throw of those alone the count stays at 0.
        QHash<QString, QString> origins;
        for (const QUrl &url : urls) {
            const QString path = url.toLocalFile();
            const QString name = url.fileName();
            QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
            if (path.startsWith(m_host.path())) {
                QVERIFY(QFileInfo::exists(hostTrash() + "/files/" + name));
            } else {
                QVERIFY(QFileInfo::exists(trashed(name)));
                origins.insert(name, path);
            }
        }
        QCOMPARE(model.operations().trashOrigins(), origins);
        QCOMPARE(model.operations().trashCount(), origins.size());
        // The count is announced once per throw and not once per item: two items from Projects
        // raise it from 0 to 2 in a single signal. A throw that goes only to the host's Trash
        // announces nothing.
        QCOMPARE(counted.count(), origins.isEmpty() ? 0 : 1);
        QCOMPARE(model.selection(), QSet<QUrl>{other});
        QVERIFY(played(sounds, kTrashSound));
        QJsonObject record;
        for (auto it = origins.begin(); it != origins.end(); ++it)
            record.insert(it.key(), *it);
        // Comparing bytes works although the hash has no fixed order, because QJsonObject keeps
        // its keys sorted. For host items the record is empty and its compact form is "{}", so the
        // index has to be on disk even then.
        QCOMPARE(indexFile(), QJsonDocument(record).toJson(QJsonDocument::Compact));
    }

    void nothingToTrashDoesNothing()
    {
        FilesModel model(FilesModel::Lister{}, m_services);
        QSignalSpy sounds(&model.operations(), &FileOperations::soundRequested);
        QVERIFY(settle(model));
        // None of these can be thrown away: the Trash itself, the Documents folder itself, a
        // system folder of the host, a file that isn't there and an application's address. A
        // request with nothing else in it ends without question or sound.
        model.operations().requestTrash({AppPaths::trashFolder(), AppPaths::documents(), fileUrl("/usr"),
            fileUrl(inSandbox("Documents/missing.txt")), FileItem::appAddress(AppID::music)});
        QVERIFY(settle(model));
        QVERIFY(!m_services.confirm.request());
        QVERIFY(!played(sounds, kTrashSound));
    }

    void namesakesKeepTheirOwnWayBack()
    {
        const QString documentsNotes = inSandbox("Documents/Notes.txt");
        const QString projectNotes = inSandbox("Projects/Notes.txt");
        write(documentsNotes, "from documents");
        write(projectNotes, "from projects");
        FilesModel model(FilesModel::Lister{}, m_services);
        // The items are taken in the order given: the first keeps its name in the Trash, and the
        // second, finding it taken, becomes "Notes 2.txt". The record is kept under the names in
        // the Trash, which is how each finds its own origin.
        model.operations().trash({fileUrl(documentsNotes), fileUrl(projectNotes)});
        QVERIFY(settle(model));
        // The list is in name order, and a space sorts before a full stop, so the numbered name
        // comes first.
        QCOMPARE(entries(AppPaths::trashFolder().toLocalFile()), QStringList({"Notes 2.txt", "Notes.txt"}));
        QCOMPARE(model.operations().trashOrigins(),
            (QHash<QString, QString>{{"Notes.txt", documentsNotes}, {"Notes 2.txt", projectNotes}}));
        QCOMPARE(model.operations().trashCount(), 2);

        // Back to its own folder under its former name; beside a namesake that took its place,
        // under a free one.
        model.operations().putBack({fileUrl(trashed("Notes 2.txt"))});
        QVERIFY(settle(model));
        // The sizes tell the two files apart: "from projects" has 13 bytes and "from documents"
        // 14. The "2" was needed only in the Trash, so it is gone from the name here.
        QCOMPARE(QFile(projectNotes).size(), qint64(13));
        // Takes the old place with a file of 5 bytes. The 14 bytes coming back must not overwrite
        // it and so end up beside it as "Notes 2.txt".
        write(documentsNotes, "newer");
        model.setSelection({fileUrl(documentsNotes)});
        model.operations().putBack({fileUrl(trashed("Notes.txt"))});
        QVERIFY(settle(model));
        QCOMPARE(QFile(inSandbox("Documents/Notes 2.txt")).size(), qint64(14));
        QVERIFY(model.operations().trashOrigins().isEmpty());
        QCOMPARE(model.operations().trashCount(), 0);
        // The selected file was not the one put back and still exists, yet putting back leaves
        // nothing selected.
        QVERIFY(model.selection().isEmpty());
        QCOMPARE(indexFile(), QByteArray("{}"));
    }

    // Names as long as a name may be go to the Trash beside each other and come back beside a
    // namesake: a free name shortens what it can to make room for its number, the extension too
    // when the length lies there.
    void theLongestNamesGoAndComeBackBesideNamesakes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("second");
        // A name may have 255 bytes on common Linux file systems. 251 letters and ".txt" fill
        // that; with " 2" added the stem has to shrink to 249, and 249 + 6 is 255 again.
        QTest::newRow("a long stem") << QString(251, 'L') + ".txt" << QString(249, 'L') + " 2.txt";
        // The stem is a single letter and has nothing to give, so the extension loses two: "a 2."
        // and 251 letters make 255.
        QTest::newRow("a long extension") << "a." + QString(253, 'x') << "a 2." + QString(251, 'x');
    }

    void theLongestNamesGoAndComeBackBesideNamesakes()
    {
        QFETCH(QString, name);
        QFETCH(QString, second);
        const QString documents = inSandbox("Documents/" + name);
        const QString projects = inSandbox("Projects/" + name);
        write(documents, "from documents");
        write(projects, "from projects");
        FilesModel model(FilesModel::Lister{}, m_services);
        model.operations().trash({fileUrl(documents), fileUrl(projects)});
        QVERIFY(settle(model));
        QVERIFY(!m_services.confirm.request());
        // At the first place where the names differ, the second has a space and the first a letter
        // or a full stop, so the shortened name is listed first.
        QCOMPARE(entries(AppPaths::trashFolder().toLocalFile()), QStringList({second, name}));

        // Occupies only the first item's origin. Of the two put back together, the one from
        // Projects gets its full name again, while the one from Documents has to be shortened once
        // more, this time in the folder it returns to.
        write(documents, "newer");
        model.operations().putBack({fileUrl(trashed(name)), fileUrl(trashed(second))});
        QVERIFY(settle(model));
        QVERIFY(!m_services.confirm.request());
        QCOMPARE(QFile(projects).size(), qint64(13));
        QCOMPARE(QFile(inSandbox("Documents/" + second)).size(), qint64(14));
        QCOMPARE(model.operations().trashCount(), 0);
    }

    void puttingBack_data()
    {
        QTest::addColumn<QString>("origin"); // "~" stands for the private disk's root
        QTest::addColumn<QString>("destination");
        // The one row whose record is followed: the missing folders are made again. In the others
        // the record is absent or leads off the private disk or to no definite place, and the item
        // goes to Documents.
        QTest::newRow("its folder was deleted") << "~/Projects/Sub/x.txt" << "Projects/Sub/x.txt";
        QTest::newRow("no record") << "" << "Documents/x.txt";
        QTest::newRow("recorded on the host") << "/etc/x.txt" << "Documents/x.txt";
        // As text this path begins with the private disk's root, so comparing beginnings alone
        // would accept it. Only with the ".." resolved does it turn out to lie outside.
        QTest::newRow("climbing out of the disk") << "~/../x.txt" << "Documents/x.txt";
        QTest::newRow("relative") << "Projects/x.txt" << "Documents/x.txt";
    }

    void puttingBack()
    {
        QFETCH(QString, origin);
        QFETCH(QString, destination);
        // Written straight into the Trash, with no throw to record it, so the record is exactly
        // what the row says. With an empty origin no index is written at all.
        write(trashed("x.txt"), "x");
        if (!origin.isEmpty()) {
            QFile file(AppPaths::trashIndexPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QString path = origin.startsWith('~') ? AppPaths::sandboxRoot().toLocalFile() + origin.mid(1) : origin;
            file.write(QJsonDocument(QJsonObject{{"x.txt", path}}).toJson());
        }
        FilesModel model(FilesModel::Lister{}, m_services);
        QVERIFY(settle(model));
        QCOMPARE(model.operations().trashCount(), 1);
        // Documents isn't in the Trash, so it is passed over without disturbing the item given
        // beside it.
        model.operations().putBack({fileUrl(trashed("x.txt")), fileUrl(inSandbox("Documents"))});
        QVERIFY(settle(model));
        QVERIFY(QFileInfo::exists(inSandbox(destination)));
        // Run by root, a move to the recorded place on the host would succeed, so its absence is
        // checked and not only the arrival in Documents.
        QVERIFY(!QFileInfo::exists("/etc/x.txt"));
        QVERIFY(model.operations().trashOrigins().isEmpty());
        QCOMPARE(model.operations().trashCount(), 0);
    }

    // A hundred thousand selected items, each given twice, are counted once in one pass, well
    // within the time a question may take: looking each up among those kept before would compare
    // them ten billion times, minutes of work.
    void aLargeSelectionIsTakenInOnePass()
    {
        constexpr int count = 100000;
        QList<QUrl> urls;
        // Only addresses, no files: the question still counts all of them, so it is asked from
        // what was given and not from what is found on disk.
        for (int i = 0; i < count; ++i)
            urls.append(fileUrl(trashed(QString("Item %1.txt").arg(i))));
        // The second half repeats the first. 200,000 addresses go in, and the title must say
        // 100000.
        urls += urls;
        FilesModel model(FilesModel::Lister{}, m_services);
        QVERIFY(settle(model));
        model.operations().requestDelete(urls);
        QVERIFY(settle(model));
        QCOMPARE(told(m_services.confirm).title, QString("Delete %1 items immediately?").arg(count));
    }

    void deletingFromTheTrash()
    {
        write(inSandbox("Documents/Notes.txt"));
        write(inSandbox("Documents/Keep.txt"));
        FilesModel model(FilesModel::Lister{}, m_services);
        model.operations().trash({fileUrl(inSandbox("Documents/Notes.txt")), fileUrl(inSandbox("Documents/Keep.txt"))});
        QVERIFY(settle(model));
        QSignalSpy sounds(&model.operations(), &FileOperations::soundRequested);

        // Move to Trash on Trash items asks to delete them, and only them.
        model.operations().requestTrash({fileUrl(inSandbox("Documents")), fileUrl(trashed("Notes.txt"))});
        QVERIFY(settle(model));
        QCOMPARE(told(m_services.confirm).title, QString("Delete “Notes.txt” immediately?"));
        QCOMPARE(told(m_services.confirm).message, QString("You can't undo this action."));
        QCOMPARE(told(m_services.confirm).confirm, QString("Delete"));
        QCOMPARE(told(m_services.confirm).icon, QString("trash.slash"));
        QVERIFY(told(m_services.confirm).cancellable);
        // A new request takes the place of the question still up. Documents is not in the Trash
        // and isn't counted, so three addresses make "2 items".
        model.operations().requestDelete({fileUrl(trashed("Notes.txt")), fileUrl(trashed("Keep.txt")), fileUrl(inSandbox("Documents"))});
        QVERIFY(settle(model));
        QCOMPARE(told(m_services.confirm).title, QString("Delete 2 items immediately?"));

        // Narrows the question to one file again. Confirming must act on this latest request: if
        // the one for two items were still in force, Keep.txt would go as well.
        model.operations().requestDelete({fileUrl(trashed("Notes.txt"))});
        QVERIFY(settle(model));
        model.setSelection({fileUrl(trashed("Notes.txt")), fileUrl(trashed("Keep.txt"))});
        confirm(m_services.confirm);
        QVERIFY(settle(model));
        QCOMPARE(entries(AppPaths::trashFolder().toLocalFile()), QStringList{"Keep.txt"});
        QCOMPARE(model.operations().trashOrigins().keys(), QStringList{"Keep.txt"});
        QCOMPARE(model.selection(), QSet<QUrl>{fileUrl(trashed("Keep.txt"))});
        QCOMPARE(model.operations().trashCount(), 1);
        // Deleting single items is silent. The sounds belong to a throw and to emptying the whole
        // Trash.
        QVERIFY(!played(sounds, kTrashSound) && !played(sounds, kEmptySound));

        // Clears whatever the confirm service still holds, so that the check below speaks only of
        // the next request, which names a file outside the Trash and must raise no question.
        m_services.confirm.setRequest(std::nullopt);
        model.operations().requestDelete({fileUrl(inSandbox("Documents/Other.txt"))});
        QVERIFY(settle(model));
        QVERIFY(!m_services.confirm.request());
    }

    // What is deleted is what was counted for the question, hidden entries too, and nothing
    // trashed while the question was up.
    void emptyingTheTrash_data()
    {
        QTest::addColumn<QStringList>("contents");
        QTest::addColumn<QString>("title");
        QTest::newRow("empty") << QStringList{} << "";
        QTest::newRow("hidden only") << QStringList{".DS_Store"} << "Permanently erase the item in the Trash?";
        QTest::newRow("one") << QStringList{"a.txt"} << "Permanently erase the item in the Trash?";
        // What counts is the entries at the top of the Trash: a.txt, b, Folder and .hidden make 4,
        // and c.txt goes with its folder without being counted.
        QTest::newRow("four") << QStringList{"a.txt", "b", "Folder/c.txt", ".hidden"}
                              << "Permanently erase the 4 items in the Trash?";
    }

    void emptyingTheTrash()
    {
        QFETCH(QStringList, contents);
        QFETCH(QString, title);
        for (const QString &entry : contents)
            write(trashed(entry));
        // Gives a.txt a way back, which has to be gone from the record after the emptying, leaving
        // only that of late.txt.
        writeIndex(R"({"a.txt":"/somewhere/a.txt"})");
        const QString late = inSandbox("Documents/late.txt");
        write(late);
        FilesModel model(FilesModel::Lister{}, m_services);
        QSignalSpy sounds(&model.operations(), &FileOperations::soundRequested);
        model.operations().requestEmptyTrash();
        QVERIFY(settle(model));
        // An empty Trash has nothing to erase, so no question comes up and there is nothing
        // further to check.
        if (title.isEmpty()) {
            QVERIFY(!m_services.confirm.request());
            QCOMPARE(entries(AppPaths::trashFolder().toLocalFile()), QStringList{});
            return;
        }
        QCOMPARE(told(m_services.confirm).title, title);
        QCOMPARE(told(m_services.confirm).message, QString("You can't undo this action."));
        QCOMPARE(told(m_services.confirm).confirm, QString("Empty Trash"));
        QCOMPARE(told(m_services.confirm).icon, QString("trash"));
        // Thrown while the question is up. The items to erase were settled when it was asked, so
        // this one must survive the confirmation with its way back.
        model.operations().trash({fileUrl(late)});
        QVERIFY(settle(model));
        confirm(m_services.confirm);
        QVERIFY(settle(model));
        QCOMPARE(entries(AppPaths::trashFolder().toLocalFile()), QStringList{"late.txt"});
        QCOMPARE(model.operations().trashCount(), 1);
        QCOMPARE(model.operations().trashOrigins(), (QHash<QString, QString>{{"late.txt", late}}));
        QVERIFY(played(sounds, kEmptySound));
    }

    // Emptying a Trash whose disk hangs asks at once, from the count known, and the question can
    // be answered before the disk does: cancelled, nothing goes; confirmed, what the Trash held
    // goes once the disk answers. Left up, it takes the count the Trash is found to hold.
    void emptyingATrashWhoseDiskHangsAsksAtOnce_data()
    {
        QTest::addColumn<QString>("answer"); // "confirm", "cancel", or "" to answer afterwards
        QTest::addColumn<QStringList>("left");
        QTest::newRow("confirmed while it hangs") << "confirm" << QStringList{};
        QTest::newRow("cancelled while it hangs") << "cancel" << QStringList{"a.txt", "b.txt", "c.txt"};
        QTest::newRow("confirmed once it answers") << "" << QStringList{};
    }

    void emptyingATrashWhoseDiskHangsAsksAtOnce()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, left);
        // Declared before the services, which hold a pointer to it, so that it is destroyed after
        // them.
        HostFileSystemFake disk;
        FilesFixtures::Services services(nullptr, &disk);
        write(trashed("a.txt"));
        write(trashed("b.txt"));
        FilesModel model(FilesModel::Lister{}, services);
        QSignalSpy sounds(&model.operations(), &FileOperations::soundRequested);
        // The disk still answers here. The model has to know of 2 items before the disk is held,
        // as that is the count it will ask with.
        QTRY_COMPARE(model.operations().trashCount(), 2);
        // Behind the model's back: its count is behind the Trash.
        write(trashed("c.txt"));
        QUuid asked;
        {
            // Reads are held within this block and let go at its end. settle() has to wait until
            // after it, since what it waits for can't finish while the disk hangs.
            const LateRelease release(disk);
            model.operations().requestEmptyTrash();
            // No waiting in between: the question must be up as soon as the request returns. It
            // says 2, although the Trash holds 3 by now.
            QVERIFY(services.confirm.request());
            asked = services.confirm.request()->id;
            QCOMPARE(told(services.confirm).title, QString("Permanently erase the 2 items in the Trash?"));
            QCOMPARE(told(services.confirm).confirm, QString("Empty Trash"));
            if (!answer.isEmpty())
                services.confirm.answer(answer == "confirm");
            // Makes sure that a read is really stuck before the block ends. Otherwise the answer
            // might not have come ahead of the disk, and the row would prove nothing.
            QTRY_VERIFY(disk.heldReads() > 0);
        }
        QVERIFY(settle(model));
        if (answer.isEmpty()) {
            QVERIFY(services.confirm.request());
            // The same id shows that the question was brought up to date in place, from 2 items to
            // 3, and not replaced by a new one.
            QCOMPARE(services.confirm.request()->id, asked);
            QCOMPARE(told(services.confirm).title, QString("Permanently erase the 3 items in the Trash?"));
            confirm(services.confirm);
            QVERIFY(settle(model));
        }
        QVERIFY(!services.confirm.request());
        // When confirmed during the hang, c.txt goes too although the question had said 2: what is
        // erased is what the Trash is found to hold, not the number shown.
        QCOMPARE(entries(AppPaths::trashFolder().toLocalFile()), left);
        QCOMPARE(model.operations().trashCount(), int(left.size()));
        QCOMPARE(played(sounds, kEmptySound), left.isEmpty());
    }

    // A hidden file in the Trash is shown there, counted and put back like any other; elsewhere
    // hidden files stay hidden.
    void hiddenItemsAreShownInTheTrash()
    {
        const QString profile = inSandbox("Documents/.profile");
        write(profile, "hidden");
        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(AppPaths::documents());
        QVERIFY(settle(model));
        QVERIFY(model.items().isEmpty());
        model.operations().trash({fileUrl(profile)});
        model.goTo(AppPaths::trashFolder());
        QVERIFY(settle(model));
        QCOMPARE(model.operations().trashCount(), 1);
        QCOMPARE(FilesFixtures::names(model.items()), QStringList{".profile"});
        model.operations().putBack({fileUrl(trashed(".profile"))});
        QVERIFY(settle(model));
        QCOMPARE(QFile(profile).size(), qint64(6));
        QCOMPARE(model.operations().trashCount(), 0);
    }

    // Only what was trashed has a way back. Putting back, deleting or moving out an item inside a
    // trashed folder leaves the way back of a namesake at the top of the Trash alone.
    void actingInsideATrashedFolderKeepsOtherWaysBack_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("innerStays");
        QTest::newRow("put back") << "put back" << true;
        QTest::newRow("delete") << "delete" << false;
        QTest::newRow("move out") << "move out" << false;
    }

    // Both files are called Notes.txt, one at the top of the Trash and one inside Old, while the
    // record has only the top names as keys. An action that looked up the bare file name would use
    // or drop the wrong way back.
    void actingInsideATrashedFolderKeepsOtherWaysBack()
    {
        QFETCH(QString, action);
        QFETCH(bool, innerStays);
        const QString notes = inSandbox("Documents/Notes.txt");
        write(notes, "top");
        write(inSandbox("Projects/Old/Notes.txt"), "inner");
        FilesModel model(FilesModel::Lister{}, m_services);
        model.operations().trash({fileUrl(notes), fileUrl(inSandbox("Projects/Old"))});
        QVERIFY(settle(model));
        const QHash<QString, QString> origins = model.operations().trashOrigins();
        QCOMPARE(origins.size(), 2);

        const QUrl inner = fileUrl(trashed("Old/Notes.txt"));
        if (action == "put back") {
            // The inner file has no record of its own, so this must do nothing: it neither moves
            // nor borrows its namesake's origin.
            model.operations().putBack({inner});
        } else if (action == "delete") {
            model.operations().requestDelete({inner});
            QVERIFY(settle(model));
            confirm(m_services.confirm);
        } else {
            // With false the item is moved and not copied, so it is gone from the trashed folder
            // afterwards.
            model.operations().transfer({inner}, fileUrl(inSandbox("Projects")), false);
        }
        QVERIFY(settle(model));
        QCOMPARE(QFileInfo::exists(inner.toLocalFile()), innerStays);
        QVERIFY(!QFileInfo::exists(notes));
        QCOMPARE(model.operations().trashOrigins(), origins);
        QCOMPARE(QJsonDocument::fromJson(indexFile()).object().keys(), QStringList({"Notes.txt", "Old"}));
    }

    // Records of items no longer in the Trash (an emptying cut short, an item removed behind the
    // system's back) are dropped when the Trash is read.
    void recordsOfItemsGoneAreDropped()
    {
        write(trashed("kept.txt"));
        writeIndex(R"({"kept.txt":"/x/kept.txt","erased.txt":"/x/erased.txt"})");
        FilesModel model(FilesModel::Lister{}, m_services);
        QVERIFY(settle(model));
        QCOMPARE(model.operations().trashOrigins(), (QHash<QString, QString>{{"kept.txt", "/x/kept.txt"}}));
        // No operation was asked for. Reading the Trash is enough to write the shortened record
        // back.
        QCOMPARE(indexFile(), QByteArray(R"({"kept.txt":"/x/kept.txt"})"));
    }

    // A name that is not UTF-8 beside the name it reads like: each has its own address, and the
    // one asked for is the one that moves; the Trash empties of such names too.
    void namesThatAreNotUtf8ActOnTheRightFile()
    {
        const QByteArray documents = QFile::encodeName(AppPaths::documents().toLocalFile());
        const QByteArray trash = QFile::encodeName(AppPaths::trashFolder().toLocalFile());
        // 0xff can't occur in UTF-8, and decoders show it as U+FFFD, whose own encoding is the
        // three bytes ef bf bd. Both names therefore read the same on screen. In these literals
        // the full stop ends the hex escape, which would otherwise swallow any hex digits after
        // it.
        QVERIFY(FilesFixtures::writeRaw(documents + "/bad\xff.txt", "stray"));
        QVERIFY(FilesFixtures::writeRaw(documents + "/bad\xef\xbf\xbd.txt", "real"));
        QVERIFY(FilesFixtures::writeRaw(trash + "/junk\xfe.bin", "junk"));
        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(AppPaths::documents());
        QVERIFY(settle(model));
        QCOMPARE(model.operations().trashCount(), 1);
        QCOMPARE(model.items().size(), 2);
        QUrl stray;
        // The names shown are equal, so they can't tell the two apart. Only the address turned
        // back into the disk's bytes finds the one ending in 0xff.
        for (const FileItem &item : model.items()) {
            QCOMPARE(item.name, QString("bad\uFFFD.txt"));
            if (HostFs::encodePath(item.url.toLocalFile()) == documents + "/bad\xff.txt")
                stray = item.url;
        }
        QVERIFY(!stray.isEmpty());

        model.operations().trash({stray});
        QVERIFY(settle(model));
        // Checked by raw bytes, since the name must arrive in the Trash unchanged, not with the
        // replacement character written into it.
        QVERIFY(FilesFixtures::existsRaw(trash + "/bad\xff.txt"));
        QVERIFY(!FilesFixtures::existsRaw(documents + "/bad\xff.txt"));
        QVERIFY(FilesFixtures::existsRaw(documents + "/bad\xef\xbf\xbd.txt"));
        QCOMPARE(model.operations().trashCount(), 2);

        model.operations().requestEmptyTrash();
        QVERIFY(settle(model));
        confirm(m_services.confirm);
        QVERIFY(settle(model));
        QCOMPARE(entries(AppPaths::trashFolder().toLocalFile()), QStringList{});
        QCOMPARE(model.operations().trashCount(), 0);
    }

    void aDeepTreeGoesToTheTrashAndIsErased()
    {
        const QString deep = inSandbox("Projects/Deep");
        QDir().mkpath(inSandbox("Projects"));
        // With 5000 folders inside each other the full path is far longer than the 4096 bytes that
        // Linux takes in one call, so the innermost can't be reached by its path, only step by
        // step.
        QVERIFY(FilesFixtures::makeChain(deep, 5000, "deep"));
        FilesModel model(FilesModel::Lister{}, m_services);
        model.operations().trash({fileUrl(deep)});
        QVERIFY(settle(model));
        // Reads back the depth as well as the content at the bottom, so a tree that was cut short
        // on its way would be noticed.
        QCOMPARE(FilesFixtures::readChain(trashed("Deep")), std::make_optional(std::make_pair(5000, QByteArray("deep"))));
        model.operations().requestEmptyTrash();
        QVERIFY(settle(model));
        confirm(m_services.confirm);
        // Thousands of folders, each removed on its own: slow on some disks.
        QVERIFY(QTest::qWaitFor([&] { return !model.operations().operationsPending(); }, 120000));
        QVERIFY(settle(model));
        QCOMPARE(entries(AppPaths::trashFolder().toLocalFile()), QStringList{});
        QCOMPARE(model.operations().trashCount(), 0);
    }

    // NFS and many FUSE file systems have no no-replace rename: trashing and putting back still work.
    void trashAndPutBackWithoutNoReplaceRenames()
    {
        HostFs::setNoReplaceRenames(false);
        // The switch belongs to the process and not to this test. The guard turns it back on even
        // when a failed check returns early, so that later tests run with the normal renames.
        const auto restore = qScopeGuard([] { HostFs::setNoReplaceRenames(true); });
        write(inSandbox("Notes.txt"), "notes");
        write(inSandbox("Projects/Inner/a.txt"), "a");
        FilesModel model(FilesModel::Lister{}, m_services);
        model.operations().trash({fileUrl(inSandbox("Notes.txt")), fileUrl(inSandbox("Projects"))});
        QVERIFY(settle(model));
        QCOMPARE(entries(AppPaths::trashFolder().toLocalFile()), QStringList({"Notes.txt", "Projects"}));
        // Takes the origin again. A plain rename replaces an existing target without a word, so
        // here the free name has to be found by other means: the newer file keeps its 11 bytes,
        // and the old 5 come back as "Notes 2.txt".
        write(inSandbox("Notes.txt"), "newer notes");
        model.operations().putBack({fileUrl(trashed("Notes.txt")), fileUrl(trashed("Projects"))});
        QVERIFY(settle(model));
        QCOMPARE(entries(AppPaths::trashFolder().toLocalFile()), QStringList{});
        QVERIFY(QFileInfo::exists(inSandbox("Projects/Inner/a.txt")));
        QCOMPARE(QFile(inSandbox("Notes.txt")).size(), qint64(11));
        QCOMPARE(QFile(inSandbox("Notes 2.txt")).size(), qint64(5));
    }

    // A record that can't be read as a whole is replaced by the next save; one bad member is left
    // out, and every other item keeps its way back.
    void theNextSaveKeepsWhatCouldBeRead_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("kept");
        // The text breaks off after a comma, so it isn't valid JSON, and even the complete member
        // for a.txt is lost.
        QTest::newRow("damaged") << QByteArray(R"({"a.txt": "/x/a.txt", )") << QStringList();
        // Only a.txt has text for its origin. The number, the null and the list are left out one
        // by one without spoiling the rest.
        QTest::newRow("one member no text")
            << QByteArray(R"({"a.txt": "/x/a.txt", "b.txt": 3, "c.txt": null, "d.txt": ["/y"]})")
            << QStringList{"a.txt"};
    }

    void theNextSaveKeepsWhatCouldBeRead()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, kept);
        writeIndex(json);
        // All four are in the Trash, so a record can be missing only because it couldn't be read,
        // not because its item is gone.
        for (const char *name : {"a.txt", "b.txt", "c.txt", "d.txt"})
            write(trashed(name));
        write(inSandbox("Notes.txt"));
        FilesModel model(FilesModel::Lister{}, m_services);
        // Asked for without a settle() first: the ways back have to be known as soon as the model
        // is made.
        QCOMPARE(model.operations().trashOrigins().keys(), kept);
        model.operations().trash({fileUrl(inSandbox("Notes.txt"))});
        QVERIFY(settle(model));
        QJsonObject expected{{"Notes.txt", inSandbox("Notes.txt")}};
        for (const QString &name : kept)
            expected.insert(name, "/x/" + name);
        QCOMPARE(QJsonDocument::fromJson(indexFile()).object(), expected);
    }

    // On a full disk the put-back record stays as last saved and the user is told once; the items
    // still go to the Trash and keep their way back, and once there is room the next save writes
    // the whole record. A later run of failures is told again.
    void aRecordThatCantBeSavedIsToldOnce()
    {
        HostFileSystemFake disk;
        FilesFixtures::Services services(nullptr, &disk);
        const QString a = inSandbox("Documents/a.txt");
        const QString b = inSandbox("Documents/b.txt");
        const QString c = inSandbox("Documents/c.txt");
        for (const QString &path : {a, b, c})
            write(path);
        FilesModel model(FilesModel::Lister{}, services);
        // Emitted on the first failed save of a run, with the system's error text as its argument.
        QSignalSpy notSaved(&model.operations(), &FileOperations::trashRecordNotSaved);
        model.operations().trash({fileUrl(a)});
        QVERIFY(settle(model));
        const QJsonObject saved{{"a.txt", a}};
        QCOMPARE(QJsonDocument::fromJson(indexFile()).object(), saved);

        // From here saving fails with ENOSPC, while moving items into the Trash still works.
        disk.setFreeSpace(0);
        model.operations().trash({fileUrl(b)});
        QVERIFY(settle(model));
        model.operations().trash({fileUrl(c)});
        QVERIFY(settle(model));
        // Two saves failed, for b.txt and for c.txt, but the second belongs to the same run and
        // isn't reported. The index still has a.txt alone.
        QCOMPARE(notSaved.count(), 1);
        QCOMPARE(notSaved.first().first().toString(), qt_error_string(ENOSPC));
        QCOMPARE(QJsonDocument::fromJson(indexFile()).object(), saved);
        QCOMPARE(entries(AppPaths::trashFolder().toLocalFile()), QStringList({"a.txt", "b.txt", "c.txt"}));

        disk.setFreeSpace(1 << 20);
        // Putting b.txt back is what triggers the next save. The way back of c.txt, kept only in
        // memory until now, must be written along with that of a.txt.
        model.operations().putBack({fileUrl(trashed("b.txt"))});
        QVERIFY(settle(model));
        QVERIFY(QFileInfo::exists(b));
        QCOMPARE(QJsonDocument::fromJson(indexFile()).object(), QJsonObject({{"a.txt", a}, {"c.txt", c}}));

        // The save that worked in between ended the first run, so this failure starts a new one
        // and brings the count of reports to 2.
        disk.setFreeSpace(0);
        model.operations().trash({fileUrl(b)});
        QVERIFY(settle(model));
        QCOMPARE(notSaved.count(), 2);
    }

    // A Trash item the host won't delete stays with its way back, and the user is told; emptying
    // the Trash then plays no sound.
    void aDeleteThatFailsKeepsItsWayBack()
    {
        const QString notes = inSandbox("Documents/Notes.txt");
        write(notes);
        write(inSandbox("Documents/Other.txt"));
        FilesModel model(FilesModel::Lister{}, m_services);
        QSignalSpy sounds(&model.operations(), &FileOperations::soundRequested);
        model.operations().trash({fileUrl(notes), fileUrl(inSandbox("Documents/Other.txt"))});
        QVERIFY(settle(model));
        // Set only after the throw, since an immutable file can't be renamed either. It lasts
        // until the test returns, so the emptying below runs into it.
        Immutable pinned(trashed("Notes.txt"));
        if (!pinned)
            QSKIP("This file system can't keep a file from being deleted");

        model.operations().requestEmptyTrash();
        QVERIFY(settle(model));
        confirm(m_services.confirm);
        QVERIFY(settle(model));
        // Other.txt is gone, so one item that can't be deleted doesn't stop the emptying of the
        // rest.
        QCOMPARE(entries(AppPaths::trashFolder().toLocalFile()), QStringList{"Notes.txt"});
        QCOMPARE(model.operations().trashOrigins(), (QHash<QString, QString>{{"Notes.txt", notes}}));
        QCOMPARE(QJsonDocument::fromJson(indexFile()).object(), QJsonObject({{"Notes.txt", notes}}));
        QCOMPARE(model.operations().trashCount(), 1);
        QCOMPARE(told(m_services.confirm).title, kCantComplete);
        // Only the beginning is compared, as the reason that follows comes from the system and can
        // vary.
        QVERIFY2(told(m_services.confirm).message.startsWith("“Notes.txt” can’t be deleted. "), qPrintable(told(m_services.confirm).message));
        QVERIFY(!played(sounds, kEmptySound));
    }

    // The host's Trash folder is a link, which could steer items anywhere: it takes nothing, and
    // the user hears no success but is told.
    void aHostTrashThatRefusesIsTold()
    {
        QTemporaryDir elsewhere;
        // The link needs an existing parent folder and a free name. init() has removed the Trash
        // folder itself, which frees the name.
        QDir().mkpath(QFileInfo(hostTrash()).path());
        QVERIFY(QFile::link(elsewhere.path(), hostTrash()));
        const QString file = m_host.path() + "/Notes.txt";
        write(file);
        FilesModel model(FilesModel::Lister{}, m_services);
        QSignalSpy sounds(&model.operations(), &FileOperations::soundRequested);
        QVERIFY(settle(model));
        model.operations().trash({fileUrl(file)});
        QVERIFY(settle(model));
        QVERIFY(QFileInfo::exists(file));
        QVERIFY(entries(elsewhere.path()).isEmpty());
        QCOMPARE(told(m_services.confirm).title, kCantComplete);
        QCOMPARE(told(m_services.confirm).message, QString("“Notes.txt” can’t be moved to the Trash."));
        QVERIFY(!played(sounds, kTrashSound));
    }

    // The origin's folder was replaced by a link to a folder off the private disk: the item goes
    // to Documents, never through the link.
    void puttingBackFollowsNoLinkOut()
    {
        QTemporaryDir outside;
        const QString origin = inSandbox("Projects/x.txt");
        write(origin, "x");
        FilesModel model(FilesModel::Lister{}, m_services);
        model.operations().trash({fileUrl(origin)});
        QVERIFY(settle(model));
        // Removes the real folder so that a link can take its name. The recorded origin still lies
        // within the private disk as text; only following the link shows that it leads out.
        QVERIFY(QDir(inSandbox("Projects")).removeRecursively());
        QVERIFY(QFile::link(outside.path(), inSandbox("Projects")));

        model.operations().putBack({fileUrl(trashed("x.txt"))});
        QVERIFY(settle(model));
        QVERIFY(entries(outside.path()).isEmpty());
        QVERIFY(QFileInfo::exists(inSandbox("Documents/x.txt")));
        QVERIFY(model.operations().trashOrigins().isEmpty());
        // Going to Documents instead isn't a failure, so the user is told nothing.
        QVERIFY(!m_services.confirm.request());
    }

    // Where the origin's folder was, a file is now: the item stays in the Trash with its way back,
    // and the user is told why.
    void puttingBackWhereAFileNowIsTellsWhy()
    {
        write(trashed("x.txt"), "x");
        writeIndex(QJsonDocument(QJsonObject{{"x.txt", inSandbox("Projects/x.txt")}}).toJson());
        // A folder can't be made where a file has the name. Unlike a folder that is merely
        // missing, which is made again, or a link, which sends the item to Documents, this leaves
        // the item where it is.
        write(inSandbox("Projects"), "a file now");
        FilesModel model(FilesModel::Lister{}, m_services);
        model.operations().putBack({fileUrl(trashed("x.txt"))});
        QVERIFY(settle(model));
        QVERIFY(QFileInfo::exists(trashed("x.txt")));
        QCOMPARE(model.operations().trashOrigins().keys(), QStringList{"x.txt"});
        QCOMPARE(model.operations().trashCount(), 1);
        QCOMPARE(told(m_services.confirm).title, kCantComplete);
        QVERIFY2(told(m_services.confirm).message.startsWith("“x.txt” can’t be put back. "), qPrintable(told(m_services.confirm).message));
    }

    // Items enter the Trash only by being trashed, which records their way back: moving, copying
    // and pasting into it, or into a folder inside it, are refused.
    void nothingEntersTheTrashButByTrashing_data()
    {
        QTest::addColumn<QString>("folder"); // relative to the Trash
        QTest::newRow("the Trash") << "";
        QTest::newRow("a folder inside it") << "/Old";
    }

    void nothingEntersTheTrashButByTrashing()
    {
        QFETCH(QString, folder);
        write(trashed("Old/keep.txt"));
        const QString notes = inSandbox("Documents/Notes.txt");
        write(notes);
        const QUrl dest = fileUrl(AppPaths::trashFolder().toLocalFile() + folder);
        FilesModel model(FilesModel::Lister{}, m_services);
        // The last argument chooses between moving (false) and copying (true). Both must be
        // refused, and the file must still be in Documents at the end.
        model.operations().transfer({fileUrl(notes)}, dest, false);
        model.operations().transfer({fileUrl(notes)}, dest, true);
        model.goTo(dest);
        QVERIFY(settle(model));
        ClipboardFiles::write({fileUrl(notes)});
        QVERIFY(!model.canPaste());
        // Pasting is called although canPaste() has just said no: paste() has to refuse by itself,
        // for both values of its flag, and not rely on its callers to ask first.
        model.paste(true);
        model.paste(false);
        QVERIFY(settle(model));
        QVERIFY(QFileInfo::exists(notes));
        QCOMPARE(entries(AppPaths::trashFolder().toLocalFile()), QStringList{"Old"});
        QCOMPARE(entries(trashed("Old")), QStringList{"keep.txt"});
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in a source file
// and not in a header.
ORVO_TEST_MAIN(TestFilesTrash)
#include "tst_filestrash.moc"
