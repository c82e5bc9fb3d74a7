/*
 * Checks trashing, copying, moving and removing against real files in temporary folders, comparing
 * names, contents, modes and link targets on disk afterwards. XDG_DATA_HOME points into a
 * temporary folder while a test runs, so items on the temporary folder's device land in a
 * throwaway Trash that is removed before the next test. HostTrash::trash gives true on success,
 * whereas HostFs::copy, move and remove give an optional error text, so
 * QVERIFY(!HostFs::copy(...)) expects success and QVERIFY(HostFs::copy(...)) expects failure.
 * Cases that need a second device or a mount skip themselves where the host offers none.
 */
#include "TestMain.h"

#include "FilesTesting.h"

#include "Platform/HostFs.h"
#include "Platform/HostTrash.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

using FilesTesting::write;

namespace {

// An unreadable or missing file reads as empty, so comparing with non-empty contents also proves
// that the file exists.
QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Follows links, and gives 0 when the path can't be examined.
dev_t deviceOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_dev : dev_t(0);
}

// Uses lstat, so a link reports its own mode and not its target's. The mask keeps the permission
// bits together with set-user-ID, set-group-ID and sticky; a failure gives 0.
unsigned modeOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A folder on another device than the temporary folder, for moves that can't rename.
QString otherDevice()
{
    const QString shm = QStringLiteral("/dev/shm");
    // The result is empty when /dev/shm is missing, not writable or on the temporary folder's own
    // device, and callers must skip then, because a plain rename would work and the path under
    // test would not run.
    if (!QFileInfo(shm).isWritable() || deviceOf(shm) == deviceOf(QDir::tempPath()))
        return {};
    return shm;
}

// A socket: an entry nothing can copy.
void makeSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray raw = QFile::encodeName(path);
    // The address was zeroed and at most size - 1 bytes are copied, so the path stays terminated;
    // a longer one is cut short.
    std::strncpy(address.sun_path, raw.constData(), sizeof address.sun_path - 1);
    // Binding creates the entry in the file system, and it outlives the descriptor closed below. A
    // failed QCOMPARE returns from this helper only, not from the test that called it.
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(fd);
}

} // namespace

// QtTest calls init before and cleanup after each test function, and again for each data row, so
// every case starts with no Trash in the data folder. The folder itself is a member and is shared
// by all cases.
class TestHostTrash : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dataHome;
    // Held from init to cleanup, so that the process gets its own setting back between cases.
    QByteArray m_savedDataHome;

