/*
 * Translates between the option texts of the formats card and RegionalSettings. The option
 * functions list the texts, the "with" functions return changed settings and leave the caller's
 * untouched, and the title functions apply an option in the same way before formatting a sample
 * with it. An unset optional and the empty text stand for each other throughout.
 */
#include "Apps/Settings/LanguageRegion/FormatChoices.h"

namespace FormatChoices {

const QStringList &datePatterns()
{
    static const QStringList list{
        QStringLiteral("d/M/y"),  QStringLiteral("dd/MM/y"), QStringLiteral("d/M/yy"),  QStringLiteral("dd/MM/yy"),
        QStringLiteral("M/d/y"),  QStringLiteral("MM/dd/y"), QStringLiteral("M/d/yy"),  QStringLiteral("y-MM-dd"),
        QStringLiteral("y/MM/dd"), QStringLiteral("y/M/d"),  QStringLiteral("d.M.y"),   QStringLiteral("dd.MM.y"),
        QStringLiteral("d-M-y"),  QStringLiteral("dd-MM-y"),
    };
    return list;
}

QStringList dateFormatOptions()
{
    return QStringList{QString()} + datePatterns();
}

QStringList numberFormatOptions()
{
    QStringList options{QString()};
    for (const QStringList &pair : RegionalSettings::numberFormats())
        options.append(encodedSeparators(pair));
    return options;
}

QString encodedSeparators(const std::optional<QStringList> &separators)
{
    return separators ? separators->join(QLatin1Char('|')) : QString();
}

std::optional<QStringList> decodedSeparators(const QString &option)
{
    if (option.isEmpty())
        return std::nullopt;
    const QStringList pair = option.split(QLatin1Char('|'));
    // Text without exactly one "|" is refused: ",|." gives "," and ".", while "," alone or "a|b|c"
    // gives none.
    if (pair.size() != 2)
        return std::nullopt;
    return pair;
}

RegionalSettings withRegion(const RegionalSettings &choices, const QString &region)
{
    // Starts from fresh settings, not from a copy, which is what resets the calendar, first
    // weekday, date format and separators. A field that should outlive a change of region must be
    // copied here by name.
    RegionalSettings result;
    result.languages = choices.languages;
    result.use24Hour = choices.use24Hour;
    result.region = region;
    return result;
}

RegionalSettings withCalendar(RegionalSettings choices, const QString &calendar)
{
    choices.calendar = calendar;
    return choices;
}

RegionalSettings withFirstWeekday(RegionalSettings choices, int weekday)
{
    // A weekday outside 1 to 7 leaves the earlier choice in place, so 0 or 8 changes nothing.
    if (weekday >= 1 && weekday <= 7)
        choices.firstWeekday = weekday;
    return choices;
}

RegionalSettings withDateFormat(RegionalSettings choices, const QString &option)
{
    choices.dateFormat = option.isEmpty() ? std::nullopt : std::optional<QString>(option);
    return choices;
}

RegionalSettings withNumberFormat(RegionalSettings choices, const QString &option)
{
    // An option that is no pair clears the choice just as the empty text does, since both decode
    // to nullopt.
    choices.numberSeparators = decodedSeparators(option);
    return choices;
}

QString dateFormatTitle(const RegionalSettings &effective, const QString &option)
{
    // The option replaces the date format held in the effective settings; the empty one removes
    // it, so the sample does not repeat the current choice.
    return withDateFormat(effective, option).shortDate(RegionalSettings::sampleDate());
}

QString numberFormatTitle(const RegionalSettings &effective, const QString &option)
{
    return withNumberFormat(effective, option).number(1234567.89, 2);
}

QString measurementShown(const FormatLocale &locale)
{
    switch (locale.resolvedMeasurement()) {
    case HostLocale::Measurement::us:
        return QStringLiteral("us");
    case HostLocale::Measurement::uk:
        return QStringLiteral("uk");
    case HostLocale::Measurement::metric:
        // Leaving the switch here, with no default case, lets a compiler warn when an enumerator
        // is added.
        break;
    }
    return QStringLiteral("metric");
}

} // namespace FormatChoices
