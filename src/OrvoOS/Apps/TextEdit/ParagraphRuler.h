#pragma once

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

Q_MOC_INCLUDE("Model/TextEdit/RichTextController.h")

class RichTextController;

// The ruler over a rich document: a scale in inches and the markers of the current paragraph, its
// left, first-line and right indents and its tab stops. Dragging a marker moves it for the selected
// paragraphs; a tab stop dragged off the ruler goes. No other controls.
class ParagraphRuler : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RichTextController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    // Where the text starts, from the ruler's left edge.
    Q_PROPERTY(double inset READ inset WRITE setInset NOTIFY insetChanged)

public:
    explicit ParagraphRuler(QQuickItem *parent = nullptr);

    RichTextController *controller() const;
    void setController(RichTextController *controller);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    double inset() const { return m_inset; }
    void setInset(double inset);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void controllerChanged();
    void darkChanged();
    void insetChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // A marker: an indent (0 left, 1 first line, 2 right) or a tab stop (3 and up).
    struct Marker
    {
        int kind;
        double x;
    };
    QList<Marker> markers() const;

    QPointer<RichTextController> m_controller;
    QMetaObject::Connection m_refresh;
    bool m_dark = false;
    double m_inset = 0;
    std::optional<int> m_dragged;
    double m_dragX = 0;
};
