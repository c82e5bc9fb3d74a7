/*
 * Plays the boot steps as delayed callbacks on the engine's clock, each changing a property or
 * emitting a signal. The first half runs on fixed delays from run(). The second half starts in
 * progressWhenDrawn, which both the progress step and setDesktopDrawn call, so whichever comes
 * last sets it off.
 */
#include "Views/Boot/BootSequence.h"

#include "Core/Properties/AssignChanged.h"

BootSequence::BootSequence(QObject *parent)
    : QObject(parent)
{
}

void BootSequence::run()
{
    // Pending steps of an earlier run must go first, or they would fire into the new one.
    for (Scheduled &step : m_steps)
        step.cancel();
    m_steps.clear();
    setLogoVisible(false);
    setProgress(0);
    setShowProgress(false);
    setFlash(false);
    m_progressDue = false;

    Clock *found = m_clock.of(this);
    if (!found)
        return;
    Clock &clock = *found;
    m_steps << clock.after(logoAt, this, [this] { setLogoVisible(true); });
    m_steps << clock.after(progressAt, this, [this] {
        if (assignChanged(m_desktopWanted, true))
            Q_EMIT desktopWantedChanged();
        m_progressDue = true;
        progressWhenDrawn();
    });
}

void BootSequence::setDesktopDrawn(bool drawn)
{
    if (!drawn || !assignChanged(m_desktopDrawn, true))
        return;
    Q_EMIT desktopDrawnChanged();
    progressWhenDrawn();
}

void BootSequence::progressWhenDrawn()
{
    Clock *clock = m_clock.of(this);
    if (!m_progressDue || !m_desktopDrawn || !clock)
        return;
    // Cleared so that a second call cannot schedule the closing steps twice.
    m_progressDue = false;
    setShowProgress(true);
    setProgress(1);
    // Delays count from the bar's start: flash after 2200 ms, prewarm end after 2550, finish after
    // 2600.
    m_steps << clock->after(flashAt - progressAt, this, [this] {
        setFlash(true);
        setShowProgress(false);
    });
    m_steps << clock->after(prewarmEndAt - progressAt, this, [this] { Q_EMIT prewarmEnded(); });
    m_steps << clock->after(finishAt - progressAt, this, [this] { Q_EMIT finished(); });
}

void BootSequence::setLogoVisible(bool visible)
{
    if (assignChanged(m_logoVisible, visible))
        Q_EMIT logoVisibleChanged();
}

void BootSequence::setProgress(double progress)
{
    // Adding 1 keeps the relative comparison meaningful when a value is 0.
    if (qFuzzyCompare(1 + m_progress, 1 + progress))
        return;
    m_progress = progress;
    Q_EMIT progressChanged();
}

void BootSequence::setShowProgress(bool show)
{
    if (assignChanged(m_showProgress, show))
        Q_EMIT showProgressChanged();
}

void BootSequence::setFlash(bool flash)
{
    if (assignChanged(m_flash, flash))
        Q_EMIT flashChanged();
}

#include "moc_BootSequence.cpp"
