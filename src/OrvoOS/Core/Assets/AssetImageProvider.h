#pragma once

#include <QQuickImageProvider>
#include <QUrl>

// Serves Assets images to QML as "image://assets/…". Names travel base64url
// encoded, so paths with any characters survive the URL round trip unchanged.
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

    // A missing picture comes back transparent at the requested size rather than as an error.
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};
