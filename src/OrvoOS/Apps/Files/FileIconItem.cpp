#include "Apps/Files/FileIconItem.h"

#include "Model/Files/FilesModel.h"

#include <QPainter>

FileIconItem::FileIconItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void FileIconItem::setUrl(const QUrl &url)
{
    if (url == m_url)
        return;
    m_url = url;
    Q_EMIT urlChanged();
    update();
}

void FileIconItem::paint(QPainter *painter)
{
    FilesModel *files = m_files.of(this);
    if (m_url.isEmpty() || !files)
        return;
    const QImage image = files->icon(m_url);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(0, 0, width(), height()), image);
}
