/*
 * Tests the decision to turn shader caches off when their disk is short of space. The decision
 * takes two functions, one for environment variables and one for free bytes, so the table test
 * replaces both with hashes and touches neither the real environment nor a disk. Its result is
 * only a list of variable names to set. The second test asks the real file system about a folder
 * that does not exist yet.
 */
#include "Platform/GraphicsCaches.h"

#include "TestMain.h"

#include <QHash>
#include <QTemporaryDir>

using Variables = QHash<QByteArray, QByteArray>;
using FreeBytes = QHash<QString, qint64>;

class GraphicsCachesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each cache is kept where its library puts it, and turned off when its disk has less than the
    // margin free or its free space is unknown; a switch the user set is theirs.
    void cachesOffWhereTheDiskCannotTakeThem_data()
    {
        QTest::addColumn<Variables>("environment");
        QTest::addColumn<FreeBytes>("free");
        QTest::addColumn<QList<QByteArray>>("switches");
        constexpr qint64 margin = GraphicsCaches::kMinimumFreeBytes;
        const QByteArray mesa = "MESA_SHADER_CACHE_DISABLE";
        const QByteArray qt = "QT_DISABLE_SHADER_DISK_CACHE";
        // HOME is set as well, with no free space listed under /h, so a choice of the wrong base
        // folder would show up as unknown space.
        const Variables cacheHome{{"XDG_CACHE_HOME", "/c"}, {"HOME", "/h"}};
        QTest::newRow("roomy cache home") << cacheHome
                                          << FreeBytes{{"/c/mesa_shader_cache", 10 * margin}, {"/c", 10 * margin}}
                                          << QList<QByteArray>{};
        // The margin itself is enough; one byte less, in the next row, turns both caches off.
        QTest::newRow("exactly the margin") << cacheHome << FreeBytes{{"/c/mesa_shader_cache", margin}, {"/c", margin}}
                                            << QList<QByteArray>{};
        QTest::newRow("just under the margin")
            << cacheHome << FreeBytes{{"/c/mesa_shader_cache", margin - 1}, {"/c", margin - 1}} << QList<QByteArray>{mesa, qt};
        QTest::newRow("full cache home") << cacheHome << FreeBytes{{"/c/mesa_shader_cache", 0}, {"/c", 0}}
                                         << QList<QByteArray>{mesa, qt};
        // The empty hash makes every lookup answer "unknown", which is treated like a full disk.
        QTest::newRow("free space unknown") << cacheHome << FreeBytes{} << QList<QByteArray>{mesa, qt};
        // The two caches are judged separately, each by its own folder: Mesa's has no space here,
        // while the .cache folder that decides for Qt has plenty.
        QTest::newRow("no cache home: the home's .cache")
            << Variables{{"HOME", "/h"}} << FreeBytes{{"/h/.cache/mesa_shader_cache", 0}, {"/h/.cache", 10 * margin}}
            << QList<QByteArray>{mesa};
        // The variable names the cache folder itself, so no mesa_shader_cache is appended, and the
        // roomy folder under /c does not count.
        QTest::newRow("Mesa's own folder on a full disk")
            << Variables{{"XDG_CACHE_HOME", "/c"}, {"MESA_SHADER_CACHE_DIR", "/full/mesa"}}
            << FreeBytes{{"/full/mesa", 0}, {"/c/mesa_shader_cache", 10 * margin}, {"/c", 10 * margin}}
            << QList<QByteArray>{mesa};
        QTest::newRow("Mesa's own folder roomy, the cache home full")
            << Variables{{"XDG_CACHE_HOME", "/c"}, {"MESA_SHADER_CACHE_DIR", "/roomy/mesa"}}
            << FreeBytes{{"/roomy/mesa", 10 * margin}, {"/c", 0}} << QList<QByteArray>{qt};
        // Being set is what matters, not the value: even "false" keeps Mesa's switch out of the
        // list on a full disk.
        QTest::newRow("the user's own switch stays")
            << Variables{{"XDG_CACHE_HOME", "/c"}, {"MESA_SHADER_CACHE_DISABLE", "false"}}
            << FreeBytes{{"/c/mesa_shader_cache", 0}, {"/c", 0}} << QList<QByteArray>{qt};
    }

    void cachesOffWhereTheDiskCannotTakeThem()
    {
        // The aliases are needed because QFETCH is a macro, and the comma inside QHash<QByteArray,
        // QByteArray> would split its arguments.
        QFETCH(Variables, environment);
        QFETCH(FreeBytes, free);
        QFETCH(QList<QByteArray>, switches);
        // A name missing from the hash gives an empty value, so unset and empty look alike to the
        // code under test.
        const GraphicsCaches::Environment read = [&environment](const char *name) { return environment.value(name); };
        const GraphicsCaches::FreeSpace space = [&free](const QString &path) -> std::optional<qint64> {
            // A path the row does not list is unknown, not 0 bytes. Asking about an unexpected
            // folder therefore adds a switch and fails the roomy rows.
            const auto found = free.constFind(path);
            return found == free.constEnd() ? std::nullopt : std::optional<qint64>(*found);
        };
        // The lists are compared in order, so Mesa's switch has to come before Qt's.
        QCOMPARE(GraphicsCaches::switchesToSet(read, space), switches);
    }

    // A folder not made yet is on the disk of the nearest folder above it.
    void freeSpaceOfAFolderNotMadeYet()
    {
        QTemporaryDir dir;
        const std::optional<qint64> there = GraphicsCaches::freeBytes(dir.path());
        QVERIFY(there);
        QVERIFY(*there > 0);
        // Two levels are missing here, cache and the folder inside it, so looking only at the
        // direct parent would not be enough.
        const std::optional<qint64> notYet = GraphicsCaches::freeBytes(dir.filePath("cache/mesa_shader_cache"));
        QVERIFY(notYet);
        // The disk is shared with the rest of the machine, so only its order of size is certain.
        QVERIFY(qAbs(*notYet - *there) < GraphicsCaches::kMinimumFreeBytes);
    }
};

ORVO_TEST_MAIN(GraphicsCachesTest)
#include "tst_shadercaches.moc"
