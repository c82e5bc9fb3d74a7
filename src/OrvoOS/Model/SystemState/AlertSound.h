#pragma once

#include <QString>

// The banner alert sound's one way out to the sound-effect player.
namespace AlertSound {
// Plays a file of the bundle's Audio folder at a volume (0 to 1), fading out after maxSeconds.
void play(const QString &file, double volume, double maxSeconds);
}
