#pragma once

#include "Core/Motion/Spring.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// How a window is drawn as it appears, folds away and comes back: the effect it plays and, for the
// current progress of its springs, the numbers of one frame. The window's controller owns it and
// keeps its geometry current; the view animates progress and appear and applies the frame: opacity,
// then a scale about the window's top-left corner followed by the offset, the content clipped to
// the mask, the shadow faded, and the app's icon drawn over the mask's centre.
class WindowAppearance : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The window's controller owns its appearance")
    Q_PROPERTY(Effect effect READ effect NOTIFY effectChanged)
    // 0 while folded away (minimised), 1 when shown.
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY progressChanged)
    // Runs once from 0 to 1 as a window that is not an app's main window appears; 1 for the others.
    Q_PROPERTY(qreal appear READ appear WRITE setAppear NOTIFY appearChanged)
    // Runs from 1 to 0 as such a window closes: it shrinks about its centre, fades and blurs.
    Q_PROPERTY(qreal close READ close WRITE setClose NOTIFY closeChanged)
    // The spring the close runs on, the one the window table removes such a window with.
    Q_PROPERTY(Spring closeSpring READ closeSpring CONSTANT)
    Q_PROPERTY(qreal opacity READ opacity NOTIFY frameChanged)
    Q_PROPERTY(qreal scale READ scale NOTIFY frameChanged)
    Q_PROPERTY(QPointF offset READ offset NOTIFY frameChanged)
    Q_PROPERTY(QSizeF maskSize READ maskSize NOTIFY frameChanged)
    Q_PROPERTY(qreal maskRadius READ maskRadius NOTIFY frameChanged)
    Q_PROPERTY(qreal shadowOpacity READ shadowOpacity NOTIFY frameChanged)
    Q_PROPERTY(qreal iconOpacity READ iconOpacity NOTIFY frameChanged)
    Q_PROPERTY(qreal iconSide READ iconSide NOTIFY frameChanged)
    // The blur radius of a window shrinking into its Dock anchor; 0 otherwise.
    Q_PROPERTY(qreal blur READ blur NOTIFY frameChanged)

public:
    // flow: into the app's Dock icon; fade: in place, under reduced motion; launch: growing out of
    // (and shrinking into) a point, for windows that are not an app's main window.
    enum class Effect : quint8 { flow, fade, launch };
    Q_ENUM(Effect)

    // What the frame depends on besides the springs. Points and rectangles are window coordinates
    // (the window's top-left corner at the origin) unless said otherwise.
    struct Geometry {
        Effect effect = Effect::flow;
        QSizeF size;
        qreal cornerRadius = 0;
        // The app's Dock icon.
        QRectF dockIcon;
        // The point a launch shrinks into.
        QPointF foldOrigin;
        // The point a launch grows out of.
        QPointF appearOrigin;
    };

    struct Frame {
        qreal opacity = 1;
        qreal scale = 1;
        QPointF offset;
        QSizeF maskSize;
        qreal maskRadius = 0;
        qreal shadowOpacity = 1;
        qreal iconOpacity = 0;
        qreal iconSide = 0;
        qreal blur = 0;

        friend bool operator==(const Frame &, const Frame &) = default;
    };

    static Effect effectFor(bool appWindow, bool reduceMotion);
    static Spring closeSpring() { return {0.29, 0.88}; }
    static Frame compute(const Geometry &geometry, qreal progress, qreal appear, qreal close = 1);

    using QObject::QObject;

    Effect effect() const { return m_geometry.effect; }
    qreal progress() const { return m_progress; }
    void setProgress(qreal progress);
    qreal appear() const { return m_appear; }
    void setAppear(qreal appear);
    qreal close() const { return m_close; }
    void setClose(qreal close);
    void setGeometry(const Geometry &geometry);

    qreal opacity() const { return m_frame.opacity; }
    qreal scale() const { return m_frame.scale; }
    QPointF offset() const { return m_frame.offset; }
    QSizeF maskSize() const { return m_frame.maskSize; }
    qreal maskRadius() const { return m_frame.maskRadius; }
    qreal shadowOpacity() const { return m_frame.shadowOpacity; }
    qreal iconOpacity() const { return m_frame.iconOpacity; }
    qreal iconSide() const { return m_frame.iconSide; }
    qreal blur() const { return m_frame.blur; }

Q_SIGNALS:
    void effectChanged();
    void progressChanged();
    void appearChanged();
    void closeChanged();
    void frameChanged();

private:
    void update();

    Geometry m_geometry;
    qreal m_progress = 1;
    qreal m_appear = 1;
    qreal m_close = 1;
    Frame m_frame;
};
