#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The title-bar geometry a window hands its content: all zero outside any window. Positions are
// in the window's own coordinates (origin at its top-left corner).
class TitleBarSpace
{
    Q_GADGET
    QML_VALUE_TYPE(titleBarSpace)
    Q_PROPERTY(qreal windowWidth MEMBER windowWidth)
    Q_PROPERTY(qreal switchWidth MEMBER switchWidth)
    Q_PROPERTY(qreal trailingWidth MEMBER trailingWidth)
    Q_PROPERTY(qreal switchCentre MEMBER switchCentre)

public:
    qreal windowWidth = 0;
    qreal switchWidth = 0;
    qreal trailingWidth = 0;
    qreal switchCentre = 0;

    friend bool operator==(const TitleBarSpace &a, const TitleBarSpace &b)
    {
        return qFuzzyCompare(1 + a.windowWidth, 1 + b.windowWidth)
            && qFuzzyCompare(1 + a.switchWidth, 1 + b.switchWidth)
            && qFuzzyCompare(1 + a.trailingWidth, 1 + b.trailingWidth)
            && qFuzzyCompare(1 + a.switchCentre, 1 + b.switchCentre);
    }
    friend bool operator!=(const TitleBarSpace &a, const TitleBarSpace &b) { return !(a == b); }
};
