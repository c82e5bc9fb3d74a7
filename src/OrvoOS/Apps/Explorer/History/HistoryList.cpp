/*
 * Adds two computed columns, day label and time, to the history search results. Both start from
 * the base model's date role and follow the user's regional settings, with default settings when
 * no system state is available. Other roles pass straight through.
 */
#include "Apps/Explorer/History/HistoryList.h"

#include "Apps/Explorer/History/HistoryDays.h"
#include "Core/Clock/Clock.h"
#include "Model/SystemState/SystemState.h"

HistoryList::HistoryList(QObject *parent)
    : HistorySearchModel(parent)
{
}

HistoryList::~HistoryList() = default;

QVariant HistoryList::data(const QModelIndex &index, int role) const
{
    if (role != dayRole && role != timeRole)
        return HistorySearchModel::data(index, role);
    const QDateTime date = HistorySearchModel::data(index, BrowserHistory::dateRole).toDateTime();
    const SystemState *system = m_system.of(this);
    const RegionalSettings formats = system ? system->preferences().formats() : RegionalSettings();
    if (role == timeRole)
        return formats.time(date, false);
    // Today is read afresh on each request, so labels asked for after midnight use the new date.
    return days(formats.locale()).label(date, today());
}

QHash<int, QByteArray> HistoryList::roleNames() const
{
    QHash<int, QByteArray> names = HistorySearchModel::roleNames();
    names.insert(dayRole, "day");
    names.insert(timeRole, "time");
    return names;
}

QDate HistoryList::today() const
{
    const Clock *clock = m_clock.of(this);
    return (clock ? clock->now() : QDateTime::currentDateTime()).toLocalTime().date();
}

const HistoryDays &HistoryList::days(const FormatLocale &locale) const
{
    // The labeller is rebuilt only when the locale differs; the returned reference is valid until
    // that happens.
    if (!m_days || !(m_days->locale() == locale))
        m_days = std::make_unique<HistoryDays>(locale);
    return *m_days;
}

#include "moc_HistoryList.cpp"
