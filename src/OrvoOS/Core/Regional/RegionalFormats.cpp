/*
 * Writes dates, times, numbers, money and temperatures as the stored regional choices ask.
 * locale() first merges those choices with the host's settings into one FormatLocale; the date
 * methods then choose an ICU pattern for it and build a formatter with the matching calendar and
 * the host's time zone. The text methods compose the locale anew on each call, while
 * ShortDateTimeFormat builds its formatters once for repeated use. When ICU cannot supply a number
 * formatter, a plain Qt rendering takes its place.
 */
#include "Core/Regional/IcuText.h"
#include "Core/Regional/RegionalSettings.h"

#include <QTimeZone>

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/dtptngen.h>
#include <unicode/numberformatter.h>
#include <unicode/smpdtfmt.h>

namespace {

std::unique_ptr<icu::TimeZone> hostTimeZone()
{
    return std::unique_ptr<icu::TimeZone>(
        icu::TimeZone::createTimeZone(toIcu(QString::fromUtf8(QTimeZone::systemTimeZoneId()))));
}

UDate toUDate(const QDateTime &date)
{
    return UDate(date.toMSecsSinceEpoch());
}

// The calendar system comes from the keyword in icuLocale(). createInstance takes over the time
// zone, hence release(); the result is null when ICU fails.
std::unique_ptr<icu::Calendar> makeCalendar(const FormatLocale &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(hostTimeZone().release(), locale.icuLocale(), status));
    if (U_FAILURE(status))
        return nullptr;
    // A first weekday outside 1–7 (never written by the settings, but possible in stored data) would
    // break week layouts; the locale's own first day stands.
    if (locale.firstWeekday && *locale.firstWeekday >= 1 && *locale.firstWeekday <= 7)
        calendar->setFirstDayOfWeek(UCalendarDaysOfWeek(*locale.firstWeekday));
    return calendar;
}

// A skeleton names the fields only; ICU orders and punctuates them, so "yMd" becomes "M/d/y" in
// en-US. On failure the skeleton itself serves as the pattern, and 19 August 2026 reads "2026819".
icu::UnicodeString bestPattern(const icu::Locale &locale, const QString &skeleton)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status))
        return toIcu(skeleton);
    const icu::UnicodeString pattern = generator->getBestPattern(toIcu(skeleton), status);
    return U_SUCCESS(status) ? pattern : toIcu(skeleton);
}

// The hour field follows the locale's hour cycle, or the user's 12/24-hour choice when made.
QString timeSkeleton(const FormatLocale &locale, bool seconds)
{
    // With seconds a 24-hour locale gets "Hmmss", a 12-hour one "hmmss", to which ICU adds the
    // AM/PM field.
    QString skeleton = locale.resolvedUses24Hour() ? QStringLiteral("Hmm") : QStringLiteral("hmm");
    if (seconds)
        skeleton += QLatin1String("ss");
    return skeleton;
}

// Null when ICU refuses the pattern.
std::unique_ptr<icu::SimpleDateFormat> makeFormatter(const icu::UnicodeString &pattern, const FormatLocale &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    auto formatter = std::make_unique<icu::SimpleDateFormat>(pattern, locale.icuLocale(), status);
    if (U_FAILURE(status))
        return nullptr;
    if (auto calendar = makeCalendar(locale))
        formatter->adoptCalendar(calendar.release());
    // Needed even though makeCalendar() sets the zone: when it returns null, the formatter keeps
    // its own calendar, which takes the zone here.
    formatter->adoptTimeZone(hostTimeZone().release());
    return formatter;
}

// An empty string stands for a missing formatter; shortDate() and ShortDateTimeFormat::text() rely
// on it to fall back.
QString format(const icu::SimpleDateFormat *formatter, const QDateTime &date)
{
    if (!formatter)
        return {};
    icu::UnicodeString text;
    formatter->format(toUDate(date), text);
    return fromIcu(text);
}

QString format(const icu::UnicodeString &pattern, const FormatLocale &locale, const QDateTime &date)
{
    return format(makeFormatter(pattern, locale).get(), date);
}

} // namespace

const QStringList &RegionalSettings::calendars()
{
    static const QStringList list{
        QStringLiteral("gregorian"), QStringLiteral("buddhist"), QStringLiteral("chinese"),
        QStringLiteral("hebrew"),    QStringLiteral("indian"),   QStringLiteral("islamic"),
        QStringLiteral("japanese"),  QStringLiteral("persian"),  QStringLiteral("republicOfChina"),
    };
    return list;
}

// Each pair is the grouping separator, then the decimal separator, the order number() reads. An
// empty first entry means no grouping.
const QList<QStringList> &RegionalSettings::numberFormats()
{
    static const QList<QStringList> list{
        {QStringLiteral(","), QStringLiteral(".")},
        {QStringLiteral("."), QStringLiteral(",")},
        {QStringLiteral("\u202F"), QStringLiteral(",")},
        {QStringLiteral(" "), QStringLiteral(",")},
        {QStringLiteral("\u2019"), QStringLiteral(".")},
        {QString(), QStringLiteral(".")},
        {QString(), QStringLiteral(",")},
    };
    return list;
}

