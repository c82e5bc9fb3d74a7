#pragma once

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class BrowserTab;

Q_MOC_INCLUDE("Model/Browser/BrowserTab.h")

// The picture of a tab's previous page, drawn over the page area while the next page loads; only
// a picture taken at exactly this size and the tab's present zoom shows (available tells).
class NavigationPreview : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(BrowserTab *tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)

public:
    explicit NavigationPreview(QQuickItem *parent = nullptr);

    BrowserTab *tab() const { return m_tab; }
    void setTab(BrowserTab *tab);
    bool available() const { return m_available; }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void tabChanged();
    void availableChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void refresh();

    QPointer<BrowserTab> m_tab;
    bool m_available = false;
    QList<QMetaObject::Connection> m_connections;
};
