/*
 * A request passes the refusal check, the gate and the refusal check again before it is sent, and
 * its answer may start the refusal period that turns later calls away.
 */
#include "Model/Music/Lookup/Web/StoreSearch.h"

#include "Model/Music/Lookup/Web/ClockWait.h"
#include "Model/Music/Lookup/Web/MusicWebSession.h"

#include <limits>

// The smallest value as the refusal's end means none holds at first, whatever the uptime.
StoreSearch::StoreSearch(ClockWait &wait)
    : m_wait(wait)
    , m_gate(wait, 4, 6, 3)
    , m_refusedUntilMs(std::numeric_limits<qint64>::min())
{
}

bool StoreSearch::refusing() const
{
    return m_wait.uptimeMs() < m_refusedUntilMs.load();
}

std::optional<QByteArray> StoreSearch::data(const QUrl &url, const MusicWebSession &session, bool urgent,
                                            const CancelFlag &cancel)
{
    if (refusing() || !m_gate.take(urgent))
        return std::nullopt;
    // A refusal may have begun while this caller waited; its token stays spent.
    if (refusing())
        return std::nullopt;
    const HttpAnswer answer = session.get(url, cancel);
    if (!answer.transportOk)
        return std::nullopt;
    if (answer.status == 429 || answer.status == 403) {
        // The clock is read after the answer, so the 600 s count from the refusal, not from the
        // sending.
        m_refusedUntilMs = m_wait.uptimeMs() + refusalMs;
        return std::nullopt;
    }
    if (answer.status != 200)
        return std::nullopt;
    return answer.body;
}