QDateTime RegionalSettings::sampleDate()
{
    // Day 19 cannot be mistaken for a month, and hour 14 shows whether the clock has 12 or 24
    // hours.
    const QDateTime date(QDate(2026, 8, 19), QTime(14, 51, 42), Qt::LocalTime);
    return date.isValid() ? date : QDateTime::currentDateTime();
}

FormatLocale RegionalSettings::locale() const
{
    return locale(HostLocale::current());
}

// A stored choice wins where it is usable; otherwise the host's value fills in, except that the
// week start and measurement come from the host only while no region is chosen. With a region
// chosen they stay empty, so the resolved methods ask ICU for that region: choosing "GB" on a US
// host gives a Monday week start.
FormatLocale RegionalSettings::locale(const HostLocale::Snapshot &host) const
{
    const FormatLocale hostLocale = FormatLocale::host(host);
    FormatLocale result;
    if (!languages.isEmpty())
        result.language = FormatLocale::languageOf(languages.first());
    else if (!host.preferredLanguages.isEmpty())
        result.language = FormatLocale::languageOf(host.preferredLanguages.first());
    else
        result.language = QStringLiteral("en");

    result.region = region.value_or(hostLocale.region);

    // Unknown stored text falls back to the host's calendar, which is already an ICU type.
    const bool known = calendar && calendars().contains(*calendar);
    result.calendar = known ? FormatLocale::calendarType(*calendar) : hostLocale.calendar;

    if (firstWeekday && *firstWeekday >= 1 && *firstWeekday <= 7)
        result.firstWeekday = firstWeekday;
    else if (!region)
        result.firstWeekday = hostLocale.firstWeekday;

    if (measurement) {
        switch (*measurement) {
        case MeasurementChoice::metric:
            result.measurement = HostLocale::Measurement::metric;
            break;
        case MeasurementChoice::us:
            result.measurement = HostLocale::Measurement::us;
            break;
        case MeasurementChoice::uk:
            result.measurement = HostLocale::Measurement::uk;
            break;
        }
    } else if (!region) {
        result.measurement = hostLocale.measurement;
    }

    // Left absent without a choice, even when no region is chosen; resolvedUses24Hour() then goes
    // by the composed locale, not by the host's own clock setting.
    result.uses24Hour = use24Hour;
    return result;
}

std::unique_ptr<icu::Calendar> RegionalSettings::calendarValue() const
{
    return makeCalendar(locale());
}

RegionalSettings::Temperature RegionalSettings::temperatureUnit() const
{
    if (temperature)
        return *temperature;
    return locale().resolvedMeasurement() == HostLocale::Measurement::us ? Temperature::fahrenheit
                                                                         : Temperature::celsius;
}

// Joins the full date pattern and a separate time pattern, so that the time part heeds the stored
// 12/24-hour choice. In the glue {1} stands for the date and {0} for the time; "EEEE, MMMM d, y"
// and "h:mm a" thus meet in one pattern, formatted once.
QString RegionalSettings::longDateTime(const QDateTime &date) const
{
    const FormatLocale composed = locale();
    const icu::Locale icuLocale = composed.icuLocale();
    std::unique_ptr<icu::DateFormat> dateOnly(icu::DateFormat::createDateInstance(icu::DateFormat::kFull, icuLocale));
    icu::UnicodeString datePattern;
    if (auto *simple = dynamic_cast<icu::SimpleDateFormat *>(dateOnly.get()))
        simple->toPattern(datePattern);
    const icu::UnicodeString timePattern = bestPattern(icuLocale, timeSkeleton(composed, false));

    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    icu::UnicodeString glue = U_SUCCESS(status) ? generator->getDateTimeFormat(UDAT_FULL, status)
                                                : icu::UnicodeString(u"{1} {0}");
    glue.findAndReplace(u"{1}", datePattern);
    glue.findAndReplace(u"{0}", timePattern);
    return format(glue, composed, date);
}

QString RegionalSettings::time(const QDateTime &date, bool seconds) const
{
    const FormatLocale composed = locale();
    return format(bestPattern(composed.icuLocale(), timeSkeleton(composed, seconds)), composed, date);
}

QString RegionalSettings::shortDate(const QDateTime &date) const
{
    const FormatLocale composed = locale();
    if (dateFormat) {
        // A stored pattern that ICU refuses, or that yields nothing, leads to the locale's own
        // short date below.
        const QString text = format(toIcu(*dateFormat), composed, date);
        if (!text.isEmpty())
            return text;
    }
    return format(bestPattern(composed.icuLocale(), QStringLiteral("yMd")), composed, date);
}

