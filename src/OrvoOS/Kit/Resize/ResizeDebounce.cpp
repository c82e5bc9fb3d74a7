#include "Kit/Resize/ResizeDebounce.h"

#include <cmath>

void ResizeDebounce::measured(const QSizeF &size, Clock &clock, const QObject *context, std::function<void()> settled)
{
    if (!m_size) {
        if (!size.isNull())
            m_size = size;
        return;
    }
    // QSizeF's own comparison is fuzzy; every change, however small, restarts the wait.
    if (size.width() == m_size->width() && size.height() == m_size->height())
        return;
    m_size = size;
    m_pending.cancel();
    m_pending = clock.after(kDelayMs, context, std::move(settled));
}

double roundedToHalfPoint(double width)
{
    return std::round(width * 2) / 2;
}
