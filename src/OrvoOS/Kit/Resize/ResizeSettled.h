#pragma once

#include "Core/Qml/EngineServices.h"
#include "Kit/Resize/ResizeDebounce.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Tells its owner that the target has stopped changing size: epoch grows by one a quarter second
// after the last size change of a burst (width or height), and not at all while changes keep
// coming faster than that. The owner reads epoch, e.g. as the key of a cached layout.
//
//   ResizeSettled { id: settled; target: grid }   ...   layoutKey: settled.epoch
class ResizeSettled : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(int epoch READ epoch WRITE setEpoch NOTIFY epochChanged)

public:
    explicit ResizeSettled(QObject *parent = nullptr);

    QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *target);
    int epoch() const { return m_epoch; }
    void setEpoch(int epoch);

Q_SIGNALS:
    void targetChanged();
    void epochChanged();

private:
    void measure();

    QPointer<QQuickItem> m_target;
    int m_epoch = 0;
    EngineService<Clock> m_clock;
    ResizeDebounce m_debounce;
};
