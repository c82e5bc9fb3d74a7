/*
 * Pins down the month grid behind a small calendar, first through the static MonthGrid calls, then
 * through MiniMonthModel, and last through the MiniMonth item created in a QML engine. The
 * MonthGrid and model cases pass in a FormatLocale made by formats() and compare the result with
 * fixed dates or symbols. February 2026 recurs because it begins on a Sunday and has 28 days, so
 * it fills exactly four weeks when Sunday comes first and spills into a fifth when Monday does.
 */
#include "Kit/Calendar/MiniMonthModel.h"
#include "Kit/Calendar/MonthGrid.h"

#include "App/QmlModule.h"
#include "TestMain.h"
#include "TestServices.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

#include <QSignalSpy>

namespace {

// Weekdays count from 1 for Sunday to 7 for Saturday, unlike QDate::dayOfWeek(), where Monday is
// 1. Passing no firstWeekday leaves the choice to the region.
FormatLocale formats(const QString &language, const QString &region, std::optional<int> firstWeekday,
                     const QString &calendar = QStringLiteral("gregorian"))
{
    FormatLocale locale;
    locale.language = language;
    locale.region = region;
    locale.firstWeekday = firstWeekday;
    locale.calendar = calendar;
    return locale;
}

// Splits at single spaces, so a doubled space in the text would add an empty symbol to the
// expected row.
QStringList words(const char16_t *text)
{
    return QString::fromUtf16(text).split(QLatin1Char(' '));
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data runs first and supplies the rows
// for the slot it is named after.
class CalendarTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gridsHoldWholeWeeksFromTheFirstWeekday_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<std::optional<int>>("firstWeekday");
        QTest::addColumn<int>("cells");
        QTest::addColumn<QDate>("firstCell");
        QTest::newRow("february starting on the first weekday: 4 weeks")
            << QDate(2026, 2, 14) << std::optional<int>(1) << 28 << QDate(2026, 2, 1);
        // February 1 is a Sunday, the last column here, so six January days lead: 6 + 28 = 34,
        // rounded up to 35 cells.
        QTest::newRow("same february with monday first: 5 weeks")
            << QDate(2026, 2, 14) << std::optional<int>(2) << 35 << QDate(2026, 1, 26);
        // August 1 is a Saturday: 6 leading days + 31 = 37, which needs six weeks, or 42 cells.
        QTest::newRow("31 days from the last weekday: 6 weeks")
            << QDate(2026, 8, 31) << std::optional<int>(1) << 42 << QDate(2026, 7, 26);
        QTest::newRow("region's own first weekday (Sunday in the US)")
            << QDate(2026, 3, 1) << std::optional<int>() << 35 << QDate(2026, 3, 1);
        // February 1, 2028 is a Tuesday, so January 30 and 31 lead: 2 + 29 = 31, rounded up to 35.
        QTest::newRow("leap february") << QDate(2028, 2, 29) << std::optional<int>(1) << 35 << QDate(2028, 1, 30);
    }

    void gridsHoldWholeWeeksFromTheFirstWeekday()
    {
        QFETCH(QDate, month);
        QFETCH(std::optional<int>, firstWeekday);
        QFETCH(int, cells);
        QFETCH(QDate, firstCell);
        const QList<QDate> grid = MonthGrid::monthDays(month, formats(QStringLiteral("en"), QStringLiteral("US"), firstWeekday));
        QCOMPARE(grid.size(), cells);
        QCOMPARE(grid.first(), firstCell);
        QCOMPARE(grid.last(), firstCell.addDays(cells - 1));
    }

    void otherCalendarsGridTheirOwnMonths()
    {
        // A Hebrew month spans 29 or 30 days that do not line up with the Gregorian months.
        const FormatLocale hebrew = formats(QStringLiteral("en"), QStringLiteral("DE"), std::nullopt, QStringLiteral("hebrew"));
        const QDate day(2026, 3, 25);
        const QList<QDate> grid = MonthGrid::monthDays(day, hebrew);
        QCOMPARE(grid.size() % 7, 0);
        QCOMPARE(grid.first().dayOfWeek(), 1); // Germany's weeks start on Monday
        QList<int> numbers;
        // Cells from the neighbouring months are dropped, so what remains must count 1, 2, 3 and
        // so on without a gap, up to 29 or 30.
        for (const QDate &cell : grid) {
            if (MonthGrid::sameMonth(cell, day, hebrew))
                numbers << MonthGrid::dayNumber(cell, hebrew);
        }
        QVERIFY(numbers.size() == 29 || numbers.size() == 30);
        for (int i = 0; i < numbers.size(); ++i)
            QCOMPARE(numbers.at(i), i + 1);
    }

