/*
 * Runs FolderWatcher on real temporary folders and checks which changes it reports, when it does
 * so and which folders it leaves out. A test starts a watch, puts a QSignalSpy on a signal,
 * changes the disk and waits for the report. Silence is shown without a blind wait: another
 * change, or a second watcher as witness, has to be reported first. Hanging disks are made with
 * UnansweringFolder, and those tests are skipped on a host that can't make one.
 */
#include "ManualClock.h"
#include "DeepFolders.h"
#include "TestMain.h"
#include "UnansweringFolder.h"
#include "WatchedFolder.h"

#include "Platform/FolderWatcher.h"
#include "Platform/HostFs.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestFolderWatcher : public QObject
{
    Q_OBJECT

    SystemClock m_clock;

private:
    // Creates the file, or empties it if it exists. A failing QVERIFY leaves only this helper: the
    // test is marked as failed, but its caller goes on.
    static void touch(const QString &path)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    // Writes the file until the watcher reports it: a tree's sub-folders are watched once its
    // walk reaches them.
    static bool reportedOnceWatched(FolderWatcher &watcher, const QString &file)
    {
        QSignalSpy spy(&watcher, &FolderWatcher::changed);
        // The write is part of the condition, which qWaitFor() calls again and again while it runs
        // the event loop. The result is true with the first report and false when time runs out.
        return QTest::qWaitFor([&] {
            QFile(file).open(QIODevice::WriteOnly);
            return !spy.isEmpty();
        }, OrvoTest::kWaitMs);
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
        // The watched folder lies one level below the temporary one, so that the last case can
        // delete it and leave its parent in place.
        const QString folder = dir.path() + "/watched";
        QDir().mkdir(folder);
        // Made before the watch starts, so that there is a file to remove or rename and its own
        // creation isn't taken for the change under test.
        touch(folder + "/a");
        FolderWatcher watcher(m_clock);
        QVERIFY(watched(watcher, folder));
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
        // The watch may end a little after the report, so its end is polled for.
        if (change == "self")
            QTRY_VERIFY(!watcher.isWatching());
    }

    void writingInsideAFileIsNoFolderChange()
    {
        QTemporaryDir dir;
        touch(dir.path() + "/a");
        FolderWatcher watcher(m_clock);
        QVERIFY(watched(watcher, dir.path()));
        QSignalSpy spy(&watcher, &FolderWatcher::changed);
        QFile file(dir.path() + "/a");
        QVERIFY(file.open(QIODevice::Append));
        file.write("more");
        file.close();
        touch(dir.path() + "/marker"); // a change that is reported, to know the first was seen
        QVERIFY(spy.wait(OrvoTest::kWaitMs));
        // The one report is the marker's. It also shows that creating an empty file and closing it
        // counts as one change.
        QCOMPARE(spy.count(), 1);
    }

    void latencyCoalescesABurst()
    {
        // This clock moves only when told to, so the 500 ms of latency are checked exactly and
        // without waiting for them.
        ManualClock clock;
        QTemporaryDir dir;
        FolderWatcher watcher(clock);
        QVERIFY(watched(watcher, dir.path(), FolderWatcher::Scope::folder, 500));
        QSignalSpy spy(&watcher, &FolderWatcher::changed);
        touch(dir.path() + "/one");
        touch(dir.path() + "/two");
        // The changes have to arrive from the host before time is moved, or there would be nothing
        // for advance() to set off. One pending entry for two files means that the second joined
        // the first one's wait.
        QTRY_COMPARE(clock.pendingCount(), 1);
        clock.advance(499);
        QCOMPARE(spy.count(), 0);
        clock.advance(1);
        QCOMPARE(spy.count(), 1);
        // Nothing was left waiting: two files gave one report at 500 ms and no second one later.
        clock.advance(5000);
        QCOMPARE(spy.count(), 1);
    }

    void treeFollowsNewSubfolders()
    {
        QTemporaryDir dir;
        // These folders exist before the watch, so only the walk can find them; /new below tests
        // folders that come later.
        QDir().mkpath(dir.path() + "/old/deep");
        FolderWatcher watcher(m_clock);
        QVERIFY(watched(watcher, dir.path(), FolderWatcher::Scope::tree));
        QVERIFY(reportedOnceWatched(watcher, dir.path() + "/old/deep/song.mp3"));

        QSignalSpy spy(&watcher, &FolderWatcher::changed);
        QDir().mkdir(dir.path() + "/new");
        QVERIFY(spy.wait(OrvoTest::kWaitMs));
        // Drops the report of the folder's own creation, so that the next wait needs one for the
        // file inside it.
        spy.clear();
        touch(dir.path() + "/new/song.mp3");
        QVERIFY(spy.wait(OrvoTest::kWaitMs));
    }

    void treeIgnoresLinkLoops()
    {
        QTemporaryDir dir;
        QDir().mkdir(dir.path() + "/a");
        // The link leads from /a back to the top. A walk that followed it would go through
        // a/up/a/up and so on.
        QFile::link(dir.path(), dir.path() + "/a/up");
        FolderWatcher watcher(m_clock);
        QVERIFY(watched(watcher, dir.path(), FolderWatcher::Scope::tree));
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
        // Set up before the watch, since the walk may reach the folder that can't be watched at
        // any time after the start.
        QSignalSpy incomplete(&watcher, &FolderWatcher::incomplete);
        QVERIFY(watched(watcher, dir.path(), FolderWatcher::Scope::tree));
        QTRY_VERIFY(!incomplete.isEmpty());
        QCOMPARE(watcher.unwatched().size(), 1);
        // The folder left out lies somewhere below the top one, whose name is 250 letters d. It
        // stands for its whole branch, so the list has one entry however deep the branch goes.
        QVERIFY(HostFs::contains(dir.path() + '/' + QString(250, u'd'), watcher.unwatched().first()));
        // Emptied, so that the wait below needs a new report from the retry.
        incomplete.clear();
        watcher.retryUnwatched();
        QVERIFY(incomplete.wait(OrvoTest::kWaitMs));
        QCOMPARE(watcher.unwatched().size(), 1);
        QSignalSpy spy(&watcher, &FolderWatcher::changed);
        // The top folder of the branch has a path short enough to watch, so a file in it is still
        // reported.
        touch(dir.path() + '/' + QString(250, u'd') + "/song.mp3");
        QVERIFY(spy.wait(OrvoTest::kWaitMs));
        // Too deep for QTemporaryDir to remove by path.
        QVERIFY(!HostFs::remove(dir.path() + '/' + QString(250, u'd')));
        // No retry is asked for here: the removal alone has to take the folder off the list. The
        // limit is set at 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(watcher.unwatched().isEmpty(), 30000);
    }

    // A sub-folder on a disk that never answers holds the walk of its tree and nothing else: the
    // watch starts, reports and ends at once.
    void aHeldWalkHoldsNeitherTheWatchNorItsEnd_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("cancelled") << "cancel";
        QTest::newRow("destroyed") << "destroy";
        QTest::newRow("watching another folder") << "rewatch";
    }

    void aHeldWalkHoldsNeitherTheWatchNorItsEnd()
    {
        QFETCH(QString, end);
        QTemporaryDir dir;
        QVERIFY(QDir().mkdir(dir.path() + "/stuck"));
        // Declared before the watcher, so it is destroyed after it: in each case the watcher has
        // to end while the folder still hangs.
        const UnansweringFolder stuck(dir.path() + "/stuck");
        if (!stuck.error().isEmpty())
            QSKIP(qPrintable("This host can't make a disk that never answers: " + stuck.error()));
        auto watcher = std::make_unique<FolderWatcher>(m_clock);
        // This succeeds although the walk can't get past the stuck folder, because the top
        // folder's watch doesn't wait for the walk.
        QVERIFY(watched(*watcher, dir.path(), FolderWatcher::Scope::tree));
        QSignalSpy spy(watcher.get(), &FolderWatcher::changed);
        touch(dir.path() + "/song.mp3");
        QVERIFY(spy.wait(OrvoTest::kWaitMs));

        if (end == "cancel") {
            // Nothing measures time here. An end that waited for the walk would simply stop the
            // test at this point.
            watcher->cancel();
            QVERIFY(!watcher->isWatching());
        } else if (end == "destroy") {
            watcher.reset();
        } else {
            QTemporaryDir other;
            QVERIFY(watched(*watcher, other.path(), FolderWatcher::Scope::tree));
            // Reports from the first folder are dropped, so that the one below must come from the
            // new watch.
            spy.clear();
            touch(other.path() + "/song.mp3");
            QVERIFY(spy.wait(OrvoTest::kWaitMs));
        }
    }

    // Folders that appear while a walk is held are walked after it; what was made in them before
    // their watches is reported once they are watched.
    void changesBeforeANewFolderIsWatchedAreReported()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkdir(dir.path() + "/stuck"));
        UnansweringFolder stuck(dir.path() + "/stuck");
        if (!stuck.error().isEmpty())
            QSKIP(qPrintable("This host can't make a disk that never answers: " + stuck.error()));
        FolderWatcher watcher(m_clock);
        QVERIFY(watched(watcher, dir.path(), FolderWatcher::Scope::tree));
        QSignalSpy spy(&watcher, &FolderWatcher::changed);
        // The top folder's watch reports Album. The walk that would add a watch to "Disc 1" has to
        // wait behind the stuck one.
        QVERIFY(QDir().mkpath(dir.path() + "/Album/Disc 1"));
        QVERIFY(spy.wait(OrvoTest::kWaitMs));
        spy.clear();
        // Written while "Disc 1" has no watch, so no event of its own can tell of it.
        touch(dir.path() + "/Album/Disc 1/track.flac");

        // The held read now ends with an error. The waiting walk runs on to "Disc 1" and has to
        // report what is already there.
        stuck.fail();
        QVERIFY(spy.wait(OrvoTest::kWaitMs));
    }

    void missingFolderIsNotWatched()
    {
        FolderWatcher watcher(m_clock);
        QSignalSpy incomplete(&watcher, &FolderWatcher::incomplete);
        // watch() doesn't wait for the outcome: the signal tells that the folder could not be
        // watched, and isWatching() is read only after it.
        watcher.watch("/nonexistent/folder");
        QVERIFY(incomplete.wait(OrvoTest::kWaitMs));
        QVERIFY(!watcher.isWatching());
        QTemporaryDir dir;
        touch(dir.path() + "/file");
        // A path that exists but is a file ends in the same way as a missing one.
        watcher.watch(dir.path() + "/file");
        QVERIFY(incomplete.wait(OrvoTest::kWaitMs));
        QVERIFY(!watcher.isWatching());
    }

    // A folder on a disk that never answers, watched or tried again, holds neither the call nor
    // the main thread; once the disk fails, the folder is told as not watched.
    void aHeldFolderHoldsNoCall_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("watched") << "watch";
        QTest::newRow("watched again") << "retry";
        QTest::newRow("a sub-folder tried again") << "retry in tree";
    }

    void aHeldFolderHoldsNoCall()
    {
        QFETCH(QString, how);
        QTemporaryDir dir;
        // Where the disk that hangs is mounted, and the folder on it.
        QString disk = dir.path() + "/disk";
        QString folder = disk + "/Music";
        QVERIFY(QDir().mkdir(disk));
        FolderWatcher watcher(m_clock);
        QSignalSpy incomplete(&watcher, &FolderWatcher::incomplete);
        if (how == "retry") {
            UnansweringFolder failed(disk);
            if (!failed.error().isEmpty())
                QSKIP(qPrintable("This host can't make a disk that never answers: " + failed.error()));
            // The disk fails before the watch is asked for, so the watch ends with an error and
            // leaves the folder to be tried again. The helper goes at the end of this block, which
            // frees the path for the hanging disk below.
            failed.fail();
            watcher.watch(folder);
            QVERIFY(incomplete.wait(OrvoTest::kWaitMs));
        } else if (how == "retry in tree") {
            // A new folder gone before the walks, held behind one, reach it is left out.
            disk = dir.path();
            folder = dir.path() + "/new";
            QVERIFY(QDir().mkdir(dir.path() + "/stuck"));
            UnansweringFolder stuck(dir.path() + "/stuck");
            if (!stuck.error().isEmpty())
                QSKIP(qPrintable("This host can't make a disk that never answers: " + stuck.error()));
            QVERIFY(watched(watcher, dir.path(), FolderWatcher::Scope::tree));
            QSignalSpy seen(&watcher, &FolderWatcher::changed);
            // Making the folder queues a walk for it behind the held one, and removing it leaves
            // that walk with nothing to find. Each step waits for its own report, so the watcher
            // has seen the folder come before it goes.
            for (const bool made : {true, false}) {
                QVERIFY(made ? QDir().mkdir(folder) : QDir().rmdir(folder));
                QVERIFY(seen.wait(OrvoTest::kWaitMs));
            }
            stuck.fail();
            // Left out, and told: the list is filled before the report is on its way.
            QTRY_VERIFY(watcher.unwatched().contains(folder) && !incomplete.isEmpty());
        }
        UnansweringFolder hung(disk);
        if (!hung.error().isEmpty())
            QSKIP(qPrintable("This host can't make a disk that never answers: " + hung.error()));
        // Drops the reports of the preparation; from here on a report can only be about the
        // hanging disk.
        incomplete.clear();
        if (how == "watch")
            watcher.watch(folder);
        else
            watcher.retryUnwatched();

        QTemporaryDir other;
        // Its report, received while the disk still hangs, shows that the call above came back and
        // that the event loop runs. The first watcher must have said nothing by then, as its disk
        // hasn't answered.
        FolderWatcher witness(m_clock);
        QVERIFY(watched(witness, other.path()));
        QSignalSpy seen(&witness, &FolderWatcher::changed);
        touch(other.path() + "/song.mp3");
        QVERIFY(seen.wait(OrvoTest::kWaitMs));
        QVERIFY(incomplete.isEmpty());

        hung.fail();
        QVERIFY(incomplete.wait(OrvoTest::kWaitMs));
        // The folder is on the list both after a first watch and after a retry, so it can be tried
        // again later.
        QVERIFY(watcher.unwatched().contains(folder));
    }

    void cancelStopsReports()
    {
        QTemporaryDir dir;
        FolderWatcher watcher(m_clock);
        QVERIFY(watched(watcher, dir.path()));
        QSignalSpy spy(&watcher, &FolderWatcher::changed);
        watcher.cancel();
        // Watches the same folder. Once it has reported the file, the cancelled watcher has had
        // its chance to do so too.
        FolderWatcher witness(m_clock);
        QVERIFY(watched(witness, dir.path()));
        QSignalSpy witnessed(&witness, &FolderWatcher::changed);
        touch(dir.path() + "/x");
        QVERIFY(witnessed.wait(OrvoTest::kWaitMs));
        // Handles a report that might still be queued, so that the count of 0 is final.
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), 0);
    }
};

ORVO_TEST_MAIN(TestFolderWatcher)
#include "tst_folderwatcher.moc"
