#pragma once

#include <QStringView>

class QTextDocument;

namespace RichText {
struct Document;
}

// The lengths of a text's paragraphs, in characters, as far as a bound on them needs: the first
// and the last, which join the paragraph the text is put into, and the longest.
//
// Every paragraph is laid out whole each time it is shown or changed, and that costs memory and
// time by its length alone, however little of it is in view: a text whose paragraphs exceed the
// bound is refused rather than let hold the screen for seconds and take gigabytes.
struct ParagraphLengths
{
    // About 20 ms of one core to lay out a paragraph of this many characters.
    static constexpr qsizetype kMaxCharacters = 64 * 1024;

    qsizetype count = 0;
    qsizetype first = 0;
    qsizetype last = 0;
    qsizetype longest = 0;

    // The paragraphs plain text makes: one, and one more after each line feed, carriage return,
    // pair of both, or paragraph separator.
    static ParagraphLengths of(QStringView plain);
    static ParagraphLengths of(const RichText::Document &rich);
    // A document's blocks, a table's cells each a paragraph.
    static ParagraphLengths of(const QTextDocument &text);

    // Adds the next paragraph.
    void add(qsizetype length);
    // Every paragraph within kMaxCharacters.
    bool fit() const { return longest <= kMaxCharacters; }
    // The same once the text is put into a paragraph, between `before` characters of it and
    // `after`.
    bool fitBetween(qsizetype before, qsizetype after) const;
};
