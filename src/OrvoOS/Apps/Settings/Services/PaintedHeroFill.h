#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The Orvo + card's gradient-filled rounded shape painted with QPainter, for the software
// renderer, which runs no shaders: a step of `glow` repaints the item once and draws one frame.
class PaintedHeroFill : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal glow READ glow WRITE setGlow NOTIFY glowChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(QColor startColor READ startColor WRITE setStartColor NOTIFY startColorChanged)
    Q_PROPERTY(QColor endColor READ endColor WRITE setEndColor NOTIFY endColorChanged)

public:
    explicit PaintedHeroFill(QQuickItem *parent = nullptr);

    qreal glow() const { return m_glow; }
    void setGlow(qreal glow);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    QColor startColor() const { return m_startColor; }
    void setStartColor(const QColor &color);
    QColor endColor() const { return m_endColor; }
    void setEndColor(const QColor &color);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void glowChanged();
    void cornerRadiusChanged();
    void startColorChanged();
    void endColorChanged();

private:
    qreal m_glow = 0;
    qreal m_cornerRadius = 0;
    QColor m_startColor;
    QColor m_endColor;
};
