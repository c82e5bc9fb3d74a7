/*
 * Exercises file operations on real temporary folders and on the sandbox disk: picking free names,
 * creating, renaming, duplicating, aliasing, compressing and measuring. Tests that go through a
 * FilesModel ask for an operation, wait for it, usually with settle, and then compare what is on
 * disk, what is selected and what the confirm service was told. A few tests go below the model:
 * they call FilePlaces and FileListing directly, or start a tool through HostProcess or
 * HostArchive. Helpers read a zip's member list, bind a socket file and lower the thread's
 * capabilities for a while, so that each awkward case can be set up for real.
 */
#include "TestMain.h"

#include "FilesTesting.h"
#include "Model/Files/FileListing.h"
#include "Platform/HostDisk.h"
#include "Model/Files/FilePlaces.h"
#include "Model/Files/FilesViewState.h"
#include "Model/Files/FileOperations.h"

#include "Platform/AppPaths.h"
#include "Platform/HostArchive.h"
#include "Platform/HostFs.h"
#include "Platform/HostProcess.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <csignal>
#include <linux/capability.h>
#include <linux/securebits.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace FilesTesting;

namespace {

// The member names of a zip archive, from its central directory.
QStringList zipMembers(const QString &path)
{
    QFile file(path);
    // An archive that can't be opened gives an empty list, as does one without an end record, so a
    // comparison with the expected members fails on it.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    // Searched from the back because the end record closes the archive, while the same four bytes
    // may also turn up by chance in the data before it.
    const qsizetype end = data.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0)
        return {};
    // Both readers take an absolute offset into the file. qFromLittleEndian accepts unaligned
    // addresses, which is needed here because records follow names of any length.
    const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(data.constData() + at); };
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(data.constData() + at); };
    QStringList names;
    // The end record holds the offset of the central directory at byte 16 and the number of
    // entries at byte 10.
    qsizetype at = u32(end + 16);
    for (int i = 0; i < u16(end + 10); ++i) {
        const int nameLength = u16(at + 28);
        names.append(QString::fromUtf8(data.mid(at + 46, nameLength)));
        // An entry is a fixed 46 bytes followed by its name, extra field and comment. For "a.txt"
        // with neither of the last two, the next entry starts 46 + 5 = 51 bytes on.
        at += 46 + nameLength + u16(at + 30) + u16(at + 32);
    }
    // Sorted so that the expected lists don't depend on the order in which the tool stored the
    // members.
    names.sort();
    return names;
}

// While it lives, the calling thread and the tools it starts read and list only what the
// permissions let them: root's power to pass them by is set aside, as an ordinary user has none.
// False where the process may not set it aside.
class WithoutOverride
{
public:
    // Works in two steps, first the secure bits and then the effective capabilities. If the second
    // step can't be done, the first is undone, so a false object leaves the thread as it was.
    WithoutOverride()
    {
        m_bits = ::prctl(PR_GET_SECUREBITS);
        // SECBIT_NOROOT keeps a tool started by root from regaining full capabilities at exec;
        // lowering the thread's own set would not reach that far. Setting the bit takes
        // CAP_SETPCAP, so a process without it stops here with nothing changed.
        if (m_bits < 0 || ::prctl(PR_SET_SECUREBITS, m_bits | SECBIT_NOROOT) != 0)
            return;
        __user_cap_data_struct lowered[2];
        if (::syscall(SYS_capget, &m_header, m_before) != 0) {
            ::prctl(PR_SET_SECUREBITS, m_bits);
            return;
        }
        std::copy(std::begin(m_before), std::end(m_before), std::begin(lowered));
        // Only the effective set is lowered. The permitted set keeps both capabilities, which is
        // what lets the destructor raise them again. Both have numbers below 32, so they lie in
        // the first of the two structures.
        lowered[0].effective &= ~(CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH));
        m_set = ::syscall(SYS_capset, &m_header, lowered) == 0;
        if (!m_set)
            ::prctl(PR_SET_SECUREBITS, m_bits);
    }
    // A copy would put the saved state back a second time, at a moment of its own, so there is one
    // owner.
    WithoutOverride(const WithoutOverride &) = delete;
    WithoutOverride &operator=(const WithoutOverride &) = delete;
    // Restores only when both steps took hold; after a failed constructor there is nothing left to
    // put back.
    ~WithoutOverride()
    {
        if (!m_set)
            return;
        ::syscall(SYS_capset, &m_header, m_before);
        ::prctl(PR_SET_SECUREBITS, m_bits);
    }
    explicit operator bool() const { return m_set; }

private:
    // Process id 0 means the calling thread. Version 3 of the interface spreads the capability
    // bits over two structures, hence the arrays of two.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_before[2]{};
    // The secure bits as found, kept so that exactly these are written back, including bits that
    // were already set.
    int m_bits = -1;
    bool m_set = false;
};

