/*
 * Shows a named symbol as one image node. Each setter that finds a real change signals it and asks
 * for an update; updatePaintNode then has SymbolTable render the picture for the item's present
 * size, colours and weight. The texture is replaced only when the image's cache key differs from
 * m_imageKey, so a mere move costs no upload.
 */
#include "Kit/Symbol/Symbol.h"

#include "Core/Assets/SymbolTable.h"
#include "Core/Properties/AssignChanged.h"

#include <QQuickWindow>
#include <QSGImageNode>

#include <cmath>

Symbol::Symbol(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    setImplicitSize(m_size, m_size);
}

void Symbol::setName(const QString &name)
{
    if (!assignChanged(m_name, name))
        return;
    Q_EMIT nameChanged();
    update();
}

void Symbol::setColor(const QColor &color)
{
    if (!assignChanged(m_color, color))
        return;
    Q_EMIT colorChanged();
    update();
}

void Symbol::setSecondaryColor(const QColor &color)
{
    if (!assignChanged(m_secondaryColor, color))
        return;
    Q_EMIT secondaryColorChanged();
    update();
}

void Symbol::setPointSize(qreal size)
{
    if (qFuzzyCompare(m_size, size))
        return;
    m_size = size;
    // This size reaches the picture only through the item's width and height, so an explicit width
    // or height overrides it.
    setImplicitSize(size, size);
    Q_EMIT sizeChanged();
    update();
}

void Symbol::setWeight(int weight)
{
    if (!assignChanged(m_weight, weight))
        return;
    Q_EMIT weightChanged();
    update();
}

bool Symbol::known() const
{
    return !SymbolTable::filePath(m_name).isEmpty();
}

void Symbol::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Moves count as well as resizes, since the picture's corner is rounded to the window's
    // pixels.
    update();
}

void Symbol::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange)
        update();
}

QSGNode *Symbol::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGImageNode *>(old);
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // The shorter side decides: 16 points at a ratio of 1.5 make 24 pixels.
    const int pixels = int(std::lround(std::min(width(), height()) * ratio));
    const QImage image = SymbolTable::render(m_name, pixels, m_color, m_weight, m_secondaryColor);
    if (image.isNull() || !window()) {
        delete node;
        m_imageKey = 0;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        // The node then frees its texture when it is given another or is deleted.
        node->setOwnsTexture(true);
        // The key describes the texture of a node that is gone; kept, it could match the image and
        // leave the new node without a texture.
        m_imageKey = 0;
    }
    if (image.cacheKey() != m_imageKey) {
        node->setTexture(window()->createTextureFromImage(image));
        m_imageKey = image.cacheKey();
    }
    // Centred on the item, then moved to the nearest whole pixel of the window, so that each texel
    // covers one pixel and nothing is resampled.
    const QSizeF extent(image.width() / ratio, image.height() / ratio);
    QPointF corner(width() / 2 - extent.width() / 2, height() / 2 - extent.height() / 2);
    const QPointF onScene = mapToScene(corner);
    // At a ratio of 1.5, a scene x of 10.3 is pixel 15.45, which rounds to 15, or 10.0 points, so
    // the corner moves by -0.3.
    corner += QPointF(std::round(onScene.x() * ratio) / ratio - onScene.x(),
                      std::round(onScene.y() * ratio) / ratio - onScene.y());
    node->setRect(QRectF(corner, extent));
    node->setFiltering(QSGTexture::Linear);
    return node;
}

#include "moc_Symbol.cpp"
