#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QTextCursor>
#include <QTextDocument>
#include <QtQml/qqmlregistration.h>

#include <memory>

class PasteInsertion;
class TextEditLayout;
struct ParagraphLengths;

// Text documents are handed from the editor's bridge to the editor in QML, by type only.
struct ForeignTextDocument
{
    Q_GADGET
    QML_FOREIGN(QTextDocument)
    QML_ANONYMOUS
};

// The editor's text: draws the paragraphs in view of a text document and edits it with the keys,
// the mouse, an input method and the clipboard. It scrolls itself (contentY), so however long the
// text, it paints no more than it shows; the insertion point is left to an item over it, which
// can blink without painting the text again.
class TextEditCanvas : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QTextDocument *document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(bool readOnly READ readOnly WRITE setReadOnly NOTIFY readOnlyChanged)
    // Pastes keep their formatting.
    Q_PROPERTY(bool acceptRichText MEMBER m_acceptRichText NOTIFY acceptRichTextChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor selectionColor READ selectionColor WRITE setSelectionColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor selectedTextColor READ selectedTextColor WRITE setSelectedTextColor NOTIFY colorsChanged)
    Q_PROPERTY(qreal leftPadding READ leftPadding WRITE setLeftPadding NOTIFY paddingChanged)
    Q_PROPERTY(qreal rightPadding READ rightPadding WRITE setRightPadding NOTIFY paddingChanged)
    Q_PROPERTY(qreal topPadding READ topPadding WRITE setTopPadding NOTIFY paddingChanged)
    Q_PROPERTY(qreal bottomPadding READ bottomPadding WRITE setBottomPadding NOTIFY paddingChanged)
    Q_PROPERTY(int cursorPosition READ cursorPosition WRITE setCursorPosition NOTIFY selectionChanged)
    Q_PROPERTY(int selectionStart READ selectionStart NOTIFY selectionChanged)
    Q_PROPERTY(int selectionEnd READ selectionEnd NOTIFY selectionChanged)
    // Where the insertion point is drawn, in the item's coordinates.
    Q_PROPERTY(QRectF cursorRectangle READ cursorRectangle NOTIFY cursorRectangleChanged)
    Q_PROPERTY(qreal contentY READ contentY WRITE setContentY NOTIFY contentYChanged)
    Q_PROPERTY(qreal contentHeight READ contentHeight NOTIFY contentHeightChanged)

public:
    explicit TextEditCanvas(QQuickItem *parent = nullptr);
    ~TextEditCanvas() override;

    QTextDocument *document() const;
    void setDocument(QTextDocument *document);
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    QColor color() const { return m_color; }
    void setColor(const QColor &color) { changeColor(m_color, color); }
    QColor selectionColor() const { return m_selectionColor; }
    void setSelectionColor(const QColor &color) { changeColor(m_selectionColor, color); }
    QColor selectedTextColor() const { return m_selectedTextColor; }
    void setSelectedTextColor(const QColor &color) { changeColor(m_selectedTextColor, color); }
    qreal leftPadding() const { return m_leftPadding; }
    void setLeftPadding(qreal padding) { changePadding(m_leftPadding, padding, true); }
    qreal rightPadding() const { return m_rightPadding; }
    void setRightPadding(qreal padding) { changePadding(m_rightPadding, padding, true); }
    qreal topPadding() const { return m_topPadding; }
    void setTopPadding(qreal padding) { changePadding(m_topPadding, padding, false); }
    qreal bottomPadding() const { return m_bottomPadding; }
    void setBottomPadding(qreal padding) { changePadding(m_bottomPadding, padding, false); }

    int cursorPosition() const { return m_cursor.position(); }
    void setCursorPosition(int position);
    int selectionStart() const { return m_cursor.selectionStart(); }
    int selectionEnd() const { return m_cursor.selectionEnd(); }
    QRectF cursorRectangle() const { return m_cursorRectangle; }
    qreal contentY() const { return m_contentY; }
    void setContentY(qreal y);
    qreal contentHeight() const { return m_contentHeight; }

    // Selects from start to end, the cursor at end, and scrolls it into view.
    Q_INVOKABLE void select(int start, int end);
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void copy();
    Q_INVOKABLE void cut();
    Q_INVOKABLE void paste();
    Q_INVOKABLE void undo();
    Q_INVOKABLE void redo();
    // The text position at a point in the item.
    Q_INVOKABLE int positionAt(qreal x, qreal y) const;

    void paint(QPainter *painter) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

Q_SIGNALS:
    void documentChanged();
    void readOnlyChanged();
    void acceptRichTextChanged();
    void colorsChanged();
    void paddingChanged();
    void selectionChanged();
    void cursorRectangleChanged();
    void contentYChanged();
    void contentHeightChanged();
    // A paste was not put in: a paragraph would grow past the bound on paragraphs.
    void pasteRefused();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;

private:
    void changeColor(QColor &color, const QColor &to);
    void changePadding(qreal &side, qreal padding, bool acrossTheText);
    // Whether the key is one the editor acts on itself, so no shortcut takes it first.
    bool handles(QKeyEvent *event) const;
    bool edit(QKeyEvent *event);
    void stepHistory(bool back);
    bool move(QKeyEvent *event);
    void movePage(int direction, QTextCursor::MoveMode mode);
    void insertTyped(const QString &text);
    // Whether a text of these paragraphs, put in for the selection, leaves every paragraph within
    // the bound.
    bool fitsAtCursor(const ParagraphLengths &lengths) const;
    // A slice of the paste going in, and the next on a later turn.
    void putInPaste();
    // The rest of a paste going in, now: what comes after it was asked for after it.
    void finishPaste();
    QPointF toLayout(const QPointF &point) const;
    void layoutWidthChanged();
    void refresh();
    // The selection may have moved: told to the controller, drawn, and with this one in view.
    void showCursorMoved();
    void selectionMoved();
    void ensureCursorVisible();
    void updateContentHeight();
    void clearPreedit();

    QPointer<QTextDocument> m_document;
    QPointer<TextEditLayout> m_layout;
    QList<QMetaObject::Connection> m_connections;
    QTextCursor m_cursor;
    std::unique_ptr<PasteInsertion> m_paste;
    int m_reportedAnchor = -1;
    int m_reportedPosition = -1;
    bool m_readOnly = false;
    bool m_acceptRichText = true;
    QColor m_color = Qt::black;
    QColor m_selectionColor = QColor(0, 120, 215, 90);
    QColor m_selectedTextColor = Qt::black;
    qreal m_leftPadding = 0;
    qreal m_rightPadding = 0;
    qreal m_topPadding = 0;
    qreal m_bottomPadding = 0;
    QRectF m_cursorRectangle;
    qreal m_contentY = 0;
    qreal m_contentHeight = 0;
    bool m_scrollToCursor = false;
    // Where the paragraphs laid out for the view end, in the layout's coordinates.
    qreal m_laidOutTo = 0;
    // A press after a double click, soon and near enough, selects the paragraph.
    QElapsedTimer m_sinceDoubleClick;
    QPointF m_doubleClickAt;
    bool m_selectingWords = false;
    QTextCursor m_wordAnchor;
    // Text being composed with an input method at the cursor, shown but not yet in the text.
    int m_preeditCursor = 0;
    bool m_hasPreedit = false;
};
