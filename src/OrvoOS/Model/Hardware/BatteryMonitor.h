#pragma once

#include "Core/Clock/Clock.h"
#include "Platform/PowerSource.h"

#include <QObject>

#include <functional>
#include <optional>


// The host's internal battery as the simulated system shows it, read at creation and every 5 s;
// the source answers without blocking, so the values follow a moment after each read.
// isCharging counts mains power as charging; isChargingPaused tells the plugged-in battery that
// takes no charge (full, or held below full by the host). A host without a battery reports
// hasBattery false; the other values then keep their last values.
class BatteryMonitor : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasBattery READ hasBattery NOTIFY hasBatteryChanged)
    Q_PROPERTY(int level READ level NOTIFY levelChanged)
    Q_PROPERTY(bool isCharging READ isCharging NOTIFY isChargingChanged)
    Q_PROPERTY(bool isChargingPaused READ isChargingPaused NOTIFY isChargingPausedChanged)

public:
    // Reads from source now and every 5 s on the clock.
    BatteryMonitor(PowerSource &source, Clock &clock, QObject *parent = nullptr);

    bool hasBattery() const { return m_hasBattery; }
    int level() const { return m_level; }
    bool isCharging() const { return m_isCharging; }
    bool isChargingPaused() const { return m_isChargingPaused; }

    // Called when a periodic refresh sees charging begin (never by the first reading).
    void setOnStartCharging(std::function<void()> action) { m_onStartCharging = std::move(action); }

    // Percent of charge from raw capacities: rounded half away from zero; a maximum below 1 leaves
    // the current value as it is.
    static int levelFor(int current, int maximum);

Q_SIGNALS:
    void hasBatteryChanged();
    void levelChanged();
    void isChargingChanged();
    void isChargingPausedChanged();

private:
    void refresh(bool initial);
    void apply(const std::optional<PowerSourceReading> &battery, bool initial);

    PowerSource &m_source;
    bool m_hasBattery = false;
    int m_level = 100;
    bool m_isCharging = false;
    bool m_isChargingPaused = false;
    bool m_reading = false;
    std::function<void()> m_onStartCharging;
    Scheduled m_timer;
};
