/*
 * Reads the process's regional settings through Qt, and through ICU for the calendar, and converts
 * them to this program's conventions. Each query reads the system locale anew; current() gathers
 * the answers into one Snapshot. The C locale carries no real region, so identifier() and region()
 * test for it first.
 */
#include "Core/Regional/HostLocale.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

#include <unicode/calendar.h>
#include <unicode/locid.h>

#include <memory>

namespace {

bool isPosix(const QLocale &locale)
{
    return locale.language() == QLocale::C;
}

// A plausible BCP 47 tag: a language subtag, then script, region or variant subtags.
bool isLanguageTag(const QString &text)
{
    static const QRegularExpression tag(QStringLiteral("^[A-Za-z]{2,8}(-[A-Za-z0-9]{1,8})*$"));
    return tag.match(text).hasMatch();
}

} // namespace

namespace HostLocale {

QString identifier()
{
    const QLocale system = QLocale::system();
    return isPosix(system) ? QStringLiteral("en-US") : system.name().replace(u'_', u'-');
}

std::optional<QString> region()
{
    const QLocale system = QLocale::system();
    if (isPosix(system) || system.territory() == QLocale::AnyTerritory)
        return std::nullopt;
    return QLocale::territoryToCode(system.territory());
}

QStringList languages()
{
    // Separators are unified before the duplicate check, so "en_GB" and "en-GB" count as one; the
    // first keeps its place. The pattern needs two letters, so "C" is dropped.
    QStringList result;
    for (QString language : QLocale::system().uiLanguages()) {
        language.replace(u'_', u'-');
        if (isLanguageTag(language) && !result.contains(language))
            result.append(language);
    }
    return result;
}

QStringList preferredLanguages(const std::optional<QStringList> &stored)
{
    if (stored) {
        // One malformed entry discards the whole stored list. The empty check is needed because
        // all_of is true for no elements.
        if (!stored->isEmpty() && std::all_of(stored->begin(), stored->end(), isLanguageTag))
            return *stored;
    }
    return languages();
}

QString calendarType()
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(identifier().toStdString(), status);
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(locale, status));
    if (U_FAILURE(status) || !calendar)
        return QStringLiteral("gregorian");
    return QString::fromLatin1(calendar->getType());
}

// Shifts Qt's numbering by one day: Sunday 7 becomes 1, Monday 1 becomes 2, Saturday 6 becomes 7.
int firstWeekday()
{
    // Qt numbers Monday 1 … Sunday 7.
    return int(QLocale::system().firstDayOfWeek()) % 7 + 1;
}

Measurement measurement()
{
    switch (QLocale::system().measurementSystem()) {
    case QLocale::ImperialUSSystem:
        return Measurement::us;
    case QLocale::ImperialUKSystem:
        return Measurement::uk;
    case QLocale::MetricSystem:
        break;
    }
    return Measurement::metric;
}

bool uses24Hour()
{
    // Qt's time formats mark a 12-hour clock with an AM/PM field ("a", "ap", "A", "AP").
    const QString format = QLocale::system().timeFormat(QLocale::ShortFormat);
    // Letters between single quotes are literal text, so an "a" there is no AM/PM field: "h:mm AP"
    // gives false, "HH:mm" true.
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && (c == u'a' || c == u'A'))
            return false;
    }
    return true;
}

Snapshot current()
{
    // The order must match Snapshot's fields.
    return {identifier(), region(), languages(), calendarType(), firstWeekday(), measurement(), uses24Hour()};
}

} // namespace HostLocale
