/*
 * Shows and edits a QTextDocument inside a Qt Quick item, through one QTextCursor and the
 * document's own layout. Keys, mouse, input method and public calls change the cursor or the text,
 * then end in selectionMoved or showCursorMoved, which signal a changed selection and ask for a
 * polish. updatePolish then scrolls, lays out what is in view for a few milliseconds and records
 * how far it got; paint draws no further than that and asks for another frame if time runs out. A
 * paste also goes in by slices, and most actions finish it first so that they act on the whole
 * text. Composed text lives only in a paragraph's layout and has to be cleared before the cursor
 * leaves that paragraph.
 */
#include "Apps/TextEdit/Canvas/TextEditCanvas.h"

#include "Apps/TextEdit/Canvas/ClipboardPaste.h"
#include "Apps/TextEdit/Canvas/PasteInsertion.h"
#include "Apps/TextEdit/Canvas/SelectionCopy.h"
#include "Apps/TextEdit/Canvas/SharedCharacters.h"
#include "Apps/TextEdit/Canvas/TextEditLayout.h"

#include <QClipboard>
#include <QCursor>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QPainter>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <array>
#include <limits>

namespace {

constexpr qreal kCursorWidth = 1.5;
constexpr int kWheelLines = 3;
// Slices are in nanoseconds: 4 ms of layout, 6 ms of drawing and 4 ms of pasting a turn. What is
// left over is queued, so events are handled in between.
constexpr qint64 kLayoutSliceNs = 4'000'000;
constexpr qint64 kPaintSliceNs = 6'000'000;
constexpr qint64 kPasteSliceNs = 4'000'000;

// One row of the table below: a key and the cursor step it stands for, with KeepAnchor extending
// the selection and MoveAnchor dropping it.
struct Movement
{
    QKeySequence::StandardKey key;
    QTextCursor::MoveOperation operation;
    QTextCursor::MoveMode mode;
};

// Both handles() and move() walk this table, so a row added here is claimed from shortcuts and
// carried out with no further code.
constexpr std::array kMovements{
    Movement{QKeySequence::MoveToNextChar, QTextCursor::Right, QTextCursor::MoveAnchor},
    Movement{QKeySequence::MoveToPreviousChar, QTextCursor::Left, QTextCursor::MoveAnchor},
    Movement{QKeySequence::MoveToNextWord, QTextCursor::WordRight, QTextCursor::MoveAnchor},
    Movement{QKeySequence::MoveToPreviousWord, QTextCursor::WordLeft, QTextCursor::MoveAnchor},
    Movement{QKeySequence::MoveToNextLine, QTextCursor::Down, QTextCursor::MoveAnchor},
    Movement{QKeySequence::MoveToPreviousLine, QTextCursor::Up, QTextCursor::MoveAnchor},
    Movement{QKeySequence::MoveToStartOfLine, QTextCursor::StartOfLine, QTextCursor::MoveAnchor},
    Movement{QKeySequence::MoveToEndOfLine, QTextCursor::EndOfLine, QTextCursor::MoveAnchor},
    Movement{QKeySequence::MoveToStartOfBlock, QTextCursor::StartOfBlock, QTextCursor::MoveAnchor},
    Movement{QKeySequence::MoveToEndOfBlock, QTextCursor::EndOfBlock, QTextCursor::MoveAnchor},
    Movement{QKeySequence::MoveToStartOfDocument, QTextCursor::Start, QTextCursor::MoveAnchor},
    Movement{QKeySequence::MoveToEndOfDocument, QTextCursor::End, QTextCursor::MoveAnchor},
    Movement{QKeySequence::SelectNextChar, QTextCursor::Right, QTextCursor::KeepAnchor},
    Movement{QKeySequence::SelectPreviousChar, QTextCursor::Left, QTextCursor::KeepAnchor},
    Movement{QKeySequence::SelectNextWord, QTextCursor::WordRight, QTextCursor::KeepAnchor},
    Movement{QKeySequence::SelectPreviousWord, QTextCursor::WordLeft, QTextCursor::KeepAnchor},
    Movement{QKeySequence::SelectNextLine, QTextCursor::Down, QTextCursor::KeepAnchor},
    Movement{QKeySequence::SelectPreviousLine, QTextCursor::Up, QTextCursor::KeepAnchor},
    Movement{QKeySequence::SelectStartOfLine, QTextCursor::StartOfLine, QTextCursor::KeepAnchor},
    Movement{QKeySequence::SelectEndOfLine, QTextCursor::EndOfLine, QTextCursor::KeepAnchor},
    Movement{QKeySequence::SelectStartOfBlock, QTextCursor::StartOfBlock, QTextCursor::KeepAnchor},
    Movement{QKeySequence::SelectEndOfBlock, QTextCursor::EndOfBlock, QTextCursor::KeepAnchor},
    Movement{QKeySequence::SelectStartOfDocument, QTextCursor::Start, QTextCursor::KeepAnchor},
    Movement{QKeySequence::SelectEndOfDocument, QTextCursor::End, QTextCursor::KeepAnchor},
};

// Keys with branches of their own in move() or edit(). This list only claims them from shortcuts:
// a key added here without a branch there would be claimed and then do nothing.
constexpr std::array kEdits{
    QKeySequence::Copy,        QKeySequence::Cut,
    QKeySequence::Paste,       QKeySequence::Undo,
    QKeySequence::Redo,        QKeySequence::SelectAll,
    QKeySequence::Delete,
    QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
    QKeySequence::InsertParagraphSeparator, QKeySequence::InsertLineSeparator,
    QKeySequence::MoveToNextPage, QKeySequence::MoveToPreviousPage,
    QKeySequence::SelectNextPage, QKeySequence::SelectPreviousPage,
};

// Shift is let through, so Shift+Backspace still deletes one character. With Ctrl, Alt or Meta the
// key is left to the platform's own bindings, such as deleting a word.
bool isBackspace(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Backspace
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// Text a key types: printable characters without a command key (AltGr arrives as Ctrl+Alt).
QString typedText(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool command = (modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier);
    if (command || (modifiers & Qt::MetaModifier))
        return {};
    // A tab is a control character, which the loop below would refuse.
    if (event->key() == Qt::Key_Tab)
        return QStringLiteral("\t");
    const QString text = event->text();
    for (const QChar c : text) {
        // One unprintable character refuses the whole text, so the "\r" of Return or the escape
        // character types nothing. A character beyond U+FFFF comes as two surrogates, neither
        // printable alone, hence the exception.
        if (!c.isPrint() && !c.isSurrogate())
            return {};
    }
    return text;
}

} // namespace

TextEditCanvas::TextEditCanvas(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    // Without this flag Qt sends the item no input method events, and text could not be composed
    // in it.
    setFlag(ItemAcceptsInputMethod);
    // A Quick item gets no mouse presses until it accepts a button. With the left one alone
    // accepted, mousePressEvent need not ask which it was.
    setAcceptedMouseButtons(Qt::LeftButton);
    setCursor(Qt::IBeamCursor);
    setOpaquePainting(true);
}

TextEditCanvas::~TextEditCanvas()
{
    // The text outlives its editor: what was pasted goes into it whole.
    if (m_paste && m_document)
        m_paste->putIn(std::numeric_limits<qint64>::max());
}

QTextDocument *TextEditCanvas::document() const
{
    return m_document;
}

// The paste and the composed text are settled first, while m_cursor and m_layout still belong to
// the old document. Only then are its connections cut and the members replaced, and the change is
// signalled once all of them fit the new document. Null is allowed and leaves a null cursor and no
// layout.
void TextEditCanvas::setDocument(QTextDocument *document)
{
    if (m_document == document)
        return;
    finishPaste();
    clearPreedit();
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_document = document;
    m_cursor = document ? QTextCursor(document) : QTextCursor();
    m_layout = document ? TextEditLayout::of(document) : nullptr;
    if (m_layout) {
        layoutWidthChanged();
        // A new document size only needs a polish, which works out the content height and scroll
        // limits again. contentsChange is followed because an edit made elsewhere can move this
        // cursor too.
        m_connections << connect(m_layout, &QAbstractTextDocumentLayout::update, this, &TextEditCanvas::refresh)
                      << connect(m_layout, &QAbstractTextDocumentLayout::documentSizeChanged, this,
                                 [this] { polish(); })
                      << connect(document, &QTextDocument::contentsChange, this, &TextEditCanvas::selectionMoved);
    }
    if (m_contentY != 0) {
        m_contentY = 0;
        Q_EMIT contentYChanged();
    }
    Q_EMIT documentChanged();
    selectionMoved();
    refresh();
}

void TextEditCanvas::setReadOnly(bool readOnly)
{
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    if (readOnly)
        clearPreedit();
    Q_EMIT readOnlyChanged();
}

// Shared by the colour setters, which pass the member itself as `color`. Colours don't affect line
// breaks, so a repaint is enough and no polish is asked for.
void TextEditCanvas::changeColor(QColor &color, const QColor &to)
{
    if (color == to)
        return;
    color = to;
    Q_EMIT colorsChanged();
    update();
}

void TextEditCanvas::changePadding(qreal &side, qreal padding, bool acrossTheText)
{
    // qFuzzyCompare measures relative to its arguments, so 0 and 0.0000000000001 would count as
    // different. With 1 added to both they compare as equal. The scroll and height comparisons
    // below do the same.
    if (qFuzzyCompare(side + 1, padding + 1))
        return;
    side = padding;
    // Side paddings change the width the lines wrap at.
    if (acrossTheText)
        layoutWidthChanged();
    else
        refresh();
    Q_EMIT paddingChanged();
}

void TextEditCanvas::setCursorPosition(int position)
{
    select(position, position);
}

// The view's top stays between 0 and what the text has beyond the view: 1000 of content in a view
// 300 high scrolls from 0 to 700, and content shorter than the view only to 0. The limit uses the
// content height worked out at the last polish.
void TextEditCanvas::setContentY(qreal y)
{
    y = std::clamp<qreal>(y, 0, std::max<qreal>(0, m_contentHeight - height()));
    if (qFuzzyCompare(y + 1, m_contentY + 1))
        return;
    m_contentY = y;
    Q_EMIT contentYChanged();
    refresh();
}

// `start` becomes the anchor and `end` the cursor, so an end before the start selects backwards.
// Both are brought into the document's range rather than refused.
void TextEditCanvas::select(int start, int end)
{
    if (!m_document)
        return;
    finishPaste();
    // characterCount includes the last paragraph's end, which even an empty document has: its
    // count is 1 and its only position 0. The count is read after finishPaste, which may raise it.
    const int last = m_document->characterCount() - 1;
    m_cursor.setPosition(std::clamp(start, 0, last));
    m_cursor.setPosition(std::clamp(end, 0, last), QTextCursor::KeepAnchor);
    showCursorMoved();
}

void TextEditCanvas::selectAll()
{
    if (!m_document)
        return;
    finishPaste();
    m_cursor.select(QTextCursor::Document);
    // Unlike showCursorMoved, this leaves the view where it is instead of scrolling to the end of
    // the text.
    selectionMoved();
}

void TextEditCanvas::copy()
{
    // Finished before the selection is looked at, so that what is copied is the selection as it
    // stands once the pasted text is in.
    finishPaste();
    if (!m_cursor.hasSelection())
        return;
    // The clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(new CopiedSelection(SelectionCopy::take(m_cursor, m_acceptRichText)));
}

// The copy has to be taken before the removal, which leaves no selection to copy. Without a
// selection nothing happens, and the clipboard keeps what it had.
void TextEditCanvas::cut()
{
    if (m_readOnly || !m_cursor.hasSelection())
        return;
    copy();
    m_cursor.removeSelectedText();
    showCursorMoved();
}

void TextEditCanvas::paste()
{
    if (m_readOnly || !m_document)
        return;
    // Put in where the cursor is once it is read, as typing meanwhile goes on.
    ClipboardPaste::read(m_acceptRichText, this,
                         [this, document = m_document](ClipboardPaste::Content content) {
                             // The content arrives later, so everything tested above is tested
                             // again: by now the text may be read-only or the editor may show
                             // another document, which must not receive this paste.
                             if (m_readOnly || !m_document || m_document != document || content.isEmpty())
                                 return;
                             finishPaste();
                             // Asked before anything is changed, so a refused paste leaves the
                             // selection and the composed text as they were.
                             if (!fitsAtCursor(content.lengths)) {
                                 Q_EMIT pasteRefused();
                                 return;
                             }
                             clearPreedit();
                             m_paste = std::make_unique<PasteInsertion>(m_cursor, std::move(content),
                                                                        [this] { finishPaste(); });
                             // The first slice goes in at once, so a short paste can be done
                             // without another turn of the event loop.
                             putInPaste();
                         });
}

// Puts in one slice, then queues itself until PasteInsertion says it is done. If finishPaste ran
// in between, m_paste is empty when the queued call arrives and the chain ends here.
void TextEditCanvas::putInPaste()
{
    if (!m_paste || !m_document) {
        m_paste.reset();
        return;
    }
    const bool done = m_paste->putIn(kPasteSliceNs);
    showCursorMoved();
    if (done)
        m_paste.reset();
    else
        QMetaObject::invokeMethod(this, &TextEditCanvas::putInPaste, Qt::QueuedConnection);
}

// Puts in the rest of a paste with no real time limit. It does nothing when no paste is going on,
// so callers need not ask first. If the document is gone, the rest is dropped.
void TextEditCanvas::finishPaste()
{
    if (!m_paste || !m_document) {
        m_paste.reset();
        return;
    }
    m_paste->putIn(std::numeric_limits<qint64>::max());
    m_paste.reset();
    showCursorMoved();
}

// The pasted text joins what stands before the selection in its first paragraph and what stands
// after it in its last, so those two lengths decide. A block's length counts its paragraph end,
// hence the 1 taken off: with 2 to 5 selected in "hello world", of length 12, 2 characters stand
// before and 12 - 1 - 5 = 6 after.
bool TextEditCanvas::fitsAtCursor(const ParagraphLengths &lengths) const
{
    // Copies of the cursor are moved, so the editor's own selection stays untouched.
    QTextCursor start(m_cursor);
    start.setPosition(m_cursor.selectionStart());
    QTextCursor end(m_cursor);
    end.setPosition(m_cursor.selectionEnd());
    return lengths.fitBetween(start.positionInBlock(), end.block().length() - 1 - end.positionInBlock());
}

void TextEditCanvas::undo()
{
    stepHistory(true);
}

void TextEditCanvas::redo()
{
    stepHistory(false);
}

// A paste is completed first, so that no slice follows a step back. The cursor is handed to the
// document, which puts it where the undone or redone change was.
void TextEditCanvas::stepHistory(bool back)
{
    if (m_readOnly || !m_document)
        return;
    finishPaste();
    clearPreedit();
    if (back)
        m_document->undo(&m_cursor);
    else
        m_document->redo(&m_cursor);
    showCursorMoved();
}

// From the item's coordinates to the layout's, the reverse of the shift paint makes. With a left
// padding of 10, a top padding of 20 and the view scrolled by 100, the point (15, 30) becomes (5,
// 110).
QPointF TextEditCanvas::toLayout(const QPointF &point) const
{
    return point + QPointF(-m_leftPadding, m_contentY - m_topPadding);
}

int TextEditCanvas::positionAt(qreal x, qreal y) const
{
    return m_layout ? m_layout->hitTest(toLayout({x, y}), Qt::FuzzyHit) : 0;
}

// Has to agree with what move() and edit() act on: a key missing here can be taken by a shortcut
// before it ever reaches keyPressEvent.
bool TextEditCanvas::handles(QKeyEvent *event) const
{
    for (const Movement &movement : kMovements) {
        if (event->matches(movement.key))
            return true;
    }
    for (const QKeySequence::StandardKey key : kEdits) {
        if (event->matches(key))
            return true;
    }
    return isBackspace(event) || !typedText(event).isEmpty();
}

bool TextEditCanvas::event(QEvent *event)
{
    // Qt asks with ShortcutOverride before it runs a shortcut. Accepting it makes the key arrive
    // as an ordinary press, so a window's own Ctrl+C, say, does not take it from the text.
    if (event->type() == QEvent::ShortcutOverride && m_document) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (handles(key)) {
            key->accept();
            return true;
        }
    }
    return QQuickPaintedItem::event(event);
}

