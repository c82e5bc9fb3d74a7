#pragma once

#include "Model/Music/Library/SnapshotWriter.h"

#include <QDateTime>
#include <QHash>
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
// or a vanished file is looked for again only after 7 days. Lives on the main thread.
class ArtistPhotos : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kRetrySeconds = 604800;

    struct Known
    {
        std::optional<QString> path;
        QDateTime checked;

        bool operator==(const Known &) const = default;
    };

    // The index is read on a worker; until it is in, nothing is answered or fetched.
    ArtistPhotos(MusicWeb &web, const Clock &clock, const QString &artworkFolder, QObject *parent = nullptr);
    ~ArtistPhotos() override;

    bool isLoaded() const { return m_loaded; }
    const QHash<QString, Known> &known() const { return m_known; }

    // The stored picture's path, or none; the prefix "" asks for the square photo, "wide:" for
    // the wide image. Never waits; may start a fetch.
    std::optional<QString> cached(const QString &name, const QString &prefix);
    // Starts one fetch for the entry unless one is running.
    void fetch(const QString &name, const QString &key, const QString &prefix);

    // The picture stored under its file name, or none. Blocking; for lookup threads.
    static std::optional<QString> download(const LookupCall &call, const QString &folder, const QString &name,
                                           const QString &key);
    static std::optional<QString> downloadWide(const LookupCall &call, const QString &folder, const QString &name,
                                               const QString &key);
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
    void save();

    MusicWeb &m_web;
    const Clock &m_clock;
    const QString m_folder;
    QHash<QString, Known> m_known;
    QSet<QString> m_pending;
    bool m_loaded = false;
    SnapshotWriter m_writer;
};
