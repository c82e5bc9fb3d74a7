#include "Apps/Files/FileIconItem.h"

#include "Model/Files/FilesModel.h"

#include <QPainter>

FileIconItem::FileIconItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(&FilesModel::shared(), &FilesModel::iconReady, this, [this](const QUrl &url) {
        if (url == m_url)
            refresh();
    });
}

void FileIconItem::setUrl(const QUrl &url)
{
    if (url == m_url)
        return;
    m_url = url;
    Q_EMIT urlChanged();
    refresh();
}

// On the main thread: paint() runs on the render thread and only draws what is here.
void FileIconItem::refresh()
{
    m_image = m_url.isEmpty() ? QImage() : FilesModel::shared().icon(m_url);
    update();
}

void FileIconItem::paint(QPainter *painter)
{
    if (m_url.isEmpty())
        return;
    const QRectF bounds(0, 0, width(), height());
    if (m_image.isNull()) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(128, 128, 128, 38));
        const qreal inset = bounds.width() * 0.12;
        painter->drawRoundedRect(bounds.adjusted(inset, inset * 0.5, -inset, -inset * 0.5),
            bounds.width() * 0.1, bounds.width() * 0.1);
        return;
    }
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(bounds, m_image);
}