void TextEditCanvas::keyPressEvent(QKeyEvent *event)
{
    if (!m_document) {
        event->ignore();
        return;
    }
    // A key comes after a paste still going in, as it was pressed after it.
    finishPaste();
    // A copy still being put together lets go of the text's characters, so a key adds to them
    // instead of copying all of them first.
    const SharedCharacters::Edit inPlace(*m_document);
    // move() goes first and also serves read-only text, where edit() gives up at once. A key
    // neither takes is ignored, so that it goes on to the parent item.
    if (!(move(event) || edit(event))) {
        event->ignore();
        return;
    }
    event->accept();
    showCursorMoved();
}

// Returns true when the key is one of its own, even if the cursor could not move, as with Left at
// the start of the text; otherwise such a key would go on to the parent. Copying and selecting all
// are here rather than in edit() because they change no text.
bool TextEditCanvas::move(QKeyEvent *event)
{
    for (const Movement &movement : kMovements) {
        if (!event->matches(movement.key))
            continue;
        clearPreedit();
        // An arrow without Shift ends a selection at its own edge.
        if (m_cursor.hasSelection() && movement.mode == QTextCursor::MoveAnchor
            && (movement.operation == QTextCursor::Left || movement.operation == QTextCursor::Right)) {
            // With 3 to 8 selected, Left goes to 3 and Right to 8, and neither steps a character
            // further. Setting the position without a mode also drops the selection.
            m_cursor.setPosition(movement.operation == QTextCursor::Left ? m_cursor.selectionStart()
                                                                           : m_cursor.selectionEnd());
            return true;
        }
        m_cursor.movePosition(movement.operation, movement.mode);
        return true;
    }
    const bool pageDown = event->matches(QKeySequence::MoveToNextPage);
    const bool selectDown = event->matches(QKeySequence::SelectNextPage);
    if (pageDown || selectDown || event->matches(QKeySequence::MoveToPreviousPage)
        || event->matches(QKeySequence::SelectPreviousPage)) {
        movePage(pageDown || selectDown ? 1 : -1,
                 selectDown || event->matches(QKeySequence::SelectPreviousPage) ? QTextCursor::KeepAnchor
                                                                                : QTextCursor::MoveAnchor);
        return true;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        m_cursor.select(QTextCursor::Document);
        return true;
    }
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return true;
    }
    return false;
}

