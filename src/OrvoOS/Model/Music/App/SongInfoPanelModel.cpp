/*
 * Presents the store's state to QML as plain values: a state word, a message, label and value maps
 * and two links. The getters keep no copy but read the store when asked, and its stateChanged is
 * passed on as contentChanged so that bindings ask again. Outside the loaded state the rows,
 * credits and links are empty.
 */
#include "Model/Music/App/SongInfoPanelModel.h"

#include "Core/Localization/Localization.h"
#include "Model/Music/App/SongInfoRows.h"

namespace {

QVariantList rowMaps(const QList<SongInfoRows::Row> &rows)
{
    QVariantList maps;
    maps.reserve(rows.size());
    for (const SongInfoRows::Row &row : rows)
        maps.append(QVariantMap{{QStringLiteral("label"), row.label}, {QStringLiteral("value"), row.value}});
    return maps;
}

QString trackId(const QVariantMap &track)
{
    return track.value(QStringLiteral("id")).toString();
}

} // namespace

SongInfoPanelModel::SongInfoPanelModel(QObject *parent) : QObject(parent) {}

void SongInfoPanelModel::setStore(SongInfoStore *store)
{
    if (m_store == store)
        return;
    // Without this, a replaced store that is still alive would go on triggering contentChanged.
    // Before the first store the connection is a default one, which disconnect simply ignores.
    disconnect(m_followed);
    m_store = store;
    if (store)
        m_followed = connect(store, &SongInfoStore::stateChanged, this, &SongInfoPanelModel::contentChanged);
    Q_EMIT storeChanged();
    // What the getters return depends on the store, so a swap changes the content even when
    // neither store changes its state.
    Q_EMIT contentChanged();
}

void SongInfoPanelModel::setTrack(const QVariantMap &track)
{
    if (track == m_track)
        return;
    // Read before m_track is overwritten, because the test below needs both ids. Going from id "a"
    // to "b" loads "b"; new artwork under the same id, or a change from or to an empty id, only
    // signals.
    const QString before = trackId(m_track);
    m_track = track;
    Q_EMIT trackChanged();
    // The first song is the opener's to load.
    if (!before.isEmpty() && trackId(track) != before && !trackId(track).isEmpty() && m_store)
        m_store->load(track);
}

QString SongInfoPanelModel::stateName() const
{
    // m_store is a QPointer, so this also covers a store that has been destroyed.
    if (!m_store)
        return QStringLiteral("loading");
    switch (m_store->state()) {
    case SongInfoStore::State::loaded: return QStringLiteral("loaded");
    case SongInfoStore::State::failed: return QStringLiteral("failed");
    case SongInfoStore::State::idle:
    case SongInfoStore::State::loading: break;
    }
    return QStringLiteral("loading");
}

QString SongInfoPanelModel::message() const
{
    return m_store ? m_store->message() : QString();
}

QVariantList SongInfoPanelModel::rows() const
{
    if (!m_store || m_store->state() != SongInfoStore::State::loaded)
        return {};
    // With no localization installed, the rows are formatted for the host's locale.
    const Localization *localization = Localization::installed();
    const FormatLocale locale = localization ? localization->formatLocale() : FormatLocale::host();
    return rowMaps(SongInfoRows::details(m_store->info(), locale));
}

QVariantList SongInfoPanelModel::credits() const
{
    if (!m_store || m_store->state() != SongInfoStore::State::loaded)
        return {};
    return rowMaps(SongInfoRows::credits(m_store->info()));
}

QUrl SongInfoPanelModel::appleMusicURL() const
{
    return m_store && m_store->state() == SongInfoStore::State::loaded ? m_store->info().appleMusicURL : QUrl();
}

QUrl SongInfoPanelModel::discogsURL() const
{
    return m_store && m_store->state() == SongInfoStore::State::loaded ? m_store->info().discogsURL : QUrl();
}

#include "moc_SongInfoPanelModel.cpp"
