#pragma once

#include "Core/Clock/Clock.h"
#include "Core/Qml/EngineServices.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The clock widget's time, read from the engine's clock at each whole second while it runs and
// left standing while it does not: a closed widgets panel costs nothing.
class WidgetClock : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(bool use24Hour READ use24Hour WRITE setUse24Hour NOTIFY use24HourChanged)
    // The second (0–59) and the time text of the last reading.
    Q_PROPERTY(int second READ second NOTIFY secondChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    explicit WidgetClock(QObject *parent = nullptr);

    bool running() const { return m_running; }
    void setRunning(bool running);
    bool use24Hour() const { return m_use24Hour; }
    void setUse24Hour(bool use24Hour);
    int second() const { return m_second; }
    QString text() const { return m_text; }

Q_SIGNALS:
    void runningChanged();
    void use24HourChanged();
    void secondChanged();
    void textChanged();

private:
    void tick();
    void show(const QTime &time);

    EngineService<Clock> m_clock;
    bool m_running = false;
    bool m_use24Hour = true;
    int m_second = 0;
    QTime m_time;
    QString m_text;
    Scheduled m_next;
};
