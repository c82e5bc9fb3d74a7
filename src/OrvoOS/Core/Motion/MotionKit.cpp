/*
 * Turns the physical constants of the shared springs into durations and easings by way of Motion,
 * once for each spring, and converts slide directions to and from their names. A page change
 * stores its direction first and moves the page second, through the clock when there is a slide.
 */
#include "Core/Motion/MotionKit.h"

#include "Core/Clock/Clock.h"
#include "Core/Motion/Motion.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {
// Indexed by the value of Slide, so the order must follow the enum.
constexpr std::array<const char16_t *, 3> kSlideNames{u"forward", u"back", u"none"};
}

double InterpolatingSpring::response() const
{
    return 2 * std::numbers::pi * std::sqrt(mass / stiffness);
}

double InterpolatingSpring::dampingFraction() const
{
    // The press spring gives 12 / (2·√260), about 0.37; being below 1, it overshoots.
    return damping / (2 * std::sqrt(stiffness * mass));
}

MotionCurve InterpolatingSpring::curve() const
{
    return {Motion::duration(response(), dampingFraction()), Motion::easing(response(), dampingFraction())};
}

const MotionCurve &MotionKit::pressSpring()
{
    static const MotionCurve curve = kPressSpring.curve();
    return curve;
}

const MotionCurve &MotionKit::likeSpring()
{
    static const MotionCurve curve = kLikeSpring.curve();
    return curve;
}

const MotionCurve &MotionKit::hoverSpring()
{
    static const MotionCurve curve = kHoverSpring.curve();
    return curve;
}

const MotionCurve &MotionKit::pageSlide()
{
    static const MotionCurve curve = [] {
        QEasingCurve easing(QEasingCurve::BezierSpline);
        easing.addCubicBezierSegment(kPageSlideFirst, kPageSlideSecond, QPointF(1, 1));
        return MotionCurve{kPageSlideMs, easing};
    }();
    return curve;
}

QString MotionKit::rawValue(Slide slide)
{
    return QString::fromUtf16(kSlideNames[size_t(slide)]);
}

// The match is exact, case included; an unknown name gives no value, leaving the fallback to the
// caller.
std::optional<MotionKit::Slide> MotionKit::slide(const QString &raw)
{
    for (size_t i = 0; i < kSlideNames.size(); ++i) {
        if (raw == QStringView(kSlideNames[i]))
            return Slide(i);
    }
    return std::nullopt;
}

void MotionKit::navigate(Slide slide, const std::function<void(Slide)> &setSlide, std::function<void()> change,
                         const QObject *context, Clock &clock)
{
    setSlide(slide);
    if (slide == Slide::none) {
        change();
        return;
    }
    clock.after(0, context, std::move(change));
}

#include "moc_MotionKit.cpp"
