#pragma once

#include "Core/Clock/Clock.h"
#include "Core/Qml/EngineServices.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The timed steps of the boot screen. The view animates each change of these properties with the
// spring of its step; the sequence only decides when they change. Destroying the sequence (the
// boot screen went away because the phase changed) stops it without finishing the boot, so a
// restart or shut down during boot can never turn the power-off screen into the desktop.
//
// The desktop beneath is drawn from the progress step on (desktopWanted), and the bar waits for
// the first frame that shows it (desktopDrawn): on a first start that frame compiles every shader
// the desktop needs, which takes seconds, and it falls on the still wordmark instead of on a
// moving one. The later steps keep their spacing from the bar's.
class BootSequence : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool logoVisible READ logoVisible NOTIFY logoVisibleChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool showProgress READ showProgress NOTIFY showProgressChanged)
    Q_PROPERTY(bool flash READ flash NOTIFY flashChanged)
    Q_PROPERTY(bool desktopWanted READ desktopWanted NOTIFY desktopWantedChanged)
    Q_PROPERTY(bool desktopDrawn READ desktopDrawn WRITE setDesktopDrawn NOTIFY desktopDrawnChanged)

public:
    // Milliseconds from the start of run() to each step, the desktop drawn by the progress step.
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
    bool desktopWanted() const { return m_desktopWanted; }
    bool desktopDrawn() const { return m_desktopDrawn; }
    // Once drawn, the desktop stays drawn: a run that starts over does not wait for it again.
    void setDesktopDrawn(bool drawn);

    // Starts over from a dark screen; a run already under way is abandoned.
    Q_INVOKABLE void run();

Q_SIGNALS:
    void logoVisibleChanged();
    void progressChanged();
    void showProgressChanged();
    void flashChanged();
    void desktopWantedChanged();
    void desktopDrawnChanged();
    // The warm-up of the system interface behind the boot screen may end.
    void prewarmEnded();
    // The boot is complete: the desktop may take over.
    void finished();

private:
    void setLogoVisible(bool visible);
    void setProgress(double progress);
    void setShowProgress(bool show);
    void setFlash(bool flash);
    // The bar and the steps after it, once the progress step is due and the desktop drawn.
    void progressWhenDrawn();

    EngineService<Clock> m_clock;
    QList<Scheduled> m_steps;
    bool m_logoVisible = false;
    double m_progress = 0;
    bool m_showProgress = false;
    bool m_flash = false;
    bool m_desktopWanted = false;
    bool m_desktopDrawn = false;
    bool m_progressDue = false;
};