// Takes the settings as they are now; a later change needs a new object.
ShortDateTimeFormat::ShortDateTimeFormat(const RegionalSettings &settings)
{
    const FormatLocale composed = settings.locale();
    if (settings.dateFormat)
        m_chosenDate = makeFormatter(toIcu(*settings.dateFormat), composed);
    m_date = makeFormatter(bestPattern(composed.icuLocale(), QStringLiteral("yMd")), composed);
    m_time = makeFormatter(bestPattern(composed.icuLocale(), timeSkeleton(composed, false)), composed);
}

// Defined here, where icu::SimpleDateFormat is complete, as deleting the formatters requires.
ShortDateTimeFormat::~ShortDateTimeFormat() = default;

QString ShortDateTimeFormat::text(const QDateTime &date) const
{
    // Same fallback as shortDate(), so both write a date alike.
    QString day = format(m_chosenDate.get(), date);
    if (day.isEmpty())
        day = format(m_date.get(), date);
    return day + QLatin1Char(' ') + format(m_time.get(), date);
}

QString RegionalSettings::menuBarClock(const QDateTime &date) const
{
    const FormatLocale composed = locale();
    // In en-US, 19 August 2026 at 14:51 reads "Wed, Aug 19  2:51 PM".
    return format(bestPattern(composed.icuLocale(), QStringLiteral("MMMEd")), composed, date)
        + QLatin1String("  ") + time(date, false);
}

QString RegionalSettings::hour(const QDateTime &date) const
{
    const FormatLocale composed = locale();
    const QString skeleton = composed.resolvedUses24Hour() ? QStringLiteral("H") : QStringLiteral("ha");
    return format(bestPattern(composed.icuLocale(), skeleton), composed, date);
}

QString RegionalSettings::monthName(const QDateTime &date) const
{
    const FormatLocale composed = locale();
    // LLLL is the stand-alone month name, which some languages write differently inside a full
    // date: Russian "август", not "августа".
    return format(toIcu(QStringLiteral("LLLL")), composed, date);
}

QString RegionalSettings::currency(double amount) const
{
    const FormatLocale composed = locale();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> formatter(icu::NumberFormat::createInstance(composed.icuLocale(), UNUM_CURRENCY, status));
    if (U_FAILURE(status))
        return QString::number(amount, 'f', 2);
    // setCurrency needs a terminated buffer; the temporary string holding it lives until the end
    // of this statement.
    formatter->setCurrency(toIcu(composed.currencyCode()).getTerminatedBuffer(), status);
    icu::UnicodeString text;
    formatter->format(amount, text);
    return fromIcu(text);
}

QString RegionalSettings::number(double value, int maxFractionDigits) const
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> formatter(icu::NumberFormat::createInstance(locale().icuLocale(), UNUM_DECIMAL, status));
    auto *decimal = dynamic_cast<icu::DecimalFormat *>(formatter.get());
    if (U_FAILURE(status) || !decimal)
        return QString::number(value);
    decimal->setMinimumFractionDigits(0);
    // A negative limit counts as 0. With a minimum of 0, trailing zeros go: 1234.5 with a limit of
    // 2 stays "1,234.5" in en-US.
    decimal->setMaximumFractionDigits(std::max(0, maxFractionDigits));
    if (numberSeparators && numberSeparators->size() == 2) {
        icu::DecimalFormatSymbols symbols(*decimal->getDecimalFormatSymbols());
        symbols.setSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol, toIcu(numberSeparators->at(0)));
        symbols.setSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol, toIcu(numberSeparators->at(1)));
        decimal->setDecimalFormatSymbols(symbols);
        // The empty first entry switches grouping off: with an empty string and "," the value
        // 1234.5 reads "1234,5".
        decimal->setGroupingUsed(!numberSeparators->at(0).isEmpty());
    }
    icu::UnicodeString text;
    decimal->format(value, text);
    return text.isEmpty() ? QString::number(value) : fromIcu(text);
}

QString RegionalSettings::temperatureText(double celsius) const
{
    const bool fahrenheit = temperatureUnit() == Temperature::fahrenheit;
    // 21.6 °C becomes 70.88 and, rounded to no decimals, 71 °F.
    const double value = fahrenheit ? celsius * 9.0 / 5.0 + 32.0 : celsius;
    UErrorCode status = U_ZERO_ERROR;
    const icu::number::FormattedNumber formatted =
        icu::number::NumberFormatter::withLocale(locale().icuLocale())
            .unit(fahrenheit ? icu::MeasureUnit::getFahrenheit() : icu::MeasureUnit::getCelsius())
            .unitWidth(UNUM_UNIT_WIDTH_SHORT)
            .precision(icu::number::Precision::maxFraction(0))
            .formatDouble(value, status);
    const icu::UnicodeString text = formatted.toString(status);
    // One check covers both calls above, since ICU carries a failure on in status.
    if (U_FAILURE(status))
        return QString::number(qRound(value)) + (fahrenheit ? QStringLiteral(" °F") : QStringLiteral(" °C"));
    return fromIcu(text);
}
