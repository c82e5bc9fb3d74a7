#pragma once

#include "Core/Clock/Clock.h"
#include "Core/Qml/EngineServices.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

// Fires once, interval milliseconds after it is created, on the engine's clock (so tests can drive
// it). Surfaces use it to wait for layout to settle before fading in.
class SettleDelay : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
    Q_PROPERTY(bool done READ done NOTIFY doneChanged)

public:
    explicit SettleDelay(QObject *parent = nullptr);

    int interval() const { return m_interval; }
    void setInterval(int interval);
    bool done() const { return m_done; }

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void intervalChanged();
    void doneChanged();

private:
    EngineService<Clock> m_clock;
    int m_interval = 0;
    bool m_done = false;
    Scheduled m_pending;
};
