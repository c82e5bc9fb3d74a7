#pragma once

#include "Model/Music/Lookup/Web/RateGate.h"

#include "Model/Music/Library/CancelFlag.h"

#include <QJsonObject>
#include <QUrl>

#include <optional>

class ClockWait;
struct MusicWebSession;

// The MusicBrainz web service's client: one request per 1.1 s, no bursts. A 503 ("slow down")
// is tried again after 2, then 4 s, and given up after 6 s; every attempt takes a token.
class MusicBrainz
{
public:
    explicit MusicBrainz(ClockWait &wait);

    // The answer when it is a JSON object, else nothing. The callers build the address.
    std::optional<QJsonObject> json(const QUrl &url, const MusicWebSession &session, bool urgent,
                                    const CancelFlag &cancel = {});
    RateGate &gate() { return m_gate; }

private:
    ClockWait &m_wait;
    RateGate m_gate;
};
