#include "Model/TextEdit/TextDocumentFill.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>

#include <algorithm>

TextDocumentFill::TextDocumentFill(QSharedPointer<QTextDocument> source, QTextDocument &target, bool rich)
    : m_source(std::move(source))
    , m_target(&target)
    , m_rich(rich)
    , m_next(m_source->firstBlock())
{
}

bool TextDocumentFill::done() const
{
    return !m_target || (m_started && !m_next.isValid());
}

int TextDocumentFill::nextSlice(int characters, double tookMs, double targetMs)
{
    const double scale = tookMs > 0 ? std::min(targetMs / tookMs, 4.0) : 4.0;
    return int(std::clamp(characters * scale, double(kSmallestSlice), double(kLargestSlice)));
}

int TextDocumentFill::copiedTo() const
{
    return m_copiedTo;
}

void TextDocumentFill::resume()
{
    // The text before copiedTo() is as it was, so a paragraph still starts there.
    if (m_started)
        m_next = m_source->findBlock(m_copiedTo);
}

namespace {

bool endsSliceBefore(const QTextBlock &block)
{
    const QTextBlock previous = block.previous();
    QTextFrame *top = block.document()->rootFrame();
    return !block.textList() && !previous.textList() && QTextCursor(block).currentFrame() == top
        && QTextCursor(previous).currentFrame() == top;
}

// The last paragraph of the slice from `first`: at least one, about `characters` characters.
QTextBlock lastOfSlice(const QTextBlock &first, int characters, int &taken)
{
    QTextBlock last = first;
    taken = first.length();
    for (QTextBlock block = last.next(); block.isValid() && (taken < characters || !endsSliceBefore(block));
         block = block.next()) {
        last = block;
        taken += block.length();
    }
    return last;
}

// The slice from `first` to `last` as a fragment. A later slice starts at the paragraph break
// before it, which carries its first paragraph's formats, as a fragment of the whole document
// would.
QTextDocumentFragment sliceOf(const QTextDocument &source, const QTextBlock &first, const QTextBlock &last)
{
    QTextCursor slice(const_cast<QTextDocument *>(&source));
    slice.setPosition(first.position() == 0 ? 0 : first.position() - 1);
    slice.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    return QTextDocumentFragment(slice);
}

} // namespace

QList<QTextDocumentFragment> TextDocumentFill::fragments(const QTextDocument &source, int characters)
{
    QList<QTextDocumentFragment> fragments;
    for (QTextBlock first = source.firstBlock(); first.isValid();) {
        int taken = 0;
        const QTextBlock last = lastOfSlice(first, characters, taken);
        fragments.append(sliceOf(source, first, last));
        first = last.next();
    }
    return fragments;
}

bool TextDocumentFill::step(int characters)
{
    if (done())
        return true;
    const QTextBlock first = m_next;
    int taken = 0;
    const QTextBlock last = lastOfSlice(first, characters, taken);
    m_next = last.next();
    m_copiedTo = last.position() + last.length();

    QTextCursor into(m_target);
    into.beginEditBlock();
    if (!m_started) {
        into.select(QTextCursor::Document);
        into.removeSelectedText();
    }
    into.movePosition(QTextCursor::End);
    if (m_rich) {
        into.insertFragment(sliceOf(*m_source, first, last));
    } else {
        QString text;
        text.reserve(taken);
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            if (m_started || block != first)
                text += QLatin1Char('\n');
            text += block.text();
            if (block == last)
                break;
        }
        // The characters plain text reads differently, as QTextDocument::toPlainText reads them.
        text.replace(QChar::LineSeparator, QLatin1Char('\n')).replace(QChar::Nbsp, QLatin1Char(' '));
        into.insertText(text);
    }
    if (!m_started && m_rich) {
        // A fragment carries the first paragraph's format only when that paragraph holds text:
        // an empty one lands in the block already there and leaves its format behind.
        into.setPosition(0);
        into.setBlockFormat(first.blockFormat());
        into.setBlockCharFormat(first.charFormat());
    }
    into.endEditBlock();
    m_started = true;
    return done();
}
