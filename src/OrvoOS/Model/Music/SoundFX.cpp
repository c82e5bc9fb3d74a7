#include "Model/Music/SoundFX.h"

#include "Platform/Audio/AudioPlayer.h"
#include "Core/Clock/Clock.h"
#include "Core/Assets/ResourceBundle.h"

#include <QFileInfo>
#include <QPointer>

#include <cmath>

namespace {
constexpr qint64 kFadeMs = 800;
}

SoundFX::SoundFX(Clock &clock, AudioOutput::Factory outputs, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_outputs(std::move(outputs))
{
}

void SoundFX::play(const QString &fileName, double volume, std::optional<double> maxDuration)
{
    if (qEnvironmentVariableIsSet("ORVO_MUTE"))
        return;
    AudioPlayer *player = m_players.value(fileName);
    if (!player) {
        const QString path = ResourceBundle::file(QLatin1String("Audio/") + fileName);
        if (!QFileInfo(path).isFile())
            return;
        auto made = std::make_unique<AudioPlayer>(m_clock, m_outputs, this);
        if (!made->open(path))
            return;
        player = made.release();
        m_players.insert(fileName, player);
    }
    player->setVolume(float(volume));
    player->playFromStart();
    if (!maxDuration)
        return;
    // The cut-off belongs to this play but acts on the player, so a later play of the same sound
    // can still be faded by it.
    QPointer<AudioPlayer> weak(player);
    m_clock.after(std::llround(*maxDuration * 1000), this, [this, weak] {
        if (!weak || !weak->isPlaying())
            return;
        weak->setVolume(0.0f, kFadeMs / 1000.0);
        m_clock.after(kFadeMs, weak, [weak] {
            if (weak)
                weak->stop();
        });
    });
}

void SoundFX::stop(const QString &fileName)
{
    if (AudioPlayer *player = m_players.value(fileName))
        player->stop();
}

#include "moc_SoundFX.cpp"
