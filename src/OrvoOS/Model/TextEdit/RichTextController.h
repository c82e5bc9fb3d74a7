#pragma once

#include "Model/TextEdit/TextFormat.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QTextCharFormat>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QTextBlockFormat;
class QTextDocument;
class TextDocument;
class TextEditModel;

// The formatting commands of one document and the formatting of its selection. It works on the
// document's text as it is now (the editor's while one shows it) and on the selection the editor
// reports. A command on a selection changes the text in one undo step and so counts as an edit;
// on an insertion point it changes only the typing format, which the next text typed there takes.
// Every command asks the editor to take the keys back first and publishes the new format after.
class RichTextController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each document's controller comes from the Text Editor's model")

public:
    enum class Trait { bold, italic };
    Q_ENUM(Trait)
    enum class ListKind { none, bullets, numbers };
    Q_ENUM(ListKind)

    enum class Indent { left, firstLine, right };
    Q_ENUM(Indent)

    // The indents and tab stops of the paragraph at the selection's start, in the text's own
    // units (the pixels its points are drawn at). The first line's indent is from the left indent.
    struct Paragraph
    {
        double left = 0;
        double firstLine = 0;
        double right = 0;
        QList<double> tabs;
    };

    static constexpr double kMinSize = 4;
    static constexpr double kMaxSize = 288;

    RichTextController(TextEditModel &model, TextDocument *document, QObject *parent = nullptr);

    TextDocument *document() const;
    int selectionStart() const { return std::min(m_anchor, m_position); }
    int selectionEnd() const { return std::max(m_anchor, m_position); }

    // The editor's selection moved. Leaving the insertion point forgets a typing format set there.
    Q_INVOKABLE void select(int anchor, int position);

    Q_INVOKABLE void toggle(Trait trait, bool on);
    Q_INVOKABLE void setFamily(const QString &family);
    // Nothing happens when the family has no such face.
    Q_INVOKABLE void setFace(const QString &face, const QString &family);
    // Kept within 4…288 points.
    Q_INVOKABLE void setSize(double size);
    Q_INVOKABLE void setUnderline(bool on);
    Q_INVOKABLE void setStrike(bool on);
    // An invalid colour is the automatic text colour.
    Q_INVOKABLE void setColor(const QColor &color);
    // An invalid colour removes the highlight.
    Q_INVOKABLE void setHighlight(const QColor &color);
    Q_INVOKABLE void align(TextFormat::Alignment alignment);
    Q_INVOKABLE void setLineSpacing(double multiple);
    // Numbers restart at 1 for the selected paragraphs; a kind replaces the markers there.
    Q_INVOKABLE void setList(ListKind kind);
    // Return: continues a list item with the next marker, or ends the list on an empty item. False
    // outside a list, where Return is the editor's own.
    Q_INVOKABLE bool insertNewline();
    Q_INVOKABLE void refreshFormat();

    Paragraph paragraph() const;
    // The selected paragraphs take the indent, in the text's units from the left edge (the right
    // indent from the right edge); none goes below 0.
    void setIndent(Indent indent, double points);
    // Moves a tab stop of the selected paragraphs; a position below 0 removes it.
    void moveTab(int index, double points);

    // What text typed at the insertion point is given.
    QTextCharFormat typingFormat() const;

Q_SIGNALS:
    // The editor takes the keys back, keeping its selection.
    void refocusRequested();
    // The editor puts its cursor here after a command that moved the text.
    void cursorRequested(int position);
    // The selection's format was worked out again; the paragraph may be another.
    void formatRefreshed();

private:
    QTextDocument *text() const;
    void change(const std::function<void(QTextCharFormat &)> &edit);
    void changeParagraphs(const std::function<void(QTextBlockFormat &)> &edit);
    void typed(int position, int removed, int added);
    void applyTyping(int from, int to);

    TextEditModel &m_model;
    QPointer<TextDocument> m_document;
    int m_anchor = 0;
    int m_position = 0;
    // A typing format set at the insertion point, and where that point is now.
    std::optional<QTextCharFormat> m_pending;
    int m_pendingAt = -1;
    bool m_editing = false;
};
