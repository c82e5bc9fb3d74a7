#pragma once

#include "Model/SystemState/WindowKey.h"
#include "Model/SystemState/WindowLayouts.h"
#include "Model/SystemState/WindowState.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// The edges and corners a window is resized by, in this order.
enum class ResizeEdge : quint8 { left, right, top, bottom, topLeft, topRight, bottomLeft, bottomRight };

// The geometry of one window frame: what its title bar is, where a drag snaps, how an edge drag
// resizes it and where its resize handles lie. Window frames are desktop coordinates (below the
// menu bar); gesture points are screen coordinates (menu bar included).
struct WindowFrameGeometry
{
    static QList<ResizeEdge> allEdges();
    // The frame after dragging the edge by a translation, never smaller than the minimum; the
    // opposite edge stays where it was.
    static QRectF apply(ResizeEdge edge, const QSizeF &translation, const QRectF &frame, const QSizeF &minimum);

    static QSizeF minimumSize(const WindowKey &key);
    // 42 where the title bar is the browser's tab strip, else 43.
    static qreal titleBarHeight(const WindowKey &key);
    static qreal cornerRadius(const WindowKey &key, bool fullScreen);
    static bool resizable(const WindowKey &key, bool fullScreen);

    // The frame to draw: the stored one, resized live, never drawn below its minimum size unless
    // the desktop itself is smaller.
    static QRectF liveFrame(const WindowKey &key, const WindowState &state,
                            const std::optional<std::pair<ResizeEdge, QSizeF>> &resize, const QSizeF &desktop);

    // Whether a screen point lies on the draggable part of the title bar: not on the side resize
    // strips, the traffic lights, the browser's tab chips or a control that refuses window drags.
    static bool isTitleBar(const QPointF &point, const QRectF &frame, qreal titleBarHeight,
                           const std::optional<QRectF> &tabChips, bool onNoDragControl);
    // The title bar without its top 7 points (the top resize handle), and never in full screen.
    static bool canDragFromTitleBar(const QPointF &point, const QRectF &frame, bool fullScreen,
                                    bool onTitleBar);
    // The screen edge under the pointer; the top wins over the sides. File pickers never snap.
    static std::optional<SnapZone> snapZone(const QPointF &point, const WindowKey &key, qreal desktopWidth);

    // A handle's hit rectangle in window coordinates for a window of the given size.
    static QRectF handleRect(ResizeEdge edge, const QSizeF &size);
};
