#include "Core/Assets/PhotoWallpapers.h"

#include <QCoreApplication>
#include <QHash>
#include <QImageReader>
#include <QMutex>

namespace PhotoWallpapers {

namespace {

QMutex g_lock;
QHash<QString, QImage> g_thumbs;
QString g_fullPath;
QSize g_fullShown;
QImage g_full;

// The size to decode a picture of `stored` pixels at, so that it fits in a square of maxSide, or,
// with a valid `shown`, covers it; never larger than stored.
QSize decodeSize(QSize stored, const QSize &shown, int maxSide)
{
    if (shown.isValid() && !shown.isEmpty()) {
        const QSize cover = stored.scaled(shown, Qt::KeepAspectRatioByExpanding);
        return cover.width() < stored.width() ? cover : stored;
    }
    if (std::max(stored.width(), stored.height()) > maxSide)
        return stored.scaled(maxSide, maxSide, Qt::KeepAspectRatio);
    return stored;
}

// Decodes `path` with its orientation applied at decodeSize(); formats that can decode at reduced
// size (JPEG) never decode the full picture.
QImage scaled(const QString &path, const QSize &shown, int maxSide, QString *error)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(int(kMaxPixels * 4 / (1024 * 1024)));
    QSize stored = reader.size();
    if (!stored.isValid()) {
        if (error)
            *error = reader.errorString();
        return {};
    }
    if (qint64(stored.width()) * stored.height() > kMaxPixels) {
        if (error)
            *error = QStringLiteral("%1 × %2 pixels is more than a wallpaper may hold")
                         .arg(stored.width())
                         .arg(stored.height());
        return {};
    }
    // The reader reports the stored size; a quarter turn swaps the sides it will deliver.
    const bool quarterTurn = reader.transformation() & QImageIOHandler::TransformationRotate90;
    if (quarterTurn)
        stored.transpose();
    QSize wanted = decodeSize(stored, shown, maxSide);
    if (wanted != stored) {
        if (quarterTurn)
            wanted.transpose();
        reader.setScaledSize(wanted);
    }
    QImage result = reader.read();
    if (result.isNull() && error)
        *error = reader.errorString();
    return result;
}

// Receivers on the main thread hear of it through their event loop.
void reportFailure(const QString &path)
{
    Q_EMIT Failures::instance().failed(path);
}

} // namespace

Failures &Failures::instance()
{
    static Failures *failures = [] {
        auto *made = new Failures;
        made->moveToThread(QCoreApplication::instance()->thread());
        return made;
    }();
    return *failures;
}

QImage thumb(const QString &path, QString *error)
{
    {
        QMutexLocker lock(&g_lock);
        const auto found = g_thumbs.constFind(path);
        if (found != g_thumbs.constEnd())
            return *found;
    }
    const QImage made = scaled(path, QSize(), 480, error);
    if (made.isNull()) {
        reportFailure(path);
        return made;
    }
    QMutexLocker lock(&g_lock);
    g_thumbs.insert(path, made);
    return made;
}

QImage image(const QString &path, const QSize &shown, QString *error)
{
    {
        QMutexLocker lock(&g_lock);
        if (!g_full.isNull() && g_fullPath == path && g_fullShown == shown)
            return g_full;
    }
    const QImage made = scaled(path, shown, 3840, error);
    if (made.isNull()) {
        reportFailure(path);
        return made;
    }
    QMutexLocker lock(&g_lock);
    g_fullPath = path;
    g_fullShown = shown;
    g_full = made;
    return made;
}

} // namespace PhotoWallpapers

#include "moc_PhotoWallpapers.cpp"
