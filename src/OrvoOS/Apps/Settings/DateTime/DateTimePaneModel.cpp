/*
 * Supplies the pane's texts, computed afresh on each read from the system's preferences and
 * PaneFormats. Nothing is cached: a change of the minute, region or hour choice emits
 * textsChanged, and QML reads them all again.
 */
#include "Apps/Settings/DateTime/DateTimePaneModel.h"

#include "Apps/Settings/Formats/PaneFormats.h"
#include "Model/SystemState/SystemState.h"

DateTimePaneModel::DateTimePaneModel(QObject *parent) : QObject(parent) {}

void DateTimePaneModel::setSystem(SystemState *system)
{
    if (m_system == system)
        return;
    // Without this, the old system's preferences would go on refreshing the texts.
    if (m_system)
        m_system->preferences().disconnect(this);
    m_system = system;
    if (system) {
        const Preferences *preferences = &system->preferences();
        connect(preferences, &Preferences::nowChanged, this, &DateTimePaneModel::textsChanged);
        connect(preferences, &Preferences::regionalChoicesChanged, this, &DateTimePaneModel::textsChanged);
        connect(preferences, &Preferences::use24HourChanged, this, &DateTimePaneModel::textsChanged);
    }
    Q_EMIT systemChanged();
    // Also sent for a null system, whose date, time and zone name read as empty.
    Q_EMIT textsChanged();
}

QString DateTimePaneModel::dateLine() const
{
    if (!m_system)
        return {};
    const Preferences &preferences = m_system->preferences();
    return PaneFormats::wideDate(preferences.formats().locale(), preferences.now());
}

QString DateTimePaneModel::timeText() const
{
    if (!m_system)
        return {};
    const Preferences &preferences = m_system->preferences();
    return preferences.formats().time(preferences.now(), false);
}

QString DateTimePaneModel::zoneName() const
{
    if (!m_system)
        return {};
    const Preferences &preferences = m_system->preferences();
    return PaneFormats::timeZoneName(preferences.formats().locale(), zoneId(), preferences.now());
}

// Needs no system. A changed host zone shows at the next textsChanged, as nothing here watches for
// it.
QString DateTimePaneModel::zoneId() const
{
    return PaneFormats::timeZoneId();
}

#include "moc_DateTimePaneModel.cpp"
