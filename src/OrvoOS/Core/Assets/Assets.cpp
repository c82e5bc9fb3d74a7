/*
 * Finds bundle files, decodes pictures at a bounded size and keeps them in one cache shared by the
 * whole process. Requests end in image(), which looks in the cache, decodes with the cache
 * unlocked, then stores its result or hands out one stored meanwhile. The cache and the file-read
 * hook have a lock each, and image() never holds both at once. QML gets there through the URLs
 * made at the end, answered by the providers that installImageProvider() adds.
 */
#include "Core/Assets/Assets.h"

#include "Core/Assets/AssetImageProvider.h"
#include "Core/Assets/CoverImageProvider.h"
#include "Core/Assets/PhotoImageProvider.h"
#include "Core/Assets/ResourceBundle.h"
#include "Core/Assets/SymbolTable.h"

#include <QFileInfo>
#include <QCache>
#include <QImageReader>
#include <QLinearGradient>
#include <QMutex>
#include <QPainter>
#include <QQmlEngine>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Needed for lookups too, since QCache::object() moves the entry it finds to the front.
QMutex g_cacheLock;
// Held while the hook runs, so a hook being removed is never called afterwards.
QMutex g_hookLock;
std::function<void(const QString &)> g_fileReadHook;

// Costs are in KiB, so a bound of gigabytes still fits the cache's int.
constexpr qint64 kDefaultCacheBytes = 64 * 1024 * 1024;
// Callers hold g_cacheLock for as long as they use the cache or a pointer taken from it.
QCache<QString, QImage> &cache()
{
    static QCache<QString, QImage> images(int(kDefaultCacheBytes / 1024));
    return images;
}

int costOf(const QImage &image)
{
    // Rounds up to whole KiB: the 600 × 600 cover at 4 bytes a pixel is 1,440,000 bytes and costs
    // 1407. A null image costs 1, so even remembered misses count towards the bound.
    return int(std::max<qint64>(1, (image.sizeInBytes() + 1023) / 1024));
}

// A side of 0 or less leaves that side free.
QSize fitted(const QSize &full, const QSize &fit)
{
    // A free side takes the picture's own length and so never limits it: 4000 × 3000 fitted to
    // 1000 × 0 gives 1000 × 750.
    const int maxWidth = fit.width() > 0 ? fit.width() : full.width();
    const int maxHeight = fit.height() > 0 ? fit.height() : full.height();
    if (full.width() <= maxWidth && full.height() <= maxHeight)
        return full;
    const QSize scaled = full.scaled(maxWidth, maxHeight, Qt::KeepAspectRatio);
    // A very thin picture could round to nothing: 5000 × 1 into 100 × 100 scales to 100 × 0 and is
    // raised to 100 × 1.
    return scaled.expandedTo(QSize(1, 1));
}

// The reader decodes straight at the smaller size where the format allows (JPEG), and refuses an
// image whose full decode would pass its allocation limit, so a huge or lying header costs little.
QImage decode(const QString &path, const QSize &fit)
{
    QImageReader reader(path);
    // The content decides the format, so a picture with the wrong extension still decodes.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    // The size is known before any pixels are decoded. A file that gives none is refused, as it
    // could not be held to the bound.
    const QSize full = reader.size();
    if (!full.isValid() || full.isEmpty())
        return QImage();
    const QSize target = fitted(full, fit);
    if (target != full)
        reader.setScaledSize(target);
    QImage image;
    if (!reader.read(&image))
        return QImage();
    return image;
}

