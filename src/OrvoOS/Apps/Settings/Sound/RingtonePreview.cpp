/*
 * Stores the chosen ringtone in the system's preferences and plays a short preview of it. select()
 * ends the running preview, saves, plays, marks the tone as previewing and sets a timer that calls
 * stopPreview(). The clock and player come from use() if given, otherwise from the engine when
 * first needed.
 */
#include "Apps/Settings/Sound/RingtonePreview.h"

#include "Model/Music/SoundFX.h"
#include "Model/SystemState/SystemState.h"

#include <cmath>

namespace {

// Adapts the engine's SoundFX to AlertPlayer. The guarded pointer becomes null when the SoundFX is
// destroyed, so later calls do nothing.
class SoundFXPlayer final : public AlertPlayer
{
public:
    explicit SoundFXPlayer(SoundFX &sounds) : m_sounds(&sounds) {}

    void play(const QString &file, double volume, double maxSeconds) override
    {
        if (m_sounds)
            m_sounds->play(file, volume, maxSeconds);
    }
    void stop(const QString &file) override
    {
        if (m_sounds)
            m_sounds->stop(file);
    }

private:
    QPointer<SoundFX> m_sounds;
};

} // namespace

RingtonePreview::RingtonePreview(QObject *parent) : QObject(parent) {}

RingtonePreview::~RingtonePreview()
{
    m_cutOff.cancel();
    // Uses m_player directly, since player() could look up a service and build a new player during
    // destruction.
    if (m_previewing && m_player) {
        if (const std::optional<QString> file = Ringtones::file(*m_previewing))
            m_player->stop(*file);
    }
}

void RingtonePreview::setSystem(SystemState *system)
{
    if (m_system == system)
        return;
    m_system = system;
    Q_EMIT systemChanged();
}

void RingtonePreview::use(Clock &clock, AlertPlayer &player)
{
    m_clock = &clock;
    // A plain pointer that is not owned: the player must outlive this object, whose destructor may
    // still call stop on it.
    m_player = &player;
}

QStringList RingtonePreview::tones()
{
    QStringList names{Ringtones::rawValue(Ringtone::none)};
    for (Ringtone tone : Ringtones::alerts())
        names.append(Ringtones::rawValue(tone));
    return names;
}

QString RingtonePreview::previewing() const
{
    return m_previewing ? Ringtones::rawValue(*m_previewing) : QString();
}

Clock *RingtonePreview::clock()
{
    return m_clock ? m_clock.data() : m_engineClock.of(this);
}

AlertPlayer *RingtonePreview::player()
{
    // Kept once found; while the engine has no SoundFX this stays null and the next call tries
    // again.
    if (!m_player) {
        if (SoundFX *sounds = m_engineSounds.of(this)) {
            m_soundFX = std::make_unique<SoundFXPlayer>(*sounds);
            m_player = m_soundFX.get();
        }
    }
    return m_player;
}

void RingtonePreview::setPreviewing(std::optional<Ringtone> tone)
{
    if (m_previewing == tone)
        return;
    m_previewing = tone;
    Q_EMIT previewingChanged();
}

void RingtonePreview::stopPreview()
{
    // Cancelled even when nothing is previewing, so no old timer is left to fire into a later
    // preview.
    m_cutOff.cancel();
    if (!m_previewing)
        return;
    if (const std::optional<QString> file = Ringtones::file(*m_previewing)) {
        if (AlertPlayer *sounds = player())
            sounds->stop(*file);
    }
    setPreviewing(std::nullopt);
}

void RingtonePreview::select(const QString &name)
{
    const std::optional<Ringtone> tone = Ringtones::fromRawValue(name);
    // An unknown name or a missing system changes nothing, and a running preview goes on.
    if (!tone || !m_system)
        return;
    // Must come before the new tone is played and marked, because it stops the file of the tone
    // still held in m_previewing.
    stopPreview();
    m_system->preferences().setRingtone(*tone);
    const std::optional<QString> file = Ringtones::file(*tone);
    if (!file)
        return;
    if (AlertPlayer *sounds = player())
        sounds->play(*file, m_system->preferences().volume(), kMaxSeconds);
    setPreviewing(tone);
    // The longer delay equals the player's own limit of 6 s, so there the timer mainly clears the
    // previewing mark.
    const qint64 delay = file->startsWith(QLatin1String("alert-")) ? kAlertPreviewMs : kOtherPreviewMs;
    if (Clock *time = clock()) {
        const Ringtone played = *tone;
        m_cutOff = time->after(delay, this, [this, played] {
            // Ignores a timer that belongs to another tone. Choosing the same tone again passes
            // this test, so that case relies on the cancel in stopPreview().
            if (m_previewing == played)
                stopPreview();
        });
    }
}

QString RingtonePreview::volumeText(double volume)
{
    // NaN and infinity show as 0%. The product 0.29 * 100 falls just below 29 in binary, which is
    // why truncation gives 28.
    const double percent = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) * 100.0 : 0.0;
    return QString::number(int(percent)) + QLatin1Char('%');
}

#include "moc_RingtonePreview.cpp"
