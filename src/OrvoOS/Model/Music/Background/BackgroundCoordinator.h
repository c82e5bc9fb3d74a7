#pragma once

#include "Model/Music/Playback/AudioFeatures.h"

#include <QSize>

#include <functional>
#include <optional>

class AMLLMeshRenderer;

// The background's frame rules: how large it renders and how the music's levels become the
// renderer's inputs.
namespace AMLLBackgroundRules {

// The drawable for a view of width × height points: at most 420 pixels on the long side, at
// least 2 on each; the layer magnifies it.
QSize drawableSize(double width, double height);

} // namespace AMLLBackgroundRules

// Smooths the music's levels from frame to frame: a kick rises at once and falls with a time
// constant of 0.18 s, bass and highs follow within 0.12 s, energy within 0.5 s.
class AMLLBackgroundCoordinator
{
public:
    // One frame, seconds after the previous one (counted as at most 0.1 s). The music is read
    // only while playing without reduced motion; otherwise every level decays to 0.
    void frame(double elapsed, const std::function<MusicNow()> &music, bool reduceMotion,
               bool playing, AMLLMeshRenderer &renderer);

    double kickEnv = 0;
    double bass = 0;
    double energy = 0;
    double high = 0;
};
