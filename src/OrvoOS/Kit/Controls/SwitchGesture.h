#pragma once

#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

// What a press on a switch's track does once it ends: a short press toggles, a sideways drag
// points the knob in the drag's direction, a mostly vertical drag does nothing.
class SwitchGesture : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Below this distance on both axes a press counts as a click.
    static constexpr qreal kClickSlop = 4;

    // The switch's value after a gesture of the given translation.
    Q_INVOKABLE static bool valueAfter(bool isOn, qreal dx, qreal dy, bool rightToLeft);
};
