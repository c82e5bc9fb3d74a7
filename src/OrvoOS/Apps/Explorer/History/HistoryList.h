#pragma once

#include "Core/Qml/EngineServices.h"
#include "Model/Browser/BrowserHistory.h"

#include <QDate>

#include <memory>
#include <QtQml/qqmlregistration.h>

class Clock;
class HistoryDays;
struct FormatLocale;
class SystemState;

// The History panel's rows: the search results of the history with each entry's day label (the
// section it sits in) and its time of day in the user's regional format. Rows add day and time to
// the history's own.
class HistoryList : public HistorySearchModel
{
    Q_OBJECT
    QML_ELEMENT

public:
    enum Role { dayRole = BrowserHistory::hostRole + 1, timeRole };

    explicit HistoryList(QObject *parent = nullptr);
    ~HistoryList() override;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QDate today() const;
    const HistoryDays &days(const FormatLocale &locale) const;

    mutable EngineService<Clock> m_clock;
    mutable EngineService<SystemState> m_system;
    // The labeller of the locale last asked for.
    mutable std::unique_ptr<HistoryDays> m_days;
};
