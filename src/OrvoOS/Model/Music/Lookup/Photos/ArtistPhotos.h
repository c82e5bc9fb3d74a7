#pragma once

#include "Model/Music/Library/SnapshotWriter.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

class Clock;
class MusicWeb;
struct LookupCall;

// Pictures of artists: a square photo from Deezer and a wide image from TheAudioDB, kept as
// files in the artwork folder and indexed in "ArtistPhotos.json" there. Views ask while they draw;
// an artist not yet looked for starts one background fetch however many views ask, and a miss
// or a vanished file is looked for again only after 7 days. Each service runs a few fetches at
// once and queues the rest, so a screenful of artists does not outrun the time-outs. A fetch
// that a failed or timed-out request left unanswered is no miss: it is tried again after 10
// minutes, and nothing of it is stored. Lives on the main thread.
class ArtistPhotos : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kRetrySeconds = 604800;
    static constexpr qint64 kUnansweredRetrySeconds = 600;
    static constexpr int kFetchesAtOnce = 3;

    struct Known
    {
        std::optional<QString> path;
        QDateTime checked;

        bool operator==(const Known &) const = default;
    };

    // What a download found: the stored picture's path, or none, which is a miss only when every
    // request it sent was answered.
    struct Fetched
    {
        std::optional<QString> path;
        bool answered = true;
    };

    // The index is read on a worker; until it is in, nothing is answered or fetched.
    ArtistPhotos(MusicWeb &web, const Clock &clock, const QString &artworkFolder, QObject *parent = nullptr);
    ~ArtistPhotos() override;

    bool isLoaded() const { return m_loaded; }
    const QHash<QString, Known> &known() const { return m_known; }

    // The stored picture's path, or none; the prefix "" asks for the square photo, "wide:" for
    // the wide image. Never waits; may start a fetch.
    std::optional<QString> cached(const QString &name, const QString &prefix);
    // Queues one fetch for the entry unless one is queued or running.
    void fetch(const QString &name, const QString &key, const QString &prefix);
    bool isFetching(const QString &entryKey) const { return m_pending.contains(entryKey); }

    // The picture stored under its file name, or none. Blocking; for lookup threads.
    static Fetched download(const LookupCall &call, const QString &folder, const QString &name, const QString &key);
    static Fetched downloadWide(const LookupCall &call, const QString &folder, const QString &name, const QString &key);
    // "artist-" or "artist-wide-", the entry key's stable hash in base 36, ".img".
    static QString fileName(const QString &entryKey);

    // "ArtistPhotos.json": entry key → {"path", "checked" (seconds since 2001-01-01 UTC)}; an
    // unreadable file, or any entry that does not decode, reads as empty.
    static QHash<QString, Known> decode(const QByteArray &bytes);
    static QByteArray encode(const QHash<QString, Known> &known);

Q_SIGNALS:
    // Views draw again and ask anew.
    void knownChanged();

private:
    struct Waiting
    {
        QString name;
        QString key;
        QString prefix;
    };
    // One service's fetches: how many run, and those waiting their turn.
    struct ServiceQueue
    {
        int running = 0;
        QList<Waiting> waiting;
    };

    void startWaiting(ServiceQueue &queue);
    void finish(ServiceQueue &queue, const QString &entryKey, const Fetched &fetched);
    void save();

    MusicWeb &m_web;
    const Clock &m_clock;
    const QString m_folder;
    QHash<QString, Known> m_known;
    QSet<QString> m_pending;
    ServiceQueue m_squares;
    ServiceQueue m_wides;
    // When an entry's last fetch went unanswered; for this run only.
    QHash<QString, QDateTime> m_unanswered;
    bool m_loaded = false;
    SnapshotWriter m_writer;
};
