#pragma once

#include <QAnimationDriver>
#include <QCoreApplication>

#include <functional>

// Animation time that moves only when the test steps it, so that a motion's course is read frame
// by frame whatever the machine's speed. Needs the basic render loop (QSG_RENDER_LOOP=basic, set
// before the first window shows): the threaded one drives animations with its own clock.
class SteppedAnimationTime : public QAnimationDriver
{
public:
    // Time since the animations last started, as the timer expects.
    void start() override
    {
        m_now = 0;
        QAnimationDriver::start();
    }
    qint64 elapsed() const override { return m_now; }
    // Animations start on a queued call, so events run before each step.
    void step(int ms)
    {
        QCoreApplication::processEvents();
        m_now += ms;
        advance();
    }
    // Steps a frame at a time until done holds or limitMs of animation time have passed; whether
    // it holds.
    bool stepUntil(const std::function<bool()> &done, int limitMs = 5000, int frameMs = 16)
    {
        for (int ms = 0; ms < limitMs && !done(); ms += frameMs)
            step(frameMs);
        return done();
    }

private:
    qint64 m_now = 0;
};
