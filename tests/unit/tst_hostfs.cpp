/*
 * Exercises HostFs, and the walk of FolderTree, on real temporary folders: listings, kinds, tags,
 * links, name bytes, renames, copies and removals. A test makes its entries through Qt, or through
 * POSIX calls where exact bytes matter, calls HostFs and compares the answer with what was put on
 * the disk. Functions ending in _data supply the rows for the test of the same name. Some tests
 * change state shared by the whole process, namely the global thread pool's limit, the installed
 * Localization and the HostFs switches for rename methods, and scope guards put it back, also when
 * a check fails midway.
 */
#include "TestMain.h"

#include "FilesFixtures.h"

#include "Core/Assets/ResourceBundle.h"
#include "Core/Localization/Localization.h"
#include "Platform/FolderTree.h"
#include "Platform/HostFs.h"
#include "Platform/NameTypes.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

class TestHostFs : public QObject
{
    Q_OBJECT

private:
    // Makes the file or empties an existing one, then writes the content. A failed open marks the
    // test as failed but only returns from this helper, so the caller still runs on.
    static void touch(const QString &path, const QByteArray &content = {})
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // The names alone, sorted, so that no check depends on the order in which the disk returns
    // entries.
    static QStringList names(const HostFs::Listing &listing)
    {
        QStringList result;
        for (const HostFs::Entry &e : listing.entries)
            result.append(e.name);
        result.sort();
        return result;
    }

private Q_SLOTS:
    void awkwardNamesAreAllListed()
    {
        QTemporaryDir dir;
        // Declared after dir, so it runs before dir's own removal, which can't delete the name
        // made of raw bytes below.
        const auto tidy = qScopeGuard([&] { HostFs::remove(dir.path()); });
        const QString root = dir.path();
        touch(root + "/with space.txt", "hello");
        touch(root + "/line\nbreak");
        touch(root + "/-rf");
        touch(root + "/.hidden");
        QDir().mkdir(root + "/folder");
        // A name that is not valid UTF-8 can only be made from raw bytes.
        const QByteArray rawName = QFile::encodeName(root) + "/bad\xff\xfename";
        // The bytes FF and FE occur nowhere in UTF-8, so no QString passed through Qt's file
        // functions could name this file.
        const int fd = ::open(rawName.constData(), O_CREAT | O_WRONLY, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
        // Links that lead nowhere: one to a missing target, and two that point at each other.
        // Following them fails, so they are listed only if each link is described by itself.
        QVERIFY(QFile::link(root + "/nowhere", root + "/dangling"));
        QVERIFY(QFile::link(root + "/loopB", root + "/loopA"));
        QVERIFY(QFile::link(root + "/loopA", root + "/loopB"));
        QVERIFY(QFile::link(root + "/folder", root + "/folder alias"));
        // Opening a pipe for reading normally blocks until a writer comes, so a listing that did
        // so would hang here.
        QCOMPARE(::mkfifo(QFile::encodeName(root + "/pipe").constData(), 0644), 0);

        const HostFs::Listing listing = HostFs::list(root);
        QVERIFY(!listing.error);
        // The three plain files, the folder, the raw name, the four links and the pipe make ten;
        // .hidden is left out by default.
        QCOMPARE(listing.entries.size(), 10);
        QVERIFY(!names(listing).contains(".hidden"));
        QVERIFY(names(listing).contains("line\nbreak"));

        for (const HostFs::Entry &e : listing.entries) {
            if (e.name.startsWith("bad")) {
                // Read through the raw bytes, so its values are there despite the lossy name.
                QVERIFY(e.size.has_value());
                QVERIFY(e.modified.has_value());
            }
            // A folder has no size at all, rather than a size of 0, so that it can't pass for an
            // empty file.
            if (e.name == "folder") {
                QVERIFY(e.isDirectory);
                QVERIFY(!e.size.has_value());
                QVERIFY(!e.kind.isEmpty());
            }
            // The alias leads to a real folder, yet it must count as a link and not as a
            // directory.
            if (e.name == "folder alias" || e.name == "dangling" || e.name == "loopA") {
                QVERIFY2(!e.isDirectory, qPrintable(e.name));
                QVERIFY(e.isSymlink);
            }
            if (e.name == "with space.txt") {
                // "hello" is five bytes long.
                QCOMPARE(e.size, 5);
                QCOMPARE(e.path, root + "/with space.txt");
                QVERIFY(!e.kind.isEmpty());
            }
        }
    }

    // A large folder is listed in runs on the shared pool; a listing that itself runs there never
    // waits on runs queued behind it, however few workers the pool has.
    void largeFoldersListOnABusyPool_data()
    {
        QTest::addColumn<int>("workers");
        QTest::addColumn<int>("listings");
        // In both rows there are as many listings as workers, so every worker is taken by a
        // listing and none is free for the runs they queue. A listing that simply waited for its
        // runs would never end.
        QTest::newRow("one worker") << 1 << 1;
        QTest::newRow("two workers, two listings") << 2 << 2;
    }

    void largeFoldersListOnABusyPool()
    {
        QFETCH(int, workers);
        QFETCH(int, listings);
        constexpr int count = 2500;
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        for (int i = 0; i < count; ++i) {
            const QByteArray path = root + "/f" + QByteArray::number(i);
            const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
        QThreadPool *pool = QThreadPool::globalInstance();
        const int usual = pool->maxThreadCount();
        // Raising the limit again also frees a listing that waits on itself, so a failure ends.
        const auto restore = qScopeGuard([&] {
            // Runs before dir is destroyed, and waits for the pool to empty, because the queued
            // tasks hold a reference to dir.
            pool->setMaxThreadCount(usual);
            pool->waitForDone();
        });
        pool->setMaxThreadCount(workers);
        QList<QFuture<qsizetype>> running;
        for (int i = 0; i < listings; ++i)
            running.append(QtConcurrent::run(pool, [&dir] { return HostFs::list(dir.path()).entries.size(); }));
        // Polls for a limited time instead of asking for a result straight away, which would block
        // this thread for good if a listing were stuck.
        QTRY_VERIFY(std::all_of(running.begin(), running.end(), [](const auto &f) { return f.isFinished(); }));
        for (const QFuture<qsizetype> &listed : running)
            QCOMPARE(listed.result(), qsizetype(count));
    }

    // Tags are read with the listing by each entry's own bytes, a list longer than one short read
    // whole, and an untagged entry, or a link, with none.
    void tagsAreReadWithTheListing_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("attribute");
        QTest::addColumn<QStringList>("tags");
        // Sixty names of seven letters with 59 commas between them make an attribute of 479 bytes.
        const QStringList many(60, QStringLiteral("Project"));
        QTest::newRow("two names") << QByteArray("letter.txt") << QByteArray("Red,Work") << QStringList{"Red", "Work"};
        // An empty attribute here means that none is set on the file at all.
        QTest::newRow("none") << QByteArray("plain.txt") << QByteArray() << QStringList();
        QTest::newRow("bytes that are not UTF-8") << QByteArray("bad\xff\xfename") << QByteArray("Blue")
                                                  << QStringList{"Blue"};
        QTest::newRow("a long list") << QByteArray("long.txt") << many.join(',').toUtf8() << many;
        // Splitting this at its commas gives four parts, three of them empty; only Green is a tag.
        QTest::newRow("empty names left out") << QByteArray("commas.txt") << QByteArray(",Green,,") << QStringList{"Green"};
    }

    void tagsAreReadWithTheListing()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, attribute);
        QFETCH(QStringList, tags);
        QTemporaryDir dir;
        // Qt's own removal leaves a name that is not UTF-8.
        const auto tidy = qScopeGuard([&] { HostFs::remove(dir.path()); });
        const QByteArray root = QFile::encodeName(dir.path());
        const QByteArray path = root + '/' + name;
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
        // The temporary folder must lie on a file system that takes user attributes; elsewhere the
        // rows with tags fail here.
        if (!attribute.isEmpty())
            QCOMPARE(::lsetxattr(path.constData(), "user.xdg.tags", attribute.constData(), size_t(attribute.size()), 0), 0);
        // Linux allows no user attributes on a symbolic link, and this one's target doesn't exist,
        // so it must come back without tags and without an error.
        QVERIFY(QFile::link(dir.path() + "/elsewhere", dir.path() + "/link"));

