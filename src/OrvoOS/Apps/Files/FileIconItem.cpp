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
    refresh();
}

// The engine's file model, followed for icons that arrive later from the first time it is found.
FilesModel *FileIconItem::files()
{
    FilesModel *model = m_files.of(this);
    if (model && !m_followingIcons) {
        m_followingIcons = true;
        connect(model, &FilesModel::iconReady, this, [this](const QUrl &url) {
            if (url == m_url)
                refresh();
        });
    }
    return model;
}

void FileIconItem::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    refresh();
}

// On the main thread: paint() runs on the render thread and only draws what is here.
void FileIconItem::refresh()
{
    FilesModel *model = files();
    m_image = m_url.isEmpty() || !model ? QImage() : model->icon(m_url);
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
