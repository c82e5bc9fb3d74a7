/*
 * Supplies the fill and label colours as greys with an opacity. Fills are pairs, dark first and
 * light second, that the caller resolves by appearance; label colours are worked out on each call.
 */
#include "Kit/Surfaces/PaneStyle.h"

namespace {

QColor grey(qreal white, qreal opacity)
{
    return QColor::fromRgbF(float(white), float(white), float(white), float(opacity));
}

} // namespace

const PaneStyle::Fill &PaneStyle::windowPane()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const Fill fill{grey(0.13, 0.8), grey(1.0, 0.78)};
    return fill;
}

const PaneStyle::Fill &PaneStyle::sidebarPane()
{
    static const Fill fill{grey(0.16, 0.55), grey(0.97, 0.5)};
    return fill;
}

const PaneStyle::Fill &PaneStyle::glassFill()
{
    static const Fill fill{grey(0.16, 1.0), grey(0.985, 1.0)};
    return fill;
}

const PaneStyle::Fill &PaneStyle::sheetPane()
{
    static const Fill fill{grey(0.16, 1.0), grey(0.985, 1.0)};
    return fill;
}

const PaneStyle::Fill &PaneStyle::windowBackground()
{
    // Given without an alpha, these colours are fully opaque.
    static const Fill fill{QColor(0x1e, 0x1e, 0x1e), QColor(0xec, 0xec, 0xec)};
    return fill;
}

// On dark, an opacity of 0.5 gives white at 0.85 * 0.5 = 0.425; 1 gives the plain label colour.
QColor PaneStyle::primary(bool isDark, qreal opacity)
{
    // The label colour itself is 85 % opaque; callers' opacities multiply it.
    return isDark ? grey(1.0, 0.85 * opacity) : grey(0.0, 0.85 * opacity);
}

QColor PaneStyle::secondary(bool isDark)
{
    return isDark ? grey(1.0, 0.55) : grey(0.0, 0.5);
}

QColor PaneStyle::tertiary(bool isDark)
{
    return isDark ? grey(1.0, 0.25) : grey(0.0, 0.26);
}


#include "moc_PaneStyle.cpp"
