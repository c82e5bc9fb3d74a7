/*
 * Makes URLs for the user's photos and answers them from a pool of one thread. photosUrl() writes
 * a kind and an encoded path, and requestImageResponse() queues decodePhoto(), which takes them
 * apart and asks PhotoWallpapers for the picture. The kinds "photo" and "thumb" must be spelled
 * alike on both sides.
 */
#include "Core/Assets/PhotoImageProvider.h"

#include "Core/Assets/PhotoWallpapers.h"
#include "Core/Assets/PooledImageResponse.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcWallpaper, "orvo.wallpaper", QtInfoMsg)

QUrl photosUrl(const QString &kind, const QString &path)
{
    QUrl url;
    url.setScheme(QStringLiteral("image"));
    url.setHost(PhotoImageProvider::providerId());
    // Paths travel base64url encoded, so any characters survive the URL round trip.
    url.setPath(QLatin1Char('/') + kind + QLatin1Char('/')
                + QString::fromLatin1(path.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)));
    return url;
}

DecodedImage decodePhoto(const QString &id, const QSize &requested)
{
    // Without a slash the kind is empty, neither branch below runs, and the reason stays "unknown
    // request".
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    const QStringView kind = QStringView(id).left(std::max<qsizetype>(slash, 0));
    const QString path = QString::fromUtf8(
        QByteArray::fromBase64(QStringView(id).mid(slash + 1).toLatin1(), QByteArray::Base64UrlEncoding));
    DecodedImage decoded;
    QString reason = QStringLiteral("unknown request");
    if (kind == QLatin1String("photo"))
        decoded.image = PhotoWallpapers::image(path, requested, &reason);
    else if (kind == QLatin1String("thumb"))
        decoded.image = PhotoWallpapers::thumb(path, &reason);
    // Not an error of the Image: the choice and the Wallpaper pane say why the photo is not shown.
    if (decoded.image.isNull())
        qCInfo(lcWallpaper) << "The photo" << path << "cannot be shown:" << reason;
    return decoded;
}

} // namespace

PhotoImageProvider::PhotoImageProvider()
{
    // One thread means photos decode one after another, never two at a time.
    m_decoder.setMaxThreadCount(1);
    m_decoder.setObjectName(QStringLiteral("PhotoDecoder"));
}

PhotoImageProvider::~PhotoImageProvider()
{
    // Lets queued and running decodes end before the pool goes.
    m_decoder.waitForDone();
}

QString PhotoImageProvider::providerId()
{
    return QStringLiteral("photos");
}

QUrl PhotoImageProvider::photoUrl(const QString &path)
{
    return photosUrl(QStringLiteral("photo"), path);
}

QUrl PhotoImageProvider::thumbUrl(const QString &path)
{
    return photosUrl(QStringLiteral("thumb"), path);
}

QQuickImageResponse *PhotoImageProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    // The id and size are copied into the job, which may run after this call has returned.
    return new PooledImageResponse(m_decoder, [id, requestedSize] { return decodePhoto(id, requestedSize); });
}

