#pragma once

#include <QImage>
#include <QQuickImageResponse>
#include <QString>

#include <functional>

class QThreadPool;

// A picture as an image provider's pool decodes it; the error says why there is none.
struct DecodedImage
{
    QImage image;
    QString error;
};

// An asynchronous provider's answer, decoded on the provider's own pool so that one slow picture
// holds no other. The decode may end after Qt Quick has dropped the response.
class PooledImageResponse final : public QQuickImageResponse
{
public:
    PooledImageResponse(QThreadPool &pool, std::function<DecodedImage()> decode);

    QQuickTextureFactory *textureFactory() const override;
    QString errorString() const override { return m_decoded.error; }

private:
    DecodedImage m_decoded;
};
