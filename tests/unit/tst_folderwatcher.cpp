#include "ManualClock.h"
#include "DeepFolders.h"
#include "TestMain.h"

#include "Platform/FolderWatcher.h"
#include "Platform/HostFs.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestFolderWatcher : public QObject
{
    Q_OBJECT

    SystemClock m_clock;

private:
    static void touch(const QString &path)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

private Q_SLOTS:
    void reportsEntryChangesAtOnce_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("created") << "create";
        QTest::newRow("removed") << "remove";
        QTest::newRow("renamed") << "rename";
        QTest::newRow("folder itself deleted") << "self";
    }

    void reportsEntryChangesAtOnce()
    {
        QFETCH(QString, change);
        QTemporaryDir dir;
        const QString folder = dir.path() + "/watched";
        QDir().mkdir(folder);
        touch(folder + "/a");
        FolderWatcher watcher(m_clock);
        QVERIFY(watcher.watch(folder));
        QSignalSpy spy(&watcher, &FolderWatcher::changed);

        if (change == "create")
            touch(folder + "/b");
        else if (change == "remove")
            QFile::remove(folder + "/a");
        else if (change == "rename")
            QFile::rename(folder + "/a", folder + "/c");
        else
            QDir(folder).removeRecursively();
        QVERIFY(spy.wait(OrvoTest::kWaitMs));
        if (change == "self")
            QTRY_VERIFY(!watcher.isWatching());
    }

    void writingInsideAFileIsNoFolderChange()
    {
        QTemporaryDir dir;
        touch(dir.path() + "/a");
        FolderWatcher watcher(m_clock);
        QVERIFY(watcher.watch(dir.path()));
        QSignalSpy spy(&watcher, &FolderWatcher::changed);
        QFile file(dir.path() + "/a");
        QVERIFY(file.open(QIODevice::Append));
        file.write("more");
        file.close();
        touch(dir.path() + "/marker"); // a change that is reported, to know the first was seen
        QVERIFY(spy.wait(OrvoTest::kWaitMs));
        QCOMPARE(spy.count(), 1);
    }

    void latencyCoalescesABurst()
    {
        ManualClock clock;
        QTemporaryDir dir;
        FolderWatcher watcher(clock);
        QVERIFY(watcher.watch(dir.path(), FolderWatcher::Scope::folder, 500));
        QSignalSpy spy(&watcher, &FolderWatcher::changed);
        touch(dir.path() + "/one");
        touch(dir.path() + "/two");
        QTRY_COMPARE(clock.pendingCount(), 1);
        clock.advance(499);
        QCOMPARE(spy.count(), 0);
        clock.advance(1);
        QCOMPARE(spy.count(), 1);
        clock.advance(5000);
        QCOMPARE(spy.count(), 1);
    }

    void treeFollowsNewSubfolders()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.path() + "/old/deep");
        FolderWatcher watcher(m_clock);
        QVERIFY(watcher.watch(dir.path(), FolderWatcher::Scope::tree));
        QSignalSpy spy(&watcher, &FolderWatcher::changed);

        touch(dir.path() + "/old/deep/song.mp3");
        QVERIFY(spy.wait(OrvoTest::kWaitMs));

        QDir().mkdir(dir.path() + "/new");
        QVERIFY(spy.wait(OrvoTest::kWaitMs));
        spy.clear();
        touch(dir.path() + "/new/song.mp3");
        QVERIFY(spy.wait(OrvoTest::kWaitMs));
    }

    void treeIgnoresLinkLoops()
    {
        QTemporaryDir dir;
        QDir().mkdir(dir.path() + "/a");
        QFile::link(dir.path(), dir.path() + "/a/up");
        FolderWatcher watcher(m_clock);
        QVERIFY(watcher.watch(dir.path(), FolderWatcher::Scope::tree));
        QVERIFY(watcher.isWatching());
    }

    // A folder inside a tree that can't be watched (its path too long for the host, as no
    // permission or inotify's limit would) is left out with what is below it, and the rest is
    // watched; it stays left out while it still can't be watched.
    void treeGoesOnWithoutAnUnwatchableFolder()
    {
        QTemporaryDir dir;
        makeTooDeepFolders(dir.path());
        FolderWatcher watcher(m_clock);
        QVERIFY(watcher.watch(dir.path(), FolderWatcher::Scope::tree));
        QCOMPARE(watcher.unwatched().size(), 1);
        QVERIFY(HostFs::contains(dir.path() + '/' + QString(250, u'd'), watcher.unwatched().first()));
        QVERIFY(!watcher.retryUnwatched());
        QCOMPARE(watcher.unwatched().size(), 1);
        QSignalSpy spy(&watcher, &FolderWatcher::changed);
        touch(dir.path() + '/' + QString(250, u'd') + "/song.mp3");
        QVERIFY(spy.wait(OrvoTest::kWaitMs));
        // Too deep for QTemporaryDir to remove by path.
        QVERIFY(!HostFs::remove(dir.path() + '/' + QString(250, u'd')));
        QTRY_VERIFY_WITH_TIMEOUT(watcher.unwatched().isEmpty(), 30000);
    }

    void missingFolderIsNotWatched()
    {
        FolderWatcher watcher(m_clock);
        QVERIFY(!watcher.watch("/nonexistent/folder"));
        QVERIFY(!watcher.isWatching());
        QTemporaryDir dir;
        touch(dir.path() + "/file");
        QVERIFY(!watcher.watch(dir.path() + "/file"));
    }

    void cancelStopsReports()
    {
        QTemporaryDir dir;
        FolderWatcher watcher(m_clock);
        QVERIFY(watcher.watch(dir.path()));
        QSignalSpy spy(&watcher, &FolderWatcher::changed);
        watcher.cancel();
        FolderWatcher witness(m_clock);
        QVERIFY(witness.watch(dir.path()));
        QSignalSpy witnessed(&witness, &FolderWatcher::changed);
        touch(dir.path() + "/x");
        QVERIFY(witnessed.wait(OrvoTest::kWaitMs));
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), 0);
    }
};

ORVO_TEST_MAIN(TestFolderWatcher)
#include "tst_folderwatcher.moc"
