#pragma once

#include <QString>

// The parts of the music lookup the library itself needs.
namespace MusicLookup {

// An album title without its edition notes: trailing bracketed parts such as "(Deluxe Edition)"
// or "[2011 Remaster]" (one that starts the title stays), then once a trailing " - Special
// Edition". The input unchanged when nothing would be left.
QString baseAlbum(const QString &album);

} // namespace MusicLookup
