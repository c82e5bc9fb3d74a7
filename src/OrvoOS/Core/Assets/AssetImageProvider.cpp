/*
 * Builds image URLs from a folder, a file name and, for rounded pictures, a radius, and turns the
 * id inside such a URL back into a picture. make() writes the id and imageFor() reads it, so the
 * order and number of parts must stay the same on both sides. A name starting with "/" sends the
 * URL to the covers provider, which comes back to artworkFileOf() and imageFor() for its work.
 * Nothing is kept between calls here.
 */
#include "Core/Assets/AssetImageProvider.h"

#include "Core/Assets/Assets.h"
#include "Core/Assets/CoverImageProvider.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QString encode(const QString &text)
{
    // The base64url alphabet has no slash, so a name such as "a/b" travels as "YS9i" and cannot
    // add a part when the id is split.
    return QString::fromLatin1(text.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString decode(QStringView text)
{
    return QString::fromUtf8(QByteArray::fromBase64(text.toLatin1(), QByteArray::Base64UrlEncoding));
}

bool isArtworkFile(const QString &name)
{
    return name.startsWith(QLatin1Char('/'));
}

QUrl make(const QString &kind, const QStringList &parts)
{
    QString path = QLatin1Char('/') + kind;
    for (const QString &part : parts)
        path += QLatin1Char('/') + encode(part);
    QUrl url;
    url.setScheme(QStringLiteral("image"));
    // Part 1 is the file name for both kinds of URL; value() gives an empty string if it is
    // absent.
    url.setHost(isArtworkFile(parts.value(1)) ? CoverImageProvider::providerId() : AssetImageProvider::providerId());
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

QUrl AssetImageProvider::roundedImageUrl(const QString &folder, const QString &name, int radius)
{
    return make(QStringLiteral("rounded"), {folder, name, QString::number(std::max(0, radius))});
}

QImage AssetImageProvider::roundedSquare(const QImage &picture, int side, qreal radius)
{
    QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    if (picture.isNull() || side <= 0)
        return square;
    // The largest centred square is taken: a 300 × 200 picture gives a side of 200 starting at x =
    // 50.
    const int shorter = std::min(picture.width(), picture.height());
    const QRect middle((picture.width() - shorter) / 2, (picture.height() - shorter) / 2, shorter, shorter);
    QPainter painter(&square);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, side, side), picture, middle);
    // Only what a smoothly filled rounded square covers is kept, so the corners' edge is smooth
    // (a clip path would cut it jagged).
    QImage shape(side, side, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter mask(&shape);
        mask.setRenderHint(QPainter::Antialiasing);
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(0, 0, side, side), radius, radius);
        mask.fillPath(rounded, Qt::black);
    }
    // DestinationIn multiplies what is already drawn by the shape's alpha, so the picture must be
    // drawn first and the shape's colour does not matter.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, shape);
    return square;
}

std::optional<QString> AssetImageProvider::artworkFileOf(const QString &id)
{
    const QList<QStringView> parts = QStringView(id).split(QLatin1Char('/'));
    if (parts.size() < 3 || (parts[0] != QLatin1String("bundle") && parts[0] != QLatin1String("rounded")))
        return std::nullopt;
    const QString name = decode(parts[2]);
    return isArtworkFile(name) ? std::optional(name) : std::nullopt;
}

QImage AssetImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const QImage image = imageFor(id, requestedSize);
    if (size)
        *size = image.size();
    return image;
}

QImage AssetImageProvider::imageFor(const QString &id, const QSize &requestedSize)
{
    const QList<QStringView> parts = QStringView(id).split(QLatin1Char('/'));
    QImage image;
    if (parts.size() == 3 && parts[0] == QLatin1String("bundle"))
        image = Assets::image(decode(parts[1]), decode(parts[2]), requestedSize);
    else if (parts.size() == 4 && parts[0] == QLatin1String("rounded")) {
        const QImage picture = Assets::image(decode(parts[1]), decode(parts[2]), requestedSize);
        // With no valid requested size, a picture that failed to load gives a side of 0, so
        // roundedSquare() returns a null image and the fallback below takes over.
        const int side = requestedSize.isValid() ? std::max(requestedSize.width(), requestedSize.height())
                                                 : std::min(picture.width(), picture.height());
        image = roundedSquare(picture, side, decode(parts[3]).toDouble());
    }

    if (image.isNull()) {
        image = QImage(requestedSize.isValid() ? requestedSize : QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    } else if (requestedSize.isValid() && requestedSize != image.size()) {
        // Assets::image() never enlarges, so a 50 × 50 picture asked for at 100 × 200 grows here
        // to 100 × 100, keeping its shape rather than filling the request.
        image = image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}
