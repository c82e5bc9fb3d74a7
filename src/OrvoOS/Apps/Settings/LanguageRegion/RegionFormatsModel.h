#pragma once

#include "Model/Regions/Regions.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class SystemState;
struct RegionalSettings;

Q_MOC_INCLUDE("Model/SystemState/SystemState.h")

// The formats card: its two sample lines and, for each control, the options, their titles, the
// value shown and the write. Everything is read under the effective settings (the choices with the
// clock's 24-hour preference); a write goes through the choices' setter, which saves it and
// refreshes the format locale.
class RegionFormatsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SystemState *system READ system WRITE setSystem NOTIFY systemChanged)
    Q_PROPERTY(QString sampleLine READ sampleLine NOTIFY formatsChanged)
    Q_PROPERTY(QString samplesLine READ samplesLine NOTIFY formatsChanged)
    Q_PROPERTY(QStringList regionOptions READ regionOptions NOTIFY systemChanged)
    Q_PROPERTY(QString region READ region NOTIFY formatsChanged)
    Q_PROPERTY(QStringList calendarOptions READ calendarOptions CONSTANT)
    Q_PROPERTY(QString calendar READ calendar NOTIFY formatsChanged)
    // "celsius" or "fahrenheit".
    Q_PROPERTY(QString temperature READ temperature NOTIFY formatsChanged)
    // "metric", "us" or "uk".
    Q_PROPERTY(QString measurement READ measurement NOTIFY formatsChanged)
    Q_PROPERTY(int firstWeekday READ firstWeekday NOTIFY formatsChanged)
    Q_PROPERTY(QStringList dateFormatOptions READ dateFormatOptions CONSTANT)
    Q_PROPERTY(QString dateFormat READ dateFormat NOTIFY formatsChanged)
    Q_PROPERTY(QStringList numberFormatOptions READ numberFormatOptions CONSTANT)
    Q_PROPERTY(QString numberFormat READ numberFormat NOTIFY formatsChanged)

public:
    explicit RegionFormatsModel(QObject *parent = nullptr);

    SystemState *system() const { return m_system; }
    void setSystem(SystemState *system);

    QString sampleLine() const;
    QString samplesLine() const;
    QStringList regionOptions() const { return m_regionCodes; }
    QString region() const;
    static QStringList calendarOptions();
    QString calendar() const;
    QString temperature() const;
    QString measurement() const;
    int firstWeekday() const;
    static QStringList dateFormatOptions();
    QString dateFormat() const;
    static QStringList numberFormatOptions();
    QString numberFormat() const;

    Q_INVOKABLE QString regionTitle(const QString &code) const;
    Q_INVOKABLE QString calendarTitle(const QString &calendar) const;
    Q_INVOKABLE QString weekdayTitle(int weekday) const;
    Q_INVOKABLE QString dateFormatTitle(const QString &option) const;
    Q_INVOKABLE QString numberFormatTitle(const QString &option) const;
    // Keys of the unit choices, which the radio buttons look up.
    Q_INVOKABLE static QString temperatureTitle(const QString &unit);
    Q_INVOKABLE static QString measurementTitle(const QString &system);

    Q_INVOKABLE void chooseRegion(const QString &code);
    Q_INVOKABLE void chooseCalendar(const QString &calendar);
    Q_INVOKABLE void chooseTemperature(const QString &unit);
    Q_INVOKABLE void chooseMeasurement(const QString &system);
    Q_INVOKABLE void chooseFirstWeekday(int weekday);
    Q_INVOKABLE void chooseDateFormat(const QString &option);
    Q_INVOKABLE void chooseNumberFormat(const QString &option);

Q_SIGNALS:
    void systemChanged();
    void formatsChanged();

private:
    RegionalSettings effective() const;
    RegionalSettings choices() const;
    void setChoices(const RegionalSettings &choices);

    QPointer<SystemState> m_system;
    // The region picker's names in the interface language; the first pair of a code wins.
    QStringList m_regionCodes;
    QHash<QString, QString> m_regionNames;
};
