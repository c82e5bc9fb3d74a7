#pragma once

#include <QHash>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Stacks its child rows top to bottom, in the order of each row's `lyricsOrder` property, so that
// the first row whose `lyricsFocus` is true (else the first row) has its centre `anchor` below the
// top. Rows take the column's width and their own implicit height; their y is written through the
// property system, so a Behavior on a row's y animates the move. The user's push, `manual`, is not
// applied to the rows: `shift` is the part of it the rows can take, for the caller to move the
// whole column by. Rows ordered 0 … `lineCount` − 1 are the lines; a line without a row takes
// `standInHeight`, so that rows can be made only near the focus.
class LyricsColumn : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
    Q_PROPERTY(double anchor READ anchor WRITE setAnchor NOTIFY anchorChanged)
    Q_PROPERTY(double manual READ manual WRITE setManual NOTIFY manualChanged)
    Q_PROPERTY(double shift READ shift NOTIFY shiftChanged)
    Q_PROPERTY(int lineCount READ lineCount WRITE setLineCount NOTIFY lineCountChanged)
    Q_PROPERTY(double standInHeight READ standInHeight WRITE setStandInHeight NOTIFY standInHeightChanged)

public:
    explicit LyricsColumn(QQuickItem *parent = nullptr);

    double spacing() const { return m_spacing; }
    void setSpacing(double spacing);
    double anchor() const { return m_anchor; }
    void setAnchor(double anchor);
    double manual() const { return m_manual; }
    void setManual(double manual);
    double shift() const { return m_shift; }
    int lineCount() const { return m_lineCount; }
    void setLineCount(int count);
    double standInHeight() const { return m_standInHeight; }
    void setStandInHeight(double height);

Q_SIGNALS:
    void spacingChanged();
    void anchorChanged();
    void manualChanged();
    void shiftChanged();
    void lineCountChanged();
    void standInHeightChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;

private Q_SLOTS:
    void relayout();

private:
    double m_spacing = 0;
    double m_anchor = 0;
    double m_manual = 0;
    double m_shift = 0;
    int m_lineCount = 0;
    double m_standInHeight = 0;
    // Where each row was last sent.
    QHash<QQuickItem *, double> m_targets;
};
