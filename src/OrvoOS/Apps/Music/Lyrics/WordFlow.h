#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Lays its children out as words wrapping in rows within its width, each at its implicit size,
// never cut or squeezed (a word wider than the flow gets a row of its own). Rows start at the
// leading edge, or at the trailing edge when `trailing` is set. Its implicit height is that of
// its rows at its width; its implicit width that of its widest row.
class WordFlow : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
    Q_PROPERTY(double lineSpacing READ lineSpacing WRITE setLineSpacing NOTIFY lineSpacingChanged)
    Q_PROPERTY(bool trailing READ trailing WRITE setTrailing NOTIFY trailingChanged)

public:
    explicit WordFlow(QQuickItem *parent = nullptr);

    double spacing() const { return m_spacing; }
    void setSpacing(double spacing);
    double lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(double spacing);
    bool trailing() const { return m_trailing; }
    void setTrailing(bool trailing);

Q_SIGNALS:
    void spacingChanged();
    void lineSpacingChanged();
    void trailingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;

private Q_SLOTS:
    void relayout();

private:
    double m_spacing = 7;
    double m_lineSpacing = 2;
    bool m_trailing = false;
};