QImage placeholderFitting(const QSize &fit)
{
    const QImage cover = Assets::placeholderCover();
    const QSize size = fitted(cover.size(), fit);
    return size == cover.size() ? cover : cover.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QString cacheKey(const QString &folder, const QString &name, const QSize &fit)
{
    QString key = folder + QLatin1Char('/') + name;
    // A fit with no positive side adds nothing, so QSize() and QSize(0, 0) share one entry. A fit
    // of 64 wide with a free height ends the key in "@64x0". forget() relies on this "@" form.
    if (fit.width() > 0 || fit.height() > 0)
        key += QStringLiteral("@%1x%2").arg(std::max(0, fit.width())).arg(std::max(0, fit.height()));
    return key;
}

QImage drawPlaceholderCover()
{
    constexpr int side = 600;
    QImage cover(side, side, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&cover);
    p.setRenderHint(QPainter::Antialiasing);
    // A gradient at -60 degrees: from the lower left corner towards the upper right.
    const double angle = -60.0 * M_PI / 180.0;
    const QPointF centre(side / 2.0, side / 2.0);
    const QPointF reach(std::cos(angle) * side / 2.0, -std::sin(angle) * side / 2.0);
    QLinearGradient gradient(centre - reach, centre + reach);
    gradient.setColorAt(0, QColor::fromRgbF(0.36f, 0.40f, 0.50f));
    gradient.setColorAt(1, QColor::fromRgbF(0.18f, 0.20f, 0.27f));
    // The fill covers every pixel, which is why the new image needs no clearing first.
    p.fillRect(cover.rect(), gradient);
    // The note at 220 points, white at 55 % over the note's own pixels only.
    const QImage note = SymbolTable::render(QStringLiteral("music.note"), 220, QColor::fromRgbF(1, 1, 1, 0.55f));
    if (!note.isNull())
        p.drawImage(QPointF((side - note.width()) / 2.0, (side - note.height()) / 2.0), note);
    return cover;
}

} // namespace

Assets *Assets::create(QQmlEngine *engine, QJSEngine *)
{
    installImageProvider(engine);
    return new Assets;
}

void Assets::installImageProvider(QQmlEngine *engine)
{
    // AppIcons and Assets both come through here for the same engine, so each provider is added
    // only if its id is still free. The engine owns the providers it is given.
    if (engine && !engine->imageProvider(AssetImageProvider::providerId()))
        engine->addImageProvider(AssetImageProvider::providerId(), new AssetImageProvider);
    if (engine && !engine->imageProvider(PhotoImageProvider::providerId()))
        engine->addImageProvider(PhotoImageProvider::providerId(), new PhotoImageProvider);
    if (engine && !engine->imageProvider(CoverImageProvider::providerId()))
        engine->addImageProvider(CoverImageProvider::providerId(), new CoverImageProvider);
}

QString Assets::resolve(const QString &root, const QString &folder, const QString &file)
{
    // "cover.tar.gz" splits into "cover" and "tar.gz", while ".png" has an empty resource name and
    // is refused. A name ending in its only dot is looked up without the dot.
    const qsizetype dot = file.indexOf(QLatin1Char('.'));
    const QString resource = dot < 0 ? file : file.left(dot);
    const QString extension = dot < 0 ? QString() : file.mid(dot + 1);
    if (resource.isEmpty())
        return QString();
    QString path = root + QLatin1Char('/');
    if (!folder.isEmpty())
        path += folder + QLatin1Char('/');
    path += extension.isEmpty() ? resource : resource + QLatin1Char('.') + extension;
    return QFileInfo(path).isFile() ? path : QString();
}

