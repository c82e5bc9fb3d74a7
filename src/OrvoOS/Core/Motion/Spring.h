#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// A spring as the system describes its motion: response in seconds and damping fraction. Views turn it into
// an easing curve and duration with the motion helper.
struct Spring
{
    Q_GADGET
    QML_VALUE_TYPE(spring)
    Q_PROPERTY(double response MEMBER response CONSTANT)
    Q_PROPERTY(double damping MEMBER damping CONSTANT)

public:
    double response = 0.3;
    double damping = 1.0;

    friend bool operator==(const Spring &a, const Spring &b)
    {
        return a.response == b.response && a.damping == b.damping;
    }
};
