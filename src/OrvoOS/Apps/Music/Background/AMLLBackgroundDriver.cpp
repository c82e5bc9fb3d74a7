/*
 * Turns property changes into two flows of work. A new artwork is read and prepared on the thread
 * pool by loadCover and comes back on the main thread through coverLoaded, which hands it to the
 * renderer. Most other inputs decide in updateRunning whether the clock's tick runs and how often;
 * each tick calls frame, which moves the meshes on, refreshes the uniforms and then signals the
 * items that draw them. Neither flow starts before componentComplete.
 */
#include "Apps/Music/Background/AMLLBackgroundDriver.h"

#include "Core/Assets/Assets.h"
#include "Core/Properties/AssignChanged.h"
#include "Core/WorkScheduler/RenderBudget.h"
#include "Model/Music/Background/AlbumTexture.h"
#include "Model/Music/Background/BackgroundCoordinator.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <cmath>

// What a worker thread hands to the main thread for one artwork. The key travels with the texture,
// so the renderer's albumKey can later be compared with m_artwork.
struct AMLLBackgroundDriver::Cover
{
    QString key;
    QByteArray texture;
    QImage fallback;
};

namespace {

// The cover blurred for the view without shaders: small enough to blur in a moment, blurred by
// about a seventh of its side, which is a radius of 60 points on a window-sized view once the
// item scales it up.
QImage blurredFallbackCover(const QImage &cover)
{
    if (cover.isNull() || cover.width() <= 0 || cover.height() <= 0)
        return {};
    // The aspect ratio is kept, so a cover of 1000 by 500 becomes 64 by 32.
    QImage small = cover.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    // The bytes are copied, so the blur works on this buffer and not on the image.
    QByteArray pixels(reinterpret_cast<const char *>(small.constBits()), small.sizeInBytes());
    AlbumTexture::blurImage(pixels, small.width(), small.height(), 4, 3);
    QImage blurred(small.width(), small.height(), QImage::Format_RGBA8888_Premultiplied);
    // Rows are copied one at a time, 4 bytes a pixel, each image giving its own row start, so
    // their strides need not agree.
    for (int y = 0; y < blurred.height(); ++y)
        std::copy_n(pixels.constData() + y * small.bytesPerLine(), small.width() * 4,
                    reinterpret_cast<char *>(blurred.scanLine(y)));
    return blurred;
}

} // namespace

AMLLBackgroundDriver::AMLLBackgroundDriver(QObject *parent)
    : QObject(parent)
    , m_renderer(std::make_unique<AMLLMeshRenderer>())
    , m_coordinator(std::make_unique<AMLLBackgroundCoordinator>())
{
}

AMLLBackgroundDriver::~AMLLBackgroundDriver() = default;

void AMLLBackgroundDriver::setArtwork(const QString &artwork)
{
    if (!assignChanged(m_artwork, artwork))
        return;
    Q_EMIT artworkChanged();
    // An emptied artwork also comes here: it cancels the pending answer but leaves the cover
    // already shown.
    loadCover();
}

void AMLLBackgroundDriver::setPlaying(bool playing)
{
    if (assignChanged(m_playing, playing))
        Q_EMIT playingChanged();
}

void AMLLBackgroundDriver::setMusic(BackgroundMusicSource *music)
{
    if (m_music == music)
        return;
    m_music = music;
    Q_EMIT musicChanged();
}

void AMLLBackgroundDriver::setPaused(bool paused)
{
    if (!assignChanged(m_paused, paused))
        return;
    Q_EMIT pausedChanged();
    updateRunning();
}

void AMLLBackgroundDriver::setBudget(const QVariant &budget)
{
    if (m_budget == budget)
        return;
    m_budget = budget;
    Q_EMIT budgetChanged();
    updateRunning();
}

void AMLLBackgroundDriver::setReduceMotion(bool reduceMotion)
{
    if (assignChanged(m_reduceMotion, reduceMotion))
        Q_EMIT reduceMotionChanged();
}

void AMLLBackgroundDriver::setAnimated(bool animated)
{
    if (!assignChanged(m_animated, animated))
        return;
    Q_EMIT animatedChanged();
    // Meshes are only made while animated; a cover shown before still needs its mesh.
    if (animated && m_renderer->albumKey() != m_artwork)
        loadCover();
    // Turning off stops the tick here. Turning on starts it at once if the renderer holds meshes
    // already; otherwise coverLoaded starts it.
    updateRunning();
}

void AMLLBackgroundDriver::setViewSize(const QSizeF &size)
{
    if (m_viewSize == size)
        return;
    // The tick needs no restart, since frame reads the size anew each time.
    m_viewSize = size;
    Q_EMIT viewSizeChanged();
}

QSizeF AMLLBackgroundDriver::drawableSize() const
{
    return AMLLBackgroundRules::drawableSize(m_viewSize.width(), m_viewSize.height());
}

int AMLLBackgroundDriver::meshCount() const
{
    return std::min(int(m_renderer->states().size()), shownMeshes);
}

