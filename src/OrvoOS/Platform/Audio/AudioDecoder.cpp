/*
 * Forwards decoder opening to the shared SoundLibrary, so callers need only AudioDecoder's
 * interface.
 */
#include "Platform/Audio/AudioDecoder.h"

#include "Platform/Audio/SoundLibrary.h"

std::unique_ptr<AudioDecoder> AudioDecoder::open(const QString &path, int sampleRate, int channels)
{
    return SoundLibrary::instance().openDecoder(path, sampleRate, channels);
}
