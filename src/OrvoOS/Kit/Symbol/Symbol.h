#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A system symbol image of `size` points, in one colour, or in two for a filled symbol given a
// `secondaryColor` (its body in that colour, its mark in `color`). `weight` takes the values of
// Font.weight. Unknown names draw nothing.
//
// The picture is drawn at the screen's own pixel density, one texel to one pixel, its corner on a
// whole pixel where the item lies when the picture is updated; it may reach past the item, which
// keeps its size × size square for layout.
class Symbol : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor secondaryColor READ secondaryColor WRITE setSecondaryColor NOTIFY secondaryColorChanged)
    Q_PROPERTY(qreal size READ pointSize WRITE setPointSize NOTIFY sizeChanged)
    Q_PROPERTY(int weight READ weight WRITE setWeight NOTIFY weightChanged)
    // Whether the name maps to a picture.
    Q_PROPERTY(bool known READ known NOTIFY nameChanged)

public:
    explicit Symbol(QQuickItem *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor secondaryColor() const { return m_secondaryColor; }
    void setSecondaryColor(const QColor &color);
    qreal pointSize() const { return m_size; }
    void setPointSize(qreal size);
    int weight() const { return m_weight; }
    void setWeight(int weight);
    bool known() const;

Q_SIGNALS:
    void nameChanged();
    void colorChanged();
    void secondaryColorChanged();
    void sizeChanged();
    void weightChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    QString m_name;
    QColor m_color = Qt::black;
    QColor m_secondaryColor;
    qreal m_size = 16;
    int m_weight = 400;
    qint64 m_imageKey = 0;
};
