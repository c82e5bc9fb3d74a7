#pragma once

#include "Model/Music/Lookup/Web/RateGate.h"

#include "Model/Music/Library/CancelFlag.h"

#include <QByteArray>
#include <QUrl>

#include <atomic>
#include <optional>

class ClockWait;
struct MusicWebSession;

// The iTunes Search API's client: one token per 4 s, six at once after a rest, three kept for the
// song being played. A 429 or 403 answer means the service refuses us: for the next 600 s nothing
// is sent, and each further refusal moves that end.
class StoreSearch
{
public:
    static constexpr qint64 refusalMs = 600 * 1000;

    explicit StoreSearch(ClockWait &wait);

    bool refusing() const;
    // The body of a 200 answer, else nothing. The callers build the address.
    std::optional<QByteArray> data(const QUrl &url, const MusicWebSession &session, bool urgent,
                                   const CancelFlag &cancel = {});
    RateGate &gate() { return m_gate; }

private:
    ClockWait &m_wait;
    RateGate m_gate;
    // Monotonic: a wall clock set back must not stretch a refusal.
    std::atomic<qint64> m_refusedUntilMs;
};
