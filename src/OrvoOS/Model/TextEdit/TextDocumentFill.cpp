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

bool TextDocumentFill::endsSliceBefore(const QTextBlock &block) const
{
    const QTextBlock previous = block.previous();
    QTextFrame *top = m_source->rootFrame();
    return !block.textList() && !previous.textList() && QTextCursor(block).currentFrame() == top
        && QTextCursor(previous).currentFrame() == top;
}

bool TextDocumentFill::step(int characters)
{
    if (done())
        return true;
    const QTextBlock first = m_next;
    QTextBlock last = first;
    int taken = first.length();
    for (QTextBlock block = last.next(); block.isValid() && (taken < characters || !endsSliceBefore(block));
         block = block.next()) {
        last = block;
        taken += block.length();
    }
    m_next = last.next();
    m_copiedTo = last.position() + last.length();

    QTextCursor into(m_target);
    into.beginEditBlock();
    if (!m_started) {
        into.select(QTextCursor::Document);
        into.removeSelectedText();
    }
    into.movePosition(QTextCursor::End);
    // A later slice starts at the paragraph break before it, which carries its first paragraph's
    // formats, as a fragment of the whole document would.
    const int from = m_started ? first.position() - 1 : first.position();
    const int to = last.position() + last.length() - 1;
    if (m_rich) {
        QTextCursor slice(m_source.get());
        slice.setPosition(from);
        slice.setPosition(to, QTextCursor::KeepAnchor);
        into.insertFragment(QTextDocumentFragment(slice));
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
