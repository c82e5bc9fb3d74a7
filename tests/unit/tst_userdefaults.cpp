#include "Platform/UserDefaults.h"

#include "ManualClock.h"
#include "TestMain.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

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
            UserDefaults defaults(path, m_clock);
            defaults.set("b", true);
            defaults.set("i", 42);
            defaults.set("d", 0.5);
            defaults.set("s", "text");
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
        QCOMPARE(dict.value("n").typeId(), int(QMetaType::LongLong));
        QCOMPARE(dict.value("flag").typeId(), int(QMetaType::Bool));
    }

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
        QCOMPARE(changed.count(), 2);
        QVERIFY(!QFile::exists(path));
        clock.advance(1000);
        QVERIFY(QFile::exists(path));
        QCOMPARE(UserDefaults(path, clock).intValue("a"), std::optional<qint64>(2));
        defaults.remove("a");
        defaults.remove("a");
        QCOMPARE(changed.count(), 3);
    }
};

ORVO_TEST_MAIN(UserDefaultsTest)
#include "tst_userdefaults.moc"
