#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A transparent surface that turns clicks and drags into fractions of its width. A press that
// moves past a small distance is a drag and never also a click.
class SliderInput : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal inset READ inset WRITE setInset NOTIFY insetChanged)

public:
    // Movement that turns a press into a drag.
    static constexpr qreal kDragDistance = 3;

    explicit SliderInput(QQuickItem *parent = nullptr);

    qreal inset() const { return m_inset; }
    void setInset(qreal inset);

Q_SIGNALS:
    void insetChanged();
    // A drag began or moved.
    void dragged(double fraction);
    // A click or drag ended: the fraction where it ended, or undefined when the drag was cancelled.
    void finished(const QVariant &fraction);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;

private:
    double fractionAt(qreal x) const;

    qreal m_inset = 0;
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_start;
};
