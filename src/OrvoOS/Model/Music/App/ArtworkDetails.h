#pragma once

#include <QHash>
#include <QObject>

class MusicPlayer;
class PlayerLibrary;
struct MusicPlayerRef;

// A cover that comes on screen asks the registered player for its song's details; without a
// registered player nothing is asked. Main thread.
class ArtworkDetails : public QObject
{
    Q_OBJECT

public:
    // All outlive this object.
    ArtworkDetails(MusicPlayerRef &ref, PlayerLibrary &library, QObject *parent = nullptr);

    // The song of that id is looked for in the registered player's loaded song and library.
    Q_INVOKABLE void shown(const QString &trackId);

private:
    MusicPlayerRef &m_ref;
    PlayerLibrary &m_library;
    // Library positions by id, rebuilt after a library change: a grid of covers asks for many.
    QHash<QString, qsizetype> m_index;
    bool m_indexStale = true;
};
