#pragma once

#include <QQuickAsyncImageProvider>
#include <QThreadPool>
#include <QUrl>

// Serves the user's wallpaper photos to QML as "image://photos/…", decoded on a thread of its own
// so that a large photo never holds up the other pictures. A photo that cannot be shown comes as
// an empty picture (its Image ready, of no size), the reason logged and kept (PhotoWallpapers).
class PhotoImageProvider final : public QQuickAsyncImageProvider
{
public:
    PhotoImageProvider();
    ~PhotoImageProvider() override;

    static QString providerId();
    // The photo covering the size its Image asks for.
    static QUrl photoUrl(const QString &path);
    // The photo at no more than 480 pixels a side.
    static QUrl thumbUrl(const QString &path);

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

private:
    QThreadPool m_decoder;
};
