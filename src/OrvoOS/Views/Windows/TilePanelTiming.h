#pragma once

#include "Core/Clock/Clock.h"
#include "Core/Qml/EngineServices.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// When the tiling panel under a window's green control shows: 0.45 s after the pointer came to
// rest over the control or the panel, and 0.25 s after it left both. Every hover change replaces
// the pending show or hide, so moving between the control and the panel keeps the panel open.
class TilePanelTiming : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool overGreen READ overGreen WRITE setOverGreen NOTIFY overGreenChanged)
    Q_PROPERTY(bool overPanel READ overPanel WRITE setOverPanel NOTIFY overPanelChanged)
    Q_PROPERTY(bool showTiles READ showTiles NOTIFY showTilesChanged)

public:
    static constexpr qint64 showDelayMs = 450;
    static constexpr qint64 hideDelayMs = 250;

    explicit TilePanelTiming(QObject *parent = nullptr);
    // Tests hand the clock over; QML-made timings find the engine's.
    explicit TilePanelTiming(Clock &clock, QObject *parent = nullptr);

    bool overGreen() const { return m_overGreen; }
    void setOverGreen(bool over);
    bool overPanel() const { return m_overPanel; }
    void setOverPanel(bool over);
    bool showTiles() const { return m_showTiles; }

    // A choice in the panel hides it at once.
    Q_INVOKABLE void picked();

Q_SIGNALS:
    void overGreenChanged();
    void overPanelChanged();
    void showTilesChanged();

private:
    void update();
    void setShowTiles(bool show);
    Clock *clock();

    EngineService<Clock> m_engineClock;
    Clock *m_clock = nullptr;
    bool m_overGreen = false;
    bool m_overPanel = false;
    bool m_showTiles = false;
    Scheduled m_pending;
};
