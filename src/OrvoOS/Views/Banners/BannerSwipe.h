#pragma once

#include <QList>
#include <QPointF>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A banner's pointer input: a press and release that stay within 4 points is a click; a longer
// drag is a swipe whose horizontal travel the banner follows, and which sends the banner away
// when it ends far enough or fast enough to the right.
class BannerSwipe : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // The horizontal travel of the swipe under way; 0 when none runs.
    Q_PROPERTY(qreal dragX READ dragX NOTIFY dragXChanged)
    // Where the banner is drawn: it follows a rightward swipe, a leftward one only gives a little.
    Q_PROPERTY(qreal offset READ offset NOTIFY dragXChanged)
    Q_PROPERTY(bool swiping READ swiping NOTIFY swipingChanged)

public:
    static constexpr qreal minimumDistance = 4;
    static constexpr qreal dismissTravel = 40;
    static constexpr qreal dismissPredictedTravel = 160;

    explicit BannerSwipe(QQuickItem *parent = nullptr);

    qreal dragX() const { return m_dragX; }
    qreal offset() const { return offsetFor(m_dragX); }
    bool swiping() const { return m_swiping; }

    static qreal offsetFor(qreal dragX);
    // Where a swipe would come to rest if the pointer let go now: it coasts on at its velocity
    // (points per second) and slows down the way a scrolled list does.
    static qreal predictedEnd(qreal travel, qreal velocity);
    // A swipe dismisses past 40 points, or when a flick would carry it past 160; a swipe that ends
    // left of where it started never does.
    static bool dismisses(qreal travel, qreal predictedTravel);

Q_SIGNALS:
    void dragXChanged();
    void swipingChanged();
    void clicked();
    // The swipe ended past the thresholds; the banner should go.
    void swipedAway();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;

private:
    struct Sample
    {
        quint64 time;
        qreal x;
    };

    void setDragX(qreal dragX);
    void setSwiping(bool swiping);
    void record(quint64 time, qreal x);
    // Points per second over the last moments of the swipe; 0 once the pointer has rested.
    qreal velocity(quint64 now) const;
    void reset();

    bool m_pressed = false;
    bool m_swiping = false;
    QPointF m_start;
    qreal m_dragX = 0;
    QList<Sample> m_samples;
};
