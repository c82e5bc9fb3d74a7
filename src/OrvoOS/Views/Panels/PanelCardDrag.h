#pragma once

#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <optional>

class PanelCenter;

// Spans a floating panel's card and moves it by the centre's offset: a press anywhere on the card,
// on its content too, that moves 2 points becomes a drag of the whole card; a shorter press is
// left to the content.
class PanelCardDrag : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PanelCenter *center READ center WRITE setCenter NOTIFY centerChanged)

public:
    static constexpr qreal threshold = 2;

    explicit PanelCardDrag(QQuickItem *parent = nullptr);

    PanelCenter *center() const { return m_center; }
    void setCenter(PanelCenter *center);

Q_SIGNALS:
    void centerChanged();

protected:
    bool childMouseEventFilter(QQuickItem *item, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;

private:
    void press(const QPointF &scenePos);
    bool move(const QPointF &scenePos);
    bool release();

    QPointer<PanelCenter> m_center;
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_start;
    // The offset when the drag began; none between drags.
    std::optional<QSizeF> m_dragStart;
};
