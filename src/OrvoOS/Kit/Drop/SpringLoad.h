#pragma once

#include "Core/Clock/Clock.h"
#include "Core/Qml/EngineServices.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The spring-loading of a folder drop target: a drag that rests on the target for 0.9 s makes the
// highlight blink twice (off and on, 0.09 s each) and then springs, 1.26 s after it came to rest,
// so that whoever shows folders can open the target's folder and the drag goes on inside it.
// It springs once per rest; disarming (the drag leaves, or drops) stops the sequence at once and
// lights the highlight again. It is timed on its engine's clock.
class SpringLoad : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // True while a drag that may spring-load rests on the target.
    Q_PROPERTY(bool armed READ armed WRITE setArmed NOTIFY armedChanged)
    // True while the blink has the highlight switched off.
    Q_PROPERTY(bool flashOff READ flashOff NOTIFY flashOffChanged)

public:
    static constexpr qint64 restMs = 900;
    static constexpr qint64 blinkMs = 90;

    explicit SpringLoad(QObject *parent = nullptr);

    bool armed() const { return m_armed; }
    void setArmed(bool armed);
    bool flashOff() const { return m_flashOff; }

Q_SIGNALS:
    void armedChanged();
    void flashOffChanged();
    void sprung();

private:
    void step();
    void setFlashOff(bool off);
    void schedule(qint64 delayMs);

    bool m_armed = false;
    bool m_flashOff = false;
    // Steps taken since arming: four blink halves, then the spring.
    int m_steps = 0;
    EngineService<Clock> m_clock;
    Scheduled m_next;
};
