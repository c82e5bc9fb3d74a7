#include "Model/Music/Lookup/SongInfoStore.h"

#include "Core/Localization/Localization.h"

SongInfoStore::SongInfoStore(QObject *parent) : QObject(parent) {}

void SongInfoStore::load(const Track &track)
{
    const auto cached = m_cache.constFind(track.id);
    if (cached != m_cache.constEnd())
        setState(State::loaded, *cached, QString());
    else
        setState(State::failed, SongInfo(), L(QStringLiteral("No details found for this song.")));
}

void SongInfoStore::load(const QVariantMap &track)
{
    Track t;
    t.id = track.value(QStringLiteral("id")).toString();
    t.title = track.value(QStringLiteral("title")).toString();
    t.artist = track.value(QStringLiteral("artist")).toString();
    t.album = track.value(QStringLiteral("album")).toString();
    load(t);
}

void SongInfoStore::remember(const QString &trackId, const SongInfo &info)
{
    m_cache.insert(trackId, info);
}

void SongInfoStore::setState(State state, const SongInfo &info, const QString &message)
{
    if (state == m_state && info == m_info && message == m_message)
        return;
    m_state = state;
    m_info = info;
    m_message = message;
    Q_EMIT stateChanged();
}

#include "moc_SongInfoStore.cpp"