// Returns false for read-only text or a key it has no use for. Typed text is tried last, so a key
// bound to a command is never typed as well.
bool TextEditCanvas::edit(QKeyEvent *event)
{
    if (m_readOnly)
        return false;
    if (event->matches(QKeySequence::Cut)) {
        cut();
    } else if (event->matches(QKeySequence::Paste)) {
        paste();
    } else if (event->matches(QKeySequence::Undo)) {
        undo();
    } else if (event->matches(QKeySequence::Redo)) {
        redo();
    } else if (event->matches(QKeySequence::DeleteStartOfWord) || event->matches(QKeySequence::DeleteEndOfWord)) {
        clearPreedit();
        // A selection is removed alone; without one, the cursor first selects up to the word's
        // boundary.
        if (!m_cursor.hasSelection()) {
            m_cursor.movePosition(event->matches(QKeySequence::DeleteStartOfWord) ? QTextCursor::PreviousWord
                                                                                   : QTextCursor::NextWord,
                                  QTextCursor::KeepAnchor);
        }
        m_cursor.removeSelectedText();
    } else if (isBackspace(event)) {
        clearPreedit();
        // Removes the selection instead when there is one, as deleteChar below does.
        m_cursor.deletePreviousChar();
    } else if (event->matches(QKeySequence::Delete)) {
        clearPreedit();
        m_cursor.deleteChar();
    } else if (event->matches(QKeySequence::InsertParagraphSeparator)) {
        clearPreedit();
        m_cursor.insertBlock();
    } else if (event->matches(QKeySequence::InsertLineSeparator)) {
        // U+2028 breaks the line inside the same paragraph, where insertBlock starts a new one.
        insertTyped(QString(QChar::LineSeparator));
    } else if (const QString text = typedText(event); !text.isEmpty()) {
        insertTyped(text);
    } else {
        return false;
    }
    return true;
}

