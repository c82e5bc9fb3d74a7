#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class SystemState;

Q_MOC_INCLUDE("Model/SystemState/SystemState.h")

// The texts of the Date & Time pane: the system clock's date and time in the user's formats with
// the 24-hour choice, and the host's time zone. They change with the minute clock and the choices.
class DateTimePaneModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SystemState *system READ system WRITE setSystem NOTIFY systemChanged)
    Q_PROPERTY(QString dateLine READ dateLine NOTIFY textsChanged)
    // Hours and minutes only.
    Q_PROPERTY(QString timeText READ timeText NOTIFY textsChanged)
    Q_PROPERTY(QString zoneName READ zoneName NOTIFY textsChanged)
    Q_PROPERTY(QString zoneId READ zoneId NOTIFY textsChanged)

public:
    explicit DateTimePaneModel(QObject *parent = nullptr);

    SystemState *system() const { return m_system; }
    void setSystem(SystemState *system);

    QString dateLine() const;
    QString timeText() const;
    QString zoneName() const;
    QString zoneId() const;

Q_SIGNALS:
    void systemChanged();
    void textsChanged();

private:
    QPointer<SystemState> m_system;
};
