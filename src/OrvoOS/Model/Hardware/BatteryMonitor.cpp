/*
 * Polls a power source on a clock and turns each answer into four observed values, signalling only
 * those that changed. Each read goes through refresh, whose callback hands the answer to apply;
 * m_reading keeps a single read under way at a time.
 */
#include "Model/Hardware/BatteryMonitor.h"

#include "Platform/PowerSource.h"

#include <cmath>

namespace {
constexpr qint64 kRefreshMs = 5000;
}

BatteryMonitor::BatteryMonitor(PowerSource &source, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_source(source)
{
    refresh(true);
    m_timer = clock.every(kRefreshMs, this, [this] { refresh(false); });
}

int BatteryMonitor::levelFor(int current, int maximum)
{
    if (maximum < 1)
        return current;
    // 2 of 3 gives 66.67 and so 67.
    return int(std::lround(double(current) / double(maximum) * 100.0));
}

void BatteryMonitor::refresh(bool initial)
{
    // A source slower than the refresh interval skips a tick rather than piling up reads.
    if (m_reading)
        return;
    // Set before the call, so that an answer delivered at once still clears it.
    m_reading = true;
    m_source.readInternalBattery(this, [this, initial](std::optional<PowerSourceReading> battery) {
        m_reading = false;
        apply(battery, initial);
    });
}

void BatteryMonitor::apply(const std::optional<PowerSourceReading> &battery, bool initial)
{
    if (!battery) {
        if (m_hasBattery) {
            m_hasBattery = false;
            Q_EMIT hasBatteryChanged();
        }
        return;
    }
    if (!m_hasBattery) {
        m_hasBattery = true;
        Q_EMIT hasBatteryChanged();
    }
    // A missing capacity counts as 100: with only the maximum missing, the current value is taken
    // as the percentage.
    const int level = levelFor(battery->currentCapacity.value_or(100), battery->maxCapacity.value_or(100));
    if (level != m_level) {
        m_level = level;
        Q_EMIT levelChanged();
    }
    const bool paused = battery->onACPower && !battery->isCharging;
    if (paused != m_isChargingPaused) {
        m_isChargingPaused = paused;
        Q_EMIT isChargingPausedChanged();
    }
    const bool charging = battery->isCharging || battery->onACPower;
    // The charge state comes last because this return ends the method. The callback below still
    // sees isCharging() false.
    if (charging == m_isCharging)
        return;
    // The charging sound belongs to plugging in, not to finding the charger already plugged in.
    if (charging && !initial && m_onStartCharging)
        m_onStartCharging();
    m_isCharging = charging;
    Q_EMIT isChargingChanged();
}

#include "moc_BatteryMonitor.cpp"
