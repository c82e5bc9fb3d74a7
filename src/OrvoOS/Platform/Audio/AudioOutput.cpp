#include "Platform/Audio/AudioOutput.h"

#include "Platform/Audio/NullAudioOutput.h"
#include "Platform/Audio/SinkAudioOutput.h"

#include <QMediaDevices>

namespace {
AudioOutput::Factory &factoryOverride()
{
    static AudioOutput::Factory factory;
    return factory;
}
} // namespace

std::unique_ptr<AudioOutput> AudioOutput::create()
{
    if (factoryOverride())
        return factoryOverride()();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return std::make_unique<NullAudioOutput>();
    return std::make_unique<SinkAudioOutput>(device);
}

void AudioOutput::setFactory(Factory factory)
{
    factoryOverride() = std::move(factory);
}
