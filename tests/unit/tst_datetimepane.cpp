/*
 * Checks the texts of a date and time pane against a system state whose manual clock stands at
 * Monday, June 15, 2026, 21:41. The pane tests change a preference through the system state and
 * then read the pane, so they show that the pane follows the preference. The zone test uses no
 * pane: it calls the name formatter directly with a locale of its own.
 */
#include "Apps/Settings/DateTime/DateTimePaneModel.h"
#include "Apps/Settings/Formats/PaneFormats.h"
#include "Model/SystemState/SystemState.h"

#include "ManualClock.h"
#include "SystemParts.h"
#include "TestMain.h"

#include <QSignalSpy>

namespace {

// Member order matters: the system state is built from the clock and the parts, and the pane comes
// last so that it is destroyed while the system it points to still exists.
struct DateTimePaneFixture
{
    ManualClock clock{QDateTime(QDate(2026, 6, 15), QTime(21, 41))};
    SystemParts parts{clock};
    SystemState system{clock, parts.defaults, parts.localization, parts.confirm};
    DateTimePaneModel pane;

    DateTimePaneFixture()
    {
        // Language, region and the 12-hour clock are fixed before the pane gets the system,
        // because the expected texts are US English.
        RegionalSettings choices;
        choices.languages = {QStringLiteral("en-US")};
        choices.region = QStringLiteral("US");
        system.preferences().setRegionalChoices(choices);
        system.preferences().setUse24Hour(false);
        pane.setSystem(&system);
    }
};

FormatLocale english()
{
    FormatLocale locale;
    locale.language = QStringLiteral("en");
    locale.region = QStringLiteral("US");
    return locale;
}

} // namespace

class DateTimePaneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void twentyFourHourSwitchChangesTheClock()
    {
        DateTimePaneFixture f;
        // Start and end are checked apart, since locale data differ in the kind of space they put
        // before PM.
        QVERIFY2(f.pane.timeText().startsWith(QStringLiteral("9:41")), qPrintable(f.pane.timeText()));
        QVERIFY(f.pane.timeText().endsWith(QStringLiteral("PM")));
        QSignalSpy changed(&f.pane, &DateTimePaneModel::textsChanged);
        f.system.preferences().setUse24Hour(true);
        // One preference change must give exactly one signal.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(f.pane.timeText(), "21:41");
        f.system.preferences().setUse24Hour(false);
        QVERIFY(f.pane.timeText().endsWith(QStringLiteral("PM")));
    }

    void dateLineFollowsTheChosenCalendar()
    {
        DateTimePaneFixture f;
        QCOMPARE(f.pane.dateLine(), "Monday, June 15, 2026");
        // Starting from the current choices changes the calendar alone and keeps language and
        // region.
        RegionalSettings choices = f.system.preferences().regionalChoices();
        choices.calendar = QStringLiteral("hebrew");
        f.system.preferences().setRegionalChoices(choices);
        // June 15, 2026 falls in the Hebrew year 5786. Only the year is looked for, which leaves
        // wording and order to the locale data.
        QVERIFY2(f.pane.dateLine().contains(QStringLiteral("5786")), qPrintable(f.pane.dateLine()));
    }

    void zoneNames_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("name");
        // The date passed below is in June, when Berlin keeps summer time, yet the standard name
        // is expected.
        QTest::newRow("a zone with a standard name") << "Europe/Berlin" << "Central European Standard Time";
        QTest::newRow("a zone without one shows its identifier") << "Etc/GMT+5" << "Etc/GMT+5";
        QTest::newRow("an unknown zone") << "Nowhere/Atlantis" << "Nowhere/Atlantis";
    }
    void zoneNames()
    {
        QFETCH(QString, zone);
        QFETCH(QString, name);
        QCOMPARE(PaneFormats::timeZoneName(english(), zone, QDateTime(QDate(2026, 6, 15), QTime(12, 0))), name);
    }
};

// A class with Q_OBJECT in a .cpp file needs its generated moc code included after the class.
ORVO_TEST_MAIN(DateTimePaneTest)
#include "tst_datetimepane.moc"
