/*
 * Places a moment on the gap's timeline in milliseconds: a delay, the main stretch of `length`,
 * then an ending of 1000, with nothing shown outside them. In the main stretch a gap under 3000
 * just lights its dots, while a longer one fills them in turn as the group breathes.
 * interludeEnding() closes both kinds and starts from the values the main stretch reaches, so
 * nothing jumps where they meet.
 */
#include "Model/Music/Lyrics/AMLLInterlude.h"

#include "Model/Music/Lyrics/CubicBezier.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr CubicBezier kInterludeFadeIn{0.59, 0.02, 0.07, 1};
constexpr CubicBezier kInterludeFill{0.56, 0.01, 0.45, 1};
constexpr CubicBezier kInterludeSwell{0.14, 0.06, 0.25, 1};
constexpr CubicBezier kInterludeShrink{0.29, 0.03, 1, 0.38};
constexpr CubicBezier kInterludeFadeOut{0.43, 0.08, 0.83, 0.31};

double interludeClamp(double value)
{
    if (std::isnan(value))
        return 0;
    return std::clamp(value, 0.0, 1.0);
}

// Once progress is 1, an unfilled dot stands at 0.2 and a full one at 0.9.
double dotLevel(double fill, double progress)
{
    return (0.7 * fill + 0.2) * progress * progress;
}

// The swell and shrink at the end of every gap, with the third dot rising from `held` to full.
AMLLInterlude::Snapshot interludeEnding(double sigma, double held, double fade, const std::array<double, 3> &q)
{
    AMLLInterlude::Snapshot shot;
    const double third = interludeClamp(held + interludeClamp(sigma / 750) * (1 - held));
    shot.dots = {0.9 * q[0] * q[0], 0.9 * q[1] * q[1], dotLevel(third, q[2])};
    shot.scale = sigma < 750 ? 1 + 0.25 * kInterludeSwell(sigma / 750)
                             : 1.25 - 0.85 * kInterludeShrink(interludeClamp((sigma - 750) / 250));
    shot.opacity = fade * (1 - kInterludeFadeOut(interludeClamp((sigma - 750) / 250)));
    return shot;
}

double breathingScale(double tau, double length)
{
    // A whole number of breaths fits the stretch, so the size is back at 1 when the ending begins:
    // 8500 ms gives floor(2.125) = 2 breaths of 4250 ms.
    const double period = length / std::max(std::floor(length / 4000), 1.0);
    const double phase = std::fmod(tau, period) / period;
    if (!(phase > 0 && phase < 1))
        return 1;
    const double a = 4 * std::numbers::pi * phase;
    const double w = phase - 0.084 * std::sin(a) + 0.008 * (1 - std::cos(a))
                     + 0.0046 * std::sin(a) * (std::cos(a) - std::sin(a));
    return w <= 0.5 ? 1 + 0.5 * w : 1.25 - 0.5 * (w - 0.5);
}

} // namespace

AMLLInterlude::Snapshot AMLLInterlude::snapshot(double elapsed, double total, bool intro)
{
    const Snapshot hidden;
    const double delay = intro ? 0 : 500;
    const double length = total * 1000 - delay - 1000;
    // The last dot is lit after 160 + 750 = 910 ms, so the ending never meets half-lit dots. The
    // negated test also hides a gap whose length is not a number.
    if (!(length >= 910))
        return hidden;
    double now = elapsed * 1000;
    if (!(now >= 0))
        now = 0;
    const double end = delay + length;
    if (now < delay || now >= end + 1000)
        return hidden;

    const double tau = now - delay;
    const double fade = kInterludeFadeIn(interludeClamp(tau / 180));
    const std::array<double, 3> q{interludeClamp(tau / 750), interludeClamp((tau - 80) / 750),
                                  interludeClamp((tau - 160) / 750)};

    if (length < 3000) {
        if (now >= end)
            return interludeEnding(now - end, 1, fade, q);
        Snapshot shot;
        shot.dots = {0.9 * q[0] * q[0], 0.9 * q[1] * q[1], 0.9 * q[2] * q[2]};
        shot.opacity = fade;
        return shot;
    }

    // The three fills take about equal time, with the last 750 ms of the third left to the ending.
    // For a length of 8500, first is round(9250 / 3) = 3083, rest 2334 and held about 0.757.
    const double first = std::round((length + 750) / 3);
    const double second = 2 * first;
    const double rest = length - second;
    const double held = rest / first;
    if (now >= end)
        return interludeEnding(now - end, held, fade, q);

    const double f0 = tau > 0 ? kInterludeFill(interludeClamp(tau / first)) : 0;
    const double f1 = tau > first ? kInterludeFill(interludeClamp((tau - first) / first)) : 0;
    const double f2 = tau > second && rest > 0 ? held * kInterludeFill(interludeClamp((tau - second) / rest)) : 0;
    Snapshot shot;
    shot.dots = {dotLevel(f0, q[0]), dotLevel(f1, q[1]), dotLevel(f2, q[2])};
    shot.scale = breathingScale(tau, length);
    shot.opacity = fade;
    return shot;
}
