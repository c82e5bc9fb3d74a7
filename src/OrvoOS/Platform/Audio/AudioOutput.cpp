#include "Platform/Audio/AudioOutput.h"

#include "Platform/Audio/NullAudioOutput.h"
#include "Platform/Audio/SinkAudioOutput.h"

#include <QMediaDevices>

std::unique_ptr<AudioOutput> AudioOutput::create(Clock &clock)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return std::make_unique<NullAudioOutput>(clock);
    return std::make_unique<SinkAudioOutput>(device);
}
