#pragma once

#include <QQuickImageProvider>
#include <QUrl>

#include <optional>

// Serves Assets images to QML as "image://assets/…". Names travel base64url
// encoded, so paths with any characters survive the URL round trip unchanged. The URL of an
// artwork file (a name starting with "/") names the "covers" provider instead, which decodes the
// same ids on threads of its own.
class AssetImageProvider final : public QQuickImageProvider
{
public:
    AssetImageProvider();

    static QString providerId();
    static QUrl bundleImageUrl(const QString &folder, const QString &name);
    // The same picture filling a square of the requested size, its middle kept, with its corners
    // cut round to `radius` pixels: a cover drawn as a plain image, with no shader of its own.
    static QUrl roundedImageUrl(const QString &folder, const QString &name, int radius);

    // A picture cut to a square of `side` pixels with round corners; the middle of a picture of
    // another shape fills it.
    static QImage roundedSquare(const QImage &picture, int side, qreal radius);

    // The picture an id names; a missing one comes back transparent at the requested size rather
    // than as an error.
    static QImage imageFor(const QString &id, const QSize &requestedSize);
    // The artwork file an id names, if it names one.
    static std::optional<QString> artworkFileOf(const QString &id);

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};
