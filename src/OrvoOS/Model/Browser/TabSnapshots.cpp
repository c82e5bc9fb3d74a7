/*
 * Moves page images through two JPEG slots. take() asks the engine for an image, has a worker
 * compress it and stores it as the current one; keepForNavigation() hands those bytes to the
 * previous slot, from which navigationPreview() decodes them. As both steps of take() finish
 * later, the page's circumstances are captured at the start and compared again after each step.
 */
#include "Model/Browser/TabSnapshots.h"

#include "Model/Browser/BrowserEngine.h"
#include "Model/Browser/BrowserTab.h"
#include "Model/Browser/ExplorerModel.h"

#include <QBuffer>
#include <QFutureWatcher>
#include <QPointer>
#include <QQuickItem>
#include <QtConcurrent/QtConcurrentRun>

TabSnapshots::TabSnapshots(BrowserTab &tab) : QObject(&tab), m_tab(tab) {}

void TabSnapshots::setPrevious(const QByteArray &jpeg)
{
    // The decoded copy belongs to the old bytes, so it goes whenever they are replaced.
    m_previewImage = QImage();
    if (jpeg.isEmpty() && m_previous.isEmpty())
        return;
    m_previous = jpeg;
    Q_EMIT changed();
}

void TabSnapshots::setCurrent(const QByteArray &jpeg)
{
    if (jpeg.isEmpty() && m_current.isEmpty())
        return;
    m_current = jpeg;
    Q_EMIT changed();
}

void TabSnapshots::keepForNavigation(bool fromHome)
{
    // The recorded size and zoom are left alone, so they go on describing the image that has just
    // become the previous one.
    setPrevious(fromHome ? QByteArray() : m_current);
}

QImage TabSnapshots::previous() const
{
    return QImage::fromData(m_previous, "JPEG");
}

QImage TabSnapshots::current() const
{
    return QImage::fromData(m_current, "JPEG");
}

void TabSnapshots::take()
{
    if (m_tab.isHome() || m_tab.waitingForPage())
        return;
    BrowserEngine &engine = m_tab.engine();
    const int generation = m_tab.navigationGeneration();
    const QUrl url = engine.url();
    const QQuickItem *view = engine.view();
    const QSizeF size = view ? view->size() : QSizeF();
    const double zoom = m_tab.zoom();
    // The guarded pointer covers a tab closed before the engine answers.
    engine.snapshot([self = QPointer<TabSnapshots>(this), generation, url, size, zoom](QImage image) {
        if (!self || image.isNull() || !self->stillCurrent(generation, url, size, zoom))
            return;
        // Compressed off the main thread; stored only if the page is still the same by then.
        auto *watcher = new QFutureWatcher<QByteArray>(self);
        // Connected before the future is set, so the end of the work cannot be missed.
        QObject::connect(watcher, &QFutureWatcherBase::finished, self, [self, watcher, generation, url, size, zoom] {
            watcher->deleteLater();
            const QByteArray jpeg = watcher->result();
            if (jpeg.isEmpty() || !self->stillCurrent(generation, url, size, zoom))
                return;
            // Size and zoom are set before setCurrent() emits, so listeners find them matching the
            // new image.
            self->m_size = size;
            self->m_zoom = zoom;
            self->setCurrent(jpeg);
        });
        watcher->setFuture(QtConcurrent::run([image] {
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "JPEG", 75);
            return jpeg;
        }));
    });
}

bool TabSnapshots::stillCurrent(int generation, const QUrl &url, QSizeF size, double zoom) const
{
    const BrowserEngine &engine = m_tab.engine();
    const QQuickItem *view = engine.view();
    return generation == m_tab.navigationGeneration() && !m_tab.isHome() && !m_tab.waitingForPage()
        && engine.url() == url && m_tab.zoom() == zoom && (view ? view->size() : QSizeF()) == size;
}

QImage TabSnapshots::navigationPreview(QSizeF size) const
{
    // Width and height are compared one by one because QSizeF's own comparison is fuzzy, and a
    // preview must fit exactly.
    if (m_previous.isEmpty() || m_size.width() != size.width() || m_size.height() != size.height()
        || m_tab.zoom() != m_zoom)
        return QImage();
    // Decoded on the first call and reused by later ones, which makes repeated checks through
    // hasNavigationPreview() cheap.
    if (m_previewImage.isNull())
        m_previewImage = QImage::fromData(m_previous, "JPEG");
    return m_previewImage;
}

#include "moc_TabSnapshots.cpp"