        // The last argument asks for tags. The listing further down leaves it out and must return
        // none, although the attribute is still on the file.
        const HostFs::Listing listing = HostFs::list(dir.path(), false, false, true);
        QCOMPARE(listing.entries.size(), 2);
        for (const HostFs::Entry &e : listing.entries)
            QCOMPARE(e.tags, e.isSymlink ? QStringList() : tags);
        for (const HostFs::Entry &e : HostFs::list(dir.path()).entries)
            QVERIFY(e.tags.isEmpty());
    }

    // Kinds are typed once per name tail; a name that a pattern other than the tail decides must
    // still get its own type, whatever came before it in the folder.
    void kindsMatchTheMimeDatabase()
    {
        QTemporaryDir dir;
        // Several names share their last suffix but not their type: x.tar.gz and y.gz, or
        // CMakeLists.txt and a.txt. A kind remembered for ".gz" or ".txt" alone would be wrong for
        // one of the two, whichever the listing met first.
        const QStringList order = {"notes.md", "README.md", "y.gz", "x.tar.gz", "Makefile", "plain",
            "a.txt", "backup.txt~", "CMakeLists.txt", "b.TXT", "lib.so.1", "c.so.2"};
        for (const QString &name : order)
            touch(dir.path() + "/" + name);
        QMimeDatabase db;
        for (const HostFs::Entry &e : HostFs::list(dir.path()).entries) {
            // The expected type is looked up by name only, so it doesn't matter that the files are
            // empty.
            const QString expected = HostFs::kindText(db.mimeTypeForFile(e.name, QMimeDatabase::MatchExtension));
            QCOMPARE(e.kind, expected);
        }
    }

    // A kind is written in the system's language, whatever the host's locale: in the language's
    // region, its script's or the language alone, untranslated where the database has none.
    void kindsAreInTheSystemsLanguage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("kind");
        QTest::newRow("en") << "en" << "Markdown document";
        QTest::newRow("en-GB") << "en-GB" << "Markdown document";
        QTest::newRow("de") << "de" << "Markdown-Dokument";
        QTest::newRow("fr") << "fr" << "Document Markdown";
        // A region code for Latin America: the kind expected is the plain Spanish one.
        QTest::newRow("es-419") << "es-419" << "Documento Markdown";
        QTest::newRow("zh-Hans") << "zh-Hans" << "Markdown 文档";
        QTest::newRow("zh-Hant") << "zh-Hant" << "Markdown 文件";
        // Hong Kong writes the traditional script, so this must read like the zh-Hant row and not
        // like zh-Hans.
        QTest::newRow("zh-HK") << "zh-HK" << "Markdown 文件";
        QTest::newRow("ru") << "ru" << "Документ Markdown";
    }

    void kindsAreInTheSystemsLanguage()
    {
        QFETCH(QString, code);
        QFETCH(QString, kind);
        Localization localization(ResourceBundle::path());
        localization.apply({code});
        // The installed Localization is shared by the process and is held by pointer. The guard is
        // declared after the local object, so the previous one is back in place before this one is
        // destroyed.
        const Localization *previous = Localization::installed();
        Localization::install(&localization);
        const auto restore = qScopeGuard([previous] { Localization::install(previous); });
        QTemporaryDir dir;
        touch(dir.path() + "/notes.md");
        const HostFs::Listing listing = HostFs::list(dir.path());
        QCOMPARE(listing.entries.size(), 1);
        QCOMPARE(listing.entries.constFirst().kind, kind);
    }

    void unreadableFolderReportsAnError_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("a file") << "file.txt";
        QTest::newRow("a removed folder") << "gone";
        QTest::newRow("a dangling link") << "dangling";
    }

    void unreadableFolderReportsAnError()
    {
        QFETCH(QString, relative);
        QTemporaryDir dir;
        touch(dir.path() + "/file.txt");
        // Made and removed again, so the path is well formed but has nothing behind it any more.
        QDir().mkdir(dir.path() + "/gone");
        QDir().rmdir(dir.path() + "/gone");
        QFile::link(dir.path() + "/nowhere", dir.path() + "/dangling");
        const HostFs::Listing listing = HostFs::list(dir.path() + "/" + relative);
        // A folder that can't be read must differ from an empty one: both have no entries, and
        // only the error, with a text to show, tells them apart.
        QVERIFY(listing.error);
        QVERIFY(!listing.error->isEmpty());
        QVERIFY(listing.entries.isEmpty());
    }

    void entryDoesNotFollowLinks()
    {
        QTemporaryDir dir;
        QDir().mkdir(dir.path() + "/real");
        QFile::link(dir.path() + "/real", dir.path() + "/alias");
        // The entry is an optional, so nothing at the path gives no entry, as the last check
        // shows, while a link to a folder gives an entry that is not a directory.
        QVERIFY(HostFs::entry(dir.path() + "/real")->isDirectory);
        QVERIFY(!HostFs::entry(dir.path() + "/alias")->isDirectory);
        QVERIFY(!HostFs::entry(dir.path() + "/missing"));
    }

    void resolvingAliases()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        QDir().mkdir(root + "/real");
        QFile::link(root + "/real", root + "/alias");
        QFile::link("alias", root + "/alias of alias"); // relative and chained
        QFile::link(root + "/nowhere", root + "/dangling");
        QFile::link(root + "/loopB", root + "/loopA");
        QFile::link(root + "/loopA", root + "/loopB");

        // The temporary folder may itself be reached through a link, so the expected path is made
        // canonical, as the resolved one is.
        const QString real = QFileInfo(root + "/real").canonicalFilePath();
        QCOMPARE(HostFs::resolveAlias(root + "/alias"), real);
        QCOMPARE(HostFs::resolveAlias(root + "/alias of alias"), real);
        // A target that is missing and a chain that never ends both give no result, instead of a
        // partly resolved path.
        QVERIFY(!HostFs::resolveAlias(root + "/dangling"));
        QVERIFY(!HostFs::resolveAlias(root + "/loopA"));
        QVERIFY(!HostFs::resolveAlias(root + "/real")); // not an alias
        // Whether something is an alias depends on the link itself, so one with a missing target
        // still is.
        QVERIFY(HostFs::isAlias(root + "/dangling"));
        QVERIFY(!HostFs::isAlias(root + "/real"));
    }

    void containmentByComponents_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("inside");
        QTest::newRow("itself") << "/a/b" << "/a/b" << true;
        QTest::newRow("child") << "/a/b" << "/a/b/c" << true;
        // "/a/bc" begins with the text "/a/b" but is a sibling, so comparing strings without
        // regard to separators would be wrong.
        QTest::newRow("sibling sharing a prefix") << "/a/b" << "/a/bc" << false;
        QTest::newRow("trailing separator on root") << "/a/b/" << "/a/b/c" << true;
        // Dot-dot parts are worked out first: this path is really "/a/c", outside the root, while
        // the next one, "/a/b/x/../c", is "/a/b/c" and inside. None of these paths has to exist.
        QTest::newRow("dot-dot escapes") << "/a/b" << "/a/b/../c" << false;
        QTest::newRow("dot-dot stays inside") << "/a/b" << "/a/b/x/../c" << true;
        QTest::newRow("root holds everything") << "/" << "/etc" << true;
        QTest::newRow("parent") << "/a/b" << "/a" << false;
    }

    void containmentByComponents()
    {
        QFETCH(QString, root);
        QFETCH(QString, path);
        QFETCH(bool, inside);
        QCOMPARE(HostFs::contains(root, path), inside);
    }

    // Names as bytes

    void namesKeepTheirBytes_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QByteArray("notes.txt") << QString("notes.txt");
        QTest::newRow("UTF-8") << QByteArray("gr\xc3\xbc\xc3\x9f") << QString("grüß");
        QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x98\x80") << QString("😀");
        // This row and the next are shown alike but differ on the disk, FF against the three bytes
        // EF BF BD, so the shown name can't be used to find a file.
        QTest::newRow("a stray byte") << QByteArray("bad\xff.txt") << QString("bad\uFFFD.txt");
        QTest::newRow("a real replacement character") << QByteArray("bad\xef\xbf\xbd.txt") << QString("bad\uFFFD.txt");
        QTest::newRow("Latin-1") << QByteArray("caf\xe9") << QString("caf\uFFFD");
        QTest::newRow("a lone continuation byte") << QByteArray("\x80x") << QString("\uFFFDx");
        // A lax decoder would read these two bytes as a slash and so turn a name into a path. They
        // are not valid UTF-8, and each counts as a stray byte.
        QTest::newRow("an overlong slash") << QByteArray("\xc0\xaf") << QString("\uFFFD\uFFFD");
        // These bytes would spell U+D800, half of a surrogate pair, which UTF-8 doesn't allow;
        // each of the three is kept as a stray byte.
        QTest::newRow("a surrogate") << QByteArray("\xed\xa0\x80") << QString("\uFFFD\uFFFD\uFFFD");
        // The first two bytes of a three-byte character, whose last is missing.
        QTest::newRow("cut short") << QByteArray("\xe2\x82") << QString("\uFFFD\uFFFD");
        // A real character of the range stray bytes read as is read byte by byte, so that it
        // can't be mistaken for the stray byte it would otherwise stand for.
        QTest::newRow("a real character of the escape range") << QByteArray("\xef\x9e\xbf") << QString("\uFFFD\uFFFD\uFFFD");
        // The byte BF is carried in a path as U+F7BF, the very character that EF 9E BF in the row
        // above spells. Were that character decoded normally, both names would give the same path.
        QTest::newRow("the stray byte it stands for") << QByteArray("\xbf") << QString("\uFFFD");
    }

    void namesKeepTheirBytes()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QString, shown);
        // The decoded path carries stray bytes in a hidden form that encodes back exactly. The
        // shown name is only for display: it puts a replacement character for each stray byte and
        // can't be turned back.
        const QString path = HostFs::decodePath("/folder/" + raw);
        QCOMPARE(HostFs::encodePath(path), "/folder/" + raw);
        QCOMPARE(HostFs::shownName(path), "/folder/" + shown);
        // Through an address and back, as every item travels.
        QCOMPARE(HostFs::encodePath(QUrl::fromLocalFile(path).toLocalFile()), "/folder/" + raw);
    }

    // A numbered name fits the disk's limit: the stem gives way first, then the extension, a whole
    // character at a time; the number always stays.
    void numberedNamesFitTheDisk_data()
    {
        // One visible letter made of two characters, one byte for the e and two for its accent, so
        // three bytes in UTF-8.
        const QString accented = QStringLiteral("e\u0301");
        // One visible emoji made of three four-byte characters and two three-byte joiners, 18
        // bytes in all.
        const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<qint64>("n");
        QTest::addColumn<qsizetype>("maxBytes");
        QTest::addColumn<QString>("numbered");
        QTest::newRow("room enough") << "notes" << "txt" << qint64(2) << qsizetype(255) << "notes 2.txt";
        QTest::newRow("the first keeps its name") << "notes" << "txt" << qint64(1) << qsizetype(255) << "notes.txt";
        // The name is 255 bytes without its number. The " 2" needs two more, so the stem drops
        // from 251 to 249: 249 + 2 + 4 = 255.
        QTest::newRow("the stem gives way") << QString(251, 'L') << "txt" << qint64(2) << qsizetype(255)
                                            << QString(249, 'L') + " 2.txt";
        // The " 10" takes three bytes and there is no dot, which leaves 252 for the stem.
        QTest::newRow("no extension") << QString(255, 'L') << "" << qint64(10) << qsizetype(255)
                                      << QString(252, 'L') + " 10";
        // The stem is down to a single character and can't shrink further, so the extension is
        // cut: "a 2." is four bytes, leaving 251.
        QTest::newRow("the length is in the extension") << "a" << QString(253, 'x') << qint64(2) << qsizetype(255)
                                                        << "a 2." + QString(251, 'x');
        // With a limit of 245 even the first, unnumbered name is too long: "a." takes two bytes
        // and the extension keeps 243.
        QTest::newRow("a Trash's room for its record") << "a" << QString(253, 'x') << qint64(1) << qsizetype(245)
                                                       << "a." + QString(243, 'x');
        // The stem is 1 + 83 * 3 = 250 bytes, and " 2.txt" makes it 256, one too many. A whole
        // accented letter goes, for 253, since cutting a byte or just the accent would change the
        // letter.
        QTest::newRow("an accent stays on its letter") << "x" + accented.repeated(83) << "txt" << qint64(2)
                                                       << qsizetype(255) << "x" + accented.repeated(82) + " 2.txt";
        // 1 + 14 * 18 + 6 = 259 is over the limit, so one whole emoji goes and 241 bytes remain,
        // although a part of it would have fitted.
        QTest::newRow("a joined emoji stays whole") << "a" + family.repeated(14) << "txt" << qint64(2)
                                                    << qsizetype(255) << "a" + family.repeated(13) + " 2.txt";
        // "a 2." and 84 letters of three bytes make 256, so the extension loses one whole letter
        // and the name is 253 bytes.
        QTest::newRow("an extension's accents too") << "a" << accented.repeated(84) << qint64(2) << qsizetype(255)
                                                    << "a 2." + accented.repeated(83);
    }

    void numberedNamesFitTheDisk()
    {
        QFETCH(QString, stem);
        QFETCH(QString, extension);
        QFETCH(qint64, n);
        QFETCH(qsizetype, maxBytes);
        QFETCH(QString, numbered);
        const QString name = HostFs::numberedName(stem, extension, n, maxBytes);
        QCOMPARE(name, numbered);
        // The limit counts encoded bytes, not characters; accents and emoji take more bytes than
        // their length as a QString suggests.
        QVERIFY(HostFs::encodePath(name).size() <= maxBytes);
    }

    // A rename is typed over the shown name: the bytes that are not UTF-8 outside the part a
    // person changed stay as they were on the disk.
    void editsKeepTheBytesLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QByteArray>("result");
        QTest::newRow("plain") << QByteArray("Notes.txt") << QString("Letters.txt") << QByteArray("Letters.txt");
        // The start "bad" with its stray byte and the end ".txt" are unchanged, so FF stays and
        // only "-2" is put in between.
        QTest::newRow("added after a stray byte") << QByteArray("bad\xff.txt") << QString("bad\uFFFD-2.txt") << QByteArray("bad\xff-2.txt");
        QTest::newRow("extension changed") << QByteArray("bad\xff.txt") << QString("bad\uFFFD.md") << QByteArray("bad\xff.md");
        QTest::newRow("start removed") << QByteArray("bad\xff.txt") << QString("\uFFFD.txt") << QByteArray("\xff.txt");
        // The unchanged parts are the first and the last character, so FE and FF each stay in
        // place and only the dash becomes an x.
        QTest::newRow("between two stray bytes") << QByteArray("\xfe-\xff") << QString("\uFFFDx\uFFFD") << QByteArray("\xfex\xff");
        QTest::newRow("whole name replaced") << QByteArray("bad\xff.txt") << QString("good.txt") << QByteArray("good.txt");
        // Here the replacement character is new text, with no stray byte of the old name behind
        // it, so it is written as its own three bytes.
        QTest::newRow("a replacement character typed") << QByteArray("a") << QString("a\uFFFD") << QByteArray("a\xef\xbf\xbd");
    }

    void editsKeepTheBytesLeftAlone()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QString, edited);
        QFETCH(QByteArray, result);
        QCOMPARE(HostFs::encodePath(HostFs::editedName(HostFs::decodePath(raw), edited)), result);
    }

    void namesReadAlikeAreStillTwoEntries()
    {
        QTemporaryDir dir;
        const auto tidy = qScopeGuard([&] { HostFs::remove(dir.path()); });
        const QByteArray folder = QFile::encodeName(dir.path());
        // The four contents have different lengths, 5, 11, 6 and 4 bytes, so a size tells which
        // file an entry was really read from. The first two names look the same, and the last two
        // would share one path if they were decoded carelessly.
        QVERIFY(FilesFixtures::writeRaw(folder + "/bad\xff.txt", "stray"));
        QVERIFY(FilesFixtures::writeRaw(folder + "/bad\xef\xbf\xbd.txt", "replacement"));
        QVERIFY(FilesFixtures::writeRaw(folder + "/\xef\x9e\xbf", "escape"));
        QVERIFY(FilesFixtures::writeRaw(folder + "/\xbf", "byte"));

        QSet<QString> paths;
        QSet<qint64> sizes;
        for (const HostFs::Entry &e : HostFs::list(dir.path()).entries) {
            paths.insert(e.path);
            QVERIFY(e.size);
            sizes.insert(*e.size);
            // Each address leads back to its own entry.
            QCOMPARE(HostFs::entry(e.path)->size, e.size);
            // The character that carries a stray byte belongs in paths only and must not show up
            // in a name meant for display.
            QVERIFY(!e.name.contains(QChar(0xF7BF)));
        }
        QCOMPARE(paths.size(), 4);
        QCOMPARE(sizes, (QSet<qint64>{5, 11, 6, 4}));
        // An error would give an empty list here and so fail the count below.
        const QStringList names = HostFs::names(dir.path()).value_or(QStringList());
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 4);
        QSet<QString> walked;
        // The walk must name the four entries by the same paths as the listing, without the
        // starting folder itself. Returning true lets it go on.
        FolderTree::walk(dir.path(), {}, [&](const FolderTree::Visit &v) {
            walked.insert(v.path);
            return true;
        });
        QCOMPARE(walked, paths);
    }

    // Deep trees

    void deepTreesAreWalkedMeasuredCopiedAndRemoved()
    {
        // Even with names of one letter, a path this deep is some 10000 bytes long, beyond the
        // 4096 Linux takes in one call, so the lower folders can't be reached by their full path.
        // A recursion that kept each folder open could also run out of file descriptors.
        constexpr int kDepth = 5000;
        // In memory where there is such a place: thousands of folders come and go here.
        QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm/orvo-deep-XXXXXX")
                                                                                  : QDir::tempPath() + QStringLiteral("/orvo-deep-XXXXXX"));
        const QString deep = dir.path() + "/Deep";
        const QString copy = dir.path() + "/Copy";
        QVERIFY(FilesFixtures::makeChain(deep, kDepth, "deep"));
        // Needed when a check fails midway; after a full run both trees are already gone.
        const auto tidy = qScopeGuard([&] {
            HostFs::remove(deep);
            HostFs::remove(copy);
        });

        // Only the four bytes of "deep" count; the folders add nothing to the size.
        QCOMPARE(HostFs::size(deep), qint64(4));
        int folders = 0;
        int files = 0;
        QVERIFY(FolderTree::walk(deep, {}, [&](const FolderTree::Visit &v) {
            ++(v.isDirectory ? folders : files);
            return true;
        }));
        QCOMPARE(folders, kDepth);
        QCOMPARE(files, 1);

        QCOMPARE(HostFs::copy(deep, copy), std::nullopt);
        // The chain reads back as its depth and the content of the file at its end, so a copy that
        // stopped early or lost the content would show.
        QCOMPARE(FilesFixtures::readChain(copy), std::make_optional(std::make_pair(kDepth, QByteArray("deep"))));
        QCOMPARE(FilesFixtures::readChain(deep), std::make_optional(std::make_pair(kDepth, QByteArray("deep"))));

        QCOMPARE(HostFs::remove(deep), std::nullopt);
        QCOMPARE(HostFs::remove(copy), std::nullopt);
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // Renames that never replace, on file systems with and without the no-replace rename and hard
    // links, also when something takes the new name at the worst moment

    void renamesNeverReplace_data()
    {
        QTest::addColumn<bool>("noReplaceRenames");
        QTest::addColumn<bool>("hardLinks");
        QTest::addColumn<QString>("item"); // "file", "folder" or "link"
        // What is at the new name already: "", "file", "empty", "full"; or "meanwhile", an item
        // of the moved one's kind made there just before the rename takes the name.
        QTest::addColumn<QString>("taken");
        // The first system has the no-replace rename, the second must fall back to hard links, and
        // the third has neither.
        const std::pair<bool, bool> systems[] = {{true, true}, {false, true}, {false, false}};
        for (const auto &[noReplaceRenames, hardLinks] : systems) {
            const char *fs = noReplaceRenames ? "" : hardLinks ? ", without no-replace renames" : ", without hard links either";
            for (const char *item : {"file", "folder", "link"}) {
                for (const char *taken : {"", "file", "empty", "full", "meanwhile"}) {
                    // So the first system has four cases for each item and the other two have
                    // five, 42 rows in all.
                    if (noReplaceRenames && QByteArray(taken) == "meanwhile")
                        continue; // nothing comes between: one call takes the name
                    const QString row = QString("%1 onto %2%3").arg(item, *taken ? taken : "a free name", fs);
                    QTest::newRow(qPrintable(row)) << noReplaceRenames << hardLinks << QString(item) << QString(taken);
                }
            }
        }
    }

    void renamesNeverReplace()
    {
        QFETCH(bool, noReplaceRenames);
        QFETCH(bool, hardLinks);
        QFETCH(QString, item);
        QFETCH(QString, taken);
        QTemporaryDir dir;
        const QString from = dir.path() + "/from";
        const QString to = dir.path() + "/to";
        HostFs::setNoReplaceRenames(noReplaceRenames);
        // The second argument is run just before the new name is taken, after any earlier check
        // that it was free, which is where a careless fallback would replace the newcomer.
        HostFs::setHardLinks(hardLinks, [&] {
            if (taken == "meanwhile" && item == "folder")
                QDir().mkdir(to);
            else if (taken == "meanwhile")
                touch(to, "taken");
        });
        // Both switches hold for the whole process and would otherwise reach the tests that
        // follow; setting the links again without a second argument also drops the function that
        // refers to this test's locals.
        const auto restore = qScopeGuard([] {
            HostFs::setNoReplaceRenames(true);
            HostFs::setHardLinks(true);
        });
        // A file holds the four bytes of "item" and a folder holds "inside", so whatever lies at
        // the new name later can be told from what was there before. The link's target needn't
        // exist.
        if (item == "file")
            touch(from, "item");
        else if (item == "folder")
            QVERIFY(QDir().mkpath(from + "/inside"));
        else
            QVERIFY(QFile::link("/somewhere", from));
        if (taken == "file")
            touch(to, "taken");
        else if (taken == "empty" || taken == "full")
            QVERIFY(QDir().mkpath(taken == "full" ? to + "/kept" : to));

        const auto error = HostFs::move(from, to);
        // With the name free the item must be moved whole: the old name gone, a link still a link,
        // and a folder with its contents.
        if (taken.isEmpty()) {
            QCOMPARE(error, std::nullopt);
            QVERIFY(!HostFs::exists(from));
            QCOMPARE(HostFs::entry(to)->isSymlink, item == "link");
            if (item == "file")
                QCOMPARE(QFileInfo(to).size(), qint64(4));
            QCOMPARE(QDir(to).exists("inside"), item == "folder");
            return;
        }
        // With the name taken, the move must report an error and leave both sides as they were,
        // with the item still at its old name.
        QVERIFY(error);
        QVERIFY(HostFs::exists(from));
        const bool folderThere = taken == "empty" || taken == "full" || (taken == "meanwhile" && item == "folder");
        QCOMPARE(QFileInfo(to).isDir(), folderThere);
        // The folder that was there keeps its contents, and the next check makes sure that the
        // moved folder's were not merged into it.
        QCOMPARE(QDir(to).exists("kept"), taken == "full");
        QVERIFY(!QDir(to).exists("inside"));
        // Five bytes are "taken"; four would mean that "item" had replaced it.
        if (!folderThere)
            QCOMPARE(QFileInfo(to).size(), qint64(5));
    }

    // A copy cut short by the end of its program leaves its partial beside the target; the next
    // start removes it. A partial of a program still running stays, and so does one that is no
    // longer this user's.
    void leftoversOfAnEndedRunAreRemoved_data()
    {
        QTest::addColumn<QString>("copier"); // what became of the copying program
        QTest::addColumn<bool>("removed");
        QTest::newRow("ended") << "ended" << true;
        QTest::newRow("still running") << "running" << false;
        QTest::newRow("ended, its partial given to another user") << "given away" << false;
    }

    void leftoversOfAnEndedRunAreRemoved()
    {
        QFETCH(QString, copier);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        touch(dir.path() + "/source", "contents");
        // Clears what earlier runs may have left, before this test makes a partial of its own.
        HostFs::removeLeftoverPartials();
        const pid_t child = ::fork();
        if (child == 0) {
            // Stopped or ended right before the copy takes its name: the partial is whole.
            const int signal = copier == "running" ? SIGSTOP : SIGKILL;
            // Set in the child only: after the fork it has its own memory, so the parent's
            // switches stay as they were. With both methods off, the copy reaches the function
            // given here just before it takes its name.
            HostFs::setNoReplaceRenames(false);
            HostFs::setHardLinks(false, [signal] { ::raise(signal); });
            HostFs::copy(dir.path() + "/source", dir.path() + "/copy");
            ::_exit(0);
        }
        int status = 0;
        // With WUNTRACED the wait also returns for a child that is merely stopped; without it the
        // row of the running copier would wait for ever.
        QCOMPARE(::waitpid(child, &status, WUNTRACED), child);
        // SIGKILL ends a stopped process too, so the copier that was kept alive doesn't outlast
        // the test.
        const auto reap = qScopeGuard([&] {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        });
        // Hidden entries must be asked for, as a plain listing leaves out names that start with a
        // dot.
        const QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // The source and the partial, and no finished copy.
        QCOMPARE(left.size(), 2);
        const QString partial = dir.path() + "/" + left.filter(".orvo-partial-").value(0);
        // All eight bytes of "contents" are there, so the partial is removed for its ended owner
        // and not for being incomplete.
        QCOMPARE(QFile(partial).size(), qint64(8));
        if (copier == "given away" && ::lchown(QFile::encodeName(partial).constData(), 65534, 65534) != 0)
            QSKIP("Only root can give a file away");

        // Called from the parent, a different process from the one that made the partial, as a
        // next start would be.
        HostFs::removeLeftoverPartials();
        QCOMPARE(QFileInfo::exists(partial), !removed);
        QVERIFY(QFileInfo::exists(dir.path() + "/source"));
        QVERIFY(!QFileInfo::exists(dir.path() + "/copy"));
    }

    void hostDiskHasAName()
    {
        // The root's path has no last part to take a name from, so its name has to come from
        // elsewhere and must be neither empty nor the slash itself.
        const QString name = HostFs::displayName("/");
        QVERIFY(!name.isEmpty());
        QVERIFY(name != "/");
        // A trailing separator doesn't count: the name is still the last part of the path.
        QCOMPARE(HostFs::displayName("/usr/share/"), QString("share"));
    }
};

ORVO_TEST_MAIN(TestHostFs)
#include "tst_hostfs.moc"
