#pragma once

#include "Apps/Settings/Sound/AlertPlayer.h"
#include "Core/Clock/Clock.h"
#include "Core/Qml/EngineServices.h"
#include "Model/SystemState/Ringtone.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class SoundFX;
class SystemState;

Q_MOC_INCLUDE("Model/SystemState/SystemState.h")

// The Ringtone pane's choice and its preview: choosing a sound stores it and plays it once, cut
// off after 1.5 s; at most one preview plays, and a newer choice ends the older one at once.
// Leaving the pane (destroying this) stops what plays. Time, sound and system are its engine's
// unless given.
class RingtonePreview : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SystemState *system READ system WRITE setSystem NOTIFY systemChanged)
    // The display names of the sounds offered, "None" first.
    Q_PROPERTY(QStringList tones READ tones CONSTANT)
    // The display name of the sound being previewed; empty when none plays.
    Q_PROPERTY(QString previewing READ previewing NOTIFY previewingChanged)

public:
    // How long a preview may play, and when an alert's preview is cut off.
    static constexpr double kMaxSeconds = 6;
    static constexpr qint64 kAlertPreviewMs = 1500;
    static constexpr qint64 kOtherPreviewMs = 6000;

    explicit RingtonePreview(QObject *parent = nullptr);
    ~RingtonePreview() override;

    SystemState *system() const { return m_system; }
    void setSystem(SystemState *system);
    // Plays through player and times on clock instead of the engine's.
    void use(Clock &clock, AlertPlayer &player);

    static QStringList tones();
    QString previewing() const;

    // Stores the sound (also the one already chosen) and previews it; None plays nothing.
    Q_INVOKABLE void select(const QString &tone);
    // Stops a playing preview at once.
    Q_INVOKABLE void stopPreview();

    // A volume as the Sound pane shows it: whole percent, truncated ("28%" for 0.29).
    Q_INVOKABLE static QString volumeText(double volume);

Q_SIGNALS:
    void systemChanged();
    void previewingChanged();

private:
    Clock *clock();
    AlertPlayer *player();
    void setPreviewing(std::optional<Ringtone> tone);

    QPointer<SystemState> m_system;
    QPointer<Clock> m_clock;
    AlertPlayer *m_player = nullptr;
    EngineService<Clock> m_engineClock;
    EngineService<SoundFX> m_engineSounds;
    std::unique_ptr<AlertPlayer> m_soundFX;
    std::optional<Ringtone> m_previewing;
    Scheduled m_cutOff;
};
