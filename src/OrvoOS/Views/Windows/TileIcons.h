#pragma once

#include "Model/SystemState/WindowLayouts.h"

#include <QList>
#include <QObject>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The small pictures of the tiling panel: each layout's pieces inside a rounded outline, the piece
// where the window itself goes first.
class TileIcons : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Piece
    {
        QRectF rect;
        bool main = false;
    };

    // The pieces of a layout in unit coordinates of the icon's inner area, main first.
    static QList<Piece> unitPieces(TileLayout layout);
    // The pieces placed in an icon of the given size: the inner area is inset 3 points, and
    // neighbouring pieces keep a 2-point gap.
    static QList<Piece> pieces(TileLayout layout, const QSizeF &size);

    using QObject::QObject;

    // For the view: [{x, y, width, height, main}], nothing for an unknown layout name.
    Q_INVOKABLE static QVariantList pieces(const QString &layout, qreal width, qreal height);
};
