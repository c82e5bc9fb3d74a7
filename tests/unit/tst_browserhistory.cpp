/*
 * Exercises the stored list of visited pages: what a visit adds or merges, how the list is
 * trimmed, cleared and searched, and how it reaches its JSON file and is read back. A test makes a
 * Fixture, may put a file in place with write(), and then creates the history, through open()
 * where it should be loaded at once. Changes show immediately in entries(), newest first, while
 * the file follows after a delay on the manual clock or at flush().
 */
#include "Model/Browser/BrowserHistory.h"
#include "Model/Browser/BrowserPrefs.h"
#include "Platform/HostDisk.h"
#include "Platform/UserDefaults.h"

#include "FullDisk.h"
#include "ManualClock.h"
#include "TestMain.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

class BrowserHistoryTest : public QObject
{
    Q_OBJECT

private:
    // The order of members matters: defaults needs dir and clock, prefs needs defaults and disk,
    // and history stands last so that it is destroyed while the clock and preferences it was given
    // still exist.
    struct Fixture
    {
        QTemporaryDir dir;
        ManualClock clock;
        UserDefaults defaults{dir.filePath("defaults.json"), clock};
        HostDisk disk;
        BrowserPrefs prefs{defaults, disk, {}, {}};
        QString path = dir.filePath("ExplorerHistory.json");
        std::unique_ptr<BrowserHistory> history;

        // A file to be read has to be written before this call. The model tester is a child of the
        // history, so it checks the model through each later change and goes when the history
        // does.
        BrowserHistory &open()
        {
            history = std::make_unique<BrowserHistory>(path, prefs, clock);
            new QAbstractItemModelTester(history.get(), QAbstractItemModelTester::FailureReportingMode::QtTest, history.get());
            history->waitUntilLoaded();
            return *history;
        }
        void write(const QByteArray &content)
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QByteArray onDisk() const
        {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }
    };

    static QStringList urls(const BrowserHistory &history)
    {
        QStringList list;
        for (const HistoryEntry &e : history.entries())
            list << e.url;
        return list;
    }

private Q_SLOTS:
    // The window is 300 s and open at its end: 299 s after the last visit merges, 300 s makes a
    // second entry.
    void repeatVisitsWithinFiveMinutesMerge()
    {
        Fixture f;
        BrowserHistory &h = f.open();
        h.record(QUrl("https://a.example/"), "A");
        f.clock.advance(299 * 1000);
        h.record(QUrl("https://a.example/"), "");
        QCOMPARE(h.entries().size(), 1);
        QCOMPARE(h.entries().first().title, QStringLiteral("A"));
        QCOMPARE(h.entries().first().date, f.clock.now());
        // Each repeat moves the date, so the window starts again.
        f.clock.advance(299 * 1000);
        h.record(QUrl("https://a.example/"), "A2");
        QCOMPARE(h.entries().size(), 1);
        QCOMPARE(h.entries().first().title, QStringLiteral("A2"));
        f.clock.advance(300 * 1000);
        h.record(QUrl("https://a.example/"), "");
        QCOMPARE(h.entries().size(), 2);
        // Only the newest entry is compared.
        h.record(QUrl("https://b.example/"), "B");
        // a.example is in the list twice already, but b.example is now on top, so this visit
        // becomes the fourth entry.
        h.record(QUrl("https://a.example/"), "A");
        QCOMPARE(h.entries().size(), 4);
    }

    void onlyWebAddressesAreRecordedAndOnlyWhileHistoryIsKept()
    {
        Fixture f;
        BrowserHistory &h = f.open();
        h.record(QUrl("about:blank"), "");
        h.record(QUrl("file:///tmp/x.html"), "");
        h.record(QUrl("data:text/plain,x"), "");
        QVERIFY(h.entries().isEmpty());
        f.prefs.privacy()->setSaveHistory(false);
        h.record(QUrl("https://a.example/"), "A");
        h.updateTitle(QUrl("https://a.example/"), "B");
        QVERIFY(h.entries().isEmpty());
    }

