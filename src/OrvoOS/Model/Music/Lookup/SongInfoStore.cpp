/*
 * Looks up one song's details on a pool of one thread and publishes the outcome as a state, a
 * record and a message. A load answers from the memory cache or queues a job that asks the three
 * sources in turn, merges their answers and posts the result back to the store's thread, where
 * finish judges it and setState announces it. Two guards keep an older lookup from showing: the
 * cancel flag ends its work early, and the generation number drops an answer already posted. The
 * job leaves the cache, generation and state alone.
 */
#include "Model/Music/Lookup/SongInfoStore.h"

#include "Core/Localization/Localization.h"

#include <QThreadPool>

SongInfoStore::SongInfoStore(SongDetailSources &sources, QObject *parent)
    : QObject(parent), m_sources(sources), m_worker(std::make_unique<QThreadPool>())
{
    m_worker->setMaxThreadCount(1);
}

// The worker is waited for while the sources it asks are still there.
SongInfoStore::~SongInfoStore()
{
    // The flag goes up first so that a running job ends its waits early; destroying the pool then
    // blocks until that job has returned.
    cancelLookup();
    m_worker.reset();
}

void SongInfoStore::cancelLookup()
{
    if (m_cancel)
        m_cancel->store(true);
    // Only the store's hold on the flag goes; a running job has its own copy and still sees it
    // set.
    m_cancel.reset();
}

void SongInfoStore::load(const Track &track)
{
    // Raised even when the cache answers, so an earlier song's result still waiting in the event
    // queue no longer matches.
    const quint64 generation = ++m_generation;
    // The older song's requests stop here, so the newer one does not wait behind them.
    cancelLookup();
    const auto cached = m_cache.constFind(track.id);
    if (cached != m_cache.constEnd()) {
        setState(State::loaded, *cached, QString());
        return;
    }
    setState(State::loading, SongInfo(), QString());
    SongDetailSources &sources = m_sources;
    m_cancel = makeCancelFlag();
    m_worker->start([this, &sources, generation, cancel = m_cancel, id = track.id, title = track.title,
                     artist = track.artist] {
        const auto wanted = [&cancel] { return !cancel->load(); };
        // One after another, never at once: each source paces its own requests.
        const auto itunes = sources.itunes(title, artist, cancel);
        const auto credits = wanted() ? sources.musicBrainz(title, artist, cancel) : std::nullopt;
        const auto discogs = wanted() ? sources.discogs(title, artist, cancel) : std::nullopt;
        if (!wanted())
            return;
        const SongInfo info = merge(title, artist, itunes, credits, discogs);
        QMetaObject::invokeMethod(this, [this, generation, id, info] { finish(generation, id, info); },
                                  Qt::QueuedConnection);
    });
}

void SongInfoStore::load(const QVariantMap &track)
{
    Track t;
    t.id = track.value(QStringLiteral("id")).toString();
    t.title = track.value(QStringLiteral("title")).toString();
    t.artist = track.value(QStringLiteral("artist")).toString();
    load(t);
}

void SongInfoStore::remember(const QString &trackId, const SongInfo &info)
{
    m_cache.insert(trackId, info);
}

void SongInfoStore::finish(quint64 generation, const QString &trackId, const SongInfo &info)
{
    // After loading song A and then B, A's answer carries 1 while the counter stands at 2, so it
    // is dropped.
    if (generation != m_generation)
        return;
    // A result without details is not cached, so loading that song again asks the sources afresh.
    if (hasDetails(info)) {
        m_cache.insert(trackId, info);
        setState(State::loaded, info, QString());
    } else {
        setState(State::failed, SongInfo(), L(QStringLiteral("No details found for this song.")));
    }
}

SongInfo SongInfoStore::merge(const QString &title, const QString &artist, const std::optional<SongInfo> &itunes,
                              const std::optional<SongDetailSources::Credits> &credits,
                              const std::optional<SongDetailSources::DiscogsResult> &discogs)
{
    SongInfo info;
    if (itunes) {
        info = *itunes;
    } else {
        info.title = title;
        info.artist = artist;
    }
    // An answer replaces all four lists, even with empty ones; no answer leaves what the catalogue
    // entry held.
    if (credits) {
        info.writers = credits->writers;
        info.composers = credits->composers;
        info.lyricists = credits->lyricists;
        info.producers = credits->producers;
    }
    if (discogs) {
        info.labels = discogs->labels;
        info.country = discogs->country;
        info.styles = discogs->styles;
        info.credits = discogs->credits;
        info.discogsURL = discogs->url;
        if (!info.genre && !discogs->genres.isEmpty())
            info.genre = discogs->genres.first();
    }
    return info;
}

bool SongInfoStore::hasDetails(const SongInfo &info)
{
    return info.album || info.genre || !info.credits.isEmpty() || !info.writers.isEmpty() || !info.composers.isEmpty();
}

void SongInfoStore::setState(State state, const SongInfo &info, const QString &message)
{
    // Loading the shown song again from the cache changes none of the three, so no signal goes
    // out.
    const bool changed = state != m_state || !(info == m_info) || message != m_message;
    m_state = state;
    m_info = info;
    m_message = message;
    if (changed)
        Q_EMIT stateChanged();
}

#include "moc_SongInfoStore.cpp"
