#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The maths of the window effects: a window growing out of a point, shrinking away, and flying
// into or out of its Dock icon. Views only apply the numbers (QML: the singleton WindowEffects).
class WindowEffects : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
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


    Q_INVOKABLE qreal launchScaleAt(qreal p, qreal minScale) const { return launchScale(p, minScale); }
    Q_INVOKABLE qreal launchOpacityAt(qreal p) const { return launchOpacity(p); }
    Q_INVOKABLE qreal launchBlurAt(qreal p, bool blurs) const { return launchBlur(p, blurs); }
    Q_INVOKABLE qreal closeScaleAt(qreal p) const { return closeScale(p); }
    Q_INVOKABLE qreal closeBlurAt(qreal p) const { return closeBlur(p); }
    Q_INVOKABLE QPointF centreAnchorOf(const QRectF &frame, const QSizeF &desktop) const
    {
        return centreAnchor(frame, desktop);
    }
    // iconScreenFrame: an empty rectangle stands for an icon the Dock has not reported.
    Q_INVOKABLE QPointF dockAnchorOf(const QRectF &iconScreenFrame, const QSizeF &desktop) const
    {
        return dockAnchor(iconScreenFrame.isEmpty() ? std::nullopt : std::optional(iconScreenFrame), desktop);
    }
};

// One frame of a window flying between its own frame (progress 1) and its Dock icon (progress 0).
// The source is the icon's rectangle relative to the window's origin.
class FlowZoomGeometry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY changed)
    Q_PROPERTY(QRectF source READ source WRITE setSource NOTIFY changed)
    Q_PROPERTY(QSizeF size READ size WRITE setSize NOTIFY changed)
    Q_PROPERTY(qreal sourceCorner READ sourceCorner WRITE setSourceCorner NOTIFY changed)
    Q_PROPERTY(qreal corner READ corner WRITE setCorner NOTIFY changed)
    Q_PROPERTY(qreal x READ x NOTIFY changed)
    Q_PROPERTY(qreal y READ y NOTIFY changed)
    Q_PROPERTY(qreal scale READ scale NOTIFY changed)
    Q_PROPERTY(qreal maskWidth READ maskWidth NOTIFY changed)
    Q_PROPERTY(qreal maskHeight READ maskHeight NOTIFY changed)
    Q_PROPERTY(qreal maskRadius READ maskRadius NOTIFY changed)
    Q_PROPERTY(qreal looseMaskOpacity READ looseMaskOpacity NOTIFY changed)
    Q_PROPERTY(qreal contentOpacity READ contentOpacity NOTIFY changed)
    Q_PROPERTY(qreal iconOpacity READ iconOpacity NOTIFY changed)
    Q_PROPERTY(qreal iconSide READ iconSide NOTIFY changed)
    Q_PROPERTY(bool visible READ visible NOTIFY changed)

public:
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

    using QObject::QObject;

    qreal progress() const { return m_progress; }
    void setProgress(qreal progress);
    QRectF source() const { return m_source; }
    void setSource(const QRectF &source);
    QSizeF size() const { return m_size; }
    void setSize(const QSizeF &size);
    qreal sourceCorner() const { return m_sourceCorner; }
    void setSourceCorner(qreal corner);
    qreal corner() const { return m_corner; }
    void setCorner(qreal corner);

    qreal x() const { return m_frame.x; }
    qreal y() const { return m_frame.y; }
    qreal scale() const { return m_frame.scale; }
    qreal maskWidth() const { return m_frame.maskWidth; }
    qreal maskHeight() const { return m_frame.maskHeight; }
    qreal maskRadius() const { return m_frame.maskRadius; }
    qreal looseMaskOpacity() const { return m_frame.looseMaskOpacity; }
    qreal contentOpacity() const { return m_frame.contentOpacity; }
    qreal iconOpacity() const { return m_frame.iconOpacity; }
    qreal iconSide() const { return m_frame.iconSide; }
    bool visible() const { return m_frame.visible; }

Q_SIGNALS:
    void changed();

private:
    void update();

    qreal m_progress = 1;
    QRectF m_source;
    QSizeF m_size;
    qreal m_sourceCorner = 0;
    qreal m_corner = 0;
    Frame m_frame;
};