    // Only the top entry takes a new title. Once b.example is recorded, a title that arrives late
    // for a.example is dropped, though that address has just one entry.
    void titlesUpdateOnlyTheNewestEntryOfThatAddress()
    {
        Fixture f;
        BrowserHistory &h = f.open();
        h.record(QUrl("https://a.example/"), "A");
        h.record(QUrl("https://b.example/"), "B");
        h.updateTitle(QUrl("https://a.example/"), "A2");
        QCOMPARE(h.entries().last().title, QStringLiteral("A"));
        h.updateTitle(QUrl("https://b.example/"), "B2");
        QCOMPARE(h.entries().first().title, QStringLiteral("B2"));
    }

    void theListKeepsFiveThousandAfterAVisit()
    {
        Fixture f;
        QJsonArray array;
        for (int i = 0; i < 5002; ++i)
            array.append(QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                     {"url", QStringLiteral("https://e.example/%1").arg(i)},
                                     {"title", ""},
                                     {"date", 700000000.0 - i}});
        f.write(QJsonDocument(array).toJson());
        BrowserHistory &h = f.open();
        // Read as written; only a visit trims.
        QCOMPARE(h.entries().size(), 5002);
        // 5002 entries and the new one make 5003, so three go from the old end: 4999, 5000 and
        // 5001. That leaves 4998 last.
        h.record(QUrl("https://new.example/"), "N");
        QCOMPARE(h.entries().size(), 5000);
        QCOMPARE(h.entries().first().url, QStringLiteral("https://new.example/"));
        QCOMPARE(h.entries().last().url, QStringLiteral("https://e.example/4998"));
    }

    // What could not be read is never lost: the file stays as it is until a change is written,
    // and then moves aside first. Good elements of a partly damaged file are kept.
    void aDamagedFileIsSetAsideBeforeTheFirstWrite_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("garbage") << QByteArray(1024 * 1024, '\x9c') << QStringList();
        // Cut off inside the address. The text as a whole is not valid JSON, so nothing of it is
        // kept, not even the complete id.
        QTest::newRow("truncated") << QByteArray("[{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\",\"url\":\"https://a")
                                   << QStringList();
        QTest::newRow("an object") << QByteArray("{\"url\":\"https://a.example/\"}") << QStringList();
        // The middle element has a malformed id, a number for an address and no date, and is the
        // only one dropped; its neighbours keep their order.
        QTest::newRow("one malformed element")
            << QByteArray("[{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\",\"url\":\"https://a.example/\",\"title\":\"A\",\"date\":1.5},"
                          "{\"id\":\"x\",\"url\":7,\"title\":\"bad\"},"
                          "{\"id\":\"7F9619FF-8B86-D011-B42D-00C04FC964FF\",\"url\":\"https://b.example/\",\"title\":\"B\",\"date\":2}]")
            << QStringList{"https://a.example/", "https://b.example/"};
    }

    void aDamagedFileIsSetAsideBeforeTheFirstWrite()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, kept);
        Fixture f;
        f.write(content);
        BrowserHistory &h = f.open();
        QCOMPARE(urls(h), kept);
        // Dates are stored as seconds since the start of 2001 in UTC, fractions included, so 1.5
        // reads as 1 s and 500 ms after it.
        if (!kept.isEmpty())
            QCOMPARE(h.entries().first().date, QDateTime(QDate(2001, 1, 1), QTime(0, 0, 1, 500), Qt::UTC));
        // Quitting without a change, or clearing nothing, writes nothing.
        h.clear(f.clock.now().addSecs(60));
        // That clear starts a minute ahead of the clock, later than the entries here, so no change
        // is pending.
        h.flush();
        QCOMPARE(f.onDisk(), content);

        h.record(QUrl("https://c.example/"), "C");
        h.flush();
        const QString aside = f.path + ".damaged-" + f.clock.now().toString("yyyyMMdd-HHmmss");
        QFile setAside(aside);
        QVERIFY(setAside.open(QIODevice::ReadOnly));
        QCOMPARE(setAside.readAll(), content);
        BrowserHistory reread(f.path, f.prefs, f.clock);
        reread.waitUntilLoaded();
        QCOMPARE(urls(reread), QStringList{"https://c.example/"} + kept);
        // Only the first write after reading it sets the file aside.
        h.record(QUrl("https://d.example/"), "D");
        h.flush();
        // The history itself and the file set aside. A third would mean that the second write had
        // moved the good file away too.
        QCOMPARE(QDir(f.dir.path()).entryList({"ExplorerHistory*"}, QDir::Files).size(), 2);
    }

    void aHistoryNeverChangedWritesNoFile()
    {
        Fixture f;
        BrowserHistory &h = f.open();
        h.clear();
        // An unknown id removes nothing, just as clearing an empty list does, so neither may
        // schedule a write or leave one for flush().
        h.remove(QStringList{QUuid::createUuid().toString()});
        f.clock.advance(5000);
        h.flush();
        QVERIFY(!QFile::exists(f.path));
    }

    void aFiftyMegabyteFileLoadsOffTheMainThread()
    {
        Fixture f;
        const QString title(2000, QLatin1Char('t'));
        QByteArray big = "[";
        for (int i = 0; i < 24000; ++i) {
            if (i)
                big += ',';
            big += QString::fromUtf8("{\"id\":\"%1\",\"url\":\"https://e.example/%2\",\"title\":\"%3\",\"date\":%4}")
                       .arg(QUuid::createUuid().toString(QUuid::WithoutBraces))
                       .arg(i)
                       .arg(title)
                       .arg(700000000 - i)
                       .toUtf8();
        }
        big += ']';
        // 24,000 elements of about 2,105 bytes, 2,000 of them title, come to some 50.5 million
        // bytes, just above the 50,331,648 asked for. A shorter title or fewer elements would fail
        // here.
        QVERIFY(big.size() > 48 * 1024 * 1024);
        f.write(big);
        QElapsedTimer timer;
        timer.start();
        // Built directly, since open() would wait for the load to finish. The constructor has to
        // return within 100 ms of real time with the file still unread.
        BrowserHistory history(f.path, f.prefs, f.clock);
        QVERIFY(timer.elapsed() < 100);
        QVERIFY(!history.isLoaded());
        // A visit made before the file is read lands on top of what is read.
        history.record(QUrl("https://early.example/"), "E");
        QTRY_VERIFY_WITH_TIMEOUT(history.isLoaded(), 60000);
        // The early visit counts as a change, so it and the 24,000 entries read are trimmed to
        // 5,000.
        QCOMPARE(history.entries().size(), 5000);
        QCOMPARE(history.entries().first().url, QStringLiteral("https://early.example/"));
    }

    // Steady browsing, a visit every 300 ms, still reaches the disk soon after the first visit.
    void steadyVisitsAreWrittenWithinTwoSeconds()
    {
        Fixture f;
        BrowserHistory &h = f.open();
        // Each visit restarts the 400 ms delay, which alone would put the write at 1800 + 400 =
        // 2200 ms. The clock stops at 2100 ms, so the last visit is on disk only if the write
        // stops waiting about 2 s after the first.
        for (int i = 0; i < 7; ++i) {
            h.record(QUrl(QStringLiteral("https://e.example/%1").arg(i)), "E");
            f.clock.advance(300);
        }
        QTRY_VERIFY(f.onDisk().contains("e.example/6"));
    }

    void writesAreDebouncedAndFlushWritesAtOnce()
    {
        Fixture f;
        BrowserHistory &h = f.open();
        h.record(QUrl("https://a.example/"), "A");
        f.clock.advance(300);
        h.record(QUrl("https://b.example/"), "B");
        // 399 ms after b.example is 699 ms after a.example. Still nothing is written, so the
        // second visit restarted the 400 ms delay; one more millisecond sets it off, with both
        // visits in the file.
        f.clock.advance(399);
        h.waitUntilLoaded();
        QVERIFY(f.onDisk().isEmpty());
        f.clock.advance(1);
        QTRY_VERIFY(f.onDisk().contains("b.example"));
        QVERIFY(f.onDisk().contains("a.example"));

        h.record(QUrl("https://c.example/"), "C");
        h.flush();
        QVERIFY(f.onDisk().contains("c.example"));
        // The delayed write of that change never comes after the flush: the file stays as it is
        // made here once every write has landed.
        f.write("sentinel");
        // A second is well past the 400 ms delay. After reset() below, h refers to a destroyed
        // object and must not be used.
        f.clock.advance(1000);
        f.history.reset();
        QCOMPARE(f.onDisk(), QByteArray("sentinel"));
    }

    // A disk that fills during a write keeps the file as last written and says so once; the
    // entries stay and the next write, with room again, takes them all.
    void aFullDiskKeepsTheFileAndIsToldOnce()
    {
        Fixture f;
        BrowserHistory &h = f.open();
        QSignalSpy failed(&h, &BrowserHistory::saveFailed);
        h.record(QUrl("https://a.example/"), "A");
        h.flush();
        const QByteArray before = f.onDisk();
        QVERIFY(before.contains("a.example"));
        {
            // Lasts to the end of the inner block, so the flush() after it has room again. Both
            // writes inside fail, yet saveFailed comes once.
            const FullDisk full(64);
            for (const char *address : {"https://b.example/", "https://c.example/"}) {
                h.record(QUrl(address), QString(400, 'B'));
                h.flush();
            }
        }
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(f.onDisk(), before);
        // Nothing was recorded since the failure, so this writes only because a failed write
        // leaves its changes pending.
        h.flush();
        QVERIFY(f.onDisk().contains("c.example"));
        QCOMPARE(failed.count(), 1);
    }

    void clearRemovesFromAMomentOnAndRemoveById()
    {
        Fixture f;
        BrowserHistory &h = f.open();
        h.record(QUrl("https://a.example/"), "A");
        f.clock.advance(400 * 1000);
        const QDateTime moment = f.clock.now();
        h.record(QUrl("https://b.example/"), "B");
        f.clock.advance(400 * 1000);
        h.record(QUrl("https://c.example/"), "C");
        // The limit is inclusive: b.example is dated exactly at moment and goes with the later
        // c.example, and only the older a.example stays.
        h.clear(moment);
        QCOMPARE(urls(h), QStringList{"https://a.example/"});
        h.record(QUrl("https://d.example/"), "D");
        h.remove(QSet<QUuid>{h.entries().last().id});
        QCOMPARE(urls(h), QStringList{"https://d.example/"});
    }

    void searchMatchesTitleOrAddressIgnoringCase_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        // Blanks are trimmed from the query, and an empty one finds everything, newest first.
        QTest::newRow("spaces only") << "  \t" << QStringList{"https://www.b.example/news", "https://a.example/"};
        QTest::newRow("title") << "café" << QStringList{"https://a.example/"};
        QTest::newRow("title other case") << "CAFÉ" << QStringList{"https://a.example/"};
        QTest::newRow("accent differs") << "cafe" << QStringList{};
        QTest::newRow("address only") << " news " << QStringList{"https://www.b.example/news"};
    }

    void searchMatchesTitleOrAddressIgnoringCase()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        Fixture f;
        BrowserHistory &h = f.open();
        h.record(QUrl("https://a.example/"), "Le Café");
        h.record(QUrl("https://www.b.example/news"), "Daily");
        QStringList result;
        for (const HistoryEntry &e : h.search(query))
            result << e.url;
        QCOMPARE(result, found);
        QCOMPARE(h.entries().first().host(), QStringLiteral("b.example"));
    }
};

ORVO_TEST_MAIN(BrowserHistoryTest)
#include "tst_browserhistory.moc"
