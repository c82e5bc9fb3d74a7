#include "Core/Assets/CoverImageProvider.h"

#include "Core/Assets/AssetImageProvider.h"

#include <QFileInfo>
#include <QRunnable>

namespace {

// Decodes on a provider's thread and hands the picture to its response, which may be gone by then.
class CoverDecode final : public QObject, public QRunnable
{
    Q_OBJECT

public:
    CoverDecode(const QString &id, const QSize &requested) : m_id(id), m_requested(requested) {}

    void run() override { Q_EMIT done(AssetImageProvider::imageFor(m_id, m_requested)); }

Q_SIGNALS:
    void done(const QImage &image);

private:
    QString m_id;
    QSize m_requested;
};

class CoverResponse final : public QQuickImageResponse
{
public:
    CoverResponse(const QString &id, const QSize &requested, QThreadPool &decoder)
    {
        auto *job = new CoverDecode(id, requested);
        connect(job, &CoverDecode::done, this, [this](const QImage &image) {
            m_image = image;
            Q_EMIT finished();
        });
        decoder.start(job);
    }

    QQuickTextureFactory *textureFactory() const override { return QQuickTextureFactory::textureFactoryForImage(m_image); }

private:
    QImage m_image;
};

} // namespace

CoverImageProvider::CoverImageProvider()
{
    m_covers.setMaxThreadCount(2);
    m_covers.setObjectName(QStringLiteral("CoverDecoder"));
    m_large.setMaxThreadCount(1);
    m_large.setObjectName(QStringLiteral("LargeCoverDecoder"));
}

CoverImageProvider::~CoverImageProvider()
{
    m_covers.waitForDone();
    m_large.waitForDone();
}

QString CoverImageProvider::providerId()
{
    return QStringLiteral("covers");
}

QQuickImageResponse *CoverImageProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    // Asked on Qt Quick's loader thread, never the interface's: the look at the file's size may wait on the disk.
    const std::optional<QString> file = AssetImageProvider::artworkFileOf(id);
    const bool large = file && QFileInfo(*file).size() > kLargeBytes;
    return new CoverResponse(id, requestedSize, large ? m_large : m_covers);
}

#include "CoverImageProvider.moc"
