#include "Views/Widgets/WidgetFormats.h"

#include "Model/SystemState/SystemState.h"

#include <cmath>

WidgetFormats::WidgetFormats(QObject *parent)
    : QObject(parent)
{
}

void WidgetFormats::setSystem(SystemState *system)
{
    if (system == m_system)
        return;
    if (m_system)
        m_system->preferences().disconnect(this);
    m_system = system;
    if (system) {
        const Preferences *preferences = &system->preferences();
        connect(preferences, &Preferences::use24HourChanged, this, &WidgetFormats::bump);
        connect(preferences, &Preferences::regionalChoicesChanged, this, &WidgetFormats::bump);
    }
    Q_EMIT systemChanged();
    bump();
}

void WidgetFormats::bump()
{
    ++m_revision;
    Q_EMIT revisionChanged();
}

QString WidgetFormats::degrees(double celsius, bool fahrenheit)
{
    const double value = fahrenheit ? celsius * 9 / 5 + 32 : celsius;
    // std::round goes half away from zero; the whole number has no negative zero.
    return QString::number(qint64(std::round(value))) + u'°';
}

QString WidgetFormats::degrees(double celsius) const
{
    const bool fahrenheit = m_system
        && m_system->preferences().formats().temperatureUnit() == RegionalSettings::Temperature::fahrenheit;
    return degrees(celsius, fahrenheit);
}

QString WidgetFormats::hour(const QDateTime &date) const
{
    return m_system ? m_system->preferences().formats().hour(date) : QString();
}

QString WidgetFormats::monthName(const QDateTime &date) const
{
    return m_system ? m_system->preferences().formats().monthName(date) : QString();
}