// insertText replaces the selection, so typing over one needs no separate removal.
void TextEditCanvas::insertTyped(const QString &text)
{
    clearPreedit();
    m_cursor.insertText(text);
}

void TextEditCanvas::movePage(int direction, QTextCursor::MoveMode mode)
{
    if (!m_layout)
        return;
    const QRectF at = m_layout->cursorRect(m_cursor.position(), 0, kCursorWidth);
    // A page is the view less one line, so that a line stays in sight: with a view of 300 and a
    // line of 20 it is 280. In a view lower than two lines it is still one line, so the key moves
    // on.
    const qreal step = std::max<qreal>(at.height(), height() - at.height()) * direction;
    const QPointF target(at.left(), at.center().y() + step);
    m_cursor.setPosition(m_layout->hitTest(target, Qt::FuzzyHit), mode);
    // The view moves by the same step as the cursor, which so stays at about the same height on
    // screen except where the scroll limits stop it.
    setContentY(m_contentY + step);
}

// Handles the two halves of an event in turn: text committed to the document, then text still
// being composed, which is only shown in the layout.
void TextEditCanvas::inputMethodEvent(QInputMethodEvent *event)
{
    if (m_readOnly || !m_document) {
        event->ignore();
        return;
    }
    finishPaste();
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        clearPreedit();
        const SharedCharacters::Edit inPlace(*m_document);
        // Makes the replacement and the insertion one step for undo.
        m_cursor.beginEditBlock();
        if (event->replacementLength() > 0) {
            // The replaced range is counted from the cursor: at 10, a start of -3 and a length of
            // 3 select 7 to 10. `from` itself is not limited, so a range reaching out of the text
            // keeps its true end: from -2, a length of 5 selects 0 to 3.
            const int from = m_cursor.position() + event->replacementStart();
            m_cursor.setPosition(std::clamp(from, 0, m_document->characterCount() - 1));
            m_cursor.setPosition(std::clamp(from + event->replacementLength(), 0, m_document->characterCount() - 1),
                                 QTextCursor::KeepAnchor);
        }
        if (event->commitString().isEmpty())
            m_cursor.removeSelectedText();
        else
            m_cursor.insertText(event->commitString());
        m_cursor.endEditBlock();
    }
    const QString preedit = event->preeditString();
    // An empty text after a composition has to come through here too, or the old one would stay on
    // screen.
    if (!preedit.isEmpty() || m_hasPreedit) {
        // Composing replaces the selection. It has to go before the place in the paragraph is
        // worked out, as removing it moves the cursor.
        if (!preedit.isEmpty() && m_cursor.hasSelection())
            m_cursor.removeSelectedText();
        QTextBlock block = m_cursor.block();
        const int at = m_cursor.position() - block.position();
        QTextLayout *lines = block.layout();
        lines->setPreeditArea(preedit.isEmpty() ? -1 : at, preedit);
        // The composition's cursor stands at its end unless an attribute below places it
        // elsewhere.
        m_preeditCursor = int(preedit.size());
        QList<QTextLayout::FormatRange> formats;
        for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
            if (attribute.type == QInputMethodEvent::Cursor) {
                m_preeditCursor = attribute.start;
            } else if (attribute.type == QInputMethodEvent::TextFormat) {
                const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
                // The input method counts from the start of the composed text, the layout from the
                // start of the paragraph: composing at 5, a range from 0 becomes one from 5.
                if (format.isValid())
                    formats.append({at + attribute.start, attribute.length, format});
            }
        }
        lines->setFormats(formats);
        m_hasPreedit = !preedit.isEmpty();
        // Composed text is no change to the document, so the layout hears nothing of it and has to
        // be told.
        if (m_layout)
            m_layout->layOutAgain(block);
    }
    event->accept();
    showCursorMoved();
    refresh();
}

