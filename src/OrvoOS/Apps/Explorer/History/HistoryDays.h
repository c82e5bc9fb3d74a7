#pragma once

#include "Core/Regional/FormatLocale.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <memory>

U_NAMESPACE_BEGIN
class DateFormat;
U_NAMESPACE_END

// The History panel's day sections: consecutive entries with one label share a section.
class HistoryDays
{
public:
    explicit HistoryDays(const FormatLocale &locale);
    ~HistoryDays();

    const FormatLocale &locale() const { return m_locale; }

    // "Today", "Yesterday" (localisation keys), else the weekday, day and month in the locale's
    // own order ("Monday, 7 December").
    QString label(const QDateTime &date, const QDate &today) const;

private:
    FormatLocale m_locale;
    std::unique_ptr<icu::DateFormat> m_format;
};
