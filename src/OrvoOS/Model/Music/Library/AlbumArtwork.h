#pragma once

#include "Model/Music/Library/Track.h"

#include <QList>

// The key that makes two songs one album for covers: the folded base title (edition notes away)
// and the folded album artist (else artist), apart by U+001F.
QString albumKey(const Track &track);

// Songs of one album without a cover of their own take the first cover of that album in list
// order. A song without an album title neither gives nor takes one.
void shareAlbumArtwork(QList<Track> &tracks);