// Finds the composing paragraph through m_cursor, so it has to run before the cursor leaves it.
// Nothing is taken from the document, as composed text never was in it.
void TextEditCanvas::clearPreedit()
{
    if (!m_hasPreedit)
        return;
    // Lowered first, so that a call coming back in through the input method's reset finds nothing
    // left to clear.
    m_hasPreedit = false;
    QTextBlock block = m_cursor.block();
    if (block.isValid()) {
        block.layout()->setPreeditArea(-1, QString());
        block.layout()->setFormats({});
        if (m_layout)
            m_layout->layOutAgain(block);
    }
    if (QGuiApplication::inputMethod())
        QGuiApplication::inputMethod()->reset();
}

// The input method is shown the cursor's paragraph as the surrounding text, so positions are
// counted from that paragraph's start and not the document's.
QVariant TextEditCanvas::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const QTextBlock block = m_cursor.block();
    switch (query) {
    case Qt::ImEnabled:
        return !m_readOnly && m_document;
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    case Qt::ImCursorRectangle:
        return m_cursorRectangle;
    case Qt::ImFont:
        return m_cursor.charFormat().font();
    case Qt::ImCursorPosition:
        return m_cursor.position() - block.position();
    case Qt::ImAnchorPosition:
        // A selection can begin in another paragraph. In one starting at 100, an anchor at 40
        // would give -60 and is told as 0.
        return std::clamp(m_cursor.anchor() - block.position(), 0, block.length());
    case Qt::ImSurroundingText:
        return block.text();
    case Qt::ImCurrentSelection:
        return m_cursor.selectedText();
    default:
        return QQuickPaintedItem::inputMethodQuery(query);
    }
}

