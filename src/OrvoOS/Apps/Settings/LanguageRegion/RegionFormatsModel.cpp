/*
 * Supplies the formats card with samples, options and current values, and writes the user's picks
 * back. What is shown mostly comes from effective(), the formats the preferences work out, while
 * the date and number format pickers read the bare choices(). A write copies choices(), changes
 * one part and passes the whole to setChoices(), which emits nothing: the preferences' signals,
 * connected in setSystem(), come back as formatsChanged and refresh the card. Region codes and
 * names are gathered once for each system set.
 */
#include "Apps/Settings/LanguageRegion/RegionFormatsModel.h"

#include "Apps/Settings/Formats/PaneFormats.h"
#include "Apps/Settings/LanguageRegion/FormatChoices.h"
#include "Core/Localization/Localization.h"
#include "Core/Regional/LocaleNames.h"
#include "Model/SystemState/SystemState.h"

namespace {

// English when no localization is installed.
QString interfaceLanguage()
{
    const Localization *localization = Localization::installed();
    return localization ? localization->code() : QStringLiteral("en");
}

// The pane's samples are of the system's clock: the same minute every part of it shows.
QDateTime sampleNow(const SystemState *system)
{
    // Without a system the computer's own clock stands in.
    return system ? system->preferences().now() : QDateTime::currentDateTime();
}

} // namespace

RegionFormatsModel::RegionFormatsModel(QObject *parent) : QObject(parent) {}

void RegionFormatsModel::setSystem(SystemState *system)
{
    if (m_system == system)
        return;
    // Otherwise a system no longer shown would keep refreshing the card.
    if (m_system)
        m_system->preferences().disconnect(this);
    m_system = system;
    // Emptied first, so the new system's regions are not appended to the old ones and a null
    // system leaves the picker empty.
    m_regionCodes.clear();
    m_regionNames.clear();
    if (system) {
        const Preferences *preferences = &system->preferences();
        // The samples depend on three things, the choices, the 24-hour setting and the current
        // time, so each of them refreshes the card.
        connect(preferences, &Preferences::regionalChoicesChanged, this, &RegionFormatsModel::formatsChanged);
        connect(preferences, &Preferences::use24HourChanged, this, &RegionFormatsModel::formatsChanged);
        connect(preferences, &Preferences::nowChanged, this, &RegionFormatsModel::formatsChanged);
        for (const RegionName &region : Regions::named(interfaceLanguage())) {
            // Keeps the code list and the name table in step, with one picker row per code.
            if (m_regionNames.contains(region.code))
                continue;
            m_regionCodes.append(region.code);
            m_regionNames.insert(region.code, region.name);
        }
    }
    Q_EMIT systemChanged();
    Q_EMIT formatsChanged();
}

// Writes start from this and not from effective(), so that formats the preferences merely derived
// are not saved as if the user had chosen them.
RegionalSettings RegionFormatsModel::choices() const
{
    return m_system ? m_system->preferences().regionalChoices() : RegionalSettings();
}

RegionalSettings RegionFormatsModel::effective() const
{
    return m_system ? m_system->preferences().formats() : RegionalSettings();
}

void RegionFormatsModel::setChoices(const RegionalSettings &choices)
{
    // Without a system the write is dropped.
    if (m_system)
        m_system->preferences().setRegionalChoices(choices);
}

QString RegionFormatsModel::sampleLine() const
{
    return PaneFormats::fullDateTime(effective().locale(), sampleNow(m_system));
}

QString RegionFormatsModel::samplesLine() const
{
    const RegionalSettings settings = effective();
    const QDateTime now = sampleNow(m_system);
    const QString gap = QStringLiteral("     ");
    // The amounts have thousands and decimals, so a change of separators can be seen in the line.
    return settings.shortDate(now) + QStringLiteral(", ") + settings.time(now, false) + gap
        + settings.currency(12345.67) + gap + settings.number(4567.89, 2) + gap + settings.temperatureText(25);
}

QString RegionFormatsModel::region() const
{
    const QString code = effective().locale().region;
    // A locale without a region still needs a value for the picker to show.
    return code.isEmpty() ? QStringLiteral("US") : code;
}

QStringList RegionFormatsModel::calendarOptions()
{
    return RegionalSettings::calendars();
}

QString RegionFormatsModel::calendar() const
{
    return PaneFormats::calendarText(effective().locale());
}

QString RegionFormatsModel::temperature() const
{
    return RegionalSettings::rawValue(effective().temperatureUnit());
}

