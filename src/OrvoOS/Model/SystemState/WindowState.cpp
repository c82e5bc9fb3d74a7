/*
 * Compares window states field by field without tolerance; optional rectangles and sizes match
 * when both are absent or both hold the same numbers. WindowTable::putWindow uses this equality to
 * drop writes that change nothing.
 */
#include "Model/SystemState/WindowState.h"

bool exactlyEqual(const QRectF &a, const QRectF &b)
{
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

namespace {
bool sameRect(const std::optional<QRectF> &a, const std::optional<QRectF> &b)
{
    return a.has_value() == b.has_value() && (!a || exactlyEqual(*a, *b));
}

bool sameSize(const std::optional<QSizeF> &a, const std::optional<QSizeF> &b)
{
    return a.has_value() == b.has_value()
        && (!a || (a->width() == b->width() && a->height() == b->height()));
}
}

// A field added to WindowState has to be compared here too, or putWindow would discard a change to
// that field alone.
bool operator==(const WindowState &a, const WindowState &b)
{
    return exactlyEqual(a.frame, b.frame) && sameSize(a.pickerSize, b.pickerSize)
        && a.isMinimized == b.isMinimized && a.isFullScreen == b.isFullScreen
        && sameRect(a.restoreFrame, b.restoreFrame) && sameRect(a.tiledFrom, b.tiledFrom);
}

#include "moc_WindowState.cpp"
