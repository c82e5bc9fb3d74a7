/*
 * Works out the rectangles of a tiling layout's picture: the layout's name selects an enum value,
 * its unit rectangles are scaled into the icon, and QML receives them as a list of maps.
 */
#include "Views/Windows/TileIcons.h"

#include <QVariantMap>

QList<TileIcons::Piece> TileIcons::unitPieces(TileLayout layout)
{
    switch (layout) {
    case TileLayout::left:
        return {{{0, 0, 0.5, 1}, true}};
    case TileLayout::right:
        return {{{0.5, 0, 0.5, 1}, true}};
    case TileLayout::top:
        return {{{0, 0, 1, 0.5}, true}};
    case TileLayout::bottom:
        return {{{0, 0.5, 1, 0.5}, true}};
    case TileLayout::fill:
        return {{{0, 0, 1, 1}, true}};
    case TileLayout::two:
        return {{{0, 0, 0.5, 1}, true}, {{0.5, 0, 0.5, 1}, false}};
    case TileLayout::three:
        return {{{0, 0, 0.5, 1}, true}, {{0.5, 0, 0.5, 0.5}, false}, {{0.5, 0.5, 0.5, 0.5}, false}};
    case TileLayout::four:
        return {{{0, 0, 0.5, 0.5}, true},
                {{0.5, 0, 0.5, 0.5}, false},
                {{0, 0.5, 0.5, 0.5}, false},
                {{0.5, 0.5, 0.5, 0.5}, false}};
    }
    return {};
}

QList<TileIcons::Piece> TileIcons::pieces(TileLayout layout, const QSizeF &size)
{
    const qreal w = size.width() - 6;
    const qreal h = size.height() - 6;
    QList<Piece> placed;
    for (const Piece &unit : unitPieces(layout)) {
        const QRectF &u = unit.rect;
        // A side shorter than the whole gives up 1 point, and a piece that does not start at 0
        // moves in by 1. For layout two in an icon 46 wide, w is 40: the left piece runs from 3 to
        // 22, the right one from 24 to 43.
        const qreal width = w * u.width() - (u.width() < 1 ? 1 : 0);
        const qreal height = h * u.height() - (u.height() < 1 ? 1 : 0);
        const qreal x = 3 + w * u.x() + (u.x() > 0 ? 1 : 0);
        const qreal y = 3 + h * u.y() + (u.y() > 0 ? 1 : 0);
        placed.append({QRectF(x, y, width, height), unit.main});
    }
    return placed;
}

QVariantList TileIcons::pieces(const QString &layout, qreal width, qreal height)
{
    // The position in this list is cast to TileLayout, so the names must stand in the order of the
    // enumerators; otherwise a name would draw another layout's picture.
    static const QStringList names{QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("top"),
                                   QStringLiteral("bottom"), QStringLiteral("fill"), QStringLiteral("two"),
                                   QStringLiteral("three"), QStringLiteral("four")};
    const qsizetype index = names.indexOf(layout);
    if (index < 0)
        return {};
    QVariantList list;
    for (const Piece &p : pieces(TileLayout(index), QSizeF(width, height))) {
        list.append(QVariantMap{{QStringLiteral("x"), p.rect.x()},
                                {QStringLiteral("y"), p.rect.y()},
                                {QStringLiteral("width"), p.rect.width()},
                                {QStringLiteral("height"), p.rect.height()},
                                {QStringLiteral("main"), p.main}});
    }
    return list;
}

#include "moc_TileIcons.cpp"
