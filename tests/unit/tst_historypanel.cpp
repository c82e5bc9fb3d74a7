/*
 * Exercises the logic behind the history panel: day labels, the start of each clear, the row and
 * clear menus, searching, and which addresses may be opened. The fixture writes visits to a file
 * in a temporary folder, loads them into a BrowserHistory and hands that to HistoryCommands; menu
 * actions change this shared history, and the tests read it back through urls(). Dates are derived
 * from one fixed moment, where the manual clock also starts, so the results do not depend on the
 * day of the run.
 */
#include "Apps/Explorer/History/HistoryCommands.h"
#include "Apps/Explorer/History/HistoryDays.h"
#include "Model/Browser/BrowserHistory.h"
#include "Model/Browser/BrowserPrefs.h"
#include "Platform/HostDisk.h"
#include "Platform/UserDefaults.h"

#include "ManualClock.h"
#include "TestMain.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// A Monday morning, late enough that the last hour and today differ: 06:41 is today but not within
// the hour.
const QDateTime kNow(QDate(2026, 6, 15), QTime(9, 41));

// Gives each visit a fresh id, so two visits to one address can still be told apart.
HistoryEntry visit(const QString &url, const QDateTime &date, const QString &title = QString())
{
    return HistoryEntry{QUuid::createUuid(), url, title, date};
}

// Holds one history and what it depends on. The order of members matters: commands is handed a raw
// pointer to the history, so it is declared after it and destroyed first, and dir comes first so
// that its folder outlives the objects given paths inside it.
struct HistoryPanelFixture
{
    QTemporaryDir dir;
    ManualClock clock{kNow};
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json")), clock};
    HostDisk disk;
    BrowserPrefs prefs{defaults, disk, {}, {}};
    std::unique_ptr<BrowserHistory> history;
    HistoryCommands commands;

