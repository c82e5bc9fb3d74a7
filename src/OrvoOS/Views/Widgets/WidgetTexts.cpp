/*
 * Turns temperatures and dates into text through an optional set of regional settings, giving an
 * empty string where there is none.
 */
#include "Views/Widgets/WidgetTexts.h"

#include <cmath>
#include <utility>

WidgetTexts::WidgetTexts(RegionalSettings formats)
    : m_formats(std::move(formats))
{
}

QString WidgetTexts::degrees(double celsius, bool fahrenheit)
{
    // The product is taken first, in floating point, so 9 / 5 is not an integer division: 20 gives
    // 180 / 5 + 32 = 68.
    const double value = fahrenheit ? celsius * 9 / 5 + 32 : celsius;
    // std::round goes half away from zero; the whole number has no negative zero.
    return QString::number(qint64(std::round(value))) + u'°';
}

QString WidgetTexts::degrees(double celsius) const
{
    if (!m_formats)
        return {};
    return degrees(celsius, m_formats->temperatureUnit() == RegionalSettings::Temperature::fahrenheit);
}

QString WidgetTexts::hour(const QDateTime &date) const
{
    return m_formats ? m_formats->hour(date) : QString();
}

QString WidgetTexts::monthName(const QDateTime &date) const
{
    return m_formats ? m_formats->monthName(date) : QString();
}

#include "moc_WidgetTexts.cpp"
