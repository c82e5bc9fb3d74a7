#include "GalleryStage.h"

#include "Waits.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QStyleHints>
#include <QTest>
#include <QThread>

#include <algorithm>

namespace {

// A frame follows a change within a couple of refreshes; this long without one means rest.
constexpr qint64 kQuietMs = 60;
// A frame that began and was not shown after this long had nothing to draw.
constexpr qint64 kLongestFrameMs = 250;
// Continuous motion (a marquee, a blinking caret) never rests.
constexpr qint64 kLongestMs = 1500;

} // namespace

GalleryStage::GalleryStage()
    : m_window(std::make_unique<QQuickWindow>())
{
    m_clock.start();
    m_window->setFlags(Qt::Window | Qt::FramelessWindowHint);
    m_window->setTitle(QStringLiteral("Kit gallery"));
    m_window->setPosition(0, 0);
    QObject::connect(m_window.get(), &QQuickWindow::afterAnimating, m_window.get(),
                     [this] { m_lastBegun.store(m_clock.elapsed()); }, Qt::DirectConnection);
    QObject::connect(m_window.get(), &QQuickWindow::frameSwapped, m_window.get(),
                     [this] { m_lastShown.store(m_clock.elapsed()); }, Qt::DirectConnection);
}

GalleryStage::~GalleryStage() = default;

bool GalleryStage::open()
{
    // The real pointer rests in a corner the stage never reaches, so that only the gallery's own
    // events hover anything.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        QCursor::setPos(screen->geometry().bottomRight());
    // A steady caret, so that a focused field looks the same whenever it is pictured.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    m_window->resize(64, 64);
    m_window->show();
    // Active, so that a focused field shows its focus.
    m_window->requestActivate();
    return QTest::qWaitForWindowExposed(m_window.get()) && QTest::qWaitForWindowActive(m_window.get());
}

QQuickItem *GalleryStage::root() const
{
    return m_window->contentItem();
}

void GalleryStage::setBackdrop(const QColor &colour)
{
    m_window->setColor(colour);
}

bool GalleryStage::resize(const QSize &size)
{
    m_window->resize(size);
    return QTest::qWaitFor([&] { return m_window->contentItem()->size() == QSizeF(size); });
}

void GalleryStage::settle()
{
    const qint64 start = m_clock.elapsed();
    while (true) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
        const qint64 now = m_clock.elapsed();
        const qint64 begun = m_lastBegun.load();
        const qint64 shown = m_lastShown.load();
        // A slow frame may still be drawing the change.
        const bool drawing = begun > shown && now - begun < kLongestFrameMs;
        if ((!drawing && now - std::max({start, begun, shown}) >= kQuietMs) || now - start >= kLongestMs)
            return;
    }
}

QImage GalleryStage::grab()
{
    return OrvoTest::drawnPicture(m_window.get());
}

void GalleryStage::hover(const QPoint &point)
{
    QTest::mouseMove(m_window.get(), point);
}

void GalleryStage::press(const QPoint &point)
{
    QTest::mousePress(m_window.get(), Qt::LeftButton, {}, point);
}

void GalleryStage::release(const QPoint &point)
{
    QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, point);
}