private Q_SLOTS:
    void init()
    {
        m_savedDataHome = qgetenv("XDG_DATA_HOME");
        QVERIFY(m_dataHome.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome.path()));
    }

    void cleanup()
    {
        qputenv("XDG_DATA_HOME", m_savedDataHome);
        // The result is ignored because cases that only copy, move or remove never create a Trash.
        HostFs::remove(m_dataHome.path() + "/Trash");
    }

    // The host's Trash

    void trashingMovesTheItemAndRecordsWhereItCameFrom()
    {
        QTemporaryDir dir;
        const QString item = dir.path() + "/Notes 50% ü.txt";
        write(item, "hello");
        // The record holds whole seconds, so its time can read up to a second earlier than the
        // clock did here. Trashing at 10:00:00.700 is recorded as 10:00:00, which would fall
        // before an unadjusted start.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

        // The item and the data folder are both in the temporary folder, hence on one device,
        // which selects the data folder's Trash and not one at the top of a mount.
        QCOMPARE(HostTrash::trashFor(item), m_dataHome.path() + "/Trash");
        QVERIFY(HostTrash::trash(item));
        QVERIFY(!HostFs::exists(item));
        const QString trash = m_dataHome.path() + "/Trash";
        QCOMPARE(read(trash + "/files/Notes 50% ü.txt"), QByteArray("hello"));

        const QByteArray info = read(trash + "/info/Notes 50% ü.txt.trashinfo");
        const QStringList lines = QString::fromUtf8(info).split('\n', Qt::SkipEmptyParts);
        // Empty parts are skipped, so the count is of the header, the path and the date, with the
        // final line break not adding a fourth.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), QString("[Trash Info]"));
        QCOMPARE(lines.at(1), "Path=" + QString::fromLatin1(QFile::encodeName(item).toPercentEncoding("/")));
        // Spelled out by hand because the line above encodes with Qt itself: the space becomes
        // %20, the percent sign %25 and the two UTF-8 bytes of ü become %C3%BC.
        QVERIFY(lines.at(1).contains("Notes%2050%25%20%C3%BC.txt"));
        const QString date = lines.at(2).mid(QString("DeletionDate=").size());
        QVERIFY(lines.at(2).startsWith("DeletionDate="));
        const QDateTime when = QDateTime::fromString(date, Qt::ISODate);
        QVERIFY2(when.isValid() && when >= before && when <= QDateTime::currentDateTime(), qPrintable(date));

        // A namesake takes the next free name, with its own record; a folder goes whole.
        write(item, "second");
        write(dir.path() + "/Folder/inner.txt", "inner");
        QVERIFY(HostTrash::trash(item));
        QVERIFY(HostTrash::trash(dir.path() + "/Folder"));
        // The number goes before the extension, so the second file keeps its type.
        QCOMPARE(read(trash + "/files/Notes 50% ü 2.txt"), QByteArray("second"));
        QVERIFY(read(trash + "/info/Notes 50% ü 2.txt.trashinfo").contains("Path="));
        QCOMPARE(read(trash + "/files/Folder/inner.txt"), QByteArray("inner"));
    }

    // A name as long as a name may be takes a shorter one in the Trash, so that its record's name
    // fits too, and so does its namesake; each record keeps the whole name it came from.
    void theLongestNamesFitWithTheirRecords()
    {
        QTemporaryDir dir;
        // 251 + 4 gives 255 bytes, the usual limit for one name on Linux.
        const QString name = QString(251, 'L') + ".txt";
        const QString item = dir.path() + "/" + name;
        const QString trash = m_dataHome.path() + "/Trash";
        for (const QByteArray &contents : {QByteArray("first"), QByteArray("second")}) {
            write(item, contents);
            QVERIFY(HostTrash::trash(item));
            QVERIFY(!HostFs::exists(item));
        }
        // ".trashinfo" adds 10 bytes, which leaves 245 for the trashed name: 241 + 4 here, and 239
        // + 2 + 4 for the namesake, whose " 2" costs two more letters. The extension survives in
        // both.
        QCOMPARE(read(trash + "/files/" + QString(241, 'L') + ".txt"), QByteArray("first"));
        QCOMPARE(read(trash + "/files/" + QString(239, 'L') + " 2.txt"), QByteArray("second"));
        QVERIFY(read(trash + "/info/" + QString(239, 'L') + " 2.txt.trashinfo").contains(QFile::encodeName(name)));
    }

    void namesThatAreNotUtf8AndFileSystemsWithoutNoReplaceRenames_data()
    {
        QTest::addColumn<bool>("noReplaceRenames");
        QTest::newRow("this file system") << true;
        // With the switch off, HostFs has to manage without a rename that refuses to replace, and
        // the same expectations must hold.
        QTest::newRow("one that answers EINVAL") << false;
    }

    void namesThatAreNotUtf8AndFileSystemsWithoutNoReplaceRenames()
    {
        QFETCH(bool, noReplaceRenames);
        HostFs::setNoReplaceRenames(noReplaceRenames);
        // The switch is global to the process, so it is put back even when a check fails and
        // returns early; otherwise later tests would run with it off.
        const auto restore = qScopeGuard([] { HostFs::setNoReplaceRenames(true); });
        QTemporaryDir dir;
        // Declared after dir, so it runs first and the folder is emptied through HostFs, which can
        // handle the raw names, before QTemporaryDir tries its own removal.
        const auto tidy = qScopeGuard([&] { HostFs::remove(dir.path()); });
        const QByteArray folder = QFile::encodeName(dir.path());
        QVERIFY(FilesFixtures::writeRaw(folder + "/bad\xff.txt", "stray"));
        // These three bytes are the UTF-8 form of U+FFFD, the character an ordinary decoding puts
        // in place of the invalid byte 0xFF. A path decoded that way would name this file, so
        // trashing the stray one would take the real one instead.
        QVERIFY(FilesFixtures::writeRaw(folder + "/bad\xef\xbf\xbd.txt", "real"));
        write(dir.path() + "/Folder/inner.txt", "inner");

        // decodePath must carry the byte 0xFF through a QString and back unchanged for the right
        // file to be found.
        QVERIFY(HostTrash::trash(HostFs::decodePath(folder + "/bad\xff.txt")));
        QVERIFY(HostTrash::trash(dir.path() + "/Folder"));
        const QByteArray trash = QFile::encodeName(m_dataHome.path()) + "/Trash";
        QVERIFY(FilesFixtures::existsRaw(trash + "/files/bad\xff.txt"));
        QVERIFY(!FilesFixtures::existsRaw(folder + "/bad\xff.txt"));
        QVERIFY(FilesFixtures::existsRaw(folder + "/bad\xef\xbf\xbd.txt"));
        QCOMPARE(read(QFile::decodeName(trash) + "/files/Folder/inner.txt"), QByteArray("inner"));
        QFile info;
        // Opened by its raw bytes, since a QString passed through QFile's usual encoding can't be
        // relied on to name this record. AutoCloseHandle then hands the descriptor to the QFile.
        const int fd = ::open(trash + "/info/bad\xff.txt.trashinfo", O_RDONLY);
        QVERIFY(fd >= 0);
        QVERIFY(info.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        // The byte is recorded as it is on disk, %FF, and not as %EF%BF%BD.
        QVERIFY(info.readAll().contains("/bad%FF.txt\n"));
    }

    void aMissingItemLeavesNoRecord()
    {
        QTemporaryDir dir;
        QVERIFY(!HostTrash::trash(dir.path() + "/missing"));
        // An absent info folder counts as empty too, so this holds whether or not the attempt got
        // as far as creating it.
        QVERIFY(QDir(m_dataHome.path() + "/Trash/info").isEmpty());
    }

    // Trashed items must never be steered elsewhere through a planted link.
    void aTrashThatIsALinkIsRefused()
    {
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        QVERIFY(QFile::link(elsewhere.path(), m_dataHome.path() + "/Trash"));
        write(dir.path() + "/kept.txt", "x");
        QVERIFY(!HostTrash::trash(dir.path() + "/kept.txt"));
        QVERIFY(HostFs::exists(dir.path() + "/kept.txt"));
        QVERIFY(QDir(elsewhere.path()).isEmpty());
        // Takes away the link itself and leaves the folder it points to.
        QFile::remove(m_dataHome.path() + "/Trash");
    }

    void anotherDeviceHasItsOwnTrash()
    {
        const QString mount = otherDevice();
        if (mount.isEmpty())
            QSKIP("no writable folder on another device");
        QTemporaryDir dir(mount + "/orvo-trash-XXXXXX");
        const QString trash = mount + "/.Trash-" + QString::number(::getuid());
        // The user may already have a Trash on this device. If so, only this test's item and
        // record are deleted afterwards, found by the unique name QTemporaryDir made; if not, the
        // whole Trash was created here and goes.
        const bool hadTrash = HostFs::exists(trash);
        const QString name = QFileInfo(dir.path()).fileName();
        const auto tidy = qScopeGuard([&] {
            if (hadTrash) {
                QDir(trash + "/files/" + name).removeRecursively();
                QFile::remove(trash + "/info/" + name + ".trashinfo");
            } else {
                QDir(trash).removeRecursively();
            }
        });
        write(dir.path() + "/a.txt", "a");

        QCOMPARE(HostTrash::trashFor(dir.path()), trash);
        QVERIFY(HostTrash::trash(dir.path()));
        QCOMPARE(read(trash + "/files/" + name + "/a.txt"), QByteArray("a"));
        // Relative to the mount, so the record holds when the disk is mounted elsewhere.
        QVERIFY(read(trash + "/info/" + name + ".trashinfo").contains("\nPath=" + QFile::encodeName(name) + "\n"));
        // A Trash that was there before may have another mode, so only one created here is checked
        // for being private to its owner.
        if (!hadTrash)
            QCOMPARE(modeOf(trash), 0700u);
    }

    // Moving, copying and removing

    void copyingKeepsTheWholeTreeAndLinksAsLinks()
    {
        QTemporaryDir dir;
        const QString from = dir.path() + "/Photos";
        write(from + "/a.jpg", "jpeg");
        write(from + "/.hidden", "h");
        write(from + "/Inner/b.txt", "bee");
        // The target is relative, so in the copy it must lead to the copy's own Inner folder.
        QVERIFY(QFile::link("Inner/b.txt", from + "/link"));
        // A read-only file shows that the mode is carried over and that it doesn't stop the
        // contents from being written.
        QFile::setPermissions(from + "/a.jpg", QFile::ReadOwner);
        // Setting the attribute can fail, for example where the file system has no user
        // attributes, and the check of the copy's attribute is then left out.
        const bool tagged = ::setxattr(QFile::encodeName(from + "/a.jpg").constData(), "user.xdg.tags", "Red", 3, 0) == 0;

        QVERIFY(!HostFs::copy(from, dir.path() + "/Copy"));
        const QString to = dir.path() + "/Copy";
        QCOMPARE(read(to + "/a.jpg"), QByteArray("jpeg"));
        QCOMPARE(read(to + "/.hidden"), QByteArray("h"));
        QCOMPARE(read(to + "/Inner/b.txt"), QByteArray("bee"));
        // symLinkTarget resolves against the link's own folder. A link rewritten to an absolute
        // path into the original would give a path under Photos and fail here.
        QCOMPARE(QFileInfo(to + "/link").symLinkTarget(), to + "/Inner/b.txt");
        QVERIFY(QFileInfo(to + "/link").isSymLink());
        QCOMPARE(modeOf(to + "/a.jpg"), 0400u);
        if (tagged) {
            // Attributes are stored without a terminator: 3 bytes are read and the zeroed rest of
            // the buffer ends the string.
            char value[8] = {};
            QCOMPARE(::getxattr(QFile::encodeName(to + "/a.jpg").constData(), "user.xdg.tags", value, sizeof value), 3);
            QCOMPARE(QByteArray(value), QByteArray("Red"));
        }
        QCOMPARE(read(from + "/a.jpg"), QByteArray("jpeg"));
    }

    void nothingIsEverReplaced_data()
    {
        QTest::addColumn<bool>("moving");
        QTest::newRow("copy") << false;
        QTest::newRow("move") << true;
    }

    void nothingIsEverReplaced()
    {
        QFETCH(bool, moving);
        QTemporaryDir dir;
        write(dir.path() + "/a.txt", "new");
        write(dir.path() + "/b.txt", "old");
        const auto error = moving ? HostFs::move(dir.path() + "/a.txt", dir.path() + "/b.txt")
                                  : HostFs::copy(dir.path() + "/a.txt", dir.path() + "/b.txt");
        // An occupied target must be reported with a text that can be shown, not just refused.
        QVERIFY(error && !error->isEmpty());
        QCOMPARE(read(dir.path() + "/b.txt"), QByteArray("old"));
        QCOMPARE(read(dir.path() + "/a.txt"), QByteArray("new"));
    }

    void aFailedCopyLeavesNothingBehind()
    {
        QTemporaryDir dir;
        write(dir.path() + "/Folder/a.txt", "a");
        // The ordinary file beside the socket gives the copy something that can succeed, so there
        // may be partial work to take back.
        makeSocket(dir.path() + "/Folder/z.sock");
        QVERIFY(HostFs::copy(dir.path() + "/Folder", dir.path() + "/Copy"));
        QCOMPARE(FilesTesting::entries(dir.path()), QStringList{"Folder"});
        QVERIFY(HostFs::exists(dir.path() + "/Folder/a.txt"));
    }

    // What the folder that receives a copy sees: the copy's name appears only by the rename that
    // ends a whole copy, never while it fills.
    void aCopyTakesItsNameOnlyWhenWhole()
    {
        QTemporaryDir dir;
        write(dir.path() + "/From/a.txt", "a");
        write(dir.path() + "/From/Inner/b.txt", QByteArray(1 << 20, 'b'));
        write(dir.path() + "/one.txt", "one");
        QDir().mkdir(dir.path() + "/To");
        // Non-blocking, so that the reading loop below ends once the queue is drained and doesn't
        // wait for further events.
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        const auto closeWatch = qScopeGuard([&] { ::close(watch); });
        // Added after To exists and before the first copy. The watch covers only direct entries of
        // To, so files filling a folder inside it are not reported.
        QVERIFY(::inotify_add_watch(watch, QFile::encodeName(dir.path() + "/To").constData(), IN_CREATE | IN_MOVED_TO) >= 0);

        QVERIFY(!HostFs::copy(dir.path() + "/From", dir.path() + "/To/Copy"));
        QVERIFY(!HostFs::copy(dir.path() + "/one.txt", dir.path() + "/To/one.txt"));

        QStringList created;
        QStringList renamedTo;
        // Events are read in place through a cast pointer, so the buffer needs their alignment.
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
            for (char *p = buffer; p < buffer + n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(p);
                // Events vary in size: len counts the name that follows the header, padding
                // included, so stepping by the header alone would land inside a name.
                p += sizeof(inotify_event) + event->len;
                (event->mask & IN_MOVED_TO ? renamedTo : created).append(QString::fromUtf8(event->name));
            }
        }
        QCOMPARE(renamedTo, QStringList({"Copy", "one.txt"}));
        QVERIFY(!created.contains("Copy") && !created.contains("one.txt"));
        // One working entry for each of the two copies. Its leading dot keeps it hidden until the
        // rename gives it the final name.
        QCOMPARE(created.size(), 2);
        for (const QString &name : created)
            QVERIFY2(name.startsWith('.'), qPrintable(name));
        QCOMPARE(FilesTesting::entries(dir.path() + "/To"), QStringList({"Copy", "one.txt"}));
        QCOMPARE(read(dir.path() + "/To/Copy/Inner/b.txt").size(), 1 << 20);
    }

    // A folder copied to a place inside itself, here through a link, would grow for as long as it
    // is copied.
    void aFolderIsNeverCopiedIntoItself()
    {
        QTemporaryDir dir;
        write(dir.path() + "/A/Sub/a.txt", "a");
        QVERIFY(QFile::link(dir.path() + "/A/Sub", dir.path() + "/into A"));
        // The first target resolves to A/Sub/A, which comparing the path texts would not reveal;
        // the second is plainly inside A.
        for (const QString &target : {dir.path() + "/into A/A", dir.path() + "/A/A copy"}) {
            const auto error = HostFs::copy(dir.path() + "/A", target);
            QCOMPARE(error, qt_error_string(EINVAL));
        }
        // The refusal has to come before anything is created, or be undone fully.
        QCOMPARE(FilesTesting::entries(dir.path() + "/A/Sub"), QStringList{"a.txt"});
        QCOMPARE(FilesTesting::entries(dir.path() + "/A"), QStringList{"Sub"});
    }

    // A disk that fills up mid-copy: the copy is taken back whole and a move keeps its original.
    void aFullDiskLeavesNothingBehind()
    {
        QTemporaryDir dir;
        const QString small = dir.path() + "/small";
        QDir().mkdir(small);
        // Mounting usually needs privileges, hence the skip. The 256 KiB size is a quarter of the
        // 1 MiB files below, so they can't fit, while the one-byte a.txt can.
        if (::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=256k") != 0)
            QSKIP("no tiny file system can be mounted here");
        // Runs before dir is destroyed, so the mount is gone by the time the temporary folder is
        // removed; MNT_DETACH lets that succeed even if something still holds it busy.
        const auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(small).constData(), MNT_DETACH); });
        write(dir.path() + "/big.bin", QByteArray(1 << 20, 'x'));
        write(dir.path() + "/Folder/a.txt", "a");
        write(dir.path() + "/Folder/z.bin", QByteArray(1 << 20, 'z'));

        QVERIFY(HostFs::copy(dir.path() + "/big.bin", small + "/big.bin"));
        // The mount is a device of its own, so the move can't be a rename and has to copy, which
        // is where it runs out of space.
        QVERIFY(HostFs::move(dir.path() + "/Folder", small + "/Folder"));
        QCOMPARE(FilesTesting::entries(small), QStringList{});
        QCOMPARE(read(dir.path() + "/Folder/z.bin").size(), 1 << 20);
        QCOMPARE(read(dir.path() + "/Folder/a.txt"), QByteArray("a"));
    }

    // The end of a move across devices takes from the original only what the copy holds as it
    // was; what appeared or changed meanwhile stays, with the folders that hold it.
    void movingLeavesWhatChangedMeanwhile()
    {
        QTemporaryDir dir;
        const QString original = dir.path() + "/Folder";
        const QString copy = dir.path() + "/Copy";
        write(original + "/same.txt", "same");
        write(original + "/edited.txt", "before");
        write(original + "/Inner/same.txt", "same");
        write(original + "/Gone/a.txt", "a");
        QVERIFY(QFile::link("/before", original + "/link"));
        QVERIFY(QFile::link("/same", original + "/same link"));
        // The copy is taken first and the original altered after it, which stands in for changes
        // made while a long move is under way.
        QVERIFY(!HostFs::copy(original, copy));

        write(original + "/Inner/new.txt", "new");
        QFile edited(original + "/edited.txt");
        QVERIFY(edited.open(QIODevice::Append));
        edited.write(" and after");
        // Closing flushes the appended text, so the change is on disk before the comparison.
        edited.close();
        // A link can't be edited in place, so the change is a new link under the same name with
        // another target.
        QFile::remove(original + "/link");
        QVERIFY(QFile::link("/after", original + "/link"));

        // Leaving things behind is not an error: the result is empty although three entries stay.
        QCOMPARE(HostFs::removeCopied(original, copy), std::nullopt);
        // same.txt, "same link" and Gone are unchanged and go. Inner loses its own same.txt but
        // stays because new.txt is in it.
        QCOMPARE(FilesTesting::entries(original), QStringList({"Inner", "edited.txt", "link"}));
        QCOMPARE(FilesTesting::entries(original + "/Inner"), QStringList{"new.txt"});
        QCOMPARE(QFile::symLinkTarget(original + "/link"), QString("/after"));
        // The copy is only compared against and loses nothing, not even where the original has
        // since changed.
        QCOMPARE(FilesTesting::entries(copy), QStringList({"Gone", "Inner", "edited.txt", "link", "same link", "same.txt"}));

        // Once nothing has changed, nothing is left.
        write(dir.path() + "/One/a.txt", "a");
        QVERIFY(!HostFs::copy(dir.path() + "/One", dir.path() + "/One copy"));
        QCOMPARE(HostFs::removeCopied(dir.path() + "/One", dir.path() + "/One copy"), std::nullopt);
        QVERIFY(!HostFs::exists(dir.path() + "/One"));
    }

    void movingAcrossDevicesCopiesThenRemoves()
    {
        const QString mount = otherDevice();
        if (mount.isEmpty())
            QSKIP("no writable folder on another device");
        QTemporaryDir here;
        QTemporaryDir there(mount + "/orvo-move-XXXXXX");
        write(here.path() + "/Folder/Inner/a.txt", "a");
        // The target doesn't exist, so a check that follows links would take the entry for missing
        // and lose it in the move.
        QVERIFY(QFile::link("/nowhere", here.path() + "/Folder/dangling"));
        QVERIFY(!HostFs::move(here.path() + "/Folder", there.path() + "/Folder"));
        QVERIFY(!HostFs::exists(here.path() + "/Folder"));
        QCOMPARE(read(there.path() + "/Folder/Inner/a.txt"), QByteArray("a"));
        QCOMPARE(QFileInfo(there.path() + "/Folder/dangling").symLinkTarget(), QString("/nowhere"));

        // When the copy fails the original stays whole and no part of the copy remains.
        write(here.path() + "/Mixed/a.txt", "a");
        makeSocket(here.path() + "/Mixed/z.sock");
        // The socket can't be copied, so the move fails in its copying step, before the original
        // may be touched.
        QVERIFY(HostFs::move(here.path() + "/Mixed", there.path() + "/Mixed"));
        QVERIFY(!HostFs::exists(there.path() + "/Mixed"));
        QCOMPARE(read(here.path() + "/Mixed/a.txt"), QByteArray("a"));
    }

    void removingNeverFollowsALink()
    {
        QTemporaryDir dir;
        QTemporaryDir outside;
        write(outside.path() + "/precious.txt", "p");
        write(dir.path() + "/Folder/a.txt", "a");
        // Following this link while removing the folder would delete precious.txt, which lies
        // outside it.
        QVERIFY(QFile::link(outside.path(), dir.path() + "/Folder/to outside"));
        QVERIFY(!HostFs::remove(dir.path() + "/Folder"));
        QVERIFY(!HostFs::exists(dir.path() + "/Folder"));
        QCOMPARE(read(outside.path() + "/precious.txt"), QByteArray("p"));
    }
};

// The class is declared in a source file and has Q_OBJECT, so its moc output is included below in
// this same unit.
ORVO_TEST_MAIN(TestHostTrash)
#include "tst_hosttrash.moc"
