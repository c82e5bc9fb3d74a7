#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// How a slider turns its value into a position and pointer positions back into values.
class SliderMapping : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Where the value sits in the range, 0…1; 0 for an empty or reversed range and for NaN.
    Q_INVOKABLE static double fractionOf(double value, double lower, double upper);
    Q_INVOKABLE static double valueAt(double fraction, double lower, double upper);
    // Fraction of a point x along a surface of the given width whose ends are inset: 0 within the
    // leading inset, 1 within the trailing one, 0 everywhere when the surface is too narrow.
    Q_INVOKABLE static double fractionAt(double x, double width, double inset);
    // Whole percent shown to accessibility: truncated, so 99.9 % reads as 99.
    Q_INVOKABLE static int percent(double fraction);
    // The accessibility steps: a twentieth of the range, never past a bound.
    Q_INVOKABLE static double incremented(double value, double lower, double upper);
    Q_INVOKABLE static double decremented(double value, double lower, double upper);
};
