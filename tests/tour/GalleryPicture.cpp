/*
 * Turns a GalleryTable into one image in two passes. It first measures: the states that need a
 * column, the widths from fonts and cell pictures, and row heights that the light and dark bands
 * share. It then paints from top to bottom: title, column headings, light band, dark band. Both
 * passes rely on the same sums, so a height added to the painting must also be added to the
 * measuring, or the bands no longer fit the image.
 */
#include "GalleryPicture.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// All sizes are in pixels of the finished picture.
constexpr int kMargin = 20;
constexpr int kTitleHeight = 40;
constexpr int kHeaderHeight = 26;
constexpr int kBandLabelHeight = 26;
constexpr int kTitlePadding = 16;
constexpr int kLeastTitleColumn = 120;
constexpr int kLeastCell = 48;

// Indexed by the numeric value of GalleryState, so the order must follow the enum.
const char *const kColumnTitles[kGalleryStates] = {"Normal", "Hover", "Pressed", "Disabled", "Inactive window"};

// Opacity below 1 lets the backdrop through, so one value gives matching greys on the light and
// the dark band.
QColor ink(bool dark, double opacity = 1)
{
    QColor colour = dark ? QColor(Qt::white) : QColor(Qt::black);
    colour.setAlphaF(opacity);
    return colour;
}

// A pixel size, unlike a point size, does not change with the screen's resolution.
QFont font(int pixelSize, QFont::Weight weight)
{
    QFont f;
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}

// Only the states some sample is shown in get a column.
QList<int> shownStates(const GalleryTable &table)
{
    QList<int> states;
    for (int s = 0; s < kGalleryStates; ++s) {
        // Looks through both bands, so a state shown in just one appearance still gets its column
        // in both and the bands line up.
        const bool shown = std::any_of(table.cells.begin(), table.cells.end(), [s](const QList<GalleryTable::Row> &band) {
            return std::any_of(band.begin(), band.end(), [s](const GalleryTable::Row &row) { return !row[s].isNull(); });
        });
        if (shown)
            states << s;
    }
    // A position in this list is a column of the picture; the value there is the state's index
    // into a row.
    return states;
}

} // namespace

// KitGallery::shoot looks these words up in a sample's variants, so a changed spelling here would
// leave that state's cells empty.
QString galleryStateName(GalleryState state)
{
    switch (state) {
    case GalleryState::normal: return QStringLiteral("normal");
    case GalleryState::hover: return QStringLiteral("hover");
    case GalleryState::pressed: return QStringLiteral("pressed");
    case GalleryState::disabled: return QStringLiteral("disabled");
    case GalleryState::inactive: return QStringLiteral("inactive");
    }
    // Reached for a number cast to GalleryState that matches no enumerator; the result is a null
    // string.
    return {};
}

// The stage is filled with the same colour before cells are grabbed, so a cell's edges blend into
// its band.
QColor galleryBackdrop(bool dark)
{
    // Close to a window's own pane in each appearance, so that faint fills read as they do there.
    return dark ? QColor(36, 36, 36) : QColor(244, 244, 244);
}

QImage galleryPicture(const GalleryTable &table)
{
    const QFont titleFont = font(18, QFont::Bold);
    const QFont headerFont = font(12, QFont::DemiBold);
    const QFont rowFont = font(12, QFont::Normal);

    const int rows = int(table.rowTitles.size());
    const QList<int> columns = shownStates(table);
    // A title 130 pixels wide gives 130 + 2 * 16 = 162. It is drawn from x = 20, which leaves 12
    // pixels before the first cell.
    int titleColumn = kLeastTitleColumn;
    for (const QString &title : table.rowTitles)
        titleColumn = std::max(titleColumn, QFontMetrics(rowFont).horizontalAdvance(title) + 2 * kTitlePadding);
    // The state columns share one width, set by the widest heading or cell picture.
    int column = kLeastCell;
    for (int s : columns)
        column = std::max(column, QFontMetrics(headerFont).horizontalAdvance(QLatin1String(kColumnTitles[s])) + kTitlePadding);
    QList<int> rowHeights(rows, kLeastCell);
    for (const auto &band : table.cells) {
        // A band may hold fewer rows than there are titles; rows beyond the titles are ignored.
        for (int r = 0; r < rows && r < band.size(); ++r) {
            for (const QImage &cell : band[r]) {
                // A null image measures 0 by 0, so empty cells change nothing here.
                column = std::max(column, cell.width());
                rowHeights[r] = std::max(rowHeights[r], cell.height());
            }
        }
    }
    // Rows of 48 and 60 pixels give 26 + 48 + 60 = 134 for one band.
    int bandHeight = kBandLabelHeight;
    for (int height : rowHeights)
        bandHeight += height;
    const int width = titleColumn + int(columns.size()) * column + kMargin;
    const int headerHeight = kMargin + kTitleHeight + kHeaderHeight;

    QImage picture(width, headerHeight + 2 * bandHeight, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the bands painted later do not cover the header.
    picture.fill(galleryBackdrop(false));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);

    painter.setPen(ink(false));
    painter.setFont(titleFont);
    painter.drawText(QRect(kMargin, kMargin, width - 2 * kMargin, kTitleHeight), Qt::AlignLeft | Qt::AlignTop,
                     table.title);
    painter.setFont(headerFont);
    painter.setPen(ink(false, 0.6));
    for (int c = 0; c < columns.size(); ++c) {
        painter.drawText(QRect(titleColumn + c * column, kMargin + kTitleHeight, column, kHeaderHeight),
                         Qt::AlignCenter, QLatin1String(kColumnTitles[columns[c]]));
    }

    int y = headerHeight;
    for (int band = 0; band < 2; ++band) {
        const bool dark = band == 1;
        painter.fillRect(QRect(0, y, width, bandHeight), galleryBackdrop(dark));
        painter.setFont(headerFont);
        painter.setPen(ink(dark, 0.6));
        painter.drawText(QRect(kMargin, y, titleColumn, kBandLabelHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         dark ? QStringLiteral("Dark") : QStringLiteral("Light"));
        y += kBandLabelHeight;
        for (int r = 0; r < rows; ++r) {
            painter.setFont(rowFont);
            painter.setPen(ink(dark, 0.85));
            painter.drawText(QRect(kMargin, y, titleColumn - kMargin, rowHeights[r]), Qt::AlignLeft | Qt::AlignVCenter
                             | Qt::TextWordWrap, table.rowTitles[r]);
            // A row missing from this band keeps its title and leaves its cells empty.
            if (r < table.cells[band].size()) {
                for (int c = 0; c < columns.size(); ++c) {
                    const QImage &cell = table.cells[band][r][columns[c]];
                    if (cell.isNull())
                        continue;
                    // Half the free space goes on either side: a picture 60 wide in a column of
                    // 100 starts 20 in. The measuring pass keeps the free space from going
                    // negative.
                    painter.drawImage(titleColumn + c * column + (column - cell.width()) / 2,
                                      y + (rowHeights[r] - cell.height()) / 2, cell);
                }
            }
            // Over the cells, whose pictures reach to the row's edges.
            painter.fillRect(QRect(kMargin, y, width - 2 * kMargin, 1), ink(dark, 0.08));
            // After the last row y stands exactly bandHeight below the band's top, where the next
            // band begins.
            y += rowHeights[r];
        }
    }
    return picture;
}
