/*
 * Paints the thumbnail of one clipboard entry, looked up in the history by id at paint time, as a
 * centred crop with rounded corners.
 */
#include "Views/Clipboard/ClipboardThumbnail.h"

#include "Core/Properties/AssignChanged.h"
#include "Model/Clipboard/ClipboardHistory.h"

#include <QPainter>
#include <QPainterPath>

ClipboardThumbnail::ClipboardThumbnail(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ClipboardThumbnail::setEntryId(const QString &id)
{
    if (!assignChanged(m_entryId, id))
        return;
    Q_EMIT entryIdChanged();
    update();
}

void ClipboardThumbnail::paint(QPainter *painter)
{
    ClipboardHistory *history = m_history.of(this);
    const QImage image = history && !m_entryId.isEmpty() ? history->thumbnail(QUuid::fromString(m_entryId)) : QImage();
    // With no history, id or picture, the item stays transparent.
    if (image.isNull())
        return;
    const QRectF bounds = boundingRect();
    // Fills the square: the picture's shorter side spans it and the rest is cut off.
    const QSizeF cover = QSizeF(image.size()).scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
    // Centres the overflow: a 200×100 picture in a 50×50 item scales to 100×50 and starts at x =
    // -25, losing 25 on either side to the clip.
    const QRectF target(bounds.center() - QPointF(cover.width() / 2, cover.height() / 2), cover);
    QPainterPath clip;
    clip.addRoundedRect(bounds, 6.5, 6.5);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipPath(clip);
    painter->drawImage(target, image);
}

#include "moc_ClipboardThumbnail.cpp"
