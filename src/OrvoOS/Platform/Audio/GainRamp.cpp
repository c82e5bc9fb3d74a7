/*
 * Scales samples by a gain that rampTo() aims and apply() moves once per frame, the same for all
 * its channels.
 */
#include "Platform/Audio/GainRamp.h"

void GainRamp::rampTo(float target, qint64 frames)
{
    m_target = target;
    if (frames <= 0) {
        m_current = target;
        m_remaining = 0;
        return;
    }
    m_remaining = frames;
    // From 1 to 0 over 4 frames the step is -0.25, so apply() scales by 0.75, 0.5, 0.25, then 0.
    m_step = (target - m_current) / float(frames);
}

void GainRamp::apply(float *samples, qint64 frames, int channels)
{
    for (qint64 f = 0; f < frames; ++f) {
        if (m_remaining > 0) {
            // The last step lands exactly on the target, free of accumulated rounding.
            m_current = --m_remaining == 0 ? m_target : m_current + m_step;
        }
        for (int c = 0; c < channels; ++c)
            samples[f * channels + c] *= m_current;
    }
}
