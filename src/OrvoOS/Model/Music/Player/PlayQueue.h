#pragma once

#include "Model/Music/Library/Track.h"
#include "Model/Music/Player/UpcomingTracks.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

// The music player's list and its play order: the queue being played, the order of its songs
// (queue order or shuffled around the current song), the position in that order, and Up Next,
// which plays before the rest of the order. It decides what navigation does; the player carries
// it out.
//
// Invariant: order is empty (position 0) or a permutation of the queue's indices with position a
// valid index into it.
class PlayQueue
{
    Q_GADGET

public:
    enum class RepeatMode { off, all, one };
    Q_ENUM(RepeatMode)

    // What the player does after a navigation.
    struct Step
    {
        enum Kind {
            nothing,
            // Start the track: rewind and play it when it is the loaded song, else load and play it.
            start,
            // Seek to 0 without changing whether it plays.
            rewind,
            // Seek to 0 and play.
            replay,
            // Pause, resume or start the library's first song.
            togglePlay,
            // The end of the order without repeat: stop playing, rewind, keep the song loaded.
            stopAtEnd,
        };
        Kind kind = nothing;
        Track track;
    };

    // Puts indices in a uniformly random order; tests may give one of their own.
    using Shuffler = std::function<void(QList<int> &)>;

    explicit PlayQueue(Shuffler shuffler = {});

    const QList<Track> &queue() const { return m_queue; }
    const QList<int> &order() const { return m_order; }
    int position() const { return m_position; }
    QList<Track> &upNext() { return m_upNext; }
    const QList<Track> &upNext() const { return m_upNext; }
    bool shuffle() const { return m_shuffle; }
    RepeatMode repeatMode() const { return m_repeatMode; }
    void setRepeatMode(RepeatMode mode) { m_repeatMode = mode; }

    // The song at the position, when the order has one.
    std::optional<Track> atPosition() const;

    // Rebuilds the order from queue index start: shuffled with start first, else in queue order.
    void buildOrder(int start);
    // Makes a list the queue and the track its position; no list means the queue when it holds
    // the track, else the library. A list without the track becomes the track alone.
    void playFrom(const Track &track, const std::optional<QList<Track>> &list, const QList<Track> &library);
    // Makes the list the queue with the position on its index.
    void setQueue(const QList<Track> &queue, int start);
    // Stores the setting; a change rebuilds the order around the loaded song.
    void setShuffle(bool shuffle, const std::optional<Track> &loaded);

    Step next();
    // The 3 s rule: hasPlayer says whether a song is open, time is its playback time.
    Step previous(bool hasPlayer, double time);
    // What the end of a song leads to.
    Step songEnded();
    // Plays the entry of upcoming() at index k.
    Step skipTo(int k);
    // Up Next, then the rest of the order, then, repeating all, the songs before the position.
    UpcomingTracks upcoming() const;

    // Drops songs that left the library from Up Next and the queue; the order is rebuilt around
    // the loaded song when it is still queued, else emptied.
    void forget(const QSet<QString> &ids, const std::optional<Track> &loaded);
    // Puts newer reads of songs in place of the queue's and Up Next's entries with their ids;
    // counts and orders stay. True when an entry was replaced.
    bool replaceTracks(const QHash<QString, Track> &tracks);

private:
    static int indexOf(const QList<Track> &list, const QString &id);
    void shuffled(QList<int> &indices) const;
    Step startAtPosition();

    Shuffler m_shuffler;
    QList<Track> m_queue;
    QList<int> m_order;
    int m_position = 0;
    QList<Track> m_upNext;
    bool m_shuffle = false;
    RepeatMode m_repeatMode = RepeatMode::off;
};
