#include "Views/Banners/BannerSwipe.h"

#include "Core/Properties/AssignChanged.h"

#include <QLineF>
#include <QMouseEvent>

namespace {

// How a scrolled list slows down: the share of its speed kept per millisecond.
constexpr qreal kDecelerationRate = 0.998;
// The velocity is read over the last moments of the swipe, so a pointer that rested before
// letting go does not flick.
constexpr quint64 kVelocityWindowMs = 100;
constexpr qreal kLeftwardGive = 0.15;

} // namespace

BannerSwipe::BannerSwipe(QQuickItem *parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
}

qreal BannerSwipe::offsetFor(qreal dragX)
{
    return dragX > 0 ? dragX : dragX * kLeftwardGive;
}

qreal BannerSwipe::predictedEnd(qreal travel, qreal velocity)
{
    // A geometric slow-down of the rate per millisecond covers velocity × rate / (1 − rate) ms.
    return travel + velocity / 1000 * kDecelerationRate / (1 - kDecelerationRate);
}

bool BannerSwipe::dismisses(qreal travel, qreal predictedTravel)
{
    return travel > 0 && (travel > dismissTravel || predictedTravel > dismissPredictedTravel);
}

void BannerSwipe::setDragX(qreal dragX)
{
    if (qFuzzyCompare(1 + m_dragX, 1 + dragX))
        return;
    m_dragX = dragX;
    Q_EMIT dragXChanged();
}

void BannerSwipe::setSwiping(bool swiping)
{
    if (assignChanged(m_swiping, swiping))
        Q_EMIT swipingChanged();
}

void BannerSwipe::record(quint64 time, qreal x)
{
    m_samples.append({time, x});
    while (m_samples.size() > 2 && time - m_samples.constFirst().time > kVelocityWindowMs)
        m_samples.removeFirst();
}

qreal BannerSwipe::velocity(quint64 now) const
{
    const auto first = std::find_if(m_samples.cbegin(), m_samples.cend(),
                                    [now](const Sample &sample) { return now - sample.time <= kVelocityWindowMs; });
    if (first == m_samples.cend() || m_samples.constLast().time == first->time)
        return 0;
    return (m_samples.constLast().x - first->x) / qreal(m_samples.constLast().time - first->time) * 1000;
}

void BannerSwipe::reset()
{
    m_pressed = false;
    m_samples.clear();
    // The swipe ends before the banner heads home, so the view can animate that return.
    setSwiping(false);
    setDragX(0);
}

void BannerSwipe::mousePressEvent(QMouseEvent *event)
{
    reset();
    m_pressed = true;
    m_start = event->scenePosition();
    record(event->timestamp(), m_start.x());
    event->accept();
}

void BannerSwipe::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const QPointF point = event->scenePosition();
    record(event->timestamp(), point.x());
    if (!m_swiping && QLineF(m_start, point).length() < minimumDistance)
        return;
    setSwiping(true);
    setDragX(point.x() - m_start.x());
}

void BannerSwipe::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const bool swiping = m_swiping;
    const qreal travel = event->scenePosition().x() - m_start.x();
    record(event->timestamp(), event->scenePosition().x());
    const qreal predicted = predictedEnd(travel, velocity(event->timestamp()));
    reset();
    if (!swiping)
        Q_EMIT clicked();
    else if (dismisses(travel, predicted))
        Q_EMIT swipedAway();
}

void BannerSwipe::mouseUngrabEvent()
{
    reset();
}

#include "moc_BannerSwipe.cpp"
