#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QSize>

#include <atomic>
#include <memory>

class QQuickItem;
class QQuickWindow;

// The window the kit gallery shows its samples in: a plain backdrop, real pointer input, and
// pictures taken once everything has come to rest.
class GalleryStage
{
public:
    GalleryStage();
    ~GalleryStage();

    // Shows the window; false when it never appeared.
    bool open();
    // Where samples are placed; positions are window coordinates.
    QQuickItem *root() const;
    void setBackdrop(const QColor &colour);
    // False when the window did not take the size.
    bool resize(const QSize &size);

    // Lets the window draw until nothing has changed for a while, so that animations started by
    // the last change have run their course (or a long while has passed).
    void settle();
    QImage grab();

    void hover(const QPoint &point);
    void press(const QPoint &point);
    void release(const QPoint &point);

private:
    std::unique_ptr<QQuickWindow> m_window;
    QElapsedTimer m_clock;
    // When the window last began a frame (on this thread) and last showed one (on its render
    // thread), on m_clock.
    std::atomic<qint64> m_lastBegun{0};
    std::atomic<qint64> m_lastShown{0};
};