const AMLLMeshRenderer::MeshState *AMLLBackgroundDriver::meshAt(int slot) const
{
    const auto &states = m_renderer->states();
    const int count = meshCount();
    if (slot < 0 || slot >= count)
        return nullptr;
    // Counts from the newest end: with 5 states and 3 shown, slot 0 is state 2 and slot 2 is state
    // 4. The pointer leads into the renderer's own list, so ask again after a frame instead of
    // keeping it.
    return &states[states.size() - size_t(count) + size_t(slot)];
}

double AMLLBackgroundDriver::compositeAlpha(int slot) const
{
    const AMLLMeshRenderer::MeshState *mesh = meshAt(slot);
    return mesh ? AMLLMeshRenderer::compositeAlpha(mesh->alpha) : 0;
}

void AMLLBackgroundDriver::componentComplete()
{
    // Set before loadCover, which returns early without it. Until then the setters only store
    // values and signal.
    m_complete = true;
    // Gives the first frame a time to measure from.
    if (Clock *clock = m_clock.of(this))
        m_lastFrameMs = clock->uptimeMs();
    loadCover();
}

void AMLLBackgroundDriver::loadCover()
{
    // Counted up before the test below, so that clearing the artwork also outdates a running
    // request.
    const quint64 generation = ++m_coverGeneration;
    // No song, no cover: an answer still on its way is dropped.
    if (!m_complete || m_artwork.isEmpty())
        return;
    const QString key = m_artwork;
    // The worker just carries this pointer; it is tested on the main thread, where the driver may
    // be gone by then.
    QPointer<AMLLBackgroundDriver> self(this);
    // Reading and scaling a cover can take long (a large file, a slow disk): never on the main
    // thread. The answer of an older request is dropped.
    QThreadPool::globalInstance()->start([self, generation, key] {
        const QImage image = Assets::image(QStringLiteral("Images"), key);
        Cover cover{key, AlbumTexture::prepareAlbum(image), blurredFallbackCover(image)};
        // Posted to the application object, which does not depend on the driver still being there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, cover = std::move(cover)] {
                if (self)
                    self->coverLoaded(generation, cover);
            },
            Qt::QueuedConnection);
    });
}

void AMLLBackgroundDriver::coverLoaded(quint64 generation, const Cover &cover)
{
    // Two quick changes make requests 1 and 2; answer 1 is dropped even if it arrives last.
    if (generation != m_coverGeneration)
        return;
    m_fallback = cover.fallback;
    Q_EMIT fallbackCoverChanged();
    if (m_animated && m_renderer->setAlbum(cover.texture, cover.key))
        Q_EMIT frameAdvanced();
    // Has to follow setAlbum, as the tick does not run while the renderer has no meshes.
    updateRunning();
}

void AMLLBackgroundDriver::updateRunning()
{
    Clock *clock = m_complete ? m_clock.of(this) : nullptr;
    // A budget that is unset or of another type counts as a default RenderBudget.
    const RenderBudget budget = m_budget.canConvert<RenderBudget>() ? m_budget.value<RenderBudget>() : RenderBudget{};
    const AnimationSchedule schedule = budget.animation(std::optional<int>(60), m_paused);
    const bool run = clock && m_animated && !schedule.paused && !m_renderer->states().empty();
    // Whole milliseconds: 17 for 60 a second, 33 for 30.
    const qint64 interval = std::lround(schedule.intervalValue() > 0 ? schedule.intervalValue() : 1000.0 / 60);
    // The interval matters only while running: going from 17 to 33 restarts the tick, but a
    // stopped one stays as it is.
    if (run == m_tick.isActive() && (!run || interval == m_tickInterval))
        return;
    const bool wasRunning = m_tick.isActive();
    m_tick.cancel();
    m_tickInterval = interval;
    if (run)
        m_tick = clock->every(interval, this, [this] { frame(); });
    // A mere change of interval is not signalled.
    if (wasRunning != run)
        Q_EMIT runningChanged();
}

void AMLLBackgroundDriver::frame()
{
    Clock *clock = m_clock.of(this);
    if (!clock)
        return;
    const qint64 now = clock->uptimeMs();
    // In seconds: 1000 to 1017 ms gives 0.017. Without an earlier time it is 0.
    const double elapsed = m_lastFrameMs ? double(now - *m_lastFrameMs) / 1000 : 0;
    m_lastFrameMs = now;
    BackgroundMusicSource *music = m_music;
    m_coordinator->frame(elapsed, music ? std::function<MusicNow()>([music] { return music->musicNow(); }) : nullptr,
                         m_reduceMotion, m_playing, *m_renderer);
    const QSize size = AMLLBackgroundRules::drawableSize(m_viewSize.width(), m_viewSize.height());
    // Encoded after the coordinator has moved the meshes. When there is no result, the last
    // uniforms stay in use.
    if (const std::optional<MeshUniforms> uniforms = m_renderer->encode(double(clock->uptimeMs()) / 1000,
                                                                         size.width(), size.height()))
        m_uniforms = *uniforms;
    Q_EMIT frameAdvanced();
}

#include "moc_AMLLBackgroundDriver.cpp"
