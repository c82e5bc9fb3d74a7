/*
 * Runs MusicCache and MusicFiles::forget on real files in temporary folders. The tests lay out
 * files of chosen size and age, call touch, prune or forget, then check which files and MusicInfo
 * entries are left. prune is given the manual clock, so ages are set relative to m_clock.now();
 * touch takes no clock and is measured against the system time.
 */
#include "Model/Music/Library/Cache/MusicCache.h"
#include "Model/Music/Library/Info/MusicInfo.h"
#include "Model/Music/Library/MusicFiles.h"

#include "ManualClock.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

constexpr qint64 MiB = 1024 * 1024;

// A file of that logical size taking no room on the disk, last changed at that time.
void sparse(const QString &path, qint64 size, const QDateTime &modified)
{
    // A failed QVERIFY in here returns from this helper only; the calling test goes on. The parent
    // folder must exist already, as opening a file makes no folders.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(size));
    file.close();
    // Opened again for reading and writing: setFileTime needs an open file, and WriteOnly alone
    // would cut it back to zero bytes.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

const auto never = [] { return false; };

} // namespace

// No test moves the clock, so ages in days are exact. The temporary folder is declared first in a
// test and so removed last, after the objects that point into it.
class MusicCacheTest : public QObject
{
    Q_OBJECT

