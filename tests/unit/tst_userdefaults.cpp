/*
 * Exercises a typed key-value store kept in one JSON file: which values survive a reread, which
 * are refused, when writes happen, and what becomes of a file that is damaged or cannot be
 * written. The usual path is to set values through one UserDefaults, bring a save about, then
 * build a second UserDefaults on the same path, so that the check sees the disk and not the first
 * object's memory. A save comes from the object's destruction, from flush(), or from advancing a
 * ManualClock past the delay. After an advance the tests wait with QTRY or qWaitFor, because the
 * write finishes on a worker and the event loop must turn before its outcome shows.
 */
#include "Platform/UserDefaults.h"

#include "ManualClock.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <cmath>
#include <limits>

namespace {

// A file that cannot be opened reads as empty, the same as an empty one, so comparing the result
// with non-empty bytes also proves that the file exists.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the file held. The bytes are on disk when this returns, since the QFile closes
// as it leaves scope. A failed QVERIFY leaves only this helper: the failure is recorded, but the
// calling test runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Tests that do not depend on the save delay share the system clock in m_clock; the others make a
// ManualClock of their own and move it by hand. Each test works in a fresh temporary folder, so no
// file carries over from one to the next.
class UserDefaultsTest : public QObject
{
    Q_OBJECT

    SystemClock m_clock;

private Q_SLOTS:
    void typesSurviveARestart()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("defaults.json");
        const QDateTime when = QDateTime(QDate(2026, 3, 1), QTime(8, 30), Qt::UTC);
        {
            // Nothing here calls flush() or turns the event loop, so the values reach the file
            // only if the destructor at the end of this scope saves them.
            UserDefaults defaults(path, m_clock);
            defaults.set("b", true);
            defaults.set("i", 42);
            defaults.set("d", 0.5);
            defaults.set("s", "text");
            // The length is passed because the data begins with a zero byte; without it the array
            // would be built as a C string and come out empty.
            defaults.set("data", QByteArray("\x00\x01", 2));
            defaults.set("date", when);
            defaults.set("list", QStringList{"a", "b"});
            defaults.set("dict", QVariantMap{{"n", 1}, {"flag", false}});
        }
        UserDefaults reread(path, m_clock);
        QCOMPARE(reread.boolValue("b"), std::optional<bool>(true));
        QCOMPARE(reread.intValue("i"), std::optional<qint64>(42));
        QCOMPARE(reread.doubleValue("d"), std::optional<double>(0.5));
        QCOMPARE(reread.stringValue("s"), std::optional<QString>("text"));
        QCOMPARE(reread.dataValue("data"), std::optional<QByteArray>(QByteArray("\x00\x01", 2)));
        QCOMPARE(reread.dateValue("date")->toUTC(), when);
        QCOMPARE(reread.stringArrayValue("list"), std::optional<QStringList>({"a", "b"}));
        const QVariantMap dict = *reread.dictionaryValue("dict");
        // Numbers inside a dictionary come back widened: the int 1 that went in is a LongLong on
        // return. The bool stays a bool and does not turn into a number.
        QCOMPARE(dict.value("n").typeId(), int(QMetaType::LongLong));
        QCOMPARE(dict.value("flag").typeId(), int(QMetaType::Bool));
    }

    // Reads do not convert between types: the text "yes" is no bool and true is no integer 1. The
    // one widening checked here is from integer to double, where 3 reads as 3.0.
    void wrongTypeReadsAsAbsent()
    {
        QTemporaryDir dir;
        UserDefaults defaults(dir.filePath("d.json"), m_clock);
        defaults.set("flag", "yes");
        defaults.set("count", true);
        QVERIFY(!defaults.boolValue("flag"));
        QVERIFY(!defaults.intValue("count"));
        QVERIFY(!defaults.stringValue("missing"));
        defaults.set("n", 3);
        QCOMPARE(defaults.doubleValue("n"), std::optional<double>(3.0));
    }

