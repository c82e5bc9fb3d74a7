#include "Platform/Audio/NullAudioOutput.h"

#include <algorithm>

namespace {
// A device takes samples in periods of a few milliseconds; this is as fine as timing gets here.
constexpr qint64 kPeriodMs = 10;
}

NullAudioOutput::NullAudioOutput(Clock &clock, int sampleRate, int channels)
    : m_clock(clock)
    , m_sampleRate(sampleRate)
    , m_channels(channels)
{
}

NullAudioOutput::~NullAudioOutput()
{
    stop();
}

void NullAudioOutput::start(Render render)
{
    stop();
    m_render = std::move(render);
    m_startedMs = m_clock.uptimeMs();
    m_framesTaken = 0;
    m_ticks = m_clock.every(kPeriodMs, this, [this] { pull(); });
}

void NullAudioOutput::stop()
{
    m_ticks.cancel();
    m_render = nullptr;
}

void NullAudioOutput::pull()
{
    const qint64 due = (m_clock.uptimeMs() - m_startedMs) * m_sampleRate / 1000;
    qint64 wanted = due - m_framesTaken;
    while (wanted > 0 && m_render) {
        const qint64 frames = std::min<qint64>(wanted, m_sampleRate / 10);
        m_block.assign(size_t(frames * m_channels), 0.0f);
        // The render may stop this output (a finished sound), which clears m_render.
        const Render render = m_render;
        const qint64 written = std::clamp<qint64>(render(m_block.data(), frames), 0, frames);
        if (m_tap)
            m_tap(m_block.data(), written, m_channels);
        m_framesTaken += frames;
        wanted -= frames;
    }
}

#include "moc_NullAudioOutput.cpp"
