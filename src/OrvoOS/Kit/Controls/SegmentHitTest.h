#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// Which segment of a segmented control a point falls on, and which one shows as chosen.
class SegmentHitTest : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr qreal kCornerRadius = 6;

    // Whether a point lies inside a rectangle rounded by the given radius.
    static bool roundedRectContains(const QRectF &rect, qreal radius, const QPointF &point);
    // Index of the segment whose rounded frame holds the point; -1 in the gaps and outside.
    Q_INVOKABLE static int indexAt(const QVariantList &frames, qreal x, qreal y);
    // Index of the first option equal to the value; -1 when the value matches none.
    Q_INVOKABLE static int indexOf(const QVariantList &values, const QVariant &value);
};
