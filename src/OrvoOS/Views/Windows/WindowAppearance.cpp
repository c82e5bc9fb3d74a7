/*
 * Computes how a window is drawn from its geometry and three animated values. Each setter stores
 * its input and recomputes the whole frame through one pure function, and one signal covers all of
 * the frame's values. The chosen effect sets the base frame, and a running close is then layered
 * on top of it.
 */
#include "Views/Windows/WindowAppearance.h"

#include "Core/Properties/AssignChanged.h"
#include "Views/Windows/WindowEffects.h"

#include <algorithm>

namespace {

// A launch collapses to a twentieth of the window's size.
constexpr qreal kLaunchMinScale = 0.05;

} // namespace

WindowAppearance::Effect WindowAppearance::effectFor(bool appWindow, bool reduceMotion)
{
    if (!appWindow)
        return Effect::launch;
    return reduceMotion ? Effect::fade : Effect::flow;
}

WindowAppearance::Frame WindowAppearance::compute(const Geometry &g, qreal progress, qreal appear, qreal close)
{
    Frame frame;
    frame.maskSize = g.size;
    frame.maskRadius = g.cornerRadius;
    switch (g.effect) {
    case Effect::flow: {
        // The source corner scales with the icon: a 64 wide icon gives 64 * 0.225 = 14.4.
        const auto flow = FlowZoomGeometry::compute(progress, g.dockIcon, g.size, g.dockIcon.width() * 0.225,
                                                    g.cornerRadius);
        frame.opacity = flow.visible ? flow.contentOpacity : 0;
        frame.scale = flow.scale;
        frame.offset = QPointF(flow.x, flow.y);
        frame.maskSize = QSizeF(flow.maskWidth, flow.maskHeight);
        frame.maskRadius = flow.maskRadius;
        frame.shadowOpacity = flow.looseMaskOpacity;
        frame.iconOpacity = flow.iconOpacity;
        frame.iconSide = flow.iconSide;
        break;
    }
    case Effect::fade:
        // Only the opacity changes; scale, offset and the full-size mask stay as set above.
        frame.opacity = progress;
        break;
    case Effect::launch: {
        // Shrinking into the fold origin, then growing out of the appear origin: the two scales
        // compose to one scale about the corner and an offset.
        const qreal fold = WindowEffects::launchScale(progress, kLaunchMinScale);
        const qreal grow = WindowEffects::launchScale(appear, kLaunchMinScale);
        frame.opacity = WindowEffects::launchOpacity(progress) * WindowEffects::launchOpacity(appear);
        frame.scale = fold * grow;
        // Keeps both origins fixed under their own scale. With progress 1 and appear 0.5, grow is
        // 0.525 and fold is 1, so an appear origin at x 100 gives an offset of 47.5, and 100 *
        // 0.525 + 47.5 is 100 again.
        frame.offset = g.appearOrigin * (1 - grow) + g.foldOrigin * (grow * (1 - fold));
        frame.blur = WindowEffects::launchBlur(progress, true);
        break;
    }
    }
    if (close < 1) {
        // Shrinking about the window's centre after the effect's own scale and offset.
        const qreal shrink = WindowEffects::closeScale(close);
        const QPointF centre(g.size.width() / 2, g.size.height() / 2);
        frame.scale *= shrink;
        // The earlier offset must shrink too, since this scale applies after it. At close 0.5 the
        // shrink is 0.93, so an 800 wide window with no offset moves right by 400 * 0.07 = 28.
        frame.offset = frame.offset * shrink + centre * (1 - shrink);
        // A close value below 0 must not give a negative opacity.
        frame.opacity *= std::max(close, 0.0);
        frame.blur = std::max(frame.blur, WindowEffects::closeBlur(close));
    }
    return frame;
}

void WindowAppearance::setProgress(qreal progress)
{
    if (!assignChanged(m_progress, progress))
        return;
    Q_EMIT progressChanged();
    update();
}

void WindowAppearance::setAppear(qreal appear)
{
    if (!assignChanged(m_appear, appear))
        return;
    Q_EMIT appearChanged();
    update();
}

void WindowAppearance::setClose(qreal close)
{
    if (!assignChanged(m_close, close))
        return;
    Q_EMIT closeChanged();
    update();
}

void WindowAppearance::setGeometry(const Geometry &geometry)
{
    const bool effectChanges = geometry.effect != m_geometry.effect;
    m_geometry = geometry;
    // Emitted after the store, so that handlers already read the new effect.
    if (effectChanges)
        Q_EMIT effectChanged();
    update();
}

void WindowAppearance::update()
{
    const Frame frame = compute(m_geometry, m_progress, m_appear, m_close);
    if (assignChanged(m_frame, frame))
        Q_EMIT frameChanged();
}

#include "moc_WindowAppearance.cpp"
