#pragma once

#include <QString>

#include <memory>

class AudioDecoder;
class AudioOutput;

// What playback needs of the sound libraries, which live in the media module: decoding files and
// the default device's output. Every call may come from any thread, at the same time as others.
class SoundLibrary
{
public:
    virtual ~SoundLibrary() = default;

    // As AudioDecoder::open.
    virtual std::unique_ptr<AudioDecoder> openDecoder(const QString &path, int sampleRate, int channels) = 0;
    // An output on the default device; null when the machine has none.
    virtual std::unique_ptr<AudioOutput> openDeviceOutput() = 0;

    // The module's library; the first call opens the module.
    static SoundLibrary &instance();

    // The module's entry point that answers instance().
    static constexpr const char *entryName = "orvoSoundLibrary";
    using Entry = SoundLibrary *();
};