    void weekdayRowStartsWithTheFirstWeekday_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<std::optional<int>>("firstWeekday");
        QTest::addColumn<bool>("shortSymbols");
        QTest::addColumn<QStringList>("row");
        QTest::newRow("sunday first, initials") << QStringLiteral("en") << std::optional<int>(1) << false
                                                << words(u"S M T W T F S");
        QTest::newRow("monday first, initials") << QStringLiteral("en") << std::optional<int>(2) << false
                                                << words(u"M T W T F S S");
        QTest::newRow("saturday first, short") << QStringLiteral("en") << std::optional<int>(7) << true
                                               << words(u"Sat Sun Mon Tue Wed Thu Fri");
        // The region passed below is US for every row, so this one also shows that the language
        // alone picks the names.
        QTest::newRow("german short") << QStringLiteral("de") << std::optional<int>(2) << true
                                      << words(u"Mo Di Mi Do Fr Sa So");
    }

    void weekdayRowStartsWithTheFirstWeekday()
    {
        QFETCH(QString, language);
        QFETCH(std::optional<int>, firstWeekday);
        QFETCH(bool, shortSymbols);
        QFETCH(QStringList, row);
        QCOMPARE(MonthGrid::weekdaySymbols(formats(language, QStringLiteral("US"), firstWeekday), shortSymbols), row);
    }

    void titleAndChevronSteps()
    {
        const FormatLocale us = formats(QStringLiteral("en"), QStringLiteral("US"), std::nullopt);
        QCOMPARE(MonthGrid::title(QDate(2026, 3, 9), us), QStringLiteral("March 2026"));
        // February has no 31st, so the day is clamped to the 28th instead of running over into
        // March.
        QCOMPARE(MonthGrid::addingMonths(QDate(2026, 1, 31), 1, us), QDate(2026, 2, 28));
        QCOMPARE(MonthGrid::addingMonths(QDate(2026, 1, 15), -1, us), QDate(2025, 12, 15));
    }

    void modelRedrawsOnlyForAnotherMonth()
    {
        MiniMonthModel model;
        model.setLocale(formats(QStringLiteral("en"), QStringLiteral("US"), 1));
        model.setMonth(QDate(2026, 2, 3));
        model.setSelected(QDate(2026, 2, 10));
        // Attached after the setup calls, so that their signals are not counted.
        QSignalSpy content(&model, &MiniMonthModel::contentChanged);
        model.setMonth(QDate(2026, 2, 20));
        QCOMPARE(content.count(), 0);
        model.setMonth(QDate(2026, 3, 1));
        QCOMPARE(content.count(), 1);

        model.setMonth(QDate(2026, 2, 3));
        const QVariantList days = model.days();
        QCOMPARE(days.size(), 28);
        // The grid starts on February 1, so index 9 is the 10th. The selection made earlier has
        // survived the trip to March and back.
        const QVariantMap tenth = days.at(9).toMap();
        QCOMPARE(tenth.value(QStringLiteral("day")).toInt(), 10);
        QVERIFY(tenth.value(QStringLiteral("selected")).toBool());
        // Counted from the date last given to setMonth(), February 3, with the day kept.
        QCOMPARE(model.shifted(1), QDate(2026, 3, 3));
    }

    void viewDrawsTheCallersMonth()
    {
        TestServices services;
        QQmlEngine &engine = services.engine();
        QQmlComponent component(&engine);
        // JavaScript months count from 0, so this is February 14. The handler writes the edited
        // value back, since the caller owns the month.
        component.setData(R"(
            import QtQuick
            import OrvoOS
            MiniMonth {
                width: 160
                month: new Date(2026, 1, 14)
                pickable: true
                onMonthEdited: value => month = value
            }
        )", QUrl());
        // Declared after the services, so the view is destroyed before the engine it lives in.
        std::unique_ptr<QObject> view(component.create());
        QVERIFY2(view, qPrintable(component.errorString()));
        auto *days = view->findChild<QQuickItem *>(QStringLiteral("miniMonthDays"));
        QVERIFY(days);
        // A lower bound, because the first weekday is not set here: February 2026 takes 28 cells
        // or 35 depending on it.
        QVERIFY(days->childItems().size() >= 28);
        auto *title = view->findChild<QQuickItem *>(QStringLiteral("miniMonthTitle"));
        QVERIFY(!title->property("text").toString().isEmpty());
    }
};

// The moc output has to be included below, after the class, because a Q_OBJECT class defined in a
// .cpp file has no header for moc to work from.
ORVO_TEST_MAIN(CalendarTest)
#include "tst_calendar.moc"
