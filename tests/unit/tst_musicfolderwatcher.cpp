#include "Model/Music/Library/Watch/MusicFolderWatcher.h"
#include "Platform/FolderWatcher.h"
#include "Platform/HostFs.h"

#include "ManualClock.h"
#include "DeepFolders.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

// The watcher over real folders; its quiet second runs on the manual clock.
class MusicFolderWatcherTest : public QObject
{
    Q_OBJECT

    ManualClock m_clock;

    // Lets inotify's events arrive at the folder watchers inside.
    static bool changeSeen(MusicFolderWatcher &watcher)
    {
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (FolderWatcher *folder : watcher.findChildren<FolderWatcher *>())
            spies.push_back(std::make_unique<QSignalSpy>(folder, &FolderWatcher::changed));
        return QTest::qWaitFor([&] {
            return std::any_of(spies.begin(), spies.end(), [](const auto &spy) { return spy->count() > 0; });
        }, OrvoTest::kWaitMs);
    }

private Q_SLOTS:
    void burstGivesOneRescanAfterQuiet()
    {
        QTemporaryDir dir;
        MusicFolderWatcher watcher(m_clock);
        QSignalSpy rescans(&watcher, &MusicFolderWatcher::rescanNeeded);
        watcher.watch({dir.path()});
        for (int i = 0; i < 3; ++i) {
            touch(dir.filePath(QString("song%1.mp3").arg(i)));
            QVERIFY(changeSeen(watcher));
            m_clock.advance(300);
        }
        QCOMPARE(rescans.count(), 0);
        m_clock.advance(699);
        QCOMPARE(rescans.count(), 0);
        m_clock.advance(1);
        QCOMPARE(rescans.count(), 1);
        m_clock.advance(5000);
        QCOMPARE(rescans.count(), 1);
    }

    void changesInANewSubfolderCount()
    {
        QTemporaryDir dir;
        MusicFolderWatcher watcher(m_clock);
        QSignalSpy rescans(&watcher, &MusicFolderWatcher::rescanNeeded);
        watcher.watch({dir.path()});
        QVERIFY(QDir().mkpath(dir.filePath("Album/Disc 1")));
        QVERIFY(changeSeen(watcher));
        m_clock.advance(1000);
        QCOMPARE(rescans.count(), 1);
        touch(dir.filePath("Album/Disc 1/track.flac"));
        QVERIFY(changeSeen(watcher));
        m_clock.advance(1000);
        QCOMPARE(rescans.count(), 2);
    }

    // The same folders in another order keep the watch running: a change made just before still
    // arrives.
    void sameFoldersKeepTheWatch()
    {
        QTemporaryDir a;
        QTemporaryDir b;
        MusicFolderWatcher watcher(m_clock);
        QSignalSpy rescans(&watcher, &MusicFolderWatcher::rescanNeeded);
        watcher.watch({a.path(), b.path()});
        touch(b.filePath("new.mp3"));
        watcher.watch({b.path() + '/', a.path()});
        QCOMPARE(watcher.watching().size(), 2);
        QVERIFY(changeSeen(watcher));
        m_clock.advance(1000);
        QCOMPARE(rescans.count(), 1);
    }

    void stopAndEmptyListCancelThePendingRescan_data()
    {
        QTest::addColumn<bool>("byEmptyList");
        QTest::newRow("stop") << false;
        QTest::newRow("empty list") << true;
    }

    void stopAndEmptyListCancelThePendingRescan()
    {
        QFETCH(bool, byEmptyList);
        QTemporaryDir dir;
        MusicFolderWatcher watcher(m_clock);
        QSignalSpy rescans(&watcher, &MusicFolderWatcher::rescanNeeded);
        watcher.watch({dir.path()});
        touch(dir.filePath("a.mp3"));
        QVERIFY(changeSeen(watcher));
        if (byEmptyList)
            watcher.watch({});
        else
            watcher.stop();
        QVERIFY(watcher.watching().isEmpty());
        m_clock.advance(2000);
        QCOMPARE(rescans.count(), 0);
    }

    // A folder inside a root that can't be watched (here: its path is too long for the host; in
    // life, inotify's limit on watches) leaves nothing watched and the list empty, so the next
    // watch of the same folders tries again instead of keeping a watch that misses changes.
    void failedWatchIsRetried()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("deep"));
        makeTooDeepFolders(dir.filePath("deep"));
        MusicFolderWatcher watcher(m_clock);
        watcher.watch({dir.path()});
        QVERIFY(watcher.watching().isEmpty());
        QVERIFY(!HostFs::remove(dir.filePath("deep")));
        watcher.watch({dir.path()});
        QCOMPARE(watcher.watching(), QStringList{dir.path()});

        // The same when such a folder moves in later.
        QTemporaryDir outside;
        QDir().mkpath(outside.filePath("deep"));
        makeTooDeepFolders(outside.filePath("deep"));
        QVERIFY(QDir().rename(outside.filePath("deep"), dir.filePath("deep")));
        QVERIFY(QTest::qWaitFor([&] { return watcher.watching().isEmpty(); }, OrvoTest::kWaitMs));
        QVERIFY(!HostFs::remove(dir.filePath("deep")));
        watcher.watch({dir.path()});
        QCOMPARE(watcher.watching(), QStringList{dir.path()});
    }

    void missingFolderIsNotWatched()
    {
        QTemporaryDir dir;
        MusicFolderWatcher watcher(m_clock);
        watcher.watch({dir.path(), dir.filePath("missing")});
        QVERIFY(watcher.watching().isEmpty());
    }
};

ORVO_TEST_MAIN(MusicFolderWatcherTest)
#include "tst_musicfolderwatcher.moc"
