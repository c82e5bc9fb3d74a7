#pragma once

#include <QtGlobal>

// A gain that moves linearly to a target over a number of frames, applied sample by sample so
// that volume changes and fades never step audibly.
class GainRamp
{
public:
    explicit GainRamp(float gain = 1.0f) : m_current(gain), m_target(gain) {}

    // Starts moving from the current gain to target; over 0 frames the gain jumps at once.
    void rampTo(float target, qint64 frames);
    float current() const { return m_current; }
    float target() const { return m_target; }
    bool isRamping() const { return m_remaining > 0; }

    // Scales frames of interleaved samples and advances the ramp by that many frames.
    void apply(float *samples, qint64 frames, int channels);

private:
    float m_current;
    float m_target;
    float m_step = 0.0f;
    qint64 m_remaining = 0;
};
