#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// Where a menu and its submenus stand so that they stay on screen. The top 28 points are the
// menu bar's, which a menu never rises into when it has to move up.
class MenuPlacement : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static MenuPlacement *create(QQmlEngine *, QJSEngine *);

    // The top-left corner of a menu of the given size opened at point in an area of that size:
    // 2 points right of and below the point, flipped left or up where it would come closer than
    // 4 points to the area's edge.
    Q_INVOKABLE static QPointF clamped(QPointF point, QSizeF menu, QSizeF area);
    // The tallest a menu may be in an area that high.
    Q_INVOKABLE static qreal maxHeight(qreal areaHeight);
    // The offset of a submenu from its list's top-left corner: beside the list, its first row
    // level with the submenu row, kept inside the area. A zero area extent leaves that axis free.
    Q_INVOKABLE static QPointF subPlace(const QRectF &row, qreal listWidth, QSizeF submenu, QPointF origin, QSizeF area);

private:
    MenuPlacement() = default;
};