    void damagedFileStartsEmptyAndKeepsGoodEntries()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("d.json");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // An entry is an object whose single key names the type, with integers written as
            // text. Only "good" fits: "bad" holds text that is no number, "odd" has no type around
            // its 5, and "worse" gives a number where a bool belongs. Each is dropped alone,
            // without costing its neighbours.
            file.write(R"({"good": {"int": "7"}, "bad": {"int": "x"}, "odd": 5, "worse": {"bool": 1}})");
        }
        UserDefaults defaults(path, m_clock);
        QCOMPARE(defaults.intValue("good"), std::optional<qint64>(7));
        QVERIFY(!defaults.contains("bad"));
        QVERIFY(!defaults.contains("odd"));
        QVERIFY(!defaults.contains("worse"));

        QFile garbage(dir.filePath("g.json"));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("\xff\xfe not json");
        garbage.close();
        // Bytes that do not parse at all give a usable, empty store.
        UserDefaults empty(garbage.fileName(), m_clock);
        QVERIFY(!empty.contains("good"));
    }

    void writesAreCoalescedAndSignalled()
    {
        ManualClock clock;
        QTemporaryDir dir;
        const QString path = dir.filePath("d.json");
        UserDefaults defaults(path, clock);
        QSignalSpy changed(&defaults, &UserDefaults::changed);
        defaults.set("a", 1);
        defaults.set("a", 2);
        // The signal is immediate and comes once per set(), while the file waits for the clock;
        // that is why it must not exist yet on the next line.
        QCOMPARE(changed.count(), 2);
        QVERIFY(!QFile::exists(path));
        clock.advance(1000);
        QTRY_VERIFY(!defaults.hasPendingChanges());
        QVERIFY(QFile::exists(path));
        QCOMPARE(UserDefaults(path, clock).intValue("a"), std::optional<qint64>(2));
        defaults.remove("a");
        defaults.remove("a");
        // Two sets and one removal make 3. The second remove() finds no key and stays silent.
        QCOMPARE(changed.count(), 3);
    }

    // What the file cannot hold is refused, and the key keeps what it had.
    void unencodableValuesAreRefused_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("invalid date") << QVariant(QDateTime());
        // The URL sits behind an encodable 1, so the check has to reach every element: one bad
        // element refuses the whole list.
        QTest::newRow("list holding a URL") << QVariant(QVariantList{1, QUrl("https://example.org")});
        QTest::newRow("dictionary holding a URL") << QVariant(QVariantMap{{"u", QUrl("file:///tmp")}});
        QTest::newRow("URL") << QVariant(QUrl("https://example.org"));
        // JSON has no way to write NaN or an infinity.
        QTest::newRow("not a number") << QVariant(std::nan(""));
        QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity());
        // 18446744073709551615 is above 9223372036854775807, the largest qint64, and would turn
        // negative if it were cast.
        QTest::newRow("integer past the signed range") << QVariant(std::numeric_limits<quint64>::max());
    }
    void unencodableValuesAreRefused()
    {
        QFETCH(QVariant, value);
        ManualClock clock;
        QTemporaryDir dir;
        const QString path = dir.filePath("d.json");
        UserDefaults defaults(path, clock);
        QVERIFY(defaults.set("key", "before"));
        // Puts "before" on disk and clears the pending state, so that a pending change seen later
        // could only come from a refused set().
        defaults.flush();
        QSignalSpy changed(&defaults, &UserDefaults::changed);
        QVERIFY(!defaults.set("key", value));
        QVERIFY(!defaults.set("other", value));
        QCOMPARE(defaults.stringValue("key"), std::optional<QString>("before"));
        QVERIFY(!defaults.contains("other"));
        QCOMPARE(changed.count(), 0);
        QVERIFY(!defaults.hasPendingChanges());
        QCOMPARE(UserDefaults(path, clock).stringValue("key"), std::optional<QString>("before"));
    }

    // A write that fails keeps the change pending, is retried, and is reported once per run of
    // failures.
    void failedWriteIsKeptRetriedAndReportedOnce()
    {
        ManualClock clock;
        QTemporaryDir dir;
        // The folder the file belongs in is a file, so nothing can be written until it is fixed.
        const QString folder = dir.filePath("config");
        writeFile(folder, "in the way");
        const QString path = folder + "/d.json";
        UserDefaults defaults(path, clock);
        QSignalSpy failed(&defaults, &UserDefaults::saveFailed);
        defaults.set("isDark", true);
        clock.advance(300);
        QTRY_COMPARE(failed.count(), 1);
        // The signal's first argument carries a message, which must not be empty.
        QVERIFY(!failed.first().first().toString().isEmpty());
        QVERIFY(defaults.hasPendingChanges());

        // The retries fail again, silently; each failure schedules the next try.
        QTRY_COMPARE(clock.pendingCount(), 1);
        // Six retries, a minute apart. Waiting for exactly one pending call after each advance
        // matters: the next retry is booked only once the failure has come back, and an earlier
        // advance would find nothing to run. The change made at i == 3 must neither book a second
        // call nor cause a second report.
        for (int i = 0; i < 6; ++i) {
            if (i == 3)
                defaults.set("volume", 0.5);
            clock.advance(60000);
            QTRY_COMPARE(clock.pendingCount(), 1);
        }
        QCOMPARE(failed.count(), 1);
        QVERIFY(defaults.hasPendingChanges());

        // Once the folder can be made, the next retry writes every change.
        QVERIFY(QFile::remove(folder));
        // No set() or flush() comes before this, so the retry alone has to carry both isDark and
        // the volume added during the failures.
        clock.advance(60000);
        QTRY_VERIFY(!defaults.hasPendingChanges());
        UserDefaults reread(path, clock);
        QCOMPARE(reread.boolValue("isDark"), std::optional<bool>(true));
        QCOMPARE(reread.doubleValue("volume"), std::optional<double>(0.5));

        // A later run of failures is reported again.
        QVERIFY(QDir(folder).removeRecursively());
        writeFile(folder, "in the way again");
        defaults.set("isDark", false);
        // flush() fails before it returns, so the count is compared without waiting. It rises to 2
        // because the successful write in between ended the first run of failures.
        defaults.flush();
        QCOMPARE(failed.count(), 2);
        QVERIFY(defaults.hasPendingChanges());
    }

    // A file that could not be read whole is set aside beside it before a new one replaces it, so
    // what the user saved there can still be found.
    void damagedFileIsSetAsideBeforeTheFirstWrite_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        QTest::addColumn<bool>("keepsGoodEntries");
        // The isDark entry is well formed, but the bytes after it break the parse of the whole
        // document, so nothing is kept. In the next row the document parses and only one entry is
        // bad, so "good" survives.
        QTest::newRow("not JSON") << QByteArray("{\"isDark\": {\"bool\": true}, \xff\xfe") << false;
        QTest::newRow("an entry that cannot be read")
            << QByteArray(R"({"good": {"int": "7"}, "isDark": {"bool": "yes"}})") << true;
        QTest::newRow("not an object") << QByteArray(R"([{"isDark": {"bool": true}}])") << false;
    }
    void damagedFileIsSetAsideBeforeTheFirstWrite()
    {
        QFETCH(QByteArray, damaged);
        QFETCH(bool, keepsGoodEntries);
        // The clock is fixed because its time goes into the name of the file set aside: 15 June
        // 2026 at 09:41:07 becomes 20260615-094107.
        ManualClock clock(QDateTime(QDate(2026, 6, 15), QTime(9, 41, 7)));
        QTemporaryDir dir;
        const QString path = dir.filePath("d.json");
        writeFile(path, damaged);
        UserDefaults defaults(path, clock);
        QCOMPARE(defaults.contains("good"), keepsGoodEntries);
        // Loading alone leaves the damaged file untouched; it is moved only when a write is about
        // to replace it.
        QCOMPARE(contents(path), damaged);
        defaults.set("volume", 0.25);
        defaults.flush();

        const QString aside = path + ".damaged-20260615-094107";
        QCOMPARE(contents(aside), damaged);
        UserDefaults reread(path, clock);
        QCOMPARE(reread.doubleValue("volume"), std::optional<double>(0.25));
        QCOMPARE(reread.contains("good"), keepsGoodEntries);
        // Only the first write after reading it sets the file aside.
        defaults.set("volume", 0.5);
        defaults.flush();
        // The two files are d.json and the one set aside.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    }

    // The first store saves as it is destroyed, and the second reads that file and rewrites it. A
    // single file in the folder shows that an ordinary rewrite leaves no copy behind.
    void soundFileIsNotSetAside()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("d.json");
        {
            UserDefaults defaults(path, m_clock);
            defaults.set("a", 1);
        }
        UserDefaults defaults(path, m_clock);
        defaults.set("a", 2);
        defaults.flush();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"d.json"});
    }

    // A large domain is written on a worker: the main thread only hands the values over, changes
    // made meanwhile follow in one more write, and flush() still leaves everything on disk.
    void writesLeaveTheMainThreadAndFlushCompletes()
    {
        ManualClock clock;
        QTemporaryDir dir;
        const QString path = dir.filePath("d.json");
        UserDefaults defaults(path, clock);
        QVariantList big;
        for (int i = 0; i < 200000; ++i)
            big.append(QStringLiteral("photo-%1.jpg").arg(i));
        defaults.set("wallpaperPhotos", big);

        clock.advance(300);
        // Had the write been done inside advance(), the file would be there by now. The 200000
        // entries make the write long enough for this check to come before the worker is done.
        QVERIFY2(!QFile::exists(path), "the write ran on the main thread");
        QVERIFY(defaults.hasPendingChanges());
        // Set while the first write runs: coalesced into the next one.
        defaults.set("isDark", true);
        defaults.set("isDark", false);
        // Time moves on until everything is on disk.
        QVERIFY(QTest::qWaitFor([&] {
            // The follow-up write waits on the manual clock, so each poll moves it on; real time
            // alone would never start that write. Between polls qWaitFor turns the event loop.
            clock.advance(300);
            return !defaults.hasPendingChanges();
        }, OrvoTest::kWaitMs));
        QCOMPARE(UserDefaults(path, clock).boolValue("isDark"), std::optional<bool>(false));

        // The final save at quit: nothing is left pending when flush() returns, even with a
        // write under way.
        defaults.set("volume", 0.3);
        // Starts a write that holds the new volume but not the isDark set after it. flush()
        // therefore has to see that write through and save the later change as well.
        clock.advance(300);
        defaults.set("isDark", true);
        defaults.flush();
        QVERIFY(!defaults.hasPendingChanges());
        UserDefaults reread(path, clock);
        QCOMPARE(reread.doubleValue("volume"), std::optional<double>(0.3));
        QCOMPARE(reread.boolValue("isDark"), std::optional<bool>(true));
        QCOMPARE(reread.arrayValue("wallpaperPhotos")->size(), big.size());
    }
};

ORVO_TEST_MAIN(UserDefaultsTest)
#include "tst_userdefaults.moc"
