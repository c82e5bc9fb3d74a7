#pragma once

#include "Model/Music/Library/Track.h"
#include "Model/Music/Lookup/SongDetailSources.h"
#include "Model/Music/Lookup/SongInfo.h"

#include <QHash>
#include <QObject>
#include <QVariantMap>

#include <memory>

class QThreadPool;

// The details of the song the Song Info panel shows. A song's details are looked up once, in the
// sources' order on a worker of the store's own, and kept for the life of the process when some
// were found; asking again answers from memory with no request. A newer load cancels an older
// lookup, whose answer then goes unseen. Used on the main thread.
class SongInfoStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)

public:
    enum class State { idle, loading, loaded, failed };
    Q_ENUM(State)

    // `sources` outlives the store.
    explicit SongInfoStore(SongDetailSources &sources, QObject *parent = nullptr);
    ~SongInfoStore() override;

    State state() const { return m_state; }
    const SongInfo &info() const { return m_info; }
    QString message() const { return m_message; }

    // Only the track's id, title and artist are read.
    void load(const Track &track);
    Q_INVOKABLE void load(const QVariantMap &track);
    // Keeps details found elsewhere as the song's.
    void remember(const QString &trackId, const SongInfo &info);

    // The sources' answers merged: the catalogue entry, else a bare record of the song's own title
    // and artist; the four name lists from the credits; labels, country, styles, credits and link
    // from Discogs, whose first genre fills a missing one.
    static SongInfo merge(const QString &title, const QString &artist, const std::optional<SongInfo> &itunes,
                          const std::optional<SongDetailSources::Credits> &credits,
                          const std::optional<SongDetailSources::DiscogsResult> &discogs);
    // An album, a genre, credits, writers or composers; the other lists alone are not enough.
    static bool hasDetails(const SongInfo &info);

Q_SIGNALS:
    void stateChanged();

private:
    void cancelLookup();
    void setState(State state, const SongInfo &info, const QString &message);
    void finish(quint64 generation, const QString &trackId, const SongInfo &info);

    SongDetailSources &m_sources;
    State m_state = State::idle;
    SongInfo m_info;
    QString m_message;
    QHash<QString, SongInfo> m_cache;
    quint64 m_generation = 0;
    CancelFlag m_cancel;
    std::unique_ptr<QThreadPool> m_worker;
};
