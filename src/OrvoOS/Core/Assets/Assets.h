#pragma once

#include <QImage>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQmlEngine;
class QJSEngine;

// Files and images of the resource bundle. Images are decoded at the size asked for and kept in
// one cache bounded by bytes, least recently used first out, until forgotten; views reach them
// through imageUrl(), which serves them from the "assets" image provider (on a loader thread
// for an asynchronous Image), or artwork files from the "covers" provider's own threads.
class Assets : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static Assets *create(QQmlEngine *engine, QJSEngine *);
    // Adds the "assets", "covers" and "photos" image providers to an engine that lacks them.
    static void installImageProvider(QQmlEngine *engine);

    // The file `file` in `folder` of the bundle, or an empty URL when there is none.
    static QUrl url(const QString &folder, const QString &file);
    // The same lookup under any root folder. The name splits at its first dot into a resource name
    // and an extension (which keeps further dots); an empty resource name never matches.
    static QString resolve(const QString &root, const QString &folder, const QString &file);

    // Never null: a name starting with "/" is an artwork file (unreadable gives the placeholder
    // cover), "album-placeholder" is the placeholder cover, anything else is a bundle file (missing
    // gives an empty image). An image larger than `fit` (a side of 0 or less is free) is decoded
    // scaled down into it, keeping its shape; an artwork file never decodes beyond
    // kMaxArtworkSide a side, whatever its header claims. Thread-safe, as image providers run on
    // loader threads.
    static QImage image(const QString &folder, const QString &name, const QSize &fit = QSize());
    static constexpr int kMaxArtworkSide = 2048;
    // The cache's bound, in bytes of decoded pixels; an image larger than it is handed out
    // without being kept.
    static void setCacheLimit(qint64 bytes);
    static qint64 cacheLimit();
    static qint64 cacheBytes();
    // Called with an artwork file's path each time it is read from the disk, readable or not, so
    // the cache it belongs to knows it is in use; on the reading thread. Empty for none.
    static void setFileReadHook(std::function<void(const QString &path)> hook);
    // Drops every cached image whose name is `name`, so the next request reads the file again.
    static void forget(const QString &name);
    // The drawn album cover used where artwork is missing, 600 × 600.
    static QImage placeholderCover();

    Q_INVOKABLE QUrl imageUrl(const QString &folder, const QString &name) const;
    // The picture as a square with corners cut round to `radius` pixels, for a plain Image.
    Q_INVOKABLE QUrl roundedImageUrl(const QString &folder, const QString &name, int radius) const;
    // A user's photo as a thumbnail of at most 480 pixels (the Settings grid).
    Q_INVOKABLE QUrl photoThumbnailUrl(const QString &path) const;

private:
    Assets() = default;
};
