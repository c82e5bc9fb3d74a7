/*
 * Turns the store's timed lines, the player's position and the clock into the state the lyrics
 * view draws from. While the view runs, poll() works out the current line and the gap every 50 ms
 * and signals only changes. Wheel and drag input goes through setUserOffset(), and a return to
 * zero is then scheduled on the clock. Changes that can alter a row's look end in restyle(), whose
 * revision number makes QML call rowStyle() again. Store, player and clock are held weakly and may
 * be null, so each use checks first.
 */
#include "Apps/Music/Lyrics/LyricsViewState.h"

#include "Core/Properties/AssignChanged.h"
#include "Model/Music/Lyrics/AMLLInterlude.h"
#include "Model/Music/Lyrics/LyricLineLayout.h"
#include "Model/Music/Lyrics/LyricsRowStyle.h"
#include "Model/Music/Lyrics/LyricsStore.h"
#include "Model/Music/Lyrics/LyricsTiming.h"

#include <QMetaProperty>

#include <cmath>

namespace {

QVariantList wordMaps(const QList<LyricWord> &words)
{
    QVariantList maps;
    maps.reserve(words.size());
    for (const LyricWord &word : words)
        maps.append(QVariantMap{{QStringLiteral("text"), word.text},
                                {QStringLiteral("start"), word.start},
                                {QStringLiteral("end"), word.end}});
    return maps;
}

} // namespace

void LyricsViewState::setStore(LyricsStore *store)
{
    if (m_store == store)
        return;
    // The saved handles are dropped one by one, which also works when the old store is already
    // destroyed and m_store reads null.
    for (const QMetaObject::Connection &connection : std::as_const(m_storeConnections))
        QObject::disconnect(connection);
    m_storeConnections.clear();
    m_store = store;
    if (store) {
        m_storeConnections << connect(store, &LyricsStore::linesChanged, this, [this] {
            // New lines for the same track keep the user's offset; only a different track ID
            // resets the view.
            if (m_store && m_store->trackIDText() != m_trackID)
                newSong();
            restyle();
            restartPolling();
        });
        m_storeConnections << connect(store, &LyricsStore::syncingChanged, this, [this] {
            restyle();
            restartPolling();
        });
        m_storeConnections << connect(store, &LyricsStore::machineTranslationsChanged, this, [this] {
            // translation() ignores the number itself; a new value only makes the bindings that
            // pass it run again.
            ++m_translationsRevision;
            Q_EMIT translationsRevisionChanged();
        });
        // Remembered now, so that the first linesChanged for this same track is not taken for a
        // new song.
        m_trackID = store->trackIDText();
    }
    Q_EMIT storeChanged();
    restartPolling();
}

void LyricsViewState::setPlayer(QObject *player)
{
    if (m_player == player)
        return;
    QObject::disconnect(m_seekConnection);
    m_player = player;
    if (player) {
        const QMetaObject *meta = player->metaObject();
        // The player is a plain QObject, so the property is found by name. A player without it
        // gives an invalid property with no notify signal, and nothing is connected.
        const QMetaProperty revision = meta->property(meta->indexOfProperty("seekRevision"));
        if (revision.hasNotifySignal())
            m_seekConnection = connect(player, revision.notifySignal(), this,
                                       metaObject()->method(metaObject()->indexOfSlot("seeked()")));
    }
    Q_EMIT playerChanged();
    restartPolling();
}

void LyricsViewState::setClock(Clock *clock)
{
    if (m_clock == clock)
        return;
    m_clock = clock;
    Q_EMIT clockChanged();
    restartPolling();
}

void LyricsViewState::setRunning(bool running)
{
    if (!assignChanged(m_running, running))
        return;
    Q_EMIT runningChanged();
    restartPolling();
}

void LyricsViewState::setReduceMotion(bool reduce)
{
    if (!assignChanged(m_reduceMotion, reduce))
        return;
    Q_EMIT reduceMotionChanged();
    restyle();
}

double LyricsViewState::playbackTime() const
{
    return m_player ? m_player->property("currentTime").toDouble() : 0;
}

