#include "FfmpegAudioDecoder.h"
#include "FfmpegFormatProbe.h"
#include "SinkAudioOutput.h"
#include "TagLibTags.h"

#include "Model/Music/Library/SongFileReader.h"
#include "Platform/Audio/SoundLibrary.h"

#include <QMediaDevices>

extern "C" {
#include <libavutil/log.h>
}

namespace {

class ModuleSoundLibrary final : public SoundLibrary
{
public:
    std::unique_ptr<AudioDecoder> openDecoder(const QString &path, int sampleRate, int channels) override
    {
        return FfmpegAudioDecoder::open(path, sampleRate, channels);
    }

    std::unique_ptr<AudioOutput> openDeviceOutput() override
    {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return nullptr;
        return std::make_unique<SinkAudioOutput>(device);
    }
};

class ModuleSongFileReader final : public SongFileReader
{
public:
    std::optional<FormatProbe::Result> probe(const QString &path) override { return probeFormat(path); }
    MetadataView readTags(const QString &path) override { return readTagFile(path); }
};

// FFmpeg writes its warnings about the files it reads (timestamps it mends, a picture's missing
// end) to the terminal, where they tell the user nothing: what fails is told by the module's
// results. Its errors still show.
void quietDecoderLog()
{
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_ERROR);
        return true;
    }();
    Q_UNUSED(quiet);
}

} // namespace

// The module's only exports: the core finds them by SoundLibrary::entryName and
// SongFileReader::entryName.
extern "C" Q_DECL_EXPORT SoundLibrary *orvoSoundLibrary()
{
    quietDecoderLog();
    static ModuleSoundLibrary library;
    return &library;
}

extern "C" Q_DECL_EXPORT SongFileReader *orvoSongFileReader()
{
    quietDecoderLog();
    static ModuleSongFileReader reader;
    return &reader;
}