    ManualClock m_clock{QDateTime(QDate(2026, 6, 15), QTime(9, 41), Qt::UTC)};

private Q_SLOTS:
    void touchMarksOnlyCachedFiles_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("touched");
        QTest::newRow("in the cache") << "cache/Lyrics/a.lrc" << true;
        // A sibling whose name starts like the cache's is not inside it.
        QTest::newRow("sibling with the same prefix") << "cache-old/a.lrc" << false;
        QTest::newRow("outside") << "elsewhere/a.lrc" << false;
        // The raw path starts with the cache folder yet names a file beside it once the dots are
        // resolved, so comparing the text alone would take it for a cached one.
        QTest::newRow("climbing out") << "cache/../elsewhere/a.lrc" << false;
    }

    void touchMarksOnlyCachedFiles()
    {
        QFETCH(QString, relative);
        QFETCH(bool, touched);
        QTemporaryDir dir;
        MusicCache cache(dir.filePath("cache"), dir.filePath("support"));
        const QString path = QDir::cleanPath(dir.filePath(relative));
        QDir().mkpath(QFileInfo(path).path());
        const QDateTime old = QDateTime::currentDateTimeUtc().addYears(-3);
        sparse(path, 10, old);
        cache.touch(dir.filePath(relative));
        const qint64 age = QFileInfo(path).lastModified().secsTo(QDateTime::currentDateTimeUtc());
        // A file left alone still looks about three years old, a touched one a few seconds at
        // most; 60 leaves room for a slow run.
        QCOMPARE(age < 60, touched);
        // A missing file stays missing.
        cache.touch(cache.lyrics() + "/missing.lrc");
        QVERIFY(!QFile::exists(cache.lyrics() + "/missing.lrc"));
    }

    void pruneAgesThenShrinks_data()
    {
        QTest::addColumn<QList<qint64>>("sizesInMiB");
        QTest::addColumn<QList<int>>("ageInDays");
        QTest::addColumn<QList<bool>>("kept");
        // The three folders hold these in turn; ages say how long ago each changed.
        QTest::newRow("old files go") << QList<qint64>{1, 1, 1} << QList<int>{40, 29, 31} << QList<bool>{false, true, false};
        // Dropping the file of 4 days leaves 300 MiB, which fits, so the other three stay. The
        // ages are out of order, so deleting in listed order would take the wrong file.
        QTest::newRow("400 MiB down to 300, oldest first")
            << QList<qint64>{100, 100, 100, 100} << QList<int>{3, 1, 4, 2} << QList<bool>{true, true, false, true};
        // 350 MiB in all: without the oldest file, also the smallest, the others come to exactly
        // 300. Deleting the largest first would take a different one.
        QTest::newRow("the oldest alone is enough")
            << QList<qint64>{150, 150, 50} << QList<int>{1, 2, 3} << QList<bool>{true, true, false};
    }

    void pruneAgesThenShrinks()
    {
        QFETCH(QList<qint64>, sizesInMiB);
        QFETCH(QList<int>, ageInDays);
        QFETCH(QList<bool>, kept);
        QTemporaryDir dir;
        MusicCache cache(dir.filePath("cache"), dir.filePath("support"));
        MusicInfo info(cache.info(), m_clock);
        const QStringList folders{cache.lyrics(), cache.artwork(), cache.translations()};
        QStringList paths;
        for (qsizetype i = 0; i < sizesInMiB.size(); ++i) {
            // A fourth file wraps round to the lyrics folder (3 % 3 = 0). No folder then holds
            // more than 200 MiB, so the budget has to be counted over all three together.
            paths.append(folders.at(i % 3) + "/file" + QString::number(i));
            sparse(paths.last(), sizesInMiB.at(i) * MiB, m_clock.now().addDays(-ageInDays.at(i)));
        }
        cache.prune(m_clock, info, never);
        for (qsizetype i = 0; i < paths.size(); ++i)
            QVERIFY2(QFile::exists(paths.at(i)) == kept.at(i), qPrintable(paths.at(i)));
    }

    void exactlyTheBudgetDeletesNothing()
    {
        QTemporaryDir dir;
        MusicCache cache(dir.filePath("cache"), dir.filePath("support"));
        MusicInfo info(cache.info(), m_clock);
        sparse(cache.lyrics() + "/a", 200 * MiB, m_clock.now().addDays(-2));
        // Sized as the budget less 200 MiB, so the two files add up to exactly the limit without
        // the test repeating its value.
        sparse(cache.artwork() + "/b", MusicCache::kBudgetBytes - 200 * MiB, m_clock.now().addDays(-1));
        cache.prune(m_clock, info, never);
        QVERIFY(QFile::exists(cache.lyrics() + "/a"));
        QVERIFY(QFile::exists(cache.artwork() + "/b"));
        // One byte over the limit now. The oldest file goes, though that frees 200 MiB to make up
        // for a single byte.
        sparse(cache.translations() + "/c", 1, m_clock.now());
        cache.prune(m_clock, info, never);
        QVERIFY(!QFile::exists(cache.lyrics() + "/a"));
        QVERIFY(QFile::exists(cache.artwork() + "/b"));
    }

    // Cancelled while the folders are listed: nothing in them is deleted and the information
    // cache keeps its entries.
    void cancelWhileListingDeletesNothing()
    {
        QTemporaryDir dir;
        MusicCache cache(dir.filePath("cache"), dir.filePath("support"));
        MusicInfo info(cache.info(), m_clock);
        MusicInfoEntry stale;
        // With used left unset the entry is judged by this date, so a prune that ran to its end
        // would drop it, as it would the year-old files below.
        stale.lastTry = m_clock.now().addYears(-1);
        info.set("file-old", stale);
        for (int i = 0; i < 600; ++i)
            sparse(cache.artwork() + "/f" + QString::number(i), 1, m_clock.now().addYears(-1));
        int asked = 0;
        // Before each of the four earlier locations, before each folder, then once per 256
        // entries: the eighth question falls inside the artwork folder's listing.
        cache.prune(m_clock, info, [&asked] { return ++asked >= 8; });
        // Exactly eight means the first true answer ended the run: prune asked nothing more, for
        // this folder or another.
        QCOMPARE(asked, 8);
        QCOMPARE(QDir(cache.artwork()).entryList(QDir::Files).size(), 600);
        QVERIFY(info["file-old"]);
    }

    void pruneDropsUnusedInformation()
    {
        QTemporaryDir dir;
        MusicCache cache(dir.filePath("cache"), dir.filePath("support"));
        MusicInfo info(cache.info(), m_clock);
        MusicInfoEntry recent;
        recent.used = m_clock.now().addDays(-1);
        MusicInfoEntry old;
        old.used = m_clock.now().addDays(-31);
        info.set("file-recent", recent);
        info.set("file-old", old);
        cache.prune(m_clock, info, never);
        QVERIFY(info["file-recent"]);
        QVERIFY(!info["file-old"]);
    }

    // Earlier versions named covers anew at every start; nothing finds those again, so they go
    // however recently written. Other files stay, as does that name outside the artwork folder.
    void coversUnderEarlierNamesGo()
    {
        QTemporaryDir dir;
        MusicCache cache(dir.filePath("cache"), dir.filePath("support"));
        MusicInfo info(cache.info(), m_clock);
        // The name is cover-, a number, a dash and 32 hexadecimal digits. The kept ones differ by
        // having 64 characters and no number, only four digits, another prefix, or the lyrics
        // folder as their place.
        const QString earlier = "cover-5120-0123456789abcdef0123456789abcdef.img";
        const QStringList kept{cache.artwork() + "/cover-" + QString(64, u'a') + ".img",
                               cache.artwork() + "/cover-5120-0123.img", cache.artwork() + "/album-1x2.img",
                               cache.lyrics() + '/' + earlier};
        // Stamped now and 10 bytes each, so neither age nor budget can remove a file and its name
        // and folder alone decide.
        for (const QString &path : kept)
            sparse(path, 10, m_clock.now());
        sparse(cache.artwork() + '/' + earlier, 10, m_clock.now());
        cache.prune(m_clock, info, never);
        QVERIFY(!QFile::exists(cache.artwork() + '/' + earlier));
        for (const QString &path : kept)
            QVERIFY2(QFile::exists(path), qPrintable(path));
    }

    // The support folder held the cache once: its old items go, unless the two folders are one.
    void earlierLocationsGo_data()
    {
        QTest::addColumn<bool>("sameFolder");
        QTest::newRow("apart") << false;
        QTest::newRow("one folder") << true;
    }

    void earlierLocationsGo()
    {
        QFETCH(bool, sameFolder);
        QTemporaryDir dir;
        // In the second row both paths name one folder, so the items made below belong to the
        // cache in use and must survive the clearing of old locations.
        const QString support = dir.filePath(sameFolder ? "cache" : "support");
        QDir().mkpath(support + "/Lyrics");
        sparse(support + "/Lyrics/a.lrc", 1, m_clock.now());
        sparse(support + "/MusicInfo.json", 2, m_clock.now());
        sparse(support + "/MusicInfo-2.json", 2, m_clock.now());
        sparse(support + "/Playlists.json", 2, m_clock.now());
        MusicCache cache(dir.filePath("cache"), support);
        MusicInfo info(cache.info(), m_clock);
        cache.prune(m_clock, info, never);
        QCOMPARE(QFile::exists(support + "/Lyrics/a.lrc"), sameFolder);
        QCOMPARE(QFile::exists(support + "/MusicInfo.json"), sameFolder);
        QCOMPARE(QFile::exists(support + "/MusicInfo-2.json"), sameFolder);
        QVERIFY(QFile::exists(support + "/Playlists.json"));
    }

    void forgetDeletesCachedFilesAndInformation()
    {
        QTemporaryDir dir;
        MusicCache cache(dir.filePath("cache"), dir.filePath("support"));
        MusicInfo info(cache.info(), m_clock);
        info.set("file-a", {});
        info.set("file-b", {});
        for (const char *name : {"file-a.lrc", "file-a.ttml", "file-a.txt", "file-b.lrc"})
            sparse(cache.lyrics() + '/' + QString::fromLatin1(name), 1, m_clock.now());
        for (const char *name : {"file-a.img", "file-a-found.img", "file-b.img"})
            sparse(cache.artwork() + '/' + QString::fromLatin1(name), 1, m_clock.now());

        // file-c has neither an entry nor files and must not keep file-a from being handled. For
        // file-a, three kinds of lyrics and both covers have to go, the one with -found in its
        // name included.
        MusicFiles::forget({"file-a", "file-c"}, cache, info);
        const QStringList lyrics = QDir(cache.lyrics()).entryList(QDir::Files);
        const QStringList artwork = QDir(cache.artwork()).entryList(QDir::Files);
        QCOMPARE(lyrics, QStringList{"file-b.lrc"});
        QCOMPARE(artwork, QStringList{"file-b.img"});
        QVERIFY(!info["file-a"]);
        QVERIFY(info["file-b"]);

        // A song without cached files only loses its entry; the artwork folder is made anyway.
        QVERIFY(QDir(cache.artwork()).removeRecursively());
        MusicFiles::forget({"file-b"}, cache, info);
        QVERIFY(!info["file-b"]);
        QVERIFY(QFileInfo(dir.filePath("cache/Artwork")).isDir());
    }
};

ORVO_TEST_MAIN(MusicCacheTest)
#include "tst_musiccache.moc"
