#include "Core/Assets/PhotoImageProvider.h"

#include "Core/Assets/PhotoWallpapers.h"

#include <QRunnable>

namespace {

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

struct Decoded
{
    QImage image;
    QString error;
};

Decoded decodePhoto(const QString &id, const QSize &requested)
{
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    const QStringView kind = QStringView(id).left(std::max<qsizetype>(slash, 0));
    const QString path = QString::fromUtf8(
        QByteArray::fromBase64(QStringView(id).mid(slash + 1).toLatin1(), QByteArray::Base64UrlEncoding));
    Decoded decoded;
    QString reason = QStringLiteral("unknown request");
    if (kind == QLatin1String("photo"))
        decoded.image = PhotoWallpapers::image(path, requested, &reason);
    else if (kind == QLatin1String("thumb"))
        decoded.image = PhotoWallpapers::thumb(path, &reason);
    if (decoded.image.isNull())
        decoded.error = QStringLiteral("The photo “%1” cannot be shown: %2").arg(path, reason);
    return decoded;
}

// Decodes on the provider's thread and hands the result to its response, which may be gone by then.
class PhotoDecode final : public QObject, public QRunnable
{
    Q_OBJECT

public:
    PhotoDecode(const QString &id, const QSize &requested) : m_id(id), m_requested(requested) {}

    void run() override
    {
        const Decoded decoded = decodePhoto(m_id, m_requested);
        Q_EMIT done(decoded.image, decoded.error);
    }

Q_SIGNALS:
    void done(const QImage &image, const QString &error);

private:
    QString m_id;
    QSize m_requested;
};

class PhotoResponse final : public QQuickImageResponse
{
public:
    PhotoResponse(const QString &id, const QSize &requested, QThreadPool &decoder)
    {
        auto *job = new PhotoDecode(id, requested);
        connect(job, &PhotoDecode::done, this, [this](const QImage &image, const QString &error) {
            m_image = image;
            m_error = error;
            Q_EMIT finished();
        });
        decoder.start(job);
    }

    QQuickTextureFactory *textureFactory() const override { return QQuickTextureFactory::textureFactoryForImage(m_image); }
    QString errorString() const override { return m_error; }

private:
    QImage m_image;
    QString m_error;
};

} // namespace

PhotoImageProvider::PhotoImageProvider()
{
    m_decoder.setMaxThreadCount(1);
    m_decoder.setObjectName(QStringLiteral("PhotoDecoder"));
}

PhotoImageProvider::~PhotoImageProvider()
{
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
    return new PhotoResponse(id, requestedSize, m_decoder);
}

#include "PhotoImageProvider.moc"
