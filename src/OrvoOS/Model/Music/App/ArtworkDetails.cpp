/*
 * Turns the id of a visible cover into a details request on the library. The loaded song is tried
 * first, then an index from id to library position, which a library change marks stale and the
 * next lookup rebuilds.
 */
#include "Model/Music/App/ArtworkDetails.h"

#include "Model/Music/Player/MusicPlayer.h"
#include "Model/Music/Player/MusicPlayerRef.h"
#include "Model/Music/Player/PlayerLibrary.h"

ArtworkDetails::ArtworkDetails(MusicPlayerRef &ref, PlayerLibrary &library, QObject *parent)
    : QObject(parent), m_ref(ref), m_library(library)
{
    connect(&library, &PlayerLibrary::libraryRevisionChanged, this, [this] { m_indexStale = true; });
}

void ArtworkDetails::shown(const QString &trackId)
{
    MusicPlayer *player = m_ref.shared;
    if (!player || trackId.isEmpty())
        return;
    if (player->current() && player->current()->id == trackId) {
        m_library.wantDetails(*player->current());
        return;
    }
    const QList<Track> &library = player->library();
    if (m_indexStale) {
        m_index.clear();
        m_index.reserve(library.size());
        for (qsizetype i = 0; i < library.size(); ++i)
            m_index.insert(library.at(i).id, i);
        m_indexStale = false;
    }
    // An unknown id gives -1. The id at the found position is compared again, so an outdated
    // position asks for nothing instead of another song's details.
    const qsizetype at = m_index.value(trackId, -1);
    if (at >= 0 && at < library.size() && library.at(at).id == trackId)
        m_library.wantDetails(library.at(at));
}

#include "moc_ArtworkDetails.cpp"
