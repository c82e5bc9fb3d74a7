#include "Core/Assets/PhotoWallpapers.h"

#include <QHash>
#include <QImageReader>
#include <QMutex>

namespace PhotoWallpapers {

namespace {

QMutex g_lock;
QHash<QString, QImage> g_thumbs;
QString g_fullPath;
QImage g_full;

// Decodes `path` with its orientation applied, no side longer than maxPixels; formats that can
// decode at reduced size (JPEG) never decode the full picture.
QImage scaled(const QString &path, int maxPixels)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (size.isValid()) {
        // The reader reports the stored size; a quarter turn swaps the sides it will deliver.
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            size.transpose();
        if (std::max(size.width(), size.height()) > maxPixels) {
            size.scale(maxPixels, maxPixels, Qt::KeepAspectRatio);
            if (reader.transformation() & QImageIOHandler::TransformationRotate90)
                size.transpose();
            reader.setScaledSize(size);
        }
    }
    QImage result = reader.read();
    if (!result.isNull() && std::max(result.width(), result.height()) > maxPixels)
        result = result.scaled(maxPixels, maxPixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return result;
}

} // namespace

QImage thumb(const QString &path)
{
    {
        QMutexLocker lock(&g_lock);
        const auto found = g_thumbs.constFind(path);
        if (found != g_thumbs.constEnd())
            return *found;
    }
    const QImage made = scaled(path, 480);
    if (!made.isNull()) {
        QMutexLocker lock(&g_lock);
        g_thumbs.insert(path, made);
    }
    return made;
}

QImage image(const QString &path)
{
    {
        QMutexLocker lock(&g_lock);
        if (!g_full.isNull() && g_fullPath == path)
            return g_full;
    }
    const QImage made = scaled(path, 3840);
    if (!made.isNull()) {
        QMutexLocker lock(&g_lock);
        g_fullPath = path;
        g_full = made;
    }
    return made;
}

} // namespace PhotoWallpapers
