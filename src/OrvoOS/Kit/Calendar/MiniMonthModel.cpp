/*
 * Feeds a small month calendar by passing the caller's month and the effective locale to MonthGrid
 * each time the title, weekdays or days are read. Nothing is cached: the setters and the locale
 * connection emit contentChanged, and QML then reads the values again. The clock and localisation
 * are looked up on completion; until then no day is marked as today and the host's format applies.
 */
#include "Kit/Calendar/MiniMonthModel.h"

#include "Kit/Calendar/MonthGrid.h"
#include "Core/Localization/Localization.h"
#include "Core/Properties/AssignChanged.h"

#include <QDateTime>
#include <QVariantMap>

MiniMonthModel::MiniMonthModel(QObject *parent)
    : QObject(parent)
{
}

void MiniMonthModel::componentComplete()
{
    m_clock = engineService<Clock>(this);
    m_localization = engineService<Localization>(this);
    if (!m_localization)
        return;
    connect(m_localization, &Localization::formatLocaleChanged, this, [this] {
        // A locale set by the caller hides the regional one, so a regional change then alters
        // nothing shown.
        if (!m_locale)
            Q_EMIT contentChanged();
    });
    Q_EMIT contentChanged();
}

void MiniMonthModel::setMonth(QDate month)
{
    if (month == m_month)
        return;
    // Another day of the same month draws the same grid.
    const bool sameGrid = m_month.isValid() && month.isValid() && MonthGrid::sameMonth(m_month, month, locale());
    m_month = month;
    Q_EMIT monthChanged();
    // Moving from 3 to 20 March in a Gregorian locale emits monthChanged alone, which spares QML
    // from rebuilding the cells.
    if (!sameGrid)
        Q_EMIT contentChanged();
}

void MiniMonthModel::setSelected(QDate selected)
{
    if (!assignChanged(m_selected, selected))
        return;
    Q_EMIT selectedChanged();
    // The selected mark is part of each cell, so the days must be read again.
    Q_EMIT contentChanged();
}

void MiniMonthModel::setLocale(const FormatLocale &locale)
{
    if (assignChanged(m_locale, locale))
        Q_EMIT contentChanged();
}

FormatLocale MiniMonthModel::locale() const
{
    if (m_locale)
        return *m_locale;
    return m_localization ? m_localization->formatLocale() : FormatLocale::host();
}

QString MiniMonthModel::title() const
{
    return MonthGrid::title(m_month, locale());
}

QStringList MiniMonthModel::weekdays() const
{
    return MonthGrid::weekdaySymbols(locale(), false);
}

QVariantList MiniMonthModel::days() const
{
    const FormatLocale format = locale();
    // Without a clock this is an invalid date, which equals no cell.
    const QDate today = m_clock ? m_clock->now().date() : QDate();
    QVariantList cells;
    for (const QDate &day : MonthGrid::monthDays(m_month, format)) {
        cells << QVariantMap{
            {QStringLiteral("date"), day},
            {QStringLiteral("day"), MonthGrid::dayNumber(day, format)},
            {QStringLiteral("inMonth"), MonthGrid::sameMonth(day, m_month, format)},
            {QStringLiteral("today"), day == today},
            {QStringLiteral("selected"), m_selected.isValid() && day == m_selected},
        };
    }
    return cells;
}

// Returns the new date without storing it; the caller has to set month to move the calendar.
QDate MiniMonthModel::shifted(int months) const
{
    return MonthGrid::addingMonths(m_month, months, locale());
}

#include "moc_MiniMonthModel.cpp"
