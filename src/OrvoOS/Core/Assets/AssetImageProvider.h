#pragma once

#include <QQuickImageProvider>
#include <QUrl>

// Serves Assets and PhotoWallpapers images to QML as "image://assets/…". Names travel base64url
// encoded, so paths with any characters survive the URL round trip unchanged.
class AssetImageProvider final : public QQuickImageProvider
{
public:
    AssetImageProvider();

    static QString providerId();
    static QUrl bundleImageUrl(const QString &folder, const QString &name);
    static QUrl photoUrl(const QString &path);
    static QUrl photoThumbUrl(const QString &path);

    // A missing picture comes back transparent at the requested size rather than as an error.
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};