QUrl Assets::url(const QString &folder, const QString &file)
{
    const QString path = resolve(ResourceBundle::path(), folder, file);
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

QImage Assets::image(const QString &folder, const QString &name, const QSize &fit)
{
    const QString key = cacheKey(folder, name, fit);
    {
        QMutexLocker lock(&g_cacheLock);
        // The copy is made under the lock, because another thread may evict the entry as soon as
        // it is released. Copies share their pixels, so this is cheap.
        if (const QImage *found = cache().object(key))
            return *found;
    }
    QImage result;
    if (name.startsWith(QLatin1Char('/'))) {
        // Both sides get a bound even when the caller leaves them free: a fit of 100 × 0 becomes
        // 100 × 2048. The cache key keeps the caller's own fit.
        QSize bound = fit;
        if (bound.width() <= 0 || bound.width() > kMaxArtworkSide)
            bound.setWidth(kMaxArtworkSide);
        if (bound.height() <= 0 || bound.height() > kMaxArtworkSide)
            bound.setHeight(kMaxArtworkSide);
        result = decode(name, bound);
        // The placeholder is cached under the artwork's key, so a file that becomes readable later
        // shows only after forget() or eviction.
        if (result.isNull())
            result = placeholderFitting(fit);
        // The hook runs with g_hookLock held, so it must not call setFileReadHook(), which would
        // wait for itself. The cache is unlocked here, so it may call forget(). A request answered
        // from the cache never gets this far.
        QMutexLocker hookLock(&g_hookLock);
        if (g_fileReadHook)
            g_fileReadHook(name);
    } else if (name == QLatin1String("album-placeholder")) {
        result = placeholderFitting(fit);
    } else {
        // A missing bundle file leaves the result null, and that is cached as well.
        const QUrl found = url(folder, name);
        if (!found.isEmpty())
            result = decode(found.toLocalFile(), fit);
    }
    QMutexLocker lock(&g_cacheLock);
    // Another thread may have loaded the same key meanwhile; keep the first so callers agree.
    if (const QImage *existing = cache().object(key))
        return *existing;
    const int cost = costOf(result);
    // QCache deletes at once an object that costs more than its bound, so such an image is only
    // returned. An inserted one belongs to the cache.
    if (cost <= cache().maxCost())
        cache().insert(key, new QImage(result), cost);
    return result;
}

void Assets::setCacheLimit(qint64 bytes)
{
    QMutexLocker lock(&g_cacheLock);
    // Whole KiB are kept, with at least 1: a limit of 1,500,000 bytes is stored as 1464 and reads
    // back as 1,499,136. Lowering the bound evicts entries straight away.
    cache().setMaxCost(int(std::clamp<qint64>(bytes / 1024, 1, std::numeric_limits<int>::max())));
}

qint64 Assets::cacheLimit()
{
    QMutexLocker lock(&g_cacheLock);
    return qint64(cache().maxCost()) * 1024;
}

qint64 Assets::cacheBytes()
{
    QMutexLocker lock(&g_cacheLock);
    return qint64(cache().totalCost()) * 1024;
}

void Assets::setFileReadHook(std::function<void(const QString &)> hook)
{
    // Waits for a running hook to finish, so what the old hook uses may be released once this
    // returns.
    QMutexLocker lock(&g_hookLock);
    g_fileReadHook = std::move(hook);
}

void Assets::forget(const QString &name)
{
    // Matches the name in whatever folder, both the plain key and those with a size after "@". A
    // longer path with the same ending goes too, which costs no more than another decode.
    const QString suffix = QLatin1Char('/') + name;
    const QString sized = suffix + QLatin1Char('@');
    QMutexLocker lock(&g_cacheLock);
    // keys() returns a copy, so removing entries does not disturb the loop.
    const QList<QString> keys = cache().keys();
    for (const QString &key : keys) {
        if (key == name || key.endsWith(suffix) || key.contains(sized))
            cache().remove(key);
    }
}

QImage Assets::placeholderCover()
{
    // Drawn on first use; the language makes other threads wait until this static is ready.
    static const QImage cover = drawPlaceholderCover();
    return cover;
}

QUrl Assets::imageUrl(const QString &folder, const QString &name) const
{
    return AssetImageProvider::bundleImageUrl(folder, name);
}

QUrl Assets::roundedImageUrl(const QString &folder, const QString &name, int radius) const
{
    return AssetImageProvider::roundedImageUrl(folder, name, radius);
}

QUrl Assets::photoThumbnailUrl(const QString &path) const
{
    return PhotoImageProvider::thumbUrl(path);
}

#include "moc_Assets.cpp"
