/*
 * Picks the output: the SoundLibrary's device if it yields one, otherwise a NullAudioOutput given
 * the clock.
 */
#include "Platform/Audio/AudioOutput.h"

#include "Platform/Audio/NullAudioOutput.h"
#include "Platform/Audio/SoundLibrary.h"

std::unique_ptr<AudioOutput> AudioOutput::create(Clock &clock)
{
    if (std::unique_ptr<AudioOutput> device = SoundLibrary::instance().openDeviceOutput())
        return device;
    return std::make_unique<NullAudioOutput>(clock);
}
