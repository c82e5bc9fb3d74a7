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
        player = new AudioPlayer(m_clock, m_outputs, this);
        // A file that cannot be decoded keeps no player, so nothing plays and a later play tries again.
        connect(player, &AudioPlayer::opened, this, [this, fileName, player](bool ok) {
            if (ok || m_players.value(fileName) != player)
                return;
            m_players.remove(fileName);
            player->deleteLater();
        });
        player->open(path);
        m_players.insert(fileName, player);
    }
    player->setVolume(float(volume));
    player->playFromStart();
    if (!maxDuration)
        return;
    const qint64 cutOffMs = std::llround(*maxDuration * 1000);
    if (!player->isOpening()) {
        cutOff(player, cutOffMs);
        return;
    }
    // Timed from when the file is open, so a sound that never opens leaves nothing on the clock.
    connect(player, &AudioPlayer::opened, this, [this, player, cutOffMs](bool ok) {
        if (ok)
            cutOff(player, cutOffMs);
    }, Qt::SingleShotConnection);
}

void SoundFX::cutOff(AudioPlayer *player, qint64 afterMs)
{
    // The cut-off belongs to this play but acts on the player, so a later play of the same sound
    // can still be faded by it.
    QPointer<AudioPlayer> weak(player);
    m_clock.after(afterMs, this, [this, weak] {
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
