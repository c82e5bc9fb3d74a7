/*
 * Works out the Dock's geometry from app count, icon size and screen width, and the apps it shows
 * from the saved order. Nothing here keeps state: callers pass the current values in and store the
 * results themselves. width, slotCenters and dividerX measure the same row from left to right:
 * inset, app icons each followed by a gap, divider, gap, Trash, inset. A change to that row has to
 * be made in all three.
 */
#include "Views/Dock/DockLayout.h"

#include <algorithm>
#include <cmath>

using namespace DesktopSpace::Dock;

const QList<AppID> &DockLayout::fixedApps()
{
    static const QList<AppID> fixed{AppID::spotlight, AppID::files};
    return fixed;
}

QList<AppID> DockLayout::unpinned(QList<AppID> dockOrder, AppID app)
{
    if (!fixedApps().contains(app))
        dockOrder.removeAll(app);
    return dockOrder;
}

QList<AppID> DockLayout::pinned(QList<AppID> dockOrder, AppID app)
{
    if (!dockOrder.contains(app))
        dockOrder.append(app);
    return dockOrder;
}

double DockLayout::width(int appCount, double iconSize)
{
    // The n + 1 slots bring n + 1 gaps: one after each app and one between the divider and the
    // Trash.
    const int slots = appCount + 1;
    return slots * gap + slots * iconSize + dividerWidth + 2 * sideInset;
}

QList<double> DockLayout::slotCenters(int appCount, double iconSize, double screenWidth)
{
    QList<double> centers;
    centers.reserve(appCount + 1);
    double x = screenWidth / 2 - width(appCount, iconSize) / 2 + sideInset + iconSize / 2;
    for (int i = 0; i < appCount; ++i) {
        centers << x;
        x += iconSize + gap;
    }
    // The divider and its second gap lie between the last app and the Trash.
    centers << x + dividerWidth + gap;
    return centers;
}

double DockLayout::dividerX(int appCount, double iconSize)
{
    return sideInset + appCount * (iconSize + gap);
}

QList<QRectF> DockLayout::iconFrames(const QList<double> &centers, int appCount, double iconSize,
                                     double desktopHeight)
{
    QList<QRectF> frames;
    const double y = desktopHeight + DesktopSpace::menuBarHeight - reportedBottomMargin - bottomInset - iconSize;
    for (int i = 0; i < appCount && i < centers.size(); ++i)
        frames << QRectF(centers[i] - iconSize / 2, y, iconSize, iconSize);
    return frames;
}

// Dragging up enlarges the icons: from 50, a dy of −10 gives 56 before the clamp.
double DockLayout::resizedIconSize(double startSize, double dy)
{
    // std::round rounds halves away from zero.
    return std::clamp(std::round(startSize - 0.6 * dy), minIconSize, maxIconSize);
}

int DockLayout::reorderTarget(const QList<double> &centers, int pinnedCount, double x)
{
    const int fixed = 2;
    const int last = std::min<int>(pinnedCount, centers.size()) - 1;
    // With no slot past 2 to compare, 2 is returned without reading centers.
    int best = fixed;
    for (int i = fixed + 1; i <= last; ++i) {
        if (std::abs(centers[i] - x) < std::abs(centers[best] - x))
            best = i;
    }
    return best;
}

bool DockLayout::isDraggedOut(const std::optional<QRectF> &dockArea, double y)
{
    return dockArea && y < dockArea->top() - 30;
}

QList<AppID> DockLayout::apps(QList<AppID> dockOrder, std::optional<AppID> dragged, int dragTarget,
                              const std::function<bool(AppID)> &runningOrOpen)
{
    const QList<AppID> pinned = dockOrder;
    if (dragged && dockOrder.removeOne(*dragged)) {
        const int fixed = 2;
        // The target counts positions once the app is taken out: in [Search, Files, A, B],
        // dragging A to 3 leaves three apps, and inserting at 3 puts it last. The lower bound
        // shrinks with a short list because std::clamp needs low ≤ high.
        const int at = std::clamp(dragTarget, std::min<int>(fixed, dockOrder.size()), int(dockOrder.size()));
        dockOrder.insert(at, *dragged);
    }
    for (AppID app : AppIDs::windowApps()) {
        if (!pinned.contains(app) && runningOrOpen && runningOrOpen(app))
            dockOrder << app;
    }
    return dockOrder;
}