// Leaves a socket file at the path. bind creates the file, and closing the descriptor doesn't
// remove it, so nothing has to listen for the test to find it.
bool makeSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    // The path must be shorter than sun_path, not just as long: the zeroed structure then supplies
    // the terminating null byte.
    if (fd < 0 || size_t(native.size()) >= sizeof address.sun_path)
        return false;
    std::copy(native.begin(), native.end(), address.sun_path);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

} // namespace

// The services outlive each test, while the models are built inside the test functions. A request
// left in confirm is therefore the state that could pass from one test to the next.
class TestFileOperations : public QObject
{
    Q_OBJECT

    FilesFixtures::Services m_services;

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row. Without it, a row that
    // expects no message could fail on the message of the row before.
    void init() { m_services.confirm.setRequest(std::nullopt); }

    void protectedPlaces_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("isProtected");
        const QString root = AppPaths::sandboxRoot().toLocalFile();
        QTest::newRow("private disk") << AppPaths::sandboxRoot() << true;
        // The same folder spelled with a trailing slash must still be recognised.
        QTest::newRow("trash, trailing slash") << fileUrl(root + "/Trash/") << true;
        QTest::newRow("documents") << AppPaths::documents() << true;
        // Protection covers the place itself and not what lies in it: Documents is protected but
        // Documents/Letters isn't, just as /usr is but /usr/share isn't.
        QTest::newRow("inside documents") << fileUrl(root + "/Documents/Letters") << false;
        QTest::newRow("a folder of the user") << fileUrl(root + "/Projects") << false;
        QTest::newRow("host root") << fileUrl("/") << true;
        QTest::newRow("host system folder") << fileUrl("/usr") << true;
        QTest::newRow("inside it") << fileUrl("/usr/share") << false;
        QTest::newRow("app entry") << FileItem::appAddress(AppID::music) << true;
    }

    void protectedPlaces()
    {
        QFETCH(QUrl, url);
        QFETCH(bool, isProtected);
        QCOMPARE(FilePlaces::isProtected(url), isProtected);
    }

    // Free names

    void uniqueNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("result");
        QTest::newRow("free") << "Report.pdf" << QStringList{} << "Report.pdf";
        QTest::newRow("taken") << "Report.pdf" << QStringList{"Report.pdf"} << "Report 2.pdf";
        QTest::newRow("folder, two taken") << "Photos" << QStringList{"Photos", "Photos 2"} << "Photos 3";
        QTest::newRow("archive") << "Archive.zip" << QStringList{"Archive.zip"} << "Archive 2.zip";
        // A leading dot starts the name, not an extension, so the number goes at the end rather
        // than before ".profile".
        QTest::newRow("hidden name") << ".profile" << QStringList{".profile"} << ".profile 2";
        // A leading @ tells the test to create the entry as a link with no target instead of as a
        // file.
        QTest::newRow("a dangling link counts") << "gone" << QStringList{"@gone"} << "gone 2";
        // The longest names make room for the number in their stem, a whole character at a time.
        const QString longest = QString(251, 'L') + ".txt";
        // 251 + 4 bytes already fill the 255 that a file name may have. The number needs two more,
        // so the stem drops to 249: 249 + 2 + 4 = 255.
        QTest::newRow("longest name") << longest << QStringList{longest} << QString(249, 'L') + " 2.txt";
        const QString accented = QString(125, u'é') + ".txt";
        // Here the limit counts bytes, not characters: 125 × 2 + 4 = 254, and " 2" would make 256.
        // Dropping one é gives 248 + 2 + 4 = 254.
        QTest::newRow("two bytes a character") << accented << QStringList{accented} << QString(124, u'é') + " 2.txt";
        const QString emoji = "ab" + QString("😀").repeated(62) + ".txt";
        // Each emoji takes four bytes in UTF-8 and two QChars: 2 + 62 × 4 + 4 = 254. Making room
        // for " 2" costs a whole emoji, giving 252 bytes, since cutting a single QChar would leave
        // half a pair.
        QTest::newRow("surrogate pairs stay whole") << emoji << QStringList{emoji} << "ab" + QString("😀").repeated(61) + " 2.txt";
    }

    void uniqueNames()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, existing);
        QFETCH(QString, result);
        QTemporaryDir dir;
        for (const QString &entry : existing) {
            // The target is never created. A check that follows links would call this name free,
            // though creating something there would collide with the link.
            if (entry.startsWith('@'))
                QVERIFY(QFile::link(dir.path() + "/missing", dir.path() + "/" + entry.mid(1)));
            else
                write(dir.path() + "/" + entry);
        }
        QCOMPARE(FilePlaces::unique(HostDisk(), name, fileUrl(dir.path() + "/")), fileUrl(dir.path() + "/" + result));
    }

    void copyNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("result");
        QTest::newRow("first copy") << "Report.pdf" << QStringList{} << "Report copy.pdf";
        // The first copy has no number, so counting starts at 2 with the second one.
        QTest::newRow("second copy") << "Report.pdf" << QStringList{"Report copy.pdf"} << "Report copy 2.pdf";
        QTest::newRow("folder") << "Photos" << QStringList{"Photos copy", "Photos copy 2"} << "Photos copy 3";
        // Only the last extension is set apart, so " copy" lands between ".tar" and ".gz".
        QTest::newRow("last extension only") << "archive.tar.gz" << QStringList{} << "archive.tar copy.gz";
        // " copy" needs five bytes, so the stem of 251 shrinks to 246: 246 + 5 + 4 = 255.
        QTest::newRow("longest name") << QString(251, 'L') + ".txt" << QStringList{} << QString(246, 'L') + " copy.txt";
    }

    void copyNames()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, existing);
        QFETCH(QString, result);
        QTemporaryDir dir;
        // The original is there in each row, so the rows list only the copies that already exist.
        write(dir.path() + "/" + name);
        for (const QString &entry : existing)
            write(dir.path() + "/" + entry);
        QCOMPARE(FilePlaces::copyName(HostDisk(), fileUrl(dir.path() + "/" + name)), fileUrl(dir.path() + "/" + result));
    }

    // New folder and rename

    void newFolderTakesTheNextFreeNumber_data()
    {
        QTest::addColumn<int>("taken");
        QTest::addColumn<QString>("made");
        QTest::newRow("none taken") << 0 << "untitled folder";
        QTest::newRow("two taken") << 2 << "untitled folder 3";
        QTest::newRow("more than one batch of names") << 40 << "untitled folder 41";
    }

    void newFolderTakesTheNextFreeNumber()
    {
        QFETCH(int, taken);
        QFETCH(QString, made);
        QTemporaryDir dir;
        // The first folder carries no number and the second is "untitled folder 2", so with two
        // taken the next free one is 3.
        for (int n = 1; n <= taken; ++n)
            QDir().mkdir(dir.path() + (n == 1 ? QString("/untitled folder") : QString("/untitled folder %1").arg(n)));
        FilesModel model(FilesModel::Lister{}, m_services);
        // The new folder is asked for without waiting for the listing, so the operation has to
        // cope with a folder that may still be loading.
        model.goTo(fileUrl(dir.path()));
        model.newFolder();
        QVERIFY(settle(model));
        const QUrl url = fileUrl(dir.path() + "/" + made);
        QVERIFY(QFileInfo(url.toLocalFile()).isDir());
        QCOMPARE(model.selection(), QSet<QUrl>{url});
        // The new folder isn't only selected; its name field is open too, ready for typing.
        QCOMPARE(model.view().renaming(), url);
        QCOMPARE(model.items().size(), taken + 1);
    }

    void newFolderFailureAndApplications()
    {
        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(AppPaths::applications());
        QVERIFY(settle(model));
        model.newFolder();
        // Checked before any waiting, so an operation that had merely been queued would be caught
        // here.
        QVERIFY(!model.operations().operationsPending());
        QVERIFY(!QFileInfo::exists(AppPaths::applications().toLocalFile()));

        // A folder that takes no new folders, even from root: the failure is told as what it is,
        // the folder still shows and nothing else changes.
        model.goTo(fileUrl("/sys"));
        QVERIFY(settle(model));
        const int shown = model.itemCount();
        // A marker that needn't exist on disk: finding it still selected afterwards shows that the
        // failure left the selection alone.
        model.setSelection({fileUrl("/x")});
        model.newFolder();
        QVERIFY(settle(model));
        QVERIFY(model.error().isEmpty());
        QCOMPARE(model.itemCount(), shown);
        QCOMPARE(told(m_services.confirm).title, QString("The folder “untitled folder” can’t be created"));
        QVERIFY(!told(m_services.confirm).message.isEmpty());
        QCOMPARE(model.selection(), QSet<QUrl>{fileUrl("/x")});
        QVERIFY(model.view().renaming().isEmpty());
    }

    void renaming_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("fails");
        const QStringList untouched{"Notes.txt", "Other.txt"};
        QTest::newRow("trimmed") << " \tNew name.md  " << QStringList{"New name.md", "Other.txt"} << false;
        // Spaces and tabs around the name are trimmed, but a line break is a legal character in a
        // file name and stays.
        QTest::newRow("line break is kept") << "A\n" << QStringList{"A\n", "Other.txt"} << false;
        QTest::newRow("empty") << "" << untouched << false;
        QTest::newRow("blank") << "   " << untouched << false;
        // Trimming comes before the comparison with the old name, so a stray space at the end
        // doesn't count as a change.
        QTest::newRow("unchanged") << "Notes.txt " << untouched << false;
        QTest::newRow("a slash") << "a/b" << untouched << false;
        // The one row that must produce a message. The other rows that change nothing are passed
        // over silently.
        QTest::newRow("an existing sibling") << "Other.txt" << untouched << true;
    }

    void renaming()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, after);
        QFETCH(bool, fails);
        QTemporaryDir dir;
        write(dir.path() + "/Notes.txt", "notes");
        write(dir.path() + "/Other.txt", "other");
        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(fileUrl(dir.path()));
        // The first listing must be over before the spy is attached, or its loading signals would
        // be counted as a reload caused by the rename.
        QVERIFY(settle(model));
        const FileItem item = *FileListing::item(HostDisk(), fileUrl(dir.path() + "/Notes.txt"));
        // Stands in for an open name field, which rename must close at once, even when it goes on
        // to change nothing.
        model.view().setRenaming(item.url);
        model.setSelection({item.url});
        QSignalSpy loading(&model, &FilesModel::loadingChanged);

        model.rename(item, text);
        QVERIFY(model.view().renaming().isEmpty());
        QVERIFY(settle(model));
        QCOMPARE(entries(dir.path()), after);
        // A refused rename is told as what it is; the folder itself still shows.
        QVERIFY(model.error().isEmpty());
        QCOMPARE(m_services.confirm.hasRequest(), fails);
        if (fails) {
            QCOMPARE(told(m_services.confirm).title, QString("“Notes.txt” can’t be renamed"));
            QVERIFY(!told(m_services.confirm).message.isEmpty());
        }
        // Chosen by the resulting names rather than by fails, so the refused rename is also held
        // to no reload and an unchanged selection.
        if (after == QStringList{"Notes.txt", "Other.txt"}) {
            // Nothing renamed: no reload, selection as it was.
            QCOMPARE(loading.count(), 0);
            QCOMPARE(model.selection(), QSet<QUrl>{item.url});
        } else {
            QCOMPARE(model.selection(), QSet<QUrl>{fileUrl(dir.path() + "/" + after.first())});
            QCOMPARE(model.items().size(), 2);
        }
    }

    // The name field shows a stray byte as U+FFFD; the rename keeps the byte itself.
    void renamingKeepsBytesThatAreNotUtf8()
    {
        QTemporaryDir dir;
        // Declared after dir, so it runs before dir's own cleanup, which works with QString names
        // and can't express the lone 0xff byte.
        const auto tidy = qScopeGuard([&] { HostFs::remove(dir.path()); });
        const QByteArray folder = QFile::encodeName(dir.path());
        QVERIFY(FilesFixtures::writeRaw(folder + "/bad\xff.txt", "stray"));
        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(fileUrl(dir.path()));
        QVERIFY(settle(model));
        const FileItem item = model.items().first();
        QCOMPARE(item.name, QString("bad\uFFFD.txt"));
        // The text is what a user would hand back after editing the shown name: the replacement
        // character is still in it, and the rename has to turn it back into the byte 0xff.
        model.rename(item, "bad\uFFFD (old).txt");
        QVERIFY(settle(model));
        // Checked by raw bytes, because a QString path could not tell the stray byte from a real
        // U+FFFD.
        QVERIFY(FilesFixtures::existsRaw(folder + "/bad\xff (old).txt"));
        QCOMPARE(model.itemCount(), 1);
    }

    // Renaming a protected place would pull the ground from under the system: the private disk's
    // own folders, the folder that holds it, the host's standard folders, also by another path.
    void protectedPlacesAreNotRenamed_data()
    {
        QTest::addColumn<QString>("place");
        QTest::newRow("the private Trash") << AppPaths::trashFolder().toLocalFile();
        QTest::newRow("Documents") << AppPaths::documents().toLocalFile();
        QTest::newRow("Music") << AppPaths::music().toLocalFile();
        QTest::newRow("the private disk") << AppPaths::sandboxRoot().toLocalFile();
        QTest::newRow("the folder holding it") << AppPaths::supportDir();
        QTest::newRow("the host's Desktop") << QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        // The link lives in a temporary folder that doesn't exist yet when the rows are built, so
        // @ marks a path for the test to complete.
        QTest::newRow("Documents through a link") << "@link/Documents";
    }

    void protectedPlacesAreNotRenamed()
    {
        QFETCH(QString, place);
        resetSandbox(m_services.confirm);
        QTemporaryDir dir;
        // The link leads to the whole private disk, so link/Documents reaches the protected folder
        // by a path that doesn't look protected.
        QVERIFY(QFile::link(AppPaths::sandboxRoot().toLocalFile(), dir.path() + "/link"));
        if (place.startsWith('@'))
            place = dir.path() + "/" + place.mid(1);
        // Some places, such as the host's Desktop, may not exist on the test machine. They are
        // created before the neighbours are recorded, so the creation itself isn't taken for a
        // change.
        QVERIFY(QDir().mkpath(place));
        const QStringList around = entries(HostFs::parentPath(place));
        FilesModel model(FilesModel::Lister{}, m_services);
        QVERIFY(settle(model));
        const FileItem item = *FileListing::item(HostDisk(), fileUrl(place));
        model.rename(item, "Renamed");
        QVERIFY(settle(model));
        QCOMPARE(entries(HostFs::parentPath(place)), around);
        QVERIFY(model.error().isEmpty());
    }

    // Duplicates and aliases

    void duplicatingTwice()
    {
        QTemporaryDir dir;
        write(dir.path() + "/Report.pdf", "pdf");
        write(dir.path() + "/Photos/a.jpg", "jpeg");
        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(fileUrl(dir.path()));
        const QUrl report = fileUrl(dir.path() + "/Report.pdf");
        model.operations().duplicate({report, fileUrl(dir.path() + "/Photos")});
        // Asked for without waiting for the first request. The two must not settle on the same
        // name, so the second ends as "Report copy 2.pdf".
        model.operations().duplicate({report});
        QVERIFY(settle(model));
        QCOMPARE(entries(dir.path()),
            QStringList({"Photos", "Photos copy", "Report copy 2.pdf", "Report copy.pdf", "Report.pdf"}));
        QCOMPARE(entries(dir.path() + "/Photos copy"), QStringList{"a.jpg"});
        // Only the last request's result stays selected, not the copies of both.
        QCOMPARE(model.selection(), QSet<QUrl>{fileUrl(dir.path() + "/Report copy 2.pdf")});
        QCOMPARE(model.items().size(), 5);
    }

    void protectedAndTrashedItemsAreNotDuplicatedOrAliased()
    {
        const QString inTrash = AppPaths::trashFolder().toLocalFile() + "/Old.txt";
        write(inTrash);
        // The Trash belongs to the sandbox that other tests use too. The guard clears the file
        // even when a failed check leaves the function early.
        const auto removeIt = qScopeGuard([&] { QFile::remove(inTrash); });
        FilesModel model(FilesModel::Lister{}, m_services);
        model.setSelection({fileUrl("/x")});
        const QList<QUrl> refused{AppPaths::sandboxRoot(), AppPaths::trashFolder(), AppPaths::documents(),
            fileUrl("/usr"), fileUrl(inTrash)};
        model.operations().duplicate(refused);
        QVERIFY(settle(model));
        // Unlike a failed new folder, a duplication that made nothing leaves an empty selection,
        // not the one from before.
        QVERIFY(model.selection().isEmpty());
        QCOMPARE(entries(AppPaths::trashFolder().toLocalFile()), QStringList{"Old.txt"});
        QVERIFY(!QFileInfo::exists(AppPaths::sandboxRoot().toLocalFile() + "/Documents copy"));

        model.operations().makeAlias({fileUrl(inTrash), FileItem::appAddress(AppID::music)});
        QVERIFY(settle(model));
        QCOMPARE(entries(AppPaths::trashFolder().toLocalFile()), QStringList{"Old.txt"});
        // Refusing these items is silent: neither operation puts up a message.
        QVERIFY(m_services.confirm.request() == std::nullopt);
    }

    void aliasesAndTheirOriginals()
    {
        QTemporaryDir dir;
        QDir().mkdir(dir.path() + "/Photos");
        // A plain file that takes the first alias name, which pushes the real alias to "Photos
        // alias 2". Further down it also serves as an alias that isn't a link at all.
        write(dir.path() + "/Photos alias");
        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(fileUrl(dir.path()));
        // A standard folder may be aliased, beside itself.
        model.operations().makeAlias({fileUrl(dir.path() + "/Photos")});
        QVERIFY(settle(model));
        const QString alias = dir.path() + "/Photos alias 2";
        QCOMPARE(QFileInfo(alias).symLinkTarget(), dir.path() + "/Photos");
        QVERIFY(QFile::symLinkTarget(alias).startsWith('/'));
        QCOMPARE(model.selection(), QSet<QUrl>{fileUrl(alias)});

        // Moves elsewhere first, so showing the original has to navigate to its folder and leave a
        // step to go back to.
        model.goTo(AppPaths::documents());
        model.operations().showOriginal(fileUrl(alias));
        QTRY_COMPARE(model.current(), fileUrl(dir.path()));
        QCOMPARE(model.selection(), QSet<QUrl>{fileUrl(dir.path() + "/Photos")});
        QVERIFY(model.canGoBack());
        QVERIFY(!m_services.confirm.request());

        QDir().rmdir(dir.path() + "/Photos");
        // Two ways of having no original: a link whose target has just been removed, and an
        // ordinary file. Both must give the same message.
        for (const QString &notFound : {alias, dir.path() + "/Photos alias"}) {
            // Cleared on each round, otherwise the second wait would be met at once by the first
            // round's message.
            m_services.confirm.setRequest(std::nullopt);
            model.operations().showOriginal(fileUrl(notFound));
            QTRY_VERIFY(m_services.confirm.request());
            QCOMPARE(told(m_services.confirm).title, QString("The original item can’t be found"));
            QCOMPARE(told(m_services.confirm).message, QString("The alias may be broken."));
            QCOMPARE(told(m_services.confirm).icon, QString("info"));
        }
    }

    void aFailedAliasIsReported()
    {
        QTemporaryDir dir;
        FilesModel model(FilesModel::Lister{}, m_services);
        // The folder that would hold the alias doesn't exist, so the link can't be created and the
        // failure has to reach the user.
        model.operations().makeAlias({fileUrl(dir.path() + "/gone/a.txt")});
        QVERIFY(settle(model));
        QCOMPARE(told(m_services.confirm).title, QString("The operation can’t be completed"));
        QVERIFY(!told(m_services.confirm).message.isEmpty());
        QVERIFY(!told(m_services.confirm).cancellable);
    }

    // Compressing

    void compressing()
    {
        QTemporaryDir dir;
        write(dir.path() + "/Photos/a.jpg", "jpeg");
        write(dir.path() + "/-rf", "dash");
        write(dir.path() + "/Report.pdf", "pdf");
        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(fileUrl(dir.path()));
        QVERIFY(settle(model));

        // Starts a compression and waits until the expected archive is the whole selection, so a
        // wrong archive name shows up as a timeout and a false result.
        const auto compressed = [&](const QList<QUrl> &items, const QString &archive) {
            model.operations().compress(items);
            const QUrl target = fileUrl(dir.path() + "/" + archive);
            return QTest::qWaitFor([&] { return model.selection() == QSet<QUrl>{target}; }, OrvoTest::kWaitMs);
        };
        // A single item gives its full name to the archive, extension included, as in
        // "Report.pdf.zip". Several items share "Archive.zip", numbered when that is taken.
        QVERIFY(compressed({fileUrl(dir.path() + "/Photos")}, "Photos.zip"));
        QCOMPARE(zipMembers(dir.path() + "/Photos.zip"), QStringList({"Photos/", "Photos/a.jpg"}));
        QVERIFY(compressed({fileUrl(dir.path() + "/Report.pdf")}, "Report.pdf.zip"));

        // Names that look like options are still names, stored plainly.
        const QList<QUrl> two{fileUrl(dir.path() + "/-rf"), fileUrl(dir.path() + "/Report.pdf")};
        QVERIFY(compressed(two, "Archive.zip"));
        QCOMPARE(zipMembers(dir.path() + "/Archive.zip"), QStringList({"-rf", "Report.pdf"}));
        QVERIFY(compressed(two, "Archive 2.zip"));
        QVERIFY(settle(model));
        // Three original items and four archives make seven.
        QVERIFY(model.items().size() >= 7);

        // Protected places aren't compressed. An archive would have appeared beside them, at the
        // root of the private disk.
        model.operations().compress({AppPaths::documents(), AppPaths::trashFolder()});
        QVERIFY(settle(model));
        QCOMPARE(QDir(AppPaths::sandboxRoot().toLocalFile()).entryList({"*.zip"}), QStringList());
    }

    // Two compressions asked for at once each claim their own name; items of another folder are
    // left out rather than archiving their namesakes here; a name that is not UTF-8 is archived.
    void compressingClaimsItsNameAndItsFolder()
    {
        QTemporaryDir dir;
        const auto tidy = qScopeGuard([&] { HostFs::remove(dir.path()); });
        QTemporaryDir other;
        write(dir.path() + "/a.txt", "a");
        write(dir.path() + "/b.txt", "here");
        write(other.path() + "/b.txt", "there");
        QVERIFY(FilesFixtures::writeRaw(QFile::encodeName(dir.path()) + "/bad\xff.txt", "stray"));
        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(fileUrl(dir.path()));
        QVERIFY(settle(model));
        const QList<QUrl> two{fileUrl(dir.path() + "/a.txt"), fileUrl(dir.path() + "/b.txt")};
        model.operations().compress(two);
        model.operations().compress(two);
        // The second item lies in another folder and is left out. One item remains, so the archive
        // is named after it, "a.txt.zip", and not "Archive 3.zip".
        model.operations().compress({fileUrl(dir.path() + "/a.txt"), fileUrl(other.path() + "/b.txt")});
        QVERIFY(settle(model));
        QCOMPARE(zipMembers(dir.path() + "/Archive.zip"), QStringList({"a.txt", "b.txt"}));
        QCOMPARE(zipMembers(dir.path() + "/Archive 2.zip"), QStringList({"a.txt", "b.txt"}));
        QCOMPARE(zipMembers(dir.path() + "/a.txt.zip"), QStringList{"a.txt"});
        QCOMPARE(model.selection(), QSet<QUrl>{fileUrl(dir.path() + "/a.txt.zip")});
        QCOMPARE(told(m_services.confirm).title, QString("Some items weren’t compressed"));
        QVERIFY(told(m_services.confirm).message.startsWith("“a.txt.zip” holds only the items in “"));
        // Cleared so that the check at the end proves the stray name was compressed without any
        // complaint.
        m_services.confirm.setRequest(std::nullopt);

        // The URL is built from the decoded raw path, so it can lead back to the exact bytes on
        // disk.
        const QUrl stray = fileUrl(HostFs::decodePath(QFile::encodeName(dir.path()) + "/bad\xff.txt"));
        model.operations().compress({stray});
        QVERIFY(settle(model));
        QVERIFY(FilesFixtures::existsRaw(QFile::encodeName(dir.path()) + "/bad\xff.txt.zip"));
        QVERIFY(!m_services.confirm.request());
    }

    // The archive is written under a partial's name, and takes its own name only once whole: an
    // interruption never leaves an empty or cut archive under it.
    void theArchiveTakesItsNameOnlyWhenWhole()
    {
        QTemporaryDir dir;
        QFile big(dir.path() + "/big.bin");
        // Resizing gives the file 256 MiB of length without writing its contents. It is quick to
        // create, yet long enough to compress for the partial to be seen.
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(qint64(256) << 20));
        big.close();
        FilesModel model(FilesModel::Lister{}, m_services);
        model.operations().compress({fileUrl(big.fileName())});
        // The partial's name begins with a dot, so it is listed only with QDir::Hidden.
        const auto partials = [&] { return QDir(dir.path()).entryList({".orvo-partial-*"}, QDir::Files | QDir::Hidden); };
        QTRY_VERIFY(!partials().isEmpty());
        QVERIFY(!QFileInfo::exists(dir.path() + "/big.bin.zip"));
        QVERIFY(settle(model));
        QCOMPARE(zipMembers(dir.path() + "/big.bin.zip"), QStringList{"big.bin"});
        QVERIFY(partials().isEmpty());
    }

    // However the program ends, even killed, the tool it runs ends with it.
    void theToolEndsWithTheProgram()
    {
        int output[2];
        QCOMPARE(::pipe(output), 0);
        const pid_t program = ::fork();
        if (program == 0) {
            // The shell prints its own process id and then becomes sleep through exec, which keeps
            // that id. The number read from the pipe is therefore the running tool's.
            HostProcess::run("/bin/sh", {"-c", "echo $$; exec sleep 60"}, "/", output[1]);
            ::_exit(0);
        }
        ::close(output[1]);
        QFile said;
        // The parent has already closed its writing end, so if the tool never speaks, the read
        // ends when the child exits instead of waiting for ever.
        QVERIFY(said.open(output[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        const pid_t tool = said.readLine().trimmed().toInt();
        // Unreadable output parses as 0, and kill with 0 would signal the test's own process
        // group, so this check must come before the guard.
        QVERIFY(tool > 0);
        const auto tidy = qScopeGuard([&] { ::kill(tool, SIGKILL); });
        ::kill(program, SIGKILL);
        // SIGKILL can't be caught, so the child has no chance to stop the tool itself. It is
        // collected here; the tool isn't this process's child and has to be watched through /proc
        // instead.
        QCOMPARE(::waitpid(program, nullptr, 0), program);
        // Gone, or dead and waiting for whichever process took it over to collect it.
        const auto ended = [&] {
            QFile stat(QString("/proc/%1/stat").arg(tool));
            if (!stat.open(QIODevice::ReadOnly))
                return true;
            const QByteArray line = stat.readAll();
            // The state letter follows the command name, which stands in parentheses and may
            // itself contain spaces or brackets, hence the search for the last one. In "42 (sleep)
            // Z 1" the letter is two places after it.
            return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
        };
        QTRY_VERIFY(ended());
    }

    // What the tool could not read, or passed over, is counted against the archive, which keeps
    // the rest: the tool itself says nothing of a folder it could not list.
    void whatWasNotCompressedIsCounted_data()
    {
        QTest::addColumn<QString>("item"); // below F, beside F/a.txt
        QTest::addColumn<bool>("asAnOrdinaryUser");
        QTest::newRow("a folder that can't be listed") << "sub/" << true;
        QTest::newRow("a file that can't be read") << "b.txt" << true;
        QTest::newRow("a pipe") << "pipe" << false;
        QTest::newRow("a socket") << "socket" << false;
        QTest::newRow("nothing") << "" << false;
    }
    void whatWasNotCompressedIsCounted()
    {
        QFETCH(QString, item);
        QFETCH(bool, asAnOrdinaryUser);
        QTemporaryDir dir;
        const QString folder = dir.path() + "/F";
        write(folder + "/a.txt", "a");
        // For "sub/" the path ends in a slash, so a file name can be appended to it directly. For
        // the empty row it is F itself and nothing is added.
        const QString path = folder + "/" + item;
        if (item == "sub/") {
            write(path + "b.txt", "b");
            // Permissions are taken away only after the file inside has been written; the other
            // way round, an ordinary user could not create it.
            QVERIFY(QFile::setPermissions(path, {}));
        } else if (item == "b.txt") {
            write(path, "b");
            QVERIFY(QFile::setPermissions(path, {}));
        } else if (item == "pipe") {
            // Opening a pipe that has no writer blocks, so the archive can be finished only if the
            // pipe is passed over without being read.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        } else if (item == "socket") {
            QVERIFY(makeSocket(path));
        }
        // Optional so that the power is set aside only around the archiving: the items are built
        // before it, and it is given back before the results are read and the folder is removed.
        std::optional<WithoutOverride> ordinary;
        if (asAnOrdinaryUser) {
            ordinary.emplace();
            if (!*ordinary)
                QSKIP("This process can't set aside its power to read everything");
        }
        const HostArchive::Made made = HostArchive::zip(dir.path(), "F.zip", {"F"});
        ordinary.reset();
        // Leaving something out isn't a failure: the archive is still made and only the count
        // tells of the gap.
        QCOMPARE(made.failure, std::nullopt);
        QCOMPARE(made.path, dir.path() + "/F.zip");
        // The folder that can't be listed counts as one, since the file inside it can't be seen to
        // be counted.
        QCOMPARE(made.leftOut, qsizetype(item.isEmpty() ? 0 : 1));
        QStringList members{"F/", "F/a.txt"};
        // The unlistable folder still has an entry of its own, without its contents. The
        // unreadable file, the pipe and the socket leave no entry at all.
        if (item == "sub/")
            members.append("F/sub/");
        QCOMPARE(zipMembers(made.path), members);
    }

    // The archive of what could be read is kept and selected, and the user is told what it lacks.
    void anArchiveThatLacksItemsSaysSo()
    {
        QTemporaryDir dir;
        write(dir.path() + "/F/a.txt", "a");
        QCOMPARE(::mkfifo(QFile::encodeName(dir.path() + "/F/pipe").constData(), 0644), 0);
        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(fileUrl(dir.path()));
        QVERIFY(settle(model));
        model.operations().compress({fileUrl(dir.path() + "/F")});
        QTRY_COMPARE(model.selection(), QSet<QUrl>{fileUrl(dir.path() + "/F.zip")});
        QCOMPARE(told(m_services.confirm).title, QString("Some items weren’t compressed"));
        QCOMPARE(told(m_services.confirm).message, QString("“F.zip” holds only the items that could be read."));
        QCOMPARE(zipMembers(dir.path() + "/F.zip"), QStringList({"F/", "F/a.txt"}));
    }

    // A tool that ends in failure is reported, and neither its archive nor its work file remains.
    void aFailedCompressionIsReportedAndLeavesNothing()
    {
        QTemporaryDir dir;
        write(dir.path() + "/a.txt", "a");
        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(fileUrl(dir.path()));
        QVERIFY(settle(model));
        // The selection set here must survive, since a failed compression has no archive to select
        // in its place.
        model.setSelection({fileUrl(dir.path() + "/a.txt")});
        model.operations().compress({fileUrl(dir.path() + "/gone.txt")});
        QVERIFY(settle(model));
        QCOMPARE(told(m_services.confirm).title, QString("The items can’t be compressed"));
        QVERIFY(!told(m_services.confirm).message.isEmpty());
        QCOMPARE(entries(dir.path()), QStringList{"a.txt"});
        QCOMPARE(model.selection(), QSet<QUrl>{fileUrl(dir.path() + "/a.txt")});
    }

    // Size

    void sizes()
    {
        QTemporaryDir dir;
        QDir().mkdir(dir.path() + "/Empty");
        write(dir.path() + "/Full/a", QByteArray(100, 'a'));
        write(dir.path() + "/Full/Inner/b", QByteArray(50, 'b'));
        write(dir.path() + "/Full/.hidden", QByteArray(10, 'h'));
        QCOMPARE(FileListing::size(HostDisk(), fileUrl(dir.path() + "/Empty")), 0);
        // Files at every depth count, hidden ones too, while the folders add nothing of their own:
        // 100 + 50 + 10 = 160.
        QCOMPARE(FileListing::size(HostDisk(), fileUrl(dir.path() + "/Full")), 160);
        QCOMPARE(FileListing::size(HostDisk(), fileUrl(dir.path() + "/Full/a")), 100);
        // A missing item measures 0, the same as an empty folder, so the size alone can't tell the
        // two apart.
        QCOMPARE(FileListing::size(HostDisk(), fileUrl(dir.path() + "/missing")), 0);
    }
};

// The moc file is included after this because the Q_OBJECT class is defined in a source file, and
// its generated code needs to see the full class.
ORVO_TEST_MAIN(TestFileOperations)
#include "tst_fileoperations.moc"

#include "Platform/AppPaths.h"
