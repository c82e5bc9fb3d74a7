#pragma once

#include "Model/Music/Lookup/Web/ClockWait.h"
#include "Model/Music/Lookup/Web/LookupPool.h"
#include "Model/Music/Lookup/Web/MusicBrainz.h"
#include "Model/Music/Lookup/Web/MusicWebEndpoints.h"
#include "Model/Music/Lookup/Web/MusicWebSession.h"
#include "Model/Music/Lookup/Web/StoreSearch.h"
#include "Platform/Http/HttpClient.h"

#include <QMutex>
#include <QStringList>

class Clock;

// Everything a music lookup sends through, made once: the HTTP client, the endpoints, the lookup
// session (15 s, identifying User-Agent), the two rate-limited clients on the clock's monotonic
// time, and the pool the lookups block on. shutDown() ends every wait and send.
class MusicWeb
{
public:
    MusicWeb(const Clock &clock, MusicWebEndpoints endpoints, int poolThreads = 4);
    ~MusicWeb();
    MusicWeb(const MusicWeb &) = delete;
    MusicWeb &operator=(const MusicWeb &) = delete;

    const MusicWebEndpoints &endpoints() const { return m_endpoints; }
    const MusicWebSession &session() const { return m_session; }
    HttpClient &http() { return m_http; }
    ClockWait &wait() { return m_wait; }
    StoreSearch &store() { return m_store; }
    MusicBrainz &brainz() { return m_brainz; }
    LookupPool &pool() { return m_pool; }
    // The user's region, for the storefronts to search; the host's unless set. Set on the main
    // thread while lookups read it on theirs.
    std::optional<QString> region() const;
    void setRegion(const std::optional<QString> &region);

    void shutDown();

private:
    MusicWebEndpoints m_endpoints;
    HttpClient m_http;
    MusicWebSession m_session;
    ClockWait m_wait;
    StoreSearch m_store;
    MusicBrainz m_brainz;
    LookupPool m_pool;
    mutable QMutex m_regionLock;
    std::optional<QString> m_region;
};

// One lookup's way out: the web, whether it is for the song being played (its requests go first)
// and whether it is still wanted.
struct LookupCall
{
    MusicWeb &web;
    bool urgent = false;
    CancelFlag cancel;
};

// base + path with the query items in order, every value fully percent-encoded (a "+" or "&"
// of a title must not read as a blank or a new item). Nothing when the base is unusable.
std::optional<QUrl> lookupAddress(const QUrl &base, const QString &path,
                                  const QList<QPair<QString, QString>> &items = {});
