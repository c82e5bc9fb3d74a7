#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

#include <optional>

// The geometry of a browser window's tab strip: one row of equally wide chips after a leading
// inset, each followed by a gap, then room for the new-tab button. Frames are in screen
// coordinates; x positions inside the strip count from its leading edge.
namespace TabStripLayout {

inline constexpr double spacing = 4;
inline constexpr double trailingReserve = 44;
inline constexpr double minChipWidth = 30;
inline constexpr double maxChipWidth = 178.5;
inline constexpr double height = 42;
// How far above and below the strip, and beside the chips, a dragged tab still counts as inside.
inline constexpr double reachY = 24;
inline constexpr double reachX = 12;

// The width every chip gets; no tab at all is laid out as one.
double chipWidth(double stripWidth, double leadingInset, int tabCount);
// The slot under screen position x, clamped to the tabs there are.
int slot(double x, double stripMinX, double leadingInset, double chipWidth, int tabCount);
// The centre of a slot, in screen coordinates.
double slotCenter(int slot, double stripMinX, double leadingInset, double chipWidth);
// What the chips cover; none with fewer than two tabs, when a press on the lone chip moves the
// window instead.
std::optional<QRectF> chipsArea(const QRectF &stripFrame, double leadingInset, double chipWidth, int tabCount);
// Within half a point on every edge: a frame that moved less is not published again.
bool sameFrame(const QRectF &a, const QRectF &b);
// Whether a dragged tab at p is still over its own strip: near its chips, or near the strip while
// no other window's strip lies under the pointer.
bool isInside(const QPointF &p, const std::optional<QRectF> &chipsArea, const QRectF &stripFrame,
              bool overAnotherStrip);
// The rows in the order the strip shows them: the dragged row taken out and put back at target.
QList<int> shownOrder(int tabCount, std::optional<int> dragged, int target);
// The centre of the chip that follows the pointer, from the strip's leading edge: under the
// pointer, but never outside the row of chips.
double floatingCenter(double pointerX, double stripMinX, double leadingInset, double chipWidth, int tabCount);

} // namespace TabStripLayout
