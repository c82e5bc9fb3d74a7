#include "Core/Assets/AssetImageProvider.h"

#include "Core/Assets/Assets.h"
#include "Core/Assets/PhotoWallpapers.h"

namespace {

QString encode(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString decode(QStringView text)
{
    return QString::fromUtf8(QByteArray::fromBase64(text.toLatin1(), QByteArray::Base64UrlEncoding));
}

QUrl make(const QString &kind, const QStringList &parts)
{
    QString path = QLatin1Char('/') + kind;
    for (const QString &part : parts)
        path += QLatin1Char('/') + encode(part);
    QUrl url;
    url.setScheme(QStringLiteral("image"));
    url.setHost(AssetImageProvider::providerId());
    url.setPath(path);
    return url;
}

} // namespace

AssetImageProvider::AssetImageProvider() : QQuickImageProvider(QQmlImageProviderBase::Image) {}

QString AssetImageProvider::providerId()
{
    return QStringLiteral("assets");
}

QUrl AssetImageProvider::bundleImageUrl(const QString &folder, const QString &name)
{
    return make(QStringLiteral("bundle"), {folder, name});
}

QUrl AssetImageProvider::photoUrl(const QString &path)
{
    return make(QStringLiteral("photo"), {path});
}

QUrl AssetImageProvider::photoThumbUrl(const QString &path)
{
    return make(QStringLiteral("thumb"), {path});
}

QImage AssetImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const QList<QStringView> parts = QStringView(id).split(QLatin1Char('/'));
    QImage image;
    if (parts.size() == 3 && parts[0] == QLatin1String("bundle"))
        image = Assets::image(decode(parts[1]), decode(parts[2]), requestedSize);
    else if (parts.size() == 2 && parts[0] == QLatin1String("photo"))
        image = PhotoWallpapers::image(decode(parts[1]));
    else if (parts.size() == 2 && parts[0] == QLatin1String("thumb"))
        image = PhotoWallpapers::thumb(decode(parts[1]));

    if (image.isNull()) {
        image = QImage(requestedSize.isValid() ? requestedSize : QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    } else if (requestedSize.isValid() && requestedSize != image.size()) {
        image = image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (size)
        *size = image.size();
    return image;
}
