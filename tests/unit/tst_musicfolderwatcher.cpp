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

    // How many of the folders have their own watch in place: a change in them from now on is seen.
    static qsizetype watchedFolders(const MusicFolderWatcher &watcher)
    {
        const QList<FolderWatcher *> folders = watcher.findChildren<FolderWatcher *>();
        return std::count_if(folders.begin(), folders.end(), [](const FolderWatcher *folder) { return folder->isWatching(); });
    }

    static bool watchingAll(MusicFolderWatcher &watcher)
    {
        return QTest::qWaitFor([&] {
            return watchedFolders(watcher) == watcher.findChildren<FolderWatcher *>().size();
        }, OrvoTest::kWaitMs);
    }

private Q_SLOTS:
    void burstGivesOneRescanAfterQuiet()
    {
        QTemporaryDir dir;
        MusicFolderWatcher watcher(m_clock);
        QSignalSpy rescans(&watcher, &MusicFolderWatcher::rescanNeeded);
        watcher.watch({dir.path()});
        QVERIFY(watchingAll(watcher));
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
        QVERIFY(watchingAll(watcher));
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
        QVERIFY(watchingAll(watcher));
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
        QVERIFY(watchingAll(watcher));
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

    // A folder inside a root that can't be watched (here: its path too long for the host; in
    // life also no permission, or inotify's limit) is left out, while the rest of that root and
    // the other roots are watched; the folder leaves the list once it is gone.
    void anUnwatchableFolderLeavesTheRestWatched()
    {
        QTemporaryDir dir;
        QTemporaryDir other;
        QDir().mkpath(dir.filePath("deep"));
        makeTooDeepFolders(dir.filePath("deep"));
        MusicFolderWatcher watcher(m_clock);
        QSignalSpy rescans(&watcher, &MusicFolderWatcher::rescanNeeded);
        watcher.watch({dir.path(), other.path()});
        QTRY_VERIFY(watcher.unwatched().size() == 1 && HostFs::contains(dir.filePath("deep"), watcher.unwatched().first()));
        QVERIFY(watchingAll(watcher));

        touch(dir.filePath("deep/song.mp3"));
        QVERIFY(changeSeen(watcher));
        m_clock.advance(MusicFolderWatcher::kQuietMs);
        QCOMPARE(rescans.count(), 1);
        touch(other.filePath("song.mp3"));
        QVERIFY(changeSeen(watcher));
        m_clock.advance(MusicFolderWatcher::kQuietMs);
        QCOMPARE(rescans.count(), 2);

        QVERIFY(!HostFs::remove(dir.filePath("deep")));
        QTRY_VERIFY_WITH_TIMEOUT(watcher.unwatched().isEmpty(), 30000);
    }

    // Missing folders leave the others watched. One that appears is watched at the next call
    // with the same folders, or else at the next retry, which asks for a rescan: songs may have
    // come with it.
    void missingFoldersAreWatchedOnceThere()
    {
        QTemporaryDir dir;
        const QString present = dir.filePath("Present");
        const QString first = dir.filePath("First");
        const QString second = dir.filePath("Second");
        QDir().mkpath(present);
        MusicFolderWatcher watcher(m_clock);
        QSignalSpy rescans(&watcher, &MusicFolderWatcher::rescanNeeded);
        watcher.watch({second, present, first});
        QTRY_COMPARE(watcher.unwatched(), (QStringList{first, second}));
        QTRY_COMPARE(watchedFolders(watcher), 1);
        touch(present + "/song.mp3");
        QVERIFY(changeSeen(watcher));
        m_clock.advance(MusicFolderWatcher::kQuietMs);
        QCOMPARE(rescans.count(), 1);

        QDir().mkpath(first);
        watcher.watch({first, present, second});
        QTRY_COMPARE(watcher.unwatched(), QStringList{second});
        m_clock.advance(MusicFolderWatcher::kQuietMs);
        QCOMPARE(rescans.count(), 1);

        QDir().mkpath(second);
        touch(second + "/song.mp3");
        m_clock.advance(MusicFolderWatcher::kRetryMs - 2 * MusicFolderWatcher::kQuietMs - 1);
        QCOMPARE(watcher.unwatched(), QStringList{second});
        m_clock.advance(1);
        QVERIFY(changeSeen(watcher));
        QVERIFY(watcher.unwatched().isEmpty());
        m_clock.advance(MusicFolderWatcher::kQuietMs);
        QCOMPARE(rescans.count(), 2);
        touch(second + "/later.mp3");
        QVERIFY(changeSeen(watcher));
        m_clock.advance(MusicFolderWatcher::kQuietMs);
        QCOMPARE(rescans.count(), 3);
    }
};

ORVO_TEST_MAIN(MusicFolderWatcherTest)
#include "tst_musicfolderwatcher.moc"
