#pragma once

#include "Core/Clock/Clock.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <limits>
#include <optional>

class LyricsStore;
Q_MOC_INCLUDE("Model/Music/Lyrics/LyricsStore.h")

// The state of the synchronised lyrics view: which line is current and whether the song is in an
// instrumental gap (polled 20 times a second while `running`), and the user's push of the lyrics
// away from the song, which returns 3 s after the last touch. The waits run on the given clock and
// belong to this object, so none outlives the view that holds it.
//
// `player` is the music player, or anything with the same face:
//   currentTime: real   position in seconds; read when needed, never bound
//   isPlaying: bool     (notifies)
//   seekRevision: int   counts seeks made anywhere (notifies)
//   seek(seconds)
class LyricsViewState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LyricsStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QObject *player READ player WRITE setPlayer NOTIFY playerChanged)
    Q_PROPERTY(Clock *clock READ clock WRITE setClock NOTIFY clockChanged)
    // False in a hidden or minimised window (render budget 0): the clock then stops.
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(double userOffset READ userOffset NOTIFY userOffsetChanged)
    // Whether the last change of userOffset should spring (a return to the song) or follow at once.
    Q_PROPERTY(bool offsetAnimated READ offsetAnimated NOTIFY userOffsetChanged)
    Q_PROPERTY(int current READ current NOTIFY currentChanged)
    Q_PROPERTY(bool inGap READ inGap NOTIFY inGapChanged)
    Q_PROPERTY(int focusLine READ focusLine NOTIFY currentChanged)
    Q_PROPERTY(int dotsLine READ dotsLine NOTIFY inGapChanged)
    Q_PROPERTY(int translationsRevision READ translationsRevision NOTIFY translationsRevisionChanged)
    // Changes whenever a row's style may have: pass it to rowStyle() so bindings follow.
    Q_PROPERTY(int styleRevision READ styleRevision NOTIFY styleRevisionChanged)

public:
    static constexpr qint64 kPollMs = 50;
    static constexpr qint64 kReturnMs = 3000;
    static constexpr double kWheelLine = 12;

    using QObject::QObject;

    LyricsStore *store() const { return m_store; }
    void setStore(LyricsStore *store);
    QObject *player() const { return m_player; }
    void setPlayer(QObject *player);
    Clock *clock() const { return m_clock; }
    void setClock(Clock *clock);
    bool running() const { return m_running; }
    void setRunning(bool running);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce);

    double userOffset() const { return m_userOffset; }
    bool offsetAnimated() const { return m_offsetAnimated; }
    int current() const { return m_current; }
    bool inGap() const { return m_inGap; }
    int focusLine() const { return std::max(m_current, 0); }
    int dotsLine() const { return m_inGap ? m_current + 1 : -1; }
    int translationsRevision() const { return m_translationsRevision; }
    int styleRevision() const { return m_styleRevision; }

    Q_INVOKABLE double playbackTime() const;
    // A wheel turn over the view: precise deltas (trackpads) move 1 point each, line deltas 12.
    Q_INVOKABLE void wheel(double deltaY, bool precise);
    Q_INVOKABLE void dragChanged(double translationY);
    Q_INVOKABLE void dragEnded();
    // Seeks to the line's start and returns to the song; nothing in sync mode.
    Q_INVOKABLE void clickLine(int id);
    Q_INVOKABLE void jumped();
    Q_INVOKABLE void scheduleReset();
    Q_INVOKABLE double secondsSinceJump() const;

    // The line as QML draws it: id, start, end, text, words and background ([{text, start, end}]),
    // agent, and for lines without word times the spread pieces ([{text, from, to}]) and spacing.
    Q_INVOKABLE QVariantMap line(int id) const;
    // The translation shown under the line, empty for none; `revision` is translationsRevision,
    // so that bindings follow.
    Q_INVOKABLE QString translation(int id, int revision) const;
    // scale, blur, opacity, active, trailing, focus, showsTime of a line row.
    Q_INVOKABLE QVariantMap rowStyle(int id, int revision) const;
    Q_INVOKABLE double progress(int id, double time) const;
    Q_INVOKABLE double staggerDelay(int id) const;
    // The dots of the current gap at `time`: dots (three levels), scale, opacity.
    Q_INVOKABLE QVariantMap interlude(double time) const;

Q_SIGNALS:
    void storeChanged();
    void playerChanged();
    void clockChanged();
    void runningChanged();
    void reduceMotionChanged();
    void userOffsetChanged();
    void currentChanged();
    void inGapChanged();
    void translationsRevisionChanged();
    void styleRevisionChanged();

private Q_SLOTS:
    void seeked();

private:
    void setUserOffset(double offset, bool animated);
    void newSong();
    void restartPolling();
    void poll();
    void restyle();

    QPointer<LyricsStore> m_store;
    QPointer<QObject> m_player;
    QPointer<Clock> m_clock;
    bool m_running = false;
    bool m_reduceMotion = false;
    double m_userOffset = 0;
    bool m_offsetAnimated = false;
    std::optional<double> m_dragBase;
    int m_current = -1;
    bool m_inGap = false;
    qint64 m_lastJumpMs = std::numeric_limits<qint64>::min() / 2;
    int m_translationsRevision = 0;
    int m_styleRevision = 0;
    QString m_trackID;
    Scheduled m_poll;
    Scheduled m_reset;
    QList<QMetaObject::Connection> m_storeConnections;
    QMetaObject::Connection m_seekConnection;
};
