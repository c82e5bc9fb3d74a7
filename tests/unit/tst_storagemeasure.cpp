#include "Model/Settings/StorageMeasure.h"
#include "Platform/HostDisk.h"

#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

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
        const int second = measure.measure();
        QVERIFY(second != first);
        QTRY_COMPARE(answers.size(), 2);
        QList<int> numbers{answers.at(0).at(0).toInt(), answers.at(1).at(0).toInt()};
        std::sort(numbers.begin(), numbers.end());
        QCOMPARE(numbers, QList<int>({first, second}));
        const QVariantList sizes = answers.at(0).at(1).toList();
        QCOMPARE(sizes.size(), 3);
        QCOMPARE(sizes.at(0).toMap().value(u"name"_s).toString(), u"Desktop"_s);
        QVERIFY(sizes.at(0).toMap().value(u"bytes"_s).toLongLong() >= 9000);
        QCOMPARE(sizes.at(1).toMap().value(u"bytes"_s).toLongLong(), 0);
        QVERIFY(QDir(root.path()).mkpath(u"Trash/empty/emptier"_s));
        const int third = measure.measure();
        QTRY_COMPARE(answers.size(), 3);
        QCOMPARE(answers.at(2).at(0).toInt(), third);
        QCOMPARE(answers.at(2).at(1).toList().at(2).toMap().value(u"bytes"_s).toLongLong(), 0);
        QCOMPARE(sizes.at(2).toMap().value(u"name"_s).toString(), u"Trash"_s);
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
