/*
 * Paints the driver's blurred cover with a single image node, cropped to fill the item. A new
 * cover or driver asks for a repaint, and updatePaintNode compares image cache keys to decide
 * whether the texture must be made again.
 */
#include "Apps/Music/Background/BlurredCoverItem.h"

#include <QQuickWindow>
#include <QSGImageNode>

#include <algorithm>

BlurredCoverItem::BlurredCoverItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void BlurredCoverItem::setDriver(AMLLBackgroundDriver *driver)
{
    if (m_driver == driver)
        return;
    disconnect(m_covers);
    m_driver = driver;
    if (driver)
        m_covers = connect(driver, &AMLLBackgroundDriver::fallbackCoverChanged, this, &QQuickItem::update);
    Q_EMIT driverChanged();
    update();
}

QRectF BlurredCoverItem::fillRect(const QSizeF &source, const QSizeF &target)
{
    if (source.isEmpty() || target.isEmpty())
        return {};
    // The larger scale leaves no gap. A 64 by 64 source on 1280 by 640 scales by 20, so the part
    // is 64 by 32, starting at (0, 16).
    const double scale = std::max(target.width() / source.width(), target.height() / source.height());
    const QSizeF part(target.width() / scale, target.height() / scale);
    return QRectF(QPointF((source.width() - part.width()) / 2, (source.height() - part.height()) / 2), part);
}

QSGNode *BlurredCoverItem::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    const QImage cover = m_driver ? m_driver->fallbackCover() : QImage();
    const QRectF source = fillRect(cover.size(), size());
    if (cover.isNull() || source.isEmpty() || !window()) {
        delete old;
        // With the node gone, the next cover starts from a fresh one.
        m_shownKey = 0;
        return nullptr;
    }
    auto *node = static_cast<QSGImageNode *>(old);
    // A new cover gets a new node, which takes its texture along when it goes.
    if (node && m_shownKey != cover.cacheKey()) {
        delete node;
        node = nullptr;
    }
    if (!node) {
        m_shownKey = cover.cacheKey();
        node = window()->createImageNode();
        node->setTexture(window()->createTextureFromImage(cover));
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
    }
    // Set on every repaint, since a resize changes both rectangles but not the cover.
    node->setRect(boundingRect());
    node->setSourceRect(source);
    return node;
}

#include "moc_BlurredCoverItem.cpp"
