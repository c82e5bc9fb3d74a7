#pragma once

class QImage;
class QQuickWindow;

// Waits that can only be timed: a check that nothing happens, and counts of frames over a stretch.
// Every other wait in a test waits for its condition (QTRY_VERIFY, QTest::qWaitFor) or advances
// the manual clock.
namespace OrvoTest {

// Lets the event loop run for ms in which the test expects nothing to happen; the checks after it
// say what must still hold.
void expectNothingFor(int ms);

struct FrameWork
{
    int prepared = 0; // animation ticks that prepared a frame
    int drawn = 0;    // frames shown
};

// What the window prepares and draws over the next ms.
FrameWork framesOver(QQuickWindow *window, int ms);

// The first stretch of ms in which the window neither prepares nor draws a frame, tried for as long
// as any other wait of a test; the last stretch's work when none was idle.
FrameWork firstIdleStretch(QQuickWindow *window, int ms);

// Waits, a second at a time for as long as any other wait of a test, until two seconds in a row
// draw at most one frame each: whatever moved before has come to rest, a clock that turns each
// second aside.
void waitUntilAtRest(QQuickWindow *window);

// The window as it shows: one frame of its own is drawn first, then grabbed, since a grab draws
// a frame of its own that does not advance what moves on the render thread.
QImage drawnPicture(QQuickWindow *window);

} // namespace OrvoTest
