#pragma once

#include "Core/Clock/Clock.h"
#include "Core/Qml/EngineServices.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The timed steps of the boot screen. The view animates each change of these properties with the
// spring of its step; the sequence only decides when they change. Destroying the sequence (the
// boot screen went away because the phase changed) stops it without finishing the boot, so a
// restart or shut down during boot can never turn the power-off screen into the desktop.
class BootSequence : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool logoVisible READ logoVisible NOTIFY logoVisibleChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool showProgress READ showProgress NOTIFY showProgressChanged)
    Q_PROPERTY(bool flash READ flash NOTIFY flashChanged)

public:
    // Milliseconds from the start of run() to each step.
    static constexpr qint64 logoAt = 800;
    static constexpr qint64 progressAt = logoAt + 1200;
    static constexpr qint64 flashAt = progressAt + 2200;
    static constexpr qint64 prewarmEndAt = flashAt + 350;
    static constexpr qint64 finishAt = prewarmEndAt + 50;

    explicit BootSequence(QObject *parent = nullptr);

    bool logoVisible() const { return m_logoVisible; }
    double progress() const { return m_progress; }
    bool showProgress() const { return m_showProgress; }
    bool flash() const { return m_flash; }

    // Starts over from a dark screen; a run already under way is abandoned.
    Q_INVOKABLE void run();

Q_SIGNALS:
    void logoVisibleChanged();
    void progressChanged();
    void showProgressChanged();
    void flashChanged();
    // The warm-up of the system interface behind the boot screen may end.
    void prewarmEnded();
    // The boot is complete: the desktop may take over.
    void finished();

private:
    void setLogoVisible(bool visible);
    void setProgress(double progress);
    void setShowProgress(bool show);
    void setFlash(bool flash);

    EngineService<Clock> m_clock;
    QList<Scheduled> m_steps;
    bool m_logoVisible = false;
    double m_progress = 0;
    bool m_showProgress = false;
    bool m_flash = false;
};
