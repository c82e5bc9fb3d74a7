#pragma once

// Decides from a series of timer ticks whether the main thread is lagging: lag begins on the
// second late tick in a row and ends on the sixth on-time tick in a row.
class LagDetector
{
public:
    static constexpr double kLateThresholdMs = 35.0;

    // Records one tick that fired latenessMs after it was due; returns whether the thread lags now.
    bool tick(double latenessMs)
    {
        if (latenessMs >= kLateThresholdMs) {
            m_late = m_late < 2 ? m_late + 1 : 2;
            if (m_late == 2)
                m_lag = true;
            m_onTime = 0;
        } else {
            m_late = 0;
            if (m_onTime >= 5)
                m_lag = false;
            m_onTime = m_onTime < 6 ? m_onTime + 1 : 6;
        }
        return m_lag;
    }

    bool lag() const { return m_lag; }

private:
    bool m_lag = false;
    int m_late = 0;
    int m_onTime = 0;
};
