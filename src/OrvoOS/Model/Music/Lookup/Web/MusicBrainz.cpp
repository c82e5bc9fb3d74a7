/*
 * Fetches one JSON object from a rate-limited web service. Each attempt passes the gate, sends
 * through the caller's session and then either returns or, on a 503 alone, sleeps on the shared
 * ClockWait and goes round again. Transport errors, other statuses and unusable bodies all end in
 * the same empty result.
 */
#include "Model/Music/Lookup/Web/MusicBrainz.h"

#include "Model/Music/Lookup/Web/ClockWait.h"
#include "Model/Music/Lookup/Web/LookupPool.h"
#include "Model/Music/Lookup/Web/MusicWebSession.h"

#include <QJsonDocument>

MusicBrainz::MusicBrainz(ClockWait &wait)
    : m_wait(wait)
    , m_gate(wait, 1.1, 1, 0)
{
}

std::optional<QJsonObject> MusicBrainz::json(const QUrl &url, const MusicWebSession &session, bool urgent,
                                             const CancelFlag &cancel)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!m_gate.take(urgent))
            return std::nullopt;
        const HttpAnswer answer = session.get(url, cancel);
        if (!answer.transportOk)
            return std::nullopt;
        if (answer.status == 200) {
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(answer.body, &error);
            // A 200 with a broken body or a top-level array is final and is not asked for again.
            if (error.error != QJsonParseError::NoError || !document.isObject())
                return std::nullopt;
            return document.object();
        }
        if (answer.status != 503)
            return std::nullopt;
        // A wait cut short by cancellation counts as finished; only shutdown ends the attempts.
        {
            // The inner block ends the loan with the sleep, so the pool's thread count is restored
            // before the next attempt.
            LookupPool::BlockingScope lent;
            m_wait.waitFor(attempt * 2000 + 2000, cancel);
        }
        if (m_wait.isShutDown())
            return std::nullopt;
    }
    return std::nullopt;
}
