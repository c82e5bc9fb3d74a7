/*
 * Derives a bright, coloured tint from a cover and caches it by artwork name. A call to tint
 * answers at once, with white while the decoding and averaging run on the pool; finish then stores
 * the result and raises the revision, the sign to ask again. The generation numbers in m_pending
 * tie each result to the request that is still wanted.
 */
#include "Kit/NowPlaying/ArtworkTint.h"

#include "Core/Assets/Assets.h"
#include "Core/WorkScheduler/IdleThreads.h"
#include "Core/WorkScheduler/WorkerResult.h"

#include <QImageReader>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

ArtworkTint::ArtworkTint(Decoder decoder, QObject *parent)
    : QObject(parent)
    , m_decoder(decoder ? std::move(decoder) : Decoder(&ArtworkTint::decodeSmall))
    , m_pool(std::make_unique<QThreadPool>())
{
    // Covers are small work: one reader keeps a library's worth of them from crowding the pool.
    m_pool->setMaxThreadCount(1);
    endIdleThreadsSoon(*m_pool);
}

ArtworkTint::~ArtworkTint()
{
    // Queued covers are dropped, and the one being read is waited for before the members go.
    m_pool->clear();
    m_pool->waitForDone();
}

QColor ArtworkTint::compute(const QImage &image)
{
    if (image.isNull())
        return Qt::white;
    // The loops below read exactly kSide rows and columns, so any other size is scaled to that
    // first, ignoring the aspect ratio.
    const QImage scaled = image.size() == QSize(kSide, kSide)
        ? image
        : image.scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage pixels = scaled.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (pixels.isNull())
        return Qt::white;

    double sumR = 0, sumG = 0, sumB = 0, sumW = 0;
    for (int y = 0; y < kSide; ++y) {
        const uchar *line = pixels.constScanLine(y);
        for (int x = 0; x < kSide; ++x) {
            // Red, green, blue, alpha; the premultiplied colour is read as it is.
            const double r = line[4 * x] / 255.0;
            const double g = line[4 * x + 1] / 255.0;
            const double b = line[4 * x + 2] / 255.0;
            const double max = std::max({r, g, b});
            const double min = std::min({r, g, b});
            const double s = max > 0 ? (max - min) / max : 0;
            // Vivid, bright pixels dominate: pure red weighs 1.001, a grey 0.001. One red pixel
            // among 99 mid-greys still averages to about (0.95, 0.05, 0.05). The small constant
            // keeps the sum of weights above zero for an all-grey or black cover.
            const double w = max * s * s + 0.001;
            sumR += r * w;
            sumG += g * w;
            sumB += b * w;
            sumW += w;
        }
    }
    const QColor average = QColor::fromRgbF(float(sumR / sumW), float(sumG / sumW), float(sumB / sumW));
    float hue = 0, saturation = 0, brightness = 0;
    average.getHsvF(&hue, &saturation, &brightness);
    // A grey has no hue of its own (-1): it reads as red.
    return QColor::fromHsvF(std::max(hue, 0.0f), std::clamp(saturation, 0.45f, 0.85f), std::max(brightness, 0.85f));
}

QImage ArtworkTint::decodeSmall(const QString &artwork)
{
    const QSize side(kSide, kSide);
    if (artwork == u"album-placeholder")
        return Assets::placeholderCover().scaled(side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const bool coverFile = artwork.startsWith(QLatin1Char('/'));
    const QString path = coverFile ? artwork : Assets::url(QStringLiteral("Images"), artwork).toLocalFile();
    if (path.isEmpty())
        return {};
    // Decoded at the size asked: a huge cover never lands in memory whole.
    QImageReader reader(path);
    reader.setScaledSize(side);
    const QImage image = reader.read();
    // An unreadable cover file falls back to the placeholder; that name does not start with a
    // slash, so the recursion ends after one step. A named image that fails stays null, which
    // compute turns into white.
    if (image.isNull() && coverFile)
        return decodeSmall(QStringLiteral("album-placeholder"));
    return image;
}

QColor ArtworkTint::tint(const QString &artwork)
{
    if (const auto found = m_tints.constFind(artwork); found != m_tints.cend())
        return *found;
    // Repeated calls while a cover is pending start no second job.
    if (!m_pending.contains(artwork)) {
        const int generation = ++m_generation;
        m_pending.insert(artwork, generation);
        // The decoder and the name are copied into the job, so it reads no members from the worker
        // thread.
        whenDone(QtConcurrent::run(m_pool.get(), [decoder = m_decoder, artwork] { return compute(decoder(artwork)); }),
                 this, [this, artwork, generation](const QColor &tint) { finish(artwork, generation, tint); });
    }
    return Qt::white;
}

void ArtworkTint::forget(const QString &artwork)
{
    const bool known = m_tints.remove(artwork) > 0;
    // Dropping the pending entry lets the next tint call start afresh, even while the old job
    // still runs.
    m_pending.remove(artwork);
    if (known) {
        ++m_revision;
        Q_EMIT revisionChanged();
    }
}

void ArtworkTint::finish(const QString &artwork, int generation, const QColor &tint)
{
    // If request 3 is forgotten and the same artwork is asked for again as request 4, the late
    // result of 3 does not match and is dropped.
    if (m_pending.value(artwork) != generation)
        return;
    m_pending.remove(artwork);
    m_tints.insert(artwork, tint);
    ++m_revision;
    Q_EMIT revisionChanged();
}

#include "moc_ArtworkTint.cpp"
