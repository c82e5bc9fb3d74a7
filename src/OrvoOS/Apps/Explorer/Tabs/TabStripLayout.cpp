/*
 * Plain arithmetic for a row of equal chips, keeping no state of its own. The result of chipWidth
 * feeds the slot, area and floating-chip functions, which advance by that width plus one gap per
 * tab, so callers must pass the same width, inset and tab count to each for the answers to agree.
 */
#include "Apps/Explorer/Tabs/TabStripLayout.h"

#include <algorithm>
#include <cmath>

namespace TabStripLayout {

double chipWidth(double stripWidth, double leadingInset, int tabCount)
{
    const int n = std::max(tabCount, 1);
    // Each chip pays for its own gap: a strip 800 wide with inset 80 and 4 tabs gives (800 - 80 -
    // 44 - 16) / 4 = 165.
    const double width = (stripWidth - leadingInset - trailingReserve - spacing * n) / n;
    return std::min(std::max(width, minChipWidth), maxChipWidth);
}

int slot(double x, double stripMinX, double leadingInset, double chipWidth, int tabCount)
{
    const double index = std::floor((x - stripMinX - leadingInset) / (chipWidth + spacing));
    // Clamped before the cast, so a far-off x cannot overflow int; with no tabs the result is 0.
    return int(std::clamp(index, 0.0, double(std::max(tabCount - 1, 0))));
}

double slotCenter(int slot, double stripMinX, double leadingInset, double chipWidth)
{
    return stripMinX + leadingInset + (chipWidth + spacing) * slot + chipWidth / 2;
}

std::optional<QRectF> chipsArea(const QRectF &stripFrame, double leadingInset, double chipWidth, int tabCount)
{
    if (tabCount < 2)
        return std::nullopt;
    return QRectF(stripFrame.x() + leadingInset, stripFrame.y(), (chipWidth + spacing) * tabCount, stripFrame.height());
}

bool sameFrame(const QRectF &a, const QRectF &b)
{
    return std::abs(a.x() - b.x()) <= 0.5 && std::abs(a.y() - b.y()) <= 0.5 && std::abs(a.width() - b.width()) <= 0.5
        && std::abs(a.height() - b.height()) <= 0.5;
}

bool isInside(const QPointF &p, const std::optional<QRectF> &chipsArea, const QRectF &stripFrame, bool overAnotherStrip)
{
    if (chipsArea && chipsArea->adjusted(-reachX, -reachY, reachX, reachY).contains(p))
        return true;
    return !overAnotherStrip && stripFrame.adjusted(0, -reachY, 0, reachY).contains(p);
}

QList<int> shownOrder(int tabCount, std::optional<int> dragged, int target)
{
    QList<int> rows;
    rows.reserve(tabCount);
    for (int i = 0; i < tabCount; ++i) {
        if (i != dragged)
            rows.append(i);
    }
    // The target counts places with the dragged row already out: 4 tabs, row 1 and target 2 turn
    // 0, 2, 3 into 0, 2, 1, 3.
    if (dragged && *dragged >= 0 && *dragged < tabCount)
        rows.insert(std::clamp(target, 0, int(rows.size())), *dragged);
    return rows;
}

double floatingCenter(double pointerX, double stripMinX, double leadingInset, double chipWidth, int tabCount)
{
    const double lo = leadingInset + chipWidth / 2;
    const double hi = leadingInset + (chipWidth + spacing) * tabCount - spacing - chipWidth / 2;
    // With no tabs hi falls below lo; max(lo, hi) then yields lo, where std::clamp would be
    // undefined.
    return std::min(std::max(lo, hi), std::max(lo, pointerX - stripMinX));
}

} // namespace TabStripLayout
