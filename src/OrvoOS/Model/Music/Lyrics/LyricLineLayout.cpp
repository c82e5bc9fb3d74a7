/*
 * Turns one lyric line into lit pieces and wrapped rows, by pure calculation without shared state.
 * For a line without word times, spread() gives each piece a share of 0…1 and pieceFill() turns
 * the line's progress into that piece's fill; timed words go through wordFill() instead. wipe()
 * makes a fill into a gradient, while arrange() and flowHeight() need only measured sizes.
 */
#include "Model/Music/Lyrics/LyricLineLayout.h"

#include <QStringView>

#include <algorithm>
#include <cmath>

bool LyricLineLayout::isCJK(const QString &text)
{
    for (const char32_t scalar : text.toUcs4()) {
        if ((scalar >= 0x2E80 && scalar <= 0x9FFF) || (scalar >= 0xAC00 && scalar <= 0xD7AF))
            return true;
    }
    return false;
}

QList<LyricLineLayout::Piece> LyricLineLayout::spread(const QString &text)
{
    QList<Piece> pieces;
    QList<double> weights;
    if (isCJK(text)) {
        for (qsizetype i = 0; i < text.size();) {
            // A surrogate pair stays one piece; a high surrogate at the very end is taken alone.
            const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString character = text.mid(i, length);
            i += length;
            if (character.trimmed().isEmpty())
                continue;
            pieces.append({character, 0, 0});
            weights.append(1);
        }
    } else {
        for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            pieces.append({word, 0, 0});
            weights.append(double(word.size() + 1));
        }
    }
    // "Hi there" weighs 3 and 6, so its pieces cover 0…1/3 and 1/3…1.
    double total = 0;
    for (double weight : weights)
        total += weight;
    if (total < 2)
        total = 1;
    double before = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        pieces[i].from = before / total;
        before += weights[i];
        pieces[i].to = before / total;
    }
    return pieces;
}

double LyricLineLayout::spreadSpacing(const QString &text)
{
    return isCJK(text) ? 1 : 7;
}

double LyricLineLayout::wordFill(const LyricWord &word, double time)
{
    // The floor prevents a division by zero; NaN is caught below because clamp() would pass it on.
    const double value = (time - word.start) / std::max(word.end - word.start, 0.05);
    if (std::isnan(value))
        return 0;
    return std::clamp(value, 0.0, 1.0);
}

double LyricLineLayout::pieceFill(const Piece &piece, double progress)
{
    const double value = (progress - piece.from) / std::max(piece.to - piece.from, 0.001);
    if (std::isnan(value))
        return 0;
    return std::clamp(value, 0.0, 1.0);
}

LyricLineLayout::Wipe LyricLineLayout::wipe(double fill, double width)
{
    // At width 100 the edge is -30, 35 and 100 for fills 0, 0.5 and 1: the fade starts wholly
    // before the word and ends wholly past it.
    return {fill * 1.3 * width - 0.3 * width, 0.3 * width};
}

QList<LyricLineLayout::Row> LyricLineLayout::arrange(double width, const QList<Size> &items, double spacing)
{
    QList<Row> rows{Row{}};
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Size &item = items[i];
        // Items of 50 and 40 with spacing 10 exactly fill a width of 100 and share a row.
        if (width >= 0 && !rows.last().items.isEmpty() && width < rows.last().width + spacing + item.width)
            rows.append(Row{});
        Row &row = rows.last();
        row.width += row.items.isEmpty() ? item.width : spacing + item.width;
        row.height = std::max(row.height, item.height);
        row.items.append(int(i));
    }
    return rows;
}

double LyricLineLayout::flowHeight(const QList<Row> &rows, double lineSpacing)
{
    double height = 0;
    for (const Row &row : rows)
        height += row.height;
    return height + lineSpacing * double(std::max<qsizetype>(rows.size() - 1, 0));
}
