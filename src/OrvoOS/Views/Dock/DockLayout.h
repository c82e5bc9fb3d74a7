#pragma once

#include "Model/AppID.h"

#include <QList>
#include <QRectF>
#include <QSet>

#include <functional>
#include <optional>

// The Dock's geometry: one bottom-aligned row of n app icons, a divider and the Trash, each icon
// s × s, 10 apart, inside insets of 12 (sides), 9 (top) and 11 (bottom). Lengths are points in the
// screen space, whose top 32.5 points are the menu bar.
struct DockLayout
{
    static constexpr double gap = 10;
    static constexpr double sideInset = 12;
    static constexpr double topInset = 9;
    static constexpr double bottomInset = 11;
    static constexpr double dividerWidth = 1;
    static constexpr double cornerRadius = 26;
    static constexpr double minIconSize = 32;
    static constexpr double maxIconSize = 88;
    static constexpr double menuBarHeight = 32.5;
    // The frames reported for the minimise effect assume this margin under the Dock.
    static constexpr double reportedBottomMargin = 8;

    static double width(int appCount, double iconSize);
    static double height(double iconSize) { return iconSize + 20; }

    // Centres of every slot, the apps' then the Trash's, for a Dock centred on screenWidth.
    static QList<double> slotCenters(int appCount, double iconSize, double screenWidth);
    // The screen frame of each app icon (the Trash has none) above a desktop of desktopHeight.
    static QList<QRectF> iconFrames(const QList<double> &centers, int appCount, double iconSize,
                                    double desktopHeight);

    // The icon size while the divider is dragged dy points down from where the drag began.
    static double resizedIconSize(double startSize, double dy);

    // The apps the Dock shows: the pinned order (with a dragged app moved to its target slot, never
    // into the two fixed slots), then every running or open app that is not pinned.
    static QList<AppID> apps(QList<AppID> dockOrder, std::optional<AppID> dragged, int dragTarget,
                             const std::function<bool(AppID)> &runningOrOpen);
};
