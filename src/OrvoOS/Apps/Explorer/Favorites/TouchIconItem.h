#pragma once

#include "Core/Qml/EngineServices.h"

#include <QFutureWatcher>
#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class BrowserServices;
class BrowserTab;
class QNetworkReply;

Q_MOC_INCLUDE("Model/Browser/ExplorerModel.h")
Q_MOC_INCLUDE("Model/Browser/BrowserTab.h")

// A site's touch icon, fetched in the network of the tab's session each time the item is made and
// decoded off the main thread; it fills the item (aspect kept, overflow cut) inside a rounded
// rectangle. Until it arrives, and when it does not, the item draws nothing.
class TouchIconItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString site READ site WRITE setSite NOTIFY siteChanged)
    Q_PROPERTY(BrowserTab *tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)

public:
    explicit TouchIconItem(QQuickItem *parent = nullptr);
    ~TouchIconItem() override;

    QString site() const { return m_site; }
    void setSite(const QString &site);
    BrowserTab *tab() const { return m_tab; }
    void setTab(BrowserTab *tab);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    bool loaded() const { return !m_image.isNull(); }

    void paint(QPainter *painter) override;

protected:
    void componentComplete() override;

Q_SIGNALS:
    void siteChanged();
    void tabChanged();
    void cornerRadiusChanged();
    void loadedChanged();

private:
    void fetch();
    void stop();
    void setImage(const QImage &image);

    EngineService<BrowserServices> m_browser;
    QString m_site;
    QPointer<BrowserTab> m_tab;
    qreal m_cornerRadius = 0;
    QImage m_image;
    QPointer<QNetworkReply> m_reply;
    QFutureWatcher<QImage> *m_decoding = nullptr;
};
