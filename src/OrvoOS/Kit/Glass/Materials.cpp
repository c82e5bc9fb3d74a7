/*
 * Each colour is computed from the appearance flag alone, or with a material or opacity, and no
 * state is kept.
 */
#include "Kit/Glass/Materials.h"

#include "Kit/Surfaces/PaneStyle.h"

QColor Materials::fill(Material material, bool dark)
{
    // Opacities grow with the material's thickness; the greys match the host's own materials.
    static constexpr float alpha[] = {0.45f, 0.6f, 0.72f, 0.85f};
    // The enum value is the index into alpha, so both must keep the same order: Regular is 2 and
    // gives 0.72.
    return dark ? QColor::fromRgbF(0.11f, 0.11f, 0.12f, alpha[material])
                : QColor::fromRgbF(0.96f, 0.96f, 0.97f, alpha[material]);
}

QColor Materials::blurTileTint(bool dark)
{
    return dark ? QColor::fromRgbF(0.08f, 0.08f, 0.08f, 0.45f) : QColor::fromRgbF(1, 1, 1, 0.62f);
}

QColor Materials::primary(bool dark, double opacity)
{
    return PaneStyle::primary(dark, opacity);
}

QColor Materials::controlBackground(bool dark)
{
    return dark ? QColor::fromRgbF(0.12f, 0.12f, 0.12f, 1) : QColor(Qt::white);
}

#include "moc_Materials.cpp"
