/*
 * Hands QML a newly built WidgetTexts on each read and signals textsChanged when the preferences
 * behind it change.
 */
#include "Views/Widgets/WidgetFormats.h"

#include "Model/SystemState/SystemState.h"

WidgetFormats::WidgetFormats(QObject *parent)
    : QObject(parent)
{
}

void WidgetFormats::setSystem(SystemState *system)
{
    if (system == m_system)
        return;
    // Both connections made below start at the preferences object, so they are dropped here, while
    // m_system still leads to the old one.
    if (m_system)
        m_system->preferences().disconnect(this);
    m_system = system;
    if (system) {
        const Preferences *preferences = &system->preferences();
        connect(preferences, &Preferences::use24HourChanged, this, &WidgetFormats::textsChanged);
        connect(preferences, &Preferences::regionalChoicesChanged, this, &WidgetFormats::textsChanged);
    }
    Q_EMIT systemChanged();
    Q_EMIT textsChanged();
}

WidgetTexts WidgetFormats::texts() const
{
    return m_system ? WidgetTexts(m_system->preferences().formats()) : WidgetTexts();
}

#include "moc_WidgetFormats.cpp"