QString RegionFormatsModel::measurement() const
{
    return FormatChoices::measurementShown(effective().locale());
}

int RegionFormatsModel::firstWeekday() const
{
    return effective().locale().resolvedFirstWeekday();
}

QStringList RegionFormatsModel::dateFormatOptions()
{
    return FormatChoices::dateFormatOptions();
}

QString RegionFormatsModel::dateFormat() const
{
    // Empty while no date format has been chosen.
    return choices().dateFormat.value_or(QString());
}

QStringList RegionFormatsModel::numberFormatOptions()
{
    return FormatChoices::numberFormatOptions();
}

QString RegionFormatsModel::numberFormat() const
{
    return FormatChoices::encodedSeparators(choices().numberSeparators);
}

QString RegionFormatsModel::regionTitle(const QString &code) const
{
    // Falls back to the code, which is also what happens without a system, when the table is
    // empty.
    return m_regionNames.value(code, code);
}

QString RegionFormatsModel::calendarTitle(const QString &calendar) const
{
    // Named in the language of the format locale, unlike the regions, which use the interface
    // language.
    return LocaleNames::calendar(calendar, effective().locale().identifier());
}

QString RegionFormatsModel::weekdayTitle(int weekday) const
{
    const QStringList names = PaneFormats::weekdayNames(effective().locale());
    // Weekdays count from 1 and the list from 0, so weekday 1 reads names.at(0). A number outside
    // the list is shown as it is: 9 gives "9".
    return weekday >= 1 && weekday <= names.size() ? names.at(weekday - 1) : QString::number(weekday);
}

QString RegionFormatsModel::temperatureTitle(const QString &unit)
{
    // Anything other than "celsius" gets the Fahrenheit title.
    return unit == QLatin1String("celsius") ? textKey(QStringLiteral("Celsius (°C)"))
                                            : textKey(QStringLiteral("Fahrenheit (°F)"));
}

QString RegionFormatsModel::measurementTitle(const QString &system)
{
    if (system == QLatin1String("us"))
        return textKey(QStringLiteral("US"));
    if (system == QLatin1String("uk"))
        return textKey(QStringLiteral("UK"));
    // Every value other than "us" and "uk" ends here.
    return textKey(QStringLiteral("Metric"));
}

QString RegionFormatsModel::dateFormatTitle(const QString &option) const
{
    return FormatChoices::dateFormatTitle(effective(), option);
}

QString RegionFormatsModel::numberFormatTitle(const QString &option) const
{
    return FormatChoices::numberFormatTitle(effective(), option);
}

void RegionFormatsModel::chooseRegion(const QString &code)
{
    // An empty code is ignored; other codes are passed on without a check against the picker's
    // list.
    if (!code.isEmpty())
        setChoices(FormatChoices::withRegion(choices(), code));
}

void RegionFormatsModel::chooseCalendar(const QString &calendar)
{
    if (RegionalSettings::calendars().contains(calendar))
        setChoices(FormatChoices::withCalendar(choices(), calendar));
}

void RegionFormatsModel::chooseTemperature(const QString &unit)
{
    // A text that names no unit gives no value, and then nothing is written. The other choices are
    // carried over in the copy.
    if (const auto temperature = RegionalSettings::temperatureFromRaw(unit)) {
        RegionalSettings next = choices();
        next.temperature = temperature;
        setChoices(next);
    }
}

void RegionFormatsModel::chooseMeasurement(const QString &system)
{
    // Works as chooseTemperature does: an unknown text leaves the choices alone.
    if (const auto measurement = RegionalSettings::measurementFromRaw(system)) {
        RegionalSettings next = choices();
        next.measurement = measurement;
        setChoices(next);
    }
}

void RegionFormatsModel::chooseFirstWeekday(int weekday)
{
    // The same numbering from 1 as in weekdayTitle(); numbers outside the week are ignored.
    if (weekday >= 1 && weekday <= 7)
        setChoices(FormatChoices::withFirstWeekday(choices(), weekday));
}

void RegionFormatsModel::chooseDateFormat(const QString &option)
{
    // The option goes to FormatChoices as it is, with no check here.
    setChoices(FormatChoices::withDateFormat(choices(), option));
}

void RegionFormatsModel::chooseNumberFormat(const QString &option)
{
    setChoices(FormatChoices::withNumberFormat(choices(), option));
}

#include "moc_RegionFormatsModel.cpp"