void TextEditCanvas::mousePressEvent(QMouseEvent *event)
{
    if (!m_document) {
        event->ignore();
        return;
    }
    forceActiveFocus(Qt::MouseFocusReason);
    finishPaste();
    clearPreedit();
    const int at = positionAt(event->position().x(), event->position().y());
    // Qt has no event for a triple click: the third press comes as an ordinary one, known by
    // coming soon after a double click and near it. The timer is asked whether it runs first, as
    // an elapsed time means nothing otherwise.
    const bool tripleClick = m_sinceDoubleClick.isValid()
        && m_sinceDoubleClick.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval()
        && (event->position() - m_doubleClickAt).manhattanLength() < QGuiApplication::styleHints()->startDragDistance();
    // Stopped here, so a fourth press counts as a single click again.
    m_sinceDoubleClick.invalidate();
    m_selectingWords = false;
    if (tripleClick) {
        // Selects the paragraph without its end, so removing it leaves an empty paragraph behind.
        m_cursor.setPosition(at);
        m_cursor.movePosition(QTextCursor::StartOfBlock);
        m_cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    } else {
        m_cursor.setPosition(at, event->modifiers() & Qt::ShiftModifier ? QTextCursor::KeepAnchor
                                                                        : QTextCursor::MoveAnchor);
    }
    event->accept();
    // The view is not scrolled, as the place clicked is already in it.
    selectionMoved();
}

void TextEditCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!m_document || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    finishPaste();
    m_cursor.setPosition(positionAt(event->position().x(), event->position().y()));
    m_cursor.select(QTextCursor::WordUnderCursor);
    // Kept for a drag that follows, which selects by whole words and never lets go of this first
    // one.
    m_wordAnchor = m_cursor;
    m_selectingWords = true;
    m_sinceDoubleClick.start();
    m_doubleClickAt = event->position();
    event->accept();
    selectionMoved();
}

void TextEditCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_document || !(event->buttons() & Qt::LeftButton))
        return;
    const int at = positionAt(event->position().x(), event->position().y());
    if (m_selectingWords) {
        QTextCursor word(m_document);
        word.setPosition(at);
        word.select(QTextCursor::WordUnderCursor);
        // The anchor changes sides so that the first word stays selected. In "one two three" with
        // "two" double-clicked, at 4 to 7, dragging onto "one" selects from 7 back to 0 and
        // dragging onto "three" from 4 to 13.
        if (at < m_wordAnchor.selectionStart()) {
            m_cursor.setPosition(m_wordAnchor.selectionEnd());
            m_cursor.setPosition(word.selectionStart(), QTextCursor::KeepAnchor);
        } else {
            m_cursor.setPosition(m_wordAnchor.selectionStart());
            m_cursor.setPosition(std::max(word.selectionEnd(), m_wordAnchor.selectionEnd()), QTextCursor::KeepAnchor);
        }
    } else {
        m_cursor.setPosition(at, QTextCursor::KeepAnchor);
    }
    // The view follows the cursor only while the pointer is above or below the item; within it, a
    // drag does not scroll.
    m_scrollToCursor = event->position().y() < 0 || event->position().y() > height();
    event->accept();
    selectionMoved();
}

void TextEditCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void TextEditCanvas::wheelEvent(QWheelEvent *event)
{
    if (!m_document) {
        event->ignore();
        return;
    }
    qreal delta = event->pixelDelta().y();
    if (delta == 0)
        delta = event->angleDelta().y() / 120.0 * kWheelLines * QFontMetricsF(m_document->defaultFont()).height();
    setContentY(m_contentY - delta);
    event->accept();
}

void TextEditCanvas::focusInEvent(QFocusEvent *event)
{
    QQuickPaintedItem::focusInEvent(event);
    // selectionMoved tells the input method nothing while the item lacks focus, so all it can ask
    // about is brought up to date here.
    if (QGuiApplication::inputMethod())
        QGuiApplication::inputMethod()->update(Qt::ImQueryAll);
}

void TextEditCanvas::focusOutEvent(QFocusEvent *event)
{
    // Text half composed when the keys go elsewhere is given up, as the input method gives it up.
    clearPreedit();
    QQuickPaintedItem::focusOutEvent(event);
}

void TextEditCanvas::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Only a new width wraps the lines anew. A new height still needs a refresh, to lay out what
    // has come into view and keep the scroll position within its limits.
    if (newGeometry.width() != oldGeometry.width())
        layoutWidthChanged();
    if (newGeometry.size() != oldGeometry.size())
        refresh();
}

void TextEditCanvas::layoutWidthChanged()
{
    if (!m_layout)
        return;
    // The paragraph at the top of the view stays there as the lines wrap anew.
    const QTextBlock top = m_layout->blockAt(std::max<qreal>(0, m_contentY - m_topPadding));
    const qreal into = m_contentY - m_layout->blockTop(top);
    // At least 1, as an item narrower than its side paddings, such as one not yet given a size,
    // would give the lines a negative width.
    m_layout->setWidth(std::max<qreal>(1, width() - m_leftPadding - m_rightPadding));
    if (m_contentY > 0) {
        m_layout->ensureLaidOut(top);
        m_contentY = std::max<qreal>(0, m_layout->blockTop(top) + std::min<qreal>(into, top.lineCount()));
        Q_EMIT contentYChanged();
    }
    refresh();
}

// Both calls only ask: updatePolish and paint run with the next frame, so many refreshes in one
// turn cost one pass.
void TextEditCanvas::refresh()
{
    polish();
    update();
}

// Only notes that the view should follow. updatePolish does the scrolling, once for however many
// moves came before it.
void TextEditCanvas::showCursorMoved()
{
    m_scrollToCursor = true;
    selectionMoved();
}

void TextEditCanvas::selectionMoved()
{
    // The last reported places are kept so that the signal comes only for a real change. They are
    // stored before it is sent, so a receiver that moves the cursor is compared with the new
    // places.
    if (m_cursor.anchor() != m_reportedAnchor || m_cursor.position() != m_reportedPosition) {
        m_reportedAnchor = m_cursor.anchor();
        m_reportedPosition = m_cursor.position();
        Q_EMIT selectionChanged();
        if (QGuiApplication::inputMethod() && hasActiveFocus())
            QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImCursorPosition | Qt::ImAnchorPosition
                                                   | Qt::ImSurroundingText | Qt::ImCurrentSelection);
    }
    // Done even when the cursor stayed, as this also answers changes to the text.
    refresh();
}

// Sets m_contentY directly, as does ensureCursorVisible: both run inside a polish, where
// setContentY would ask for another one. The position is only ever lowered here, when the text has
// become too short for it.
void TextEditCanvas::updateContentHeight()
{
    const qreal contentHeight = m_layout ? m_topPadding + m_layout->height() + m_bottomPadding : 0;
    if (!qFuzzyCompare(contentHeight + 1, m_contentHeight + 1)) {
        m_contentHeight = contentHeight;
        Q_EMIT contentHeightChanged();
    }
    const qreal highest = std::max<qreal>(0, m_contentHeight - height());
    if (m_contentY > highest) {
        m_contentY = highest;
        Q_EMIT contentYChanged();
    }
}

