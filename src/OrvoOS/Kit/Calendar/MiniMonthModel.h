#pragma once

#include "Core/Clock/Clock.h"
#include "Core/Localization/Localization.h"
#include "Core/Qml/EngineServices.h"
#include "Core/Regional/FormatLocale.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the small month calendar shows for the caller's month: the title, the weekday initials
// and one entry per cell ({date, day, inMonth, today, selected}), in the regional calendar and
// first weekday unless the caller sets a locale of its own. Today and the regional locale come from
// the engine's clock and localisation.
class MiniMonthModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QDate month READ month WRITE setMonth NOTIFY monthChanged)
    Q_PROPERTY(QDate selected READ selected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(QString title READ title NOTIFY contentChanged)
    Q_PROPERTY(QStringList weekdays READ weekdays NOTIFY contentChanged)
    Q_PROPERTY(QVariantList days READ days NOTIFY contentChanged)

public:
    explicit MiniMonthModel(QObject *parent = nullptr);

    QDate month() const { return m_month; }
    void setMonth(QDate month);
    QDate selected() const { return m_selected; }
    void setSelected(QDate selected);
    // Replaces the regional format locale, for callers that show another calendar.
    void setLocale(const FormatLocale &locale);

    QString title() const;
    QStringList weekdays() const;
    QVariantList days() const;

    // The caller's month moved by a number of months, for the chevrons.
    Q_INVOKABLE QDate shifted(int months) const;

    void classBegin() override {}
    // Follows the regional locale's changes from here on.
    void componentComplete() override;

Q_SIGNALS:
    void monthChanged();
    void selectedChanged();
    void contentChanged();

private:
    FormatLocale locale() const;

    QPointer<Clock> m_clock;
    QPointer<Localization> m_localization;
    QDate m_month;
    QDate m_selected;
    std::optional<FormatLocale> m_locale;
};
