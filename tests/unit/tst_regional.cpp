/*
 * Checks the user's regional choices from storage to finished text: the JSON record, the locale
 * built from choices and host, and the numbers, money, temperatures, dates and times written with
 * them. A choice that was not made is absent, which is different from one that equals the default,
 * and most tests turn on that difference. Host values are passed in as a made-up snapshot where
 * fallback is tested; the formatting tests start from a fixed language, region and calendar and
 * then change single choices.
 */
#include "Core/Regional/RegionalSettings.h"

#include "TestMain.h"

#include <QJsonDocument>

#include <unicode/calendar.h>

namespace {

// A complete host, so a test can clear single fields and see what is used instead. Weekdays count
// from 1 for Sunday, as in ICU.
HostLocale::Snapshot usHost()
{
    HostLocale::Snapshot host;
    host.identifier = QStringLiteral("en-US");
    host.region = QStringLiteral("US");
    host.preferredLanguages = {QStringLiteral("en-US")};
    host.calendarType = QStringLiteral("gregorian");
    host.firstWeekday = 1;
    host.measurement = HostLocale::Measurement::us;
    host.uses24Hour = false;
    return host;
}

// Leaves the other choices absent, so hour cycle, week start, units and separators follow the
// region until a test sets them.
RegionalSettings inRegion(const QString &language, const QString &region)
{
    RegionalSettings settings;
    settings.languages = {language};
    settings.region = region;
    settings.calendar = QStringLiteral("gregorian");
    return settings;
}

} // namespace

class RegionalTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void jsonKeepsOnlyTheChoicesMade()
    {
        RegionalSettings settings;
        // With no choice made, the languages are still written, as an empty list; a record without
        // that key is refused when read.
        QCOMPARE(QJsonDocument::fromJson(settings.encoded()).object().keys(), QStringList{"languages"});

        settings.languages = {"en-GB", "zh-Hant"};
        settings.region = "GB";
        settings.calendar = "japanese";
        settings.temperature = RegionalSettings::Temperature::fahrenheit;
        settings.measurement = RegionalSettings::MeasurementChoice::uk;
        settings.firstWeekday = 2;
        settings.dateFormat = "dd/MM/y";
        // Grouping comes first, then the decimal mark. U+202F, a narrow no-break space, also shows
        // that text outside ASCII survives the round trip.
        settings.numberSeparators = QStringList{"\u202F", ","};
        settings.use24Hour = false;
        const QJsonObject object = settings.toJson();
        QCOMPARE(object.value("temperature").toString(), "fahrenheit");
        QCOMPARE(object.value("measurement").toString(), "uk");
        QCOMPARE(RegionalSettings::decoded(settings.encoded()), std::optional(settings));
    }

    // One wrong field refuses the whole record instead of being dropped. Numbers aren't bent to
    // fit either: 2.5 is not rounded to a weekday, and 1 is not taken for true.
    void damagedRecordsFailAsAWhole_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not JSON") << QByteArray("{\"languages\": [");
        QTest::newRow("not an object") << QByteArray("[\"en\"]");
        QTest::newRow("no languages") << QByteArray(R"({"region": "GB"})");
        QTest::newRow("languages not texts") << QByteArray(R"({"languages": ["en", 3]})");
        QTest::newRow("unknown temperature") << QByteArray(R"({"languages": [], "temperature": "kelvin"})");
        QTest::newRow("unknown measurement") << QByteArray(R"({"languages": [], "measurement": "imperial"})");
        QTest::newRow("weekday as text") << QByteArray(R"({"languages": [], "firstWeekday": "2"})");
        QTest::newRow("fractional weekday") << QByteArray(R"({"languages": [], "firstWeekday": 2.5})");
        QTest::newRow("separators not a list") << QByteArray(R"({"languages": [], "numberSeparators": ","})");
        QTest::newRow("24-hour as number") << QByteArray(R"({"languages": [], "use24Hour": 1})");
    }

    void damagedRecordsFailAsAWhole()
    {
        QFETCH(QByteArray, json);
        QVERIFY(!RegionalSettings::decoded(json));
    }

    void absentDiffersFromAnEqualChoice()
    {
        // A null region reads as absent, while false for the 24-hour clock is a choice and is
        // kept. That is why the value differs from one with no hour cycle until false is set there
        // too.
        const auto decoded = RegionalSettings::decoded(R"({"languages": ["fr"], "region": null, "use24Hour": false})");
        QVERIFY(decoded);
        QVERIFY(!decoded->region);
        RegionalSettings absent;
        absent.languages = {"fr"};
        QVERIFY(!(*decoded == absent));
        absent.use24Hour = false;
        QCOMPARE(*decoded, absent);
    }

    void localeFallsBackToTheHost()
    {
        // Without languages and region the host's identifier is used, and its week start and
        // measurement come along. The hour cycle stays unset even though the host states one.
        HostLocale::Snapshot host = usHost();
        host.preferredLanguages.clear();
        host.region.reset();
        const FormatLocale bare = RegionalSettings().locale(host);
        QCOMPARE(bare.identifier(), "en-US");
        QCOMPARE(bare.firstWeekday, std::optional(1));
        QCOMPARE(bare.measurement, std::optional(HostLocale::Measurement::us));
        QVERIFY(!bare.uses24Hour);

        RegionalSettings settings;
        // The identifier is put into hyphen form and its region HK gives way to the chosen DE. The
        // unknown calendar ends as gregorian, and weekday 8 counts as no choice.
        settings.languages = {"zh_Hant_HK"};
        settings.region = "DE";
        settings.calendar = "lunar";
        settings.firstWeekday = 8;
        const FormatLocale chosen = settings.locale(usHost());
        QCOMPARE(chosen.identifier(), "zh-Hant-DE");
        QCOMPARE(chosen.calendar, "gregorian");
        // The host's Sunday and US units are not carried over to the chosen locale. Both stay
        // unset and resolve to what Germany uses: Monday, which is 2, and metric.
        QVERIFY(!chosen.firstWeekday);
        QVERIFY(!chosen.measurement);
        QCOMPARE(chosen.resolvedFirstWeekday(), 2);
        QCOMPARE(chosen.resolvedMeasurement(), HostLocale::Measurement::metric);

        settings.calendar = "republicOfChina";
        settings.firstWeekday = 7;
        settings.use24Hour = true;
        const FormatLocale explicitChoices = settings.locale(usHost());
        QCOMPARE(explicitChoices.calendar, "roc");
        QCOMPARE(explicitChoices.firstWeekday, std::optional(7));
        QCOMPARE(explicitChoices.uses24Hour, std::optional(true));
    }

    void storedWeekdayOutOfRangeKeepsTheLocalesOwn_data()
    {
        QTest::addColumn<std::optional<int>>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("absent") << std::optional<int>() << 2;
        QTest::newRow("zero") << std::optional(0) << 2;
        QTest::newRow("eight") << std::optional(8) << 2;
        QTest::newRow("negative") << std::optional(-1) << 2;
        QTest::newRow("sunday") << std::optional(1) << 1;
    }

    // Asks the finished ICU calendar, so a bad number must have been dropped before it got there.
    // Germany's own start is Monday, 2; the stored 1 shows that a valid choice does replace it.
    void storedWeekdayOutOfRangeKeepsTheLocalesOwn()
    {
        QFETCH(std::optional<int>, stored);
        QFETCH(int, expected);
        RegionalSettings settings = inRegion("de", "DE");
        settings.firstWeekday = stored;
        const auto calendar = settings.calendarValue();
        QVERIFY(calendar);
        UErrorCode status = U_ZERO_ERROR;
        QCOMPARE(int(calendar->getFirstDayOfWeek(status)), expected);
    }

    void numberSeparators_data()
    {
        QTest::addColumn<QVariant>("separators");
        QTest::addColumn<QString>("expected");
        QTest::newRow("locale's own") << QVariant() << "1,234.5";
        QTest::newRow("dot and comma") << QVariant(QStringList{".", ","}) << "1.234,5";
        QTest::newRow("no grouping") << QVariant(QStringList{"", "."}) << "1234.5";
        // Only a list of exactly two entries is used; with one or three the locale's own marks
        // stay. An empty first entry is valid and means no grouping.
        QTest::newRow("one entry ignored") << QVariant(QStringList{"."}) << "1,234.5";
        QTest::newRow("three entries ignored") << QVariant(QStringList{".", ",", " "}) << "1,234.5";
    }

    void numberSeparators()
    {
        QFETCH(QVariant, separators);
        QFETCH(QString, expected);
        RegionalSettings settings = inRegion("en", "US");
        if (separators.isValid())
            settings.numberSeparators = separators.toStringList();
        // The 2 is an upper limit on decimals, not a fixed count: 1234.5 is written without a
        // trailing zero.
        QCOMPARE(settings.number(1234.5, 2), expected);
    }

    void temperatureUnitFollowsTheMeasurementSystem()
    {
        RegionalSettings settings = inRegion("en", "US");
        QCOMPARE(settings.temperatureUnit(), RegionalSettings::Temperature::fahrenheit);
        // Temperatures go in as Celsius: 22 × 9 / 5 + 32 = 71.6, shown as 72. A chosen unit wins
        // over the one the measurement system implies, so 100 reads 212 at the end even with UK
        // units.
        QVERIFY(settings.temperatureText(22).contains("72"));
        settings.measurement = RegionalSettings::MeasurementChoice::uk;
        QCOMPARE(settings.temperatureUnit(), RegionalSettings::Temperature::celsius);
        QVERIFY(settings.temperatureText(22).contains("22"));
        settings.temperature = RegionalSettings::Temperature::fahrenheit;
        QVERIFY(settings.temperatureText(100).contains("212"));
    }

    void currencyFollowsTheRegion()
    {
        QVERIFY(inRegion("en", "GB").currency(12345.67).contains(u'£'));
        // This is the full-width yen sign, which the Japanese locale uses, not the narrow ¥.
        QVERIFY(inRegion("ja", "JP").currency(12345.67).contains(u'￥'));
        // Antarctica has no currency of its own.
        QCOMPARE(inRegion("en", "AQ").currency(5), "$5.00");
    }

    void timesFollowTheHourCycle()
    {
        const QDateTime date(QDate(2026, 8, 19), QTime(14, 51, 42), Qt::LocalTime);
        RegionalSettings settings = inRegion("en", "US");
        // Only the start is compared, because the spacing and day-period mark after it come from
        // ICU's locale data.
        QVERIFY(settings.time(date, false).startsWith("2:51"));
        settings.use24Hour = true;
        QCOMPARE(settings.time(date, false), "14:51");
        QCOMPARE(settings.time(date, true), "14:51:42");
        QVERIFY(settings.longDateTime(date).contains("14:51"));
        QVERIFY(settings.longDateTime(date).contains("Wednesday"));

        const QString clock = settings.menuBarClock(date);
        // Two spaces part date and time, and the clock follows the 24-hour choice made above.
        QCOMPARE(clock, "Wed, Aug 19  14:51");
    }

    void shortDates()
    {
        const QDateTime date(QDate(2026, 8, 19), QTime(14, 51, 42), Qt::LocalTime);
        RegionalSettings settings = inRegion("en", "GB");
        QCOMPARE(settings.shortDate(date), "19/08/2026");
        settings.dateFormat = "y-MM-dd";
        QCOMPARE(settings.shortDate(date), "2026-08-19");
        // A new value also drops the date pattern chosen above, so the Japanese calendar's own
        // short form is used. Its year starts with the era letter, R for Reiwa.
        settings = inRegion("ja", "JP");
        settings.calendar = "japanese";
        QVERIFY(settings.shortDate(date).startsWith(u'R'));
    }

    // Formatters built once write what the one-off formatting writes.
    void datesWithTimesFormatAlike_data()
    {
        QTest::addColumn<RegionalSettings>("settings");
        RegionalSettings chosen = inRegion("en", "GB");
        chosen.dateFormat = "y-MM-dd";
        RegionalSettings twelveHours = inRegion("en", "US");
        twelveHours.use24Hour = false;
        RegionalSettings japanese = inRegion("ja", "JP");
        japanese.calendar = "japanese";
        QTest::newRow("region") << inRegion("de", "DE");
        QTest::newRow("a chosen date format") << chosen;
        QTest::newRow("12-hour clock") << twelveHours;
        QTest::newRow("another calendar") << japanese;
    }

    void datesWithTimesFormatAlike()
    {
        QFETCH(RegionalSettings, settings);
        // One formatter writes both dates, so nothing may carry over from the first to the second.
        // Five past midnight tells the hour cycles apart, 12:05 against 00:05, and 1999 lies in an
        // earlier Japanese era than 2026.
        const ShortDateTimeFormat format(settings);
        for (const QDateTime &date : {QDateTime(QDate(2026, 8, 19), QTime(14, 51, 42), Qt::LocalTime),
                                      QDateTime(QDate(1999, 12, 31), QTime(0, 5), Qt::LocalTime)})
            QCOMPARE(format.text(date), QString(settings.shortDate(date) + u' ' + settings.time(date, false)));
    }
};

ORVO_TEST_MAIN(RegionalTest)
#include "tst_regional.moc"
