#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;
class BackdropWindowCaptures;

// Redraws a still capture of one area of `source` (a ShaderEffectSource with live: false) when
// something that may show in that area changed since the last frame, and only then. A live
// capture redraws on every change anywhere in its source, so a blur over one corner of the
// desktop followed every frame of a window playing elsewhere.
//
// Each frame, as it is synchronised and before its items are, the items changed since the last
// frame are read, and the capture is redrawn within that frame. A changed item counts by the
// bounds of its nearest clipping ancestor (or itself), which hold all it can draw, effects
// included; an unclipped one counts wherever it is, as does a clipping item that moved, since
// where it was is no longer known. A hidden item counts only as it hides, unless its texture is
// drawn by others: then it counts where the shown items beside it lie, unless it captures shown
// items of the source, whose own changes are read.
// The captures of one window are read together, so a capture redrawn inside another's source is
// read as a change there whichever of the two comes first.
class BackdropChanges : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QQuickItem *capture READ capture WRITE setCapture NOTIFY captureChanged)
    // The captured area, in the source's coordinates.
    Q_PROPERTY(QRectF area READ area WRITE setArea NOTIFY areaChanged)
    // Items of the source that draw within their bounds, descendants included: a change of their
    // content alone counts where they are.
    Q_PROPERTY(QVariantList withinBounds READ withinBounds WRITE setWithinBounds NOTIFY withinBoundsChanged)
    // Items of the source drawn straight beside the capture: a change of their content alone (or
    // their descendants') leaves the capture as it is.
    Q_PROPERTY(QVariantList drawnStraight READ drawnStraight WRITE setDrawnStraight NOTIFY drawnStraightChanged)

public:
    explicit BackdropChanges(QObject *parent = nullptr);
    ~BackdropChanges() override;

    QQuickItem *source() const { return m_source; }
    void setSource(QQuickItem *source);
    QQuickItem *capture() const { return m_capture; }
    void setCapture(QQuickItem *capture);
    QRectF area() const { return m_area; }
    void setArea(const QRectF &area);
    QVariantList withinBounds() const { return listed(m_withinBounds); }
    void setWithinBounds(const QVariantList &items);
    QVariantList drawnStraight() const { return listed(m_drawnStraight); }
    void setDrawnStraight(const QVariantList &items);

Q_SIGNALS:
    void sourceChanged();
    void captureChanged();
    void areaChanged();
    void withinBoundsChanged();
    void drawnStraightChanged();

private:
    friend class BackdropWindowCaptures;

    void attachWindow();
    // Runs as the frame is synchronised, before its items are: whether something changed in the
    // area since the last frame, the captures already redrawn in this frame included, and the
    // capture was redrawn in this frame.
    bool readChanges(const QList<QQuickItem *> &redrawn);
    bool showsInArea(QQuickItem *changed) const;
    using ItemList = QList<QPointer<QQuickItem>>;
    static QVariantList listed(const ItemList &items);
    static bool assignList(ItemList &items, const QVariantList &value);
    // The item or its nearest ancestor in the source that is among the items; null when none is.
    const QQuickItem *among(const ItemList &items, const QQuickItem *item) const;
    bool capturesShownItemInSource(const QQuickItem *provider) const;
    bool redrawInThisFrame();
    // Asks for a frame that redraws the capture: for a change of what is captured.
    void redraw();

    QPointer<QQuickItem> m_source;
    QPointer<QQuickItem> m_capture;
    QPointer<QQuickWindow> m_window;
    QRectF m_area;
    ItemList m_withinBounds;
    ItemList m_drawnStraight;
};
