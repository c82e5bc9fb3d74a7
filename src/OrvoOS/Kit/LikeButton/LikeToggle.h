#pragma once

#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

// The rules of the heart toggle: what a tap does to the count, and where the dots of the burst
// that follows a like fly.
class LikeToggle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr int kDots = 8;

    // The count after a tap that left the button liked or not. A like counts up; an unlike counts
    // down but never below 0, since a count the caller lost track of must not read -1.
    Q_INVOKABLE static int countAfter(bool likedNow, int count);

    // Offset of dot i from the burst's centre: the first to the right, then every 45 degrees
    // clockwise; gathered at 0.35 of the radius, spread at the full radius.
    Q_INVOKABLE static QPointF dotOffset(int index, double radius, bool spread);
};
