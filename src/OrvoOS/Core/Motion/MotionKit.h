#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class Clock;

// An animation as Qt takes it: a duration in milliseconds and an easing curve over it.
//   Behavior on scale {
//       NumberAnimation { duration: MotionKit.pressSpring.duration; easing: MotionKit.pressSpring.easing }
//   }
struct MotionCurve
{
    Q_GADGET
    QML_VALUE_TYPE(motionCurve)
    Q_PROPERTY(int duration MEMBER duration CONSTANT)
    Q_PROPERTY(QEasingCurve easing MEMBER easing CONSTANT)

public:
    int duration = 0;
    QEasingCurve easing;
};

// A spring by its physical parameters (mass, stiffness, damping coefficient), starting at rest.
struct InterpolatingSpring
{
    double mass;
    double stiffness;
    double damping;

    // The same oscillator in the terms of Motion: response 2π·√(m/k) seconds, damping fraction
    // c / (2·√(k·m)).
    double response() const;
    double dampingFraction() const;
    MotionCurve curve() const;
};

// The motion every surface shares: the press, like and hover springs, the page-slide curve, and
// the one way an owner of pages changes them with a slide.
class MotionKit : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(MotionCurve pressSpring READ pressSpring CONSTANT)
    Q_PROPERTY(MotionCurve likeSpring READ likeSpring CONSTANT)
    Q_PROPERTY(MotionCurve hoverSpring READ hoverSpring CONSTANT)
    Q_PROPERTY(MotionCurve pageSlide READ pageSlide CONSTANT)

public:
    // The direction of a page change: the new page pushes in from the trailing edge (forward),
    // from the leading edge (back), or appears without a transition (none).
    enum class Slide : quint8 { forward, back, none };

    static constexpr InterpolatingSpring kPressSpring{1, 260, 12};
    static constexpr InterpolatingSpring kLikeSpring{1, 300, 10};
    static constexpr InterpolatingSpring kHoverSpring{1, 150, 15};
    // The page slide: a cubic Bézier from (0, 0) to (1, 1) with these control points.
    static constexpr QPointF kPageSlideFirst{0.16, 1};
    static constexpr QPointF kPageSlideSecond{0.3, 1};
    static constexpr int kPageSlideMs = 550;

    // Made on first use and shared by every caller.
    static const MotionCurve &pressSpring();
    static const MotionCurve &likeSpring();
    static const MotionCurve &hoverSpring();
    static const MotionCurve &pageSlide();

    // "forward", "back", "none".
    static QString rawValue(Slide slide);
    static std::optional<Slide> slide(const QString &raw);

    // An animated page change: stores the slide through setSlide at once; a change without a slide
    // runs at once too, any other on a later turn of the event loop, so views have taken up the new
    // direction before the page moves (they animate the move with pageSlide). Deferred changes run
    // in call order, and never once context is gone. The later turn is a call on the clock.
    static void navigate(Slide slide, const std::function<void(Slide)> &setSlide, std::function<void()> change,
                         const QObject *context, Clock &clock);
};
