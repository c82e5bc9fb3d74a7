#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The fill behind a selected row of a list: a rectangle with continuous corners whose top
// corners are square where the row joins the selected row above, and whose bottom corners are
// square where it joins the one below, so a run of selected rows reads as one block. Changes are
// never animated.
class SelectedRowShape : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool joinsAbove READ joinsAbove WRITE setJoinsAbove NOTIFY joinsAboveChanged)
    Q_PROPERTY(bool joinsBelow READ joinsBelow WRITE setJoinsBelow NOTIFY joinsBelowChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit SelectedRowShape(QQuickItem *parent = nullptr);

    bool joinsAbove() const { return m_joinsAbove; }
    void setJoinsAbove(bool joins);
    bool joinsBelow() const { return m_joinsBelow; }
    void setJoinsBelow(bool joins);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void joinsAboveChanged();
    void joinsBelowChanged();
    void radiusChanged();
    void colorChanged();

private:
    bool m_joinsAbove = false;
    bool m_joinsBelow = false;
    qreal m_radius = 0;
    QColor m_color = Qt::transparent;
};
