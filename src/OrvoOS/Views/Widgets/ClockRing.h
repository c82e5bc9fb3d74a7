#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The clock widget's ring of 60 ticks for the current second, drawn over the item's whole size.
class ClockRing : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int second READ second WRITE setSecond NOTIFY secondChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit ClockRing(QQuickItem *parent = nullptr);

    int second() const { return m_second; }
    void setSecond(int second);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void secondChanged();
    void colorChanged();

private:
    int m_second = 0;
    QColor m_color = Qt::black;
};
