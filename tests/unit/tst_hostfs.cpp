#include "TestMain.h"

#include "Platform/HostFs.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestHostFs : public QObject
{
    Q_OBJECT

private:
    static void touch(const QString &path, const QByteArray &content = {})
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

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
        const QString root = dir.path();
        touch(root + "/with space.txt", "hello");
        touch(root + "/line\nbreak");
        touch(root + "/-rf");
        touch(root + "/.hidden");
        QDir().mkdir(root + "/folder");
        // A name that is not valid UTF-8 can only be made from raw bytes.
        const QByteArray rawName = QFile::encodeName(root) + "/bad\xff\xfename";
        const int fd = ::open(rawName.constData(), O_CREAT | O_WRONLY, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
        QVERIFY(QFile::link(root + "/nowhere", root + "/dangling"));
        QVERIFY(QFile::link(root + "/loopB", root + "/loopA"));
        QVERIFY(QFile::link(root + "/loopA", root + "/loopB"));
        QVERIFY(QFile::link(root + "/folder", root + "/folder alias"));
        QCOMPARE(::mkfifo(QFile::encodeName(root + "/pipe").constData(), 0644), 0);

        const HostFs::Listing listing = HostFs::list(root);
        QVERIFY(!listing.error);
        QCOMPARE(listing.entries.size(), 10);
        QVERIFY(!names(listing).contains(".hidden"));
        QVERIFY(names(listing).contains("line\nbreak"));

        for (const HostFs::Entry &e : listing.entries) {
            if (e.name.startsWith("bad")) {
                // Read through the raw bytes, so its values are there despite the lossy name.
                QVERIFY(e.size.has_value());
                QVERIFY(e.modified.has_value());
            }
            if (e.name == "folder") {
                QVERIFY(e.isDirectory);
                QVERIFY(!e.size.has_value());
                QVERIFY(!e.kind.isEmpty());
            }
            if (e.name == "folder alias" || e.name == "dangling" || e.name == "loopA") {
                QVERIFY2(!e.isDirectory, qPrintable(e.name));
                QVERIFY(e.isSymlink);
            }
            if (e.name == "with space.txt") {
                QCOMPARE(e.size, 5);
                QCOMPARE(e.path, root + "/with space.txt");
                QVERIFY(!e.kind.isEmpty());
            }
        }
    }

    // Kinds are typed once per name tail; a name that a pattern other than the tail decides must
    // still get its own type, whatever came before it in the folder.
    void kindsMatchTheMimeDatabase()
    {
        QTemporaryDir dir;
        const QStringList order = {"notes.md", "README.md", "y.gz", "x.tar.gz", "Makefile", "plain",
            "a.txt", "backup.txt~", "CMakeLists.txt", "b.TXT", "lib.so.1", "c.so.2"};
        for (const QString &name : order)
            touch(dir.path() + "/" + name);
        QMimeDatabase db;
        for (const HostFs::Entry &e : HostFs::list(dir.path()).entries) {
            const QString expected = db.mimeTypeForFile(e.name, QMimeDatabase::MatchExtension).comment();
            QCOMPARE(e.kind, expected);
        }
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
        QDir().mkdir(dir.path() + "/gone");
        QDir().rmdir(dir.path() + "/gone");
        QFile::link(dir.path() + "/nowhere", dir.path() + "/dangling");
        const HostFs::Listing listing = HostFs::list(dir.path() + "/" + relative);
        QVERIFY(listing.error);
        QVERIFY(!listing.error->isEmpty());
        QVERIFY(listing.entries.isEmpty());
    }

    void entryDoesNotFollowLinks()
    {
        QTemporaryDir dir;
        QDir().mkdir(dir.path() + "/real");
        QFile::link(dir.path() + "/real", dir.path() + "/alias");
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

        const QString real = QFileInfo(root + "/real").canonicalFilePath();
        QCOMPARE(HostFs::resolveAlias(root + "/alias"), real);
        QCOMPARE(HostFs::resolveAlias(root + "/alias of alias"), real);
        QVERIFY(!HostFs::resolveAlias(root + "/dangling"));
        QVERIFY(!HostFs::resolveAlias(root + "/loopA"));
        QVERIFY(!HostFs::resolveAlias(root + "/real")); // not an alias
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
        QTest::newRow("sibling sharing a prefix") << "/a/b" << "/a/bc" << false;
        QTest::newRow("trailing separator on root") << "/a/b/" << "/a/b/c" << true;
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

    void hostDiskHasAName()
    {
        const QString name = HostFs::displayName("/");
        QVERIFY(!name.isEmpty());
        QVERIFY(name != "/");
        QCOMPARE(HostFs::displayName("/usr/share/"), QString("share"));
    }
};

ORVO_TEST_MAIN(TestHostFs)
#include "tst_hostfs.moc"
