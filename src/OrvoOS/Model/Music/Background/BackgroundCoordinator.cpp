/*
 * Chooses the background's drawing size and, each frame, eases the music's levels into the
 * renderer's inputs. frame only sets fields, so it must run before encode for that frame to use
 * them.
 */
#include "Model/Music/Background/BackgroundCoordinator.h"

#include "Model/Music/Background/AMLLMeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace AMLLBackgroundRules {

QSize drawableSize(double width, double height)
{
    const double longSide = std::max(width, height);
    // An 840 × 600 view is halved to 420 × 300.
    const double scale = longSide >= 1 ? std::min(420 / longSide, 1.0) : 1;
    return QSize(std::max(int(std::lround(width * scale)), 2), std::max(int(std::lround(height * scale)), 2));
}

} // namespace AMLLBackgroundRules

void AMLLBackgroundCoordinator::frame(double elapsed, const std::function<MusicNow()> &music,
                                      bool reduceMotion, bool playing, AMLLMeshRenderer &renderer)
{
    const double h = std::clamp(elapsed, 0.0, 0.1);
    MusicNow s = !reduceMotion && playing && music ? music() : MusicNow{};
    // A level that is not a number would stick in every smoothed value after it.
    for (double *level : {&s.bass, &s.energy, &s.high, &s.kick})
        *level = std::isfinite(*level) ? std::max(*level, 0.0) : 0;
    // A stronger kick takes over at once; otherwise 1 falls to about 0.37 in 0.18 s.
    kickEnv = std::max(kickEnv * std::exp(-h / 0.18), std::min(s.kick, 1.2));
    // Deriving the weight from the elapsed time keeps the smoothing equally fast at different
    // frame rates.
    const double a = 1 - std::exp(-h / 0.12);
    bass += a * (s.bass - bass);
    high += a * (s.high - high);
    energy += (1 - std::exp(-2 * h)) * (s.energy - energy);

    renderer.kick = kickEnv;
    renderer.high = high;
    renderer.volume = kickEnv * 0.12;
    renderer.bass = bass;
    renderer.energy = energy;
    // The 0.05 lies below the 0.06 at which encode stops moving the shape.
    renderer.flowSpeed = reduceMotion ? 0.05 : playing ? energy * 2.2 + 0.3 : 0.2;
}