// Needs a layout, which updatePolish has checked for. It scrolls by the least that shows the
// cursor: one ending at 520, with a bottom padding of 10 in a view 300 high at 0, scrolls to 230.
void TextEditCanvas::ensureCursorVisible()
{
    const QRectF at = m_layout->cursorRect(m_cursor.position(), m_hasPreedit ? m_preeditCursor : 0, kCursorWidth)
                          .translated(0, m_topPadding);
    updateContentHeight();
    qreal y = m_contentY;
    if (at.bottom() + m_bottomPadding > y + height())
        y = at.bottom() + m_bottomPadding - height();
    // Tested after the bottom, so a cursor taller than the view shows its top.
    if (at.top() - m_topPadding < y)
        y = at.top() - m_topPadding;
    y = std::clamp<qreal>(y, 0, std::max<qreal>(0, m_contentHeight - height()));
    if (!qFuzzyCompare(y + 1, m_contentY + 1)) {
        m_contentY = y;
        Q_EMIT contentYChanged();
    }
}

void TextEditCanvas::updatePolish()
{
    if (!m_layout)
        return;
    if (m_scrollToCursor) {
        // Lowered before scrolling, so a receiver of the signals sent there can ask for another
        // scroll without the request being lost.
        m_scrollToCursor = false;
        ensureCursorVisible();
    }
    // The view is laid out a few milliseconds a turn, from its top: a first look at text in many
    // fonts, each loaded on first use, can take longer than a frame. Only what is laid out is drawn.
    const qreal top = m_contentY - m_topPadding;
    QElapsedTimer took;
    took.start();
    QTextBlock block = m_layout->blockAt(std::max<qreal>(0, top));
    // The end of the view is compared afresh for each paragraph, as laying one out can move those
    // after it.
    for (; block.isValid() && m_layout->blockTop(block) <= top + height(); block = block.next()) {
        if (took.nsecsElapsed() > kLayoutSliceNs)
            break;
        m_layout->ensureLaidOut(block);
    }
    const bool more = block.isValid() && m_layout->blockTop(block) <= top + height();
    // Where paint has to stop, in the layout's coordinates. Once the whole view is laid out it is
    // the largest number there is, so the view's height alone limits the drawing.
    m_laidOutTo = more ? m_layout->blockTop(block) : std::numeric_limits<qreal>::max();
    if (more)
        QMetaObject::invokeMethod(this, &TextEditCanvas::refresh, Qt::QueuedConnection);
    updateContentHeight();
    // In the item's coordinates, so scrolling changes it as well as moving the cursor does.
    const QRectF cursor = m_layout->cursorRect(m_cursor.position(), m_hasPreedit ? m_preeditCursor : 0, kCursorWidth)
                              .translated(m_leftPadding, m_topPadding - m_contentY);
    if (cursor != m_cursorRectangle) {
        m_cursorRectangle = cursor;
        Q_EMIT cursorRectangleChanged();
        if (QGuiApplication::inputMethod() && hasActiveFocus())
            QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
    }
}

void TextEditCanvas::paint(QPainter *painter)
{
    if (!m_layout)
        return;
    painter->translate(m_leftPadding, m_topPadding - m_contentY);
    QAbstractTextDocumentLayout::PaintContext context;
    // No cursor is drawn here; its place is told through cursorRectangleChanged instead.
    context.cursorPosition = -1;
    context.palette.setColor(QPalette::Text, m_color);
    const qreal top = m_contentY - m_topPadding;
    // With the view's top at 100 and paragraphs laid out to 250, only 150 of a height of 300 is
    // drawn. Nothing is drawn if none of the view is ready; updatePolish has queued a refresh by
    // then.
    const qreal shown = std::min<qreal>(m_laidOutTo - top, height());
    if (shown <= 0)
        return;
    // In the layout's coordinates, after the shift above. It begins left of the text by the
    // padding, so it spans the item's whole width.
    context.clip = QRectF(-m_leftPadding, top, width(), shown);
    if (m_cursor.hasSelection()) {
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = m_cursor;
        selection.format.setBackground(m_selectionColor);
        selection.format.setForeground(m_selectedTextColor);
        context.selections.append(selection);
    }
    // Text in fonts not drawn before is drawn over a few frames, so that opening a text in many
    // fonts never holds a frame up for long.
    if (m_layout->drawFor(painter, context, kPaintSliceNs) < context.clip.bottom())
        QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
}

#include "moc_TextEditCanvas.cpp"
