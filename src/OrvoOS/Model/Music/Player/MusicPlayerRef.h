#pragma once

#include <QPointer>

class MusicPlayer;

// The one player that code outside the views (the folder watcher, the player's own rescan)
// reaches: set by whoever shows the player, cleared when it quits, and never keeping it alive.
// The music area holds it; there is no global one.
struct MusicPlayerRef
{
    QPointer<MusicPlayer> shared;
};