void LyricsViewState::wheel(double deltaY, bool precise)
{
    // A single NaN would stay in the offset, since every later sum with it is NaN too.
    if (!std::isfinite(deltaY))
        return;
    // A line delta of -3 moves the lyrics by -36, a precise delta of -3 by -3.
    setUserOffset(m_userOffset + deltaY * (precise ? 1 : kWheelLine), false);
    scheduleReset();
}

void LyricsViewState::dragChanged(double translationY)
{
    if (!std::isfinite(translationY))
        return;
    // The translation counts from the start of the drag, so it is added to the offset held at that
    // moment. From an offset of 10, reports of 5 and then 12 give 15 and 22, not 27.
    if (!m_dragBase)
        m_dragBase = m_userOffset;
    setUserOffset(*m_dragBase + translationY, false);
    scheduleReset();
}

void LyricsViewState::dragEnded()
{
    m_dragBase.reset();
    scheduleReset();
}

void LyricsViewState::clickLine(int id)
{
    if (!m_store || m_store->syncing() || id < 0 || id >= m_store->lineCount())
        return;
    const double start = m_store->lines().at(id).start;
    jumped();
    // A line without a finite start still brings the view back to the song but seeks nowhere. The
    // call goes by name, so the player must offer an invokable seek taking a double.
    if (m_player && std::isfinite(start))
        QMetaObject::invokeMethod(m_player, "seek", Q_ARG(double, start));
}

// Marks the moment staggerDelay() counts from, drops the pending return and springs back at once.
void LyricsViewState::jumped()
{
    if (m_clock)
        m_lastJumpMs = m_clock->uptimeMs();
    m_reset.cancel();
    setUserOffset(0, true);
}

// Each call replaces the wait before it, so touches at 0 and 2000 ms bring the lyrics back at 5000
// ms. Without a clock the offset stays until jumped() or newSong() clears it.
void LyricsViewState::scheduleReset()
{
    m_reset.cancel();
    if (!m_clock)
        return;
    // Owned by this object: a view that goes away takes its pending return with it.
    m_reset = m_clock->after(kReturnMs, this, [this] { setUserOffset(0, true); });
}

double LyricsViewState::secondsSinceJump() const
{
    if (!m_clock)
        return std::numeric_limits<double>::infinity();
    // Before the first jump m_lastJumpMs is half the lowest qint64, which reads as very long ago
    // while the subtraction still cannot overflow.
    return double(m_clock->uptimeMs() - m_lastJumpMs) / 1000;
}

QVariantMap LyricsViewState::line(int id) const
{
    if (!m_store || id < 0 || id >= m_store->lineCount())
        return {};
    const LyricLine &line = m_store->lines().at(id);
    QVariantMap map{{QStringLiteral("id"), line.id},
                    {QStringLiteral("start"), line.start},
                    {QStringLiteral("end"), line.end},
                    {QStringLiteral("text"), line.text},
                    {QStringLiteral("words"), wordMaps(line.words)},
                    {QStringLiteral("background"), wordMaps(line.background)},
                    {QStringLiteral("agent"), line.agent.value_or(QString())}};
    // Lines without word times carry evenly usable pieces of the whole text instead; the two keys
    // are absent from lines that have words.
    if (line.words.isEmpty()) {
        QVariantList pieces;
        for (const LyricLineLayout::Piece &piece : LyricLineLayout::spread(line.text))
            pieces.append(QVariantMap{{QStringLiteral("text"), piece.text},
                                      {QStringLiteral("from"), piece.from},
                                      {QStringLiteral("to"), piece.to}});
        map.insert(QStringLiteral("pieces"), pieces);
        map.insert(QStringLiteral("spacing"), LyricLineLayout::spreadSpacing(line.text));
    }
    return map;
}

QString LyricsViewState::translation(int id, int revision) const
{
    Q_UNUSED(revision)
    if (!m_store || id < 0 || id >= m_store->lineCount())
        return QString();
    return m_store->translation(m_store->lines().at(id)).value_or(QString());
}

