/*
 * Builds the shared parts of a music lookup, takes them down in order and composes request
 * addresses. Lookups run on the pool's threads and read the region under a lock, since it can
 * change while they run.
 */
#include "Model/Music/Lookup/Web/MusicWeb.h"

#include "Core/Regional/HostLocale.h"

MusicWeb::MusicWeb(const Clock &clock, MusicWebEndpoints endpoints, int poolThreads)
    : m_endpoints(std::move(endpoints))
    , m_session{m_http, m_endpoints.userAgent()}
    , m_wait(clock)
    , m_store(m_wait)
    , m_brainz(m_wait)
    , m_pool(poolThreads)
    , m_region(HostLocale::region())
{
}

MusicWeb::~MusicWeb()
{
    // Sleeps and sends are ended first so that blocked tasks can return. The wait must happen
    // here: m_region and its lock are destroyed before m_pool, whose own destructor would wait too
    // late for tasks reading them.
    shutDown();
    m_pool.waitForDone();
}

std::optional<QString> MusicWeb::region() const
{
    const QMutexLocker hold(&m_regionLock);
    return m_region;
}

void MusicWeb::setRegion(const std::optional<QString> &region)
{
    const QMutexLocker hold(&m_regionLock);
    m_region = region;
}

void MusicWeb::shutDown()
{
    m_wait.shutDown();
    m_http.shutDown();
}

std::optional<QUrl> lookupAddress(const QUrl &base, const QString &path, const QList<QPair<QString, QString>> &items)
{
    std::optional<QUrl> url = MusicWebEndpoints::address(base, path);
    // Without items the base's own query stays; with items setQuery() below replaces it.
    if (!url || items.isEmpty())
        return url;
    QByteArray query;
    for (const auto &[name, value] : items) {
        if (!query.isEmpty())
            query += '&';
        // A value "A+B & C" becomes "A%2BB%20%26%20C", leaving "=" and "&" only as separators.
        query += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    url->setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}
