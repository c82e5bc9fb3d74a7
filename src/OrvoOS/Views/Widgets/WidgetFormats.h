#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class SystemState;

// The widgets' texts in the effective regional settings (the regional choices with the system's
// 24-hour setting): temperatures, hour labels and month names. `revision` moves whenever those
// settings change, so bindings that pass it along are evaluated again at once.
class WidgetFormats : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SystemState *system READ system WRITE setSystem NOTIFY systemChanged)
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    explicit WidgetFormats(QObject *parent = nullptr);

    SystemState *system() const { return m_system; }
    void setSystem(SystemState *system);
    int revision() const { return m_revision; }

    // A whole number of degrees in the temperature unit, halves away from zero: "-1°", "68°".
    Q_INVOKABLE QString degrees(double celsius) const;
    Q_INVOKABLE QString hour(const QDateTime &date) const;
    Q_INVOKABLE QString monthName(const QDateTime &date) const;

    static QString degrees(double celsius, bool fahrenheit);

Q_SIGNALS:
    void systemChanged();
    void revisionChanged();

private:
    void bump();

    QPointer<SystemState> m_system;
    int m_revision = 0;
};