// An id outside the lines still gets a style, only without an agent or a lead to compare. The
// revision is unused here and exists for the caller's binding.
QVariantMap LyricsViewState::rowStyle(int id, int revision) const
{
    Q_UNUSED(revision)
    LyricsRowStyle::State state;
    state.current = m_current;
    state.inGap = m_inGap;
    state.scrolled = m_userOffset != 0;
    state.syncing = m_store && m_store->syncing();
    state.reduceMotion = m_reduceMotion;
    std::optional<QString> agent;
    std::optional<QString> lead;
    if (m_store && id >= 0 && id < m_store->lineCount()) {
        agent = m_store->lines().at(id).agent;
        lead = m_store->leadAgent();
    }
    const LyricsRowStyle::Line style = LyricsRowStyle::line(id, state, agent, lead);
    return {{QStringLiteral("scale"), style.scale},           {QStringLiteral("blur"), style.blur},
            {QStringLiteral("opacity"), style.opacity},       {QStringLiteral("active"), style.active},
            {QStringLiteral("trailing"), style.trailing},     {QStringLiteral("focus"), style.focus},
            {QStringLiteral("showsTime"), style.showsTime}};
}

// The time comes from the caller, while the current line is the one from the last poll and can lag
// behind it by one interval.
double LyricsViewState::progress(int id, double time) const
{
    if (!m_store || id < 0 || id >= m_store->lineCount())
        return 0;
    const LyricLine &line = m_store->lines().at(id);
    return LyricsRowStyle::progress(id, m_current, time, line.start, line.end);
}

double LyricsViewState::staggerDelay(int id) const
{
    return LyricsRowStyle::staggerDelay(id, focusLine(), secondsSinceJump());
}

// Times are passed on relative to the gap: for one from 10 to 18 s, a time of 13 gives 3 s elapsed
// of 8. Without a gap the default snapshot is returned.
QVariantMap LyricsViewState::interlude(double time) const
{
    AMLLInterlude::Snapshot shot;
    if (m_store) {
        const auto gap = LyricsTiming::gapSpan(m_store->lines(), m_current, m_store->syncing());
        if (gap)
            shot = AMLLInterlude::snapshot(time - gap->from, gap->to - gap->from, gap->intro);
    }
    return {{QStringLiteral("dots"), QVariantList{shot.dots[0], shot.dots[1], shot.dots[2]}},
            {QStringLiteral("scale"), shot.scale},
            {QStringLiteral("opacity"), shot.opacity}};
}

void LyricsViewState::seeked()
{
    jumped();
}

void LyricsViewState::setUserOffset(double offset, bool animated)
{
    // The single | is deliberate: with || a changed offset would skip the second assignment and
    // leave m_offsetAnimated stale. Both are set before the one signal they share.
    const bool changed = assignChanged(m_userOffset, offset) | assignChanged(m_offsetAnimated, animated);
    if (!changed)
        return;
    Q_EMIT userOffsetChanged();
    restyle();
}

// The offset drops to zero without a spring, as the old position means nothing in the new lines,
// and the change counts as a jump.
void LyricsViewState::newSong()
{
    m_trackID = m_store ? m_store->trackIDText() : QString();
    m_reset.cancel();
    setUserOffset(0, false);
    if (m_clock)
        m_lastJumpMs = m_clock->uptimeMs();
}

void LyricsViewState::restartPolling()
{
    m_poll.cancel();
    if (!m_running || !m_clock || !m_store)
        return;
    // Polls once right away, so the state does not wait 50 ms for the first tick.
    poll();
    m_poll = m_clock->every(kPollMs, this, [this] { poll(); });
}

void LyricsViewState::poll()
{
    // The store can be destroyed while the timer is still running.
    if (!m_store)
        return;
    const double time = playbackTime();
    const int index = LyricsTiming::currentIndex(m_store->lines(), time, m_store->syncing(), m_store->syncIndex());
    const bool lineChanged = assignChanged(m_current, index);
    // The gap is looked up from the new index, and both fields are stored before either signal, so
    // a handler of currentChanged reads an inGap that matches.
    const bool gap = LyricsTiming::inGap(LyricsTiming::gapSpan(m_store->lines(), index, m_store->syncing()), time);
    const bool gapChanged = assignChanged(m_inGap, gap);
    if (lineChanged)
        Q_EMIT currentChanged();
    if (gapChanged)
        Q_EMIT inGapChanged();
    if (lineChanged || gapChanged)
        restyle();
}

void LyricsViewState::restyle()
{
    ++m_styleRevision;
    Q_EMIT styleRevisionChanged();
}
