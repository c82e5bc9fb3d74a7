#pragma once

#include "Core/DesktopSpace/DesktopSpace.h"
#include "Model/AppID.h"

#include <QList>
#include <QRectF>
#include <QSet>

#include <functional>
#include <optional>

// The Dock's geometry: one bottom-aligned row of n app icons, a divider and the Trash, each icon
// s × s, with the gaps and insets of DesktopSpace::Dock. Lengths are points in the screen space.
struct DockLayout
{
    // Search and Files lead the Dock order and never leave it.
    static const QList<AppID> &fixedApps();
    // The order without any occurrence of the app; the fixed apps stay.
    static QList<AppID> unpinned(QList<AppID> dockOrder, AppID app);
    // The order with the app last, when it is not pinned yet.
    static QList<AppID> pinned(QList<AppID> dockOrder, AppID app);

    static double width(int appCount, double iconSize);
    static double height(double iconSize) { return iconSize + 20; }

    // Centres of every slot, the apps' then the Trash's, for a Dock centred on screenWidth (the
    // Dock's own coordinates for a screenWidth of the Dock's width).
    static QList<double> slotCenters(int appCount, double iconSize, double screenWidth);
    // The divider's left edge in the Dock's own coordinates.
    static double dividerX(int appCount, double iconSize);
    // The screen frame of each app icon (the Trash has none) above a desktop of desktopHeight.
    static QList<QRectF> iconFrames(const QList<double> &centers, int appCount, double iconSize,
                                    double desktopHeight);

    // The icon size while the divider is dragged dy points down from where the drag began.
    static double resizedIconSize(double startSize, double dy);

    // The slot a dragged pinned app takes: of the slots 2...pinnedCount − 1, the one whose centre is
    // nearest x; the lower index on equal distance.
    static int reorderTarget(const QList<double> &centers, int pinnedCount, double x);
    // Whether a drag at screen height y has left the Dock upwards: more than 52 points above the
    // icons, 30 above the top of the area the icons cover. Never before the Dock reported frames.
    static bool isDraggedOut(const std::optional<QRectF> &dockArea, double y);

    // The apps the Dock shows: the pinned order (with a dragged app moved to its target slot, never
    // into the two fixed slots), then every running or open app that is not pinned.
    static QList<AppID> apps(QList<AppID> dockOrder, std::optional<AppID> dragged, int dragTarget,
                             const std::function<bool(AppID)> &runningOrOpen);
};
