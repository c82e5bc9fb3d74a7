#pragma once

#include "Model/Music/Lyrics/LyricLine.h"

#include <QList>
#include <QString>

// How one lyric line lights up and wraps: its words (or, for a line without word times, its
// pieces spread over the line's progress), how much of each is lit, and the rows of the flow.
namespace LyricLineLayout {

// Whether any character lies in U+2E80…U+9FFF (radicals, kana, ideographs) or U+AC00…U+D7AF
// (Hangul syllables).
bool isCJK(const QString &text);

// A piece of an untimed line and the fraction of the line's progress it covers.
struct Piece
{
    QString text;
    double from = 0;
    double to = 0;

    friend bool operator==(const Piece &, const Piece &) = default;
};

// CJK text lights character by character (each weighing 1, whitespace dropped); other text word
// by word at spaces (each weighing its length + 1).
QList<Piece> spread(const QString &text);
// Points between the pieces of a spread line.
double spreadSpacing(const QString &text);

// How much of a timed word is lit at `time`: a word whose end is its start takes 0.05 s.
double wordFill(const LyricWord &word, double time);
// How much of a spread piece is lit at the line's `progress`.
double pieceFill(const Piece &piece, double progress);

// The soft wipe over a word `width` wide at `fill`: opaque from the leading edge to `edge`, then
// fading to clear over `soft` points.
struct Wipe
{
    double edge = 0;
    double soft = 0;
};
Wipe wipe(double fill, double width);

// A row of a wrapped flow: the indices of its items, its width and height.
struct Row
{
    QList<int> items;
    double width = 0;
    double height = 0;

    friend bool operator==(const Row &, const Row &) = default;
};

struct Size
{
    double width = 0;
    double height = 0;
};

// Rows of items of the given ideal sizes within `width` (a negative width: unlimited). An item
// wider than the width still gets a row of its own; items are never cut or squeezed.
QList<Row> arrange(double width, const QList<Size> &items, double spacing);
// The flow's height: rows and the gaps between them.
double flowHeight(const QList<Row> &rows, double lineSpacing);

} // namespace LyricLineLayout
