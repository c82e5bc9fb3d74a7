/*
 * Runs a decode on the given thread pool and passes its result back to the response, which keeps
 * the picture or the error text for Qt Quick and then signals that it has finished.
 */
#include "Core/Assets/PooledImageResponse.h"

#include <QRunnable>
#include <QThreadPool>

namespace {

// Runs on the pool and hands the picture to its response, which may be gone by then.
class PooledDecode final : public QObject, public QRunnable
{
    Q_OBJECT

public:
    explicit PooledDecode(std::function<DecodedImage()> decode) : m_decode(std::move(decode)) {}

    void run() override
    {
        const DecodedImage decoded = m_decode();
        Q_EMIT done(decoded.image, decoded.error);
    }

Q_SIGNALS:
    void done(const QImage &image, const QString &error);

private:
    std::function<DecodedImage()> m_decode;
};

} // namespace

PooledImageResponse::PooledImageResponse(QThreadPool &pool, std::function<DecodedImage()> decode)
{
    auto *job = new PooledDecode(std::move(decode));
    // With the response as context, the pool thread's signal is queued to the response's own
    // thread: m_decoded is set there before finished(), and a destroyed response receives nothing.
    connect(job, &PooledDecode::done, this, [this](const QImage &image, const QString &error) {
        m_decoded = DecodedImage{image, error};
        Q_EMIT finished();
    });
    pool.start(job);
}

QQuickTextureFactory *PooledImageResponse::textureFactory() const
{
    return QQuickTextureFactory::textureFactoryForImage(m_decoded.image);
}

#include "PooledImageResponse.moc"
