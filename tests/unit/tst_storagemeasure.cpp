#include "Model/Settings/StorageMeasure.h"
#include "Platform/HostDisk.h"

#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The host's disk with walks that go on, as over a very large disk, until they are stopped or
// let go; each tells how it ended.
class EndlessDisk : public HostDisk
{
public:
    std::optional<qint64> filesAllocatedSize(const QString &, const std::function<bool()> &stopped) const override
    {
        ++started;
        while (!stopped() && !letGo)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (stopped())
            ++stops;
        return 0;
    }

    mutable std::atomic_int started{0};
    mutable std::atomic_int stops{0};
    std::atomic_bool letGo{false};
};

} // namespace

// The Storage pane's measurement: what is counted under a folder, and the answers it sends.
class StorageMeasureTest : public QObject
{
    Q_OBJECT

    HostDisk disk;

    static qint64 blocks(const QString &path)
    {
        struct stat st;
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : 0;
    }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static const auto &never()
    {
        static const std::function<bool()> stopped = [] { return false; };
        return stopped;
    }

private Q_SLOTS:
    // A sparse file counts what it holds, a hidden file counts, a link to a large folder counts as
    // the link alone, and folders themselves count nothing.
    void countsWhatIsAllocated()
    {
        QTemporaryDir root;
        QTemporaryDir large;
        const QString folder = root.filePath(u"Documents"_s);
        QVERIFY(QDir().mkpath(folder + u"/inner"_s));
        write(folder + u"/.hidden"_s, QByteArray(20000, 'h'));
        write(folder + u"/inner/plain.txt"_s, QByteArray(5000, 'p'));
        {
            QFile sparse(folder + u"/sparse.bin"_s);
            QVERIFY(sparse.open(QIODevice::WriteOnly));
            QVERIFY(sparse.resize(200'000'000));
            QVERIFY(sparse.seek(100'000'000));
            sparse.write("x");
        }
        write(large.filePath(u"big.bin"_s), QByteArray(3'000'000, 'b'));
        QVERIFY(QFile::link(large.path(), folder + u"/large"_s));

        qint64 expected = 0;
        for (const QString &item : {folder + u"/.hidden"_s,
                                    folder + u"/inner/plain.txt"_s, folder + u"/sparse.bin"_s, folder + u"/large"_s})
            expected += blocks(item);
        const qint64 measured = StorageMeasure::size(disk, folder, never());
        QCOMPARE(measured, expected);
        QVERIFY(measured < 3'000'000);
        QVERIFY(measured >= 20000);
    }

    void missingFoldersCountZero()
    {
        QTemporaryDir root;
        QCOMPARE(StorageMeasure::size(disk, root.filePath(u"gone"_s), never()), 0);
        QCOMPARE(StorageMeasure::size(disk, QString(), never()), 0);
    }

    // Every folder gets a row, in order, an empty or missing one included; each answer carries
    // the number its measurement was given.
    void answersEachMeasurement()
    {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(u"Desktop"_s));
        write(root.filePath(u"Desktop/note.txt"_s), QByteArray(9000, 'n'));
        QList<StorageMeasure::Folder> folders;
        for (const QString &name : {u"Desktop"_s, u"Documents"_s, u"Trash"_s})
            folders.append({name, root.filePath(name)});
        StorageMeasure measure(disk, folders);
        QSignalSpy answers(&measure, &StorageMeasure::measured);
        const int first = measure.measure();
        QTRY_COMPARE(answers.size(), 1);
        QCOMPARE(answers.at(0).at(0).toInt(), first);
        const QVariantList sizes = answers.at(0).at(1).toList();
        QCOMPARE(sizes.size(), 3);
        QCOMPARE(sizes.at(0).toMap().value(u"name"_s).toString(), u"Desktop"_s);
        QVERIFY(sizes.at(0).toMap().value(u"bytes"_s).toLongLong() >= 9000);
        QCOMPARE(sizes.at(1).toMap().value(u"bytes"_s).toLongLong(), 0);
        QVERIFY(QDir(root.path()).mkpath(u"Trash/empty/emptier"_s));
        const int second = measure.measure();
        QVERIFY(second != first);
        QTRY_COMPARE(answers.size(), 2);
        QCOMPARE(answers.at(1).at(0).toInt(), second);
        QCOMPARE(answers.at(1).at(1).toList().at(2).toMap().value(u"bytes"_s).toLongLong(), 0);
        QCOMPARE(sizes.at(2).toMap().value(u"name"_s).toString(), u"Trash"_s);
    }

    // A walk lasts as long as the disk is large: it has a thread of its own, so the shared pool's
    // short jobs never wait behind it (here the pool has one thread, as on a one-core machine).
    void aWalkLeavesTheSharedPoolFree()
    {
        EndlessDisk endless;
        StorageMeasure measure(endless, {{u"Documents"_s, u"/nowhere"_s}});
        QThreadPool *shared = QThreadPool::globalInstance();
        const int threads = shared->maxThreadCount();
        shared->setMaxThreadCount(1);
        const auto restore = qScopeGuard([&] {
            endless.letGo = true;
            shared->setMaxThreadCount(threads);
        });
        measure.measure();
        QTRY_COMPARE_WITH_TIMEOUT(endless.started.load(), 1, 30000);
        const auto ran = std::make_shared<std::atomic_bool>(false);
        shared->start([ran] { ran->store(true); });
        QTRY_VERIFY_WITH_TIMEOUT(ran->load(), 30000);
    }

    // A new measurement stops the walk under way, and so does the pane that asked going away;
    // a stopped walk answers nothing.
    void aWalkStopsWhenANewOneStartsOrThePaneGoes_data()
    {
        QTest::addColumn<bool>("newMeasurement");
        QTest::newRow("a new measurement") << true;
        QTest::newRow("the pane goes") << false;
    }

    void aWalkStopsWhenANewOneStartsOrThePaneGoes()
    {
        QFETCH(bool, newMeasurement);
        EndlessDisk endless;
        StorageMeasure measure(endless, {{u"Documents"_s, u"/nowhere"_s}});
        QSignalSpy answers(&measure, &StorageMeasure::measured);
        const int first = measure.measure();
        QTRY_COMPARE_WITH_TIMEOUT(endless.started.load(), 1, 30000);
        if (newMeasurement)
            measure.measure();
        else
            measure.stop(first);
        QTRY_COMPARE_WITH_TIMEOUT(endless.stops.load(), 1, 30000);
        endless.letGo = true;
        // Walks take turns, so the next answer comes after anything the stopped walk sent.
        if (!newMeasurement)
            measure.measure();
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 30000);
        QCOMPARE(answers.at(0).at(0).toInt(), first + 1);
    }

    void standardFoldersEndWithTrash()
    {
        const QList<StorageMeasure::Folder> folders = StorageMeasure::standardFolders();
        QStringList names;
        for (const auto &folder : folders)
            names << folder.name;
        QCOMPARE(names, QStringList({u"Desktop"_s, u"Documents"_s, u"Downloads"_s, u"folder.music"_s, u"Pictures"_s,
                                     u"Movies"_s, u"Trash"_s}));
    }

    void volumeOfTheRoot()
    {
        const QVariantMap volume = StorageMeasure::volume();
        QVERIFY(volume.value(u"total"_s).toLongLong() > 0);
        QVERIFY(volume.value(u"free"_s).toLongLong() <= volume.value(u"total"_s).toLongLong());
    }
};

ORVO_TEST_MAIN(StorageMeasureTest)
#include "tst_storagemeasure.moc"
