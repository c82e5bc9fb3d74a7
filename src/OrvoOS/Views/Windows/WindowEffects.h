#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// The maths of the window effects: a window growing out of a point, shrinking away, and flying
// into or out of its Dock icon.
struct WindowEffects
{
    // Growing out of a point: scale, opacity and blur radius at progress p (0 collapsed, 1 shown).
    static qreal launchScale(qreal p, qreal minScale) { return minScale + p * (1 - minScale); }
    static qreal launchOpacity(qreal p);
    static qreal launchBlur(qreal p, bool blurs) { return blurs ? 6 * (1 - p) : 0; }
    // Shrinking away: at p = 1 shown, at 0 gone.
    static qreal closeScale(qreal p) { return 0.86 + 0.14 * p; }
    static qreal closeBlur(qreal p) { return 4 * (1 - p); }

    // Unit points of a layer of desktopSize: a frame's centre, and an app's Dock icon (screen
    // coordinates, menu bar included) or the bottom centre while the Dock has not reported it.
    static QPointF centreAnchor(const QRectF &frame, const QSizeF &desktop);
    static QPointF dockAnchor(const std::optional<QRectF> &iconScreenFrame, const QSizeF &desktop);
    // Where the Dock icon lies in unit coordinates of a window frame (possibly outside 0...1);
    // the window's bottom centre when unknown.
    static QPointF dockAnchorInWindow(const std::optional<QRectF> &iconScreenFrame, const QRectF &frame);
};

// One frame of a window flying between its own frame (progress 1) and its Dock icon (progress 0).
// The source is the icon's rectangle relative to the window's origin.
struct FlowZoomGeometry
{
    struct Frame {
        qreal width = 1, height = 1; // current size on screen
        qreal x = 0, y = 0;          // current origin, relative to the window's origin
        qreal scale = 1;             // applied about the top-left corner
        qreal maskWidth = 1, maskHeight = 1, maskRadius = 0; // before scaling
        qreal looseMaskOpacity = 1;  // how much of the unclipped window shows beyond the mask
        qreal contentOpacity = 1;
        qreal iconOpacity = 0;
        qreal iconSide = 0;
        bool visible = true;
    };
    static Frame compute(qreal t, const QRectF &source, const QSizeF &size, qreal sourceCorner, qreal corner);
};
