/*
 * Loads one site's icon and paints it cropped to a rounded rectangle. A change of site or tab, or
 * the end of QML construction, starts a fetch that first drops the previous one. The reply's bytes
 * are then decoded on a worker thread and the image comes back through a watcher. At most one of
 * the reply and the watcher is held at a time, so stopping covers either phase.
 */
#include "Apps/Explorer/Favorites/TouchIconItem.h"

#include "Core/Properties/AssignChanged.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/BrowserTab.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/Browser/TouchIcons.h"

#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QtConcurrent/QtConcurrentRun>

TouchIconItem::TouchIconItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

TouchIconItem::~TouchIconItem()
{
    stop();
}

void TouchIconItem::setSite(const QString &site)
{
    if (!assignChanged(m_site, site))
        return;
    Q_EMIT siteChanged();
    fetch();
}

void TouchIconItem::setTab(BrowserTab *tab)
{
    if (!assignChanged(m_tab, tab))
        return;
    Q_EMIT tabChanged();
    fetch();
}

void TouchIconItem::setCornerRadius(qreal radius)
{
    if (qFuzzyCompare(m_cornerRadius, radius))
        return;
    m_cornerRadius = radius;
    Q_EMIT cornerRadiusChanged();
    update();
}

void TouchIconItem::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    fetch();
}

void TouchIconItem::stop()
{
    // Deleting a reply stops it; aborting one that has already failed makes Qt report a second
    // error for it.
    if (m_reply) {
        // Disconnecting comes first because the reply lives on until the event loop deletes it; a
        // late finish would otherwise clear the pointer to its successor.
        m_reply->disconnect(this);
        m_reply->deleteLater();
    }
    m_reply = nullptr;
    // A decode under way finishes on its own; its result goes nowhere.
    delete m_decoding;
    m_decoding = nullptr;
}

void TouchIconItem::fetch()
{
    // QML sets site and tab one by one during construction; waiting for completion makes one
    // request instead of several partial ones.
    if (!isComponentComplete())
        return;
    stop();
    // The old site's picture goes at once, so it never shows under the new site.
    setImage(QImage());
    BrowserServices *browser = m_browser.of(this);
    // Without its tab the page's session is unknown, so nothing is fetched.
    if (!browser || !m_tab || m_site.isEmpty())
        return;
    QNetworkReply *reply = browser->touchIcons().request(m_site, m_tab->privateSession());
    if (!reply)
        return;
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // The reply is still emitting here, so it is deleted later rather than directly.
        reply->deleteLater();
        m_reply = nullptr;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A reply without an HTTP status reads as 0 and is dropped too.
        if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
            return;
        const QByteArray data = reply->readAll();
        m_decoding = new QFutureWatcher<QImage>(this);
        connect(m_decoding, &QFutureWatcher<QImage>::finished, this, [this] {
            setImage(m_decoding->result());
            m_decoding->deleteLater();
            m_decoding = nullptr;
        });
        // The bytes are captured by value, since the reply may be gone before the worker reads
        // them. Undecodable data yields a null image, which leaves the item unloaded.
        m_decoding->setFuture(QtConcurrent::run([data] { return QImage::fromData(data); }));
    });
}

void TouchIconItem::setImage(const QImage &image)
{
    const bool wasLoaded = loaded();
    m_image = image;
    update();
    if (wasLoaded != loaded())
        Q_EMIT loadedChanged();
}

void TouchIconItem::paint(QPainter *painter)
{
    if (m_image.isNull())
        return;
    const QRectF frame(0, 0, width(), height());
    QPainterPath clip;
    clip.addRoundedRect(frame, m_cornerRadius, m_cornerRadius);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipPath(clip);
    // A 100 × 50 image in a 60 × 60 item scales to 120 × 60 and is drawn from x = -30, so 30 units
    // are cut on each side.
    const QSizeF filled = QSizeF(m_image.size()).scaled(frame.size(), Qt::KeepAspectRatioByExpanding);
    painter->drawImage(QRectF(QPointF((width() - filled.width()) / 2, (height() - filled.height()) / 2), filled),
                       m_image);
}

#include "moc_TouchIconItem.cpp"
