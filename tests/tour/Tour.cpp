#include "Tour.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QQuickWindow>

#include <cstdio>

Tour::Tour(QQuickWindow *window, const QDir &output)
    : m_window(window)
    , m_output(output)
{
}

void Tour::pause(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

bool Tour::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

int Tour::run(const QList<Step> &steps)
{
    int written = 0;
    for (int i = 0; i < steps.size(); ++i) {
        const Step &step = steps[i];
        if (step.action)
            step.action(*this);
        if (!waitFor(step.ready)) {
            std::fprintf(stderr, "tour: %s never became ready\n", qPrintable(step.name));
            continue;
        }
        pause(step.settleMs);
        if (capture(step, i))
            ++written;
    }
    return written;
}

bool Tour::capture(const Step &step, int index)
{
    QImage image = m_window->grabWindow();
    if (image.isNull()) {
        std::fprintf(stderr, "tour: could not grab %s\n", qPrintable(step.name));
        return false;
    }
    const QRectF crop = step.crop();
    if (!crop.isEmpty()) {
        const qreal scale = image.devicePixelRatio();
        const QRect pixels = QRectF(crop.topLeft() * scale, crop.size() * scale).toAlignedRect();
        image = image.copy(pixels.intersected(image.rect()));
    }
    return save(image, index + 1, step.name);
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
