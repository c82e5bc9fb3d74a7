#pragma once

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QUuid>

// The areas, in screen coordinates, where a press never starts a window drag: controls that are
// dragged inside a window (a slider's knob) keep theirs here while they are shown.
class NoWindowDragAreas : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void set(const QUuid &id, const QRectF &frame);
    void remove(const QUuid &id);
    bool contains(const QPointF &screenPoint) const;

private:
    QHash<QUuid, QRectF> m_areas;
};
