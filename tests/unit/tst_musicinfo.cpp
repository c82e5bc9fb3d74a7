/*
 * Checks how MusicInfo keeps a table of song entries in step with a JSON file. The constructor
 * loads the file, changes go through set, update, markUsed, reset and prune, and waitForWrites
 * holds the test until the writes are done. Tests then read the raw bytes or open a second
 * MusicInfo on the same path, which shows what reached the disk rather than what is in memory.
 * Several delete the file after a first write, so that its return or absence tells whether a later
 * call wrote.
 */
#include "Model/Music/Library/Info/MusicInfo.h"

#include "ManualClock.h"
#include "TestMain.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <thread>

// QTest columns hold their values through Qt's meta-type system, and this makes the optional type
// known to it. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// A file that can't be opened gives empty bytes, so a missing file and an empty one look alike
// here; tests that must tell them apart ask QFile::exists.
QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeInfoFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class MusicInfoTest : public QObject
{
    Q_OBJECT

    ManualClock m_clock{QDateTime(QDate(2026, 6, 15), QTime(9, 41), Qt::UTC)};
    // One folder serves all the tests, so each uses a file name of its own, and those with several
    // rows or rounds overwrite or remove what the previous one left.
    QTemporaryDir m_dir;

    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private Q_SLOTS:
    void fileLoadsAllOrNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("loads");
        QTest::newRow("entry") << QByteArray(R"({"file-a":{"checked":true,"title":"T"}})") << true;
        QTest::newRow("extra member") << QByteArray(R"({"file-a":{"checked":false,"title":"T","mood":"x"}})") << true;
        // One bad entry costs the whole file: file-a is sound here, but file-b lacks checked, so
        // file-a isn't loaded either.
        QTest::newRow("entry without checked") << QByteArray(R"({"file-a":{"checked":true},"file-b":{"title":"T"}})") << false;
        QTest::newRow("wrong type") << QByteArray(R"({"file-a":{"checked":true,"used":"yesterday"}})") << false;
        QTest::newRow("fractional version") << QByteArray(R"({"file-a":{"checked":true,"version":1.5}})") << false;
        QTest::newRow("writers not texts") << QByteArray(R"({"file-a":{"checked":true,"writers":[1]}})") << false;
        QTest::newRow("a date beyond reason") << QByteArray(R"({"file-a":{"checked":true,"used":1e300}})") << false;
        QTest::newRow("not json") << QByteArray("{\"file-a\":") << false;
        QTest::newRow("an array") << QByteArray("[]") << false;
        // The length is given because the text starts with a zero byte; without it the QByteArray
        // would end there and be empty.
        QTest::newRow("garbage bytes") << QByteArray("\x00\xff\xfe garbage", 12) << false;
    }

    void fileLoadsAllOrNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loads);
        writeInfoFile(path("load.json"), bytes);
        MusicInfo info(path("load.json"), m_clock);
        QCOMPARE(bool(info["file-a"]), loads);
        // Nothing is written until a change, and then the whole table.
        QCOMPARE(read(path("load.json")), bytes);
        // The write replaces the file with the table in memory. After a refused load that table
        // was empty, so the old file-a disappears from the file; after a good one it is written
        // back, without unknown members such as mood.
        info.set("file-new", {});
        info.waitForWrites();
        const QByteArray after = read(path("load.json"));
        QVERIFY(after.contains("file-new"));
        QCOMPARE(after.contains("file-a"), loads);
        QVERIFY(!after.contains("mood"));
    }

    void entriesRoundTrip()
    {
        MusicInfoEntry full;
        full.title = "a/b";
        full.artist = "Artist";
        full.album = "Album";
        full.albumArtist = "AA";
        full.artwork = "/cache/Artwork/x-found.img";
        full.checked = true;
        full.version = 10;
        full.lyrics = "synced";
        // Going back 1.5 seconds gives a time with a fraction, which has to survive although dates
        // are stored in seconds.
        full.lastTry = m_clock.now().addMSecs(-1500);
        full.writers = QStringList{};
        // edition is optional: an empty text is a value and must come back as one, not as absent.
        full.edition = "";
        full.used = m_clock.now();
        full.coverTry = QDateTime(QDate(1999, 1, 1), QTime(0, 0), Qt::UTC);
        full.wordTried = true;
        full.ttmlChecked = false;
        full.scriptChecked = true;
        {
            // No waitForWrites here: leaving the block destroys info, and the read after it relies
            // on the file being complete by then.
            MusicInfo info(path("round.json"), m_clock);
            info.set("file-full", full);
            info.set("file-blank", {});
        }
        const QByteArray bytes = read(path("round.json"));
        // Compact, slashes escaped, dates as seconds since 2001, absent fields left out.
        QVERIFY(!bytes.contains('\n'));
        QVERIFY(bytes.contains(R"("a\/b")"));
        // 1999 and 2000 have 365 + 366 = 731 days, and 731 * 86400 = 63158400 seconds; the date
        // lies before 2001, hence the minus sign.
        QVERIFY(bytes.contains(R"("coverTry":-63158400)"));
        QVERIFY(bytes.contains(R"("file-blank":{"checked":false})"));
        MusicInfo again(path("round.json"), m_clock);
        QCOMPARE(*again["file-full"], full);
        QCOMPARE(*again["file-blank"], MusicInfoEntry{});
        QVERIFY(!again["file-none"]);
    }

    void markUsedStampsOnceADay_data()
    {
        QTest::addColumn<std::optional<qint64>>("usedSecondsAgo");
        QTest::addColumn<bool>("stamped");
        QTest::newRow("23 hours ago") << std::optional<qint64>(23 * 3600) << false;
        // The limit itself counts: 23 hours (82800 seconds) keeps the old stamp, exactly 24 hours
        // (86400) renews it.
        QTest::newRow("24 hours ago") << std::optional<qint64>(24 * 3600) << true;
        QTest::newRow("never") << std::optional<qint64>() << true;
    }

    void markUsedStampsOnceADay()
    {
        QFETCH(std::optional<qint64>, usedSecondsAgo);
        QFETCH(bool, stamped);
        const QString file = path("used.json");
        QFile::remove(file);
        MusicInfoEntry entry;
        if (usedSecondsAgo)
            entry.used = m_clock.now().addSecs(-*usedSecondsAgo);
        {
            MusicInfo info(file, m_clock);
            info.set("file-a", entry);
        }
        // A fresh object loads the entry, then the file is deleted, so a file found at the end can
        // only come from markUsed.
        MusicInfo info(file, m_clock);
        QVERIFY(QFile::remove(file));
        info.markUsed({"file-a", "file-unknown"});
        info.waitForWrites();
        QCOMPARE(QFile::exists(file), stamped);
        QCOMPARE(info["file-a"]->used == m_clock.now(), stamped);
        // Songs without an entry get none.
        QVERIFY(!info["file-unknown"]);
    }

    void resetAlwaysWrites()
    {
        const QString file = path("reset.json");
        MusicInfo info(file, m_clock);
        // The song has no entry and the table is empty, yet the file is written. update and prune,
        // in contrast, skip the write when nothing changes.
        info.reset({"file-nothing"});
        info.waitForWrites();
        QCOMPARE(read(file), QByteArray("{}"));
    }

    void pruneKeepsRecentlyUsed_data()
    {
        QTest::addColumn<std::optional<qint64>>("usedDaysAgo");
        QTest::addColumn<std::optional<qint64>>("triedDaysAgo");
        QTest::addColumn<bool>("kept");
        QTest::newRow("used at the cut-off") << std::optional<qint64>(30) << std::optional<qint64>() << true;
        // A try one day ago doesn't rescue an entry last used 31 days ago: lastTry decides only
        // where used is absent, as in the next two rows.
        QTest::newRow("used before it") << std::optional<qint64>(31) << std::optional<qint64>(1) << false;
        QTest::newRow("never used, tried lately") << std::optional<qint64>() << std::optional<qint64>(2) << true;
        QTest::newRow("never used, tried long ago") << std::optional<qint64>() << std::optional<qint64>(40) << false;
        QTest::newRow("neither date") << std::optional<qint64>() << std::optional<qint64>() << false;
    }

    void pruneKeepsRecentlyUsed()
    {
        QFETCH(std::optional<qint64>, usedDaysAgo);
        QFETCH(std::optional<qint64>, triedDaysAgo);
        QFETCH(bool, kept);
        MusicInfoEntry entry;
        if (usedDaysAgo)
            entry.used = m_clock.now().addDays(-*usedDaysAgo);
        if (triedDaysAgo)
            entry.lastTry = m_clock.now().addDays(-*triedDaysAgo);
        const QString file = path("prune.json");
        QFile::remove(file);
        MusicInfo info(file, m_clock);
        info.set("file-a", entry);
        // Waits before the removal, as a write still under way could put the file back and pass
        // for one made by prune.
        info.waitForWrites();
        QVERIFY(QFile::remove(file));
        info.prune(m_clock.now().addDays(-30));
        info.waitForWrites();
        QCOMPARE(bool(info["file-a"]), kept);
        // A prune that drops nothing writes nothing.
        QCOMPARE(QFile::exists(file), !kept);
    }

    // Changes from many threads at once: whatever order the writes finish in, the file ends
    // equal to the table. Saves that write outside the lock without numbering their snapshots
    // let an older one land last.
    void lastChangeIsWhatTheFileHolds()
    {
        const QString file = path("race.json");
        // Which write lands last depends on timing, so a single run could pass by luck; the rounds
        // give a wrong order more chances to show.
        for (int round = 0; round < 30; ++round) {
            QFile::remove(file);
            MusicInfo info(file, m_clock);
            std::vector<std::thread> threads;
            for (int t = 0; t < 4; ++t) {
                threads.emplace_back([&info, t] {
                    for (int i = 0; i < 25; ++i) {
                        MusicInfoEntry entry;
                        entry.title = QString::number(i);
                        info.set("file-" + QString::number(t), entry);
                        // Runs at i = 4, 9, 14, 19 and 24, so each thread ends on a reset and
                        // makes 25 + 5 = 30 changes a round.
                        if (i % 5 == 4)
                            info.reset({"file-" + QString::number(t)});
                    }
                });
            }
            for (std::thread &thread : threads)
                thread.join();
            info.waitForWrites();
            MusicInfo reread(file, m_clock);
            for (int t = 0; t < 4; ++t) {
                const QString id = "file-" + QString::number(t);
                QCOMPARE(reread[id], info[id]);
            }
        }
    }

    // Threads that each change their own fields of one song through update lose nothing, and the
    // file ends equal to the table.
    void updatesOfDifferentFieldsAllLand()
    {
        const QString file = path("fields.json");
        MusicInfo info(file, m_clock);
        const QDateTime tried = m_clock.now().addSecs(-60);
        // Each function changes one field and gets its own thread. An update that copied an entry,
        // changed the copy and stored it without holding a lock throughout could put back older
        // values of the other three fields.
        const std::vector<std::function<void(MusicInfoEntry &, int)>> writers = {
            [](MusicInfoEntry &entry, int i) { entry.title = "t" + QString::number(i); },
            [](MusicInfoEntry &entry, int i) { entry.writers = QStringList{"w" + QString::number(i)}; },
            [tried](MusicInfoEntry &entry, int i) { entry.coverTry = tried.addSecs(i); },
            [](MusicInfoEntry &entry, int i) { entry.version = i; },
        };
        std::vector<std::thread> threads;
        for (const auto &writer : writers) {
            threads.emplace_back([&info, &writer] {
                for (int i = 0; i < 200; ++i) {
                    for (int song = 0; song < 3; ++song)
                        info.update("file-" + QString::number(song), [&](MusicInfoEntry &entry) { writer(entry, i); });
                }
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        info.waitForWrites();
        MusicInfoEntry expected;
        // Each thread ends with i = 199 on every song, so its field has that value however the
        // threads interleave; coverTry is then 199 - 60 = 139 seconds past the clock's time.
        expected.title = "t199";
        expected.writers = QStringList{"w199"};
        expected.coverTry = tried.addSecs(199);
        expected.version = 199;
        MusicInfo reread(file, m_clock);
        for (int song = 0; song < 3; ++song) {
            const QString id = "file-" + QString::number(song);
            QCOMPARE(info[id], std::optional(expected));
            QCOMPARE(reread[id], std::optional(expected));
        }
    }

    // An update that changes nothing writes nothing; one on a song without an entry starts blank.
    void updateWritesOnlyChanges()
    {
        const QString file = path("update.json");
        MusicInfo info(file, m_clock);
        // The callback finds a blank entry and leaves it so, but the entry is new to the table,
        // and that alone counts as a change.
        info.update("file-new", [](MusicInfoEntry &entry) { QCOMPARE(entry, MusicInfoEntry{}); });
        info.waitForWrites();
        QVERIFY2(QFile::exists(file), "a blank entry made is written");
        QVERIFY(QFile::remove(file));
        info.update("file-new", [](MusicInfoEntry &) {});
        info.waitForWrites();
        QVERIFY(!QFile::exists(file));
        // Going from no edition to an empty one is a change too, so it reaches the file.
        info.update("file-new", [](MusicInfoEntry &entry) { entry.edition = QString(); });
        info.waitForWrites();
        MusicInfo reread(file, m_clock);
        QCOMPARE(reread["file-new"]->edition, std::optional(QString()));
    }
};

ORVO_TEST_MAIN(MusicInfoTest)
#include "tst_musicinfo.moc"
