#include "Core/Motion/Motion.h"

#include <QPointF>
#include <algorithm>
#include <array>
#include <utility>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// A spring that never settles would animate forever; nothing in the system wants more than this.
constexpr double kLongestSettle = 10.0;
// Below this damping the curve would need more segments than it is worth.
constexpr double kLeastDamping = 0.05;
// Qt 6.4's spline easing overruns its buffers from eleven segments on.
constexpr int kSegments = 10;

double clampedDamping(double damping)
{
    return std::max(damping, kLeastDamping);
}

// Rate of change of position per second, by central difference.
double velocity(double t, double response, double damping)
{
    const double h = 1e-6 * response;
    return (Motion::position(t + h, response, damping) - Motion::position(std::max(0.0, t - h), response, damping))
        / (t + h - std::max(0.0, t - h));
}

} // namespace

double Motion::position(double t, double response, double damping)
{
    if (response <= 0)
        return 1.0;
    const double zeta = clampedDamping(damping);
    const double omega = 2 * std::numbers::pi / response;
    double offset;
    if (zeta < 1) {
        const double omegaD = omega * std::sqrt(1 - zeta * zeta);
        offset = -std::exp(-zeta * omega * t) * (std::cos(omegaD * t) + zeta * omega / omegaD * std::sin(omegaD * t));
    } else if (zeta == 1) {
        offset = -std::exp(-omega * t) * (1 + omega * t);
    } else {
        const double root = std::sqrt(zeta * zeta - 1);
        const double slow = -omega * (zeta - root);
        const double fast = -omega * (zeta + root);
        offset = (-fast * std::exp(slow * t) + slow * std::exp(fast * t)) / (fast - slow);
    }
    return 1.0 + offset;
}

double Motion::settleTime(double response, double damping)
{
    if (response <= 0)
        return 0;
    const double zeta = clampedDamping(damping);
    const auto outside = [&](double t) { return std::abs(position(t, response, zeta) - 1) >= kSettleThreshold; };
    double low = 0;
    double high;
    if (zeta < 1) {
        // The envelope bounds the oscillation; walk back from where it settles to the last sample
        // still outside, then narrow down to the crossing just after it.
        const double omega = 2 * std::numbers::pi / response;
        const double decay = zeta * omega;
        high = std::min(kLongestSettle, std::log(1 / (kSettleThreshold * std::sqrt(1 - zeta * zeta))) / decay);
        const double step = response / std::sqrt(1 - zeta * zeta) / 64;
        low = high;
        while (low > 0 && !outside(low))
            low = std::max(0.0, low - step);
        high = std::min(high, low + step);
    } else {
        // Without overshoot the distance only shrinks, so the crossing is unique.
        high = response;
        while (outside(high) && high < kLongestSettle)
            high = std::min(kLongestSettle, high * 2);
    }
    if (!outside(high))
        for (int i = 0; i < 60; ++i) {
            const double middle = (low + high) / 2;
            (outside(middle) ? low : high) = middle;
        }
    return high;
}

int Motion::duration(double response, double damping)
{
    return int(std::lround(settleTime(response, damping) * 1000));
}

QEasingCurve Motion::splineEasing(double response, double damping)
{
    const double total = settleTime(response, damping);
    QEasingCurve easing(QEasingCurve::BezierSpline);
    // A spring without response jumps; one straight segment keeps the curve valid for QML.
    if (total <= 0) {
        easing.addCubicBezierSegment(QPointF(1.0 / 3, 1.0 / 3), QPointF(2.0 / 3, 2.0 / 3), QPointF(1, 1));
        return easing;
    }
    struct Knot {
        double x, y, slope;
    };
    const auto knot = [&](double x) {
        if (x >= 1)
            return Knot{1, 1, 0};
        return Knot{x, position(x * total, response, damping), velocity(x * total, response, damping) * total};
    };
    // The cubic through two knots that matches the spring's position and slope at both ends.
    const auto hermite = [](const Knot &a, const Knot &b, double x) {
        const double h = b.x - a.x;
        const double s = (x - a.x) / h;
        const double s2 = s * s, s3 = s2 * s;
        return (2 * s3 - 3 * s2 + 1) * a.y + (s3 - 2 * s2 + s) * h * a.slope + (-2 * s3 + 3 * s2) * b.y
            + (s3 - s2) * h * b.slope;
    };
    const auto worst = [&](const Knot &a, const Knot &b) {
        double error = 0, at = (a.x + b.x) / 2;
        for (int i = 1; i < 16; ++i) {
            const double x = a.x + (b.x - a.x) * i / 16;
            const double e = std::abs(hermite(a, b, x) - position(x * total, response, damping));
            if (e > error) {
                error = e;
                at = x;
            }
        }
        return std::pair(error, at);
    };
    // Split where the fit is worst until the segments run out, so the knots gather where the
    // spring moves most.
    std::vector<Knot> knots = {knot(0), knot(1)};
    while (int(knots.size()) - 1 < kSegments) {
        double largest = -1, splitAt = 0;
        size_t index = 0;
        for (size_t i = 0; i + 1 < knots.size(); ++i) {
            const auto [error, at] = worst(knots[i], knots[i + 1]);
            if (error > largest) {
                largest = error;
                splitAt = at;
                index = i;
            }
        }
        knots.insert(knots.begin() + index + 1, knot(splitAt));
    }
    for (size_t i = 0; i + 1 < knots.size(); ++i) {
        const Knot &a = knots[i];
        const Knot &b = knots[i + 1];
        const double h = b.x - a.x;
        easing.addCubicBezierSegment(QPointF(a.x + h / 3, a.y + a.slope * h / 3),
                                     QPointF(b.x - h / 3, b.y - b.slope * h / 3), QPointF(b.x, b.y));
    }
    return easing;
}

namespace {

// A custom easing is a plain function pointer, so each distinct spring gets one of a fixed set of
// functions, each reading its own slot. The system uses a few dozen springs at most.
struct SpringSlot {
    double response = 0;
    double damping = 0;
    double total = 0;
};
constexpr size_t kSlots = 64;
std::array<SpringSlot, kSlots> g_slots;
size_t g_usedSlots = 0;

template <size_t I>
qreal slotEasing(qreal progress)
{
    const SpringSlot &slot = g_slots[I];
    return progress >= 1 ? 1.0 : Motion::position(progress * slot.total, slot.response, slot.damping);
}

template <size_t... I>
constexpr std::array<QEasingCurve::EasingFunction, kSlots> slotFunctions(std::index_sequence<I...>)
{
    return {&slotEasing<I>...};
}

constexpr auto kSlotFunctions = slotFunctions(std::make_index_sequence<kSlots>());

} // namespace

QEasingCurve Motion::easing(double response, double damping)
{
    if (response <= 0)
        return QEasingCurve(QEasingCurve::Linear);
    for (size_t i = 0; i < g_usedSlots; ++i) {
        if (g_slots[i].response == response && g_slots[i].damping == damping) {
            QEasingCurve easing;
            easing.setCustomType(kSlotFunctions[i]);
            return easing;
        }
    }
    if (g_usedSlots == kSlots)
        return splineEasing(response, damping);
    g_slots[g_usedSlots] = {response, damping, settleTime(response, damping)};
    QEasingCurve easing;
    easing.setCustomType(kSlotFunctions[g_usedSlots++]);
    return easing;
}

#include "moc_Motion.cpp"
