#include "Core/Assets/PhotoFile.h"

#include "TestMain.h"

#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <sys/stat.h>

using PhotoFile::Contents;
using PhotoFile::Outcome;

Q_DECLARE_METATYPE(Outcome)

using namespace std::chrono_literals;

class PhotoFileTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only a regular file is read, a link followed; a pipe (which would hold its reader until a
    // writer came) and a device (which would never end) are refused without waiting.
    void onlyRegularFilesAreRead_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<int>("bytes");
        QTest::newRow("photo") << "photo.jpg" << Outcome::read << 5;
        QTest::newRow("link to a photo") << "link.jpg" << Outcome::read << 5;
        QTest::newRow("empty file") << "empty.jpg" << Outcome::read << 0;
        QTest::newRow("pipe") << "pipe.jpg" << Outcome::unreadable << 0;
        QTest::newRow("device") << "/dev/zero" << Outcome::unreadable << 0;
        QTest::newRow("folder") << "folder.jpg" << Outcome::unreadable << 0;
        QTest::newRow("missing") << "gone.jpg" << Outcome::unreadable << 0;
        QTest::newRow("larger than allowed") << "huge.jpg" << Outcome::tooLarge << 0;
    }

    void onlyRegularFilesAreRead()
    {
        QFETCH(QString, name);
        QFETCH(Outcome, outcome);
        QFETCH(int, bytes);
        QTemporaryDir dir;
        QFile photo(dir.filePath("photo.jpg"));
        QVERIFY(photo.open(QIODevice::WriteOnly) && photo.write("bytes") == 5);
        photo.close();
        QVERIFY(QFile::link(photo.fileName(), dir.filePath("link.jpg")));
        QFile empty(dir.filePath("empty.jpg"));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("pipe.jpg")).constData(), 0600) == 0);
        QVERIFY(QDir(dir.path()).mkdir("folder.jpg"));
        QFile huge(dir.filePath("huge.jpg"));
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(1025));
        huge.close();

        const QString path = name.startsWith('/') ? name : dir.filePath(name);
        // A reader that waits on the pipe is a failure, not a test that never ends.
        QFuture<Contents> reading = QtConcurrent::run([path] { return PhotoFile::read(path, 1024, 60s); });
        QTRY_VERIFY_WITH_TIMEOUT(reading.isFinished(), 60000);
        const Contents contents = reading.result();
        QCOMPARE(contents.outcome, outcome);
        QCOMPARE(contents.bytes.size(), bytes);
        QCOMPARE(contents.reason.isEmpty(), outcome == Outcome::read);
    }

    // A reading that does not end within the limit is given up and left on its thread; a later
    // reading of the same file is not waited for while that one still hangs, one of another file
    // is, and once the hung reading ends the file is read again.
    void aReadingThatNeverEndsHoldsOnlyItsOwnThread()
    {
        QSemaphore disk;
        const auto hung = [&disk] {
            disk.acquire();
            return Contents{Outcome::read, "late", {}};
        };
        const Contents first = PhotoFile::withinLimit("/mnt/gone/a.jpg", hung, 50ms);
        QCOMPARE(first.outcome, Outcome::tooSlow);
        QVERIFY(!first.reason.isEmpty());

        bool readAgain = false;
        const auto quick = [&readAgain] {
            readAgain = true;
            return Contents{Outcome::read, "bytes", {}};
        };
        const Contents again = PhotoFile::withinLimit("/mnt/gone/a.jpg", quick, 60s);
        QCOMPARE(again.outcome, Outcome::tooSlow);
        QVERIFY(!readAgain);
        const Contents other = PhotoFile::withinLimit("/home/b.jpg", quick, 60s);
        QCOMPARE(other.outcome, Outcome::read);
        QCOMPARE(other.bytes, QByteArray("bytes"));

        disk.release();
        QTRY_VERIFY_WITH_TIMEOUT(PhotoFile::withinLimit("/mnt/gone/a.jpg", quick, 60s).outcome == Outcome::read, 60000);
    }
};

ORVO_TEST_MAIN(PhotoFileTest)
#include "tst_photofile.moc"