    explicit HistoryPanelFixture(const QList<HistoryEntry> &entries)
    {
        const QString path = dir.filePath(QStringLiteral("ExplorerHistory.json"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(HistoryFile::encode(entries));
        // Closing flushes the buffered bytes; BrowserHistory is given the same path next.
        file.close();
        history = std::make_unique<BrowserHistory>(path, prefs, clock);
        // Without this wait the tests could index entries that are not there yet.
        history->waitUntilLoaded();
        commands.use(clock);
        commands.setHistory(history.get());
    }

    QStringList urls() const
    {
        QStringList result;
        for (const HistoryEntry &entry : history->entries())
            result.append(entry.url);
        return result;
    }
    // Rows shift when visits are removed, so an id has to be looked up again by its present row
    // after each change.
    QString idOf(int row) const { return history->entries().at(row).id.toString(QUuid::WithoutBraces); }
};

FormatLocale locale(const QString &language, const QString &region)
{
    FormatLocale locale;
    locale.language = language;
    locale.region = region;
    return locale;
}

} // namespace

class HistoryPanelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Labels go by calendar day, not by elapsed hours: 23:59:59 on 14 June is under ten hours
    // before 09:41 and is still Yesterday, while 23:59:59 on the 15th lies ahead and is Today.
    void dayLabels_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("label");
        const QDate today = kNow.date();
        QTest::newRow("this morning") << QDateTime(today, QTime(0, 0)) << "en" << "US" << "Today";
        QTest::newRow("late tonight") << QDateTime(today, QTime(23, 59, 59)) << "en" << "US" << "Today";
        QTest::newRow("last minute of yesterday") << QDateTime(today.addDays(-1), QTime(23, 59, 59)) << "en" << "US"
                                                  << "Yesterday";
        QTest::newRow("first minute of yesterday") << QDateTime(today.addDays(-1), QTime(0, 0)) << "en" << "US"
                                                   << "Yesterday";
        QTest::newRow("two days ago, US order") << QDateTime(today.addDays(-2), QTime(12, 0)) << "en" << "US"
                                                << "Saturday, June 13";
        // Same language as the row before; the region alone turns the day and month round.
        QTest::newRow("two days ago, British order") << QDateTime(today.addDays(-2), QTime(12, 0)) << "en" << "GB"
                                                     << "Saturday, 13 June";
        QTest::newRow("German") << QDateTime(today.addDays(-2), QTime(12, 0)) << "de" << "DE" << "Samstag, 13. Juni";
        // Day and month equal today's, so a comparison that ignored the year would say Today. The
        // label itself carries no year.
        QTest::newRow("a year ago") << QDateTime(today.addYears(-1), QTime(12, 0)) << "en" << "US" << "Sunday, June 15";
    }
    void dayLabels()
    {
        QFETCH(QDateTime, date);
        QFETCH(QString, language);
        QFETCH(QString, region);
        QFETCH(QString, label);
        QCOMPARE(HistoryDays(locale(language, region)).label(date, kNow.date()), label);
    }

    void clearRanges_data()
    {
        QTest::addColumn<int>("range");
        QTest::addColumn<QDateTime>("start");
        QTest::newRow("last hour") << int(HistoryCommands::ClearRange::lastHour) << kNow.addSecs(-3600);
        QTest::newRow("today") << int(HistoryCommands::ClearRange::today) << QDateTime(kNow.date(), QTime(0, 0));
        QTest::newRow("today and yesterday") << int(HistoryCommands::ClearRange::todayAndYesterday)
                                             << QDateTime(kNow.date().addDays(-1), QTime(0, 0));
        QTest::newRow("all") << int(HistoryCommands::ClearRange::all) << QDateTime();
    }
    void clearRanges()
    {
        QFETCH(int, range);
        QFETCH(QDateTime, start);
        QCOMPARE(HistoryCommands::clearStart(HistoryCommands::ClearRange(range), kNow), start);
    }

    // The Clear History menu: its four clears, and Clear All only when there is history.
    void theClearMenu()
    {
        // The visits fall at 09:40 and 06:41 today, 09:41 yesterday and 09:41 on 10 June, one for
        // each successive clear to remove.
        HistoryPanelFixture f({visit(QStringLiteral("https://a.example/now"), kNow.addSecs(-60)),
                   visit(QStringLiteral("https://b.example/morning"), kNow.addSecs(-3 * 3600)),
                   visit(QStringLiteral("https://c.example/yesterday"), kNow.addDays(-1)),
                   visit(QStringLiteral("https://d.example/old"), kNow.addDays(-5))});
        MenuItems menu = f.commands.clearMenu();
        QStringList titles;
        for (const MenuItem &item : menu.items)
            titles.append(item.title);
        QCOMPARE(titles, (QStringList{"Clear the Last Hour", "Clear Today", "Clear Today and Yesterday", QString(),
                                      "Clear All History"}));
        // The untitled row at index 3 counts too, which puts Clear All at 4.
        QVERIFY(menu.items.at(4).enabled);

        // One menu serves all four clears, so its actions have to work on the history as it stands
        // when they run.
        menu.items.at(0).action();
        QCOMPARE(f.urls().size(), 3);
        menu.items.at(1).action();
        QCOMPARE(f.urls().size(), 2);
        menu.items.at(2).action();
        QCOMPARE(f.urls(), QStringList{"https://d.example/old"});
        menu.items.at(4).action();
        QVERIFY(f.urls().isEmpty());
        QVERIFY(!f.commands.clearMenu().items.at(4).enabled);
    }

    // "Remove All from" takes every visit of the site in the whole history, with and without
    // "www.", and leaves other hosts alone, however they are spelt.
    void removingASite()
    {
        HistoryPanelFixture f({visit(QStringLiteral("https://www.example.com/a"), kNow, QStringLiteral("Found")),
                   visit(QStringLiteral("https://example.com/b"), kNow.addSecs(-10), QStringLiteral("Hidden by search")),
                   visit(QStringLiteral("https://Example.org/c"), kNow.addSecs(-20)),
                   visit(QStringLiteral("https://sub.example.com/d"), kNow.addSecs(-30))});
        MenuItems menu = f.commands.rowMenu(f.idOf(0));
        QCOMPARE(menu.items.size(), 5);
        QCOMPARE(menu.items.at(4).title, QStringLiteral("Remove All from example.com"));
        menu.items.at(4).action();
        QCOMPARE(f.urls(), (QStringList{"https://Example.org/c", "https://sub.example.com/d"}));

        // Row 1 is now sub.example.com, since the site's two visits are gone.
        f.commands.removeVisit(f.idOf(1));
        QCOMPARE(f.urls(), QStringList{"https://Example.org/c"});
    }

    // A history may hold far more entries than it keeps after a visit: a query is searched
    // elsewhere, so typing never waits for it. The rows of the query before stay until the answer
    // comes, only the newest query's answer shows, and a visit meanwhile is searched too.
    void aHugeHistoryIsSearchedOffTheMainThread()
    {
        QList<HistoryEntry> entries;
        entries.reserve(100000);
        for (int i = 0; i < 100000; ++i) {
            // The remainder 7 occurs at i = 7, 25007, 50007 and 75007, hence the four matches
            // expected below.
            const QString title = i % 25000 == 7 ? QStringLiteral("A needle in it") : QStringLiteral("Page %1").arg(i);
            entries.append(visit(QStringLiteral("https://site%1.example/%2").arg(i % 100).arg(i), kNow.addSecs(-i), title));
        }
        HistoryPanelFixture f(entries);
        HistorySearchModel model;
        model.setHistory(f.history.get());
        QCOMPARE(model.rowCount(), 100000);
        model.setQuery(QStringLiteral("needl"));
        QCOMPARE(model.rowCount(), 100000);
        model.setQuery(QStringLiteral("NEEDLE"));
        QTRY_COMPARE(model.rowCount(), 4);

        // "page 1" matches 11111 of these titles, so its answer could not pass for the two rows
        // expected of the query that replaces it.
        model.setQuery(QStringLiteral("page 1"));
        model.setQuery(QStringLiteral("needle in"));
        // The two matches left are this visit and the entry at i = 7, so the trimming has dropped
        // 25007 and older.
        f.history->record(QUrl(QStringLiteral("https://needle.example/")), QStringLiteral("Needle in a haystack"));
        // The visit trims the history to the entries it keeps; the answer about the entries before
        // is searched again.
        QTRY_COMPARE(model.rowCount(), 2);
        // The count may reach 2 while a search is still pending; waiting for it shows that a late
        // answer does not change the rows.
        model.waitUntilSearched();
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(0, 0).data(BrowserHistory::urlRole).toString(), QStringLiteral("https://needle.example/"));
    }

    // Only addresses that parse and that stored addresses may open are opened, and the panel
    // closes after; Copy Link puts the address on the clipboard as text.
    void openingAndCopying()
    {
        HistoryPanelFixture f({visit(QStringLiteral("https://a.example/page"), kNow),
                   visit(QStringLiteral("javascript:alert(1)"), kNow.addSecs(-10)),
                   visit(QStringLiteral("https://not an address"), kNow.addSecs(-20)),
                   visit(QStringLiteral("file:///etc/passwd"), kNow.addSecs(-30))});
        QSignalSpy opened(&f.commands, &HistoryCommands::openRequested);
        QSignalSpy closed(&f.commands, &HistoryCommands::closeRequested);
        f.commands.open(f.idOf(1));
        f.commands.open(f.idOf(2));
        f.commands.open(f.idOf(3));
        QCOMPARE(opened.size(), 0);
        QCOMPARE(closed.size(), 0);
        f.commands.rowMenu(f.idOf(0)).items.at(0).action();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().first().toUrl(), QUrl(QStringLiteral("https://a.example/page")));
        QCOMPARE(closed.size(), 1);

        // Copying has no such filter: an address that would not open is copied as it is written.
        f.commands.rowMenu(f.idOf(2)).items.at(1).action();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://not an address"));
    }
};

ORVO_TEST_MAIN(HistoryPanelTest)
#include "tst_historypanel.moc"
