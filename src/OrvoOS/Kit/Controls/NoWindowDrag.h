#pragma once

#include "Core/Qml/EngineServices.h"

#include <QMetaObject>
#include <QQuickItem>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

class NoWindowDragAreas;

// Keeps its own frame, grown by a margin, among the areas where a drag never moves the window
// that contains it. Place it over a control that is dragged inside a window.
class NoWindowDrag : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr qreal kMargin = 6;

    explicit NoWindowDrag(QQuickItem *parent = nullptr);
    ~NoWindowDrag() override;

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void refresh();
    void forget();

    EngineService<NoWindowDragAreas> m_areas;
    const QUuid m_id = QUuid::createUuid();
    QRectF m_area;
    bool m_stored = false;
    QMetaObject::Connection m_frameConnection;
};
