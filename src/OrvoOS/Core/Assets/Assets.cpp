#include "Core/Assets/Assets.h"

#include "Core/Assets/AssetImageProvider.h"
#include "Core/Assets/ResourceBundle.h"
#include "Core/Assets/SymbolTable.h"

#include <QFileInfo>
#include <QHash>
#include <QLinearGradient>
#include <QMutex>
#include <QPainter>
#include <QQmlEngine>

#include <cmath>

namespace {

QMutex g_cacheLock;
// Held while the hook runs, so a hook being removed is never called afterwards.
QMutex g_hookLock;
std::function<void(const QString &)> g_fileReadHook;
QHash<QString, QImage> &cache()
{
    static QHash<QString, QImage> images;
    return images;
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
    if (engine && !engine->imageProvider(AssetImageProvider::providerId()))
        engine->addImageProvider(AssetImageProvider::providerId(), new AssetImageProvider);
}

QString Assets::resolve(const QString &root, const QString &folder, const QString &file)
{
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

QImage Assets::image(const QString &folder, const QString &name)
{
    const QString key = folder + QLatin1Char('/') + name;
    {
        QMutexLocker lock(&g_cacheLock);
        const auto found = cache().constFind(key);
        if (found != cache().constEnd())
            return *found;
    }
    QImage result;
    if (name.startsWith(QLatin1Char('/'))) {
        result.load(name);
        if (result.isNull())
            result = placeholderCover();
        QMutexLocker hookLock(&g_hookLock);
        if (g_fileReadHook)
            g_fileReadHook(name);
    } else if (name == QLatin1String("album-placeholder")) {
        result = placeholderCover();
    } else {
        const QUrl found = url(folder, name);
        if (!found.isEmpty())
            result.load(found.toLocalFile());
    }
    QMutexLocker lock(&g_cacheLock);
    // Another thread may have loaded the same key meanwhile; keep the first so callers agree.
    const auto existing = cache().constFind(key);
    if (existing != cache().constEnd())
        return *existing;
    cache().insert(key, result);
    return result;
}

void Assets::setFileReadHook(std::function<void(const QString &)> hook)
{
    QMutexLocker lock(&g_hookLock);
    g_fileReadHook = std::move(hook);
}

void Assets::forget(const QString &name)
{
    const QString suffix = QLatin1Char('/') + name;
    QMutexLocker lock(&g_cacheLock);
    for (auto it = cache().begin(); it != cache().end();) {
        if (it.key() == name || it.key().endsWith(suffix))
            it = cache().erase(it);
        else
            ++it;
    }
}

QImage Assets::placeholderCover()
{
    static const QImage cover = drawPlaceholderCover();
    return cover;
}

QUrl Assets::imageUrl(const QString &folder, const QString &name) const
{
    return AssetImageProvider::bundleImageUrl(folder, name);
}

QUrl Assets::photoThumbnailUrl(const QString &path) const
{
    return AssetImageProvider::photoThumbUrl(path);
}

#include "moc_Assets.cpp"
