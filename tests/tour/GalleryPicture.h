#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The states every sample of the gallery can be shown in, in the order of the table's columns.
enum class GalleryState { normal, hover, pressed, disabled, inactive };
constexpr int kGalleryStates = 5;
// The names samples list in their variants.
QString galleryStateName(GalleryState state);

// The backdrop cells are shown on, for each appearance.
QColor galleryBackdrop(bool dark);

// What one group of the gallery shows: its rows, and per appearance (light, then dark) the picture
// of each cell. A null image leaves its cell empty.
struct GalleryTable
{
    using Row = std::array<QImage, kGalleryStates>;

    QString title;
    QStringList rowTitles;
    std::array<QList<Row>, 2> cells;
};

// Draws the table: one row per sample with its title at the left, one column per state, the
// light band above the dark one, each picture centred in its cell.
QImage galleryPicture(const GalleryTable &table);
