#include "Tour.h"

#include "Waits.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

namespace {

// Two grabs this far apart span several frames of any animation still running.
constexpr int kFrameGapMs = 200;
// The longest a step's scene may take to come to rest, on a loaded machine.
constexpr int kSettleLimitMs = 30000;

void fail(const QString &step, const char *why)
{
    std::fprintf(stderr, "tour: step %s failed: %s\n", qPrintable(step), why);
}

// The longest a wait sleeps before it looks at its condition again.
constexpr int kPollMs = 5;

// One turn of the events, as a test's wait takes it: it sleeps until an event comes, or a poll
// is due, so that a wait leaves the processor to the scene it waits for rather than spinning.
// Outside an event loop, what went with deleteLater is deleted only when asked for.
void takeEvents()
{
    QTimer poll;
    poll.setSingleShot(true);
    poll.start(kPollMs);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

Tour::Tour(QQuickWindow *window, const QDir &output)
    : m_window(window)
    , m_output(output)
{
}

void Tour::pause(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        takeEvents();
}

bool Tour::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        takeEvents();
    }
    return true;
}

bool Tour::atRest(const QQuickItem *item)
{
    if (!item)
        return false;
    for (const QQuickItem *up = item; up; up = up->parentItem()) {
        if (!up->isVisible() || up->opacity() != 1.0 || up->scale() != 1.0)
            return false;
    }
    return true;
}

int Tour::run(const QList<Step> &steps, int firstNumber)
{
    int written = 0;
    for (int i = 0; i < steps.size(); ++i) {
        const Step &step = steps[i];
        const int number = firstNumber + i;
        const QString name = QStringLiteral("%1-%2").arg(number, 2, 10, QLatin1Char('0')).arg(step.name);
        if (step.action)
            step.action(*this);
        if (!waitFor(step.shows)) {
            fail(name, "the state it pictures never showed");
            continue;
        }
        const QImage picture = step.settles ? settledPicture(step) : grab(step);
        if (picture.isNull()) {
            fail(name, step.settles ? "the scene never came to rest" : "the window could not be grabbed");
            continue;
        }
        // Settling can outlast a state that only seemed reached (a window that goes on moving).
        if (!step.shows()) {
            fail(name, "the state it pictures did not hold once the scene had come to rest");
            continue;
        }
        if (save(picture, number, step.name))
            ++written;
    }
    return written;
}

QImage Tour::grab(const Step &step) const
{
    QQuickWindow *window = step.target ? step.target() : m_window;
    QImage image = window ? OrvoTest::drawnPicture(window) : QImage();
    const QRectF crop = step.crop();
    if (image.isNull() || crop.isEmpty())
        return image;
    const qreal scale = image.devicePixelRatio();
    const QRect pixels = QRectF(crop.topLeft() * scale, crop.size() * scale).toAlignedRect();
    return image.copy(pixels.intersected(image.rect()));
}

QImage Tour::settledPicture(const Step &step) const
{
    QDeadlineTimer deadline(kSettleLimitMs);
    QImage previous = grab(step);
    while (!previous.isNull() && !deadline.hasExpired()) {
        pause(kFrameGapMs);
        QImage next = grab(step);
        if (next == previous)
            return next;
        previous = std::move(next);
    }
    return {};
}

bool Tour::save(const QImage &image, int number, const QString &name)
{
    const QString file = m_output.filePath(QStringLiteral("%1-%2.png").arg(number, 2, 10, QLatin1Char('0')).arg(name));
    if (!image.save(file)) {
        std::fprintf(stderr, "tour: could not write %s\n", qPrintable(file));
        return false;
    }
    std::printf("tour: wrote %s\n", qPrintable(file));
    return true;
}
