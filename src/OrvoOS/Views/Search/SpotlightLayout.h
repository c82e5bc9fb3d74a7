#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The Search panel's rules that need no scene: where the arrow keys move the selection, what the
// app grid calls each app, and where a dragged app would land in the grid. Apps are raw values.
class SpotlightLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Grid cells are 84 high with 16 between rows.
    static constexpr double rowPitch = 100;
    static constexpr int columns = 7;

    // Down (+1) stops at the last row, Up (-1) at the first; with no rows the selection stays 0.
    Q_INVOKABLE static int step(int selection, int delta, int count);
    // The name an app's raw value is shown under; "" for a name that is no app.
    Q_INVOKABLE static QString displayName(const QString &app);
    // The slot of the grid under a point (both in the same space): seven columns across the
    // grid's width, rows 100 apart, clamped to the grid's count of apps.
    Q_INVOKABLE static int slotAt(const QPointF &point, const QRectF &grid, int count);
    // The order the grid shows while dragged is being dragged to target: the saved order with the
    // dragged app moved there. No drag, a drag over the Dock or an app not in the order leaves the
    // saved order.
    Q_INVOKABLE static QStringList shownOrder(const QStringList &order, const QString &dragged, int target,
                                              bool overDock);
};
