/*
 * Turns the title-bar geometry and the row's position and width into the widths of its leading
 * part, the gap and its trailing part. Each setter stores its input, emits that input's signal and
 * then calls update(), which emits layoutChanged() only when a result differs. A handler of
 * spaceChanged() or rowChanged() therefore still reads the previous widths.
 */
#include "Kit/WindowChrome/TitleBarRowLayout.h"

#include "Core/Properties/AssignChanged.h"

#include <algorithm>

TitleBarRowLayout::Widths TitleBarRowLayout::compute(const TitleBarSpace &space, qreal rowX, qreal rowWidth)
{
    // 12 points of clearance on each side of the switcher.
    const qreal gap = space.switchWidth > 0 ? space.switchWidth + 24 : 0;
    if (gap <= 0 || rowWidth <= 0)
        return {};
    const qreal centre = space.switchCentre - rowX;
    Widths w;
    w.split = true;
    // With a gap of 200, a centre at 400 in the row and a row width of 900, leading is 300,
    // trailing 400 and the spacer takes the 200 between them.
    w.leading = std::min(std::max(centre - gap / 2, 0.0), rowWidth);
    w.trailing = std::max(rowWidth - centre - gap / 2, 0.0);
    w.spacer = std::max(std::min(gap, rowWidth - w.leading - w.trailing), 0.0);
    return w;
}

void TitleBarRowLayout::setSpace(const TitleBarSpace &space)
{
    if (!assignChanged(m_space, space))
        return;
    Q_EMIT spaceChanged();
    update();
}

void TitleBarRowLayout::setRowX(qreal x)
{
    // qFuzzyCompare is of no use against zero, hence the 1 added to both sides.
    if (qFuzzyCompare(1 + x, 1 + m_rowX))
        return;
    m_rowX = x;
    Q_EMIT rowChanged();
    update();
}

void TitleBarRowLayout::setRowWidth(qreal width)
{
    if (qFuzzyCompare(1 + width, 1 + m_rowWidth))
        return;
    m_rowWidth = width;
    Q_EMIT rowChanged();
    update();
}

void TitleBarRowLayout::update()
{
    const Widths w = compute(m_space, m_rowX, m_rowWidth);
    if (w.split == m_widths.split && qFuzzyCompare(1 + w.leading, 1 + m_widths.leading)
        && qFuzzyCompare(1 + w.spacer, 1 + m_widths.spacer)
        && qFuzzyCompare(1 + w.trailing, 1 + m_widths.trailing))
        return;
    m_widths = w;
    Q_EMIT layoutChanged();
}

#include "moc_TitleBarRowLayout.cpp"
