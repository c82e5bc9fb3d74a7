#pragma once

#include "Model/AppID.h"
#include "Model/SystemState/WindowLayouts.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QSizeF>

#include <optional>

// The pure geometry of the window table. Window frames are desktop coordinates (below the menu
// bar); Dock icon frames are screen coordinates (menu bar included).
struct WindowGeometry
{
    static QSizeF preferredSize(AppID app);
    static QSizeF minimumSize(AppID app);

    // Where new windows go: the desktop above the Dock (icon size + 36), never under 200 high.
    static QRectF workArea(const QSizeF &desktop, double dockIconSize);
    // A new window's frame, centred in the work area and cascaded by 28 points per open window
    // (modulo 6).
    static QRectF initialFrame(AppID app, const QRectF &workArea, int windowCount);
    // Fits a frame to the desktop: at least 560 × 380, 120 points kept on the desktop on either
    // side, the title bar below the menu bar and above the bottom 60 points.
    static QRectF clamp(const QRectF &frame, const QSizeF &desktop);
    // A file picker's frame: its size capped by the desktop, wholly inside it.
    static QRectF pickerFrame(const QSizeF &size, const QPointF &origin, const QSizeF &desktop);
    static QRectF fullScreenFrame(const QSizeF &desktop);

    // The area tiles share: the work area inset by the margin (6 points, or 0 without margins).
    static QRectF tileArea(const QRectF &workArea, bool margins);
    // A layout's rectangles: the tiled window's first, then one per neighbour, front-most first.
    static QList<QRectF> tileFrames(TileLayout layout, const QRectF &workArea, bool margins);
    // A tile grown to a window's minimum size. A tile that starts right of (below) the tile
    // area's edge grows leftward (upward), so it keeps its right (bottom) edge in place.
    static QRectF fitTile(const QRectF &tile, const QSizeF &minimum, const QRectF &tileArea);

    // Where a window of the app folds to, in desktop coordinates; a 50-point square above the
    // bottom centre while the Dock has not reported the icon.
    static QRectF dockIconRect(const std::optional<QRectF> &reportedScreenFrame, const QSizeF &desktop);
    // The union of the reported icons grown by 24 sideways and 22 up and down; none without icons.
    static std::optional<QRectF> dockArea(const QHash<AppID, QRectF> &iconFrames);
    // The index in dockOrder at which an app dropped at screen x is inserted; never before the two
    // fixed leading apps.
    static int pinIndex(const QList<AppID> &dockOrder, const QHash<AppID, QRectF> &iconFrames, double x);
};
