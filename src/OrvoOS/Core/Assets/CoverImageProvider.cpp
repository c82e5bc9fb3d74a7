/*
 * Answers cover requests by picking one of two thread pools by file size and running
 * AssetImageProvider::imageFor() there, so covers use the same decoding and cache as the other
 * pictures.
 */
#include "Core/Assets/CoverImageProvider.h"

#include "Core/Assets/AssetImageProvider.h"
#include "Core/Assets/PooledImageResponse.h"

#include <QFileInfo>

CoverImageProvider::CoverImageProvider()
{
    m_covers.setMaxThreadCount(2);
    m_covers.setObjectName(QStringLiteral("CoverDecoder"));
    m_large.setMaxThreadCount(1);
    m_large.setObjectName(QStringLiteral("LargeCoverDecoder"));
}

CoverImageProvider::~CoverImageProvider()
{
    // Decodes still queued or running finish before the pools are destroyed.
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
    // A missing file has size 0 and goes to the ordinary pool, as does one of exactly kLargeBytes.
    const bool large = file && QFileInfo(*file).size() > kLargeBytes;
    return new PooledImageResponse(large ? m_large : m_covers,
                                   [id, requestedSize] { return DecodedImage{AssetImageProvider::imageFor(id, requestedSize), {}}; });
}

